/*
 * Holds the route slots and the EQ owners of the lanes in atomic cells, so that readRoute can read
 * a route without locking while another thread changes it. A writer raises a cell's busy count,
 * changes the fields, then raises the version and lowers the count; a reader keeps its copy only
 * if it saw no writer and an unchanged version, and otherwise uses its last good snapshot. An EQ
 * route is live while its token and generation match those in its lane's cell. The owner records
 * and ID lists have no such protection, so the caller must run the writing calls one at a time.
 */
#include "processor/modulation/OrluneEQModRouting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace ORLUNE::DSP
{
OrluneEQModRouting::BankWriteTransaction::BankWriteTransaction (OrluneEQModRouting& routingToUse) noexcept
    : routing (&routingToUse)
{
    routing->beginBankWrite();
}

// The pointer is emptied as the write is closed, so a second call does nothing and the busy counts
// fall once only.
void OrluneEQModRouting::BankWriteTransaction::finish() noexcept
{
    if (routing != nullptr)
        std::exchange (routing, nullptr)->finishBankWrite();
}

int32_t OrluneEQModRouting::roundRouteValue (float value) noexcept
{
    if (!std::isfinite (value))
        return 0;
    const double v = std::clamp ((double)value, -2.0e9, 2.0e9);
    double rounded = std::round (v);
    if (std::abs (v - std::trunc (v)) == 0.5)
        rounded = 2.0 * std::round (v / 2.0);
    return (int32_t)rounded;
}

// Busy is a count, not a flag: a single-cell write inside a bank write takes it from 1 to 2 and
// back to 1, so readers stay out until the outer write ends.
void OrluneEQModRouting::beginBankWrite() noexcept
{
    bankBusy.fetch_add (1);
    for (auto& cell : cells)
        cell.busy.fetch_add (1);
}

void OrluneEQModRouting::finishBankWrite() noexcept
{
    for (auto& cell : cells)
    {
        // The version must rise before busy falls. The other way round, a reader could find the
        // cell idle with its old version and accept a half-changed copy.
        cell.version.fetch_add (1);
        cell.busy.fetch_sub (1);
    }
    bankBusy.fetch_sub (1);
}

// Changes one field and leaves the binding alone: after a new EQ destination, token and bound flag
// are still those of the last refreshRouteBinding or rebuild.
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

// Pairs with finishCellWrite on the same slot. Both ignore an index outside the bank, so the count
// stays balanced.
void OrluneEQModRouting::beginCellWrite (int slot) noexcept
{
    if (slot >= 0 && slot < kNumRoutes)
        cells[(size_t)slot].busy.fetch_add (1);
}

void OrluneEQModRouting::finishCellWrite (int slot) noexcept
{
    if (slot < 0 || slot >= kNumRoutes)
        return;
    cells[(size_t)slot].version.fetch_add (1);
    cells[(size_t)slot].busy.fetch_sub (1);
}

// Gives the owner's token and 1, or two zeros if the ID has no single owner or that owner sits on
// another lane. Lane -1 never binds, since owners are only placed on real lanes.
std::pair<uint64_t, int32_t> OrluneEQModRouting::bindingFor (const std::string& persistentId, int lane)
{
    const auto* owner = findOwnerByPersistentIdMutable (persistentId);
    if (owner != nullptr && owner->lane == lane)
        return {owner->ownerToken, 1};
    return {0, 0};
}

bool OrluneEQModRouting::refreshRouteBinding (int slot, const std::string& persistentId, int eqDestination, int lane)
{
    if (slot < 0 || slot >= kNumRoutes)
        return false;

    const int routeLane = lane >= 0 && lane < kNumLanes ? lane : -1;
    // Kept even when nothing binds, because releaseOwner finds a route by this ID and not by its
    // token.
    routePersistentIds[(size_t)slot] = persistentId;
    const auto [token, bound] = bindingFor (persistentId, routeLane);

    auto& cell = cells[(size_t)slot];
    beginCellWrite (slot);
    cell.eqDestination.exchange (eqDestination);
    cell.lane.exchange (routeLane);
    // An unbound route gets the current generation too; without it, fallbackFor would refuse the
    // slot's snapshot.
    cell.generation.exchange (currentGeneration.load());
    cell.ownerToken.exchange (token);
    cell.bound.exchange (bound);
    finishCellWrite (slot);
    return bound == 1;
}

// Replaces owners, routes and lane cells in one bank write under a new generation. Tokens are new
// as well, so no earlier binding stays live.
uint64_t OrluneEQModRouting::rebuild (const std::array<PersistentRouteState, kNumRoutes>& routes,
                                      const std::array<PersistentOwnerSpec, kNumLanes>& specs)
{
    BankWriteTransaction transaction (*this);
    const uint64_t generation = takeNext (generationCounter);

    // A spec that shares its id or its lane with another present spec gives no owner.
    std::array<OwnerRecord, kNumLanes> newOwners;
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const auto& spec = specs[i];
        if (!spec.present || spec.persistentId.empty() || spec.lane < 0 || spec.lane >= kNumLanes)
            continue;
        bool shared = false;
        // All specs in a clash lose: "a" on lanes 2 and 5 gives neither an owner. A present spec
        // with an empty ID gets no owner itself, but still blocks another one on its lane.
        for (size_t j = 0; j < specs.size() && !shared; ++j)
            shared = j != i && specs[j].present && (specs[j].persistentId == spec.persistentId || specs[j].lane == spec.lane);
        if (shared)
            continue;

        newOwners[(size_t)spec.lane] = {true, spec.persistentId, spec.lane, takeNext (tokenCounter), generation};
        rememberPersistentId (spec.persistentId);
    }
    // Must come before the loop over the cells, where bindingFor searches these owners.
    owners = std::move (newOwners);

    for (size_t slot = 0; slot < cells.size(); ++slot)
    {
        const auto& state = routes[slot];
        routePersistentIds[slot] = state.persistentId;
        RouteSnapshot route{state.source, state.destination, state.grainDestination, state.eqDestination, state.depth,
                            state.lane >= 0 && state.lane < kNumLanes ? state.lane : -1};
        route.generation = generation;
        std::tie (route.ownerToken, route.bound) = bindingFor (state.persistentId, route.lane);
        store (cells[slot], route);
    }
    for (size_t lane = 0; lane < laneCells.size(); ++lane)
    {
        const auto& owner = owners[lane];
        laneCells[lane].ownerToken.store (owner.active ? owner.ownerToken : 0);
        laneCells[lane].generation.store (owner.active ? generation : 0);
        laneCells[lane].active.store (owner.active ? 1 : 0);
    }
    // Comes after all cells are filled. Until then fallbackFor can go on serving snapshots of the
    // old generation; from here on it refuses them.
    currentGeneration.store (generation);
    rebuildCount.fetch_add (1);
    return generation;
}

