#include "dsp/generators/WavetableSet.h"

#include "core/SampleGuard.h"
#include "dsp/generators/ClaimedAudioLength.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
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

// The most a table read from a compressed file may hold: 4096 frames. A compressed file's
// size bounds its length only loosely (a few hundred kilobytes of FLAC may hold billions of
// silent samples), so its length is checked by decoding, which this bounds.
constexpr juce::int64 kMaxCompressedTableSamples = 4096 * (juce::int64)WavetableSet::kFrameSize;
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
    const auto lying = "its header claims more audio than the file holds";
    if (!ClaimedAudioLength::fitsFileSize (*reader, file.getSize()))
        return refuse (lying);
    if (!ClaimedAudioLength::isUncompressed (*reader) && reader->lengthInSamples > kMaxCompressedTableSamples)
        return refuse ("it holds more than 4096 frames");
    if (!ClaimedAudioLength::isBackedByData (*reader, file))
        return refuse (lying);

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

    // Reading one channel into the frames skips every other channel of the file. A damaged
    // float file can hold any value: the frames every reader of the set sees hold none that is
    // not finite or that is huge (the loaders' guard, which leaves a sane file as it is).
    for (size_t k = 0; k < loaded.size(); ++k)
    {
        float* destination = loaded[k].data();
        if (!reader->read (&destination, 1, (juce::int64)k * kFrameSize, kFrameSize))
            return fail ("reading its audio failed");
        orlune::SampleGuard::sanitize (destination, (size_t)kFrameSize);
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

float WavetableSet::sampleFromMipLevel (const MipLevel& level, int frameCount, float phase, float position,
                                        int interpolation) noexcept
{
    if (!isMipLevelUsable (level, frameCount))
        return 0.0f;
    const auto pair = Reader::locate (frameCount, position);
    const float* data = level.samples.data();
    return Reader::readFramePair (data + (size_t)pair.first * (size_t)level.frameSize,
                                  data + (size_t)pair.second * (size_t)level.frameSize, level.frameSize,
                                  Reader::wrapPhase (phase), pair.fraction, interpolation);
}

float WavetableSet::getSample (float phase, float position, float frequency, float sampleRate,
                               int interpolation) const noexcept
{
    return Reader (*this).sample (phase, position, frequency, sampleRate, interpolation);
}
