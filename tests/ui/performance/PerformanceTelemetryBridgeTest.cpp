/*
 * Checks how the bridge turns visualizer records and processor state into the numbers a
 * performance frame carries. The first test calls the static conversions on plain records and
 * frames, so it needs no processor. The second builds a bridge on a processor shared by its suite
 * and follows two captures up to the published frame. No audio block is processed there, so the
 * levels it expects are those of silence.
 */
#include "processor/PluginProcessor.h"
#include "processor/feeds/VisualizerTelemetry.h"
#include "ui/performance/PerformanceTelemetryBridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
// The processor is built once for the suite and shared by its tests, so a test that changes a
// parameter must put the old value back. A bridge that refers to it has to be gone before the
// teardown.
class PerformanceTelemetryBridgeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        processor->prepareToPlay (48000.0, 512); // the meters start from silence
    }
    static void TearDownTestSuite()
    {
        processor->releaseResources();
        processor.reset();
    }
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST (PerformanceTelemetryFrame, OscillatorSlotsLevelsAndActivityFollowTheirLimits)
{
    using Record = ORLUNE::Visualization::VisualizerTelemetry;
    struct Case
    {
        const char* what;
        std::function<void (Record&)> set;
        size_t slot;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"cutoff 10 Hz is held at 20 Hz", [] (Record& r) { r.cutoffHz = 10.0f; }, 2, 20.0f},
        {"and is the bottom of the log scale", [] (Record& r) { r.cutoffHz = 10.0f; }, 3, 0.0f},
        {"632 Hz is half way up", [] (Record& r) { r.cutoffHz = 632.0f; }, 3, 0.5f},
        {"20 kHz is the top", [] (Record& r) { r.cutoffHz = 20000.0f; }, 3, 1.0f},
        {"a NaN cutoff reads as 20 kHz", [nan] (Record& r) { r.cutoffHz = nan; }, 3, 1.0f},
        {"one unison voice", [] (Record& r) { r.unisonVoices = 1; }, 9, 0.0f},
        {"sixteen unison voices", [] (Record& r) { r.unisonVoices = 16; }, 9, 1.0f},
        {"LFO phase 1.25 wraps", [] (Record& r) { r.lfoPhase1 = 1.25f; }, 12, 0.25f},
        {"level above 1 is held", [] (Record& r) { r.level = 3.0f; }, 0, 1.0f},
        {"a NaN resonance is 0", [nan] (Record& r) { r.resonance = nan; }, 4, 0.0f},
        {"negative cutoff motion counts by its size", [] (Record& r) { r.cutoffMotion = -0.4f; }, 19, 0.4f},
        {"detune is copied", [] (Record& r) { r.pitchOffset = -7.5f; }, 1, -7.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from a default record, so only the field it sets differs. 632 Hz gives
        // log (632 / 20) / log (20000 / 20) = 0.4999, which the tolerance of 0.002 accepts as 0.5.
        Record record;
        c.set (record);
        EXPECT_NEAR (PerformanceTelemetryBridge::oscFrameFrom (record)[c.slot], c.expected, 0.002f);
    }

    EXPECT_FLOAT_EQ (PerformanceTelemetryBridge::levelFromDecibels (-36.0f), 0.5f);
    EXPECT_FLOAT_EQ (PerformanceTelemetryBridge::levelFromDecibels (-100.0f), 0.0f);
    EXPECT_FLOAT_EQ (PerformanceTelemetryBridge::levelFromDecibels (3.0f), 1.0f);
    EXPECT_FLOAT_EQ (PerformanceTelemetryBridge::levelFromDecibels (nan), 0.0f);

    // Without Rerarera the sound is active above an RMS level of 0.02.
    PerformanceVisualTelemetryFrame frame;
    frame.rmsLevel = 0.0f;
    PerformanceTelemetryBridge::deriveActivity (frame);
    EXPECT_FALSE (frame.active);
    frame.rmsLevel = 0.021f;
    PerformanceTelemetryBridge::deriveActivity (frame);
    EXPECT_TRUE (frame.active);
    // With it, its engaged flag decides.
    frame.hasRerarera = true;
    // The level is still 0.021 from the step above, so a false result shows that the flag outranks
    // the level and that active is written afresh on each call.
    PerformanceTelemetryBridge::deriveActivity (frame);
    EXPECT_FALSE (frame.active);

    // Without Parallax the spread is the oscillators' mean unison spread.
    PerformanceVisualTelemetryFrame spreadFrame;
    spreadFrame.osc1[8] = 0.2f;
    spreadFrame.osc2[8] = 0.6f;
    PerformanceTelemetryBridge::deriveActivity (spreadFrame);
    EXPECT_FLOAT_EQ (spreadFrame.spread, 0.4f);
    spreadFrame.hasParallax = true;
    spreadFrame.parallaxUnipolar[0] = 0.9f;
    // Slot 8 still holds 0.2 and 0.6, so 0.9 shows that the Parallax value replaces their mean and
    // is not mixed with it.
    PerformanceTelemetryBridge::deriveActivity (spreadFrame);
    EXPECT_FLOAT_EQ (spreadFrame.spread, 0.9f);
}

TEST_F (PerformanceTelemetryBridgeTest, CapturesNumberFramesPublishThemAndLeaveAbsentBlocksOut)
{
    PerformanceTelemetryBridge bridge (*processor);
    EXPECT_EQ (bridge.latestFrame(), nullptr);

    auto* macro3 = processor->getValueTreeState().getRawParameterValue ("MACRO3");
    ASSERT_NE (macro3, nullptr);
    const float kept = macro3->load();
    // Stored through the raw atomic, so the capture itself has to deal with the NaN. The old value
    // goes back before the second capture reads the same macro at index 2.
    macro3->store (std::numeric_limits<float>::quiet_NaN());
    const auto first = bridge.captureNow();
    macro3->store (kept);
    const auto second = bridge.captureNow();

    EXPECT_EQ (first.sequence, 0u);
    EXPECT_EQ (second.sequence, 1u);
    EXPECT_EQ (first.macros[2], 0.0f) << "a NaN macro reads as 0";
    EXPECT_FLOAT_EQ (second.macros[2], juce::jlimit (0.0f, 1.0f, kept));

    // No audio ran: no FX block delivered a snapshot.
    EXPECT_FALSE (second.hasParallax);
    EXPECT_FALSE (second.hasRerarera);
    // Bits 0 to 3 and bit 6 are set; bits 4 and 5 stay clear while neither FX block has a
    // snapshot.
    EXPECT_EQ (second.validMask, 0b1001111u);
    EXPECT_FLOAT_EQ (second.spread, 0.5f * (second.osc1[8] + second.osc2[8]));
    EXPECT_EQ (second.bpm, processor->getHostTempo());
    EXPECT_FLOAT_EQ (second.pitchBend, 0.5f);
    EXPECT_EQ (second.rmsLevel, 0.0f) << "silence is -100 dB";
    EXPECT_FALSE (second.active);

    // Both captures were published in turn and the later one, number 1, is what readers get.
    const auto published = bridge.latestFrame();
    ASSERT_NE (published, nullptr);
    EXPECT_EQ (published->sequence, 1u);
}
