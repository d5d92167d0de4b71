/*
 * Checks which per-note locks may change a modulation route's source, destination or grain
 * destination, and which routes may modulate another route's depth. The lock tests describe locks
 * as small records, noteWith turns them into a RuntimeNote, and resolve applies that note to a
 * base route table and returns the resolved copy for comparison. The last two tests query the
 * legality functions directly, without a note.
 */
#include "dsp/voice/ModRoutePolicy.h"

#include "keyseal/TargetRegistry.h"

#include <gtest/gtest.h>

using namespace ORLUNE::KeySeal;
using Routes = std::array<ModRoute, ModMatrix::kRouteCount>;

namespace
{
// The fixed depth of 0.5 lets a test see that resolving locks leaves the depth alone. Lane -1
// means not bound to a lane, and grain 0 means no grain destination.
ModRoute route (int source, int destination, int lane = -1, int grain = 0)
{
    ModRoute r;
    r.source = source;
    r.destination = destination;
    r.lane = lane;
    r.grainDestination = grain;
    r.depth = 0.5f;
    return r;
}

// Picks which of the three target id blocks a lock falls in; each block holds one id per route.
enum class Field
{
    Source,
    Destination,
    Grain
};

struct Lock
{
    int route; // 1-based, as the user interface counts
    Field field;
    // Passed on unchecked, so a case can ask for an id past the end, such as source 26, and expect
    // it to be refused.
    int value;
};

// Builds the note in two linked parts: the list of locks, and slotOfTarget, which maps a target id
// to its index in that list. Both have to agree for a lock to be found by its target.
RuntimeNote noteWith (const std::vector<Lock>& locks)
{
    RuntimeNote note;
    for (const Lock& l : locks)
    {
        const TargetId first = l.field == Field::Source        ? ModRoutePolicy::kSourceTargetFirst
                               : l.field == Field::Destination ? ModRoutePolicy::kDestinationTargetFirst
                                                               : ModRoutePolicy::kGrainTargetFirst;
        RuntimeLock& lock = note.locks[note.lockCount];
        // Routes count from 1 here, so a destination lock on route 3 gets kDestinationTargetFirst
        // + 2.
        lock.target = (TargetId)(first + l.route - 1);
        lock.mode = LockMode::Absolute;
        lock.nativeIndex = l.value;
        // The increment comes after the read, so the slot stored is the index of the lock just
        // filled in.
        note.slotOfTarget[lock.target] = note.lockCount++;
    }
    return note;
}

Routes resolve (const Routes& base, const RuntimeNote& note)
{
    Routes out;
    ModRoutePolicy::resolveStructuralRoutes (base.data(), note, out);
    return out;
}
} // namespace

TEST (ModRoutePolicy, RouteTargetsAreTheRegistryIds)
{
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD1_SRC")->id, ModRoutePolicy::kSourceTargetFirst);
    // Route 32 sits 31 ids after route 1, the spacing that noteWith relies on when it computes a
    // target.
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD32_DST")->id, ModRoutePolicy::kDestinationTargetFirst + 31);
    EXPECT_EQ (TargetRegistry::findByPersistentId ("MOD1_GRAIN_DST")->id, ModRoutePolicy::kGrainTargetFirst);
}

