#include "AtlasPictureProbes.h"
#include "AtlasTestFixtures.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/support/WavetableAtlasVisualizerTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace orlune::test::atlas;

// Sheets of 300 x 300 atlas cells with captions in two rows: the default dark theme and the
// light one, each row on its theme's shell background.
struct AtlasGallerySheet
{
    static constexpr int cell = 300, caption = 24, gap = 12;

    explicit AtlasGallerySheet (int columns)
        : image (juce::Image::ARGB, columns * cell + (columns + 1) * gap, 2 * (cell + caption) + 3 * gap, true), g (image)
    {
    }

    // draw (theme, materials, y of the row's cells) per row, over the row's background.
    template <typename Draw> void forEachTheme (Draw&& draw)
    {
        const auto& themes = registry();
        const ThemeDescriptor* rows[] = {&themes.front(), &themes.at (8)};
        for (int row = 0; row < 2; ++row)
        {
            const auto materials = buildMaterialsForDescriptor (*rows[row]);
            const int y = gap + row * (cell + caption + gap);
            g.setColour (materials.shell.background);
            g.fillRect (0, y - gap / 2, image.getWidth(), cell + caption + gap);
            draw (*rows[row], materials, y);
        }
    }

    // The picture into its column of the row at y, its caption under it; returns the cell's x.
    int place (const juce::Image& picture, const OrluneUI::ThemeMaterials& materials, int column, int y,
               const juce::String& text, float fontSize)
    {
        const int x = gap + column * (cell + gap);
        g.drawImageAt (picture, x, y);
        g.setColour (materials.shell.textPrimary);
        g.setFont (OrluneFonts::regular (fontSize));
        g.drawText (text, juce::Rectangle<int> (x, y + cell, cell, caption), juce::Justification::centred);
        return x;
    }

    juce::Image image;
    juce::Graphics g;
};

// A playing oscillator's telemetry at `scan`, already settled (as after many ticks).
void holdGalleryTelemetry (WavetableAtlasVisualizer& atlas, float scan)
{
    auto telemetry = WavetableAtlasVisualizerTestAccess::targetTelemetry (atlas);
    telemetry.scanPosition = scan;
    telemetry.level = 0.4f;
    atlas.setAtlasTelemetry (telemetry);
    WavetableAtlasVisualizerTestAccess::smoothedTelemetry (atlas) = telemetry;
    WavetableAtlasVisualizerTestAccess::cadence (atlas).scanCursor = scan;
    WavetableAtlasVisualizerTestAccess::cadence (atlas).scanWake = 0.5f;
}

// The atlas before any table arrives: rectangle and hexagon, 300 x 300, in the default dark
// theme and in the light one.
TEST (WavetableAtlasGallery, TheEmptyAtlasInBothShapesAndBothLooks)
{
    AtlasGallerySheet sheet (2);
    constexpr int cell = AtlasGallerySheet::cell;
    sheet.forEachTheme ([&] (const ThemeDescriptor& theme, const OrluneUI::ThemeMaterials& materials, int y) {
        for (int shape = 0; shape < 2; ++shape)
        {
            SCOPED_TRACE (theme.displayName + (shape == 1 ? " hexagon" : " rectangle"));
            WavetableAtlasVisualizer atlas;
            atlas.setViewportShape (shape);
            atlas.applyThemeMaterials (materials);
            atlas.setSize (cell, cell);
            orlune::test::ui::paintToImage (atlas);
            const auto picture = orlune::test::ui::paintToImage (atlas);
            sheet.place (picture, materials, shape, y, theme.displayName + (shape == 1 ? ", Prism hexagon" : ", rectangle"),
                         14.0f);

            // Each theme's base: its screen colour (light) or shell background (dark), 3 % (5 % in
            // the hexagon) towards steel; the message is drawn over it.
            const bool themed = materials.shell.tone == 1;
            const auto screen = themed ? materials.display.screen : materials.shell.background;
            const auto base = screen.interpolatedWith (juce::Colour (150, 166, 188), shape == 1 ? 0.05f : 0.03f);
            EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase, base);
            if (shape == 0)
            {
                EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 16, 150, base));
            }
            EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 3, 3, juce::Colours::transparentBlack));
            const auto inner = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content.reduced (12.0f);
            const juce::Rectangle<int> message (juce::roundToInt (inner.getX()), (int)inner.getCentreY() + 8,
                                                juce::roundToInt (inner.getWidth()), 14);
            const auto ink = inkBounds (picture, message, base, 40);
            EXPECT_GT (ink.getWidth(), 150);
            EXPECT_GE (ink.getHeight(), 8);
        }
    });
    orlune::test::ui::writeToGallery (sheet.image, "atlas-empty.png");
}

