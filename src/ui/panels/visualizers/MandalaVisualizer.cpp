#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/foundation/ShowingOnScreen.h"

#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/VisualizerInputs.h"

#include <cmath>
#include <cstring>

namespace vp = OrluneUI::ClassicVisualizerPainting;

namespace
{
// The six petal layers, drawn in this order: two faint halos, two fills, two outlines.
struct PetalLayer
{
    bool primary;
    float direction, scale, alpha;
    bool filled;
};

constexpr PetalLayer petalLayers[6] = {
    {true, 1.0f, 1.02f, 0.1f, true},  {false, -0.5f, 0.62f, 0.1f, true}, {true, 1.0f, 1.0f, 0.5f, true},
    {false, -0.5f, 0.6f, 0.8f, true}, {true, 1.0f, 1.0f, 1.0f, false},   {false, -0.5f, 0.6f, 1.0f, false},
};

std::array<juce::Colour, 8> defaultAccents()
{
    const OrluneUI::OscillatorVisualsMaterial m;
    return {m.accent, m.displayAccent, m.mutedText, m.faintText, m.outline, m.shadow, m.accentDim, m.accentFaint};
}
} // namespace

MandalaVisualizer::MandalaVisualizer (orlune::ui::AtlasMillisecondClock c)
    : clock (c ? std::move (c) : orlune::ui::makeHighResolutionAtlasClock())
    , themeAccents (defaultAccents())
{
    displayBuffer.clear();
    repaint();
    startTimer (frameIntervalMs);
}

MandalaVisualizer::~MandalaVisualizer()
{
    stopTimer();
}

void MandalaVisualizer::setWaveformToDisplay (const juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();
    if (n == 0 || buffer.getNumChannels() == 0)
        return;

    int points = quality == High ? 1024 : 256;
    if (reducedDetail.load())
    {
        const auto now = (std::uint32_t) (std::int64_t)clock();
        if (now - lastUpdateMs < 30u)
            return;
        lastUpdateMs = now;
        points = 256;
    }

    resampleBuffer.setSize (1, points, false, false, true);
    OrluneUI::VisualizerInputs::resampleLinear (buffer.getReadPointer (0), n, resampleBuffer.getWritePointer (0),
                                                points);
    const bool same = displayBuffer.getNumSamples() == points &&
                      std::memcmp (displayBuffer.getReadPointer (0), resampleBuffer.getReadPointer (0),
                                   sizeof (float) * (size_t)points) == 0;
    if (same && hasData.load())
        return; // the same picture: the timer turns it on
    displayBuffer.makeCopyOf (resampleBuffer, true);
    ++waveformRevision;
    hasData = true;
    repaint();
}

void MandalaVisualizer::setQuality (Quality newQuality)
{
    if (newQuality == quality)
        return;
    quality = newQuality;
    displayBuffer.setSize (1, quality == High ? 1024 : 256, false, true, true);
    displayBuffer.clear();
    ++waveformRevision;
    repaint();
}

void MandalaVisualizer::setThemeDefaultAppearance (const ThemeDefaultAppearance& appearance)
{
    auto clamped = appearance;
    clamped.lineAlpha = juce::jlimit (0.0f, 2.0f, appearance.lineAlpha);
    clamped.lineWidth = juce::jlimit (0.25f, 3.0f, appearance.lineWidth);
    clamped.glowAlpha = juce::jlimit (0.0f, 2.0f, appearance.glowAlpha);
    clamped.fillAlpha = juce::jlimit (0.0f, 2.0f, appearance.fillAlpha);
    clamped.intensity = juce::jlimit (0.0f, 1.5f, appearance.intensity);
    if (hasThemeDefault && clamped == themeDefault)
        return;

    themeDefault = clamped;
    hasThemeDefault = true;
    repaint();
}

void MandalaVisualizer::setDisplayPalette (const OrluneUI::DisplayScreenPalette& palette,
                                           const std::array<juce::Colour, 8>& accents, bool themed)
{
    displayPalette = palette;
    themeAccents = accents;
    themePaletteActive = themed;
    if (themed && !customColours)
    {
        primaryColour = accents[0];
        secondaryColour = accents[1];
    }
    repaint();
}

