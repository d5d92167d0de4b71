/*
 * Filters audio through four one-pole stages in a row, with a saturated feedback path from the
 * last stage to the input. setParams sets targets for two smoothed values, the pole coefficient
 * and the scaled resonance; process turns them into coefficients, once per block when steady or
 * once per sample while gliding, and hands these to the stereo kernel or the scalar loop.
 * processSerial runs two ladders in one kernel pass and rolls the second back if an output is not
 * finite. prepare must come before process, as it sizes the per-channel state.
 */
#include "dsp/voice/filters/LadderFilterModel.h"

#include "dsp/voice/filters/Biquad.h"
#include "dsp/voice/filters/FilterDesign.h"
#include "dsp/voice/SimdTargets.h"

namespace ORLUNEFilters
{
namespace
{
constexpr float kGlideSeconds = 0.05f;
constexpr float kOutputGain = 1.2f;
constexpr float kInputFeedthrough = 0.5f;

// tanh over -5..5 from 128 points, linearly interpolated between them and clamped outside:
// the same points and arithmetic as juce::dsp::LookupTableTransform (tanh, -5, 5, 128), in a
// plain array that every ladder shares.
struct SaturationTable
{
    static constexpr int kPoints = 128; // a power of two, as the kernel's index mask needs
    static constexpr float kMin = -5.0f, kMax = 5.0f;
    float scaler, offset;
    float values[kPoints + 1];

    SaturationTable()
    {
        // The scaler is 12.7 and the offset 63.5, so -5 maps to index 0, 5 to 127, and 0 to 63.5,
        // halfway between two opposite values, which interpolates to about 0.
        scaler = float (kPoints - 1) / (kMax - kMin);
        offset = -kMin * scaler;
        for (int i = 0; i < kPoints; ++i)
            values[i] = std::tanh (juce::jlimit (kMin, kMax, juce::jmap (float (i), 0.0f, float (kPoints - 1), kMin, kMax)));
        // An input of 5 or more gives index 127, whose interpolation also reads entry 128; the
        // repeated last value keeps that read inside the array.
        values[kPoints] = values[kPoints - 1];
    }

    float operator() (float x) const noexcept
    {
        const float index = scaler * std::min (std::max (x, kMin), kMax) + offset;
        const auto i = static_cast<unsigned int> (index);
        const float f = index - float (i);
        const float x0 = values[i];
        return x0 + f * (values[i + 1] - x0);
    }
};

const SaturationTable kSaturation;
// Takes its values from kSaturation, so it must stay defined after it: globals of one source file
// are initialised in order of definition.
const LadderKernel::Saturation kKernelSaturation{kSaturation.values, SaturationTable::kPoints, SaturationTable::kMin,
                                                 SaturationTable::kMax, kSaturation.scaler, kSaturation.offset};

float ladderGain (float driveAmount) noexcept
{
    // More drive gives less gain: a drive of 1 yields about 1.0, and the default 1.2 about 0.767.
    return std::pow (driveAmount, -2.642f) * 0.6103f + 0.3903f;
}
} // namespace

LadderFilterModel::LadderFilterModel()
{
    // The feedback path gets a much milder drive than the input: 1.2 becomes 1.008, with a gain of
    // about 0.988. setParams ignores its drive argument, so these values hold from here on.
    drive2 = drive * 0.04f + 0.96f;
    gain = ladderGain (drive);
    gain2 = ladderGain (drive2);
    scaledResonance.setCurrentAndTargetValue (juce::jmap (0.0f, 0.1f, 1.0f));
    // A provisional rate, needed so that cutoffScale is set before the next line uses it; prepare
    // replaces it.
    setRate (1000.0f);
    cutoffTransform.setCurrentAndTargetValue (std::exp (ladderCutoffHz * cutoffScale));
}

void LadderFilterModel::setRate (float rate)
{
    cutoffScale = static_cast<float> (-2.0 * juce::MathConstants<double>::pi) / rate;
    // reset also ends any glide at its target. That target was computed for the former rate, so a
    // caller that changes the rate has to set the cutoff transform again.
    cutoffTransform.reset (rate, kGlideSeconds);
    scaledResonance.reset (rate, kGlideSeconds);
}

void LadderFilterModel::setCutoffHz (float hz)
{
    ladderCutoffHz = hz;
    cutoffTransform.setTargetValue (std::exp (ladderCutoffHz * cutoffScale));
}

void LadderFilterModel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    numChannels = spec.numChannels;
    state.assign (numChannels, {});
    glideCoefficients.resize (spec.maximumBlockSize);
    setRate (static_cast<float> (spec.sampleRate));
    // The same frequency has another transform at the new rate, so the starting point is
    // recomputed first. On a fresh model that is 200 Hz, from which it glides to the 20000 Hz
    // default.
    cutoffTransform.setCurrentAndTargetValue (std::exp (ladderCutoffHz * cutoffScale));
    // A new rate glides from the previous cutoff to the current one.
    setCutoffHz (FilterDesign::clampFrequency (lastCutoff, sampleRate));
}

