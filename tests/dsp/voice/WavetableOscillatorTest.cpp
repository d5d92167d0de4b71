#include "dsp/voice/WavetableOscillator.h"

#include "dsp/generators/WavetableSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

// Two frames: a saw and a sine, with their band-limited levels.
const WavetableSet& sawAndSine()
{
    static const WavetableSet set = []
    {
        std::vector<float> samples;
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
            samples.push_back (2.0f * (float)i / WavetableSet::kFrameSize - 1.0f);
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
            samples.push_back (std::sin (2.0f * std::numbers::pi_v<float> * (float)i / WavetableSet::kFrameSize));
        WavetableSet s;
        s.loadFromFloatVector (samples, "test");
        return s;
    }();
    return set;
}

using Warp = float (*) (float, float);
} // namespace

TEST (WavetableOscillator, WarpTable)
{
    const struct
    {
        const char* name;
        Warp warp;
        float phase, amount, expected;
    } cases[] = {
        {"bend up", WavetableOscillator::warpBend, 0.5f, 1.0f, 0.0625f},
        {"bend down", WavetableOscillator::warpBend, 0.5f, -1.0f, 0.9375f},
        {"sync", WavetableOscillator::warpSync, 0.1f, 1.0f, 0.9f},
        {"sync reversed", WavetableOscillator::warpSync, 0.95f, -1.0f, 0.55f},
        {"mirror half, first half", WavetableOscillator::warpMirror, 0.25f, 0.5f, 0.25f},
        {"mirror half, second half", WavetableOscillator::warpMirror, 0.75f, 0.5f, 0.25f},
        {"mirror full", WavetableOscillator::warpMirror, 0.3f, 1.0f, -0.3f},
        {"mirror reversed, below", WavetableOscillator::warpMirror, 0.25f, -0.5f, 0.75f},
        {"mirror reversed, above", WavetableOscillator::warpMirror, 0.6f, -0.5f, 0.6f},
        {"FM", WavetableOscillator::warpFM, 0.25f, 1.0f, 0.5f},
        {"FM reversed", WavetableOscillator::warpFM, 0.75f, -1.0f, 1.0f},
        {"quantize to 4 steps", WavetableOscillator::warpQuantize, 0.3f, 1.0f, 0.25f},
        {"quantize reversed", WavetableOscillator::warpQuantize, 0.3f, -1.0f, 0.5f},
        {"quantize gently, 63 steps", WavetableOscillator::warpQuantize, 0.5f, 0.01f,
         0.5f + 0.01f * (31.0f / 63.0f - 0.5f)},
        {"formant shift", WavetableOscillator::warpFormantShift, 0.125f, 1.0f, 0.245f},
        {"soft sync rise", WavetableOscillator::warpSoftSync, 0.1f, 1.0f, 0.98f / 0.22f * 0.1f},
        {"soft sync knee", WavetableOscillator::warpSoftSync, 0.26f, 1.0f, 0.505f},
        {"soft sync tail", WavetableOscillator::warpSoftSync, 0.65f, 1.0f, 0.515f},
        {"soft sync reversed", WavetableOscillator::warpSoftSync, 0.9f, -1.0f, 1.0f - 0.98f / 0.22f * 0.1f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.warp (c.phase, c.amount), c.expected, 2.0e-5f) << c.name;

    const Warp all[] = {WavetableOscillator::warpBend,     WavetableOscillator::warpSync,
                        WavetableOscillator::warpMirror,   WavetableOscillator::warpFM,
                        WavetableOscillator::warpQuantize, WavetableOscillator::warpFormantShift,
                        WavetableOscillator::warpSoftSync};
    for (const Warp w : all)
        for (float p : {0.0f, 0.123f, 0.5f, 0.999f})
            EXPECT_EQ (w (p, 0.0f), p);
    for (int mode = 0; mode <= 9; ++mode)
        EXPECT_EQ (WavetableOscillator::bandwidthFactor (mode, 0.0f), 1.0f) << mode;

    EXPECT_EQ (WavetableOscillator::bandwidthFactor (WavetableOscillator::Sync, 1.0f), 9.0f);
    EXPECT_EQ (WavetableOscillator::bandwidthFactor (WavetableOscillator::SoftSync, -1.0f), 18.0f);
    EXPECT_EQ (WavetableOscillator::bandwidthFactor (WavetableOscillator::Bend, 5.0f), 4.0f);
    EXPECT_EQ (WavetableOscillator::bandwidthFactor (WavetableOscillator::Bend, NAN), 1.0f);
}

// Each read goes to the table at the warped phase and at a level-choosing frequency raised by
// the warp and by fast phase modulation.
TEST (WavetableOscillator, ReadsAtTheWarpedPointAndLevel)
{
    const WavetableSet& table = sawAndSine();
    const float f = 440.0f;
    const float dt = f / (float)kRate;
    const float sr = (float)kRate;

    const struct
    {
        const char* name;
        int warpMode;
        float warpAmount, firstOffset, secondOffset, sampleRate;
        float expectedPhase, expectedFrequency;
    } cases[] = {
        {"plain", WavetableOscillator::Off, 0.0f, 0.0f, 0.0f, sr, dt, f},
        {"sync at full amount", WavetableOscillator::Sync, 1.0f, 0.0f, 0.0f, sr, 9.0f * dt, 9.0f * f},
        {"mirror at full amount", WavetableOscillator::Mirror, 1.0f, 0.0f, 0.0f, sr, 1.0f - dt, 3.0f * f},
        {"phase jump of half a cycle", WavetableOscillator::Off, 0.0f, 0.0f, 0.5f, sr, 0.5f + dt, 0.49f * sr},
        {"no sample rate", WavetableOscillator::Off, 0.0f, 0.0f, 0.0f, 0.0f, f / 44100.0f, f},
        {"sample rate not a number", WavetableOscillator::Off, 0.0f, 0.0f, 0.0f, NAN, f / 44100.0f, f},
    };

    for (const auto& c : cases)
    {
        const float rate = std::isnan (c.sampleRate) || c.sampleRate == 0.0f ? 44100.0f : c.sampleRate;
        WavetableOscillator osc;
        osc.reset (0.0f);
        float first = 0.0f, second = 0.0f;
        osc.process (&table, f, 0.0f, c.firstOffset, c.warpMode, c.warpAmount, 1, first, c.sampleRate);
        osc.process (&table, f, 0.0f, c.secondOffset, c.warpMode, c.warpAmount, 1, second, c.sampleRate);
        EXPECT_EQ (second, table.getSample (c.expectedPhase, 0.0f, c.expectedFrequency, rate, 1)) << c.name;
    }
}

TEST (WavetableOscillator, BlendCrossFadesTheSamePoint)
{
    const WavetableSet& table = sawAndSine();
    WavetableSet sineOnly;
    sineOnly.loadFromFloatVector (std::vector<float> (table.frames[1]), "sine");

    const struct
    {
        float blend, weightOfB;
    } cases[] = {{0.0f, 0.0f}, {1.0e-5f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}};

    for (const auto& c : cases)
    {
        WavetableOscillator a, b, blended;
        float ya = 0.0f, yb = 0.0f, y = 0.0f;
        for (int i = 0; i < 300; ++i)
        {
            a.process (&table, 300.0f, 0.0f, 0.0f, WavetableOscillator::FM, 0.4f, 0, ya, kRate);
            b.process (&sineOnly, 300.0f, 0.0f, 0.0f, WavetableOscillator::FM, 0.4f, 0, yb, kRate);
            blended.processBlended (&table, &sineOnly, c.blend, 300.0f, 0.0f, 0.0f, WavetableOscillator::FM, 0.4f, 0, y,
                                    kRate);
            ASSERT_NEAR (y, ya + (yb - ya) * c.weightOfB, 1.0e-6f) << "blend " << c.blend << ", sample " << i;
        }
    }
}

TEST (WavetableOscillator, NonFiniteFrequencyNeverStallsThePhase)
{
    const WavetableSet& table = sawAndSine();
    for (float bad : {INFINITY, -INFINITY, NAN, 1.0e30f})
    {
        WavetableOscillator osc;
        float y = 0.0f;
        osc.process (&table, bad, 0.0f, 0.0f, 0, 0.0f, 1, y, kRate);
        EXPECT_TRUE (osc.phase >= 0.0f && osc.phase < 1.0f) << bad;
        osc.process (&table, 440.0f, 0.0f, 0.0f, 0, 0.0f, 1, y, kRate);
        EXPECT_TRUE (std::isfinite (y)) << bad;
    }
}
