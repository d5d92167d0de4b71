/*
 * Runs a mono feedback echo that panned tap gains place in stereo. On the control side,
 * applyModulation stores offsets for the lane updateParams last selected, and updateParams turns
 * that lane's rows into a base time, eight taps and a feedback normaliser. process resolves the
 * remaining offsets once per block, then for each sample reads the line, filters, saturates,
 * writes input plus echo back and mixes the output. prepare restores default taps and a default
 * time, so updateParams has to follow it before the lane's own return. Filter, saturator, LFO and
 * follower states carry over between blocks.
 */
#include "dsp/fx/Delay.h"

#include "core/BeatSync.h"
#include "core/OrluneParameterTravel.h"
#include "core/ProcessorParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"

#include <cmath>
#include <limits>

namespace
{
using Range = juce::NormalisableRange<float>;

// The skew of 0.3 gives short times more of the travel: the middle is 1 + 1999 x 0.5^(1/0.3),
// about 199 ms.
const Range kTimeRange { 1.0f, 2000.0f, 1.0f, 0.3f }; // ms
// The step of 0.25 leaves five positions, one for each rhythm pattern.
const Range kRhythmRange { 0.0f, 1.0f, 0.25f, 1.0f };
const Range kUnitRange { 0.0f, 1.0f };
const Range kFeedbackRange { 0.0f, 0.99f };
const Range kModRateRange { 0.01f, 10.0f }; // Hz
// The skew puts mid-travel at about 0.65.
const Range kCharacterRange { 0.0f, 1.0f, 0.0f, 1.6090405f };

// The longest echo the line must hold beyond 2 s: the modulation's swing of 10 ms.
constexpr double kLongestEchoSeconds = 2.0 + 0.010;
// Samples between LFO steps at 48 kHz; prepare scales the number with the rate, so a step stays
// near 1.33 ms.
constexpr double kLfoTicksPer48k = 64.0;
constexpr float kModulationSwingSeconds = 0.01f;
constexpr float kOnsetAttackSeconds = 0.0025f;
constexpr float kOnsetReleaseSeconds = 0.05f;
constexpr float kSaturatorBypassCharacter = 0.0005f;
// Serves two tests in saturate: whether the character moved since the last sample, and whether two
// inputs lie too close together to divide by their difference.
constexpr float kSaturatorTolerance = 0.00001f;
// Added in the recursive followers so that in silence they settle on a tiny normal number instead
// of decaying into denormals.
constexpr float kTiny = 1.0e-25f;
// The tone filters are designed below this fraction of the rate: at half the rate a
// design has no finite coefficients.
constexpr float kHighestToneFraction = 0.49f;
constexpr float kButterworthQ = 0.70710678f;

// Times, levels and pans that hold from prepare until updateParams replaces them.
constexpr std::array<float, Delay::kNumTaps> kDefaultTimeMultiples { 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
constexpr std::array<float, Delay::kNumTaps> kDefaultLevels { 1.0f, 0.8f, 0.65f, 0.5f, 0.4f, 0.3f, 0.22f, 0.16f };
constexpr std::array<float, Delay::kNumTaps> kDefaultPans { 0.0f, -0.5f, 0.5f, -1.0f, 1.0f, -0.75f, 0.75f, 0.0f };
// Also the pattern used while every lane tap feedback is zero.
constexpr std::array<float, Delay::kNumTaps> kDefaultFeedbacks { 1.0f, 0.85f, 0.72f, 0.61f, 0.52f, 0.44f, 0.37f, 0.31f };

// Tap time multiples of the five rhythm patterns: straight, dotted, triplet, halves and
// the gallop.
constexpr std::array<std::array<float, Delay::kNumTaps>, 5> kRhythmPatterns { {
    { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f },
    { 0.75f, 1.5f, 2.25f, 3.0f, 3.75f, 4.5f, 5.25f, 6.0f },
    { 0.6666667f, 1.3333334f, 2.0f, 2.6666667f, 3.3333335f, 4.0f, 4.666667f, 5.3333335f },
    { 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f },
    { 0.5f, 0.8f, 1.5f, 1.8f, 2.5f, 2.8f, 3.5f, 3.8f },
} };

// Pans at spread 1: -1, -5/7 … +5/7, +1.
constexpr std::array<float, Delay::kNumTaps> kSpreadPans { -1.0f, -0.71428573f, -0.4285714f, -0.14285713f,
                                                           0.1428572f, 0.42857146f, 0.71428573f, 1.0f };

// Base and offset stay stored apart and meet only here, so repeated calls cannot accumulate an
// offset.
float travel (float base, float offset, const Range& range) noexcept
{
    return OrluneParameterTravel::applySignedNormalisedTravel (base, offset, range);
}
} // namespace

// The line gets its minimum length at once because updateParams clamps the echo time against that
// length, even when prepare has not run yet.
Delay::Delay()
{
    delayLine.setMaximumDelayInSamples (kMinimumLineSamples);
}

Delay::~Delay() = default;

void Delay::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    // At least 1, because advanceToneGlide divides by it. 48 kHz gives 64, 44.1 kHz gives 59 and
    // 96 kHz gives 128.
    controlInterval = std::max (1, (int) std::lround (sampleRate / 48000.0 * kLfoTicksPer48k));
    controlCountdown = 0;
    lfoPhase = 0.0f;
    heldLfoValue = 0.0f;
    // Makes the next block design the tone filters for the new rate and adopt them without a
    // glide.
    toneDesigned = false;

