/*
 * Turns a voice's sound parameters, per-note locks and modulation into the control values its
 * engines, filters and envelopes run on. For each chunk, updateSmoothers gathers the modulation
 * sources, runs them through voiceMatrix and, when the result moved, hands new targets to the
 * smoothers. updateEnvelopeParameters then takes that result and relies on the controlsMoved flag
 * updateSmoothers left behind, so it has to follow it. The routes in voiceMatrix come from
 * buildMatrix, which has to run before the first chunk of a render. Throughout, a lock changes the
 * base value first and modulation is added afterwards.
 */
#include "dsp/voice/SynthVoice.h"

#include "core/OrluneParameterTravel.h"
#include "dsp/voice/ModRoutePolicy.h"
#include "keyseal/TargetRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
namespace TargetRegistry = ORLUNE::KeySeal::TargetRegistry;
namespace RoutePolicy = ORLUNE::KeySeal::ModRoutePolicy;
using OrluneParameterTravel::applySignedNormalisedTravel;

// These are the spans along which applySignedNormalisedTravel moves a value. The last one has a
// skew of 0.3, which gives low ratios more of the travel: halfway along it lies near 3.4, not near
// 16.
const juce::NormalisableRange<float> kSemitoneRange{-48.0f, 48.0f};
const juce::NormalisableRange<float> kPulseWidthRange{0.05f, 0.95f};
const juce::NormalisableRange<float> kUnitRange{0.0f, 1.0f};
const juce::NormalisableRange<float> kDeltaRatioRange{0.25f, 32.0f, 0.0f, 0.3f};

// The modulation destinations of one envelope role.
struct EnvelopeModulation
{
    // Pointers to members let one loop serve each role. All of them have the same type, so the
    // compiler cannot notice two swapped entries in the table below.
    float ModTargets::*delay;
    float ModTargets::*attack;
    float ModTargets::*hold;
    float ModTargets::*decay;
    float ModTargets::*sustain;
    float ModTargets::*release;
    float ModTargets::*curve;
    float ModTargets::*msegTime;
    float ModTargets::*msegRelease;
};

// The row number is the role index shared with the sound's envelopes, their lock targets, dahdrs
// and msegs: amp, filter, mod 1, mod 2. Reordering rows here alone would send modulation to the
// wrong envelope.
constexpr std::array<EnvelopeModulation, 4> kEnvelopeModulation{{
    {&ModTargets::ampDelay, &ModTargets::ampAttack, &ModTargets::ampHold, &ModTargets::ampDecay,
     &ModTargets::ampSustain, &ModTargets::ampRelease, &ModTargets::ampCurve, &ModTargets::ampMsegTime,
     &ModTargets::ampMsegRelease},
    {&ModTargets::filterDelay, &ModTargets::filterAttack, &ModTargets::filterHold, &ModTargets::filterDecay,
     &ModTargets::filterSustain, &ModTargets::filterRelease, &ModTargets::filterCurve, &ModTargets::filterMsegTime,
     &ModTargets::filterMsegRelease},
    {&ModTargets::mod1Delay, &ModTargets::mod1Attack, &ModTargets::mod1Hold, &ModTargets::mod1Decay,
     &ModTargets::mod1Sustain, &ModTargets::mod1Release, &ModTargets::mod1Curve, &ModTargets::mod1MsegTime,
     &ModTargets::mod1MsegRelease},
    {&ModTargets::mod2Delay, &ModTargets::mod2Attack, &ModTargets::mod2Hold, &ModTargets::mod2Decay,
     &ModTargets::mod2Sustain, &ModTargets::mod2Release, &ModTargets::mod2Curve, &ModTargets::mod2MsegTime,
     &ModTargets::mod2MsegRelease},
}};

