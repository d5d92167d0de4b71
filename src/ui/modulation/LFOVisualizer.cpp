#include "ui/modulation/LFOVisualizer.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/pixels/RendererPixels.h"
#include "ui/modulation/LfoLiveValues.h"
#include "ui/foundation/pixels/LayerImages.h"

#include <cmath>
#include <memory>

namespace
{
constexpr int kSine = 0, kSaw = 1, kSquare = 2, kTriangle = 3, kSampleAndHold = 4, kSampleAndGlide = 5;
constexpr float kPlotLeft = 8.5f;
// How far the marker's halo reaches either side of its centre, with its anti-aliased edge.
constexpr float kMarkerReach = 7.7f;

// The part of a polyline from the last point left of `left` on: what it draws right of
// `left` stays the same, and a fill or stroke of it costs only that part.
juce::Path polylineFrom (const juce::Path& path, float left)
{
    juce::Path part;
    juce::Point<float> previous;
    bool started = false, havePrevious = false;
    for (juce::Path::Iterator it (path); it.next();)
    {
        if (it.elementType != juce::Path::Iterator::startNewSubPath && it.elementType != juce::Path::Iterator::lineTo)
            return path; // not a polyline: all of it
        const juce::Point<float> point (it.x1, it.y1);
        if (!started && point.x >= left)
        {
            part.startNewSubPath (havePrevious ? previous : point);
            started = true;
            if (!havePrevious)
            {
                previous = point;
                havePrevious = true;
                continue;
            }
        }
        if (started)
            part.lineTo (point);
        previous = point;
        havePrevious = true;
    }
    return started ? part : path;
}
constexpr int kCurveSegments = 240;

bool isRecorded (int shape) noexcept
{
    return shape == kSampleAndHold || shape == kSampleAndGlide;
}

float finiteValue (float value, bool bipolar) noexcept
{
    if (!std::isfinite (value))
        return 0.0f;
    return juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, value);
}

// Each channel moved towards white: 255 - (255 - c) * k, truncated; alpha kept.
juce::Colour towardsWhite (juce::Colour c, float k) noexcept
{
    const auto move = [k] (juce::uint8 v) { return (juce::uint8)(255.0f - (255.0f - (float)v) * k); };
    return juce::Colour (move (c.getRed()), move (c.getGreen()), move (c.getBlue()), c.getAlpha());
}

// Each channel scaled by k, truncated; alpha kept.
juce::Colour scaled (juce::Colour c, float k) noexcept
{
    const auto scale = [k] (juce::uint8 v) { return (juce::uint8)((float)v * k); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

// The analytic shapes at t in 0..1, as drawn: bipolar -1..1, unipolar 0..1.
float analyticValue (int shape, float t, bool bipolar) noexcept
{
    float f = 0.0f;
    switch (shape)
    {
    case kSine:
        f = std::sin (juce::MathConstants<float>::twoPi * t);
        break;
    case kSaw:
        f = 2.0f * t - 1.0f;
        break;
    case kSquare:
        f = t < 0.5f ? 1.0f : -1.0f;
        break;
    default:
        f = 1.0f - 4.0f * std::abs (t - 0.5f);
        break;
    }
    if (bipolar)
        return juce::jlimit (-1.0f, 1.0f, f);
    if (shape == kSaw)
        return t;
    return juce::jlimit (0.0f, 1.0f, (f + 1.0f) / 2.0f);
}

// The marker's three shapes (halo, ring and core) as coverage masks, one per quarter pixel of
// its centre's position across and down, made on first use. Laid straight into the renderer's
// pixels in the colours of the marker's brightness, they spare a paint the paths and edge
// tables of three ellipses; the centre lies at most an eighth of a pixel from its place.
class MarkerMasks
{
public:
    static constexpr int size = 17, centre = 8, steps = 4;
    static constexpr float haloRadius = 6.7f, ringRadius = 4.6f, coreRadius = 2.25f;

    // Lays the three shapes centred at `marker` (in the target's coordinates) over its pixels
    // inside its clip, each premultiplied colour scaled by its coverage.
    static void lay (const orlune::ui::PixelTarget& target, juce::Point<float> marker, juce::Colour halo,
                     juce::Colour ring, juce::Colour core)
    {
        const auto [x, y] = quantised (marker);
        const float left = std::floor (x), top = std::floor (y);
        const auto& mask = at ((int)((x - left) * (float)steps), (int)((y - top) * (float)steps));
        const juce::Rectangle<int> box (juce::Rectangle<int> ((int)left - centre, (int)top - centre, size, size) +
                                        target.origin);
        const std::array<juce::uint32, 3> colours{halo.getPixelARGB().getNativeARGB(),
                                                  ring.getPixelARGB().getNativeARGB(),
                                                  core.getPixelARGB().getNativeARGB()};
        juce::Image::BitmapData pixels (target.image, juce::Image::BitmapData::readWrite);
        for (const auto& clip : *target.clip)
        {
            const auto area = clip.getIntersection (box).getIntersection (target.image.getBounds());
            for (int py = area.getY(); py < area.getBottom(); ++py)
            {
                auto* row = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (py));
                const int maskRow = (py - box.getY()) * size - box.getX();
                for (int px = area.getX(); px < area.getRight(); ++px)
                {
                    // The three coverages of a pixel, the halo's in the lowest byte.
                    auto coverages = mask[(size_t)(maskRow + px)];
                    for (size_t layer = 0; coverages != 0; ++layer, coverages >>= 8)
                        if (const int coverage = (int)(coverages & 0xffu); coverage > 0)
                            row[px] = orlune::ui::blendOver (row[px], scaledBy (colours[layer], coverage));
                }
            }
        }
    }

private:
    using Mask = std::array<juce::uint32, size * size>;

    static juce::Point<float> quantised (juce::Point<float> p) noexcept
    {
        return {std::round (p.x * (float)steps) / (float)steps, std::round (p.y * (float)steps) / (float)steps};
    }

    // A premultiplied colour scaled by a coverage of 0..255, as the renderer scales a fill's
    // colour at an edge.
    static juce::uint32 scaledBy (juce::uint32 colour, int coverage) noexcept
    {
        const auto m = (juce::uint32)coverage + 1u;
        return (((colour & 0x00ff00ffu) * m >> 8) & 0x00ff00ffu) | (((colour >> 8) & 0x00ff00ffu) * m & 0xff00ff00u);
    }

    static const Mask& at (int fx, int fy)
    {
        static std::array<std::unique_ptr<Mask>, steps * steps> masks;
        auto& mask = masks[(size_t)(fy * steps + fx)];
        if (mask == nullptr)
        {
            mask = std::make_unique<Mask>();
            mask->fill (0);
            const float cx = (float)centre + (float)fx / (float)steps, cy = (float)centre + (float)fy / (float)steps;
            for (size_t layer = 0; layer < 3; ++layer)
            {
                juce::Image shape (juce::Image::ARGB, size, size, true, orlune::ui::layerImageType());
                {
                    juce::Graphics g (shape);
                    g.setColour (juce::Colours::white);
                    const float r = layer == 0 ? haloRadius : (layer == 1 ? ringRadius : coreRadius);
                    if (layer == 1)
                        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.0f);
                    else
                        g.fillEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
                }
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        (*mask)[(size_t)(y * size + x)] |= (juce::uint32)shape.getPixelAt (x, y).getAlpha()
                                                           << (8 * layer);
            }
        }
        return *mask;
    }
};