    // Two samples beyond the longest echo keep the interpolated read inside the line.
    const auto longest = (int) std::ceil (kLongestEchoSeconds * sampleRate) + 2;
    // At 48 kHz about 96,482 samples are needed, so the minimum wins; at 192 kHz about 385,922
    // are, and the line grows.
    delayLine.setMaximumDelayInSamples (std::max (kMinimumLineSamples, longest));

    toneLowPass.state.reset();
    toneHighPass.state.reset();
    toneGlideRemaining = 0;

    onsetEnvelope = 0.0f;
    // A coefficient is exp(-1 / time in samples): at 48 kHz the attack spans 120 samples and gives
    // about 0.9917, the release 2400 and about 0.9996.
    onsetAttack = std::exp (-1.0f / (kOnsetAttackSeconds * (float) sampleRate));
    onsetRelease = std::exp (-1.0f / (kOnsetReleaseSeconds * (float) sampleRate));
    aboveThreshold = false;
    onsetCount = 0;
    saturator = {};

    writeTapDefaults();
    // Only the zeroed meter lasts; rebuildTapPattern below overwrites the other fields.
    for (auto& tap : taps)
        tap = { 1.0f, 1.0f / (float) sampleRate, 0.0f, 0.0f, 1.0f, 0.0f };

    // Holds until updateParams sets a time: 100 ms at 44.1 kHz, about 92 ms at 48 kHz.
    baseDelaySamples = 4410.0f;
    rebuildTapPattern();
}

void Delay::writeTapDefaults() noexcept
{
    tapTimeMult = kDefaultTimeMultiples;
    tapLevel = kDefaultLevels;
    tapPan = kDefaultPans;
    tapFeedback = kDefaultFeedbacks;
    tapFeedbackEffective = kDefaultFeedbacks;

    float sum = 0.0f;
    for (const auto feedback : kDefaultFeedbacks)
        sum += feedback;
    // The defaults sum to 4.82, so the factor is about 0.207 and the scaled weights add up to 1.
    feedbackNormaliser = 1.0f / sum;
}

