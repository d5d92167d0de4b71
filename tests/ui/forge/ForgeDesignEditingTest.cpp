/*
 * Exercises ForgePanel against a real processor: edits become JSON text in two state properties
 * and undo steps, and stored text comes back as what the panel shows. Other tests cover the
 * blending of four corner frames, the throttling of heavy renders, the inspector's rows and the
 * timing of delayed sends. Much of the panel's work is posted or delayed, so the tests pump
 * messages, or wait for a condition, between an action and its check. Counts such as undo steps
 * and blend revisions are read beforehand and compared as differences.
 */
#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/IGenerator.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "dsp/generators/RecipeNameTable.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/BareXServer.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>
#include <memory>

namespace forge_design_editing_test
{
const juce::Identifier osc1Json{"OSC1_FORGE_JSON"};
const juce::Identifier osc2Json{"OSC2_FORGE_JSON"};

// A fresh processor per test, so stored designs and undo steps start empty.
class ForgeDesignEditing : public ::testing::Test
{
protected:
    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();

    // The panel holds on to the fixture's processor, so it has to be destroyed first; as a local
    // of the test body it is. Pumping lets the work queued by construction and resizing finish, so
    // counts read afterwards start from rest. The 60 ms also outlast the 40 ms window of heavy
    // renders.
    std::unique_ptr<ForgePanel> makeSettledPanel()
    {
        auto panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        orlune::test::pumpPostedMessages();
        orlune::test::pumpMessagesFor (60);
        return panel;
    }

    // A property that was never set reads as an empty string, which is how the tests recognise
    // that no design has been written yet.
    juce::String stored (const juce::Identifier& property) const
    {
        return processor->getValueTreeState().state.getProperty (property).toString();
    }

    // The null undo manager keeps this write out of the undo history. Tests follow it with a call
    // to changeListenerCallback to have the panel read the text.
    void store (const juce::Identifier& property, const juce::String& json)
    {
        processor->getValueTreeState().state.setProperty (property, json, nullptr);
    }

    // The body is the inside of the object, without its braces: "zEnd": 0.1 becomes
    // {"OrluneForgePreset": {"zEnd": 0.1}}.
    static juce::String designText (const char* body)
    {
        return juce::String (R"({"OrluneForgePreset": {)") + body + "}}";
    }
};

TEST_F (ForgeDesignEditing, ABurstOfEditsIsWrittenOnceAsOneUndoStep)
{
    auto panel = makeSettledPanel();
    // Read after the panel has settled, so the checks below count just the steps added by this
    // test.
    const auto stepsBefore = processor->soundState().undoHistory().getUndoStack().size();

    // The edits come back to back with no message loop between them, as within one drag, so a
    // loaded machine cannot stretch the gaps past the debounce delay.
    for (int i = 0; i < 10; ++i)
    {
        // X runs from 0.1 in steps of 0.05 up to 0.55 while Y stays at 0.3. The 0.55 expected
        // later therefore proves that the last position was stored, not the first.
        ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.1f + 0.05f * (float)i, 0.3f);
        ForgePanelTestAccess::schedulePersistence (*panel);
    }
    EXPECT_TRUE (stored (osc1Json).isEmpty()) << "written before the burst ended";
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return stored (osc1Json).isNotEmpty(); }));
    // Pumping on for longer than the 75 ms write delay gives a second write the chance to appear,
    // so the step count below would reveal it.
    orlune::test::pumpMessagesFor (120);

    const auto design = ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json)));
    EXPECT_FLOAT_EQ (design.xyPadX, 0.55f);
    EXPECT_EQ (stored (osc2Json), stored (osc1Json)) << "both targets in one step";
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), stepsBefore + 1);

    // The same design again writes nothing and records no step.
    ForgePanelTestAccess::schedulePersistence (*panel);
    // An unchanged design leaves no trace in the state or the history, so the pending flag is the
    // one sign that the delayed write has run.
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return !ForgePanelTestAccess::persistencePending (*panel).load(); }));
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), stepsBefore + 1);

    // "OSC 2" alone: only its property changes.
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (false, juce::dontSendNotification);
    const auto osc1Before = stored (osc1Json);
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.9f, 0.9f);
    ForgePanelTestAccess::schedulePersistence (*panel);
    // The outcome of this wait is not asserted; if it times out, the checks after it fail and say
    // which part is missing.
    orlune::test::pumpMessagesUntil ([&] { return processor->soundState().undoHistory().getUndoStack().size() == stepsBefore + 2; });
    EXPECT_EQ (stored (osc1Json), osc1Before);
    EXPECT_FLOAT_EQ (ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc2Json))).xyPadX, 0.9f);
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), stepsBefore + 2);
}

