/*
 * Derives a preset's glyph kind, accent and hash from its pack id, name and type tags, and builds
 * the vector shapes that go with them. resolve hashes pack and name, picks the archetype from the
 * first usable tag and lets the mixed hash choose the accent. buildArchetype then turns the
 * archetype into paths of unit size, which the painter scales and moves into place. The functions
 * share only constant tables, so equal input gives equal output.
 */
#include "ui/presets/PresetIdentity.h"

#include "presets/PresetInfo.h"

#include <initializer_list>
#include <utility>

namespace orlune
{
namespace identity
{
namespace
{
// 32-bit FNV-1a over the characters, with unsigned wrap-around as part of the algorithm. Only the
// low byte of a character counts, so U+0141 hashes like "A" (0x41). Any change here gives existing
// presets other accents and stripes.
std::uint32_t fnv1a (const juce::String& key)
{
    std::uint32_t hash = 2166136261u;
    for (auto p = key.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (std::uint32_t) p.getAndAdvance();
        hash = (hash ^ (c & 0xffu)) * 16777619u;
    }
    return hash;
}


// Compares exactly, so the category must arrive trimmed and in lower case. Stab shares the pluck
// glyph and riser the fx one; an empty or unlisted category is generic.
Archetype archetypeOf (const juce::String& category)
{
    static const std::initializer_list<std::pair<const char*, Archetype>> table {
        { "bass", Archetype::bass }, { "pad", Archetype::pad },         { "pluck", Archetype::pluck },
        { "stab", Archetype::pluck }, { "lead", Archetype::lead },      { "keys", Archetype::keys },
        { "texture", Archetype::texture }, { "arp", Archetype::arp },   { "fx", Archetype::fx },
        { "riser", Archetype::fx },  { "drone", Archetype::drone },
    };
    for (const auto& [name, archetype] : table)
        if (category == name)
            return archetype;
    return Archetype::generic;
}

void addPolygon (juce::Path& path, std::initializer_list<juce::Point<float>> points, bool closed)
{
    bool first = true;
    for (const auto& point : points)
    {
        if (first)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
        first = false;
    }
    if (closed)
        path.closeSubPath();
}

void addSegment (juce::Path& path, float x1, float y1, float x2, float y2)
{
    path.startNewSubPath (x1, y1);
    path.lineTo (x2, y2);
}

void addCircle (juce::Path& path, float radius)
{
    path.addEllipse (-radius, -radius, 2.0f * radius, 2.0f * radius);
}

constexpr float h = 0.3637f; // 0.42 cos 30°
constexpr float H = 0.3811f; // 0.44 cos 30°

void addSmallHexagon (juce::Path& path)
{
    addPolygon (path, { { 0.0f, -0.42f }, { h, -0.21f }, { h, 0.21f }, { 0.0f, 0.42f }, { -h, 0.21f }, { -h, -0.21f } },
                true);
}
} // namespace

// The MurmurHash3 finaliser. Each step can be reversed, so different inputs never collide, but 0
// stays 0.
std::uint32_t fmix32 (std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

PresetIdentity resolve (const PresetInfo& preset)
{
    const auto name = preset.name.trim();
    // The default identity has valid == false and a transparent accent, so callers must test valid
    // before they use the colour.
    if (name.isEmpty())
        return {};

    PresetIdentity result;
    // The "|" keeps pack "ab" with name "c" apart from pack "a" with name "bc". Trimming and lower
    // case make the hash indifferent to spelling changes of that kind.
    result.hash = fnv1a (preset.packId.trim().toLowerCase() + "|" + name.toLowerCase());

    juce::String category;
    for (const auto& tag : preset.tags.type)
        if (tag.trim().isNotEmpty())
        {
            // The first tag that isn't blank decides; later ones have no say.
            category = tag.trim().toLowerCase();
            break;
        }
    result.archetype = archetypeOf (category);

    // Different offsets are added before mixing, so the warm-or-cool bit and the one-in-three draw
    // below come from separate values of the same hash.
    const bool warm = (fmix32 (result.hash + 0x9e3779b9u) & 1u) != 0;
    result.accent = juce::Colour (warm ? 0xffff8c1au : 0xff3fc6f2u);
    const auto categoryColour = categoryAccent (category);
    // A known category replaces the accent when the draw is divisible by 3, for about a third of
    // such presets; the rest keep the warm or cool colour.
    if (categoryColour.getAlpha() != 0 && fmix32 (result.hash + 0x3c6ef372u) % 3u == 0)
        result.accent = categoryColour;
    result.valid = true;
    return result;
}

// Normalises its own input, so a raw tag will do. Alpha 0 is the sign for "no colour" that callers
// test. Stab has a colour of its own here although it shares its glyph with pluck.
juce::Colour categoryAccent (const juce::String& category)
{
    static const std::initializer_list<std::pair<const char*, juce::uint32>> table {
        { "bass", 0xff3a9cf5 }, { "lead", 0xffb466f2 },  { "pad", 0xff6f86f5 },     { "pluck", 0xff35d0b0 },
        { "keys", 0xff4fa6f7 }, { "fx", 0xffe0a640 },    { "arp", 0xff3fc6f2 },     { "drone", 0xff8a74f0 },
        { "riser", 0xffe0a640 }, { "texture", 0xff6f86f5 }, { "stab", 0xffd8608a },
    };
    const auto key = category.trim().toLowerCase();
    for (const auto& [name, argb] : table)
        if (key == name)
            return juce::Colour (argb);
    return juce::Colours::transparentBlack;
}

void buildArchetype (Archetype archetype, juce::Path& outline, juce::Path& detail, float detailLevel)
{
    const bool large = detailLevel > 0.5f;
    switch (archetype)
    {
        case Archetype::generic:
            addSmallHexagon (outline);
            break;
        case Archetype::bass:
            addSmallHexagon (outline);
            addSegment (outline, 0.0f, 0.0f, h, -0.21f);
            addSegment (outline, 0.0f, 0.0f, 0.0f, 0.42f);
            addSegment (outline, 0.0f, 0.0f, -h, -0.21f);
            break;
        case Archetype::pad:
            addCircle (outline, 0.42f);
            addCircle (outline, 0.27f);
            break;
        case Archetype::pluck:
            addPolygon (outline, { { 0.0f, -0.44f }, { H, 0.22f }, { -H, 0.22f } }, true);
            addSegment (outline, -0.16f, 0.1f, 0.16f, 0.1f);
            break;
        case Archetype::lead:
            addPolygon (outline, { { 0.0f, -0.44f }, { 0.44f, 0.0f }, { 0.0f, 0.44f }, { -0.44f, 0.0f } }, true);
            // The inner diamond is stroked in the large variant and filled in the small one, hence
            // the different target path.
            if (large)
                addPolygon (outline, { { 0.0f, -0.22f }, { 0.22f, 0.0f }, { 0.0f, 0.22f }, { -0.22f, 0.0f } }, true);
            else
                addPolygon (detail, { { 0.0f, -0.2f }, { 0.2f, 0.0f }, { 0.0f, 0.2f }, { -0.2f, 0.0f } }, true);
            break;
        case Archetype::keys:
            addSegment (outline, -0.5f, 0.38f, -0.06f, -0.38f);
            addSegment (outline, -0.3f, 0.38f, 0.14f, -0.38f);
            addSegment (outline, -0.1f, 0.38f, 0.34f, -0.38f);
            break;
        case Archetype::texture:
        {
            const float r = large ? 0.035f : 0.045f;
            for (const float cy : { -0.24f, 0.0f, 0.24f })
                for (const float cx : { -0.36f, -0.12f, 0.12f, 0.36f })
                    detail.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
            break;
        }
        case Archetype::arp:
            addPolygon (outline, { { -0.4f, -0.3f }, { -0.06f, 0.0f }, { -0.4f, 0.3f } }, false);
            addPolygon (outline, { { 0.4f, -0.3f }, { 0.06f, 0.0f }, { 0.4f, 0.3f } }, false);
            addSegment (outline, -0.2f, -0.3f, 0.2f, 0.3f);
            addSegment (outline, 0.2f, -0.3f, -0.2f, 0.3f);
            break;
        case Archetype::fx:
            addCircle (outline, 0.38f);
            // addEllipse takes the top-left corner, so the dot's centre is (0.2687, -0.2687). That
            // lies on the 0.38 circle at 45 degrees, up and to the right.
            detail.addEllipse (0.2137f, -0.3237f, 0.11f, 0.11f);
            break;
        case Archetype::drone:
            addPolygon (outline, { { 0.0f, -0.44f }, { H, -0.22f }, { H, 0.22f }, { 0.0f, 0.44f }, { -H, 0.22f },
                                   { -H, -0.22f } },
                        true);
            // The inner hexagon is the outer one at half size: 0.1905 is 0.22 cos 30°.
            addPolygon (outline, { { 0.0f, -0.22f }, { 0.1905f, -0.11f }, { 0.1905f, 0.11f }, { 0.0f, 0.22f },
                                   { -0.1905f, 0.11f }, { -0.1905f, -0.11f } },
                        true);
            break;
    }
}
} // namespace identity

juce::Path makeFavoriteHeartPath (juce::Rectangle<float> box)
{
    // The largest width that fits both ways. A 14 x 13 box allows 14.44 by height but 14 by width,
    // so the heart is 14 x 12.6 and sits 0.2 below the box's top.
    const auto s = juce::jmin (box.getHeight() / 0.9f, box.getWidth());
    const auto H = 0.9f * s;
    const auto left = box.getX() + box.getWidth() / 2.0f - s / 2.0f;
    const auto top = box.getY() + box.getHeight() / 2.0f - H / 2.0f;
    const auto cx = left + s / 2.0f;
    const auto x = [left, s] (float a) { return left + a * s; };
    const auto y = [top, H] (float b) { return top + b * H; };

    juce::Path heart;
    // Runs from the notch down the left side to the tip and back up the right. The right-hand
    // curves mirror the left ones (0.44 and 0.56, 0.09 and 0.91), so a change to one side needs
    // its counterpart.
    heart.startNewSubPath (cx, y (0.26f));
    heart.cubicTo (x (0.44f), y (0.10f), x (0.32f), y (0.02f), x (0.22f), y (0.02f));
    heart.cubicTo (x (0.09f), y (0.02f), left, y (0.13f), left, y (0.30f));
    heart.cubicTo (left, y (0.56f), x (0.28f), y (0.74f), cx, y (0.97f));
    heart.cubicTo (x (0.72f), y (0.74f), x (1.0f), y (0.56f), x (1.0f), y (0.30f));
    heart.cubicTo (x (1.0f), y (0.13f), x (0.91f), y (0.02f), x (0.78f), y (0.02f));
    heart.cubicTo (x (0.68f), y (0.02f), x (0.56f), y (0.10f), cx, y (0.26f));
    heart.closeSubPath();
    return heart;
}
} // namespace orlune
