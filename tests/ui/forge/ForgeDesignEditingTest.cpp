#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/IGenerator.h"
#include "dsp/generators/OrluneForgePreset.h"
#include "dsp/generators/RecipeNameTable.h"
#include "processor/PluginProcessor.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/BareXServer.h"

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

    std::unique_ptr<ForgePanel> makeSettledPanel()
    {
        auto panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        orlune::test::pumpPostedMessages();
        orlune::test::pumpMessagesFor (60);
        return panel;
    }

    juce::String stored (const juce::Identifier& property) const
    {
        return processor->getValueTreeState().state.getProperty (property).toString();
    }

    void store (const juce::Identifier& property, const juce::String& json)
    {
        processor->getValueTreeState().state.setProperty (property, json, nullptr);
    }

    static juce::String designText (const char* body)
    {
        return juce::String (R"({"OrluneForgePreset": {)") + body + "}}";
    }
};

TEST_F (ForgeDesignEditing, ABurstOfEditsIsWrittenOnceAsOneUndoStep)
{
    auto panel = makeSettledPanel();
    const auto stepsBefore = processor->getUndoStack().size();

    // The edits come back to back with no message loop between them, as within one drag, so a
    // loaded machine cannot stretch the gaps past the debounce delay.
    for (int i = 0; i < 10; ++i)
    {
        panel->xyPad->setPadPosition (0.1f + 0.05f * (float)i, 0.3f);
        panel->schedulePersistence();
    }
    EXPECT_TRUE (stored (osc1Json).isEmpty()) << "written before the burst ended";
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return stored (osc1Json).isNotEmpty(); }));
    orlune::test::pumpMessagesFor (120);

    const auto design = ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json)));
    EXPECT_FLOAT_EQ (design.xyPadX, 0.55f);
    EXPECT_EQ (stored (osc2Json), stored (osc1Json)) << "both targets in one step";
    EXPECT_EQ (processor->getUndoStack().size(), stepsBefore + 1);

    // The same design again writes nothing and records no step.
    panel->schedulePersistence();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return ! panel->persistencePending.load(); }));
    EXPECT_EQ (processor->getUndoStack().size(), stepsBefore + 1);

    // "OSC 2" alone: only its property changes.
    panel->osc1TargetButton.setToggleState (false, juce::dontSendNotification);
    const auto osc1Before = stored (osc1Json);
    panel->xyPad->setPadPosition (0.9f, 0.9f);
    panel->schedulePersistence();
    orlune::test::pumpMessagesUntil ([&] { return processor->getUndoStack().size() == stepsBefore + 2; });
    EXPECT_EQ (stored (osc1Json), osc1Before);
    EXPECT_FLOAT_EQ (ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc2Json))).xyPadX, 0.9f);
    EXPECT_EQ (processor->getUndoStack().size(), stepsBefore + 2);
}

TEST_F (ForgeDesignEditing, UndoOfAnEditShowsThePreviousDesign)
{
    auto panel = makeSettledPanel();
    panel->xyPad->setPadPosition (0.2f, 0.2f);
    panel->serializeCurrentStateToJSON (3);
    panel->xyPad->setPadPosition (0.8f, 0.7f);
    panel->serializeCurrentStateToJSON (3);
    ASSERT_FLOAT_EQ (ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (stored (osc1Json))).xyPadX, 0.8f);

    processor->performUndo();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return panel->xyPad->getPadX() == 0.2f; }));
    EXPECT_FLOAT_EQ (panel->xyPad->getPadX(), 0.2f);
    EXPECT_FLOAT_EQ (panel->xyPad->getPadY(), 0.2f);
}

// What a stored text makes the panel show; hydrating writes nothing and records no step.
TEST_F (ForgeDesignEditing, HydrationShowsStoredDesignsLimitedAndNamed)
{
    auto panel = makeSettledPanel();
    const auto stepsBefore = processor->getUndoStack().size();

    const auto text = designText (R"("presetName": " untitled_forge ", "xyPadX": 1.4, "xyPadY": -2, "zStart": 0.9,
        "zEnd": 0.1, "finishMode": "gentle", "corners": [{"recipe": "Metallic Bell"}, {"recipe": "No Such"}])");
    store (osc1Json, text);
    panel->changeListenerCallback (processor.get());

    EXPECT_EQ (panel->presetNameEditor.getText(), "MyForgeSound");
    EXPECT_FLOAT_EQ (panel->xyPad->getPadX(), 1.0f);
    EXPECT_FLOAT_EQ (panel->xyPad->getPadY(), 0.0f);
    EXPECT_FLOAT_EQ (panel->zStart, 0.1f);
    EXPECT_FLOAT_EQ (panel->zEnd, 0.9f);
    EXPECT_EQ (panel->finishSelector.getSelectedId(), 2);
    EXPECT_EQ (panel->getCleanRecipeNameFromSelector (0), "Metallic Bell");
    EXPECT_EQ (panel->getCleanRecipeNameFromSelector (1), "Classic Saw");
    EXPECT_EQ (panel->lastForgeJson[0], text);

    orlune::test::pumpMessagesFor (150);
    EXPECT_EQ (stored (osc1Json), text) << "hydration wrote the design back";
    EXPECT_EQ (processor->getUndoStack().size(), stepsBefore);

    // Unparsable text and an empty property keep the design on screen.
    for (const char* kept : {"{not json", ""})
    {
        store (osc1Json, kept);
        panel->changeListenerCallback (processor.get());
        EXPECT_EQ (panel->getCleanRecipeNameFromSelector (0), "Metallic Bell") << kept;
        EXPECT_FLOAT_EQ (panel->xyPad->getPadX(), 1.0f) << kept;
    }
}

