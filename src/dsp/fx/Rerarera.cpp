/*
 * Records the input into a ring and, step by step, may replace it with a looped, gated slice of
 * what was played. For every sample, process captures, looks for transients, advances the clock
 * and then mixes the slice in. The clock follows the host position when sync allows it and
 * otherwise counts samples; either way a new step goes through beginStepEvent, which draws the
 * chance, picks and rates a stretch of the ring and copies it. Settings reach process through
 * updateParams, which applies the offsets the last applyModulation stored. prepare must run first,
 * as it sizes both buffers.
 */
#include "dsp/fx/Rerarera.h"

#include "core/BeatSync.h"
#include "core/OrluneParameterTravel.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<float>;
using ORLUNE::Visualization::RerareraTelemetry;

// Travel ranges, in the order of Rerarera's settings.
const std::array<Range, 9> kRanges {
    Range { 0.0f, 1.0f },    // rate
    Range { 50.0f, 75.0f },  // swing, percent
    Range { 10.0f, 220.0f }, // slice, ms
    Range { 0.1f, 1.0f },    // gate
    Range { 0.0f, 1.0f },    // chance
    Range { 0.0f, 1.0f },    // jitter
    Range { 0.0f, 1.0f },    // reverse
    Range { 0.0f, 1.0f },    // spread
    Range { 0.0f, 1.0f },    // mix
};

// Construction values, also where prepare puts the glides.
constexpr std::array<float, 9> kInitialValues { 0.42f, 56.0f, 72.0f, 0.74f, 0.65f, 0.18f, 0.12f, 0.25f, 0.0f };

constexpr double kGlideSeconds = 0.02;
constexpr float kHalfPi = juce::MathConstants<float>::halfPi;

int roundToInt (double x) noexcept { return (int) std::lround (x); }
float clamp01 (float x) noexcept { return std::clamp (x, 0.0f, 1.0f); }

// The synced division a rate selects: 0 ("4 Bars") .. 15 ("1/32").
int divisionIndexFor (float rate) noexcept
{
    return std::clamp (roundToInt (15.0 * (double) clamp01 (rate)), 0, 15);
}

// Swing as the fraction a step pair's first step is shortened by: 0 at 50 %, 0.25 at 75 %.
double swingAmount (float swing) noexcept
{
    // A swing of 56 gives 6 / 25 * 0.25 = 0.06, so the steps of a pair last 0.94 and 1.06 of their
    // plain length.
    return std::clamp ((std::clamp ((double) swing, 50.0, 75.0) - 50.0) / 25.0 * 0.25, 0.0, 0.25);
}

// 1 inside a stretch of `length` samples, a quarter sine over `fade` samples (at most half
// the stretch) at either end; 1 throughout a stretch of one sample.
float edgeEnvelope (int position, int length, int fade) noexcept
{
    if (length <= 1)
        return 1.0f;

    const auto f = (float) std::max (1, std::min (fade, length / 2));
    const auto nearest = std::min ({ 1.0f, (float) position / f, (float) (length - 1 - position) / f });
    return nearest >= 1.0f ? 1.0f : std::sin (kHalfPi * std::max (nearest, 0.0f));
}
} // namespace

Rerarera::Rerarera()
{
    random.setSeedRandomly();
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
        current[i] = targets[i] = kInitialValues[i];
    }
}

Rerarera::Rerarera (juce::int64 seed) : Rerarera()
{
    // Kept so that prepare can seed again with the same number, which makes the draws after a
    // prepare repeatable.
    fixedSeed = seed;
    random.setSeed (seed);
}

Rerarera::~Rerarera() = default;

