// The dynamic EQ's settings, filter structures, cross-fades and per-sample path; the
// control tick is in OrluneEQControlTick.cpp.
#include "dsp/fx/OrluneEQ.h"

#include "core/ProcessorParams.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/OrluneEQTelemetrySink.h"
#include "dsp/voice/ModTargets.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace ORLUNE::DSP
{
namespace
{
// Target changes no larger than this count as none, so the same settings arriving again on a later
// call leave a running glide alone instead of restarting it.
constexpr double kRampTolerance = 1.0e-12;

// How many second-order stages a band runs: none when off, one for every shape but the
// low- and high-pass, which cascade one to four by slope.
int32_t stageCountFor (std::uint32_t type, std::uint32_t slope, bool on) noexcept
{
    if (! on)
        return 0;
    // This relies on the order of the enum: the low- and high-pass come before LowShelf, and every
    // shape from LowShelf on takes a single stage.
    if (type >= OrluneEQLaneSnapshot::LowShelf)
        return 1;
    // Slope 0 gives one stage (12 dB per octave), 1 gives two (24 dB) and 3 gives four; anything
    // larger is capped, as a section has room for kMaxStages only.
    return 1 + (int32_t) std::min (slope, 3u);
}

// An infinity also takes the fallback, so it keeps the previous setting instead of landing on a
// range limit.
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}
} // namespace

//==============================================================================
void OrluneEQ::TopologyBank::reset() noexcept
{
    // Fresh sections carry cleared filter states and the cache markers of a section that was never
    // designed.
    for (auto& band : bands)
        band = BandSection {};
    spec = TopologySpec {};
}

void OrluneEQ::Ramp::jumpTo (double value) noexcept
{
    current = target = value;
    step = 0.0;
    remaining = 0;
}

// The glide starts from the value reached so far, so a new target halfway through causes no jump.
// A value that is not finite leaves the running glide as it is. The length divides, so it must be
// at least 1, which prepare ensures for smoothingLength.
void OrluneEQ::Ramp::retarget (double value, int32_t length) noexcept
{
    if (! std::isfinite (value) || std::abs (value - target) <= kRampTolerance)
        return;

    target = value;
    remaining = length;
    step = (target - current) / length;
}

void OrluneEQ::Ramp::advance (int32_t samples) noexcept
{
    if (remaining <= 0)
        return;

    // The last step lands on the target itself, which drops the rounding error of the repeated
    // additions. A 441-sample glide advanced 16 at a time has 9 samples left after 27 ticks and
    // ends on the 28th.
    if (remaining <= samples)
    {
        current = target;
        step = 0.0;
        remaining = 0;
        return;
    }

    current += samples * step;
    remaining -= samples;
}

void OrluneEQ::Detector::resetToPassThrough() noexcept
{
    coefficients = Coefficients {};
    states = {};
    envelopes = {};
    // No band setting can be -1, as frequency starts at 20 Hz and q at 0.1, so these mark a
    // detector without a design.
    designedFrequency = designedQ = -1.0f;
    armed = false;
}

//==============================================================================
OrluneEQ::OrluneEQ()
{
    // Preparing with default values gives the module ramps, banks and fade lengths to work with
    // before the host's own prepare arrives.
    prepare ({ sampleRate, 512, 2 });
}

OrluneEQ::~OrluneEQ() = default;

// A block works with the copy it loaded at its start, so the previous sink can still be called
// after this returns, until that block ends.
void OrluneEQ::setTelemetryBinding (OrluneEQTelemetrySink* sink, int lane, uint64_t ownerKey,
                                    uint64_t instanceKey) noexcept
{
    bindingSink.store (sink, std::memory_order_release);
    bindingLane.store (lane, std::memory_order_release);
    bindingOwnerKey.store (ownerKey, std::memory_order_release);
    bindingInstanceKey.store (instanceKey, std::memory_order_release);
}

OrluneEQ::TelemetryBinding OrluneEQ::loadTelemetryBinding() const noexcept
{
    TelemetryBinding binding;
    binding.sink = bindingSink.load (std::memory_order_acquire);
    binding.lane = bindingLane.load (std::memory_order_acquire);
    binding.ownerKey = bindingOwnerKey.load (std::memory_order_acquire);
    binding.instanceKey = bindingInstanceKey.load (std::memory_order_acquire);
    return binding;
}

