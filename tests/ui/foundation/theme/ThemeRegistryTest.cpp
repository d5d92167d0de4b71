/*
 * Pins the theme data and the lookups over it to literal expected values. goldenTheme turns one
 * column of the hex table into a Theme, which is the reference for makeTheme, for the colour rules
 * and for the palettes held in the registry rows. The ThemeManager tests build on the registry:
 * rowOf turns a returned descriptor pointer into a row number, so their expectations depend on the
 * row order that NineRowsInTheirFixedOrder checks. A palette change therefore touches the table
 * and, where the cell has a rule, the rule list too, while a moved or added row shifts the
 * expected row numbers.
 */
#include "ui/foundation/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;

// The position of an id here is its column in kGoldenPalettes, so reordering this list without the
// columns would pair ids with the wrong colours. It is not the registry order either: the registry
// has the Silk-Grain row after Amber & Ink, so glacierDrift is column 3 here but registry row 4.
constexpr ThemeID kPaletteIds[] = {ThemeID::emberNight,     ThemeID::harborDusk,  ThemeID::amberInk,
                                   ThemeID::glacierDrift,   ThemeID::plumShadow,  ThemeID::foundrySteel,
                                   ThemeID::midnightSignal, ThemeID::paperLantern};

// The palettes as published, one line per slot, columns in kPaletteIds order.
// clang-format off
constexpr juce::uint32 kGoldenPalettes[Theme::numSlots][8] = {
    { 0xFFD86A00, 0xFFFF8C00, 0xFFE0B853, 0xFF38C7E6, 0xFFB36BE0, 0xFFB87333, 0xFFD97A28, 0xFFC8102E }, // accent
    { 0xFF12141A, 0xFF10122A, 0xFF0A0A0A, 0xFF0E141A, 0xFF15101D, 0xFF121416, 0xFF05090E, 0xFFF5F2EE }, // background
    { 0xFF1F2126, 0xFF212339, 0xFF151515, 0xFF161F28, 0xFF1E1729, 0xFF181A1D, 0xFF0B1320, 0xFFEAE5DE }, // panel
    { 0xFF242629, 0xFF242629, 0xFF2A2A2A, 0xFF1E2A36, 0xFF281E36, 0xFF22252A, 0xFF131F30, 0xFFD2CAC0 }, // controlSurface
    { 0xFF27292E, 0xFF0D2C54, 0xFF202020, 0xFF0A0F14, 0xFF0F0B16, 0xFF090B0D, 0xFF02060B, 0xFFFCF8F4 }, // inset
    { 0xFFD86A00, 0xD9FFFFFF, 0xD9E0B853, 0xFFEAF2F6, 0xFFF0EAF6, 0xFFE8E5DF, 0xFFEAF1F7, 0xFF2A1A1A }, // text
    { 0xFFD86A00, 0xFFFFFFFF, 0xE6E0B853, 0xFF9FD8E8, 0xFFCBA6E6, 0xFFD0C4A8, 0xFFD8924A, 0xFF5C1010 }, // titleText
    { 0x80D86A00, 0x80FF8C00, 0x80E0B853, 0x8038C7E6, 0x80B36BE0, 0x66B87333, 0x66325A7D, 0x8CC8102E }, // outline
    { 0xFFD86A00, 0xFFFF8C00, 0xFFE0B853, 0xFF38C7E6, 0xFFB36BE0, 0xFFB87333, 0xFF55D2FF, 0xFFC8102E }, // thumb
    { 0xFFF07500, 0xFFFF8C00, 0xFFE0B853, 0xFF38C7E6, 0xFFB36BE0, 0xFFB87333, 0xFFD97A28, 0xFFC8102E }, // accentStrong
    { 0x0FFFFFFF, 0x14FFFFFF, 0x1AFFFFFF, 0x0FFFFFFF, 0x0FFFFFFF, 0x0FFFFFFF, 0x0FFFFFFF, 0x0F1A1216 }, // hairline
    { 0xFFFFB800, 0xFFFFC700, 0xFFFFDF80, 0xFF7FE3F5, 0xFFD3A6F0, 0xFFD89352, 0xFFF0A249, 0xFFE54360 }, // glow
    { 0x66D86A00, 0x66FF8C00, 0x4CE0B853, 0x6638C7E6, 0x66E6B45C, 0x663EE0A8, 0x6655D2FF, 0x66C8102E }, // secondaryAccentDim
    { 0xB2FFFFFF, 0xB2FFFFFF, 0x99FFFFFF, 0xB3FFFFFF, 0xB3FFFFFF, 0xB3FFFFFF, 0xB3FFFFFF, 0xB21A1216 }, // textMuted
    { 0x4CFFFFFF, 0x4CFFFFFF, 0x40FFFFFF, 0x4DFFFFFF, 0x4DFFFFFF, 0x4DFFFFFF, 0x4DFFFFFF, 0x4C1A1216 }, // textFaint
    { 0xCCD8802B, 0xCCFFAE4C, 0xCCE0B853, 0xCC2EC5E6, 0xCCE6B45C, 0xCC22E09E, 0xCC55D2FF, 0xD9C8102E }, // secondaryAccent
    { 0x4CD89656, 0x4CFFC680, 0x4CE0B853, 0x4C5CCDE6, 0x4CE6B45C, 0x4C5AE0B2, 0x4D55D2FF, 0x4CC8102E }, // secondaryAccentFaint
    { 0xB220A0E0, 0xB220A0E0, 0xB280C8FF, 0xCC8AB0C8, 0xCCB36BE0, 0xCCB87333, 0xCC325A7D, 0xCC5C7090 }, // displayAccent
    { 0xB2E02050, 0xB2E02050, 0xB2FF80A0, 0xCCE07A9A, 0xCCE6B45C, 0xCCE05A8C, 0xCCD97A28, 0xCC8A0A20 }, // contrastAccent
    { 0x99FFFFFF, 0x99FFFFFF, 0x99F7EDD4, 0x99FFFFFF, 0x99FFFFFF, 0x99FFFFFF, 0x99FFFFFF, 0x991A1216 }, // inkStrong
    { 0x26FFFFFF, 0x26FFFFFF, 0x26F7EDD4, 0x26FFFFFF, 0x26FFFFFF, 0x26FFFFFF, 0x26FFFFFF, 0x261A1216 }, // inkFaint
    { 0xE6FFCB99, 0xE6FFD199, 0xE6F7EDD4, 0xE67FE3F5, 0xE6D3A6F0, 0xE67FF0C8, 0xE6C3F3FF, 0xE6E54360 }, // accentLight
    { 0xFF40C0FF, 0xFF40C0FF, 0xFF60B0FF, 0xFF40C0FF, 0xFF40C0FF, 0xFF40C0FF, 0xFF40C8FF, 0xFF2080C0 }, // signalBlue
    { 0xFF50E080, 0xFF50E080, 0xFF70E090, 0xFF50E080, 0xFF50E080, 0xFF50E080, 0xFF50E080, 0xFF308050 }, // signalGreen
    { 0xFFFFB040, 0xFFFFB040, 0xFFFFC060, 0xFFFFB040, 0xFFFFB040, 0xFFFFB040, 0xFFFFB040, 0xFFC07020 }, // signalAmber
    { 0xFFF060B0, 0xFFF060B0, 0xFFF080C0, 0xFFF060B0, 0xFFF060B0, 0xFFF060B0, 0xFFF060B0, 0xFFB02080 }, // signalMagenta
};
// clang-format on

