/*
 * Checks the materials record and the builder that fills it from a theme descriptor. The first
 * tests fix the record's memory layout and default values by slot number; the rest build records
 * from registry rows, or from descriptors with a key and a palette mixed on purpose, and compare
 * them with literals or with each other. Together they describe the builder's choice: an exact key
 * selects a hand-tuned set, other keys derive their colours from the palette, and in the dark sets
 * a group of floor fields follows the palette whatever the key. The last test holds the builder to
 * repeatable results without heap use.
 */
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include "support/AllocationCounter.h"
#include "ui/foundation/theme/MaterialSlots.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::rawSlot;
using orlune::test::ui::realAtSlot;
using orlune::test::ui::setRawSlot;
using orlune::test::ui::SlotKind;
using orlune::test::ui::slotKind;
using OrluneUI::ThemeMaterials;

// Colours are compared as eight hex digits with the alpha first, so a failure prints readable
// values instead of decimal integers.
std::string hex (juce::uint32 argb)
{
    return Colour (argb).toDisplayString (true).toStdString();
}

// Row numbers start at 1, as in the test comments. A number outside the registry makes at throw
// instead of reading a wrong entry; 0 wraps to a huge index and is refused too.
const ThemeDescriptor& row (int oneBased)
{
    return registry().at ((size_t)(oneBased - 1));
}

// The key must name a registered theme. A plain EXPECT is used because a fatal gtest assertion
// can't stand in a function that returns a value.
ThemeMaterials materialsOfKey (const char* key)
{
    const auto* descriptor = ThemeManager::findThemeByKey (key);
    EXPECT_NE (descriptor, nullptr) << key;
    return buildMaterialsForDescriptor (*descriptor);
}

// Starts from a copy of row 1 and replaces only the key and the palette, so a test can pair a key
// with a palette that isn't its own and see which of the two a field follows.
ThemeDescriptor withKeyAndPalette (const juce::String& key, ThemeID paletteId)
{
    ThemeDescriptor descriptor = row (1);
    descriptor.key = key;
    descriptor.theme = makeTheme (paletteId);
    return descriptor;
}

struct SlotValue
{
    // Label for the failure message; the comparison uses only the slot and the colour.
    const char* what;
    int slot;
    juce::uint32 argb;
};

