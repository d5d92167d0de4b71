#include "intent/compiler/ReverbStyleTable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orlune::intent
{
ReverbStyleValues reverbStyleBase (const juce::String& style, bool brightOverWarm)
{
    if (style == "room")
        return {0.34f, 0.14f, 0.09f, 0.58f, 0.52f, 8, 0.08f, 0.30f};
    // A reverb the prompt asks for without naming a space plays as a hall.
    if (style == "hall" || style == "generic_reverb")
        return {0.48f, 0.24f, 0.18f, 0.90f, 0.48f, 30, 0.08f, 0.66f};
    if (style == "plate")
        return {0.34f, 0.30f, 0.17f, 0.84f, 0.68f, 18, 0.08f, 0.52f};
    if (style == "cathedral")
        return {0.54f, 0.28f, 0.24f, 0.98f, 0.42f, 58, 0.14f, 0.82f};
    if (style == "ambient")
        return {0.52f, 0.36f, 0.30f, 1.0f, brightOverWarm ? 0.62f : 0.40f, 72, 0.16f, 0.86f};
    return {0.44f, 0.24f, 0.14f, 0.78f, 0.50f, 18, 0.08f, 0.54f};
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

float reverbMixHeardAt (int engine, float heardMix)
{
    const float heard = std::clamp (heardMix, 0.0f, 1.0f);
    return engine == 0 ? std::sqrt (heard) : heard;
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