void Rerarera::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    channelCount = spec.numChannels >= 2 ? 2 : 1;
    random.setSeed (fixedSeed.has_value() ? *fixedSeed : juce::Random::getSystemRandom().nextInt64());

    captureLength = std::max ((int) std::ceil (sampleRate), 8192) + 4096;
    // 0.22 s is the top of the slice range, so the longest slice fits: 10560 samples at 48000 Hz.
    // The capture ring holds a second or more, which leaves room for jitter, spread and the
    // zero-crossing search around it.
    sliceCapacity = std::max ((int) std::ceil (0.22 * sampleRate), 32);
    maxSpreadOffset = std::max ((int) std::ceil (0.005 * sampleRate), 1);
    maxLoopFade = std::clamp ((int) std::ceil (0.0015 * sampleRate), 24, 128);
    maxEdgeFade = std::clamp ((int) std::ceil (0.0025 * sampleRate), 18, 128);

    captureBuffer.setSize (2, captureLength);
    captureBuffer.clear();
    sliceBuffer.setSize (2, sliceCapacity);
    sliceBuffer.clear();
    captureWritePos = 0;

    stepCountdown = 0;
    stepPos = 0;
    sampleCounter = 0;
    fastEnv = slowEnv = 0.0f;
    transientHoldoff = 0;
    lastTransientSample = -1;

    stepLength = gateLength = std::max (1, roundToInt (0.25 * sampleRate));
    sliceLength = std::max (8, std::min (sliceCapacity, roundToInt (0.072 * sampleRate)));
    repeats = 3;
    hostLockedStep = true;
    eventActive = eventReversed = false;
    loopFade = std::max (8, std::min (sliceLength / 5, maxLoopFade));
    edgeFade = std::max (8, std::min (sliceLength / 4, maxEdgeFade));
    readPos = 0;
    lastStepIndex = kNoStep;
    swingPhase = false;

    const auto glideSteps = roundToInt (kGlideSeconds * sampleRate);
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].reset (glideSteps);
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
        current[i] = targets[i] = kInitialValues[i];
    }

    syncEnabled = true;
    repeatCount = 3;
    tempo = 120.0;
    laneIndex = 0;
    captureQuality = 0.0f;
    weakCapture = false;
    hostPpqAtBlockStart = beatsPerSample = 0.0;
    hostRunning = hostRestarted = hostRunningWithTempo = false;
    offsets = {};
    history = {};
    slicePicture = {};
    captureCount = 0;
}

void Rerarera::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.rerarera;
    const auto& transport = params.transport;
    const auto l = (size_t) laneIndex;
    tempo = std::max (transport.tempo, 1.0);

    const std::array<float, numSettings> bases { rows.rate[l],   rows.swing[l],   rows.slice[l],
                                                 rows.gate[l],   rows.chance[l],  rows.jitter[l],
                                                 rows.reverse[l], rows.spread[l], rows.mix[l] };
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        targets[i] = OrluneParameterTravel::applySignedNormalisedTravel (bases[i], offsets[i], kRanges[i]);
        smoothers[i].setTargetValue (targets[i]);
    }

    syncEnabled = rows.sync[l];
    // The row counts from 0: 3 gives four repeats, values above 7 give eight, and a negative one
    // gives one.
    repeatCount = rows.repeat[l] < 0 ? 1 : std::min (rows.repeat[l], 7) + 1;

    hostPpqAtBlockStart = transport.ppqPosition;
    // Lets process work out the host position at each sample from the block's start. 120 BPM at
    // 48000 Hz is 1 / 24000 beat per sample; a tempo of 0 or less gives 0, which leaves host lock
    // off.
    beatsPerSample = sampleRate > 0.0 ? std::max (0.0, transport.tempo / (sampleRate * 60.0)) : 0.0;
    hostRunning = transport.running;
    hostRestarted = transport.started || transport.positionJump;
    hostRunningWithTempo = transport.runningWithTempo;
}

void Rerarera::applyModulation (const ModTargets& t)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    offsets = { t.mxRerareraRate[l],   t.mxRerareraSwing[l],   t.mxRerareraSlice[l],
                t.mxRerareraGate[l],   t.mxRerareraChance[l],  t.mxRerareraJitter[l],
                t.mxRerareraReverse[l], t.mxRerareraSpread[l], t.mxRerareraMix[l] };
}

