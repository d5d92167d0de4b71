/*
 * Renders the voice chunk by chunk: two oscillator slots with cross modulation and sync, the Delta
 * modulator, sub and noise, mixed and scaled by the amplitude envelope. prepareChunk fixes the
 * discrete settings, then processBlock renders whole wavetable runs where nothing moves and goes
 * sample by sample otherwise. A chunk that could be mixed in one pass leaves its values in
 * restingChunk, from which renderRestingRun continues without preparing again. Slot B's last
 * output and the amplitude value read ahead carry over from one call to the next, so calls must
 * follow in playing order.
 */
#include "dsp/voice/SynthVoice.h"

#include "dsp/voice/VoiceRunKernel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace
{
// Delta levels and depths at or below this count as nothing, and the modulator then stands still.
constexpr float kDeltaActiveThreshold = 1.0e-4f;

// Writes new unison settings into an engine. A layout depends only on these settings and the
// note's seed (Chaos jitter included), so it is recomputed only when they change.
template <typename Engine> void applyUnisonCore (Engine& engine, const UnisonCoreParams& wanted) noexcept
{
    const auto& core = engine.getStack().getCore();
    // Exact comparison is meant: any change in a setting, the voice count included, has to reach
    // the engine.
    const bool same = core.detune == wanted.detune && core.spread == wanted.spread && core.blend == wanted.blend &&
                      core.phaseRandom == wanted.phaseRandom && core.drift == wanted.drift &&
                      core.mode == wanted.mode && core.voiceCount == wanted.voiceCount;
    if (!same)
        engine.setCore (wanted);
}

// 12 semitones give 2, 0 gives 1 and -12 gives 0.5.
float semitonesToRatio (float semitones) noexcept
{
    return std::exp2 (semitones / 12.0f);
}
} // namespace

// Gathers what stays fixed for a chunk and, on the way, brings the slots' unison layouts and
// sample settings up to date. It has to run before any sample of the chunk is rendered.
SynthVoice::ChunkSetup SynthVoice::prepareChunk (const ModTargets& modulation) noexcept
{
    ChunkSetup setup;
    const auto& p = *params;

    for (size_t s = 0; s < 2; ++s)
    {
        const auto& osc = p.oscillators[s];
        const auto& id = targets.oscillators[s];
        const auto& sm = slots[s];

        // Starts from the virtual analog engine's settings because the voice count is not set
        // here; the wavetable and forge engines thereby follow that engine's count.
        UnisonCoreParams core = (s == 0 ? vaOsc1 : vaOsc2).getStack().getCore();
        // Unison settings come from the smoothers' targets, so a layout changes at most once per
        // chunk instead of at every sample of a ramp.
        core.detune = std::clamp (sm.unisonDetune.getTargetValue(), 0.0f, 1.0f);
        core.spread = std::clamp (sm.unisonSpread.getTargetValue(), 0.0f, 1.0f);
        core.blend = std::clamp (sm.unisonBlend.getTargetValue(), 0.0f, 1.0f);
        core.phaseRandom = std::clamp (sm.unisonPhaseRand.getTargetValue(), 0.0f, 1.0f);
        core.drift = std::clamp (sm.unisonDrift.getTargetValue(), 0.0f, 1.0f);
        core.mode = resolveKeysealDiscrete (id.unisonMode, osc.unisonMode);
        applyUnisonCore (s == 0 ? vaOsc1 : vaOsc2, core);
        applyUnisonCore (s == 0 ? wtOsc1 : wtOsc2, core);
        applyUnisonCore (s == 0 ? forgeOsc1 : forgeOsc2, core);

        const int warp = resolveKeysealDiscrete (id.warpMode, osc.warpMode);
        // A resolved mode outside 0 to 7 is dropped in favour of the plain parameter.
        setup.warpModes[s] = warp >= 0 && warp <= 7 ? warp : osc.warpMode;

        switch (osc.engineType)
        {
        case ProcessorParams::kEngineVirtualAnalog:
            setup.engines[s] = SlotEngine::virtualAnalog;
            break;
        case ProcessorParams::kEngineWavetable:
            // Forge is no engine type of its own but a mode of the wavetable type, with its own
            // pair of oscillators.
            setup.engines[s] = osc.forgeMode ? SlotEngine::forge : SlotEngine::wavetable;
            break;
        case ProcessorParams::kEngineSample:
            setSampleEngineShapes (s, core);
            setup.engines[s] = sampleEngineFor (s);
            prepareSampleSlot (s, modulation);
            break;
        default:
            setup.engines[s] = SlotEngine::silent;
            break;
        }
    }

    setup.syncAmount = std::clamp (smoothedSyncAmount.getTargetValue(), 0.0f, 1.0f);
    setup.syncMode = resolveKeysealDiscrete (targets.syncMode, p.syncMode);
    setup.wtQuality = p.globalWtQuality;
    return setup;
}

