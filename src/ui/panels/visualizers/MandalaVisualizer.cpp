#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/panels/visualizers/ClassicVisualizerPainting.h"
#include "ui/panels/visualizers/VisualizerInputs.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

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

// The turn images' two colourings. Primary: layers 1 and 3 filled, 5 outlined; secondary: 2
// and 4, 6. The two faint halos swap places in the drawing order (the primary fill goes under
// the secondary halo).
struct Colouring
{
    double direction;
    float rimScale;
    int fillA, fillB, line;
};
constexpr Colouring colourings[2] = {{1.0, 1.02f, 0, 2, 4}, {-0.5, 0.62f, 1, 3, 5}};
constexpr double sixth = juce::MathConstants<double>::pi / 3.0;

// The turn image a colouring shows at `turn` (radians) with `steps` images per sixth of a turn.
int turnStepOf (double turn, int steps)
{
    const int step = (int)std::fmod (std::floor (turn / (sixth / steps) + 0.5), (double)steps);
    return step < 0 ? step + steps : step;
}

// The pixels g draws into one to one, where they are an image a painter may blend into itself.
std::optional<orlune::ui::PixelTarget> oneToOneTargetOf (juce::Graphics& g)
{
    auto target = orlune::ui::pixelTargetOf (g);
    if (target && target->image.getFormat() != juce::Image::ARGB)
        target.reset();
    return target;
}

// A premultiplied pixel scaled by `alpha` (0..256) in each channel, as the renderer scales an
// image's pixel by its clip's level before blending it.
inline juce::uint32 scaledBy (juce::uint32 pixel, juce::uint32 alpha) noexcept
{
    return (((pixel & 0x00ff00ffu) * alpha >> 8) & 0x00ff00ffu) | (((pixel >> 8) & 0x00ff00ffu) * alpha & 0xff00ff00u);
}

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
    restSteps.fed (clock());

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

juce::Rectangle<int> MandalaVisualizer::swayed (juce::Rectangle<float> area) const
{
    if (sway != 0.0f)
        area = area.transformedBy (juce::AffineTransform::rotation (sway, centre.x, centre.y));
    return area.getSmallestIntegerContainer();
}

