/*
 * Turns the wavetable preview in use into cached drawings, so that a repaint with nothing changed
 * costs little more than a key comparison. The rebuild methods take one course: release the result
 * if the aid is off or the preview unusable, compare the key and dirty flag, draw, then store the
 * key, clear the flag and record the time taken. They share the preview, the analyzer settings and
 * the accent colours, but none reads what another has built, so they may run in any order. Levels,
 * slopes and centroids come from the shared frame measures, which keeps the aids consistent with
 * one another.
 */
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/UnitClamp.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasFrameMeasures.h"

#include <algorithm>
#include <cmath>

// The four analyzer aids, each rebuilt only when its key, its dirty flag or its image changed:
// the active frame's waveform for the pane, the frame ribbon's columns, the density field (where
// the frames' samples lie, accumulated into a grid) and the micro spectrum's three bars. A
// switched-off aid or an unusable preview releases its image.
namespace orlune::ui
{
namespace
{
namespace measures = WavetableAtlasFrameMeasures;
using OrluneUI::withAlphaAmount;

// `image` cleared when it already has this size, else a new cleared ARGB image of it.
void prepareImage (juce::Image& image, int width, int height)
{
    // The format is compared as well as the size because pixelAt reads the memory as PixelARGB.
    // Clearing matters too: the ribbon and the bars leave pixels untouched, and those would
    // otherwise show the previous drawing.
    if (image.isValid() && image.getWidth() == width && image.getHeight() == height &&
        image.getFormat() == juce::Image::ARGB)
        image.clear (image.getBounds());
    else
        image = juce::Image (juce::Image::ARGB, width, height, true);
}

juce::PixelARGB* pixelAt (const juce::Image::BitmapData& bitmap, int x, int y) noexcept
{
    // The cast holds only for ARGB images, which prepareImage guarantees. The coordinates are not
    // range-checked here, so callers clamp them first.
    return reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
}
} // namespace

void WavetableAtlasVisualizer::rebuildActiveFramePaneCacheIfNeeded()
{
    const auto& P = getPreviewInUse();
    const auto& a = analyzerSurface;
    if (!a.showActiveFramePane || !P.isStructurallyValid())
    {
        // Like a released image, a cleared path is built again when the pane returns.
        activeFramePath.clear();
        // The cache test below has no validity check like the one the images have, so the reset
        // key has to stand for "nothing built".
        activeFramePaneKey = {};
        return;
    }
    // The frame belongs in the key because the pane shows just one. The rectangle is rounded, so a
    // move that rounds to the same pixels keeps the path.
    const WavetableAtlasAnalyzerCacheKey key{P.previewRevision, paneRect.toNearestInt(), getActiveFrameIndex()};
    if (!activeFramePaneDirty && key == activeFramePaneKey)
        return;

    const double t0 = nowMs();
    activeFrameScanSource = P.scanSource;
    activeFrameAmplitude = a.showDensityField ? 0.88f : 1.0f;
    // The stroke follows the pane height within limits: 40 pixels give 2.88, while 60 would give
    // 4.32 and is held at 3.4.
    activeFrameStroke = juce::jlimit (1.8f, 3.4f, 0.072f * paneRect.getHeight());
    // Margins of 12 pixels left and right and 8 above and below. A pane narrower than 24 pixels
    // gives width 0, not a negative one.
    juce::Rectangle<float> inner (paneRect.getX() + 12.0f, paneRect.getY() + 8.0f,
                                  std::max (paneRect.getWidth() - 24.0f, 0.0f), std::max (paneRect.getHeight() - 16.0f, 0.0f));
    // Gives up to 6 pixels at the bottom to the micro spectrum. The top edge stays put, and an
    // area only 4 pixels high ends at 0.
    if (a.showMicroSpectrum)
        inner.setHeight (inner.getHeight() - std::min (inner.getHeight(), 6.0f));
    activeFramePath = makeWavePathForFrame (P, key.frame, inner, activeFrameAmplitude);
    activeFramePaneKey = key;
    activeFramePaneDirty = false;
    metrics.paneSamples = P.samplesPerFrame;
    metrics.paneMs = nowMs() - t0;
}

void WavetableAtlasVisualizer::rebuildFrameRibbonCacheIfNeeded()
{
    const auto& P = getPreviewInUse();
    if (!analyzerSurface.showFrameRibbon || !P.isStructurallyValid())
    {
        // The invalid image alone forces a rebuild later, even if the key still matches and the
        // dirty flag is clear.
        frameRibbonImage = {};
        frameRibbonStats.clear();
        return;
    }
    // Frame -1 because the ribbon shows the whole table and does not depend on the active frame,
    // so moving through frames does not redraw it.
    const WavetableAtlasAnalyzerCacheKey key{P.previewRevision, ribbonRect.toNearestInt(), -1};
    if (!frameRibbonDirty && key == frameRibbonKey && frameRibbonImage.isValid())
        return;

    const double t0 = nowMs();
    // The minimum width keeps W - 1 above zero for the division below, and the minimum height
    // leaves room for a filled row under the highlight.
    const int W = std::max (key.area.getWidth(), 8), H = std::max (key.area.getHeight(), 4);
    prepareImage (frameRibbonImage, W, H);

    const int frames = P.frameCount;
    const float volatility = P.structureProfile.volatility;
    // The values are worked out once per frame before any drawing, since several columns can show
    // the same frame and a narrow ribbon skips some.
    frameRibbonStats.resize ((size_t)frames);
    for (int i = 0; i < frames; ++i)
    {
        auto& stat = frameRibbonStats[(size_t)i];
        stat.ribbonTilt = measures::balanceTilt (measures::smoothedCentroid (P.frameCentroid, i));
        stat.ribbonSlope = clamp01 (measures::smoothedSlope (P.frameSlope, i));
        stat.ribbonLevel = clamp01 (measures::smoothedRms (P.frameRms, i));
        // Volatility is one value for the whole table, so even a flat frame shows some motion in a
        // volatile one: slope 0.4 and volatility 0.6 give 0.22 + 0.27 = 0.49.
        stat.ribbonMotion = clamp01 (0.55f * stat.ribbonSlope + 0.45f * volatility);
    }

    // Read access is needed as well, because the highlight blends with the fill already written.
    const juce::Image::BitmapData bitmap (frameRibbonImage, juce::Image::BitmapData::readWrite);
    for (int column = 0; column < W; ++column)
    {
        // Spreads the frames so that the first and last columns show the first and last frames.
        // With 4 frames and 10 columns, column 4 gives 3 * 4 / 9 = 1.33, so frame 1.
        const int f = frames < 2 ? 0
                                 : juce::jlimit (0, frames - 1,
                                                 juce::roundToInt ((float)(frames - 1) * (float)column / (float)(W - 1)));
        const auto& stat = frameRibbonStats[(size_t)f];
        const auto colour = withAlphaAmount (
            accentPrimary.interpolatedWith (accentSecondary,
                                            clamp01 (0.56f * stat.ribbonTilt + 0.18f * stat.ribbonMotion + 0.18f)),
            0.24f * stat.ribbonSlope + 0.26f * stat.ribbonLevel + 0.16f);
        // Louder frames reach higher and steeper ones lower. With H = 50, level 0.5 and slope 0,
        // top is 7 and bottom 43, so rows 7 to 42 are filled. Since top stays at or below H - 1,
        // at least one row remains.
        const int top = juce::jlimit (0, H - 1, juce::roundToInt ((1.0f - stat.ribbonLevel) * (float)H * 0.28f));
        const int bottom = juce::jlimit (top + 1, H, H - juce::roundToInt ((1.0f - stat.ribbonSlope) * (float)H * 0.14f));
        // getPixelARGB gives the premultiplied form that the bitmap stores. It is written with
        // set, not blended, as the column starts out transparent.
        const auto fill = colour.getPixelARGB();
        for (int y = top; y < bottom; ++y)
            pixelAt (bitmap, column, y)->set (fill);
        pixelAt (bitmap, column, top)
            ->blend (withAlphaAmount (juce::Colours::white, 0.08f * stat.ribbonMotion + 0.03f).getPixelARGB());
    }

    frameRibbonKey = key;
    frameRibbonDirty = false;
    metrics.ribbonFrames = frames;
    metrics.ribbonMs = nowMs() - t0;
}

void WavetableAtlasVisualizer::rebuildDensityFieldCacheIfNeeded()
{
    const auto& P = getPreviewInUse();
    const auto& an = analyzerSurface;
    if (!an.showDensityField || !P.isStructurallyValid())
    {
        // The accumulator keeps its memory; only the image is dropped, and its absence triggers
        // the next build.
        densityFieldImage = {};
        return;
    }
    const auto grid = densityGridFor (contentRect, guardMode);
    // The key holds the grid rather than the content rectangle, so a resize that yields the same
    // grid keeps the image.
    const WavetableAtlasAnalyzerCacheKey key{P.previewRevision, grid, -1};
    if (!densityFieldDirty && key == densityFieldKey && densityFieldImage.isValid())
        return;

    const double t0 = nowMs();
    const int columns = grid.getWidth(), rows = grid.getHeight();
    prepareImage (densityFieldImage, columns, rows);
    densityAccumulator.assign ((size_t)columns * (size_t)rows, 0.0f);
    auto* cells = densityAccumulator.data();

    // Every frame lays its samples into the grid, heavier where it is loud, busy or near the
    // active frame; a jump of more than one cell between neighbouring samples fills the cells
    // between them.
    const int a = getActiveFrameIndex();
    // With fewer than two points xStep is 0, which avoids dividing by zero and puts a single
    // sample in column 0.
    const int points = P.samplesPerFrame, n = points < 2 ? 1 : points;
    const float xStep = n < 2 ? 0.0f : 1.0f / (float)(n - 1);
    // Clamping puts samples beyond -1 to 1 in the edge rows instead of writing outside the grid.
    // It needs a count of at least 1.
    const auto cellOf = [] (float v, int count) { return juce::jlimit (0, count - 1, juce::roundToInt (v)); };
    for (int t = 0; t < P.frameCount; ++t)
    {
        // An exponent below 1 lifts quiet frames and the 0.1 floor keeps silent ones visible. The
        // slope below is treated alike.
        const float u = clamp01 (std::pow (clamp01 (measures::smoothedRms (P.frameRms, t)), 0.82f) * 0.9f + 0.1f);
        const float s = clamp01 (std::pow (clamp01 (measures::smoothedSlope (P.frameSlope, t)), 0.85f) * 0.92f + 0.08f);
        // Falls from 1 at the active frame to 0 ten frames away; three frames away gives 0.7.
        const float near = clamp01 (1.0f - (float)std::abs (t - a) / 10.0f);
        // The four factors add up to 1, so w stays at or below densityGain. A silent, flat,
        // distant frame still gets 0.024 + 0.042 + 0.16 = 0.226 of it.
        const float w = (0.12f * near + 0.3f * s + 0.42f * u + 0.16f) * densityGain;
        const float d = (0.28f * measures::balanceTilt (measures::smoothedCentroid (P.frameCentroid, t)) + 0.72f) * w;
        const float between = 0.42f * w;
        // Frames lie one after another in the sample array: with 256 points, frame 3 starts at
        // 768.
        const float* samples = P.samples.data() + (size_t)t * (size_t)points;
        int px = 0, py = 0;
        for (int i = 0; i < points; ++i)
        {
            // Flips the sample so that +1 lands in the top row and -1 in the bottom one. A sample
            // of 0.5 gives y = 0.25, which is row 10 of 41.
            const float y = 1.0f - (0.5f * samples[i] + 0.5f);
            const int cx = cellOf ((float)i * xStep * (float)(columns - 1), columns), cy = cellOf (y * (float)(rows - 1), rows);
            cells[(size_t)cy * (size_t)columns + (size_t)cx] += d;
            // The first sample has no predecessor; without this test every frame would draw a
            // streak from the grid's top left corner.
            if (i > 0)
            {
                // Steps along the longer axis and leaves out both ends, which get their own full
                // weight. Going from row 10 to row 14 in one column gives k = 4 and fills rows 11,
                // 12 and 13.
                const int k = std::max (std::abs (cx - px), std::abs (cy - py));
                for (int j = 1; j < k; ++j)
                {
                    const float f = (float)j / (float)k;
                    const int ix = cellOf ((float)px + (float)(cx - px) * f, columns),
                              iy = cellOf ((float)py + (float)(cy - py) * f, rows);
                    cells[(size_t)iy * (size_t)columns + (size_t)ix] += between;
                }
            }
            px = cx, py = cy;
        }
    }

    const float m = *std::max_element (densityAccumulator.begin(), densityAccumulator.end());
    // With nothing accumulated the division by m is skipped and the cleared image stays
    // transparent.
    if (m > 0.0f)
    {
        const juce::Image::BitmapData bitmap (densityFieldImage, juce::Image::BitmapData::writeOnly);
        const float alphaScale = an.densityOpacity * 0.46f, inverse = 1.0f / m;
        for (int r = 0; r < rows; ++r)
        {
            const auto colour = accentPrimary.interpolatedWith (
                accentSecondary, clamp01 (0.8f * (float)r / (float)std::max (rows - 1, 1) + 0.2f));
            const float* row = cells + (size_t)r * (size_t)columns;
            // The square root lifts thin areas: a cell with a quarter of the peak gets half of the
            // peak's alpha. All cells are overwritten, so write access is enough.
            for (int c = 0; c < columns; ++c)
                pixelAt (bitmap, c, r)->set (
                    withAlphaAmount (colour, std::sqrt (row[c] * inverse) * alphaScale).getPixelARGB());
        }
    }

    densityFieldKey = key;
    densityFieldDirty = false;
    stampCache (densityStamp, grid.toFloat());
    densityStamp.previewRevision = P.previewRevision;
    // Records the active frame the weights were based on, which the key does not hold.
    densityStamp.activeFrame = a;
    metrics.densityColumns = columns;
    metrics.densityRows = rows;
    metrics.densityRebuildPath = densityRebuildReason;
    metrics.fieldMs = nowMs() - t0;
}

void WavetableAtlasVisualizer::rebuildMicroSpectrumCacheIfNeeded()
{
    const auto& P = getPreviewInUse();
    const auto& an = analyzerSurface;
    if (!an.showMicroSpectrum || !P.isStructurallyValid())
    {
        microSpectrumImage = {};
        return;
    }
    // A rectangle without a whole pixel keeps whatever was drawn last.
    const auto area = microRect.toNearestInt();
    if (area.getWidth() < 1 || area.getHeight() < 1)
        return;
    const WavetableAtlasAnalyzerCacheKey key{0, area, getActiveFrameIndex()};
    if (!microSpectrumDirty && key == microSpectrumKey && microSpectrumImage.isValid())
        return;

    const double t0 = nowMs();
    const int W = std::max (area.getWidth(), 12), H = std::max (area.getHeight(), 3);
    prepareImage (microSpectrumImage, W, H);
    // Bars start half a pixel down and are one pixel shorter than the image, so they stay inside
    // it: H = 6 spans 0.5 to 5.5.
    const float h = (float)std::max (H - 1, 0), corner = 0.45f * h;
    const int a = key.frame;
    const float L = clamp01 (measures::smoothedRms (P.frameRms, a));
    const float B = measures::balanceTilt (measures::smoothedCentroid (P.frameCentroid, a));
    const float S = clamp01 (measures::smoothedSlope (P.frameSlope, a));
    // Each bar has its own third and grows from its left edge. At W = 30 they start at 0, 10 and
    // 20, and a level of 0.5 fills 5 pixels.
    const float w = (float)W, s1 = w / 3.0f, s2 = std::min (w - s1, w / 2.0f), s3 = std::min (w - s1 - s2, w);

    juce::Graphics g (microSpectrumImage);
    const auto bar = [&] (float x, float width, float value, juce::Colour colour)
    {
        // Written as a negation so that a NaN width is rejected along with zero and negative ones.
        if (!(width > 0.0f))
            return;
        g.setColour (withAlphaAmount (colour, (0.46f * value + 0.34f) * an.microOpacity));
        g.fillRoundedRectangle (x, 0.5f, width, h, corner);
    };
    bar (0.0f, L * s1, L, accentPrimary);
    bar (s1, B * s2, B, accentSecondary);
    bar (s1 + s2, S * s3, S, juce::Colours::white);

    microSpectrumKey = key;
    microSpectrumDirty = false;
    metrics.spectrumMs = nowMs() - t0;
}
} // namespace orlune::ui