TEST_F (ForgeDesignEditing, BlendFollowsThePuckAndTheZRange)
{
    auto panel = makeSettledPanel();
    store (osc1Json, designText (R"("finishMode": "raw", "zStart": 0.6, "zEnd": 0.2, "corners": [
        {"recipe": "Classic Saw"}, {"recipe": "Metallic Bell"}, {"recipe": "FM Growl"}, {"recipe": "Glassy Pad"}])"));
    panel->changeListenerCallback (processor.get());
    panel->zPreview = 0.5f;
    panel->requestGenerateAndBlend();
    panel->requestGenerateAndBlend();
    const auto revisionBefore = panel->blendRevision;
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (panel->blendRevision, revisionBefore + 1) << "two requests, one regeneration";

    // Corner 1 rendered at Z 0.2 + 0.4 x 0.5 = 0.4.
    auto expected = ORLUNE::Generators::createGeneratorByName_ThreadSafe ("Metallic Bell");
    juce::AudioBuffer<float> frame (1, 2048);
    expected->generateFrame (0.2f + (0.6f - 0.2f) * 0.5f, frame);
    EXPECT_EQ (std::memcmp (frame.getReadPointer (0), panel->cornerBuffers[1].getReadPointer (0), 2048 * sizeof (float)),
               0);

    struct Case
    {
        float x, y;
        int alone; // the corner shown alone, or -1 for the mean
    };
    for (const auto& c : {Case{0.0f, 0.0f, 0}, Case{1.0f, 1.0f, 3}, Case{0.5f, 0.5f, -1}})
    {
        panel->xyPad->setPadPosition (c.x, c.y);
        panel->finishState = 1.0f;
        panel->updateBlendBufferAndVisuals();
        juce::AudioBuffer<float> want (1, 2048);
        for (int s = 0; s < 2048; ++s)
        {
            float v = 0.0f;
            for (int k = 0; k < 4; ++k)
                v += panel->cornerBuffers[(std::size_t)k].getSample (0, s) * 0.25f;
            want.setSample (0, s, c.alone >= 0 ? panel->cornerBuffers[(std::size_t)c.alone].getSample (0, s) : v);
        }
        float state = 1.0f;
        ORLUNE::DSP::ForgePostProcessor::processFinalBlendedFrame (
            want.getWritePointer (0), 2048, ORLUNE::DSP::ForgeFinalFinishConfig::forFinishMode (0), &state);
        float worst = 0.0f;
        for (int s = 0; s < 2048; ++s)
            worst = std::max (worst, std::abs (want.getSample (0, s) - panel->blendBuffer.getSample (0, s)));
        EXPECT_LT (worst, 1.0e-5f) << c.x << ", " << c.y;
        EXPECT_LE (panel->blendBuffer.getMagnitude (0, 2048), 0.98f + 1.0e-6f);
    }
}

// A heavy regeneration asked inside the 40 ms window runs once when the window ends.
TEST_F (ForgeDesignEditing, ThrottledHeavyRegenerationRunsWhenTheWindowEnds)
{
    auto panel = makeSettledPanel();
    panel->parentSelectors[0]->setSelectedId (20, juce::dontSendNotification); // Spectral Lattice Resonator
    panel->updateGeneratorForCorner (0, false);
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    orlune::test::pumpMessagesFor (60);

    // The first render starts after the message posted just before its request, so the time
    // taken there is a lower bound of the render's own start however long it then takes.
    const auto start = panel->blendRevision;
    double firstRenderMs = 0.0;
    juce::MessageManager::callAsync ([&] { firstRenderMs = juce::Time::getMillisecondCounterHiRes(); });
    panel->requestGenerateAndBlend();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return panel->blendRevision == start + 1; }));
    ASSERT_GT (firstRenderMs, 0.0);
    orlune::test::pumpMessagesFor (10);
    panel->requestGenerateAndBlend();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return panel->blendRevision == start + 2; }))
        << "the request inside the window never rendered";
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - firstRenderMs, 30.0) << "rendered inside the window";
    orlune::test::pumpMessagesFor (80);
    EXPECT_EQ (panel->blendRevision, start + 2) << "rendered more than once";
}

