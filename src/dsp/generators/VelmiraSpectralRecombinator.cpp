/*
 * Renders sets of frames from one source frame, all through renderSetFromSourceFrame0, which goes
 * from spectrum to peaks and back to samples. generateFrame feeds it the virtual genome and keeps
 * the set in the instance until a parameter changes, while processMutation keeps its set in a
 * cache of the calling thread and finds it again by a key. Each caller first copies its source
 * into the thread's scratch buffers, so a render can rely on 2048 readable samples. Both ways of
 * serving pick the nearest frame and never interpolate.
 */
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include "core/Lowbias32.h"
#include "dsp/generators/BoundedConversions.h"
#include "dsp/generators/PhaseWrap.h"
#include "dsp/generators/IdParameterTable.h"
#include "dsp/generators/SpectralModalForge.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <span>

namespace ORLUNE::Generators
{
namespace
{
constexpr int N = VelmiraSpectralRecombinator::kFrameSize;
constexpr int kHalf = N / 2;
constexpr int kPreviewFrames = 64;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kOutputPeak = 0.988f;
// A frame is levelled to an RMS of 1 unless it is this far below the set's loudest frame:
// only a silent set, or float noise beside a sounding frame, is left as it is.
constexpr float kLevelledFrameFloor = 0.0000001f;
// Stands in when the blended spectrum yields no peak, so that the later steps have at least one to
// work on. Its phase, width and decay are overwritten by the render.
constexpr Orlune::ModalPeak kFallbackPeak{3, 1.0f, 2.0f, 0.0f, 0.999f};

// The rows follow ParameterId from 0, and the last number of each equals the initial entry of the
// values array in the class.
constexpr IdParameter kParameters[VelmiraSpectralRecombinator::kParameterCount] = {
    {"Gene Shift", 0.0f, 1.0f, 0.5f}, {"Hybrid Blend", 0.0f, 1.0f, 0.3f}, {"Body Stiffness", 0.0f, 1.0f, 0.5f},
    {"Proc Shape", 0.0f, 1.0f, 0.0f}, {"Instability", 0.0f, 1.0f, 0.0f},
};

// One FFT and analysis window for the whole process, only read after construction.
struct SharedFFT
{
    SharedFFT()
    {
        // A Hann window of mean 1, computed and summed in double precision.
        std::array<double, N> w{};
        double sum = 0.0;
        for (int n = 0; n < N; ++n)
        {
            w[(size_t)n] = 0.5 - 0.5 * std::cos (2.0 * 3.14159265358979323846 * (double)n / (double)(N - 1));
            sum += w[(size_t)n];
        }
        // The raw window sums to 1023.5, so the factor is about 2.001 and the centre of the window
        // reaches roughly 2.
        for (int n = 0; n < N; ++n)
            window[(size_t)n] = (float)(w[(size_t)n] * (double)N / sum);
    }