//==============================================================================
OrluneEQ::LaneSnapshot OrluneEQ::sanitiseSnapshot (const LaneSnapshot& incoming) const noexcept
{
    auto result = incoming;

    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        auto& band = result.bands[b];
        const auto& previous = current.bands[b];

        // BandPass is the highest shape number, so anything above it is unknown.
        if (band.type > OrluneEQLaneSnapshot::BandPass)
            band.type = OrluneEQLaneSnapshot::kBuiltInBands[b].type;
        if (band.slope > 3)
            band.slope = 1;

        // The finite check has to come before the clamp, because a NaN passes through std::clamp
        // unchanged. A frequency of 30000 becomes 20000, while a NaN keeps the band's current
        // frequency.
        band.freq = std::clamp (finiteOr (band.freq, previous.freq), 20.0f, 20000.0f);
        band.q = std::clamp (finiteOr (band.q, previous.q), 0.1f, 18.0f);
        band.gain = std::clamp (finiteOr (band.gain, previous.gain), -24.0f, 24.0f);
        band.dynThresh = std::clamp (finiteOr (band.dynThresh, previous.dynThresh), -60.0f, 0.0f);
        band.dynAmt = std::clamp (finiteOr (band.dynAmt, previous.dynAmt), -1.0f, 1.0f);
    }

    if (result.mode > OrluneEQLaneSnapshot::SideOnly)
        result.mode = OrluneEQLaneSnapshot::Stereo;
    result.output = std::clamp (finiteOr (result.output, current.output), -24.0f, 24.0f);
    return result;
}

OrluneEQ::TopologySpec OrluneEQ::specOf (const LaneSnapshot& snapshot) noexcept
{
    TopologySpec spec;
    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        spec.type[b] = snapshot.bands[b].type;
        spec.slope[b] = snapshot.bands[b].slope;
        // Reduced to a bool, so two different non-zero values compare equal and start no
        // cross-fade.
        spec.on[b] = snapshot.bands[b].on != 0;
    }
    spec.mode = (int32_t) snapshot.mode;
    return spec;
}

//==============================================================================
void OrluneEQ::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = (std::isfinite (spec.sampleRate) && spec.sampleRate > 0.0) ? spec.sampleRate : 44100.0;
    // The limit stays below half the sample rate: 19845 Hz at 44100, and the full 20000 Hz from
    // 48000 on, where 0.45 times the rate is already 21600.
    maximumFrequency = std::min (0.45 * sampleRate, 20000.0);
    maximumBlockSize = (int32_t) std::max (spec.maximumBlockSize, (juce::uint32) 1);
    channelCount = spec.numChannels < 2 ? 1 : 2;

    // Both lengths are at least 1 because they are used as divisors. At 44100 Hz the cross-fade
    // takes 221 samples and the glide 441.
    crossfadeLength = std::max (1, (int) std::lround (0.005 * sampleRate));
    smoothingLength = std::max (1, (int) std::lround (0.01 * sampleRate));
    // One-pole factors per sample: the distance between envelope and level shrinks to 1/e in 10 ms
    // when the level rises and in 100 ms when it falls.
    attackCoefficient = std::exp (-1.0 / (0.01 * sampleRate));
    releaseCoefficient = std::exp (-1.0 / (0.1 * sampleRate));

    current = sanitiseSnapshot (current);
    zeroModulation();

    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        const auto& band = current.bands[b];
        // Frequency and q glide as logarithms, so equal times cover equal ratios: halfway from 100
        // Hz to 10000 Hz is 1000 Hz. The clamped ranges keep both above zero, which the logarithm
        // needs.
        ramps[b][frequencyField].jumpTo (std::log ((double) band.freq));
        ramps[b][qField].jumpTo (std::log ((double) band.q));
        ramps[b][gainField].jumpTo (band.gain);
        ramps[b][thresholdField].jumpTo (band.dynThresh);
        ramps[b][amountField].jumpTo (band.dynAmt);

        for (auto& ramp : modulationRamps[b])
            ramp.jumpTo (0.0);

        // The band starts without dynamics: dynamic gain 0, total gain equal to the static gain,
        // and the level at its floor of -80 dB.
        effective[b] = Effective { band.freq, band.q, band.gain, band.dynThresh, band.dynAmt, 0.0f, band.gain, -80.0f };
        detectors[b].resetToPassThrough();
    }
    outputRamp.jumpTo (current.output);
    outputGain = std::pow (10.0, current.output / 20.0);

    // applySpecToBank clears only what differs from the bank's present structure. Without this
    // reset, a second prepare with unchanged settings would keep filter memory and cached designs
    // from the old sample rate.
    bankA.reset();
    bankB.reset();
    applySpecToBank (bankA, specOf (current));
    bankB = bankA;
    transitioning = pendingPresent = false;
    crossfadeRemaining = crossfadePosition = 0;
    controlCountdown = 0;

    blockBinding = loadTelemetryBinding();
    // This tick readies the filters for the new rate. The countdown then goes back to 0, so the
    // first sample processed runs a tick of its own.
    runControlTick();
    controlCountdown = 0;
}

