#pragma once

#include "dsp/voice/ModMatrix.h"
#include "keyseal/Runtime.h"

#include <array>

// Which structural Key Seal locks (a route's source, destination or grain destination) take
// effect for a note. Per-note re-routing stays inside the voice: only routes that already
// address a per-voice destination may be re-routed, only to per-voice destinations, and a route
// may become a route-depth route only for a per-voice route with a usable source.
//
// Pure functions; any thread. They allocate nothing.
namespace ORLUNE::KeySeal::ModRoutePolicy
{
// Lock targets of route n (index n - 1) are these plus the route index.
inline constexpr TargetId kSourceTargetFirst = 200;      // MOD1_SRC
inline constexpr TargetId kDestinationTargetFirst = 232; // MOD1_DST
inline constexpr TargetId kGrainTargetFirst = 264;       // MOD1_GRAIN_DST

// Destinations a voice owns: pitch, oscillators, filters, mix, unison and wavetable, envelope
// and multi-segment timing, Delta, FM and sync, sample parameters.
bool isVoiceLocalDestination (int destination) noexcept;
// Source ids a per-note route-depth route may rely on: 1..25 except "Delta Mod".
bool isUsableSource (int source) noexcept;

// Writes a note's effective routes: the 32 base routes with the note's eligible structural
// locks applied. Depths are left alone.
void resolveStructuralRoutes (const ModRoute* baseRoutes, const RuntimeNote& note,
                              std::array<ModRoute, ModMatrix::kRouteCount>& out) noexcept;

// May route routeIndex take the route-depth destination destinationId? The oscillator flags
// tell whether each oscillator's grain destinations are live.
bool routeDepthDestinationLegal (const std::array<ModRoute, ModMatrix::kRouteCount>& routes, int routeIndex,
                                 int destinationId, bool osc1GrainLegal, bool osc2GrainLegal) noexcept;
} // namespace ORLUNE::KeySeal::ModRoutePolicy