// Returns the new owner's token, or 0 when refused. An ID that ever had an owner here is refused
// even after its release. Routes that already name the ID are not bound by this call; each needs
// refreshRouteBinding.
uint64_t OrluneEQModRouting::registerOwner (int lane, const std::string& persistentId)
{
    if (lane < 0 || lane >= kNumLanes || persistentId.empty() || isPersistentIdRemembered (persistentId))
        return 0;
    for (const auto& owner : owners)
        if (owner.active && owner.persistentId == persistentId)
            return 0;
    auto& record = owners[(size_t)lane];
    if (record.active)
        return 0;

    BankWriteTransaction transaction (*this);
    // Before any rebuild the generation is 0, which isLive treats as unbound, so the first owner
    // starts one.
    if (currentGeneration.load() == 0)
        currentGeneration.store (takeNext (generationCounter));
    record = {true, persistentId, lane, takeNext (tokenCounter), currentGeneration.load()};
    // takeNext gives 0 once its counter is used up; the record is then emptied, which leaves the
    // lane free and the ID unremembered.
    if (record.ownerToken == 0 || record.generation == 0)
    {
        record = {};
        return 0;
    }

    rememberPersistentId (persistentId);
    auto& laneCell = laneCells[(size_t)lane];
    laneCell.ownerToken.store (record.ownerToken);
    laneCell.generation.store (record.generation);
    laneCell.active.store (1);
    return record.ownerToken;
}

int OrluneEQModRouting::releaseOwner (const std::string& persistentId)
{
    auto* owner = findOwnerByPersistentIdMutable (persistentId);
    if (owner == nullptr)
        return 0;

    BankWriteTransaction transaction (*this);
    // Read before the record is emptied, as the lane cell still has to be found.
    const int lane = owner->lane;
    *owner = {};
    if (lane >= 0 && lane < kNumLanes)
    {
        laneCells[(size_t)lane].active.store (0);
        laneCells[(size_t)lane].ownerToken.store (0);
        laneCells[(size_t)lane].generation.store (0);
    }

    int released = 0;
    for (size_t slot = 0; slot < cells.size(); ++slot)
    {
        // Matches by ID, so routes that name the owner without being bound to it are released and
        // counted too. Source, other destinations and depth stay as they are.
        if (routePersistentIds[slot] != persistentId)
            continue;
        routePersistentIds[slot].clear();
        cells[slot].eqDestination.store (0);
        cells[slot].ownerToken.store (0);
        cells[slot].bound.store (0);
        ++released;
    }
    releasedRouteCount.fetch_add ((uint64_t)released);
    return released;
}

