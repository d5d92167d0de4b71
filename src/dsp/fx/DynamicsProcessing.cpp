// The dynamics module's signal paths: full band (optionally with the clip stage at twice the
// rate), two bands and three bands, sharing one front end and one back end.
#include "dsp/fx/Dynamics.h"
#include "dsp/fx/FXInputGuard.h"

#include <cmath>

namespace
{
using DynamicsGainComputer::gainOf;
} // namespace

// Runs one block in place: clears the block's accumulators, cleans the input, freezes the block
// settings, picks one signal path and then publishes the telemetry. The paths fill the peaks and
// reductions through writeOutput and applyGainComputer, so the clearing has to come before them
// and the publishing after.
void Dynamics::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const juce::ScopedNoDenormals noDenormals;

    auto& block = context.getOutputBlock();
    const auto numSamples = (int) block.getNumSamples();
    // An empty block returns before the accumulators are cleared, so it neither advances
    // blockCounter nor publishes a frame.
    if (block.getNumChannels() == 0 || numSamples == 0)
        return;

    // hopCounter keeps running across a change of hop. Going from 2048 to 256 with the counter at
    // 1000 triggers an update on the next sample, because writeOutput compares with >=.
    hopLength = effective.quality == DynamicsParams::eco ? kEcoHopLength : kHopLength;
    if (effective.quality != previousQuality)
    {
        // The oversampler's filters hold history from the last block that used them; clearing it
        // on a quality change keeps old audio from sounding in the new setting.
        if (oversampler != nullptr)
            oversampler->reset();
        previousQuality = effective.quality;
    }

    // Reductions are negative dB values collected with std::min, so 0 means no reduction so far;
    // the peaks are collected with std::max.
    ceilingHit = false;
    inputPeak = outputPeak = 0.0f;
    maxGainReductionDb = ceilingReductionDb = 0.0f;
    bandBlockPeaks = {};

    // A sample that is not a finite number enters as silence, and a huge one bounded, so it
    // never reaches a filter, envelope or oversampler state.
    FXInputGuard::sanitize (block);

    // For mono, right stays null and the paths copy the left sample instead. Channels after the
    // second get no dynamics processing.
    auto* left = block.getChannelPointer (0);
    auto* right = block.getNumChannels() > 1 ? block.getChannelPointer (1) : nullptr;
    auto settings = makeBlockSettings();

    switch (effective.bandMode)
    {
        case DynamicsParams::twoBand: processMultiband (left, right, numSamples, settings, false); break;
        case DynamicsParams::threeBand: processMultiband (left, right, numSamples, settings, true); break;
        default:
        {
            // With the clip off there is nothing for the higher rate to improve. The oversampled
            // path stores numSamples values in the working and scratch buffers, so a block longer
            // than maximumBlock takes the ordinary path.
            const auto oversample = effective.quality == DynamicsParams::oversampled && prepared && oversampler != nullptr
                                    && effective.clip != DynamicsParams::clipOff && numSamples <= maximumBlock;
            if (oversample)
                processFullBandOversampled (left, right, numSamples, settings);
            else
                processFullBand (left, right, numSamples, settings);
            break;
        }
    }

    // This must come before publishing, since it turns the band detectors' state into the block's
    // band gains and levels.
    storeBlockTelemetry();
    ++blockCounter;
    publishTelemetry();
}

//==============================================================================
Dynamics::BlockSettings Dynamics::makeBlockSettings() const noexcept
{
    BlockSettings settings;
    settings.computer.mode = effective.mode;
    settings.computer.updownBalance = effective.updownBalance;
    // This allows upward gain in both band modes, but gainDb also demands "Up/Down MB". There the
    // balance weighs both directions: at 0, a downward gain of -6 dB is applied as -3 dB.
    settings.computer.upward = effective.bandMode != DynamicsParams::fullBand;

    // First-order side-chain high-pass; at 20.5 Hz and below the detector hears the signal.
    settings.sideChainOn = effective.scHpf > 20.5f;
    if (settings.sideChainOn)
    {
        // The cap keeps the cutoff below half the sample rate. For 80 Hz at 48 kHz, rc is about
        // 1.99 ms and the coefficient about 0.9896.
        const auto cutoff = std::min ((double) effective.scHpf, 0.45 * sampleRate);
        const auto rc = 1.0 / (juce::MathConstants<double>::twoPi * cutoff);
        settings.sideChainAlpha = (float) (rc / (rc + 1.0 / sampleRate));
    }

    settings.trimGains = { gainOf (effective.lowTrim), gainOf (effective.midTrim), gainOf (effective.highTrim) };
    // The push grows as the ceiling drops: a ceiling of -6 dB gives 5.5 dB, anything from -0.5 dB
    // up gives none, and below -12.5 dB it stays at 12 dB.
    settings.limitPushDb = std::clamp (-0.5f - effective.ceiling, 0.0f, 12.0f);
    return settings;
}