TEST_F (ForgeDesignEditing, ZPreviewMovesOnlyTheTargetedPositions)
{
    auto panel = makeSettledPanel();
    auto& parameters = processor->getValueTreeState();
    auto* osc1 = parameters.getParameter ("OSC1_WT_POSITION");
    auto* osc2 = parameters.getParameter ("OSC2_WT_POSITION");
    const auto osc1Before = osc1->getValue();
    panel->osc1TargetButton.setToggleState (false, juce::dontSendNotification);

    panel->applyZPreviewToWtPosition (0.73f);
    EXPECT_FLOAT_EQ (osc2->getValue(), 0.73f);
    EXPECT_FLOAT_EQ (osc1->getValue(), osc1Before);
    panel->applyZPreviewToWtPosition (7.0f);
    EXPECT_FLOAT_EQ (osc2->getValue(), 1.0f);

    // A value equal within 1e-6 is not sent to the host.
    struct HostChanges : juce::AudioProcessorParameter::Listener
    {
        int count = 0;
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
    } changes;
    osc2->addListener (&changes);
    panel->applyZPreviewToWtPosition (1.0f - 5.0e-7f);
    EXPECT_EQ (changes.count, 0);
    panel->applyZPreviewToWtPosition (0.5f);
    EXPECT_EQ (changes.count, 1);
    osc2->removeListener (&changes);
}

TEST_F (ForgeDesignEditing, SelectingACornerBuildsOneRowPerParameterIdentity)
{
    auto panel = makeSettledPanel();
    panel->parentSelectors[1]->setSelectedId (5, juce::dontSendNotification); // Metallic Bell
    panel->updateGeneratorForCorner (1, false);
    panel->setSelectedCorner (1);
    ASSERT_FALSE (panel->inspectorSliders.empty());
    const auto rows = panel->inspectorSliders.size();
    for (auto& [slider, label] : panel->inspectorSliders)
    {
        EXPECT_TRUE (slider->getProperties().contains ("paramId"));
        EXPECT_TRUE (label->getText().isNotEmpty());
    }

    for (int outside : {-1, 4})
    {
        panel->setSelectedCorner (outside);
        EXPECT_EQ (panel->selectedCorner, 1);
        EXPECT_EQ (panel->inspectorSliders.size(), rows);
    }

    // A slider edit reaches the generator and, after its refresh, the stored design.
    auto& [slider, label] = panel->inspectorSliders.front();
    slider->setValue (slider->getMaximum(), juce::sendNotificationSync);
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
        return {{0, "shape", "A", 0.0f, 1.0f, 0.5f}, {1, "shape", "B", 0.0f, 1.0f, 0.5f}, {2, "", "Legacy", 0.0f, 2.0f, 1.0f}};
    }
    void setParameter (int id, float value) override { values[juce::jlimit (0, 2, id)] = value; }
    float getParameterValue (int id) override { return values[juce::jlimit (0, 2, id)]; }
    void setParameter (const juce::String&, float value) override { values[0] = value; }
    float getParameterValue (const juce::String&) override { return values[0]; }
    std::vector<ORLUNE::ParameterSnapshot> getParameterSnapshots() override { return {}; }

    float values[3] = {0.5f, 0.5f, 1.0f};
};