// The slots other parts of the interface read by number, with the default record's values.
TEST (ThemeMaterials, DefaultRecordHoldsTheDefaultDarkLookAtEverySlotReadByNumber)
{
    // The numbers are written out rather than taken from MATERIAL_SLOT, because a moved field
    // would move the macro's result with it and go unnoticed. Sums show a position inside a nested
    // block: the forge block starts at 156, so its slider thumb is 156 + 94 = 250.
    const SlotValue expected[] = {
        {"shell background", 0, 0xFF12141A},
        {"shell highlight", 9, 0x24FFFFFF},
        {"display bezel", 39, 0xFF151820},
        {"display screen deep", 40, 0xFF090B10},
        {"display screen", 43, 0xFF0D0E12},
        {"display tint top", 44, 0xFF081B2E},
        {"display tint bottom", 45, 0xFF06111D},
        {"display second trace placeholder", 52, 0xFFFF00FF},
        {"display label", 58, 0xD9D86A00},
        {"visual accents 0", 136, 0xFFD86A00},
        {"visual accents 1", 137, 0xFF20A0E0},
        {"visual accents 2", 138, 0xB2FFFFFF},
        {"visual accents 3", 139, 0x59FFFFFF},
        {"visual accents 4", 140, 0x80D86A00},
        {"visual accents 5", 141, 0x66000000},
        {"visual accents 6", 142, 0x47D86A00},
        {"visual accents 7", 143, 0x3820A0E0},
        {"analogue pair", 144, 0xFFD86A00},
        {"analogue pair alt", 145, 0xFFB85A00},
        {"atlas pair", 146, 0xFF20A0E0},
        {"atlas pair alt", 147, 0xFF60C0FF},
        {"forge pair", 148, 0xFFD86A00},
        {"forge pair alt", 149, 0xFF20A0E0},
        {"sample pair", 150, 0xFFD86A00},
        {"sample pair alt", 151, 0xFF20A0E0},
        {"accent pair", 154, 0xFFD86A00},
        {"accent pair second", 155, 0xFF20A0E0},
        {"forge slider thumb", 156 + 94, 0xFFD05C00},
        {"forge label text", 156 + 96, 0xB2C0C0C0},
        {"forge range accent", 156 + 101, 0xFF20A0E0},
        {"forge utility text", 156 + 104, 0x8CC0C0C0},
        {"forge utility text on", 156 + 105, 0xF2FF8C00},
        {"forge utility fill", 156 + 106, 0x00000000},
        {"synapse background", 287, 0xFF131416},
        {"synapse header top", 288, 0xFF1E1F21},
        {"synapse header bottom", 289, 0xFF111214},
        {"synapse handle middle", 301, 0xFF555555},
        {"synapse accent", 305, 0xFFD05C00},
        {"macro second background", 337, 0xFF12141A},
        {"fx control outline", 338, 0x80D86A00},
        {"fx control text", 339, 0xD9D86A00},
        {"fx control surface", 340, 0xFF161920},
        {"fx control accent", 341, 0xFFD86A00},
        {"pad surface top", 452, 0xFF12141A},
        {"pad surface bottom", 453, 0xFF0F1117},
        {"pad rail haze", 456, 0x29D05C00},
        {"sampler backdrop top", 466 + 39, 0xFF03060A},
        {"sampler backdrop bottom", 466 + 40, 0xFF010204},
        {"sampler bezel high", 466 + 25, 0xFF131B26},
        {"sampler trace", 466 + 62, 0xFF23B8E3},
        {"sampler error", 466 + 73, 0xFFD65B66},
        {"signal blue", 569, 0xFF20A0E0},
        {"signal blue brighter", 570, 0xFF59B8E8},
        {"signal highlight", 571, 0xFFFFFFFF},
        {"signal amber", 574, 0xFFFFC857},
        {"signal red", 575, 0xFFFF5B5B},
        {"signal accent", 578, 0xD9D86A00},
        {"brand rail tint", 597, 0xCCA0A8B0},
    };

    const ThemeMaterials materials;
    for (const auto& e : expected)
    {
        // Stops the test if the slot holds an int or a float, since its bits would make no sense
        // as a colour.
        ASSERT_EQ (slotKind (e.slot), SlotKind::colour) << e.what;
        EXPECT_EQ (hex (rawSlot (materials, e.slot)), hex (e.argb)) << e.what << " (slot " << e.slot << ")";
    }

    // Reading some of the same values by name ties the numbers to the members: slot 337 and
    // backgroundAlt must both give 0xFF12141A.
    EXPECT_EQ (materials.macroReactor.backgroundAlt, Colour (0xFF12141Au));
    EXPECT_EQ (materials.fxDisplays.sampler.lightBackdropTop, Colour (0xFF03060Au));
    EXPECT_EQ (materials.shell.tone, 0);
    EXPECT_EQ (materials.display.mode, 0);
    EXPECT_EQ (materials.forge.display.secondTrace, Colour (0xFFFF00FFu));
    EXPECT_EQ (materials.displayAlt.secondTrace, Colour (0xFFFF00FFu));

    // The float slots: five display scales, then each block's four amounts.
    for (int slot = 540; slot <= 544; ++slot)
        EXPECT_FLOAT_EQ (realAtSlot (materials, slot), 1.0f) << slot;
    // The blocks are six slots long and start at 545, 551, 557 and 563. The last one ends at 568,
    // right before the signal colours at 569. Within a block the first slot is a colour and the
    // amounts are the third to the sixth.
    for (int block = 0; block < 4; ++block)
    {
        const int first = 545 + block * 6;
        EXPECT_EQ (hex (rawSlot (materials, first)), hex (0xFF12141A));
        EXPECT_FLOAT_EQ (realAtSlot (materials, first + 2), 0.0f);
        EXPECT_FLOAT_EQ (realAtSlot (materials, first + 3), 0.85f);
        EXPECT_FLOAT_EQ (realAtSlot (materials, first + 4), 0.25f);
        EXPECT_FLOAT_EQ (realAtSlot (materials, first + 5), 0.45f);
    }
    EXPECT_FLOAT_EQ (realAtSlot (materials, 466 + 44), 1.0f);

    // The floors' defaults are the floors of the default palette.
    auto floored = materials;
    // Applying the floors of the default palette to a default record must change nothing. If
    // either the floor rules or the default literals are changed alone, the two drift apart and
    // this fails.
    applyMacroReactorFloors (floored.macroReactor, makeTheme (ThemeID::emberNight));
    applyBrandRailFloors (floored.brand, makeTheme (ThemeID::emberNight));
    // Two fields are compared as text first, so a mismatch shows its colours; the whole-record
    // comparison after them can only say that something differs.
    EXPECT_EQ (hex (floored.macroReactor.headerText.getARGB()), hex (materials.macroReactor.headerText.getARGB()));
    EXPECT_EQ (hex (floored.macroReactor.labelText.getARGB()), hex (materials.macroReactor.labelText.getARGB()));
    EXPECT_TRUE (floored == materials);
}