// Must run exactly once per sample, or the glides change length. It also writes threshold, ratio,
// knee and amount into the computer settings, which makeBlockSettings leaves at their defaults.
Dynamics::SampleValues Dynamics::advanceSmoothers (BlockSettings& settings) noexcept
{
    SampleValues values;
    values.driveGain = driveGain.getNextValue();
    values.outputGain = outputGain.getNextValue();
    values.mix = mixAmount.getNextValue();
    settings.computer.threshold = threshold.getNextValue();
    settings.computer.ratio = ratio.getNextValue();
    settings.computer.knee = knee.getNextValue();
    values.amount = amount.getNextValue();
    settings.computer.amount = values.amount;
    values.ceilingGain = ceilingGain.getNextValue();
    values.makeupGain = makeupGain.getNextValue();
    return values;
}

Dynamics::Frame Dynamics::readInput (const float* left, const float* right, int index, float drive, float& xL,
                                     float& xR) noexcept
{
    // The dry samples are kept before the drive, because writeOutput later overwrites the same
    // buffer position and still needs them for the mix.
    Frame frame;
    frame.dryLeft = left[index];
    frame.dryRight = right != nullptr ? right[index] : frame.dryLeft;
    xL = frame.dryLeft * drive;
    xR = frame.dryRight * drive;
    frame.ringValue = 0.5f * (xL + xR);
    inputPeak = std::max ({ inputPeak, std::abs (xL), std::abs (xR) });
    return frame;
}

// Returns the detector's smoothed level in dB. The samples arrive by value, so the side-chain
// high-pass shapes only what the detector hears, not the audio.
float Dynamics::followLevel (Detector& detector, float left, float right, const BlockSettings& settings) noexcept
{
    if (settings.sideChainOn)
    {
        const std::array<float, 2> in { left, right };
        for (size_t ch = 0; ch < 2; ++ch)
        {
            // The filter reacts to changes in the input: under a constant input the difference is
            // zero and the output decays by the coefficient every sample.
            detector.highPassOut[ch] = settings.sideChainAlpha * (detector.highPassOut[ch] + in[ch] - detector.previousInput[ch]);
            detector.previousInput[ch] = in[ch];
        }
        left = detector.highPassOut[0];
        right = detector.highPassOut[1];
    }

    float level = 0.0f;
    // Both channels share one level and therefore one gain, which keeps the stereo image from
    // shifting when one side is louder.
    const auto peak = std::max (std::abs (left), std::abs (right));
    const auto power = 0.5f * (left * left + right * right);
    switch (effective.detector)
    {
        case DynamicsParams::peak:
            level = peak;
            break;
        case DynamicsParams::rms:
            // The averaging is counted in samples, roughly 200 here and 100 in the hybrid case, so
            // its time span shortens as the sample rate rises.
            detector.meanSquare = 0.995f * detector.meanSquare + 0.005f * power;
            level = std::sqrt (std::max (detector.meanSquare, 0.0f));
            break;
        default:
            detector.meanSquare = 0.99f * detector.meanSquare + 0.01f * power;
            level = 0.6f * peak + 0.4f * std::sqrt (std::max (detector.meanSquare, 0.0f));
            break;
    }

    // The tiny offset keeps the logarithm away from zero; digital silence yields -180 dB.
    const auto shifted = level + 1.0e-9f;
    const auto levelDb = shifted > 1.0e-9f ? 20.0f * std::log10 (shifted) : -180.0f;
    const auto c = levelDb > detector.envelope ? attackCoefficient : releaseCoefficient;
    // Smoothing happens in dB, and a larger coefficient means slower movement. With 0.9, an
    // envelope of -40 dB and a level of -20 dB give -38 dB.
    detector.envelope = c * detector.envelope + (1.0f - c) * levelDb;
    return detector.envelope;
}

