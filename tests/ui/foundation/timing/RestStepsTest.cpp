#include "ui/foundation/timing/RestSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Event
{
    double ms;
    bool feed;      // a feed at ms (before the tick there)
    bool tick;      // a tick at ms
    bool mayStep;   // expected of the tick
    bool afterFeed; // expected of the tick
};

// A picture nobody feeds steps whenever a step is due; fed on a rhythm, a step waits for the
// tick after a feed (or the patience after the last such tick); feeds that stopped are no rhythm.
TEST (RestSteps, StepsWaitForTheTickAfterAFeedOnlyWhileFeedsArrive)
{
    OrluneUI::RestSteps steps;
    const std::vector<Event> events{
        {0.0, false, true, true, false}, // never fed
        {16.0, false, true, true, false},
        {33.0, true, false, false, false}, // the first feed
        {33.4, false, true, true, true},   //   its tick
        {50.0, false, true, false, false}, //   the next waits
        {66.0, true, true, true, true},    // fed again
        {83.0, false, true, false, false},
        {100.0, false, true, false, false}, // a late feed
        {116.0, false, true, false, false},
        {136.0, false, true, true, false},  //   70 ms after the last tick after a feed
        {150.0, false, true, false, false}, //   and the patience starts again there
        {233.0, false, true, true, false},  // feeds stopped 167 ms ago: every tick may step
        {249.0, false, true, true, false},
    };
    for (const auto& e : events)
    {
        SCOPED_TRACE (e.ms);
        if (e.feed)
            steps.fed (e.ms);
        if (!e.tick)
            continue;
        const auto tick = steps.tick (e.ms);
        EXPECT_EQ (tick.mayStep, e.mayStep);
        EXPECT_EQ (tick.afterFeed, e.afterFeed);
    }
}
} // namespace
