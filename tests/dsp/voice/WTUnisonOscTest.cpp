#include "dsp/voice/ForgeWTUnisonOsc.h"

#include "dsp/generators/WavetableSet.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

std::shared_ptr<const WavetableSet> makeTable (float harmonic)
{
    std::vector<float> samples;
    for (int i = 0; i < 2 * WavetableSet::kFrameSize; ++i)
        samples.push_back (
            std::sin (2.0f * std::numbers::pi_v<float> * harmonic * (float)i / WavetableSet::kFrameSize));
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (samples, "test");
    return set;
}

UnisonCoreParams core (int count, float drift = 0.0f)
{
    UnisonCoreParams p;
    p.voiceCount = count;
    p.detune = 0.3f;
    p.spread = 0.5f;
    p.drift = drift;
    p.phaseRandom = 0.3f;
    p.mode = 2;
    return p;
}
} // namespace

TEST (WTUnisonOsc, SilentAndFrozenWithoutATable)
{
    ForgeWTUnisonOsc osc;
    osc.setCore (core (4, 0.5f));
    osc.noteOn (9, false);
    const float startPhase = osc.getPhase (0);

    for (int i = 0; i < 100; ++i)
    {
        float l = 1.0f, r = 1.0f;
        osc.process (440.0f, 0.0f, 0.0f, 0, 0.0f, 1, l, r, kRate);
        EXPECT_EQ (l, 0.0f);
        EXPECT_EQ (r, 0.0f);
        EXPECT_FALSE (osc.wrapped);
    }
    EXPECT_EQ (osc.getPhase (0), startPhase);

    osc.setWavetable (makeTable (1.0f));
    float l = 0.0f, r = 0.0f;
    osc.process (440.0f, 0.0f, 0.0f, 0, 0.0f, 1, l, r, kRate);
    EXPECT_NE (osc.getPhase (0), startPhase);

    osc.setWavetable (nullptr);
    osc.process (440.0f, 0.0f, 0.0f, 0, 0.0f, 1, l, r, kRate);
    EXPECT_EQ (l, 0.0f);
}

TEST (WTUnisonOsc, OneVoiceWithoutDriftIsTheBareOscillatorAtHalfPower)
{
    const auto table = makeTable (3.0f);
    WTUnisonOsc unison;
    unison.setCore (core (1));
    unison.setWavetable (table);
    unison.noteOn (77, false);
    WavetableOscillator bare;

    for (int i = 0; i < 2000; ++i)
    {
        const float pm = 0.05f * std::sin ((float)i * 0.02f);
        float l = 0.0f, r = 0.0f, y = 0.0f;
        unison.process (200.0f + (float)i, 0.3f, pm, WavetableOscillator::Bend, 0.4f, 1, l, r, kRate);
        bare.process (table.get(), 200.0f + (float)i, 0.3f, pm, WavetableOscillator::Bend, 0.4f, 1, y, kRate);
        ASSERT_EQ (l, 0.7071f * y) << i;
        ASSERT_EQ (r, 0.7071f * y) << i;
        ASSERT_EQ (unison.wrapped, bare.wrapped) << i;
    }
}

// The engine keeps a voice's table levels while its pitch holds: held pitches, jumps across
// levels, phase modulation switching on and off and rate changes under a held pitch must all
// still read what the bare oscillator reads.
TEST (WTUnisonOsc, OneVoiceMatchesTheBareOscillatorThroughHeldPitchesAndRateChanges)
{
    const auto table = makeTable (5.0f);
    WTUnisonOsc unison;
    unison.setCore (core (1));
    unison.setWavetable (table);
    unison.noteOn (5, false);
    WavetableOscillator bare;

    for (int i = 0; i < 6000; ++i)
    {
        const float frequency = 30.0f * std::exp2 ((float)(i / 150) * 0.37f); // held for 150 samples
        const double rate = (i / 1000) % 2 == 0 ? 48000.0 : 96000.0;         // switches under a held pitch
        const float pm = (i / 400) % 2 == 0 ? 0.0f : 0.02f * std::sin ((float)i * 0.05f);
        float l = 0.0f, r = 0.0f, y = 0.0f;
        unison.process (frequency, 0.6f, pm, WavetableOscillator::Off, 0.0f, 0, l, r, rate);
        bare.process (table.get(), frequency, 0.6f, pm, WavetableOscillator::Off, 0.0f, 0, y, rate);
        ASSERT_EQ (l, 0.7071f * y) << i;
        ASSERT_EQ (r, 0.7071f * y) << i;
    }
}

