#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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
    // Samples pass orlune::SampleGuard: a NaN or an infinity becomes 0, a huge value the
    // guard's bound; every other sample stays as the file holds it.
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

    class Reader;

    // One output sample. phase: any real number, only its fractional part counts;
    // position: 0 = first frame, 1 = last (clamped; non-finite reads the first frame);
    // frequency and sampleRate choose the level; interpolation 1 = cubic, else linear.
    // Non-finite arguments never index outside the data; a non-finite result becomes 0.
    // Reads through a Reader made for this one sample; code that reads many samples keeps
    // a Reader instead.
    float getSample (float phase, float position, float frequency, float sampleRate, int interpolation) const noexcept;

    static bool isMipLevelUsable (const MipLevel& level, int frameCount) noexcept
    {
        return level.frameSize > 0 && level.mask == level.frameSize - 1 && (level.frameSize & level.mask) == 0 &&
               frameCount > 0 && level.samples.size() == (size_t)level.frameSize * (size_t)frameCount;
    }

    // Reads one level; phase must lie in [0, 1) and position in [0, 1].
    static float sampleFromMipLevel (const MipLevel& level, int frameCount, float phase, float position,
                                     int interpolation) noexcept;
};

// The one implementation of a wavetable read, split into the steps that change at different
// rates, so that a caller reading many samples does each step only as often as its inputs change:
//   - making the Reader checks which band-limited levels of the set can be read (per block);
//   - locate turns a table position into two neighbouring frames and the fade between them
//     (when the position changes);
//   - chooseLevels turns a frequency into the level or the two levels it reads and the fade
//     between them (when the frequency changes);
//   - read interpolates the chosen frames of the chosen levels at one phase (per sample).
// sample() chains all four, exactly as WavetableSet::getSample does.
//
// A level is read only when it is laid out as rebuildMipmaps lays it out (the standard size and
// harmonic limit for its index, one frame of samples per frame of the set); a set whose levels
// are missing or damaged is read from its raw frames. A level's harmonic limits are powers of
// two, so choosing one is a look at the exponent of the harmonic count instead of a search.
//
// Making a Reader allocates nothing and takes no lock. It holds pointers into the set: it is
// valid while the set is alive and unchanged. Const reads may run on any thread.
class WavetableSet::Reader
{
public:
    // Where a table position falls: frame `first` faded by `fraction` into frame `second`.
    struct FramePair
    {
        int32_t first = 0;
        int32_t second = 0;
        float fraction = 0.0f;
    };

    // The levels one frequency reads: `richer` faded into `poorer` with weight `richerWeight`
    // on `richer`; with no `poorer` (-1) `richer` is read alone; with no `richer` (-1) the raw
    // frames are read. levelsFor marks a frequency that reads `poorer` alone with weight 0;
    // resolve turns that into `poorer` with no second level.
    struct Levels
    {
        int32_t richer = -1;
        int32_t poorer = -1;
        float richerWeight = 1.0f;
    };

    explicit Reader (const WavetableSet& set) noexcept
        : frames (set.frames.data())
        , levelTable (set.mipLevels.data())
        , frameCount ((int32_t)set.frames.size())
        , bandLimited (set.mipmapsReady && set.mipLevels.size() == (size_t)kNumMipLevels)
    {
    }

    // True when the set has no frames: every read is 0.
    bool isEmpty() const noexcept { return frameCount == 0; }

    // The two frames a position crossfades; the position is clamped to 0..1 (NaN: 0).
    FramePair locate (float position) const noexcept { return locate (frameCount, position); }

    // The same for a set of frameCount frames (at least 1).
    static FramePair locate (int32_t frameCount, float position) noexcept
    {
        const int32_t last = std::max (frameCount - 1, 0);
        const float exact = clampPosition (position) * (float)last;
        const int32_t first = std::min ((int32_t)exact, last);
        return {first, std::min (first + 1, last), exact - (float)first};
    }

    // The levels that keep a frequency's harmonics below half the sample rate, as far as this
    // reader's set can be read: levelsFor, then resolve.
    Levels chooseLevels (float frequency, float sampleRate) noexcept
    {
        return resolve (levelsFor (frequency, sampleRate));
    }

