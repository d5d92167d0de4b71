/*
 * Renders the logo panel and the square app icon to images and checks sampled pixels, ink extents
 * and pixel counts. Sample points are written in the coordinates of the 400 by 100 logo, and the
 * tests on painted panels and icons map them to the size at hand, so the same spots of the mark
 * are probed at different scales. Small helpers reduce a region to an ink rectangle or a count of
 * matching pixels. Other checks compare image handles and reference counts to show that a panel
 * shares its picture instead of copying it.
 */
#include "ui/foundation/widgets/LogoPanel.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

const juce::Colour accent (0xFFFF8C00);
// The accent's own RGB at alpha 0x4C, about 30 percent, so the hexagon takes on the colour of
// whatever lies behind it.
const juce::Colour hexagonFill (0x4CFF8C00);
// This box and the byline's overlap in x 235 to 325 and y 65 to 80, so a measurement over the
// whole title box could pick up byline pixels.
const juce::Rectangle<int> titleBox (75, 20, 250, 60);
const juce::Rectangle<int> bylineBox (235, 65, 150, 20);
// The title's capitals stand on a baseline above the byline box; this band holds only them.
const juce::Rectangle<int> titleBand (75, 20, 250, 45);

// The smallest rectangle holding every pixel of `area` whose alpha exceeds `minAlpha`.
juce::Rectangle<int> logoInkBounds (const juce::Image& image, juce::Rectangle<int> area, int minAlpha)
{
    // Starts empty, which doubles as "nothing found yet": the first hit replaces it and later hits
    // only widen it. With no hit it is returned as it is, equal to a default rectangle, which
    // callers use to test for blank areas.
    juce::Rectangle<int> bounds;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > minAlpha)
                bounds = bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                          : bounds.getUnion (juce::Rectangle<int> (x, y, 1, 1));
    return bounds;
}

// Premultiplied storage rounds the colour channels of translucent pixels; `tolerance` allows for it.
int countPixelsMatching (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    // Counts the complement: the title box has 15000 pixels, so if 13000 differ from the colour,
    // 2000 match.
    return area.getWidth() * area.getHeight() - countPixelsDifferingFrom (image, area, colour, tolerance);
}

