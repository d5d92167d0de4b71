/*
 * Turns audio blocks into stereo trails and paints them as a fading afterglow. A block becomes a
 * unit path, which is stored in a ring slot and stroked there into coverage masks for the current
 * size and pixel scale; paint later colours those masks into a reusable layer. The push, the fade
 * timer and paint share writePosition, trailCount and activity: a push restores full light and
 * starts the timer, and the fade lowers the light again. The hexagon mask must exist before a
 * trail can be stroked, so a new size or scale rebuilds it first.
 */
#include "ui/fx/shared/PhaseWeaverVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/fx/shared/ActiveMaterials.h"
#include "ui/fx/shared/RackColours.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// Starting from 1, the light first drops below kGoneBelow on the 64th step (0.94^64 is about
// 0.019), so an unfed picture lasts roughly one second.
constexpr float kFadePerTick = 0.94f;
constexpr float kGoneBelow = 0.02f;
constexpr float kPlotInset = 8.0f;
// Widest and faintest first: the narrower, stronger strokes are blended on top, giving a bright
// core with a soft edge. The alpha arrays share this index, so the order must match.
constexpr float kStrokeWidths[3] = {4.0f, 2.0f, 1.0f};
constexpr float kDarkStrokeAlpha[3] = {0.25f, 0.5f, 1.0f};
constexpr float kLightStrokeAlpha[3] = {0.30f, 0.62f, 1.0f};

juce::Colour withAlphaOf (juce::Colour colour, float alpha)
{
    return colour.withAlpha ((juce::uint8)juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)));
}

// Fills an edge table's coverage with one premultiplied colour, blending over a layer.
struct CoverageFill
{
    // Must be an ARGB image, because its rows are accessed as PixelARGB.
    const juce::Image::BitmapData& layer;
    juce::PixelARGB colour;
    juce::PixelARGB* line = nullptr;

    // The edge table announces a row before reporting its pixels, so `line` is set when the
    // handlers below run.
    void setEdgeTableYPos (int y) noexcept { line = (juce::PixelARGB*)layer.getLinePointer (y); }
    void handleEdgeTablePixel (int x, int alphaLevel) const noexcept
    {
        line[x].blend (colour, (juce::uint32)alphaLevel);
    }
    void handleEdgeTablePixelFull (int x) const noexcept { line[x].blend (colour); }
    void handleEdgeTableLine (int x, int width, int alphaLevel) const noexcept
    {
        // A run has one coverage value, so the colour is scaled once for the whole run.
        auto p = colour;
        p.multiplyAlpha (alphaLevel);
        for (auto* pixel = line + x; width > 0; --width, ++pixel)
            pixel->blend (p);
    }
    void handleEdgeTableLineFull (int x, int width) const noexcept
    {
        for (auto* pixel = line + x; width > 0; --width, ++pixel)
            pixel->blend (colour);
    }
};

void fillCoverage (const juce::Image::BitmapData& layer, const juce::EdgeTable& coverage, juce::Colour colour)
{
    CoverageFill fill{layer, colour.getPixelARGB()};
    coverage.iterate (fill);
}
} // namespace

PhaseWeaverVisualizer::PhaseWeaverVisualizer()
{
    setOpaque (false);
}

PhaseWeaverVisualizer::~PhaseWeaverVisualizer()
{
    stopTimer();
}

juce::Path PhaseWeaverVisualizer::trailFromBlock (const juce::AudioBuffer<float>& block, int pointsPerTrail)
{
    juce::Path trail;
    const int samples = block.getNumSamples();
    if (samples < 2 || block.getNumChannels() < 1)
        return trail;
    const auto* left = block.getReadPointer (0);
    const auto* right = block.getReadPointer (block.getNumChannels() > 1 ? 1 : 0);
    float peak = 0.0f;
    // One peak for both channels keeps their balance: peaks of 0.5 left and 0.25 right become 1
    // and 0.5 in the trail.
    for (int i = 0; i < samples; ++i)
        peak = juce::jmax (peak, std::abs (left[i]), std::abs (right[i]));
    if (!(peak > 0.0f) || !std::isfinite (peak))
        return trail;

    // Whole-number division, so pointsPerTrail is only approximate: with 512 asked for, 2048
    // samples give step 4 and 512 points, 1000 samples give step 1 and 1000 points, and for 480
    // samples the 0 is raised to 1.
    const int step = juce::jmax (1, samples / juce::jmax (1, pointsPerTrail));
    const auto point = [&] (int i)
    {
        return juce::Point<float> (juce::jlimit (-1.0f, 1.0f, left[i] / peak),
                                   juce::jlimit (-1.0f, 1.0f, right[i] / peak));
    };
    trail.preallocateSpace (3 * (samples / step + 1));
    trail.startNewSubPath (point (0));
    for (int i = step; i < samples; i += step)
        trail.lineTo (point (i));
    return trail;
}

