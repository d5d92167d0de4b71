#include "dsp/fx/FXModuleHarness.h"
#include "dsp/fx/OrluneEQ.h"
#include "dsp/fx/OrluneEQAnalyzerService.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

using ORLUNE::Analysis::SpectrumBandAnalysis;
using ORLUNE::DSP::OrluneEQ;
using ORLUNE::DSP::OrluneEQAnalyzerService;
using ORLUNE::DSP::OrluneEQLaneSnapshot;
using ORLUNE::DSP::OrluneEQResponseSnapshot;
using ORLUNE::DSP::OrluneEQSpectrumFrame;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double kRate = 48000.0;

void bindAndShow (OrluneEQAnalyzerService& service, int lane, uint64_t owner, uint64_t instance)
{
    ASSERT_TRUE (service.bindIdentity (lane, owner, instance));
    ASSERT_TRUE (service.setAnalyzerEnabled (lane, owner, instance, true));
    ASSERT_TRUE (service.setVisibleCount (lane, owner, instance, 1));
}

// Pushes a sine (input amplitude a, output amplitude b) under the keys in hops, until a frame
// with those keys arrives or two seconds pass.
bool feedUntilFrame (OrluneEQAnalyzerService& service, int lane, uint64_t owner, uint64_t instance, double hz,
                     float a, float b, OrluneEQSpectrumFrame& frame, uint64_t& phase)
{
    const auto end = Clock::now() + std::chrono::seconds (2);
    while (Clock::now() < end)
    {
        for (int i = 0; i < 1024; ++i, ++phase)
        {
            const auto v = (float)std::sin (2.0 * std::numbers::pi * hz * (double)phase / kRate);
            service.pushPairedSample (lane, owner, instance, a * v, a * v, b * v, b * v);
        }
        if (service.readLatestSpectrum (lane, frame) && frame.ownerKey == owner && frame.instanceKey == instance)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return false;
}

int bandOf (double hz)
{
    for (int j = 0; j < SpectrumBandAnalysis::kBands; ++j)
        if (hz < SpectrumBandAnalysis::bandEdgeHz (kRate, j + 1))
            return j;
    return -1;
}
} // namespace

// Binding refuses lanes outside 0..7 and zero keys; binding the same keys again changes
// nothing; a bound lane analyses only once enabled, visible and not bypassed with the rack, and
// every change of those starts a new generation.
TEST (OrluneEQAnalyzerService, BindingRulesAndActivity)
{
    OrluneEQAnalyzerService service;
    EXPECT_FALSE (service.bindIdentity (8, 1, 2));
    EXPECT_FALSE (service.bindIdentity (-1, 1, 2));
    EXPECT_FALSE (service.bindIdentity (0, 0, 2));
    EXPECT_FALSE (service.bindIdentity (0, 1, 0));
    EXPECT_FALSE (service.setAnalyzerEnabled (0, 1, 2, true)) << "not bound to these keys";
    EXPECT_EQ (service.getLaneGeneration (0), 1u);

    ASSERT_TRUE (service.bindIdentity (3, 11, 22));
    const auto bound = service.getLaneGeneration (3);
    EXPECT_EQ (bound, 2u);
    EXPECT_TRUE (service.bindIdentity (3, 11, 22));
    EXPECT_EQ (service.getLaneGeneration (3), bound) << "the same keys again change nothing";
    EXPECT_FALSE (service.isLaneActive (3));

    EXPECT_TRUE (service.setAnalyzerEnabled (3, 11, 22, true));
    EXPECT_FALSE (service.isLaneActive (3));
    EXPECT_TRUE (service.setVisibleCount (3, 11, 22, 2));
    EXPECT_TRUE (service.isLaneActive (3));
    EXPECT_TRUE (service.setRackBypassed (3, 11, 22, true));
    EXPECT_FALSE (service.isLaneActive (3));
    EXPECT_TRUE (service.setRackBypassed (3, 11, 22, false));
    EXPECT_TRUE (service.setVisibleCount (3, 11, 22, -4));
    EXPECT_FALSE (service.isLaneActive (3));
    EXPECT_EQ (service.getLaneGeneration (3), bound + 5);
    EXPECT_FALSE (service.setVisibleCount (3, 11, 23, 1)) << "other keys are refused";

    service.setRequestedSampleRate (kRate);
    EXPECT_EQ (service.getLaneGeneration (3), bound + 6);
    EXPECT_EQ (service.getLaneGeneration (0), 2u);
}

