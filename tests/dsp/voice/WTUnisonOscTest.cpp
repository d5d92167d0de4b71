/*
 * Checks the wavetable unison oscillators against simpler references: the bare
 * WavetableOscillator, a second instance with the same seed, or the same calls made sample by
 * sample. Tables are synthesised by makeTable and makeSawFrames, and core() supplies the unison
 * settings. Runs go through a Chunk built on an oscillator, which renders many samples at once or
 * one per call, and both ways must leave equal output, wrap flags and phases. Instances under
 * comparison need the same table, settings and note seed before rendering. One test swaps tables
 * from a second thread and tracks which thread releases them.
 */
#include "dsp/voice/ForgeWTUnisonOsc.h"
#include "dsp/voice/SimdTargets.h"

#include "dsp/generators/WavetableSet.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

// Fills two frames with the same sine, so the position between them barely matters. A whole-number
// harmonic is needed for each frame to close without a jump: harmonic 3 puts three full cycles
// into a frame.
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

// Four frames of a band-limited saw whose brightness falls from frame to frame.
std::shared_ptr<const WavetableSet> makeSawFrames (float nonFiniteAt = -1.0f)
{
    std::vector<float> samples;
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < WavetableSet::kFrameSize; ++i)
        {
            float y = 0.0f;
            // The integer division gives 200, 100, 66 and 50 partials for frames 0 to 3, so a read
            // at the wrong position shows up as a different brightness.
            for (int h = 1; h <= 200 / (f + 1); ++h)
                y += std::sin (2.0f * std::numbers::pi_v<float> * (float)(h * i) / WavetableSet::kFrameSize) / (float)h;
            samples.push_back (y);
        }
    if (nonFiniteAt >= 0.0f)
        samples[(size_t)(nonFiniteAt * (float)samples.size())] = std::numeric_limits<float>::quiet_NaN();
    auto set = std::make_shared<WavetableSet>();
    set->loadFromFloatVector (samples, "saw frames");
    return set;
}

