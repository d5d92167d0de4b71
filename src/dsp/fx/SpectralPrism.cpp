/*
 * Warps, smears, phase-shifts, tilts and blurs over time the spectrum around a focus frequency,
 * and mixes the result over a delayed dry signal. Per sample, process advances the glides, feeds
 * the analysis and dry rings and reads the overlap-add ring; once per hop it calls processFrame,
 * which transforms the newest window, reshapes it bin by bin and adds the result into the
 * overlap-add ring ahead of the read position. The sample counter outCounter ties both output
 * rings together. Call prepare first, since it sizes them. Modulation offsets are only stored, and
 * reach the glides at the next updateParams.
 */
#include "dsp/fx/SpectralPrism.h"

#include "core/OrluneParameterTravel.h"
#include "dsp/fx/FXInputGuard.h"
#include "dsp/fx/FXLane.h"
#include "dsp/voice/ModTargets.h"
#include "dsp/voice/ProcessorParams.h"

#include <cmath>

namespace
{
using Range = juce::NormalisableRange<float>;

// Travel ranges, in the order of the Prism's settings.
const std::array<Range, 8> kRanges {
    Range { 120.0f, 12000.0f, 1.0f, 0.44245386f }, // focus, Hz; 2600 at the centre of travel
    Range { 0.5f, 5.0f },                          // span
    Range { -1.0f, 1.0f },                         // warp
    Range { 0.0f, 1.0f },                          // diffuse
    Range { 0.0f, 1.0f },                          // memory
    Range { -12.0f, 12.0f },                       // tilt, dB
    Range { 0.0f, 1.0f },                          // split
    Range { 0.0f, 1.0f },                          // mix
};

// Where prepare puts the glides.
constexpr std::array<float, 8> kInitialValues { 2600.0f, 2.0f, 0.1f, 0.25f, 0.2f, 1.5f, 0.25f, 0.0f };

constexpr double kGlideSeconds = 0.035;
constexpr int kLastBin = SpectralPrism::kNumBins - 1;
// Upper limit of the make-up gain, so a frame whose energy nearly vanished in the reshaping is not
// boosted without bound.
constexpr float kNormGainMax = 2.5f;

// One complex spectrum value, used for the arithmetic of a single bin; the spectra themselves keep
// real and imaginary parts in separate arrays.
struct Bin
{
    float re = 0.0f, im = 0.0f;
};

Bin operator+ (Bin a, Bin b) noexcept { return { a.re + b.re, a.im + b.im }; }
Bin operator* (float g, Bin a) noexcept { return { g * a.re, g * a.im }; }
float magnitudeSquared (Bin a) noexcept { return a.re * a.re + a.im * a.im; }
float magnitude (Bin a) noexcept { return std::sqrt (magnitudeSquared (a)); }

// Turns the value by theta radians and leaves its magnitude unchanged, so it alters phase only.
Bin rotate (Bin a, float theta) noexcept
{
    const auto c = std::cos (theta), s = std::sin (theta);
    return { a.re * c - a.im * s, a.re * s + a.im * c };
}

// Doubles from 1 until n is reached, so 1248 gives 2048, a power of two returns itself and
// anything below 2 gives 1.
int nextPowerOfTwo (int n) noexcept
{
    int p = 1;
    while (p < n)
        p <<= 1;
    return p;
}
} // namespace

// Gives the glides and current defined values even before prepare has run.
SpectralPrism::SpectralPrism()
{
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
        current[i] = kInitialValues[i];
    }
}

SpectralPrism::~SpectralPrism() = default;