// Replaces the stored offsets. Time, rhythm and spread wait for the next updateParams, the other
// six for the next block. After a lane change the old lane's offsets stay until this runs again.
void Delay::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    timeMod = targets.delayTime + targets.mxDelayTime[l];
    feedbackMod = targets.delayFeedback + targets.mxDelayFeedback[l];
    mixMod = targets.delayMix + targets.mxDelayMix[l];
    toneMod = targets.delayTone + targets.mxDelayTone[l];
    modRateMod = targets.delayModRate + targets.mxDelayModRate[l];
    modDepthMod = targets.delayModDepth + targets.mxDelayModDepth[l];
    rhythmMod = targets.mxDelayRhythm[l];
    spreadMod = targets.mxDelaySpread[l];
    characterMod = targets.mxDelayCharacter[l];
}

void Delay::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.delay;
    const auto l = (size_t) laneIndex;

    feedbackBase = rows.feedback[l];
    mixBase = rows.mix[l];
    toneBase = rows.tone[l];
    modRateBase = rows.modRate[l];
    modDepthBase = rows.modDepth[l];
    character = rows.character[l];
    pingPong = rows.pingPong[l];
    rhythm = travel (rows.rhythm[l], rhythmMod, kRhythmRange);
    spread = travel (rows.spread[l], spreadMod, kUnitRange);

    // Echo time: a beat division of the host tempo when synced, else milliseconds.
    double samples = 0.0;
    // A synced lane without a host tempo falls back to its time in milliseconds. A synced time
    // takes no modulation offset.
    if (rows.sync[l] && params.hostBpm > 0.0)
    {
        // A division outside the table counts as one beat instead of indexing past its end.
        const auto division = rows.rateSync[l];
        const auto beats = (division >= 0 && division < (int32_t) BeatSync::kDurations.size())
                               ? (double) BeatSync::kDurations[(size_t) division]
                               : 1.0;
        samples = BeatSync::secondsFor (beats, params.hostBpm) * sampleRate;
    }
    else
    {
        samples = (double) travel (rows.time[l], timeMod, kTimeRange) * sampleRate * 0.001;
    }
    // Slow tempos with long divisions can ask for more than the line holds; they are cut here, at
    // 48 kHz to 262,142 samples or about 5.46 s.
    const auto longest = (double) (delayLine.getMaximumDelayInSamples() - 2);
    baseDelaySamples = (float) std::clamp (samples, 1.0, longest);

    // Tap weights: all lane feedbacks at zero means the default pattern.
    bool anyFeedback = false;
    for (size_t tap = 0; tap < (size_t) kNumTaps; ++tap)
    {
        tapLevel[tap] = rows.tapLevel[tap][l];
        tapFeedback[tap] = rows.tapFeedback[tap][l];
        anyFeedback = anyFeedback || std::abs (tapFeedback[tap]) > 0.00001f;
    }
    // With all weights at zero the loop gain would be zero too, and the feedback setting would do
    // nothing.
    tapFeedbackEffective = anyFeedback ? tapFeedback : kDefaultFeedbacks;

    float sum = 0.0f;
    for (const auto feedback : tapFeedbackEffective)
        sum += std::max (feedback, 0.0f);
    // Only scales down: weights summing to 4 get 0.25, while a sum of 0.5 keeps the factor 1.
    // Negative weights count as 0 here, matching the clamp in rebuildTapPattern.
    feedbackNormaliser = sum > 1.0f ? 1.0f / sum : 1.0f;

    // The rhythm pattern and the spread law set every tap's time and pan; the lane's own
    // tap times and pans do not take effect.
    const auto pattern = std::clamp ((int) std::floor (rhythm * 4.999f), 0, (int) kRhythmPatterns.size() - 1);
    // Rhythm 0.75 gives 3.749 and so pattern 3. The factor just under 5 keeps rhythm 1 at pattern
    // 4.
    tapTimeMult = kRhythmPatterns[(size_t) pattern];

    const auto s = std::clamp (spread, 0.0f, 1.0f);
    for (size_t tap = 0; tap < (size_t) kNumTaps; ++tap)
    {
        // At spread 0.5 the second tap lands at about -0.36, and ping-pong flips it to +0.36. At
        // spread 0 every pan is 0, so ping-pong has no effect.
        tapPan[tap] = s * kSpreadPans[tap];
        // Ping-pong: odd taps (1, 3, 5, 7) to the left, even taps to the right.
        if (pingPong)
            tapPan[tap] = (tap % 2 == 0) ? -std::abs (tapPan[tap]) : std::abs (tapPan[tap]);
    }

    rebuildTapPattern();
}