Theme goldenTheme (ThemeID id)
{
    // An id that is not in kPaletteIds matches no column, and the Theme is then returned just as
    // it was default-constructed. Callers therefore pass only ids from that list.
    Theme theme;
    // The column is found by searching for the id rather than by using its number as an index,
    // because the numbers have a gap: 2 has no palette of its own. For harborDusk the match is
    // column 1, so slot 2 (panel) becomes 0xFF212339. The bound 8 has to stay equal to the length
    // of kPaletteIds and to the table's second dimension.
    for (int column = 0; column < 8; ++column)
        if (kPaletteIds[column] == id)
            for (int slot = 0; slot < Theme::numSlots; ++slot)
                theme[slot] = Colour (kGoldenPalettes[slot][column]);
    return theme;
}

// Colours are compared as ARGB hex text so that a failure prints values that can be looked up in
// the table. Passing true keeps the alpha digits; without them 0x80D86A00 and 0xFFD86A00 would
// compare equal.
std::string hex (Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}

// Compares slot by slot instead of whole Themes, so one run reports each wrong cell with its slot
// number and name. This is the test that ties makeTheme to the table; the colour rule test below
// reads only the table.
TEST (ThemePalette, EveryPaletteEqualsThePublishedTable)
{
    for (const auto id : kPaletteIds)
    {
        const auto actual = makeTheme (id);
        const auto golden = goldenTheme (id);
        for (int slot = 0; slot < Theme::numSlots; ++slot)
            EXPECT_EQ (hex (actual[slot]), hex (golden[slot]))
                << "ThemeID " << static_cast<int> (id) << " slot " << slot << " " << Theme::slotName (slot);
    }
}

