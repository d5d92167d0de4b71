#include "ui/synth/DeltaLookAndFeel.h"

#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Palette = DeltaLookAndFeel::DeltaMaterialPalette;
using orlune::test::ui::largestChannelDifference;

// How the chassis is painted: as a window paints the glow's box on a tick (a context the
// box's size with the box at its origin), whole into an image at its own origin (a gallery
// picture), or through clips the tables cannot stand for.
enum class Placement
{
    tickRepaint,
    wholeImage,
    clipThroughTheTriangle,
    twoRectangleClip,
};

struct Painted
{
    juce::Image image;
    int tableDraws = 0;
};

Painted paintChassisWith (DeltaLookAndFeel& lookAndFeel, const Palette& palette, bool fromTables,
                          juce::Rectangle<float> bounds, float energy, Placement placement)
{
    lookAndFeel.palette = palette;
    lookAndFeel.glowParts.drawsFromTables = fromTables;
    const auto box = DeltaLookAndFeel::glowArea (bounds);
    const bool tick = placement == Placement::tickRepaint;
    juce::Image image (juce::Image::ARGB, tick ? box.getWidth() : 160, tick ? box.getHeight() : 160, true,
                       juce::SoftwareImageType());
    {
        juce::LowLevelGraphicsSoftwareRenderer context (image, tick ? -box.getPosition() : juce::Point<int>(),
                                                        juce::RectangleList<int> (image.getBounds()));
        juce::Graphics g (context);
        g.fillAll (juce::Colour (0xFF26292E)); // the page under the section
        if (placement == Placement::clipThroughTheTriangle)
            g.reduceClipRegion (box.withWidth (box.getWidth() / 2));
        if (placement == Placement::twoRectangleClip)
        {
            juce::RectangleList<int> two (box.withHeight (box.getHeight() / 2));
            two.add (box.withTrimmedTop (box.getHeight() / 2 + 3));
            g.reduceClipRegion (two);
        }
        lookAndFeel.drawTriangleChassis (g, bounds, energy, 1234.0);
    }
    return {image, lookAndFeel.glowParts.tableDraws()};
}

Painted paintChassis (const Palette& palette, bool fromTables, juce::Rectangle<float> bounds, float energy,
                      Placement placement)
{
    DeltaLookAndFeel lookAndFeel;
    return paintChassisWith (lookAndFeel, palette, fromTables, bounds, energy, placement);
}

// The glow drawn from the kept tables lays the pixels the renderer lays from the paths, to
// the last bit: where a tick repaints it, where the tables are moved to another place on the
// device, and (through the paths themselves) where the clip is one the tables cannot stand
// for. Dark and light, dim and bright, a chassis on whole pixels and one off them.
TEST (DeltaGlowParts, TheKeptTablesPaintThePixelsThePathsPaint)
{
    const auto& light = *ThemeManager::findThemeByKey ("orlune.paper_lantern");
    const std::pair<const char*, Palette> palettes[] = {
        {"dark", Palette::legacyDark()}, {"light", Palette::forMaterials (buildMaterialsForDescriptor (light))}};
    // The synth page's two core sizes (140 and 120), and a chassis off the pixel grid.
    const juce::Rectangle<float> boundsCases[] = {
        {14.0f, 14.0f, 112.0f, 112.0f}, {12.0f, 12.0f, 96.0f, 96.0f}, {13.4f, 17.7f, 96.2f, 96.2f}};
    struct PlacementCase
    {
        Placement placement;
        const char* name;
        bool fromTables;
    };
    const PlacementCase placements[] = {
        {Placement::tickRepaint, "a tick's repaint", true},
        {Placement::wholeImage, "the whole chassis at the image's origin", true},
        {Placement::clipThroughTheTriangle, "a clip through the triangle", false},
        {Placement::twoRectangleClip, "a clip of two rectangles", false},
    };

    for (const auto& [paletteName, palette] : palettes)
        for (const auto& bounds : boundsCases)
            for (const float energy : {0.3f, 0.8f})
                for (const auto& c : placements)
                {
                    SCOPED_TRACE (juce::String (paletteName) + ", " + bounds.toString() + ", energy " +
                                  juce::String (energy) + ", " + c.name);
                    const auto direct = paintChassis (palette, false, bounds, energy, c.placement);
                    const auto kept = paintChassis (palette, true, bounds, energy, c.placement);
                    EXPECT_EQ (kept.tableDraws, c.fromTables ? 1 : 0);
                    EXPECT_TRUE (orlune::test::ui::sameImages (direct.image, kept.image))
                        << largestChannelDifference (direct.image, kept.image);
                    // The glow shows: the picture is not the dark chassis.
                    const auto dark = paintChassis (palette, true, bounds, 0.0f, c.placement);
                    EXPECT_GT (largestChannelDifference (dark.image, kept.image), 24);
                }
}

// One chassis painted again and again, as the glow's ticks paint it, keeps the tables it placed
// for one clip and place only while those stay: painted by turns where a tick repaints it and
// whole at the image's origin, at another size, and dim, each paint still lays the pixels the
// paths lay.
TEST (DeltaGlowParts, TablesKeptFromOnePaintServeTheNextOnlyInTheSamePlace)
{
    const auto palette = Palette::legacyDark();
    DeltaLookAndFeel kept;
    const juce::Rectangle<float> large{14.0f, 14.0f, 112.0f, 112.0f}, small{12.0f, 12.0f, 96.0f, 96.0f};
    struct Step
    {
        juce::Rectangle<float> bounds;
        float energy;
        Placement placement;
    };
    const Step steps[] = {{large, 0.8f, Placement::tickRepaint}, {large, 0.8f, Placement::tickRepaint},
                          {large, 0.8f, Placement::wholeImage},  {large, 0.3f, Placement::tickRepaint},
                          {small, 0.8f, Placement::tickRepaint}, {small, 0.8f, Placement::wholeImage},
                          {large, 0.8f, Placement::wholeImage}};
    int draws = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.bounds.toString() + ", energy " + juce::String (step.energy) +
                      (step.placement == Placement::tickRepaint ? ", a tick's repaint" : ", whole"));
        const auto direct = paintChassis (palette, false, step.bounds, step.energy, step.placement);
        const auto fromKept = paintChassisWith (kept, palette, true, step.bounds, step.energy, step.placement);
        EXPECT_EQ (fromKept.tableDraws, ++draws);
        EXPECT_TRUE (orlune::test::ui::sameImages (direct.image, fromKept.image))
            << largestChannelDifference (direct.image, fromKept.image);
    }
}
} // namespace