void Rerarera::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto [left, right, numSamples] = FXInputGuard::guardStereo (context.getOutputBlock());
    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    auto* captureLeft = captureBuffer.getWritePointer (0);
    auto* captureRight = captureBuffer.getWritePointer (1);
    const auto* sliceLeft = sliceBuffer.getReadPointer (0);
    const auto* sliceRight = sliceBuffer.getReadPointer (1);

    const auto hostLockedBlock = syncEnabled && hostRunningWithTempo && hostRunning && beatsPerSample > 0.0;
    if (hostLockedBlock && hostRestarted)
    {
        // Without this, a jump that lands on the same step number would go on with the slice taken
        // before the jump.
        lastStepIndex = kNoStep;
        eventActive = false;
        readPos = 0;
        stepPos = 0;
    }

    const auto holdoffSamples = std::max (1, roundToInt (0.01 * sampleRate));
    const auto secondsPerBeat = 60.0 / std::max (tempo, 1.0);

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t s = 0; s < smoothers.size(); ++s)
            current[s] = smoothers[s].getNextValue();

        const auto inL = left[i];
        const auto inR = right != nullptr ? right[i] : inL;

        // Capture (the block's non-finite samples were zeroed on entry).
        captureLeft[captureWritePos] = inL;
        captureRight[captureWritePos] = channelCount == 2 ? inR : inL;
        captureWritePos = (captureWritePos + 1) % captureLength;

        // Transient detector.
        const auto a = (std::abs (inL) + std::abs (inR)) * 0.5f;
        fastEnv = 0.65f * fastEnv + 0.35f * a;
        slowEnv = 0.995f * slowEnv + 0.005f * a;
        if (transientHoldoff > 0)
            --transientHoldoff;
        // A hit is a level whose fast average runs well ahead of the slow one. From silence, a
        // level of 0.5 makes them 0.175 and 0.0025, and 1.75 * 0.0025 lies far below 0.175. The
        // hold-off of 10 ms keeps one hit from being counted again and again.
        if (transientHoldoff == 0 && a > 0.02f && 1.75f * slowEnv < fastEnv)
        {
            lastTransientSample = sampleCounter;
            transientHoldoff = holdoffSamples;
        }

        // Clock.
        if (hostLockedBlock)
        {
            const auto ppq = hostPpqAtBlockStart + i * beatsPerSample;
            const auto beats = std::max ((double) BeatSync::kDurations[(size_t) divisionIndexFor (current[rate])], 0.000001);
            const auto s = swingAmount (current[swing]);

            int64_t stepIndex = 0;
            double phase = 0.0, stepBeats = beats;
            if (s <= 0.00001)
            {
                // Rounding down rather than toward zero keeps positions before 0 in order: with
                // half-beat steps, 2.3 is step 4 with phase 0.3, and -0.1 is step -1 with phase
                // 0.4.
                stepIndex = (int64_t) std::floor (ppq / beats);
                phase = std::clamp (ppq - beats * (double) stepIndex, 0.0, beats);
            }
            else
            {
                const auto first = beats * (1.0 - s);
                const auto second = beats * (1.0 + s);
                // The pair's length is not changed by swing: half-beat steps at 0.06 last 0.47 and
                // 0.53 beats, so every pair starts on the plain grid. std::fmod keeps the sign of
                // ppq, hence the correction below, which makes p agree with the rounded-down pair
                // number.
                const auto pairIndex = (int64_t) std::floor (ppq / (first + second));
                auto p = std::fmod (ppq, first + second);
                if (p < 0.0)
                    p += first + second;

                if (p < first)
                {
                    stepIndex = 2 * pairIndex;
                    phase = p;
                    stepBeats = first;
                }
                else
                {
                    stepIndex = 2 * pairIndex + 1;
                    phase = p - first;
                    stepBeats = second;
                }
            }

            const auto stepSamples = std::max (1, roundToInt (stepBeats * secondsPerBeat * sampleRate));
            const auto pos = std::clamp (roundToInt (secondsPerBeat * phase * sampleRate), 0, stepSamples - 1);

            if (stepIndex == lastStepIndex)
            {
                // The playback follows the host position.
                stepLength = stepSamples;
                gateLength = std::clamp (roundToInt (stepSamples * std::clamp (current[gate], 0.1f, 1.0f)), 1, stepSamples);
                // Position in the step and in the slice are the same here, so under host lock
                // nothing is counted sample by sample and no drift can gather.
                stepPos = readPos = pos;
            }
            else
            {
                // The position is passed on, so a step joined halfway starts that far into its
                // playback instead of at its head.
                beginStepEvent (stepSamples, pos, true);
                lastStepIndex = stepIndex;
            }
        }
        else if (stepCountdown <= 0)
        {
            // Without the host, rate 0 is 0.5 steps per second and rate 1 is 16, doubling every
            // 0.2. Rate 0.6 gives 4 steps, or 12000 samples each at 48000 Hz; a swing of 75 turns
            // these into 9000 and 15000 in turn.
            const auto rateHz = std::max (0.01, 0.5 * std::pow (2.0, 5.0 * (double) clamp01 (current[rate])));
            auto n = (double) std::max (1, roundToInt (sampleRate / rateHz));
            const auto s = swingAmount (current[swing]);
            if (s > 0.0)
            {
                n *= swingPhase ? 1.0 + s : 1.0 - s;
                swingPhase = ! swingPhase;
            }
            beginStepEvent (std::max (1, roundToInt (n)), 0, false);
        }

        // Wet sample.
        auto outL = inL;
        auto outR = inR;
        // Steps that did not fire leave the input as it is. In a fired one the wet part is 0 past
        // the gate or the end of the repeats, so a mix of 1 cuts the sound there rather than
        // letting the input through.
        if (eventActive)
        {
            auto wetL = 0.0f, wetR = 0.0f;
            const auto span = playbackSpan();
            if (stepPos < gateLength && readPos < span && sliceLength > 0)
            {
                const auto envelope = edgeEnvelope (stepPos, gateLength, edgeFade) * edgeEnvelope (readPos, span, edgeFade);
                const auto j = sliceIndexAt (readPos);
                wetL = loopSample (sliceLeft, j) * envelope;
                wetR = loopSample (sliceRight, j) * envelope;
                if (! hostLockedBlock)
                    ++readPos;
            }

            const auto m = current[mix];
            if (m > 0.0f)
            {
                outL = inL + m * (wetL - inL);
                outR = inR + m * (wetR - inR);
            }
        }

        left[i] = outL;
        if (right != nullptr)
            right[i] = outR;

        if (! hostLockedBlock)
        {
            --stepCountdown;
            ++stepPos;
        }
        ++sampleCounter;
    }

    hostRestarted = false;
    publishTelemetry();
}

