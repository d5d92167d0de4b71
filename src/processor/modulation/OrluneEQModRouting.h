#pragma once

#include "dsp/voice/ModRoute.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ORLUNE::DSP
{
// The processor's lock-free mirror of the 32 modulation-route slots, which the audio thread's
// parameter push reads instead of 160 route parameters, together with each route's FX lane
// and the binding of routes to dynamic-EQ owners (the runtime owner of an EQ lane).
//
// Writers raise a busy count around every write and advance the cell's version after it: one
// cell at a time (a route parameter changed, a binding refreshed), or the whole bank inside a
// bank write transaction (a rebuild, a state restore). The reader (the push) takes a cell only
// when it saw no writer and the same version before and after, keeps what it took as the
// slot's last good copy, and otherwise falls back to that copy, so a route is never read half
// written.
//
// Each lane 0..7 can hold one dynamic-EQ owner: a persistent id (the "oeqInstanceId" of the
// sound state), a token that is new for every registration and the generation of the bank it
// was registered in. A route is bound (live) while its cell names the token of its lane's
// owner in the current generation. Ids once registered are remembered for the bank's life and
// never registered again.
//
// Threads: route-field writes, any thread (route parameters change on the host's thread too);
// owners, bindings, rebuilds and the persistent ids, the message thread; readRoute and
// fallbackFor, the one reader thread (the audio thread), which touches atomics only.
class OrluneEQModRouting
{
public:
    static constexpr int kNumRoutes = 32;
    static constexpr int kNumLanes = 8;

    // The route fields a route-slot parameter sets.
    enum class RouteField
    {
        source,
        destination,
        grainDestination,
        eqDestination,
        depth,
    };

    // One route as a cell holds it.
    struct RouteSnapshot
    {
        int32_t source = 0;
        int32_t destination = 0;
        int32_t grainDestination = 0;
        int32_t eqDestination = 0;
        float depth = 0.0f;
        int32_t lane = -1;           // FX lane 0..7, -1 none
        uint64_t ownerToken = 0;     // the EQ owner the route is bound to, 0 none
        uint64_t generation = 0;     // the bank generation of the last binding or rebuild
        int32_t bound = 0;           // 1 when bound to the live owner of its lane
    };

    // A slot's last good copy, as fallbackFor resolves it.
    struct ResolvedEqRoute
    {
        bool valid = false;
        bool fresh = false;
        bool fromSnapshot = false;
        bool live = false;
        RouteSnapshot route;
    };

    // A lane's owner. Message thread only.
    struct OwnerRecord
    {
        bool active = false;
        std::string persistentId;
        int32_t lane = -1;
        uint64_t ownerToken = 0;
        uint64_t generation = 0;
    };

    // What a rebuild reads from the sound state: the owner each lane's EQ module state names,
    // and each route slot's parameters and properties.
    struct PersistentOwnerSpec
    {
        bool present = false;
        std::string persistentId;
        int32_t lane = -1;
    };

    struct PersistentRouteState
    {
        int32_t source = 0;
        int32_t destination = 0;
        int32_t grainDestination = 0;
        int32_t eqDestination = 0;
        float depth = 0.0f;
        int32_t lane = -1;
        std::string persistentId;
    };

    // Opens a bank write: every cell counts as busy until finish (or the scope's end). Nests
    // with other writes. Any thread.
    class BankWriteTransaction
    {
    public:
        explicit BankWriteTransaction (OrluneEQModRouting& routing) noexcept;
        ~BankWriteTransaction() { finish(); }
        void finish() noexcept;

        BankWriteTransaction (const BankWriteTransaction&) = delete;
        BankWriteTransaction& operator= (const BankWriteTransaction&) = delete;

    private:
        OrluneEQModRouting* routing;
    };

    // Route values round to the nearest integer, halves to even; a value that is not finite
    // counts as 0.
    static int32_t roundRouteValue (float value) noexcept;

    // A route-slot parameter changed: stores one field of slot 0..31 (route ends rounded, the
    // depth as it is) as a single-cell write.
    void writeRouteField (int slot, RouteField field, float value) noexcept;

    // Re-binds one slot as a single-cell write: its owner id, EQ destination and FX lane, in
    // the current generation; bound when the id's owner sits on that lane. Returns whether it
    // is bound. Message thread.
    bool refreshRouteBinding (int slot, const std::string& persistentId, int eqDestination, int lane);

    // Replaces every route cell and every owner inside one bank write under a new generation.
    // A lane gets its spec's owner (with a new token) unless another present spec names the
    // same id or lane. Returns the new generation (0 when the counter is exhausted). Message
    // thread.
    uint64_t rebuild (const std::array<PersistentRouteState, kNumRoutes>& routes,
                      const std::array<PersistentOwnerSpec, kNumLanes>& owners);

    // Registers an owner for `lane` 0..7 in the current generation (taking the first one when
    // there is none yet). Returns its token, or 0 when the id was registered before, an owner
    // has it, the lane has an owner or a counter is exhausted. Message thread.
    uint64_t registerOwner (int lane, const std::string& persistentId);

    // Deactivates the id's owner and frees its lane; every route slot that referred to it
    // loses the id, its EQ destination and its binding. Returns the number of such slots
    // (also added to the released-route count). Message thread.
    int releaseOwner (const std::string& persistentId);

    // Moves the id's owner to the free `lane` 0..7 with its token, and re-points the routes
    // bound to it there, inside one bank write. Returns the number of re-pointed routes, or -1
    // when the id names no single owner or the lane is taken by another. An owner already on
    // the lane stays (0). Message thread.
    int moveOwnerToLane (const std::string& persistentId, int lane);

    // The one active owner with this id, or null (also for an empty id or an id two owners
    // share). Message thread.
    OwnerRecord* findOwnerByPersistentIdMutable (const std::string& persistentId);
    // Adds the id to the remembered ids (an empty or known id is ignored). Message thread.
    void rememberPersistentId (const std::string& persistentId);
    bool isPersistentIdRemembered (const std::string& persistentId) const;
    const std::string& getRoutePersistentId (int slot) const { return routePersistentIds[(size_t)slot]; }

    // Raises and lowers the bank's busy count around a multi-cell change (a state restore).
    void beginBankWrite() noexcept;
    void finishBankWrite() noexcept;
    // Raises and lowers one cell's busy count around a write that spans several steps.
    void beginCellWrite (int slot) noexcept;
    void finishCellWrite (int slot) noexcept;

    // The route of slot 0..31 for this block: the cell when it reads consistently (kept as the
    // slot's last good copy), else the last good copy while it still belongs to the current
    // generation, else an empty route (lane -1). Audio thread; never waits, never allocates.
    ModRoute readRoute (int slot) noexcept;

    // The slot's last good copy while it is still valid, or an empty, invalid result.
    ResolvedEqRoute fallbackFor (size_t slot) const noexcept;

    // The cell as it stands, and its version (tests and diagnostics). Any thread.
    RouteSnapshot peekCell (int slot) const noexcept;
    uint64_t getVersion (int slot) const noexcept { return cells[(size_t)slot].version.load(); }
    uint64_t getCurrentGeneration() const noexcept { return currentGeneration.load(); }
    uint64_t getRebuildCount() const noexcept { return rebuildCount.load(); }
    uint64_t getReleasedRouteCount() const noexcept { return releasedRouteCount.load(); }
    // Reads that fell back to a slot's last good copy (or to the empty route). Any thread.
    uint64_t getFallbackReadCount() const noexcept { return fallbackReads.load (std::memory_order_relaxed); }
    // The bank's busy count and a cell's (tests: both end at 0). Any thread.
    int32_t getBankBusy() const noexcept { return bankBusy.load(); }
    int32_t getCellBusy (int slot) const noexcept { return cells[(size_t)slot].busy.load(); }

private:
    struct RouteCell
    {
        std::atomic<int32_t> source{0};
        std::atomic<int32_t> destination{0};
        std::atomic<int32_t> grainDestination{0};
        std::atomic<int32_t> eqDestination{0};
        std::atomic<float> depth{0.0f};
        std::atomic<int32_t> lane{-1};
        std::atomic<uint64_t> ownerToken{0};
        std::atomic<uint64_t> generation{0};
        std::atomic<int32_t> bound{0};
        std::atomic<int32_t> busy{0};
        std::atomic<uint64_t> version{0};
    };

    struct LaneCell
    {
        std::atomic<uint64_t> ownerToken{0};
        std::atomic<uint64_t> generation{0};
        std::atomic<int32_t> active{0};
    };

    static RouteSnapshot load (const RouteCell& cell) noexcept;
    static void store (RouteCell& cell, const RouteSnapshot& route) noexcept;
    bool isLive (const RouteSnapshot& route) const noexcept;
    ModRoute toModRoute (const RouteSnapshot& route, bool live) const noexcept;
    static uint64_t takeNext (std::atomic<uint64_t>& counter) noexcept;
    // The token and bound flag of a route on `lane` with owner id `persistentId`.
    std::pair<uint64_t, int32_t> bindingFor (const std::string& persistentId, int lane);

    std::array<RouteCell, kNumRoutes> cells;
    std::array<LaneCell, kNumLanes> laneCells;
    std::array<RouteSnapshot, kNumRoutes> snapshots{}; // the reader's last good copies
    std::array<bool, kNumRoutes> snapshotValid{};
    std::atomic<int32_t> bankBusy{0};
    std::atomic<uint64_t> tokenCounter{0};
    std::atomic<uint64_t> generationCounter{0};
    std::atomic<uint64_t> currentGeneration{0};
    std::atomic<uint64_t> rebuildCount{0};
    std::atomic<uint64_t> releasedRouteCount{0};
    std::atomic<uint64_t> fallbackReads{0}; // written by the reader only

    // Message thread only.
    std::array<OwnerRecord, kNumLanes> owners;
    std::array<std::string, kNumRoutes> routePersistentIds;
    std::vector<std::string> rememberedIds;
};
} // namespace ORLUNE::DSP
