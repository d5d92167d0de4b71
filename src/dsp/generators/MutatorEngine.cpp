/*
 * Makes a mutated wavetable from a source one. The source is flattened into one run of equal
 * frames, which stays unchanged as the reference for level matching and mixing. The chosen mode
 * either alters a copy of it in place or renders a new table with a recipe, a finishing step tames
 * offset and level, and the result is blended with the reference by the amount. An optional abort
 * flag is polled throughout, and a raised flag ends in a null result rather than a partial table.
 * Random choices come from the caller's generator, so its state helps decide the outcome.
 */
#include "dsp/generators/MutatorEngine.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/ChaosCore.h"
#include "dsp/generators/HarmonicManifoldEngine.h"
#include "dsp/generators/Radix2Fft.h"
#include "dsp/generators/SpectralLatticeResonator.h"
#include "dsp/generators/SpectralModalForge.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
using ORLUNE::Generators::Radix2Fft;
namespace Bounded = ORLUNE::Generators::Bounded;

constexpr int kFrame = WavetableSet::kFrameSize;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFramePeakLimit = 0.9885531f; // -0.1 dBFS

// Relaxed order is enough, because the flag only says stop and no other data is read on the
// strength of it. A null pointer means the job can't be aborted.
bool aborted (const std::atomic<bool>* abort) noexcept
{
    return abort != nullptr && abort->load (std::memory_order_relaxed);
}

// Position of frame i of n along the table: 0 for the first, 1 for the last, 0 for a single frame.
float framePosition (size_t i, size_t n) noexcept
{
    return n >= 2 ? (float)i / (float)(n - 1) : 0.0f;
}

std::shared_ptr<WavetableSet> makeSetFromFlatData (const std::vector<float>& flat, const std::string& name)
{
    auto set = std::make_shared<WavetableSet>();
    if (!set->loadFromFloatVector (flat, name))
        return nullptr;
    return set;
}

// Has to run before means and levels are taken, since a single NaN would spread through the sum to
// its whole frame.
void replaceNonFinite (std::vector<float>& table) noexcept
{
    for (auto& v : table)
        if (!std::isfinite (v))
            v = 0.0f;
}

// A NaN sample leaves the peak as it was, because the comparison inside max fails, so this can't
// be used to detect one.
float largestMagnitude (const float* data, size_t count) noexcept
{
    float peak = 0.0f;
    for (size_t i = 0; i < count; ++i)
        peak = std::max (peak, std::abs (data[i]));
    return peak;
}

// Works on whole frames; samples after the last full frame are left alone.
void removeDcPerFrame (std::vector<float>& table) noexcept
{
    const size_t frames = table.size() / kFrame;
    for (size_t f = 0; f < frames; ++f)
    {
        float* frame = table.data() + f * kFrame;
        double sum = 0.0;
        for (int i = 0; i < kFrame; ++i)
            sum += frame[i];
        const auto mean = (float)(sum * (1.0 / kFrame));
        for (int i = 0; i < kFrame; ++i)
            frame[i] -= mean;
    }
}

// Only ever turns down: a peak of 1.2 gives a gain of about 0.82, while a quieter frame keeps its
// level.
void limitPeakPerFrame (std::vector<float>& table) noexcept
{
    const size_t frames = table.size() / kFrame;
    for (size_t f = 0; f < frames; ++f)
    {
        float* frame = table.data() + f * kFrame;
        const float peak = largestMagnitude (frame, kFrame);
        if (peak > kFramePeakLimit)
        {
            const float gain = kFramePeakLimit / peak;
            for (int i = 0; i < kFrame; ++i)
                frame[i] *= gain;
        }
    }
}