// Needs the pattern arrays and the base time to be current, so callers run it last. It leaves the
// meters alone, and the display does not drop to zero on a settings change.
void Delay::rebuildTapPattern() noexcept
{
    const auto longest = (float) (delayLine.getMaximumDelayInSamples() - 2);
    const auto base = std::clamp (baseDelaySamples, 1.0f, longest);

    for (size_t i = 0; i < (size_t) kNumTaps; ++i)
    {
        auto& tap = taps[i];
        tap.level = std::clamp (tapLevel[i], 0.0f, 1.0f);
        tap.pan = std::clamp (tapPan[i], -1.0f, 1.0f);
        tap.feedback = std::clamp (tapFeedbackEffective[i], 0.0f, 1.0f);
        // A base of 48,000 samples times 8 would be 384,000; a line of minimum length holds the
        // tap at 262,142.
        tap.delaySamples = std::clamp (base * std::max (tapTimeMult[i], 0.01f), 1.0f, longest);
        tap.delaySeconds = tap.delaySamples / (float) std::max (sampleRate, 1.0);
    }
}

// Below 0.5 the low-pass moves and the high-pass rests at 20 Hz; from 0.5 up the high-pass moves.
// Tone 0.25 gives a 4250 Hz low-pass, tone 0.75 a 1010 Hz high-pass.
void Delay::redesignTone (float tone) noexcept
{
    const auto rate = (float) sampleRate;
    // At 32 kHz this caps the open low-pass at 15,680 Hz; at 48 kHz the cap of 23,520 Hz is out of
    // reach.
    const auto highest = kHighestToneFraction * rate;
    const auto lowPassHz = tone < 0.5f ? tone * 7500.0f * 2.0f + 500.0f : 20000.0f;
    const auto highPassHz = tone < 0.5f ? 20.0f : (tone - 0.5f) * 1980.0f * 2.0f + 20.0f;

    toneLowPass.to = SvfCoefficients::make (std::min (lowPassHz, highest), rate, kButterworthQ);
    toneHighPass.to = SvfCoefficients::make (std::min (highPassHz, highest), rate, kButterworthQ);

    // The first design after prepare takes effect at once; a later one glides from where the
    // filters are now.
    for (auto* filter : { &toneLowPass, &toneHighPass })
    {
        // Relies on process setting toneDesigned after this call, not before it.
        if (! toneDesigned)
            filter->now = filter->to;
        // Starting from the current coefficients lets a redesign in mid-glide continue without a
        // jump.
        filter->from = filter->now;
    }
    toneGlideRemaining = toneDesigned ? controlInterval : 0;
}

void Delay::advanceToneGlide() noexcept
{
    // Counting down first makes the last step reach t = 1, so the glide ends on the target. Call
    // only while steps remain.
    --toneGlideRemaining;
    const auto t = 1.0f - (float) toneGlideRemaining / (float) controlInterval;
    for (auto* filter : { &toneLowPass, &toneHighPass })
        filter->now = SvfCoefficients::between (filter->from, filter->to, t);
}

