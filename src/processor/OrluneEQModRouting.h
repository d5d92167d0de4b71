#pragma once

#include "dsp/voice/ModRoute.h"

#include <array>
#include <atomic>
#include <cstdint>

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
// Writes: any thread (route parameters change on the host's thread too); readRoute and
// fallbackFor: the one reader thread (the audio thread).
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

    // Re-reads one slot's binding: its EQ destination and FX lane, in the current generation.
    // Routes stay unbound until an EQ owner is registered for their lane.
    void refreshRouteBinding (int slot, int eqDestination, int lane) noexcept;

    // Replaces every route cell inside one bank write under a new generation; the lanes have
    // no EQ owners afterwards.
    void rebuild (const std::array<RouteSnapshot, kNumRoutes>& routes) noexcept;

    // Raises and lowers the bank's busy count around a multi-cell change (a state restore).
    void beginBankWrite() noexcept;
    void finishBankWrite() noexcept;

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
    uint64_t takeNewGeneration() noexcept;

    std::array<RouteCell, kNumRoutes> cells;
    std::array<LaneCell, kNumLanes> laneCells;
    std::array<RouteSnapshot, kNumRoutes> snapshots{}; // the reader's last good copies
    std::array<bool, kNumRoutes> snapshotValid{};
    std::atomic<int32_t> bankBusy{0};
    std::atomic<uint64_t> generationCounter{0};
    std::atomic<uint64_t> currentGeneration{0};
    std::atomic<uint64_t> rebuildCount{0};
};
} // namespace ORLUNE::DSP