int Rerarera::loopStart() const noexcept
{
    // Passes after the first start behind the cross-fade, because the end of the pass before has
    // already played that part of the head. When the fade is not shorter than the slice, there is
    // no cross-fade and they start at 0.
    return loopFade < sliceLength ? loopFade : 0;
}

int Rerarera::playbackSpan() const noexcept
{
    // A slice of 3456 samples with a fade of 72 and three repeats lasts 3456 + 2 * 3384 = 10224
    // samples.
    return sliceLength + (repeats - 1) * (sliceLength - loopStart());
}

int Rerarera::sliceIndexAt (int position) const noexcept
{
    if (position < sliceLength)
        return position;

    const auto start = loopStart();
    // For a slice of 3456 and a fade of 72, position 3456 reads index 72, position 6839 the last
    // index 3455, and position 6840 index 72 again.
    return start + (position - sliceLength) % (sliceLength - start);
}

float Rerarera::loopSample (const float* channel, int j) const noexcept
{
    // Over the last loopFade samples the slice cross-fades into its own head, so the
    // next pass, which starts where the head's part ended, follows on without a step.
    if (loopFade < sliceLength && j >= sliceLength - loopFade)
    {
        const auto k = j - (sliceLength - loopFade);
        const auto t = clamp01 ((float) k / (float) (std::max (loopFade, 2) - 1));
        return std::sqrt (1.0f - t) * channel[j] + std::sqrt (t) * channel[k];
    }
    return channel[j];
}

int Rerarera::wrap (int index) const noexcept
{
    // The remainder of a negative index is negative in C++: -1 must become captureLength - 1.
    // Slice starts are not wrapped beforehand and can lie below 0.
    const auto r = index % captureLength;
    return r < 0 ? r + captureLength : r;
}

float Rerarera::monoCapture (int index) const noexcept
{
    const auto w = wrap (index);
    return 0.5f * (captureBuffer.getSample (0, w) + captureBuffer.getSample (1, w));
}