struct PlotGeometry
{
    float pw, ph, yBottom;
    bool bipolar;

    float right() const noexcept { return kPlotLeft + pw; }
    float yOf (float v) const noexcept { return yBottom - ph * (bipolar ? (v + 1.0f) / 2.0f : v); }
    float baseline() const noexcept { return bipolar ? yBottom - 0.5f * ph : yBottom; }
};
} // namespace

LFOVisualizer::LFOVisualizer (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                              const juce::String& shapeId, const juce::String& bipolarId,
                              const juce::String& envelopeId, int index)
    : lfoIndex (index)
    , shapeParameter (dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (shapeId)))
    , bipolarValue (parameters.getRawParameterValue (bipolarId))
    , envelopeValue (parameters.getRawParameterValue (envelopeId))
    , processorValues (LfoLiveValues::of (processor))
    , liveValues (processorValues.get())
    , labelFont (OrluneFonts::typefaceName, 9.5f, juce::Font::bold)
    , labelText ("L" + juce::String (index + 1))
{
    resetCapturedShape();
    setInterceptsMouseClicks (false, false);
    addChildComponent (screenPane);
    repaint();
}

LFOVisualizer::~LFOVisualizer() = default;

void LFOVisualizer::setLiveValues (const LfoLiveValues* source)
{
    liveValues = source;
    placeScreenPane();
    resetCapturedShape();
    repaint();
}

int LFOVisualizer::currentShape() const
{
    return shapeParameter != nullptr ? juce::jlimit (0, 5, shapeParameter->getIndex()) : 0;
}

bool LFOVisualizer::currentBipolar() const
{
    return bipolarValue == nullptr || bipolarValue->load() > 0.5f;
}

bool LFOVisualizer::currentEnvelopeMode() const
{
    return envelopeValue != nullptr && envelopeValue->load() > 0.5f;
}

float LFOVisualizer::wrapPhase (float phase) noexcept
{
    if (!std::isfinite (phase))
        return 0.0f;
    if (phase >= 1.0f && phase < 1.000001f)
        return 1.0f;
    float wrapped = phase - std::floor (phase);
    if (wrapped < 0.0f)
        wrapped += 1.0f;
    return juce::jlimit (0.0f, 1.0f, wrapped);
}

void LFOVisualizer::followSettings (int shape, bool bipolar)
{
    if (shape == cachedShape && bipolar == cachedBipolar)
        return;
    cachedShape = shape;
    cachedBipolar = bipolar;
    resetCapturedShape();
}

void LFOVisualizer::update()
{
    placeScreenPane(); // the theme may have changed the screen's colour
    if (liveValues == nullptr)
        return;
    const int shape = currentShape();
    const bool bipolar = currentBipolar();
    const bool envelopeMode = currentEnvelopeMode();
    followSettings (shape, bipolar);
    const float publishedPhase = liveValues->getPhase (lfoIndex);
    const float phase = wrapPhase (publishedPhase);
    const float value = finiteValue (liveValues->getOutput (lfoIndex), bipolar);
    if (isRecorded (shape))
        syncRecordedShapeFromProcessorTrace (shape, bipolar, phase, value);

    const ShownValues now{shape,           bipolar,        envelopeMode, publishedPhase, value,
                          liveValues->getCycle (lfoIndex), filledCount,  nextSnapshot,   getWidth(), getHeight()};
    if (now == shownValues)
        return;
    shownValues = now;

    // An analytic sweep that moved on: the curve stays, the played part, the marker and its
    // glow change only between the marker's old and new place.
    const bool envelopeDone = envelopeMode && std::isfinite (publishedPhase) && publishedPhase >= 1.0f;
    const auto marker = buildMarkerModel (shape, bipolar, envelopeDone ? 0.0f : phase).marker;
    const float x = marker.x;
    const auto& painted = paintedMarker;
    const bool sameSweep = !isRecorded (shape) && painted.complete() && painted.shape == shape &&
                           painted.bipolar == bipolar && painted.envelopeMode == envelopeMode &&
                           painted.width == getWidth() && painted.height == getHeight();
    if (sameSweep && x < painted.x)
    {
        // The next cycle began: everything played goes dark again, inside the frame only.
        repaint (frameBounds());
        return;
    }
    if (sameSweep)
    {
        // The played part grows by the columns between the two places, and the marker and its
        // glow leave one place for the other: one rectangle inside the frame around both. (Its
        // pieces alone would be a little less area, but a clip of several rectangles makes each
        // fill of the paint cut its edge table to them, which costs far more than the pixels
        // saved.)
        repaint (sweepStrip (shape, bipolar, {painted.x, painted.y}, marker));
        return;
    }
    repaint();
}

