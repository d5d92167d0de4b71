#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

namespace orlune::ui
{
namespace
{
// lo below lo, else at most hi (lo wins when the two cross).
float limit (float v, float lo, float hi) noexcept
{
    return v < lo ? lo : std::min (v, hi);
}
} // namespace

void WavetableAtlasVisualizer::updateAnalyzerLayout (const WavetableAtlasViewport& viewport)
{
    contentRect = viewport.content;
    paneRect = ribbonRect = microRect = captionRect = chipRect = {};

    // In the Prism hexagon the aids are off: nothing is laid out.
    const auto& a = analyzerSurface;
    if (a.prismLayout == 1)
        return;

    const auto& c = contentRect;
    const juce::Rectangle<float> inner (c.getX() + 12.0f, c.getY() + 12.0f, std::max (0.0f, c.getWidth() - 24.0f),
                                        std::max (0.0f, c.getHeight() - 24.0f));
    const float ix = inner.getX(), iy = inner.getY(), iw = inner.getWidth(), ih = inner.getHeight();

    if (a.showCaption)
        captionRect = {ix + 2.0f, iy + 1.0f, limit (0.18f * iw, 60.0f, 72.0f), 14.0f};

    if (a.showActiveFramePane)
    {
        const float pw = limit (0.34f * iw, 132.0f, 188.0f), ph = limit (0.09f * ih, 24.0f, 30.0f);
        paneRect = {ix + 4.0f, iy + ih - ph - 3.0f, pw, ph};
        if (a.showMicroSpectrum)
        {
            // A strip at most 4 pixels high at the foot of the pane.
            const float t = std::max (0.0f, ph - 12.0f);
            microRect = {paneRect.getX() + 8.0f, paneRect.getY() + 6.0f + t - std::min (t, 4.0f),
                         std::max (0.0f, pw - 16.0f), std::min (t, 4.0f)};
        }
    }

    if (a.showFrameRibbon)
    {
        const float rw = limit (0.24f * iw, 96.0f, 132.0f), rh = limit (0.032f * ih, 8.0f, 10.0f);
        ribbonRect = {ix + iw - rw - 4.0f, iy + ih - rh - 5.0f, rw, rh};
        if (!paneRect.isEmpty() && !ribbonRect.isEmpty() && paneRect.intersects (ribbonRect))
            ribbonRect.setY (paneRect.getY() - rh - 4.0f);
    }

    if (a.showModeChip)
        chipRect = {ix + iw - 98.0f, iy + 1.0f, 96.0f, 16.0f};
}
} // namespace orlune::ui
