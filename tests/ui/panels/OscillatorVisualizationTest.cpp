/*
 * Checks how an oscillator panel turns processor state into its display layers, and how the mode
 * button, its menu and modifier clicks choose between them. The host tests hand display values to
 * OscVisualizerHost and read the telemetry it derives. The panel tests set parameters, call
 * feedVisualizers themselves and look at the layers' fields. The visualization mode is one
 * parameter shared by both panels, while the atlas switch and camera are properties on the root of
 * the state tree. An engine change has to settle before its layers are checked.
 */
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/GestureCount.h"
#include "ui/support/OscillatorPanelTestAccess.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/UiTestSupport.h"
#include "ui/synth/SynthPanel.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{


// Both panels at 230 x 380, starting on VA, mode 0, atlas off and camera on Auto.
class OscillatorVisualizationTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        // A ValueTree is a handle to shared data, so removing a property from this copy removes it
        // from the processor's own state. It is done before the base SetUp so that the panels
        // start on the defaults.
        auto state = processor->getValueTreeState().state;
        state.removeProperty ("ui.atlasPrototypeEnabled", nullptr);
        state.removeProperty ("ui.atlasCameraOverride", nullptr);
        for (const char* id : {"OSC1_ENGINE_TYPE", "OSC2_ENGINE_TYPE", "osc1_forge_mode", "osc2_forge_mode",
                               "OSC1_GRAINFIELD_ENABLE", "OSC2_GRAINFIELD_ENABLE", "VISUALIZATION_MODE"})
            setParameter (id, 0.0f);
        OpenEditorTestFixture::SetUp();
        for (auto* p : {&panel (0), &panel (1)})
            p->setSize (230, 380);
        settle();
    }
    void TearDown() override
    {
        // The static helpers below reach the processor too, so it doesn't belong to one test's
        // fixture object. Whatever a test leaves in the state has to be removed here, or the next
        // one would start with it.
        OpenEditorTestFixture::TearDown();
        auto state = processor->getValueTreeState().state;
        state.removeProperty ("ui.atlasPrototypeEnabled", nullptr);
        state.removeProperty ("ui.atlasCameraOverride", nullptr);
        setParameter ("VISUALIZATION_MODE", 0.0f);
        setParameter ("OSC2_ENGINE_TYPE", 0.0f);
    }
    OscillatorPanel& panel (int index)
    {
        return *PluginEditorTestAccess::synthPanel (*editor)->oscillatorPanels[(size_t)index];
    }
    // ASSERT_TRUE returns from the function it stands in, so a failure here is recorded but only
    // leaves settle(); the calling test carries on.
    static void settle() { ASSERT_TRUE (orlune::test::pumpPostedMessages()); }
    static int mode() { return (int)valueOf ("VISUALIZATION_MODE"); }
    // A missing key reads as off, which is how SetUp can switch the atlas off by removing it.
    static bool atlasKey() { return (bool)processor->getValueTreeState().state.getProperty ("ui.atlasPrototypeEnabled", false); }
};

// The last four numbers are the LFO phases. They all differ, so a mix-up would show: lfoPhase3 has
// to read 0.3.
OscVisualizerHost::DisplayValues envelopeOf (float amp, float cutoff = 20000.0f)
{
    return {amp, cutoff, {0.1f, 0.2f, 0.3f, 0.4f}};
}
} // namespace