void PhaseWeaverVisualizer::pushSnapshot (const juce::AudioBuffer<float>& block)
{
    pushTrail (trailFromBlock (block, finePointsPerTrail), false);
}

void PhaseWeaverVisualizer::pushTrail (const juce::Path& unitPath, bool)
{
    if (unitPath.isEmpty())
        return;
    auto& trail = trails[(size_t)writePosition];
    trail.path = unitPath;
    // Without a size the strokes stay null here; rebuildCoverage makes them later from the stored
    // path.
    rasterise (trail);
    writePosition = (writePosition + 1) % maxTrails;
    trailCount = juce::jmin (trailCount + 1, maxTrails);
    activity = 1.0f;
    // While the timer runs, advanceFade does the repainting, so a fast feed adds no repaints of
    // its own.
    if (!isTimerRunning())
    {
        fadeSteps = 0;
        startTimer (frameIntervalMs);
        repaint();
    }
}

const juce::Path& PhaseWeaverVisualizer::getNewestTrail() const noexcept
{
    static const juce::Path none;
    // writePosition is the next slot to fill, so the newest trail is one before it; adding 31
    // keeps the index from going negative (0 gives slot 31).
    return trailCount > 0 ? trails[(size_t)((writePosition + maxTrails - 1) % maxTrails)].path : none;
}

void PhaseWeaverVisualizer::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
    {
        stoppedShowing();
        return;
    }
    advanceFade();
}

void PhaseWeaverVisualizer::stoppedShowing()
{
    // Hidden, the fade would go unseen: the picture comes back idle.
    trailCount = 0;
    // The paths stay in their slots; the zero count is what hides them from paint and
    // getNewestTrail.
    writePosition = 0;
    activity = 0.0f;
    stopTimer();
}

void PhaseWeaverVisualizer::advanceFade()
{
    if (trailCount == 0)
    {
        stopTimer();
        return;
    }
    activity *= kFadePerTick;
    if (activity < kGoneBelow)
    {
        activity = 0.0f;
        writePosition = 0;
        trailCount = 0;
        stopTimer();
        // Repaints whatever the step count, since the stopped timer would not bring the idle
        // picture up later.
        repaint();
        return;
    }
    // The light falls every 16 ms; the picture follows every 33 ms.
    if (++fadeSteps % 2 == 0)
        repaint();
}

void PhaseWeaverVisualizer::resized()
{
    const float w = (float)getWidth(), h = (float)getHeight();
    clipHexagon.clear();
    // The 30 degree start puts flat edges at top and bottom and points at left and right. At 200
    // by 100 the radius is 48.
    clipHexagon.addPolygon ({w / 2.0f, h / 2.0f}, 6, juce::jmin (w, h) * 0.5f * 0.96f,
                            juce::MathConstants<float>::pi / 6.0f);
    rebuildCoverage();
}

juce::Rectangle<int> PhaseWeaverVisualizer::rasterBounds() const
{
    // Rounded up to keep a partly covered last pixel: 101 px at scale 1.5 gives 152.
    return {0, 0, (int)std::ceil ((float)getWidth() * rasterScale), (int)std::ceil ((float)getHeight() * rasterScale)};
}

void PhaseWeaverVisualizer::rebuildCoverage()
{
    // The hexagon is replaced before the trails are stroked again, because rasterise clips against
    // it. Without a size it stays null and rasterise only clears the strokes.
    hexagonCoverage.reset();
    if (getWidth() > 0 && getHeight() > 0)
        hexagonCoverage = std::make_unique<juce::EdgeTable> (rasterBounds(), clipHexagon,
                                                             juce::AffineTransform::scale (rasterScale));
    for (auto& trail : trails)
        if (!trail.path.isEmpty())
            rasterise (trail);
}

