/*
 * Turns a stereo or mono block into a widened, diffused and delayed image in place, while it
 * measures the result. updateParams stores the lane's settings and aims the glides, using the
 * offsets the last applyModulation left, so new offsets act from the following updateParams.
 * process cuts blocks at the edges of 512-sample windows and hands each stretch to processRange,
 * which makes the sound and adds to the window sums. When a window is full, its audio copy and
 * telemetry go to two separate rings. prepare must run first, since it sizes the delay lines and
 * snapshot slots.
 */
#include "dsp/fx/Parallax.h"

#include "core/OrluneParameterTravel.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<float>;

// Travel ranges, in the order of Parallax's settings.
const std::array<Range, 9> kRanges {
    Range { 0.5f, 2.0f, 0.01f, 0.6309298f }, // width, 1.0 at the centre of travel
    Range { 0.0f, 1.0f },                    // depth
    Range { 0.0f, 1.0f },                    // bloom
    Range { 0.0f, 1.0f },                    // center lock
    Range { -1.0f, 1.0f },                   // skew
    Range { 0.0f, 25.0f },                   // precedence, ms
    Range { 0.0f, 1.0f },                    // air
    Range { 60.0f, 300.0f, 1.0f, 0.6309298f }, // anchor, Hz; 140 at the centre of travel
    Range { 0.0f, 1.0f },                    // mix
};

// Construction values, also where prepare puts the glides.
constexpr std::array<float, 9> kInitialValues { 1.2f, 0.24f, 0.22f, 0.72f, 0.0f, 6.0f, 0.18f, 140.0f, 0.0f };

constexpr double kGlideSeconds = 0.035;
constexpr int kMaximumLineSamples = 8192;
// Caps delay reads. The longest tap asks for 30 ms, which reaches 8190 samples at 273000 Hz, so
// the cap shortens taps only above that rate.
constexpr float kLongestLineRead = 8190.0f;
constexpr float kAirHz = 4200.0f;
// Keeps the telemetry divisions defined in a silent window, where correlation and both energy
// shares come out as 0.
constexpr double kEnergyFloor = 1.0e-12;

// A first-order all-pass stage with coefficient k on state s.
inline float allpass (float x, float k, float& s) noexcept
{
    // The output is formed from the old state before the state is renewed. With k = 0.5 an impulse
    // of 1 gives -0.5, 0.75, 0.375 and so on: smeared in time, but with its total energy still 1.
    const auto y = s - k * x;
    s = x + k * y;
    return y;
}
} // namespace

Parallax::Parallax()
{
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
        bases[i] = kInitialValues[i];
    }
}

Parallax::~Parallax() = default;

void Parallax::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    channelCount = spec.numChannels >= 2 ? 2 : 1;

    for (auto& channel : channels)
    {
        channel.precedenceLine.setMaximumDelayInSamples (kMaximumLineSamples);
        channel.spaceLine.setMaximumDelayInSamples (kMaximumLineSamples);
        channel.airLow = 0.0f;
        channel.diffuser = {};
    }

    for (int32_t s = 0; s < AudioRing::kNumSlots; ++s)
        audioSnapshots.slot (s).setSize (channelCount, kSnapshotLength);
    snapshotPosition = 0;
    audioSlot = -1;
    telemetrySlot = -1;

    anchorLowSide = 0.0f;
    // No anchor setting is negative, so the first sample computes the coefficient for the new
    // sample rate.
    anchorCoefficientHz = -1.0f;
    airCoefficient = std::exp (-juce::MathConstants<float>::twoPi * kAirHz / (float) sampleRate);
    sums = {};

    const auto glideSteps = (int) std::lround (sampleRate * kGlideSeconds);
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].reset (glideSteps);
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
    }
}

void Parallax::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.parallax;
    const auto l = (size_t) laneIndex;

    // The values are positional: this list, the one in applyModulation, kRanges and kInitialValues
    // must keep the order of the Setting enum.
    bases = { rows.width[l], rows.depth[l], rows.bloom[l], rows.centerLock[l], rows.skew[l],
              rows.precedence[l], rows.air[l], rows.anchor[l], rows.mix[l] };

    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].setTargetValue (OrluneParameterTravel::applySignedNormalisedTravel (bases[i], offsets[i], kRanges[i]));
}

void Parallax::applyModulation (const ModTargets& targets)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    offsets = { targets.mxParallaxWidth[l], targets.mxParallaxDepth[l], targets.mxParallaxBloom[l],
                targets.mxParallaxCenter[l], targets.mxParallaxSkew[l], targets.mxParallaxPrecision[l],
                targets.mxParallaxAir[l], targets.mxParallaxAnchor[l], targets.mxParallaxMix[l] };
}