// One full-scale bin-centred sine as input and output reads about 0 dB in both spectra, and
// the frame carries the lane's identity; samples under other keys or on other lanes are not
// taken, and nothing on the audio side allocates.
TEST (OrluneEQAnalyzerService, SineReadsZeroDecibelsInBothSpectra)
{
    OrluneEQAnalyzerService service;
    service.setRequestedSampleRate (kRate);
    bindAndShow (service, 5, 0x1234, 0x5678);

    const double hz = 40.0 * kRate / 2048.0; // 937.5 Hz, on a bin
    {
        orlune::test::ScopedAllocationCount allocations;
        service.pushPairedSample (5, 0x1234, 0x9999, 1.0f, 1.0f, 1.0f, 1.0f);
        service.pushPairedSample (9, 0x1234, 0x5678, 1.0f, 1.0f, 1.0f, 1.0f);
        service.publishResponseSnapshot (OrluneEQResponseSnapshot{});
        EXPECT_EQ (allocations.count(), 0u);
    }
    EXPECT_EQ (service.getTotalPushes (5), 1u);

    OrluneEQSpectrumFrame frame;
    uint64_t phase = 0;
    ASSERT_TRUE (feedUntilFrame (service, 5, 0x1234, 0x5678, hz, 1.0f, 1.0f, frame, phase));
    EXPECT_TRUE (frame.valid);
    EXPECT_EQ (frame.lane, 5);
    EXPECT_EQ (frame.generation, service.getLaneGeneration (5));
    EXPECT_EQ (frame.sampleRate, kRate);
    EXPECT_GE (frame.frameSequence, 1u);
    const auto band = (size_t)bandOf (hz);
    EXPECT_NEAR (frame.inputDb[band], 0.0f, 0.05f);
    EXPECT_NEAR (frame.outputDb[band], 0.0f, 0.05f);
    EXPECT_LT (frame.inputDb[(size_t)bandOf (hz * 8.0)], -60.0f);
    EXPECT_EQ (service.getStaleHops (5), 0u);
}

// Rebinding a lane discards what was queued under the old keys: every frame produced under the
// new binding holds only its own signal.
TEST (OrluneEQAnalyzerService, RebindingNeverMixesBindings)
{
    OrluneEQAnalyzerService service;
    service.setRequestedSampleRate (kRate);
    bindAndShow (service, 2, 1, 1);
    const double oldHz = 100.0 * kRate / 2048.0;
    const double newHz = 300.0 * kRate / 2048.0;

    OrluneEQSpectrumFrame frame;
    uint64_t phase = 0;
    ASSERT_TRUE (feedUntilFrame (service, 2, 1, 1, oldHz, 1.0f, 1.0f, frame, phase));
    for (int i = 0; i < 3000; ++i) // queued, not yet analysed
        service.pushPairedSample (2, 1, 1, 1.0f, 1.0f, 1.0f, 1.0f);

    bindAndShow (service, 2, 7, 8);
    for (int checked = 0; checked < 10;)
    {
        ASSERT_TRUE (feedUntilFrame (service, 2, 7, 8, newHz, 0.5f, 0.5f, frame, phase));
        EXPECT_EQ (frame.generation, service.getLaneGeneration (2));
        EXPECT_NEAR (frame.inputDb[(size_t)bandOf (newHz)], -6.02f, 0.05f);
        EXPECT_LT (frame.inputDb[(size_t)bandOf (oldHz)], -60.0f) << "no sample of the old binding";
        EXPECT_LT (frame.inputDb[0], -60.0f) << "no constant of the old binding";
        ++checked;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

// Response snapshots reach the lane bound to their keys; the triple publisher hands readers
// only whole records while the audio thread publishes (run under ThreadSanitizer).
TEST (OrluneEQAnalyzerService, ResponseSnapshotsArePublishedWhole)
{
    OrluneEQAnalyzerService service;
    ASSERT_TRUE (service.bindIdentity (1, 3, 4));
    OrluneEQResponseSnapshot snapshot;
    EXPECT_FALSE (service.readLatestResponse (1, snapshot));

    OrluneEQResponseSnapshot wrongKeys;
    wrongKeys.lane = 1;
    wrongKeys.ownerKey = 3;
    wrongKeys.instanceKey = 5;
    service.publishResponseSnapshot (wrongKeys);
    EXPECT_FALSE (service.readLatestResponse (1, snapshot));

    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            OrluneEQResponseSnapshot s;
            s.lane = 1;
            s.ownerKey = 3;
            s.instanceKey = 4;
            for (uint64_t n = 1; !stop.load(); ++n)
            {
                s.sequence = n;
                for (auto& band : s.bands)
                    band.frequency = (float)n;
                service.publishResponseSnapshot (s);
            }
        });

    int reads = 0;
    const auto end = Clock::now() + std::chrono::milliseconds (300);
    while (Clock::now() < end)
    {
        if (service.readLatestResponse (1, snapshot))
        {
            ++reads;
            for (const auto& band : snapshot.bands)
                ASSERT_EQ (band.frequency, (float)snapshot.sequence);
        }
    }
    stop.store (true);
    audio.join();
    EXPECT_GT (reads, 0);
}

