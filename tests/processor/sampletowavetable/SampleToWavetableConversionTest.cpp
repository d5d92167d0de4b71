#include "dsp/voice/sampling/SampleFixtures.h"
#include "processor/sampletowavetable/SampleToWavetableConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace ORLUNE::Conversion;
using orlune::test::makeSampleAsset;

namespace
{
constexpr float kTargetPeak = 0.94406086f;

// A sine whose period is exactly 100 samples: each sample is computed from its index modulo
// 100, so every multiple of 100 is an exact repeat.
std::shared_ptr<ORLUNE::Sampling::SampleAsset> period100Sine (int frames, int channels = 1)
{
    auto asset = makeSampleAsset (channels, frames, 44100.0, [] (int, int i)
                                  { return (float)std::sin (2.0 * std::numbers::pi * (i % 100) / 100.0); });
    asset->displayName = "Tone.wav";
    asset->contentHash = "feedface";
    return asset;
}

std::shared_ptr<ORLUNE::Sampling::SampleAsset> whiteNoise (int frames)
{
    juce::Random random (7);
    return makeSampleAsset (1, frames, 44100.0, [&] (int, int) { return random.nextFloat() * 2.0f - 1.0f; });
}

ConvertOptions options (SampleToWavetableMode mode, float start = 0.0f, float end = 1.0f)
{
    return ConvertOptions::forRequest (mode, start, end);
}

float peak (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max (p, std::abs (v));
    return p;
}
} // namespace

// The period search finds the exact period of a clean tone with full confidence (the equal
// minima at 200, 300... lose to the smaller lag) and no confident period in noise; Single
// Cycle reports which of the two it made.
TEST (SampleToWavetableConversion, PeriodSearchDecidesTheSingleCycleMessage)
{
    const auto tone = period100Sine (44100);
    std::vector<float> mono (tone->buffer.getReadPointer (0), tone->buffer.getReadPointer (0) + 44100);
    const auto estimate = detail::estimatePeriodAMDF (mono, detail::makeRegion (0.0f, 1.0f, 44100), 44100.0, 0.0);
    EXPECT_EQ (estimate.period, 100.0);
    EXPECT_GT (estimate.confidence, 0.99f);
    EXPECT_EQ (convertSampleToWavetable (*tone, options (SampleToWavetableMode::SingleCycle), nullptr, nullptr).message,
               "Created single-cycle wavetable.");

    const auto noise = whiteNoise (44100);
    std::vector<float> noiseMono (noise->buffer.getReadPointer (0), noise->buffer.getReadPointer (0) + 44100);
    EXPECT_LT (detail::estimatePeriodAMDF (noiseMono, detail::makeRegion (0.0f, 1.0f, 44100), 44100.0, 0.0).confidence,
               0.35f);
    const auto fallback = convertSampleToWavetable (*noise, options (SampleToWavetableMode::SingleCycle), nullptr, nullptr);
    EXPECT_EQ (fallback.status, ConvertStatus::Succeeded);
    EXPECT_EQ (fallback.message, "Created fallback single-cycle wavetable; pitch detection was unstable.");
}

// Refusals, each with its status and message, in the order the checks run.
TEST (SampleToWavetableConversion, RefusalsTable)
{
    const auto stereoSame = period100Sine (1000, 2);
    auto side = options (SampleToWavetableMode::SingleCycle);
    side.channelMix = 3;

    auto wrongFrameSize = options (SampleToWavetableMode::SingleCycle);
    wrongFrameSize.frameSize = 1024;

    auto unusable = period100Sine (1000);
    unusable->lengthSamples = 999; // disagrees with the buffer

    struct Case
    {
        const char* name;
        std::shared_ptr<ORLUNE::Sampling::SampleAsset> asset;
        ConvertOptions options;
        ConvertStatus status;
        const char* message;
    };
    const Case cases[] = {
        {"side of identical channels", stereoSame, side, ConvertStatus::Unusable,
         "Sample is too quiet for wavetable conversion."},
        {"length disagrees with buffer", unusable, options (SampleToWavetableMode::SingleCycle), ConvertStatus::Unusable,
         "Sample is not usable."},
        {"31 samples", period100Sine (31), options (SampleToWavetableMode::SingleCycle), ConvertStatus::SampleTooShort,
         "Sample is too short for wavetable conversion."},
        {"frame size", period100Sine (1000), wrongFrameSize, ConvertStatus::InternalError,
         "Converter must emit ORLUNE's native 2048-sample wavetable frames."},
        {"equal fractions", period100Sine (1000), options (SampleToWavetableMode::SingleCycle, 0.5f, 0.5f),
         ConvertStatus::RegionTooShort, "Selected region is too short."},
        // 0.5 .. 0.5385 of 1000 samples is [499, 539): 40 samples.
        {"40-sample region, Texture 64", period100Sine (1000), options (SampleToWavetableMode::Texture64, 0.5f, 0.5385f),
         ConvertStatus::RegionTooShort, "Selected region is too short for Texture 64 conversion."},
    };
    for (const auto& c : cases)
    {
        const auto result = convertSampleToWavetable (*c.asset, c.options, nullptr, nullptr);
        EXPECT_EQ (result.status, c.status) << c.name;
        EXPECT_EQ (result.message, c.message) << c.name;
        EXPECT_TRUE (result.frames.empty()) << c.name;
        EXPECT_TRUE (result.metadata.generatedId.isEmpty()) << c.name;
    }

    // The same short region is long enough for one cycle.
    const auto single = convertSampleToWavetable (*period100Sine (1000),
                                                  options (SampleToWavetableMode::SingleCycle, 0.5f, 0.5385f), nullptr, nullptr);
    EXPECT_EQ (single.status, ConvertStatus::Succeeded) << single.message;
    EXPECT_EQ (single.frames.size(), 2048u);
}

