#pragma once

#include "dsp/voice/sampling/SampleAsset.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace ORLUNE::Conversion
{
// Turns the audio of a loaded sample into wavetable frames of 2048 samples: "Single Cycle"
// cuts one period near the middle of the selected region, "Texture 64" cuts 64 (up to 128)
// periods spread over the region, each phase-aligned to the one before. Pure computation on
// immutable input; runs on the conversion worker, which supplies the cancel token.
enum class SampleToWavetableMode : int32_t
{
    SingleCycle = 0,
    Texture64 = 1, // every other value converts as Single Cycle
};

enum class ConvertStatus : int32_t
{
    Succeeded = 0,
    NoSample = 1,
    Unusable = 3,
    UnsupportedChannels = 4,
    SampleTooShort = 5,
    RegionTooShort = 6,
    OutOfMemory = 8,
    Cancelled = 9,
    InternalError = 10,
};

struct ConvertOptions
{
    int32_t mode = (int32_t)SampleToWavetableMode::SingleCycle;
    // Stereo to mono: 1 left, 2 right, 3 side ((L - R) / 2), anything else mid ((L + R) / 2).
    int32_t channelMix = 0;
    int32_t textureFlag = 0; // only takes part in the generated id
    float regionStart01 = 0.0f;
    float regionEnd01 = 1.0f;
    int32_t frameSize = 2048; // anything else is refused
    int32_t frameCount = 64;  // Texture 64: 0 or less means 64, at most 128
    float targetPeak = 0.94406086f; // -0.5 dBFS
    float minPeak = 1e-5f;          // at or below: silent
    int32_t edgeFadeSamples = 16;
    int32_t maxAlignShift = 256;

    // The options of a conversion request from the oscillator panel.
    static ConvertOptions forRequest (SampleToWavetableMode mode, float regionStart01, float regionEnd01);
};

struct GeneratedWavetableMetadata
{
    juce::String generatedId; // 64 lowercase hexadecimal characters
    juce::String sourceSampleHash;
    juce::String displayName; // sample name without extension, " — " and "SC" or "Texture64"
    juce::String sourceSampleDisplayName;
    juce::String modeName; // "Single Cycle" or "Texture 64"
    int32_t frameSize = 2048;
    int32_t frameCount = 0;
    float regionStart01 = 0.0f;
    float regionEnd01 = 1.0f;
    double sourceSampleRate = 44100.0;
    int32_t sourceChannels = 0;
    int64_t sourceLengthSamples = 0;
};

struct ConvertResult
{
    ConvertStatus status = ConvertStatus::InternalError;
    juce::String message;      // shown to the user
    std::vector<float> frames; // frameCount x frameSize samples; empty unless Succeeded
    GeneratedWavetableMetadata metadata;
};

class ICancelToken
{
public:
    virtual ~ICancelToken() = default;
    virtual bool shouldCancel() const = 0; // any thread may change the answer at any time
};

class IProgressSink
{
public:
    virtual ~IProgressSink() = default;
    virtual void reportProgress (float fraction01, const juce::String& stage) = 0;
};

// Converts the asset with the options. Token and sink may be null. The worker's thread.
ConvertResult convertSampleToWavetable (const Sampling::SampleAsset& asset, const ConvertOptions& options,
                                        const ICancelToken* cancel, IProgressSink* progress);

// Steps of the conversion, open to tests.
namespace detail
{
// Sample indices [start, end) of the mono signal.
struct Region
{
    int32_t start = 0;
    int32_t end = 0;
    int32_t width() const noexcept { return end - start; }
};

struct PeriodEstimate
{
    double period = 0.0;     // samples; 0 when no estimate
    float confidence = 0.0f; // 0..1
};

// The region between two fractions of n samples, never inverted, at least one sample wide.
Region makeRegion (float start01, float end01, int32_t n);
// Average magnitude difference over a window of at most 4096 samples centred in the region;
// `expectedPeriod` > 0 narrows the lags to half and double of it.
PeriodEstimate estimatePeriodAMDF (const std::vector<float>& mono, Region region, double sampleRate,
                                   double expectedPeriod);
// Mean removal, the seam fade over `edgeFadeSamples` at both ends, mean removal again.
void postProcessFrame (std::vector<float>& frame, const ConvertOptions& options);
// SHA-256 over the tagged settings, the source hash, the region in millionths and the frames.
juce::String computeGeneratedId (const std::vector<float>& frames, const GeneratedWavetableMetadata& metadata,
                                 const ConvertOptions& options);
} // namespace detail
} // namespace ORLUNE::Conversion
