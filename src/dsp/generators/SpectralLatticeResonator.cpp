/*
 * Each render turns a set of small integer lattice points into sine partials: a point's
 * coordinates give its frequency and its distance from the origin gives its level. generateFrame
 * is the entry for rendering; under the mutex it settles the frame length, refills the cache if it
 * is stale and blends two neighbouring cached frames. fillCache renders those frames in ascending
 * morph order through generateFrameUncached, because livePhases carries each partial's position
 * from one frame into the next. Parameter writes and mutate only change values and raise the dirty
 * flags, so the expensive work waits for the next render.
 */
#include "dsp/generators/SpectralLatticeResonator.h"

#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/IdParameterTable.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::Generators
{
namespace
{
constexpr float kTwoPi = 6.2831855f;
// Mixed into both the phase seed and the diffusion seed, so equal settings draw equal numbers on
// every refill.
constexpr uint32_t kSeed = 1025719078u; // 0x3d233b26

using Resonator = SpectralLatticeResonator;

// Indexed by ParameterId, so the rows must stay in the order of that enum. Each row holds name,
// minimum, maximum and default.
constexpr IdParameter kParameters[Resonator::kParameterCount] = {
    {"SLR Fundamental", 20.0f, 400.0f, 110.0f}, {"SLR Lattice Type", 0.0f, 2.0f, 0.0f},
    {"SLR Density", 1.0f, 16.0f, 8.0f},         {"SLR Focus", 1.0f, 3.0f, 2.0f},
    {"SLR Spectral Tilt", -3.0f, 3.0f, 0.0f},   {"SLR Stretch", 0.0f, 1.0f, 0.25f},
    {"SLR Rotation", 0.0f, 1.0f, 0.15f},        {"SLR Diffusion", 0.0f, 1.0f, 0.2f},
    {"SLR Decay Slope", 0.0f, 1.0f, 0.35f},     {"SLR Phase Random", 0.0f, 1.0f, 0.65f},
    {"SLR Lattice Power", 1.0f, 4.0f, 2.0f},    {"SLR Brightness", 0.0f, 1.0f, 0.5f},
    {"SLR Norm Mode", 0.0f, 1.0f, 0.0f},
};

// Shared by buildLattice, the renderer and mutate, so that all three read a fractional type in the
// same way. Results other than 1 and 2 take the square radial path.
int latticeTypeOf (float latticeType) noexcept
{
    return Bounded::roundHalfAway (latticeType, -1, 3);
}

float fractionalPart (float x) noexcept
{
    return x - std::floor (x);
}
} // namespace

SpectralLatticeResonator::SpectralLatticeResonator()
{
    for (int id = 0; id < kParameterCount; ++id)
        values[(size_t)id] = kParameters[id].defaultValue;
}

std::vector<SpectralLatticeResonator::LatticePoint> SpectralLatticeResonator::buildLattice (float latticeType,
                                                                                            float density)
{
    const int type = latticeTypeOf (latticeType);
    // Density 8 gives n = 8 and, for a square type, 9 x 9 - 1 = 80 points. Values that round below
    // 2 give n = 1, which still leaves 3 points (7 for the cubic type).
    int n = std::min (Bounded::roundHalfAway (density, -1, 17), 16);
    if (n < 2)
        n = 1;
    // The cap applies while points are generated, before the sort. A square lattice reaches it
    // from n = 11 (143 points) and a cubic one from n = 5 (215); beyond that the highest i values
    // are missing, since i is the outermost loop.
    const size_t limit = type == 2 ? 160 : 128;
    const int depth = type == 2 ? n : 0;

    std::vector<LatticePoint> points;
    points.reserve (limit);
    for (int i = 0; i <= n && points.size() < limit; ++i)
        for (int j = 0; j <= n && points.size() < limit; ++j)
            for (int k = 0; k <= depth && points.size() < limit; ++k)
                if (i != 0 || j != 0 || k != 0)
                    points.push_back ({i, j, k, std::sqrt ((float)(i * i + j * j + k * k))});

    std::stable_sort (points.begin(), points.end(),
                      [] (const LatticePoint& a, const LatticePoint& b) { return a.distance < b.distance; });
    return points;
}

void SpectralLatticeResonator::limitFramePeak (float* samples, int count, float normMode) noexcept
{
    // The peak is measured over the whole frame first, because one gain has to serve every sample.
    // A peak of 2 gives 0.988 / 2 = 0.494 in either mode, while a peak of 0.989 is lowered only
    // when normMode is below 0.5.
    float peak = 0.0f;
    for (int t = 0; t < count; ++t)
        peak = std::max (peak, std::abs (samples[t]));

    float gain = 1.0f;
    if (normMode < 0.5f)
    {
        // Keeps an almost silent frame away from a division by nearly zero; its gain stays 1.
        if (peak > 0.000001f)
            gain = std::clamp (0.988f / peak, 0.2f, 1.0f);
    }
    else if (peak > 0.99f)
    {
        gain = std::min (0.988f / peak, 1.0f);
    }

    if (gain != 1.0f)
        for (int t = 0; t < count; ++t)
            samples[t] *= gain;
}

// The points must exist before rebuildPhases runs, because it sizes the phases from the lattice.
// The live phases restart at zero, since entries for the old points mean nothing for the new ones.
void SpectralLatticeResonator::rebuildLattice()
{
    lattice = buildLattice (values[kLatticeType], values[kDensity]);
    latticeDirty = false;
    rebuildPhases();
    livePhases.assign (lattice.size(), 0.0f);
}

void SpectralLatticeResonator::rebuildPhases()
{
    // The values are inside their ranges, so the truncations fit an int.
    const auto fundamental = (uint32_t)(int)values[kFundamental];
    const auto type = (uint32_t)(int)values[kLatticeType];
    const auto density = (uint32_t)(int)(values[kDensity] * 100.0f);
    // The seed depends on the settings alone. The defaults give 110 ^ 0 ^ 800 = 846, which is then
    // mixed with kSeed. Phase Random only scales the draws, so at 0 every partial starts at phase
    // 0.
    juce::Random random ((juce::int64) (uint64_t)(fundamental ^ type ^ density ^ kSeed));

    basePhases.resize (lattice.size());
    for (auto& phase : basePhases)
        phase = kTwoPi * random.nextFloat() * values[kPhaseRandom];
    if (livePhases.size() != lattice.size())
        livePhases.assign (lattice.size(), 0.0f);
}

// Without a usable length the frame falls back to 2048 samples. Both flags are raised because the
// cache is laid out by frame length, and the lattice rebuild also restarts the phases.
void SpectralLatticeResonator::initialiseFor (int numSamples)
{
    renderRate = renderRate > 1.0f ? renderRate : 44100.0f;
    frameLength = numSamples > 0 ? numSamples : 2048;
    ready = true;
    latticeDirty = true;
    cacheDirty = true;
}

// Renders one frame at the given morph and moves livePhases on by one frame length. The result
// therefore depends on which frame was rendered before it, except near morph 0, where the base
// phases are loaded again.
void SpectralLatticeResonator::generateFrameUncached (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (!ready || n != frameLength)
    {
        initialiseFor (n);
        rebuildLattice();
    }
    else if (latticeDirty)
    {
        rebuildLattice();
    }

    buffer.clear();
    if (lattice.empty() || n <= 0 || buffer.getNumChannels() < 1)
        return;

    const float m = morph;
    if (m < 0.0001f)
        livePhases = basePhases;

    // Morph t / 63 rounds back to t, so each cached frame has its own repeatable sequence for the
    // diffusion: frame 21 uses 21 ^ kSeed.
    juce::Random random ((juce::int64) (uint64_t)((uint32_t)Bounded::roundHalfEven (63.0f * m, -64, 64) ^ kSeed));
    const int type = latticeTypeOf (values[kLatticeType]);
    // With the default Rotation of 0.15, morph 1 turns the points by 0.15 x 360 = 54 degrees.
    const float theta = values[kRotation] * m * kTwoPi;
    const float cosTheta = std::cos (theta);
    const float sinTheta = std::sin (theta);

    const float fundamental = values[kFundamental];
    const float power = values[kLatticePower];
    const float rate = renderRate;
    const float stretch = 1.0f + values[kStretch] * m;
    const float slope = Bounded::clamp (1.0f - values[kDecaySlope] * m, 0.0f, 1.0f);
    const float diffusion = values[kDiffusion];
    const float rateDivisor = std::max (rate, 1.0f);

    float* out = buffer.getWritePointer (0);
    for (size_t p = 0; p < lattice.size(); ++p)
    {
        const auto& point = lattice[p];
        const auto x = (float)point.i;
        const auto y = (float)point.j;
        const float rx = x * cosTheta - y * sinTheta;
        const float ry = x * sinTheta + y * cosTheta;

        // The added constants keep w above zero, even where the rotated coordinates vanish.
        // Rotation preserves rx * rx + ry * ry, so apart from rounding only type 1 changes its
        // frequencies with theta.
        float w = 0.0f;
        if (type == 1)
            w = 1.618034f * std::abs (ry) + std::abs (rx) + 0.25f;
        else if (type == 2)
            w = std::sqrt (1.3f * (float)(point.k * point.k) + rx * rx + ry * ry + 1.0f);
        else
            w = std::sqrt (rx * rx + ry * ry + 1.0f);

        // The two common powers avoid std::pow: near 2 the value is squared, near 1 it stays as it
        // is. For type 0, point (1, 0) and power 2, w becomes 2, which at morph 0 and fundamental
        // 110 gives a partial at 220 Hz.
        if (std::abs (power - 2.0f) < 0.01f)
            w = w * w;
        else if (!(std::abs (power - 1.0f) < 0.01f))
            w = std::pow (std::max (w, 0.0001f), power);

        const float f = stretch * w * fundamental;
        // A skipped partial keeps its live phase and draws no random number, here and at the decay
        // test below.
        if (f <= 0.0f || f > 0.45f * rate)
            continue;

        // With Focus 2 and Density 8, a point at distance 4 is weighted by exp (-1), about 0.37.
        const float decay = std::exp (-values[kFocus] * point.distance / std::max (values[kDensity], 1.0f));
        if (decay < 0.0001f)
            continue;

        // A positive tilt weakens high partials: tilt 1 at four times the fundamental gives 0.25,
        // tilt -1 gives 4.
        const float tilt = std::pow (std::max (f / fundamental, 0.001f), -values[kSpectralTilt]);
        const float lift = 0.7f + (0.7f + 0.6f * values[kBrightness]) * Bounded::clamp (f / (rate / 2.0f), 0.0f, 1.0f);
        float a = decay * tilt * slope * lift;
        if (diffusion > 0.0f)
            a *= 1.0f + (2.0f * random.nextFloat() - 1.0f) * diffusion * m * 0.3f;
        // Fades linearly from full level at 0.35 of the rate to nothing at 0.45, half at 0.40.
        // Without it, a partial that the stretch pushes past the cutoff would vanish abruptly
        // between frames.
        if (f > 0.35f * rate)
            a *= 1.0f - (f - 0.35f * rate) / (0.1f * rate);
        if (a < 0.00005f)
            continue;

        // A unit phasor turned by the per-sample increment, renormalised every 256 samples.
        const float start = fractionalPart (livePhases[p]);
        const float increment = f / rateDivisor;
        const double step = (double)kTwoPi * (double)increment;
        const double stepSin = std::sin (step);
        const double stepCos = std::cos (step);
        double s = std::sin ((double)kTwoPi * (double)start);
        double c = std::cos ((double)kTwoPi * (double)start);
        for (int t = 0; t < n; ++t)
        {
            out[t] += a * (float)s;
            // Angle addition turns the phasor by one step. The new sine is held in nextS because
            // the cosine line still needs the old one.
            const double nextS = s * stepCos + c * stepSin;
            c = c * stepCos - s * stepSin;
            s = nextS;
            if ((t & 255) == 0)
            {
                const double length = std::sqrt (s * s + c * c);
                if (length > 0.000000001)
                {
                    s /= length;
                    c /= length;
                }
            }
        }
        // Stores where the next frame has to start. At 220 Hz, 44100 Hz and 2048 samples the
        // partial advances 10.217 cycles, so 0.217 is carried on from a start of 0.
        livePhases[p] = fractionalPart (start + increment * (float)n);
    }

    // Partials rarely complete whole cycles within a frame, which leaves an offset. It is removed
    // before the peak is measured, so the limiter sees the final waveform.
    double sum = 0.0;
    for (int t = 0; t < n; ++t)
        sum += out[t];
    const auto mean = (float)(sum / (double)n);
    for (int t = 0; t < n; ++t)
        out[t] -= mean;

    limitFramePeak (out, n, values[kNormMode]);
}

// Expects generateFrame to hold the mutex and to have set frameLength. The copy of livePhases is
// taken after any lattice rebuild, so that its size matches the lattice when it is put back at the
// end.
void SpectralLatticeResonator::fillCache()
{
    cache.assign ((size_t)kCachedFrames * (size_t)frameLength, 0.0f);
    if (latticeDirty)
        rebuildLattice();

    // Frame 0 starts from the base phases; every later frame continues the one before.
    const auto saved = livePhases;
    livePhases = basePhases;
    scratch.setSize (1, frameLength, false, false, true);
    for (int t = 0; t < kCachedFrames; ++t)
    {
        // Dividing by 63 puts frame 0 exactly at morph 0 and frame 63 exactly at morph 1.
        generateFrameUncached ((float)t / (float)(kCachedFrames - 1), scratch);
        std::copy_n (scratch.getReadPointer (0), frameLength, cache.begin() + (std::ptrdiff_t)t * frameLength);
    }
    livePhases = saved;
    cacheDirty = false;
}

void SpectralLatticeResonator::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    // Everything the cache is built from, its length too, changes under the lock only: two
    // threads may render from one instance, each at its own frame length.
    const std::lock_guard<std::mutex> lock (cacheMutex);
    // A new length makes the cache stale as a whole, so all 64 frames are rendered again before
    // this call returns.
    if (!ready || n != frameLength)
        initialiseFor (n);

    if (cacheDirty || cache.size() != (size_t)kCachedFrames * (size_t)frameLength)
        fillCache();

    buffer.clear();
    if (n <= 0 || buffer.getNumChannels() < 1)
        return;

    // Morph 0.5 gives p = 31.5, an equal blend of frames 31 and 32. Morph 1 gives p = 63, where
    // the limit on next keeps the second pointer inside the cache.
    const float p = Bounded::clamp (morph, 0.0f, 1.0f) * (float)(kCachedFrames - 1);
    const int first = (int)p;
    const float frac = p - (float)first;
    const int next = std::min (first + 1, kCachedFrames - 1);

    const float* a = cache.data() + (size_t)first * (size_t)frameLength;
    const float* b = cache.data() + (size_t)next * (size_t)frameLength;
    float* out = buffer.getWritePointer (0);
    if (frac <= 0.0001f)
        std::copy_n (a, n, out);
    else if (frac >= 0.9999f)
        std::copy_n (b, n, out);
    else
        for (int t = 0; t < n; ++t)
            out[t] = (1.0f - frac) * a[t] + frac * b[t];
}

