/*
 * Paints the materials of the registered themes as strips of small cells, writes the picture to
 * the gallery and checks its pixels against freshly built records. The component builds its
 * records once, in registry order, and lays them out with static bounds functions that the test
 * also uses, so painting and probing agree on where a slot lies. Only opaque colours are probed,
 * because a translucent one blends with the row's background.
 */
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include "ui/foundation/theme/MaterialSlots.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;
using orlune::test::ui::rawSlot;
using orlune::test::ui::SlotKind;
using orlune::test::ui::slotKind;

// Every registry row's materials as one strip of its 598 slots on the row's shell
// background, numbered every 50 slots. A colour cell shows the colour as stored in its upper
// part and opaque below it; int and float slots show as grey hatching.
class MaterialStrips : public juce::Component
{
public:
    // The cell's vertical parts must fit in a row: 4 above, 18 as stored and 8 opaque make 30 of
    // the 34 pixels, which leaves 4 before the next row.
    static constexpr int nameWidth = 150;
    static constexpr int cellWidth = 3;
    static constexpr int headerHeight = 20;
    static constexpr int rowHeight = 34;
    static constexpr int cellTop = 4;
    static constexpr int storedHeight = 18;
    static constexpr int opaqueHeight = 8;

    MaterialStrips()
    {
        // The order must stay that of the registry, since paint takes the name for a row from the
        // registry entry with the same index.
        for (const auto& descriptor : registry())
            rows.push_back (buildMaterialsForDescriptor (descriptor));
        // For 598 slots the width is 150 + 1794 + 12 = 1956 pixels.
        setSize (nameWidth + OrluneUI::ThemeMaterials::numSlots * cellWidth + 12,
                 headerHeight + (int)rows.size() * rowHeight);
    }

    static juce::Rectangle<int> rowBounds (int row, int width)
    {
        return {0, headerHeight + row * rowHeight, width, rowHeight};
    }

    static juce::Rectangle<int> nameBounds (int row)
    {
        return {6, headerHeight + row * rowHeight, nameWidth - 10, rowHeight};
    }

    // The part of a cell that shows the colour as stored.
    static juce::Rectangle<int> storedBounds (int row, int slot)
    {
        // Slot 43 of row 0 starts at x = 150 + 129 = 279 and y = 24. Its centre is (280, 33), the
        // middle of three columns, so a probe there keeps clear of the neighbouring cells.
        return {nameWidth + slot * cellWidth, headerHeight + row * rowHeight + cellTop, cellWidth, storedHeight};
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF202020));

        g.setFont (OrluneFonts::regular (12.0f));
        for (int slot = 0; slot < OrluneUI::ThemeMaterials::numSlots; slot += 50)
        {
            const int x = nameWidth + slot * cellWidth;
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            // Drawn before the rows, whose backgrounds then cover it, so the tick shows in the
            // last 5 pixels of the header.
            g.drawVerticalLine (x, (float)headerHeight - 5, (float)getHeight());
            g.setColour (juce::Colours::white.withAlpha (0.8f));
            // Labels stand 50 * 3 = 150 pixels apart, so the 40 pixel boxes can't meet.
            g.drawText (juce::String (slot), x + 2, 2, 40, headerHeight - 6, juce::Justification::centredLeft, false);
        }

        for (int row = 0; row < (int)rows.size(); ++row)
        {
            const auto& materials = rows[(size_t)row];
            g.setColour (materials.shell.background);
            g.fillRect (rowBounds (row, getWidth()).withLeft (nameWidth));
            g.setColour (juce::Colour (0xFF202020));
            g.fillRect (rowBounds (row, nameWidth));

            g.setFont (OrluneFonts::bold (15.0f));
            g.setColour (juce::Colours::white.withAlpha (0.85f));
            g.drawText (registry()[(size_t)row].displayName, nameBounds (row), juce::Justification::centredLeft, true);

            // Cells come after the row background because translucent colours have to blend with
            // it.
            for (int slot = 0; slot < OrluneUI::ThemeMaterials::numSlots; ++slot)
                paintCell (g, storedBounds (row, slot), materials, slot);
        }
    }

