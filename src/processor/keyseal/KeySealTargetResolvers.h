#pragma once

#include "dsp/voice/ModRoute.h"
#include "keyseal/TargetContextRules.h"
#include "keyseal/TargetDefinition.h"
#include "processor/envelopes/MsegPointSets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace ORLUNE::KeySeal
{
class Controller;
} // namespace ORLUNE::KeySeal

// The processor's answers to the Key Seal controller's target questions, taken from the
// current parameter values and the oscillators' ZOZ-flux state: whether a lock on a target makes sense now (for a note: with
// that note's own structural locks applied, as the controller lists and compiles them) and
// whether a discrete value may be locked. Message thread only.
class KeySealTargetResolvers
{
public:
    // zozFluxActive: per oscillator, whether a ZOZ-flux table is active for it; a ZOZ-flux
    // lock makes sense only while the switch is on and the table active.
    // `locks` is the controller whose hooks these resolvers answer; it reads a note's locks
    // from its kept listing and compiled runtime.
    KeySealTargetResolvers (juce::AudioProcessorValueTreeState& parameters, const MsegPointSets& msegPointSets,
                            const std::array<std::atomic<bool>, 2>& zozFluxActive,
                            ORLUNE::KeySeal::Controller& locks);

    bool targetEligible (ORLUNE::KeySeal::TargetId target) const;
    bool targetEligibleForNote (ORLUNE::KeySeal::TargetId target, int note) const;
    bool discreteValueAllowed (ORLUNE::KeySeal::TargetId target, int note, int nativeIndex) const;

private:
    using Raw = const std::atomic<float>*;
    static constexpr int kRoutes = ORLUNE::KeySeal::ContextSwitches::kRouteCount;

    ORLUNE::KeySeal::ContextSwitches readSwitches() const;
    ORLUNE::KeySeal::ContextSwitches readSwitchesForNote (int note) const;

    // A route's source, destination or grain destination value under the structural route
    // policy, with the note's own locks applied to the routes and the grainfield switches.
    bool routeValueAllowed (ORLUNE::KeySeal::TargetId target, int note, int nativeIndex) const;

    // A lock on a route's depth, source, destination or grain destination for one note.
    bool routeTargetEligibleForNote (ORLUNE::KeySeal::TargetId target, int note) const;

    // The 32 routes as the parameters set them, and each route's FX lane (-1 for none).
    std::array<ModRoute, kRoutes> readBaseRoutes() const;
    std::array<int, kRoutes> readRouteLanes() const;

    // A note's routes with its structural locks applied; false when the locks do not compile.
    bool readEffectiveRoutes (int note, std::array<ModRoute, kRoutes>& routes) const;

    // The MSEG setting of an envelope mode switch needs a point set for that envelope.
    bool msegModeAllowed (int envelope) const;

    juce::AudioProcessorValueTreeState& parameters;
    ORLUNE::KeySeal::Controller& locks;
    const MsegPointSets& msegPointSets;
    const std::array<std::atomic<bool>, 2>& zozFluxActive;
    std::array<juce::Identifier, kRoutes> routeLaneProperties;
    std::array<Raw, 2> engineType{}, fluxEnable{}, grainfieldEnable{};
    std::array<Raw, 4> envelopeMode{};
    std::array<Raw, 3> msegPlayMode{};
    std::array<Raw, kRoutes> routeSource{}, routeDestination{}, routeGrainDestination{};
};