// The modulation destinations of one oscillator slot.
struct SlotModulation
{
    // As with the envelope table, the initialisers below are matched by position alone. wtPosition
    // and forgePosition are separate destinations that end up in the same smoother.
    float ModTargets::*pitch;
    float ModTargets::*fine;
    float ModTargets::*wtPosition;
    float ModTargets::*forgePosition;
    float ModTargets::*pulseWidth;
    float ModTargets::*level;
    float ModTargets::*detune;
    float ModTargets::*spread;
    float ModTargets::*blend;
    float ModTargets::*phaseRand;
    float ModTargets::*drift;
    float ModTargets::*warp;
    float ModTargets::*zozFlux;
    float ModTargets::*sampleGain;
};

constexpr std::array<SlotModulation, 2> kSlotModulation{{
    {&ModTargets::osc1Pitch, &ModTargets::osc1Fine, &ModTargets::wtPos1, &ModTargets::forge1Pos, &ModTargets::pw1,
     &ModTargets::osc1Level, &ModTargets::uni1Detune, &ModTargets::uni1Spread, &ModTargets::uni1Blend,
     &ModTargets::uni1PhaseRand, &ModTargets::uni1Drift, &ModTargets::warp1Amount, &ModTargets::zozFlux1,
     &ModTargets::sample1Gain},
    {&ModTargets::osc2Pitch, &ModTargets::osc2Fine, &ModTargets::wtPos2, &ModTargets::forge2Pos, &ModTargets::pw2,
     &ModTargets::osc2Level, &ModTargets::uni2Detune, &ModTargets::uni2Spread, &ModTargets::uni2Blend,
     &ModTargets::uni2PhaseRand, &ModTargets::uni2Drift, &ModTargets::warp2Amount, &ModTargets::zozFlux2,
     &ModTargets::sample2Gain},
}};

// A cutoff moved by a signed modulation on the 20..20000 Hz curve with exponent 0.45.
float modulatedCutoff (float cutoff, float modulation) noexcept
{
    // A cutoff under 20 Hz goes straight to 0, because pow of a negative base with a fractional
    // exponent gives NaN.
    float n = cutoff >= 20.0f ? std::pow ((std::min (cutoff, 20000.0f) - 20.0f) / 19980.0f, 0.45f) : 0.0f;
    n = std::clamp (n, 0.0f, 1.0f);
    const float m = std::clamp (modulation, -1.0f, 1.0f);
    // Positive modulation covers a share of the room above the cutoff, negative a share of the
    // room below, so full modulation just reaches the end of the range. For 1000 Hz, n is about
    // 0.257; +0.5 moves it to 0.629, about 7.1 kHz, and -0.5 to 0.129, about 230 Hz.
    const float moved = std::clamp (m >= 0.0f ? n + m * (1.0f - n) : n + m * n, 0.0f, 1.0f);
    // This inverts the 0.45 power through exp and log; the zero case is split off so that log
    // never sees 0.
    const float hz = moved > 0.0f ? 20.0f + 19980.0f * std::exp (std::log (moved) / 0.45f) : 20.0f;
    return std::clamp (hz, 20.0f, 20000.0f);
}
} // namespace