void MandalaVisualizer::setSway (float radians)
{
    if (radians == sway)
        return;
    if (!hasData.load()) // nothing drawn yet
    {
        sway = radians;
        return;
    }
    if (hexPath.isEmpty())
    {
        sway = radians;
        repaint();
        return;
    }
    // All is drawn inside the hexagon but its frame's stroke, 1.5 px either side of it.
    const auto picture = hexPath.getBounds().expanded (2.5f);
    const auto before = swayed (picture);
    sway = radians;
    repaint (before.getUnion (swayed (picture)).getIntersection (getLocalBounds()));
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
    const double nowMs = clock();
    const auto t = (float)nowMs;
    // At the clock's full precision, as the feeds are told: a float of it rounds by a millisecond.
    const auto restTick = restSteps.tick (nowMs);
    const float rim = 1.02f * ringRadius;
    auto turnStep = rim > 0.0f ? (std::int64_t)std::floor (t * 0.0005f * rim / 0.5f) : (std::int64_t)t;
    std::int64_t secondTurnStep = 0;
    if (turnImagesShown && shownOuterTurnSteps > 0)
    {
        // The picture changes only when the outer colour's image does: the inner one, a third
        // as fast, takes its steps with it (a host's sway repaints by itself).
        turnStep = turnStepOf ((double)t * 0.0005 * colourings[0].direction, shownOuterTurnSteps);
    }
    const int pulseStep = frameMode == 1 ? (int)vp::at (juce::Colours::white, 0.85f + 0.15f * std::sin (t * 0.003f)).getAlpha()
                                         : 0;
    if (turnStep == shownTurnStep && secondTurnStep == shownSecondTurnStep && pulseStep == shownPulseStep)
        return;
    if (!restTick.mayStep)
        return; // shown with the next step of the pictures fed with it (see RestSteps)
    const bool pulsed = pulseStep != shownPulseStep;
    shownTurnStep = turnStep;
    shownSecondTurnStep = secondTurnStep;
    shownPulseStep = pulseStep;
    if (hexPath.isEmpty())
    {
        repaint();
        return;
    }
    // Everything is drawn inside the hexagon but its frame's stroke, 1.5 px either side of it;
    // the petals, all that turns, within the outer halo's rim and the outline's width of the
    // centre (the hexagon's corners lie beyond them).
    auto area = hexPath.getBounds();
    if (!pulsed)
    {
        const float reach =
            colourings[0].rimScale * 0.95f * ringRadius + 2.0f * juce::jmax (0.0f, petalShapeKey.lineWidth) + 1.0f;
        area = area.getIntersection (juce::Rectangle<float> (2.0f * reach, 2.0f * reach).withCentre (centre));
    }
    repaint (swayed (area).expanded (pulsed ? 2 : 1).getIntersection (getLocalBounds()));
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

    // Turn images are blended straight into the pixels when g draws one to one but for the sway,
    // which they carry; the hexagon's clip is then in the images (or their coverage), and what
    // is drawn over the petals clips to it alone. The target is taken before the sway turns g.
    const auto target = turnImagesEnabled && displayBuffer.getNumSamples() >= 2 ? oneToOneTargetOf (g) : std::nullopt;
    const bool inPlace = target.has_value();
    const juce::Graphics::ScopedSaveState unswayed (g);
    if (sway != 0.0f)
        g.addTransform (juce::AffineTransform::rotation (sway, centre.x, centre.y));
    const bool themeLook = hasThemeDefault && themePaletteActive;
    {
        // Everything but the frame is clipped to the hexagon, once something is drawn.
        const juce::Graphics::ScopedSaveState saved (g);
        bool clipped = false;
        const auto clipToHexagon = [&]
        {
            if (!std::exchange (clipped, true))
                g.reduceClipRegion (hexPath);
        };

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
        }

        // The turn images bring the layers under the petals with them.
        turnImagesShown = false;
        if (displayBuffer.getNumSamples() >= 2)
        {
            const PetalShapeKey key{waveformRevision, w, h, lineWidth, quality, reducedDetail.load()};
            if (!(key == petalShapeKey))
            {
                petalShapeKey = key;
                for (int layer = 0; layer < 6; ++layer)
                    buildPetalShape (layer, lineWidth);
            }
            if (!inPlace)
                clipToHexagon();
            turnImagesShown = paintTurnImages (g, t, {lineAlpha, glowAlpha, fillAlpha, intensity, primary, secondary},
                                               inPlace ? &*target : nullptr);
        }
        if (!turnImagesShown)
        {
            if (hasUnderLayers())
            {
                clipToHexagon();
                paintUnderLayers (g);
            }
            if (displayBuffer.getNumSamples() >= 2)
            {
                clipToHexagon();
                for (int layer = 0; layer < 6; ++layer)
                    paintPetalLayer (g, layer, t * 0.0005f * petalLayers[layer].direction, lineAlpha, glowAlpha,
                                     fillAlpha, intensity, primary, secondary);
            }
        }

        if (themeLook && themeDefault.centreDot.getAlpha() > 0)
        {
            const float d = juce::jmax (2.0f, 0.072f * ringRadius);
            // A dot a pixel or more inside the hexagon's inner circle is drawn whole by the clip:
            // the clip's edge table, made from the path on every paint, is left out then.
            if (d + 1.0f > hexRadius * 0.8660254f)
                clipToHexagon();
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

bool MandalaVisualizer::hasUnderLayers() const noexcept
{
    if (themePaletteActive && screenStyle != 0)
        return true;
    return hasThemeDefault && themePaletteActive &&
           (themeDefault.glow.getAlpha() > 0 || themeDefault.hexEdge.getAlpha() > 0);
}

void MandalaVisualizer::addUnderLayersTo (OrluneUI::LayerKey& key) const
{
    const bool backdrop = themePaletteActive && screenStyle != 0;
    key.add ((std::uint32_t)(backdrop ? screenStyle : 0));
    if (backdrop)
        key.add (displayPalette.screenTintTop).add (displayPalette.screenTintBottom).add (displayPalette.gridMinor);
    if (hasThemeDefault && themePaletteActive)
        key.add (themeDefault.glow).add (themeDefault.hexEdge);
}

void MandalaVisualizer::paintUnderLayers (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (themePaletteActive && screenStyle != 0)
    {
        g.setGradientFill (
            juce::ColourGradient (displayPalette.screenTintTop, 0.0f, 0.0f, displayPalette.screenTintBottom, w, h, false));
        g.fillPath (hexPath);
        g.setColour (displayPalette.gridMinor.withAlpha ((juce::uint8) (screenStyle == 2 ? 0x14 : 0x21)));
        g.strokePath (hexPath, vp::sharpStroke (screenStyle == 3 ? 1.3f : 0.9f));
    }
    if (!(hasThemeDefault && themePaletteActive))
        return;
    const auto& look = themeDefault;
    if (const int a = look.glow.getAlpha(); a > 0)
    {
        const float R = ringRadius;
        juce::ColourGradient glow (
            look.glow.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (0.42f * (float)a))), centre,
            juce::Colours::transparentBlack, centre.translated (0.98f * R, 0.0f), true);
        glow.addColour (0.62, look.glow.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (0.10f * (float)a))));
        g.setGradientFill (glow);
        g.fillEllipse (centre.x - 0.96f * R, centre.y - 0.74f * R, 1.92f * R, 1.48f * R);
    }
    if (look.hexEdge.getAlpha() > 0)
    {
        g.setColour (look.hexEdge);
        g.strokePath (hexPath, vp::roundStroke (0.55f * look.lineWidth));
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

void MandalaVisualizer::setTurnImagesEnabled (bool enabled, int maxPixels)
{
    turnImagesEnabled = enabled;
    turnImagePixels = juce::jmax (0, maxPixels);
    turnImagesShown = false;
    if (!enabled)
    {
        for (auto& images : turnImages)
            images = {};
        composite = {};
        hexagonCoverage = {};
        jointImages = {};
        swayedComposites = {};
    }
}

bool MandalaVisualizer::paintTurnImages (juce::Graphics& g, float t, const PetalLook& look,
                                         const orlune::ui::PixelTarget* target)
{
    const bool inPlace = target != nullptr;
    if (!turnImagesEnabled)
        return false;
    if (waveformRevision != steadyRevision)
    {
        steadyRevision = waveformRevision;
        steadySinceMs = t;
    }
    if ((double)t - steadySinceMs < 250.0)
        return false;

    // Only a uniform scale, a turn (a host's sway about the centre) and a shift.
    const auto transform = orlune::ui::softwareRendererTransformOf (g);
    if (!transform)
        return false;
    const auto& m = *transform;
    // The sway leaves rounding noise in the matrix: the scale and the centre's place within its
    // pixel count in 1/1024 and 1/64 steps, so that the images outlive it.
    const float scale = std::round (std::hypot (m.mat00, m.mat10) * 1024.0f) / 1024.0f;
    if (scale <= 0.0f || std::abs (m.mat11 - m.mat00) > 1.0e-4f * scale || std::abs (m.mat01 + m.mat10) > 1.0e-4f * scale)
        return false;
    if (inPlace && scale != 1.0f)
        return false;
    // Swayed, the device turns g's space (about the centre) before shifting it by whole pixels.
    const bool swayedInPlace = inPlace && (m.mat01 != 0.0f || m.mat10 != 0.0f);
    const bool joint = inPlace && !swayedInPlace;
    const double deviceTurn = std::atan2 ((double)m.mat10, (double)m.mat00);
    const juce::Point<float> deviceCentre (m.mat00 * centre.x + m.mat01 * centre.y + m.mat02,
                                           m.mat10 * centre.x + m.mat11 * centre.y + m.mat12);
    const juce::Point<float> whole (std::floor (deviceCentre.x), std::floor (deviceCentre.y));
    const auto fraction = ((deviceCentre - whole) * 64.0f).roundToInt().toFloat() / 64.0f;
    const float lineWidth = petalShapeKey.lineWidth;

    std::array<int, 2> steps{}, halves{};
    int pixels = 0;
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& colouring = colourings[i];
        const float rim = colouring.rimScale * 0.95f * ringRadius * scale;
        steps[i] = juce::jmax (6, (int)std::ceil (sixth * rim));
        halves[i] = (int)std::ceil ((colouring.rimScale * 0.95f * ringRadius + 2.0f * lineWidth + 1.0f) * scale) + 1;
        pixels += 2 * steps[i] * (2 * halves[i] + 1) * (2 * halves[i] + 1);
    }
    // Drawn one to one: one image of both colours per step of the outer one over two sixths of
    // its turn (the inner colour's sixth); otherwise each colour's fills and outline.
    const int half = juce::jmax (halves[0], halves[1]);
    if (joint)
        pixels = 2 * steps[0] * (2 * half + 1) * (2 * half + 1);
    if (pixels > turnImagePixels)
        return false;

    OrluneUI::LayerKey key;
    key.add ((std::uint32_t)waveformRevision).add ((std::uint32_t)(waveformRevision >> 32));
    key.add ((float)getWidth()).add ((float)getHeight()).add (scale).add (fraction.x).add (fraction.y);
    key.add (lineWidth).add ((std::uint32_t)quality).add ((std::uint32_t)(reducedDetail.load() ? 1 : 0));
    key.add (look.primary).add (look.secondary).add (look.lineAlpha).add (look.glowAlpha).add (look.fillAlpha);
    key.add (look.intensity);
    addUnderLayersTo (key);

    // The outer colour shows the step of its turn; the inner one the step it had when the outer
    // one last stepped on, so that the picture changes only with the outer colour's image.
    const double outerWidth = sixth / (double)steps[0];
    const double outerTurn = (double)t * 0.0005 * colourings[0].direction + deviceTurn;
    const double outerStep = std::floor (outerTurn / outerWidth + 0.5);
    const double heldMs = ((outerStep - 0.5) * outerWidth - deviceTurn) / (0.0005 * colourings[0].direction);
    const std::array<int, 2> stepShown{turnStepOf (outerTurn, steps[0]),
                                       turnStepOf (heldMs * 0.0005 * colourings[1].direction + deviceTurn, steps[1])};
    shownOuterTurnSteps = steps[0];

    // One colour's fills or outline at a step, drawn onto nothing, its centre in the middle
    // pixel of a square of 2 half + 1 pixels.
    const auto drawLayers = [&] (size_t i, bool lines, int step)
    {
        const int side = 2 * halves[i] + 1;
        const auto toImage = juce::AffineTransform::translation (-centre.x, -centre.y)
                                 .scaled (scale)
                                 .translated ((float)halves[i] + fraction.x, (float)halves[i] + fraction.y);
        juce::Image layers (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
        {
            juce::Graphics layer (layers);
            layer.addTransform (toImage);
            const auto& colouring = colourings[i];
            const float angle = (float)(step * (sixth / (double)steps[i]));
            for (const int index : {lines ? colouring.line : colouring.fillA, lines ? -1 : colouring.fillB})
                if (index >= 0)
                    paintPetalLayer (layer, index, angle, look.lineAlpha, look.glowAlpha, look.fillAlpha,
                                     look.intensity, look.primary, look.secondary);
        }
        return layers;
    };
    // Blends `from` (its runs `spans`) over `to`, its middle pixel on to's.
    const auto blendCentred = [] (juce::Image& to, const juce::Image& from, const std::vector<Span>& spans)
    {
        juce::Image::BitmapData into (to, juce::Image::BitmapData::readWrite);
        const juce::Image::BitmapData source (from, juce::Image::BitmapData::readOnly);
        const int offset = (to.getWidth() - from.getWidth()) / 2;
        for (const auto& span : spans)
            orlune::ui::blendRowOver (
                reinterpret_cast<juce::uint32*> (into.getPixelPointer (span.x0 + offset, span.y + offset)),
                reinterpret_cast<const juce::uint32*> (source.getPixelPointer (span.x0, span.y)), span.x1 - span.x0);
    };
    // Both colours' layers in their order (the fills, then the outlines), blended one after the
    // other into `into` (2 half + 1 pixels square, transparent); `layersOf` gives each colour's.
    const auto compose = [&] (juce::Image& into, const auto& layersOf)
    {
        for (const bool lines : {false, true})
            for (size_t i = 0; i < 2; ++i)
            {
                const auto& [image, spans] = layersOf (i, lines);
                blendCentred (into, image, spans);
            }
    };

    if (joint)
    {
        // The joint picture repeats after two sixths of the outer colour's turn. Each image
        // carries the hexagon's edge (its pixels scaled by their coverage, as the hexagon's clip
        // lays them) and lists its rows' runs that are not fully transparent.
        if (composite.image.isValid() || !turnImages[0].fills.empty() || !turnImages[1].fills.empty())
        {
            turnImages = {};
            composite = {};
            hexagonCoverage = {};
            swayedComposites = {};
        }
        const int period = 2 * steps[0];
        if (!(key == jointImages.key) || (int)jointImages.frames.size() != period || jointImages.half != half)
        {
            jointImages.key = key;
            jointImages.frames.assign ((size_t)period, {});
            jointImages.innerSteps.assign ((size_t)period, -1);
            jointImages.half = half;
            jointImages.inner = {};
            jointImages.innerStep = -1;
        }
        const auto slot = (size_t)std::fmod (std::fmod (outerStep, (double)period) + period, (double)period);
        auto& frame = jointImages.frames[slot];
        if (!frame.image.isValid() || jointImages.innerSteps[slot] != stepShown[1])
        {
            jointImages.innerSteps[slot] = stepShown[1];
            const int side = 2 * half + 1;
            juce::Image layers (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
            paintUnderLayersInto (layers, m.translated ((float)half - whole.x, (float)half - whole.y));
            // The inner colour keeps its step over about three of the outer one's: its layers
            // are kept for the next image.
            TurnFrame drawn;
            const auto layersOf = [&] (size_t i, bool lines) -> const TurnFrame&
            {
                auto& made = i == 1 ? jointImages.inner[lines ? 1 : 0] : drawn;
                if (i == 1 && jointImages.innerStep == stepShown[1] && made.image.isValid())
                    return made;
                made.image = drawLayers (i, lines, stepShown[i]);
                made.spans.clear();
                appendSpans (made);
                return made;
            };
            compose (layers, layersOf);
            jointImages.innerStep = stepShown[1];
            frame.image = juce::Image (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
            {
                juce::Graphics masked (frame.image);
                masked.reduceClipRegion (hexPath, juce::AffineTransform::translation (-centre.x, -centre.y)
                                                      .translated ((float)half + fraction.x, (float)half + fraction.y));
                masked.drawImageAt (layers, 0, 0);
            }
            frame.spans.clear();
            appendSpans (frame);
        }

        // Without sway or scale: the device is g's space shifted by whole pixels. A fully
        // transparent pixel leaves the screen as it is, so only the spans are blended.
        juce::Image::BitmapData to (target->image, juce::Image::BitmapData::readWrite);
        const auto bounds = target->image.getBounds();
        const juce::Image::BitmapData from (frame.image, juce::Image::BitmapData::readOnly);
        const int left = (int)whole.x - half, top = (int)whole.y - half;
        for (const auto& clip : *target->clip)
        {
            const auto area = clip.getIntersection (bounds);
            for (const auto& span : frame.spans)
            {
                const int y = top + span.y;
                if (y < area.getY() || y >= area.getBottom())
                    continue;
                const int x0 = juce::jmax (left + span.x0, area.getX());
                const int x1 = juce::jmin (left + span.x1, area.getRight());
                if (x0 < x1)
                    orlune::ui::blendRowOver (
                        reinterpret_cast<juce::uint32*> (to.getPixelPointer (x0, y)),
                        reinterpret_cast<const juce::uint32*> (from.getPixelPointer (x0 - left, span.y)), x1 - x0);
            }
        }
        return true;
    }

    if (!jointImages.frames.empty())
        jointImages = {};
    for (size_t i = 0; i < 2; ++i)
    {
        auto& images = turnImages[i];
        if (!(key == images.key) || (int)images.fills.size() != steps[i] || images.half != halves[i])
        {
            images.key = key;
            images.fills.assign ((size_t)steps[i], {});
            images.lines.assign ((size_t)steps[i], {});
            images.half = halves[i];
        }
    }
    const auto frameOf = [&] (size_t i, bool lines) -> const TurnFrame&
    {
        auto& frame = (lines ? turnImages[i].lines : turnImages[i].fills)[(size_t)stepShown[i]];
        if (!frame.image.isValid())
        {
            frame.image = drawLayers (i, lines, stepShown[i]);
            appendSpans (frame);
        }
        return frame;
    };

    // Through a clip that is not made of rectangles (the hexagon, the host's sway) the renderer
    // blends an image a pixel at a time: the four layers are blended into one image first, once
    // per pair of steps shown, and that is drawn.
    // The layers under the petals turn with the host's sway and land on its fraction of a pixel.
    // Where g's origin lies in the device leaves rounding noise in the shift: it counts in
    // 1/1024 px, so that paints of other areas of the screen find the same image.
    const auto toComposite = m.translated ((float)half - whole.x, (float)half - whole.y);
    const int side = 2 * half + 1;
    OrluneUI::LayerKey placement;
    placement.add ((std::uint32_t)side).add (toComposite.mat00).add (toComposite.mat01).add (toComposite.mat10);
    placement.add (toComposite.mat11).add (std::round (toComposite.mat02 * 1024.0f) / 1024.0f);
    placement.add (std::round (toComposite.mat12 * 1024.0f) / 1024.0f);
    const auto layThroughCoverage = [&] (const juce::Image& image, const std::vector<Span>* spans)
    {
        OrluneUI::LayerKey coverageKey = placement;
        coverageKey.add ((float)getWidth()).add ((float)getHeight());
        if (!(hexagonCoverage.key == coverageKey))
        {
            hexagonCoverage.key = coverageKey;
            coverHexagon (toComposite, side);
        }
        layThroughHexagon (*target, image, {(int)whole.x - half, (int)whole.y - half}, spans);
    };

    // Swayed with nothing under the petals, the blend of a pair of steps does not depend on the
    // placement: it is kept for each step of the outer colour over the picture's repeat.
    const int period = 2 * steps[0];
    if (swayedInPlace && !hasUnderLayers() && pixels + period * side * side <= turnImagePixels)
    {
        auto& kept = swayedComposites;
        if (!(key == kept.key) || (int)kept.steps.size() != period || kept.half != half)
        {
            kept.key = key;
            kept.steps.assign ((size_t)period, {});
            kept.half = half;
            kept.pixels = 0;
        }
        auto& step = kept.steps[(size_t)std::fmod (std::fmod (outerStep, (double)period) + period, (double)period)];
        int shown = -1;
        for (int v = 0; v < 2; ++v)
            if (step.frames[(size_t)v].image.isValid() && step.innerSteps[(size_t)v] == stepShown[1])
                shown = v;
        if (shown < 0)
        {
            const int unmade = step.frames[0].image.isValid() ? (step.frames[1].image.isValid() ? -1 : 1) : 0;
            if (unmade >= 0 && (unmade == 0 || pixels + kept.pixels + side * side <= turnImagePixels))
            {
                shown = unmade;
                step.frames[(size_t)shown].image =
                    juce::Image (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
                kept.pixels += side * side;
            }
            else
            {
                shown = step.frames[1].image.isValid() ? 1 - step.lastShown : 0;
                orlune::ui::clearPixels (step.frames[(size_t)shown].image);
            }
            auto& made = step.frames[(size_t)shown];
            step.innerSteps[(size_t)shown] = stepShown[1];
            compose (made.image, frameOf);
            made.spans.clear();
            appendSpans (made);
        }
        step.lastShown = shown;
        const auto& frame = step.frames[(size_t)shown];
        layThroughCoverage (frame.image, &frame.spans);
        return true;
    }
    if (!swayedComposites.steps.empty())
        swayedComposites = {};

    OrluneUI::LayerKey stamp = placement;
    stamp.add ((std::uint32_t)stepShown[0]).add ((std::uint32_t)stepShown[1]);
    if (!(composite.key == key) || !(composite.stamp == stamp) || !composite.image.isValid())
    {
        composite.key = key;
        composite.stamp = stamp;
        if (composite.image.getWidth() != side)
            composite.image = juce::Image (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
        if (hasUnderLayers())
        {
            // The layers under the petals stand still while the steps go on: drawn once for the
            // placement and copied under each pair of steps.
            if (!(composite.underKey == key) || !(composite.underPlacement == placement))
            {
                composite.underKey = key;
                composite.underPlacement = placement;
                composite.under = juce::Image (juce::Image::ARGB, side, side, true, orlune::ui::layerImageType());
                paintUnderLayersInto (composite.under, toComposite);
            }
            juce::Image::BitmapData to (composite.image, juce::Image::BitmapData::writeOnly);
            const juce::Image::BitmapData from (composite.under, juce::Image::BitmapData::readOnly);
            for (int y = 0; y < side; ++y)
                std::memcpy (to.getLinePointer (y), from.getLinePointer (y), sizeof (juce::uint32) * (size_t)side);
        }
        else
            orlune::ui::clearPixels (composite.image);
        compose (composite.image, frameOf);
    }

    if (swayedInPlace)
    {
        layThroughCoverage (composite.image, nullptr);
        return true;
    }

    // In device pixels from here: the image lands on whole pixels.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (m.inverted());
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setColour (juce::Colours::black);
    g.drawImageTransformed (composite.image,
                            juce::AffineTransform::translation (whole.x - (float)half, whole.y - (float)half));
    return true;
}

void MandalaVisualizer::coverHexagon (const juce::AffineTransform& toSquare, int side)
{
    // The renderer clips an image's square to the hexagon's edge table and lays each pixel as
    // the table's iteration hands it over: a whole pixel, or a run at a level of 254 or more, as
    // it is; any other pixel scaled by its level.
    struct Recorder
    {
        std::vector<CoverageRun>& runs;
        int y = 0;

        void add (int x, int width, int alpha)
        {
            if (!runs.empty() && runs.back().y == y && runs.back().x1 == x && runs.back().alpha == alpha)
                runs.back().x1 = (std::int16_t)(x + width);
            else
                runs.push_back ({(std::int16_t)y, (std::int16_t)x, (std::int16_t)(x + width), (std::uint16_t)alpha});
        }
        void setEdgeTableYPos (int row) noexcept { y = row; }
        void handleEdgeTablePixel (int x, int level) { add (x, 1, level); }
        void handleEdgeTablePixelFull (int x) { add (x, 1, 256); }
        void handleEdgeTableLine (int x, int width, int level) { add (x, width, level < 0xfe ? level : 256); }
        void handleEdgeTableLineFull (int x, int width) { add (x, width, 256); }
    };
    auto& runs = hexagonCoverage.runs;
    runs.clear();
    juce::EdgeTable square (juce::Rectangle<int> (side, side));
    square.clipToEdgeTable (juce::EdgeTable (juce::Rectangle<int> (side, side), hexPath, toSquare));
    Recorder recorder{runs};
    square.iterate (recorder);
}

void MandalaVisualizer::layThroughHexagon (const orlune::ui::PixelTarget& target, const juce::Image& image,
                                           juce::Point<int> at, const std::vector<Span>* spans) const
{
    const auto& runs = hexagonCoverage.runs;
    juce::Image::BitmapData to (target.image, juce::Image::BitmapData::readWrite);
    const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
    const auto square = (image.getBounds() + at).getIntersection (target.image.getBounds());
    for (const auto& clip : *target.clip)
    {
        const auto area = clip.getIntersection (square);
        if (area.isEmpty())
            continue;
        auto run = std::lower_bound (runs.begin(), runs.end(), area.getY() - at.y,
                                     [] (const CoverageRun& r, int y) { return r.y < y; });
        // A fully transparent pixel leaves the target as it is: with the image's spans, only the
        // parts of each run they cover are laid. Both go along each row from the left.
        auto span = spans != nullptr ? std::lower_bound (spans->begin(), spans->end(), area.getY() - at.y,
                                                         [] (const Span& s, int y) { return s.y < y; })
                                     : std::vector<Span>::const_iterator();
        for (; run != runs.end() && run->y + at.y < area.getBottom(); ++run)
        {
            const auto lay = [&] (int left, int right)
            {
                const int x0 = juce::jmax (at.x + left, area.getX());
                const int x1 = juce::jmin (at.x + right, area.getRight());
                if (x0 >= x1)
                    return;
                auto* row = reinterpret_cast<juce::uint32*> (to.getPixelPointer (x0, run->y + at.y));
                const auto* source = reinterpret_cast<const juce::uint32*> (from.getPixelPointer (x0 - at.x, run->y));
                if (run->alpha == 256)
                    orlune::ui::blendRowOver (row, source, x1 - x0);
                else
                    for (int x = 0; x < x1 - x0; ++x)
                        row[x] = orlune::ui::blendOver (row[x], scaledBy (source[x], run->alpha));
            };
            if (spans == nullptr)
            {
                lay (run->x0, run->x1);
                continue;
            }
            while (span != spans->end() && (span->y < run->y || (span->y == run->y && span->x1 <= run->x0)))
                ++span;
            for (auto s = span; s != spans->end() && s->y == run->y && s->x0 < run->x1; ++s)
                lay (juce::jmax ((int)s->x0, (int)run->x0), juce::jmin ((int)s->x1, (int)run->x1));
        }
    }
}

void MandalaVisualizer::paintUnderLayersInto (juce::Image& image, const juce::AffineTransform& toImage)
{
    if (!hasUnderLayers())
        return;
    juce::Graphics under (image);
    under.addTransform (toImage);
    paintUnderLayers (under);
}

void MandalaVisualizer::appendSpans (TurnFrame& frame)
{
    const juce::Image::BitmapData made (frame.image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < made.height; ++y)
    {
        const auto* row = reinterpret_cast<const juce::uint32*> (made.getLinePointer (y));
        for (int x = 0; x < made.width;)
        {
            // Clear stretches four pixels at a time.
            if (x + 4 <= made.width && (row[x] | row[x + 1] | row[x + 2] | row[x + 3]) == 0)
            {
                x += 4;
                continue;
            }
            if (row[x] == 0)
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < made.width && row[x] != 0)
                ++x;
            frame.spans.push_back ({(std::int16_t)y, (std::int16_t)start, (std::int16_t)x});
        }
    }
}

void MandalaVisualizer::paintPetalLayer (juce::Graphics& g, int index, float turnAngle, float lineAlpha, float glowAlpha,
                                         float fillAlpha, float intensity, juce::Colour primary,
                                         juce::Colour secondary)
{
    const auto& layer = petalLayers[index];
    const auto& shape = petalShapes[(size_t)index];
    const auto colour = layer.primary ? primary : secondary;
    // The layer turns about the centre; its gradient is centred there, so it turns with it.
    const auto turn = juce::AffineTransform::rotation (turnAngle, centre.x, centre.y);

    if (layer.filled)
    {
        const float a = layer.alpha * fillAlpha * intensity;
        juce::ColourGradient fill (vp::at (colour, vp::clamp01 (0.8f * a)), centre, juce::Colours::transparentBlack,
                                   centre.translated (ringRadius, 0.0f), true);
        fill.addColour (0.4, vp::at (colour, vp::clamp01 (0.2f * a)));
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
