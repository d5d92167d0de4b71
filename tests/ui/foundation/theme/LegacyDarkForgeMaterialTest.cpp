/*
 * Pins the legacy dark forge material to literal colours and checks that its fields can be read
 * and written by slot number. The first test walks the slots of a freshly made record, takes the
 * expected colour from a table keyed by slot, and falls back to a default-built record where the
 * table has no entry. The second test uses fixed slot numbers instead of member names, so a
 * reordered field shows up there even when the name-based table still agrees. Both rely on the
 * record being a row of four-byte fields.
 */
#include "ui/foundation/theme/ForgeMaterialSlots.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>

namespace legacy_dark_forge_material_test
{
using OrluneUI::ForgeMaterial;

// The byte offset divided by 4 is the slot number, which holds only while the fields before the
// member are four bytes wide and unpadded. For control.indicator, the 14 shell slots plus 3 give
// 17.
#define FORGE_SLOT(member) static_cast<int> (offsetof (OrluneUI::ForgeMaterial, member) / 4)

// Every field the legacy dark material sets, by slot; all other slots keep the defaults of
// a default record.
const std::map<int, juce::uint32>& legacyDarkGolden()
{
    // Built once, on the first call, and returned by reference, so the find and end calls in the
    // test refer to the same map. Listing a slot twice would silently keep one entry.
    static const std::map<int, juce::uint32> golden = {
        {FORGE_SLOT (shell.background), 0xFF12141Au},
        {FORGE_SLOT (shell.surface), 0xFF1F2126u},
        {FORGE_SLOT (shell.surfaceRaised), 0xFF27292Eu},
        {FORGE_SLOT (shell.surfaceSunken), 0xFF101117u},
        {FORGE_SLOT (shell.border), 0x1AFFFFFFu},
        {FORGE_SLOT (shell.accentRail), 0xFF393B40u},
        {FORGE_SLOT (control.body), 0xFF27292Eu},
        {FORGE_SLOT (control.rim), 0x80D05C00u},
        {FORGE_SLOT (control.indicator), 0xFFD05C00u},
        {FORGE_SLOT (control.valueText), 0xFFC0C0C0u},
        {FORGE_SLOT (control.valueTextDim), 0xCCC0C0C0u},
        {FORGE_SLOT (control.valueTextFaint), 0xB2C0C0C0u},
        {FORGE_SLOT (control.valueBox), 0xFF27292Eu},
        {FORGE_SLOT (control.valueBoxOutline), 0xFF393B40u},
        {FORGE_SLOT (control.track), 0xFFA04600u},
        {FORGE_SLOT (control.trackFill), 0xFF20A0E0u},
        {FORGE_SLOT (control.accent), 0xFFD05C00u},
        {FORGE_SLOT (accent), 0xFFD05C00u},
        {FORGE_SLOT (accentGlow), 0x47D05C00u},
        {FORGE_SLOT (displayBlue), 0xFF20A0E0u},
        {FORGE_SLOT (accentHaze), 0x2ED05C00u},
        {FORGE_SLOT (accentText), 0xD9C0C0C0u},
        {FORGE_SLOT (corners[0].colour), 0xFF20A0E0u},
        {FORGE_SLOT (corners[0].displayColour), 0xFFD05C00u},
        {FORGE_SLOT (corners[0].rim), 0x8020A0E0u},
        {FORGE_SLOT (corners[0].glow), 0x4720A0E0u},
        {FORGE_SLOT (corners[1].colour), 0xFFD020E0u},
        {FORGE_SLOT (corners[1].displayColour), 0xFF20E0D0u},
        {FORGE_SLOT (corners[1].rim), 0x80D020E0u},
        {FORGE_SLOT (corners[1].glow), 0x47D020E0u},
        {FORGE_SLOT (corners[2].colour), 0xFF20E0A0u},
        {FORGE_SLOT (corners[2].displayColour), 0xFFE0D020u},
        {FORGE_SLOT (corners[2].rim), 0x8020E0A0u},
        {FORGE_SLOT (corners[2].glow), 0x4720E0A0u},
        {FORGE_SLOT (corners[3].colour), 0xFFE08020u},
        {FORGE_SLOT (corners[3].displayColour), 0xFF6020E0u},
        {FORGE_SLOT (corners[3].rim), 0x80E08020u},
        {FORGE_SLOT (corners[3].glow), 0x47E08020u},
        {FORGE_SLOT (groupOutline), 0xFF393B40u},
        {FORGE_SLOT (groupText), 0xCCC0C0C0u},
        {FORGE_SLOT (comboBackground), 0xFF27292Eu},
        {FORGE_SLOT (comboOutline), 0xFF393B40u},
        {FORGE_SLOT (comboArrow), 0xFFD05C00u},
        {FORGE_SLOT (comboText), 0xFFC0C0C0u},
        {FORGE_SLOT (buttonBackground), 0xFFA04600u},
        {FORGE_SLOT (buttonOn), 0xFF20A0E0u},
        {FORGE_SLOT (buttonTextOff), 0xFFFFFFFFu},
        {FORGE_SLOT (buttonTextOn), 0xFF000000u},
        {FORGE_SLOT (sliderThumb), 0xFFD05C00u},
        {FORGE_SLOT (sliderTrack), 0xFF303237u},
        {FORGE_SLOT (labelText), 0xF0C0C0C0u},
        {FORGE_SLOT (popupBackground), 0xFF1D1F24u},
        {FORGE_SLOT (popupHighlight), 0x9920A0E0u},
        {FORGE_SLOT (popupText), 0xFFC0C0C0u},
        {FORGE_SLOT (popupHighlightedText), 0xFFFFFFFFu},
        {FORGE_SLOT (rangeAccent), 0xFF20A0E0u},
        {FORGE_SLOT (rangeAccentSoft), 0xEBFF8C00u},
        {FORGE_SLOT (rangeShade), 0xFF12141Au},
        {FORGE_SLOT (utilityText), 0xE6D3D3D3u},
        {FORGE_SLOT (utilityTextOn), 0xF2FFA500u},
        {FORGE_SLOT (utilityFill), 0x00000000u},
    };
    return golden;
}

TEST (LegacyDarkForgeMaterial, SetsItsTableAndKeepsEveryOtherFieldAtItsDefault)
{
    const auto legacy = OrluneUI::makeLegacyDarkForgeMaterial();
    const ForgeMaterial defaults;

    for (int slot = 0; slot < OrluneUI::forgeMaterialSlotCount; ++slot)
    {
        // Int slots have no colour to compare; the tone and the mode are checked by name after the
        // loop.
        if (!OrluneUI::isForgeColourSlot (slot))
            continue;
        SCOPED_TRACE ("slot " + std::to_string (slot));
        const auto golden = legacyDarkGolden().find (slot);
        // A slot missing from the table must equal the default record, so a field the legacy
        // material starts to set fails here until it gets an entry.
        const auto expected = golden != legacyDarkGolden().end() ? juce::Colour (golden->second)
                                                                 : OrluneUI::getForgeSlotColour (defaults, slot);
        EXPECT_EQ (OrluneUI::getForgeSlotColour (legacy, slot).getARGB(), expected.getARGB());
    }

    EXPECT_EQ (legacy.shell.tone, 0);
    EXPECT_EQ (legacy.display.mode, 0);
    // Two defaults the table leaves alone.
    EXPECT_EQ (legacy.shell.voidColour.getARGB(), 0xFF050607u);
    // The loop compares with a default record and would still pass if a default itself changed.
    // The literals here and above catch that.
    for (const auto& corner : legacy.corners)
        EXPECT_EQ (corner.mutedText.getARGB(), 0xB2FFFFFFu);
}

TEST (ForgeMaterialSlots, ReadAndWriteColoursByNumberAndRefuseTheIntSlots)
{
    auto material = OrluneUI::makeLegacyDarkForgeMaterial();
    // The legacy tone is 0, so a 1 makes it visible if a colour write or a refused write disturbs
    // the flag.
    material.shell.tone = 1;

    // Reads land on the named fields.
    EXPECT_EQ (OrluneUI::getForgeSlotColour (material, 0), material.shell.background);
    EXPECT_EQ (OrluneUI::getForgeSlotColour (material, 17), material.control.indicator);
    EXPECT_EQ (OrluneUI::getForgeSlotColour (material, 60), material.corners[1].colour);
    EXPECT_EQ (OrluneUI::getForgeSlotColour (material, 94), material.sliderThumb);
    EXPECT_EQ (OrluneUI::getForgeSlotColour (material, 106), material.utilityFill);

    struct Case
    {
        int slot;
        bool colour;
    };
    // Slots 13 and 26 are refused although colours lie on both sides of them; -1 and 107 test the
    // two ends, just outside 0 and 106.
    const Case cases[] = {{-1, false}, {0, true},  {12, true},  {13, false}, {14, true},
                          {26, false}, {27, true}, {106, true}, {107, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.slot);
        // A new copy for each case keeps one write from hiding the effect of the next.
        auto written = material;
        const juce::Colour probe (0x12345678u);
        EXPECT_EQ (OrluneUI::isForgeColourSlot (c.slot), c.colour);
        EXPECT_EQ (OrluneUI::setForgeSlotColour (written, c.slot, probe), c.colour);
        if (c.colour)
        {
            EXPECT_EQ (OrluneUI::getForgeSlotColour (written, c.slot), probe);
            EXPECT_NE (written, material);
        }
        else
        {
            // A refused read returns transparent black, which a real slot may also hold: the
            // legacy utilityFill in slot 106 is 0x00000000. Only isForgeColourSlot or the setter's
            // result tells the two apart.
            EXPECT_EQ (OrluneUI::getForgeSlotColour (written, c.slot), juce::Colour());
            EXPECT_EQ (written, material); // the flags and the mode stay as they were
        }
    }

    auto written = material;
    // Writing by number must land on the named field and leave the tone set above alone.
    OrluneUI::setForgeSlotColour (written, 94, juce::Colour (0xFF010203u));
    EXPECT_EQ (written.sliderThumb.getARGB(), 0xFF010203u);
    EXPECT_EQ (written.shell.tone, 1);
}

#undef FORGE_SLOT
} // namespace legacy_dark_forge_material_test
