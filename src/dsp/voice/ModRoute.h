#pragma once

#include <cstdint>

// One modulation route as the matrix reads it. Exactly one target kind applies, in this
// order: a grain parameter of an oscillator, a band field of a bound dynamic-EQ lane, the
// depth of another route (destinations 191..222), or an ordinary destination id.
struct ModRoute
{
    // Destination ids the matrix and the route policy treat specially.
    static constexpr int kRouteDepthFirst = 191; // "Route 1 Depth"
    static constexpr int kRouteDepthLast = 222;  // "Route 32 Depth"
    static constexpr int kDestinationCount = 247;
    static constexpr int kLaneCount = 8;

    int32_t source = 0;                 // source id 0..25, 0 switches the route off
    int32_t destination = 0;            // destination id 0..246
    int32_t grainDestination = 0;       // 0 none, 1..9 oscillator 1, 10..18 oscillator 2
    int32_t eqDestination = 0;          // 0 none, 1..30 band * 5 + field + 1 of a dynamic-EQ lane
    float depth = 0.0f;                 // nominally -1..1
    int32_t lane = -1;                  // FX lane 0..7, -1 none
    const void* eqOwnerToken = nullptr; // identity of the dynamic-EQ owner binding, only tested for null
    const void* eqBankToken = nullptr;
    bool eqBound = false;

    bool isGrainRoute() const noexcept { return grainDestination >= 1 && grainDestination <= 18; }

    bool isEqRoute() const noexcept
    {
        return eqDestination >= 1 && eqDestination <= 30 && eqBound && lane >= 0 && lane < kLaneCount &&
               eqOwnerToken != nullptr && eqBankToken != nullptr;
    }

    static bool isRouteDepthDestination (int id) noexcept { return id >= kRouteDepthFirst && id <= kRouteDepthLast; }
    bool isRouteDepthRoute() const noexcept { return isRouteDepthDestination (destination); }

    bool isActive() const noexcept { return source != 0 && (isGrainRoute() || isEqRoute() || destination != 0); }
};