// Every one of the 598 slots is a field of its own: changing any of them makes the record
// differ from its copy (no padding, nothing left out of the comparison).
TEST (ThemeMaterials, EverySlotIsAFieldThatCopiesAndCompares)
{
    const auto original = buildMaterialsForDescriptor (row (2));
    auto copy = original;
    ASSERT_TRUE (copy == original);

    for (int slot = 0; slot < ThemeMaterials::numSlots; ++slot)
    {
        const auto value = rawSlot (copy, slot);
        // Flipping this bit changes all three kinds of slot: a colour's green, an int by 256, a
        // float in its mantissa. The top bit wouldn't do, as it turns 0.0f into -0.0f, which
        // compares equal.
        setRawSlot (copy, slot, value ^ 0x00000100u);
        EXPECT_FALSE (copy == original) << "slot " << slot;
        // Restoring the slot before moving on means that one difference exists at a time, so a
        // field left out of the comparison can't hide behind an earlier change.
        setRawSlot (copy, slot, value);
    }
    // Confirms that the loop put back what it changed.
    EXPECT_TRUE (copy == original);
}

// The telling values of the hand-tuned sets, one line per field, a column per theme.
TEST (MaterialBuilder, HandTunedSetsHoldTheirTellingValues)
{
    // The order of the keys is the order of the five values in the lines below; changing one means
    // changing the other.
    const char* keys[5] = {"orlune.glacier_drift", "orlune.plum_shadow", "orlune.foundry_steel",
                           "orlune.midnight_signal", "orlune.paper_lantern"};
    // The value is the raw content of the slot, so the same table can hold the int tone, 0 or 1,
    // beside the colours.
    struct Line
    {
        const char* what;
        int slot;
        juce::uint32 values[5];
    };
    // clang-format off
    const Line lines[] = {
        {"shell 0",   MATERIAL_SLOT (shell.background),      {0xFF0E141A, 0xFF15101D, 0xFF121416, 0xFF05090E, 0xFFF5F2EE}},
        {"shell 1",   MATERIAL_SLOT (shell.surface),         {0xFF161F28, 0xFF1E1729, 0xFF181A1D, 0xFF0B1320, 0xFFEAE5DE}},
        {"shell 2",   MATERIAL_SLOT (shell.surfaceRaised),   {0xFF1E2A36, 0xFF281E36, 0xFF22252A, 0xFF132033, 0xFFDFD8CF}},
        {"shell 3",   MATERIAL_SLOT (shell.surfaceSunken),   {0xFF0A0F14, 0xFF0F0B16, 0xFF090B0D, 0xFF02060B, 0xFFD2CAC0}},
        {"shell 4",   MATERIAL_SLOT (shell.border),          {0x1AFFFFFF, 0x1AFFFFFF, 0x18FFFFFF, 0x14FFFFFF, 0x381A1216}},
        {"shell 5",   MATERIAL_SLOT (shell.accentRail),      {0x8038C7E6, 0x80B36BE0, 0x66B87333, 0x66325A7D, 0x8CC8102E}},
        {"shell 6",   MATERIAL_SLOT (shell.textPrimary),     {0xDBFFFFFF, 0xDBFFFFFF, 0xDBFFFFFF, 0xDBFFFFFF, 0xFF1A1216}},
        {"shell 7",   MATERIAL_SLOT (shell.textSecondary),   {0x85FFFFFF, 0x85FFFFFF, 0x85FFFFFF, 0x85FFFFFF, 0xC41A1216}},
        {"shell 8",   MATERIAL_SLOT (shell.voidColour),      {0xFF050607, 0xFF050607, 0xFF050607, 0xFF050607, 0xFFEAE5DE}},
        {"shell 9",   MATERIAL_SLOT (shell.highlightStrong), {0x24FFFFFF, 0x24FFFFFF, 0x24FFFFFF, 0x24FFFFFF, 0x2E1A1216}},
        {"shell 10",  MATERIAL_SLOT (shell.highlight),       {0x1AFFFFFF, 0x1AFFFFFF, 0x1AFFFFFF, 0x1AFFFFFF, 0x3D1A1216}},
        {"shell 11",  MATERIAL_SLOT (shell.highlightFaint),  {0x12FFFFFF, 0x12FFFFFF, 0x12FFFFFF, 0x12FFFFFF, 0x73FFFFFF}},
        {"shell 12",  MATERIAL_SLOT (shell.shadow),          {0x70000000, 0x70000000, 0x70000000, 0x70000000, 0x471A1216}},
        {"shell 13",  MATERIAL_SLOT (shell.tone),            {0, 0, 0, 0, 1}},
        {"menu 1",    MATERIAL_SLOT (menu.title),            {0xFF38C7E6, 0xFFB36BE0, 0xFFE8E5DF, 0xFFEAF1F7, 0xFFC8102E}},
        {"menu 3",    MATERIAL_SLOT (menu.menuAccent),       {0xFF38C7E6, 0xFFB36BE0, 0xFFB87333, 0xFF55D2FF, 0xFFC8102E}},
        {"menu 5",    MATERIAL_SLOT (menu.popupBackground),  {0xFF1A2530, 0xFF241B33, 0xFF1B1D20, 0xFF101928, 0xFFFCF8F4}},
        {"menu 6",    MATERIAL_SLOT (menu.popupHighlight),   {0x2E38C7E6, 0x2EB36BE0, 0x263EE0A8, 0x30D97A28, 0x24C8102E}},
        {"menu 7",    MATERIAL_SLOT (menu.popupText),        {0xFFEAF2F6, 0xFFF0EAF6, 0xFFE8E5DF, 0xFFEAF1F7, 0xFF1A1216}},
        {"menu 8",    MATERIAL_SLOT (menu.popupHighlightedText), {0xFF38C7E6, 0xFFB36BE0, 0xFF8CF4D1, 0xFFFFF2E3, 0xFFC8102E}},
        {"control 0", MATERIAL_SLOT (control.body),          {0xFF1E2A36, 0xFF281E36, 0xFF22252A, 0xFF131F30, 0xFFD2CAC0}},
        {"control 1", MATERIAL_SLOT (control.rim),           {0x5938C7E6, 0x59B36BE0, 0x4DB87333, 0x59325A7D, 0x591A1216}},
        {"control 3", MATERIAL_SLOT (control.indicator),     {0xFF38C7E6, 0xFFB36BE0, 0xFF3EE0A8, 0xFF55D2FF, 0xFFC8102E}},
        {"control 4", MATERIAL_SLOT (control.valueText),     {0xFFEAF2F6, 0xFFF0EAF6, 0xFFE8E5DF, 0xFFEAF1F7, 0xFF2A1A1A}},
        {"control 7", MATERIAL_SLOT (control.valueBox),      {0xFF0A0F14, 0xFF0F0B16, 0xFF090B0D, 0xFF02060B, 0xFFFCF8F4}},
        {"control 10", MATERIAL_SLOT (control.trackFill),    {0x2E38C7E6, 0x2EB36BE0, 0x263EE0A8, 0x42D97A28, 0x38C8102E}},
        {"control 11", MATERIAL_SLOT (control.accent),       {0xFF38C7E6, 0xFFB36BE0, 0xFFB87333, 0xFFD97A28, 0xFFC8102E}},
        {"macro 5",   MATERIAL_SLOT (macroReactor.orbAccent), {0xFF38C7E6, 0xFFB36BE0, 0xFF3EE0A8, 0xFF55D2FF, 0xFFC8102E}},
        {"macro 6",   MATERIAL_SLOT (macroReactor.orbGlow),   {0x8C38C7E6, 0x8CE6B45C, 0x8C3EE0A8, 0x8C55D2FF, 0xFF18B884}},
        {"macro 7",   MATERIAL_SLOT (macroReactor.orbValue),  {0xFF38C7E6, 0xFFE6B45C, 0xFF3EE0A8, 0xFF55D2FF, 0xFF21B8D8}},
    };
    // clang-format on

    for (int column = 0; column < 5; ++column)
    {
        // One build serves a whole column. The lines name their members through MATERIAL_SLOT, so
        // this table is about values and survives a change of layout.
        const auto materials = materialsOfKey (keys[column]);
        for (const auto& line : lines)
            EXPECT_EQ (hex (rawSlot (materials, line.slot)), hex (line.values[column]))
                << keys[column] << " " << line.what;
    }
}

