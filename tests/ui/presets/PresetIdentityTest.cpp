/*
 * Checks how a preset turns into the glyph, colour and tag label that stand for it in the browser.
 * Small presets pass through resolve, which yields a hash, an archetype and an accent together,
 * and the results are compared with fixed values. Tag labels, glyph outlines and the heart path
 * are tested directly, by text or by measured bounds, so nothing is painted.
 */
#include "presets/PresetInfo.h"
#include "ui/presets/PresetIdentity.h"
#include "ui/presets/TagVocabulary.h"

#include <gtest/gtest.h>

namespace
{
// Sets just the fields these tests vary; everything else keeps the defaults of PresetInfo.
orlune::PresetInfo identityPreset (const char* packId, const char* name, std::vector<juce::String> types)
{
    orlune::PresetInfo preset;
    preset.packId = packId;
    preset.name = name;
    preset.tags.type = std::move (types);
    return preset;
}
} // namespace

TEST (PresetIdentity, TheHashIgnoresCaseAndSpacesAndTheFirstTypeTagPicksTheGlyph)
{
    using orlune::identity::Archetype;
    struct Case
    {
        orlune::PresetInfo preset;
        juce::uint32 hash;
        Archetype archetype;
        juce::uint32 accent;
    };
    // The last two rows differ in case and outer spaces, in the pack id as well as the name, so
    // they must share hash and accent.
    const Case cases[] = {
        { identityPreset ("FactoryCore", "Deep Bass", { "bass" }), 0xc08df68fu, Archetype::bass, 0xff3a9cf5u },
        { identityPreset (" USER ", " Warm Pad ", {}), 0xb50ad05au, Archetype::generic, 0xff3fc6f2u },
        { identityPreset ("user", "warm pad", {}), 0xb50ad05au, Archetype::generic, 0xff3fc6f2u },
    };
    for (const auto& c : cases)
    {
        const auto id = orlune::identity::resolve (c.preset);
        SCOPED_TRACE (c.preset.name);
        EXPECT_TRUE (id.valid);
        EXPECT_EQ (id.hash, c.hash);
        EXPECT_EQ (id.archetype, c.archetype);
        EXPECT_EQ (id.accent.getARGB(), c.accent);
    }

    // A name of blanks alone gives no identity: the "bass" tag is ignored and the accent is fully
    // transparent.
    const auto unnamed = orlune::identity::resolve (identityPreset ("User", "   ", { "bass" }));
    EXPECT_FALSE (unnamed.valid);
    EXPECT_EQ (unnamed.hash, 0u);
    EXPECT_EQ (unnamed.archetype, Archetype::generic);
    EXPECT_EQ (unnamed.accent.getAlpha(), 0);

    // The blank first tag is skipped and " Riser " is trimmed before the lookup.
    EXPECT_EQ (orlune::identity::resolve (identityPreset ("User", "Up", { "", " Riser " })).archetype, Archetype::fx);
    EXPECT_EQ (orlune::identity::resolve (identityPreset ("User", "Hit", { "Stab" })).archetype, Archetype::pluck);
    EXPECT_EQ (orlune::identity::categoryAccent (" Riser ").getARGB(), 0xffe0a640u);
    EXPECT_EQ (orlune::identity::categoryAccent ("unknown").getARGB(), 0u);

    // Without a category colour only the two house colours occur.
    for (const auto* name : { "A", "B", "C", "D", "E", "F" })
    {
        // Pack and tag stay fixed, so a different house colour can come only from the name.
        const auto accent = orlune::identity::resolve (identityPreset ("P", name, { "unknown" })).accent.getARGB();
        EXPECT_TRUE (accent == 0xffff8c1au || accent == 0xff3fc6f2u) << name;
    }
}

TEST (PresetIdentity, TagLabels)
{
    // "hiphop" and "hip hop" get different labels, and the double space in "a  b" survives.
    for (const auto& [tag, label] : { std::pair { "hiphop", "Hip-Hop" }, { "hip hop", "Hip Hop" },
                                      { "  darkpsy ", "Dark Psy" }, { "lo-fi", "Lo-fi" }, { "FX", "FX" },
                                      { "deep house", "Deep House" }, { "a  b", "A  B" }, { "", "" } })
        EXPECT_EQ (orlune::tagvocab::displayLabel (tag), juce::String (label)) << tag;
}

TEST (PresetIdentity, GlyphsAndTheHeartKeepTheirShape)
{
    using orlune::identity::Archetype;
    const auto built = [] (Archetype archetype, float level)
    {
        juce::Path outline, detail;
        orlune::identity::buildArchetype (archetype, outline, detail, level);
        return std::pair { outline, detail };
    };

    // A pointed-top hexagon of radius 0.42 is 2 * 0.42 = 0.84 high, and half its width is 0.42 *
    // cos 30° = 0.3637.
    const auto [hexagon, none] = built (Archetype::generic, 0.0f);
    EXPECT_NEAR (hexagon.getBounds().getHeight(), 0.84f, 1e-4f);
    EXPECT_NEAR (hexagon.getBounds().getWidth(), 2 * 0.3637f, 1e-4f);
    EXPECT_TRUE (none.isEmpty());

    // The lead's inner diamond is filled when small and outlined when large.
    EXPECT_FALSE (built (Archetype::lead, 0.0f).second.isEmpty());
    EXPECT_TRUE (built (Archetype::lead, 1.0f).second.isEmpty());
    EXPECT_NEAR (built (Archetype::texture, 0.0f).second.getBounds().getWidth(), 0.72f + 0.09f, 1e-4f);
    // An archetype number without a shape leaves the outline empty.
    EXPECT_TRUE (built ((Archetype) 10, 1.0f).first.isEmpty());

    // A box twice as wide as high: the heart keeps width = height / 0.9 and sits centred.
    const auto heart = orlune::makeFavoriteHeartPath ({ 10.0f, 20.0f, 36.0f, 18.0f }).getBounds();
    // Worked through: 18 / 0.9 = 20 wide, centre 10 + 36 / 2 = 28, bottom at most 20 + 18 = 38.
    EXPECT_NEAR (heart.getWidth(), 20.0f, 0.05f);
    EXPECT_NEAR (heart.getCentreX(), 28.0f, 0.05f);
    EXPECT_GT (heart.getHeight(), 0.9f * 18.0f * 0.85f);
    EXPECT_LE (heart.getBottom(), 38.0f + 0.01f);
}