// The table, goldenTheme and the swatch sheet address slots by number while other code uses the
// named members, so both views must reach the same storage. Comparing addresses proves that, where
// comparing values could pass by chance for two slots of equal colour. The samples cover both ends
// and some positions between; inserting or swapping a member ahead of one of them shifts its index
// and fails here.
TEST (ThemePalette, SlotsByPositionAreTheNamedSlotsInOrder)
{
    Theme theme;
    EXPECT_EQ (&theme[0], &theme.accent);
    EXPECT_EQ (&theme[1], &theme.background);
    EXPECT_EQ (&theme[8], &theme.thumb);
    EXPECT_EQ (&theme[17], &theme.displayAccent);
    EXPECT_EQ (&theme[25], &theme.signalMagenta);
    // slotName is a separate mapping from the members, so it is sampled on its own. EXPECT_STREQ
    // compares the characters, not the pointers.
    EXPECT_STREQ (Theme::slotName (0), "accent");
    EXPECT_STREQ (Theme::slotName (15), "secondaryAccent");
    EXPECT_STREQ (Theme::slotName (25), "signalMagenta");
}

// An unknown id yields the whole Ember Night palette, not an empty Theme or an error. The samples
// are the gap at 2, the first number past the last palette (9), a far larger one and a negative
// one. findThemeByLegacyId differs here: it also resolves 2 to Ember Night but reports no theme
// for 9 and -1.
TEST (ThemePalette, IdsWithoutAPaletteGetTheDefaultOne)
{
    for (const int id : {2, 42, -1, 9})
        EXPECT_EQ (makeTheme (static_cast<ThemeID> (id)), makeTheme (ThemeID::emberNight)) << id;
}

