/*
 * Checks what a newly built ForgePanel holds: its recipes, corner choices, control states and
 * pending work, and then what it takes over from stored state. A test prepares the UI settings or
 * the processor's state tree first and calls makePanel afterwards, because the panel is expected
 * to show them as soon as it is built. Rendering is posted to the message loop, so a test that
 * expects a new blend revision pumps messages before reading it.
 */
#include "core/GlobalUiProps.h"
#include "dsp/generators/IGenerator.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace forge_panel_construction_test
{
const char* const lastPuckKey = "forge.autoSendLastPuck.v1";
const char* const lastEditKey = "forge.autoSendLastEdit.v1";

// A fresh processor per test, so the stored designs start empty; the auto-send keys are
// removed from the UI settings before each test.
class ForgePanelConstruction : public ::testing::Test
{
protected:
    // The UI settings are shared by the tests, unlike the processor, so a false stored by one test
    // would otherwise reach the panels of the next. Saving at once brings the file in step with
    // the removal.
    void SetUp() override
    {
        for (const auto* key : {lastPuckKey, lastEditKey})
            settings().removeValue (key);
        settings().saveIfNeeded();
    }

    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    // Writes straight into the state tree without an undo manager. Call it before makePanel, since
    // the tests expect the new panel to have picked the text up.
    void store (const char* property, const juce::String& json)
    {
        processor->getValueTreeState().state.setProperty (property, json, nullptr);
    }

    // Setting a size makes JUCE call resized(), which lays the children out. The panel must go
    // before the fixture does, as it works on the fixture's processor.
    std::unique_ptr<ForgePanel> makePanel()
    {
        auto panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        return panel;
    }

    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();
};

// With nothing stored the page opens on the default design, fully built and idle.
TEST_F (ForgePanelConstruction, OpensOnTheDefaultDesign)
{
    auto panel = makePanel();

    ASSERT_EQ (ForgePanelTestAccess::recipeBook (*panel).size(), 23u);
    EXPECT_EQ (ForgePanelTestAccess::recipeBook (*panel).front().name, "Classic Saw");
    EXPECT_EQ (ForgePanelTestAccess::recipeBook (*panel).back().name, "Bioformant Tensor Organism");
    ForgePanelTestAccess::buildRecipeBook (*panel);
    EXPECT_EQ (ForgePanelTestAccess::recipeBook (*panel).size(), 23u) << "a rebuild duplicated entries";
    for (const auto& recipe : ForgePanelTestAccess::recipeBook (*panel))
        ASSERT_NE (recipe.factory, nullptr) << recipe.name;

    // The three arrays run in step, one entry per corner: corner 1 is Gritty PWM with recipe id 3
    // and primary 0xFFD020E0.
    const char* const recipes[] = {"Classic Saw", "Gritty PWM", "Vowel Morph", "FM Growl"};
    const int ids[] = {1, 3, 4, 6};
    const juce::uint32 primaries[] = {0xFF20A0E0, 0xFFD020E0, 0xFF20E0A0, 0xFFE08020};
    // Collects the raw pointers: two corners sharing one generator would leave fewer than four
    // entries. The null check in the loop comes before the insertion, since a null would count as
    // an entry too.
    std::set<const ORLUNE::Generators::IGenerator*> distinct;
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE (corner);
        EXPECT_EQ (ForgePanelTestAccess::parentSelectors (*panel)[corner]->getText(), recipes[corner]);
        EXPECT_EQ (ForgePanelTestAccess::parentSelectors (*panel)[corner]->getNumItems(), 23);
        EXPECT_EQ (ForgePanelTestAccess::selectedRecipeIds (*panel)[corner], ids[corner]);
        EXPECT_EQ (ForgePanelTestAccess::subPresetIds (*panel)[corner], 1);
        EXPECT_EQ (ForgePanelTestAccess::cornerColours (*panel)[corner].first.getARGB(), primaries[corner]);
        ASSERT_NE (ForgePanelTestAccess::generators (*panel)[corner], nullptr);
        distinct.insert (ForgePanelTestAccess::generators (*panel)[corner].get());
    }
    EXPECT_EQ (distinct.size(), 4u);

    EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), "MyForgeSound");
    EXPECT_EQ (ForgePanelTestAccess::finishSelector (*panel).getSelectedId(), 3);
    EXPECT_EQ (ForgePanelTestAccess::finishSelector (*panel).getText(), "STANDARD");
    EXPECT_TRUE (ForgePanelTestAccess::osc1TargetButton (*panel).getToggleState());
    EXPECT_TRUE (ForgePanelTestAccess::osc2TargetButton (*panel).getToggleState());
    EXPECT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Idle");
    EXPECT_EQ (ForgePanelTestAccess::sendState (*panel), 0);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadX(), 0.5f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadY(), 0.5f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zStart (*panel), 0.0f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zEnd (*panel), 1.0f);
    EXPECT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 0);
    EXPECT_FALSE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    EXPECT_EQ (panel->helpHotspot->getParentComponent(), panel.get());
    EXPECT_FALSE (panel->helpHotspot->isVisible());
    EXPECT_EQ (panel->helpHotspot->helpId, "help.forge");
    // Both flags start as true, so a false result can only come from the call.
    bool clicks = true, childClicks = true;
    ForgePanelTestAccess::sendStatusLabel (*panel).getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (panel->isTimerRunning());
    EXPECT_FALSE (ForgePanelTestAccess::persistencePending (*panel).load());
    EXPECT_EQ (ForgePanelTestAccess::exportButton (*panel).getTooltip(),
               "Export the current Dedav wavetable sweep as a .wav file.");

    // One generation was asked for; it renders on the next turn of the message loop.
    EXPECT_TRUE (ForgePanelTestAccess::generatePending (*panel).load());
    // Taken before the pump. Exactly one more is expected, so a second render queued during
    // construction would show up as revision + 2.
    const auto revision = ForgePanelTestAccess::blendRevision (*panel);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (ForgePanelTestAccess::blendRevision (*panel), revision + 1);
}