void OrluneEQ::updateParams (const ProcessorParams& params)
{
    const auto lane = params.fxLane;
    if (lane < 0 || lane >= ProcessorParams::kNumFxLanes)
    {
        // Without a valid lane the module keeps sounding with its last settings; only the
        // modulation offsets are dropped.
        currentLane = -1;
        zeroModulation();
        return;
    }

    // Offsets belong to a lane. applyModulation keeps the stored offset when a new one is not
    // finite, so one from the old lane could otherwise linger.
    if (lane != currentLane)
        zeroModulation();
    currentLane = lane;

    // This has to run before current is replaced below, because values that are not finite are
    // taken from current.
    const auto snapshot = sanitiseSnapshot (params.eqLaneSnapshots[(size_t) lane]);
    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        const auto& band = snapshot.bands[b];
        ramps[b][frequencyField].retarget (std::log ((double) band.freq), smoothingLength);
        ramps[b][qField].retarget (std::log ((double) band.q), smoothingLength);
        ramps[b][gainField].retarget (band.gain, smoothingLength);
        ramps[b][thresholdField].retarget (band.dynThresh, smoothingLength);
        ramps[b][amountField].retarget (band.dynAmt, smoothingLength);
    }
    outputRamp.retarget (snapshot.output, smoothingLength);
    current = snapshot;

    // A structure change cross-fades; one arriving during a cross-fade waits for its end,
    // and a return to the structure in force cancels the wait.
    const auto spec = specOf (snapshot);
    if (! transitioning)
    {
        if (spec != bankA.spec)
            startTopologyTransition (spec);
    }
    else if (spec == bankA.spec)
    {
        // bankA holds the new structure from the first sample of a fade, so a match means the
        // running fade already leads to the wanted structure.
        pendingPresent = false;
    }
    else
    {
        // Only the latest request is kept: if two structures arrive during one fade, the first of
        // them is never built.
        pendingSpec = spec;
        pendingPresent = true;
    }
}

void OrluneEQ::applyModulation (const ModTargets& targets)
{
    if (currentLane < 0)
    {
        zeroModulation();
        return;
    }

    for (int b = 0; b < kNumBands; ++b)
    {
        for (int f = 0; f < numFields; ++f)
        {
            // The Field number doubles as the field index of the modulation layout, so the enum's
            // order must not change on its own.
            const auto value = targets.eqLane[(size_t) ModTargets::eqLaneIndex (currentLane, b, f)];
            if (std::isfinite (value))
                modulation[(size_t) b][(size_t) f] = std::clamp (value, -1.0f, 1.0f);
        }
    }
}

//==============================================================================
void OrluneEQ::applySpecToBank (TopologyBank& bank, const TopologySpec& spec) noexcept
{
    // Read before the loop because bank.spec is overwritten only at the end.
    const auto modeChanged = bank.spec.mode != spec.mode;

    for (size_t b = 0; b < (size_t) kNumBands; ++b)
    {
        auto& section = bank.bands[b];
        const auto bandChanged = section.type != (int32_t) spec.type[b] || section.slope != (int32_t) spec.slope[b]
                                 || section.on != spec.on[b];

        section.type = (int32_t) spec.type[b];
        section.slope = (int32_t) spec.slope[b];
        section.on = spec.on[b];
        // A band that is off gets zero stages, so all of its stages are marked disabled below.
        section.stageCount = stageCountFor (spec.type[b], spec.slope[b], spec.on[b]);
        for (int s = 0; s < kMaxStages; ++s)
            section.stages[(size_t) s].enabled = s < section.stageCount;

        // A mode change moves the signal to another path, whose filter memory may date from the
        // last time that path ran, so every band is cleared. A change in one band clears that band
        // only, and the others keep ringing undisturbed.
        if (modeChanged || bandChanged)
            for (auto& stage : section.stages)
                stage.states = {};

        if (bandChanged)
        {
            // Values no setting can take (gain stays within 24 dB), marking the band's
            // coefficients as not yet designed for the new shape.
            section.cachedFrequency = -1.0f;
            section.cachedQ = -1.0f;
            section.cachedGain = 999.0f;
        }
    }

    bank.spec = spec;
}