// Outputs the mean of the curve between the previous input and this one, which softens the
// aliasing of a per-sample curve, then smooths it and blends it with the dry echo.
float Delay::saturate (float y, float c, float lin, float cub, float peak, float smear, float blend) noexcept
{
    // f(x) = lin x + cub x^3 turns over at |x| = peak and then runs off as -x^3: the
    // input is held to the rising part, so a loud echo saturates instead of diverging.
    const auto x = std::clamp (y, -peak, peak);
    const auto shape = [lin, cub] (float v) { return lin * v + cub * v * v * v; };
    const auto antiderivative = [lin, cub] (float v)
    {
        const auto v2 = v * v;
        return 0.5f * lin * v2 + 0.25f * cub * v2 * v2;
    };

    auto& s = saturator;
    float out = 0.0f;
    // Without a previous input on the same curve there is no interval to average, so the curve is
    // taken directly.
    if (! s.primed || std::abs (c - s.previousCharacter) > kSaturatorTolerance)
    {
        s.primed = true;
        out = shape (x);
    }
    else
    {
        // The mean is (F(x) - F(previous)) / dx. For a tiny dx that quotient is mostly rounding
        // error, and the curve at the midpoint stands in for it.
        const auto dx = x - s.previousInput;
        out = std::abs (dx) < kSaturatorTolerance ? shape ((x + s.previousInput) * 0.5f)
                                                  : (antiderivative (x) - antiderivative (s.previousInput)) / dx;
        if (! std::isfinite (out))
            out = shape (x);
    }
    // The clamped input is stored, so the next difference stays on the rising part as well.
    s.previousInput = x;
    s.previousCharacter = c;

    s.smoothed = s.smoothed + (out - s.smoothed) * smear + kTiny;
    // A non-finite value would otherwise feed itself through the smoother for good.
    if (! std::isfinite (s.smoothed))
        s.smoothed = out;

    return y + (s.smoothed - y) * blend;
}

