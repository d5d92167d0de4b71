/*
 * Decides whether a note's lock on a target applies in the voice's present state, and resolves the
 * value if it does. The resolvers look up the lock, ask keysealContextEligible whether the target
 * matters for the current engines, envelopes and routes, and otherwise hand back the caller's
 * base. Stepped targets also have their index checked, with stricter rules for the two grainfield
 * switches. The answers depend on params, envelopeUsesMseg and noteLocks, so these must be settled
 * before values are resolved.
 */
#include "dsp/voice/SynthVoice.h"

#include "keyseal/TargetRegistry.h"

namespace
{
using ORLUNE::KeySeal::TargetContext;
using ORLUNE::KeySeal::TargetDefinition;
namespace TargetRegistry = ORLUNE::KeySeal::TargetRegistry;

// Both ends are included. A definition whose maximum lies below its minimum admits no index at
// all.
bool indexInRange (const TargetDefinition& definition, int value) noexcept
{
    return definition.maxNativeIndex >= definition.minNativeIndex && value >= definition.minNativeIndex &&
           value <= definition.maxNativeIndex;
}

bool isGrainfieldSwitch (const VoiceLockTargets& targets, VoiceLockTargets::TargetId target) noexcept
{
    return target == targets.oscillators[0].grainfieldEnable || target == targets.oscillators[1].grainfieldEnable;
}
} // namespace

// Takes a zero-based index, unlike keysealGrainfieldEffective, which takes 1 or 2. Without params
// the answer is virtual analog, so tests for the sample or wavetable engine fail without a null
// check of their own.
int SynthVoice::engineTypeOf (int oscillator) const noexcept
{
    if (params == nullptr)
        return ProcessorParams::kEngineVirtualAnalog;
    const int type = params->oscillators[(size_t)oscillator].engineType;
    // An engine number outside 0..2 is treated as wavetable, for example 5.
    return type >= 0 && type <= 2 ? type : ProcessorParams::kEngineWavetable;
}

bool SynthVoice::msegRoleReady (int role) const noexcept
{
    // A segment needs two end points, so a shape with fewer is not ready.
    return msegs[(size_t)role].getPoints().points.size() >= 2;
}

bool SynthVoice::keysealContextEligible (TargetId target) const noexcept
{
    const auto& definition = TargetRegistry::definitionFor (target);
    const bool hasParams = params != nullptr;

    // An MSEG role whose times apply: it runs the note as a multi-segment envelope in the
    // Envelope play mode. The amplitude MSEG always runs as an envelope.
    auto msegTimes = [this, hasParams] (int role)
    {
        const auto r = (size_t)role;
        if (!hasParams || !envelopeUsesMseg[r])
            return false;
        return role == ProcessorParams::kAmpEnvelope || params->envelopes[r].msegPlayMode == 0;
    };
    // The counterpart of msegTimes: the role runs an MSEG in a play mode other than 0, where the
    // sync division applies instead of the times.
    auto msegLfo = [this, hasParams] (int role)
    {
        const auto r = (size_t)role;
        return hasParams && envelopeUsesMseg[r] && params->envelopes[r].msegPlayMode != 0;
    };
    auto grainfield = [this, hasParams] (int osc)
    {
        const auto switchTarget = targets.oscillators[(size_t)osc].grainfieldEnable;
        // This resolves the switch through its own lock, which asks for the switch's eligibility
        // again. The switch's definition must therefore not use a context that depends on the
        // grainfield state, or the calls would never end.
        return hasParams && engineTypeOf (osc) == ProcessorParams::kEngineSample &&
               resolveKeysealDiscrete (switchTarget, params->oscillators[(size_t)osc].grainfieldRequested ? 1 : 0) != 0;
    };

    switch (definition.context)
    {
    case TargetContext::Always:
        return true;
    case TargetContext::Osc1FluxActive:
    case TargetContext::Osc2FluxActive:
        return false; // nothing switches these contexts on yet
    case TargetContext::AmpDahdsr:
        // A role runs either its DAHDSR or its MSEG, so these contexts are the exact opposite of
        // the MSEG loop contexts further down.
        return !envelopeUsesMseg[0];
    case TargetContext::FilterDahdsr:
        return !envelopeUsesMseg[1];
    case TargetContext::Mod1Dahdsr:
        return !envelopeUsesMseg[2];
    case TargetContext::Mod2Dahdsr:
        return !envelopeUsesMseg[3];
    case TargetContext::AmpMsegTimes:
        return msegTimes (0);
    case TargetContext::FilterMsegTimes:
        return msegTimes (1);
    case TargetContext::Mod1MsegTimes:
        return msegTimes (2);
    case TargetContext::Mod2MsegTimes:
        return msegTimes (3);
    case TargetContext::MsegTimeScale:
        // The scale is shared, so one role with running times is enough.
        return msegTimes (0) || msegTimes (1) || msegTimes (2) || msegTimes (3);
    case TargetContext::Osc1Sample:
        return hasParams && engineTypeOf (0) == ProcessorParams::kEngineSample;
    case TargetContext::Osc2Sample:
        return hasParams && engineTypeOf (1) == ProcessorParams::kEngineSample;
    case TargetContext::Osc1SamplePlayback:
        // Plain sample playback and the grainfield exclude each other, so locks for one are
        // ignored while the other sounds.
        return engineTypeOf (0) == ProcessorParams::kEngineSample && !keysealGrainfieldEffective (1);
    case TargetContext::Osc2SamplePlayback:
        return engineTypeOf (1) == ProcessorParams::kEngineSample && !keysealGrainfieldEffective (2);
    case TargetContext::Osc1Grainfield:
        return grainfield (0);
    case TargetContext::Osc2Grainfield:
        return grainfield (1);
    case TargetContext::RouteActive:
    {
        // Ids below the first route depth are refused before the subtraction, and the index check
        // covers those past the last route. The id firstRouteDepth + 3 tests route 3.
        if (!hasParams || target < targets.firstRouteDepth)
            return false;
        const auto index = (size_t)(target - targets.firstRouteDepth);
        if (index >= params->modRoutes.size())
            return false;
        // This looks at the sound's own route, not at the one buildMatrix resolved with locks. A
        // route needs a source and at least one of the two destination kinds.
        const auto& route = params->modRoutes[index];
        return route.source != 0 && (route.destination != 0 || route.grainDestination != 0);
    }
    case TargetContext::Osc1Wave:
        return engineTypeOf (0) == ProcessorParams::kEngineVirtualAnalog;
    case TargetContext::Osc2Wave:
        return engineTypeOf (1) == ProcessorParams::kEngineVirtualAnalog;
    case TargetContext::Osc1WarpMode:
        return engineTypeOf (0) == ProcessorParams::kEngineWavetable;
    case TargetContext::Osc2WarpMode:
        return engineTypeOf (1) == ProcessorParams::kEngineWavetable;
    case TargetContext::Unused23:
        return engineTypeOf (0) == ProcessorParams::kEngineSample;
    case TargetContext::Unused24:
        return engineTypeOf (1) == ProcessorParams::kEngineSample;
    case TargetContext::AmpMsegLoop:
        return envelopeUsesMseg[0];
    case TargetContext::FilterMsegLoop:
        return envelopeUsesMseg[1];
    case TargetContext::Mod1MsegLoop:
        return envelopeUsesMseg[2];
    case TargetContext::Mod2MsegLoop:
        return envelopeUsesMseg[3];
    case TargetContext::FilterMsegRateSync:
        // Amplitude has no rate sync context, because its MSEG never runs as an LFO.
        return msegLfo (1);
    case TargetContext::Mod1MsegRateSync:
        return msegLfo (2);
    case TargetContext::Mod2MsegRateSync:
        return msegLfo (3);
    }
    // Reached for a context value outside the cases above; such a lock has no effect.
    return false;
}