// Call this only when no fade is running, or on the sample that ended one. During a fade it would
// overwrite bankB, the structure still fading out, and the sound would jump.
void OrluneEQ::startTopologyTransition (const TopologySpec& spec) noexcept
{
    bankB = bankA; // the old structure keeps playing, state and all
    applySpecToBank (bankA, spec);
    crossfadeRemaining = crossfadeLength;
    crossfadePosition = 0;
    transitioning = true;
}

void OrluneEQ::processTopologySample (TopologyBank& bank, bool stereo, float& outLeft, float& outRight, float inLeft,
                                      float inRight) noexcept
{
    // The bands run in series, each stage feeding the next, in double precision until the result
    // is returned.
    const auto runBands = [&bank] (Path path, double x)
    {
        for (auto& section : bank.bands)
        {
            if (! section.on)
                continue;
            for (int s = 0; s < section.stageCount; ++s)
            {
                auto& stage = section.stages[(size_t) s];
                x = OrluneEQBiquad::run (stage.coefficients, stage.states[(size_t) path], x);
            }
        }
        return x;
    };

    double left = inLeft, right = inRight;
    if (! stereo)
    {
        // In mono the right input is ignored and both outputs get the one result.
        left = right = runBands (monoPath, left);
    }
    else
    {
        switch (bank.spec.mode)
        {
            case OrluneEQLaneSnapshot::MidOnly:
            {
                // Only the mid goes through the filters; the side is added back as it was. With
                // flat filters, left 1 and right 0 give mid 0.5 and side 0.5, which add up to 1
                // and 0 again.
                const auto mid = runBands (midPath, 0.5 * (left + right));
                const auto side = 0.5 * (left - right);
                left = mid + side;
                right = mid - side;
                break;
            }
            case OrluneEQLaneSnapshot::SideOnly:
            {
                const auto mid = 0.5 * (left + right);
                const auto side = runBands (sidePath, 0.5 * (left - right));
                left = mid + side;
                right = mid - side;
                break;
            }
            default:
                // Both channels stage by stage, so the two chains overlap in the pipeline.
                for (auto& section : bank.bands)
                {
                    if (! section.on)
                        continue;
                    for (int s = 0; s < section.stageCount; ++s)
                    {
                        auto& stage = section.stages[(size_t) s];
                        left = OrluneEQBiquad::run (stage.coefficients, stage.states[leftPath], left);
                        right = OrluneEQBiquad::run (stage.coefficients, stage.states[rightPath], right);
                    }
                }
                break;
        }
    }

    outLeft = (float) left;
    outRight = (float) right;
}

// Follows the level of the unfiltered input on the path that bankA's mode uses, so during a fade
// the detectors already measure for the new structure. Plain stereo keeps separate envelopes for
// left and right; the other cases keep one.
void OrluneEQ::feedDetectors (double left, double right, double mid, double side, bool stereo) noexcept
{
    auto path = monoPath;
    auto input = left;
    if (stereo)
    {
        switch (bankA.spec.mode)
        {
            case OrluneEQLaneSnapshot::MidOnly: path = midPath; input = mid; break;
            case OrluneEQLaneSnapshot::SideOnly: path = sidePath; input = side; break;
            default: path = leftPath; break;
        }
    }

    const auto follow = [this] (Detector& detector, Path p, double x)
    {
        const auto magnitude = std::abs (OrluneEQBiquad::run (detector.coefficients, detector.states[(size_t) p], x));
        auto& envelope = detector.envelopes[(size_t) p];
        // A rising level uses the attack factor, a falling one the release factor. At 44100 Hz, an
        // envelope at 0 that meets a steady magnitude of 1 reaches about 0.63 after 441 samples.
        const auto c = envelope < magnitude ? attackCoefficient : releaseCoefficient;
        envelope = c * envelope + (1.0 - c) * magnitude;
        // A value that is not finite would feed itself back through the recursion for good, so the
        // envelope restarts at 0; a vanishing one is set to 0 as well.
        if (! std::isfinite (envelope) || envelope < 1.0e-30)
            envelope = 0.0;
    };

    for (auto& detector : detectors)
    {
        if (! detector.armed)
            continue;

        follow (detector, path, input);
        if (path == leftPath)
            follow (detector, rightPath, right);
    }
}