void Parallax::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto [left, right, numSamples] = FXInputGuard::guardStereo (context.getOutputBlock());
    if (numSamples == 0)
        return;

    const juce::ScopedNoDenormals noDenormals;

    // Work in stretches that end where a 512-sample window ends.
    for (int done = 0; done < numSamples;)
    {
        // The slots stay claimed across blocks until the window is full. A negative slot means
        // that ring gave none; the sound is still processed, and only that ring's copy of the
        // window is dropped.
        if (snapshotPosition == 0)
        {
            audioSlot = audioSnapshots.claim();
            telemetrySlot = telemetrySnapshots.claim();
            sums = {};
        }

        // With the window at 400 and 256 samples to go, this stretch is 112 long; the window is
        // published and the other 144 samples open the next one.
        const auto count = std::min (kSnapshotLength - snapshotPosition, numSamples - done);
        processRange (left + done, right != nullptr ? right + done : nullptr, count);

        if (audioSlot >= 0)
        {
            auto& snapshot = audioSnapshots.slot (audioSlot);
            for (int ch = 0; ch < snapshot.getNumChannels(); ++ch)
                snapshot.copyFrom (ch, snapshotPosition, (ch > 0 && right != nullptr ? right : left) + done, count);
        }

        snapshotPosition += count;
        done += count;

        if (snapshotPosition == kSnapshotLength)
        {
            if (telemetrySlot >= 0)
            {
                publishTelemetry();
                telemetrySnapshots.publish (telemetrySlot);
            }
            if (audioSlot >= 0)
                audioSnapshots.publish (audioSlot);

            snapshotPosition = 0;
            audioSlot = -1;
            telemetrySlot = -1;
        }
    }
}