TEST (WTUnisonOsc, FluxBlendsIntoTheSecondTable)
{
    const auto first = makeTable (1.0f);
    const auto second = makeTable (2.0f);

    WTUnisonOsc flux, plain;
    for (WTUnisonOsc* o : {&flux, &plain})
    {
        o->setCore (core (3));
        o->noteOn (5, false);
    }
    flux.setWavetable (first);
    flux.setFluxWavetable (second);
    plain.setWavetable (second);
    flux.fluxActive = true;
    flux.fluxBlend = 1.0f;

    for (int i = 0; i < 500; ++i)
    {
        float fl = 0.0f, fr = 0.0f, pl = 0.0f, pr = 0.0f;
        flux.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, fl, fr, kRate);
        plain.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, pl, pr, kRate);
        ASSERT_NEAR (fl, pl, 1.0e-6f);
        ASSERT_NEAR (fr, pr, 1.0e-6f);
    }

    // Switched off or at blend 0, only the first table plays.
    WTUnisonOsc reference;
    reference.setCore (core (3));
    reference.setWavetable (first);
    reference.noteOn (5, false);
    flux.noteOn (5, false);
    flux.fluxActive = false;
    for (int i = 0; i < 100; ++i)
    {
        float fl = 0.0f, fr = 0.0f, rl = 0.0f, rr = 0.0f;
        flux.fluxBlend = i < 50 ? 1.0f : 0.0f;
        flux.fluxActive = i >= 50;
        flux.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, fl, fr, kRate);
        reference.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, rl, rr, kRate);
        ASSERT_EQ (fl, rl);
    }
}

TEST (WTUnisonOsc, EqualSeedsGiveIdenticalNotesWithoutAllocating)
{
    const auto table = makeTable (2.0f);
    WTUnisonOsc a, b;
    for (WTUnisonOsc* o : {&a, &b})
    {
        o->setCore (core (16, 0.7f));
        o->setWavetable (table);
    }
    float l = 0.0f, r = 0.0f;
    for (int i = 0; i < 300; ++i)
        b.process (500.0f, 0.5f, 0.0f, WavetableOscillator::SoftSync, 0.5f, 1, l, r, kRate);

    orlune::test::ScopedAllocationCount allocations;
    a.noteOn (1234, false);
    b.noteOn (1234, false);
    bool identical = true;
    for (int i = 0; i < 3000; ++i)
    {
        float al = 0.0f, ar = 0.0f, bl = 0.0f, br = 0.0f;
        a.process (500.0f, 0.5f, 0.0f, WavetableOscillator::SoftSync, 0.5f, 1, al, ar, kRate);
        b.process (500.0f, 0.5f, 0.0f, WavetableOscillator::SoftSync, 0.5f, 1, bl, br, kRate);
        identical = identical && al == bl && ar == br;
    }
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_TRUE (identical);
}

// A writer thread keeps replacing the table while the audio thread renders. The renderer must
// always read a live table, and every replaced table must be released by the writer.
TEST (WTUnisonOsc, TablesSwapSafelyWhileRendering)
{
    const auto first = makeTable (1.0f);
    const auto second = makeTable (4.0f);

    std::atomic<bool> renderDone{false};
    std::atomic<int> releasedOnRenderThread{0};
    std::atomic<std::thread::id> renderThread{};

    // Tables wrapped so that their release reports the releasing thread.
    auto tracked = [&] (const std::shared_ptr<const WavetableSet>& table)
    {
        return std::shared_ptr<const WavetableSet> (table.get(),
                                                    [&, keep = table] (const WavetableSet*)
                                                    {
                                                        if (std::this_thread::get_id() == renderThread.load())
                                                            ++releasedOnRenderThread;
                                                    });
    };

    WTUnisonOsc osc;
    osc.setCore (core (8, 0.4f));
    osc.setWavetable (tracked (first));
    osc.noteOn (3, false);

    std::thread render (
        [&]
        {
            renderThread.store (std::this_thread::get_id());
            float sum = 0.0f;
            for (int i = 0; i < 40000; ++i)
            {
                float l = 0.0f, r = 0.0f;
                osc.fluxActive = true;
                osc.fluxBlend = 0.5f;
                osc.process (220.0f, 0.5f, 0.0f, WavetableOscillator::Sync, 0.3f, 1, l, r, kRate);
                sum += std::abs (l) + std::abs (r);
            }
            EXPECT_TRUE (std::isfinite (sum));
            EXPECT_GT (sum, 0.0f);
            renderDone = true;
        });

    int swaps = 0;
    while (!renderDone.load() || swaps < 10)
    {
        const bool odd = swaps % 2 == 1;
        osc.setWavetable (tracked (odd ? first : second));
        osc.setFluxWavetable (swaps % 3 == 0 ? nullptr : tracked (odd ? second : first));
        ++swaps;
        std::this_thread::yield();
    }
    render.join();
    EXPECT_EQ (releasedOnRenderThread.load(), 0);
    EXPECT_GE (swaps, 10);
}
