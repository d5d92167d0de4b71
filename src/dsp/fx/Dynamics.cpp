// The dynamics module's settings, preparation, crossover design and publication; the
// signal paths are in DynamicsProcessing.cpp.
#include "dsp/fx/Dynamics.h"

#include "core/OrluneParameterTravel.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<float>;

// Travel ranges of the thirteen modulatable settings.
const Range kDriveRange { -12.0f, 24.0f, 0.1f, 1.0f };
const Range kThresholdRange { -60.0f, 0.0f, 0.1f, 1.0f };
const Range kRatioRange { 1.0f, 20.0f, 0.01f, 0.3755213f };     // 4 at mid-travel
// An interval of 0 leaves the setting continuous, without steps.
const Range kAmountRange { 0.0f, 1.0f, 0.0f, 1.0f };
const Range kAttackRange { 0.1f, 100.0f, 0.01f, 0.2998515f };   // 10 ms at mid-travel
const Range kReleaseRange { 10.0f, 1500.0f, 0.1f, 0.2659761f }; // 120 ms at mid-travel
const Range kKneeRange { 0.0f, 24.0f, 0.1f, 1.0f };
const Range kMakeupRange { -24.0f, 24.0f, 0.1f, 1.0f };
const Range kOutputRange { -24.0f, 12.0f, 0.1f, 1.0f };
const Range kCeilingRange { -24.0f, 0.0f, 0.1f, 1.0f };
const Range kMixRange { 0.0f, 1.0f, 0.0f, 1.0f };
const Range kScHpfRange { 20.0f, 300.0f, 1.0f, 0.4499655f };    // 80 Hz at mid-travel
const Range kBalanceRange { -1.0f, 1.0f, 0.0f, 1.0f };

// At 48 kHz a smoother takes 720 steps to reach a new target.
constexpr double kRampSeconds = 0.015;
// While a crossover glides, the filters are redesigned only after it has moved further than this,
// which saves the trigonometry on steps too small to matter.
constexpr float kRedesignToleranceHz = 0.25f;
// The spectra show this level from prepare until the first transform; a silent band computed after
// that reads -180 dB.
constexpr float kSpectrumFloorDb = -120.0f;

// Takes the unmodulated value and its offset afresh each time, so an offset never builds up in the
// stored setting.
float travel (float baseValue, float offset, const Range& range) noexcept
{
    return OrluneParameterTravel::applySignedNormalisedTravel (baseValue, offset, range);
}

using DynamicsGainComputer::gainOf;

// The one-pole coefficient of a time constant in ms: 0 (instant) when it spans at most
// one sample.
float envelopeCoefficient (float milliseconds, double sampleRate) noexcept
{
    // 10 ms at 48 kHz is 480 samples and gives about 0.998. 0.1 ms at 8 kHz is 0.8 samples and
    // gives 0.
    const auto samples = (double) milliseconds * 0.001 * sampleRate;
    return samples > 1.0 ? (float) std::exp (-1.0 / samples) : 0.0f;
}
} // namespace

Dynamics::Dynamics()
    : fft (std::make_unique<juce::dsp::FFT> (kFftOrder))
{
    // Sets the smoothers to the same values as the current crossovers, so both agree before
    // prepare.
    lowCrossover.setCurrentAndTargetValue (currentLowCrossover);
    highCrossover.setCurrentAndTargetValue (currentHighCrossover);
}

Dynamics::~Dynamics() = default;

//==============================================================================
void Dynamics::updateParams (const ProcessorParams& params)
{
    // The rows are copied as they come, out-of-range values included. Limits are applied in
    // updateEffectiveFromBaseAndMod, which leaves base as a plain record of the request.
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto lane = (size_t) laneIndex;
    const auto& rows = params.fxLanes.dyn;

    base.mode = rows.mode[lane];
    base.detector = rows.detector[lane];
    base.clip = rows.clip[lane];
    base.autoMakeup = rows.autoMakeup[lane];
    base.drive = rows.drive[lane];
    base.threshold = rows.threshold[lane];
    base.ratio = rows.ratio[lane];
    base.amount = rows.amount[lane];
    base.attack = rows.attack[lane];
    base.release = rows.release[lane];
    base.knee = rows.knee[lane];
    base.makeup = rows.makeup[lane];
    base.output = rows.output[lane];
    base.ceiling = rows.ceiling[lane];
    base.mix = rows.mix[lane];
    base.scHpf = rows.scHpf[lane];
    base.bandMode = rows.bandMode[lane];
    base.lowXover = rows.lowXover[lane];
    base.highXover = rows.highXover[lane];
    base.lowTrim = rows.lowTrim[lane];
    base.midTrim = rows.midTrim[lane];
    base.highTrim = rows.highTrim[lane];
    base.updownBalance = rows.updownBalance[lane];
    base.quality = rows.quality[lane];

    updateEffectiveFromBaseAndMod();
}