// Detune, spread and phase randomisation are nonzero even for one voice, so the single-voice tests
// also show that these settings do not touch a lone voice.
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
        // Both outputs start at 1 so that silence has to be written by process, not left over from
        // the initial values.
        float l = 1.0f, r = 1.0f;
        osc.process (440.0f, 0.0f, 0.0f, 0, 0.0f, 1, l, r, kRate);
        EXPECT_EQ (l, 0.0f);
        EXPECT_EQ (r, 0.0f);
        EXPECT_FALSE (osc.wrapped);
    }
    // The phase must stand still exactly, although 100 samples at 440 Hz would have moved it by
    // more than 0.9 of a cycle and drift is on.
    EXPECT_EQ (osc.getPhase (0), startPhase);

    // The table arrives in the middle of the note; the next process call must pick it up without
    // another noteOn.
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
    // bare never gets a seed or a start phase, so a match from sample 0 requires the unison voice
    // to begin at the default phase despite phaseRandom 0.3.
    unison.noteOn (77, false);
    WavetableOscillator bare;

    for (int i = 0; i < 2000; ++i)
    {
        const float pm = 0.05f * std::sin ((float)i * 0.02f);
        float l = 0.0f, r = 0.0f, y = 0.0f;
        // The pitch rises 1 Hz per sample from 200 to 2199 Hz, with phase modulation and a warp
        // active, so each argument has to reach the voice unchanged.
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
        // Integer division makes a staircase of 0.37 octaves per step: samples 300 to 449 all use
        // 30 * 2^0.74, about 50 Hz. From step 29, at sample 4350, the pitch lies above 48 kHz and
        // the phase moves by more than a cycle per sample.
        const float frequency = 30.0f * std::exp2 ((float)(i / 150) * 0.37f); // held for 150 samples
        // At sample 1000 the pitch has been held since sample 900, so only the rate changes.
        // Levels kept on the strength of the frequency alone would then be stale.
        const double rate = (i / 1000) % 2 == 0 ? 48000.0 : 96000.0;         // switches under a held pitch
        // Modulation starts at sample 400, inside the pitch step that holds from 300 to 449, so
        // the switch is tested without help from a pitch change.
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
        // Both notes start before any table is set. Equal seeds and settings give the two stacks
        // the same phases, which leaves the table as the only difference.
        o->noteOn (5, false);
    }
    flux.setWavetable (first);
    flux.setFluxWavetable (second);
    plain.setWavetable (second);
    flux.fluxActive = true;
    // At blend 1 nothing of the first table may remain, so flux must sound like plain, which has
    // the second table as its main one.
    flux.fluxBlend = 1.0f;

    for (int i = 0; i < 500; ++i)
    {
        float fl = 0.0f, fr = 0.0f, pl = 0.0f, pr = 0.0f;
        flux.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, fl, fr, kRate);
        plain.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, pl, pr, kRate);
        // The blend is extra arithmetic that plain does not do, so a tiny rounding difference is
        // allowed here.
        ASSERT_NEAR (fl, pl, 1.0e-6f);
        ASSERT_NEAR (fr, pr, 1.0e-6f);
    }

    // Switched off or at blend 0, only the first table plays.
    WTUnisonOsc reference;
    reference.setCore (core (3));
    reference.setWavetable (first);
    reference.noteOn (5, false);
    // flux has played 500 samples; the same seed brings its voices back to the start phases that
    // reference has.
    flux.noteOn (5, false);
    flux.fluxActive = false;
    for (int i = 0; i < 100; ++i)
    {
        float fl = 0.0f, fr = 0.0f, rl = 0.0f, rr = 0.0f;
        // Samples 0 to 49 have blend 1 with flux switched off, and samples 50 to 99 have flux on
        // at blend 0. The note runs on across the change, so the phases must stay in step as well.
        flux.fluxBlend = i < 50 ? 1.0f : 0.0f;
        flux.fluxActive = i >= 50;
        flux.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, fl, fr, kRate);
        reference.process (330.0f, 0.0f, 0.0f, 0, 0.0f, 0, rl, rr, kRate);
        // Unlike the full blend above, this must be exact: an idle flux table may not add even a
        // rounding error.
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
    // Only b plays beforehand, which moves its phases and drift on. The later noteOn must reset
    // all of that for the two notes to match.
    for (int i = 0; i < 300; ++i)
        b.process (500.0f, 0.5f, 0.0f, WavetableOscillator::SoftSync, 0.5f, 1, l, r, kRate);

    // Counting starts after the tables and settings are in place, so it covers noteOn and
    // rendering only.
    orlune::test::ScopedAllocationCount allocations;
    a.noteOn (1234, false);
    b.noteOn (1234, false);
    // Differences are gathered in a flag, so no test assertion runs inside the counted stretch.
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

// Runs with the same arguments keep their voices' reads from run to run, but never past a new
// table, a table that took the address of a released one, or new unison settings: each run
// still gives the samples of the same calls made sample by sample.
TEST (WTUnisonOsc, RepeatedRunsFollowNewTablesAndSettings)
{
    const auto saw = makeSawFrames();
    const auto sine = makeTable (3.0f);
    // One address holding first the saw frames, then (after its release) a sine.
    auto reused = std::make_shared<WavetableSet> (*saw);
    // Each call makes a new shared_ptr to the same address whose deleter does nothing, because
    // reused owns the object. An oscillator that recognises its table by address alone cannot tell
    // the second one from the first. reused is declared before the oscillators and so outlives
    // them.
    const auto atReusedAddress = [&] { return std::shared_ptr<const WavetableSet> (reused.get(), [] (auto*) {}); };

    WTUnisonOsc runs, samples;
    for (WTUnisonOsc* o : {&runs, &samples})
    {
        o->setCore (core (8));
        o->setWavetable (atReusedAddress());
        o->noteOn (5, false);
    }

    std::array<float, WTUnisonOsc::kRunBufferSize> left{}, right{};
    // Runs 0 to 9 play the saw, 10 to 24 have no table, 25 to 29 play the sine at the old address,
    // 30 to 34 use a new detune and 35 to 39 the original saw. All other arguments stay constant,
    // so nothing else prompts a fresh read.
    for (int k = 0; k < 40; ++k)
    {
        for (WTUnisonOsc* o : {&runs, &samples})
        {
            if (k == 10)
                o->setWavetable (nullptr);
            if (k == 25)
                o->setWavetable (atReusedAddress());
            if (k == 30)
            {
                auto settings = core (8);
                settings.detune = 0.6f;
                // The settings change in the middle of the note without a noteOn, so reads kept
                // from run 29 must be dropped for the new detune.
                o->setCore (settings);
            }
            if (k == 35)
                o->setWavetable (saw);
        }
        // This has to follow the loop above: overwriting the set inside it would change the data
        // while the second oscillator still held the table.
        if (k == 10)
            *reused = *sine; // released by both: the address now holds another set

        // Bit i of the returned mask tells whether sample i wrapped. It is compared below with the
        // flag that the single-sample path leaves after each call.
        const uint64_t wraps = WTUnisonOsc::Chunk (runs, WavetableOscillator::Off, 0, kRate)
                                   .render (330.0f, 0.4f, 0.0f, 0.0f, left.data(), right.data(), 16);
        WTUnisonOsc::Chunk chunk (samples, WavetableOscillator::Off, 0, kRate);
        for (int i = 0; i < 16; ++i)
        {
            float l = 0.0f, r = 0.0f;
            chunk.process (330.0f, 0.4f, 0.0f, 0.0f, l, r);
            ASSERT_EQ (left[(size_t)i], l) << "run " << k << ", sample " << i;
            ASSERT_EQ (right[(size_t)i], r) << "run " << k << ", sample " << i;
            ASSERT_EQ ((wraps >> i & 1u) != 0, samples.wrapped) << "run " << k << ", sample " << i;
        }
    }
}

