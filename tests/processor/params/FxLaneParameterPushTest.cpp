/*
 * Checks how FxLaneParameterPush carries parameter values from the value tree into params.fxLanes.
 * Both tests build the same chain: a holder that provides the tree, a ProcessorParams as the
 * target, and a push object tied to the two. A value goes into the tree's raw atomic, push() runs,
 * and the rows are read afterwards, so the store has to come before push(). Rows are indexed by
 * lane, the delay's tap tables by tap first and lane second. The first test sets one parameter per
 * case on lane 3; the second sets one on lane 6 and reads defaults around it.
 */
#include <gtest/gtest.h>

#include "dsp/voice/VoiceRig.h"
#include "processor/params/FxLaneParameterPush.h"

#include <functional>

// Each lane parameter lands in its own row at its lane: floats as they are, choices
// truncated, switches true above 0.5.
TEST (FxLaneParameterPush, LaneParametersFillTheirRows)
{
    struct Case
    {
        // The lane number in an id counts from 0 and is the row index itself, while tap numbers
        // count from 1: tap_level_8 of lane 3 is tapLevel[7][3].
        const char* id;
        // This is the plain value in the parameter's own units, not the normalised 0..1 one,
        // because it is stored directly in the raw atomic.
        float value;
        // Each lambda has its own type, so std::function is what lets them share one array. It
        // returns the verdict instead of a value because the rows differ in type (float, int,
        // bool).
        std::function<bool (const ProcessorParams::FxLanes&)> holds;
    };
    // The floats are compared with ==, since a plain copy must keep every bit. Fractions on
    // choices and switches show the conversion: 9.7 becomes 9 where rounding would give 10, 0.6
    // switches on and 0.4 stays off.
    const Case cases[] = {
        { "zuzorudiv_3_delay_time", 437.0f, [] (auto& l) { return l.delay.time[3] == 437.0f; } },
        { "zuzorudiv_3_delay_rate_sync", 9.7f, [] (auto& l) { return l.delay.rateSync[3] == 9; } },
        { "zuzorudiv_3_delay_sync", 0.6f, [] (auto& l) { return l.delay.sync[3]; } },
        { "zuzorudiv_3_delay_ping_pong", 0.4f, [] (auto& l) { return ! l.delay.pingPong[3]; } },
        { "zuzorudiv_3_delay_character", 0.3f, [] (auto& l) { return l.delay.character[3] == 0.3f; } },
        { "zuzorudiv_3_delay_tap_level_8", 0.25f, [] (auto& l) { return l.delay.tapLevel[7][3] == 0.25f; } },
        { "zuzorudiv_3_delay_tap_feedback_1", 0.0f, [] (auto& l) { return l.delay.tapFeedback[0][3] == 0.0f; } },
        { "zuzorudiv_3_delay_tap_time_mult_2", 3.0f, [] (auto& l) { return l.delay.tapTimeMult[1][3] == 3.0f; } },
        { "zuzorudiv_3_delay_tap_pan_5", -0.5f, [] (auto& l) { return l.delay.tapPan[4][3] == -0.5f; } },
        { "zuzorudiv_3_reverb_algorithm", 2.0f, [] (auto& l) { return l.reverb.algorithm[3] == 2; } },
        { "zuzorudiv_3_reverb_pre_delay", 120.0f, [] (auto& l) { return l.reverb.preDelay[3] == 120.0f; } },
        { "zuzorudiv_3_reverb_freeze", 1.0f, [] (auto& l) { return l.reverb.freeze[3]; } },
        { "zuzorudiv_3_reverb_bypass", 1.0f, [] (auto& l) { return l.reverb.bypass[3]; } },
        { "zuzorudiv_3_reverb_low_decay", 0.9f, [] (auto& l) { return l.reverb.lowDecay[3] == 0.9f; } },
        { "zuzorudiv_3_parallax_center_lock", 0.1f, [] (auto& l) { return l.parallax.centerLock[3] == 0.1f; } },
        { "zuzorudiv_3_parallax_anchor", 250.0f, [] (auto& l) { return l.parallax.anchor[3] == 250.0f; } },
        { "zuzorudiv_3_dyn_mode", 4.0f, [] (auto& l) { return l.dyn.mode[3] == 4; } },
        { "zuzorudiv_3_dyn_auto_makeup", 0.0f, [] (auto& l) { return ! l.dyn.autoMakeup[3]; } },
        { "zuzorudiv_3_dyn_ceiling", -6.0f, [] (auto& l) { return l.dyn.ceiling[3] == -6.0f; } },
        { "zuzorudiv_3_dyn_sc_hpf", 150.0f, [] (auto& l) { return l.dyn.scHpf[3] == 150.0f; } },
        { "zuzorudiv_3_dyn_band_mode", 2.0f, [] (auto& l) { return l.dyn.bandMode[3] == 2; } },
        { "zuzorudiv_3_dyn_high_xover", 4000.0f, [] (auto& l) { return l.dyn.highXover[3] == 4000.0f; } },
        { "zuzorudiv_3_dyn_updown_balance", -0.5f, [] (auto& l) { return l.dyn.updownBalance[3] == -0.5f; } },
        { "zuzorudiv_3_dyn_quality", 2.0f, [] (auto& l) { return l.dyn.quality[3] == 2; } },
        { "zuzorudiv_3_rerarera_sync", 0.0f, [] (auto& l) { return ! l.rerarera.sync[3]; } },
        { "zuzorudiv_3_rerarera_repeat", 7.0f, [] (auto& l) { return l.rerarera.repeat[3] == 7; } },
        { "zuzorudiv_3_rerarera_slice", 180.0f, [] (auto& l) { return l.rerarera.slice[3] == 180.0f; } },
        { "zuzorudiv_3_rerarera_mix", 0.4f, [] (auto& l) { return l.rerarera.mix[3] == 0.4f; } },
        { "zuzorudiv_3_prism_focus", 900.0f, [] (auto& l) { return l.prism.focus[3] == 900.0f; } },
        { "zuzorudiv_3_prism_tilt", -6.0f, [] (auto& l) { return l.prism.tilt[3] == -6.0f; } },
        { "zuzorudiv_3_prism_mix", 0.7f, [] (auto& l) { return l.prism.mix[3] == 0.7f; } },
    };

    for (const auto& c : cases)
    {
        // A new tree and target for each case, so that no earlier case's value can satisfy a later
        // check. The push is declared last and is therefore destroyed before the tree and params
        // it was given.
        orlune::test::ParameterTreeHolder holder;
        ProcessorParams params;
        FxLaneParameterPush push (holder.tree, params);
        auto* raw = holder.tree.getRawParameterValue (c.id);
        // An id missing from the layout yields a null pointer; the assertion then ends the whole
        // test before the store below would dereference it.
        ASSERT_NE (raw, nullptr) << c.id;
        raw->store (c.value);
        push.push();
        EXPECT_TRUE (c.holds (params.fxLanes)) << c.id;
    }
}

