/*
 * Checks how a lane index, a type name and a field suffix become a parameter id, and the per-type
 * lists that pair global ids with those suffixes. Resolving a global id joins the two: its result
 * must equal the lane id made from the suffix listed for it. A second builder in the EQ schema is
 * held to the same ids. Input that doesn't fit gives an empty string or an empty list, not an
 * error.
 */
#include <gtest/gtest.h>

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivModuleType.h"
#include "core/ZuzorudivParams.h"

using namespace Orlune;

namespace
{
// Spell these exactly as the lookup expects: a name it doesn't know yields an empty list, which
// would show up only as a lower total in the binding test.
const char* const kLaneTypes[] = {"Distortion", "EQ",       "Delay", "Reverb",   "Chorus",  "Phaser",
                                  "Parallax",   "Rerarera", "Prism", "Dynamics", "OrluneEQ"};
}

TEST (ZuzorudivParams, MakeLaneParamIdFollowsTheLaneScheme)
{
    struct Case
    {
        int lane;
        const char* type;
        const char* suffix;
        const char* expected;
    };
    // The id carries a short tag, not the type name: Distortion becomes "dist" and OrluneEQ "oeq".
    // Lanes 0 and 7 are accepted, while -1 and 8 give an empty string.
    const Case cases[] = {
        {0, "Distortion", "algo", "zuzorudiv_0_dist_algo"},
        {7, "Dynamics", "sc_hpf", "zuzorudiv_7_dyn_sc_hpf"},
        {2, "OrluneEQ", "b1_q", "zuzorudiv_2_oeq_b1_q"},
        {1, "Delay", "tap_level_4", "zuzorudiv_1_delay_tap_level_4"},
        {0, "EQ", "drive", "zuzorudiv_0_eq_drive"}, // the suffix is not checked against the type
        {8, "Delay", "time", ""},
        {-1, "Delay", "time", ""},
        {0, "delay", "time", ""}, // type names are case-sensitive
        {0, "Delay ", "time", ""},
        {0, "Unknown", "time", ""},
        {0, "", "time", ""},
        {0, "Delay", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ZuzorudivParams::makeLaneParamId (c.lane, c.type, c.suffix), juce::String (c.expected))
            << c.lane << " " << c.type << " " << c.suffix;
}

TEST (ZuzorudivParams, BindingListsPerType)
{
    const auto& delay = ZuzorudivParams::getBindingsForType ("Delay");
    // Asserted rather than expected, so that a short list ends the test before the fixed indices
    // below read past its end.
    ASSERT_EQ (delay.size(), 44u);
    EXPECT_EQ (delay[0].legacyId, "DELAY_TIME");
    EXPECT_EQ (delay[12].legacyId, "DELAY_TAP_TIME_1");
    // The suffix can't be had by lower-casing the global id: TAP_TIME_1 pairs with
    // tap_time_mult_1, and TAP_FB_8 with tap_feedback_8.
    EXPECT_EQ (delay[12].suffix, "tap_time_mult_1");
    EXPECT_EQ (delay.back().legacyId, "DELAY_TAP_FB_8");
    EXPECT_EQ (delay.back().suffix, "tap_feedback_8");
    EXPECT_EQ (&delay, &ZuzorudivParams::getBindingsForType ("Delay")); // one list, never a copy

    for (const auto* other : {"Unknown", "delay", "", "OrluneEq"})
        EXPECT_TRUE (ZuzorudivParams::getBindingsForType (other).empty()) << other;

    size_t total = 0;
    for (const auto* type : kLaneTypes)
        total += ZuzorudivParams::getBindingsForType (type).size();
    // Guards the types that have no size check of their own: Delay's 44 and OrluneEQ's 56 leave 85
    // for the other nine.
    EXPECT_EQ (total, 185u);

    const auto& eq = ZuzorudivParams::getBindingsForType ("OrluneEQ");
    ASSERT_EQ (eq.size(), 56u);
    EXPECT_EQ (eq[0].legacyId, "OEQ_B1_TYPE");
    EXPECT_EQ (eq[0].suffix, "b1_type");
    EXPECT_EQ (eq[25].legacyId, "OEQ_B3_DYN_THRESH");
    EXPECT_EQ (eq[55].legacyId, "OEQ_OUTPUT");
}

TEST (ZuzorudivParams, ResolvingAGlobalIdInALane)
{
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (5, "Delay", "DELAY_TAP_FB_3"), "zuzorudiv_5_delay_tap_feedback_3");
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (0, "Reverb", "REVERB_PRE_DELAY"), "zuzorudiv_0_reverb_pre_delay");
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (3, "Dynamics", "DYN_UPDOWN_BALANCE"),
               "zuzorudiv_3_dyn_updown_balance");
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (5, "Delay", "DIST_DRIVE"), ""); // another type's field
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (5, "Unknown", "DELAY_TIME"), "");
    EXPECT_EQ (ZuzorudivParams::resolveLaneParamId (9, "Delay", "DELAY_TIME"), "");
}

TEST (ZuzorudivParams, EqSchemaBuildsTheSameLaneIds)
{
    // Runs one lane past each end, so the two builders must also agree on lanes that are out of
    // range.
    for (int lane = -1; lane <= 8; ++lane)
        for (const auto& field : OrluneEQSchema::kFields)
            EXPECT_EQ (OrluneEQSchema::makeLaneParamId (lane, field.field),
                       ZuzorudivParams::makeLaneParamId (lane, "OrluneEQ", field.field))
                << lane << " " << field.field;
}

TEST (ZuzorudivModuleType, NamesByValue)
{
    EXPECT_STREQ (Zuzorudiv::getModuleTypeName (Zuzorudiv::Distortion), "Distortion");
    EXPECT_STREQ (Zuzorudiv::getModuleTypeName (Zuzorudiv::EQ), "EQ");
    EXPECT_STREQ (Zuzorudiv::getModuleTypeName (Zuzorudiv::Dynamics), "Dynamics");
    EXPECT_STREQ (Zuzorudiv::getModuleTypeName (Zuzorudiv::OrluneEQ), "OrluneEQ");
    // Any int can be passed in, so values outside the enum must still give printable text.
    for (int outside : {-1, 12, 1000})
        EXPECT_STREQ (Zuzorudiv::getModuleTypeName (outside), "Unknown");
}