private:
    static void paintCell (juce::Graphics& g, juce::Rectangle<int> stored, const OrluneUI::ThemeMaterials& materials,
                           int slot)
    {
        const auto opaque = stored.withY (stored.getBottom()).withHeight (opaqueHeight);
        // The bits of an int or a float would show as a meaningless colour.
        if (slotKind (slot) != SlotKind::colour)
        {
            const auto cell = stored.getUnion (opaque);
            g.setColour (juce::Colour (0xFF707070));
            g.fillRect (cell);
            g.setColour (juce::Colour (0xFF303030));
            for (int y = cell.getY(); y < cell.getBottom(); y += 3)
                g.fillRect (cell.getX(), y, cell.getWidth(), 1);
            return;
        }

        const juce::Colour colour (rawSlot (materials, slot));
        g.setColour (colour);
        g.fillRect (stored);
        // Full alpha reveals the hue of a faint colour: 0x1AFFFFFF is barely visible above and
        // plain white here.
        g.setColour (colour.withAlpha (1.0f));
        g.fillRect (opaque);
    }

    std::vector<OrluneUI::ThemeMaterials> rows;
};

TEST (MaterialsGallery, EveryRowShowsItsSlotStrip)
{
    MaterialStrips strips;
    const auto image = orlune::test::ui::paintToImage (strips);
    orlune::test::ui::writeToGallery (image, "materials.png");

    // The expected colour comes from a new build, not from the records the component holds.
    const auto probe = [&] (int row, int slot)
    {
        const auto centre = MaterialStrips::storedBounds (row, slot).getCentre();
        return pixelMatches (image, centre.x, centre.y,
                             juce::Colour (rawSlot (buildMaterialsForDescriptor (registry()[(size_t)row]), slot)));
    };

    // Row 1: the display screen (its background darker by 0.3) and the amber signal.
    const auto ember = buildMaterialsForDescriptor (registry()[0]);
    EXPECT_EQ (juce::Colour (rawSlot (ember, 43)), juce::Colour (0xFF12141Au).darker (0.3f));
    EXPECT_TRUE (probe (0, 43));
    EXPECT_TRUE (probe (0, 574));
    EXPECT_TRUE (pixelMatches (image, MaterialStrips::storedBounds (0, 574).getCentreX(),
                               MaterialStrips::storedBounds (0, 574).getCentreY(), juce::Colour (0xFFFFC857)));

    for (int row = 0; row < (int)registry().size(); ++row)
    {
        SCOPED_TRACE (registry()[(size_t)row].displayName);
        const auto materials = buildMaterialsForDescriptor (registry()[(size_t)row]);
        for (int slot = 0; slot < OrluneUI::ThemeMaterials::numSlots; ++slot)
        {
            // Translucent slots are left out because their pixels are mixed with the shell
            // background, and int and float slots because they are hatched.
            if (slotKind (slot) == SlotKind::colour && juce::Colour (rawSlot (materials, slot)).isOpaque())
            {
                EXPECT_TRUE (probe (row, slot)) << "slot " << slot;
            }
        }

        EXPECT_GT (countPixelsDifferingFrom (image, MaterialStrips::nameBounds (row), juce::Colour (0xFF202020)), 100)
            << "the name area holds drawn text";
    }

    // The slot numbers: 0, 50 ... 550 in the header line.
    const juce::Rectangle<int> header (MaterialStrips::nameWidth + 2, 0, strips.getWidth() - MaterialStrips::nameWidth,
                                       MaterialStrips::headerHeight - 3);
    // The area covers y 0 to 16, so it catches two pixels of each tick from slot 50 to 550, 22 in
    // all. Passing 400 therefore needs the digits themselves.
    EXPECT_GT (countPixelsDifferingFrom (image, header, juce::Colour (0xFF202020)), 400)
        << "the slot numbers are drawn";
}
} // namespace