// Pulls each frame's RMS towards the reference frame's by `strength`, the ratio limited to
// 1 / maxRatio .. maxRatio; a silent frame takes the reference frame.
void matchRMSWithStrength (std::vector<float>& target, const std::vector<float>& reference, float maxRatio,
                           float strength)
{
    const float s = Bounded::clamp (strength, 0.0f, 1.0f);
    if (target.size() != reference.size() || s == 0.0f || target.size() < (size_t)kFrame)
        return;
    // At least 1, so the lower bound 1 / ratioLimit can't exceed the upper one, which std::clamp
    // requires.
    const double ratioLimit = std::max (1.0, (double)maxRatio);

    const auto rmsOf = [] (const float* frame)
    {
        double sum = 0.0;
        for (int i = 0; i < kFrame; ++i)
            sum += (double)frame[i] * (double)frame[i];
        return std::sqrt (sum / kFrame);
    };

    const size_t frames = target.size() / kFrame;
    for (size_t f = 0; f < frames; ++f)
    {
        float* out = target.data() + f * kFrame;
        const float* ref = reference.data() + f * kFrame;
        const double referenceRms = rmsOf (ref);
        const double targetRms = rmsOf (out);
        // With both frames silent there is no level to match, and the ratio would be noise.
        if (referenceRms < 1.0e-6 && targetRms < 1.0e-6)
            continue;
        if (targetRms < 1.0e-6)
        {
            std::copy (ref, ref + kFrame, out);
            continue;
        }
        // Reference RMS 0.3 against 0.05 asks for 6; a limit of 3 cuts that to 3, and strength 0.5
        // turns it into a gain of 2, so the frame ends at 0.1.
        const double ratio = std::clamp (std::max (1.0e-6, referenceRms) / targetRms, 1.0 / ratioLimit, ratioLimit);
        const auto gain = (float)((ratio - 1.0) * (double)s + 1.0);
        for (int i = 0; i < kFrame; ++i)
            out[i] *= gain;
    }
}

// Modes 0 to 2: a table that came out far too loud is brought back to peak 2.
void inPlaceTail (std::vector<float>& work) noexcept
{
    replaceNonFinite (work);
    const float peak = largestMagnitude (work.data(), work.size());
    // A peak of 8 gets gain 0.25 and becomes 2. One of 3 passes unchanged, as the final scaling in
    // generate deals with what is still above 1.
    if (peak > 4.0f)
    {
        const float gain = 2.0f / peak;
        for (auto& v : work)
            v *= gain;
    }
}

// The share of the level correction that is applied, and the share of the generated table in the
// mix with the source.
struct GeneratorModeMix
{
    float rmsStrength;
    float wet;
};

// Modes 4 to 7: the generated table is cleaned, given the source's level per frame and mixed
// with the source.
void generatorTail (std::vector<float>& generated, const std::vector<float>& flat, GeneratorModeMix mix)
{
    // Every renderer delivers exactly one frame per source frame; anything else stands for
    // "nothing generated" and leaves the source.
    if (generated.size() != flat.size())
        generated = flat;

    // The order matters: finite samples first, then the offset, so that it doesn't count as
    // loudness when the RMS is matched, and the peak limit last because matching can raise the
    // level.
    replaceNonFinite (generated);
    removeDcPerFrame (generated);
    matchRMSWithStrength (generated, flat, 3.0f, mix.rmsStrength);
    limitPeakPerFrame (generated);

    for (size_t k = 0; k < generated.size(); ++k)
        generated[k] = flat[k] + (generated[k] - flat[k]) * mix.wet;

    // Mixing brings back part of the source's own offset and can push peaks up again, so cleaning
    // and limiting are repeated on the mix.
    replaceNonFinite (generated);
    removeDcPerFrame (generated);
    limitPeakPerFrame (generated);
}

// Renders one frame per source frame from a recipe, at positions 0 .. 1; false when aborted.
bool renderRecipeFrames (ORLUNE::Generators::IGenerator& recipe, size_t frames, std::vector<float>& out,
                         const std::atomic<bool>* abort)
{
    out.clear();
    out.reserve (frames * kFrame);
    juce::AudioBuffer<float> buffer (1, kFrame);
    for (size_t i = 0; i < frames; ++i)
    {
        // On an abort out holds only the frames so far, and the caller has to discard it.
        if (aborted (abort))
            return false;
        recipe.generateFrame (framePosition (i, frames), buffer);
        // Fetched anew after each render, because generateFrame may resize the buffer and move its
        // samples.
        const float* samples = buffer.getReadPointer (0);
        out.insert (out.end(), samples, samples + kFrame);
    }
    return true;
}

