/*
 * Decides whether a lock target makes sense and whether a discrete value may be locked, by taking
 * a fresh snapshot of the parameters for each question. The constructor looks the parameter
 * pointers up once, and the read functions turn them into switches and routes. Questions about a
 * note lay that note's locks, fetched from the controller, over the snapshot. Route targets take a
 * path of their own, because a route can modulate another route's depth and so has to be judged
 * together with it.
 */
#include "processor/keyseal/KeySealTargetResolvers.h"

#include "core/ParamIDs.h"
#include "dsp/voice/ModRoutePolicy.h"
#include "keyseal/Controller.h"
#include "keyseal/Runtime.h"

namespace
{
using namespace ORLUNE::KeySeal;

// A choice or switch parameter as its index; a missing parameter reads as index 0.
int indexOf (const std::atomic<float>* raw) noexcept
{
    // Raw values are floats, so rounding keeps a choice stored as 2.9999 at index 3 rather than
    // truncating it to 2.
    return raw != nullptr ? juce::roundToInt (raw->load()) : 0;
}
} // namespace

KeySealTargetResolvers::KeySealTargetResolvers (juce::AudioProcessorValueTreeState& parametersToUse,
                                                const MsegPointSets& msegPointSetsToUse,
                                                const std::array<std::atomic<bool>, 2>& zozFluxActiveFlags,
                                                Controller& lockSource)
    : parameters (parametersToUse)
    , locks (lockSource)
    , msegPointSets (msegPointSetsToUse)
    , zozFluxActive (zozFluxActiveFlags)
{
    // Looks up the live value, which the parameter tree owns; an unknown ID gives null, which
    // indexOf reads as 0.
    const auto raw = [this] (const juce::String& id) -> Raw { return parameters.getRawParameterValue (id); };

    engineType = {raw (ParamIDs::OSC1_ENGINE_TYPE), raw (ParamIDs::OSC2_ENGINE_TYPE)};
    fluxEnable = {raw ("OSC1_DNAFLUX_ENABLE"), raw ("OSC2_DNAFLUX_ENABLE")};
    grainfieldEnable = {raw ("OSC1_GRAINFIELD_ENABLE"), raw ("OSC2_GRAINFIELD_ENABLE")};
    envelopeMode = {raw ("AMP_MODE_SWITCH"), raw ("FILTER_MODE_SWITCH"), raw (ParamIDs::MOD1_MODE_SWITCH),
                    raw (ParamIDs::MOD2_MODE_SWITCH)};
    // The amp envelope has no entry here, so indices are shifted by one against envelopeMode: the
    // filter is 0 here but 1 there.
    msegPlayMode = {raw ("FILTER_MSEG_PLAY_MODE"), raw (ParamIDs::MOD1_MSEG_PLAY_MODE),
                    raw (ParamIDs::MOD2_MSEG_PLAY_MODE)};

    // Arrays count from 0 and names from 1, so index 0 holds MOD1_SRC. The lane name is a property
    // of the state tree, not a parameter, so only its identifier is kept.
    for (int i = 0; i < kRoutes; ++i)
    {
        const auto n = "MOD" + juce::String (i + 1);
        routeSource[(std::size_t)i] = raw (n + "_SRC");
        routeDestination[(std::size_t)i] = raw (n + "_DST");
        routeGrainDestination[(std::size_t)i] = raw (n + "_GRAIN_DST");
        routeLaneProperties[(std::size_t)i] = n + "_LANE";
    }
}

ContextSwitches KeySealTargetResolvers::readSwitches() const
{
    ContextSwitches s;
    for (std::size_t osc = 0; osc < 2; ++osc)
    {
        s.engineType[osc] = indexOf (engineType[osc]);
        s.fluxEnabled[osc] = indexOf (fluxEnable[osc]) != 0 && zozFluxActive[osc].load();
        s.grainfieldEnabled[osc] = indexOf (grainfieldEnable[osc]) != 0;
    }

    for (std::size_t e = 0; e < envelopeMode.size(); ++e)
    {
        s.envelopeMode[e] = indexOf (envelopeMode[e]);
        s.msegHasPoints[e] = msegModeAllowed ((int)e);
    }

    for (std::size_t e = 0; e < msegPlayMode.size(); ++e)
        s.msegPlayMode[e] = indexOf (msegPlayMode[e]);

    for (std::size_t r = 0; r < (std::size_t)kRoutes; ++r)
    {
        s.routeSource[r] = indexOf (routeSource[r]);
        s.routeDestination[r] = indexOf (routeDestination[r]);
        s.routeGrainDestination[r] = indexOf (routeGrainDestination[r]);
    }

    return s;
}

