/*
 * Tests a combinator in which one generator's frame shifts the position at which another's is
 * read, along with the key scoping it shares with the mixer. The combinator owns both children,
 * and its index runs from a start to an end value with the morph. Rendering tests compare it with
 * a hand-made read of the carrier or with a second combinator of known index. Parameter tests rely
 * on both children using the same ids, so a scoped key is the way to reach one of them alone.
 */
#include <gtest/gtest.h>

#include "RenderFrame.h"
#include "StubRecipe.h"
#include "dsp/generators/Combiner_FM.h"
#include "dsp/generators/Combiner_Mixer.h"
#include "dsp/generators/Source_Oscillator.h"

#include <cmath>
#include <limits>

using namespace ORLUNE::Generators;
using orlune::test::renderFrame;
using Waveform = Source_Oscillator::Waveform;

namespace
{
std::unique_ptr<IGenerator> sine (float ratio)
{
    return std::make_unique<Source_Oscillator> (Waveform::Sine, ratio);
}

// A sine at ratio 3.5 bends one at ratio 1, with the index going from 0 at morph 0 to 6 at morph
// 1.
std::unique_ptr<Combiner_FM> digitalAggression()
{
    return std::make_unique<Combiner_FM> (sine (1.0f), sine (3.5f), 0.0f, 6.0f);
}
} // namespace

TEST (CombinerScopedKeys, ScopeAndStripFollowTheSameRulesOnBothCombinators)
{
    struct Case
    {
        const char* key;
        const char* scope;
        const char* stripped;
    };
    // A match needs the exact scope followed by a dot, and case counts. Only the first level is
    // removed, so "a.b.ratio" leaves "b.ratio" for a nested combinator to strip again. An empty
    // result stands both for no match and for nothing after the dot.
    const Case strips[] = {
        {"carrier.ratio", "carrier", "ratio"},
        {"carrierratio", "carrier", ""},
        {"modulator.ratio", "carrier", ""},
        {"a.b.ratio", "a", "b.ratio"},
        {"A.ratio", "a", ""},
        {"a.", "a", ""},
    };
    for (const auto& c : strips)
    {
        EXPECT_EQ (Combiner_FM::stripScopePrefix (c.key, c.scope), c.stripped) << c.key;
        EXPECT_EQ (Combiner_Mixer::stripScopePrefix (c.key, c.scope), c.stripped) << c.key;
    }
    EXPECT_EQ (Combiner_FM::makeScopedKey ("carrier", ""), "");
    EXPECT_EQ (Combiner_Mixer::makeScopedKey ("a", "ratio"), "a.ratio");
}

TEST (Combiner_FM, ModulatorBendsTheCarrierReadAndTheIndexFollowsMorph)
{
    // Index 0: a plain read of the carrier stretched over n - 1 samples.
    Combiner_FM still (sine (1.0f), sine (3.5f), 0.0f, 0.0f);
    Source_Oscillator carrier (Waveform::Sine, 1.0f);
    const auto carrierFrame = renderFrame (carrier, 0.0f);
    const auto stretched = renderFrame (still, 0.0f);
    for (int i = 0; i < 2048; i += 101)
    {
        // Sample 101 reads at 101 x 2047 / 2048, about 100.95, and so takes 5% of carrier sample
        // 100 and 95% of sample 101. Even the last sample would read below 2047, which keeps k + 1
        // inside the frame.
        const float p = (float)i * 2047.0f / 2048.0f;
        const int k = (int)p;
        const float expected =
            carrierFrame[(size_t)k] + (p - (float)k) * (carrierFrame[(size_t)k + 1] - carrierFrame[(size_t)k]);
        EXPECT_NEAR (stretched[(size_t)i], expected, 1.0e-5f) << i;
    }

    // The index at morph 0.5 of a 0 -> 6 pair is 3.
    auto sweeping = digitalAggression();
    Combiner_FM fixed (sine (1.0f), sine (3.5f), 3.0f, 3.0f);
    EXPECT_EQ (renderFrame (*sweeping, 0.5f), renderFrame (fixed, 0.5f));
    EXPECT_NE (renderFrame (*sweeping, 0.0f), renderFrame (*sweeping, 1.0f));
}

TEST (Combiner_FM, NonFiniteModulatorNeverReadsOutsideTheCarrier)
{
    const std::vector<ParameterInfo> level{{1, "level", "Level", -1.0e30f, 1.0e30f, 0.0f}};
    // Converting NaN or infinity to an integer index is undefined in C++, so such a position must
    // be caught first. 3.0e38 is finite, but 16 times it overflows a float.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.0e38f})
    {
        auto stub = std::make_unique<orlune::test::StubRecipe> (level);
        // The value has to be set before the move below, which hands the stub over to the
        // combinator.
        stub->values[1] = value;
        Combiner_FM fm (sine (1.0f), std::move (stub), 16.0f, 16.0f);
        for (const float v : renderFrame (fm, 0.0f, 256))
            ASSERT_TRUE (std::isfinite (v)) << value;
    }
}