// Rows 1 to 4 are derived from their palettes; rows 1 and 4 share one.
TEST (MaterialBuilder, PaletteRowsFollowTheRules)
{
    // The two rows have different descriptors but the same palette. Full equality shows that
    // nothing else in a descriptor reaches a derived record.
    const auto first = buildMaterialsForDescriptor (row (1));
    const auto silkGrain = buildMaterialsForDescriptor (row (4));
    EXPECT_TRUE (first == silkGrain);
    EXPECT_EQ (first.brand.railTint, Colour (0xCCA0A8B0u));

    // A second palette shows that these fields really are computed. The rail tint also leaves the
    // grey of row 1, as only the default background and accent together keep it.
    const auto harbor = buildMaterialsForDescriptor (row (2));
    EXPECT_EQ (hex (harbor.brand.railTint.getARGB()), hex (0xCCFFFFFF));
    EXPECT_EQ (hex (harbor.shell.surfaceRaised.getARGB()), hex (0xFF292B40));
    EXPECT_EQ (hex (harbor.shell.surfaceSunken.getARGB()), hex (0xFF0E1025));
    EXPECT_EQ (hex (harbor.display.screenDeep.getARGB()), hex (0xFF0D0F23));
    EXPECT_EQ (hex (harbor.macroReactor.ringTrack.getARGB()), hex (0xFF080A17));
    EXPECT_EQ (harbor.shell.tone, 0);

    // Constants the derivation writes whatever the palette.
    for (const auto& materials : {first, harbor, buildMaterialsForDescriptor (row (3))})
    {
        // Row 4 needs no turn here because it was found equal to row 1. The two display copies
        // must match the main display in derived records, unlike in the light set, where
        // displayAlt has a mode of its own.
        EXPECT_EQ (materials.menu.popupHighlight, Colour (0xFF145077u));
        EXPECT_EQ (materials.display.secondTrace, Colour (0xFF59B8E8u));
        EXPECT_EQ (materials.fxControl.cool, Colour (0xFF20A0E0u));
        EXPECT_EQ (materials.filterCore.panelRaised, Colour (0xFF2D3D4Du));
        EXPECT_TRUE (materials.displayAlt == materials.display);
        EXPECT_TRUE (materials.forge.display == materials.display);
    }
}