// Inlined into the control update, whose every chunk sets the targets.
[[gnu::always_inline]] inline void SynthVoice::setSmootherTargets (const ModTargets& t) noexcept
{
    // There is no null check here, so callers must have params set. The targets combine the
    // lock-resolved base with the modulation, either by plain addition or by travel within a
    // range.
    const auto& p = *params;
    for (size_t s = 0; s < 2; ++s)
    {
        const auto& osc = p.oscillators[s];
        const auto& id = targets.oscillators[s];
        const auto& mod = kSlotModulation[s];
        auto& sm = slots[s];

        const float semitone = lockResolved (id.semitone, osc.semitone);
        const float travelled = applySignedNormalisedTravel (semitone, t.pitch + t.*mod.pitch, kSemitoneRange);
        // The target is the distance from the sound's own semitone, not the pitch itself. A
        // semitone of 7 that lock and modulation bring to 12 gives 5. A pitchWheel of 1 adds two
        // semitones.
        sm.pitchOffset.setTarget (travelled - osc.semitone + t.fineTune + 2.0f * pitchWheel);
        sm.fine.setTarget (lockResolved (id.fine, osc.fine) + t.*mod.fine);
        sm.wtPosition.setTarget (lockResolved (id.wtPosition, osc.wtPosition) + t.*mod.wtPosition +
                                 t.*mod.forgePosition);
        sm.pulseWidth.setTarget (applySignedNormalisedTravel (lockResolved (id.pulseWidth, osc.pulseWidth),
                                                              t.*mod.pulseWidth, kPulseWidthRange));
        sm.unisonDetune.setTarget (lockResolved (id.unisonDetune, osc.unisonDetune) + t.*mod.detune);
        sm.unisonSpread.setTarget (lockResolved (id.unisonSpread, osc.unisonSpread) + t.*mod.spread);
        sm.unisonBlend.setTarget (lockResolved (id.unisonBlend, osc.unisonBlend) + t.*mod.blend);
        // phaseRandom[s] is used as it stands, without a lock lookup, unlike the other bases of
        // the slot.
        sm.unisonPhaseRand.setTarget (phaseRandom[s] + t.*mod.phaseRand);
        sm.unisonDrift.setTarget (lockResolved (id.unisonDrift, osc.unisonDrift) + t.*mod.drift);
        sm.level.setTarget (lockResolved (id.level, osc.level) + t.*mod.level);
        sm.warpAmount.setTarget (lockResolved (id.warpAmount, osc.warpAmount) + t.*mod.warp);
        sm.zozFluxAmount.setTarget (
            std::clamp (lockResolved (id.zozFluxAmount, osc.zozFluxAmount) + t.*mod.zozFlux, 0.0f, 1.0f));
        // With another engine the sampleGain smoother keeps its previous target.
        if (osc.engineType == ProcessorParams::kEngineSample)
            sm.sampleGain.setTarget (
                std::clamp (lockResolved (id.sampleGain, osc.sample.gain) + t.*mod.sampleGain, 0.0f, 2.0f));
    }

    smoothedMix.setTarget (applySignedNormalisedTravel (lockResolved (targets.mix, p.mix), t.mix, kUnitRange));
    smoothedSubLevel.setTarget (lockResolved (targets.subLevel, p.subLevel) + t.subLevel);
    smoothedNoiseLevel.setTarget (lockResolved (targets.noiseLevel, p.noiseLevel) + t.noiseLevel);
    // Noise colour follows the lock but has no modulation destination.
    smoothedNoiseColor.setTarget (lockResolved (targets.noiseColor, p.noiseColor));
    smoothedPan.setTarget (lockResolved (targets.pan, p.pan) + t.pan);

    const auto& f1 = targets.filters[0];
    const auto& f2 = targets.filters[1];
    // The filter bases are members and not read from p, so they must be current before this runs;
    // startAtSoundValues calls refreshFilterBases first for that reason.
    smoothedFilter1Cutoff.setTarget (modulatedCutoff (lockResolved (f1.cutoff, filter1CutoffBase), t.cutoff1));
    smoothedFilter1Resonance.setTarget (
        applySignedNormalisedTravel (lockResolved (f1.resonance, filter1ResonanceBase), t.reso1, kUnitRange));
    smoothedFilter1Drive.setTarget (lockResolved (f1.drive, filter1DriveBase) + t.drive1);
    smoothedFilter2Cutoff.setTarget (modulatedCutoff (lockResolved (f2.cutoff, filter2CutoffBase), t.cutoff2));
    smoothedFilter2Resonance.setTarget (
        applySignedNormalisedTravel (lockResolved (f2.resonance, filter2ResonanceBase), t.reso2, kUnitRange));
    smoothedFilter2Drive.setTarget (lockResolved (f2.drive, filter2DriveBase) + t.drive2);
    smoothedFilterBalance.setTarget (lockResolved (targets.filterBalance, filterBalanceBase) + t.filterBalance);

    auto unit = [] (float v) { return std::clamp (v, 0.0f, 1.0f); };
    auto fmDepth = [] (float v) { return std::clamp (v, 0.0f, 4.0f); };
    // The ratio travels along its skewed range, whereas the other delta amounts are plain sums
    // held to 0..1 and the FM depths are held to 0..4.
    smoothedDeltaRatio.setTarget (
        applySignedNormalisedTravel (lockResolved (targets.deltaRatio, p.deltaRatio), t.deltaRatio, kDeltaRatioRange));
    smoothedDeltaFeedback.setTarget (unit (lockResolved (targets.deltaFeedback, p.deltaFeedback) + t.deltaFeedback));
    smoothedDeltaLevel.setTarget (unit (lockResolved (targets.deltaLevel, p.deltaLevel) + t.deltaLevel));
    smoothedDeltaAmount.setTarget (unit (lockResolved (targets.deltaAmount, p.deltaAmount) + t.deltaAmount));
    smoothedSyncAmount.setTarget (unit (lockResolved (targets.syncAmount, p.syncAmount) + t.syncAmount));
    smoothedFmAtoB.setTarget (fmDepth (lockResolved (targets.fmDepthAToB, p.fmDepthAToB) + t.fmAtoB));
    smoothedFmBtoA.setTarget (fmDepth (lockResolved (targets.fmDepthBToA, p.fmDepthBToA) + t.fmBtoA));
    smoothedFmDtoA.setTarget (fmDepth (lockResolved (targets.fmDepthDToA, p.fmDepthDToA) + t.fmDtoA));
    smoothedFmDtoB.setTarget (fmDepth (lockResolved (targets.fmDepthDToB, p.fmDepthDToB) + t.fmDtoB));

    // The sweeps are stored directly and pass through no smoother here.
    phaseFilterSweep = {t.phaseFilter1Sweep, t.phaseFilter2Sweep};
}