void LFOVisualizer::clearBins()
{
    bins.fill ({});
    filledCount = 0;
}

void LFOVisualizer::resetCapturedShape()
{
    clearBins();
    snapshots.fill ({});
    nextSnapshot = 0;
    lastCycleId = 0;
    traceSynced = false;
}

void LFOVisualizer::syncRecordedShapeFromProcessorTrace (int shape, bool bipolar, float phase, float value)
{
    if (!isRecorded (shape) || liveValues == nullptr)
        return;
    phase = wrapPhase (phase);
    value = finiteValue (value, bipolar);
    lastValue = value;

    const int cycle = liveValues->getCycle (lfoIndex);
    if (!traceSynced)
    {
        traceSynced = true;
        lastCycleId = cycle;
        clearBins();
    }
    else if (cycle != lastCycleId)
    {
        // The processor started a new cycle: the finished one joins the ring, held at the
        // first value seen after the change.
        if (filledCount > 0)
        {
            snapshots[(size_t)nextSnapshot] = {bins, filledCount, lastCycleId, value, true};
            nextSnapshot = (nextSnapshot + 1) % kRingSize;
        }
        clearBins();
        lastCycleId = cycle;
    }

    const auto fill = [this, bipolar] (int b, float v)
    {
        auto& bin = bins[(size_t)b];
        if (!bin.filled)
            ++filledCount;
        bin.filled = true;
        bin.value = finiteValue (v, bipolar);
    };

    // A bin counts only when it was not being written and belongs to the current cycle.
    for (int b = 0; b < kBins; ++b)
    {
        LfoTrace::Bin entry;
        if (liveValues->readBin (lfoIndex, b, entry) && entry.generation == cycle)
            fill (b, entry.value);
    }
    fill (juce::jlimit (0, kBins - 1, (int)std::floor (phase * (float)kBins)), value);
}

LFOVisualizer::VisualModel LFOVisualizer::buildVisualModel (int shape, bool bipolar, bool envelopeMode,
                                                            float publishedPhase, float value) const
{
    VisualModel model;
    shape = juce::jlimit (0, 5, shape);
    value = finiteValue (value, bipolar);
    const float phase = wrapPhase (publishedPhase);
    const float pw = (float)juce::jmax (getWidth() - 17, 0);
    const float ph = (float)juce::jmax (getHeight() - 17, 0);
    const PlotGeometry plot{pw, ph, kPlotLeft + ph, bipolar};

    model.isRecordedShape = isRecorded (shape);
    model.baselineY = plot.baseline();
    model.markerPhase = phase;

    if (pw <= 0.0f || ph <= 0.0f)
    {
        model.marker = {kPlotLeft + pw / 2.0f, kPlotLeft + ph / 2.0f};
        model.markerValue = value;
        return model;
    }

    if (model.isRecordedShape)
        buildRecordedModel (model, shape, bipolar, phase, value, pw, ph);
    else
    {
        // In envelope mode a finished run shows its marker back at the start.
        const bool envelopeDone = envelopeMode && std::isfinite (publishedPhase) && publishedPhase >= 1.0f;
        buildAnalyticModel (model, shape, bipolar, envelopeDone, phase, pw, ph);
    }
    return model;
}

LFOVisualizer::VisualModel LFOVisualizer::buildMarkerModel (int shape, bool bipolar, float phase) const
{
    VisualModel model;
    shape = juce::jlimit (0, 5, shape);
    const float pw = (float)juce::jmax (getWidth() - 17, 0);
    const float ph = (float)juce::jmax (getHeight() - 17, 0);
    const PlotGeometry plot{pw, ph, kPlotLeft + ph, bipolar};
    model.baselineY = plot.baseline();
    model.markerPhase = phase;
    model.markerValue = analyticValue (shape, phase, bipolar);
    model.marker = {kPlotLeft + phase * pw, plot.yOf (model.markerValue)};
    return model;
}