void LadderFilterModel::reset()
{
    // Clearing the stages removes the ringing, and jumping to the targets means that the next
    // block starts with no glide under way.
    for (auto& s : state)
        s.fill (0.0f);
    cutoffTransform.setCurrentAndTargetValue (cutoffTransform.getTargetValue());
    scaledResonance.setCurrentAndTargetValue (scaledResonance.getTargetValue());
}

LadderFilterModel::Coefficients LadderFilterModel::coefficientsFor (float a1, float resonance) noexcept
{
    // b0 and b1 share g in the ratio 1 to 0.3 and add up to it, so each pole has unity gain at DC.
    // For 1000 Hz at 44100 Hz, a1 is about 0.867, g 0.133, b0 0.102 and b1 0.031. Scaled resonance
    // 0.1 to 1 becomes feedback -0.4 to -4.
    const float g = a1 * -1.0f + 1.0f;
    return { a1, g * 0.76923076923f, g * 0.23076923076f, resonance * -4.0f };
}

// Runs one channel's stages over a stretch of samples in place. The coefficients advance
// by coefficientStride per sample (0 when they hold still); everything the loop reads is a
// local, so nothing is reloaded because the samples might alias it.
void LadderFilterModel::runStages (Stages& stages, float* samples, size_t count, const Coefficients* coefficients,
                                   size_t coefficientStride) const noexcept
{
    const float preGain = inputGain, inDrive = drive, inGain = gain, fbDrive = drive2, fbGain = gain2;
    float s0 = stages[0], s1 = stages[1], s2 = stages[2], s3 = stages[3], s4 = stages[4];
    for (size_t n = 0; n < count; ++n, coefficients += coefficientStride)
    {
        const auto c = *coefficients;
        const float dx = inGain * kSaturation (inDrive * (preGain * samples[n]));
        // s4 is still the previous sample's output, which gives the loop its one-sample delay.
        // Subtracting half the input makes up part of the level that feedback takes from the pass
        // band: at feedback -4 this is 3 * dx minus 4 times the saturated output.
        const float a = dx + c.feedback * (fbGain * kSaturation (fbDrive * s4) - dx * kInputFeedthrough);
        const float b = c.b1 * s0 + c.a1 * s1 + c.b0 * a;
        const float cc = c.b1 * s1 + c.a1 * s2 + c.b0 * b;
        const float d = c.b1 * s2 + c.a1 * s3 + c.b0 * cc;
        const float e = c.b1 * s3 + c.a1 * s4 + c.b0 * d;
        // The stages are stored after all four poles are computed, because each pole also needs
        // its input's previous value.
        s0 = a;
        s1 = b;
        s2 = cc;
        s3 = d;
        s4 = e;
        samples[n] = e * kOutputGain;
    }
    stages = { s0, s1, s2, s3, s4 };
}