// Uses the lane of the last updateParams, so after a lane change the offsets belong to the old
// lane until this runs again. Both entry points recompute the effective settings, and neither has
// to wait for the other to take effect.
void Dynamics::applyModulation (const ModTargets& targets)
{
    const auto lane = (size_t) FXLane::clamp (laneIndex);

    // Offsets are replaced, not added. Settings without an offset here, such as modes, crossovers
    // and trims, follow the lane row alone.
    modulation.drive = targets.mxDynDrive[lane];
    modulation.threshold = targets.mxDynThreshold[lane];
    modulation.ratio = targets.mxDynRatio[lane];
    modulation.amount = targets.mxDynAmount[lane];
    modulation.attack = targets.mxDynAttack[lane];
    modulation.release = targets.mxDynRelease[lane];
    modulation.knee = targets.mxDynKnee[lane];
    modulation.makeup = targets.mxDynMakeup[lane];
    modulation.output = targets.mxDynOutput[lane];
    modulation.ceiling = targets.mxDynCeiling[lane];
    modulation.mix = targets.mxDynMix[lane];
    modulation.scHpf = targets.mxDynScHpf[lane];
    modulation.updownBalance = targets.mxDynUpDown[lane];

    updateEffectiveFromBaseAndMod();
}

// Merges base and modulation into the effective settings, then derives smoother targets and
// envelope coefficients from them. It sets targets only, so calling it again with unchanged input
// does not make a gain jump.
void Dynamics::updateEffectiveFromBaseAndMod() noexcept
{
    // Selectors are clamped first because the band mode and quality below depend on a valid mode.
    effective.mode = std::clamp (base.mode, (int32_t) DynamicsParams::clean, (int32_t) DynamicsParams::limit);
    effective.detector = std::clamp (base.detector, (int32_t) DynamicsParams::peak, (int32_t) DynamicsParams::hybrid);
    effective.clip = std::clamp (base.clip, (int32_t) DynamicsParams::clipOff, (int32_t) DynamicsParams::clipHard);
    effective.autoMakeup = base.autoMakeup;

    effective.drive = travel (base.drive, modulation.drive, kDriveRange);
    effective.threshold = travel (base.threshold, modulation.threshold, kThresholdRange);
    effective.ratio = travel (base.ratio, modulation.ratio, kRatioRange);
    effective.amount = travel (base.amount, modulation.amount, kAmountRange);
    effective.attack = travel (base.attack, modulation.attack, kAttackRange);
    effective.release = travel (base.release, modulation.release, kReleaseRange);
    effective.knee = travel (base.knee, modulation.knee, kKneeRange);
    effective.makeup = travel (base.makeup, modulation.makeup, kMakeupRange);
    effective.output = travel (base.output, modulation.output, kOutputRange);
    effective.ceiling = travel (base.ceiling, modulation.ceiling, kCeilingRange);
    effective.mix = travel (base.mix, modulation.mix, kMixRange);
    effective.scHpf = travel (base.scHpf, modulation.scHpf, kScHpfRange);
    effective.updownBalance = travel (base.updownBalance, modulation.updownBalance, kBalanceRange);

    // "Limit" is full-band only; "Up/Down MB" asked for full band runs three bands.
    effective.bandMode = std::clamp (base.bandMode, (int32_t) DynamicsParams::fullBand, (int32_t) DynamicsParams::threeBand);
    // The tests look at the requested band mode, so "Up/Down MB" with two bands requested keeps
    // two.
    if (effective.mode == DynamicsParams::upDownMultiband && base.bandMode <= 0)
        effective.bandMode = DynamicsParams::threeBand;
    else if (effective.mode == DynamicsParams::limit && base.bandMode > 0)
        effective.bandMode = DynamicsParams::fullBand;

    // The two ranges do not overlap, so the low crossover stays below the high one whatever the
    // lane asks for.
    effective.lowXover = std::clamp (base.lowXover, 60.0f, 400.0f);
    effective.highXover = std::clamp (base.highXover, 800.0f, 8000.0f);
    effective.lowTrim = std::clamp (base.lowTrim, -12.0f, 12.0f);
    effective.midTrim = std::clamp (base.midTrim, -12.0f, 12.0f);
    effective.highTrim = std::clamp (base.highTrim, -12.0f, 12.0f);

    // The oversampled clip stage exists on the full-band path only.
    effective.quality = (base.quality < DynamicsParams::eco || base.quality > DynamicsParams::oversampled)
                            ? (int32_t) DynamicsParams::high
                            : base.quality;
    // Has to follow the band mode's final choice above: a mode forced to three bands also loses
    // oversampling.
    if (effective.bandMode != DynamicsParams::fullBand && effective.quality == DynamicsParams::oversampled)
        effective.quality = DynamicsParams::high;

    // The filters do not change here; they follow when refreshSmoothedCrossovers steps the
    // smoothers.
    lowCrossover.setTargetValue (effective.lowXover);
    highCrossover.setTargetValue (effective.highXover);

    // Estimates the level lost to compression: ratio 4, threshold -20 dB and amount 1 give 0.75 x
    // 6 = 4.5 dB. Ratio 1 gives 0, and ratio 20 at -60 dB would give 17.1 and is held at 12. The
    // lower bound of 1 on the ratio rules out a division by zero.
    automaticMakeupDb = effective.autoMakeup
                            ? std::clamp ((1.0f - 1.0f / std::max (effective.ratio, 1.0f)) * (-0.3f * effective.threshold)
                                              * effective.amount,
                                          0.0f, 12.0f)
                            : 0.0f;

    // Drive, output, ceiling and makeup glide as linear gains, while threshold and knee glide in
    // their own units.
    driveGain.setTargetValue (gainOf (effective.drive));
    outputGain.setTargetValue (gainOf (effective.output));
    mixAmount.setTargetValue (effective.mix);
    threshold.setTargetValue (effective.threshold);
    ratio.setTargetValue (effective.ratio);
    knee.setTargetValue (effective.knee);
    amount.setTargetValue (effective.amount);
    ceilingGain.setTargetValue (gainOf (effective.ceiling));
    // Automatic and manual makeup add up in decibels before the conversion: 4.5 dB and 2 dB make
    // 6.5 dB.
    makeupGain.setTargetValue (gainOf (automaticMakeupDb + effective.makeup));

    const auto attack = std::clamp (effective.attack, 0.1f, 250.0f);
    // attackMs remembers the time the coefficient was made for, so the exponential is computed
    // only when the time really moves. The test cannot see a change of rate, which is why prepare
    // computes both coefficients itself.
    if (std::abs (attack - attackMs) > 1.0e-4f)
    {
        attackCoefficient = envelopeCoefficient (attack, sampleRate);
        attackMs = attack;
    }

    const auto release = std::clamp (effective.release, 5.0f, 4000.0f);
    if (std::abs (release - releaseMs) > 1.0e-4f)
    {
        releaseCoefficient = envelopeCoefficient (release, sampleRate);
        releaseMs = release;
    }
}