TEST (Combiner_FM, ParametersAreScopedWithSharedIds)
{
    auto fm = digitalAggression();
    const auto info = fm->getParameterInfo();
    // Each sine lists its ratio but no pulse width, which is why "modulator.pulsewidth" resolves
    // to -1 further down. The snapshots still include it, giving five entries against three here.
    ASSERT_EQ (info.size(), 3u);
    EXPECT_EQ (info[0].key, "carrier.ratio");
    EXPECT_EQ (info[0].name, "Carrier Ratio");
    EXPECT_EQ (info[0].id, 100);
    EXPECT_EQ (info[0].defaultValue, 1.0f);
    EXPECT_EQ (info[1].key, "modulator.ratio");
    EXPECT_EQ (info[1].name, "Modulator Ratio");
    EXPECT_EQ (info[1].defaultValue, 3.5f);
    EXPECT_EQ (info[2].key, "fm.index");
    EXPECT_EQ (info[2].name, "FM Index");
    EXPECT_EQ (info[2].id, 200);
    EXPECT_EQ (info[2].minValue, 0.0f);
    EXPECT_EQ (info[2].maxValue, 16.0f);
    EXPECT_EQ (info[2].defaultValue, 0.0f);

    // By key reaches one child, by id both; a by-id read answers with the carrier.
    fm->setParameter ("modulator.ratio", 2.0f);
    EXPECT_EQ (fm->getParameterValue ("carrier.ratio"), 1.0f);
    EXPECT_EQ (fm->getParameterValue ("modulator.ratio"), 2.0f);
    fm->setParameter (100, 2.5f);
    EXPECT_EQ (fm->getParameterValue ("carrier.ratio"), 2.5f);
    EXPECT_EQ (fm->getParameterValue ("modulator.ratio"), 2.5f);
    EXPECT_EQ (fm->getParameterValue (100), 2.5f);

    // A write above the range is held at 16, and the key and id 200 reach the same value.
    fm->setParameter ("fm.index", 40.0f);
    EXPECT_EQ (fm->getParameterValue (200), 16.0f);
    EXPECT_EQ (fm->resolveParameterIdForKey ("fm.index"), 200);
    EXPECT_EQ (fm->resolveParameterIdForKey ("modulator.ratio"), 100);
    EXPECT_EQ (fm->resolveParameterIdForKey ("modulator.pulsewidth"), -1);
    // A key whose scope matches neither child is dropped without effect and reads as 0.
    fm->setParameter ("elsewhere.ratio", 7.0f);
    EXPECT_EQ (fm->getParameterValue ("elsewhere.ratio"), 0.0f);

    // A carrier that answers 0 for an id lets the modulator answer.
    auto silentCarrier =
        std::make_unique<orlune::test::StubRecipe> (std::vector<ParameterInfo>{{5, "", "Unset", 0.0f, 1.0f, 0.0f}});
    auto answeringModulator =
        std::make_unique<orlune::test::StubRecipe> (std::vector<ParameterInfo>{{5, "", "Set", 0.0f, 1.0f, 0.75f}});
    Combiner_FM stubs (std::move (silentCarrier), std::move (answeringModulator), 1.0f, 1.0f);
    // Zero also serves as the answer for an unknown id, so a carrier that really holds 0 is passed
    // over in the same way.
    EXPECT_EQ (stubs.getParameterValue (5), 0.75f);

    const auto snapshots = fm->getParameterSnapshots();
    ASSERT_EQ (snapshots.size(), 5u); // two per oscillator, then the index
    EXPECT_EQ (snapshots[0].key, "carrier.ratio");
    EXPECT_EQ (snapshots[1].key, "carrier.pulsewidth");
    EXPECT_EQ (snapshots[2].key, "modulator.ratio");
    EXPECT_EQ (snapshots[4].id, 200);
    EXPECT_EQ (snapshots[4].key, "fm.index");
    EXPECT_EQ (snapshots[4].value, 16.0f);
    for (const auto& s : snapshots)
        EXPECT_EQ (s.schemaVersion, 2);
}

TEST (Combiner_FM, MutationFreezesTheIndexAroundItsBase)
{
    auto fm = digitalAggression();
    fm->setParameter ("carrier.ratio", 4.0f);
    // Amount 0 adds no offset, so the ratio goes from 4 back to 1, the value it was constructed
    // with, and the index settles on its start value 0.
    fm->mutate (0.0f);
    EXPECT_EQ (fm->getParameterValue ("fm.index"), 0.0f);
    EXPECT_EQ (fm->getParameterValue ("carrier.ratio"), 1.0f); // children mutate too
    EXPECT_EQ (renderFrame (*fm, 1.0f), renderFrame (*fm, 1.0f));
    Combiner_FM unmodulated (sine (1.0f), sine (3.5f), 0.0f, 0.0f);
    // Before the mutation morph 1 meant index 6. Mutation sets both ends to the same value, so the
    // morph no longer changes the index.
    EXPECT_EQ (renderFrame (*fm, 1.0f), renderFrame (unmodulated, 1.0f)); // index stays 0 at every morph

    // Fifty steps that each started from the last result could drift past 3.3; drawing around the
    // fixed base keeps every one inside.
    for (int i = 0; i < 50; ++i)
    {
        fm->mutate (1.0f);
        const float index = fm->getParameterValue ("fm.index");
        ASSERT_GE (index, 0.0f);
        ASSERT_LE (index, 3.3f);
    }
}