// The largest distance from the pixels drawn outside `outline` to it, and how many there are.
float farthestInkOutside (const juce::Image& picture, const juce::Path& outline)
{
    float farthest = 0.0f;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const juce::Point<float> centre ((float)x + 0.5f, (float)y + 0.5f);
            if (picture.getPixelAt (x, y).getAlpha() == 0 || outline.contains (centre))
                continue;
            juce::Point<float> nearest;
            outline.getNearestPoint (centre, nearest);
            // The pixel's own half width: a pixel touching the outline is 0.5 px from it.
            farthest = std::max (farthest, centre.getDistanceFrom (nearest) - 0.5f);
        }
    return farthest;
}

// A real 64-frame sine-to-saw table in both shapes under both cameras, mode 4, the scan plane
// half way through the table, in the default dark theme and the light one.
TEST (WavetableAtlasGallery, TheFrameStackInBothShapesUnderBothCameras)
{
    AtlasGallerySheet sheet (4);
    constexpr int cell = AtlasGallerySheet::cell;
    sheet.forEachTheme ([&] (const ThemeDescriptor& theme, const OrluneUI::ThemeMaterials& materials, int y) {
        for (int column = 0; column < 4; ++column)
        {
            const int shape = column / 2;
            const bool iso = column % 2 == 1;
            const juce::String name = juce::String (shape == 1 ? "Prism hexagon" : "rectangle") +
                                      (iso ? ", true isometric" : ", auto camera");
            SCOPED_TRACE (theme.displayName + ", " + name);
            WavetableAtlasVisualizer atlas;
            atlas.setSize (cell, cell);
            atlas.setViewportShape (shape);
            atlas.setCameraOverride (iso ? orlune::ui::WavetableAtlasCameraOverride::TrueIsometric
                                         : orlune::ui::WavetableAtlasCameraOverride::Auto);
            atlas.setPresentationMode (orlune::ui::WavetableAtlasPresentationMode::FullFirstMilestone);
            atlas.applyThemeMaterials (materials);
            auto preview = makeRealPreview (Class::Structured, 0.6f, 0.7f, 64, 256);
            preview.activeFrameIndex = 32;
            atlas.setAtlasPreview (preview);
            holdGalleryTelemetry (atlas, 0.5f);
            const auto picture = orlune::test::ui::paintToImage (atlas);
            ASSERT_FALSE (WavetableAtlasVisualizerTestAccess::projectedSlices (atlas).empty());

            sheet.place (picture, materials, column, y, name, 13.0f);

            // The stack is drawn: much of the content differs from the bare backdrop.
            const auto content = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content.toNearestInt();
            const auto base = WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase;
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, content, base, 24),
                       content.getWidth() * content.getHeight() / 20);
            if (shape == 1)
            {
                EXPECT_LE (
                    farthestInkOutside (picture, WavetableAtlasVisualizerTestAccess::makeViewport (atlas).outline),
                    1.0f);
            }
        }
    });
    orlune::test::ui::writeToGallery (sheet.image, "atlas-stack.png");
}
using orlune::ui::WavetableAtlasPresentationMode;

