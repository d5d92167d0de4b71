/*
 * Applies a note's locks on route sources and destinations in two passes over the 32 routes. The
 * first judges each route by the unlocked base set and applies source, ordinary destination and
 * grain locks, but only notes down route-depth destinations. The second decides on those once the
 * sources and ordinary targets of all routes are settled, so the outcome does not depend on route
 * order. A separate check answers the route-depth question for a single route and destination.
 */
#include "dsp/voice/ModRoutePolicy.h"

namespace ORLUNE::KeySeal::ModRoutePolicy
{
namespace
{
constexpr int kNoPending = -1;
constexpr int kDeltaModSource = 24;
constexpr int kSourceIdCount = 26;
constexpr int kMaxGrainDestination = 18;

bool isGrainDestination (int grain) noexcept
{
    return grain >= 1 && grain <= kMaxGrainDestination;
}

// A route a per-note route-depth route may aim at: usable source and a per-voice target.
bool isPerVoiceTarget (const ModRoute& r) noexcept
{
    return isUsableSource (r.source) && (isGrainDestination (r.grainDestination) ||
                                         (r.grainDestination == 0 && isVoiceLocalDestination (r.destination)));
}

// Lets empty and per-voice routes through, and a depth route only when it aims at another
// per-voice route without a lane. The route's own source is not tested, so a source lock can bring
// a route with source 0 to life.
bool isEligible (const std::array<ModRoute, ModMatrix::kRouteCount>& snapshot, size_t i) noexcept
{
    const ModRoute& r = snapshot[i];
    if (r.lane >= 0)
        return false;
    if (r.grainDestination != 0)
        return isGrainDestination (r.grainDestination);
    if (r.destination == 0 || isVoiceLocalDestination (r.destination))
        return true;
    if (!r.isRouteDepthRoute())
        return false;

    const auto t = (size_t)(r.destination - ModRoute::kRouteDepthFirst);
    return t != i && snapshot[t].lane < 0 && isPerVoiceTarget (snapshot[t]);
}

const RuntimeLock* lockOf (const RuntimeNote& note, TargetId first, size_t routeIndex) noexcept
{
    // Route index 4 has its source lock at 204, its destination lock at 236 and its grain lock at
    // 268.
    return note.lockFor ((TargetId)(first + routeIndex));
}
} // namespace

bool isVoiceLocalDestination (int d) noexcept
{
    return (d >= 1 && d <= 40) || (d >= 73 && d <= 111) || (d >= 120 && d <= 128) || (d >= 183 && d <= 190);
}

bool isUsableSource (int source) noexcept
{
    return source >= 1 && source < kSourceIdCount && source != kDeltaModSource;
}

void resolveStructuralRoutes (const ModRoute* baseRoutes, const RuntimeNote& note,
                              std::array<ModRoute, ModMatrix::kRouteCount>& out) noexcept
{
    // Copied before out is written, so baseRoutes may point into out.
    std::array<ModRoute, ModMatrix::kRouteCount> snapshot;
    std::copy (baseRoutes, baseRoutes + ModMatrix::kRouteCount, snapshot.begin());
    out = snapshot;

    std::array<int, ModMatrix::kRouteCount> pending;
    pending.fill (kNoPending);

    for (size_t i = 0; i < out.size(); ++i)
    {
        if (!isEligible (snapshot, i))
            continue;
        ModRoute& r = out[i];

        // A lock to source 0 is accepted and switches the route off.
        if (const auto* lock = lockOf (note, kSourceTargetFirst, i))
            if (lock->nativeIndex < kSourceIdCount && lock->nativeIndex != kDeltaModSource)
                r.source = lock->nativeIndex;

        if (const auto* lock = lockOf (note, kDestinationTargetFirst, i))
        {
            const int v = lock->nativeIndex;
            if (v == 0 || isVoiceLocalDestination (v))
            {
                r.destination = v;
                // Cleared because the matrix would otherwise prefer the grain destination over the
                // new one.
                r.grainDestination = 0;
                r.lane = -1;
            }
            else if (ModRoute::isRouteDepthDestination (v))
            {
                // Deferred because the lock of a later route may still change the target. If the
                // second pass refuses it, the route keeps the destination it has.
                pending[i] = v;
            }
        }

        if (const auto* lock = lockOf (note, kGrainTargetFirst, i))
        {
            const int v = lock->nativeIndex;
            if (v <= kMaxGrainDestination)
            {
                // Grain 0 clears only the grain destination; a destination set above or a pending
                // depth lock stays in force.
                r.grainDestination = v;
                if (v != 0)
                {
                    r.destination = 0;
                    r.lane = -1;
                    pending[i] = kNoPending; // a grain lock wins over a destination lock
                }
            }
        }
    }

    for (size_t j = 0; j < out.size(); ++j)
    {
        if (pending[j] == kNoPending)
            continue;
        const auto t = (size_t)(pending[j] - ModRoute::kRouteDepthFirst);
        const ModRoute& target = out[t];
        const bool perVoice = isUsableSource (target.source) && (isGrainDestination (target.grainDestination) ||
                                                                 isVoiceLocalDestination (target.destination));
        // Pending marks are not cleared in this loop, so a target that has one is refused whatever
        // the order: with route index 2 aimed at 4 and 4 aimed at 6, only 4 can be accepted.
        if (t == j || pending[t] != kNoPending || !perVoice)
            continue;

        out[j].destination = pending[j];
        out[j].grainDestination = 0;
        out[j].lane = -1;
    }
}

bool routeDepthDestinationLegal (const std::array<ModRoute, ModMatrix::kRouteCount>& routes, int routeIndex,
                                 int destinationId, bool osc1GrainLegal, bool osc2GrainLegal) noexcept
{
    const int t = destinationId - ModRoute::kRouteDepthFirst;
    if (t < 0 || t >= ModMatrix::kRouteCount || routeIndex < 0 || routeIndex >= ModMatrix::kRouteCount ||
        t == routeIndex)
        return false;

    const ModRoute& target = routes[(size_t)t];
    if (!isUsableSource (target.source) || target.lane >= 0)
        return false;

    // A nonzero grain destination decides alone; the ordinary destination is then not looked at.
    if (target.grainDestination != 0)
    {
        if (target.grainDestination >= 1 && target.grainDestination <= 9)
            return osc1GrainLegal;
        if (target.grainDestination >= 10 && target.grainDestination <= kMaxGrainDestination)
            return osc2GrainLegal;
        return false;
    }
    return isVoiceLocalDestination (target.destination);
}
} // namespace ORLUNE::KeySeal::ModRoutePolicy
