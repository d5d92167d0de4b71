/*
 * Draws a filter's magnitude curve on a hexagonal screen and turns drags on it into cutoff and
 * resonance changes. A timer tick gathers the curve inputs into a key, rebuilds into spare paths
 * when the key differs from the last built one, and swaps them in and repaints only when the paths
 * differ too. Painting reads the stored paths and does not query the response itself. A press
 * picks one of two gesture kinds, recorded in two flags that the drag and release follow.
 */
#include "ui/filter/FilterDisplay.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "ui/filter/FilterCoreColours.h"
#include "ui/keyseal/KeysealGestureStart.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <cmath>

namespace
{
// An exponent below 1 stretches the low end of the drag scale: 1 kHz sits near 0.26, where a
// linear scale would put it near 0.05.
constexpr float lowestHz = 20.0f, highestHz = 20000.0f, positionExponent = 0.45f;
constexpr float floorDb = -60.0f, rangeDb = 24.0f;

juce::String filterParameterId (int filterIndex, const char* field)
{
    return "FILTER" + juce::String (filterIndex + 1) + "_" + field;
}

juce::RangedAudioParameter* findFilterParameter (MirewhelpAudioProcessor& processor, int filterIndex,
                                                 const char* field)
{
    return processor.getValueTreeState().getParameter (filterParameterId (filterIndex, field));
}

// JUCE measures the start angle clockwise from twelve o'clock, so a twelfth of a turn puts corners
// at the far left and right and leaves the top and bottom edges flat.
juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);
    return path;
}

juce::Path scaledAbout (const juce::Path& path, juce::Point<float> centre, float factor)
{
    auto scaled = path;
    scaled.applyTransform (juce::AffineTransform::scale (factor, factor, centre.x, centre.y));
    return scaled;
}