// Allocates the rings and clears all running state, so it must come before process. The glides
// restart at the initial values, where mix is 0: playback begins dry and the wet signal glides in
// once updateParams sets its targets.
void SpectralPrism::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = std::max (spec.sampleRate, 1.0);
    maxBlockSize = std::max ((int) spec.maximumBlockSize, 1);

    // Square-root periodic Hann: analysis and synthesis together give a Hann window.
    for (int n = 0; n < kFftSize; ++n)
        window[(size_t) n] = (float) std::sqrt (std::max (0.0, 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * n / kFftSize)));

    // The extra length keeps the dry read position, kDryDelaySamples behind the write position,
    // inside the ring for any block size.
    dryLength = maxBlockSize + 264;
    // A power of two lets positions wrap with a bit mask. A block size of 512 asks for 1248
    // samples and gets 2048.
    olaLength = nextPowerOfTwo (maxBlockSize + 736);
    for (int c = 0; c < 2; ++c)
    {
        dryDelay[(size_t) c].assign ((size_t) dryLength, 0.0f);
        ola[(size_t) c].assign ((size_t) olaLength, 0.0f);
    }

    analysisPos = 0;
    // Zero makes the very first sample trigger a frame.
    hopCountdown = 0;
    frameCounter = 0;
    outCounter = 0;
    analysisRing = {};
    frameBuffers = {};
    inputSpectra = outputSpectra = memoryState = {};
    // Unity is the resting value of the make-up gain, the one it also returns to in silence.
    normGain = 1.0f;
    offsets = {};

    // The glides advance once per sample, so their length is counted in samples: 1680 at 48000 Hz.
    const auto glideSteps = (int) std::lround (sampleRate * kGlideSeconds);
    for (size_t i = 0; i < smoothers.size(); ++i)
    {
        smoothers[i].reset (glideSteps);
        smoothers[i].setCurrentAndTargetValue (kInitialValues[i]);
        current[i] = kInitialValues[i];
    }
}

// Picks the lane's row values, applies the stored offsets within each setting's range and sets the
// results as glide targets. The order of bases must match offsets, kRanges and the setting
// indices, because one index addresses them all.
void SpectralPrism::updateParams (const ProcessorParams& params)
{
    laneIndex = FXLane::fromSelector (params.fxLane);
    const auto& rows = params.fxLanes.prism;
    const auto l = (size_t) laneIndex;

    const std::array<float, numSettings> bases { rows.focus[l],  rows.span[l], rows.warp[l],  rows.diffuse[l],
                                                 rows.memory[l], rows.tilt[l], rows.split[l], rows.mix[l] };
    for (size_t i = 0; i < smoothers.size(); ++i)
        smoothers[i].setTargetValue (OrluneParameterTravel::applySignedNormalisedTravel (bases[i], offsets[i], kRanges[i]));
}

// Stores the offsets for the lane that the last updateParams selected; until the next updateParams
// they change nothing audible.
void SpectralPrism::applyModulation (const ModTargets& t)
{
    const auto l = (size_t) FXLane::clamp (laneIndex);
    offsets = { t.mxPrismFocus[l],  t.mxPrismSpan[l], t.mxPrismWarp[l],  t.mxPrismDiffuse[l],
                t.mxPrismMemory[l], t.mxPrismTilt[l], t.mxPrismSplit[l], t.mxPrismMix[l] };
}