// Lengths are fixed first, since the choice, rating and copy of the slice below read sliceLength
// and the copy also edgeFade. The random draws come in a set order, so another draw put between
// them would change what a fixed seed plays.
void Rerarera::beginStepEvent (int stepSamples, int startOffset, bool hostLocked) noexcept
{
    hostLockedStep = hostLocked;
    repeats = std::clamp (repeatCount, 1, 8);
    const auto gateFraction = std::clamp (current[gate], 0.1f, 1.0f);

    // Callers always pass a length of at least one sample.
    stepLength = std::max (1, stepSamples);
    gateLength = std::clamp (roundToInt (stepLength * gateFraction), 1, stepLength);

    const auto sliceSeconds = current[slice] < 10.0f ? 0.01 : std::min ((double) current[slice], 220.0) * 0.001;
    sliceLength = std::max (std::min (roundToInt (sliceSeconds * sampleRate), sliceCapacity), 8);
    // Slices of 12 samples or fewer get a fade no shorter than themselves, which loopStart and
    // loopSample take as no cross-fade.
    loopFade = std::max (std::min (sliceLength / 5, maxLoopFade), 12);
    edgeFade = std::max (std::min (sliceLength / 4, maxEdgeFade), 12);

    const auto span = playbackSpan();
    stepPos = std::clamp (startOffset, 0, stepLength - 1);
    readPos = span >= 1 ? std::clamp (startOffset, 0, span) : 0;
    stepCountdown = std::max (1, stepLength - stepPos);

    // A draw below the chance fires the step, so chance 0 never fires and 1 always does.
    auto fired = false;
    auto intensity = 0.0f;
    eventActive = random.nextFloat() < clamp01 (current[chance]);
    if (eventActive)
    {
        eventReversed = random.nextFloat() < clamp01 (current[reverse]);

        // A slice of 3456 samples at 48000 Hz limits the range to 864 samples, a quarter of it,
        // and jitter 0.5 halves that to 432. The jitter draw below then covers -432 to 432, both
        // included.
        const auto jitterRange = roundToInt (std::min (0.02 * sampleRate, 0.25 * sliceLength) * clamp01 (current[jitter]));
        const auto spreadOffset = roundToInt ((2.0 * random.nextFloat() - 1.0) * maxSpreadOffset * clamp01 (current[spread]));
        const auto jitterOffset = jitterRange > 0 ? random.nextInt (2 * jitterRange + 1) - jitterRange : 0;

        const auto transientWindow = std::max (1, roundToInt (0.04 * sampleRate));
        const auto transientLed = lastTransientSample >= 0 && sampleCounter - lastTransientSample <= transientWindow;
        const auto start = chooseSliceStart (transientLed, spreadOffset, jitterOffset);

        // Rated in the ring before anything is copied, so a weak stretch leaves the old slice
        // untouched and the step falls back to the dry input.
        rateSlice (start, transientLed);
        if (! weakCapture)
        {
            captureSlice (start, spreadOffset);
            ++captureCount;
            intensity = clamp01 (0.75f * captureQuality + 0.25f);
            fired = true;
        }
    }

    if (! fired)
    {
        eventActive = eventReversed = false;
        readPos = 0;
        slicePicture = {};
    }

    pushHistory (fired, gateFraction, intensity);
}

int Rerarera::chooseSliceStart (bool transientLed, int spreadOffset, int jitterOffset) const noexcept
{
    // Positions are unwrapped: the sample just captured sits at captureWritePos - 1.
    int start = 0;
    if (transientLed)
    {
        const auto transientPos = captureWritePos - (int) (sampleCounter - lastTransientSample);
        // Starts 3 ms before the hit to keep its attack. If the ring does not yet hold a full
        // slice from there, the limit below moves the start back: without spread, a hit 1000
        // samples ago and a slice of 3456 give a start 3456 samples back, with the hit inside the
        // slice.
        start = transientPos - std::max (1, roundToInt (0.003 * sampleRate));
    }
    else
    {
        start = captureWritePos - sliceLength;
    }
    start += jitterOffset;

    // Both channels' reads, the spread offset included, must end before the write head:
    // past it the ring still holds audio a whole ring length old.
    const auto latest = captureWritePos - sliceLength - std::abs (spreadOffset);
    start = std::min (start, latest);

    // Move to the quietest zero crossing within the radius (never past latest).
    const auto radius = std::max (8, sliceLength / 10);
    const auto highest = std::min (radius, latest - start);
    auto best = 0;
    auto bestLevel = std::numeric_limits<float>::infinity();
    auto a = monoCapture (start - radius - 1);
    for (int k = -radius; k <= highest; ++k)
    {
        const auto b = monoCapture (start + k);
        // A pair that changes sign or touches 0 counts as a crossing. The one with the smallest
        // sum of levels wins, the earliest on a tie; without any, best stays 0 and start is kept.
        if ((a <= 0.0f && 0.0f <= b) || (a >= 0.0f && 0.0f >= b))
        {
            const auto level = std::abs (a) + std::abs (b);
            if (level < bestLevel)
            {
                bestLevel = level;
                best = k;
            }
        }
        a = b;
    }
    return start + best;
}