void strokeCurve (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

FilterDisplay::FilterDisplay (MirewhelpAudioProcessor& owner, int index)
    : processor (owner)
    , filterIndex (index)
    , cutoffParameter (findFilterParameter (owner, index, "CUTOFF"))
    , resonanceParameter (findFilterParameter (owner, index, "RESONANCE"))
    , cutoffId (filterParameterId (index, "CUTOFF"))
    , resonanceId (filterParameterId (index, "RESONANCE"))
    , ownParameters (owner.getFilterCurveParameters (index))
    , otherParameters (owner.getFilterCurveParameters (1 - index))
    , linkValue (owner.getValueTreeState().getRawParameterValue ("FILTER_LINK"))
{
    startTimer (timerIntervalMs);
}

FilterDisplay::~FilterDisplay()
{
    stopTimer();
    // A gesture still open when the display goes is closed: the lock edit is abandoned, the
    // host gestures end.
    if (keySealGestureActive)
        if (auto* service = KeysealInteractionService::findFor (processor);
            service != nullptr && service->gestureAdapter->getGestureOwner() == this)
            service->gestureAdapter->cancelUserGesture();
    dragEdit.reset();
}

float FilterDisplay::frequencyToPosition (float frequencyHz) noexcept
{
    // Written as a negated comparison so that NaN also ends here, at 0, instead of passing through
    // the power.
    if (!(frequencyHz >= lowestHz))
        return 0.0f;
    const float unit = (juce::jmin (frequencyHz, highestHz) - lowestHz) / (highestHz - lowestHz);
    return juce::jlimit (0.0f, 1.0f, std::pow (unit, positionExponent));
}

float FilterDisplay::positionToFrequency (float position) noexcept
{
    if (!(position > 0.0f))
        return lowestHz;
    // The inverse power undoes the drag scale: 0.5 becomes about 0.214 of the 19980 Hz span, which
    // with the 20 Hz offset is about 4.3 kHz.
    const float hz = std::pow (position, 1.0f / positionExponent) * (highestHz - lowestHz) + lowestHz;
    return juce::jlimit (lowestHz, highestHz, hz);
}

FilterDisplay::Geometry FilterDisplay::geometryFor (float width, float height)
{
    Geometry geometry;
    geometry.centre = {width / 2.0f, height / 2.0f - 4.0f};
    geometry.radius = juce::jmin (width, height) / 2.0f * 0.82f;
    geometry.outer = hexagon (geometry.centre, geometry.radius);
    geometry.inner = scaledAbout (geometry.outer, geometry.centre, 0.96f);
    geometry.innerBounds = geometry.inner.getBounds();
    geometry.left = geometry.innerBounds.getX();
    geometry.plotWidth = geometry.innerBounds.getWidth();
    geometry.top = geometry.innerBounds.getY() + 10.0f;
    geometry.plotHeight = geometry.innerBounds.getHeight() - 20.0f;
    geometry.bottom = geometry.top + geometry.plotHeight;
    return geometry;
}

void FilterDisplay::buildCurve (juce::Path& path, int filter, float cutoffOverride)
{
    // Clearing first means that each early return below leaves an empty path, which paint skips,
    // and not an old curve.
    path.clear();
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const double nyquist = processor.getSampleRate() * 0.5;
    if (!(nyquist > 0.0))
        return;
    const auto geometry = geometryFor ((float)getWidth(), (float)getHeight());
    if (!geometry.hasPlot())
        return;
    const int points = (int)geometry.plotWidth;
    if (points <= 0)
        return;

    // The frequency table depends only on the column count and the Nyquist rate, so it is
    // recomputed when one of them changes and reused otherwise. The magnitudes are resized here
    // too, so both vectors have the same length for the query.
    if ((int)frequencies.size() != points || frequenciesNyquist != nyquist)
    {
        frequencies.resize ((size_t)points);
        magnitudes.resize ((size_t)points);
        // Columns are evenly spaced in log frequency from 20 Hz. Dividing by points and not points
        // - 1 puts the last column one step short of Nyquist.
        const double lowLog = std::log10 ((double)lowestHz), span = std::log10 (nyquist) - lowLog;
        for (int i = 0; i < points; ++i)
            frequencies[(size_t)i] = std::pow (10.0, lowLog + (double)i / (double)points * span);
        frequenciesNyquist = nyquist;
    }
    processor.getFilterMagnitudeCurve (filter, frequencies.data(), magnitudes.data(), points, cutoffOverride);

    const float right = geometry.left + geometry.plotWidth;
    for (int i = 0; i < points; ++i)
    {
        const double m = magnitudes[(size_t)i];
        // A magnitude of 0 has no logarithm, so it takes the floor, as does a NaN, which fails the
        // comparison.
        const float db = m > 0.0 ? juce::jmax (floorDb, (float)(20.0 * std::log10 (m))) : floorDb;
        const float x = juce::jmin (geometry.left + (float)i, right);
        // Maps -24 dB to the bottom and +24 dB to the top: 0 dB gives 24 / 48, half the height.
        // Louder values are held at the top edge, while quieter ones run below the bottom, by up
        // to 0.75 of the plot height at -60 dB, and are cut off by the clip in paint.
        const float y = juce::jmax (geometry.top, geometry.bottom - (db + rangeDb) / (2.0f * rangeDb) * geometry.plotHeight);
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
}

bool FilterDisplay::linkIsOn() const
{
    return linkValue != nullptr && linkValue->load() > 0.5f;
}

FilterDisplay::CurveKey FilterDisplay::currentCurveKey()
{
    CurveKey key;
    // 0 until the audio thread publishes: no override, the cutoff parameter is drawn.
    key.cutoffOverride = processor.getGlobalModulation().getModulatedCutoff (filterIndex + 1);
    key.own = processor.getFilterCurveInputs (ownParameters, key.cutoffOverride);
    key.linkOn = linkIsOn();
    // With the link off, linked keeps its default value, so changes to the other filter do not
    // cause rebuilds. The override of -1 is not positive, so that filter is taken at its own
    // cutoff.
    if (key.linkOn)
        key.linked = processor.getFilterCurveInputs (otherParameters, -1.0f);
    key.nyquist = processor.getSampleRate() * 0.5;
    key.width = getWidth();
    key.height = getHeight();
    return key;
}

// Fills only the spare paths, so the shown curves stay intact until a caller swaps. The key is
// recorded here even if the caller then finds the paths unchanged, so the next tick with equal
// inputs stops early.
void FilterDisplay::buildCurves (const CurveKey& key)
{
    buildCurve (nextCurvePath, filterIndex, key.cutoffOverride);
    nextLinkedCurvePath.clear();
    if (key.linkOn)
        buildCurve (nextLinkedCurvePath, 1 - filterIndex, -1.0f);
    builtKey = key;
    curvesBuilt = true;
    ++curveBuilds;
}

void FilterDisplay::updateFilterCurve()
{
    buildCurves (currentCurveKey());
    std::swap (curvePath, nextCurvePath);
    std::swap (linkedCurvePath, nextLinkedCurvePath);
}

void FilterDisplay::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    const auto key = currentCurveKey();
    if (curvesBuilt && key == builtKey)
        return;
    buildCurves (key);
    if (nextCurvePath == curvePath && nextLinkedCurvePath == linkedCurvePath)
        return;
    std::swap (curvePath, nextCurvePath);
    std::swap (linkedCurvePath, nextLinkedCurvePath);
    repaint();
}

void FilterDisplay::resized()
{
    updateFilterCurve();
}

void FilterDisplay::mouseDown (const juce::MouseEvent& e)
{
    // The second press of a double click starts no gesture, so it reaches onDoubleClick without
    // opening an edit. Checking both parameters here also covers mouseDrag, which uses them only
    // after a gesture has started.
    if (e.getNumberOfClicks() > 1 || cutoffParameter == nullptr || resonanceParameter == nullptr)
        return;

    auto* adapter = KeysealGestureStart::adapterOf (&processor);
    // A refused press sets neither flag, so the drag and release that follow do nothing. A locking
    // press starts from the adapter's values, a plain one from the parameters' current ones.
    switch (KeysealGestureStart::begin (adapter, *this, juce::StringArray (cutoffId, resonanceId), keySealGestureName))
    {
        case KeysealGestureStart::Refused: return;
        case KeysealGestureStart::Locking:
            dragStartX = frequencyToPosition (adapter->getInitialNativeValue (cutoffId));
            dragStartResonance = resonanceParameter->convertTo0to1 (adapter->getInitialNativeValue (resonanceId));
            keySealGestureActive = true;
            return;
        case KeysealGestureStart::Plain: break;
    }

    dragStartResonance = resonanceParameter->getValue();
    dragStartX = frequencyToPosition (cutoffParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, cutoffParameter->getValue())));
    dragEdit.emplace (processor.getValueTreeState(), "Filter Drag",
                      orlune::ui::SoundEdit::HostGestures{cutoffParameter, resonanceParameter});
    parameterGestureActive = true;
}

void FilterDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (!keySealGestureActive && !parameterGestureActive)
        return;

    const auto press = e.getMouseDownPosition().roundToInt();
    // Each event is measured from the press and not from the previous event, so limiting never
    // builds up an error. With a 200 px wide display and a press at 1 kHz, a move of 50 px to the
    // right gives 0.26 + 0.25, about 0.51, which is roughly 4.4 kHz.
    const float x = juce::jlimit (0.0f, 1.0f, (e.position.x - (float)press.x) / (float)getWidth() + dragStartX);
    const float frequency = positionToFrequency (x);
    const float cutoffValue = juce::jlimit (0.0f, 1.0f, cutoffParameter->convertTo0to1 (frequency));
    const float resonance =
        juce::jlimit (0.0f, 1.0f, ((float)press.y - e.position.y) / (float)getHeight() + dragStartResonance);

    // The lock gesture takes native values, so the frequency goes in as Hz and the resonance is
    // converted back from 0..1. The parameters themselves are not written here.
    if (keySealGestureActive)
    {
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->updateNativeValues (
                {{cutoffId, frequency}, {resonanceId, resonanceParameter->convertFrom0to1 (resonance)}});
        repaint();
        return;
    }

    if (dragEdit)
    {
        dragEdit->setNormalised (cutoffParameter, cutoffValue);
        dragEdit->setNormalised (resonanceParameter, resonance);
    }
}

void FilterDisplay::mouseUp (const juce::MouseEvent&)
{
    if (keySealGestureActive)
    {
        if (auto* service = KeysealInteractionService::findFor (processor))
            service->gestureAdapter->endGesture();
        keySealGestureActive = false;
        repaint();
    }
    else if (parameterGestureActive)
    {
        dragEdit.reset();
        parameterGestureActive = false;
    }
}