//==============================================================================
void Dynamics::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Everything derived from the rate below reads this member, so it is set first. The floor of 1
    // avoids dividing by zero.
    sampleRate = std::max (spec.sampleRate, 1.0);
    const auto ramp = (int) std::floor (kRampSeconds * sampleRate);

    // The value smoothers restart from the defaults and glide to the settings from the
    // next update on.
    const DynamicsParams defaults;
    // The crossovers are left out of this table because they start at the lane's settings instead.
    const std::array<std::pair<Smoother*, float>, 9> starts { {
        { &driveGain, 1.0f },
        { &outputGain, 1.0f },
        { &mixAmount, defaults.mix },
        { &threshold, defaults.threshold },
        { &ratio, defaults.ratio },
        { &knee, defaults.knee },
        { &amount, defaults.amount },
        { &ceilingGain, gainOf (defaults.ceiling) },
        { &makeupGain, 1.0f },
    } };
    for (const auto& [smoother, value] : starts)
    {
        // The ramp length is set before the value, so each smoother starts at rest on its default
        // and only a later target makes it move.
        smoother->reset (ramp);
        smoother->setCurrentAndTargetValue (value);
    }

    lowCrossover.reset (ramp);
    highCrossover.reset (ramp);
    // Starting on the settings spares the band splits an audible sweep after prepare.
    lowCrossover.setCurrentAndTargetValue (effective.lowXover);
    highCrossover.setCurrentAndTargetValue (effective.highXover);
    currentLowCrossover = effective.lowXover;
    currentHighCrossover = effective.highXover;
    designedLowCrossover = designedHighCrossover = -1.0f;
    designedBandMode = -1;

    // Computed without comparing times: the same attack in ms needs another coefficient at another
    // rate.
    attackMs = std::clamp (effective.attack, 0.1f, 250.0f);
    attackCoefficient = envelopeCoefficient (attackMs, sampleRate);
    releaseMs = std::clamp (effective.release, 5.0f, 4000.0f);
    releaseCoefficient = envelopeCoefficient (releaseMs, sampleRate);

    resetSignalState();
    // Designed here directly, so the sections hold valid coefficients for the new rate before any
    // audio runs.
    designCrossovers (currentLowCrossover, currentHighCrossover, effective.bandMode);

    // A symmetric Hann window, zero at both ends, which limits the leakage of a tone into distant
    // bins.
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) (kFftSize - 1));

    // 96 logarithmic bands from 20 Hz up to the last bin below Nyquist (at most 20 kHz).
    const auto binWidth = sampleRate / kFftSize;
    const auto top = std::min (sampleRate / 2.0 - binWidth, 20000.0);
    // The floor of 20.2 keeps the ratio above 1, so band edges still rise at very low rates. With
    // the top at 20 kHz the ratio is 1000, and each of the 96 bands spans a factor of about 1.075.
    const auto r = std::max (top, 20.2) / 20.0;
    const auto halfSize = kFftSize / 2;
    for (int k = 0; k < kNumSpectrumBands; ++k)
    {
        const auto lower = 20.0 * std::pow (r, (double) k / kNumSpectrumBands);
        const auto upper = 20.0 * std::pow (r, (double) (k + 1) / kNumSpectrumBands);
        // Held below the half size so that a start always leaves room for one bin after it.
        const auto start = std::clamp ((int) std::floor (lower / binWidth), 0, halfSize - 1);
        const auto end = (int) std::ceil (upper / binWidth);
        bandStartBins[(size_t) k] = start;
        // The end is exclusive. Low bands can be narrower than a bin; each still gets at least
        // one, so neighbours may share a bin rather than read as empty.
        bandEndBins[(size_t) k] = start < end ? std::min (end, halfSize) : start + 1;
    }

    // Clears buffers and indices together, so the first transform after prepare contains no
    // samples from before it.
    transformIn.fill ({});
    transformOut.fill ({});
    ringA.fill (0.0f);
    ringB.fill (0.0f);
    spectrumA.fill (kSpectrumFloorDb);
    spectrumB.fill (kSpectrumFloorDb);
    ringWrite = 0;
    hopCounter = 0;
    hopLength = kHopLength;

    // Sizes of zero are raised to 1 so that the oversampler and the buffers below have a valid
    // shape.
    maximumBlock = (int32_t) std::max (spec.maximumBlockSize, (juce::uint32) 1);
    channelCount = (int32_t) std::max (spec.numChannels, (juce::uint32) 1);

    // Rebuilt because the channel count is fixed at construction. One stage doubles the rate.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) channelCount);
    oversampler->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                       0.05f, -90.0f, 0.06f, -75.0f);
    // Allocates for the largest block, so later blocks may not exceed maximumBlock samples.
    oversampler->initProcessing ((size_t) maximumBlock);
    oversampler->reset();

    working.setSize (channelCount, maximumBlock);
    working.clear();
    scratch.setSize (6, maximumBlock);
    scratch.clear();

    // Set last, once all buffers and coefficients exist.
    prepared = true;
}