// Measures the samples before changing them, so the detector follows the uncompressed signal. The
// returned dB value leaves out the "Glue" saturation below.
float Dynamics::applyGainComputer (Detector& detector, float& left, float& right, const BlockSettings& settings) noexcept
{
    const auto envelope = followLevel (detector, left, right, settings);
    // With the default settings in "Clean", an envelope of -6 dB lies 12 dB over the threshold and
    // beyond the knee: 12 * 0.75 * 0.5 gives -4.5 dB, a factor of about 0.6.
    const auto gain = DynamicsGainComputer::gainDb (settings.computer, envelope);
    // Keeps the deepest reduction of the block over whichever detectors ran; upward gain is not
    // counted.
    if (gain < 0.0f)
        maxGainReductionDb = std::min (maxGainReductionDb, gain);

    if (gain != 0.0f)
    {
        const auto g = gainOf (gain);
        left *= g;
        right *= g;
    }

    if (effective.mode == DynamicsParams::glue)
    {
        // At most 15 % of the saturated signal is blended in. The factors 1.5 and 2/3 cancel for
        // small samples, so quiet signal keeps its level and peaks are rounded.
        const auto a = 0.15f * settings.computer.amount;
        left = (1.0f - a) * left + a * (2.0f / 3.0f) * std::tanh (1.5f * left);
        right = (1.0f - a) * right + a * (2.0f / 3.0f) * std::tanh (1.5f * right);
    }

    return gain;
}

Dynamics::Frame Dynamics::runFullBandGain (const float* left, const float* right, int index, BlockSettings& settings,
                                           SampleValues& values, float& xL, float& xR) noexcept
{
    // The smoothers go first, as they supply this sample's drive as well as the gain computer's
    // values.
    values = advanceSmoothers (settings);
    const auto frame = readInput (left, right, index, values.driveGain, xL, xR);
    applyGainComputer (fullBand, xL, xR, settings);

    // gainDb returns no reduction in "Limit", so there the level is held by the clip stage and the
    // ceiling. The band paths apply the make-up without this push.
    auto gain = values.makeupGain;
    // "Limit" pushes into the ceiling: half a dB times the amount at the default -1 dB.
    if (effective.mode == DynamicsParams::limit && settings.limitPushDb > 0.0f)
        gain *= gainOf (values.amount * settings.limitPushDb);

    xL *= gain;
    xR *= gain;
    return frame;
}

void Dynamics::applyClip (float& left, float& right) const noexcept
{
    switch (effective.clip)
    {
        case DynamicsParams::clipHard:
            left = std::clamp (left, -1.0f, 1.0f);
            right = std::clamp (right, -1.0f, 1.0f);
            break;
        // tanh bends even moderate samples: 0.5 becomes about 0.46 and 1.0 about 0.76, whereas the
        // hard clip leaves both as they are.
        case DynamicsParams::clipSoft:
            left = std::tanh (left);
            right = std::tanh (right);
            break;
        default:
            break;
    }
}

// The back end: spectrum rings, dry/wet mix and the output ceiling.
void Dynamics::writeOutput (float* left, float* right, int index, const Frame& frame, float outL, float outR, float mix,
                            float ceiling) noexcept
{
    ringA[(size_t) ringWrite] = frame.ringValue;
    // The output spectrum is taken after the output gain but before the mix and the ceiling, so it
    // shows the wet signal alone.
    ringB[(size_t) ringWrite] = 0.5f * (outL + outR);
    ringWrite = (ringWrite + 1) % kFftSize;
    if (++hopCounter >= hopLength)
    {
        hopCounter = 0;
        // After the advance, ringWrite points at the oldest sample of the ring. With the 256 hop
        // successive spectra overlap by half; at 2048 they cover only the latest 512 samples.
        runFftAndPublishSpectrum();
    }

    // A mix of 0 returns the undriven input, which still has to pass the ceiling.
    auto mixedL = frame.dryLeft + mix * (outL - frame.dryLeft);
    auto mixedR = frame.dryRight + mix * (outR - frame.dryRight);

    const auto ceilingGainOf = [this, ceiling] (float sample)
    {
        const auto magnitude = std::abs (sample);
        if (magnitude > 1.0e-9f && magnitude > ceiling)
        {
            ceilingHit = true;
            return ceiling / magnitude;
        }
        return 1.0f;
    };

    // The louder channel sets the gain for both. With a ceiling of 0.891, samples of 1.2 and 0.3
    // are scaled by 0.7425 to 0.891 and about 0.223. The gain acts on this sample alone, without
    // attack or release.
    const auto g = std::min (ceilingGainOf (mixedL), ceilingGainOf (mixedR));
    if (g < 1.0f)
    {
        ceilingReductionDb = std::min (ceilingReductionDb, g > 1.0e-9f ? 20.0f * std::log10 (g) : -180.0f);
        mixedL *= g;
        mixedR *= g;
    }
    // Scaling can round to just above the ceiling; the clamp makes the limit exact.
    mixedL = std::clamp (mixedL, -ceiling, ceiling);
    mixedR = std::clamp (mixedR, -ceiling, ceiling);

    left[index] = mixedL;
    if (right != nullptr)
        right[index] = mixedR;
    outputPeak = std::max ({ outputPeak, std::abs (mixedL), std::abs (mixedR) });
}