// The key, not the palette, chooses a hand-tuned set; the floors follow the palette.
TEST (MaterialBuilder, GlacierKeyOnTheDefaultPaletteKeepsGlacierLiteralsAndDefaultFloors)
{
    // Three records separate the two influences: glacier has its own key and palette, mixed has
    // the glacier key on the default palette, and ember has the default palette with its own key.
    const auto glacier = materialsOfKey ("orlune.glacier_drift");
    const auto mixed = buildMaterialsForDescriptor (withKeyAndPalette ("orlune.glacier_drift", ThemeID::emberNight));
    const auto ember = buildMaterialsForDescriptor (row (1));

    // These sections must not react to the palette at all, so the mixed record has to equal the
    // real glacier one in full.
    EXPECT_TRUE (mixed.shell == glacier.shell);
    EXPECT_TRUE (mixed.menu == glacier.menu);
    EXPECT_TRUE (mixed.control == glacier.control);
    EXPECT_TRUE (mixed.display == glacier.display);
    EXPECT_TRUE (mixed.displayAlt == glacier.displayAlt);
    EXPECT_TRUE (mixed.filterCore == glacier.filterCore);
    EXPECT_TRUE (mixed.oscillatorVisuals == glacier.oscillatorVisuals);
    EXPECT_TRUE (mixed.forge == glacier.forge);
    EXPECT_TRUE (mixed.livingMatrix == glacier.livingMatrix);
    EXPECT_TRUE (mixed.fxControl == glacier.fxControl);
    EXPECT_TRUE (mixed.fxDisplays == glacier.fxDisplays);
    // Of the 30 fields, 10 to 28 are floors and come from the palette; 0 to 9 and 29 come from the
    // key's set. A field added or moved in this struct shifts these bounds. The split means
    // something only because the two palettes give different floors, which is checked at the end.
    for (int field = 0; field < 30; ++field)
    {
        const int slot = MATERIAL_SLOT (macroReactor) + field;
        const auto& floorsFrom = field >= 10 && field <= 28 ? ember : glacier;
        EXPECT_EQ (hex (rawSlot (mixed, slot)), hex (rawSlot (floorsFrom, slot))) << "macroReactor " << field;
    }
    // The same split for the 19 brand fields: 0 to 11 follow the key, 12 to 18 the palette.
    for (int field = 0; field < 19; ++field)
    {
        const int slot = MATERIAL_SLOT (brand) + field;
        const auto& floorsFrom = field >= 12 ? ember : glacier;
        EXPECT_EQ (hex (rawSlot (mixed, slot)), hex (rawSlot (floorsFrom, slot))) << "brand " << field;
    }

    // The real glacier row's floors come from its own palette.
    EXPECT_NE (glacier.macroReactor.bayBackground, ember.macroReactor.bayBackground);
    // The tint has the alpha 0xCC, as in row 1, but not its grey, because the glacier palette
    // isn't the default one.
    EXPECT_EQ (glacier.brand.railTint, Colour (0xCCEAF2F6u));
}