void LadderFilterModel::runChannels (juce::dsp::AudioBlock<float>& block, size_t start, size_t count,
                                     const Coefficients* coefficients, size_t coefficientStride) noexcept
{
    const size_t channels = juce::jmin (block.getNumChannels(), numChannels);
    size_t ch = 0;
    if (SimdTargets::enabled())
    {
        LadderKernel::Job job{};
        job.numSamples = count;
        job.coefficients = coefficients;
        job.coefficientStride = coefficientStride;
        job.saturation = &kKernelSaturation;
        job.inputGain = inputGain;
        job.inDrive = drive;
        job.inGain = gain;
        job.feedbackDrive = drive2;
        job.feedbackGain = gain2;
        job.inputFeedthrough = kInputFeedthrough;
        job.outputGain = kOutputGain;
        // ch carries over into the scalar loop: of three channels the kernel takes 0 and 1 and
        // runStages takes 2. With the kernels off, ch is still 0 and runStages takes them all.
        for (; ch + 1 < channels; ch += 2)
        {
            job.left = block.getChannelPointer (ch) + start;
            job.right = block.getChannelPointer (ch + 1) + start;
            job.stagesLeft = state[ch].data();
            job.stagesRight = state[ch + 1].data();
            LadderKernel::run (job);
        }
    }
    for (; ch < channels; ++ch)
        runStages (state[ch], block.getChannelPointer (ch) + start, count, coefficients, coefficientStride);
}

void LadderFilterModel::process (juce::dsp::AudioBlock<float>& block)
{
    const size_t numSamples = block.getNumSamples();

    if (! cutoffTransform.isSmoothing() && ! scaledResonance.isSmoothing())
    {
        // Nothing glides: one set of coefficients serves the whole block.
        const auto c = coefficientsFor (cutoffTransform.getTargetValue(), scaledResonance.getTargetValue());
        runChannels (block, 0, numSamples, &c, 0);
        return;
    }

    // Gliding: the coefficients of each sample, a stretch at a time, then the channels over
    // the stretch.
    constexpr size_t kStretch = 64;
    Coefficients coefficients[kStretch];
    for (size_t start = 0; start < numSamples; start += kStretch)
    {
        const size_t count = juce::jmin (kStretch, numSamples - start);
        // The smoothers advance once per sample here, before any channel runs; advancing them
        // inside the channel loop would speed the glide up with each extra channel. A block of 150
        // samples goes in stretches of 64, 64 and 22.
        for (size_t n = 0; n < count; ++n)
            coefficients[n] = coefficientsFor (cutoffTransform.getNextValue(), scaledResonance.getNextValue());
        runChannels (block, start, count, coefficients, 1);
    }
}

// Needs two prepared channels and, while gliding, a count within glideCoefficients. It advances
// the glides, and the result points into this model's members, so it holds until the next call or
// prepare.
LadderKernel::SerialJob::Ladder LadderFilterModel::serialLadder (size_t count) noexcept
{
    LadderKernel::SerialJob::Ladder ladder{};
    ladder.stagesLeft = state[0].data();
    ladder.stagesRight = state[1].data();
    ladder.inputGain = inputGain;
    if (! cutoffTransform.isSmoothing() && ! scaledResonance.isSmoothing())
    {
        steadyCoefficients = coefficientsFor (cutoffTransform.getTargetValue(), scaledResonance.getTargetValue());
        ladder.coefficients = &steadyCoefficients;
        ladder.coefficientStride = 0;
        return ladder;
    }
    for (size_t n = 0; n < count; ++n)
        glideCoefficients[n] = coefficientsFor (cutoffTransform.getNextValue(), scaledResonance.getNextValue());
    ladder.coefficients = glideCoefficients.data();
    ladder.coefficientStride = 1;
    return ladder;
}