void LFOVisualizer::buildAnalyticModel (VisualModel& model, int shape, bool bipolar, bool envelopeDone, float p,
                                        float pw, float ph) const
{
    const PlotGeometry plot{pw, ph, kPlotLeft + ph, bipolar};
    const auto pointAt = [&] (float t) { return juce::Point<float> (kPlotLeft + t * pw, plot.yOf (analyticValue (shape, t, bipolar))); };
    const float top = kPlotLeft, bottom = plot.yBottom, middle = kPlotLeft + pw / 2.0f;

    auto& curve = model.curve;
    auto& elapsed = model.elapsed;
    if (shape == kSine || shape == kSaw)
    {
        curve.startNewSubPath (pointAt (0.0f));
        for (int i = 1; i <= kCurveSegments; ++i)
            curve.lineTo (pointAt (i == kCurveSegments ? 1.0f : (float)i / (float)kCurveSegments));
        const int n = juce::jmax (1, juce::roundToInt ((float)kCurveSegments * p));
        elapsed.startNewSubPath (pointAt (0.0f));
        for (int i = 1; i <= n; ++i)
            elapsed.lineTo (pointAt ((float)i / (float)n * p));
    }
    else if (shape == kSquare)
    {
        curve.startNewSubPath (kPlotLeft, top);
        curve.lineTo (middle, top);
        curve.lineTo (middle, bottom);
        curve.lineTo (plot.right(), bottom);
        elapsed.startNewSubPath (kPlotLeft, top);
        if (p <= 0.5f)
            elapsed.lineTo (kPlotLeft + p * pw, top);
        else
        {
            elapsed.lineTo (middle, top);
            elapsed.lineTo (middle, bottom);
            elapsed.lineTo (kPlotLeft + p * pw, bottom);
        }
    }
    else
    {
        curve.startNewSubPath (kPlotLeft, bottom);
        curve.lineTo (middle, top);
        curve.lineTo (plot.right(), bottom);
        elapsed.startNewSubPath (kPlotLeft, bottom);
        if (p > 0.5f)
            elapsed.lineTo (middle, top);
        elapsed.lineTo (pointAt (p));
    }

    const float m = envelopeDone ? 0.0f : p;
    model.markerPhase = m;
    model.markerValue = analyticValue (shape, m, bipolar);
    model.marker = pointAt (m);
}

void LFOVisualizer::buildRecordedModel (VisualModel& model, int shape, bool bipolar, float p, float value, float pw,
                                        float ph) const
{
    const PlotGeometry plot{pw, ph, kPlotLeft + ph, bipolar};

    // The held values, newest first: the current cycle, then the finished ones.
    std::array<float, kRingSize + 1> held{};
    int count = 0;
    for (int k = 0; k < kRingSize; ++k)
    {
        const auto& snapshot = snapshots[(size_t)((nextSnapshot + k) % kRingSize)];
        if (snapshot.valid)
            held[(size_t)count++] = snapshot.heldValue;
    }
    held[(size_t)count++] = value;
    const int first = juce::jmax (0, count - kShownCycles);
    std::array<float, kShownCycles> row{};
    const int shown = count - first;
    for (int k = 0; k < shown; ++k)
        row[(size_t)k] = finiteValue (held[(size_t)(count - 1 - k)], bipolar);

    const float cw = pw / (float)juce::jmax (shown, 1);
    model.cellWidth = cw;
    model.cellHeight = ph;
    model.hasCells = true;

    auto& curve = model.curve;
    curve.startNewSubPath (kPlotLeft, plot.yOf (row[0]));
    curve.lineTo (kPlotLeft + cw, plot.yOf (row[0]));
    for (int k = 1; k < shown; ++k)
    {
        const float x = kPlotLeft + (float)k * cw;
        const float y = plot.yOf (row[(size_t)k]);
        curve.lineTo (x, plot.yOf (row[(size_t)k - 1]));
        if (shape == kSampleAndGlide)
            curve.lineTo (juce::jmin (x + juce::jmin (cw, 0.25f * cw), x + cw), y);
        else
            curve.lineTo (x, y);
        curve.lineTo (x + cw, y);
    }

    const float yLive = plot.yOf (value);
    const float xp = kPlotLeft + p * cw;
    model.elapsed.startNewSubPath (kPlotLeft, yLive);
    model.elapsed.lineTo (xp, yLive);
    if (shape != kSampleAndGlide || p < 0.995f)
    {
        model.remainder.startNewSubPath (xp, yLive);
        model.remainder.lineTo (kPlotLeft + cw, yLive);
    }
    model.marker = {xp, yLive};
    model.markerValue = value;
}

juce::Rectangle<int> LFOVisualizer::sweepStrip (int shape, bool bipolar, juce::Point<float> from,
                                                juce::Point<float> to) const
{
    const float pw = (float)juce::jmax (getWidth() - 17, 0);
    const float ph = (float)juce::jmax (getHeight() - 17, 0);
    const PlotGeometry plot{pw, ph, kPlotLeft + ph, bipolar};
    // A sweep's paint takes the played layer left of the pixel edge nearest the marker and the
    // layer not yet played right of it; the two differ only between the curve and the baseline
    // (the played area and its strokes, with their anti-aliased edges). So the columns between
    // the old edge and the new one change from the curve to the baseline, and the marker's
    // square at both places.
    const auto cutOf = [&] (float x) { return (float)juce::roundToInt (juce::jlimit (kPlotLeft, kPlotLeft + pw, x)); };
    const float left = juce::jmin (cutOf (from.x), cutOf (to.x)), right = juce::jmax (cutOf (from.x), cutOf (to.x));
    float top = plot.baseline(), bottom = top;
    for (float x = left - 1.0f; x <= right + 1.0f; x += 1.0f)
    {
        const float t = pw > 0.0f ? juce::jlimit (0.0f, 1.0f, (x - kPlotLeft) / pw) : 0.0f;
        const float y = plot.yOf (analyticValue (shape, t, bipolar));
        top = juce::jmin (top, y);
        bottom = juce::jmax (bottom, y);
    }
    constexpr float edge = 2.0f;
    auto strip = juce::Rectangle<float>::leftTopRightBottom (left, top - edge, right, bottom + edge)
                     .getSmallestIntegerContainer();
    if (left == right)
        strip = {};
    return strip.getUnion (markerSquare (from)).getUnion (markerSquare (to)).getIntersection (frameBounds());
}