TEST (MaterialBuilder, OnlyTheExactKeyChoosesAHandTunedSet)
{
    // Reference for a key that has no set, on the light palette. Any variant that matched a set by
    // accident would differ from it.
    const auto derived = buildMaterialsForDescriptor (withKeyAndPalette ("orlune.some_theme", ThemeID::paperLantern));
    for (const auto* variant : {"Orlune.Paper_Lantern", "ORLUNE.PAPER_LANTERN", " orlune.paper_lantern",
                                "orlune.paper_lantern ", "orlune.paper_lanterns"})
    {
        // The variants differ from the real key in case, by a space at either end or by one more
        // letter. The key is thus compared as it stands, without trimming or folding case.
        const auto materials = buildMaterialsForDescriptor (withKeyAndPalette (variant, ThemeID::paperLantern));
        EXPECT_TRUE (materials == derived) << variant;
        EXPECT_EQ (materials.shell.tone, 0) << variant;
    }
    // The exact key does select the light set. Tone 1 here against tone 0 above also shows that
    // the light palette alone doesn't make a record light.
    EXPECT_EQ (materialsOfKey ("orlune.paper_lantern").shell.tone, 1);
}

TEST (MaterialBuilder, LightSetIsLightEverywhereAndHasNoDarkFloors)
{
    const auto paper = materialsOfKey ("orlune.paper_lantern");
    EXPECT_EQ (paper.shell.tone, 1);
    EXPECT_EQ (paper.forge.shell.tone, 1);
    // The light set isn't light in every mode: the main display stays at 0 while displayAlt is 1.
    EXPECT_EQ (paper.display.mode, 0);
    EXPECT_EQ (paper.displayAlt.mode, 1);
    EXPECT_EQ (paper.fxDisplays.lightTheme, 1);
    EXPECT_EQ (paper.orluneEQ.lightTheme, 1);
    // The colour is that of the light shell surface, 0xFFEAE5DE, with the alpha 0xFB.
    EXPECT_EQ (hex (paper.macroReactor.bayBackground.getARGB()), hex (0xFBEAE5DE));
    EXPECT_EQ (paper.fxDisplays.sampler.waveStroke, Colour (0xFFC8102Eu));

    // The dark floors of the light palette would give other colours.
    auto darkFloors = paper;
    // Running the dark floors over a copy turns the bay background from 0xFBEAE5DE into
    // 0xFAF5F2EE. The built record holds the first value, so the builder didn't apply them to the
    // light set.
    applyMacroReactorFloors (darkFloors.macroReactor, row (9).theme);
    applyBrandRailFloors (darkFloors.brand, row (9).theme);
    EXPECT_EQ (hex (darkFloors.macroReactor.bayBackground.getARGB()), hex (0xFAF5F2EE));
    EXPECT_NE (darkFloors.brand.brandLabel, paper.brand.brandLabel);

    // Every other row is dark in every flag.
    for (int r = 1; r <= 8; ++r)
    {
        const auto materials = buildMaterialsForDescriptor (row (r));
        // The flags are 0 or 1, so their sum is 0 only when all five are 0. Row 9 is the light one
        // and stays outside the loop.
        EXPECT_EQ (materials.shell.tone + materials.displayAlt.mode + materials.fxDisplays.lightTheme +
                       materials.orluneEQ.lightTheme + materials.forge.shell.tone,
                   0)
            << "row " << r;
    }
}

