/*
 * Draws from rectangles, images, paths and colours prepared beforehand, so updateAnalyzerLayout
 * must have run for the current viewport. The ribbon and the pane each need both their show flag
 * and a rectangle with area. The caption needs only its flag, because it has a fallback place of
 * its own. None of the drawing methods assigns to the visualizer's members, and each part sets its
 * own colour or opacity before it paints.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"

#include <algorithm>

// The analyzer overlays over the scene, each where the layout put it: the frame ribbon panel
// with its playhead, the active frame pane with the micro spectrum in it, and the truth caption.
// Paint draws them last, inside the viewport outline.
namespace orlune::ui
{
namespace
{
using Scan = ORLUNE::Visualization::Atlas::WavetableAtlasScanSource;
using OrluneUI::withAlphaAmount;

// The layout resets its rectangles to empty, so this is how a part that was not laid out gets
// skipped.
bool hasArea (juce::Rectangle<float> r) noexcept
{
    return r.getWidth() > 0.0f && r.getHeight() > 0.0f;
}

// x, y, width and height each rounded to a whole pixel.
juce::Rectangle<float> onWholePixels (juce::Rectangle<float> r) noexcept
{
    return r.toNearestInt().toFloat();
}
} // namespace

// The pane follows the ribbon and the caption comes last, so the later part lies on top where two
// overlap.
void WavetableAtlasVisualizer::drawAnalyzerOverlays (juce::Graphics& g, const WavetableAtlasViewport& viewport)
{
    const auto& a = analyzerSurface;
    if (a.showFrameRibbon && hasArea (ribbonRect))
        drawFrameRibbonPanel (g, viewport.shape == 1);
    if (a.showActiveFramePane && hasArea (paneRect))
        drawActiveFramePane (g);
    if (a.showCaption)
        drawCaption (g, viewport);
}

void WavetableAtlasVisualizer::drawFrameRibbonPanel (juce::Graphics& g, bool hexagon)
{
    const auto r = ribbonRect;
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // Just under half the height, which makes the ends almost semicircular: a 10 pixel ribbon gets
    // a radius of 4.6 or 4.8.
    const float corner = (hexagon ? 0.46f : 0.48f) * h;
    if (hexagon)
    {
        juce::ColourGradient panel (screenBase.brighter (0.04f).withAlpha ((juce::uint8)0x2e), x, y,
                                    screenBase.brighter (0.01f).withAlpha ((juce::uint8)0x1a), x + w, y + h, false);
        // Tints the middle of the diagonal gradient with the accent: a surface opacity of 1 gives
        // an alpha of 0.06, and 0 still leaves 0.035.
        panel.addColour (0.5, withAlphaAmount (accentPrimary, 0.025f * analyzerSurface.surfaceOpacity + 0.035f));
        g.setGradientFill (panel);
        g.fillRoundedRectangle (r, corner);
        g.setColour (OrluneUI::whiteWithAlpha (0x0a));
        g.drawRoundedRectangle (r, corner, 0.8f);
    }
    else
    {
        g.setColour (OrluneUI::blackWithAlpha (0x2e));
        g.fillRoundedRectangle (r, corner);
        g.setColour (OrluneUI::whiteWithAlpha (0x0d));
        g.drawRoundedRectangle (r, corner, 1.0f);
    }

    if (frameRibbonImage.isValid())
    {
        const float dx = hexagon ? 2.0f : 3.0f, dy = hexagon ? 1.0f : 2.0f;
        // Insets the image so the panel's rim stays visible. At a height of 8 the image gets 6
        // pixels in the hexagon and 4 elsewhere, and the clamp stops a tiny panel from giving a
        // negative size.
        const juce::Rectangle<float> inner (x + dx, y + dy, std::max (0.0f, w - 2.0f * dx), std::max (0.0f, h - 2.0f * dy));
        g.setOpacity (1.0f); // an image takes the opacity of the last colour
        g.drawImage (frameRibbonImage, onWholePixels (inner), juce::RectanglePlacement::stretchToFit);
    }

    // Without frame statistics there is no position to mark, so the panel and image stay but the
    // playhead is left out.
    const int frames = (int)frameRibbonStats.size();
    if (frames <= 0)
        return;
    // The active index may lie outside the current statistics, so it is clamped to keep the
    // playhead on the ribbon.
    const int i = juce::jlimit (0, frames - 1, getActiveFrameIndex());
    // Spreads the frames from edge to edge: frame 2 of 5 on a ribbon 100 wide sits at x + 50. With
    // a single frame the divisor is held at 1, which avoids 0 / 0 and puts the playhead at the
    // left edge.
    const float px = x + w * (float)i / (float)std::max (frames - 1, 1);
    // A live frame gets the brighter playhead, 0.92 against 0.56 outside the hexagon.
    const bool live = makeSceneTerms().liveFrame;
    g.setColour (withAlphaAmount (juce::Colours::white, live ? (hexagon ? 0.82f : 0.92f) : (hexagon ? 0.46f : 0.56f)));
    g.drawLine (px, y + 1.3f, px, y + h - 1.3f, hexagon ? 1.15f : 1.4f);
    const float dot = hexagon ? 3.2f : 4.0f;
    g.fillEllipse (px - 0.5f * dot, y + 0.5f * h - 0.5f * dot, dot, dot);
}

void WavetableAtlasVisualizer::drawActiveFramePane (juce::Graphics& g)
{
    const auto& c = continuityState;
    const auto r = paneRect;
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // One factor scales the pane's middle tint and the outer and white strokes, so they strengthen
    // and fade together.
    const float pv = analyzerSurface.emphasisScale * c.emphasisTarget, corner = 0.42f * h;
    const auto P = c.palettePrimary, S = c.paletteSecondary;

    juce::ColourGradient panel (OrluneUI::blackWithAlpha (0x1f), x, y,
                                withAlphaAmount (c.paletteBase.brighter (0.01f), 0.1f * c.bodyTarget + 0.2f), x + w,
                                y + h, false);
    panel.addColour (0.5, withAlphaAmount (P, 0.03f * pv + 0.022f));
    g.setGradientFill (panel);
    g.fillRoundedRectangle (r, corner);
    g.setColour (OrluneUI::whiteWithAlpha (0x0a));
    g.drawRoundedRectangle (r, corner, 0.85f);

    using WavetableAtlasPathDrawing::stroke;
    // The core line's strength shows where the frame came from: full for a preview frame, 0.78 for
    // a live scan and 0.5 for any other source.
    const float f = activeFrameScanSource == Scan::PreviewFrame ? 1.0f
                    : activeFrameScanSource == Scan::LiveScan   ? 0.78f
                                                                : 0.5f;
    // Draws the same path three times from wide to narrow, so the white core ends on top of its
    // coloured glow. A base stroke of 1.2 gives widths of 2.65, 1.76 and 1.2.
    stroke (g, activeFramePath, withAlphaAmount (P, 0.12f * pv + 0.12f), activeFrameStroke + 1.45f);
    stroke (g, activeFramePath, withAlphaAmount (S, 0.1f * c.scanStrength + 0.15f), activeFrameStroke + 0.56f);
    stroke (g, activeFramePath, withAlphaAmount (juce::Colours::white, f * pv), activeFrameStroke);

    if (analyzerSurface.showMicroSpectrum && microSpectrumImage.isValid() && hasArea (microRect))
    {
        // Needed for the same reason as in the ribbon: the faint stroke colours above would
        // otherwise dim the image.
        g.setOpacity (1.0f);
        g.drawImage (microSpectrumImage, onWholePixels (microRect), juce::RectanglePlacement::stretchToFit);
    }
}

void WavetableAtlasVisualizer::drawCaption (juce::Graphics& g, const WavetableAtlasViewport& viewport)
{
    const auto& c = continuityState;
    const auto O = viewport.bounds;
    // The layout leaves the caption rectangle empty in the Prism hexagon, so a caption requested
    // there goes 10 pixels inside the top left corner of the viewport.
    const auto R = hasArea (captionRect) ? captionRect : juce::Rectangle<float> (O.getX() + 10.0f, O.getY() + 10.0f, 86.0f, 20.0f);
    const auto badge = getTruthBadgeColour();
    // Mixes the highlight 56% of the way towards the badge colour; the underline below uses 44%,
    // so it stays nearer to the highlight.
    g.setColour (withAlphaAmount (c.paletteHighlight.interpolatedWith (badge, 0.56f), c.captionAlpha));
    g.setFont (juce::Font (c.captionFontSize, juce::Font::bold));
    // One line at the full height; a badge wider than its rectangle ("WT ESTIMATED" in the
    // narrowest layout) is narrowed to fit rather than losing its last letters.
    g.drawFittedText (c.badgeText, R.toNearestInt(), juce::Justification::centredLeft, 1, 0.7f);
    g.setColour (withAlphaAmount (c.paletteHighlight.interpolatedWith (badge, 0.44f), c.captionShadeAlpha));
    // The underline takes 62% of the caption width up to 42 pixels: a width of 60 gives 37.2,
    // while 72 would give 44.6 and is cut to 42.
    g.fillRoundedRectangle (R.getX(), R.getBottom() - 1.4f, juce::jlimit (0.0f, 42.0f, 0.62f * R.getWidth()), 1.0f,
                            0.6f);
}
} // namespace orlune::ui
