/*
 * Paints the whole theme registry as a sheet of swatches, saves the picture to the gallery and
 * checks sample pixels in it. The static bounds functions of ThemeSwatchSheet are shared by paint
 * and by the test, so the pixels are sampled where the swatches were drawn, even after a layout
 * change.
 */
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;

// Every registry row on its own background: the display name in the row's text colour and
// the 26 palette slots as swatches, numbered in a header line.
class ThemeSwatchSheet : public juce::Component
{
public:
    static constexpr int headerHeight = 22;
    static constexpr int rowHeight = 40;
    static constexpr int nameWidth = 170;
    static constexpr int swatchSize = 28;
    static constexpr int swatchPitch = 32;

    ThemeSwatchSheet()
    {
        // With 26 slots and nine rows this is 170 + 26 * 32 + 8 = 1010 by 22 + 9 * 40 = 382
        // pixels, so an added row or slot enlarges the sheet.
        setSize (nameWidth + Theme::numSlots * swatchPitch + 8, headerHeight + (int)registry().size() * rowHeight);
    }

    static juce::Rectangle<int> rowBounds (int row, int width)
    {
        return {0, headerHeight + row * rowHeight, width, rowHeight};
    }

    static juce::Rectangle<int> nameBounds (int row)
    {
        // Spans x 8 to 166, which ends before the first swatch frame at 169, so the pixel count in
        // the test sees only the name.
        return {8, headerHeight + row * rowHeight, nameWidth - 12, rowHeight};
    }

    static juce::Rectangle<int> swatchBounds (int row, int slot)
    {
        // Centred vertically in the row. Row 2, slot 0 starts at x 170, y 22 + 80 + 6 = 108, so
        // its centre is (184, 122).
        return {nameWidth + slot * swatchPitch, headerHeight + row * rowHeight + (rowHeight - swatchSize) / 2,
                swatchSize, swatchSize};
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xFF202020));
        g.setFont (headerFont);
        g.setColour (juce::Colours::white.withAlpha (0.7f));
        // Row 0 only supplies x and width here; y and height are replaced to move the number into
        // the header.
        for (int slot = 0; slot < Theme::numSlots; ++slot)
            g.drawText (juce::String (slot), swatchBounds (0, slot).withY (0).withHeight (headerHeight),
                        juce::Justification::centred, false);

        for (int row = 0; row < (int)registry().size(); ++row)
        {
            const auto& theme = registry()[(size_t)row].theme;
            g.setColour (theme.background);
            // Filled before the name and swatches, which it would otherwise cover.
            g.fillRect (rowBounds (row, getWidth()));

            g.setFont (nameFont);
            g.setColour (theme.text);
            g.drawText (registry()[(size_t)row].displayName, nameBounds (row), juce::Justification::centredLeft, true);

            for (int slot = 0; slot < Theme::numSlots; ++slot)
            {
                // A neutral frame keeps swatches that match the row's background visible.
                g.setColour (juce::Colour (0x60808080));
                // Only an outline is drawn, one pixel outside the swatch, so a translucent slot
                // still blends with the row background and not with the frame's grey.
                g.drawRect (swatchBounds (row, slot).expanded (1));
                g.setColour (theme[slot]);
                g.fillRect (swatchBounds (row, slot));
            }
        }
    }

private:
    const juce::Font nameFont = OrluneFonts::bold (18.0f);
    const juce::Font headerFont = OrluneFonts::regular (12.0f);
};

TEST (ThemeSwatches, EveryRowShowsItsNameAndTwentySixSwatches)
{
    ThemeSwatchSheet sheet;
    const auto image = orlune::test::ui::paintToImage (sheet);
    orlune::test::ui::writeToGallery (image, "theme-swatches.png");

    const auto centreOf = [] (int row, int slot) { return ThemeSwatchSheet::swatchBounds (row, slot).getCentre(); };

    // Row 3 (Amber & Ink) accent and row 9 (Paper Lantern) background.
    EXPECT_TRUE (pixelMatches (image, centreOf (2, 0).x, centreOf (2, 0).y, juce::Colour (0xFFE0B853)));
    EXPECT_TRUE (pixelMatches (image, centreOf (8, 1).x, centreOf (8, 1).y, juce::Colour (0xFFF5F2EE)));

    for (int row = 0; row < (int)registry().size(); ++row)
    {
        SCOPED_TRACE (registry()[(size_t)row].displayName);
        const auto& theme = registry()[(size_t)row].theme;

        // Each opaque slot shows its exact colour; the translucent ones blend with the row.
        for (int slot = 0; slot < Theme::numSlots; ++slot)
        {
            // A translucent slot such as outline never appears as its stored ARGB value, so it has
            // no exact colour to match.
            if (theme[slot].isOpaque())
            {
                EXPECT_TRUE (pixelMatches (image, centreOf (row, slot).x, centreOf (row, slot).y, theme[slot]))
                    << Theme::slotName (slot);
            }
        }

        // Without text this area would hold nothing but the row's background and the count would
        // be zero.
        EXPECT_GT (countPixelsDifferingFrom (image, ThemeSwatchSheet::nameBounds (row), theme.background), 150)
            << "the name area holds drawn text";
    }
}
} // namespace