TEST (MaterialBuilder, EveryBranchKeepsTheArpeggiatorMaterialAndReplacesThePlaceholderTraces)
{
    // A default-built material serves as the reference, so a branch that starts to set this
    // section fails here.
    const OrluneUI::ArpCoreMaterial defaultArp;
    std::vector<ThemeDescriptor> descriptors (registry().begin(), registry().end());
    // An unregistered key joins the registry rows, so the path for unknown themes is covered with
    // a palette as well.
    descriptors.push_back (withKeyAndPalette ("user.unknown", ThemeID::amberInk));

    for (const auto& descriptor : descriptors)
    {
        const auto materials = buildMaterialsForDescriptor (descriptor);
        EXPECT_TRUE (materials.arpCore == defaultArp) << descriptor.key;
        // The default record holds 0xFFFF00FF in these three fields. A branch that forgets one of
        // them would let that placeholder through to the screen.
        for (const auto* trace :
             {&materials.display.secondTrace, &materials.displayAlt.secondTrace, &materials.forge.display.secondTrace})
            EXPECT_NE (*trace, Colour (0xFFFF00FFu)) << descriptor.key;
    }
}

// The sampler palette by row: the dark column for rows 1 to 4, the record's defaults for
// the hand-tuned dark rows, the light column for row 9.
TEST (MaterialBuilder, SamplerPaletteFollowsTheRow)
{
    struct Expectation
    {
        int row;
        juce::uint32 coolAccent, lightBackdropTop, waveStroke;
    };
    // The backdrop column tells the dark groups apart. Rows 1 to 8 share the accent and the wave
    // colour, but the backdrop top is 0xFF010204 in derived rows and 0xFF03060A in hand-tuned
    // ones.
    const Expectation expectations[] = {
        {1, 0xFF23B8E3, 0xFF010204, 0xFF23B8E3}, {2, 0xFF23B8E3, 0xFF010204, 0xFF23B8E3},
        {3, 0xFF23B8E3, 0xFF010204, 0xFF23B8E3}, {4, 0xFF23B8E3, 0xFF010204, 0xFF23B8E3},
        {5, 0xFF23B8E3, 0xFF03060A, 0xFF23B8E3}, {6, 0xFF23B8E3, 0xFF03060A, 0xFF23B8E3},
        {7, 0xFF23B8E3, 0xFF03060A, 0xFF23B8E3}, {8, 0xFF23B8E3, 0xFF03060A, 0xFF23B8E3},
        {9, 0xFFC8102E, 0xFFEEE7DD, 0xFFC8102E},
    };

    const OrluneUI::SamplerMaterial defaults;
    for (const auto& e : expectations)
    {
        const auto sampler = buildMaterialsForDescriptor (row (e.row)).fxDisplays.sampler;
        EXPECT_EQ (hex (sampler.coolAccent.getARGB()), hex (e.coolAccent)) << "row " << e.row;
        EXPECT_EQ (hex (sampler.lightBackdropTop.getARGB()), hex (e.lightBackdropTop)) << "row " << e.row;
        EXPECT_EQ (hex (sampler.waveStroke.getARGB()), hex (e.waveStroke)) << "row " << e.row;
        if (e.row >= 5 && e.row <= 8)
        {
            // Stronger than the three columns: the entire sampler section has to be the default
            // one.
            EXPECT_TRUE (sampler == defaults) << "row " << e.row;
        }
        if (e.row <= 4)
        {
            // Derived rows turn the default backdrop upside down: the default runs from 0xFF03060A
            // to 0xFF010204, and here the first of these is at the bottom.
            EXPECT_EQ (sampler.lightBackdropBottom, Colour (0xFF03060Au));
            EXPECT_EQ (sampler.screen.screen, Colour (0xFF020507u));
            EXPECT_EQ (sampler.screen.gridMajor, Colour (0x1FFFFFFFu));
            EXPECT_EQ (sampler.screen.secondTrace, Colour (0xFFD16D14u));
        }
    }
}