// A writer thread keeps replacing the table while the audio thread renders. The renderer must
// always read a live table, and every replaced table must be released by the writer.
TEST (WTUnisonOsc, TablesSwapSafelyWhileRendering)
{
    const auto first = makeTable (1.0f);
    const auto second = makeTable (4.0f);

    std::atomic<bool> renderDone{false};
    std::atomic<int> releasedOnRenderThread{0};
    // A default thread id matches no running thread, so releases before the render thread stores
    // its own id are not counted.
    std::atomic<std::thread::id> renderThread{};

    // Tables wrapped so that their release reports the releasing thread.
    auto tracked = [&] (const std::shared_ptr<const WavetableSet>& table)
    {
        // The deleter frees nothing; it only notes which thread dropped the last reference. Its
        // captured copy keep holds the real table alive for as long as the wrapper exists.
        return std::shared_ptr<const WavetableSet> (table.get(),
                                                    [&, keep = table] (const WavetableSet*)
                                                    {
                                                        if (std::this_thread::get_id() == renderThread.load())
                                                            ++releasedOnRenderThread;
                                                    });
    };

    // Declared after the atomics on purpose: the oscillator is destroyed first, and the deleters
    // it then runs still use them by reference.
    WTUnisonOsc osc;
    osc.setCore (core (8, 0.4f));
    osc.setWavetable (tracked (first));
    osc.noteOn (3, false);

    std::thread render (
        [&]
        {
            // Stored before the first process call, so that a release during rendering is
            // recognised.
            renderThread.store (std::this_thread::get_id());
            float sum = 0.0f;
            for (int i = 0; i < 40000; ++i)
            {
                float l = 0.0f, r = 0.0f;
                // Flux at half blend makes each sample read both table slots while the other
                // thread is replacing them.
                osc.fluxActive = true;
                osc.fluxBlend = 0.5f;
                osc.process (220.0f, 0.5f, 0.0f, WavetableOscillator::Sync, 0.3f, 1, l, r, kRate);
                // Summing magnitudes keeps samples from cancelling out, and a single NaN or
                // infinity stays in the sum until the checks after the loop.
                sum += std::abs (l) + std::abs (r);
            }
            EXPECT_TRUE (std::isfinite (sum));
            EXPECT_GT (sum, 0.0f);
            renderDone = true;
        });

    int swaps = 0;
    // Swapping goes on until rendering ends, but for at least ten rounds, so a render thread that
    // finishes early does not cut the swaps short.
    while (!renderDone.load() || swaps < 10)
    {
        const bool odd = swaps % 2 == 1;
        // Every call wraps the table anew, so each replacement drops a separate wrapper. Swap 0
        // sets second with no flux table, swap 1 sets first with second as flux, and swap 3 clears
        // flux again.
        osc.setWavetable (tracked (odd ? first : second));
        osc.setFluxWavetable (swaps % 3 == 0 ? nullptr : tracked (odd ? second : first));
        ++swaps;
        std::this_thread::yield();
    }
    render.join();
    // A release on the render thread could free memory in the middle of audio work, so even one is
    // a failure.
    EXPECT_EQ (releasedOnRenderThread.load(), 0);
    EXPECT_GE (swaps, 10);
}