// Forgets the detectors, filter histories and meters but keeps settings and filter coefficients,
// so no redesign is needed afterwards.
void Dynamics::resetSignalState() noexcept
{
    fullBand = Detector {};
    for (auto& band : bands)
        band = Detector {};

    for (auto& section : sections)
        section.s1 = section.s2 = {};

    ceilingHit = false;
    blockCounter = 0;
    inputPeak = outputPeak = 0.0f;
    maxGainReductionDb = ceilingReductionDb = 0.0f;
    bandGainsDb = {};
    bandLevels = {};
}

//==============================================================================
void Dynamics::refreshSmoothedCrossovers() noexcept
{
    // Each call moves both smoothers by one step of the ramp, so the caller's pace sets how fast a
    // crossover travels.
    currentLowCrossover = lowCrossover.getNextValue();
    currentHighCrossover = highCrossover.getNextValue();

    // The band mode is compared too, since the same two frequencies give a different split with
    // two bands.
    if (effective.bandMode != designedBandMode
        || std::abs (currentLowCrossover - designedLowCrossover) > kRedesignToleranceHz
        || std::abs (currentHighCrossover - designedHighCrossover) > kRedesignToleranceHz)
        designCrossovers (currentLowCrossover, currentHighCrossover, effective.bandMode);
}

