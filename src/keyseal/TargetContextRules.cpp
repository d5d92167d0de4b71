/*
 * Decides whether a target matters under a given set of engine, envelope and route switches.
 * isInContext maps the context of a definition to a test on those switches. applyNoteLocks writes
 * a note's discrete locks into the switches in place, so running it first makes isInContext answer
 * for that note instead of for the sound alone. No state is kept between calls.
 */
#include "keyseal/TargetContextRules.h"

#include "keyseal/TargetRegistry.h"

namespace ORLUNE::KeySeal::TargetContextRules
{
namespace
{
constexpr int kVirtualAnalogue = 0;
constexpr int kWavetable = 1;
constexpr int kSample = 2;
constexpr int kMseg = 1;

using namespace KnownTargets;
constexpr int kRoutes = routeCount;
// Offsets checked against kRoutes index the route arrays of the switches, so the two counts have
// to agree.
static_assert (ContextSwitches::kRouteCount == routeCount);

// An engine index above 2 counts as the wavetable engine.
int engineOf (const ContextSwitches& s, int osc) noexcept
{
    const auto engine = s.engineType[(std::size_t)osc];
    return engine > kSample ? kWavetable : engine;
}

// An envelope plays its MSEG shape only when switched to it and the shape has points.
bool usesMseg (const ContextSwitches& s, int envelope) noexcept
{
    const auto e = (std::size_t)envelope;
    return s.envelopeMode[e] == kMseg && s.msegHasPoints[e];
}

// MSEG envelope (filter, mod 1, mod 2 are envelopes 1..3) in the "Envelope" play mode or not.
bool msegInPlayMode (const ContextSwitches& s, int envelope, bool envelopeMode) noexcept
{
    // Play modes are stored from envelope 1 on, so envelope 2 reads entry 1; envelope 0 must not
    // be passed, as the unsigned index would wrap. With envelopeMode false, every play mode other
    // than 0 matches.
    return usesMseg (s, envelope) && ((s.msegPlayMode[(std::size_t)envelope - 1] == 0) == envelopeMode);
}

bool routeActive (const ContextSwitches& s, int route) noexcept
{
    const auto r = (std::size_t)route;
    // A route needs a source and at least one of its two destinations: source 3, destination 0 and
    // grain destination 5 is active, but source 0 is not, whatever the destinations hold.
    return s.routeSource[r] != 0 && (s.routeDestination[r] != 0 || s.routeGrainDestination[r] != 0);
}

bool anyMsegTimeInContext (const ContextSwitches& s) noexcept
{
    // Envelope 0 counts without a play mode test; the other three count only in play mode 0.
    return usesMseg (s, 0) || msegInPlayMode (s, 1, true) || msegInPlayMode (s, 2, true) || msegInPlayMode (s, 3, true);
}

bool inRange (int index, TargetId target) noexcept
{
    const auto& d = TargetRegistry::definitionFor (target);
    // A continuous target fails whatever the index, so its lock never changes a switch.
    return d.isDiscrete && index >= d.minNativeIndex && index <= d.maxNativeIndex;
}
} // namespace

bool grainfieldInEffect (const ContextSwitches& s, int osc) noexcept
{
    // An enabled grainfield switch has no effect while the oscillator runs another engine.
    return engineOf (s, osc) == kSample && s.grainfieldEnabled[(std::size_t)osc];
}

bool isInContext (const TargetDefinition& definition, const ContextSwitches& s) noexcept
{
    using C = TargetContext;

    switch (definition.context)
    {
    case C::Always:
        return true;
    case C::Osc1FluxActive:
        return s.fluxEnabled[0];
    case C::Osc2FluxActive:
        return s.fluxEnabled[1];
    case C::AmpDahdsr:
        // The exact opposite of the MSEG test: an envelope switched to MSEG whose shape has no
        // points still has its DAHDSR targets in context.
        return !usesMseg (s, 0);
    case C::FilterDahdsr:
        return !usesMseg (s, 1);
    case C::Mod1Dahdsr:
        return !usesMseg (s, 2);
    case C::Mod2Dahdsr:
        return !usesMseg (s, 3);
    case C::AmpMsegTimes:
        return usesMseg (s, 0);
    case C::FilterMsegTimes:
        // With the filter envelope playing an MSEG in play mode 1, its times are out of context
        // while its rate sync and loop are in; in play mode 0, times and loop are in and rate sync
        // is out.
        return msegInPlayMode (s, 1, true);
    case C::Mod1MsegTimes:
        return msegInPlayMode (s, 2, true);
    case C::Mod2MsegTimes:
        return msegInPlayMode (s, 3, true);
    case C::MsegTimeScale:
        return anyMsegTimeInContext (s);
    case C::Osc1Sample:
        return engineOf (s, 0) == kSample;
    case C::Osc2Sample:
        return engineOf (s, 1) == kSample;
    case C::Osc1SamplePlayback:
        // With the sample engine, exactly one of the playback and grainfield contexts holds for an
        // oscillator.
        return engineOf (s, 0) == kSample && !grainfieldInEffect (s, 0);
    case C::Osc2SamplePlayback:
        return engineOf (s, 1) == kSample && !grainfieldInEffect (s, 1);
    case C::Osc1Grainfield:
        return grainfieldInEffect (s, 0);
    case C::Osc2Grainfield:
        return grainfieldInEffect (s, 1);
    case C::RouteActive:
    {
        // The route number is the distance of the id from the first depth id, so depth ids must
        // stay consecutive and in route order. The range test guards the array reads in
        // routeActive.
        const auto route = static_cast<int> (definition.id) - firstRouteDepth;
        return route >= 0 && route < kRoutes && routeActive (s, route);
    }
    case C::Osc1Wave:
        return engineOf (s, 0) == kVirtualAnalogue;
    case C::Osc2Wave:
        return engineOf (s, 1) == kVirtualAnalogue;
    case C::Osc1WarpMode:
        // Goes through engineOf, so a stored engine index of 3 also brings the warp mode into
        // context.
        return engineOf (s, 0) == kWavetable;
    case C::Osc2WarpMode:
        return engineOf (s, 1) == kWavetable;
    case C::AmpMsegLoop:
        return usesMseg (s, 0);
    case C::FilterMsegLoop:
        return usesMseg (s, 1);
    case C::Mod1MsegLoop:
        return usesMseg (s, 2);
    case C::Mod2MsegLoop:
        return usesMseg (s, 3);
    case C::FilterMsegRateSync:
        return msegInPlayMode (s, 1, false);
    case C::Mod1MsegRateSync:
        return msegInPlayMode (s, 2, false);
    case C::Mod2MsegRateSync:
        return msegInPlayMode (s, 3, false);
    case C::Unused23:
    case C::Unused24:
    default:
        return false;
    }
}

void applyNoteLocks (ContextSwitches& s, const std::vector<LockInfo>& locks) noexcept
{
    // Locks are applied in list order, so of two valid locks on the same target the later one
    // wins.
    for (const auto& lock : locks)
    {
        const auto t = lock.targetId;
        const auto index = lock.nativeIndex;
        // targetKnown has to be tested as well as the range, since an unknown lock carries id 0,
        // which could pass for a real target.
        if (!lock.targetKnown || !inRange (index, t))
            continue;

        // Each family of ids is a consecutive block, and the offset in it is the array index:
        // firstRouteSource + 2 sets routeSource[2]. Locks on other discrete targets match no
        // branch and leave the switches as they are.
        if (t == osc1GrainfieldEnable || t == osc2GrainfieldEnable)
            s.grainfieldEnabled[t == osc1GrainfieldEnable ? 0 : 1] = index != 0;
        else if (t >= firstEnvelopeMode && t < firstEnvelopeMode + envelopeCount)
            s.envelopeMode[(std::size_t) (t - firstEnvelopeMode)] = index;
        else if (t >= firstRouteSource && t < firstRouteSource + kRoutes)
            s.routeSource[(std::size_t) (t - firstRouteSource)] = index;
        else if (t >= firstRouteDestination && t < firstRouteDestination + kRoutes)
            s.routeDestination[(std::size_t) (t - firstRouteDestination)] = index;
        else if (t >= firstRouteGrainDestination && t < firstRouteGrainDestination + kRoutes)
            s.routeGrainDestination[(std::size_t) (t - firstRouteGrainDestination)] = index;
    }
}
} // namespace ORLUNE::KeySeal::TargetContextRules
