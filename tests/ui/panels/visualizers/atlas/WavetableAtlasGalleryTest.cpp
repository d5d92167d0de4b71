#include "AtlasPictureProbes.h"
#include "AtlasTestFixtures.h"

#include "ui/foundation/OrluneFonts.h"
#include "ui/foundation/ThemeMaterialBuilder.h"
#include "ui/foundation/ThemeRegistry.h"

#include <gtest/gtest.h>

namespace
{
using namespace orlune::test::atlas;

// The atlas before any table arrives: rectangle and hexagon, 300 x 300, in the default dark
// theme and in the light one.
TEST (WavetableAtlasGallery, TheEmptyAtlasInBothShapesAndBothLooks)
{
    const auto& themes = registry();
    const ThemeDescriptor* rows[] = {&themes.front(), &themes.at (8)};
    constexpr int cell = 300, caption = 24, gap = 12;
    juce::Image sheet (juce::Image::ARGB, 2 * cell + 3 * gap, 2 * (cell + caption) + 3 * gap, true);
    juce::Graphics g (sheet);

    for (int row = 0; row < 2; ++row)
    {
        const auto materials = buildMaterialsForDescriptor (*rows[row]);
        const int y = gap + row * (cell + caption + gap);
        g.setColour (materials.shell.background);
        g.fillRect (0, y - gap / 2, sheet.getWidth(), cell + caption + gap);
        for (int shape = 0; shape < 2; ++shape)
        {
            SCOPED_TRACE (rows[row]->displayName + (shape == 1 ? " hexagon" : " rectangle"));
            WavetableAtlasVisualizer atlas;
            atlas.setViewportShape (shape);
            atlas.applyThemeMaterials (materials);
            atlas.setSize (cell, cell);
            orlune::test::ui::paintToImage (atlas);
            const auto picture = orlune::test::ui::paintToImage (atlas);
            const int x = gap + shape * (cell + gap);
            g.drawImageAt (picture, x, y);
            g.setColour (materials.shell.textPrimary);
            g.setFont (OrluneFonts::regular (14.0f));
            g.drawText (rows[row]->displayName + (shape == 1 ? ", Prism hexagon" : ", rectangle"),
                        juce::Rectangle<int> (x, y + cell, cell, caption), juce::Justification::centred);

            // Each theme's base: its screen colour (light) or shell background (dark), 3 % (5 % in
            // the hexagon) towards steel; the message is drawn over it.
            const bool themed = materials.shell.tone == 1;
            const auto screen = themed ? materials.display.screen : materials.shell.background;
            const auto base = screen.interpolatedWith (juce::Colour (150, 166, 188), shape == 1 ? 0.05f : 0.03f);
            EXPECT_EQ (atlas.continuityState.paletteBase, base);
            if (shape == 0)
            {
                EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 16, 150, base));
            }
            EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 3, 3, juce::Colours::transparentBlack));
            const auto inner = atlas.makeViewport().content.reduced (12.0f);
            const juce::Rectangle<int> message (juce::roundToInt (inner.getX()), (int)inner.getCentreY() + 8,
                                                juce::roundToInt (inner.getWidth()), 14);
            const auto ink = inkBounds (picture, message, base, 40);
            EXPECT_GT (ink.getWidth(), 150);
            EXPECT_GE (ink.getHeight(), 8);
        }
    }
    orlune::test::ui::writeToGallery (sheet, "atlas-empty.png");
}
} // namespace