// Decides first what rests during the chunk, renders ahead whatever can be, then either mixes in
// one pass or runs the sample loop. The modulation envelopes advance last, in both cases.
void SynthVoice::processBlock (juce::dsp::AudioBlock<float>& block, const ModTargets& modulation) noexcept
{
    const ChunkSetup setup = prepareChunk (modulation);
    const auto& p = *params;
    const int numSamples = (int)block.getNumSamples();
    float* outLeft = block.getChannelPointer (0);
    float* outRight = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    const double rate = renderSampleRate;
    // Under oversampling, pitch and controls step once per host sample (on its first render
    // sample, the control tick); each render sample takes the straight line from the previous
    // host sample's value to the new one, landing on it at the host sample's last render sample.
    const int factor = std::max ((int)oversamplingFactor, 1);
    const int factorMask = factor - 1; // the factor is 1, 2 or 4
    bool controlTick = true;
    // With a factor of 4, going from 0 to 1 gives 0.25, 0.5, 0.75 and 1. The last step returns the
    // target itself, so no rounding error is left at the end of the line.
    const auto lerp = [factor] (float from, float to, int j)
    { return j == factor - 1 ? to : from + (to - from) * ((float)(j + 1) / (float)factor); };

    auto& a = slots[0];
    auto& b = slots[1];
    const std::array<float, 2> semitoneCents{p.oscillators[0].semitone * 100.0f, p.oscillators[1].semitone * 100.0f};

    // While glide and the pitch smoothers rest, the frequencies stay the same for the chunk.
    const bool pitchRamping = glidePitch.isRamping() || a.pitchOffset.isRamping() || a.fine.isRamping() ||
                              b.pitchOffset.isRamping() || b.fine.isRamping();
    float fA = 0.0f;
    float fB = 0.0f;
    // The pitch after one step of glide and pitch smoothers, or where they stand (no step).
    auto pitchAt = [&] (bool step)
    {
        const auto value = [step] (LinearSmoother& s) { return step ? s.getNextValue() : s.getCurrentValue(); };
        const float g = value (glidePitch);
        // Note 69 gives 440 Hz and note 81 gives 880 Hz.
        currentFrequencyHz = 440.0 * std::exp2 (((double)g - 69.0) / 12.0);
        const auto f = (float)currentFrequencyHz;
        // The semitone setting joins the fine offset in cents: 7 semitones and 10 cents make 710
        // of the 1200 in an octave.
        fA = semitonesToRatio (value (a.pitchOffset)) * std::exp2 ((semitoneCents[0] + value (a.fine)) / 1200.0f) * f;
        fB = semitonesToRatio (value (b.pitchOffset)) * std::exp2 ((semitoneCents[1] + value (b.fine)) / 1200.0f) * f;
    };
    auto updatePitch = [&] { pitchAt (true); };
    if (!pitchRamping)
    {
        // A resting pitch gives the frequencies of the last chunk unless an input moved.
        const std::array<float, 7> inputs{glidePitch.getCurrentValue(), a.pitchOffset.getCurrentValue(),
                                          a.fine.getCurrentValue(),     b.pitchOffset.getCurrentValue(),
                                          b.fine.getCurrentValue(),     semitoneCents[0],
                                          semitoneCents[1]};
        // The key holds every input of pitchAt, so the entry stays right even after chunks with a
        // moving pitch, which do not touch it. currentFrequencyHz is restored too, since pitchAt
        // would have set it.
        if (restingPitch.valid && inputs == restingPitch.inputs)
        {
            currentFrequencyHz = restingPitch.frequencyHz;
            fA = restingPitch.fA;
            fB = restingPitch.fB;
        }
        else
        {
            updatePitch();
            restingPitch = {inputs, true, currentFrequencyHz, fA, fB};
        }
    }

    // A silent sub oscillator is not run; its phase is free anyway.
    const bool subAudible = smoothedSubLevel.isRamping() || smoothedSubLevel.getCurrentValue() > 0.0f;
    // Nor is silent noise drawn.
    const bool noiseAudible = smoothedNoiseLevel.isRamping() || smoothedNoiseLevel.getCurrentValue() > 0.0f;

    // The wavetable slots take their tables once for the chunk.
    std::array<WTUnisonOsc*, 2> wavetable{};
    // Optional, because a slot on another engine has no chunk; emplace builds one in place for the
    // slots that need it.
    std::array<std::optional<WTUnisonOsc::Chunk>, 2> wavetableChunks;
    for (size_t s = 0; s < 2; ++s)
    {
        if (setup.engines[s] != SlotEngine::wavetable && setup.engines[s] != SlotEngine::forge)
            continue;
        if (setup.engines[s] == SlotEngine::forge)
            wavetable[s] = s == 0 ? &forgeOsc1 : &forgeOsc2;
        else
            wavetable[s] = s == 0 ? &wtOsc1 : &wtOsc2;
        wavetableChunks[s].emplace (*wavetable[s], setup.warpModes[s], setup.wtQuality, rate);
    }

    // A wavetable slot whose pitch, position, warp and flux rest and which nothing modulates
    // or syncs renders the whole chunk at once (its unison voices side by side); the loop
    // below then only reads its samples.
    const auto rests = [] (const LinearSmoother& s) { return !s.isRamping(); };
    const auto silentModulation = [&] (const LinearSmoother& s) { return rests (s) && s.getCurrentValue() == 0.0f; };
    // Slot B also needs sync to be off, since a wrap of slot A could restart it in mid-chunk. Slot
    // A has no such condition because sync acts on B alone.
    const std::array<bool, 2> unmodulated{
        silentModulation (smoothedFmDtoA) && silentModulation (smoothedFmBtoA),
        silentModulation (smoothedFmDtoB) && silentModulation (smoothedFmAtoB) && setup.syncMode == 0};
    std::array<bool, 2> rendered{};
    // One bit per sample, set where the phase wrapped, so a run rendered ahead can cover at most
    // 64 samples.
    std::array<uint64_t, 2> renderedWraps{};
    alignas (64) RunBuffers renderedLeft, renderedRight;
    for (size_t s = 0; s < 2; ++s)
    {
        auto& slot = slots[s];
        if (wavetable[s] == nullptr || pitchRamping || numSamples > WTUnisonOsc::kMaxRunSamples || !unmodulated[s] ||
            !rests (slot.wtPosition) || !rests (slot.warpAmount) || !rests (slot.zozFluxAmount))
            continue;
        auto& osc = *wavetable[s];
        osc.fluxActive = p.oscillators[s].zozFluxEnable;
        // The flux fields belong to the oscillator and are not arguments of render, so they have
        // to be set before it.
        osc.fluxBlend = std::clamp (slot.zozFluxAmount.getCurrentValue(), 0.0f, 1.0f);
        renderedWraps[s] = wavetableChunks[s]->render (
            s == 0 ? fA : fB, std::clamp (slot.wtPosition.getCurrentValue(), 0.0f, 1.0f), 0.0f,
            std::clamp (slot.warpAmount.getCurrentValue(), -1.0f, 1.0f), renderedLeft[s].data(),
            renderedRight[s].data(), numSamples);
        rendered[s] = true;
    }

    // One stereo sample of a slot's engine; true when its phase wrapped.
    auto renderSlot = [&] (size_t s, int i, float frequency, float pulseWidth, float fm, float position, float warp,
                           float flux, float& left, float& right)
    {
        // The oscillator has already advanced over the whole chunk, so it must not be processed
        // again here; only its stored samples are read.
        if (rendered[s])
        {
            left = renderedLeft[s][(size_t)i];
            right = renderedRight[s][(size_t)i];
            // The shift binds before the mask: with wrap bits 100 in binary, only i = 2 returns
            // true.
            return (renderedWraps[s] >> i & 1u) != 0;
        }
        // A silent slot returns these zeros.
        left = 0.0f;
        right = 0.0f;
        switch (setup.engines[s])
        {
        case SlotEngine::virtualAnalog:
        {
            auto& osc = s == 0 ? vaOsc1 : vaOsc2;
            osc.process (frequency, pulseWidth, fm, left, right, rate);
            return osc.wrapped;
        }
        case SlotEngine::wavetable:
        case SlotEngine::forge:
        {
            auto& osc = *wavetable[s];
            osc.fluxActive = p.oscillators[s].zozFluxEnable;
            osc.fluxBlend = flux;
            wavetableChunks[s]->process (frequency, position, fm, warp, left, right);
            return osc.wrapped;
        }
        case SlotEngine::sample:
        case SlotEngine::granular:
            // controlTick is captured by reference, so the slot sees the value the loop has set
            // for the current sample.
            [[unlikely]] return renderSampleSlot (s, setup.engines[s], frequency, controlTick, left, right);
        case SlotEngine::silent:
            break;
        }
        return false;
    };

    // The smoothed controls of one sample. While none of them ramps, they are read once for
    // the chunk (a resting smoother gives the same value every sample).
    struct SampleControls
    {
        // The loop unpacks this struct by position, so a new or moved field needs the same change
        // there. Fields have to stay plain floats, as the struct is also copied to and from a
        // float array.
        float posA, posB, pwA, pwB, warpA, warpB, fluxA, fluxB, deltaRatio, deltaFeedback, deltaLevel, deltaAmount,
            fmAtoB, fmBtoA, fmDtoA, fmDtoB, mix, subLevel, noiseLevel, noiseColor, levelA, levelB;
    };
    // The controls after one step of their smoothers, or where they stand (no step).
    const auto controlsAt = [&] (bool step)
    {
        const auto value = [step] (LinearSmoother& s) { return step ? s.getNextValue() : s.getCurrentValue(); };
        SampleControls c;
        c.posA = std::clamp (value (a.wtPosition), 0.0f, 1.0f);
        c.posB = std::clamp (value (b.wtPosition), 0.0f, 1.0f);
        c.pwA = std::clamp (value (a.pulseWidth), 0.05f, 0.95f);
        c.pwB = std::clamp (value (b.pulseWidth), 0.05f, 0.95f);
        c.warpA = std::clamp (value (a.warpAmount), -1.0f, 1.0f);
        c.warpB = std::clamp (value (b.warpAmount), -1.0f, 1.0f);
        c.fluxA = std::clamp (value (a.zozFluxAmount), 0.0f, 1.0f);
        c.fluxB = std::clamp (value (b.zozFluxAmount), 0.0f, 1.0f);
        c.deltaRatio = value (smoothedDeltaRatio);
        c.deltaFeedback = value (smoothedDeltaFeedback);
        c.deltaLevel = value (smoothedDeltaLevel);
        c.deltaAmount = value (smoothedDeltaAmount);
        c.fmAtoB = value (smoothedFmAtoB);
        c.fmBtoA = value (smoothedFmBtoA);
        c.fmDtoA = value (smoothedFmDtoA);
        c.fmDtoB = value (smoothedFmDtoB);
        c.mix = std::clamp (value (smoothedMix), 0.0f, 1.0f);
        c.subLevel = std::clamp (value (smoothedSubLevel), 0.0f, 1.0f);
        c.noiseLevel = std::clamp (value (smoothedNoiseLevel), 0.0f, 1.0f);
        // Halved so that the noise filter's feedback tops out at 0.5.
        c.noiseColor = std::clamp (value (smoothedNoiseColor), 0.0f, 1.0f) * 0.5f;
        c.levelA = std::clamp (value (a.level), 0.0f, 1.0f);
        c.levelB = std::clamp (value (b.level), 0.0f, 1.0f);
        return c;
    };
    // Takes one step of every control smoother, so it may run only once per host sample.
    const auto nextControls = [&] { return controlsAt (true); };
    using ControlValues = std::array<float, sizeof (SampleControls) / sizeof (float)>;
    // Guards the bit casts below: the array must cover the struct exactly, without padding.
    static_assert (sizeof (ControlValues) == sizeof (SampleControls));
    // Bitwise, so that every smoother is looked at without a branch of its own.
    const bool ramping = a.wtPosition.isRamping() | b.wtPosition.isRamping() | a.pulseWidth.isRamping() |
                         b.pulseWidth.isRamping() | a.warpAmount.isRamping() | b.warpAmount.isRamping() |
                         a.zozFluxAmount.isRamping() | b.zozFluxAmount.isRamping() | smoothedDeltaRatio.isRamping() |
                         smoothedDeltaFeedback.isRamping() | smoothedDeltaLevel.isRamping() |
                         smoothedDeltaAmount.isRamping() | smoothedFmAtoB.isRamping() | smoothedFmBtoA.isRamping() |
                         smoothedFmDtoA.isRamping() | smoothedFmDtoB.isRamping() | smoothedMix.isRamping() |
                         smoothedSubLevel.isRamping() | smoothedNoiseLevel.isRamping() |
                         smoothedNoiseColor.isRamping() | a.level.isRamping() | b.level.isRamping();
    // One ramping control is enough to send all of them down the stepping path; a single resting
    // one costs nothing but its read.
    const bool steady = !ramping;
    // A resting smoother steps to where it stands.
    const SampleControls steadyControls = steady ? controlsAt (false) : SampleControls{};
    SampleControls moving{};

    // What the render samples of a host sample move between under oversampling: the previous
    // host sample's pitch and controls (where the smoothers stand before the chunk's first
    // step) and the new ones.
    const bool interpolates = factor > 1;
    float fromA = 0.0f, fromB = 0.0f, toA = 0.0f, toB = 0.0f;
    double fromHz = 0.0, toHz = 0.0;
    if (interpolates && pitchRamping)
    {
        // Reads the pitch without a step. The first control tick moves these values to the from
        // side, so at a factor of 2 a step from 440 to 442 Hz renders 441 and then 442.
        pitchAt (false);
        toA = fA;
        toB = fB;
        toHz = currentFrequencyHz;
    }
    ControlValues fromControls{}, toControls{};
    if (interpolates && !steady)
        toControls = std::bit_cast<ControlValues> (controlsAt (false));

    // Holds one run of gains at a time. Each refill advances the envelope, so runs must be fetched
    // in order and once each.
    std::array<float, kAmplitudeRun> amplitude;
    const auto renderAmplitude = [&] (int start)
    { renderAmplitudeGains (amplitude.data(), std::min (kAmplitudeRun, numSamples - start)); };

    // The Delta modulator runs only while something listens to it.
    const auto deltaRunsWith = [] (const SampleControls& c)
    {
        // Delta is heard either directly through its level or as FM, and FM needs both the overall
        // amount and at least one of the two depths.
        return c.deltaLevel > kDeltaActiveThreshold ||
               (c.deltaAmount > kDeltaActiveThreshold &&
                (c.fmDtoA > kDeltaActiveThreshold || c.fmDtoB > kDeltaActiveThreshold));
    };

    // A chunk mixed in one pass keeps what it rested with for the chunks after it
    // (renderRestingChunks).
    const auto renderedOrSilent = [&] (size_t s) { return rendered[s] || setup.engines[s] == SlotEngine::silent; };
    const bool onePass = RestingRun::mixesInOnePass ({.controlsSteady = steady,
                                                      .pitchRamping = pitchRamping,
                                                      .slotRenderedOrSilent = {renderedOrSilent (0), renderedOrSilent (1)},
                                                      .deltaRuns = deltaRunsWith (steadyControls),
                                                      .syncMode = setup.syncMode,
                                                      .subAudible = subAudible,
                                                      .noiseAudible = noiseAudible,
                                                      .withinOneAmplitudeRun = numSamples <= kAmplitudeRun});
    // Set for every chunk, so one that goes through the loop withdraws the values kept from an
    // earlier one.
    restingChunk.valid = onePass;
    if (onePass)
    {
        for (size_t s = 0; s < 2; ++s)
            if (!rendered[s])
            {
                // The buffers start uninitialised, and a silent slot has not written its own, yet
                // the mix reads all four.
                std::fill_n (renderedLeft[s].begin(), numSamples, 0.0f);
                std::fill_n (renderedRight[s].begin(), numSamples, 0.0f);
            }
        renderAmplitude (0);
        const SampleControls& c = steadyControls;
        telemetryWtPosition1 = c.posA;
        telemetryWtPosition2 = c.posB;
        // Kept so that later chunks can be rendered without prepareChunk. The amplitude is left
        // out because the envelope moves on even while everything else rests.
        restingChunk.setup = setup;
        restingChunk.rendered = rendered;
        restingChunk.frequencies = {fA, fB};
        restingChunk.positions = {c.posA, c.posB};
        restingChunk.warps = {c.warpA, c.warpB};
        restingChunk.fluxes = {c.fluxA, c.fluxB};
        restingChunk.levels = {c.levelA, c.levelB};
        restingChunk.mix = c.mix;
        mixRestingSlots (renderedLeft[0].data(), renderedRight[0].data(), renderedLeft[1].data(),
                         renderedRight[1].data(), amplitude.data(), outLeft, outRight, numSamples);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            if (i % kAmplitudeRun == 0)
                renderAmplitude (i);
            // The position within the host sample; a block therefore has to start on a host sample
            // boundary.
            const int j = i & factorMask;
            controlTick = j == 0;
            if (pitchRamping && !interpolates)
                updatePitch();
            else if (pitchRamping)
            {
                if (controlTick)
                {
                    // The last target becomes the new start, which makes the line continuous from
                    // one host sample to the next.
                    fromA = toA;
                    fromB = toB;
                    fromHz = toHz;
                    updatePitch();
                    toA = fA;
                    toB = fB;
                    toHz = currentFrequencyHz;
                }
                fA = lerp (fromA, toA, j);
                fB = lerp (fromB, toB, j);
                currentFrequencyHz = j == factor - 1 ? toHz : fromHz + (toHz - fromHz) * (double)(j + 1) / factor;
            }

            if (!steady && !interpolates)
                moving = nextControls();
            else if (!steady)
            {
                if (controlTick)
                {
                    // Same scheme as for the pitch: old target to start, then one step for the new
                    // target.
                    fromControls = toControls;
                    toControls = std::bit_cast<ControlValues> (nextControls());
                }
                ControlValues values;
                for (size_t n = 0; n < values.size(); ++n)
                    values[n] = lerp (fromControls[n], toControls[n], j);
                moving = std::bit_cast<SampleControls> (values);
            }
            const SampleControls& c = steady ? steadyControls : moving;
            const auto [posA, posB, pwA, pwB, warpA, warpB, fluxA, fluxB, deltaRatio, deltaFeedback, deltaLevel,
                        deltaAmount, fmAtoB, fmBtoA, fmDtoA, fmDtoB, mix, subLevel, noiseLevel, noiseColor, levelA,
                        levelB] = c;
            telemetryWtPosition1 = posA;
            telemetryWtPosition2 = posB;

            const bool deltaRuns = deltaRunsWith (c);
            // When Delta does not run, its phase and feedback stand still and d is 0, which also
            // takes it out of both FM sums.
            const float d = deltaRuns ? delta.process (fA, deltaRatio, std::clamp (deltaFeedback, 0.0f, 1.0f)) : 0.0f;
            const float deltaSignal = deltaAmount * d;

            // Slot A, which B modulates with its previous sample; then B, which A modulates within
            // the same sample.
            float aL, aR, bL, bR;
            // Using B's previous output breaks the circle of A needing B and B needing A. The
            // value outlives the chunk, so the first sample here hears the last one of the chunk
            // before.
            const float fmA = 4.0f * fmDtoA * deltaSignal + 4.0f * fmBtoA * lastOscBOutput;
            const bool aWrapped = renderSlot (0, i, fA, pwA, fmA, posA, warpA, fluxA, aL, aR);
            // A enters as the mean of its channels: with fmAtoB at 0.5 and both channels at 0.25,
            // its share is 4 * 0.5 * 0.5 * 0.5 = 0.5.
            const float fmB = 4.0f * fmDtoB * deltaSignal + 4.0f * fmAtoB * (aL + aR) * 0.5f;
            renderSlot (1, i, fB, pwB, fmB, posB, warpB, fluxB, bL, bR);
            lastOscBOutput = (bL + bR) * 0.5f;

            // Comes after slot B has rendered, so B's restart is heard from the next sample on.
            if (setup.syncMode != 0 && aWrapped)
                applySync (setup);

            float sub = 0.0f;
            // The sub follows slot A's pitch one octave down.
            if (subAudible)
                subOsc.process (fA * 0.5f, 0.5f, 0.0f, sub, rate);

            float noise = 0.0f;
            if (noiseAudible)
            {
                // Spreads the random value from 0 to 1 over -1 to 1; the cap keeps it below 1.
                const float white = 2.0f * std::min (noiseRandom.nextFloat(), 0.9999999f) - 1.0f;
                // A one-pole low-pass. A colour of 0 passes the white noise unchanged; at 0.5, a
                // state of 0.4 and a new value of -0.2 give 0.1.
                noiseState = noiseState * noiseColor + (1.0f - noiseColor) * white;
                noise = noiseState * noiseLevel;
            }

            // Sub and noise are mono and lie outside the A/B mix, so moving the mix does not
            // change their level.
            const float shared = subLevel * sub + noise;
            // A linear crossfade: a mix of 0 leaves only A, 1 only B, and 0.25 takes 0.75 of A and
            // 0.25 of B.
            float left = aL * levelA * (1.0f - mix) + bL * levelB * mix + shared;
            float right = aR * levelA * (1.0f - mix) + bR * levelB * mix + shared;
            if (deltaRuns && deltaLevel > 0.0f)
            {
                left += d * deltaLevel;
                right += d * deltaLevel;
            }

            const float k = amplitude[(size_t)(i % kAmplitudeRun)];
            outLeft[i] = left * k;
            if (outRight != nullptr)
                outRight[i] = right * k;
        }
    }

    // The modulation envelopes are read once per chunk: each advances by the chunk's host
    // samples, working out its output only at its end.
    const int hostSamples = numSamples / factor;
    // Starts at 1 because envelope 0 is the amplitude, already advanced by the gain runs. With 64
    // render samples at a factor of 2, the others advance by 32.
    for (size_t r = 1; r < dahdrs.size(); ++r)
        advanceModulationEnvelope (r, hostSamples);

    telemetryPitch = a.pitchOffset.getTargetValue() * 12.0f + a.fine.getTargetValue();
    // Reports where the smoothers are heading, not where they stand.
    telemetryCutoff1 = smoothedFilter1Cutoff.getTargetValue();
    telemetryResonance1 = smoothedFilter1Resonance.getTargetValue();
    telemetryFmAtoB = smoothedFmAtoB.getTargetValue();
    telemetryWarp1 = a.warpAmount.getTargetValue();
}

