#include "processor/feeds/OscillatorTelemetryFeed.h"

#include <gtest/gtest.h>

namespace
{
using Voice = OscillatorTelemetryFeed::DisplayVoice;
using Oscillators = std::array<OscillatorTelemetryFeed::Oscillator, 2>;

Voice playing (float level, float cutoff = 1000.0f)
{
    return {true, true, level, {0.5f, cutoff, 0.2f, 0.3f, -0.4f}};
}

const Oscillators kOscillators{{{0.25f, 3, 0.1f}, {0.75f, 7, 0.6f}}};
const std::array<float, 4> kPhases{0.1f, 0.2f, 0.3f, 0.4f};
} // namespace

// Before any voice, and while there is none, the records keep their initial values except the
// LFO phases.
TEST (OscillatorTelemetryFeed, WithoutADisplayVoiceOnlyThePhasesMove)
{
    OscillatorTelemetryFeed feed;
    feed.update ({}, kOscillators, kPhases);
    for (int osc : {1, 2})
    {
        const auto r = feed.read (osc);
        EXPECT_EQ (r.level, 0.0f);
        EXPECT_EQ (r.cutoffHz, 20000.0f);
        EXPECT_EQ (r.unisonVoices, 1);
        EXPECT_EQ (r.unisonSpread, 0.0f);
        EXPECT_EQ (r.lfoPhase1, 0.1f);
        EXPECT_EQ (r.lfoPhase4, 0.4f);
    }
}

// A playing voice fills both records with its values and each with its own oscillator's
// unison settings; the changes are measured against the previous block; the transient is 1
// only in the block where the level rises past 0.01.
TEST (OscillatorTelemetryFeed, PlayingVoice)
{
    OscillatorTelemetryFeed feed;
    feed.update (playing (0.005f), kOscillators, kPhases);
    EXPECT_EQ (feed.read (1).transient, 0.0f);

    feed.update (playing (0.5f, 3000.0f), kOscillators, kPhases);
    for (int osc : {1, 2})
    {
        const auto r = feed.read (osc);
        EXPECT_EQ (r.transient, 1.0f) << osc;
        EXPECT_EQ (r.level, 0.5f);
        EXPECT_EQ (r.pitchOffset, 0.5f);
        EXPECT_EQ (r.cutoffHz, 3000.0f);
        EXPECT_EQ (r.resonance, 0.2f);
        EXPECT_EQ (r.fmAmount, 0.3f);
        EXPECT_EQ (r.warpAmount, -0.4f);
        EXPECT_FLOAT_EQ (r.cutoffMotion, 2000.0f * 0.0001f);
        EXPECT_EQ (r.fmMagnitude, 0.0f);
        EXPECT_EQ (r.lfoPhase2, 0.2f);
    }
    EXPECT_EQ (feed.read (1).unisonSpread, 0.25f);
    EXPECT_EQ (feed.read (1).unisonVoices, 3);
    EXPECT_EQ (feed.read (2).unisonSpread, 0.75f);
    EXPECT_EQ (feed.read (2).unisonVoices, 7);

    // Still above the threshold: no new transient. Each record measures its own oscillator's
    // flux amount.
    auto moved = playing (0.9f, 3000.0f);
    moved.visualValues[3] = 0.5f;
    moved.visualValues[4] = 0.1f;
    auto fluxMoved = kOscillators;
    fluxMoved[0].zozFluxAmount = 0.4f;
    fluxMoved[1].zozFluxAmount = 0.5f;
    feed.update (moved, fluxMoved, kPhases);
    EXPECT_EQ (feed.read (1).transient, 0.0f);
    EXPECT_EQ (feed.read (1).cutoffMotion, 0.0f);
    EXPECT_FLOAT_EQ (feed.read (1).fmMagnitude, 0.2f);
    EXPECT_FLOAT_EQ (feed.read (2).warpMagnitude, 0.5f);
    EXPECT_FLOAT_EQ (feed.read (1).mutateMagnitude, 0.3f);
    EXPECT_FLOAT_EQ (feed.read (2).mutateMagnitude, 0.1f);
}

// A voice that stopped zeroes the level, pitch offset, change fields and transient of both
// records and forgets the level, so the next note's rise is a transient again; the unison
// fields and the other visual values stay, the phases still move.
TEST (OscillatorTelemetryFeed, StoppedVoice)
{
    OscillatorTelemetryFeed feed;
    feed.update (playing (0.8f, 500.0f), kOscillators, kPhases);
    feed.update (playing (0.8f, 4000.0f), kOscillators, kPhases);
    ASSERT_GT (feed.read (2).cutoffMotion, 0.0f);

    Voice stopped = playing (0.8f);
    stopped.active = false;
    feed.update (stopped, kOscillators, {0.9f, 0.9f, 0.9f, 0.9f});
    for (int osc : {1, 2})
    {
        const auto r = feed.read (osc);
        EXPECT_EQ (r.level, 0.0f);
        EXPECT_EQ (r.pitchOffset, 0.0f);
        EXPECT_EQ (r.fmMagnitude, 0.0f);
        EXPECT_EQ (r.warpMagnitude, 0.0f);
        EXPECT_EQ (r.mutateMagnitude, 0.0f);
        EXPECT_EQ (r.cutoffMotion, 0.0f);
        EXPECT_EQ (r.transient, 0.0f);
        EXPECT_EQ (r.cutoffHz, 4000.0f);
        EXPECT_EQ (r.lfoPhase3, 0.9f);
    }
    EXPECT_EQ (feed.read (2).unisonVoices, 7);

    feed.update (playing (0.3f, 4000.0f), kOscillators, kPhases);
    EXPECT_EQ (feed.read (1).transient, 1.0f);
}