ContextSwitches KeySealTargetResolvers::readSwitchesForNote (int note) const
{
    auto switches = readSwitches();
    // The locks go on last so that they override the switch values the parameters set.
    TargetContextRules::applyNoteLocks (switches, locks.listLocks (note));
    return switches;
}

bool KeySealTargetResolvers::targetEligible (TargetId target) const
{
    return TargetContextRules::isInContext (TargetRegistry::definitionFor (target), readSwitches());
}

bool KeySealTargetResolvers::targetEligibleForNote (TargetId target, int note) const
{
    using namespace KnownTargets;

    if (note < 0 || note >= kNoteCount)
        return false;

    // Sources, destinations and grain destinations form three consecutive blocks of routeCount
    // targets, hence the factor 3.
    const bool routeDepth = target >= firstRouteDepth && target < firstRouteDepth + routeCount;
    const bool routeSwitch = target >= firstRouteSource && target < firstRouteSource + 3 * routeCount;
    if (routeDepth || routeSwitch)
        return routeTargetEligibleForNote (target, note);

    return TargetContextRules::isInContext (TargetRegistry::definitionFor (target), readSwitchesForNote (note));
}

bool KeySealTargetResolvers::discreteValueAllowed (TargetId target, int note, int nativeIndex) const
{
    using namespace KnownTargets;

    // Route sources, destinations and grain destinations follow each other from MOD1_SRC.
    if (target >= firstRouteSource && target < firstRouteSource + 3 * routeCount)
        return routeValueAllowed (target, note, nativeIndex);

    // Index 1 is the MSEG setting; the other settings of the switch need no points and fall
    // through to true.
    if (target >= firstEnvelopeMode && target < firstEnvelopeMode + envelopeCount && nativeIndex == 1)
        return msegModeAllowed (target - firstEnvelopeMode);

    return true;
}

bool KeySealTargetResolvers::routeValueAllowed (TargetId target, int note, int value) const
{
    using namespace KnownTargets;
    namespace Policy = ModRoutePolicy;

    // The block tells the kind and the remainder the route: with 32 routes, offset 70 is at least
    // 64, so it is a grain destination, and 70 % 32 gives route index 6.
    const auto offset = target - firstRouteSource;
    const auto route = offset % routeCount;

    if (offset < routeCount) // a source: off, or any usable source
        return value == 0 || Policy::isUsableSource (value);

    // A note out of range is clamped here, not refused: -1 is answered as note 0.
    const auto switches = readSwitchesForNote (juce::jlimit (0, kNoteCount - 1, note));
    const bool osc1Grain = TargetContextRules::grainfieldInEffect (switches, 0);
    const bool osc2Grain = TargetContextRules::grainfieldInEffect (switches, 1);

    // Each range depends on its own oscillator's grainfield: 12 needs the second one in effect,
    // and 19 is refused whatever the switches say.
    if (offset >= 2 * routeCount) // a grain destination: 1..9 oscillator 1, 10..18 oscillator 2
        return value == 0 || (value >= 1 && value <= 9 ? osc1Grain : value >= 10 && value <= 18 && osc2Grain);

    if (value == 0 || Policy::isVoiceLocalDestination (value))
        return true;

    if (!ModRoute::isRouteDepthDestination (value))
        return false;

    // Route depth: the route it would modulate must be a per-voice route once the note's
    // locks are applied to the routes the parameters set.
    std::array<ModRoute, kRoutes> routes{};
    if (!readEffectiveRoutes (juce::jlimit (0, kNoteCount - 1, note), routes))
        return false;
    return Policy::routeDepthDestinationLegal (routes, route, value, osc1Grain, osc2Grain);
}

std::array<ModRoute, KeySealTargetResolvers::kRoutes> KeySealTargetResolvers::readBaseRoutes() const
{
    std::array<ModRoute, kRoutes> routes{};
    for (std::size_t r = 0; r < routes.size(); ++r)
    {
        routes[r].source = indexOf (routeSource[r]);
        routes[r].destination = indexOf (routeDestination[r]);
        routes[r].grainDestination = indexOf (routeGrainDestination[r]);
    }
    return routes;
}