TEST_F (OscillatorVisualizationTest, HostSmoothsTheLevelFlagsOnsetsAndMeasuresCutoffMotion)
{
    auto& tree = processor->getValueTreeState();
    {
        // A smoothed rise above 0.06 (0.06 / 1.7 with boost) flags one tick.
        struct Case
        {
            float rise, sensitivity;
            bool onset;
        };
        // 0.04 lies below 0.06 but above 0.06 / 1.7, about 0.035, so the same rise flags an onset
        // only with the boost; 0.033 stays below both.
        for (const auto& c : {Case{0.065f, 1.0f, true}, Case{0.055f, 1.0f, false}, Case{0.04f, 1.0f, false},
                              Case{0.04f, 1.7f, true}, Case{0.033f, 1.7f, false}})
        {
            OscVisualizerHost host (2, tree);
            host.keyFlashSensitivity = c.sensitivity;
            // From rest, one tick takes a small amplitude to 0.21 of its value, so dividing by
            // 0.21 gives exactly the wanted rise: 0.065 needs an amplitude of about 0.31.
            host.update (envelopeOf (c.rise / 0.21f));
            EXPECT_NEAR (host.telemetry.level, c.rise, 1e-6f);
            EXPECT_EQ (host.telemetry.transient, c.onset ? 1.0f : 0.0f) << c.rise << " at " << c.sensitivity;
            // The same input again rises only 0.85 times as far: 0.065 becomes 0.055, under 0.06,
            // and the boosted 0.04 becomes 0.034, just under 0.0353. That is why the flag drops
            // after one tick.
            host.update (envelopeOf (c.rise / 0.21f));
            EXPECT_EQ (host.telemetry.transient, 0.0f) << "one tick only";
        }
    }

    OscVisualizerHost host (2, tree);
    // At full amplitude each tick closes 15 % of the gap to 1, so 0.85 to the power of 10, about
    // 0.197, is left after ten ticks.
    for (int tick = 0; tick < 10; ++tick)
        host.update (envelopeOf (1.0f));
    EXPECT_NEAR (host.telemetry.level, 1.0f - std::pow (0.85f, 10.0f), 1e-5f);
    EXPECT_NEAR (host.telemetry.level, 0.80f, 0.01f);
    EXPECT_EQ (host.telemetry.lfoPhase3, 0.3f);

    // Cutoff: the first block's 0 reads 20 Hz; a jump of 10 kHz or more is full motion.
    OscVisualizerHost cut (1, tree);
    // The first reading counts as no motion. The fall to 200 Hz that follows is 19800 Hz, past the
    // 10 kHz limit, so a drop counts like a rise; repeating 200 brings the motion back to 0.
    cut.update (envelopeOf (0.0f, 20000.0f));
    EXPECT_EQ (cut.telemetry.cutoffMotion, 0.0f);
    cut.update (envelopeOf (0.0f, 200.0f));
    EXPECT_EQ (cut.telemetry.cutoffMotion, 1.0f);
    EXPECT_EQ (cut.telemetry.cutoffHz, 200.0f);
    cut.update (envelopeOf (0.0f, 200.0f));
    EXPECT_EQ (cut.telemetry.cutoffMotion, 0.0f);
    cut.update (envelopeOf (0.0f, 0.0f));
    EXPECT_EQ (cut.telemetry.cutoffHz, 20.0f);
    // The level feeds back into its own smoothing, so a NaN let in once would stay in each later
    // tick.
    cut.update (envelopeOf (std::numeric_limits<float>::quiet_NaN(), 1000.0f));
    EXPECT_TRUE (std::isfinite (cut.telemetry.level));

    // Voices truncate; the second oscillator reads its own.
    auto* voices = tree.getRawParameterValue ("OSC2_UNISON_VOICES");
    const float kept = voices->load();
    // Stored straight into the raw value, so the fraction isn't rounded away by the parameter and
    // no listener is called. The old count is put back below, since the processor outlasts the
    // test.
    voices->store (7.9f);
    host.update (envelopeOf (0.0f));
    EXPECT_EQ (host.telemetry.unisonVoices, 7);
    voices->store (kept);
}

