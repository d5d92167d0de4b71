/*
 * Runs change lines of the form "ID: before -> after" through the id reader and the final-value
 * reader, then checks that the id match takes only the whole id in its exact case.
 */
#include <gtest/gtest.h>

#include "intent/compiler/ParameterChangeLine.h"

using namespace orlune::intent;

TEST (ParameterChangeLine, ReadsTheIdAndTheFinalValueOfALine)
{
    struct Case
    {
        const char* line;
        const char* id;
        const char* finalValue;
    };
    // The value is what follows the first arrow, so "1 -> 2 -> 3" gives "2 -> 3". Without a colon
    // the id is empty; without an arrow the value is.
    const Case cases[] = {
        {"DELAY_MIX: 0.300000 -> 0.000000", "DELAY_MIX", "0.000000"},
        {"OSC1_LEVEL: (absent in seed) -> 0.700000", "OSC1_LEVEL", "0.700000"},
        {"  FILTER1_CUTOFF : 1 -> 2 -> 3 ", "FILTER1_CUTOFF", "2 -> 3"},
        {"no colon -> 1", "", "1"},
        {": 1 -> 2", "", "2"},
        {"A: without arrow", "A", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (changeLineParamId (c.line), c.id) << c.line;
        EXPECT_EQ (finalValueFromChange (c.line), c.finalValue) << c.line;
    }

    EXPECT_TRUE (changeStartsWithParam ("DELAY_MIX: 0.3 -> 0", "DELAY_MIX"));
    EXPECT_FALSE (changeStartsWithParam ("DELAY_MIX: 0.3 -> 0", "DELAY_MI"));
    EXPECT_FALSE (changeStartsWithParam ("DELAY_MIX_B: 0.3 -> 0", "DELAY_MIX"));
    EXPECT_FALSE (changeStartsWithParam ("delay_mix: 0.3 -> 0", "DELAY_MIX"));
}