void Rerarera::rateSlice (int start, bool transientLed) noexcept
{
    const auto n = std::clamp (sliceLength, 8, 512);
    const auto h = n / 2;
    auto peak = 0.0f;
    double sum = 0.0, head = 0.0, tail = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const auto m = monoCapture (start + i);
        const auto squared = (double) m * m;
        peak = std::max (peak, std::abs (m));
        sum += squared;
        if (i < h)
            head += squared;
        if (i >= n - h)
            tail += squared;
    }

    const auto rms = (float) std::sqrt (sum / n);
    const auto headRms = (float) std::sqrt (head / h);
    const auto tailRms = (float) std::sqrt (tail / h);
    const auto crest = peak / std::max (rms, 0.0001f);

    // The weights add up to 1 and stand for peak, a sustained second half, crest and loudness. A
    // steady sine with peak 0.5 scores about 0.25 + 0.06 + 0.03 + 0.4 = 0.74.
    const auto score = clamp01 (0.25f * clamp01 ((peak - 0.02f) * 4.0f)
                                + 0.15f * clamp01 ((tailRms - 0.55f * headRms) / std::max (headRms + 0.02f, 0.02f))
                                + 0.2f * clamp01 ((crest - 1.1f) / 2.5f)
                                + 0.4f * clamp01 ((rms - 0.01f) / 0.14f));
    captureQuality = score;
    // Three ways to be weak: a low score, a stretch quiet in both peak and RMS, or a modest one
    // that dies away with no recent hit to explain it. A recent hit lifts only the third test.
    weakCapture = score < 0.28f || (peak < 0.04f && rms < 0.016f)
                  || (! transientLed && peak < 0.16f && tailRms < 0.72f * headRms);
}

void Rerarera::captureSlice (int start, int spreadOffset) noexcept
{
    const auto length = sliceLength;
    const std::array<int, 2> channelStart { start - spreadOffset, start + spreadOffset };

    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* capture = captureBuffer.getReadPointer (ch);
        auto* destination = sliceBuffer.getWritePointer (ch);
        const auto first = channelStart[(size_t) ch];

        double sum = 0.0;
        for (int i = 0; i < length; ++i)
        {
            // Reversal happens in the copy, so playback, loop and cross-fade run forward in either
            // case.
            const auto index = eventReversed ? length - 1 - i : i;
            destination[i] = capture[wrap (first + index)];
            sum += destination[i];
        }

        // The mean goes before the fades; taken off afterwards, it would move the silenced ends
        // away from 0.
        const auto mean = (float) (sum / length);
        for (int i = 0; i < length; ++i)
            destination[i] -= mean;

        // Both ends fade to silence: the first and the last sample are 0.
        const auto e = std::max (8, std::min (edgeFade, length / 3));
        for (int i = 0; i < e; ++i)
        {
            const auto gain = std::sin (kHalfPi * (float) i / (float) (e - 1));
            destination[i] *= gain;
            destination[length - 1 - i] *= gain;
        }
    }

    for (int j = 0; j < RerareraTelemetry::kPictureLength; ++j)
    {
        const auto index = std::clamp (roundToInt ((double) j / 127.0 * (length - 1)), 0, length - 1);
        slicePicture[(size_t) j] = 0.5f * (sliceBuffer.getSample (0, index) + sliceBuffer.getSample (1, index));
    }
}

void Rerarera::pushHistory (bool fired, float gateFraction, float intensity) noexcept
{
    // Moving from the back keeps entries from being overwritten before they have moved; the oldest
    // drops out and slot 0 is free for the new step.
    std::move_backward (history.begin(), history.end() - 1, history.end());
    history[0] = { (uint8_t) (fired ? 1 : 0), (uint8_t) (eventReversed ? 1 : 0), std::max (gateFraction, 0.0f),
                   std::max (intensity, 0.0f) };
}

void Rerarera::publishTelemetry() noexcept
{
    const auto slot = telemetrySnapshots.claim();
    if (slot < 0)
        return;

    auto& record = telemetrySnapshots.slot (slot);
    record.stepProgress = stepLength < 1 ? 0.0f : clamp01 ((float) stepPos / (float) stepLength);
    record.eventActive = eventActive ? 1 : 0;
    record.eventReversed = eventReversed ? 1 : 0;
    record.syncEnabled = syncEnabled ? 1 : 0;
    record.hostLocked = (syncEnabled && hostRunningWithTempo && hostRunning) ? 1 : 0;
    record.hostRunning = hostRunning ? 1 : 0;
    record.weakCapture = weakCapture ? 1 : 0;
    record.divisionIndex = divisionIndexFor (current[rate]);
    record.gate = clamp01 (current[gate]);
    record.sliceMs = current[slice];
    record.captureQuality = captureQuality;
    record.repeats = repeats;
    record.spread = clamp01 (current[spread]);
    record.mix = clamp01 (current[mix]);
    record.history = history;
    record.slicePicture = slicePicture;
    record.captureCount = captureCount;
    telemetrySnapshots.publish (slot);
}