// Regions between two fractions are never inverted and at least one sample wide.
TEST (SampleToWavetableConversion, MakeRegion)
{
    struct Case
    {
        float start, end;
        int n, first, endExclusive;
    };
    const Case cases[] = {
        {0.8f, 0.2f, 1000, 201, 799}, {0.2f, 0.8f, 1000, 199, 801}, {0.0f, 1.0f, 1000, 0, 1000},
        {0.5f, 0.5f, 1000, 499, 501}, {1.0f, 1.0f, 1000, 999, 1000}, {0.0f, 1.0f, 1, 0, 1},
        {-3.0f, 7.0f, 10, 0, 10},
    };
    for (const auto& c : cases)
    {
        const auto region = detail::makeRegion (c.start, c.end, c.n);
        EXPECT_EQ (region.start, c.first) << c.start << " .. " << c.end;
        EXPECT_EQ (region.end, c.endExclusive) << c.start << " .. " << c.end;
    }
}

// Texture 64 takes 64 frames for 0 and at most 128; every finished table stays within the
// target peak and has frames of (nearly) zero mean.
TEST (SampleToWavetableConversion, FrameCountsAndLevels)
{
    const auto tone = period100Sine (44100);
    struct Case
    {
        int32_t requested;
        size_t frames;
    };
    for (const auto c : {Case{0, 64}, Case{200, 128}, Case{1, 1}})
    {
        auto texture = options (SampleToWavetableMode::Texture64);
        texture.frameCount = c.requested;
        const auto result = convertSampleToWavetable (*tone, texture, nullptr, nullptr);
        ASSERT_EQ (result.status, ConvertStatus::Succeeded) << result.message;
        EXPECT_EQ (result.message, "Created Texture 64 wavetable.");
        EXPECT_EQ (result.metadata.frameCount, (int32_t)c.frames);
        EXPECT_EQ (result.frames.size(), c.frames * 2048);
        EXPECT_EQ (result.metadata.modeName, "Texture 64");
        EXPECT_EQ (result.metadata.displayName, juce::String::fromUTF8 ("Tone \xe2\x80\x94 Texture64"));
    }

    for (const auto& asset : {tone, whiteNoise (20000)})
    {
        for (auto mode : {SampleToWavetableMode::SingleCycle, SampleToWavetableMode::Texture64})
        {
            const auto result = convertSampleToWavetable (*asset, options (mode), nullptr, nullptr);
            ASSERT_EQ (result.status, ConvertStatus::Succeeded);
            EXPECT_LE (peak (result.frames), kTargetPeak + 0.01f);
            for (size_t f = 0; f < result.frames.size(); f += 2048)
            {
                double sum = 0.0;
                for (size_t i = f; i < f + 2048; ++i)
                    sum += result.frames[i];
                EXPECT_NEAR (sum / 2048.0, 0.0, 1e-3) << "frame " << f / 2048;
            }
        }
    }
}

// The generated id depends on the content: equal input gives an equal id, one changed sample
// of the source another.
TEST (SampleToWavetableConversion, GeneratedIdFollowsTheContent)
{
    const auto texture = options (SampleToWavetableMode::Texture64);
    const auto first = convertSampleToWavetable (*period100Sine (4410), texture, nullptr, nullptr);
    const auto again = convertSampleToWavetable (*period100Sine (4410), texture, nullptr, nullptr);
    ASSERT_EQ (first.status, ConvertStatus::Succeeded);
    EXPECT_EQ (first.metadata.generatedId.length(), 64);
    EXPECT_TRUE (first.metadata.generatedId.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (first.metadata.generatedId, again.metadata.generatedId);

    auto changed = period100Sine (4410);
    changed->buffer.setSample (0, 2205, changed->buffer.getSample (0, 2205) + 0.3f);
    EXPECT_NE (convertSampleToWavetable (*changed, texture, nullptr, nullptr).metadata.generatedId,
               first.metadata.generatedId);
}

// The seam fade pulls both ends towards their middle but leaves them only nearly equal: the
// first weight is 0.5 - 0.5 cos(pi / 16); the innermost faded sample keeps its value.
TEST (SampleToWavetableConversion, SeamFadeLeavesTheEndsNearlyEqual)
{
    std::vector<float> ramp (2048);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float)i / 2047.0f;
    auto frame = ramp;
    detail::postProcessFrame (frame, ConvertOptions{});

    const double firstWeight = 0.5 - 0.5 * std::cos (std::numbers::pi / 16.0);
    EXPECT_NEAR (frame.back() - frame.front(), firstWeight, 1e-5);
    EXPECT_NEAR (frame[15] - frame[16], ramp[15] - ramp[16], 1e-6);
}

// A cancel before the conversion starts, or at its first check, ends it without frames.
TEST (SampleToWavetableConversion, CancelTokenStopsTheConversion)
{
    struct AlwaysCancel final : ICancelToken
    {
        bool shouldCancel() const override { return true; }
    } token;
    const auto result = convertSampleToWavetable (*period100Sine (44100), options (SampleToWavetableMode::Texture64),
                                                  &token, nullptr);
    EXPECT_EQ (result.status, ConvertStatus::Cancelled);
    EXPECT_EQ (result.message, "Conversion cancelled.");
    EXPECT_TRUE (result.frames.empty());
}