// After one push, the written lane must hold the new value and its neighbour the default: 1500 in
// lane 6, still 250 in lane 5. The other rows were never written here, so they show the layout's
// defaults arriving through the same push.
TEST (FxLaneParameterPush, LanesKeepTheLayoutDefaultsApart)
{
    orlune::test::ParameterTreeHolder holder;
    ProcessorParams params;
    FxLaneParameterPush push (holder.tree, params);
    holder.tree.getRawParameterValue ("zuzorudiv_6_delay_time")->store (1500.0f);
    push.push();

    const auto& lanes = params.fxLanes;
    EXPECT_FLOAT_EQ (lanes.delay.time[6], 1500.0f);
    EXPECT_FLOAT_EQ (lanes.delay.time[5], 250.0f);
    // Tap 2 of lane 0. From here on the checks pick various lanes, so the defaults have to reach
    // more than the lane that was changed.
    EXPECT_FLOAT_EQ (lanes.delay.tapFeedback[1][0], 0.85f);
    EXPECT_FLOAT_EQ (lanes.reverb.width[2], 1.0f);
    EXPECT_FLOAT_EQ (lanes.parallax.width[7], 1.2f);
    EXPECT_FLOAT_EQ (lanes.parallax.precedence[0], 6.0f);
    EXPECT_FLOAT_EQ (lanes.dyn.threshold[4], -18.0f);
    EXPECT_FLOAT_EQ (lanes.dyn.ratio[4], 4.0f);
    // The default is on, which is why the first test stores 0 for this switch: the row has to
    // change for that case to pass. The same goes for the sync switch of rerarera below.
    EXPECT_TRUE (lanes.dyn.autoMakeup[4]);
    EXPECT_EQ (lanes.dyn.detector[4], 2);
    EXPECT_EQ (lanes.dyn.quality[4], 1);
    EXPECT_TRUE (lanes.rerarera.sync[4]);
    EXPECT_EQ (lanes.rerarera.repeat[4], 2);
    EXPECT_FLOAT_EQ (lanes.rerarera.swing[1], 56.0f);
    EXPECT_FLOAT_EQ (lanes.prism.focus[2], 2600.0f);
}