// Returns a reference to lastTargets, so the contents change when a later chunk moves the
// controls. The three exits leave controlsMoved telling whether this chunk brought new targets.
const ModTargets& SynthVoice::updateSmoothers (int startSample, int numSamples) noexcept
{
    // The note's locks and the routes only change between render calls: the block render
    // refreshes the locks and builds the matrix once before the first chunk.
    const ModSources sources = buildSources (startSample, numSamples);
    // With fixed routes, unchanged sources lead to unchanged targets, so the matrix run can be
    // skipped. The comparison sees neither locks nor routes, so lastTargetsValid has to be false
    // after either changes.
    if (lastTargetsValid && ModSources::sameValues (sources, lastSources, matrixSourcesRead))
    {
        controlsMoved = false;
        return lastTargets;
    }
    // Stored even if the targets turn out equal, so that the next chunk is compared with the
    // sources last put through the matrix.
    lastSources = sources;
    const ModTargets t = voiceMatrix.apply (sources);
    // The comparison is bitwise: 0.0 against -0.0 counts as a move, which costs one extra refresh
    // and nothing more.
    controlsMoved = !lastTargetsValid || std::memcmp (&t, &lastTargets, sizeof (t)) != 0;
    if (!controlsMoved)
        return lastTargets;
    lastTargets = t;
    lastTargetsValid = true;

    setSmootherTargets (t);
    return lastTargets;
}

// Puts the smoothers and the filter on the note's unmodulated values, so that a new note does not
// glide in from the settings of the previous one. currentNote and the locks must be in place
// beforehand. lastTargets and lastTargetsValid stay untouched, so this does not count as a chunk
// for updateSmoothers.
void SynthVoice::startAtSoundValues() noexcept
{
    // The bases have to be refreshed before setSmootherTargets reads them, and the targets have to
    // be set before the smoothers jump to them.
    refreshFilterBases();
    updateFilterTypes();
    setSmootherTargets (ModTargets{});
    for (auto* smoother : fiveMsSmoothers())
        smoother->jumpToTarget();
    for (auto* smoother : filterSmoothers())
        smoother->jumpToTarget();
    smoothedPan.jumpToTarget();

    FilterChunkState start;
    fillFilterChunkState (start, 0, 0);
    // The envelope value and frequency are overwritten after the fill, so these lines must stay
    // below it. Note 69 gives 440 Hz.
    start.envValue = 0.0f; // every envelope starts its note from 0
    start.frequencyHz = (float)juce::MidiMessage::getMidiNoteInHertz (currentNote);
    dualFilter.startAt (start, filterBlockSettings());
}