// The audio thread pushes while the message thread rebinds, toggles and reads: frames always
// carry one binding's identity (run under ThreadSanitizer); destruction then returns well within
// the 1500 ms time-out.
TEST (OrluneEQAnalyzerService, PushesBindingsAndReadsRace)
{
    auto service = std::make_unique<OrluneEQAnalyzerService>();
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> keys{1};
    std::thread audio (
        [&]
        {
            while (!stop.load())
            {
                const uint64_t k = keys.load();
                for (int i = 0; i < 512; ++i)
                    service->pushPairedSample (0, k, k, 0.1f, 0.1f, 0.2f, 0.2f);
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

    const auto end = Clock::now() + std::chrono::milliseconds (500);
    for (uint64_t k = 1; Clock::now() < end; ++k)
    {
        keys.store (k);
        service->bindIdentity (0, k, k);
        service->setAnalyzerEnabled (0, k, k, true);
        service->setVisibleCount (0, k, k, 1);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        OrluneEQSpectrumFrame frame;
        if (service->readLatestSpectrum (0, frame))
        {
            EXPECT_EQ (frame.ownerKey, frame.instanceKey);
        }
        if (k % 3 == 0)
            service->setRackBypassed (0, k, k, true);
    }
    stop.store (true);
    audio.join();

    // The thread's idle wait has no time-out: one the destructor failed to wake would hang
    // here. The limit only leaves a loaded machine room to schedule the thread.
    const auto start = Clock::now();
    service.reset();
    EXPECT_LT (Clock::now() - start, std::chrono::seconds (10));
}

// A dynamic EQ bound to a lane feeds the service itself: with band 3 a +12 dB peak on a bin-
// centred sine, the lane's output spectrum reads 12 dB above its input, and the filters in
// force reach the lane's response under the binding's keys. Unbound, the module sends nothing.
TEST (OrluneEQAnalyzerService, BoundEqualiserFeedsItsLane)
{
    OrluneEQAnalyzerService service;
    service.setRequestedSampleRate (kRate);
    bindAndShow (service, 6, 0xE0, 0xE1);

    OrluneEQ eq;
    orlune::test::FXModuleHarness harness (eq, kRate, 256);
    const double hz = 43.0 * kRate / 2048.0; // 1007.8 Hz, on a bin
    auto& band = harness.params.eqLaneSnapshots[0].bands[2];
    band.type = OrluneEQLaneSnapshot::Peak;
    band.freq = (float)hz;
    band.gain = 12.0f;

    uint64_t phase = 0;
    auto play = [&] (int samples)
    {
        juce::AudioBuffer<float> block (2, samples);
        for (int i = 0; i < samples; ++i, ++phase)
        {
            const auto v = 0.125f * (float)std::sin (2.0 * std::numbers::pi * hz * (double)phase / kRate);
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        harness.process (block);
    };
    play (24000); // half a second: the band's glide has settled
    EXPECT_EQ (service.getTotalPushes (6), 0u) << "nothing while unbound";

    eq.setTelemetryBinding (&service, 6, 0xE0, 0xE1);
    const auto band3 = (size_t)bandOf (hz);
    OrluneEQSpectrumFrame frame;
    bool got = false;
    for (const auto end = Clock::now() + std::chrono::seconds (3); !got && Clock::now() < end;)
    {
        play (1024);
        got = service.readLatestSpectrum (6, frame);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    ASSERT_TRUE (got);
    EXPECT_EQ (frame.ownerKey, 0xE0u);
    EXPECT_EQ (frame.instanceKey, 0xE1u);
    EXPECT_NEAR (frame.inputDb[band3], 20.0f * std::log10 (0.125f), 0.1f);
    EXPECT_NEAR (frame.outputDb[band3] - frame.inputDb[band3], 12.0f, 0.2f);

    OrluneEQResponseSnapshot response;
    ASSERT_TRUE (service.readLatestResponse (6, response));
    EXPECT_EQ (response.lane, 6);
    EXPECT_EQ (response.instanceKey, 0xE1u);
    EXPECT_FLOAT_EQ (response.bands[2].staticGain, 12.0f);
    EXPECT_NEAR (response.bands[2].frequency, hz, 1.0e-3);
}
