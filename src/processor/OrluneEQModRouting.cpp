/*
 * Passes route edits from any writer to the one reader through per-slot cells of atomics. Writers
 * go through writeRouteField, refreshRouteBinding or rebuild, and readRoute turns a cell, or the
 * copy kept from an earlier read, into a ModRoute. The bank generation ties cells, lane owners and
 * kept copies together: a rebuild changes it, and bindings and copies from before stop counting.
 * The kept copies are plain arrays that readRoute writes without a lock, which is why it must stay
 * on one thread.
 */
#include "processor/OrluneEQModRouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ORLUNE::DSP
{
OrluneEQModRouting::BankWriteTransaction::BankWriteTransaction (OrluneEQModRouting& routingToUse) noexcept
    : routing (&routingToUse)
{
    routing->beginBankWrite();
}

void OrluneEQModRouting::BankWriteTransaction::finish() noexcept
{
    // The pointer is cleared as it is used, so an early finish and the destructor together lower
    // the counts only once.
    if (routing != nullptr)
        std::exchange (routing, nullptr)->finishBankWrite();
}

int32_t OrluneEQModRouting::roundRouteValue (float value) noexcept
{
    if (!std::isfinite (value))
        return 0;
    // The limits lie inside the int32_t range, so the cast at the end can't overflow.
    const double v = std::clamp ((double)value, -2.0e9, 2.0e9);
    double rounded = std::round (v);
    // std::round takes halves away from zero, so exact halves are redone at half size: 2.5 gives 2
    // * round (1.25) = 2, and 3.5 gives 2 * round (1.75) = 4.
    if (std::abs (v - std::trunc (v)) == 0.5)
        rounded = 2.0 * std::round (v / 2.0);
    return (int32_t)rounded;
}

void OrluneEQModRouting::beginBankWrite() noexcept
{
    // These are counts, not flags, so when writers overlap, the first to finish doesn't make a
    // cell look free while another is still writing.
    bankBusy.fetch_add (1);
    for (auto& cell : cells)
        cell.busy.fetch_add (1);
}

void OrluneEQModRouting::finishBankWrite() noexcept
{
    for (auto& cell : cells)
    {
        // The version rises before busy falls. In the other order, a reader could see no writer
        // and an unchanged version around fields that had just changed.
        cell.version.fetch_add (1);
        cell.busy.fetch_sub (1);
    }
    bankBusy.fetch_sub (1);
}

void OrluneEQModRouting::writeRouteField (int slot, RouteField field, float value) noexcept
{
    if (slot < 0 || slot >= kNumRoutes)
        return;

    auto& cell = cells[(size_t)slot];
    cell.busy.fetch_add (1);
    switch (field)
    {
    case RouteField::source:
        cell.source.exchange (roundRouteValue (value));
        break;
    case RouteField::destination:
        cell.destination.exchange (roundRouteValue (value));
        break;
    case RouteField::grainDestination:
        cell.grainDestination.exchange (roundRouteValue (value));
        break;
    case RouteField::eqDestination:
        cell.eqDestination.exchange (roundRouteValue (value));
        break;
    case RouteField::depth:
        cell.depth.exchange (value);
        break;
    }
    cell.version.fetch_add (1);
    cell.busy.fetch_sub (1);
}

// Clearing the token and the bound flag drops the old binding, which belonged to the previous
// destination or lane. A lane outside 0 to 7 is stored as -1.
void OrluneEQModRouting::refreshRouteBinding (int slot, int eqDestination, int lane) noexcept
{
    if (slot < 0 || slot >= kNumRoutes)
        return;

    auto& cell = cells[(size_t)slot];
    cell.busy.fetch_add (1);
    cell.eqDestination.exchange (eqDestination);
    cell.lane.exchange (lane >= 0 && lane < kNumLanes ? lane : -1);
    cell.generation.exchange (currentGeneration.load());
    cell.ownerToken.exchange (0);
    cell.bound.exchange (0);
    cell.version.fetch_add (1);
    cell.busy.fetch_sub (1);
}

void OrluneEQModRouting::rebuild (const std::array<RouteSnapshot, kNumRoutes>& routes) noexcept
{
    // The transaction covers all the cells, the lanes and the new generation, so until it ends
    // readRoute uses its kept copies instead of a mix of old and new routes.
    BankWriteTransaction transaction (*this);
    const uint64_t generation = takeNewGeneration();
    for (size_t slot = 0; slot < cells.size(); ++slot)
    {
        auto route = routes[slot];
        route.lane = route.lane >= 0 && route.lane < kNumLanes ? route.lane : -1;
        route.generation = generation;
        // Bindings in the incoming routes are discarded, because the lane owners they would refer
        // to are cleared below.
        route.ownerToken = 0;
        route.bound = 0;
        store (cells[slot], route);
    }
    for (auto& lane : laneCells)
    {
        lane.ownerToken.store (0);
        lane.generation.store (0);
        lane.active.store (0);
    }
    // From this store on, copies kept under the old generation are refused by fallbackFor.
    currentGeneration.store (generation);
    rebuildCount.fetch_add (1);
}

ModRoute OrluneEQModRouting::readRoute (int slot) noexcept
{
    const auto index = (size_t)slot;
    auto& cell = cells[index];
    if (bankBusy.load() == 0 && cell.busy.load() == 0)
    {
        const uint64_t before = cell.version.load();
        const auto route = load (cell);
        // A write that began and ended during the load leaves busy at 0 again, and only the
        // changed version reveals it.
        if (cell.busy.load() == 0 && cell.version.load() == before)
        {
            snapshots[index] = route;
            snapshotValid[index] = true;
            return toModRoute (route, isLive (route));
        }
    }

    const auto resolved = fallbackFor (index);
    return resolved.valid ? toModRoute (resolved.route, resolved.live) : ModRoute{};
}

OrluneEQModRouting::ResolvedEqRoute OrluneEQModRouting::fallbackFor (size_t slot) const noexcept
{
    if (slot >= snapshots.size() || !snapshotValid[slot])
        return {};

    const auto& route = snapshots[slot];
    if (route.generation == 0 || route.generation != currentGeneration.load())
        return {};

    const bool live = isLive (route);
    // EQ destinations 1 to 30 need a live owner, so a copy whose owner has gone is refused; routes
    // with other destinations are still used unbound.
    if (route.eqDestination >= 1 && route.eqDestination <= 30 && !live)
        return {};

    return {true, false, true, live, route};
}

OrluneEQModRouting::RouteSnapshot OrluneEQModRouting::peekCell (int slot) const noexcept
{
    return load (cells[(size_t)slot]);
}

// The fields are loaded one by one, so the result is consistent only if the caller checks busy and
// version around it, as readRoute does.
OrluneEQModRouting::RouteSnapshot OrluneEQModRouting::load (const RouteCell& cell) noexcept
{
    return {cell.source.load(),     cell.destination.load(), cell.grainDestination.load(),
            cell.eqDestination.load(), cell.depth.load(),     cell.lane.load(),
            cell.ownerToken.load(), cell.generation.load(), cell.bound.load()};
}

void OrluneEQModRouting::store (RouteCell& cell, const RouteSnapshot& route) noexcept
{
    cell.source.store (route.source);
    cell.destination.store (route.destination);
    cell.grainDestination.store (route.grainDestination);
    cell.eqDestination.store (route.eqDestination);
    cell.depth.store (route.depth);
    cell.lane.store (route.lane);
    cell.ownerToken.store (route.ownerToken);
    cell.generation.store (route.generation);
    cell.bound.store (route.bound);
}

// A route is live only when its token and generation match those of an active lane and that
// generation is also the bank's current one. Zero means none for both, so cleared cells never
// match each other.
bool OrluneEQModRouting::isLive (const RouteSnapshot& route) const noexcept
{
    if (route.bound == 0 || route.lane < 0 || route.lane >= kNumLanes || route.ownerToken == 0 ||
        route.generation == 0 || route.generation != currentGeneration.load())
        return false;
    const auto& lane = laneCells[(size_t)route.lane];
    return lane.active.load() != 0 && lane.ownerToken.load() == route.ownerToken &&
           lane.generation.load() == route.generation;
}

ModRoute OrluneEQModRouting::toModRoute (const RouteSnapshot& route, bool live) const noexcept
{
    ModRoute r;
    r.source = route.source;
    r.destination = route.destination;
    r.grainDestination = route.grainDestination;
    r.eqDestination = route.eqDestination;
    r.depth = route.depth;
    r.lane = route.lane;
    r.eqBound = live;
    // The lane is used as an index only for a live route, where isLive has checked its range; an
    // unbound route may hold -1.
    r.eqOwnerToken = live ? &laneCells[(size_t)route.lane] : nullptr;
    r.eqBankToken = live ? this : nullptr;
    return r;
}

uint64_t OrluneEQModRouting::takeNewGeneration() noexcept
{
    uint64_t value = generationCounter.load();
    // A failed exchange reloads value, so each caller gets its own number. At the maximum the
    // counter stays put instead of wrapping to generations already used, and the 0 returned counts
    // as no generation.
    while (value != std::numeric_limits<uint64_t>::max())
        if (generationCounter.compare_exchange_weak (value, value + 1))
            return value + 1;
    return 0; // exhausted
}
} // namespace ORLUNE::DSP