void SpectralPrism::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    const auto [left, right, numSamples] = FXInputGuard::guardStereo (context.getOutputBlock());
    if (numSamples == 0)
        return;

    // The memory recursion decays towards zero after the input stops, and very small floats there
    // could slow the processing down.
    const juce::ScopedNoDenormals noDenormals;
    const auto stereo = right != nullptr;
    const auto olaMask = olaLength - 1;
    auto* dryLeft = dryDelay[0].data();
    auto* dryRight = dryDelay[1].data();
    auto* olaLeft = ola[0].data();
    auto* olaRight = ola[1].data();

    for (int i = 0; i < numSamples; ++i)
    {
        for (size_t s = 0; s < smoothers.size(); ++s)
            current[s] = smoothers[s].getNextValue();

        const auto inL = left[i];
        // With one channel the left input also fills the second analysis ring, so that ring holds
        // recent input, not stale samples, if a second channel appears.
        const auto inR = stereo ? right[i] : inL;
        const auto write = (int) (outCounter % dryLength);
        dryLeft[write] = inL;
        if (stereo)
            dryRight[write] = inR;
        analysisRing[0][(size_t) analysisPos] = inL;
        analysisRing[1][(size_t) analysisPos] = inR;
        // Advancing before the frame runs leaves analysisPos on the oldest sample, which is where
        // processFrame starts reading.
        analysisPos = (analysisPos + 1) % kFftSize;

        if (hopCountdown <= 0)
        {
            processFrame (stereo);
            // This sample counts as the first of the hop, so kHopSize - 1 more countdowns put the
            // next frame exactly kHopSize samples later.
            hopCountdown = kHopSize - 1;
        }
        else
        {
            --hopCountdown;
        }

        const auto p = (int) (outCounter & olaMask);
        // Adding dryLength before the modulo keeps the index from going negative during the first
        // kDryDelaySamples samples.
        const auto d = (int) ((outCounter + dryLength - kDryDelaySamples) % dryLength);
        const auto m = current[mix];

        // The tanh bounds the wet signal to between -1 and 1; the dry signal passes unshaped, so
        // at mix 0 the output is just the delayed input.
        const auto wetL = std::tanh (0.92f * olaLeft[p]);
        // The slot must be emptied once read, because later frames add into it when the ring comes
        // round again.
        olaLeft[p] = 0.0f;
        left[i] = dryLeft[d] + m * (wetL - dryLeft[d]);

        if (stereo)
        {
            const auto wetR = std::tanh (0.92f * olaRight[p]);
            olaRight[p] = 0.0f;
            right[i] = dryRight[d] + m * (wetR - dryRight[d]);
        }

        ++outCounter;
    }
}