TEST_F (ForgeDesignEditing, UndoOfAnEditShowsThePreviousDesign)
{
    auto panel = makeSettledPanel();
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.2f, 0.2f);
    // Serializing directly bypasses the debounce. The two edits become two separate undo steps,
    // where a burst would have merged them into one.
    ForgePanelTestAccess::serializeCurrentStateToJSON (*panel, 3);
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.8f, 0.7f);
    ForgePanelTestAccess::serializeCurrentStateToJSON (*panel, 3);
    // Makes sure the second edit was stored; otherwise finding 0.2 after the undo would prove
    // nothing.
    ASSERT_FLOAT_EQ (ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json))).xyPadX, 0.8f);

    processor->soundState().undoHistory().undo();
    // The pad returns to the old position through messages, so it is awaited before X and Y are
    // compared.
    EXPECT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::xyPad (*panel)->getPadX() == 0.2f; }));
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadX(), 0.2f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadY(), 0.2f);
}

// What a stored text makes the panel show; hydrating writes nothing and records no step.
TEST_F (ForgeDesignEditing, HydrationShowsStoredDesignsLimitedAndNamed)
{
    auto panel = makeSettledPanel();
    const auto stepsBefore = processor->soundState().undoHistory().getUndoStack().size();

    // Each field needs correcting or translating. The name is a padded placeholder, X 1.4 and Y -2
    // lie outside 0 to 1, the Z ends are reversed, the finish mode is a word and the second recipe
    // does not exist. The checks expect "MyForgeSound", 1 and 0, Z from 0.1 to 0.9, selector id 2
    // and "Classic Saw".
    const auto text = designText (R"("presetName": " untitled_forge ", "xyPadX": 1.4, "xyPadY": -2, "zStart": 0.9,
        "zEnd": 0.1, "finishMode": "gentle", "corners": [{"recipe": "Metallic Bell"}, {"recipe": "No Such"}])");
    store (osc1Json, text);
    // Calling the listener directly makes the panel read the text at once, without waiting for the
    // processor's change message.
    panel->changeListenerCallback (processor.get());

    EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), "MyForgeSound");
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadX(), 1.0f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadY(), 0.0f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zStart (*panel), 0.1f);
    EXPECT_FLOAT_EQ (ForgePanelTestAccess::zEnd (*panel), 0.9f);
    EXPECT_EQ (ForgePanelTestAccess::finishSelector (*panel).getSelectedId(), 2);
    EXPECT_EQ (ForgePanelTestAccess::getCleanRecipeNameFromSelector (*panel, 0), "Metallic Bell");
    EXPECT_EQ (ForgePanelTestAccess::getCleanRecipeNameFromSelector (*panel, 1), "Classic Saw");
    // The panel remembers the text exactly as stored, not a corrected version of it.
    EXPECT_EQ (ForgePanelTestAccess::lastForgeJson (*panel)[0], text);

    // 150 ms is twice the delay of a design write, so a write set off by hydration would have
    // landed by now.
    orlune::test::pumpMessagesFor (150);
    EXPECT_EQ (stored (osc1Json), text) << "hydration wrote the design back";
    EXPECT_EQ (processor->soundState().undoHistory().getUndoStack().size(), stepsBefore);

    // Unparsable text and an empty property keep the design on screen.
    for (const char* kept : {"{not json", ""})
    {
        // "Metallic Bell" and 1.0 come from the design hydrated above, so seeing them again means
        // that neither text has reset the controls.
        store (osc1Json, kept);
        panel->changeListenerCallback (processor.get());
        EXPECT_EQ (ForgePanelTestAccess::getCleanRecipeNameFromSelector (*panel, 0), "Metallic Bell") << kept;
        EXPECT_FLOAT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadX(), 1.0f) << kept;
    }
}