//==============================================================================
void Dynamics::processFullBand (float* left, float* right, int numSamples, BlockSettings& settings) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        SampleValues values;
        float xL, xR;
        const auto frame = runFullBandGain (left, right, i, settings, values, xL, xR);
        applyClip (xL, xR);
        writeOutput (left, right, i, frame, xL * values.outputGain, xR * values.outputGain, values.mix,
                     values.ceilingGain);
    }
}

// Only the clip stage runs at twice the rate. The oversampler's delay is not compensated:
// the mix takes the undelayed dry input.
void Dynamics::processFullBandOversampled (float* left, float* right, int numSamples, BlockSettings& settings) noexcept
{
    // Channel indices into scratch, which therefore needs at least six channels.
    enum Staged
    {
        dryLeft,
        dryRight,
        outputGainValue,
        mixValue,
        ceilingValue,
        ringValue
    };

    const auto numChannels = std::min (working.getNumChannels(), 2);
    auto* workLeft = working.getWritePointer (0);
    auto* workRight = numChannels > 1 ? working.getWritePointer (1) : nullptr;
    auto* const* staged = scratch.getArrayOfWritePointers();

    // First pass: everything up to the clip stage. The smoothed values are stored per sample so
    // that the last pass can use them without advancing the smoothers again.
    for (int i = 0; i < numSamples; ++i)
    {
        SampleValues values;
        float xL, xR;
        const auto frame = runFullBandGain (left, right, i, settings, values, xL, xR);

        workLeft[i] = xL;
        if (workRight != nullptr)
            workRight[i] = xR;

        staged[dryLeft][i] = frame.dryLeft;
        staged[dryRight][i] = frame.dryRight;
        staged[outputGainValue][i] = values.outputGain;
        staged[mixValue][i] = values.mix;
        staged[ceilingValue][i] = values.ceilingGain;
        staged[ringValue][i] = frame.ringValue;
    }

    juce::dsp::AudioBlock<float> workBlock (working.getArrayOfWritePointers(), (size_t) numChannels, (size_t) numSamples);
    // The returned block belongs to the oversampler and holds two samples for each input sample.
    // Clipping edits it in place, and processSamplesDown then filters it back into the working
    // buffer.
    auto upsampled = oversampler->processSamplesUp (workBlock);
    auto* upLeft = upsampled.getChannelPointer (0);
    auto* upRight = numChannels > 1 ? upsampled.getChannelPointer (1) : nullptr;
    for (size_t i = 0; i < upsampled.getNumSamples(); ++i)
    {
        auto sampleL = upLeft[i];
        auto sampleR = upRight != nullptr ? upRight[i] : sampleL;
        applyClip (sampleL, sampleR);
        upLeft[i] = sampleL;
        if (upRight != nullptr)
            upRight[i] = sampleR;
    }
    oversampler->processSamplesDown (workBlock);

    // Last pass: output gain, mix and ceiling at the normal rate, as in processFullBand.
    for (int i = 0; i < numSamples; ++i)
    {
        const Frame frame { staged[dryLeft][i], staged[dryRight][i], staged[ringValue][i] };
        const auto gain = staged[outputGainValue][i];
        const auto outL = workLeft[i] * gain;
        const auto outR = (workRight != nullptr ? workRight[i] : workLeft[i]) * gain;
        writeOutput (left, right, i, frame, outL, outR, staged[mixValue][i], staged[ceilingValue][i]);
    }
}