void OrluneEQ::processOneSample (float& left, float& right, bool stereo) noexcept
{
    // The countdown carries over from block to block, so ticks come every 16 samples whatever the
    // host's block size.
    if (controlCountdown <= 0)
    {
        runControlTick();
        controlCountdown = kControlInterval;
    }

    // The block's samples were cleaned on entry (process).
    const auto inLeft = left;
    // In mono the right side repeats the left, which makes mid equal to the input and side 0.
    const auto inRight = stereo ? right : inLeft;
    const auto mid = 0.5 * ((double) inLeft + inRight);
    const auto side = 0.5 * ((double) inLeft - inRight);
    feedDetectors (inLeft, inRight, mid, side, stereo);

    float outLeft, outRight;
    processTopologySample (bankA, stereo, outLeft, outRight, inLeft, inRight);

    if (transitioning)
    {
        float oldLeft, oldRight;
        processTopologySample (bankB, stereo, oldLeft, oldRight, inLeft, inRight);

        // Decided before the counter goes down, so 1 remaining means this is the final sample.
        const auto lastSample = crossfadeRemaining <= 1;
        ++crossfadePosition;
        --crossfadeRemaining;
        // The position is counted up first, so a 221-sample fade runs from 1/221 to exactly 1 and
        // ends on the new structure alone.
        const auto m = std::min ((float) crossfadePosition / (float) crossfadeLength, 1.0f);
        outLeft = oldLeft + m * (outLeft - oldLeft);
        outRight = oldRight + m * (outRight - oldRight);

        if (lastSample)
        {
            transitioning = false;
            crossfadePosition = 0;
            bankB = bankA;
            // The waiting structure starts only now, when bankA is heard alone and can become the
            // one fading out.
            if (pendingPresent)
            {
                pendingPresent = false;
                if (pendingSpec != bankA.spec)
                    startTopologyTransition (pendingSpec);
            }
        }
    }

    // The output gain comes after the cross-fade, so it applies equally to both structures.
    const auto outputLeft = (float) (outLeft * outputGain);
    const auto outputRight = (float) (outRight * outputGain);
    left = std::isfinite (outputLeft) ? outputLeft : 0.0f;
    right = std::isfinite (outputRight) ? outputRight : 0.0f;
    --controlCountdown;
}

void OrluneEQ::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // Filter memory decays towards zero in silence, where denormal numbers would make the
    // arithmetic slow.
    const juce::ScopedNoDenormals noDenormals;

    auto& block = context.getOutputBlock();
    const auto numSamples = block.getNumSamples();
    if (block.getNumChannels() == 0 || numSamples == 0)
        return;

    blockBinding = loadTelemetryBinding();
    const auto bound = blockBinding.isValid();
    auto* left = block.getChannelPointer (0);

    // A sample that is not a finite number enters as silence on the left and as the left
    // sample on the right; a huge one is bounded (FXInputGuard).
    if (block.getNumChannels() >= 2)
    {
        auto* right = block.getChannelPointer (1);
        for (size_t i = 0; i < numSamples; ++i)
        {
            // All exponent bits set means an infinity or a NaN, and the left sample replaces it.
            // This runs before the left channel is cleaned; if both are not finite, the guard call
            // below still handles the right one.
            const auto bits = std::bit_cast<uint32_t> (right[i]);
            right[i] = (bits & 0x7f800000u) != 0x7f800000u ? right[i] : left[i];
        }
        FXInputGuard::sanitize (right, numSamples);
    }
    FXInputGuard::sanitize (left, numSamples);

    if (block.getNumChannels() >= 2)
    {
        auto* right = block.getChannelPointer (1);
        for (size_t i = 0; i < numSamples; ++i)
        {
            // The samples are overwritten in place, so the inputs are kept for the telemetry pair.
            const auto inLeft = left[i];
            const auto inRight = right[i];
            processOneSample (left[i], right[i], true);
            if (bound)
                blockBinding.sink->pushPairedSample (blockBinding.lane, blockBinding.ownerKey, blockBinding.instanceKey,
                                                     inLeft, inRight, left[i], right[i]);
        }
        return;
    }

    for (size_t i = 0; i < numSamples; ++i)
    {
        const auto input = left[i];
        // Receives the copy that the mono path writes to its right output, which is not needed
        // here.
        auto unused = input;
        processOneSample (left[i], unused, false);
        if (bound)
            blockBinding.sink->pushPairedSample (blockBinding.lane, blockBinding.ownerKey, blockBinding.instanceKey,
                                                 input, input, left[i], left[i]);
    }
}
} // namespace ORLUNE::DSP