TEST_F (ForgeDesignEditing, BlendFollowsThePuckAndTheZRange)
{
    auto panel = makeSettledPanel();
    // The four corners hold different recipes, so that taking the wrong corner shows. The Z ends
    // are reversed on purpose; the panel is expected to use 0.2 to 0.6.
    store (osc1Json, designText (R"("finishMode": "raw", "zStart": 0.6, "zEnd": 0.2, "corners": [
        {"recipe": "Classic Saw"}, {"recipe": "Metallic Bell"}, {"recipe": "FM Growl"}, {"recipe": "Glassy Pad"}])"));
    panel->changeListenerCallback (processor.get());
    ForgePanelTestAccess::zPreview (*panel) = 0.5f;
    // Two requests before any message runs have to share one posted render.
    ForgePanelTestAccess::requestGenerateAndBlend (*panel);
    ForgePanelTestAccess::requestGenerateAndBlend (*panel);
    // Read after both requests but before pumping, so the difference of one counts renders run
    // from the message queue.
    const auto revisionBefore = ForgePanelTestAccess::blendRevision (*panel);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (ForgePanelTestAccess::blendRevision (*panel), revisionBefore + 1) << "two requests, one regeneration";

    // Corner 1 rendered at Z 0.2 + 0.4 x 0.5 = 0.4.
    auto expected = ORLUNE::Generators::createGeneratorByName_ThreadSafe ("Metallic Bell");
    juce::AudioBuffer<float> frame (1, 2048);
    // The position is spelled out as start plus range times preview, not as 0.4, because the
    // comparison below is bit for bit and rounding in the last digit could change a sample.
    expected->generateFrame (0.2f + (0.6f - 0.2f) * 0.5f, frame);
    EXPECT_EQ (std::memcmp (frame.getReadPointer (0),
                            ForgePanelTestAccess::cornerBuffers (*panel)[1].getReadPointer (0), 2048 * sizeof (float)),
               0);

    struct Case
    {
        float x, y;
        int alone; // the corner shown alone, or -1 for the mean
    };
    // With the puck at (0, 0) corner 0 sounds alone, and at (1, 1) corner 3 does. In the middle
    // each of the four weighs 0.25, so samples of 0.8, 0.4, 0 and 0 give 0.3.
    for (const auto& c : {Case{0.0f, 0.0f, 0}, Case{1.0f, 1.0f, 3}, Case{0.5f, 0.5f, -1}})
    {
        ForgePanelTestAccess::xyPad (*panel)->setPadPosition (c.x, c.y);
        // The finishing step receives its state through a pointer and may carry it from frame to
        // frame. Setting it to 1 before each case gives the panel the same start as the reference
        // below.
        ForgePanelTestAccess::finishState (*panel) = 1.0f;
        ForgePanelTestAccess::updateBlendBufferAndVisuals (*panel);
        juce::AudioBuffer<float> want (1, 2048);
        for (int s = 0; s < 2048; ++s)
        {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k)
                v += ForgePanelTestAccess::cornerBuffers (*panel)[(std::size_t)k].getSample (0, s) * 0.25f;
            want.setSample (
                0, s,
                c.alone >= 0 ? ForgePanelTestAccess::cornerBuffers (*panel)[(std::size_t)c.alone].getSample (0, s) : v);
        }
        float state = 1.0f;
        // The reference goes through the same finishing as the panel's blend. The stored design
        // asks for "raw", and finish mode 0 is its counterpart here.
        ORLUNE::DSP::ForgePostProcessor::processFinalBlendedFrame (
            want.getWritePointer (0), 2048, ORLUNE::DSP::ForgeFinalFinishConfig::forFinishMode (0), &state);
        float worst = 0.0f;
        for (int s = 0; s < 2048; ++s)
            worst = std::max (
                worst, std::abs (want.getSample (0, s) - ForgePanelTestAccess::blendBuffer (*panel).getSample (0, s)));
        // Blend weights and sums may round differently, so the largest deviation of the frame is
        // compared with a small tolerance, not for equality.
        EXPECT_LT (worst, 1.0e-5f) << c.x << ", " << c.y;
        // The finished frame must not exceed a peak of 0.98; the extra 1e-6 absorbs float
        // rounding.
        EXPECT_LE (ForgePanelTestAccess::blendBuffer (*panel).getMagnitude (0, 2048), 0.98f + 1.0e-6f);
    }
}