// Draws one gain per host sample from the MSEG or the DAHDSR and advances that envelope by count.
// A negative count must not reach the unsigned size, hence the floor at 0.
void SynthVoice::nextAmplitudeGains (float* gains, int count) noexcept
{
    if (envelopeUsesMseg[0])
        msegs[0].render (gains, count);
    else
        for (int k = 0; k < count; ++k)
            gains[k] = dahdrs[0].getNextSample();
    VoiceRunKernel::limitGains (gains, (size_t)std::max (count, 0));
}

// Without oversampling the gains pass straight through. Otherwise each host sample's gains run
// from the value read ahead to the next one, so the output trails the envelope by one host sample.
// At a factor of 2, a value ahead of 0 and new gains 1, 1 give 0, 0.5, 1, 1. count must be a
// multiple of the factor, as a remainder would stay unwritten.
void SynthVoice::renderAmplitudeGains (float* amplitude, int count) noexcept
{
    const int factor = std::max ((int)oversamplingFactor, 1);
    if (factor == 1)
    {
        nextAmplitudeGains (amplitude, count);
        return;
    }
    // The first call after prepare has no value to start from, so it draws one extra gain.
    if (!amplitudePrimed)
    {
        nextAmplitudeGains (&amplitudeAhead, 1);
        amplitudePrimed = true;
    }
    const int hostCount = count / factor;
    std::array<float, kAmplitudeRun> gains;
    nextAmplitudeGains (gains.data(), hostCount);
    const float fraction = 1.0f / (float)factor;
    float from = amplitudeAhead;
    for (int k = 0; k < hostCount; ++k)
    {
        const float to = gains[(size_t)k];
        for (int j = 0; j < factor; ++j)
            amplitude[(size_t)(k * factor + j)] = from + (to - from) * ((float)j * fraction);
        from = to;
    }
    // Kept as the start of the next run, so the gain line has no step between runs.
    amplitudeAhead = from;
}