    // The levels a frequency reads in a set whose levels are all intact. A level is read alone
    // once sqrt(2) times its limit fits; below that it fades into the next poorer level, which
    // replaces it when the limit fits exactly. A frequency that is not finite and nonzero, or a
    // sample rate that is not finite and positive, reads the raw frames. Depends on nothing but
    // its arguments, so a caller may keep the result while they stay the same.
    static Levels levelsFor (float frequency, float sampleRate) noexcept
    {
        const float speed = std::abs (frequency);
        if (!(speed > kMinFrequency) || !(speed <= kMaxFinite) || !(sampleRate > 0.0f) || !(sampleRate <= kMaxFinite))
            return {};

        // How many harmonics fit below half the sample rate; at least 1.
        const float fitting = std::max (1.0f, 0.5f * sampleRate / speed);
        const int32_t chosen = levelFor (fitting);
        if (chosen == kNumMipLevels - 1)
            return {chosen, -1, 1.0f};
        const float lower = harmonicLimitOf (chosen);
        if (lower >= fitting)
            return {chosen, chosen + 1, 0.0f}; // the poorer level alone
        const float upper = kBlendBandWidth * lower;
        if (fitting >= upper)
            return {chosen, -1, 1.0f};
        return {chosen, chosen + 1, std::clamp ((fitting - lower) / (upper - lower), 0.0f, 1.0f)};
    }

    // Levels as this reader can read them: both levels of a pair must be intact, else the richer
    // one is read alone; a richer level that is missing or damaged reads the raw frames instead.
    Levels resolve (const Levels& wanted) noexcept
    {
        if (wanted.richer < 0 || !bandLimited || !isUsable (wanted.richer))
            return {};
        if (wanted.poorer < 0 || !isUsable (wanted.poorer))
            return {wanted.richer, -1, 1.0f};
        if (wanted.richerWeight == 0.0f)
            return {wanted.poorer, -1, 1.0f};
        return wanted;
    }

    // One sample at a phase in [0, 1) (see wrapPhase) from located frames and chosen levels
    // (made by this reader); interpolation 1 = cubic, else linear. A set without frames reads
    // 0, and so does a non-finite result. Always inline: the oscillators call it at every
    // sample, whatever their translation unit's inlining budget.
    [[gnu::always_inline]] float read (float phase, const FramePair& pair, const Levels& levels,
                                       int interpolation) const noexcept
    {
        if (isEmpty())
            return 0.0f;
        const float b = readFrames (framesOf (levels.richer, pair), phase, pair.fraction, interpolation);
        if (levels.richer < 0 || levels.poorer < 0)
            return b;
        const float a = readFrames (framesOf (levels.poorer, pair), phase, pair.fraction, interpolation);
        const float v = a + (b - a) * levels.richerWeight;
        return std::isfinite (v) ? v : 0.0f;
    }

    // The two frames a read of one level fades between, and their length in samples.
    struct FrameView
    {
        const float* first = nullptr; // null: the frames cannot be read, the read is 0
        const float* second = nullptr;
        int32_t size = 0;
    };

    // The frames of level `level` (-1: the raw frames) at a located pair, for code that reads
    // many phases of the same level at once. The set must not be empty; a level must be one
    // that resolve chose.
    FrameView framesOf (int32_t level, const FramePair& pair) const noexcept
    {
        if (level < 0)
        {
            const auto& a = frames[pair.first];
            const auto& b = frames[pair.second];
            if (a.size() != (size_t)kFrameSize || b.size() != (size_t)kFrameSize)
                return {};
            return {a.data(), b.data(), kFrameSize};
        }
        const int32_t size = kFrameSizes[(size_t)level];
        const float* data = levelTable[level].samples.data();
        return {data + (size_t)pair.first * (size_t)size, data + (size_t)pair.second * (size_t)size, size};
    }

    // What WavetableSet::getSample returns for these arguments.
    float sample (float phase, float position, float frequency, float sampleRate, int interpolation) noexcept
    {
        return read (wrapPhase (phase), locate (position), chooseLevels (frequency, sampleRate), interpolation);
    }