// Missing auto-send keys are created as true and saved; a stored false keeps its toggle off.
TEST_F (ForgePanelConstruction, AutoSendTogglesFollowTheUiSettings)
{
    {
        auto panel = makePanel();
        EXPECT_TRUE (ForgePanelTestAccess::autoSendLastPuckButton (*panel).getToggleState());
        EXPECT_TRUE (ForgePanelTestAccess::autoSendLastEditButton (*panel).getToggleState());
    }
    // The fallback is the opposite of the expected value, here and in the test's last check, so a
    // missing key fails instead of passing by default.
    EXPECT_TRUE (settings().getBoolValue (lastPuckKey, false));
    EXPECT_TRUE (settings().getBoolValue (lastEditKey, false));
    EXPECT_FALSE (settings().needsToBeSaved());
    // Reads the file back from disk, as the values in memory alone would not prove that a save
    // took place.
    const auto saved = settings().getFile().loadFileAsString();
    EXPECT_TRUE (saved.contains (lastPuckKey) && saved.contains (lastEditKey)) << saved;

    settings().setValue (lastPuckKey, false);
    {
        auto panel = makePanel();
        EXPECT_FALSE (ForgePanelTestAccess::autoSendLastPuckButton (*panel).getToggleState());
        EXPECT_TRUE (ForgePanelTestAccess::autoSendLastEditButton (*panel).getToggleState());
        EXPECT_TRUE (ForgePanelTestAccess::autoSendLastPuckButton (*panel).isEnabled());
    }
    EXPECT_FALSE (settings().getBoolValue (lastPuckKey, true)) << "a stored false was overwritten";
}

// With both targets on the page loads oscillator 1's design; text that is no design opens
// the default design without harm.
TEST_F (ForgePanelConstruction, LoadsOscillatorOnesDesignOrTheDefault)
{
    // Corner 1 is left with an empty recipe name. It resolves to Classic Saw, not to the Gritty
    // PWM which the default design has there.
    ORLUNE::OrluneForgePreset one;
    one.presetName = "One";
    one.xyPadX = 0.2f;
    one.corners[2].recipe = "Chaos Core";
    ORLUNE::OrluneForgePreset two;
    two.presetName = "Two";
    store ("OSC1_FORGE_JSON", juce::JSON::toString (one.toVar()));
    // Oscillator 2 gets a design of its own, so that reading the wrong slot would show the name
    // Two.
    store ("OSC2_FORGE_JSON", juce::JSON::toString (two.toVar()));
    {
        auto panel = makePanel();
        EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), "One");
        EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadX(), 0.2f);
        EXPECT_EQ (ForgePanelTestAccess::parentSelectors (*panel)[2]->getText(), "Chaos Core");
        EXPECT_EQ (ForgePanelTestAccess::parentSelectors (*panel)[1]->getText(), "Classic Saw")
            << "an empty recipe name";
    }

    // Three ways to be no design: text that ends too early, nesting deep enough to exhaust a
    // parser that recurses without limit, and valid JSON that is a number and not an object.
    const struct
    {
        const char* what;
        juce::String text;
    } broken[] = {
        {"an open brace", "{"},
        {"200,000 nested arrays", juce::String::repeatedString ("[", 200000)},
        {"a number", "42"},
    };
    for (const auto& c : broken)
    {
        SCOPED_TRACE (c.what);
        store ("OSC1_FORGE_JSON", c.text);
        auto panel = makePanel();
        // Oscillator 2 still holds the design Two here, so the default name also shows that the
        // page does not fall back on the other slot.
        EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), "MyForgeSound");
        EXPECT_EQ (ForgePanelTestAccess::parentSelectors (*panel)[3]->getText(), "FM Growl");
        // The rejected text is still remembered word for word as the last one seen for oscillator
        // 1.
        EXPECT_EQ (ForgePanelTestAccess::lastForgeJson (*panel)[0], c.text);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_GT (ForgePanelTestAccess::blendRevision (*panel), 0u);
    }
}
} // namespace forge_panel_construction_test