// Samples the modulation sources once for the chunk. It also writes filterEnvValue, which
// therefore stays current even on chunks where updateSmoothers returns early.
ModSources SynthVoice::buildSources (int startSample, int numSamples) noexcept
{
    ModSources s;
    // Without a buffer, or for LFOs beyond its channel count, the entries keep the defaults of
    // ModSources.
    if (globalModBuffer != nullptr && globalModBuffer->getNumSamples() > 0)
    {
        // The chunk's last sample, counted from the block's start: a render of the span after a
        // MIDI event reads the sources of that span.
        const int last = globalModBuffer->getNumSamples() - 1;
        // With globalModStart 128, startSample 32 and 16 samples, the index is 128 + 32 + 16 - 1 =
        // 175. An empty chunk counts as one sample, so it reads its own start and not the sample
        // before it, and the result is held inside the buffer.
        const int index = std::min (std::max (globalModStart + startSample + std::max (numSamples, 1) - 1, 0), last);
        const int channels = std::min (globalModBuffer->getNumChannels(), (int)s.lfo.size());
        for (int ch = 0; ch < channels; ++ch)
            s.lfo[(size_t)ch] = globalModBuffer->getSample (ch, index);
    }

    // The sum is limited after modulation: a macro locked to 0.8 with +0.5 of modulation gives
    // 1.0.
    for (size_t m = 0; m < s.macro.size(); ++m)
        s.macro[m] =
            std::clamp (lockResolved (targets.macros[m], params->macros[m]) + params->macroModulation[m], 0.0f, 1.0f);

    std::array<float, 4> envelopes{};
    for (size_t r = 0; r < envelopes.size(); ++r)
        envelopes[r] = modulationEnvelopeValue (r);
    s.ampEnv = envelopes[0];
    s.filterEnv = envelopes[1];
    s.modEnv1 = envelopes[2];
    s.modEnv2 = envelopes[3];
    filterEnvValue = s.filterEnv;

    s.velocity = velocity;
    // Note 60 is the zero point: note 72 gives 0.2, note 0 gives -1 and note 127 about 1.12, so
    // the value can exceed 1.
    s.note = (float)(currentNote - 60) / 60.0f;
    s.modWheel = modWheel;
    return s;
}

