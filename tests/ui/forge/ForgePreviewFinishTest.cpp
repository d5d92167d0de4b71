#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/ForgeTableRenderer.h"
#include "support/TempFolder.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/forge/ForgePanel.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

namespace
{
using Access = ForgePanelTestAccess;

// Dedav pages of editors built as the app builds them, over the suite's processor.
class ForgePreviewFinish : public EditorTestFixture
{
protected:
    static void storeDesign (const juce::String& json)
    {
        processor->getValueTreeState().state.setProperty ("OSC1_FORGE_JSON", json, nullptr);
    }

    static juce::String design (const char* corners, const char* finish)
    {
        return juce::String (R"({"OrluneForgePreset": {"presetName": "Test", "xyPadX": 0.35, "xyPadY": 0.6, "finishMode": ")")
               + finish + R"(", "corners": [)" + corners + "]}}";
    }

    // An editor on its Dedav page with its first drawing done.
    static std::unique_ptr<MirewhelpAudioProcessorEditor> editorOnTheDedavPage()
    {
        auto editor = makeEditor();
        editor->setPage (5);
        settle (*PluginEditorTestAccess::forgePanel (*editor));
        return editor;
    }

    static void settle (ForgePanel& panel)
    {
        orlune::test::pumpMessagesUntil ([&panel] { return Access::blendRevision (panel) > 0 && !Access::generatePending (panel).load(); });
        orlune::test::pumpPostedMessages();
    }

    static void drawAgain (ForgePanel& panel)
    {
        const auto revision = Access::blendRevision (panel);
        Access::requestGenerateAndBlend (panel);
        orlune::test::pumpMessagesUntil ([&] { return Access::blendRevision (panel) > revision; });
    }

    // The panel's corner frames blended at its puck and finished as a first frame is: at the
    // blend's own gain.
    static juce::AudioBuffer<float> blendAtItsOwnGain (ForgePanel& panel, int finishMode)
    {
        auto& corners = Access::cornerBuffers (panel);
        juce::AudioBuffer<float> scratch (corners[2]), out (1, 2048);
        ORLUNE::DSP::ForgeTableRenderer::blendCorners (corners[0].getReadPointer (0), corners[1].getReadPointer (0),
                                                       scratch.getWritePointer (0), corners[3].getReadPointer (0),
                                                       out.getWritePointer (0), 2048, Access::xyPad (panel)->getPadX(),
                                                       Access::xyPad (panel)->getPadY());
        float state = ORLUNE::DSP::ForgePostProcessor::kFirstFrameGainState;
        ORLUNE::DSP::ForgePostProcessor::processFinalBlendedFrame (
            out.getWritePointer (0), 2048, ORLUNE::DSP::ForgeFinalFinishConfig::forFinishMode (finishMode), &state);
        return out;
    }

    static float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        float worst = 0.0f;
        for (int i = 0; i < 2048; ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (0, i) - b.getSample (0, i)));
        return worst;
    }
};
} // namespace

// What the ZOZ inspector draws of a loaded design is its blend finished at the blend's own
// gain: the same in a fresh editor, drawn again, and loaded after other designs were edited
// (by the sound that holds it, or from a file), for quiet and loud designs in every finish that
// gains. The inspector's pictures of it are alike (dedav-loaded-design-*.png).
TEST_F (ForgePreviewFinish, ALoadedDesignIsDrawnAtItsOwnGainWhateverCameBefore)
{
    struct Row
    {
        const char* name;
        const char* corners;
        const char* finish;
        int finishMode;
    };
    const Row rows[] = {
        {"loud FM glass", R"({"recipe": "Glassy Pad"}, {"recipe": "Glassy Pad"}, {"recipe": "Glassy Pad"}, {"recipe": "Glassy Pad"})",
         "standard", 2},
        {"bell and sub", R"({"recipe": "Metallic Bell"}, {"recipe": "Dirty Sub"}, {"recipe": "Metallic Bell"}, {"recipe": "Dirty Sub"})",
         "standard", 2},
        {"saw and growl, gentle", R"({"recipe": "Classic Saw"}, {"recipe": "FM Growl"}, {"recipe": "Buzzy Reed"}, {"recipe": "FM Growl"})",
         "gentle", 1},
    };
    const auto other = design (R"({"recipe": "Classic Saw"}, {"recipe": "FM Growl"}, {"recipe": "Buzzy Reed"}, {"recipe": "Dirty Sub"})",
                               "standard");
    int picture = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto loaded = design (row.corners, row.finish);
        const auto inspectorPicture = [&picture] (ForgePanel& panel, const char* when)
        {
            auto& slot = *Access::visualizerSlot (panel);
            const auto image = orlune::test::ui::paintToImage (slot);
            orlune::test::ui::writeToGallery (image, "dedav-loaded-design-" + juce::String (++picture) + "-" + when + ".png");
            return image;
        };

        storeDesign (loaded);
        const auto fresh = editorOnTheDedavPage();
        auto& freshPanel = *PluginEditorTestAccess::forgePanel (*fresh);
        const juce::AudioBuffer<float> first (Access::blendBuffer (freshPanel));
        const auto ownGain = blendAtItsOwnGain (freshPanel, row.finishMode);
        EXPECT_LT (largestDifference (first, ownGain), 1.0e-5f) << "a fresh editor, at the blend's own gain";
        const auto freshPicture = inspectorPicture (freshPanel, "fresh");
        drawAgain (freshPanel);
        EXPECT_LT (largestDifference (Access::blendBuffer (freshPanel), first), 1.0e-5f) << "drawn again";

        // Another editor edits another design, then the design is loaded by the sound holding it.
        storeDesign (other);
        const auto edited = editorOnTheDedavPage();
        auto& panel = *PluginEditorTestAccess::forgePanel (*edited);
        for (int i = 0; i < 8; ++i)
        {
            Access::xyPad (panel)->setPadPosition (0.12f * (float)i, 0.9f - 0.1f * (float)i);
            drawAgain (panel);
        }
        storeDesign (loaded);
        processor->sendChangeMessage();
        orlune::test::pumpMessagesUntil ([&] { return Access::lastForgeJson (panel)[0] == loaded; });
        settle (panel);
        EXPECT_LT (largestDifference (Access::blendBuffer (panel), first), 1.0e-5f) << "loaded after edits";
        EXPECT_LE (orlune::test::ui::largestChannelDifference (inspectorPicture (panel, "after-edits"), freshPicture), 2)
            << "the inspector draws it alike";

        // Edited again, then loaded from a file.
        Access::xyPad (panel)->setPadPosition (0.9f, 0.1f);
        drawAgain (panel);
        orlune::test::TempFolder folder;
        const auto file = folder.get().getChildFile ("Loaded.orlforge");
        ASSERT_TRUE (file.replaceWithText (loaded));
        Access::loadDesignFromFile (panel, file);
        settle (panel);
        EXPECT_LT (largestDifference (Access::blendBuffer (panel), first), 1.0e-5f) << "loaded from a file";
    }
}