// Writes all crossover sections from two Butterworth designs. Two identical second-order
// Butterworth sections in series make a fourth-order Linkwitz-Riley slope, whose low and high
// outputs sum to a flat magnitude.
void Dynamics::designCrossovers (float low, float high, int32_t bandMode) noexcept
{
    const auto lowHz = std::clamp (low, 60.0f, 400.0f);
    const auto highHz = std::clamp (high, 800.0f, 8000.0f);
    // Two bands split once, at the geometric mean of the two crossovers.
    const auto split = bandMode == DynamicsParams::twoBand ? std::sqrt (lowHz * highHz) : lowHz;
    const auto fs = std::max ((float) sampleRate, 1.0f);

    struct Butterworth
    {
        // The third numerator coefficient is not stored, because for both shapes it equals the
        // first.
        float lowPassB0, lowPassB1, highPassB0, highPassB1, a1, a2;
    };

    const auto design = [fs] (float frequency)
    {
        // The frequency is kept between 20 Hz and 0.45 of the rate, where the design stays stable:
        // at 8 kHz a request for 8000 Hz becomes 3600.
        const auto omega = juce::MathConstants<float>::twoPi * (frequency < 20.0f ? 20.0f : std::min (frequency, 0.45f * fs)) / fs;
        const auto s = std::sin (omega);
        const auto c = std::cos (omega);
        // This is sin / 2Q with the Butterworth Q of 1 / sqrt 2.
        const auto alpha = s / std::sqrt (2.0f);
        const auto a0 = 1.0f + alpha;
        return Butterworth { (1.0f - c) / (2.0f * a0), (1.0f - c) / a0, (1.0f + c) / (2.0f * a0), -(1.0f + c) / a0,
                             -2.0f * c / a0, (1.0f - alpha) / a0 };
    };

    // Touches coefficients only. The section's history is kept, so a redesign during playback does
    // not restart the filter from silence.
    const auto set = [this] (SectionIndex index, float b0, float b1, float b2, float a1, float a2)
    {
        auto& section = sections[(size_t) index];
        section.b0 = b0;
        section.b1 = b1;
        section.b2 = b2;
        section.a1 = a1;
        section.a2 = a2;
    };

    // With crossovers at 200 and 3200 Hz, two-band mode splits at sqrt(200 x 3200) = 800 Hz and
    // the other modes design this pair at 200 Hz.
    const auto lowPair = design (split);
    for (const auto index : { lowLowPass1, lowLowPass2 })
        set (index, lowPair.lowPassB0, lowPair.lowPassB1, lowPair.lowPassB0, lowPair.a1, lowPair.a2);
    for (const auto index : { lowHighPass1, lowHighPass2 })
        set (index, lowPair.highPassB0, lowPair.highPassB1, lowPair.highPassB0, lowPair.a1, lowPair.a2);

    // Designed in every band mode, so the high sections always hold coefficients that match the
    // current settings.
    const auto highPair = design (highHz);
    for (const auto index : { highLowPass1, highLowPass2 })
        set (index, highPair.lowPassB0, highPair.lowPassB1, highPair.lowPassB0, highPair.a1, highPair.a2);
    for (const auto index : { highHighPass1, highHighPass2 })
        set (index, highPair.highPassB0, highPair.highPassB1, highPair.highPassB0, highPair.a1, highPair.a2);
    // The numerator is the denominator reversed, so the magnitude is 1 at all frequencies and only
    // the phase turns. It matches the phase of the summed high split, which lets a band that
    // bypasses that split stay aligned with those that pass it.
    set (highAllPass, highPair.a2, highPair.a1, 1.0f, highPair.a1, highPair.a2);

    // Records the arguments rather than the clamped values, because refreshSmoothedCrossovers
    // compares them with unclamped ones.
    designedLowCrossover = low;
    designedHighCrossover = high;
    designedBandMode = bandMode;
}