LadderFilterModel::SerialOutcome LadderFilterModel::processSerial (LadderFilterModel& first, LadderFilterModel& second,
                                                                   float* left, float* right, float* firstLeft,
                                                                   float* firstRight, size_t numSamples,
                                                                   SerialMix mix) noexcept
{
    const auto fits = [numSamples] (const LadderFilterModel& model)
    {
        const bool glides = model.cutoffTransform.isSmoothing() || model.scaledResonance.isSmoothing();
        return model.numChannels == 2 && (! glides || numSamples <= model.glideCoefficients.size());
    };
    // The kernel takes one drive and gain setting for both.
    const bool sameDrive = first.drive == second.drive && first.drive2 == second.drive2 && first.gain == second.gain
                           && first.gain2 == second.gain2;
    // All checks come before serialLadder, which moves the glides, so that notRun leaves both
    // models untouched for the caller to process them separately.
    if (! SimdTargets::enabled() || ! fits (first) || ! fits (second) || ! sameDrive)
        return SerialOutcome::notRun;

    // What the run changes in the second ladder, to put back when an output is not finite
    // (run on its own, the second takes a cleaned copy of the first's output, and its own
    // output is cleaned before any mix).
    const std::array<Stages, 2> secondStages{ second.state[0], second.state[1] };
    // The smoothers are copied before serialLadder advances them; taken later, the copies would
    // make a repeated run start at the end of the glide.
    const auto secondCutoff = second.cutoffTransform;
    const auto secondResonance = second.scaledResonance;

    LadderKernel::SerialJob job{};
    job.left = left;
    job.right = right;
    job.firstLeft = firstLeft;
    job.firstRight = firstRight;
    job.numSamples = numSamples;
    job.first = first.serialLadder (numSamples);
    job.second = second.serialLadder (numSamples);
    job.saturation = &kKernelSaturation;
    // Drive and gains: the same in both (checked above).
    job.inDrive = first.drive;
    job.inGain = first.gain;
    job.feedbackDrive = first.drive2;
    job.feedbackGain = first.gain2;
    job.inputFeedthrough = kInputFeedthrough;
    job.outputGain = kOutputGain;
    job.mixes = mix.mixes;
    job.secondGain = mix.secondGain;
    job.firstGain = mix.firstGain;
    const auto outputs = LadderKernel::runSerial (job);
    if (outputs.firstFinite && outputs.secondFinite)
        return SerialOutcome::ran;
    // The first ladder keeps its advanced state, and left and right are not restored, so a repeat
    // of the second has to read firstLeft and firstRight.
    second.state[0] = secondStages[0];
    second.state[1] = secondStages[1];
    second.cutoffTransform = secondCutoff;
    second.scaledResonance = secondResonance;
    return outputs.firstFinite ? SerialOutcome::secondNotFinite : SerialOutcome::firstNotFinite;
}

void LadderFilterModel::setParams (float cutoff, float resonance, float, int, float)
{
    setCutoffHz (FilterDesign::clampFrequency (cutoff, sampleRate));
    // Resonance 0 still leaves 0.1, a little feedback; 0.5 becomes 0.55, or a feedback of -2.2.
    scaledResonance.setTargetValue (juce::jmap (resonance, 0.1f, 1.0f));
    // Kept unclamped, so prepare can limit it afresh: 20000 Hz is held to 3840 at a rate of 8000
    // Hz but returns in full at 44100.
    lastCutoff = cutoff;
    lastResonance = resonance;
}

double LadderFilterModel::getMagnitudeForFrequency (double frequency, double fs) const
{
    // Two identical sections stand for the four poles.
    const double q = 0.707 + 24.293 * lastResonance;
    // Works from the last parameters rather than the gliding values, so the curve shows where the
    // filter is heading. Q goes from 0.707 at resonance 0 to 25 at 1, and saturation plays no
    // part.
    const auto section = BiquadCoefficients<double>::lowPass (fs, FilterDesign::clampFrequency (lastCutoff, fs), q);
    const double m = section.magnitudeAt (frequency, fs);
    return m * m;
}
} // namespace ORLUNEFilters