// Builds one output frame from the latest window of input. The settings are sampled once here from
// the per-sample glides and hold for the whole frame. With one channel only the first is computed,
// and its spectra are copied to the second so that the energy sums and the snapshot can read two
// channels.
void SpectralPrism::processFrame (bool stereo) noexcept
{
    const auto numChannels = stereo ? 2 : 1;

    // Analysis, oldest sample first.
    for (int c = 0; c < numChannels; ++c)
    {
        auto& buffer = frameBuffers[(size_t) c];
        const auto& ring = analysisRing[(size_t) c];
        for (int n = 0; n < kFftSize; ++n)
            buffer[(size_t) n] = window[(size_t) n] * ring[(size_t) ((analysisPos + n) % kFftSize)];
        // The transform works in place and needs twice the window length; it returns interleaved
        // real and imaginary parts.
        std::fill (buffer.begin() + kFftSize, buffer.end(), 0.0f);

        fft.performRealOnlyForwardTransform (buffer.data(), true);

        auto& spectrum = inputSpectra[(size_t) c];
        for (int k = 0; k < kNumBins; ++k)
        {
            spectrum.re[(size_t) k] = buffer[(size_t) (2 * k)];
            spectrum.im[(size_t) k] = buffer[(size_t) (2 * k + 1)];
        }
        // For a real signal the first and last bins have no imaginary part.
        spectrum.im[0] = spectrum.im[(size_t) kLastBin] = 0.0f;
    }
    if (! stereo)
        inputSpectra[1] = inputSpectra[0];

    // Frame constants.
    const auto rate = (float) sampleRate;
    const auto F = std::clamp (current[focus], 120.0f, 12000.0f);
    const auto S = std::clamp (current[span], 0.5f, 5.0f);
    const auto W = std::clamp (current[warp], -1.0f, 1.0f);
    const auto warpAmount = 0.82f * W;
    const auto D = std::clamp (current[diffuse], 0.0f, 1.0f);
    // At full memory this is 0.9, so a frame adds a tenth of the new value to nine tenths of the
    // old state. It has to stay below 1 for the state to fade.
    const auto M = std::clamp (0.9f * current[memory], 0.0f, 0.92f);
    const auto T = std::clamp (current[tilt], -12.0f, 12.0f);
    const auto P = std::clamp (current[split], 0.0f, 1.0f);
    const auto binHz = std::max (rate, 1.0f) / (float) kFftSize;

    const auto focusBin = std::clamp (F * (float) kFftSize / rate, 1.0f, 127.0f);
    // Width of the focus region in roughly octaves: span 2 gives 0.475, the extremes 0.5 and 5
    // give 0.145 and 1.135.
    const auto sigma = 0.035f + 0.22f * S;
    const auto crossoverWidth = std::max (F * (0.18f + 0.08f * S), 180.0f);
    const auto neighbour = 1.0f + 2.25f * D;
    // Smear weighs the neighbouring bins, which lie 1 to 3.25 bins away. At full diffuse it is
    // 0.78, leaving 0.61 for the centre and 0.195 for each side, a sum of 1.
    const auto smear = std::clamp (0.78f * D, 0.0f, 1.0f);
    const auto phaseDepth = 0.34f * D;
    const auto lowEdge = std::max (1.5f * binHz, 260.0f);
    const auto edgeSpan = std::max (std::max (3.0f * binHz, 520.0f) - lowEdge, 0.000001f);
    // Even with warp, diffuse and memory at 0 this stays at 0.3, so tilt and emphasis can still be
    // heard.
    const auto focusAmount = std::clamp (0.3f + 0.38f * std::abs (W) + 0.3f * D + 0.18f * M, 0.28f, 1.0f);

    // Reads a spectrum between two bins, linearly in the real and imaginary parts. Positions
    // beyond either end read the end bin, so the neighbour offsets need no check of their own.
    const auto interpolate = [] (const Spectrum& s, float position) noexcept
    {
        const auto x = std::clamp (position, 0.0f, (float) kLastBin);
        const auto i0 = (int) x;
        const auto i1 = std::min (i0 + 1, kLastBin);
        const auto frac = x - (float) i0;
        return Bin { s.re[(size_t) i0] + frac * (s.re[(size_t) i1] - s.re[(size_t) i0]),
                     s.im[(size_t) i0] + frac * (s.im[(size_t) i1] - s.im[(size_t) i0]) };
    };

    double inputEnergy = 0.0, outputEnergy = 0.0;

    for (int k = 1; k < kLastBin; ++k)
    {
        const auto f = (float) k * rate / (float) kFftSize;
        // Distance from the focus in octaves, with 40 Hz added to both sides so that the lowest
        // bins do not lie extremely far away.
        const auto r = std::log2 ((f + 40.0f) / (F + 40.0f));
        const auto g = std::exp (-0.5f * (r / sigma) * (r / sigma));
        // Each output bin reads from a shifted source. With full warp, g at 0.8 and the focus at
        // bin 14, bin 10 reads at 10 + 0.8 * 0.82 * 4, about 12.6, which spreads the focus content
        // outwards; negative warp reads away from the focus and draws its surroundings in.
        const auto src = std::clamp ((float) k + g * warpAmount * (focusBin - (float) k), 0.0f, (float) kLastBin);

        // Warp and diffusion per channel.
        std::array<Bin, 2> value;
        for (int c = 0; c < numChannels; ++c)
        {
            const auto& in = inputSpectra[(size_t) c];
            const auto w = interpolate (in, src);
            const auto plus = interpolate (in, src + neighbour);
            const auto minus = interpolate (in, src - neighbour);
            value[(size_t) c] = smear * (0.25f * plus + 0.25f * minus + 0.5f * w) + (1.0f - smear) * w;
        }

        // Phase rotation; the split of mid and side only with two channels.
        if (phaseDepth != 0.0f)
        {
            // The angles drift from frame to frame, at different speeds for left and right, so the
            // two channels move apart in phase.
            const auto frameTime = (float) frameCounter;
            value[0] = rotate (value[0], phaseDepth * std::sin (0.19f * frameTime + 0.11f * (float) k + 0.37f));
            if (stereo)
                value[1] = rotate (value[1], phaseDepth * std::sin (0.21f * frameTime + 0.13f * (float) k + 1.17f));
        }
        if (stereo)
        {
            // Glides from 0 below the focus to 1 above it and is 0.5 at the focus. At full split
            // the side gain tends to 1.82 far above and the mid gain to 1.24 far below; at split 0
            // both are 1 and the sum and difference restore left and right.
            const auto hi = 0.5f + 0.5f * std::tanh ((f - F) / crossoverWidth);
            const auto lo = 1.0f - hi;
            const auto sideGain = 1.0f + P * (0.82f * hi + 0.08f * lo);
            const auto midGain = 1.0f + P * (0.24f * lo - 0.14f * hi);
            const auto mid = 0.5f * (value[0] + value[1]);
            const auto side = 0.5f * (value[0] + (-1.0f) * value[1]);
            value[0] = midGain * mid + sideGain * side;
            value[1] = midGain * mid + (-sideGain) * side;
        }

        // Shape, memory and blend.
        const auto tiltGain = std::pow (10.0f, std::clamp (T * r, -18.0f, 18.0f) / 20.0f);
        const auto emphasis = 1.0f + 0.24f * std::min (g, 1.0f);
        const auto s = std::clamp ((f - lowEdge) / edgeSpan, 0.0f, 1.0f);
        // Share of the processed signal in this bin. It falls away from the focus, and the smooth
        // step reduces it to 0.28 of its value at lowEdge and below, so low bins stay mostly dry;
        // full strength is reached at twice lowEdge.
        const auto b = std::clamp ((0.28f + 0.72f * s * s * (3.0f - 2.0f * s)) * std::min (g, 1.0f) * focusAmount, 0.0f, 1.0f);

        for (int c = 0; c < numChannels; ++c)
        {
            auto& state = memoryState[(size_t) c];
            const auto shaped = (1.0f - M) * emphasis * tiltGain;
            // The state is updated even where the blend is close to 0, so a moving focus meets an
            // up-to-date memory. The factor 1 - M keeps a steady value at the same level whatever
            // the memory setting.
            state.re[(size_t) k] = shaped * value[(size_t) c].re + M * state.re[(size_t) k];
            state.im[(size_t) k] = shaped * value[(size_t) c].im + M * state.im[(size_t) k];

            const auto& in = inputSpectra[(size_t) c];
            auto& out = outputSpectra[(size_t) c];
            out.re[(size_t) k] = (1.0f - b) * in.re[(size_t) k] + b * state.re[(size_t) k];
            out.im[(size_t) k] = (1.0f - b) * in.im[(size_t) k] + b * state.im[(size_t) k];
        }
        if (! stereo)
        {
            outputSpectra[1].re[(size_t) k] = outputSpectra[0].re[(size_t) k];
            outputSpectra[1].im[(size_t) k] = outputSpectra[0].im[(size_t) k];
        }

        for (int c = 0; c < 2; ++c)
        {
            const auto& in = inputSpectra[(size_t) c];
            const auto& out = outputSpectra[(size_t) c];
            // Half weights average the two channels, so a mono frame with its copied channel
            // counts the same as a stereo one.
            inputEnergy += 0.5 * magnitudeSquared ({ in.re[(size_t) k], in.im[(size_t) k] });
            outputEnergy += 0.5 * magnitudeSquared ({ out.re[(size_t) k], out.im[(size_t) k] });
        }
    }

    // These two bins are skipped by the loop above, and zeroing them keeps a constant offset and
    // the highest bin out of the wet signal.
    for (auto& out : outputSpectra)
    {
        out.re[0] = out.im[0] = 0.0f;
        out.re[(size_t) kLastBin] = out.im[(size_t) kLastBin] = 0.0f;
    }

    // Energy restoration: silence keeps the target at 1.
    auto target = 1.0f;
    if (inputEnergy >= 1.0e-9)
    {
        // Only losses are made up, never gains: four times the output energy at the input asks for
        // a gain of 2, while a louder output leaves the target at 1.
        const auto gain = (float) std::sqrt ((inputEnergy + 1.0e-9) / (outputEnergy + 1.0e-9));
        if (std::isfinite (gain))
            target = std::clamp (gain, 1.0f, kNormGainMax);
    }
    // Moves 12 percent of the way per frame, so a target of 2 takes the gain from 1 to 1.12, then
    // to about 1.226. Both channels share it, which preserves their balance.
    normGain = std::clamp (normGain + 0.12f * (target - normGain), 1.0f, kNormGainMax);
    for (auto& out : outputSpectra)
        for (int k = 1; k < kLastBin; ++k)
        {
            out.re[(size_t) k] *= normGain;
            out.im[(size_t) k] *= normGain;
        }

    // Runs after the make-up gain, so the output bands show the restored level.
    publishSnapshot();

    // Resynthesis, overlap-added 192 samples ahead of the read position.
    const auto gain = 0.34f + 0.04f * D + 0.02f * M;
    const auto olaMask = olaLength - 1;
    for (int c = 0; c < numChannels; ++c)
    {
        auto& buffer = frameBuffers[(size_t) c];
        const auto& out = outputSpectra[(size_t) c];
        for (int k = 0; k < kNumBins; ++k)
        {
            buffer[(size_t) (2 * k)] = out.re[(size_t) k];
            buffer[(size_t) (2 * k + 1)] = out.im[(size_t) k];
        }

        // Needs only the bins from zero up to the last one; the negative frequencies follow from
        // the signal being real.
        fft.performRealOnlyInverseTransform (buffer.data());

        auto* accumulator = ola[(size_t) c].data();
        // Adds instead of assigning, because the windows of successive frames overlap. The second
        // windowing fades the frame's ends to hide the joins.
        for (int n = 0; n < kFftSize; ++n)
            accumulator[(outCounter + kDryDelaySamples + n) & olaMask] += gain * window[(size_t) n] * buffer[(size_t) n];
    }

    ++frameCounter;
}