std::array<juce::Colour, 8> MandalaVisualizer::accentsOf (const OrluneUI::OscillatorVisualsMaterial& v)
{
    return {v.accent, v.displayAccent, v.mutedText, v.faintText, v.outline, v.shadow, v.accentDim, v.accentFaint};
}

void MandalaVisualizer::setThemeColours (juce::Colour primary, juce::Colour secondary)
{
    if (customColours || (primary == primaryColour && secondary == secondaryColour))
        return;
    primaryColour = primary;
    secondaryColour = secondary;
    repaint();
}

void MandalaVisualizer::setColours (juce::Colour primary, juce::Colour secondary)
{
    primaryColour = primary;
    secondaryColour = secondary;
    customColours = true;
    repaint();
}

void MandalaVisualizer::setScreenStyle (int style)
{
    if (style == screenStyle)
        return;
    screenStyle = style;
    repaint();
}

void MandalaVisualizer::setFrameMode (int mode)
{
    if (mode == frameMode)
        return;
    frameMode = mode;
    repaint();
}

void MandalaVisualizer::setPrerenderedFrames (bool on)
{
    if (on == prerenderedFrames)
        return;
    prerenderedFrames = on;
    if (!on)
        frames.release();
    repaint();
}

void MandalaVisualizer::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void MandalaVisualizer::timerCallback()
{
    if (!hasData.load() || !OrluneUI::isShowingOnScreen (*this))
        return;
    // What moves by itself: the petals turn (the outer layers' rim fastest) and the frame
    // pulses. A repaint when the rim moved on by half a pixel or the frame's alpha stepped.
    const auto t = (float)clock();
    const float rim = 1.02f * ringRadius;
    const auto turnStep = prerenderedFrames && rim > 0.0f
                              ? (std::int64_t)std::floor ((double)t * (double)turnRate * (double)turnFrameCount() /
                                                          (double)turnPeriod)
                          : rim > 0.0f ? (std::int64_t)std::floor (t * turnRate * rim / 0.5f)
                                       : (std::int64_t)t;
    const int pulseStep = frameMode == 1 ? (int)vp::at (juce::Colours::white, 0.85f + 0.15f * std::sin (t * 0.003f)).getAlpha()
                                         : 0;
    if (turnStep == shownTurnStep && pulseStep == shownPulseStep)
        return;
    shownTurnStep = turnStep;
    shownPulseStep = pulseStep;
    repaint();
}

void MandalaVisualizer::paint (juce::Graphics& g)
{
    if (!hasData.load())
        return;

    const float w = (float)getWidth(), h = (float)getHeight();
    const float hexRadius = juce::jmin (w, h) * 0.48f * 0.85f;
    centre = {w * 0.5f, h * 0.5f};
    ringRadius = 0.92f * hexRadius;
    const auto t = (float)clock();

    hexPath.clear();
    hexPath.addPolygon (centre, 6, hexRadius, vp::pi / 6.0f);

    if (!(prerenderedFrames && paintScreenFromFrames (g, t)))
        paintScreen (g, t);
    paintFrame (g, t);
}

int MandalaVisualizer::turnFrameCount() const noexcept
{
    // One frame per half pixel the outer petals' rim travels in a turn of a third: then both
    // layers stand as they started (each has six sectors, the second turns half as fast back).
    const float rim = 1.02f * ringRadius;
    return juce::jmax (1, (int)std::ceil (turnPeriod * rim / 0.5f));
}

bool MandalaVisualizer::paintScreenFromFrames (juce::Graphics& g, float t)
{
    const int count = turnFrameCount();
    const double turn = (double)t * (double)turnRate;
    const auto step = (double)turnPeriod / (double)count;
    const auto index = (int)((std::int64_t)std::floor (turn / step) % count);
    const auto frameTime = (float)((double)index * step / (double)turnRate);

    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight()).add ((std::uint32_t)waveformRevision);
    key.add ((std::uint32_t)quality | (reducedDetail.load() ? 2u : 0u) | (themePaletteActive ? 4u : 0u) |
             (hasThemeDefault ? 8u : 0u) | ((std::uint32_t)screenStyle << 4));
    key.add (primaryColour).add (secondaryColour);
    key.add (displayPalette.screenTintTop).add (displayPalette.screenTintBottom).add (displayPalette.gridMinor);
    const auto& look = themeDefault;
    key.add (look.primaryLine).add (look.secondaryLine).add (look.hexEdge).add (look.centreDot).add (look.centreCore);
    key.add (look.glow).add (look.lineAlpha).add (look.lineWidth).add (look.glowAlpha).add (look.fillAlpha);
    key.add (look.intensity);
    return frames.draw (g, key, hexPath.getBounds(), index, count, maxFrameBytes,
                        [&] (juce::Graphics& frame) { paintScreen (frame, frameTime); });
}