// Fills voiceMatrix with the routes this note plays, including locked depths. params must be set,
// since it is read without a check on both paths.
void SynthVoice::buildMatrix() noexcept
{
    // The argument is the oscillator number 1 or 2, not a slot index. Both flags are stored before
    // the early return below, so notes without locks get them too.
    const bool osc1Grain = keysealGrainfieldEffective (1);
    const bool osc2Grain = keysealGrainfieldEffective (2);
    voiceMatrix.osc1GrainActive = osc1Grain;
    voiceMatrix.osc2GrainActive = osc2Grain;

    // Without locks the note plays the sound's own routes.
    if (noteLocks.lockCount == 0)
    {
        voiceMatrix.routes = params->modRoutes;
        return;
    }

    std::array<ModRoute, ModMatrix::kRouteCount> routes{};
    RoutePolicy::resolveStructuralRoutes (params->modRoutes.data(), noteLocks, routes);
    for (size_t i = 0; i < routes.size(); ++i)
    {
        ModRoute route = routes[i];
        // Depth targets have consecutive ids, so route 3 belongs to firstRouteDepth + 3.
        // keysealContextEligible undoes the same mapping.
        const auto depthTarget = (TargetId)(targets.firstRouteDepth + i);
        const auto* lock = noteLocks.lockFor (depthTarget);
        if (lock != nullptr && RoutePolicy::isUsableSource (route.source))
        {
            // Grain destinations 1 to 9 belong to oscillator 1 and higher ones to oscillator 2; 0
            // means none. The route counts here just while that oscillator's grainfield is in
            // effect.
            const bool grainTarget =
                route.grainDestination > 0 && (route.grainDestination <= 9 ? osc1Grain : osc2Grain);
            // A depth lock belongs to one note, so it applies where the route acts within the
            // voice. A route that drives another route's depth is judged against the structurally
            // resolved set.
            const bool perVoice =
                grainTarget || RoutePolicy::isVoiceLocalDestination (route.destination) ||
                (route.isRouteDepthRoute() &&
                 RoutePolicy::routeDepthDestinationLegal (routes, (int)i, route.destination, osc1Grain, osc2Grain));
            const auto& definition = TargetRegistry::definitionFor (depthTarget);
            const bool modeAllowed = lock->mode == ORLUNE::KeySeal::LockMode::Relative ? definition.allowsRelative
                                                                                       : definition.allowsAbsolute;
            // If one of these tests fails, the route keeps the depth from resolveStructuralRoutes.
            // The change goes to a copy, so routes stays unaltered for the legality checks of
            // later iterations.
            if (perVoice && !definition.isDiscrete && modeAllowed)
                route.depth = TargetRegistry::resolveBase (definition, route.depth, lock->mode, lock->value);
        }
        voiceMatrix.routes[i] = route;
    }
}

// Applies the stepped choices, such as waveforms, voice counts and routing, which cannot be
// smoothed.
void SynthVoice::updateTimbralParameters() noexcept
{
    if (params == nullptr)
        return;

    vaOsc1.setWaveform (resolveKeysealDiscrete (targets.oscillators[0].wave, params->oscillators[0].wave));
    vaOsc2.setWaveform (resolveKeysealDiscrete (targets.oscillators[1].wave, params->oscillators[1].wave));

    const int subWave = resolveKeysealDiscrete (targets.subWave, params->subWave);
    // Every value other than 1 and 2 falls back to sine.
    subOsc.waveform = subWave == 1 ? Oscillator::Square : subWave == 2 ? Oscillator::Triangle : Oscillator::Sine;

    auto setVoiceCount = [] (auto& engine, int count)
    {
        // This works on a copy of the core, so nothing reaches the engine until setCore is called.
        auto core = engine.getStack().getCore();
        if (core.voiceCount == count)
            return; // the layout stays
        core.voiceCount = count;
        engine.setCore (core);
    };
    for (size_t s = 0; s < 2; ++s)
    {
        // At least one voice is kept: a count of 0 becomes 1, and 20 becomes 16. All three engine
        // types get the count, whichever one is playing.
        const int count = std::clamp (unisonVoices[s], 1, 16);
        setVoiceCount (s == 0 ? vaOsc1 : vaOsc2, count);
        setVoiceCount (s == 0 ? wtOsc1 : wtOsc2, count);
        setVoiceCount (s == 0 ? forgeOsc1 : forgeOsc2, count);
    }
    setSampleEngineVoiceCounts();

    delta.setWave (resolveKeysealDiscrete (targets.deltaWave, params->deltaWave));
    dualFilter.setRouting (resolveKeysealDiscrete (targets.filterRouting, params->filterRouting) == 1 ? 1 : 0);
}