// The generator modes (4 to 7) build a table from the source and the controls; each returns
// false when aborted.

bool velmiraTable (const std::vector<float>& flat, size_t frames, float amount, juce::Random& random, float density,
                   float decay, float gain, std::vector<float>& generated, const std::atomic<bool>* abort)
{
    // Only the source's first frame feeds this mode. Reading it is valid because generate returns
    // early for a source with no frames.
    juce::AudioBuffer<float> firstFrame (1, kFrame);
    firstFrame.copyFrom (0, 0, flat.data(), kFrame);
    // The seed is read from the generator without advancing it.
    const auto seed = (uint32_t)(uint64_t)random.getSeed();
    ORLUNE::Generators::VelmiraSpectralRecombinator::processMutationSet (firstFrame, generated, (int)frames, density,
                                                                         decay, gain, 0.0f, amount, seed, abort);
    // The call above may have stopped midway, so the flag tells whether the table is complete.
    return !aborted (abort);
}

bool chaosTable (size_t frames, float amount, juce::Random& random, float density, float decay, float gain,
                 std::vector<float>& generated, const std::atomic<bool>* abort)
{
    using Chaos = ORLUNE::Generators::ChaosCore;
    Chaos chaos;
    chaos.setParameter (Chaos::kSaturatorDrive, density);
    // Decay 0 to 1 maps to 0.05 to 0.45.
    chaos.setParameter (Chaos::kChaos, 0.05f + 0.39999998f * decay);
    chaos.setParameter (Chaos::kSimRate, gain + 0.2f);
    chaos.setParameter (Chaos::kZAxisEntropy, amount);
    // Draws 0, 1 or 2, which advances the caller's generator by one step.
    chaos.setParameter (Chaos::kAttractorModel, (float)random.nextInt (3));
    return renderRecipeFrames (chaos, frames, generated, abort);
}

bool latticeTable (size_t frames, float amount, float density, float decay, float gain, std::vector<float>& generated,
                   const std::atomic<bool>* abort)
{
    using Lattice = ORLUNE::Generators::SpectralLatticeResonator;
    Lattice lattice;
    // The controls from 0 to 1 are spread over the ranges used here: density 0.5 gives 9, decay
    // 0.5 gives tilt 0, and gain 0.5 gives focus 2.
    lattice.setParameter (Lattice::kDensity, 2.0f + 14.0f * density);
    lattice.setParameter (Lattice::kSpectralTilt, 4.0f * decay - 2.0f);
    lattice.setParameter (Lattice::kFocus, 1.0f + 2.0f * gain);
    lattice.setParameter (Lattice::kDiffusion, 0.5f * amount);
    return renderRecipeFrames (lattice, frames, generated, abort);
}

bool manifoldTable (size_t frames, float amount, float density, float decay, float gain, std::vector<float>& generated,
                    const std::atomic<bool>* abort)
{
    // The controls are limited first, so the mappings below start from 0 to 1 whatever the caller
    // passes.
    const float d = Bounded::clamp (density, 0.0f, 1.0f);
    const float dc = Bounded::clamp (decay, 0.0f, 1.0f);
    const float gn = Bounded::clamp (gain, 0.0f, 1.0f);
    using Manifold = ORLUNE::Generators::HarmonicManifoldEngine;
    Manifold manifold;
    // Reaches the parameter's upper end of 64 at d = 0.857; beyond that setParameter clamps, so d
    // = 1 asks for 72 and gets 64. The partial table drawn here is provisional, as the first frame
    // redraws it once the spread curve, part of its seed, is set.
    manifold.setParameter (Manifold::kDensity, 16.0f + 56.0f * d);
    manifold.setParameter (Manifold::kClusterBase, 0.75f * d);
    manifold.setParameter (Manifold::kClusterMotion, 0.15f + 0.85f * amount);
    manifold.setParameter (Manifold::kSpreadBase, 0.28f * dc);
    manifold.setParameter (Manifold::kSpreadMotion, 0.4f * dc - 0.1f);
    manifold.setParameter (Manifold::kSpreadCurve, 0.7f + 1.0999999f * dc);
    manifold.setParameter (Manifold::kBrightness, gn);
    // Gain acts twice in the same direction: it raises the brightness and flattens the roll-off
    // from 2.2 down to 0.75, so the upper partials grow stronger.
    manifold.setParameter (Manifold::kBody, 2.2f - 1.45f * gn);
    return renderRecipeFrames (manifold, frames, generated, abort);
}
} // namespace