// The derived cells of the table follow their rules when the rules run on juce::Colour: each
// rule is evaluated on the published base colours and must give the published cell.
TEST (ThemePalette, DerivedCellsFollowTheirColourRules)
{
    using Rule = Colour (*) (const Theme&);
    // One table cell, given by palette and slot, together with the rule that must reproduce it.
    // Cells without an entry are base colours or have no rule stated here, which includes the
    // whole Midnight Signal column; those are held by the table alone.
    struct Derived
    {
        ThemeID id;
        // A pointer to member, so an entry names its slot in code and a renamed slot breaks the
        // build instead of silently pointing at another cell.
        Colour Theme::*slot;
        // A plain function pointer, which a lambda converts to only if it captures nothing. The
        // rule receives the whole Theme, so it can start from any base slot, as the Paper Lantern
        // accentLight does with glow: 0xFFE54360 at alpha 0xE6 gives 0xE6E54360.
        Rule rule;
    };
    // Static, so the captureless rule lambdas below can use it; a non-static local would need a
    // capture, and the lambda would then no longer convert to Rule. The juce::uint8 parameter
    // selects the withAlpha overload that takes 0 to 255, not the float one that takes 0 to 1, so
    // the alpha byte appears unrounded in the result: accent 0xFFD86A00 with 0x80 gives
    // 0x80D86A00.
    static const auto a = [] (Colour c, juce::uint8 alpha) { return c.withAlpha (alpha); };
    // The neutral tint of the dark palettes, for example white (0x0F) gives 0x0FFFFFFF for the
    // Ember Night hairline.
    static const auto white = [] (juce::uint8 alpha) { return juce::Colours::white.withAlpha (alpha); };
    // The counterpart of white for Paper Lantern, whose background is light: ink (0x0F) gives
    // 0x0F1A1216. The alpha passed in replaces the 0xFF of the base colour.
    static const auto ink = [] (juce::uint8 alpha) { return Colour (0xFF1A1216).withAlpha (alpha); };

    // clang-format off
    const Derived derived[] = {
        { ThemeID::emberNight, &Theme::panel, [] (const Theme& t) { return t.background.brighter (0.06f); } },
        { ThemeID::emberNight, &Theme::inset, [] (const Theme& t) { return t.background.brighter (0.1f); } },
        { ThemeID::emberNight, &Theme::text, [] (const Theme& t) { return t.accent; } },
        { ThemeID::emberNight, &Theme::titleText, [] (const Theme& t) { return t.accent; } },
        { ThemeID::emberNight, &Theme::outline, [] (const Theme& t) { return a (t.accent, 0x80); } },
        { ThemeID::emberNight, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::emberNight, &Theme::secondaryAccentDim, [] (const Theme& t) { return a (t.accent, 0x66); } },
        { ThemeID::emberNight, &Theme::hairline, [] (const Theme&) { return white (0x0F); } },
        { ThemeID::emberNight, &Theme::textMuted, [] (const Theme&) { return white (0xB2); } },
        { ThemeID::emberNight, &Theme::textFaint, [] (const Theme&) { return white (0x4C); } },
        { ThemeID::emberNight, &Theme::inkStrong, [] (const Theme&) { return white (0x99); } },
        { ThemeID::emberNight, &Theme::inkFaint, [] (const Theme&) { return white (0x26); } },
        { ThemeID::emberNight, &Theme::secondaryAccent, [] (const Theme& t) { return a (t.accent.withSaturation (0.8f), 0xCC); } },
        { ThemeID::emberNight, &Theme::secondaryAccentFaint, [] (const Theme& t) { return a (t.accent.withSaturation (0.6f), 0x4C); } },
        { ThemeID::emberNight, &Theme::displayAccent, [] (const Theme&) { return a (Colour (0xFF20A0E0), 0xB2); } },
        { ThemeID::emberNight, &Theme::contrastAccent, [] (const Theme&) { return a (Colour (0xFFE02050), 0xB2); } },
        { ThemeID::emberNight, &Theme::accentLight, [] (const Theme& t) { return a (t.accent.withLightness (0.8f), 0xE6); } },

        { ThemeID::harborDusk, &Theme::panel, [] (const Theme& t) { return t.background.brighter (0.08f); } },
        { ThemeID::harborDusk, &Theme::text, [] (const Theme&) { return white (0xD9); } },
        { ThemeID::harborDusk, &Theme::titleText, [] (const Theme&) { return white (0xFF); } },
        { ThemeID::harborDusk, &Theme::outline, [] (const Theme& t) { return a (t.accent, 0x80); } },
        { ThemeID::harborDusk, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::harborDusk, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::harborDusk, &Theme::hairline, [] (const Theme&) { return white (0x14); } },
        { ThemeID::harborDusk, &Theme::secondaryAccentDim, [] (const Theme& t) { return a (t.accent, 0x66); } },
        { ThemeID::harborDusk, &Theme::secondaryAccent, [] (const Theme& t) { return a (t.accent.withSaturation (0.7f), 0xCC); } },
        { ThemeID::harborDusk, &Theme::secondaryAccentFaint, [] (const Theme& t) { return a (t.accent.withSaturation (0.5f), 0x4C); } },
        { ThemeID::harborDusk, &Theme::textMuted, [] (const Theme&) { return white (0xB2); } },
        { ThemeID::harborDusk, &Theme::textFaint, [] (const Theme&) { return white (0x4C); } },
        { ThemeID::harborDusk, &Theme::displayAccent, [] (const Theme&) { return a (Colour (0xFF20A0E0), 0xB2); } },
        { ThemeID::harborDusk, &Theme::contrastAccent, [] (const Theme&) { return a (Colour (0xFFE02050), 0xB2); } },
        { ThemeID::harborDusk, &Theme::inkStrong, [] (const Theme&) { return white (0x99); } },
        { ThemeID::harborDusk, &Theme::inkFaint, [] (const Theme&) { return white (0x26); } },
        { ThemeID::harborDusk, &Theme::accentLight, [] (const Theme& t) { return a (t.accent.withLightness (0.8f), 0xE6); } },

        { ThemeID::amberInk, &Theme::panel, [] (const Theme& t) { return t.background.brighter (0.05f); } },
        { ThemeID::amberInk, &Theme::inset, [] (const Theme& t) { return t.background.brighter (0.1f); } },
        { ThemeID::amberInk, &Theme::text, [] (const Theme& t) { return a (t.accent, 0xD9); } },
        { ThemeID::amberInk, &Theme::titleText, [] (const Theme& t) { return a (t.accent, 0xE6); } },
        { ThemeID::amberInk, &Theme::outline, [] (const Theme& t) { return a (t.accent, 0x80); } },
        { ThemeID::amberInk, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::amberInk, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::amberInk, &Theme::hairline, [] (const Theme&) { return white (0x1A); } },
        { ThemeID::amberInk, &Theme::textMuted, [] (const Theme&) { return white (0x99); } },
        { ThemeID::amberInk, &Theme::textFaint, [] (const Theme&) { return white (0x40); } },
        { ThemeID::amberInk, &Theme::secondaryAccentDim, [] (const Theme& t) { return a (t.accent, 0x4C); } },
        { ThemeID::amberInk, &Theme::secondaryAccent, [] (const Theme& t) { return a (t.accent, 0xCC); } },
        { ThemeID::amberInk, &Theme::secondaryAccentFaint, [] (const Theme& t) { return a (t.accent, 0x4C); } },
        { ThemeID::amberInk, &Theme::displayAccent, [] (const Theme&) { return a (Colour (0xFF80C8FF), 0xB2); } },
        { ThemeID::amberInk, &Theme::contrastAccent, [] (const Theme&) { return a (Colour (0xFFFF80A0), 0xB2); } },
        { ThemeID::amberInk, &Theme::inkStrong, [] (const Theme& t) { return a (t.accent.withLightness (0.9f), 0x99); } },
        { ThemeID::amberInk, &Theme::inkFaint, [] (const Theme& t) { return a (t.accent.withLightness (0.9f), 0x26); } },
        { ThemeID::amberInk, &Theme::accentLight, [] (const Theme& t) { return a (t.accent.withLightness (0.9f), 0xE6); } },

        { ThemeID::glacierDrift, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::glacierDrift, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::glacierDrift, &Theme::secondaryAccent, [] (const Theme& t) { return a (t.accent.withSaturation (0.8f), 0xCC); } },
        { ThemeID::glacierDrift, &Theme::secondaryAccentFaint, [] (const Theme& t) { return a (t.accent.withSaturation (0.6f), 0x4C); } },

        { ThemeID::plumShadow, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::plumShadow, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::plumShadow, &Theme::secondaryAccent, [] (const Theme&) { return a (Colour (0xFFE6B45C), 0xCC); } },
        { ThemeID::plumShadow, &Theme::secondaryAccentFaint, [] (const Theme&) { return a (Colour (0xFFE6B45C), 0x4C); } },

        { ThemeID::foundrySteel, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::foundrySteel, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::foundrySteel, &Theme::secondaryAccent, [] (const Theme&) { return a (Colour (0xFF3EE0A8).withSaturation (0.85f), 0xCC); } },
        { ThemeID::foundrySteel, &Theme::secondaryAccentFaint, [] (const Theme&) { return a (Colour (0xFF3EE0A8).withSaturation (0.6f), 0x4C); } },

        { ThemeID::paperLantern, &Theme::outline, [] (const Theme& t) { return a (t.accent, 0x8C); } },
        { ThemeID::paperLantern, &Theme::thumb, [] (const Theme& t) { return t.accent; } },
        { ThemeID::paperLantern, &Theme::accentStrong, [] (const Theme& t) { return t.accent; } },
        { ThemeID::paperLantern, &Theme::hairline, [] (const Theme&) { return ink (0x0F); } },
        { ThemeID::paperLantern, &Theme::textMuted, [] (const Theme&) { return ink (0xB2); } },
        { ThemeID::paperLantern, &Theme::textFaint, [] (const Theme&) { return ink (0x4C); } },
        { ThemeID::paperLantern, &Theme::inkStrong, [] (const Theme&) { return ink (0x99); } },
        { ThemeID::paperLantern, &Theme::inkFaint, [] (const Theme&) { return ink (0x26); } },
        { ThemeID::paperLantern, &Theme::secondaryAccentDim, [] (const Theme& t) { return a (t.accent, 0x66); } },
        { ThemeID::paperLantern, &Theme::secondaryAccent, [] (const Theme& t) { return a (t.accent, 0xD9); } },
        { ThemeID::paperLantern, &Theme::secondaryAccentFaint, [] (const Theme& t) { return a (t.accent, 0x4C); } },
        { ThemeID::paperLantern, &Theme::displayAccent, [] (const Theme&) { return a (Colour (0xFF5C7090), 0xCC); } },
        { ThemeID::paperLantern, &Theme::contrastAccent, [] (const Theme&) { return a (Colour (0xFF8A0A20), 0xCC); } },
        { ThemeID::paperLantern, &Theme::accentLight, [] (const Theme& t) { return a (t.glow, 0xE6); } },
    };
    // clang-format on

    for (const auto& cell : derived)
    {
        // The rule's input comes from the golden table, not from makeTheme, so a failure here
        // means that table and rule disagree, whatever makeTheme returns. The match must be exact
        // after rounding to 8 bits. For the Ember Night panel, brighter (0.06f) moves red 0x12 to
        // 255 - 237 / 1.06 = 31.4, cut to 0x1F, which is the red of 0xFF1F2126.
        const auto golden = goldenTheme (cell.id);
        EXPECT_EQ (hex (cell.rule (golden)), hex (golden.*cell.slot)) << "ThemeID " << static_cast<int> (cell.id);
    }
}