void MandalaVisualizer::paintScreen (juce::Graphics& g, float t)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (hexPath);

        const bool backdrop = themePaletteActive && screenStyle != 0;
        if (backdrop)
        {
            g.setGradientFill (juce::ColourGradient (displayPalette.screenTintTop, 0.0f, 0.0f,
                                                     displayPalette.screenTintBottom, w, h, false));
            g.fillPath (hexPath);
            g.setColour (displayPalette.gridMinor.withAlpha ((juce::uint8) (screenStyle == 2 ? 0x14 : 0x21)));
            g.strokePath (hexPath, vp::sharpStroke (screenStyle == 3 ? 1.3f : 0.9f));
        }

        const bool themeLook = hasThemeDefault && themePaletteActive;
        auto primary = primaryColour, secondary = secondaryColour;
        float lineAlpha = 1.0f, lineWidth = 1.0f, glowAlpha = 1.0f, fillAlpha = 1.0f, intensity = 1.0f;
        if (themeLook)
        {
            const auto& look = themeDefault;
            if (look.primaryLine.getAlpha() > 0)
                primary = look.primaryLine;
            if (look.secondaryLine.getAlpha() > 0)
                secondary = look.secondaryLine;
            lineAlpha = look.lineAlpha;
            lineWidth = look.lineWidth;
            glowAlpha = look.glowAlpha;
            fillAlpha = look.fillAlpha;
            intensity = look.intensity;

            if (const int a = look.glow.getAlpha(); a > 0)
            {
                const float R = ringRadius;
                juce::ColourGradient glow (
                    look.glow.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (0.42f * (float)a))), centre,
                    juce::Colours::transparentBlack, centre.translated (0.98f * R, 0.0f), true);
                glow.addColour (
                    0.62, look.glow.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (0.10f * (float)a))));
                g.setGradientFill (glow);
                g.fillEllipse (centre.x - 0.96f * R, centre.y - 0.74f * R, 1.92f * R, 1.48f * R);
            }
            if (look.hexEdge.getAlpha() > 0)
            {
                g.setColour (look.hexEdge);
                g.strokePath (hexPath, vp::roundStroke (0.55f * lineWidth));
            }
        }

        if (displayBuffer.getNumSamples() >= 2)
        {
            const PetalShapeKey key{waveformRevision, w, h, lineWidth, quality, reducedDetail.load()};
            if (!(key == petalShapeKey))
            {
                petalShapeKey = key;
                for (int layer = 0; layer < 6; ++layer)
                    buildPetalShape (layer, lineWidth);
            }
            for (int layer = 0; layer < 6; ++layer)
                paintPetalLayer (g, layer, t, lineAlpha, glowAlpha, fillAlpha, intensity, primary,
                                 secondary);
        }

        if (themeLook && themeDefault.centreDot.getAlpha() > 0)
        {
            const float d = juce::jmax (2.0f, 0.072f * ringRadius);
            g.setColour (themeDefault.centreDot);
            g.fillEllipse (juce::Rectangle<float> (2.0f * d, 2.0f * d).withCentre (centre));
            if (themeDefault.centreCore.getAlpha() > 0)
            {
                const float core = juce::jmax (1.0f, 0.48f * d);
                g.setColour (themeDefault.centreCore);
                g.fillEllipse (juce::Rectangle<float> (2.0f * core, 2.0f * core).withCentre (centre));
            }
        }
    }
}

void MandalaVisualizer::paintFrame (juce::Graphics& g, float t)
{
    if (frameMode == 1)
    {
        const float pulse = 0.85f + 0.15f * std::sin (t * 0.003f);
        const auto frame = themePaletteActive && screenStyle != 0 ? themeAccents[4] : juce::Colour (0xFF20A0E0u);
        if (quality == High)
        {
            g.setColour (vp::at (frame, 0.4f * pulse));
            g.strokePath (hexPath, vp::roundStroke (3.0f));
            g.setColour (vp::at (frame, pulse));
            g.strokePath (hexPath, vp::roundStroke (1.2f));
        }
        else
        {
            g.setColour (vp::at (frame, pulse));
            g.strokePath (hexPath, vp::sharpStroke (1.5f));
        }
    }
}