juce::Rectangle<int> LFOVisualizer::markerSquare (juce::Point<float> marker)
{
    return juce::Rectangle<float> (marker.x - kMarkerReach, marker.y - kMarkerReach, 2.0f * kMarkerReach,
                                   2.0f * kMarkerReach)
        .getSmallestIntegerContainer();
}

juce::Rectangle<int> LFOVisualizer::frameBounds() const noexcept
{
    return {3, 3, juce::jmax (getWidth() - 6, 0), juce::jmax (getHeight() - 6, 0)};
}

const juce::Path& LFOVisualizer::frameOutline() const
{
    const float fw = (float)juce::jmax (getWidth() - 6, 0), fh = (float)juce::jmax (getHeight() - 6, 0);
    if (fw != framePathWidth || fh != framePathHeight)
    {
        framePath.clear();
        framePath.addRoundedRectangle (3.0f, 3.0f, fw, fh, 6.0f);
        framePathWidth = fw;
        framePathHeight = fh;
    }
    return framePath;
}

namespace
{
constexpr int kFrameCorner = 6;
}

void LFOVisualizer::placeScreenPane()
{
    const auto* themed = dynamic_cast<const CustomLookAndFeel*> (&getLookAndFeel());
    const auto screen = themed != nullptr ? themed->materials.display.screen : materials.display.screen;
    const auto area = frameBounds().reduced (kFrameCorner, 0);
    if (screenPane.getBounds() != area)
        screenPane.setBounds (area);
    screenPane.setVisible (liveValues != nullptr && screen.isOpaque() && !area.isEmpty());
}

void LFOVisualizer::clipToFrame (juce::Graphics& g, const juce::Path& frame) const
{
    const auto clip = g.getClipBounds();
    const auto frameArea = frameBounds();
    if (frameArea.reduced (kFrameCorner, 0).contains (clip) || frameArea.reduced (0, kFrameCorner).contains (clip))
        return;
    g.reduceClipRegion (frame);
}

void LFOVisualizer::resized()
{
    placeScreenPane();
    repaint();
}

void LFOVisualizer::paint (juce::Graphics& g)
{
    paintPicture (g, false);
}

