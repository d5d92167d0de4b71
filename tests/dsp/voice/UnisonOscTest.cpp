/*
 * Runs Oscillator and UnisonOsc one sample at a time at 48 kHz and checks output bounds, cycle
 * signals, repeatable notes and heap use. Settings come from core() and go in through setCore
 * before noteOn; render() then collects a stretch of output for whole-note comparisons. Most
 * comparisons are exact, so two oscillators under comparison need matching settings, seeds and
 * input for every sample.
 */
#include "dsp/voice/UnisonOsc.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

// Spread and blend are fixed away from zero, so they take part in every test; fields not named
// here keep the defaults of UnisonCoreParams.
UnisonCoreParams core (int count, int mode = 0, float detune = 0.0f, float drift = 0.0f, float phaseRandom = 0.0f)
{
    UnisonCoreParams p;
    p.voiceCount = count;
    p.mode = mode;
    p.detune = detune;
    p.spread = 0.7f;
    p.blend = 0.4f;
    p.drift = drift;
    p.phaseRandom = phaseRandom;
    return p;
}

// Stereo output of an oscillator for n samples with a slowly moving frequency.
std::vector<float> render (UnisonOsc& osc, int n, float frequency = 220.0f)
{
    std::vector<float> out;
    for (int i = 0; i < n; ++i)
    {
        float l = 0.0f, r = 0.0f;
        // The pitch climbs 0.01 Hz per sample: 3000 samples run from 220 Hz to about 250 Hz, so a
        // comparison also covers pitch changes.
        osc.process (frequency + 0.01f * (float)i, 0.3f, 0.0f, l, r, kRate);
        out.push_back (l);
        out.push_back (r);
    }
    return out;
}
} // namespace

TEST (Oscillator, WaveformsStayFiniteAndBounded)
{
    // Frequencies beyond a quarter of the rate push dt past 0.5, where the corrections overlap.
    for (int waveform = 0; waveform < 4; ++waveform)
        for (float frequency : {30.0f, 5000.0f, 30000.0f, -30000.0f})
        {
            Oscillator osc;
            osc.waveform = waveform;
            for (int i = 0; i < 2000; ++i)
            {
                float y = 0.0f;
                // At 30000 Hz the phase moves 30000 / 48000 = 0.625 cycles per sample. The
                // negative frequency runs it backwards, so it must wrap at 0 as well as at 1.
                osc.process (frequency, 0.3f, 0.0f, y, kRate);
                ASSERT_TRUE (std::isfinite (y)) << "waveform " << waveform << " at " << frequency;
                ASSERT_LE (std::abs (y), 3.0f) << "waveform " << waveform << " at " << frequency;
                ASSERT_GE (osc.phase, 0.0f);
                ASSERT_LT (osc.phase, 1.0f);
            }
        }
}

TEST (Oscillator, UnknownWaveformIsSilentButKeepsTime)
{
    Oscillator osc;
    osc.waveform = 7;
    int wraps = 0;
    for (int i = 0; i < 48000; ++i)
    {
        // Starts at 1 so that a process call which left the output untouched would fail the check
        // for silence.
        float y = 1.0f;
        osc.process (100.0f, 0.5f, 0.0f, y, kRate);
        EXPECT_EQ (y, 0.0f);
        wraps += osc.wrapped ? 1 : 0;
    }
    // One second at 100 Hz makes 100 cycles; the tolerance of one allows for rounding in the
    // accumulated phase.
    EXPECT_NEAR (wraps, 100, 1);
}