void MandalaVisualizer::buildPetalShape (int index, float lineWidth)
{
    const auto& layer = petalLayers[index];
    const int n = displayBuffer.getNumSamples();
    const int stride = reducedDetail.load() ? juce::jmax (1, n / 128) : 1;
    const float m = quality == High ? 0.30f : 0.25f;
    const float radius = ringRadius * layer.scale;
    const float* samples = displayBuffer.getReadPointer (0);

    const auto pointOf = [&] (float base, int i)
    {
        const float angle = base + ((float)i / (float)(n - 1)) * (vp::pi / 3.0f);
        const float r = ((0.95f - m) * (samples[i] + 1.0f) * 0.5f + m) * radius;
        return juce::Point<float> (centre.x + r * std::cos (angle), centre.y + r * std::sin (angle));
    };

    // Samples that land within half a pixel of the last point drawn add nothing to the
    // picture, only to the stroker's and rasteriser's work (a 1024-point sector of a small
    // mandala has several per pixel): they are merged, and each sector still ends on its
    // last sample.
    constexpr float mergeDistanceSquared = 0.25f;
    const int last = ((n - 1) / stride) * stride;
    petalPath.clear();
    petalPath.preallocateSpace (6 * (3 * (n / stride + 1) + 4));
    for (int sector = 0; sector < 6; ++sector)
    {
        const float base = (float)sector * 2.0f * vp::pi / 6.0f;
        auto previous = pointOf (base, 0);
        petalPath.startNewSubPath (previous);
        for (int i = stride; i < n; i += stride)
        {
            const auto point = pointOf (base, i);
            if (i != last && point.getDistanceSquaredFrom (previous) < mergeDistanceSquared)
                continue;
            petalPath.lineTo (point);
            previous = point;
        }
        if (layer.filled)
        {
            petalPath.lineTo (centre);
            petalPath.closeSubPath();
        }
    }

    auto& shape = petalShapes[(size_t)index];
    shape.fill.clear();
    shape.glowStroke.clear();
    shape.lineStroke.clear();
    if (layer.filled)
        shape.fill = petalPath;
    else if (quality == High)
    {
        vp::roundStroke (2.5f * lineWidth).createStrokedPath (shape.glowStroke, petalPath);
        vp::roundStroke (0.8f * lineWidth).createStrokedPath (shape.lineStroke, petalPath);
    }
    else
        vp::sharpStroke (0.8f * lineWidth).createStrokedPath (shape.lineStroke, petalPath);
}

void MandalaVisualizer::paintPetalLayer (juce::Graphics& g, int index, float t, float lineAlpha, float glowAlpha,
                                         float fillAlpha, float intensity, juce::Colour primary,
                                         juce::Colour secondary)
{
    const auto& layer = petalLayers[index];
    const auto& shape = petalShapes[(size_t)index];
    const auto colour = layer.primary ? primary : secondary;
    // The layer turns about the centre; its gradient is centred there, so it turns with it.
    const auto turn = juce::AffineTransform::rotation (t * turnRate * layer.direction, centre.x, centre.y);

    if (layer.filled)
    {
        const float a = layer.alpha * fillAlpha * intensity;
        juce::ColourGradient fill (vp::at (colour, vp::unit (0.8f * a)), centre, juce::Colours::transparentBlack,
                                   centre.translated (ringRadius, 0.0f), true);
        fill.addColour (0.4, vp::at (colour, vp::unit (0.2f * a)));
        fill.addColour (0.9, juce::Colours::transparentBlack);
        g.setGradientFill (fill);
        g.fillPath (shape.fill, turn);
        return;
    }

    if (quality == High)
    {
        g.setColour (vp::at (colour.brighter (0.4f), 0.4f * layer.alpha * glowAlpha * intensity));
        g.fillPath (shape.glowStroke, turn);
    }
    g.setColour (vp::at (colour.brighter (1.0f), layer.alpha * lineAlpha * intensity));
    g.fillPath (shape.lineStroke, turn);
}