void LFOVisualizer::paintPicture (juce::Graphics& g, bool onScreenPane)
{
    const int W = getWidth(), H = getHeight();
    if (W < 1 || H < 1 || liveValues == nullptr)
        return;

    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
        materials = themed->materials;

    const auto& screen = materials.display;
    const bool light = materials.shell.tone == 1 || screen.mode == 1;
    const auto accent = light ? screen.trace : getLookAndFeel().findColour (juce::Slider::thumbColourId);
    const auto highlight = light ? screen.secondTrace : towardsWhite (accent, 0.6756757f);
    const auto body = screen.screen;
    const auto a = [] (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8)alpha); };

    const float fw = (float)juce::jmax (W - 6, 0), fh = (float)juce::jmax (H - 6, 0);
    const float pw = (float)juce::jmax (W - 17, 0), ph = (float)juce::jmax (H - 17, 0);
    const float right = kPlotLeft + pw, yBottom = kPlotLeft + ph;

    // The settings and the recording as they stand now.
    const int shape = currentShape();
    const bool bipolar = currentBipolar();
    const bool envelopeMode = currentEnvelopeMode();
    followSettings (shape, bipolar);
    // An analytic sweep draws the marker where the last tick saw it, so a strip that tick asked
    // for holds the marker it paints (the LFO runs on while the repaint waits for the display).
    const auto& shown = shownValues;
    const bool fromTick = !isRecorded (shape) && shown.shape == shape && shown.bipolar == bipolar &&
                          shown.envelopeMode == envelopeMode && shown.width == W && shown.height == H;
    const float publishedPhase = fromTick ? shown.phase : liveValues->getPhase (lfoIndex);
    const float value = fromTick ? shown.value : finiteValue (liveValues->getOutput (lfoIndex), bipolar);
    if (isRecorded (shape))
        syncRecordedShapeFromProcessorTrace (shape, bipolar, wrapPhase (publishedPhase), value);
    // An analytic sweep draws from two cached layers and needs only the marker's place; the
    // rest builds the picture's paths.
    const bool envelopeDone = envelopeMode && std::isfinite (publishedPhase) && publishedPhase >= 1.0f;
    const bool sweep = !isRecorded (shape) && !envelopeDone && pw > 0.0f && ph > 0.0f;
    const auto model = sweep ? buildMarkerModel (shape, bipolar, wrapPhase (publishedPhase))
                             : buildVisualModel (shape, bipolar, envelopeMode, publishedPhase, value);
    const bool recorded = model.isRecordedShape;
    {
        // The marker counts as painted where the paint reached both its old and its new place
        // (a neighbour's repaint may cover only part of the picture).
        const auto clip = g.getClipBounds();
        auto& last = paintedMarker;
        const bool sameSettings = !recorded && last.shape == shape && last.bipolar == bipolar &&
                                  last.envelopeMode == envelopeMode && last.width == W && last.height == H;
        if (recorded)
            last.shape = -1;
        else
        {
            if (!(sameSettings && last.x == model.marker.x && last.y == model.marker.y))
            {
                // A new place: the strip from the old one is enough only where the old one was
                // painted in full, else it takes the whole picture.
                const bool fromPainted = sameSettings && last.complete();
                last = {shape,          bipolar, envelopeMode, W,           H,     model.marker.x,
                        model.marker.y, last.x,  last.y,       fromPainted, false, false};
            }
            const auto strip = last.fromValid ? sweepStrip (shape, bipolar, {last.fromX, last.fromY}, {last.x, last.y})
                                              : getLocalBounds();
            // Which part of the strip each paint draws: the screen its rectangle, the component
            // the columns either side of it.
            const auto pane = screenPane.isVisible() ? screenPane.getBounds() : juce::Rectangle<int>();
            const auto inner = strip.getIntersection (pane);
            auto outer = strip;
            if (!inner.isEmpty())
            {
                const auto leftPart = strip.withRight (juce::jmax (strip.getX(), pane.getX()));
                const auto rightPart = strip.withLeft (juce::jmin (strip.getRight(), pane.getRight()));
                outer = leftPart.isEmpty() ? rightPart : (rightPart.isEmpty() ? leftPart : leftPart.getUnion (rightPart));
            }
            const auto& part = onScreenPane ? inner : outer;
            if (part.isEmpty() || clip.contains (part))
                (onScreenPane ? last.screenPart : last.outerPart) = true;
            if ((onScreenPane ? outer : inner).isEmpty())
                (onScreenPane ? last.outerPart : last.screenPart) = true;
        }
    }

    const auto& frame = frameOutline();
    const auto verticalFill = [&] (juce::Graphics& target, juce::Colour top, juce::Colour bottom)
    { target.setGradientFill (juce::ColourGradient (top, kPlotLeft, kPlotLeft, bottom, kPlotLeft, yBottom, false)); };
    // The baseline and the area under the curve, inside the frame.
    const auto paintCurveArea = [&] (juce::Graphics& target, const VisualModel& drawn)
    {
        const juce::Graphics::ScopedSaveState inFrame (target);
        clipToFrame (target, frame);
        target.setColour (a (accent, 0x29));
        target.drawLine (kPlotLeft, drawn.baselineY, right, drawn.baselineY, 1.1f);
        if (drawn.curve.isEmpty())
            return;
        juce::Path area (drawn.curve);
        area.lineTo (right, drawn.baselineY);
        area.lineTo (kPlotLeft, drawn.baselineY);
        area.closeSubPath();
        if (light)
            verticalFill (target, screen.traceGlow, screen.traceHaze);
        else if (recorded)
            verticalFill (target, a (accent, 0x42), a (accent, 0x03));
        else
            verticalFill (target, a (accent, 0x6B), a (accent, 0x04));
        target.fillPath (area);
    };
    const auto ends = recorded ? juce::PathStrokeType::butt : juce::PathStrokeType::rounded;
    const auto strokeOn = [&] (juce::Graphics& target, const juce::Path& path, juce::Colour colour, float thickness)
    {
        target.setColour (colour);
        target.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, ends));
    };
    const auto stroke = [&] (const juce::Path& path, juce::Colour colour, float thickness)
    { strokeOn (g, path, colour, thickness); };
    // The curve's three strokes, inside the frame.
    const auto paintCurveStrokes = [&] (juce::Graphics& target, const VisualModel& drawn)
    {
        const juce::Graphics::ScopedSaveState inFrame (target);
        clipToFrame (target, frame);
        if (recorded)
        {
            strokeOn (target, drawn.curve, a (accent, 0x26), 7.0f);
            strokeOn (target, drawn.curve, a (accent, 0x40), 4.0f);
            strokeOn (target, drawn.curve, a (accent, 0xE0), 2.15f);
        }
        else
        {
            strokeOn (target, drawn.curve, a (accent, 0x21), 8.0f);
            strokeOn (target, drawn.curve, a (accent, 0x42), 4.6f);
            strokeOn (target, drawn.curve, a (accent, 0xE0), 2.1f);
        }
    };

    // The marker, brighter the further the LFO swings.
    const auto paintMarker = [&] (juce::Graphics& target)
    {
        const float swing = bipolar ? std::abs (model.markerValue) : model.markerValue;
        const float k = juce::jlimit (0.42f, 0.92f, 0.42f + 0.5f * swing);
        const auto halo = highlight.withAlpha (0.15f * k), ring = highlight.withAlpha (0.66f * k),
                   core = juce::Colours::white.withAlpha (0.92f * k);
        if (const auto pixels = orlune::ui::pixelTargetOf (target);
            pixels && pixels->image.getFormat() == juce::Image::ARGB)
        {
            MarkerMasks::lay (*pixels, model.marker, halo, ring, core);
            return;
        }
        const auto [mx, my] = std::pair (model.marker.x, model.marker.y);
        target.setColour (halo);
        target.fillEllipse (mx - 6.7f, my - 6.7f, 13.4f, 13.4f);
        target.setColour (ring);
        target.drawEllipse (mx - 4.6f, my - 4.6f, 9.2f, 9.2f, 1.0f);
        target.setColour (core);
        target.fillEllipse (mx - 2.25f, my - 2.25f, 4.5f, 4.5f);
    };
    // The label, then the gloss over everything, inside the frame (the caller clips to it).
    const juce::Rectangle<int> labelArea (10, juce::roundToInt (juce::jmax (fh - 10.0f, 0.0f)) - 4, 26, 11);
    const auto paintLabel = [&] (juce::Graphics& target)
    {
        if (target.clipRegionIntersects (labelArea))
        {
            target.setFont (labelFont);
            target.setColour (a (highlight, 0xF0));
            target.drawFittedText (labelText, labelArea, juce::Justification::centredLeft, 1);
        }
    };
    const auto paintGloss = [&] (juce::Graphics& target)
    {
        target.setGradientFill (juce::ColourGradient (a (juce::Colours::white, 0x09), 3.0f, 3.0f,
                                                      juce::Colours::transparentWhite, 3.0f + fw / 2.0f,
                                                      3.0f + fh / 2.0f, false));
        // The clip lies inside the frame already: filling it is filling the frame, without
        // the frame's edge table for the whole picture on every strip.
        target.fillAll();
    };

    // The glass and its grid change only with the size and the theme; an analytic curve only
    // with its shape and polarity too, so its area joins the glass and its strokes are a layer
    // of their own: a frame draws only the played part and the marker itself.
    const bool curveLayers = sweep || (!recorded && !model.curve.isEmpty());
    OrluneUI::LayerKey key;
    key.add ((float)W).add ((float)H).add (body).add (screen.gridMajor).add (screen.gridMinor);
    if (curveLayers)
    {
        key.add ((std::uint32_t)shape).add (bipolar ? 1u : 0u).add (accent).add (light ? 1u : 0u);
        key.add (screen.traceGlow).add (screen.traceHaze).add (highlight);
    }
    if (sweep)
    {
        // Left of the marker the picture is the whole cycle played, right of it the cycle not
        // yet played: two layers, each copied where it shows (the played part's edge falls on
        // the pixel nearest the marker, under its glow).
        const int cut = juce::jlimit (0, W, juce::roundToInt (juce::jlimit (kPlotLeft, right, model.marker.x)));
        const auto bounds = getLocalBounds().toFloat();
        // One layer where it shows: the cycle's glass, area and strokes, `played` drawn over,
        // and with `finished` the gloss over all. On the screen its pixels are opaque, so its
        // copy replaces those under it.
        using Copy = OrluneUI::LayerImageCache::Copy;
        const auto copy = onScreenPane ? Copy::replace : Copy::blend;
        const auto drawPart = [&] (juce::Rectangle<int> part, OrluneUI::LayerImageCache& cache, bool played,
                                   bool finished)
        {
            if (!g.clipRegionIntersects (part))
                return;
            const juce::Graphics::ScopedSaveState inPart (g);
            g.reduceClipRegion (part);
            const auto paintLayer = [&] (juce::Graphics& layer)
            {
                const auto cycle = buildVisualModel (shape, bipolar, false, 1.0f, value);
                paintBackdrop (layer);
                paintCurveArea (layer, cycle);
                if (played)
                {
                    const juce::Graphics::ScopedSaveState inFrame (layer);
                    clipToFrame (layer, frame);
                    juce::Path playedArea (cycle.elapsed);
                    playedArea.lineTo (right, cycle.baselineY);
                    playedArea.lineTo (kPlotLeft, cycle.baselineY);
                    playedArea.closeSubPath();
                    verticalFill (layer, a (highlight, 0x3D), a (accent, 0));
                    layer.fillPath (playedArea);
                    paintCurveStrokes (layer, cycle);
                    strokeOn (layer, cycle.elapsed, a (highlight, 0xB8), 1.15f);
                    strokeOn (layer, cycle.elapsed, a (juce::Colours::white, 0x47), 0.65f);
                }
                else
                    paintCurveStrokes (layer, cycle);
                if (finished)
                {
                    const juce::Graphics::ScopedSaveState inFrame (layer);
                    clipToFrame (layer, frame);
                    paintGloss (layer);
                }
            };
            auto partKey = key;
            cache.draw (g, partKey.add (played ? 1u : 0u).add (finished ? 1u : 0u), bounds, paintLayer, false, copy);
        };
        const auto drawParts = [&] (bool finished)
        {
            drawPart ({cut, 0, W - cut, H}, backdropCache, false, finished);
            drawPart ({0, 0, cut, H}, curveStrokeCache, true, finished);
        };
        // Everything but the marker and the label comes finished from the layers; around them
        // (the label only where the clip reaches it) the layers without the gloss go first,
        // then the marker, the label and the gloss, so every pixel is laid once as drawn.
        auto live = juce::Rectangle<float> (model.marker.x - 6.7f, model.marker.y - 6.7f, 13.4f, 13.4f)
                        .getSmallestIntegerContainer()
                        .expanded (1);
        if (g.clipRegionIntersects (labelArea))
            live = live.getUnion (labelArea);
        live = live.getIntersection (frameBounds());
        if (onScreenPane && orlune::ui::pixelTargetOf (g))
        {
            // On the screen every pixel of the layers is opaque, so a layer laid again replaces
            // what lay there: the finished layers go over the whole clip, those without the
            // gloss over them around the marker, then the marker, the label and the gloss from
            // a layer of its own, with no clip cut around the marker's square.
            drawParts (true);
            if (g.clipRegionIntersects (live))
            {
                const juce::Graphics::ScopedSaveState inLive (g);
                g.reduceClipRegion (live);
                drawParts (false);
                paintMarker (g);
                paintLabel (g);
                OrluneUI::LayerKey glossKey; // the gloss alone depends on the size only
                backdropCache.draw (g, glossKey.add ((float)W).add ((float)H).add (2u), bounds,
                                    [&] (juce::Graphics& layer)
                                    {
                                        clipToFrame (layer, frame);
                                        paintGloss (layer);
                                    });
            }
            return;
        }
        {
            const juce::Graphics::ScopedSaveState outsideLive (g);
            g.excludeClipRegion (live);
            drawParts (true);
        }
        if (g.clipRegionIntersects (live))
        {
            const juce::Graphics::ScopedSaveState inLive (g);
            g.reduceClipRegion (live);
            drawParts (false);
            clipToFrame (g, frame);
            paintMarker (g);
            paintLabel (g);
            paintGloss (g);
        }
        return;
    }
    else if (curveLayers)
        backdropCache.draw (g, key, getLocalBounds().toFloat(),
                            [&] (juce::Graphics& layer)
                            {
                                paintBackdrop (layer);
                                paintCurveArea (layer, model);
                            });
    else
    {
        backdropCache.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer) { paintBackdrop (layer); });
        paintCurveArea (g, model);
    }

    juce::Graphics::ScopedSaveState saved (g);
    clipToFrame (g, frame);

    const float markerX = juce::jlimit (kPlotLeft, right, model.marker.x);
    // A strip repaint needs the played part only from the strip's left edge on.
    const auto elapsed = recorded ? model.elapsed
                                           : polylineFrom (model.elapsed, (float)g.getClipBounds().getX() - kMarkerReach);
    if (!model.curve.isEmpty())
    {
        if (!recorded && !elapsed.isEmpty())
        {
            juce::Path played (elapsed);
            played.lineTo (markerX, model.baselineY);
            played.lineTo (kPlotLeft, model.baselineY);
            played.closeSubPath();
            verticalFill (g, a (highlight, 0x3D), a (accent, 0));
            g.fillPath (played);
        }

        if (curveLayers)
            curveStrokeCache.draw (g, key, getLocalBounds().toFloat(),
                                   [&] (juce::Graphics& layer) { paintCurveStrokes (layer, model); });
        else
            paintCurveStrokes (g, model);
        if (!elapsed.isEmpty())
            stroke (elapsed, a (highlight, recorded ? 0x9E : 0xB8), recorded ? 1.05f : 1.15f);
        stroke (elapsed.isEmpty() ? model.curve : elapsed, a (juce::Colours::white, recorded ? 0x33 : 0x47),
                recorded ? 0.48f : 0.65f);

        if (recorded)
        {
            const float cw = model.cellWidth;
            if (model.hasCells && cw > 1.0f)
            {
                g.setColour (a (accent, 0x0E));
                for (float x = kPlotLeft + cw; x < right - 1.0f; x += cw)
                    g.drawLine (x, kPlotLeft, x, yBottom, 0.75f);
            }
            const float my = model.marker.y;
            if (shape == kSampleAndGlide)
                stroke (model.remainder, a (accent, 0x1C), 0.9f);
            else
            {
                g.setColour (a (accent, 0x1A));
                g.drawLine (kPlotLeft, my, kPlotLeft + cw, my, 3.6f);
                g.setColour (a (highlight, 0x6B));
                g.drawLine (kPlotLeft, my, markerX, my, 1.05f);
                g.drawEllipse (10.5f, my - 2.6f, 5.2f, 5.2f, 0.85f);
            }
        }
    }

    paintMarker (g);
    paintLabel (g);
    paintGloss (g);
}

