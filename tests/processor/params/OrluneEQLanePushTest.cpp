/*
 * Checks how OrluneEQLanePush turns raw parameter values into one OrluneEQLaneSnapshot per lane in
 * params.eqLaneSnapshots. Values are stored in the tree's raw atomics, push() converts them, and
 * the snapshots are read afterwards. On the way numbers are clamped to a range, choices rounded,
 * switches compared with 0.5, and values that are not finite skipped. The first test checks these
 * conversions case by case on lane 5; the second reuses one push object over several calls,
 * because keeping the last good value only shows across pushes.
 */
#include <gtest/gtest.h>

#include "dsp/voice/VoiceRig.h"
#include "processor/params/OrluneEQLanePush.h"

#include <functional>
#include <limits>

using Snapshot = ORLUNE::DSP::OrluneEQLaneSnapshot;

// Each lane parameter lands in its own field of its lane's snapshot, made safe on the way.
TEST (OrluneEQLanePush, ParametersFillTheLaneSnapshots)
{
    struct Case
    {
        // Bands count from 1 in the id and from 0 in the snapshot, so b2 is bands[1]; the lane
        // number counts from 0 in both.
        const char* id;
        float value;
        std::function<bool (const Snapshot&)> holds;
    };
    // Choices are rounded to the nearest index and then limited: 5.6 becomes 6 where truncation
    // would give 5, and 9.0 is held at 6. Switches include their threshold, so 0.5 is on and 0.49
    // is off. Out-of-range numbers land on the nearest limit, such as 25000 on 20000 or a gain of
    // -30 on -24.
    const Case cases[] = {
        { "zuzorudiv_5_oeq_b1_freq", 440.0f, [] (auto& s) { return s.bands[0].freq == 440.0f; } },
        { "zuzorudiv_5_oeq_b2_freq", 25000.0f, [] (auto& s) { return s.bands[1].freq == 20000.0f; } },
        { "zuzorudiv_5_oeq_b3_q", 0.01f, [] (auto& s) { return s.bands[2].q == 0.1f; } },
        { "zuzorudiv_5_oeq_b4_gain", -30.0f, [] (auto& s) { return s.bands[3].gain == -24.0f; } },
        { "zuzorudiv_5_oeq_b5_type", 5.6f, [] (auto& s) { return s.bands[4].type == 6u; } },
        { "zuzorudiv_5_oeq_b5_type", 9.0f, [] (auto& s) { return s.bands[4].type == 6u; } },
        { "zuzorudiv_5_oeq_b6_slope", 1.4f, [] (auto& s) { return s.bands[5].slope == 1u; } },
        { "zuzorudiv_5_oeq_b6_on", 0.5f, [] (auto& s) { return s.bands[5].on == 1u; } },
        { "zuzorudiv_5_oeq_b1_on", 0.49f, [] (auto& s) { return s.bands[0].on == 0u; } },
        { "zuzorudiv_5_oeq_b2_dyn_on", 1.0f, [] (auto& s) { return s.bands[1].dynOn == 1u; } },
        { "zuzorudiv_5_oeq_b6_dyn_thresh", -70.0f, [] (auto& s) { return s.bands[5].dynThresh == -60.0f; } },
        { "zuzorudiv_5_oeq_b6_dyn_amt", -0.4f, [] (auto& s) { return s.bands[5].dynAmt == -0.4f; } },
        { "zuzorudiv_5_oeq_mode", 1.6f, [] (auto& s) { return s.mode == 2u; } },
        { "zuzorudiv_5_oeq_output", 7.5f, [] (auto& s) { return s.output == 7.5f; } },
        // A value that is not finite keeps the default.
        { "zuzorudiv_5_oeq_b3_freq", std::numeric_limits<float>::quiet_NaN(), [] (auto& s) { return s.bands[2].freq == 1000.0f; } },
        { "zuzorudiv_5_oeq_output", -std::numeric_limits<float>::infinity(), [] (auto& s) { return s.output == 0.0f; } },
    };

    for (const auto& c : cases)
    {
        // Building everything anew matters for the non-finite cases: with no earlier good value in
        // the lane, the expected result is the default, 1000 for the frequency of band 3.
        orlune::test::ParameterTreeHolder holder;
        ProcessorParams params;
        OrluneEQLanePush push (holder.tree, params);
        auto* raw = holder.tree.getRawParameterValue (c.id);
        ASSERT_NE (raw, nullptr) << c.id;
        // Writing to the atomic bypasses the parameter's own range, which is how 25000, NaN or
        // infinity can get as far as the push.
        raw->store (c.value);
        push.push();
        EXPECT_TRUE (c.holds (params.eqLaneSnapshots[5])) << c.id << " = " << c.value;
    }
}

// The layout's defaults are the built-in snapshot; a value that stops being finite leaves
// the last good one, and lanes stay apart.
TEST (OrluneEQLanePush, NonFiniteValuesKeepTheLastGoodOne)
{
    orlune::test::ParameterTreeHolder holder;
    ProcessorParams params;
    OrluneEQLanePush push (holder.tree, params);
    // Nothing has been stored yet, so this push carries the layout's defaults alone.
    push.push();

    // (Frequencies and Qs pass the logarithmic range of their parameter.)
    const Snapshot builtIn;
    for (const auto& snapshot : params.eqLaneSnapshots)
    {
        for (size_t b = 0; b < (size_t) Snapshot::kNumBands; ++b)
        {
            const auto& band = snapshot.bands[b];
            const auto& expected = builtIn.bands[b];
            EXPECT_EQ (band.type, expected.type) << b;
            // Frequency and Q are compared within a few units in the last place, as the conversion
            // through a logarithmic range may round; the other fields have to match exactly.
            EXPECT_FLOAT_EQ (band.freq, expected.freq) << b;
            EXPECT_FLOAT_EQ (band.q, expected.q) << b;
            EXPECT_EQ (band.gain, expected.gain) << b;
            EXPECT_EQ (band.on, expected.on) << b;
            EXPECT_EQ (band.slope, expected.slope) << b;
            EXPECT_EQ (band.dynOn, expected.dynOn) << b;
            EXPECT_EQ (band.dynThresh, expected.dynThresh) << b;
            EXPECT_EQ (band.dynAmt, expected.dynAmt) << b;
        }
        EXPECT_EQ (snapshot.mode, builtIn.mode);
        EXPECT_EQ (snapshot.output, builtIn.output);
    }

    auto* q = holder.tree.getRawParameterValue ("zuzorudiv_2_oeq_b4_q");
    q->store (3.5f);
    // This push makes 3.5 the last good value. Without it the NaN below would have only the
    // default 1.0 to fall back on, and the two outcomes could not be told apart.
    push.push();
    q->store (std::numeric_limits<float>::quiet_NaN());
    push.push();
    EXPECT_EQ (params.eqLaneSnapshots[2].bands[3].q, 3.5f);
    // Lane 1 was never written, so the same band there still has its default.
    EXPECT_EQ (params.eqLaneSnapshots[1].bands[3].q, 1.0f);
}