// A heavy regeneration asked inside the 40 ms window runs once when the window ends.
TEST_F (ForgeDesignEditing, ThrottledHeavyRegenerationRunsWhenTheWindowEnds)
{
    auto panel = makeSettledPanel();
    // The selector changes silently, so the generator for corner 0 is rebuilt by the explicit call
    // that follows.
    ForgePanelTestAccess::parentSelectors (*panel)[0]->setSelectedId (
        20, juce::dontSendNotification); // Spectral Lattice Resonator
    ForgePanelTestAccess::updateGeneratorForCorner (*panel, 0, false);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // Lets the window opened by this first heavy render run out, so the next request is not held
    // back by it.
    orlune::test::pumpMessagesFor (60);

    // The first render starts after the message posted just before its request, so the time
    // taken there is a lower bound of the render's own start however long it then takes.
    const auto start = ForgePanelTestAccess::blendRevision (*panel);
    double firstRenderMs = 0.0;
    // Messages run in the order posted, so this time stamp is taken before the render requested on
    // the next line.
    juce::MessageManager::callAsync ([&] { firstRenderMs = juce::Time::getMillisecondCounterHiRes(); });
    ForgePanelTestAccess::requestGenerateAndBlend (*panel);
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::blendRevision (*panel) == start + 1; }));
    ASSERT_GT (firstRenderMs, 0.0);
    // A pause of 10 ms puts the second request inside the 40 ms window in the normal case.
    orlune::test::pumpMessagesFor (10);
    ForgePanelTestAccess::requestGenerateAndBlend (*panel);
    ASSERT_TRUE (
        orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::blendRevision (*panel) == start + 2; }))
        << "the request inside the window never rendered";
    // The limit is 30, not 40, which leaves room for timer inaccuracy. A request rendered right
    // away, some 10 ms after the first, would still fall well short of it.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - firstRenderMs, 30.0) << "rendered inside the window";
    // Two more window lengths pass, so a repeated render would raise the revision and be noticed.
    orlune::test::pumpMessagesFor (80);
    EXPECT_EQ (ForgePanelTestAccess::blendRevision (*panel), start + 2) << "rendered more than once";
}

TEST_F (ForgeDesignEditing, ZPreviewMovesOnlyTheTargetedPositions)
{
    auto panel = makeSettledPanel();
    auto& parameters = processor->getValueTreeState();
    auto* osc1 = parameters.getParameter ("OSC1_WT_POSITION");
    auto* osc2 = parameters.getParameter ("OSC2_WT_POSITION");
    // The untouched oscillator is compared with its own earlier value, so the test does not depend
    // on the parameter's default.
    const auto osc1Before = osc1->getValue();
    ForgePanelTestAccess::osc1TargetButton (*panel).setToggleState (false, juce::dontSendNotification);

    ForgePanelTestAccess::applyZPreviewToWtPosition (*panel, 0.73f);
    EXPECT_FLOAT_EQ (osc2->getValue(), 0.73f);
    EXPECT_FLOAT_EQ (osc1->getValue(), osc1Before);
    // A preview beyond the range is limited to 1, which also sets the starting value for the
    // listener check below.
    ForgePanelTestAccess::applyZPreviewToWtPosition (*panel, 7.0f);
    EXPECT_FLOAT_EQ (osc2->getValue(), 1.0f);

    // A value equal within 1e-6 is not sent to the host.
    struct HostChanges : juce::AudioProcessorParameter::Listener
    {
        int count = 0;
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
    } changes;
    osc2->addListener (&changes);
    // The parameter stands at 1.0, and this value differs by 5e-7, below the 1e-6 threshold. The
    // step to 0.5 afterwards shows that the listener does count real changes.
    ForgePanelTestAccess::applyZPreviewToWtPosition (*panel, 1.0f - 5.0e-7f);
    EXPECT_EQ (changes.count, 0);
    ForgePanelTestAccess::applyZPreviewToWtPosition (*panel, 0.5f);
    EXPECT_EQ (changes.count, 1);
    // The listener is local to this test while the parameter belongs to the fixture's processor,
    // so it is removed before it goes out of scope.
    osc2->removeListener (&changes);
}