void LFOVisualizer::paintBackdrop (juce::Graphics& g) const
{
    const int W = getWidth(), H = getHeight();
    const auto& screen = materials.display;
    const auto body = screen.screen;
    const auto a = [] (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8)alpha); };
    const float fw = (float)juce::jmax (W - 6, 0), fh = (float)juce::jmax (H - 6, 0);
    const float pw = (float)juce::jmax (W - 17, 0), ph = (float)juce::jmax (H - 17, 0);
    const float right = kPlotLeft + pw, yBottom = kPlotLeft + ph;

    const auto& frame = frameOutline();
    juce::DropShadow (a (juce::Colours::black, 0xEB), 10, {0, 4}).drawForPath (g, frame);
    g.setGradientFill (juce::ColourGradient (towardsWhite (body, 0.9478673f), 3.0f, 3.0f, scaled (body, 0.78125f),
                                             3.0f, 3.0f + fh, false));
    g.fillPath (frame);
    g.setColour (a (juce::Colours::black, 0xC7));
    g.strokePath (frame, juce::PathStrokeType (1.5f));
    g.setColour (a (juce::Colours::white, 0x13));
    g.drawRoundedRectangle (4.6f, 4.6f, juce::jmax (fw - 3.2f, 0.0f), juce::jmax (fh - 3.2f, 0.0f), 4.2f, 1.0f);
    g.setGradientFill (juce::ColourGradient (a (juce::Colours::white, 0x1A), 6.0f, 6.0f,
                                             juce::Colours::transparentWhite, 6.0f, 18.0f, false));
    g.fillRoundedRectangle (6.0f, 6.0f, juce::jmax (fw - 6.0f, 0.0f), 12.0f, 4.0f);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (frame);
    g.setGradientFill (juce::ColourGradient (scaled (body, 0.97087383f), kPlotLeft, kPlotLeft,
                                             scaled (body, 0.74626863f), kPlotLeft, yBottom, false));
    g.fillRect (juce::Rectangle<float> (kPlotLeft, 8.0f, pw, ph + 1.0f));
    g.setGradientFill (juce::ColourGradient (a (juce::Colours::darkcyan, 0x0B), kPlotLeft, kPlotLeft,
                                             juce::Colours::transparentBlack, right, yBottom, false));
    g.fillRect (juce::Rectangle<float> (kPlotLeft, kPlotLeft, pw, ph));
    for (int k = 0; k <= 4; ++k)
    {
        const bool major = k == 2;
        if (pw > 0.0f)
        {
            g.setColour (major ? a (screen.gridMajor, 0x42) : a (screen.gridMinor, 0x0D));
            g.fillRect (juce::Rectangle<float> (kPlotLeft, (float)juce::roundToInt (yBottom - (float)k * ph / 4.0f),
                                                pw, 1.0f));
        }
        if (ph > 0.0f)
        {
            g.setColour (major ? a (screen.gridMajor, 0x47) : a (screen.gridMinor, 0x0D));
            g.fillRect (juce::Rectangle<float> ((float)juce::roundToInt (kPlotLeft + (float)k * pw / 4.0f), kPlotLeft,
                                                1.0f, ph));
        }
    }
}