std::shared_ptr<WavetableSet> MutatorEngine::generate (const WavetableSet& source, MutatorMode mode, float amount,
                                                       juce::Random& random, float density, float decay, float gain,
                                                       const std::atomic<bool>* abort)
{
    const size_t frames = source.frames.size();
    if (frames == 0 || aborted (abort))
        return nullptr;

    // Copying a large table takes long on a busy machine: an abort is heard between frames.
    std::vector<float> flat;
    flat.reserve (frames * kFrame);
    for (const auto& frame : source.frames)
    {
        // A single short frame rejects the whole source; a longer one is cut to its first kFrame
        // samples.
        if (frame.size() < (size_t)kFrame || aborted (abort))
            return nullptr;
        flat.insert (flat.end(), frame.begin(), frame.begin() + kFrame);
    }

    const std::string name = source.name + " (M)";
    amount = Bounded::clamp (amount, 0.0f, 1.0f);
    // Too small an amount to hear returns a plain copy under the new name, without drawing from
    // the generator.
    if (amount <= 0.001f)
        return makeSetFromFlatData (flat, name);

    if (aborted (abort))
        return nullptr;
    std::vector<float> work = flat;
    switch (mode)
    {
    // These three return nothing on an abort and may leave some frames untouched; the check after
    // the switch discards such a table.
    case MutatorMode::SpectralFM:
    case MutatorMode::HCM:
    case MutatorMode::Wavefold:
        if (mode == MutatorMode::SpectralFM)
            applySpectralFM (work, amount, random, abort);
        else if (mode == MutatorMode::HCM)
            applyHCM (work, amount, random, abort);
        else
            applyWavefold (work, amount, random, abort);
        inPlaceTail (work);
        break;

    case MutatorMode::SpectralResonator:
    {
        Orlune::SpectralModalForgeConfig config;
        config.frameCount = (int32_t)frames;
        config.frameSize = kFrame;
        // 2^11 = 2048, so the order has to change together with the frame size.
        config.fftOrder = 11;
        // Density 0.5 keeps up to 24 peaks; the upper bound is half the frame.
        config.maxPeaks = Bounded::roundHalfEven (density * 48.0f, 0, kFrame / 2);
        config.mergeRadius = 3;
        config.outputPeak = 0.988f;
        config.dcBlockCoeff = 0.995f;
        config.enabled = true;
        config.keepFrameLevels = 1;
        Orlune::SpectralModalForge::apply (work, decay, random, config, abort);
        if (aborted (abort))
            return nullptr; // skips the whole-table finishing below
        for (auto& v : work)
            v *= gain;

        replaceNonFinite (work);
        removeDcPerFrame (work);
        // Takes back part of the gain just applied. If gain 0.5 halves a frame that matched the
        // source, the ratio of 2 at strength 0.35 becomes 1.35, and the frame ends at 0.675 of the
        // source's level.
        matchRMSWithStrength (work, flat, 2.5f, 0.35f);
        limitPeakPerFrame (work);
        break;
    }

    case MutatorMode::VelmiraRecomb:
    case MutatorMode::ChaosCore:
    case MutatorMode::SpectralLattice:
    case MutatorMode::HarmonicManifold:
    {
        std::vector<float> generated;
        bool rendered = false;
        // Chosen beside each renderer, since the recipes differ in how much source and level
        // correction they take.
        GeneratorModeMix mix{};
        if (mode == MutatorMode::VelmiraRecomb)
        {
            rendered = velmiraTable (flat, frames, amount, random, density, decay, gain, generated, abort);
            mix = {0.5f, 0.75f};
        }
        else if (mode == MutatorMode::ChaosCore)
        {
            rendered = chaosTable (frames, amount, random, density, decay, gain, generated, abort);
            mix = {0.5f, 0.7f};
        }
        else if (mode == MutatorMode::SpectralLattice)
        {
            rendered = latticeTable (frames, amount, density, decay, gain, generated, abort);
            mix = {0.35f, 0.75f};
        }
        else
        {
            rendered = manifoldTable (frames, amount, density, decay, gain, generated, abort);
            mix = {0.35f, 0.8f};
        }
        if (!rendered)
            return nullptr;
        generatorTail (generated, flat, mix);
        work = std::move (generated);
        break;
    }

    // An unlisted mode leaves the copy as it is, apart from the shared level check.
    default:
        inPlaceTail (work);
        break;
    }

    if (aborted (abort))
        return nullptr;

    // The result is mixed into the working table: out = flat + (work - flat) x amount.
    for (size_t k = 0; k < work.size(); ++k)
        work[k] = flat[k] + (work[k] - flat[k]) * amount;
    // One factor for the whole table keeps the loudness relation between its frames, unlike the
    // per-frame limits earlier. It only turns down: a peak of 1.25 is divided out to 1, and a
    // table below 1 keeps its level.
    replaceNonFinite (work);
    const float peak = largestMagnitude (work.data(), work.size());
    if (peak > 1.0f)
        for (auto& v : work)
            v /= peak;

    return makeSetFromFlatData (work, name);
}