// There are nine rows for eight palettes because Silk-Grain is an overlay skin that reuses the
// emberNight id and palette. An id therefore does not identify a row uniquely, whereas the key
// does.
TEST (ThemeRegistry, NineRowsInTheirFixedOrder)
{
    // The expected fields of one row. The palette is not repeated here; it is derived from id
    // through goldenTheme.
    struct Row
    {
        ThemeID id;
        const char* key;
        const char* name;
        // False only for Silk-Grain, which keeps it out of getVisibleThemeDescriptors although it
        // can still be found by its key.
        bool listed;
        bool overlay;
    };
    // The order is part of the contract: the lookup tests below refer to these rows by 0-based
    // index, and the menu shows the listed ones in this sequence.
    const Row expected[] = {
        {ThemeID::emberNight, "orlune.ember_night", "Ember Night", true, false},
        {ThemeID::harborDusk, "orlune.harbor_dusk", "Harbor Dusk", true, false},
        {ThemeID::amberInk, "orlune.amber_ink", "Amber & Ink", true, false},
        {ThemeID::emberNight, "orlune.silk_grain", "Silk-Grain", false, true},
        {ThemeID::glacierDrift, "orlune.glacier_drift", "Glacier Drift", true, false},
        {ThemeID::plumShadow, "orlune.plum_shadow", "Plum Shadow", true, false},
        {ThemeID::foundrySteel, "orlune.foundry_steel", "Foundry Steel", true, false},
        {ThemeID::midnightSignal, "orlune.midnight_signal", "Midnight Signal", true, false},
        {ThemeID::paperLantern, "orlune.paper_lantern", "Paper Lantern", true, false},
    };

    const auto& rows = registry();
    // ASSERT rather than EXPECT, since it leaves the test on a mismatch; the loop below indexes
    // expected with the registry's size and would otherwise run past the end of the array.
    ASSERT_EQ (rows.size(), std::size (expected));
    // Both calls must return the same object. rowOf relies on this, because it subtracts the start
    // of the registry from a pointer that ThemeManager obtained in an earlier call.
    EXPECT_EQ (&registry(), &rows) << "one registry for the process";

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // The trace counts from 1, unlike the indices in the lookup tests: Silk-Grain is reported
        // as row 4 here and is row 3 there.
        SCOPED_TRACE ("row " + std::to_string (i + 1));
        EXPECT_EQ (rows[i].id, expected[i].id);
        EXPECT_EQ (rows[i].key, expected[i].key);
        EXPECT_EQ (rows[i].displayName, expected[i].name);
        EXPECT_EQ (rows[i].listedInThemeMenu, expected[i].listed);
        EXPECT_EQ (rows[i].overlaySkin, expected[i].overlay);
        // Compares the complete palette. For the overlay row this means its theme must equal the
        // Ember Night column, since that row has the emberNight id.
        EXPECT_EQ (rows[i].theme, goldenTheme (expected[i].id));
    }
}

