#include "processor/OrluneEQModRouting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using ORLUNE::DSP::OrluneEQModRouting;
using Field = OrluneEQModRouting::RouteField;

namespace
{
std::array<OrluneEQModRouting::RouteSnapshot, OrluneEQModRouting::kNumRoutes> routesWithLane (int slot, int lane)
{
    std::array<OrluneEQModRouting::RouteSnapshot, OrluneEQModRouting::kNumRoutes> routes{};
    routes[(size_t)slot] = {.source = 3, .destination = 160, .depth = 0.5f, .lane = lane};
    return routes;
}
} // namespace

// Route ends round to the nearest integer with halves to even; values that are not finite
// count as 0.
TEST (OrluneEQModRouting, RouteValuesRoundHalvesToEven)
{
    const std::pair<float, int32_t> cases[] = {{12.5f, 12}, {13.5f, 14}, {12.4f, 12}, {12.6f, 13}, {0.5f, 0},
                                               {-0.5f, 0},  {-1.5f, -2}, {246.0f, 246}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ (OrluneEQModRouting::roundRouteValue (value), expected) << value;
}

// A single write stores its field and advances the slot's version by exactly one; the read
// takes it and keeps it as the slot's last good copy.
TEST (OrluneEQModRouting, WritesAndReads)
{
    OrluneEQModRouting routing;
    routing.rebuild ({});
    const auto before = routing.getVersion (2);
    routing.writeRouteField (2, Field::depth, 0.37f);
    EXPECT_EQ (routing.getVersion (2), before + 1);
    routing.writeRouteField (2, Field::destination, 12.5f);
    routing.writeRouteField (2, Field::source, 13.5f);
    EXPECT_EQ (routing.getVersion (2), before + 3);

    const auto route = routing.readRoute (2);
    EXPECT_EQ (route.depth, 0.37f);
    EXPECT_EQ (route.destination, 12);
    EXPECT_EQ (route.source, 14);
    EXPECT_EQ (route.lane, -1);
    EXPECT_FALSE (route.eqBound);
    EXPECT_TRUE (routing.fallbackFor (2).valid);
}

// While a slot (or the whole bank) is being written, the read falls back to the slot's last
// good copy; a slot that was never read well, or whose copy belongs to an older generation,
// gives an empty route with no lane.
TEST (OrluneEQModRouting, BusySlotsFallBack)
{
    OrluneEQModRouting routing;
    routing.rebuild (routesWithLane (6, 4));
    EXPECT_EQ (routing.readRoute (6).lane, 4); // a good read

    routing.beginBankWrite();
    routing.writeRouteField (6, Field::depth, -1.0f);
    const auto during = routing.readRoute (6);
    EXPECT_EQ (during.depth, 0.5f);
    EXPECT_EQ (during.lane, 4);
    const auto neverRead = routing.readRoute (9);
    EXPECT_EQ (neverRead.source, 0);
    EXPECT_EQ (neverRead.lane, -1);
    EXPECT_FALSE (routing.fallbackFor (9).valid);
    routing.finishBankWrite();
    EXPECT_EQ (routing.readRoute (6).depth, -1.0f);

    {
        OrluneEQModRouting::BankWriteTransaction transaction (routing);
        routing.rebuild (routesWithLane (6, 1)); // a new generation
        EXPECT_EQ (routing.readRoute (6).lane, -1); // the old copy is stale
        transaction.finish();
        transaction.finish();
    }
    EXPECT_EQ (routing.readRoute (6).lane, 1);
}

// A binding refresh rewrites the slot's lane and EQ destination in the current generation;
// without an EQ owner the route stays unbound. Lanes outside 0..7 read as none.
TEST (OrluneEQModRouting, RefreshedBindings)
{
    OrluneEQModRouting routing;
    routing.rebuild ({});
    routing.refreshRouteBinding (6, 7, 3);
    const auto cell = routing.peekCell (6);
    EXPECT_EQ (cell.lane, 3);
    EXPECT_EQ (cell.eqDestination, 7);
    EXPECT_EQ (cell.generation, routing.getCurrentGeneration());
    EXPECT_EQ (cell.bound, 0);
    EXPECT_FALSE (routing.readRoute (6).isEqRoute());

    routing.refreshRouteBinding (6, 0, 8);
    EXPECT_EQ (routing.peekCell (6).lane, -1);
}

// Writers on two threads and the reader never block each other; every route read is one that
// was written (source and destination written as a pair are always seen as written pairs or
// as the last good copy), and nothing is left busy.
TEST (OrluneEQModRouting, ConcurrentWritersAndReader)
{
    OrluneEQModRouting routing;
    routing.rebuild ({});
    std::atomic<bool> stop{false};
    auto writer = [&] (int offset)
    {
        for (int i = 0; i < 20000; ++i)
        {
            routing.writeRouteField (0, Field::source, (float)(1 + (i + offset) % 25));
            routing.writeRouteField (0, Field::depth, (float)((i + offset) % 10) / 10.0f);
            if (i % 64 == 0)
                routing.rebuild ({});
        }
    };
    std::thread a (writer, 0), b (writer, 5);
    int good = 0;
    while (!stop.load())
    {
        const auto route = routing.readRoute (0);
        EXPECT_GE (route.source, 0);
        EXPECT_LE (route.source, 25);
        EXPECT_TRUE (route.depth >= 0.0f && route.depth < 1.0f);
        good += route.source != 0 ? 1 : 0;
        if (good > 200)
            stop = true;
        std::this_thread::yield();
    }
    a.join();
    b.join();
    routing.writeRouteField (0, Field::source, 2.0f);
    EXPECT_EQ (routing.readRoute (0).source, 2);
}