// Drives each sample through a sine so that loud parts fold back on themselves, hardest in the
// middle of the table.
void MutatorEngine::applyWavefold (std::vector<float>& frames, float amount, juce::Random& random,
                                   const std::atomic<bool>* abort)
{
    const float a = amount;
    // Written as a negated comparison so that a NaN amount leaves the frames alone too.
    if (!(a >= 0.001f) || frames.size() < (size_t)kFrame)
        return;

    // Drawn once per call, so all frames share the same drive variation and bias direction and the
    // table changes smoothly.
    const float r = random.nextFloat();
    const bool positive = random.nextBool();

    // At amount 1 the drive is 3 at the ends of the table and 14.25 to 15.75 at its peak,
    // depending on r.
    const float baseDrive = 1.0f + 2.0f * a;
    const float peakDrive = (1.0f + 0.1f * (r - 0.5f)) * (1.0f + 14.0f * a);
    const float bias = positive ? 0.5f * a : -0.5f * a;

    const size_t n = frames.size() / kFrame;
    for (size_t i = 0; i < n; ++i)
    {
        if (aborted (abort))
            return;

        // What the formulas below would give for w = 0, so a single frame is treated like the
        // first of many.
        float drive = baseDrive;
        float offset = 0.3f * bias;
        if (n >= 2)
        {
            const float t = framePosition (i, n);
            // A parabola that is 0 at both ends and 1 halfway: three frames get 0, 1 and 0.
            const float w = 4.0f * t * (1.0f - t);
            drive = baseDrive + (peakDrive - baseDrive) * w;
            offset = (0.3f + 0.7f * w) * bias;
        }

        float* frame = frames.data() + i * kFrame;
        // With drive 1 and no offset, 1 maps to 1; with drive 3 it maps to sin(3 pi / 2) = -1,
        // which is the fold. The offset makes the folding lopsided, and the sine keeps the result
        // within -1 to 1.
        for (int j = 0; j < kFrame; ++j)
            frame[j] = std::sin ((frame[j] + offset) * drive * kPi / 2.0f);
    }
}