// The slice materials with their aids: a front-readable Structured table baked into its front
// scene with pane, ribbon, micro spectrum and caption; a Dense table over its density field in
// the oscillator panel's small hexagon; an analytic estimate with its sculpted ribs.
TEST (WavetableAtlasGallery, TheSliceMaterialsWithTheirAnalyzerAids)
{
    AtlasGallerySheet sheet (3);
    constexpr int cell = AtlasGallerySheet::cell;
    sheet.forEachTheme ([&] (const ThemeDescriptor& theme, const OrluneUI::ThemeMaterials& materials, int y) {
        for (int column = 0; column < 3; ++column)
        {
            const bool hexagon = column == 1;
            const int size = hexagon ? 170 : cell;
            WavetableAtlasVisualizer atlas;
            atlas.setSize (size, size);
            atlas.setViewportShape (hexagon ? 1 : 0);
            atlas.setAnalyzerAidsEnabled (true);
            atlas.setPresentationMode (column == 0 ? WavetableAtlasPresentationMode::FullPresentationV2
                                                   : WavetableAtlasPresentationMode::CameraV2MaterialV2SculptedFallbackRuntimeOwnership);
            atlas.applyThemeMaterials (materials);
            Preview preview = column == 2 ? makeEstimatedPreview (64, 256)
                                          : makeRealPreview (hexagon ? Class::Dense : Class::Structured, 0.8f,
                                                             hexagon ? 0.8f : 0.3f, 64, 256);
            preview.activeFrameIndex = 40;
            atlas.setAtlasPreview (preview);
            holdGalleryTelemetry (atlas, 0.62f);
            orlune::test::ui::paintToImage (atlas);
            atlas.rebuildFrontLiteSceneCacheIfNeeded (
                WavetableAtlasVisualizerTestAccess::contentRect (atlas)); // as the timer does
            const auto picture = orlune::test::ui::paintToImage (atlas);

            const juce::String name = column == 0 ? "Structured, baked front scene"
                                      : hexagon   ? "Dense over its density field"
                                                  : "Estimate, sculpted";
            SCOPED_TRACE (theme.displayName + ", " + name);
            juce::Image framed (juce::Image::ARGB, cell, cell, true);
            {
                juce::Graphics g (framed);
                g.drawImageAt (picture, (cell - size) / 2, (cell - size) / 2);
            }
            sheet.place (framed, materials, column, y, name, 13.0f);

            const auto base = WavetableAtlasVisualizerTestAccess::continuityState (atlas).paletteBase;
            if (column == 0)
            {
                EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteHit);
                EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).badgeText, "WT REAL");
                EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::frameRibbonImage (atlas).isValid());
                EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::microSpectrumImage (atlas).isValid());
                EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::activeFramePath (atlas).isEmpty());
            }
            if (hexagon)
            {
                EXPECT_TRUE (WavetableAtlasVisualizerTestAccess::densityFieldImage (atlas).isValid());
                EXPECT_FALSE (WavetableAtlasVisualizerTestAccess::metrics (atlas).frontLiteHit);
            }
            if (column == 2)
            {
                EXPECT_EQ (WavetableAtlasVisualizerTestAccess::continuityState (atlas).badgeText, "WT ESTIMATED");
                EXPECT_GT (WavetableAtlasVisualizerTestAccess::metrics (atlas).sculptedRibs, 0);
            }
            if (!hexagon)
            {
                // The caption is drawn where the layout put it, in readable ink.
                const auto caption = WavetableAtlasVisualizerTestAccess::captionRect (atlas).toNearestInt();
                EXPECT_GT (inkBounds (picture, caption, base, 40).getWidth(), 30);
            }
            // The scene is drawn (the estimate's few faint slices cover the least).
            const auto content = WavetableAtlasVisualizerTestAccess::makeViewport (atlas).content.toNearestInt();
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, content, base, 24),
                       content.getWidth() * content.getHeight() / 100);
        }
    });
    orlune::test::ui::writeToGallery (sheet.image, "atlas-materials.png");
}
} // namespace