void Delay::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    FXInputGuard::sanitize (context.getOutputBlock());

    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    const auto numChannels = block.getNumChannels();
    if (numSamples <= 0 || numChannels == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    const auto tone = travel (toneBase, toneMod, kUnitRange);
    // Redesigns only when the tone differs from the last block's, so a steady tone costs no filter
    // design and starts no glide.
    if (! toneDesigned || tone != lastTone)
    {
        lastTone = tone;
        redesignTone (tone);
        toneDesigned = true;
    }

    const auto mix = travel (mixBase, mixMod, kUnitRange);
    const auto feedback = travel (feedbackBase, feedbackMod, kFeedbackRange);
    const auto modRate = travel (modRateBase, modRateMod, kModRateRange);
    const auto modDepth = travel (modDepthBase, modDepthMod, kUnitRange);
    const auto c = travel (character, characterMod, kCharacterRange);

    // The LFO steps once per control interval, so it runs at interval x rate per step.
    const auto lfoIncrement = juce::MathConstants<float>::twoPi * ((float) controlInterval * modRate) / (float) sampleRate;

    // Saturator constants of the block's character.
    const auto k = 1.0f + 0.79999995f * c;
    const auto lin = c * k + (1.0f - c);
    const auto cub = -0.22f * k * k * k * c;
    // The slope lin + 3 cub x^2 is zero at this point. Character 1 gives lin 1.8, cub about -1.283
    // and a peak near 0.684, where the curve tops out at about 0.82. Character 0 has no cubic part
    // and no turning point.
    const auto peak = cub < 0.0f ? std::sqrt (lin / (3.0f * std::abs (cub))) : std::numeric_limits<float>::max();
    const auto smear = 0.4f * c;
    const auto blend = std::min (1.0f, c);
    const auto saturating = c > kSaturatorBypassCharacter;
    // The stored input goes stale while the saturator is bypassed, so it restarts from the plain
    // curve.
    if (! saturating)
        saturator.primed = false;

    // Taps are fixed for the block: their pans and feedbacks fold into three gains.
    std::array<float, kNumTaps> levels {};
    float gainLeft = 0.0f, gainRight = 0.0f, feedbackSum = 0.0f;
    for (size_t i = 0; i < (size_t) kNumTaps; ++i)
    {
        // Equal-power pan: -1 maps to angle 0 and full left, 0 to about 0.707 on both sides.
        const auto theta = (taps[i].pan * 0.5f + 0.5f) * juce::MathConstants<float>::halfPi;
        levels[i] = taps[i].level;
        gainLeft += std::cos (theta) * levels[i];
        gainRight += std::sin (theta) * levels[i];
        feedbackSum += taps[i].feedback;
    }
    // With the default weights the sum and the normaliser cancel, and feedback 0.5 gives a loop
    // gain of 0.5.
    const auto loopGain = feedbackSum * feedbackNormaliser * feedback;
    std::array<float, kNumTaps> meters {};
    for (size_t i = 0; i < (size_t) kNumTaps; ++i)
        meters[i] = taps[i].meter;

    const auto dry = 1.0f - mix;
    // In samples: full depth at 48 kHz swings the read point by 480 either way.
    const auto swing = modDepth * kModulationSwingSeconds * (float) sampleRate;
    const auto longest = (float) (delayLine.getMaximumDelayInSamples() - 2);
    auto* left = block.getChannelPointer (0);
    // With one channel the left sample stands in for the right, so the mono sum keeps its level.
    // Channels beyond the second get no echo.
    auto* right = numChannels > 1 ? block.getChannelPointer (1) : nullptr;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto xL = left[n];
        const auto xR = right != nullptr ? right[n] : xL;
        const auto in = (xL + xR) * 0.5f;

        // Onset follower.
        const auto a = std::abs (in);
        const auto g = a > onsetEnvelope ? onsetAttack : onsetRelease;
        onsetEnvelope = g * onsetEnvelope + (1.0f - g) * a + kTiny;
        // An onset counts once; the envelope has to fall back to the threshold before the next can
        // count.
        const auto above = onsetEnvelope > onsetThreshold;
        if (above && ! aboveThreshold)
            ++onsetCount;
        aboveThreshold = above;

        // LFO, held between ticks.
        if (controlCountdown <= 0)
        {
            // Equals -sin(phase), so after prepare the modulation starts near 0 and shortens the
            // echo first.
            heldLfoValue = std::sin (lfoPhase - juce::MathConstants<float>::pi);
            lfoPhase += lfoIncrement;
            while (lfoPhase >= juce::MathConstants<float>::twoPi)
                lfoPhase -= juce::MathConstants<float>::twoPi;
            // The countdown outlives the block, which keeps the LFO's steps independent of block
            // size.
            controlCountdown = controlInterval;
        }
        --controlCountdown;

        const auto delay = std::clamp (baseDelaySamples + heldLfoValue * swing, 1.0f, longest);
        // The read precedes the push because the pushed value contains this echo.
        auto y = delayLine.read (delay);
        if (toneGlideRemaining > 0)
            advanceToneGlide();
        y = toneLowPass.state.process (toneLowPass.now, y).low;
        y = toneHighPass.state.process (toneHighPass.now, y).high;
        if (saturating)
            y = saturate (y, c, lin, cub, peak, smear, blend);

        // Under a steady echo a meter settles at the tap's level times the echo's magnitude.
        const auto magnitude = std::abs (y);
        for (size_t i = 0; i < (size_t) kNumTaps; ++i)
            meters[i] = 0.95f * meters[i] + 0.05f * levels[i] * magnitude + kTiny;

        auto write = in + y * loopGain;
        // A non-finite value in the line would come round again with every repeat, so silence is
        // written instead.
        if (! std::isfinite (write))
            write = 0.0f;
        delayLine.push (write);

        left[n] = xL * dry + y * gainLeft * mix;
        if (right != nullptr)
            right[n] = xR * dry + y * gainRight * mix;
    }

    for (size_t i = 0; i < (size_t) kNumTaps; ++i)
    {
        taps[i].meter = meters[i];
        tapTelemetry[i] = { taps[i].delaySeconds, std::clamp (meters[i], 0.0f, 1.0f), std::clamp (taps[i].pan, -1.0f, 1.0f) };
    }
    // Stays 0 until a first block gets this far, which is what gives the display an empty span
    // before then.
    tapTelemetryCount = (size_t) kNumTaps;
}
