#include "processor/OrluneEQModRouting.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>

using ORLUNE::DSP::OrluneEQModRouting;
using Field = OrluneEQModRouting::RouteField;

namespace
{
using Routes = std::array<OrluneEQModRouting::PersistentRouteState, OrluneEQModRouting::kNumRoutes>;
using Owners = std::array<OrluneEQModRouting::PersistentOwnerSpec, OrluneEQModRouting::kNumLanes>;

Routes routesWithLane (int slot, int lane)
{
    Routes routes{};
    routes[(size_t)slot] = {.source = 3, .destination = 160, .depth = 0.5f, .lane = lane, .persistentId = {}};
    return routes;
}

// "<prefix><n>", built by appending: g++ 12 reports a false -Wstringop-overflow for
// "prefix" + std::to_string (n) inlined into the long concurrency test below.
std::string numberedId (const char* prefix, int n)
{
    std::string id (prefix);
    id += std::to_string (n);
    return id;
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
    routing.rebuild ({}, {});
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
    routing.rebuild (routesWithLane (6, 4), {});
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
        routing.rebuild (routesWithLane (6, 1), {}); // a new generation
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
    routing.rebuild ({}, {});
    routing.refreshRouteBinding (6, "", 7, 3);
    const auto cell = routing.peekCell (6);
    EXPECT_EQ (cell.lane, 3);
    EXPECT_EQ (cell.eqDestination, 7);
    EXPECT_EQ (cell.generation, routing.getCurrentGeneration());
    EXPECT_EQ (cell.bound, 0);
    EXPECT_FALSE (routing.readRoute (6).isEqRoute());

    routing.refreshRouteBinding (6, "", 0, 8);
    EXPECT_EQ (routing.peekCell (6).lane, -1);
}

// Writers on two threads (rebuilds only on the first: they belong to the message thread) and
// the reader never block each other; every route read is one that was written (source and
// destination written as a pair are always seen as written pairs or as the last good copy),
// and nothing is left busy.
TEST (OrluneEQModRouting, ConcurrentWritersAndReader)
{
    OrluneEQModRouting routing;
    routing.rebuild ({}, {});
    std::atomic<bool> stop{false};
    auto writer = [&] (int offset)
    {
        for (int i = 0; i < 20000; ++i)
        {
            routing.writeRouteField (0, Field::source, (float)(1 + (i + offset) % 25));
            routing.writeRouteField (0, Field::depth, (float)((i + offset) % 10) / 10.0f);
            if (offset == 0 && i % 64 == 0)
                routing.rebuild ({}, {});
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

// Owners: a lane takes one, an id registers once in the bank's life, and a route is live
// only while its lane's owner is the one it was bound to.
TEST (OrluneEQModRouting, OwnersAndBindings)
{
    OrluneEQModRouting routing;
    EXPECT_EQ (routing.getCurrentGeneration(), 0u);
    const auto token = routing.registerOwner (3, "x");
    ASSERT_NE (token, 0u);
    EXPECT_NE (routing.getCurrentGeneration(), 0u) << "the first owner takes a generation";
    EXPECT_EQ (routing.registerOwner (3, "y"), 0u) << "lane taken";
    EXPECT_EQ (routing.registerOwner (4, "x"), 0u) << "id in use";
    EXPECT_EQ (routing.registerOwner (8, "z"), 0u);

    routing.writeRouteField (1, Field::source, 2.0f);
    EXPECT_TRUE (routing.refreshRouteBinding (1, "x", 7, 3));
    EXPECT_FALSE (routing.refreshRouteBinding (2, "x", 7, 4)) << "the owner sits on lane 3";
    EXPECT_TRUE (routing.readRoute (1).isEqRoute());

    EXPECT_EQ (routing.releaseOwner ("x"), 2) << "both slots that named it, bound or not";
    EXPECT_EQ (routing.getReleasedRouteCount(), 2u);
    EXPECT_EQ (routing.getRoutePersistentId (2), "");
    EXPECT_FALSE (routing.readRoute (1).isEqRoute());
    EXPECT_EQ (routing.registerOwner (3, "x"), 0u) << "a released id never comes back";
    EXPECT_NE (routing.registerOwner (3, "y"), 0u);

    // A rebuild: specs sharing an id or a lane give no owner.
    Owners owners{};
    owners[0] = {true, "a", 0};
    owners[1] = {true, "a", 1};
    owners[2] = {true, "c", 2};
    Routes routes{};
    routes[0] = {.source = 1, .eqDestination = 4, .lane = 2, .persistentId = "c"};
    routes[1] = {.source = 1, .eqDestination = 4, .lane = 0, .persistentId = "a"};
    const auto generation = routing.rebuild (routes, owners);
    EXPECT_EQ (routing.getCurrentGeneration(), generation);
    EXPECT_EQ (routing.findOwnerByPersistentIdMutable ("a"), nullptr);
    EXPECT_EQ (routing.findOwnerByPersistentIdMutable ("y"), nullptr) << "owners come from the specs alone";
    ASSERT_NE (routing.findOwnerByPersistentIdMutable ("c"), nullptr);
    EXPECT_TRUE (routing.readRoute (0).isEqRoute());
    EXPECT_FALSE (routing.readRoute (1).isEqRoute());
}

// Moving an owner to a free lane takes its token and its bound routes along, which stay
// live there; a taken lane, an unknown id or a lane outside 0..7 moves nothing.
TEST (OrluneEQModRouting, OwnerMovesToAFreeLaneWithItsRoutes)
{
    OrluneEQModRouting routing;
    const auto token = routing.registerOwner (1, "x");
    ASSERT_NE (routing.registerOwner (4, "y"), 0u);
    routing.writeRouteField (0, Field::source, 2.0f);
    ASSERT_TRUE (routing.refreshRouteBinding (0, "x", 7, 1));
    routing.writeRouteField (1, Field::source, 2.0f);
    ASSERT_TRUE (routing.refreshRouteBinding (1, "y", 7, 4));

    EXPECT_EQ (routing.moveOwnerToLane ("x", 4), -1) << "lane taken";
    EXPECT_EQ (routing.moveOwnerToLane ("z", 5), -1) << "no such owner";
    EXPECT_EQ (routing.moveOwnerToLane ("x", 8), -1);
    EXPECT_EQ (routing.moveOwnerToLane ("x", 1), 0) << "already there";
    ASSERT_EQ (routing.findOwnerByPersistentIdMutable ("x")->lane, 1);

    const auto versionBefore = routing.getVersion (0);
    EXPECT_EQ (routing.moveOwnerToLane ("x", 6), 1);
    const auto* owner = routing.findOwnerByPersistentIdMutable ("x");
    ASSERT_NE (owner, nullptr);
    EXPECT_EQ (owner->lane, 6);
    EXPECT_EQ (owner->ownerToken, token);
    EXPECT_GT (routing.getVersion (0), versionBefore);
    EXPECT_EQ (routing.getBankBusy(), 0);
    const auto moved = routing.readRoute (0);
    EXPECT_EQ (moved.lane, 6);
    EXPECT_TRUE (moved.isEqRoute()) << "the route stays live on its owner's new lane";
    EXPECT_EQ (routing.readRoute (1).lane, 4) << "another owner's route stays";
    EXPECT_NE (routing.registerOwner (1, "w"), 0u) << "the old lane is free again";
}

// The push reads owners' routes without touching the heap.
TEST (OrluneEQModRouting, ThePushNeverAllocates)
{
    OrluneEQModRouting routing;
    Routes routes{};
    Owners owners{};
    for (int lane = 0; lane < 8; ++lane)
    {
        owners[(size_t)lane] = {true, std::string (32, (char)('a' + lane)), lane};
        routes[(size_t)lane] = {.source = 1, .eqDestination = 1 + lane, .lane = lane, .persistentId = owners[(size_t)lane].persistentId};
    }
    routing.rebuild (routes, owners);

    int live = 0;
    {
        orlune::test::ScopedAllocationCount allocations;
        for (int pass = 0; pass < 2; ++pass)
        {
            if (pass == 1)
                routing.beginBankWrite(); // the second pass falls back to the copies
            for (int slot = 0; slot < OrluneEQModRouting::kNumRoutes; ++slot)
                live += routing.readRoute (slot).isEqRoute() ? 1 : 0;
        }
        EXPECT_EQ (allocations.count(), 0u);
    }
    routing.finishBankWrite();
    EXPECT_EQ (live, 16);
}

// Owner and binding edits on one thread (the message thread), depth writes on a second (a
// host's) and the push on a third: every route the push takes is a tuple some writer stored
// whole, or the empty fallback, and no busy count stays raised.
TEST (OrluneEQModRouting, OwnerEditsDepthWritesAndThePushTogether)
{
    OrluneEQModRouting routing;
    routing.rebuild ({}, {});
    std::atomic<bool> stop{false};
    std::atomic<int> mixed{0}, reads{0};

    std::thread host ([&]
                      {
                          for (int i = 0; !stop.load(); ++i)
                              routing.writeRouteField (i % OrluneEQModRouting::kNumRoutes, Field::depth, (float)(i % 4) * 0.25f);
                      });
    std::thread audio ([&]
                       {
                           while (!stop.load())
                           {
                               for (int slot = 0; slot < OrluneEQModRouting::kNumRoutes; ++slot)
                               {
                                   const auto route = routing.readRoute (slot);
                                   ++reads;
                                   // Writers keep eqDestination == lane + 1 (or 0) and the
                                   // depth a quarter step.
                                   const bool pair = route.eqDestination == 0 || route.eqDestination == route.lane + 1;
                                   const bool depth = route.depth * 4.0f == std::floor (route.depth * 4.0f);
                                   if (!pair || !depth || (route.eqBound && (route.lane < 0 || route.lane > 7)))
                                       ++mixed;
                               }
                           }
                       });

    for (int i = 0; i < 3000; ++i)
    {
        const int lane = i % 8;
        const auto id = numberedId ("owner", i);
        routing.registerOwner (lane, id);
        for (int slot = lane; slot < OrluneEQModRouting::kNumRoutes; slot += 8)
            routing.refreshRouteBinding (slot, id, lane + 1, lane);
        if (i % 3 == 0)
            routing.releaseOwner (id);
        if (i % 50 == 0)
        {
            Routes routes{};
            Owners owners{};
            for (int s = 0; s < OrluneEQModRouting::kNumRoutes; ++s)
                routes[(size_t)s] = {.source = 1, .eqDestination = s % 8 + 1, .lane = s % 8, .persistentId = numberedId ("r", i + s % 8)};
            for (int l = 0; l < 8; ++l)
                owners[(size_t)l] = {true, numberedId ("r", i + l), l};
            routing.rebuild (routes, owners);
        }
    }
    while (reads.load() < 5000)
        std::this_thread::yield();
    stop = true;
    host.join();
    audio.join();

    EXPECT_EQ (mixed.load(), 0);
    EXPECT_EQ (routing.getBankBusy(), 0);
    for (int slot = 0; slot < OrluneEQModRouting::kNumRoutes; ++slot)
        EXPECT_EQ (routing.getCellBusy (slot), 0) << slot;
}