std::array<int, KeySealTargetResolvers::kRoutes> KeySealTargetResolvers::readRouteLanes() const
{
    std::array<int, kRoutes> lanes{};
    // A route without the property reads as -1, meaning no lane.
    for (std::size_t r = 0; r < lanes.size(); ++r)
        lanes[r] = parameters.state.getProperty (routeLaneProperties[r], -1);
    return lanes;
}

bool KeySealTargetResolvers::readEffectiveRoutes (int note, std::array<ModRoute, kRoutes>& routes) const
{
    RuntimeNote compiled;
    // On failure the caller's routes stay untouched, so the result must be checked before they are
    // used.
    if (!locks.readCompiledNote (note, compiled))
        return false;

    const auto base = readBaseRoutes();
    ModRoutePolicy::resolveStructuralRoutes (base.data(), compiled, routes);
    return true;
}

bool KeySealTargetResolvers::routeTargetEligibleForNote (TargetId target, int note) const
{
    using namespace KnownTargets;
    namespace Policy = ModRoutePolicy;

    // Relies on the depth targets lying below the source targets, and on the caller passing route
    // targets only.
    const bool depth = target < firstRouteSource;
    const auto route = (int)(depth ? target - firstRouteDepth : (target - firstRouteSource) % routeCount);
    const auto base = readBaseRoutes();
    const auto lanes = readRouteLanes();

    // An FX-lane or dynamic-EQ route belongs to the rack, never to one note.
    if (lanes[(std::size_t)route] >= 0)
        return false;

    // A grain destination takes precedence over the plain one. A route-depth destination does not
    // count as per-voice here, which limits the check below to one level of modulation.
    const auto perVoiceTarget = [] (const ModRoute& r)
    {
        return r.grainDestination != 0 ? r.grainDestination <= 18
                                       : r.destination != 0 && Policy::isVoiceLocalDestination (r.destination);
    };

    // First judges the route as the parameters set it, without the note's locks. An unset
    // destination passes.
    const auto& b = base[(std::size_t)route];
    bool basePasses = false;
    if (b.grainDestination != 0)
        basePasses = b.grainDestination <= 18;
    else if (b.destination == 0 || Policy::isVoiceLocalDestination (b.destination))
        basePasses = true;
    else if (ModRoute::isRouteDepthDestination (b.destination))
    {
        // The destination encodes the modulated route: kRouteDepthFirst + 4 means route index 4.
        // That route must be a different one, have a usable source and no lane, and itself end at
        // a per-voice target.
        const auto other = b.destination - ModRoute::kRouteDepthFirst;
        const auto& k = base[(std::size_t)other];
        basePasses = other != route && Policy::isUsableSource (k.source) && lanes[(std::size_t)other] < 0
                     && perVoiceTarget (k);
    }

    // For a source or destination lock the base route settles the answer; a depth lock must also
    // hold for the route as the note's locks leave it.
    if (!depth || !basePasses)
        return basePasses;

    std::array<ModRoute, kRoutes> effective{};
    if (!readEffectiveRoutes (note, effective))
        return false;

    // Without a usable source the depth would scale nothing, for example when the note locks the
    // source to off.
    const auto& e = effective[(std::size_t)route];
    if (!Policy::isUsableSource (e.source))
        return false;

    const auto switches = readSwitchesForNote (note);
    const bool osc1Grain = TargetContextRules::grainfieldInEffect (switches, 0);
    const bool osc2Grain = TargetContextRules::grainfieldInEffect (switches, 1);
    // Grain destinations below 10 belong to the first oscillator, the rest to the second, so 9
    // needs osc1Grain and 10 needs osc2Grain.
    if (e.grainDestination != 0)
        return e.grainDestination > 0 && (e.grainDestination < 10 ? osc1Grain : osc2Grain);
    if (e.destination != 0 && Policy::isVoiceLocalDestination (e.destination))
        return true;
    // Whatever is left, including destination 0, is decided by the route-depth policy on the
    // effective routes.
    return Policy::routeDepthDestinationLegal (effective, route, e.destination, osc1Grain, osc2Grain);
}

bool KeySealTargetResolvers::msegModeAllowed (int envelope) const
{
    // A missing set and a set with no points both count as having no MSEG.
    const auto points = msegPointSets.get (envelope);
    return points != nullptr && !points->points.empty();
}