// Expects the targets returned by updateSmoothers for the same chunk. If that call found nothing
// moved, the envelopes keep their settings.
void SynthVoice::updateEnvelopeParameters (const ModTargets& t) noexcept
{
    if (params == nullptr || !controlsMoved)
        return;

    const auto& p = *params;
    for (size_t r = 0; r < dahdrs.size(); ++r)
    {
        const auto& e = p.envelopes[r];
        const auto& id = targets.envelopes[r];
        const auto& mod = kEnvelopeModulation[r];

        const float delay = std::clamp (lockResolved (id.delay, e.delay) + t.*mod.delay, 0.0f, 4.0f);
        // Attack, decay and release never drop below 0.0005, while delay and hold may reach 0. An
        // attack of 0.01 with -0.5 of modulation becomes 0.0005.
        const float attack = std::clamp (lockResolved (id.attack, e.attack) + t.*mod.attack, 0.0005f, 4.0f);
        const float hold = std::clamp (lockResolved (id.hold, e.hold) + t.*mod.hold, 0.0f, 4.0f);
        const float decay = std::clamp (lockResolved (id.decay, e.decay) + t.*mod.decay, 0.0005f, 4.0f);
        const float release = std::clamp (lockResolved (id.release, e.release) + t.*mod.release, 0.0005f, 4.0f);
        const float curve = std::clamp (lockResolved (id.curve, e.curve) + t.*mod.curve, -1.0f, 1.0f);
        const float sustain = std::clamp (
            applySignedNormalisedTravel (lockResolved (id.sustain, e.sustain), t.*mod.sustain, kUnitRange), 0.0f, 1.0f);
        dahdrs[r].setParameters (delay, attack, hold, decay, sustain, release, curve);
    }

    const float timeScale = std::max (lockResolved (targets.msegTimeScale, p.msegTimeScale) + t.msegTime, 0.01f);
    // A missing, zero or negative host tempo is replaced by 120.
    const double bpm = p.hostBpm > 0.0 ? p.hostBpm : 120.0;
    for (size_t r = 0; r < msegs.size(); ++r)
    {
        const auto& e = p.envelopes[r];
        const auto& id = targets.envelopes[r];
        const auto& mod = kEnvelopeModulation[r];
        auto& mseg = msegs[r];

        const float time = std::max (lockResolved (id.msegTime, e.msegTime) + t.*mod.msegTime, 0.01f);
        // The role's time is multiplied by the shared scale: 2 and 3 give 6, while 8 and 4 would
        // give 32 and are held at 16.
        const float candidateRate = std::clamp (time * timeScale, 0.01f, 16.0f);

        int playMode = e.msegPlayMode;
        if (r == (size_t)ProcessorParams::kAmpEnvelope)
        {
            // The amplitude MSEG of a note always runs as an envelope, so note-off ends it.
            playMode = envelopeUsesMseg[r] || e.modeSwitch == 1 ? 0 : std::clamp (playMode, 0, 2);
        }
        // Just play mode 0 runs at the computed rate; the others get 1.0. This has to follow the
        // amplitude override above, so that a forced mode 0 uses its time as well.
        mseg.setRate (playMode == 0 ? candidateRate : 1.0f);

        const float releaseTime =
            std::clamp (lockResolved (id.msegReleaseTime, e.msegReleaseTime) + t.*mod.msegRelease, 0.001f, 4.0f);
        const bool instantRelease = releaseTime <= 0.001f || !(hostSampleRate > 0.0);
        // Multiplied in once per sample, the factor brings the level down to exp(-5), about 0.7 %,
        // after releaseTime seconds. For 0.1 s at 48 kHz that is 4800 samples and a factor of
        // about 0.99896. The shortest time, or an unusable sample rate, gives 0 and avoids the
        // division.
        mseg.setReleaseFactor (instantRelease ? 0.0f
                                              : (float)std::exp (-5.0 / ((double)releaseTime * hostSampleRate)));

        const bool loop = resolveKeysealDiscrete (id.msegLoopEnable, e.msegLoopEnable ? 1 : 0) != 0;
        // setLoopEnabled is called on a change alone, so code that sets the loop elsewhere must
        // keep msegLoopCache in step.
        if (loop != msegLoopCache[r])
        {
            mseg.setLoopEnabled (loop);
            msegLoopCache[r] = loop;
        }

        mseg.setPlayMode (playMode);
        mseg.setBpm (bpm);
        mseg.setSyncDivision (resolveKeysealDiscrete (id.msegRateSync, e.msegRateSync));
    }
}