TEST_F (ForgeDesignEditing, SelectingACornerBuildsOneRowPerParameterIdentity)
{
    auto panel = makeSettledPanel();
    ForgePanelTestAccess::parentSelectors (*panel)[1]->setSelectedId (5, juce::dontSendNotification); // Metallic Bell
    ForgePanelTestAccess::updateGeneratorForCorner (*panel, 1, false);
    ForgePanelTestAccess::setSelectedCorner (*panel, 1);
    ASSERT_FALSE (ForgePanelTestAccess::inspectorSliders (*panel).empty());
    const auto rows = ForgePanelTestAccess::inspectorSliders (*panel).size();
    for (auto& [slider, label] : ForgePanelTestAccess::inspectorSliders (*panel))
    {
        EXPECT_TRUE (slider->getProperties().contains ("paramId"));
        EXPECT_TRUE (label->getText().isNotEmpty());
    }

    // Corners are numbered 0 to 3, so these are the nearest invalid values on either side. They
    // must leave both the selection and the rows as they were.
    for (int outside : {-1, 4})
    {
        ForgePanelTestAccess::setSelectedCorner (*panel, outside);
        EXPECT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 1);
        EXPECT_EQ (ForgePanelTestAccess::inspectorSliders (*panel).size(), rows);
    }

    // A slider edit reaches the generator and, after its refresh, the stored design.
    auto& [slider, label] = ForgePanelTestAccess::inspectorSliders (*panel).front();
    // The synchronous notification runs the slider's callback inside this call; storing the design
    // still happens later through messages.
    slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
    // Parses the stored text afresh on each poll and looks for the slider's maximum among corner
    // 1's tweaks. It matches by value within 1e-6, whichever tweak carries it.
    const auto tweakStored = [&]
    {
        const auto design = ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json)));
        bool found = false;
        for (const auto& tweak : design.corners[1].tweaks)
            found = found || std::abs (tweak.value - (float)slider->getMaximum()) < 1.0e-6f;
        return found;
    };
    EXPECT_TRUE (orlune::test::pumpMessagesUntil (tweakStored));
    const auto design = ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json)));
    EXPECT_EQ (design.corners[1].recipe, "Metallic Bell");
}
} // namespace forge_design_editing_test

namespace forge_design_editing_test
{
// A recipe whose first two parameters share a key and whose third has none; its frames come
// out 512 samples long, as some recipes resize their buffer.
class FixtureRecipe : public ORLUNE::Generators::IGenerator
{
public:
    // Ignores the Z position and shrinks the caller's buffer, which is the behaviour the panel has
    // to cope with.
    void generateFrame (float, juce::AudioBuffer<float>& buffer) override
    {
        buffer.setSize (1, 512);
        for (int s = 0; s < 512; ++s)
            buffer.setSample (0, s, 0.5f * std::sin ((float)s * 0.05f));
    }
    juce::String getRecipeName() const override { return "Fixture"; }
    void mutate (float) override {}
    std::vector<ORLUNE::Generators::ParameterInfo> getParameterInfo() const override
    {
        // Ids 0 and 1 collide on "shape", so they count as one identity. Id 2 has an empty key and
        // can be told apart by its id alone; its range up to 2 differs from the others.
        return {{0, "shape", "A", 0.0f, 1.0f, 0.5f}, {1, "shape", "B", 0.0f, 1.0f, 0.5f}, {2, "", "Legacy", 0.0f, 2.0f, 1.0f}};
    }
    // Ids are limited to 0 to 2, so an id outside that range touches the nearest slot and never
    // leaves the array.
    void setParameter (int id, float value) override { values[juce::jlimit (0, 2, id)] = value; }
    float getParameterValue (int id) override { return values[juce::jlimit (0, 2, id)]; }
    // Access by key ends in slot 0 whatever the key is. A value that arrives in slot 2 must
    // therefore have been written by id.
    void setParameter (const juce::String&, float value) override { values[0] = value; }
    float getParameterValue (const juce::String&) override { return values[0]; }
    std::vector<ORLUNE::ParameterSnapshot> getParameterSnapshots() override { return {}; }