// Re-reads each frame at positions moved by a sine that feeds back into itself.
void MutatorEngine::applySpectralFM (std::vector<float>& frames, float amount, juce::Random& random,
                                     const std::atomic<bool>* abort)
{
    const float a = amount;
    if (!(a >= 0.001f) || frames.size() < (size_t)kFrame)
        return;

    constexpr float kRatios[7] = {0.5f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f};
    // The modulator ratio glides from the first draw to the second along the table; both draws can
    // give the same value.
    const float ratioA = kRatios[random.nextInt (7)];
    const float ratioB = kRatios[random.nextInt (7)];
    const float feedback = 0.95f * a;
    // Grows faster than the amount: 4.8 cycles at 0.5 and 17.6 at 1.
    const float depth = 16.0f * a * (a + 0.1f);

    // Reads can land anywhere in the frame, so they need the old samples while the frame itself is
    // overwritten.
    std::vector<float> copy ((size_t)kFrame);
    const size_t n = frames.size() / kFrame;
    for (size_t i = 0; i < n; ++i)
    {
        if (aborted (abort))
            return;

        // Also scales the modulation depth, so the first frame, and the only one of a single-frame
        // table, is read without modulation.
        const float f = framePosition (i, n);
        const float ratio = ratioA + (ratioB - ratioA) * f;
        float* frame = frames.data() + i * kFrame;
        std::copy (frame, frame + kFrame, copy.begin());

        // Reset per frame, so a frame's result doesn't depend on the one before it.
        float modulator = 0.0f;
        for (int j = 0; j < kFrame; ++j)
        {
            const float phase = (float)j / (float)kFrame;
            modulator = std::sin (kTwoPi * ratio * phase + feedback * modulator);
            float pos = modulator * f * depth + phase;
            if (!std::isfinite (pos))
                pos = 0.0f;
            // The frame is read over 2047 of its 2048 steps, even without modulation.
            pos = (pos - std::floor (pos)) * 2047.0f;
            // pos lies in 0 to 2047, so k is a valid index; its neighbour wraps to sample 0 after
            // the last, as a cyclic waveform needs.
            const int k = (int)pos;
            const float frac = pos - (float)k;
            frame[j] = (1.0f - frac) * copy[(size_t)k] + frac * copy[(size_t)((k + 1) % kFrame)];
        }
    }
}

// Shapes each frame's spectrum around a centre bin, by either a notch there or a boost of
// everything else.
void MutatorEngine::applyHCM (std::vector<float>& frames, float amount, juce::Random& random,
                              const std::atomic<bool>* abort)
{
    const float a = amount;
    if (!(a >= 0.001f) || frames.size() < (size_t)kFrame)
        return;

    const bool notch = random.nextBool();
    const int base = 5 + random.nextInt (75);
    // At amount 1 the notch scales its centre by 0.001. The other choice leaves the centre at 1
    // and lifts distant bins up to 20 times.
    const float depth = notch ? -0.999f : 19.0f;
    // A higher amount narrows the band: sigma is 13.5 at 0.5 and 2 at 1.
    const float sigma = 25.0f - 23.0f * a;
    const float twoSigmaSquared = 2.0f * sigma * sigma;

    const auto* fft = Radix2Fft::forSize (kFrame);
    std::vector<std::complex<float>> spectrum ((size_t)kFrame);
    const size_t n = frames.size() / kFrame;
    for (size_t i = 0; i < n; ++i)
    {
        if (aborted (abort))
            return;

        const float f = framePosition (i, n);
        float* frame = frames.data() + i * kFrame;
        for (int j = 0; j < kFrame; ++j)
            spectrum[(size_t)j] = {frame[j], 0.0f};
        fft->perform (spectrum.data(), Radix2Fft::Direction::forward);

        // The first frame sits exactly on base; the random shift of -20 to 19 bins gains weight
        // towards the last frame. The draw happens even where f is 0, so each processed frame
        // advances the generator equally.
        const float centre = (float)base + (float)(random.nextInt (40) - 20) * f;
        // Bin 0 and the middle bin have no mirror partner and keep their values.
        for (int m = 1; m < kFrame / 2; ++m)
        {
            const float distance = (float)m - centre;
            const float band = std::exp (-(distance * distance) / twoSigmaSquared);
            const float g = notch ? 1.0f + depth * a * band : 1.0f + depth * a * (1.0f - band);
            spectrum[(size_t)m] *= g;
            // The mirrored bin gets the same gain, which keeps the spectrum symmetric and the
            // inverse real, so the imaginary part can be dropped below.
            spectrum[(size_t)(kFrame - m)] *= g;
        }

        fft->perform (spectrum.data(), Radix2Fft::Direction::inverse);
        // The division undoes the factor kFrame gained over the forward and inverse transforms.
        // tanh then bends the boosted peaks to within -1 to 1, and also colours moderate samples:
        // 0.5 becomes 0.46.
        for (int j = 0; j < kFrame; ++j)
            frame[j] = std::tanh (spectrum[(size_t)j].real() / (float)kFrame);
    }
}