bool SynthVoice::keysealDiscreteValueAllowed (TargetId target, int value) const noexcept
{
    const auto& definition = TargetRegistry::definitionFor (target);
    if (!definition.isDiscrete || !indexInRange (definition, value))
        return false;
    if (!isGrainfieldSwitch (targets, target) || value == 0)
        return true;
    // Switching off is accepted even without params, switching on needs them. An index of 2 is
    // refused even if the definition's range were to include it.
    return value == 1 && params != nullptr;
}

bool SynthVoice::keysealGrainfieldEffective (int oscillator) const noexcept
{
    // Oscillator 1 maps to slot 0, and every other number to slot 1.
    const int osc = oscillator == 1 ? 0 : 1;
    if (params == nullptr || engineTypeOf (osc) != ProcessorParams::kEngineSample)
        return false;

    const auto switchTarget = targets.oscillators[(size_t)osc].grainfieldEnable;
    // The sound's request is the starting point; a lock replaces it, in either direction, just
    // when it passes all the checks below.
    int on = params->oscillators[(size_t)osc].grainfieldRequested ? 1 : 0;
    const auto* lock = noteLocks.lockFor (switchTarget);
    if (lock != nullptr && TargetRegistry::definitionFor (switchTarget).isDiscrete &&
        keysealContextEligible (switchTarget) && keysealDiscreteValueAllowed (switchTarget, lock->nativeIndex))
        on = lock->nativeIndex;
    return on != 0;
}

// Returns base unless the lock exists, its index is in range and the target is eligible, so a
// caller can pass the sound's value without testing first.
int SynthVoice::resolveKeysealDiscreteByLock (TargetId target, int base) const noexcept
{
    const auto* lock = noteLocks.lockFor (target);
    if (lock == nullptr)
        return base;

    const auto& definition = TargetRegistry::definitionFor (target);
    const int value = lock->nativeIndex;
    if (!definition.isDiscrete || !indexInRange (definition, value) || !keysealContextEligible (target))
        return base;

    if (!isGrainfieldSwitch (targets, target))
        return value;
    if (value == 0)
        return 0;
    // An index other than 0 or 1 leaves the sound's own switch setting in place.
    return value == 1 && params != nullptr ? 1 : base;
}

// The continuous counterpart of the resolver above. An ineligible lock returns base unchanged, and
// callers add their modulation to the result either way.
float SynthVoice::lockResolvedByLock (TargetId target, float base) const noexcept
{
    const auto* lock = noteLocks.lockFor (target);
    if (lock == nullptr || !keysealContextEligible (target))
        return base;
    return TargetRegistry::resolveBase (TargetRegistry::definitionFor (target), base, lock->mode, lock->value);
}