    float values[3] = {0.5f, 0.5f, 1.0f};
};

// Captures what the panel writes to the standard error stream while it lives.
class StderrCapture
{
public:
    // Swaps the stream's buffer and keeps the old one. This relies on captured being declared
    // before previous: members are built in that order, so the new buffer exists when it is handed
    // over.
    StderrCapture() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
    // Has to happen before captured is destroyed, or the error stream would keep writing into a
    // buffer that is gone.
    ~StderrCapture() { std::cerr.rdbuf (previous); }
    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

TEST_F (ForgeDesignEditing, DuplicateAndKeylessParametersAndResizedFrames)
{
    auto panel = makeSettledPanel();
    // The recipe is placed straight into the generator slot and the corner's selector is left
    // alone. That is why the message below names "Vowel Morph" and not "Fixture".
    ForgePanelTestAccess::generators (*panel)[2] = std::make_unique<FixtureRecipe>();
    {
        // The inner block limits the capture to the selection, so errors from the rest of the test
        // reach the real stream again.
        StderrCapture errors;
        ForgePanelTestAccess::setSelectedCorner (*panel, 2);
        EXPECT_EQ (errors.text(), "ForgePanel duplicate parameter identities hidden | recipe=Vowel Morph | corner=2 | "
                                  "collisions=identity=shape x2 names=[A|B]\n");
    }
    // Three parameters give two rows: one for the shared "shape" and one for the keyless
    // parameter.
    ASSERT_EQ (ForgePanelTestAccess::inspectorSliders (*panel).size(), 2u);
    auto& keyed = *ForgePanelTestAccess::inspectorSliders (*panel)[0].first;
    auto& keyless = *ForgePanelTestAccess::inspectorSliders (*panel)[1].first;
    EXPECT_EQ (keyed.getProperties()["paramKey"].toString(), "shape");
    // With no key to go by, the row carries id 2, and the missing paramKey property marks it as
    // keyless.
    EXPECT_EQ ((int)keyless.getProperties()["paramId"], 2);
    EXPECT_FALSE (keyless.getProperties().contains ("paramKey"));
    EXPECT_DOUBLE_EQ (keyless.getValue(), 1.0);

    // The keyless row writes by id.
    keyless.setValue (1.5, juce::sendNotificationSync);
    // The cast is valid because this test put a FixtureRecipe into slot 2 itself.
    EXPECT_FLOAT_EQ (static_cast<FixtureRecipe&> (*ForgePanelTestAccess::generators (*panel)[2]).values[2], 1.5f);

    // A 512-sample corner frame is set back before the next render and blends as 2048.
    ForgePanelTestAccess::requestGenerateAndBlend (*panel);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // The short corner frame must not shrink the blend, which stays at one channel of 2048
    // samples.
    EXPECT_EQ (ForgePanelTestAccess::blendBuffer (*panel).getNumSamples(), 2048);
    EXPECT_EQ (ForgePanelTestAccess::blendBuffer (*panel).getNumChannels(), 1);
}

// Sub-presets: "CUSTOM" first, then each sub-preset from id 2; a stored id beyond the list
// shows "CUSTOM".
TEST_F (ForgeDesignEditing, SubPresetSelectorListsCustomFirst)
{
    auto panel = makeSettledPanel();
    // Item ids run one ahead of the item index: "CUSTOM" is item 0 with id 1, "Soft" has id 2 and
    // "Hard" has id 3.
    ForgePanelTestAccess::recipeBook (*panel)[0].subPresets = {{"Soft", {{0, 0.1f}}}, {"Hard", {{0, 0.9f}}}};
    // The id is set before the corner is selected, because selecting it is what fills the selector
    // and picks the entry.
    ForgePanelTestAccess::subPresetIds (*panel)[0] = 3;
    ForgePanelTestAccess::setSelectedCorner (*panel, 0);
    ASSERT_TRUE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemText (0), "CUSTOM");
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemId (0), 1);
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getItemId (2), 3);
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getText(), "Hard");

    // The last valid id is 3, so 7 points past the end. Selecting the same corner again rebuilds
    // the list and must fall back to id 1.
    ForgePanelTestAccess::subPresetIds (*panel)[0] = 7;
    ForgePanelTestAccess::setSelectedCorner (*panel, 0);
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getSelectedId(), 1);

    // With no sub-presets left the selector is hidden, and the corner's stored id goes back to 1.
    ForgePanelTestAccess::recipeBook (*panel)[0].subPresets.clear();
    ForgePanelTestAccess::setSelectedCorner (*panel, 0);
    EXPECT_FALSE (ForgePanelTestAccess::subPresetSelector (*panel).isVisible());
    EXPECT_EQ (ForgePanelTestAccess::subPresetIds (*panel)[0], 1);
}