// Captures what the panel writes to the standard error stream while it lives.
class StderrCapture
{
public:
    StderrCapture() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
    ~StderrCapture() { std::cerr.rdbuf (previous); }
    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

TEST_F (ForgeDesignEditing, DuplicateAndKeylessParametersAndResizedFrames)
{
    auto panel = makeSettledPanel();
    panel->generators[2] = std::make_unique<FixtureRecipe>();
    {
        StderrCapture errors;
        panel->setSelectedCorner (2);
        EXPECT_EQ (errors.text(), "ForgePanel duplicate parameter identities hidden | recipe=Vowel Morph | corner=2 | "
                                  "collisions=identity=shape x2 names=[A|B]\n");
    }
    ASSERT_EQ (panel->inspectorSliders.size(), 2u);
    auto& keyed = *panel->inspectorSliders[0].first;
    auto& keyless = *panel->inspectorSliders[1].first;
    EXPECT_EQ (keyed.getProperties()["paramKey"].toString(), "shape");
    EXPECT_EQ ((int)keyless.getProperties()["paramId"], 2);
    EXPECT_FALSE (keyless.getProperties().contains ("paramKey"));
    EXPECT_DOUBLE_EQ (keyless.getValue(), 1.0);

    // The keyless row writes by id.
    keyless.setValue (1.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (static_cast<FixtureRecipe&> (*panel->generators[2]).values[2], 1.5f);

    // A 512-sample corner frame is set back before the next render and blends as 2048.
    panel->requestGenerateAndBlend();
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_EQ (panel->blendBuffer.getNumSamples(), 2048);
    EXPECT_EQ (panel->blendBuffer.getNumChannels(), 1);
}

// Sub-presets: "CUSTOM" first, then each sub-preset from id 2; a stored id beyond the list
// shows "CUSTOM".
TEST_F (ForgeDesignEditing, SubPresetSelectorListsCustomFirst)
{
    auto panel = makeSettledPanel();
    panel->recipeBook[0].subPresets = {{"Soft", {{0, 0.1f}}}, {"Hard", {{0, 0.9f}}}};
    panel->subPresetIds[0] = 3;
    panel->setSelectedCorner (0);
    ASSERT_TRUE (panel->subPresetSelector.isVisible());
    EXPECT_EQ (panel->subPresetSelector.getItemText (0), "CUSTOM");
    EXPECT_EQ (panel->subPresetSelector.getItemId (0), 1);
    EXPECT_EQ (panel->subPresetSelector.getItemId (2), 3);
    EXPECT_EQ (panel->subPresetSelector.getText(), "Hard");

    panel->subPresetIds[0] = 7;
    panel->setSelectedCorner (0);
    EXPECT_EQ (panel->subPresetSelector.getSelectedId(), 1);

    panel->recipeBook[0].subPresets.clear();
    panel->setSelectedCorner (0);
    EXPECT_FALSE (panel->subPresetSelector.isVisible());
    EXPECT_EQ (panel->subPresetIds[0], 1);
}

// A drag sends its last edit 110 ms after release, only when it changed something; a change
// outside a drag 220 ms after its refresh.
TEST_F (ForgeDesignEditing, EditsScheduleTheLastEditSend)
{
    auto panel = makeSettledPanel();
    ASSERT_FALSE (panel->inspectorSliders.empty());
    auto& slider = *panel->inspectorSliders.front().first;
    juce::Array<int> sendDelays; // every delayed call but the 75 ms design write
    panel->callAfterDelay = [&sendDelays] (int delayMs, std::function<void()>)
    {
        if (delayMs != 75)
            sendDelays.add (delayMs);
    };

    slider.onDragStart();
    slider.onDragEnd();
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (sendDelays.isEmpty()) << "an unchanged drag sent";

    const auto generation = panel->autoSendEditGeneration.load();
    slider.onDragStart();
    EXPECT_EQ (panel->autoSendEditGeneration.load(), generation + 1) << "a new drag keeps an earlier send";
    slider.setValue (slider.getMinimum() + 0.001, juce::sendNotificationSync);
    orlune::test::pumpPostedMessages();
    EXPECT_TRUE (sendDelays.isEmpty()) << "sent during the drag";
    slider.onDragEnd();
    EXPECT_EQ (sendDelays, juce::Array<int> (110));

    sendDelays.clear();
    slider.setValue (slider.getMaximum(), juce::sendNotificationSync);
    EXPECT_TRUE (sendDelays.isEmpty()) << "sent before the refresh";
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
    panel->parentSelectors[0]->setSelectedId (20, juce::dontSendNotification); // Spectral Lattice Resonator
    panel->updateGeneratorForCorner (0, false);
    juce::Slider* density = nullptr;
    for (auto& [slider, label] : panel->inspectorSliders)
        if (label->getText().containsIgnoreCase ("density"))
            density = slider.get();
    ASSERT_NE (density, nullptr);
    const auto at = [density] (double fraction)
    { return density->getMinimum() + fraction * (density->getMaximum() - density->getMinimum()); };
    const auto modalTitle = []
    {
        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr ? dialog->getName() : juce::String();
    };

    density->setValue (at (0.79), juce::sendNotificationSync);
    orlune::test::pumpMessagesFor (30);
    EXPECT_EQ (modalTitle(), "");

    density->setValue (at (0.8), juce::sendNotificationSync);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return modalTitle().isNotEmpty(); }));
    EXPECT_EQ (modalTitle(), "Extreme Spectral Lattice Density");
    juce::Component::getCurrentlyModalComponent()->exitModalState (0);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    density->setValue (at (0.5), juce::sendNotificationSync);
    density->setValue (at (0.95), juce::sendNotificationSync);
    orlune::test::pumpMessagesFor (60);
    EXPECT_EQ (modalTitle(), "");
}
} // namespace forge_design_editing_test