// Expected results as 0-based registry rows; -1 is "no theme".
int rowOf (const ThemeDescriptor* found)
{
    // The subtraction is valid only if found points into the registry's own storage, so it also
    // expects the lookups to return the address of a row and not of a copy. A pointer to the third
    // descriptor gives 2. Null is handled first, and its -1 cannot collide with a real row.
    return found == nullptr ? -1 : static_cast<int> (found - registry().data());
}

// Queries fall into three groups: full keys with stray blanks, tabs, newlines or capitals; text
// that must find nothing, including blank input; and the aliases of the first three themes. Each
// of those has its display name, a run-together form and a digit, so "Amber & Ink", "amberandink"
// and "2" all reach row 2.
TEST (ThemeManager, KeyLookupTrimsIgnoresCaseAndKnowsTheOldNames)
{
    // Each pair is the query and the row it must reach. "3" finds nothing here even though legacy
    // id 3 is Amber & Ink: digit aliases and legacy ids are two separate numberings that agree
    // only on 0 and 1.
    const std::pair<const char*, int> cases[] = {
        {"  ORLUNE.Ember_Night ", 0},
        {"orlune.harbor_dusk", 1},
        {"\torlune.glacier_drift\n", 4},
        {"orlune.paper_lantern", 8},
        {"orlune.silk_grain", 3}, // overlay skins are found by key
        {"", -1},
        {"   ", -1},
        {"orlune.unknown", -1},
        {"Ember Night", 0},
        {"embernight", 0},
        {"0", 0},
        {"Harbor Dusk", 1},
        {"harbordusk", 1},
        {"1", 1},
        {"Amber & Ink", 2},
        {"amberandink", 2},
        {"2", 2},            // the key alias "2" is Amber & Ink ...
        {"Plum Shadow", -1}, // only the first three themes have name aliases
        {"3", -1},
    };
    // The query is printed in quotes so that the empty and the blank one can be told apart in a
    // failure message.
    for (const auto& [query, expectedRow] : cases)
        EXPECT_EQ (rowOf (ThemeManager::findThemeByKey (query)), expectedRow) << "'" << query << "'";
}