// The engine display keeps its frame while the oscillator's waveform stays; a waveform that
// moves (another table position played) reaches it at the next feed.
TEST_F (OscillatorVisualizationTest, TheEngineDisplayFollowsAMovingWaveformAtTheNextFeed)
{
    auto& two = panel (1);
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    ASSERT_TRUE (OscillatorPanelTestAccess::wavetableVisualizer (two)->isVisible());
    // Needed before any processBlock; releaseResources at the end is its counterpart.
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;

    // Refers to the display's own buffer, which each feed fills again. The samples are copied into
    // a vector below so that one position can be compared with the next.
    const auto& shown = OscillatorPanelTestAccess::wavetableVisualizer (two)->waveform;
    std::vector<float> before;
    for (const float position : {0.0f, 1.0f, 0.5f})
    {
        SCOPED_TRACE (position);
        setParameter ("OSC2_WT_POSITION", position);
        // Twenty blocks of 256 samples are 5120, about 107 ms at 48 kHz.
        for (int block = 0; block < 20; ++block) // past any smoothing of the position
            processor->processBlock (audio, midi);
        two.feedVisualizers();
        juce::AudioBuffer<float> source;
        // The processor numbers oscillators from 1, so 2 is the oscillator of panel (1).
        processor->getVisualizerWaveformForOsc (2, source);
        const int n = source.getNumSamples();
        ASSERT_GT (n, 1);
        std::vector<float> now (shown.getReadPointer (0), shown.getReadPointer (0) + shown.getNumSamples());
        for (int i : {0, 300, 700, 1023})
        {
            // Spreads the 1024 shown samples over the source from its first to its last sample.
            // With 2048 source samples, i = 300 falls at 600.29, so it mixes samples 600 and 601
            // with weights 0.71 and 0.29.
            const float x = (float)i * (float)(n - 1) / 1023.0f;
            const int k = (int)x;
            const float expected =
                source.getSample (0, k) +
                (source.getSample (0, juce::jmin (k + 1, n - 1)) - source.getSample (0, k)) * (x - (float)k);
            EXPECT_NEAR (now[(size_t)i], expected, 1e-6f) << i;
        }
        // The first position has nothing to be compared with.
        if (! before.empty())
        {
            EXPECT_NE (now, before) << "a new position draws another waveform";
        }
        before = now;
    }
    processor->releaseResources();
}