juce::String SpectralLatticeResonator::getRecipeName() const
{
    return "Spectral Lattice Resonator";
}

// An amount that is not finite counts as 0: no value moves and the type cannot step, yet the cache
// is still rendered again.
void SpectralLatticeResonator::mutate (float amount)
{
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    const auto walk = [&] (int id, float scale)
    {
        const float u = random.nextFloat();
        // The offset is spread evenly over plus or minus scale x amount, so Density moves by up to
        // 2 at amount 1.
        values[(size_t)id] =
            clampToParameter (kParameters[id], values[(size_t)id] + (2.0f * u - 1.0f) * scale * amount);
    };

    walk (kDensity, 2.0f);
    walk (kSpectralTilt, 0.3f);
    walk (kStretch, 0.2f);
    walk (kRotation, 0.2f);
    walk (kDiffusion, 0.3f);
    walk (kDecaySlope, 0.2f);
    walk (kPhaseRandom, 0.2f);

    if (0.4f * amount > random.nextFloat())
    {
        const auto type = (float)latticeTypeOf (values[kLatticeType]);
        // At the ends of the range the clamp can undo the step: from type 0, a step down stays at
        // 0.
        values[kLatticeType] =
            clampToParameter (kParameters[kLatticeType], random.nextBool() ? type + 1.0f : type - 1.0f);
    }

    latticeDirty = true;
    cacheDirty = true;
}

std::vector<ParameterInfo> SpectralLatticeResonator::getParameterInfo() const
{
    return describeIdParameters (kParameters);
}

void SpectralLatticeResonator::setParameter (int id, float value)
{
    if (!std::isfinite (value))
        return;

    cacheDirty = true;
    if (id < 0 || id >= kParameterCount)
        return;

    // Type and density change the points, so the lattice is rebuilt at the next render. Phase
    // Random keeps the points and redraws the base phases at once. Other ids leave both alone and
    // rely on the stale cache.
    values[(size_t)id] = clampToParameter (kParameters[id], value);
    if (id == kLatticeType || id == kDensity)
        latticeDirty = true;
    else if (id == kPhaseRandom)
        rebuildPhases();
}

float SpectralLatticeResonator::getParameterValue (int id)
{
    // An unknown id reads as 0.
    return id >= 0 && id < kParameterCount ? values[(size_t)id] : 0.0f;
}

std::vector<ParameterSnapshot> SpectralLatticeResonator::getParameterSnapshots()
{
    return snapshotIdParameters (values);
}

std::unique_ptr<IGenerator> createSpectralLatticeResonator()
{
    return std::make_unique<SpectralLatticeResonator>();
}
} // namespace ORLUNE::Generators