// count must be at least 1, since the last sample is read below.
void SynthVoice::mixRestingSlots (const float* aLeft, const float* aRight, const float* bLeft, const float* bRight,
                                  const float* amplitude, float* outLeft, float* outRight, int count) noexcept
{
    VoiceRunKernel::mix ({aLeft, aRight, bLeft, bRight, amplitude, restingChunk.levels[0], restingChunk.levels[1],
                          restingChunk.mix, outLeft, outRight, (size_t)count});
    // Leaves the same value the sample loop would, so B's feedback into A continues correctly if
    // the next chunk goes through the loop.
    lastOscBOutput = (bLeft[count - 1] + bRight[count - 1]) * 0.5f;
}

// Continues a chunk that was mixed in one pass, for a block of any length. It relies on
// restingChunk being valid and does not check it. It steps no smoothers and does not advance the
// modulation envelopes; only the oscillators and the amplitude move.
void SynthVoice::renderRestingRun (juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto& rest = restingChunk;
    const int numSamples = (int)block.getNumSamples();
    if (numSamples <= 0)
        return;
    float* outLeft = block.getChannelPointer (0);
    float* outRight = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;

    // The slots' tables are taken once for the run, which renders in pieces of kPiece render
    // samples (the slots' reads in stretches of the kernel's longest run within them).
    constexpr int kPiece = 256;
    using PieceBuffer = std::array<float, kPiece + WavetableChunkKernel::kPadding>;
    alignas (64) std::array<PieceBuffer, 2> left, right;
    std::array<std::optional<WTUnisonOsc::Chunk>, 2> wavetableChunks;
    for (size_t s = 0; s < 2; ++s)
    {
        if (!rest.rendered[s])
        {
            // Filled once for the whole run: a slot without a chunk is never rendered below, so
            // the zeros hold for every piece.
            left[s].fill (0.0f);
            right[s].fill (0.0f);
            continue;
        }
        auto& osc = rest.setup.engines[s] == SlotEngine::forge ? (s == 0 ? forgeOsc1 : forgeOsc2)
                                                                : (s == 0 ? wtOsc1 : wtOsc2);
        wavetableChunks[s].emplace (osc, rest.setup.warpModes[s], rest.setup.wtQuality, renderSampleRate);
        // Neither flux field is stored in the chunk object, so both are set on the oscillator
        // before its first run.
        osc.fluxActive = params->oscillators[s].zozFluxEnable;
        osc.fluxBlend = rest.fluxes[s];
    }

    std::array<float, kPiece> amplitude;
    for (int start = 0; start < numSamples; start += kPiece)
    {
        // A block of 600 samples is rendered as 256, 256 and 88.
        const int count = std::min (kPiece, numSamples - start);
        for (size_t s = 0; s < 2; ++s)
            if (wavetableChunks[s].has_value())
                wavetableChunks[s]->renderRun (rest.frequencies[s], rest.positions[s], 0.0f, rest.warps[s],
                                               left[s].data(), right[s].data(), count);
        // renderAmplitudeGains works in a local buffer of kAmplitudeRun gains, so a longer stretch
        // has to be split.
        for (int k = 0; k < count; k += kAmplitudeRun)
            renderAmplitudeGains (amplitude.data() + k, std::min (kAmplitudeRun, count - k));
        // A missing right channel must stay null; adding the offset to it would make it look
        // present.
        mixRestingSlots (left[0].data(), right[0].data(), left[1].data(), right[1].data(), amplitude.data(),
                         outLeft + start, outRight != nullptr ? outRight + start : nullptr, count);
    }
}