// Rows 0 and 3 both have the emberNight id, and the lookup must settle on row 0, so that an old
// numeric setting never selects the overlay.
TEST (ThemeManager, LegacyIdLookupSkipsTheOverlaySkin)
{
    // Each pair is the legacy id and its row. Ids 0 and 2 share row 0, id 3 maps to row 2, and
    // from 4 to 8 the id equals the row. Row 3 is the result of none of them, and 9 and -1 lie
    // outside the range and give no theme.
    const std::pair<int, int> cases[] = {
        {0, 0}, {1, 1}, {2, 0}, // ... while legacy id 2 is Ember Night
        {3, 2}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, -1}, {-1, -1},
    };
    for (const auto& [legacyId, expectedRow] : cases)
        EXPECT_EQ (rowOf (ThemeManager::findThemeByLegacyId (static_cast<ThemeID> (legacyId))), expectedRow)
            << "legacy id " << legacyId;
}

// The visible list is the registry without its unlisted row, with the order of the others kept;
// Glacier Drift therefore directly follows Amber & Ink.
TEST (ThemeManager, TheMenuListsTheEightBaseThemesInRegistryOrder)
{
    const auto visible = ThemeManager::getVisibleThemeDescriptors();
    // Collecting the keys first lets a single comparison catch a missing, extra or misplaced
    // theme, and std::string makes both lists readable in the failure output.
    std::vector<std::string> keys;
    for (const auto& row : visible)
        keys.push_back (row.key.toStdString());

    EXPECT_EQ (keys, (std::vector<std::string>{"orlune.ember_night", "orlune.harbor_dusk", "orlune.amber_ink",
                                               "orlune.glacier_drift", "orlune.plum_shadow", "orlune.foundry_steel",
                                               "orlune.midnight_signal", "orlune.paper_lantern"}));
    // Paper Lantern is last in both lists because the one hidden row sits in the middle, so the
    // two back() calls refer to the same theme.
    EXPECT_EQ (visible.back().theme, registry().back().theme) << "copies carry the palette";
}
} // namespace
