/*
 * Paints one scene twice, through the plot canvas and through JUCE's software renderer, and
 * compares the images pixel by pixel. eqCanvasContent() holds both branches, which must draw the
 * same things in the same order, since a translucent layer depends on what lies under it.
 * eqCanvasPaint() sets up image and transform, tries begin() and falls back to direct painting if
 * the canvas declines. A second test checks that begin() does decline when the transformed area
 * misses whole pixels.
 */
#include "ui/fx/orluneeq/OrluneEQPlotCanvas.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Whole coordinates, so the area's place on the pixel grid depends on the transform alone.
const juce::Rectangle<float> eqCanvasArea (12.0f, 9.0f, 180.0f, 70.0f);

// An opaque plot with a grid under it, so a blend that is off by a step shows.
void eqCanvasBackground (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF1A2230), 0.0f, eqCanvasArea.getY(),
                                             juce::Colour (0xFF382418), 0.0f, eqCanvasArea.getBottom(), false));
    g.fillRect (eqCanvasArea);
    g.setColour (juce::Colour (0xFF5A6A7A));
    for (float x = 20.0f; x < 190.0f; x += 17.0f)
        g.fillRect (x, eqCanvasArea.getY(), 1.0f, eqCanvasArea.getHeight());
}

// A spectrum-like wobbling line and the area under it.
juce::Path eqCanvasLine()
{
    juce::Path line;
    for (int i = 0; i <= 90; ++i)
    {
        // Steps of 2 from x 12 reach 192, the area's right edge; y stays within 40 plus or minus
        // 23, inside the area's 9 to 79.
        const float x = eqCanvasArea.getX() + 2.0f * (float)i;
        const float y = 40.0f + 18.0f * std::sin (0.23f * (float)i) + 5.0f * std::sin (1.7f * (float)i);
        i == 0 ? line.startNewSubPath (x, y) : line.lineTo (x, y);
    }
    return line;
}

// Many translucent stops along x, as the post spectrum's and the live curve's gradients have.
juce::ColourGradient eqCanvasGradient (juce::uint8 alpha, bool alongX = true)
{
    juce::ColourGradient gradient;
    gradient.point1 = {eqCanvasArea.getX(), alongX ? 44.0f : eqCanvasArea.getY()};
    gradient.point2 = {alongX ? eqCanvasArea.getRight() : eqCanvasArea.getX(),
                       alongX ? 44.0f : eqCanvasArea.getBottom()};
    // Over the 41 stops red climbs to 240 and green falls to 60 without leaving a byte, while blue
    // jumps between 90 and 200, so that a misplaced stop shows.
    for (int i = 0; i <= 40; ++i)
        gradient.addColour (i / 40.0, juce::Colour ((juce::uint8) (40 + 5 * i), (juce::uint8) (220 - 4 * i),
                                                    (juce::uint8) (i % 2 == 0 ? 90 : 200), alpha));
    return gradient;
}

// A halo-like premultiplied glow at `scale` pixels per unit: clear, faint and strong pixels.
juce::Image eqCanvasGlow (float scale)
{
    const int width = juce::roundToInt (60.0f * scale), height = juce::roundToInt (30.0f * scale);
    juce::Image glow (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((x + y) % 7 != 0)
            {
                // Alpha jumps about between 0 and 1 from pixel to pixel, and pixels where x + y is
                // a multiple of 7 keep the cleared image's zero.
                const float a = (float)((x * 37 + y * 11) % 256) / 255.0f;
                glow.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 4), (juce::uint8) (y * 8), 200).withAlpha (a));
            }
    return glow;
}