TEST_F (OscillatorVisualizationTest, FeedDrawsTheEngineDisplayAndFeedsOnlyTheModesLayer)
{
    auto& two = panel (1);
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    ASSERT_TRUE (OscillatorPanelTestAccess::wavetableVisualizer (two)->isVisible());

    // The wavetable display takes exactly 1024 linearly interpolated samples.
    two.feedVisualizers();
    juce::AudioBuffer<float> source;
    processor->getVisualizerWaveformForOsc (2, source);
    const auto& shown = OscillatorPanelTestAccess::wavetableVisualizer (two)->waveform;
    ASSERT_EQ (shown.getNumSamples(), 1024);
    const int n = source.getNumSamples();
    ASSERT_GT (n, 1);
    // Takes both ends and points between them, since a mapping that is off by one shows most
    // clearly at 0 and 1023.
    for (int i : {0, 1, 511, 700, 1023})
    {
        const float x = (float)i * (float)(n - 1) / 1023.0f;
        const int k = (int)x;
        const float expected = source.getSample (0, k) + (source.getSample (0, juce::jmin (k + 1, n - 1)) - source.getSample (0, k)) * (x - (float)k);
        EXPECT_NEAR (shown.getSample (0, i), expected, 1e-6f) << i;
    }
    EXPECT_TRUE (OscillatorPanelTestAccess::wavetableVisualizer (two)->hasWaveform.load());

    // Mode 1 drives the overlay: inputs, switches, phase and a rotated orange accent.
    setParameter ("VISUALIZATION_MODE", 1.0f);
    // Passing true moves running animations straight to their end, so the overlay is at full alpha
    // without waiting for the fade.
    OscillatorPanelTestAccess::visualAnimator (two).cancelAllAnimations (true);
    auto& overlay = *OscillatorPanelTestAccess::advancedOverlay (two);
    ASSERT_EQ (overlay.getAlpha(), 1.0f);
    // The accessor returns a reference, so this switches the panel's own option; the next feed has
    // to carry it to the overlay.
    OscillatorPanelTestAccess::showLfoTrails (two) = false;
    // Copied before the feed, because the feed itself moves the phase on.
    const float phase = overlay.phase;
    two.feedVisualizers();
    EXPECT_GT (overlay.phase, phase);
    EXPECT_EQ (overlay.activity, 1.0f);
    EXPECT_FALSE (overlay.clockworkStyle);
    EXPECT_TRUE (overlay.coreEnabled && overlay.spiralEnabled && overlay.cutoffArcEnabled && overlay.ringEnabled);
    EXPECT_FALSE (overlay.lfoTrailsEnabled);
    EXPECT_TRUE (overlay.constellationEnabled);
    EXPECT_EQ (overlay.accentColour, juce::Colour (0xFFFF8C00u)) << "no warp or mutate: no hue turn";
    EXPECT_EQ (overlay.unisonVoices, OscillatorPanelTestAccess::visualizerHost (two)->telemetry.unisonVoices);

    // Mode 3 feeds the orrery host; the compass and hyper core only in their modes.
    setParameter ("VISUALIZATION_MODE", 3.0f);
    const int hostFeeds = OscillatorPanelTestAccess::orreryHost (two)->getImpl().hiddenOrreryFrames +
                          OscillatorPanelTestAccess::orreryHost (two)->getImpl().hiddenMandalaFrames;
    two.feedVisualizers();
    EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());
    EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (two)->getHostMode(), PrismOrreryHybrid::HostMode::Wavetable);
    // Checked before mode 4 is ever set: once the compass has been fed this could no longer show
    // that mode 3 leaves it alone.
    EXPECT_FALSE (OscillatorPanelTestAccess::alienCompass (two)->hasWaveform());
    setParameter ("VISUALIZATION_MODE", 4.0f);
    two.feedVisualizers();
    EXPECT_TRUE (OscillatorPanelTestAccess::alienCompass (two)->hasWaveform());
    EXPECT_FALSE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());

    // The sample engine keeps the host visible behind the compact waveform, fed nothing.
    setParameter ("OSC2_ENGINE_TYPE", 2.0f);
    settle();
    setParameter ("VISUALIZATION_MODE", 2.0f);
    const auto& impl = OscillatorPanelTestAccess::orreryHost (two)->getImpl();
    // The two counters go up when the host is fed frames while hidden from view, so an unchanged
    // pair after three ticks means nothing was passed on.
    const auto before = std::pair (impl.hiddenOrreryFrames, impl.hiddenMandalaFrames);
    for (int tick = 0; tick < 3; ++tick)
        two.feedVisualizers();
    EXPECT_EQ (std::pair (impl.hiddenOrreryFrames, impl.hiddenMandalaFrames), before);
    EXPECT_EQ (OscillatorPanelTestAccess::orreryHost (two)->getHostMode(), PrismOrreryHybrid::HostMode::Sample);
    EXPECT_TRUE (OscillatorPanelTestAccess::orreryHost (two)->isVisible());
    // Children with a lower index are painted first, so the host lies behind the waveform.
    EXPECT_LT (two.getIndexOfChildComponent (OscillatorPanelTestAccess::orreryHost (two).get()),
               two.getIndexOfChildComponent (OscillatorPanelTestAccess::sampleWaveform (two).get()));
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedOverlay (two)->isVisible());
    EXPECT_FALSE (OscillatorPanelTestAccess::hyperCore (two)->isVisible());
    juce::ignoreUnused (hostFeeds);
}

TEST_F (OscillatorVisualizationTest, FeedAllocatesNothingPerTick)
{
    auto& two = panel (1);
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    for (int m : {0, 1, 2, 3, 4, 5})
    {
        setParameter ("VISUALIZATION_MODE", (float)m);
        // Ends the fade from the mode change, so the counted feed measures a settled layer and no
        // animation.
        OscillatorPanelTestAccess::visualAnimator (two).cancelAllAnimations (true);
        // The two feeds before the count let buffers grow to their size and first-time work
        // finish. Only the steady state has to be free of allocations.
        two.feedVisualizers();
        two.feedVisualizers();
        orlune::test::ScopedAllocationCount count;
        two.feedVisualizers();
        EXPECT_EQ (count.count(), 0u) << "mode " << m;
    }
}

