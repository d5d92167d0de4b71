#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A wavetable as every wavetable voice plays it: named single-cycle frames of exactly
// 2048 samples plus 11 band-limited copies of all frames (mip levels).
//
// A set is filled on one thread (a loader, or `frames` assigned directly followed by
// rebuildMipmaps) and then published as std::shared_ptr<const WavetableSet>. After
// publication only the const members are used: they take no lock and allocate nothing,
// so any thread, the audio thread included, may read one set concurrently.
class WavetableSet
{
public:
    static constexpr int kFrameSize = 2048;
    static constexpr int kNumMipLevels = 11;

    // Highest harmonic kept and samples per frame of each level, level 0 first.
    static constexpr std::array<int32_t, kNumMipLevels> kHarmonicLevels{1024, 512, 256, 128, 64, 32, 16, 8, 4, 2, 1};
    static constexpr std::array<int32_t, kNumMipLevels> kFrameSizes{2048, 1024, 512, 256, 128, 64, 64, 64, 64, 64, 64};

    struct MipLevel
    {
        int32_t harmonicLimit = 0;
        int32_t frameSize = 0;
        int32_t mask = 0;
        // frameCount x frameSize samples; frame f occupies [f * frameSize, (f + 1) * frameSize).
        std::vector<float> samples;
    };

    std::string name;
    juce::File sourceFile;
    bool builtIn = false;
    std::vector<std::vector<float>> frames;
    std::vector<MipLevel> mipLevels;
    bool mipmapsReady = false;

    // Loads the first channel of an audio file as whole 2048-sample frames (the remainder
    // is dropped). Refuses a file whose header claims more audio than the file can hold.
    // True when at least one frame was loaded; otherwise, when given, failureReason says why.
    bool loadFromFile (const juce::File& file, juce::String* failureReason = nullptr);

    // Builds the set from frames laid end to end; an empty name becomes "Basic Shapes".
    // True when at least one frame was loaded.
    bool loadFromFloatVector (const std::vector<float>& samples, const std::string& setName);
    // Same; a null name counts as the empty name.
    void loadFromFloatVector (const std::vector<float>& samples, const char* setName);

    void clearMipmaps();
    // Rebuilds all levels from `frames`; leaves the set without levels when a frame is
    // not 2048 samples long or memory runs out.
    void rebuildMipmaps();

    // One output sample. phase: any real number, only its fractional part counts;
    // position: 0 = first frame, 1 = last (clamped; non-finite reads the first frame);
    // frequency and sampleRate choose the level; interpolation 1 = cubic, else linear.
    // Non-finite arguments never index outside the data; a non-finite result becomes 0.
    float getSample (float phase, float position, float frequency, float sampleRate, int interpolation) const noexcept;

    static bool isMipLevelUsable (const MipLevel& level, int frameCount) noexcept;

    // Reads one level; phase must lie in [0, 1) and position in [0, 1].
    static float sampleFromMipLevel (const MipLevel& level, int frameCount, float phase, float position,
                                     int interpolation) noexcept;
};
