#include "core/GlobalUiProps.h"
#include "dsp/generators/IGenerator.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/XY_PadComponent.h"

#include "support/MessagePump.h"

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
    void SetUp() override
    {
        for (const auto* key : {lastPuckKey, lastEditKey})
            settings().removeValue (key);
        settings().saveIfNeeded();
    }

    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    void store (const char* property, const juce::String& json)
    {
        processor->getValueTreeState().state.setProperty (property, json, nullptr);
    }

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

    ASSERT_EQ (panel->recipeBook.size(), 23u);
    EXPECT_EQ (panel->recipeBook.front().name, "Classic Saw");
    EXPECT_EQ (panel->recipeBook.back().name, "Bioformant Tensor Organism");
    panel->buildRecipeBook();
    EXPECT_EQ (panel->recipeBook.size(), 23u) << "a rebuild duplicated entries";
    for (const auto& recipe : panel->recipeBook)
        ASSERT_NE (recipe.factory, nullptr) << recipe.name;

    const char* const recipes[] = {"Classic Saw", "Gritty PWM", "Vowel Morph", "FM Growl"};
    const int ids[] = {1, 3, 4, 6};
    const juce::uint32 primaries[] = {0xFF20A0E0, 0xFFD020E0, 0xFF20E0A0, 0xFFE08020};
    std::set<const ORLUNE::Generators::IGenerator*> distinct;
    for (std::size_t corner = 0; corner < 4; ++corner)
    {
        SCOPED_TRACE (corner);
        EXPECT_EQ (panel->parentSelectors[corner]->getText(), recipes[corner]);
        EXPECT_EQ (panel->parentSelectors[corner]->getNumItems(), 23);
        EXPECT_EQ (panel->selectedRecipeIds[corner], ids[corner]);
        EXPECT_EQ (panel->subPresetIds[corner], 1);
        EXPECT_EQ (panel->cornerColours[corner].first.getARGB(), primaries[corner]);
        ASSERT_NE (panel->generators[corner], nullptr);
        distinct.insert (panel->generators[corner].get());
    }
    EXPECT_EQ (distinct.size(), 4u);

    EXPECT_EQ (panel->presetNameEditor.getText(), "MyForgeSound");
    EXPECT_EQ (panel->finishSelector.getSelectedId(), 3);
    EXPECT_EQ (panel->finishSelector.getText(), "STANDARD");
    EXPECT_TRUE (panel->osc1TargetButton.getToggleState());
    EXPECT_TRUE (panel->osc2TargetButton.getToggleState());
    EXPECT_EQ (panel->sendStatusLabel.getText(), "Idle");
    EXPECT_EQ (panel->sendState, 0);
    EXPECT_FLOAT_EQ (panel->xyPad->getPadX(), 0.5f);
    EXPECT_FLOAT_EQ (panel->xyPad->getPadY(), 0.5f);
    EXPECT_FLOAT_EQ (panel->zStart, 0.0f);
    EXPECT_FLOAT_EQ (panel->zEnd, 1.0f);
    EXPECT_EQ (panel->selectedCorner, 0);
    EXPECT_FALSE (panel->subPresetSelector.isVisible());
    EXPECT_EQ (panel->helpHotspot->getParentComponent(), panel.get());
    EXPECT_FALSE (panel->helpHotspot->isVisible());
    EXPECT_EQ (panel->helpHotspot->helpId, "help.forge");
    bool clicks = true, childClicks = true;
    panel->sendStatusLabel.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
    EXPECT_FALSE (panel->isTimerRunning());
    EXPECT_FALSE (panel->persistencePending.load());
    EXPECT_EQ (panel->exportButton.getTooltip(), "Export the current Dedav wavetable sweep as a .wav file.");

    // One generation was asked for; it renders on the next turn of the message loop.
    EXPECT_TRUE (panel->generatePending.load());
    const auto revision = panel->blendRevision;
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (panel->blendRevision, revision + 1);
}

// Missing auto-send keys are created as true and saved; a stored false keeps its toggle off.
TEST_F (ForgePanelConstruction, AutoSendTogglesFollowTheUiSettings)
{
    {
        auto panel = makePanel();
        EXPECT_TRUE (panel->autoSendLastPuckButton.getToggleState());
        EXPECT_TRUE (panel->autoSendLastEditButton.getToggleState());
    }
    EXPECT_TRUE (settings().getBoolValue (lastPuckKey, false));
    EXPECT_TRUE (settings().getBoolValue (lastEditKey, false));
    EXPECT_FALSE (settings().needsToBeSaved());
    const auto saved = settings().getFile().loadFileAsString();
    EXPECT_TRUE (saved.contains (lastPuckKey) && saved.contains (lastEditKey)) << saved;

    settings().setValue (lastPuckKey, false);
    {
        auto panel = makePanel();
        EXPECT_FALSE (panel->autoSendLastPuckButton.getToggleState());
        EXPECT_TRUE (panel->autoSendLastEditButton.getToggleState());
        EXPECT_TRUE (panel->autoSendLastPuckButton.isEnabled());
    }
    EXPECT_FALSE (settings().getBoolValue (lastPuckKey, true)) << "a stored false was overwritten";
}

// With both targets on the page loads oscillator 1's design; text that is no design opens
// the default design without harm.
TEST_F (ForgePanelConstruction, LoadsOscillatorOnesDesignOrTheDefault)
{
    ORLUNE::OrluneForgePreset one;
    one.presetName = "One";
    one.xyPadX = 0.2f;
    one.corners[2].recipe = "Chaos Core";
    ORLUNE::OrluneForgePreset two;
    two.presetName = "Two";
    store ("OSC1_FORGE_JSON", juce::JSON::toString (one.toVar()));
    store ("OSC2_FORGE_JSON", juce::JSON::toString (two.toVar()));
    {
        auto panel = makePanel();
        EXPECT_EQ (panel->presetNameEditor.getText(), "One");
        EXPECT_FLOAT_EQ (panel->xyPad->getPadX(), 0.2f);
        EXPECT_EQ (panel->parentSelectors[2]->getText(), "Chaos Core");
        EXPECT_EQ (panel->parentSelectors[1]->getText(), "Classic Saw") << "an empty recipe name";
    }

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
        EXPECT_EQ (panel->presetNameEditor.getText(), "MyForgeSound");
        EXPECT_EQ (panel->parentSelectors[3]->getText(), "FM Growl");
        EXPECT_EQ (panel->lastForgeJson[0], c.text);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_GT (panel->blendRevision, 0u);
    }
}
} // namespace forge_panel_construction_test