void FilterDisplay::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void FilterDisplay::paintScreen (juce::Graphics& g, const Geometry& geometry)
{
    const auto& palette = filterViewMaterials (*this).display;
    const auto centre = geometry.centre;

    // Halo.
    const auto halo = scaledAbout (geometry.outer, centre, 1.1f);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xd9), 14, {0, 7}).drawForPath (g, halo);
    const auto haloBox = halo.getBounds();
    juce::ColourGradient haloFill (palette.traceGlow, haloBox.getCentre(), palette.shadow, haloBox.getBottomRight(), true);
    haloFill.addColour (0.1, palette.traceGlow);
    haloFill.addColour (0.9, palette.shadow);
    g.setGradientFill (haloFill);
    g.fillPath (halo);

    // Bezel.
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xcc), 8, {0, 4}).drawForPath (g, geometry.outer);
    const auto outerBox = geometry.outer.getBounds();
    g.setGradientFill (
        juce::ColourGradient (palette.bezel, outerBox.getTopLeft(), palette.screenDeep, outerBox.getBottomRight(), false));
    g.fillPath (geometry.outer);

    // Face.
    const auto innerBox = geometry.innerBounds;
    g.setGradientFill (juce::ColourGradient (palette.screenTintTop, innerBox.getTopLeft(), palette.screenTintBottom,
                                             innerBox.getBottomRight(), false));
    g.fillPath (geometry.inner);
    juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0x8c), 4, {0, 2}).drawForPath (g, geometry.inner);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x1a));
    g.strokePath (geometry.inner, juce::PathStrokeType (1.6f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x73));
    g.strokePath (scaledAbout (geometry.inner, centre, 0.965f), juce::PathStrokeType (1.2f));

    // Spokes, clockwise on screen from the positive x axis.
    g.setColour (palette.glassEdge);
    for (int k = 0; k < 6; ++k)
    {
        const float angle = (float)k * juce::MathConstants<float>::pi / 3.0f;
        const float from = geometry.radius * 0.35f + 8.0f + 3.0f * (float)k, to = from + 15.0f;
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        g.drawLine ({centre + direction * from, centre + direction * to}, 0.9f);
    }

    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (geometry.inner);

    // Glass.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0f));
    g.fillEllipse (juce::Rectangle<float> (innerBox.getWidth() * 0.85f, innerBox.getHeight() * 0.75f)
                       .withCentre (innerBox.getCentre()));

    // Screen and grid: every 6 dB from -24 to +24, and the centre marker.
    g.setColour (palette.screen);
    g.fillRect (innerBox);
    if (!geometry.hasPlot())
        return;
    g.setColour (palette.gridMajor.withAlpha ((juce::uint8)0x14));
    // The nine lines share the scale of buildCurve: k = 0 is -24 dB, k = 4 is 0 dB and k = 8 is
    // +24 dB. Each is rounded to a whole local pixel so that it stays sharp.
    for (int k = 0; k <= 8; ++k)
        g.fillRect (juce::Rectangle<float> (geometry.left, (float)juce::roundToInt (geometry.bottom - (float)k * geometry.plotHeight / 8.0f),
                                            geometry.plotWidth, 1.0f));
    g.setColour (palette.screenRim.withAlpha ((juce::uint8)0x2f));
    g.fillRect (juce::Rectangle<float> ((float)juce::roundToInt (geometry.left + geometry.plotWidth / 2.0f), geometry.top,
                                        1.0f, geometry.plotHeight));
}

void FilterDisplay::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto geometry = geometryFor ((float)getWidth(), (float)getHeight());
    const auto& palette = filterViewMaterials (*this).display;

    // The key must hold the size and each colour paintScreen reads. A colour added there but not
    // here would leave the cached screen showing its old value after a theme change. The trace and
    // marker colours are left out because the curves are drawn afresh below.
    OrluneUI::LayerKey key;
    key.add ((float)getWidth()).add ((float)getHeight());
    for (auto colour : {palette.traceGlow, palette.shadow, palette.bezel, palette.screenDeep, palette.screenTintTop,
                        palette.screenTintBottom, palette.glassEdge, palette.screen, palette.gridMajor, palette.screenRim})
        key.add (colour);
    screenCache.draw (g, key, getLocalBounds().toFloat(),
                      [this, &geometry] (juce::Graphics& layer) { paintScreen (layer, geometry); });

    juce::Graphics::ScopedSaveState clipped (g);
    g.reduceClipRegion (geometry.inner);

    // Both tests are needed: right after the link changes, the flag and the stored path can
    // disagree until the next tick.
    if (linkIsOn() && !linkedCurvePath.isEmpty())
        strokeCurve (g, linkedCurvePath, palette.marker, 2.0f);

    if (!curvePath.isEmpty())
    {
        // Closes the curve down to the plot's bottom edge to make a fillable area. The columns run
        // left to right, so the right edge of the path's bounds is the x of its last point.
        auto area = curvePath;
        area.lineTo (curvePath.getBounds().getRight(), geometry.bottom);
        area.lineTo (geometry.left, geometry.bottom);
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (palette.trace.withAlpha ((juce::uint8)0x8c), 0.0f, geometry.top,
                                                 palette.trace.withAlpha ((juce::uint8)0), 0.0f, geometry.bottom, false));
        g.fillPath (area);
        strokeCurve (g, curvePath, palette.trace.withAlpha ((juce::uint8)0x26), 6.0f);
        strokeCurve (g, curvePath, palette.secondTrace, 2.6f);
    }
}