TEST (UnisonOsc, OneVoiceWithoutDriftIsTheBareOscillatorAtHalfPower)
{
    for (int waveform = 0; waveform < 4; ++waveform)
    {
        UnisonOsc unison;
        // Detune 0.6 and spread 0.7 are set on purpose: a lone voice must stay at the centre and
        // in tune, or the exact comparison fails.
        unison.setCore (core (1, 0, 0.6f));
        unison.setWaveform (waveform);
        unison.noteOn (1234, false);
        Oscillator bare;
        bare.waveform = waveform;

        for (int i = 0; i < 4000; ++i)
        {
            const float frequency = 300.0f + (float)i * 0.5f;
            const float pm = 0.1f * std::sin ((float)i * 0.01f);
            float l = 0.0f, r = 0.0f, y = 0.0f;
            unison.process (frequency, 0.4f, pm, l, r, kRate);
            bare.process (frequency, 0.4f, pm, y, kRate);
            // 0.7071 squared is about 0.5, hence half power per channel. Exact equality holds only
            // while the unison path applies this gain as one float multiplication.
            ASSERT_EQ (l, 0.7071f * y) << "waveform " << waveform << ", sample " << i;
            ASSERT_EQ (r, 0.7071f * y) << "waveform " << waveform << ", sample " << i;
            ASSERT_EQ (unison.wrapped, bare.wrapped);
        }
    }
}

TEST (UnisonOsc, EqualSeedsGiveIdenticalNotes)
{
    const struct
    {
        const char* name;
        UnisonCoreParams params;
    } cases[] = {
        {"Classic with drift and phase randomisation", core (7, 0, 0.5f, 0.8f, 0.6f)},
        {"Chaos with phase randomisation", core (16, 4, 0.9f, 0.3f, 0.2f)},
        {"Chaos without phase randomisation", core (16, 4, 0.9f, 0.3f, 0.0f)},
    };

    for (const auto& c : cases)
    {
        UnisonOsc a, b;
        a.setCore (c.params);
        b.setCore (c.params);
        // b has played before and laid out twice; the note seed alone decides the next note.
        render (b, 500);
        b.setCore (c.params);
        render (b, 500);
        a.noteOn (42, false);
        // The second argument differs from a's call, so equality also requires that it leaves
        // these notes unchanged.
        b.noteOn (42, true);
        EXPECT_EQ (render (a, 3000), render (b, 3000)) << c.name;

        UnisonOsc other;
        other.setCore (c.params);
        other.noteOn (43, false);
        // a has already rendered 3000 samples, so it restarts with seed 42; otherwise the
        // difference could come from its advanced state instead of the seed.
        a.noteOn (42, false);
        EXPECT_NE (render (a, 3000), render (other, 3000)) << c.name;
    }

    // Seed 0 stands for a fixed non-zero seed.
    UnisonOsc zero, fixed;
    zero.setCore (core (5, 4, 0.5f, 0.5f, 0.5f));
    fixed.setCore (core (5, 4, 0.5f, 0.5f, 0.5f));
    zero.noteOn (0, false);
    fixed.noteOn (0x6D2B79F5u, false);
    EXPECT_EQ (render (zero, 2000), render (fixed, 2000));
}

TEST (UnisonOsc, OnlyTheFirstVoiceSignalsACycle)
{
    // Shadow with two voices: voice 1 an octave above voice 0.
    UnisonOsc osc;
    osc.setCore (core (2, 5));
    osc.noteOn (1, false);
    int wraps = 0;
    for (int i = 0; i < 48000; ++i)
    {
        float l = 0.0f, r = 0.0f;
        osc.process (100.0f, 0.5f, 0.0f, l, r, kRate);
        wraps += osc.wrapped ? 1 : 0;
    }
    // Voice 1 runs at 200 Hz, so counting its wraps too would give about 200 instead of 100.
    EXPECT_NEAR (wraps, 100, 1);
}

TEST (UnisonOsc, RenderingAllocatesNothing)
{
    UnisonOsc osc;
    osc.setCore (core (1));
    osc.noteOn (5, false);

    orlune::test::ScopedAllocationCount allocations;
    float l = 0.0f, r = 0.0f;
    // Going from one voice to sixteen while counting shows that a larger stack needs no new
    // memory.
    osc.setCore (core (16, 4, 0.7f, 0.9f, 0.5f));
    osc.noteOn (6, false);
    for (int i = 0; i < 1000; ++i)
        osc.process (440.0f, 0.5f, 0.0f, l, r, kRate);
    osc.setCore (core (9, 2, 0.2f, 0.1f));
    for (int i = 0; i < 1000; ++i)
        osc.process (440.0f, 0.5f, 0.0f, l, r, kRate);
    EXPECT_EQ (allocations.count(), 0u);
}