TEST (ModRoutePolicy, StructuralLocksOnSingleRoutes)
{
    // The four numbers are the expected source, destination, grain and lane of route 1. A refused
    // lock leaves the base value in place. A route has either a destination or a grain
    // destination: grain lock 5 on a route to 9 gives destination 0 and grain 5, while destination
    // lock 11 on a route to grain 4 gives destination 11 and grain 0.
    const struct
    {
        const char* name;
        ModRoute base;
        std::vector<Lock> locks;
        int source, destination, grain, lane;
    } cases[] = {
        {"destination lock on an empty route", route (1, 0), {{1, Field::Destination, 8}}, 1, 8, 0, -1},
        {"lane-bound route ignores every lock",
         route (1, 134, 3),
         {{1, Field::Source, 5}, {1, Field::Destination, 8}, {1, Field::Grain, 3}},
         1,
         134,
         0,
         3},
        {"source lock to Delta Mod", route (1, 8), {{1, Field::Source, 24}}, 1, 8, 0, -1},
        {"source lock past the last source", route (1, 8), {{1, Field::Source, 26}}, 1, 8, 0, -1},
        {"source lock to Off", route (1, 8), {{1, Field::Source, 0}}, 0, 8, 0, -1},
        {"source lock to Velocity", route (1, 8), {{1, Field::Source, 13}}, 13, 8, 0, -1},
        {"destination lock to a legacy FX destination", route (1, 8), {{1, Field::Destination, 41}}, 1, 8, 0, -1},
        {"destination lock to an FX lane destination", route (1, 8), {{1, Field::Destination, 150}}, 1, 8, 0, -1},
        {"route to a global destination is not eligible", route (1, 57), {{1, Field::Destination, 8}}, 1, 57, 0, -1},
        {"grain lock wins over a destination lock",
         route (1, 9),
         {{1, Field::Destination, 8}, {1, Field::Grain, 5}},
         1,
         0,
         5,
         -1},
        {"grain lock past the last grain destination", route (1, 9), {{1, Field::Grain, 19}}, 1, 9, 0, -1},
        {"grain lock 0 keeps the destination", route (1, 0, -1, 4), {{1, Field::Grain, 0}}, 1, 0, 0, -1},
        {"grain route takes a destination lock", route (1, 0, -1, 4), {{1, Field::Destination, 11}}, 1, 11, 0, -1},
    };

    for (const auto& c : cases)
    {
        Routes base{};
        base[0] = c.base;
        const Routes out = resolve (base, noteWith (c.locks));
        EXPECT_EQ (out[0].source, c.source) << c.name;
        EXPECT_EQ (out[0].destination, c.destination) << c.name;
        EXPECT_EQ (out[0].grainDestination, c.grain) << c.name;
        EXPECT_EQ (out[0].lane, c.lane) << c.name;
        EXPECT_EQ (out[0].depth, 0.5f) << c.name;
    }
}

TEST (ModRoutePolicy, RouteDepthLocksNeedAPerVoiceTarget)
{
    const int route1Depth = ModRoute::kRouteDepthFirst;     // "Route 1 Depth"
    const int route3Depth = ModRoute::kRouteDepthFirst + 2; // "Route 3 Depth"
    // Route 3 is the one being aimed at a route depth, and route 1 is judged as it stands after
    // its own locks. A source lock to 0 on route 1 therefore also defeats the lock on route 3,
    // whereas route 1 to 57 refuses its destination lock and stays global.
    const struct
    {
        const char* name;
        ModRoute first;
        std::vector<Lock> locks;
        bool takesEffect;
    } cases[] = {
        {"route 1 to a voice destination", route (1, 8), {{3, Field::Destination, route1Depth}}, true},
        {"route 1 to a grain destination", route (5, 0, -1, 12), {{3, Field::Destination, route1Depth}}, true},
        {"route 1 stays global despite its own destination lock",
         route (1, 57),
         {{1, Field::Destination, 8}, {3, Field::Destination, route1Depth}},
         false},
        {"route 1 without source", route (0, 8), {{3, Field::Destination, route1Depth}}, false},
        {"route 1 from Delta Mod", route (24, 8), {{3, Field::Destination, route1Depth}}, false},
        {"route 1 to a global destination", route (1, 65), {{3, Field::Destination, route1Depth}}, false},
        {"route 1 switched off by the note",
         route (1, 8),
         {{1, Field::Source, 0}, {3, Field::Destination, route1Depth}},
         false},
        {"route 3 aimed at itself", route (1, 8), {{3, Field::Destination, route3Depth}}, false},
        {"routes 1 and 3 aimed at each other",
         route (1, 8),
         {{1, Field::Destination, route3Depth}, {3, Field::Destination, route1Depth}},
         false},
        {"grain lock on route 3 cancels its route-depth lock",
         route (1, 8),
         {{3, Field::Destination, route1Depth}, {3, Field::Grain, 2}},
         false},
    };

    for (const auto& c : cases)
    {
        Routes base{};
        base[0] = c.first;
        // Destination 9 is a voice destination, which makes route 3 eligible for locks in the
        // first place.
        base[2] = route (2, 9);
        const Routes out = resolve (base, noteWith (c.locks));
        // A failing case only has to miss route 1's depth; the destination is not pinned to 9,
        // because a winning grain lock clears it.
        EXPECT_EQ (out[2].destination == route1Depth, c.takesEffect) << c.name;
        EXPECT_NE (out[2].destination, route3Depth) << c.name;
    }

    // A base route-depth route aiming at a per-voice route is eligible for its own locks.
    Routes base{};
    base[0] = route (1, 8);
    base[1] = route (1, route1Depth);
    EXPECT_EQ (resolve (base, noteWith ({{2, Field::Source, 13}}))[1].source, 13);
    // Binding route 1 to a lane makes it an unusable target, so route 2 loses its own eligibility
    // and keeps source 1.
    base[0].lane = 2;
    EXPECT_EQ (resolve (base, noteWith ({{2, Field::Source, 13}}))[1].source, 1);
}