// A 8 x 4 fixture: red, green, blue and yellow quadrants of 4 x 2 pixels.
juce::Image makeQuadrantFixture()
{
    // The last argument clears the pixels to transparent before the quadrants are drawn.
    juce::Image image (juce::Image::ARGB, 8, 4, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    g.fillRect (0, 0, 4, 2);
    g.setColour (juce::Colours::lime);
    g.fillRect (4, 0, 4, 2);
    g.setColour (juce::Colours::blue);
    g.fillRect (0, 2, 4, 2);
    g.setColour (juce::Colours::yellow);
    g.fillRect (4, 2, 4, 2);
    return image;
}

TEST (LogoPanel, DefaultPanelHoldsTheStandardLogo)
{
    const LogoPanel panel;
    const auto& logo = panel.getLogoImage();
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (logo.getBounds(), juce::Rectangle<int> (0, 0, 400, 100));

    EXPECT_TRUE (pixelMatches (logo, 35, 50, accent)) << "triangle over the hexagon";
    // The fill is translucent, so its stored colour is rounded and needs a small tolerance.
    EXPECT_TRUE (pixelMatches (logo, 35, 70, hexagonFill, 2)) << "hexagon alone";
    EXPECT_TRUE (pixelMatches (logo, 35, 27, hexagonFill, 2)) << "first corner at the top";
    EXPECT_TRUE (pixelMatches (logo, 0, 0, juce::Colours::transparentBlack));
    EXPECT_TRUE (pixelMatches (logo, 399, 99, juce::Colours::transparentBlack));

    // "ORLUNE" in opaque white smoke and the bold face: about 196 px wide from the box's
    // left edge (the regular face would give about 176), inside its 250 px box.
    EXPECT_GT (countPixelsMatching (logo, titleBox, juce::Colours::whitesmoke, 0), 1500);
    // Only pixels more than half opaque count, so faint antialiased edges do not widen the
    // measured title.
    const auto title = logoInkBounds (logo, titleBand, 0x80);
    EXPECT_NEAR (title.getX(), 77, 3);
    // Accepts 188 to 198 px, which the narrower regular face would miss.
    EXPECT_NEAR (title.getWidth(), 193, 5);
    EXPECT_LT (title.getRight(), titleBox.getRight());

    // "by Corvanta" in white smoke at alpha 0x99: drawn, never more opaque, inside its box.
    const auto byline = logoInkBounds (logo, bylineBox, 0);
    EXPECT_GT (byline.getWidth(), 55);
    int maxAlpha = 0;
    for (int y = bylineBox.getY(); y < bylineBox.getBottom(); ++y)
        for (int x = bylineBox.getX(); x < bylineBox.getRight(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int)logo.getPixelAt (x, y).getAlpha());
    // Equality checks both directions: some byline pixel reaches the full 0x99, and no opaque
    // pixel of the title strays into this box.
    EXPECT_EQ (maxAlpha, 0x99);
    // The cast picks the overload taking alpha as 0 to 255 rather than the one taking a float from
    // 0 to 1.
    EXPECT_GT (countPixelsMatching (logo, bylineBox, juce::Colours::whitesmoke.withAlpha ((juce::uint8)0x99), 2), 20);
    EXPECT_EQ (logoInkBounds (logo, {235, 85, 165, 15}, 0), juce::Rectangle<int>()) << "nothing below the byline box";

    // Image equality compares the shared pixel data, not the contents, so two pictures that look
    // alike are still unequal.
    EXPECT_FALSE (makeStandardLogoImage() == logo) << "every call renders a picture of its own";
}

TEST (LogoPanel, StretchesTheImageToItsBoundsAtPaintTime)
{
    LogoPanel panel;
    const auto logo = panel.getLogoImage();
    // A threshold of 0xC0 leaves out the hexagon fill (0x4C) and the byline (0x99), so these
    // bounds span just the nearly opaque parts of the logo.
    const auto logoInk = logoInkBounds (logo, logo.getBounds(), 0xC0);

    struct Size
    {
        int width, height;
    };
    // Two sizes change the aspect ratio: 400 x 50 halves only the height, and 100 x 100 quarters
    // only the width. A panel that kept the logo's proportions would fail there.
    for (const auto size : {Size{200, 50}, Size{400, 50}, Size{400, 100}, Size{800, 200}, Size{100, 100}})
    {
        SCOPED_TRACE (juce::String (size.width) + " x " + juce::String (size.height));
        panel.setSize (size.width, size.height);
        EXPECT_TRUE (panel.getLogoImage() == logo) << "resizing keeps the same pixels";

        const auto painted = paintToImage (panel);
        const auto sx = (float)size.width / 400.0f;
        const auto sy = (float)size.height / 100.0f;
        // Truncates to the pixel holding the scaled point: at 100 x 100, (35, 50) becomes (8.75,
        // 50) and samples (8, 50).
        const auto at = [&] (float x, float y) { return juce::Point<int> ((int)(x * sx), (int)(y * sy)); };

        EXPECT_TRUE (pixelMatches (painted, at (35, 50).x, at (35, 50).y, accent, 2));
        EXPECT_TRUE (pixelMatches (painted, at (35, 71).x, at (35, 71).y, hexagonFill, 3));
        EXPECT_TRUE (pixelMatches (painted, 0, 0, juce::Colours::transparentBlack));
        EXPECT_TRUE (pixelMatches (painted, size.width - 1, size.height - 1, juce::Colours::transparentBlack));

        // The mark and the title land where the scale puts them, in both directions.
        const auto ink = logoInkBounds (painted, painted.getBounds(), 0xC0);
        // The tolerances are in painted pixels and do not grow with the scale; they leave room for
        // edges blended by the resampling.
        EXPECT_NEAR (ink.getX(), logoInk.getX() * sx, 2.0f);
        EXPECT_NEAR (ink.getWidth(), logoInk.getWidth() * sx, 3.0f);
        EXPECT_NEAR (ink.getY(), logoInk.getY() * sy, 2.0f);
        EXPECT_NEAR (ink.getHeight(), logoInk.getHeight() * sy, 3.0f);
    }
}

TEST (LogoPanel, ShowsAGivenImageAndHoldsOneHandleToIt)
{
    const auto fixture = makeQuadrantFixture();
    const auto expectQuadrants = [] (LogoPanel& panel)
    {
        // Ten times the fixture's size, so each quadrant covers 40 x 20 pixels and the samples
        // below sit at the quadrant centres, away from blended borders.
        panel.setSize (80, 40);
        const auto painted = paintToImage (panel);
        EXPECT_TRUE (pixelMatches (painted, 20, 10, juce::Colours::red, 1));
        EXPECT_TRUE (pixelMatches (painted, 60, 10, juce::Colours::lime, 1));
        EXPECT_TRUE (pixelMatches (painted, 20, 30, juce::Colours::blue, 1));
        EXPECT_TRUE (pixelMatches (painted, 60, 30, juce::Colours::yellow, 1));
    };

    {
        LogoPanel constructed (fixture);
        // One handle is the local fixture, the other the panel's. A deep copy would leave the
        // count at 1.
        EXPECT_EQ (fixture.getReferenceCount(), 2) << "shared, not copied";
        expectQuadrants (constructed);

        LogoPanel replaced;
        // Must be a copy of the handle: it keeps the old pixels alive after the replacement, so
        // that their count can still be read.
        const auto standard = replaced.getLogoImage();
        replaced.setLogoImage (fixture);
        // The first panel is still in scope, so the count is the fixture, that panel and this one.
        EXPECT_EQ (fixture.getReferenceCount(), 3);
        EXPECT_EQ (standard.getReferenceCount(), 1) << "the standard logo was let go";
        expectQuadrants (replaced);
    }
    EXPECT_EQ (fixture.getReferenceCount(), 1) << "destroyed panels release the image";

    // The braces matter: with parentheses this line would declare a function instead of a panel.
    LogoPanel empty{juce::Image()};
    LogoPanel cleared;
    // This panel began with the standard logo, so a null image has to displace it, not be ignored.
    cleared.setLogoImage ({});
    for (auto* panel : {&empty, &cleared})
    {
        EXPECT_FALSE (panel->getLogoImage().isValid());
        panel->setSize (200, 50);
        const auto painted = paintToImage (*panel);
        EXPECT_EQ (countPixelsDifferingFrom (painted, painted.getBounds(), juce::Colours::transparentBlack, 0), 0);
    }
}

// The logo at its own size, at half size and squashed to half height, on the default
// theme's window background.
class LogoSheet : public juce::Component
{
public:
    LogoSheet()
    {
        for (auto* panel : {&full, &half, &squashed})
            addAndMakeVisible (panel);
        // Margins and gaps are 16 px: 16 + 100 + 16 gives 132, then 132 + 50 + 16 gives 198, and
        // 198 + 50 + 16 gives the sheet's height of 264.
        full.setBounds (16, 16, 400, 100);
        half.setBounds (16, 132, 200, 50);
        squashed.setBounds (16, 198, 400, 50);
        setSize (432, 264);
    }

    void paint (juce::Graphics& g) override { g.fillAll (background); }

    // Reads the first registry entry, so the registry must not be empty when a sheet is built.
    const juce::Colour background = registry().front().theme.background;
    LogoPanel full, half, squashed;
};

TEST (LogoPanel, GalleryShowsTheLogoAtThreeSizes)
{
    LogoSheet sheet;
    const auto picture = paintToImage (sheet);
    EXPECT_TRUE (pixelMatches (picture, 2, 2, sheet.background));

    for (const auto* panel : {&sheet.full, &sheet.half, &sheet.squashed})
    {
        const auto b = panel->getBounds();
        const auto sx = (float)b.getWidth() / 400.0f;
        const auto sy = (float)b.getHeight() / 100.0f;
        // Scales first, then adds the panel's place on the sheet: for the half-size panel, (35,
        // 50) becomes (17, 25) and samples (33, 157).
        const auto at = [&] (float x, float y)
        { return b.getPosition() + juce::Point<int> ((int)(x * sx), (int)(y * sy)); };
        EXPECT_TRUE (pixelMatches (picture, at (35, 50).x, at (35, 50).y, accent, 2));
        // The sheet is opaque, so the expected colour is the fill blended over the background, not
        // the translucent fill itself.
        EXPECT_TRUE (
            pixelMatches (picture, at (35, 71).x, at (35, 71).y, sheet.background.overlaidWith (hexagonFill), 3));
        EXPECT_TRUE (pixelMatches (picture, b.getRight() - 1, b.getY(), sheet.background));

        const auto title =
            titleBand.toFloat().transformedBy (juce::AffineTransform::scale (sx, sy)).toNearestInt() + b.getPosition();
        // The required count shrinks with the area: 200 pixels at full size, 100 squashed and 50
        // at half size.
        EXPECT_GT (countPixelsDifferingFrom (picture, title, sheet.background, 48), 200 * sx * sy);
    }

    // The checks above are EXPECTs, which do not end the test, so the picture is written for
    // inspection even when one fails.
    orlune::test::ui::writeToGallery (picture, "logo.png");
}

// The app's icon: the mark alone, centred in a square at the sizes a desktop asks for. A pixel
// of the logo at (x, y) lands at ((x, y) - (35, 50)) * scale + the icon's centre.
TEST (LogoPanel, MarkImageCentresTheMarkInASquareIcon)
{
    for (const int size : {16, 22, 48, 512})
    {
        SCOPED_TRACE (size);
        const auto icon = makeLogoMarkImage (size);
        ASSERT_TRUE (icon.isValid());
        EXPECT_EQ (icon.getFormat(), juce::Image::ARGB);
        ASSERT_EQ (icon.getBounds(), juce::Rectangle<int> (0, 0, size, size));

        // Fits the mark's 50 logo pixels of height into 30/32 of the square: at 48 px that is 45
        // px tall, a scale of 0.9.
        const auto scale = (float)size * (30.0f / 32.0f) / 50.0f;
        const auto at = [&] (float x, float y)
        {
            return juce::Point<float> ((x - 35.0f) * scale + (float)size * 0.5f, (y - 50.0f) * scale + (float)size * 0.5f)
                .toInt();
        };
        EXPECT_TRUE (pixelMatches (icon, at (36, 51).x, at (36, 51).y, accent, 2)) << "triangle over the hexagon";
        EXPECT_TRUE (pixelMatches (icon, at (36, 71).x, at (36, 71).y, hexagonFill, 3)) << "hexagon alone";
        for (const auto corner : {juce::Point<int> (0, 0), juce::Point<int> (size - 1, 0), juce::Point<int> (0, size - 1),
                                  juce::Point<int> (size - 1, size - 1)})
            EXPECT_TRUE (pixelMatches (icon, corner.x, corner.y, juce::Colours::transparentBlack));

        // Centred both ways, as tall as the square less its margins, narrower than tall.
        const auto ink = logoInkBounds (icon, icon.getBounds(), 0x10);
        // getRight() is exclusive, so this compares the left margin with the right one; they may
        // differ by a pixel when the spare space does not split evenly.
        EXPECT_LE (std::abs (ink.getX() - (size - ink.getRight())), 1);
        EXPECT_LE (std::abs (ink.getY() - (size - ink.getBottom())), 1);
        EXPECT_GE (ink.getHeight(), (float)size * 0.9f - 1.0f);
        // A regular hexagon standing on a corner is √3/2 as wide as it is tall: about 39 px for a
        // height of 45.
        EXPECT_NEAR (ink.getWidth(), ink.getHeight() * std::sqrt (3.0f) / 2.0f, 2.0f);
    }
}

// The icon at its installed sizes on a dark and a light ground, as a menu would show it.
TEST (LogoPanel, GalleryShowsTheIconOnDarkAndLight)
{
    const int sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
    // Adds up to 662: the sizes total 590, with eight gaps of 8 px and the left margin.
    int width = 8;
    for (const auto size : sizes)
        width += size + 8;
    juce::Image sheet (juce::Image::RGB, width, 2 * (256 + 16), true);
    juce::Graphics g (sheet);
    const juce::Colour grounds[] = {juce::Colour (0xFF202124), juce::Colour (0xFFF4F4F4)};
    for (int row = 0; row < 2; ++row)
    {
        g.setColour (grounds[row]);
        g.fillRect (0, row * 272, width, 272);
        int x = 8;
        for (const auto size : sizes)
        {
            // Centres each icon in its 272 px row: a 16 px icon starts at 8 + 120 = 128 and ends
            // at 144, around the middle at 136.
            g.drawImageAt (makeLogoMarkImage (size), x, row * 272 + 8 + (256 - size) / 2);
            x += size + 8;
        }
    }
    // Both samples lie in the 8 px left margin, where no icon is drawn; the second row starts at y
    // = 272.
    EXPECT_TRUE (pixelMatches (sheet, 2, 2, grounds[0]));
    EXPECT_TRUE (pixelMatches (sheet, 2, 274, grounds[1]));
    orlune::test::ui::writeToGallery (sheet, "app-icon.png");
}
} // namespace