// Runs rendered at once (the SIMD kernel) give exactly the samples, wraps and phases of the
// same calls made sample by sample, across voice counts, layouts, warps, interpolation, flux,
// level boundaries, run lengths (and runs longer than the kernel takes at once), phase offsets
// that move between runs, drift (which keeps the per-sample path) and tables whose reads are
// not finite; with every instruction set the kernel was built for and this CPU runs.
TEST (WTUnisonOsc, RunsMatchTheSampleBySampleRead)
{
    struct Case
    {
        int voices;
        int mode;
        int warp;
        float warpAmount;
        int interpolation;
        float frequency;
        float position;
        float offsetStep; // the phase offset of run k is k times this
        bool flux;
        double rate;
        // render returns its wraps in 64 bits, so a run may hold at most 64 samples. Lengths such
        // as 7 and 33 leave a remainder after whole vectors.
        int run;
        float drift;
        float nonFiniteAt;
    };
    const Case cases[] = {
        {1, 0, WavetableOscillator::Off, 0.0f, 0, 440.0f, 0.5f, 0.0f, false, 48000.0, 16, 0.0f, -1.0f},
        {8, 0, WavetableOscillator::Off, 0.0f, 0, 261.63f, 0.33f, 0.0f, false, 48000.0, 16, 0.0f, -1.0f},
        {8, 0, WavetableOscillator::Off, 0.0f, 1, 90.0f, 0.8f, 0.0f, false, 192000.0, 64, 0.0f, -1.0f},
        {16, 4, WavetableOscillator::Off, 0.0f, 0, 1000.0f, 0.1f, 0.0f, true, 96000.0, 32, 0.0f, -1.0f},
        {3, 1, WavetableOscillator::Bend, 0.6f, 1, 150.0f, 1.0f, 0.0f, false, 48000.0, 16, 0.0f, -1.0f},
        {5, 2, WavetableOscillator::SoftSync, -0.4f, 0, 700.0f, 0.25f, 0.0f, true, 48000.0, 7, 0.0f, -1.0f},
        {7, 6, WavetableOscillator::FormantShift, 0.9f, 0, 2500.0f, 0.6f, 0.0f, false, 48000.0, 16, 0.0f, -1.0f},
        {4, 3, WavetableOscillator::Off, 0.0f, 1, 330.0f, 0.4f, 0.013f, false, 48000.0, 16, 0.0f, -1.0f},
        {6, 5, WavetableOscillator::Quantize, 0.5f, 0, 55.0f, 0.0f, 0.0f, false, 48000.0, 16, 0.6f, -1.0f},
        {8, 0, WavetableOscillator::Off, 0.0f, 0, 440.0f, 0.5f, 0.0f, false, 48000.0, 16, 0.0f, 0.3f},
        {2, 0, WavetableOscillator::Off, 0.0f, 0, 30000.0f, 0.5f, 0.0f, false, 48000.0, 16, 0.0f, -1.0f},
        // One voice alone, warped, wrapping at nearly every sample, and with a moving offset.
        {1, 0, WavetableOscillator::Bend, 0.6f, 1, 150.0f, 0.7f, 0.0f, true, 48000.0, 33, 0.0f, -1.0f},
        {1, 0, WavetableOscillator::Off, 0.0f, 0, 30000.0f, 0.5f, 0.0f, false, 48000.0, 64, 0.0f, -1.0f},
        {1, 0, WavetableOscillator::Off, 0.0f, 1, 330.0f, 0.4f, 0.013f, false, 48000.0, 16, 0.0f, -1.0f},
    };

    const auto second = makeTable (3.0f);
    for (int target = 0; target < SimdTargets::available(); ++target)
    for (const auto& c : cases)
    {
        SimdTargets::use (target);
        SCOPED_TRACE (testing::Message() << SimdTargets::activeName() << ": " << c.voices << " voices, mode "
                                         << c.mode << ", warp " << c.warp << ", " << c.frequency << " Hz at "
                                         << c.rate << ", runs of " << c.run);
        const auto table = makeSawFrames (c.nonFiniteAt);
        WTUnisonOsc runs, samples, longRuns, longSamples;
        // Two separate pairs start from the same note: the short runs move their oscillators on,
        // so the long runs need a fresh pair.
        for (WTUnisonOsc* o : {&runs, &samples, &longRuns, &longSamples})
        {
            auto settings = core (c.voices, c.drift);
            settings.mode = c.mode;
            o->setCore (settings);
            o->setWavetable (table);
            if (c.flux)
                o->setFluxWavetable (second);
            o->fluxActive = c.flux;
            o->fluxBlend = 0.35f;
            o->noteOn (99, false);
        }

        std::array<float, WTUnisonOsc::kRunBufferSize> left{}, right{};
        for (int k = 0; k < 40; ++k)
        {
            const float offset = c.offsetStep * (float)k;
            // The faster half also stresses wrapping: 30000 Hz becomes 45000 Hz, or about 0.94
            // cycles per sample at 48 kHz.
            const float frequency = c.frequency * (k >= 20 ? 1.5f : 1.0f); // a new level choice halfway
            const uint64_t wraps = WTUnisonOsc::Chunk (runs, c.warp, c.interpolation, c.rate)
                                       .render (frequency, c.position, offset, c.warpAmount, left.data(),
                                                right.data(), c.run);
            WTUnisonOsc::Chunk chunk (samples, c.warp, c.interpolation, c.rate);
            for (int i = 0; i < c.run; ++i)
            {
                float l = 0.0f, r = 0.0f;
                chunk.process (frequency, c.position, offset, c.warpAmount, l, r);
                // NaN is unequal even to itself, so the case with a NaN in its table passes only
                // if neither path lets one through to the output.
                ASSERT_EQ (left[(size_t)i], l) << "run " << k << ", sample " << i;
                ASSERT_EQ (right[(size_t)i], r) << "run " << k << ", sample " << i;
                ASSERT_EQ ((wraps >> i & 1u) != 0, samples.wrapped) << "run " << k << ", sample " << i;
            }
            // After a run the flag must describe its last sample, just as it does after the last
            // single call.
            ASSERT_EQ (runs.wrapped, samples.wrapped);
        }
        // Phases are compared per voice because an error in one voice might not yet show in the
        // mixed output.
        for (int v = 0; v < c.voices; ++v)
            EXPECT_EQ (runs.getPhase (v), samples.getPhase (v));

        // Runs longer than the kernel takes at once, rendered in one call.
        const int length = 5 * c.run + 3;
        // The output buffers need kPadding floats beyond the run; only the first length values are
        // compared.
        std::vector<float> longLeft ((size_t)(length + WavetableChunkKernel::kPadding));
        std::vector<float> longRight (longLeft.size());
        for (int k = 0; k < 8; ++k)
        {
            const float offset = c.offsetStep * (float)k;
            // A run of 16 becomes 83 samples and one of 64 becomes 323, too many for one 64-bit
            // mask. Wraps are therefore checked through the flag after the last sample and through
            // the final phases.
            WTUnisonOsc::Chunk (longRuns, c.warp, c.interpolation, c.rate)
                .renderRun (c.frequency, c.position, offset, c.warpAmount, longLeft.data(), longRight.data(), length);
            WTUnisonOsc::Chunk chunk (longSamples, c.warp, c.interpolation, c.rate);
            for (int i = 0; i < length; ++i)
            {
                float l = 0.0f, r = 0.0f;
                chunk.process (c.frequency, c.position, offset, c.warpAmount, l, r);
                ASSERT_EQ (longLeft[(size_t)i], l) << "long run " << k << ", sample " << i;
                ASSERT_EQ (longRight[(size_t)i], r) << "long run " << k << ", sample " << i;
            }
            ASSERT_EQ (longRuns.wrapped, longSamples.wrapped);
        }
        for (int v = 0; v < c.voices; ++v)
            EXPECT_EQ (longRuns.getPhase (v), longSamples.getPhase (v));
    }
    // The chosen instruction set stays in force after the loops, so target 0 is selected again for
    // whatever runs next.
    SimdTargets::use (0);
}
