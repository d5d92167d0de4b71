#include "intent/compiler/ReverbStyleTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orlune::intent
{
namespace
{
// A hall or a cathedral of the size a size word says (on the room scale: 0.45 a medium one,
// 0.6 big, 0.75 huge): its size moves by the word's step from a medium size, its low end
// decaying in proportion and its highs damped less (a smaller one's more). A big hall (0.78)
// rings 2 s or more to fall 60 dB where a plain one (0.66) rings 1.6 to 1.9 s; a small one
// (0.51) rings shorter.
// The largest size every engine plays a long space at: a hall that grows keeps its size
// whichever engine its other words choose.
constexpr float kLargestOnEveryEngine = 0.78f;

ReverbStyleValues sizedSpace (ReverbStyleValues space, std::optional<float> said, float largest = kLargestOnEveryEngine,
                              float step = 1.0f)
{
    constexpr float kMediumWord = 0.45f, kDampingStep = 0.6f;
    if (!said.has_value())
        return space;
    const float own = space.size;
    space.size = std::clamp (own + step * (*said - kMediumWord), 0.2f, std::max (own, largest));
    space.lowDecay = std::clamp (space.lowDecay * (0.6f + 0.4f * space.size / own), 0.0f, 1.0f);
    // A larger space damps its highs less, a smaller one more: its tail rings on or dies sooner.
    space.tone = std::clamp (space.tone - kDampingStep * (space.size - own), 0.0f, 1.0f);
    return space;
}
} // namespace

ReverbStyleValues reverbStyleBase (const juce::String& style, bool brightOverWarm, std::optional<float> roomSize)
{
    if (style == "room")
    {
        constexpr float kSmallRoom = 0.30f;
        ReverbStyleValues room{0.34f, 0.14f, 0.09f, 0.58f, 0.52f, 8, 0.08f, kSmallRoom};
        if (roomSize.has_value())
        {
            room.size = std::clamp (*roomSize, 0.0f, 1.0f);
            room.lowDecay = std::clamp (room.lowDecay * (0.6f + 0.4f * room.size / kSmallRoom), 0.0f, 1.0f);
            // A room smaller than a small one rings shorter and quieter: its wet comes up a
            // little (2 dB for a tiny room) so that its first reflections stay as plain.
            if (room.size < kSmallRoom)
                room.mixBase *= 1.0f + 1.5f * (kSmallRoom - room.size);
        }
        return room;
    }
    // A reverb the prompt asks for without naming a space plays as a hall.
    if (style == "generic_reverb")
        return {0.48f, 0.24f, 0.21f, 0.90f, 0.48f, 30, 0.08f, 0.66f};
    if (style == "hall")
        return sizedSpace ({0.48f, 0.24f, 0.21f, 0.90f, 0.48f, 30, 0.08f, 0.66f}, roomSize);
    if (style == "plate")
        return {0.34f, 0.30f, 0.21f, 0.84f, 0.68f, 18, 0.08f, 0.52f};
    if (style == "cathedral")
        return sizedSpace ({0.54f, 0.28f, 0.24f, 0.98f, 0.42f, 58, 0.14f, 0.82f}, roomSize);
    if (style == "ambient")
        return {0.52f, 0.36f, 0.30f, 1.0f, brightOverWarm ? 0.62f : 0.40f, 72, 0.16f, 0.86f};
    return {0.44f, 0.24f, 0.14f, 0.78f, 0.50f, 18, 0.08f, 0.54f};
}

ReverbStyleValues largeSpaceOnEngine (const juce::String& style, bool brightOverWarm, std::optional<float> said,
                                      int engine)
{
    // Legacy's network rings the shortest at a size (at its new-sound limit of 0.80 a bright
    // sound's tail falls 60 dB in under 2 s, where Event Horizon's rings on for 10 s), so a
    // large space on it grows further by a size word, up to 0.90 (some 3 s for the same
    // sound), its highs damped less as it grows: a big hall on it rings 3 s.
    constexpr float kLargestOnLegacy = 0.90f, kLegacyStep = 1.2f;
    const bool hallOrCathedral = style == "hall" || style == "cathedral";
    auto values = engine == 0 && hallOrCathedral
                      ? sizedSpace (reverbStyleBase (style, brightOverWarm), said, kLargestOnLegacy, kLegacyStep)
                      : reverbStyleBase (style, brightOverWarm, said);
    const float size = values.size;
    limitReverbStyleForEngine (values, engine, true, false);
    if (engine == 0 && (hallOrCathedral || style == "ambient"))
        values.size = std::min (size, kLargestOnLegacy);
    return values;
}

float reverbTailSeconds (int engine, float size)
{
    const float s = std::clamp (size, 0.0f, 1.0f);
    switch (engine)
    {
    case 1:
        return 0.65f * std::pow (36.92307663f, s);
    case 2:
        return 0.75f * std::pow (24.0f, s);
    case 3:
        return 0.8f * std::pow (37.5f, s);
    default:
        // The comb feedback 0.7 + 0.28 x size over the mean comb length, 31 ms.
        return -3.0f * 0.0306f / std::log10 (0.7f + 0.28f * std::min (s, 0.999f));
    }
}

float styleMixOffset (int slot)
{
    static constexpr std::array<float, 4> kOffsets{-0.02f, 0.0f, 0.03f, 0.01f};
    return kOffsets[(size_t)std::clamp (slot, 0, 3)];
}

float reverbStyleMix (const ReverbStyleValues& values, const juce::String& style, float wet, int slot)
{
    return std::clamp (values.mixBase + wet * 0.06f + styleMixOffset (slot), 0.04f, style == "ambient" ? 0.45f : 0.35f);
}

float legacyReverbMixHeardAt (float heardMix)
{
    return std::sqrt (std::clamp (heardMix, 0.0f, 1.0f));
}

namespace
{
// Each engine's gain, in dB, at the sizes of kGainSizes: the reverb alone against the held note
// less its wet-over-dry law, the mean over four Create candidates ("warm pad", "pluck",
// "electric piano", "supersaw lead", each its first), mixes 0.2 and 0.4 and two notes of A3.
constexpr std::array<float, 6> kGainSizes{0.30f, 0.45f, 0.58f, 0.70f, 0.82f, 0.92f};
constexpr std::array<std::array<float, 6>, 4> kEngineGainsDb{{
    {-14.8f, -11.7f, -8.7f, -5.4f, -1.3f, 3.2f},     // Legacy
    {-23.3f, -16.4f, -14.1f, -8.8f, -9.7f, -7.9f},   // Event Horizon
    {-24.0f, -19.6f, -17.8f, -15.0f, -12.1f, -12.0f}, // Prism
    {-14.7f, -9.6f, -6.4f, -5.7f, -3.3f, -3.6f},     // Singularity
}};

float engineGainDb (int engine, float size)
{
    const auto& gains = kEngineGainsDb[(size_t)std::clamp (engine, 0, 3)];
    const float s = std::clamp (size, kGainSizes.front(), kGainSizes.back());
    size_t i = 0;
    while (i + 2 < kGainSizes.size() && s > kGainSizes[i + 1])
        ++i;
    const float t = (s - kGainSizes[i]) / (kGainSizes[i + 1] - kGainSizes[i]);
    return gains[i] + t * (gains[i + 1] - gains[i]);
}

constexpr float kLeastMix = 1.0e-4f;
} // namespace

float reverbAloneDb (int engine, float mix, float size)
{
    const float m = std::clamp (mix, kLeastMix, 1.0f - kLeastMix);
    const float wet = engine == 0 ? m * m : m;
    return 20.0f * std::log10 (wet / (1.0f - m)) + engineGainDb (engine, size);
}

float reverbMixHeardAt (int engine, float heardMix, float legacySize, float engineSize)
{
    const float legacyMix = legacyReverbMixHeardAt (heardMix);
    if (engine == 0 || legacyMix <= 0.0f)
        return legacyMix;
    // The engine's wet over its dry is the mix over one minus the mix.
    const float target = reverbAloneDb (0, legacyMix, legacySize);
    const float wetOverDry = std::pow (10.0f, (target - engineGainDb (engine, engineSize)) / 20.0f);
    return std::clamp (wetOverDry / (1.0f + wetOverDry), 0.0f, 1.0f);
}

float reverbMixLouderBy (int engine, float mix, float dB, float ceiling)
{
    const auto wetOverDryDb = [engine] (float m) { return reverbAloneDb (engine, m, 0.5f); };
    const float target = wetOverDryDb (mix) + dB;
    // The law rises with the mix: halve the interval to the mix that meets the target.
    float low = std::clamp (mix, kLeastMix, 1.0f - kLeastMix), high = std::max (low, std::min (ceiling, 1.0f - kLeastMix));
    if (wetOverDryDb (high) <= target)
        return high;
    for (int i = 0; i < 40; ++i)
    {
        const float middle = 0.5f * (low + high);
        (wetOverDryDb (middle) < target ? low : high) = middle;
    }
    return high;
}

void limitReverbStyleForEngine (ReverbStyleValues& v, int engine, bool longTail, bool shimmer)
{
    v.lowDecay = std::min (v.lowDecay, 1.0f);
    v.character = std::min (v.character, 1.0f);
    struct Limits
    {
        float size, lowDecay, character;
    };
    Limits limits{0.80f, 0.55f, 0.30f};
    if (engine == 1)
        limits = {longTail ? 0.88f : 0.72f, longTail ? 0.66f : 0.62f, longTail ? 0.68f : 0.55f};
    else if (engine == 2)
        limits = {longTail ? 0.78f : 0.58f, longTail ? 0.60f : 0.55f, shimmer || longTail ? 0.80f : 0.30f};
    else if (engine == 3)
        limits = {longTail ? 0.92f : 0.45f, longTail ? 0.58f : 0.55f, longTail ? 0.75f : 0.30f};
    v.size = std::min (v.size, limits.size);
    v.lowDecay = std::min (v.lowDecay, limits.lowDecay);
    v.character = std::min (v.character, limits.character);
}
} // namespace orlune::intent
