#include "dsp/generators/WavetableSet.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace
{
constexpr int kFftOrder = 11;
static_assert ((1 << kFftOrder) == WavetableSet::kFrameSize);

constexpr bool levelTableIsValid()
{
    for (int i = 0; i < WavetableSet::kNumMipLevels; ++i)
    {
        const auto size = WavetableSet::kFrameSizes[(size_t)i];
        if (size <= 0 || (size & (size - 1)) != 0 || WavetableSet::kFrameSize % size != 0)
            return false;
        if (WavetableSet::kHarmonicLevels[(size_t)i] > size / 2)
            return false;
    }
    return true;
}
static_assert (levelTableIsValid(), "every level frame size must be a power of two dividing 2048 "
                                    "and hold its harmonics below its own Nyquist");

constexpr float kPeakLimit = 1.25f;
constexpr float kMinFrequency = 1.1920929e-7f;
constexpr float kBlendBandWidth = 1.41421354f;

// No codec we read packs more than about 6.5k samples per channel into one byte of file
// (a FLAC frame of the largest block, 65535 samples, takes at least ten bytes; a Vorbis
// packet of at most 4096 new samples at least two), so a claim beyond this is a lie.
constexpr juce::int64 kMaxCompressedSamplesPerByte = 8192;

bool isUncompressedFormat (const juce::AudioFormatReader& reader)
{
    const auto format = reader.getFormatName();
    return format == juce::WavAudioFormat().getFormatName() || format == juce::AiffAudioFormat().getFormatName();
}

// True when the sample count the header claims fits the Part's 32-bit count and could
// be stored in a file of this size. Checked before any sample buffer is allocated.
bool claimedLengthFitsFile (const juce::AudioFormatReader& reader, juce::int64 fileSize)
{
    const auto length = reader.lengthInSamples;
    if (length < 0 || length > std::numeric_limits<int>::max() || fileSize <= 0)
        return false;

    if (isUncompressedFormat (reader))
    {
        const auto bitsPerFrame = (juce::int64)reader.numChannels * (juce::int64)reader.bitsPerSample;
        const auto bytesPerFrame = std::max<juce::int64> (1, (bitsPerFrame + 7) / 8);
        return length * bytesPerFrame <= fileSize;
    }

    return length <= fileSize * kMaxCompressedSamplesPerByte;
}

// Fractional part of the phase in [0, 1); NaN and infinities read as 0. Equal to
// phase - floor (phase) without the library call: floats of magnitude 2^23 or more are
// whole numbers, below that the truncation fits an int.
inline float wrapPhase (float phase) noexcept
{
    if (!(std::abs (phase) < 8388608.0f))
        return 0.0f;
    float whole = (float)(int)phase;
    if (whole > phase)
        whole -= 1.0f;
    const float wrapped = phase - whole;
    return wrapped < 1.0f ? wrapped : 0.0f;
}

// Position clamped to [0, 1]; NaN reads the first frame.
inline float clampPosition (float position) noexcept
{
    if (!(position > 0.0f))
        return 0.0f;
    return position > 1.0f ? 1.0f : position;
}

// One cycle value at integer index m plus fraction t; indices wrap with mask.
inline float readCycle (const float* frame, int mask, int m, float t, int interpolation) noexcept
{
    if (interpolation == 1)
    {
        const float ym1 = frame[(m - 1) & mask];
        const float y0 = frame[m & mask];
        const float y1 = frame[(m + 1) & mask];
        const float y2 = frame[(m + 2) & mask];
        return 0.5f * (2.0f * y0 + t * (y1 - ym1) + t * t * (2.0f * ym1 - 5.0f * y0 + 4.0f * y1 - y2) +
                       t * t * t * (-ym1 + 3.0f * y0 - 3.0f * y1 + y2));
    }

    const float y0 = frame[m & mask];
    const float y1 = frame[(m + 1) & mask];
    return y0 + t * (y1 - y0);
}

struct FramePair
{
    int first;
    int second;
    float fraction;
};

// Which two frames a position in [0, 1] crossfades, and by how much.
inline FramePair locateFrames (int frameCount, float position) noexcept
{
    const int last = frameCount - 1;
    const float exact = position * (float)last;
    const int first = std::min ((int)exact, last);
    return {first, std::min (first + 1, last), exact - (float)first};
}

// Reads two frames of frameSize samples (a power of two) at the phase and crossfades them.
inline float readFramePair (const float* a, const float* b, int frameSize, float phase, float fraction,
                            int interpolation) noexcept
{
    const float p = phase * (float)frameSize;
    const int m = (int)p;
    const float t = p - (float)m;
    const int mask = frameSize - 1;
    const float va = readCycle (a, mask, m, t, interpolation);
    const float vb = readCycle (b, mask, m, t, interpolation);
    const float v = va + fraction * (vb - va);
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

bool WavetableSet::loadFromFile (const juce::File& file, juce::String* failureReason)
{
    clearMipmaps();

    // Refusals before any audio is read leave the frames as they were.
    const auto refuse = [&] (const char* reason)
    {
        if (failureReason != nullptr)
            *failureReason = reason;
        return false;
    };
    const auto fail = [&] (const char* reason)
    {
        frames.clear();
        if (failureReason != nullptr)
            *failureReason = reason;
        return false;
    };

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        return refuse ("not a readable audio file");
    if (!claimedLengthFitsFile (*reader, file.getSize()))
        return refuse ("its header claims more audio than the file holds");

    const auto length = (int)reader->lengthInSamples;
    if (length < kFrameSize)
        return fail ("fewer than 2048 samples");

    std::vector<std::vector<float>> loaded;
    try
    {
        loaded.assign ((size_t)(length / kFrameSize), std::vector<float> ((size_t)kFrameSize));
    }
    catch (const std::bad_alloc&)
    {
        return fail ("not enough memory");
    }

    // Reading one channel into the frames skips every other channel of the file.
    for (size_t k = 0; k < loaded.size(); ++k)
    {
        float* destination = loaded[k].data();
        if (!reader->read (&destination, 1, (juce::int64)k * kFrameSize, kFrameSize))
            return fail ("reading its audio failed");
    }

    frames = std::move (loaded);
    name = file.getFileNameWithoutExtension().toStdString();
    sourceFile = file;
    rebuildMipmaps();
    return true;
}

bool WavetableSet::loadFromFloatVector (const std::vector<float>& samples, const std::string& setName)
{
    name = setName.empty() ? std::string ("Basic Shapes") : setName;
    sourceFile = juce::File();
    clearMipmaps();

    if (samples.size() < (size_t)kFrameSize)
    {
        frames.clear();
        return false;
    }

    const auto frameCount = samples.size() / (size_t)kFrameSize;
    try
    {
        std::vector<std::vector<float>> copied;
        copied.reserve (frameCount);
        for (size_t k = 0; k < frameCount; ++k)
        {
            const auto start = samples.begin() + (std::ptrdiff_t) (k * kFrameSize);
            copied.emplace_back (start, start + kFrameSize);
        }
        frames = std::move (copied);
    }
    catch (const std::bad_alloc&)
    {
        frames.clear();
        return false;
    }

    rebuildMipmaps();
    return true;
}

void WavetableSet::loadFromFloatVector (const std::vector<float>& samples, const char* setName)
{
    loadFromFloatVector (samples, std::string (setName != nullptr ? setName : ""));
}

void WavetableSet::clearMipmaps()
{
    mipmapsReady = false;
    mipLevels.clear();
}

void WavetableSet::rebuildMipmaps()
{
    clearMipmaps();
    if (frames.empty())
        return;

    for (const auto& frame : frames)
        if (frame.size() != (size_t)kFrameSize)
            return;

    const auto frameCount = frames.size();

    try
    {
        // One transform per level size: a level of m samples is the inverse transform of
        // size m of the kept bins, which equals every (2048 / m)-th sample of the full-size
        // inverse at a fraction of its cost.
        std::array<std::unique_ptr<juce::dsp::FFT>, kFftOrder + 1> transforms;
        const auto transformFor = [&transforms] (int size) -> juce::dsp::FFT&
        {
            const int order = juce::roundToInt (std::log2 ((double)size));
            auto& fft = transforms[(size_t)order];
            if (fft == nullptr)
                fft = std::make_unique<juce::dsp::FFT> (order);
            return *fft;
        };
        auto& fft = transformFor (kFrameSize);
        std::vector<float> spectrum ((size_t)kFrameSize * 2);
        std::vector<float> work ((size_t)kFrameSize * 2);

        std::vector<MipLevel> levels ((size_t)kNumMipLevels);
        for (size_t i = 0; i < levels.size(); ++i)
        {
            levels[i].harmonicLimit = kHarmonicLevels[i];
            levels[i].frameSize = kFrameSizes[i];
            levels[i].mask = kFrameSizes[i] - 1;
            levels[i].samples.assign (frameCount * (size_t)kFrameSizes[i], 0.0f);
        }

        for (size_t f = 0; f < frameCount; ++f)
        {
            // The forward transform is the same for every level, so it runs once per frame.
            std::fill (spectrum.begin(), spectrum.end(), 0.0f);
            float sum = 0.0f;
            for (int s = 0; s < kFrameSize; ++s)
            {
                const float v = frames[f][(size_t)s];
                spectrum[(size_t)s] = std::isfinite (v) ? v : 0.0f;
                sum += spectrum[(size_t)s];
            }
            const float mean = sum * (1.0f / (float)kFrameSize);
            for (int s = 0; s < kFrameSize; ++s)
                spectrum[(size_t)s] -= mean;

            fft.performRealOnlyForwardTransform (spectrum.data(), true);
            spectrum[0] = 0.0f;
            spectrum[1] = 0.0f;

            for (size_t i = 0; i < levels.size(); ++i)
            {
                auto& level = levels[i];
                const int size = level.frameSize;
                const auto keptBins = (size_t)std::min (level.harmonicLimit, size / 2) + 1;
                std::copy_n (spectrum.begin(), 2 * keptBins, work.begin());
                std::fill (work.begin() + (std::ptrdiff_t) (2 * keptBins), work.begin() + size + 2, 0.0f);

                if (size < kFrameSize)
                {
                    // The full transform counts a bin at half this size twice (it and its
                    // mirror); the smaller one sees it as its Nyquist bin, counted once.
                    if ((int)keptBins - 1 == size / 2)
                    {
                        work[(size_t)size] *= 2.0f;
                        work[(size_t)size + 1] = 0.0f;
                    }
                    // Same 1 / n normalisation as the full transform (a power of two: exact).
                    const float scale = (float)size / (float)kFrameSize;
                    for (size_t k = 0; k < 2 * keptBins; ++k)
                        work[k] *= scale;
                }

                transformFor (size).performRealOnlyInverseTransform (work.data());

                float peak = 0.0f;
                for (int s = 0; s < size; ++s)
                {
                    float& v = work[(size_t)s];
                    if (!std::isfinite (v))
                        v = 0.0f;
                    peak = std::max (peak, std::abs (v));
                }
                const float gain = peak > kPeakLimit ? kPeakLimit / peak : 1.0f;

                float* out = level.samples.data() + f * (size_t)size;
                for (int s = 0; s < size; ++s)
                {
                    const float v = work[(size_t)s] * gain;
                    out[s] = std::isfinite (v) ? std::clamp (v, -kPeakLimit, kPeakLimit) : 0.0f;
                }
            }
        }

        mipLevels = std::move (levels);
        mipmapsReady = !mipLevels.empty();
    }
    catch (const std::bad_alloc&)
    {
        clearMipmaps();
    }
}

bool WavetableSet::isMipLevelUsable (const MipLevel& level, int frameCount) noexcept
{
    return level.frameSize > 0 && level.mask == level.frameSize - 1 && (level.frameSize & level.mask) == 0 &&
           frameCount > 0 && level.samples.size() == (size_t)level.frameSize * (size_t)frameCount;
}

namespace
{
// Reads one usable level at a wrapped phase and located frames.
inline float readLevel (const WavetableSet::MipLevel& level, const FramePair& pair, float phase,
                        int interpolation) noexcept
{
    const float* data = level.samples.data();
    return readFramePair (data + (size_t)pair.first * (size_t)level.frameSize,
                          data + (size_t)pair.second * (size_t)level.frameSize, level.frameSize, phase, pair.fraction,
                          interpolation);
}
} // namespace

float WavetableSet::sampleFromMipLevel (const MipLevel& level, int frameCount, float phase, float position,
                                        int interpolation) noexcept
{
    if (!isMipLevelUsable (level, frameCount))
        return 0.0f;
    return readLevel (level, locateFrames (frameCount, clampPosition (position)), wrapPhase (phase), interpolation);
}

float WavetableSet::getSample (float phase, float position, float frequency, float sampleRate,
                               int interpolation) const noexcept
{
    const int frameCount = (int)frames.size();
    if (frameCount == 0)
        return 0.0f;

    phase = wrapPhase (phase);
    const auto pair = locateFrames (frameCount, clampPosition (position));

    const bool bandLimited = mipmapsReady && !mipLevels.empty() && std::isfinite (frequency) &&
                             std::isfinite (sampleRate) && std::abs (frequency) > kMinFrequency && sampleRate > 0.0f;
    if (bandLimited)
    {
        // How many harmonics fit below half the sample rate.
        const float fitting = std::max (1.0f, 0.5f * sampleRate / std::abs (frequency));
        const int lastLevel = (int)mipLevels.size() - 1;
        int chosen = lastLevel;
        for (int i = 0; i < lastLevel; ++i)
        {
            if ((float)mipLevels[(size_t)i].harmonicLimit <= fitting)
            {
                chosen = i;
                break;
            }
        }

        const auto& richer = mipLevels[(size_t)chosen];
        if (isMipLevelUsable (richer, frameCount))
        {
            const int poorerIndex = std::min (chosen + 1, lastLevel);
            const auto& poorer = mipLevels[(size_t)poorerIndex];
            if (poorerIndex == chosen || !isMipLevelUsable (poorer, frameCount))
                return readLevel (richer, pair, phase, interpolation);

            // A level is read alone once sqrt(2) times its limit fits; below that it fades
            // into the next poorer level, which replaces it when the limit fits exactly.
            const float lower = std::max (1.0f, (float)richer.harmonicLimit);
            if (lower >= fitting)
                return readLevel (poorer, pair, phase, interpolation);

            const float upper = kBlendBandWidth * lower;
            if (fitting >= upper)
                return readLevel (richer, pair, phase, interpolation);

            const float x = std::clamp ((fitting - lower) / (upper - lower), 0.0f, 1.0f);
            const float a = readLevel (poorer, pair, phase, interpolation);
            const float b = readLevel (richer, pair, phase, interpolation);
            const float v = a + (b - a) * x;
            return std::isfinite (v) ? v : 0.0f;
        }
    }

    // No usable levels: read the frames as they are.
    const auto& a = frames[(size_t)pair.first];
    const auto& b = frames[(size_t)pair.second];
    if (a.size() != (size_t)kFrameSize || b.size() != (size_t)kFrameSize)
        return 0.0f;
    return readFramePair (a.data(), b.data(), kFrameSize, phase, pair.fraction, interpolation);
}