// Returns the number of bound routes moved, 0 if the owner is already on that lane, or -1 if the
// ID has no owner or the lane is invalid or taken.
int OrluneEQModRouting::moveOwnerToLane (const std::string& persistentId, int lane)
{
    auto* owner = findOwnerByPersistentIdMutable (persistentId);
    if (owner == nullptr || lane < 0 || lane >= kNumLanes)
        return -1;
    const int oldLane = owner->lane;
    if (oldLane == lane)
        return 0;
    auto& target = owners[(size_t)lane];
    if (target.active)
        return -1;

    BankWriteTransaction transaction (*this);
    // Token and generation travel with the owner. If token 9 moves from lane 1 to 4, its routes
    // need only lane 4 written to match the lane cell again.
    target = *owner;
    target.lane = lane;
    *owner = {};
    if (oldLane >= 0 && oldLane < kNumLanes)
    {
        auto& oldCell = laneCells[(size_t)oldLane];
        oldCell.active.store (0);
        oldCell.ownerToken.store (0);
        oldCell.generation.store (0);
    }
    auto& newCell = laneCells[(size_t)lane];
    newCell.ownerToken.store (target.ownerToken);
    newCell.generation.store (target.generation);
    newCell.active.store (1);

    int moved = 0;
    for (auto& cell : cells)
        if (cell.ownerToken.load() == target.ownerToken && cell.bound.load() != 0)
        {
            cell.lane.store (lane);
            ++moved;
        }
    return moved;
}

OrluneEQModRouting::OwnerRecord* OrluneEQModRouting::findOwnerByPersistentIdMutable (const std::string& persistentId)
{
    if (persistentId.empty())
        return nullptr;
    OwnerRecord* found = nullptr;
    for (auto& owner : owners)
    {
        if (!owner.active || owner.persistentId != persistentId)
            continue;
        if (found != nullptr)
            return nullptr; // an id two owners share binds nothing
        found = &owner;
    }
    return found;
}

void OrluneEQModRouting::rememberPersistentId (const std::string& persistentId)
{
    if (!persistentId.empty() && !isPersistentIdRemembered (persistentId))
        rememberedIds.push_back (persistentId);
}

bool OrluneEQModRouting::isPersistentIdRemembered (const std::string& persistentId) const
{
    return std::find (rememberedIds.begin(), rememberedIds.end(), persistentId) != rememberedIds.end();
}

// Never waits for a writer. If the version is 12 before the copy and 13 after it, the copy is
// dropped and the last good snapshot answers; with no usable snapshot the result is a default
// ModRoute. `slot` must lie within the bank.
ModRoute OrluneEQModRouting::readRoute (int slot) noexcept
{
    const auto index = (size_t)slot;
    auto& cell = cells[index];
    if (bankBusy.load() == 0 && cell.busy.load() == 0)
    {
        const uint64_t before = cell.version.load();
        const auto route = load (cell);
        if (cell.busy.load() == 0 && cell.version.load() == before)
        {
            snapshots[index] = route;
            snapshotValid[index] = true;
            return toModRoute (route, isLive (route));
        }
    }

    // A separate load and store count correctly only while a single thread calls readRoute, which
    // the plain snapshots need as well.
    fallbackReads.store (fallbackReads.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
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

    // Judged afresh, since the owner may have left or moved after the snapshot was taken. A
    // snapshot with an EQ destination of 1..30 that is no longer live is dropped whole; one with 0
    // needs no owner.
    const bool live = isLive (route);
    if (route.eqDestination >= 1 && route.eqDestination <= 30 && !live)
        return {};

    return {true, false, true, live, route};
}

// Reads without the busy and version test, so a copy taken during a write can mix old and new
// fields.
OrluneEQModRouting::RouteSnapshot OrluneEQModRouting::peekCell (int slot) const noexcept
{
    return load (cells[(size_t)slot]);
}

OrluneEQModRouting::RouteSnapshot OrluneEQModRouting::load (const RouteCell& cell) noexcept
{
    return {cell.source.load(),     cell.destination.load(), cell.grainDestination.load(),
            cell.eqDestination.load(), cell.depth.load(),     cell.lane.load(),
            cell.ownerToken.load(), cell.generation.load(), cell.bound.load()};
}

// Leaves busy and version alone, so it belongs inside a bank write, as in rebuild.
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

// The lane range is tested first because the lane is then used as an index. A route with token 9
// on a lane whose cell now holds 12 is not live, even though its bound flag is still 1.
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
    // Points at the lane's cell and doesn't copy the token, so this object must outlive the
    // ModRoute. Only a live route is sure to have a lane that can be indexed.
    r.eqOwnerToken = live ? &laneCells[(size_t)route.lane] : nullptr;
    r.eqBankToken = live ? this : nullptr;
    return r;
}

// A counter at 41 becomes 42 and 42 is returned. When another thread gets in first, the failed
// exchange reloads `value` and the loop tries again. At the maximum it stops rather than wrapping,
// so 0 can keep meaning "none".
uint64_t OrluneEQModRouting::takeNext (std::atomic<uint64_t>& counter) noexcept
{
    uint64_t value = counter.load();
    while (value != std::numeric_limits<uint64_t>::max())
        if (counter.compare_exchange_weak (value, value + 1))
            return value + 1;
    return 0; // exhausted
}
} // namespace ORLUNE::DSP