// Hands the frame's spectra and settings to the snapshot ring. When no slot can be claimed the
// frame is left out of the display and the audio thread does not wait.
void SpectralPrism::publishSnapshot() noexcept
{
    const auto slot = snapshots.claim();
    if (slot < 0)
        return;

    auto& snapshot = snapshots.slot (slot);
    const auto bandLevel = [] (double sum, int count)
    {
        // Maps an average magnitude to 0..1 with a curve that flattens at high levels: 0 stays 0
        // and 100 gives about 0.53.
        return count > 0 ? std::clamp (1.0f - std::exp (-0.075f * std::sqrt ((float) (sum / count))), 0.0f, 1.0f) : 0.0f;
    };

    double inputPower = 0.0, outputPower = 0.0;
    for (int band = 0; band < SpectralPrismSnapshot::kNumBands; ++band)
    {
        // The bands join without gaps, since each upper limit is the next lower one: band 0 covers
        // bin 1, band 1 covers bins 2 and 3. Bin 0 is left out.
        const auto lo = (127 * band) / 64 + 1;
        const auto hi = std::min (std::max ((127 * band + 127) / 64 + 1, lo + 1), kLastBin + 1);
        double inSum = 0.0, outSum = 0.0;
        for (int j = lo; j < hi; ++j)
        {
            const auto inMag = 0.5f * (magnitude ({ inputSpectra[0].re[(size_t) j], inputSpectra[0].im[(size_t) j] })
                                       + magnitude ({ inputSpectra[1].re[(size_t) j], inputSpectra[1].im[(size_t) j] }));
            const auto outMag = 0.5f * (magnitude ({ outputSpectra[0].re[(size_t) j], outputSpectra[0].im[(size_t) j] })
                                        + magnitude ({ outputSpectra[1].re[(size_t) j], outputSpectra[1].im[(size_t) j] }));
            inSum += inMag;
            outSum += outMag;
            inputPower += (double) inMag * inMag;
            outputPower += (double) outMag * outMag;
        }
        snapshot.inputBands[(size_t) band] = bandLevel (inSum, hi - lo);
        snapshot.outputBands[(size_t) band] = bandLevel (outSum, hi - lo);
    }

    // Relative change of power from input to output: three times the power gives 0.5. The small
    // floor under the divisor makes silence give 0.
    snapshot.energyShift = (float) std::clamp ((outputPower - inputPower) / std::max (inputPower + outputPower, 0.000001), -1.0, 1.0);
    snapshot.focus = current[focus];
    snapshot.span = current[span];
    snapshot.warp = current[warp];
    snapshot.memory = current[memory];
    snapshot.diffuse = current[diffuse];
    snapshot.split = current[split];
    // Must come last, once every field of the slot has been filled.
    snapshots.publish (slot);
}