void PhaseWeaverVisualizer::rasterise (Trail& trail) const
{
    // Cleared before the early return, so a trail without a plot area has null strokes and not
    // ones for an old size.
    for (auto& stroke : trail.strokes)
        stroke.reset();
    const auto plot = getLocalBounds().toFloat().reduced (kPlotInset);
    if (hexagonCoverage == nullptr || plot.isEmpty())
        return;
    // Positive right-channel values point up.
    const auto toPlot = juce::AffineTransform::scale (plot.getWidth() / 2.0f, -plot.getHeight() / 2.0f)
                            .translated (plot.getCentreX(), plot.getCentreY());
    for (size_t s = 0; s < trail.strokes.size(); ++s)
    {
        juce::Path outline;
        // toPlot moves the points before stroking, so the widths do not stretch with the plot;
        // rasterScale then enlarges the outline. In a 116 by 116 component the point (1, 1) lands
        // at (108, 8).
        juce::PathStrokeType (kStrokeWidths[s], juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath (outline, trail.path, toPlot);
        auto coverage =
            std::make_unique<juce::EdgeTable> (rasterBounds(), outline, juce::AffineTransform::scale (rasterScale));
        coverage->clipToEdgeTable (*hexagonCoverage);
        trail.strokes[s] = std::move (coverage);
    }
}

void PhaseWeaverVisualizer::paint (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    if (width <= 0 || height <= 0)
        return;
    if (clipHexagon.isEmpty())
        resized();
    // The strokes are rasterised for the device pixels they land on.
    if (const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        scale > 0.0f && std::abs (scale - rasterScale) > 0.001f)
    {
        // The cached strokes belong to the old scale, so they are made anew before this paint
        // draws them.
        rasterScale = scale;
        rebuildCoverage();
    }
    const auto& materials = activeMaterialsFor (*this);
    const bool light = isLightRack (materials);
    const auto& screen = materials.display;

    const auto plot = juce::Rectangle<float> (kPlotInset, kPlotInset, juce::jmax ((float)width - 16.0f, 0.0f),
                                              juce::jmax ((float)height - 16.0f, 0.0f));
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (clipHexagon);
        g.setGradientFill (juce::ColourGradient (light ? screen.screenTintTop.withAlpha ((juce::uint8)0xDB)
                                                       : juce::Colours::black.withAlpha ((juce::uint8)0xF2),
                                                 plot.getCentre(),
                                                 light ? screen.screenTintBottom.withAlpha ((juce::uint8)0x6B)
                                                       : juce::Colours::black.withAlpha ((juce::uint8)0),
                                                 plot.getBottomLeft(), true));
        g.fillRect (plot);
        if (trailCount == 0)
        {
            g.setColour (light ? screen.gridMajor : juce::Colours::white.withAlpha ((juce::uint8)0x0F));
            g.drawEllipse (plot, 1.0f);
            return;
        }
    }

    // The strokes are clipped to the hexagon already.
    const auto raster = rasterBounds();
    // A kept layer still holds the last frame and has to be cleared; a new one is created clear.
    if (trailLayer.getBounds() != raster)
        trailLayer = juce::Image (juce::Image::ARGB, raster.getWidth(), raster.getHeight(), true);
    else
        trailLayer.clear (trailLayer.getBounds());
    {
        juce::Image::BitmapData layer (trailLayer, juce::Image::BitmapData::readWrite);
        const auto colour = light ? screen.trace : traceColour;
        const auto& strokeAlpha = light ? kLightStrokeAlpha : kDarkStrokeAlpha;
        // Newest first.
        for (int i = 0; i < trailCount; ++i)
        {
            // Adding 64 keeps the index from going negative: with writePosition 0, i = 0 gives
            // slot 31 and i = 31 gives slot 0.
            const auto& trail = trails[(size_t)((writePosition - 1 - i + 2 * maxTrails) % maxTrails)];
            if (trail.strokes[0] == nullptr)
                continue;
            // t runs from 1 for the newest to 0 for the oldest; a lone trail takes 1, which avoids
            // dividing by zero. At full light three trails get a base of 0.9, 0.29 and 0.09.
            const float t = trailCount > 1 ? 1.0f - (float)i / (float)(trailCount - 1) : 1.0f;
            const float base = (0.9f * t * t + 0.1f) * 0.9f * activity;
            for (size_t s = 0; s < trail.strokes.size(); ++s)
                fillCoverage (layer, *trail.strokes[s], withAlphaOf (colour, base * strokeAlpha[s]));
        }
    }
    // The layer is in device pixels, so at other scales it is shrunk back to component size.
    if (juce::approximatelyEqual (rasterScale, 1.0f))
        g.drawImageAt (trailLayer, 0, 0);
    else
        g.drawImageTransformed (trailLayer, juce::AffineTransform::scale (1.0f / rasterScale));
}
} // namespace Zuzorudiv