void eqCanvasContent (juce::Graphics& g, Zuzorudiv::OrluneEQPlotCanvas* canvas)
{
    // The glow is made at the context's pixel scale and placed with 1 / scale, so one image pixel
    // covers one device pixel.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto glow = eqCanvasGlow (scale);
    const auto prepared = Zuzorudiv::OrluneEQPlotCanvas::prepare (glow);
    struct Draw
    {
        float x, y, opacity;
        bool fromPrepared;
    };
    // Three draws that do not overlap: prepared and unprepared at full opacity, then unprepared at
    // 0.6.
    for (const auto& draw :
         {Draw{30.0f, 12.0f, 1.0f, true}, Draw{110.0f, 12.0f, 1.0f, false}, Draw{30.0f, 45.0f, 0.6f, false}})
    {
        const auto placed = juce::AffineTransform::scale (1.0f / scale).translated (draw.x, draw.y);
        // The canvas takes opacity as a byte, and going through Colour gives it, 153 for 0.6; the
        // renderer is handed the float.
        if (canvas != nullptr)
            canvas->drawImage (glow, placed, juce::Colours::black.withAlpha (draw.opacity).getAlpha(),
                               draw.fromPrepared ? &prepared : nullptr);
        else
        {
            g.setOpacity (draw.opacity);
            g.drawImageTransformed (glow, placed);
        }
    }

    const auto line = eqCanvasLine();
    auto area = line;
    area.lineTo (eqCanvasArea.getRight(), eqCanvasArea.getBottom());
    area.lineTo (eqCanvasArea.getX(), eqCanvasArea.getBottom());
    area.closeSubPath();
    const juce::PathStrokeType wide (4.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType thin (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    if (canvas != nullptr)
    {
        canvas->fillPath (area, eqCanvasGradient (41));
        canvas->strokePath (line, wide, eqCanvasGradient (102));
        canvas->strokePath (line, thin, eqCanvasGradient (255));
        canvas->fillPath (area, eqCanvasGradient (60, false)); // handed to the renderer
        return;
    }
    // The same four draws in the canvas branch's order; a change in one branch needs the same
    // change in the other.
    g.setGradientFill (eqCanvasGradient (41));
    g.fillPath (area);
    g.setGradientFill (eqCanvasGradient (102));
    g.strokePath (line, wide);
    g.setGradientFill (eqCanvasGradient (255));
    g.strokePath (line, thin);
    g.setGradientFill (eqCanvasGradient (60, false));
    g.fillPath (area);
}

juce::Image eqCanvasPaint (juce::Image::PixelFormat format, const juce::AffineTransform& transform, bool throughCanvas,
                           bool* usedCanvas = nullptr)
{
    juce::Image image (format, 420, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    // The transform goes in before begin(), which accepts or declines the area by where it lands.
    g.addTransform (transform);
    Zuzorudiv::OrluneEQPlotCanvas canvas;
    const bool onCanvas = throughCanvas && canvas.begin (g, eqCanvasArea);
    if (usedCanvas != nullptr)
        *usedCanvas = onCanvas;
    if (!onCanvas)
    {
        const juce::Graphics::ScopedSaveState state (g);
        // The 4.4 unit stroke with its round caps reaches about 2.2 units past the area at both
        // ends; the clip keeps direct painting within the area. Rounding loses nothing, as the
        // area is whole.
        g.reduceClipRegion (eqCanvasArea.toNearestInt());
        eqCanvasBackground (g);
        eqCanvasContent (g, nullptr);
        return image;
    }
    eqCanvasBackground (canvas.graphics());
    eqCanvasContent (canvas.graphics(), &canvas);
    canvas.finish (g);
    return image;
}

// The canvas' fills, strokes and image draws give the software renderer's pixels, into an
// RGB window image as into an ARGB one, at the scales the plot lands on whole pixels.
TEST (OrluneEQPlotCanvas, FillsAndStrokesMatchTheRenderer)
{
    struct Case
    {
        const char* name;
        juce::AffineTransform transform;
    };
    // Scale 1.5 takes the area to x 20 and y 14, 270 by 105, since 12 * 1.5 + 2 = 20 and 9 * 1.5 +
    // 0.5 = 14.
    const Case cases[] = {
        {"identity", {}},
        {"whole-pixel translation", juce::AffineTransform::translation (7.0f, 5.0f)},
        {"scale 2", juce::AffineTransform::scale (2.0f).translated (3.0f, 4.0f)},
        {"scale 1.5, whole pixels", juce::AffineTransform::scale (1.5f).translated (2.0f, 0.5f)},
    };
    for (const auto format : {juce::Image::RGB, juce::Image::ARGB})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (format == juce::Image::RGB ? ", RGB" : ", ARGB"));
            bool usedCanvas = false;
            const auto direct = eqCanvasPaint (format, c.transform, false);
            const auto drawn = eqCanvasPaint (format, c.transform, true, &usedCanvas);
            // If begin() declined, both images would come from direct painting and the comparison
            // below would prove nothing.
            EXPECT_TRUE (usedCanvas);
            EXPECT_EQ (orlune::test::ui::largestChannelDifference (direct, drawn), 0);
        }
}

// Off whole pixels, or turned, the canvas declines and the caller paints directly.
TEST (OrluneEQPlotCanvas, DeclinesWhereTheAreaIsOffWholePixels)
{
    // The first moves the left edge to 12.5, the second the top to 9 * 1.25 = 11.25, and the
    // turned area has no edge along the pixel grid.
    for (const auto& transform : {juce::AffineTransform::translation (0.5f, 0.0f), juce::AffineTransform::scale (1.25f),
                                  juce::AffineTransform::rotation (0.2f)})
    {
        juce::Image image (juce::Image::RGB, 300, 200, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (transform);
        Zuzorudiv::OrluneEQPlotCanvas canvas;
        EXPECT_FALSE (canvas.begin (g, eqCanvasArea));
    }
}
} // namespace