// The rail tint keeps the grey only when both the background and the accent are the
// default palette's.
TEST (MaterialBuilder, BrandRailTintNeedsTheWholeDefaultPalette)
{
    struct Case
    {
        juce::uint32 background, accent, tint;
    };
    // The first case has both default colours, and the other two change one of them each. A check
    // of the background alone, or of the accent alone, would pass one of those and keep the grey
    // wrongly.
    const Case cases[] = {
        {0xFF12141A, 0xFFD86A00, 0xCCA0A8B0},
        {0xFF12141A, 0xFFFF8C00, 0xCC123456},
        {0xFF10122A, 0xFFD86A00, 0xCC123456},
    };
    for (const auto& c : cases)
    {
        auto theme = makeTheme (ThemeID::emberNight);
        // The rest of the palette stays the default one, so only these two colours can decide the
        // outcome.
        theme.background = Colour (c.background);
        theme.accent = Colour (c.accent);
        OrluneUI::BrandIdentityMaterial brand;
        // A label with alpha 0x80 shows how the tint is made: it takes the label's red, green and
        // blue but sets its own alpha, giving 0xCC123456.
        brand.label = Colour (0x80123456u);
        applyBrandRailFloors (brand, theme);
        EXPECT_EQ (hex (brand.railTint.getARGB()), hex (c.tint)) << hex (c.background) << " " << hex (c.accent);
    }
}

// Panels rebuild the record in their paint handlers: the builder must be cheap, repeatable
// and free of heap calls.
TEST (MaterialBuilder, TenThousandBuildsPerRowAllocateNothingAndAgree)
{
    for (const auto& descriptor : registry())
    {
        // Built before the counter exists, so this first build isn't counted.
        const auto reference = buildMaterialsForDescriptor (descriptor);
        bool allEqual = true;

        orlune::test::ScopedAllocationCount allocations;
        // The build stands on the left of the && so that it still runs after a mismatch; the other
        // way round, one difference would skip the remaining calls. Nothing else happens in the
        // loop, and a single allocation per build would raise the count by 10000.
        for (int call = 0; call < 10000; ++call)
            allEqual = (buildMaterialsForDescriptor (descriptor) == reference) && allEqual;
        // Read before the checks below, because gtest may allocate while it forms its messages.
        const auto count = allocations.count();

        EXPECT_EQ (count, 0u) << descriptor.key;
        EXPECT_TRUE (allEqual) << descriptor.key;
    }
}
} // namespace
