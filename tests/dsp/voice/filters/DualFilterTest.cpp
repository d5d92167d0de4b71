/*
 * Checks a two-slot voice filter from outside: the parameter laws through its getters, the sound
 * by rendering buffers and comparing them. The rendering tests follow one order, prepare, reset,
 * types, routing, then settings before audio, and the filter processes each buffer in place, so a
 * reference has to be copied or rendered separately. Many checks are differential: two renders
 * that must agree are compared, within 1e-5 where mixing involves rounding and exactly where two
 * code paths must match. State inside a slot is observed by ringing it with an impulse and
 * measuring the tail of a later chunk fed with silence. Two tests count allocations around
 * processing, with all setup done before the count starts.
 */
#include <gtest/gtest.h>

#include "FilterTestSupport.h"
#include "dsp/voice/filters/DualFilter.h"
#include "dsp/voice/SimdTargets.h"
#include "support/AllocationCounter.h"

#include <cstring>
#include <limits>

using namespace orlune::test;

namespace
{
constexpr double kRate = 48000.0;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
using Character = DualFilter::Character;

// The inputs of setParams that the cases below vary; everything else is neutral.
struct Inputs
{
    // Types are indices from 0 to 12; anything outside falls back to 0, as a later test checks.
    int typeA = 0, typeB = 0;
    // The two resonances differ on purpose: a linked pair that takes A's value reads 0.2 on slot
    // B, an independent slot B reads 0.4.
    float cutoffA = 1000.0f, resonanceA = 0.2f, cutoffB = 1000.0f, resonanceB = 0.4f;
    float balance = 0.5f;
    bool linked = false;
    // Note 60 and keytrack 1 are each neutral alone, so a case has to move both to shift a cutoff.
    // The envelope likewise needs both a level and an amount.
    float note = 60.0f, keytrack = 1.0f, envelope = 0.0f, envAmountA = 0.0f, envAmountB = 0.0f;
    float sweepA = 0.0f, sweepB = 0.0f;
    bool legacy = false;
};

// Sets the types and every parameter in one call, without prepare, since the law tests only read
// getters and process no audio.
void apply (DualFilter& filter, const Inputs& in)
{
    // The types go in before setParams because the cutoff laws depend on them: type 10 uses its
    // sweep, and types 1 and 2 linked form a band.
    filter.setType (0, in.typeA);
    filter.setType (1, in.typeB);
    filter.setParams (in.cutoffA, in.resonanceA, 0.0f, Character::mode1, in.cutoffB, in.resonanceB, 0.0f,
                      Character::mode1, in.balance, in.linked, in.note, in.keytrack, in.envelope, in.envAmountA,
                      in.envAmountB, in.sweepA, in.sweepB, in.legacy);
}

struct CutoffCase
{
    // Shown through SCOPED_TRACE when a case fails, so it should say which law the row exercises.
    const char* name;
    Inputs in;
    // Expected getter values after apply. Only slot B's resonance is listed, because linking is
    // what can replace it.
    float expectedA, expectedB, expectedResonanceB;
};

// Each row changes a few inputs and states the resulting cutoffs. Key tracking multiplies by
// 2^((note - 60) * (keytrack - 1) / 12): note 72 gives 2 with keytrack 2 and 0.5 with keytrack 0.
// The envelope moves the cutoff in log frequency: a full amount at level 1 covers 0.35 of the 20
// Hz to 20 kHz range, so 20 Hz becomes 20 * 1000^0.35, about 224 Hz. The legacy law adds level
// times amount in hertz instead, 1000 + 0.5 * 2000 = 2000.
TEST (DualFilterParams, KeyTrackingEnvelopeAndLinkLaws)
{
    // Builds a row's inputs from the defaults plus an edit, so a row names only what it varies and
    // a new field in Inputs leaves the rows intact.
    const auto inputs = [] (auto&& edit)
    {
        Inputs in;
        edit (in);
        return in;
    };
    // Two to the fifth. With the linked band window fully open, A goes to 20000 Hz and B drops to
    // 1000 / 32 = 31.25 Hz.
    const float fiveOctaves = 32.0f;

    // When linked, cutoffB stops being a frequency and becomes a position on the log range from 20
    // Hz to 20 kHz. For types 1 and 2 it is the width of a band around cutoffA. For other pairs it
    // is an offset of plus or minus four octaves: 20 gives 1000 / 16, the geometric middle 20 *
    // 10^1.5 (about 632) gives A's own 1000, and 20000 gives 16000.
    const CutoffCase cases[] = {
        { "keytrack 1 is neutral", inputs ([] (Inputs& i) { i.note = 127.0f; }), 1000.0f, 1000.0f, 0.4f },
        { "keytrack 2 at note 72 doubles", inputs ([] (Inputs& i) { i.note = 72.0f; i.keytrack = 2.0f; }), 2000.0f, 2000.0f, 0.4f },
        { "keytrack 0 inverts", inputs ([] (Inputs& i) { i.note = 72.0f; i.keytrack = 0.0f; }), 500.0f, 500.0f, 0.4f },
        { "keytrack 2 at note 127", inputs ([] (Inputs& i) { i.cutoffA = i.cutoffB = 20.0f; i.note = 127.0f; i.keytrack = 2.0f; }),
          20.0f * std::exp2 (67.0f / 12.0f), 20.0f * std::exp2 (67.0f / 12.0f), 0.4f },
        { "keytracked cutoff is clamped", inputs ([] (Inputs& i) { i.note = 127.0f; i.keytrack = 2.0f; }), 20000.0f, 20000.0f, 0.4f },
        { "current envelope law from 20 Hz", inputs ([] (Inputs& i) { i.cutoffA = 20.0f; i.envelope = 1.0f; i.envAmountA = 10000.0f; }),
          20.0f * std::pow (1000.0f, 0.35f), 1000.0f, 0.4f },
        { "envelope amounts beyond the range saturate", inputs ([] (Inputs& i) { i.cutoffA = 20.0f; i.envelope = 1.0f; i.envAmountA = 40000.0f; }),
          20.0f * std::pow (1000.0f, 0.35f), 1000.0f, 0.4f },
        { "negative envelope amount", inputs ([] (Inputs& i) { i.cutoffB = 20000.0f; i.envelope = 1.0f; i.envAmountB = -10000.0f; }),
          1000.0f, 20000.0f * std::pow (1000.0f, -0.35f), 0.4f },
        { "legacy envelope law adds hertz", inputs ([] (Inputs& i) { i.legacy = true; i.envelope = 0.5f; i.envAmountA = 2000.0f; }),
          2000.0f, 1000.0f, 0.4f },
        { "phase filter adds its sweep and skips the envelope",
          inputs ([] (Inputs& i) { i.typeA = 10; i.envelope = 1.0f; i.envAmountA = 10000.0f; i.sweepA = 800.0f; }),
          1800.0f, 1000.0f, 0.4f },
        { "linked band window closed", inputs ([] (Inputs& i) { i.typeA = 1; i.typeB = 2; i.linked = true; i.cutoffB = 20.0f; }),
          1000.0f, 1000.0f, 0.2f },
        { "linked band window open", inputs ([] (Inputs& i) { i.typeA = 1; i.typeB = 2; i.linked = true; i.cutoffB = 20000.0f; }),
          20000.0f, 1000.0f / fiveOctaves, 0.2f },
        { "linked offset four octaves down", inputs ([] (Inputs& i) { i.typeA = 3; i.linked = true; i.cutoffB = 20.0f; }),
          1000.0f, 1000.0f / 16.0f, 0.4f },
        { "linked offset at A", inputs ([] (Inputs& i) { i.typeA = 3; i.linked = true; i.cutoffB = 20.0f * std::pow (10.0f, 1.5f); }),
          1000.0f, 1000.0f, 0.4f },
        { "linked offset ignores B's sweep and envelope",
          inputs ([] (Inputs& i) { i.typeB = 10; i.linked = true; i.cutoffB = 20000.0f; i.envelope = 1.0f; i.envAmountB = 10000.0f; i.sweepB = 500.0f; }),
          1000.0f, 16000.0f, 0.4f },
        { "non-finite inputs fall back", inputs ([] (Inputs& i) { i.cutoffA = kNaN; i.resonanceB = kNaN; i.note = kNaN; i.keytrack = kNaN; i.envelope = kNaN; }),
          20000.0f, 1000.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new filter per row keeps one case's settings out of the next.
        DualFilter filter;
        apply (filter, c.in);
        // The tolerance is relative, 0.01 percent of the expected cutoff: 0.1 Hz at 1000 Hz, but 2
        // Hz at 20 kHz. An absolute one would be too strict at the top or too loose at the bottom.
        EXPECT_NEAR (filter.getCutoff (0), c.expectedA, c.expectedA * 1.0e-4f);
        EXPECT_NEAR (filter.getCutoff (1), c.expectedB, c.expectedB * 1.0e-4f);
        EXPECT_FLOAT_EQ (filter.getResonance (1), c.expectedResonanceB);
    }
}

TEST (DualFilterParams, ClampsBalanceDriveAndCharacter)
{
    DualFilter filter;
    // The arguments are positional: resonance 2, drive 5 and Character 7 go to slot A; resonance
    // -1, a NaN drive and Character -1 go to slot B; the NaN on the next line is the balance.
    filter.setParams (1000.0f, 2.0f, 5.0f, static_cast<Character> (7), 1000.0f, -1.0f, kNaN, static_cast<Character> (-1),
                      kNaN, false, 60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
    EXPECT_EQ (filter.getResonance (0), 1.0f);
    EXPECT_EQ (filter.getDrive (0), 1.0f);
    EXPECT_EQ (filter.getCharacter (0), 0);
    EXPECT_EQ (filter.getResonance (1), 0.0f);
    EXPECT_EQ (filter.getDrive (1), 0.0f);
    EXPECT_EQ (filter.getCharacter (1), 0);
    EXPECT_EQ (filter.getBalance(), 0.5f);
}

// Renders noise through a freshly prepared dual filter in voice-sized chunks.
juce::AudioBuffer<float> render (const Inputs& in, int routing, float driveA = 0.0f, Character characterA = Character::mode1)
{
    // A local filter means that no state carries over between renders, so two results differ only
    // through their arguments.
    DualFilter filter;
    filter.prepare ({ kRate, 512, 2 });
    filter.reset();
    filter.setType (0, in.typeA);
    filter.setType (1, in.typeB);
    filter.setRouting (routing);

    juce::AudioBuffer<float> buffer (2, 2048);
    // The comparisons between renders rely on this noise being the same on every call.
    fillNoise (buffer, 0.3f);
    for (int start = 0; start < buffer.getNumSamples(); start += kChunk)
    {
        // A view onto the big buffer, not a copy, so processing the chunk writes straight into the
        // result. Every view is kChunk long, so 2048 has to stay a multiple of kChunk.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), 2, start, kChunk);
        // Settings are sent again before each chunk, though they never change here, as a voice
        // would do while modulating.
        filter.setParams (in.cutoffA, in.resonanceA, driveA, characterA, in.cutoffB, in.resonanceB, 0.0f,
                          Character::mode1, in.balance, in.linked, in.note, in.keytrack, in.envelope, in.envAmountA,
                          in.envAmountB, in.sweepA, in.sweepB, in.legacy);
        filter.processBlock (chunk, 440.0f);
    }
    return buffer;
}

// Compares the largest absolute difference over all channels and samples, so a failure reports one
// number instead of one per sample. Both buffers need the same size, since the loops take their
// bounds from the first.
void expectBuffersNear (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    float worst = 0.0f;
    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (actual.getSample (ch, i) - expected.getSample (ch, i)));
    EXPECT_LT (worst, 1.0e-5f);
}

// Checks that the balance is a linear crossfade between the slot outputs: at 0.5 the render equals
// half of the balance 0 render plus half of the balance 1 render. This holds in series too, where
// the B side is B fed by A.
TEST (DualFilterRouting, BalanceMixesSlotOutputsInBothRoutings)
{
    struct Case
    {
        const char* name;
        int typeA, typeB;
        float cutoffA, cutoffB;
    };
    // The default sound (two ladders open at 20 kHz) and two contrasting types.
    for (const auto& c : { Case { "default ladders", 0, 0, 20000.0f, 20000.0f }, Case { "BP12 and varislope", 3, 12, 800.0f, 3000.0f } })
    {
        SCOPED_TRACE (c.name);
        Inputs in;
        in.typeA = c.typeA;
        in.typeB = c.typeB;
        in.cutoffA = c.cutoffA;
        in.cutoffB = c.cutoffB;

        // Routing 0 is serial, 1 is parallel.
        for (const int routing : { 0, 1 })
        {
            SCOPED_TRACE (routing);
            in.balance = 0.0f;
            const auto slotA = render (in, routing);
            in.balance = 1.0f;
            const auto slotB = render (in, routing);
            in.balance = 0.5f;
            const auto half = render (in, routing);

            // Balance 0 is slot A alone: the same as slot A in a filter whose B is different.
            Inputs aOnly = in;
            aOnly.balance = 0.0f;
            // Picks another valid type for B by wrapping round the 13 types: 0 becomes 5 and 12
            // becomes 4.
            aOnly.typeB = (in.typeB + 5) % 13;
            // The opposite routing is used on purpose: with B out of the mix, neither B's type nor
            // the routing may affect slot A.
            expectBuffersNear (render (aOnly, 1 - routing), slotA);

            juce::AudioBuffer<float> expected (2, half.getNumSamples());
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < half.getNumSamples(); ++i)
                    expected.setSample (ch, i, 0.5f * slotA.getSample (ch, i) + 0.5f * slotB.getSample (ch, i));
            expectBuffersNear (half, expected);
        }

        // In parallel, balance 1 is B of the dry input: B's type alone in slot A.
        Inputs parallelB = in;
        parallelB.balance = 1.0f;
        // Moves B's type, cutoff and resonance into slot A and listens to A alone. The resonance
        // has to move as well, because the defaults differ between the slots.
        Inputs bAlone = in;
        bAlone.typeA = in.typeB;
        bAlone.cutoffA = in.cutoffB;
        bAlone.resonanceA = in.resonanceB;
        bAlone.balance = 0.0f;
        expectBuffersNear (render (parallelB, 1), render (bAlone, 0));
    }
}

// A slot the balance silences is not run; when it is heard again it starts from cleared
// state instead of ringing on with what it held before.
TEST (DualFilterRouting, ASlotTheBalanceSilencesComesBackCleared)
{
    for (const int slot : { 0, 1 })
    {
        SCOPED_TRACE (slot);
        const float heard = slot == 0 ? 0.0f : 1.0f; // parallel: the balance that hears only this slot
        // Runs three chunks: an impulse with the slot heard, silence at the given balance, then
        // silence with the slot heard again, and returns the peak of the last. Only what the slot
        // kept in memory can make that peak nonzero.
        const auto tailAfter = [&] (float balanceBetween)
        {
            DualFilter filter;
            filter.prepare ({ kRate, 64, 2 });
            filter.reset();
            filter.setType (0, 3);
            filter.setType (1, 3);
            filter.setRouting (1);
            // The impulse and the measurement both use channel 0. Resonance 1 makes the band-pass
            // ring long enough to reach the third chunk.
            const auto chunk = [&] (float balance, bool impulse)
            {
                juce::AudioBuffer<float> buffer (2, kChunk);
                buffer.clear();
                if (impulse)
                    buffer.setSample (0, 0, 1.0f);
                filter.setParams (1000.0f, 1.0f, 0.0f, Character::mode1, 1000.0f, 1.0f, 0.0f, Character::mode1, balance,
                                  false, 60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
                filter.processBlock (buffer, 440.0f);
                return buffer.getMagnitude (0, 0, kChunk);
            };
            chunk (heard, true);
            chunk (balanceBetween, false);
            return chunk (heard, false);
        };
        // The control run: staying heard throughout, the slot still rings. Without it the zero
        // below could also come from a tail that had simply died away.
        EXPECT_GT (tailAfter (heard), 1.0e-3f);
        // Compared with exactly zero, since cleared state fed with silence yields pure silence; a
        // tail that had merely faded would fail.
        EXPECT_EQ (tailAfter (1.0f - heard), 0.0f);
    }
}

TEST (DualFilterTypes, OutOfRangeTypesSelectTheLadderAndOnlyRealChangesClearState)
{
    DualFilter filter;
    filter.prepare ({ kRate, 64, 2 });
    filter.reset();
    for (const int bad : { 13, -1 })
    {
        // Starts from type 3 so that the fallback to 0 shows up as a change, not as a value that
        // was already there.
        filter.setType (0, 3);
        filter.setType (0, bad);
        EXPECT_EQ (filter.getFilterType (0), 0);
    }

    // Ring slot A (resonant BP12) with an impulse, then measure the tail of the next chunk.
    const auto tailAfter = [&] (auto&& betweenChunks)
    {
        filter.setType (0, 3);
        filter.setType (1, 3);
        // Going to another type and back clears slot A. The three measurements share one filter,
        // so without this the ringing of one would leak into the next.
        filter.setType (0, 4);
        filter.setType (0, 3);
        filter.setRouting (1);
        juce::AudioBuffer<float> buffer (2, kChunk);
        buffer.clear();
        buffer.setSample (0, 0, 1.0f);
        // Balance 0 hears slot A alone, so slot B's type changes cannot disturb the measurement.
        filter.setParams (1000.0f, 1.0f, 0.0f, Character::mode1, 1000.0f, 0.0f, 0.0f, Character::mode1, 0.0f, false,
                          60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
        filter.processBlock (buffer, 440.0f);
        betweenChunks();
        // Processing is in place, so the buffer holds the first chunk's output and has to be
        // cleared to feed silence. The settings from the first chunk stay in force.
        buffer.clear();
        filter.processBlock (buffer, 440.0f);
        return buffer.getMagnitude (0, 0, kChunk);
    };

    // Setting the type already in use must do nothing: the tail goes on. The next line makes a
    // real change and back, which must clear it to exact silence.
    EXPECT_GT (tailAfter ([&] { filter.setType (0, 3); }), 1.0e-3f);
    EXPECT_EQ (tailAfter ([&] { filter.setType (0, 4); filter.setType (0, 3); }), 0.0f);
    // The other slot keeps its state when one slot changes type.
    EXPECT_GT (tailAfter ([&] { filter.setType (1, 5); }), 1.0e-3f);
}

// For each type, a NaN in the input may not reach the output and may not stay in the filter's
// memory. Both slots run the same type, with drive and a second Character so the shaped paths are
// covered.
TEST (DualFilterSafety, NonFiniteOutputIsSilencedAndTheSlotRecovers)
{
    for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
    {
        SCOPED_TRACE (type);
        DualFilter filter;
        filter.prepare ({ kRate, 64, 2 });
        filter.reset();
        filter.setType (0, type);
        filter.setType (1, type);

        juce::AudioBuffer<float> buffer (2, kChunk);
        // Processes one chunk of noise, optionally with a NaN at sample 3 of channel 0, and
        // returns whether each output sample is finite. The buffer keeps the output, which the
        // recovery check below reads.
        const auto chunk = [&] (bool poison)
        {
            fillNoise (buffer, 0.3f);
            if (poison)
                buffer.setSample (0, 3, kNaN);
            filter.setParams (2000.0f, 0.5f, 0.5f, Character::mode2, 2000.0f, 0.5f, 0.5f, Character::mode2, 0.5f, false,
                              60.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false);
            filter.processBlock (buffer, 440.0f);
            bool finite = true;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kChunk; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
            return finite;
        };

        // Warms the filter up so that the NaN meets running state rather than a fresh reset.
        for (int i = 0; i < 8; ++i)
            chunk (false);
        EXPECT_TRUE (chunk (true));

        // A filter left with poisoned memory would stay silent from here on.
        bool recovered = false;
        // Recovery needs output that is finite and audible on the poisoned channel. Silence alone
        // is finite, so the level check is what catches a slot that stays muted. It may take up to
        // 64 chunks, and the loop stops at the first good one.
        for (int i = 0; i < 64 && ! recovered; ++i)
            recovered = chunk (false) && buffer.getMagnitude (0, 0, kChunk) > 1.0e-4f;
        EXPECT_TRUE (recovered);
    }
}

// Walks through the types, Characters, both routings and a linked setting while counting
// allocations. The second round returns to types used before, so switching back is covered too.
TEST (DualFilterRealtime, TypeChangesAndProcessingNeverAllocate)
{
    DualFilter filter;
    filter.prepare ({ kRate, 512, 2 });
    filter.reset();
    juce::AudioBuffer<float> buffer (2, kChunk);
    fillNoise (buffer, 0.3f);

    // Counting starts only here, after prepare and the buffer's own allocation, which are allowed
    // to allocate.
    ScopedAllocationCount allocations;
    for (int round = 0; round < 2; ++round)
        for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
            for (int character = 0; character < 4; ++character)
            {
                filter.setType (0, type);
                // The offset of 7 keeps the two slots on different types at each step.
                filter.setType (1, (type + 7) % ORLUNEFilters::numFilterTypes);
                filter.setRouting (character % 2);
                // Cutoff and resonance rise with the Character, from 300 Hz and 0 to 1800 Hz and
                // 0.75, while slot B takes the Characters in reverse. Character 2 is the linked
                // case.
                filter.setParams (300.0f + 500.0f * character, 0.25f * character, 0.3f, static_cast<Character> (character),
                                  900.0f, 0.7f, 0.2f, static_cast<Character> (3 - character), 0.5f, character == 2,
                                  64.0f, 1.5f, 0.5f, 3000.0f, -2000.0f, 100.0f, 0.0f, false);
                filter.processBlock (buffer, 330.0f);
            }
    EXPECT_EQ (allocations.count(), 0u);
}
} // namespace

namespace
{
// A block of 20 chunks whose settings hold, move every chunk (a filter envelope), step once
// and hold again, and end on a short chunk; `variant` shifts the values between blocks.
std::vector<DualFilter::Chunk> chunkSchedule (int variant, float balance)
{
    std::vector<DualFilter::Chunk> chunks;
    for (int k = 0; k < 20; ++k)
    {
        DualFilter::Chunk c;
        c.start = k * kChunk;
        // The short last chunk makes a block 19 * kChunk + 5 samples long; the tests that use the
        // schedule size their buffers to match.
        c.length = k == 19 ? 5 : kChunk;
        // The only value that depends on the variant: 800, 950 and 1100 Hz for blocks 0, 1 and 2.
        c.cutoff1 = 800.0f + 150.0f * (float) variant;
        c.resonance1 = 0.6f;
        c.drive1 = 0.3f;
        c.cutoff2 = k < 12 ? 2500.0f : 1200.0f; // one step, then held
        c.resonance2 = 0.4f;
        c.drive2 = 0.1f;
        c.balance = balance;
        // Chunks 4 to 8 get 0.1 to 0.5 in steps of 0.1, then the value falls back to 0 at chunk 9.
        c.envValue = k >= 4 && k < 9 ? 0.1f * (float) (k - 3) : 0.0f; // moves for five chunks
        c.sweep1 = 50.0f;
        // Changes at chunk 15. Together with the cutoff step at chunk 12 this leaves chunks 12 to
        // 14 as a held stretch, where the tests place a NaN at chunk 13.
        c.frequencyHz = k < 15 ? 220.0f : 233.0f;
        chunks.push_back (c);
    }
    return chunks;
}
} // namespace

// The whole-block path gives the samples of setParams and processBlock chunk by chunk, for
// every type, Character, routing and the balances that skip a slot, across blocks with a type
// change between them and with a poisoned sample inside a held stretch.
TEST (DualFilterChunks, AWholeBlockSoundsLikeItsChunksOneByOne)
{
    const int samples = 19 * kChunk + 5;
    for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
        for (int character = 0; character < 4; ++character)
            for (const auto& [routing, balance] : { std::pair { 0, 0.5f }, { 0, 0.0f }, { 1, 1.0f }, { 1, 0.3f } })
            {
                SCOPED_TRACE (testing::Message() << "type " << type << " character " << character << " routing "
                                                 << routing << " balance " << balance);
                DualFilter::BlockSettings settings;
                settings.characterA = static_cast<Character> (character);
                settings.characterB = static_cast<Character> (3 - character);
                settings.envAmountA = 6000.0f;
                settings.envAmountB = -3000.0f;
                settings.noteNumber = 64.0f;

                // Both filters live through all three blocks, so state carried over a block
                // boundary has to match as well.
                std::array<DualFilter, 2> filters; // 0 by chunks, 1 by blocks
                for (auto& f : filters)
                {
                    f.prepare ({ kRate, 512, 2 });
                    f.reset();
                    f.setRouting (routing);
                }

                for (int block = 0; block < 3; ++block)
                {
                    for (auto& f : filters)
                    {
                        // In the last block slot A changes type while slot B keeps its own, so one
                        // slot starts cleared next to one that runs on.
                        f.setType (0, block == 2 ? (type + 5) % ORLUNEFilters::numFilterTypes : type);
                        f.setType (1, (type + 3) % ORLUNEFilters::numFilterTypes);
                    }
                    const auto chunks = chunkSchedule (block, balance);
                    juce::AudioBuffer<float> byChunks (2, samples);
                    fillNoise (byChunks, 0.4f);
                    // Offset 7 puts the NaN in the middle of chunk 13, so the block path cannot
                    // rely on a clean chunk start to notice it.
                    if (block == 1)
                        byChunks.setSample (1, 13 * kChunk + 7, kNaN);
                    // A deep copy, taken after the NaN is placed and before any processing, so
                    // both paths get identical input.
                    juce::AudioBuffer<float> byBlock (byChunks);

                    for (const auto& c : chunks)
                    {
                        juce::AudioBuffer<float> view (byChunks.getArrayOfWritePointers(), 2, c.start, c.length);
                        // The literals have to agree with the block settings above, including
                        // those left at their defaults (not linked, keytrack 1). Changing one side
                        // alone breaks the comparison.
                        filters[0].setParams (c.cutoff1, c.resonance1, c.drive1, settings.characterA, c.cutoff2,
                                              c.resonance2, c.drive2, settings.characterB, c.balance, false, 64.0f,
                                              1.0f, c.envValue, 6000.0f, -3000.0f, c.sweep1, c.sweep2, false);
                        filters[0].processBlock (view, c.frequencyHz);
                    }
                    filters[1].processChunks (byBlock, chunks.data(), chunks.size(), settings);

                    int differing = 0;
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < samples; ++i)
                            differing += byChunks.getSample (ch, i) != byBlock.getSample (ch, i);
                    // Stops the test at the first bad block: once the two filters have diverged,
                    // later blocks would only repeat the failure.
                    ASSERT_EQ (differing, 0) << "block " << block;
                }
            }
}

TEST (DualFilterChunks, AWholeBlockNeverAllocates)
{
    DualFilter filter;
    filter.prepare ({ kRate, 512, 2 });
    filter.reset();
    juce::AudioBuffer<float> buffer (2, 19 * kChunk + 5);
    // The schedule is a vector, so it has to be built before the counter starts.
    const auto chunks = chunkSchedule (0, 0.5f);

    ScopedAllocationCount allocations;
    for (int type = 0; type < ORLUNEFilters::numFilterTypes; ++type)
    {
        filter.setType (0, type);
        filter.setType (1, (type + 3) % ORLUNEFilters::numFilterTypes);
        fillNoise (buffer, 0.3f);
        filter.processChunks (buffer, chunks.data(), chunks.size(), {});
    }
    EXPECT_EQ (allocations.count(), 0u);
}

// Plain ladders in series in both slots run in one pass of the kernels; each instruction set
// gives the samples of the slots run one after the other (the kernels off). The blocks glide
// (a cutoff step, a moving envelope), self-oscillate, poison slot A's input with a NaN inside a
// held stretch and at a chunk's first sample, and use balances that mix, take B alone and
// leave B out; the last block holds a shaped Character, which runs the slots in turn.
TEST (DualFilterChunks, SerialLaddersInOnePassSoundLikeTheSlotsInTurn)
{
    const int samples = 19 * kChunk + 5;
    // Renders four consecutive blocks through one filter and returns both channels of each in one
    // list. No type or routing is set, so the filter's defaults are what is tested.
    const auto render = [&] (float balance)
    {
        DualFilter filter;
        filter.prepare ({ kRate, 512, 2 });
        filter.reset();
        std::vector<float> out;
        for (int block = 0; block < 4; ++block)
        {
            DualFilter::BlockSettings settings;
            settings.characterB = block == 3 ? Character::mode2 : Character::mode1;
            settings.envAmountA = 6000.0f;
            settings.envAmountB = -3000.0f;
            auto chunks = chunkSchedule (block, balance);
            // Full resonance in both slots for this block only, on top of the state the NaN block
            // left behind.
            if (block == 2)
                for (auto& c : chunks)
                    c.resonance1 = c.resonance2 = 1.0f;
            juce::AudioBuffer<float> buffer (2, samples);
            // Each block gets its own noise seed, so a block accidentally processed with stale
            // input would show.
            fillNoise (buffer, 0.4f, block + 1);
            if (block == 1)
            {
                buffer.setSample (1, 13 * kChunk + 7, kNaN);
                buffer.setSample (0, 2 * kChunk, kNaN);
            }
            filter.processChunks (buffer, chunks.data(), chunks.size(), settings);
            for (int ch = 0; ch < 2; ++ch)
                out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + samples);
        }
        return out;
    };

    for (const float balance : { 0.5f, 1.0f, 0.0f })
    {
        // The index one past the last target switches the kernels off, which gives the reference.
        // The selection is global, so it has to be made before each render.
        SimdTargets::use (SimdTargets::available());
        const auto inTurn = render (balance);
        for (int target = 0; target < SimdTargets::available(); ++target)
        {
            SimdTargets::use (target);
            SCOPED_TRACE (testing::Message() << SimdTargets::activeName() << " balance " << balance);
            const auto inOnePass = render (balance);
            ASSERT_EQ (inOnePass.size(), inTurn.size());
            int differing = 0;
            // Compares bit patterns, which is stricter than comparing values: 0.0 and -0.0 count
            // as different here.
            for (size_t i = 0; i < inTurn.size(); ++i)
                differing += std::memcmp (&inOnePass[i], &inTurn[i], sizeof (float)) != 0;
            EXPECT_EQ (differing, 0);
        }
    }
    // Puts the selection back to target 0, since it outlives this test and would affect those that
    // run after it.
    SimdTargets::use (0);
}
