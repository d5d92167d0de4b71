#pragma once

#include "keyseal/LockInfo.h"
#include "keyseal/TargetDefinition.h"

#include <array>
#include <vector>

namespace ORLUNE::KeySeal
{
// The switch positions a target's context depends on, as choice indices.
struct ContextSwitches
{
    static constexpr int kRouteCount = 32;

    std::array<int, 2> engineType{};         // per oscillator: 0 virtual analogue, 1 wavetable, 2 sample
    std::array<bool, 2> fluxEnabled{};       // ZOZ flux switched on and its table active, per oscillator
    std::array<bool, 2> grainfieldEnabled{}; // grainfield switch per oscillator
    std::array<int, 4> envelopeMode{};       // amp, filter, mod 1, mod 2: 0 "DAHDSR", 1 "MSEG"
    std::array<bool, 4> msegHasPoints{};     // the envelope's MSEG point set is not empty
    std::array<int, 3> msegPlayMode{};       // filter, mod 1, mod 2: 0 "Envelope", 1 and 2 LFO modes
    std::array<int, kRouteCount> routeSource{};
    std::array<int, kRouteCount> routeDestination{};
    std::array<int, kRouteCount> routeGrainDestination{};
};

// Decides whether a lock on a target makes sense under the given switch positions: the
// authoring check behind the controller's eligibility reads. Pure; any thread.
namespace TargetContextRules
{
bool isInContext (const TargetDefinition& definition, const ContextSwitches& switches) noexcept;

// Whether an oscillator (0 or 1) plays its grainfield: sample engine with the switch on.
bool grainfieldInEffect (const ContextSwitches& switches, int osc) noexcept;

// Lets a note's own discrete locks (envelope modes, grainfield switches, route sources
// and destinations) override the switches they lock. Locks with an index outside the
// target's range are ignored.
void applyNoteLocks (ContextSwitches& switches, const std::vector<LockInfo>& locks) noexcept;
} // namespace TargetContextRules
} // namespace ORLUNE::KeySeal
