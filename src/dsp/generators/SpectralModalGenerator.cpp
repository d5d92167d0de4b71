/*
 * Turns the stored parameters into a table of decaying frames and crossfades between neighbouring
 * ones on request. buildModes derives the modes, recalculatePhysics sums them into one spectrum
 * per frame, transforms it and levels the table, and generateFrame reads the result. store and
 * mutate only change values and raise the dirty flag, so the cost of a rebuild falls on the next
 * generateFrame call, which holds physicsMutex for both the rebuild and the copy.
 */
#include "dsp/generators/SpectralModalGenerator.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/FramePeak.h"
#include "dsp/generators/IdParameterTable.h"
#include "dsp/generators/MutationWalk.h"
#include "dsp/generators/Radix2Fft.h"

#include <cmath>
#include <complex>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
constexpr int kFrames = SpectralModalGenerator::kFrames;
constexpr int kFrameSize = SpectralModalGenerator::kFrameSize;

// The rows follow the order of ParameterId, whose first id is 1, so row 0 is Material.
constexpr IdParameter kParameters[SpectralModalGenerator::kParameterCount] = {
    {"Material", 0.0f, 4.0f, 0.0f}, {"Stiffness", 0.0f, 1.0f, 0.0f}, {"Damping", 0.0f, 1.0f, 0.5f},
    {"Strike", 0.0f, 1.0f, 0.5f},   {"Geometry", 0.0f, 1.0f, 0.6f},  {"Bloom", 0.0f, 1.0f, 0.2f},
};

// Edge fade of samples 0 .. 7 (and, mirrored, of the last eight).
constexpr float kFade[8] = {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f};
} // namespace

SpectralModalGenerator::SpectralModalGenerator()
    : IdParameterRecipe (kParameters, kMaterial)
    , frames ((size_t)kFrames, std::vector<float> ((size_t)kFrameSize, 0.0f))
{
}

std::vector<SpectralModalGenerator::Mode> SpectralModalGenerator::buildModes (float material, float stiffness,
                                                                              float strike, float geometry)
{
    // The seed is the integer part of 1000 x material, limited to +-2^30 first.
    juce::Random random (Bounded::truncate (1000.0f * material, -(1 << 30), 1 << 30));
    // A geometry of 0.6 gives 40 modes; the limits matter because stored values may lie outside 0
    // .. 1.
    const int count = Bounded::roundHalfEven (geometry * 60.0f + 4.0f, 0, kMaxModes);
    // The remainder takes the sign of the material: a negative one is neither class 0, 1 nor 2.
    const float materialClass = std::fmod (std::trunc (material), 4.0f);

    std::vector<Mode> modes;
    modes.reserve ((size_t)count);
    for (int i = 0; i < count; ++i)
    {
        const auto index = (float)i;
        float b = 0.0f;
        // For index 2 the classes give 3, 5, a value from 3 up to 4.5, and one from 1.2 up to 1.7.
        // The last two draw a number before the phase does, so an extra draw anywhere would shift
        // all later modes.
        if (materialClass == 0.0f)
            b = index + 1.0f;
        else if (materialClass == 1.0f)
            b = 2.0f * index + 1.0f;
        else if (materialClass == 2.0f)
            b = (1.0f + 0.5f * random.nextFloat()) * (index + 1.0f);
        else
            b = 1.0f + 0.1f * index + 0.5f * random.nextFloat();

        Mode mode{};
        // Stiffness raises high modes more than low ones: with stiffness 1, b = 1 becomes 1.05 but
        // b = 10 becomes 33.2. A negative stiffness can make the root NaN, which the bin test in
        // recalculatePhysics drops.
        mode.ratio = b * std::sqrt (0.1f * stiffness * b * b + 1.0f);
        mode.amplitude = 1.0f / std::sqrt (index + 1.0f);
        if (strike < 0.5f && mode.ratio > 4.0f)
            mode.amplitude *= 2.0f * strike;
        // Both strike rules give a factor of 1 at 0.5, so the level does not jump there; a strike
        // of 0 mutes modes above ratio 4, and 1 lifts those above 8 by 2.5.
        if (strike >= 0.5f && mode.ratio > 8.0f)
            mode.amplitude *= (strike - 0.5f) * 3.0f + 1.0f;
        mode.phase = random.nextFloat() * kTwoPi;
        modes.push_back (mode);
    }
    return modes;
}