TEST_F (OscillatorVisualizationTest, ModeMenuListsTheModesAndAChoiceWritesOneGesture)
{
    orlune::test::ui::RecordedMenus menus;
    auto& two = panel (1);
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "CL");

    // On VA the atlas item is there but disabled; a plain click shows the menu.
    OscillatorPanelTestAccess::buttonClicked (two, &OscillatorPanelTestAccess::advancedVisToggle (two));
    ASSERT_EQ (menus.menus.size(), 1u);
    EXPECT_EQ (menus.menus[0].options.getTargetComponent(), &OscillatorPanelTestAccess::advancedVisToggle (two));
    // Items 10 to 15 are the mode plus 10. The atlas has no mode of its own; its item 16 sits
    // after Orrery Viz because it uses mode 3 as well.
    const std::vector<std::string> va = {"0 VISUALIZER (header)", "10 Classic Mandala (ticked)", "11 Advanced HUD",
                                         "12 Clockwork Viz",      "13 Orrery Viz",
                                         "16 Atlas WT (WT / Dedav only) (disabled)",
                                         "14 Alien Compass",      "15 Hyper Core"};
    EXPECT_EQ (orlune::test::ui::describe (menus.menus[0].menu), va);
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedVisToggle (two).getToggleState());
    // Disabling the item isn't relied on alone: the result handler also turns down 16 on this
    // engine.
    menus.menus[0].onResult (16);
    EXPECT_EQ (mode(), 0) << "no atlas on VA";

    struct Step
    {
        int item;
        const char* text;
    };
    // The callback of the first menu serves all six choices. Item 10 comes last, so the mode is
    // back at 0 afterwards.
    for (const auto& s : {Step{11, "AD"}, Step{12, "CK"}, Step{13, "OR"}, Step{14, "AL"}, Step{15, "HY"}, Step{10, "CL"}})
    {
        menus.menus[0].onResult (s.item);
        EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), s.text) << s.item;
        EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (panel (0)).getButtonText(), s.text)
            << "one mode for both panels";
    }

    // On WT, Atlas WT from mode 5 sets the switch and mode 3 in one gesture.
    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    setParameter ("VISUALIZATION_MODE", 5.0f);
    // Created after the mode was set to 5, so only gestures from the menu choices are counted.
    orlune::test::ui::GestureCount gestures (parameter ("VISUALIZATION_MODE"));
    OscillatorPanelTestAccess::applyVisualizationMenuSelection (two, 16);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (mode(), 3);
    EXPECT_TRUE (atlasKey());
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "AT");
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (panel (0)).getButtonText(), "AT")
        << "the root key reaches both panels";
    EXPECT_TRUE (OscillatorPanelTestAccess::atlasPrototypeEnabled (panel (0)));
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getTooltip(),
               "Select Visualization Mode. Current: Atlas WT. Atlas WT is active in premium host mode. Camera=Auto. "
               "Option+Click toggles ATLAS isometric QA view.");
    // Orrery Viz while the atlas is on switches it off without a gesture.
    OscillatorPanelTestAccess::applyVisualizationMenuSelection (two, 13);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_FALSE (atlasKey());
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "OR");
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getTooltip(),
               "Select Visualization Mode. Current: Orrery. Atlas WT available from the visualization menu. "
               "Camera=Auto. Option+Click toggles ATLAS isometric QA view.");
}