void Dynamics::processMultiband (float* left, float* right, int numSamples, BlockSettings& settings,
                                 bool threeBands) noexcept
{
    auto& s = sections;
    // Two second-order sections in series form one fourth-order slope. Each section keeps its
    // state per channel and must see every sample once, in order.
    const auto pair = [] (Section& first, Section& second, float x, int channel)
    { return second.process (first.process (x, channel), channel); };

    for (int i = 0; i < numSamples; ++i)
    {
        const auto values = advanceSmoothers (settings);
        // The crossovers glide too, so they are brought up to date before any section filters this
        // sample.
        refreshSmoothedCrossovers();
        std::array<float, 2> x {};
        const auto frame = readInput (left, right, i, values.driveGain, x[0], x[1]);

        // Band signals per channel: low, mid, high.
        std::array<std::array<float, 2>, numBands> band {};
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto c = (size_t) ch;
            if (threeBands)
            {
                // Three bands split twice: first at the low crossover, then the upper part at the
                // high one.
                const auto above = pair (s[lowHighPass1], s[lowHighPass2], x[c], ch);
                band[midBand][c] = pair (s[highLowPass1], s[highLowPass2], above, ch);
                band[highBand][c] = pair (s[highHighPass1], s[highHighPass2], above, ch);
                band[lowBand][c] = s[highAllPass].process (pair (s[lowLowPass1], s[lowLowPass2], x[c], ch), ch);
            }
            else
            {
                band[lowBand][c] = pair (s[lowLowPass1], s[lowLowPass2], x[c], ch);
                band[highBand][c] = pair (s[lowHighPass1], s[lowHighPass2], x[c], ch);
            }
        }

        float sumL = 0.0f, sumR = 0.0f;
        for (const auto b : { lowBand, midBand, highBand })
        {
            // With two bands the mid detector is left untouched and adds nothing to the sum.
            if (b == midBand && ! threeBands)
                continue;

            auto& [bL, bR] = band[(size_t) b];
            auto& detector = bands[(size_t) b];
            // Taken before applyGainComputer, which overwrites the band samples through these
            // references; the reported level is thus the uncompressed one.
            const auto peak = std::max (std::abs (bL), std::abs (bR));
            detector.lastGainDb = applyGainComputer (detector, bL, bR, settings);
            detector.lastPeak = peak;
            bandBlockPeaks[(size_t) b] = std::max (bandBlockPeaks[(size_t) b], peak);

            // Trims follow the compression, so turning a band up does not make it compress harder.
            sumL += bL * settings.trimGains[(size_t) b];
            sumR += bR * settings.trimGains[(size_t) b];
        }

        auto yL = values.makeupGain * sumL;
        auto yR = values.makeupGain * sumR;
        // The clip stage works on the summed bands, not on each band.
        applyClip (yL, yR);
        writeOutput (left, right, i, frame, yL * values.outputGain, yR * values.outputGain, values.mix, values.ceilingGain);
    }
}

void Dynamics::storeBlockTelemetry() noexcept
{
    if (effective.bandMode == DynamicsParams::fullBand)
    {
        bandGainsDb = {};
        bandLevels = {};
        return;
    }

    const auto threeBands = effective.bandMode == DynamicsParams::threeBand;
    auto envelope = std::max (bands[lowBand].envelope, bands[highBand].envelope);
    if (threeBands)
        envelope = std::max (envelope, bands[midBand].envelope);
    // The band report takes the full-band envelope's place, so a switch back to "Full"
    // starts from it.
    fullBand.envelope = envelope;

    for (const auto b : { lowBand, midBand, highBand })
    {
        const auto inUse = b != midBand || threeBands;
        const auto peak = bandBlockPeaks[(size_t) b] + 1.0e-9f;
        // The gain shown is that of the block's last sample, while the level comes from the
        // block's highest peak.
        bandGainsDb[(size_t) b] = inUse ? bands[(size_t) b].lastGainDb : 0.0f;
        // Maps -60..0 dB to 0..1: a peak of 0.1 is -20 dB and gives about 0.67.
        bandLevels[(size_t) b] = inUse && peak > 1.0e-9f
                                     ? std::clamp ((20.0f * std::log10 (peak) + 60.0f) / 60.0f, 0.0f, 1.0f)
                                     : 0.0f;
    }
}