    // The order is a power of two: 2^11 = 2048, which has to agree with N.
    juce::dsp::FFT fft{11};
    std::array<float, N> window{};
};

const SharedFFT& getSharedFFT()
{
    // A function-local static is built once even when several threads arrive together, and it is
    // handed out as const, so rendering needs no lock.
    static const SharedFFT shared;
    return shared;
}

// Working buffers of one thread; they keep their capacity between renders.
struct Scratch
{
    std::vector<float> fftBuffer;
    std::vector<float> sourceFrame;
    std::vector<std::complex<float>> source, stretched, synthetic, blended;
    std::vector<float> magnitudes;
    juce::Array<int> candidates;
    std::vector<Orlune::ModalPeak> peaks, working;
    std::vector<float> sourcePhases;
    std::vector<std::complex<float>> spectrum;
    std::vector<float> frame;
    std::vector<float> frameRms;
};

Scratch& scratchOfThisThread()
{
    // Everything on a thread shares this one object. The render reads its input from sourceFrame
    // while it fills the other buffers, so it must not write to sourceFrame itself.
    thread_local Scratch scratch;
    return scratch;
}

struct PreviewCache
{
    // A fresh cache has a length of 0 and no frames, so it can't pass for a hit even if a computed
    // key happens to be 0.
    uint64_t key = 0;
    int frameLength = 0;
    int frameCount = 0;
    std::vector<float> frames;
};

// Counted at the start of a render, so one that is aborted counts too.
thread_local int64_t setsRendered = 0;

// The unit value of a hash: its high 24 bits over 2^24, in [0, 1).
float unitHash (uint32_t x) noexcept
{
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216. Converting all
    // 32 bits could round up to 1.
    return (float)(ORLUNE::lowbias32 (x) >> 8) / 16777216.0f;
}

// lowbias32 without its first xor-shift.
uint32_t lowbias32WithoutFirstStep (uint32_t x) noexcept
{
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

float unitClamp (float v) noexcept
{
    return Bounded::clamp (v, 0.0f, 1.0f);
}

// Copies at most 2048 samples of channel 0 into a zeroed frame; no channel or no samples
// leave it silent.
void copySourceFrame (const juce::AudioBuffer<float>& source, std::vector<float>& frame)
{
    frame.assign ((size_t)N, 0.0f);
    if (source.getNumChannels() < 1)
        return;
    const int count = std::min (source.getNumSamples(), N);
    if (count > 0)
        std::copy_n (source.getReadPointer (0), count, frame.begin());
}

void makeOneFrameBuffer (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumSamples() != N || buffer.getNumChannels() < 1)
        buffer.setSize (1, N);
}

// The whole set from one source frame; see processMutationSet.
void renderSetFromSourceFrame0 (const float* x, int frameCount, std::vector<float>& out, uint32_t seed, float gs,
                                float hb, float bs, float ps, float inst, const std::atomic<bool>* abort)
{
    auto& s = scratchOfThisThread();
    const auto& shared = getSharedFFT();
    ++setsRendered;

    // Gene shift 0, 0.5 and 1 give a stretch of 0.25, 1 and 4. Since bins read from i x stretch, a
    // stretch of 4 moves content at source bin 8 down to bin 2.
    const float stretch = std::exp2 ((2.0f * unitClamp (gs) - 1.0f) * 2.0f);

    // JUCE's real transform works in place and needs room for twice the frame size. A sample that
    // is not finite counts as 0, since a single NaN would otherwise spread to every bin.
    s.fftBuffer.assign ((size_t)N * 2, 0.0f);
    for (int i = 0; i < N; ++i)
        s.fftBuffer[(size_t)i] = (std::isfinite (x[i]) ? x[i] : 0.0f) * shared.window[(size_t)i];
    shared.fft.performRealOnlyForwardTransform (s.fftBuffer.data(), false);
    bs = unitClamp (bs);
    inst = unitClamp (inst);
    hb = unitClamp (hb);

    s.source.resize (kHalf + 1);
    // The transform leaves interleaved real and imaginary parts; bins 0 to 1024 describe a real
    // signal completely.
    for (int i = 0; i <= kHalf; ++i)
        s.source[(size_t)i] = {s.fftBuffer[(size_t)(2 * i)], s.fftBuffer[(size_t)(2 * i + 1)]};

    // Gene shift: bin i takes the source at i x stretch.
    s.stretched.resize (kHalf + 1);
    for (int i = 0; i <= kHalf; ++i)
    {
        const float q = (float)i * stretch;
        if (q <= 0.0f)
            s.stretched[(size_t)i] = s.source[0];
        else if (q >= (float)kHalf)
            s.stretched[(size_t)i] = {};
        else
        {
            // At a stretch of 0.25, bin 6 reads q = 1.5, the midpoint of source bins 1 and 2. The
            // branch above ensures that k + 1 is at most kHalf; positions beyond the spectrum were
            // set to zero there.
            const auto k = (size_t)q;
            const float t = q - (float)k;
            const auto a = s.source[k];
            const auto b = s.source[k + 1];
            s.stretched[(size_t)i] = {a.real() + (b.real() - a.real()) * t, a.imag() + (b.imag() - a.imag()) * t};
        }
    }

    // A synthetic harmonic spectrum whose phases come from the seed.
    const float evenGain = ps < 0.0f ? 1.0f : 1.0f - std::min (1.0f, ps);
    s.synthetic.resize (kHalf + 1);
    s.synthetic[0] = {};
    for (int i = 1; i <= kHalf; ++i)
    {
        // Body stiffness flattens the slope: the exponent falls from 2.2 to 0.9, so bin 2 rises
        // from 0.22 to 0.54 of bin 1.
        float a = 1.0f / std::pow ((float)i, 2.2f - 1.3f * bs);
        if (i % 2 == 0)
            a *= evenGain;
        // The phase depends on nothing but the seed and the bin number, so the same seed gives the
        // same synthetic spectrum on any thread.
        const float phi =
            kTwoPi * unitHash (seed ^ lowbias32WithoutFirstStep ((uint32_t)i ^ 0x33bdf3b0u) ^ 0xa53a9b7bu);
        s.synthetic[(size_t)i] = {a * std::cos (phi), a * std::sin (phi)};
    }

    s.blended.resize (kHalf + 1);
    for (int i = 0; i <= kHalf; ++i)
    {
        const auto a = s.stretched[(size_t)i];
        const auto b = s.synthetic[(size_t)i];
        s.blended[(size_t)i] = {a.real() * (1.0f - hb) + b.real() * hb, a.imag() * (1.0f - hb) + b.imag() * hb};
    }
    // DC is dropped, and the Nyquist bin of a real signal has no imaginary part.
    s.blended[0] = {};
    s.blended[kHalf] = {s.blended[kHalf].real(), 0.0f};

    // Bin 0 keeps a magnitude of 0. The rest are scaled so that the largest is 1 before peaks are
    // picked; an all-zero spectrum skips the division.
    s.magnitudes.assign (kHalf, 0.0f);
    float largest = 0.0f;
    for (int i = 1; i < kHalf; ++i)
    {
        s.magnitudes[(size_t)i] = std::hypot (s.blended[(size_t)i].real(), s.blended[(size_t)i].imag());
        largest = std::max (largest, s.magnitudes[(size_t)i]);
    }
    if (largest > 0.0f)
        for (auto& m : s.magnitudes)
            m /= largest;

    Orlune::SpectralModalForgeConfig config;
    // At least one frame, because the search for the loudest frame below dereferences its result
    // and needs a non-empty list.
    config.frameCount = std::max (1, frameCount);
    config.frameSize = N;
    config.fftOrder = 11;
    // Body stiffness 0, 0.5 and 1 allow 31, 48 and 65 peaks.
    config.maxPeaks = Bounded::roundHalfAway ((0.7f * bs + 0.65f) * 48.0f, 12, 96);
    config.mergeRadius = 3;
    config.outputPeak = kOutputPeak;
    config.dcBlockCoeff = 0.995f;
    config.enabled = true;
    config.keepFrameLevels = 0;

    // The candidate list may be twice as long as the peak limit, 96 entries at a body stiffness of
    // 0.5, which leaves the next step a surplus to choose from. The 3 passed there matches
    // config.mergeRadius.
    Orlune::detail::findCandidatePeaks (s.magnitudes.data(), kHalf, 2 * config.maxPeaks, s.candidates);
    Orlune::detail::buildModalPeaksFromCandidates (s.magnitudes.data(), s.candidates, 3, config.maxPeaks, s.peaks);
    if (s.peaks.empty())
        s.peaks.push_back (kFallbackPeak);

    // Each peak starts from the phase of the blended spectrum at its bin.
    s.sourcePhases.resize (s.peaks.size());
    for (size_t j = 0; j < s.peaks.size(); ++j)
    {
        const auto b = (size_t)std::clamp (s.peaks[j].bin, 0, kHalf);
        // Read before the archetype step, because the phase blend below needs both this phase and
        // the one that step leaves behind.
        s.sourcePhases[j] = std::atan2 (s.blended[b].imag(), s.blended[b].real());
        s.peaks[j].phase = s.sourcePhases[j];
        // Stiffer bodies get narrower peaks: the width goes from 3.2 down to 1.4.
        s.peaks[j].width = 3.2f - 1.8f * bs;
    }

    const float stiffness = std::max (0.0f, bs);
    // The numbers are selectors for applyHarmonicArchetype and do not rise with stiffness: 0.5
    // selects 4, 0.7 selects 3 and 0.9 selects 0. A value on a boundary belongs to the upper
    // range, so exactly 0.2 selects 2.
    const int archetype = stiffness < 0.2f    ? 1
                          : stiffness < 0.45f ? 2
                          : stiffness < 0.65f ? 4
                          : stiffness < 0.85f ? 3
                                              : 0;
    // Seeded from the set's seed alone, which keeps the archetype step repeatable.
    juce::Random random ((juce::int64) (uint64_t)(seed ^ 0xb16b00b5u));
    Orlune::detail::applyHarmonicArchetype (s.peaks, random, N, archetype);

    // Phase memory: the archetype sorted the list by bin first, so the source phase at position j
    // belongs to the peak that held j before the sort.
    const float memory = std::clamp (0.2f * bs + 0.55f * hb + 0.1f, 0.0f, 0.85f);
    for (size_t j = 0; j < s.peaks.size(); ++j)
    {
        const float p = s.sourcePhases[j];
        // A memory of 0 would keep the source phase, and larger values move towards the
        // archetype's. The difference is wrapped before it is scaled: from 3.0 to -3.0 it is
        // 0.283, not -6, so a memory of 0.365 gives 3.103.
        s.peaks[j].phase = wrapPhase (p + wrapPhase (s.peaks[j].phase - p) * memory);
    }

    // Higher bins fade faster. At a body stiffness of 0.5 the base is 0.9495, and bin 512 has the
    // exponent 1.4, which makes its decay 0.930. This uses the final bins, so it has to follow the
    // archetype step.
    const float base = 0.9f + 0.099f * bs;
    for (auto& peak : s.peaks)
        peak.decay = std::pow (base, 1.0f + 0.8f * (float)peak.bin / (float)kHalf);

    const int frames = config.frameCount;
    out.assign ((size_t)frames * (size_t)N, 0.0f);
    s.spectrum.resize ((size_t)N);
    s.frame.resize ((size_t)N);
    s.frameRms.assign ((size_t)frames, 0.0f);
    for (int t = 0; t < frames; ++t)
    {
        // An aborted set keeps its full size, but its finished frames have not been levelled and
        // the rest are zeros, so it is not ready for playback. Relaxed order is enough because the
        // flag publishes no other data.
        if (abort != nullptr && abort->load (std::memory_order_relaxed))
            return;

        const auto* render = &s.peaks;
        if (inst > 0.0001f)
        {
            // Jitter recomputed from the unjittered peaks for every frame.
            s.working = s.peaks;
            const auto frameIndex = (uint32_t)t;
            for (size_t k = 0; k < s.working.size(); ++k)
            {
                auto& peak = s.working[k];
                const auto v = (uint32_t)peak.bin;
                const auto index = (uint32_t)k;
                // The draws are hashes of seed, frame, bin and position instead of a running
                // generator, so a frame's jitter does not depend on which frames were rendered
                // before it. Each draw has its own constant to keep the three apart.
                const float u1 = unitHash (seed ^ ORLUNE::lowbias32 (frameIndex ^ ORLUNE::lowbias32 (v)) ^ 0x13579bdfu);
                const float u2 =
                    unitHash (seed ^ ORLUNE::lowbias32 (v ^ ORLUNE::lowbias32 (frameIndex ^ index)) ^ 0x2468ace0u);
                const float u3 =
                    unitHash (seed ^ ORLUNE::lowbias32 (frameIndex ^ ORLUNE::lowbias32 (index)) ^ 0x9e3779b9u);
                // At full instability the amplitude varies by up to 4 percent, the phase by 0.6
                // radians and the width by half. With an instability of 0.5 and u1 = 0.75 the
                // amplitude is multiplied by 1.01.
                peak.amplitude *= 1.0f + (2.0f * u1 - 1.0f) * 0.04f * inst;
                peak.phase = wrapPhase (peak.phase + (2.0f * u2 - 1.0f) * 0.6f * inst);
                peak.width = std::clamp (peak.width * (1.0f + (2.0f * u3 - 1.0f) * 0.5f * inst), 0.75f, 6.0f);
            }
            render = &s.working;
        }

        Orlune::detail::renderFrameFromPeaks (*render, t, config, s.spectrum, s.frame);

        double sum = 0.0;
        for (const float v : s.frame)
            sum += (double)v * (double)v;
        s.frameRms[(size_t)t] = (float)std::sqrt (sum / (double)N);

        std::copy (s.frame.begin(), s.frame.end(), out.begin() + (std::ptrdiff_t)t * N);
    }

    // The frames decay from one to the next, the later ones far below any fixed level, so the
    // floor is relative to the loudest frame.
    const float loudest = *std::max_element (s.frameRms.begin(), s.frameRms.end());
    // A second pass is needed because the loudest frame is known only once all are rendered. The
    // strict comparison also keeps a silent set from being divided by zero, as 0 is not greater
    // than 0.
    for (int t = 0; t < frames; ++t)
    {
        const float rms = s.frameRms[(size_t)t];
        if (rms > kLevelledFrameFloor * loudest)
            for (auto& v : std::span (out).subspan ((size_t)t * N, (size_t)N))
                v /= rms;
    }

    float peak = 0.0f;
    for (auto& v : out)
    {
        // Replaced before the peak is measured, since one infinite sample would make the gain 0
        // and silence the set.
        if (!std::isfinite (v))
            v = 0.0f;
        peak = std::max (peak, std::abs (v));
    }
    if (peak > 0.0f)
    {
        // One gain for the whole set, so the levelled frames stay equally loud relative to each
        // other.
        const float gain = kOutputPeak / peak;
        for (auto& v : out)
            v *= gain;
    }
}
} // namespace

VelmiraSpectralRecombinator::VelmiraSpectralRecombinator()
{
    genome.setSize (1, N);
    generateVirtualGenome (genome, 0.0f);
}

void VelmiraSpectralRecombinator::generateVirtualGenome (juce::AudioBuffer<float>& buffer, float shape)
{
    makeOneFrameBuffer (buffer);

    auto& s = scratchOfThisThread();
    const float evenGain = shape < 0.0f ? 1.0f : 1.0f - std::min (1.0f, shape);
    s.fftBuffer.assign ((size_t)N * 2, 0.0f);
    // Only real parts are written, so each harmonic is a cosine with its crest at sample 0. With a
    // shape of 0.25, harmonic 2 gets 0.75 / 2 = 0.375.
    for (int n = 1; n < kHalf; ++n)
        s.fftBuffer[(size_t)(2 * n)] = (n % 2 == 1 ? 1.0f : evenGain) / (float)n;
    getSharedFFT().fft.performRealOnlyInverseTransform (s.fftBuffer.data());

    float* out = buffer.getWritePointer (0);
    std::copy_n (s.fftBuffer.begin(), N, out);

    // Bin 0 is already empty, so this takes out just the offset left by rounding. The peak is
    // measured afterwards, on the samples that are scaled.
    float sum = 0.0f;
    for (int i = 0; i < N; ++i)
        sum += out[i];
    const float mean = sum * (1.0f / (float)N);
    float peak = 0.0f;
    for (int i = 0; i < N; ++i)
    {
        out[i] -= mean;
        peak = std::max (peak, std::abs (out[i]));
    }
    if (peak > 0.0f)
    {
        const float gain = kOutputPeak / peak;
        for (int i = 0; i < N; ++i)
            out[i] *= gain;
    }
}

void VelmiraSpectralRecombinator::processMutationSet (const juce::AudioBuffer<float>& source, std::vector<float>& out,
                                                      int frames, float geneShift, float hybridBlend,
                                                      float bodyStiffness, float procShape, float instability,
                                                      uint32_t setSeed, const std::atomic<bool>* abort)
{
    auto& s = scratchOfThisThread();
    copySourceFrame (source, s.sourceFrame);
    renderSetFromSourceFrame0 (s.sourceFrame.data(), frames, out, setSeed, geneShift, hybridBlend, bodyStiffness,
                               procShape, instability, abort);
}

void VelmiraSpectralRecombinator::processMutation (const juce::AudioBuffer<float>& source,
                                                   juce::AudioBuffer<float>& destination, float geneShift,
                                                   float hybridBlend, float bodyStiffness, float procShape,
                                                   float instability, float morph, uint32_t setSeed)
{
    thread_local PreviewCache cache;

    // Fingerprint of 64 samples spread over the source; no channel or no samples read as 2048 zeros.
    const bool silent = source.getNumChannels() < 1 || source.getNumSamples() < 1;
    const int n = silent ? N : source.getNumSamples();
    const float* x = silent ? nullptr : source.getReadPointer (0);
    // Hashes the exact bits of a sample, and repeats the last sample when the source is shorter
    // than 64.
    const auto bitsAt = [x, n] (int i) { return x == nullptr ? 0u : std::bit_cast<uint32_t> (x[std::min (i, n - 1)]); };
    // For 2048 samples the step is 32, and the positions run 0, 32, 64 and so on to 2016.
    const int step = std::max (1, n / 64);
    // The FNV-1a constants, applied to whole 32-bit words rather than bytes.
    uint32_t h = 2166136261u;
    for (int r = 0; r < 32; ++r)
    {
        const int i = 2 * r * step;
        h = (h ^ bitsAt (i)) * 16777619u;
        h = (h ^ bitsAt (i + step)) * 16777619u;
    }

    // Values are compared in steps of 1/65535, so differences too small to change the rounded step
    // reuse the cached set; 0.5 becomes 32768.
    const auto quantised = [] (float v)
    { return (uint32_t)Bounded::roundHalfAway (unitClamp (v) * 65535.0f, 0, 65535); };
    // The different shifts keep equal settings from cancelling in the XOR and make it matter which
    // parameter holds which value.
    const uint32_t w = quantised (geneShift) ^ (quantised (hybridBlend) << 1) ^ (quantised (bodyStiffness) << 2) ^
                       (quantised (procShape) << 3) ^ (quantised (instability) << 4) ^ (setSeed * 0x9e3779b9u);
    // The upper half identifies the settings and seed, the lower half the source.
    const uint64_t key = ((uint64_t)ORLUNE::lowbias32 (w) << 32) | (uint64_t)h;

    if (cache.key != key || cache.frameLength != N || cache.frameCount != kPreviewFrames ||
        cache.frames.size() != (size_t)kPreviewFrames * (size_t)N)
    {
        cache.key = key;
        cache.frameLength = N;
        cache.frameCount = kPreviewFrames;
        auto& s = scratchOfThisThread();
        copySourceFrame (source, s.sourceFrame);
        // No abort flag is passed, so the cache receives a fully levelled set.
        renderSetFromSourceFrame0 (s.sourceFrame.data(), kPreviewFrames, cache.frames, setSeed, geneShift, hybridBlend,
                                   bodyStiffness, procShape, instability, nullptr);
    }

    // Resized only after the source has been read, so one buffer may serve as both source and
    // destination.
    makeOneFrameBuffer (destination);
    // Morph 0.5 gives 31.5, which rounds away from zero to frame 32.
    const int index = Bounded::roundHalfAway (63.0f * unitClamp (morph), 0, kPreviewFrames - 1);
    destination.copyFrom (0, 0, cache.frames.data() + (size_t)index * N, N);
}

int64_t VelmiraSpectralRecombinator::getSetsRenderedOnThisThread() noexcept
{
    return setsRendered;
}

void VelmiraSpectralRecombinator::generateFrame (float morph, juce::AudioBuffer<float>& buffer)
{
    makeOneFrameBuffer (buffer);
    if (dirty || frameSet.empty())
    {
        // Proc Shape acts twice: here on the even harmonics of the genome, and again in the render
        // on those of the synthetic spectrum.
        generateVirtualGenome (genome, values[kProcShape]);
        processMutationSet (genome, frameSet, frameCount, values[kGeneShift], values[kHybridBlend],
                            values[kBodyStiffness], values[kProcShape], values[kInstability], seed);
        // Cleared after the render, so an exception on the way leaves the set marked for another
        // attempt.
        dirty = false;
    }

    const int index = Bounded::roundHalfAway ((float)(frameCount - 1) * unitClamp (morph), 0, frameCount - 1);
    buffer.copyFrom (0, 0, frameSet.data() + (size_t)index * N, N);
}

juce::String VelmiraSpectralRecombinator::getRecipeName() const
{
    return "Velmira Engine";
}

void VelmiraSpectralRecombinator::mutate (float amount)
{
    // An amount of 0 leaves values within 0 .. 1 where they are, but the set is still rendered
    // anew.
    if (!std::isfinite (amount))
        amount = 0.0f;

    juce::Random random;
    random.setSeedRandomly();
    const float u1 = random.nextFloat();
    const float u2 = random.nextFloat();
    const float u3 = random.nextFloat();
    const float u4 = random.nextFloat();
    const float u5 = random.nextFloat();
    // The draw is mapped to -1 .. 1 and scaled per parameter. With an amount of 1, a blend of 0.3
    // and u1 = 0.75 gives 0.3 + 0.5 x 0.3 = 0.45. The amount itself has no limit; the clamp bounds
    // the result.
    values[kHybridBlend] = unitClamp (values[kHybridBlend] + (2.0f * u1 - 1.0f) * 0.3f * amount);
    values[kBodyStiffness] = unitClamp (values[kBodyStiffness] + (2.0f * u2 - 1.0f) * 0.2f * amount);
    values[kProcShape] = unitClamp (values[kProcShape] + (2.0f * u3 - 1.0f) * 0.5f * amount);
    values[kInstability] = unitClamp (values[kInstability] + (2.0f * u4 - 1.0f) * 0.4f * amount);
    values[kGeneShift] = unitClamp (values[kGeneShift] + (2.0f * u5 - 1.0f) * 0.15f * amount);
    dirty = true;
}

std::vector<ParameterInfo> VelmiraSpectralRecombinator::getParameterInfo() const
{
    return describeIdParameters (kParameters);
}

void VelmiraSpectralRecombinator::setParameter (int id, float value)
{
    if (!std::isfinite (value))
        return;
    if (id >= 0 && id < kParameterCount)
        values[(size_t)id] = value;
    dirty = true;
}

float VelmiraSpectralRecombinator::getParameterValue (int id)
{
    // An unknown id reads as 0 instead of indexing outside the array.
    return id >= 0 && id < kParameterCount ? values[(size_t)id] : 0.0f;
}

std::vector<ParameterSnapshot> VelmiraSpectralRecombinator::getParameterSnapshots()
{
    return snapshotIdParameters (values);
}

void VelmiraSpectralRecombinator::setParametersFromSnapshots (const std::vector<ParameterSnapshot>& snapshots)
{
    for (const auto& snapshot : snapshots)
        setParameter (snapshot.id, snapshot.value);
    // Covers an empty list and one whose values were all rejected, where setParameter marks
    // nothing.
    dirty = true;
}
} // namespace ORLUNE::Generators
