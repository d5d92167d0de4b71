#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace orlune
{
struct PresetInfo;

// A preset's small visual identity, the same in the list, the details pane and the source
// rail: a glyph kind from its first type tag, an accent colour and a hash that stays the same
// for a pack and name on every machine and after every rescan. Pure functions; message thread.
namespace identity
{
enum class Archetype : std::uint8_t
{
    generic = 0,
    bass,
    pad,
    pluck,
    lead,
    keys,
    texture,
    arp,
    fx,
    drone
};

struct PresetIdentity
{
    std::uint32_t hash = 0;
    Archetype archetype = Archetype::generic;
    juce::Colour accent;
    bool valid = false; // the preset has a name
};

// The 32-bit finaliser that spreads a preset hash into the accent and stripe choices.
std::uint32_t fmix32 (std::uint32_t h);

// The identity of a preset; the default one for a preset without a name.
PresetIdentity resolve (const PresetInfo& preset);

// The colour of a category (a type tag), transparent black for one without.
juce::Colour categoryAccent (const juce::String& category);

// Appends an archetype's glyph, in a unit box centred on the origin, to two empty paths: the
// outline to stroke and the detail to fill. `detailLevel` above 0.5 gives the large variant.
void buildArchetype (Archetype archetype, juce::Path& outline, juce::Path& detail, float detailLevel);
} // namespace identity

// The favourite heart, centred in `box` at its own proportions (width = height / 0.9).
juce::Path makeFavoriteHeartPath (juce::Rectangle<float> box);
} // namespace orlune
