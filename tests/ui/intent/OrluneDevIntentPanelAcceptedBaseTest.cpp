#include "core/ParamIDs.h"
#include "support/MessageLoop.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

// The sound a candidate left as Current stays "Candidate N is Current" until someone edits it:
// what the editor and the rack editor write into the state of their own after the accept (the
// rack's trees, the page) is no edit.
namespace
{
class OrluneDevIntentPanelAcceptedBaseTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        initialState = processor->getValueTreeState().copyState();
        settings().setValue ("velmiraParticipationEnabled", true);
        settings().setValue ("velmiraWelcomeSeen", true);
        orlune::DataSharingConsent::setOn (true);
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        window.setBounds (0, 0, 1800, 1100);
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    void TearDown() override
    {
        if (editor != nullptr && PluginEditorTestAccess::intentPanel (*editor) != nullptr)
            endPanelSession (*PluginEditorTestAccess::intentPanel (*editor), *processor, initialState);
        editor.reset();
    }

    // A press on a rung of the page's genome that changes nothing: the page publishes the
    // rung where the renderer would have drawn it, straight ahead of the camera in the middle
    // of the page, and the press ends where it began.
    void pressRungWithoutChange (PerformancePagePanel& page, const char* id)
    {
        const auto rung = page.getLocalBounds().getCentre().toFloat();
        const int index = PerformancePagePanelTestAccess::genomeModel (page).strandIndexOf (juce::Identifier (id));
        ASSERT_GE (index, 0) << id;
        PerformancePagePanelTestAccess::genomeModel (page).centerWindowOnIndex (index);
        PerformancePagePanelTestAccess::genomeModel (page).refreshEngagedTopologyIfNeeded();
        PerformancePagePanelTestAccess::genomeModel (page).publishVisibleValueSnapshot();
        auto frame = std::make_shared<orlune::performance::GenomePickFrame>();
        frame->snapshotIdentity = PerformancePagePanelTestAccess::genomeModel (page).snapshot.revision;
        frame->sequence = ++pickSequence;
        frame->viewportWidth = page.getWidth();
        frame->viewportHeight = page.getHeight();
        frame->modelView = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        frame->projection = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.1f, 0};
        orlune::performance::GenomePickEntry entry;
        entry.parameterId = id;
        entry.centre = {0.0f, 0.0f, -3.0f};
        entry.pickRadius = 0.05f;
        entry.screenX = rung.x;
        entry.screenY = rung.y;
        entry.screenRadius = 20.0f;
        entry.depth = 3.0f;
        frame->entries = {entry};
        PerformancePagePanelTestAccess::renderEngine (page).publishSemanticPickFrameForTesting (frame);
        ASSERT_TRUE (PerformancePagePanelTestAccess::beginSemanticEdit (page, orlune::test::ui::mouseEventAt (page, rung)));
        PerformancePagePanelTestAccess::endSemanticEdit (page);
    }

    // Plays a note into the page's telemetry.
    static void playNote()
    {
        processor->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> block (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        for (int i = 0; i < 8; ++i)
        {
            processor->processBlock (block, midi);
            midi.clear();
        }
    }

    orlune::test::ui::HeadlessWindow window;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    juce::ValueTree initialState;
    std::uint64_t pickSequence = 0;
};

TEST_F (OrluneDevIntentPanelAcceptedBaseTest, AnAcceptOverThePerformancePageStaysCurrentThroughPageActivity)
{
    PluginEditorTestAccess::openPerformancePage (*editor);
    auto& page = *PluginEditorTestAccess::performancePage (*editor);
    auto& panel = *PluginEditorTestAccess::intentPanel (*editor);
    panel.notifyVelmiraSurfaceVisibility (true);
    panel.refreshVelmiraParticipationState();

    // A new sound, previewed whole and accepted at once, before the rack editor caught up with
    // the rack the preview rebuilt.
    OrluneDevIntentPanelTestAccess::promptEditor (panel).setText ("warm pad", false);
    OrluneDevIntentPanelTestAccess::updateGenerateButtonState (panel);
    OrluneDevIntentPanelTestAccess::generate (panel);
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (panel).passed) << OrluneDevIntentPanelTestAccess::lastResult (panel).userMessage;
    ASSERT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (panel), 0);
    OrluneDevIntentPanelTestAccess::acceptCurrentPreview (panel);
    ASSERT_EQ (OrluneDevIntentPanelTestAccess::acceptedCurrentCandidateIndex (panel), 0);

    PerformancePagePanelTestAccess::viewSettings (page).semanticSurfaceVisible = true;
    PerformancePagePanelTestAccess::engineReady (page) = true;
    PerformancePagePanelTestAccess::captureSemanticSpikeIfEnabled (page);
    ASSERT_TRUE (PerformancePagePanelTestAccess::genomeModel (page).ready) << PerformancePagePanelTestAccess::genomeModel (page).lastError;

    const std::function<void()> activity[] = {
        [] { orlune::test::runMessageLoopFor (50); },
        [&] { pressRungWithoutChange (page, "FILTER1_RESONANCE"); },
        [&]
        {
            playNote();
            PerformancePagePanelTestAccess::timerCallback (page);
        },
        [&] { PluginEditorTestAccess::openPerformancePage (*editor); },
    };
    for (int tick = 0; tick < 3; ++tick)
        for (const auto& act : activity)
        {
            act();
            PerformancePagePanelTestAccess::timerCallback (page);
            panel.timerCallback();
            EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (panel), "Base: Candidate 1 is Current") << "tick " << tick;
            EXPECT_FALSE (OrluneDevIntentPanelTestAccess::manualEditsSinceAccept (panel));
        }

    // An edit of the sound still counts, and the details say what it touched.
    auto& cutoff = parameter (ParamIDs::FILTER1_CUTOFF);
    cutoff.setValueNotifyingHost (cutoff.getValue() > 0.5f ? 0.1f : 0.9f);
    panel.timerCallback();
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::compactVelmiraBaseLabel (panel), "Base: Current sound + edits");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (panel).contains ("Edited since the accept: " + cutoff.getName (64)))
        << OrluneDevIntentPanelTestAccess::detailsText (panel);
}
} // namespace