TEST (ModRoutePolicy, RouteDepthDestinationLegality)
{
    // Each entry from index 3 to 6 breaks a different rule for being a target, and index 7 stays
    // empty. The route at index n is addressed by destination kRouteDepthFirst + n, so 192 means
    // index 1.
    Routes routes{};
    routes[0] = route (1, 8);
    routes[1] = route (2, 0, -1, 12); // oscillator 2 grain
    routes[2] = route (3, 0, -1, 4);  // oscillator 1 grain
    routes[3] = route (1, ModRoute::kRouteDepthFirst);
    routes[4] = route (1, 8, 2);
    routes[5] = route (24, 8);
    routes[6] = route (1, 41);

    // The osc1 and osc2 flags matter just for targets with a grain destination: index 1 needs osc2
    // and index 2 needs osc1, while index 0 is legal with both off.
    const struct
    {
        int routeIndex, destination;
        bool osc1, osc2, legal;
    } cases[] = {
        {0, 223, true, true, false},                            // t = 32
        {0, 190, true, true, false},                            // t = -1
        {32, 191, true, true, false},                           // route index out of range
        {0, 191, true, true, false},                            // itself
        {1, 191, false, false, true},                           // voice destination
        {0, 192, true, false, false},                           // oscillator 2 grain, not legal
        {0, 192, false, true, true},                            // oscillator 2 grain, legal
        {0, 193, false, true, false},                           // oscillator 1 grain, not legal
        {0, 193, true, false, true},                            // oscillator 1 grain, legal
        {0, ModRoute::kRouteDepthFirst + 3, true, true, false}, // no chains of route-depth routes
        {0, ModRoute::kRouteDepthFirst + 4, true, true, false}, // lane-bound target
        {0, ModRoute::kRouteDepthFirst + 5, true, true, false}, // Delta Mod source
        {0, ModRoute::kRouteDepthFirst + 6, true, true, false}, // global destination
        {0, ModRoute::kRouteDepthFirst + 7, true, true, false}, // empty route
    };
    for (const auto& c : cases)
        EXPECT_EQ (ModRoutePolicy::routeDepthDestinationLegal (routes, c.routeIndex, c.destination, c.osc1, c.osc2),
                   c.legal)
            << "route " << c.routeIndex << " to " << c.destination;
}

TEST (ModRoutePolicy, VoiceLocalDestinations)
{
    int count = 0;
    for (int d = 0; d < ModRoute::kDestinationCount; ++d)
        count += ModRoutePolicy::isVoiceLocalDestination (d) ? 1 : 0;
    // The total alone would miss one id swapped for another, so the loop below also names ids that
    // must stay out, among them 0, the lane-bound 134 and 182, the first route depth 191 and the
    // last id 246.
    EXPECT_EQ (count, 40 + 39 + 9 + 8);
    for (int d : {0, 41, 57, 112, 129, 134, 183 - 1, 191, 246})
        EXPECT_FALSE (ModRoutePolicy::isVoiceLocalDestination (d)) << d;
}