void SpectralModalGenerator::recalculatePhysics()
{
    const auto modes = buildModes (value (kMaterial), value (kStiffness), value (kStrike), value (kGeometry));
    const float decayBase = 0.999f - 0.149f * value (kDamping);
    const float bloom = value (kBloom);

    // Each mode's decay per frame and its bin; modes outside bins 1 .. 1023, or whose ratio is
    // not a number, take no part.
    struct Resonance
    {
        int bin;
        float decay;
        const Mode* mode;
    };
    std::vector<Resonance> resonances;
    resonances.reserve (modes.size());
    for (const auto& mode : modes)
    {
        // Ratio 1 falls on bin 8, so a frame holds eight cycles of the fundamental. Fractions are
        // cut off: ratio 1.3 gives 10.4, hence bin 10.
        const float bin = mode.ratio * 8.0f;
        if (bin >= 1.0f && bin < 1024.0f)
            resonances.push_back ({(int)bin, std::pow (decayBase, 0.1f * mode.ratio + 1.0f), &mode});
    }

    const auto* fft = Radix2Fft::forSize (kFrameSize);
    std::vector<std::complex<float>> spectrum ((size_t)kFrameSize);
    for (int f = 0; f < kFrames; ++f)
    {
        std::fill (spectrum.begin(), spectrum.end(), std::complex<float>());
        const float t = (float)f / (float)(kFrames - 1);
        const float envelope = std::exp (-5.0f * (t - 0.15f));
        const float attack = (t / 0.15f) * 0.5f + 0.5f;
        // With a bloom of 0.2, frame 9 (t = 0.143) is still in the attack at 0.98, while frame 10
        // (t = 0.159) starts the falling tail at 1.19.
        const float gain = bloom <= 0.01f ? 1.0f : (t < 0.15f ? attack : 1.0f + bloom * envelope);
        for (const auto& resonance : resonances)
        {
            const Mode& mode = *resonance.mode;
            const float a = std::pow (resonance.decay, (float)f) * mode.amplitude;
            const float phi = mode.ratio * 0.1f * (float)f + mode.phase;
            // Added rather than assigned, because several modes can share a bin.
            spectrum[(size_t)resonance.bin] += gain * a * std::complex<float> (std::cos (phi), std::sin (phi));
        }

        fft->perform (spectrum.data(), Radix2Fft::Direction::forward);

        auto& frame = frames[(size_t)f];
        // Only bins below 1024 are filled, without their mirror images, so the transform is
        // complex and its real part is the wanted sum of cosines.
        for (size_t s = 0; s < (size_t)kFrameSize; ++s)
            frame[s] = spectrum[s].real() * (1.0f / (float)kFrameSize);
        for (size_t s = 0; s < 8; ++s)
        {
            frame[s] *= kFade[s];
            frame[(size_t)kFrameSize - 1 - s] *= kFade[s];
        }

        // This filter removes DC; its state restarts at zero so that no frame depends on the one
        // before.
        float previousIn = 0.0f;
        float previousOut = 0.0f;
        for (auto& sample : frame)
        {
            const float in = sample;
            previousOut = 0.995f * previousOut + in - previousIn;
            previousIn = in;
            sample = std::isfinite (previousOut) ? previousOut : 0.0f;
        }
    }

    // One gain for the whole table keeps the decay from frame to frame; a nearly silent table is
    // not amplified.
    float peak = 0.0f;
    for (const auto& frame : frames)
        peak = std::max (peak, FramePeak::of (frame.data(), kFrameSize));
    if (peak > 0.00001f)
    {
        const float gain = FramePeak::gainTo (0.95f, peak);
        for (auto& frame : frames)
            FramePeak::scale (frame.data(), kFrameSize, gain);
    }
}

void SpectralModalGenerator::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const std::lock_guard<std::mutex> lock (physicsMutex);
    if (dirty)
    {
        recalculatePhysics();
        dirty = false;
    }

    if (buffer.getNumSamples() != kFrameSize || buffer.getNumChannels() < 1)
        buffer.setSize (1, kFrameSize);

    // Morph 0.5 gives p = 31.5, an equal mix of frames 31 and 32. At morph 1, i and j are both 63
    // and w is 0, so the read stays inside the table.
    const float p = Bounded::clamp (morph, 0.0f, 1.0f) * (float)(kFrames - 1);
    const auto i = (int)p;
    const int j = std::min (i, kFrames - 2) + 1;
    const float w = p - (float)i;
    const float* a = frames[(size_t)i].data();
    const float* b = frames[(size_t)j].data();
    float* out = buffer.getWritePointer (0);
    for (int s = 0; s < kFrameSize; ++s)
        out[s] = a[s] * (1.0f - w) + b[s] * w;
}

juce::String SpectralModalGenerator::getRecipeName() const
{
    return "Spectral Modal";
}

void SpectralModalGenerator::store (int id, float newValue)
{
    if (std::abs (value (id) - newValue) > 0.0001f)
    {
        value (id) = newValue;
        markDirty();
    }
}

// Takes the non-recursive physicsMutex, so it must not be called while that mutex is held.
void SpectralModalGenerator::markDirty()
{
    const std::lock_guard<std::mutex> lock (physicsMutex);
    dirty = true;
}

void SpectralModalGenerator::mutate (float amount)
{
    MutationWalk walk (amount);
    walk.step (value (kStiffness), 0.3f);
    walk.step (value (kDamping), 0.3f);
    walk.step (value (kStrike), 0.4f);
    walk.step (value (kGeometry), 0.2f);
    if (walk.amount > walk.random.nextFloat())
        value (kMaterial) += walk.random.nextFloat() * 0.5f;
    markDirty();
}

std::unique_ptr<IGenerator> createSpectralModal()
{
    return std::make_unique<SpectralModalGenerator>();
}
} // namespace ORLUNE::Generators