    // The fractional part of a phase in [0, 1); NaN and infinities read as 0. Equal to
    // phase - floor (phase) without the library call or branches: floats of magnitude 2^23 or
    // more are whole numbers, below that the truncation fits an int.
    static float wrapPhase (float phase) noexcept
    {
        const bool fractional = std::abs (phase) < 8388608.0f;
        const float x = fractional ? phase : 0.0f;
        const auto truncated = (float)(int32_t)x;
        const float wrapped = x - (truncated - (truncated > x ? 1.0f : 0.0f));
        return fractional & (wrapped < 1.0f) ? wrapped : 0.0f;
    }

    // A position clamped to [0, 1]; NaN reads the first frame.
    static float clampPosition (float position) noexcept
    {
        if (!(position > 0.0f))
            return 0.0f;
        return position > 1.0f ? 1.0f : position;
    }

    // Two frames of frameSize samples (a power of two) read at a phase in [0, 1) and faded by
    // fraction; a non-finite result is 0.
    static float readFramePair (const float* a, const float* b, int32_t frameSize, float phase, float fraction,
                                int interpolation) noexcept
    {
        const float p = phase * (float)frameSize;
        const int32_t m = (int32_t)p;
        const float t = p - (float)m;
        const int32_t mask = frameSize - 1;
        const float va = readCycle (a, mask, m, t, interpolation);
        const float vb = readCycle (b, mask, m, t, interpolation);
        const float v = va + fraction * (vb - va);
        return std::isfinite (v) ? v : 0.0f;
    }

private:
    static constexpr float kMinFrequency = 1.1920929e-7f;
    static constexpr float kMaxFinite = 3.40282347e38f;
    static constexpr float kBlendBandWidth = 1.41421354f;

    static_assert (
        []
        {
            for (int i = 0; i < kNumMipLevels; ++i)
                if (kHarmonicLevels[(size_t)i] != 1 << (kNumMipLevels - 1 - i))
                    return false;
            return true;
        }(),
        "levelFor reads the level from the exponent of the harmonic count");

    // The richest level whose harmonic limit fits (fitting >= 1): level i keeps 2^(10 - i)
    // harmonics, so for fitting in [2^e, 2^(e + 1)) it is level 10 - e (level 0 from 2^10 on,
    // infinity included).
    static int32_t levelFor (float fitting) noexcept
    {
        const auto octave = (int32_t)(std::bit_cast<uint32_t> (fitting) >> 23) - 127;
        return kNumMipLevels - 1 - std::min (octave, kNumMipLevels - 1);
    }

    // kHarmonicLevels[level] as a float, built from its exponent.
    static float harmonicLimitOf (int32_t level) noexcept
    {
        return std::bit_cast<float> ((uint32_t)(127 + kNumMipLevels - 1 - level) << 23);
    }

    // Whether a level is laid out as rebuildMipmaps lays it out; checked once per reader.
    bool isUsable (int32_t index) noexcept
    {
        const uint32_t bit = 1u << index;
        if ((checkedLevels & bit) == 0)
        {
            const auto& level = levelTable[index];
            checkedLevels |= bit;
            if (level.harmonicLimit == kHarmonicLevels[(size_t)index] && level.frameSize == kFrameSizes[(size_t)index] &&
                isMipLevelUsable (level, frameCount))
                usableLevels |= bit;
        }
        return (usableLevels & bit) != 0;
    }

    // One cycle value at integer index m plus fraction t; indices wrap with mask.
    static float readCycle (const float* frame, int32_t mask, int32_t m, float t, int interpolation) noexcept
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

    static float readFrames (const FrameView& view, float phase, float fraction, int interpolation) noexcept
    {
        if (view.first == nullptr)
            return 0.0f;
        return readFramePair (view.first, view.second, view.size, phase, fraction, interpolation);
    }

    const std::vector<float>* frames = nullptr;
    const MipLevel* levelTable = nullptr;
    int32_t frameCount = 0;
    bool bandLimited = false;   // the set has its levels
    uint32_t checkedLevels = 0; // bit i: level i was checked
    uint32_t usableLevels = 0;  // bit i: level i can be read
};