//==============================================================================
void Dynamics::runFftAndPublishSpectrum() noexcept
{
    for (int i = 0; i < kFftSize; ++i)
    {
        const auto j = (size_t) ((ringWrite + i) % kFftSize); // oldest sample first
        // Both signals are real, so one goes in as the real part and the other as the imaginary
        // part, and a single transform serves both.
        transformIn[(size_t) i] = { ringA[j] * window[(size_t) i], ringB[j] * window[(size_t) i] };
    }

    fft->perform (transformIn.data(), transformOut.data(), false);

    // With z = a + ib: A[k] = (Z[k] + conj Z[N-k]) / 2 and B[k] = (Z[k] - conj Z[N-k]) / 2i.
    for (size_t k = 0; k < magnitudesA.size(); ++k)
    {
        const auto z = transformOut[k];
        // The modulo maps bin 0 to itself; without it the index would be one past the end.
        const auto mirrored = std::conj (transformOut[(kFftSize - k) % (size_t) kFftSize]);
        // Only magnitudes are needed, so the division by i for the second signal drops out and
        // both lines share the factor 0.5.
        magnitudesA[k] = 0.5f * std::sqrt (std::norm (z + mirrored));
        magnitudesB[k] = 0.5f * std::sqrt (std::norm (z - mirrored));
    }

    const auto bandLevel = [this] (const std::array<float, kFftSize / 2 + 1>& magnitudes, int band)
    {
        // Takes the strongest bin rather than a mean, so a single tone reads the same in a wide
        // band as in a narrow one.
        auto m = 0.0f;
        for (auto bin = bandStartBins[(size_t) band]; bin < bandEndBins[(size_t) band]; ++bin)
            m = std::max (m, magnitudes[(size_t) bin]);

        // Dividing by half the transform size makes an unwindowed full-scale sine read 0 dB; the
        // window halves that, to about -6 dB. The small offset keeps zero out of the logarithm,
        // and a silent band returns -180.
        const auto level = m / (float) (kFftSize / 2) + 1.0e-9f;
        return level > 1.0e-9f ? 20.0f * std::log10 (level) : -180.0f;
    };

    for (int k = 0; k < kNumSpectrumBands; ++k)
    {
        spectrumA[(size_t) k] = bandLevel (magnitudesA, k);
        spectrumB[(size_t) k] = bandLevel (magnitudesB, k);
    }
}

// Fills one claimed slot completely before publishing it, so the reader does not get a
// half-written frame.
void Dynamics::publishTelemetry() noexcept
{
    const auto slot = telemetry.claim();
    if (slot < 0)
        return; // the panel has not caught up: this block's frame is dropped

    // A peak of 0.5 gives about -6 dB, and a peak of 0 gives -180 instead of minus infinity.
    const auto peakDb = [] (float peak)
    {
        const auto level = peak + 1.0e-9f;
        return level > 1.0e-9f ? 20.0f * std::log10 (level) : -180.0f;
    };

    auto& frame = telemetry.slot (slot);
    frame.mode = effective.mode;
    frame.detector = effective.detector;
    frame.reserved = false;
    frame.ceilingHit = ceilingHit;
    frame.multiband = effective.bandMode > 0;
    frame.inputPeakDb = peakDb (inputPeak);
    frame.outputPeakDb = peakDb (outputPeak);
    frame.envelopeDb = fullBand.envelope;
    frame.maxGainReductionDb = maxGainReductionDb;
    frame.ceilingReductionDb = ceilingReductionDb;
    // Threshold, ceiling, mix and amount are the settings with modulation applied, not the
    // smoothers' momentary values, so the panel can be ahead of the sound during a ramp.
    frame.thresholdDb = effective.threshold;
    frame.ceilingDb = effective.ceiling;
    frame.mix = effective.mix;
    frame.amount = effective.amount;
    frame.bandGainDb = bandGainsDb;
    frame.bandLevel = bandLevels;
    frame.inputSpectrum = spectrumA;
    frame.outputSpectrum = spectrumB;
    frame.blockCounter = blockCounter;
    // Hands the slot over; the frame must not be written after this.
    telemetry.publish (slot);
}