void Parallax::processRange (float* left, float* right, int numSamples) noexcept
{
    const auto rate = (float) sampleRate;
    const auto samplesPerMs = rate * 0.001f;
    const auto h = airCoefficient;
    auto& l = channels[0];
    auto& r = channels[1];
    std::array<float, numSettings> v {};

    for (int n = 0; n < numSamples; ++n)
    {
        for (size_t i = 0; i < smoothers.size(); ++i)
            v[i] = smoothers[i].getNextValue();

        const auto W = v[width], D = v[depth], B = v[bloom], K = v[centerLock], S = v[skew];
        const auto P = v[precedence], A = v[air], N = v[anchor], M = v[mix];

        const auto xL = left[n];
        const auto xR = right != nullptr ? right[n] : xL;
        const auto mid = 0.5f * (xL + xR);
        const auto side = 0.5f * (xL - xR);

        // Anchor split of the side signal.
        if (N != anchorCoefficientHz)
        {
            anchorCoefficientHz = N;
            anchorCoefficient = std::exp (-juce::MathConstants<float>::twoPi * N / rate);
        }
        const auto g = anchorCoefficient;
        anchorLowSide = g * anchorLowSide + (1.0f - g) * side;
        const auto sideHigh = side - anchorLowSide;

        // Field.
        const auto midOut = (0.9f + 0.22f * K) * mid;
        // High and low side add up to the whole side signal, so only their gains differ. Center
        // lock 1 removes the low side and 0 keeps 0.18 of it, while the mid gain rises from 0.9 to
        // 1.12.
        const auto sideOut = W * sideHigh + 0.18f * (1.0f - K) * anchorLowSide;
        const auto a = midOut + sideOut;
        const auto b = midOut - sideOut;

        // Diffusion.
        const auto k1 = std::clamp (0.38f + 0.28f * B, 0.2f, 0.82f);
        const auto k2 = std::clamp (0.47f + 0.24f * B, 0.25f, 0.87f);
        // The right channel uses slightly different coefficients, so equal inputs leave the stages
        // with different phase. At bloom 1 they are 0.66 and 0.71 on the left, 0.6138 and 0.7384
        // on the right; the magnitudes must stay below 1 or the stages would ring without end.
        const auto uL = allpass (allpass (a, k1, l.diffuser[0]), k2, l.diffuser[1]);
        const auto uR = allpass (allpass (b, 0.93f * k1, r.diffuser[0]), 1.04f * k2, r.diffuser[1]);

        // Tap times in ms, then samples.
        const auto tA = 4.0f + 8.0f * D + 4.0f * B;
        const auto tB = 1.5f + 7.5f * B;
        const auto tC = tA + 0.35f * tB;
        const auto tD = tA + tB;
        const auto toSamples = [samplesPerMs] (float ms) { return std::clamp (ms * samplesPerMs, 1.0f, kLongestLineRead); };
        // Skew moves the two taps in opposite directions. With tC = 8 ms, skew 1 and precedence 6
        // ms, the left tap falls at 5 ms and the right one at 11 ms.
        const auto precedenceLeft = toSamples (std::clamp (tC - 0.5f * S * P, 1.0f, 25.0f));
        const auto precedenceRight = toSamples (std::clamp (tC + 0.5f * S * P, 1.0f, 25.0f));
        const auto spaceLeft = toSamples (std::clamp (tD + 2.5f * std::max (-S, 0.0f), 1.0f, 30.0f));
        const auto spaceRight = toSamples (std::clamp (tD + 2.5f * std::max (S, 0.0f), 1.0f, 30.0f));

        // The taps are read before this sample is pushed, and nothing read is fed back into the
        // lines, so the echoes cannot build up.
        const auto pL = l.precedenceLine.read (precedenceLeft);
        const auto pR = r.precedenceLine.read (precedenceRight);
        const auto qL = l.spaceLine.read (spaceLeft);
        const auto qR = r.spaceLine.read (spaceRight);

        const auto f = 0.08f + 0.1f * B;
        const auto c = 0.72f + 0.1f * D;
        const auto e = 0.06f + 0.04f * B;
        // Adding the other channel here favours what both sides share; subtracting it in the space
        // lines favours what differs between them.
        l.precedenceLine.push (uL + f * uR);
        r.precedenceLine.push (uR + f * uL);
        l.spaceLine.push (c * uL - e * uR);
        r.spaceLine.push (c * uR - e * uL);

        // Direct and delayed parts, leaned by the skew.
        const auto wetGain = 0.2f + D * (0.65f + 0.2f * B);
        const auto directGain = 0.68f + 0.12f * K;
        const auto yL = (directGain * a + wetGain * (0.58f * pL + 0.42f * qL)) * (1.0f - 0.22f * S);
        const auto yR = (directGain * b + wetGain * (0.58f * pR + 0.42f * qR)) * (1.0f + 0.22f * S);

        // Air, soft clip, mix.
        l.airLow = h * l.airLow + (1.0f - h) * yL;
        r.airLow = h * r.airLow + (1.0f - h) * yR;
        const auto zL = yL + 0.85f * A * (yL - l.airLow);
        const auto zR = yR + 0.85f * A * (yR - r.airLow);
        auto outL = xL + M * (std::tanh (0.95f * zL) - xL);
        auto outR = xR + M * (std::tanh (0.95f * zR) - xR);

        if (right != nullptr)
        {
            left[n] = outL;
            right[n] = outR;
        }
        else
        {
            // One channel gets the average of both paths, and equal values also make the side
            // energy of the telemetry 0.
            outL = outR = 0.5f * (outL + outR);
            left[n] = outL;
        }

        const auto midOutput = 0.5 * ((double) outL + outR);
        const auto sideOutput = 0.5 * ((double) outL - outR);
        sums.ll += (double) outL * outL;
        sums.rr += (double) outR * outR;
        sums.lr += (double) outL * outR;
        sums.mid += midOutput * midOutput;
        sums.side += sideOutput * sideOutput;
    }

    if (numSamples > 0)
        latestSettings = v;
}

void Parallax::publishTelemetry() noexcept
{
    const auto& v = latestSettings;
    const auto energy = std::max (sums.mid + sums.side, kEnergyFloor);
    auto& record = telemetrySnapshots.slot (telemetrySlot);

    record.width = (v[width] - 0.5f) / 1.5f;
    record.depth = v[depth];
    record.bloom = v[bloom];
    record.centerLock = v[centerLock];
    // Equal channels give 1, inverted ones -1 and unrelated ones about 0; no mean is subtracted
    // first.
    record.correlation = (float) std::clamp (sums.lr / std::sqrt (std::max (sums.ll * sums.rr, kEnergyFloor)), -1.0, 1.0);
    record.midEnergy = (float) std::clamp (sums.mid / energy, 0.0, 1.0);
    record.sideEnergy = (float) std::clamp (sums.side / energy, 0.0, 1.0);
    record.anchor = (v[anchor] - 60.0f) / 240.0f;
    record.precedence = v[precedence] / 25.0f;
    record.skew = v[skew];
    record.air = v[air];
    record.mix = v[mix];
}