TEST_F (OscillatorVisualizationTest, OptionAndShiftClicksDriveTheAtlasCameraAndSwitch)
{
    auto& two = panel (1);
    // A click has two halves: the press stores which modifier keys were held, and the click
    // handler then uses them. Without the mouseDown the handler would see a plain click and open
    // the menu.
    const auto click = [&] (juce::ModifierKeys mods)
    {
        OscillatorPanelTestAccess::advancedVisToggle (two).mouseDown (
            orlune::test::ui::mouseEventAt (OscillatorPanelTestAccess::advancedVisToggle (two), {8.0f, 8.0f}, mods));
        OscillatorPanelTestAccess::buttonClicked (two, &OscillatorPanelTestAccess::advancedVisToggle (two));
    };
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    auto state = processor->getValueTreeState().state;

    // VA with the atlas off: neither does anything.
    click (alt);
    click (shift);
    EXPECT_EQ (OscillatorPanelTestAccess::atlasCameraOverride (two), 0);
    EXPECT_FALSE (atlasKey());

    setParameter ("OSC2_ENGINE_TYPE", 1.0f);
    settle();
    orlune::test::ui::GestureCount gestures (parameter ("VISUALIZATION_MODE"));
    // One Option click does three things here: it sets the camera to 1, turns the atlas on and
    // moves the mode from 0 to 3, the last in a single gesture.
    click (alt);
    EXPECT_EQ (OscillatorPanelTestAccess::atlasCameraOverride (two), 1);
    EXPECT_EQ ((int)state.getProperty ("ui.atlasCameraOverride"), 1);
    EXPECT_TRUE (atlasKey());
    EXPECT_EQ (mode(), 3);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "AT");
    EXPECT_TRUE (OscillatorPanelTestAccess::advancedVisToggle (two).getTooltip().contains ("Camera=True Isometric."));
    // The handler clears the stored keys after use, so a later plain click isn't taken for a
    // modified one.
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedVisToggle (two).shiftHeldAtPress ||
                  OscillatorPanelTestAccess::advancedVisToggle (two).altHeldAtPress);

    click (alt);
    EXPECT_EQ (OscillatorPanelTestAccess::atlasCameraOverride (two), 0);
    EXPECT_TRUE (atlasKey()) << "back to Auto only";
    EXPECT_EQ (mode(), 3);
    EXPECT_EQ (gestures.begins, 1);

    // Shift only takes the atlas key away. The mode stays at 3, so both buttons fall back from AT
    // to OR.
    click (shift);
    EXPECT_FALSE (atlasKey());
    EXPECT_EQ (mode(), 3);
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "OR");
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (panel (0)).getButtonText(), "OR");

    // An undo or preset that writes the key reaches both panels through the root.
    state.setProperty ("ui.atlasPrototypeEnabled", true, nullptr);
    EXPECT_TRUE (OscillatorPanelTestAccess::atlasPrototypeEnabled (two));
    EXPECT_TRUE (OscillatorPanelTestAccess::atlasPrototypeEnabled (panel (0)));
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (panel (0)).getButtonText(), "AT");
    EXPECT_FALSE (OscillatorPanelTestAccess::advancedVisToggle (two).getToggleState());
}

TEST_F (OscillatorVisualizationTest, AModeWrittenOffTheMessageThreadChangesTheLayersOnIt)
{
    auto& two = panel (1);
    auto& p = parameter ("VISUALIZATION_MODE");
    std::thread automation ([&p] { p.setValueNotifyingHost (p.convertTo0to1 (4.0f)); });
    // The thread has finished before anything is checked, so the parameter already holds mode 4
    // while the layers still show the old one.
    automation.join();
    EXPECT_FALSE (OscillatorPanelTestAccess::alienCompass (two)->isVisible())
        << "nothing touched from the other thread";
    // The layer change was posted to the message thread and happens here, when its messages are
    // delivered.
    settle();
    EXPECT_TRUE (OscillatorPanelTestAccess::alienCompass (two)->isVisible());
    EXPECT_EQ (OscillatorPanelTestAccess::advancedVisToggle (two).getButtonText(), "AL");
}