// A drag sends its last edit 110 ms after release, only when it changed something; a change
// outside a drag 220 ms after its refresh.
TEST_F (ForgeDesignEditing, EditsScheduleTheLastEditSend)
{
    auto panel = makeSettledPanel();
    ASSERT_FALSE (ForgePanelTestAccess::inspectorSliders (*panel).empty());
    auto& slider = *ForgePanelTestAccess::inspectorSliders (*panel).front().first;
    juce::Array<int> sendDelays; // every delayed call but the 75 ms design write
    // Replaces the panel's timer with a recorder that notes the delay and drops the callback.
    // Nothing delayed runs in this test, so timing is checked without waiting.
    ForgePanelTestAccess::callAfterDelay (*panel) = [&sendDelays] (int delayMs, std::function<void()>)
    {
        if (delayMs != 75)
            sendDelays.add (delayMs);
    };

    // The drag callbacks are called directly in place of mouse input. With no value change between
    // them, nothing may be scheduled even after messages have run.
    slider.onDragStart();
    slider.onDragEnd();
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (sendDelays.isEmpty()) << "an unchanged drag sent";

    // The counter tells an outdated send from a current one: starting a drag raises it by one, so
    // a send scheduled under the old number no longer counts.
    const auto generation = ForgePanelTestAccess::autoSendEditGeneration (*panel).load();
    slider.onDragStart();
    EXPECT_EQ (ForgePanelTestAccess::autoSendEditGeneration (*panel).load(), generation + 1)
        << "a new drag keeps an earlier send";
    slider.setValue (slider.getMinimum() + 0.001, juce::sendNotificationSync);
    // Runs the refresh posted by the edit while the drag is still open; it must not schedule a
    // send yet.
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (sendDelays.isEmpty()) << "sent during the drag";
    slider.onDragEnd();
    // Comparing the whole array also rules out a second send next to the one at 110 ms.
    EXPECT_EQ (sendDelays, juce::Array<int> (110));

    // Drops the drag's entry, so the last check sees just the change made outside a drag.
    sendDelays.clear();
    slider.setValue (slider.getMaximum(), juce::sendNotificationSync);
    EXPECT_TRUE (sendDelays.isEmpty()) << "sent before the refresh";
    // The 220 ms start with the refresh, not with the edit, so the entry appears once the posted
    // message has run.
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (sendDelays, juce::Array<int> (220));
}
} // namespace forge_design_editing_test

namespace forge_design_editing_test
{
// Pushing a heavy recipe's density to 80 % of its range warns once per process; 79 % never.
TEST_F (ForgeDesignEditing, ExtremeDensityWarnsOncePerProcess)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // the warning is a window of its own
    auto panel = makeSettledPanel();
    // This recipe is chosen for its density parameter and for being one of those the warning
    // applies to.
    ForgePanelTestAccess::parentSelectors (*panel)[0]->setSelectedId (
        20, juce::dontSendNotification); // Spectral Lattice Resonator
    ForgePanelTestAccess::updateGeneratorForCorner (*panel, 0, false);
    // The row is found by its label text, so the test does not depend on its place in the
    // inspector. The pointer belongs to the panel and lasts while these rows do.
    juce::Slider* density = nullptr;
    for (auto& [slider, label] : ForgePanelTestAccess::inspectorSliders (*panel))
        if (label->getText().containsIgnoreCase ("density"))
            density = slider.get();
    ASSERT_NE (density, nullptr);
    // Turns a share of the range into a slider value: for a range from 0 to 2, 0.8 gives 1.6.
    const auto at = [density] (double fraction)
    { return density->getMinimum() + fraction * (density->getMaximum() - density->getMinimum()); };
    const auto modalTitle = []
    {
        // The cast gives null both when nothing is modal and when the modal component is no alert
        // window, so an empty title covers both.
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr ? dialog->getName() : juce::String();
    };

    density->setValue (at (0.79), juce::sendNotificationSync);
    // The warning opens through messages, so time has to pass before its absence means anything.
    orlune::test::pumpMessagesFor (30);
    EXPECT_EQ (modalTitle(), "");

    density->setValue (at (0.8), juce::sendNotificationSync);
    // Passes just once per process: if the warning has already been shown, as when the test is
    // repeated in the same run, no window opens and this wait times out.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return modalTitle().isNotEmpty(); }));
    EXPECT_EQ (modalTitle(), "Extreme Spectral Lattice Density");
    // Closes the window without a click, and the wait after it lets the modal state end. Otherwise
    // the last check would still find this first window.
    juce::Component::getCurrentlyModalComponent()->exitModalState (0);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    // Falling to 50 % and rising to 95 % crosses the limit a second time, so the missing window
    // shows that the warning is not armed again by going below it.
    density->setValue (at (0.5), juce::sendNotificationSync);
    density->setValue (at (0.95), juce::sendNotificationSync);
    orlune::test::pumpMessagesFor (60);
    EXPECT_EQ (modalTitle(), "");
}
} // namespace forge_design_editing_test