// Called when slot A wraps, and acts on slot B and Delta. A silent slot B ends it at once, and a
// sample or granular one has rules of its own; in both cases Delta is left alone.
void SynthVoice::applySync (const ChunkSetup& setup) noexcept
{
    if (setup.engines[1] == SlotEngine::silent)
        return;
    if (setup.engines[1] == SlotEngine::sample || setup.engines[1] == SlotEngine::granular)
    {
        syncSampleSlotB (setup);
        return;
    }

    switch (setup.syncMode)
    {
    case 1: // Legacy
    case 2: // Hard
        // All three oscillators of slot B are restarted, not just the one that is playing.
        vaOsc2.hardSync();
        wtOsc2.hardSync();
        forgeOsc2.hardSync();
        delta.resetState();
        break;
    case 3: // Soft
    case 4: // Windowed
        // An amount of 0 does nothing. At 0.5 the oscillators are synced softly and Delta runs on;
        // only from 0.999 is Delta's state reset as well.
        if (setup.syncAmount > 0.0f)
        {
            vaOsc2.softSync (setup.syncAmount);
            wtOsc2.softSync (setup.syncAmount);
            forgeOsc2.softSync (setup.syncAmount);
        }
        if (setup.syncAmount >= 0.999f)
            delta.resetState();
        break;
    default:
        break;
    }
}
