/*
 * Draws an equaliser's response curve with three band handles, polling parameter values on a timer
 * instead of listening for changes. The curve path doubles as its own cache: an empty path means
 * it must be rebuilt, which happens lazily inside paint. Building it also records the values used,
 * and the timer compares live values with that record, clearing the path and repainting on a
 * difference. The response is an approximation from two sigmoid shelves and a Gaussian bell summed
 * in decibels, not computed from filter coefficients.
 */
#include "ui/fx/eq/EQResponseDisplay.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include <algorithm>
#include <cmath>

namespace Zuzorudiv
{
namespace
{
constexpr float kLog20Hz = 1.30103f;
constexpr float kLowShelfCentre = 2.1760912f; // log10 150 Hz
constexpr float kHighShelfCentre = 3.60206f;  // log10 4 kHz
constexpr float kLowHandleX = 0.291687f;      // 150 Hz across the plot
constexpr float kHighHandleX = 0.76701003f;   // 4 kHz
// 60 Hz, 200 Hz, 1 kHz, 4 kHz, 12 kHz.
constexpr float kGridFractions[] = {0.1590404f, 0.33333328f, 0.56632334f, 0.76701003f, 0.92605036f};

juce::Colour white (juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha (alpha);
}
} // namespace

EQResponseDisplay::EQResponseDisplay (juce::AudioProcessorValueTreeState& state,
                                      const std::array<juce::String, numValues>& parameterIds)
    : parameters (state)
{
    // IDs must follow the order of the indices used to read values, such as lowGain and midFreq.
    // An unknown ID yields a null pointer, which hasAllValues later detects.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = parameters.getRawParameterValue (parameterIds[i]);
    curve.setUsingNonZeroWinding (true);
    startTimer (timerIntervalMs);
}

EQResponseDisplay::~EQResponseDisplay()
{
    stopTimer();
}

float EQResponseDisplay::midCentreHz (float value) noexcept
{
    // Exponential mapping: 0 gives 200 Hz, 0.5 gives 1 kHz and 1 gives 5 kHz.
    return 200.0f * std::pow (25.0f, juce::jlimit (0.0f, 1.0f, value));
}

float EQResponseDisplay::bellWidthFor (float q) noexcept
{
    // The width is in decades of frequency. Below 0.1 it holds at 13, the value of 1.3 / 0.1,
    // which also avoids dividing by zero; from 8 upwards it stays at 0.1625.
    return q < 0.1f ? 13.0f : 1.3f / juce::jmin (q, 8.0f);
}

// u and centre are log10 of hertz. Each shelf reaches half its gain at its centre, so a 12 dB low
// shelf adds 6 dB at 150 Hz.
float EQResponseDisplay::levelAt (float u, float lowDb, float midDb, float highDb, float centre, float width) noexcept
{
    const float distance = (u - centre) / width;
    const float bell = std::exp (-0.5f * distance * distance);
    const float lowShelf = 1.0f / (1.0f + std::exp (4.0f * (u - kLowShelfCentre) / 0.9f));
    const float highShelf = 1.0f / (1.0f + std::exp (-4.0f * (u - kHighShelfCentre) / 0.9f));
    return lowShelf * lowDb + highShelf * highDb + bell * midDb;
}

juce::Rectangle<float> EQResponseDisplay::getPlotArea() const
{
    return {8.0f, 6.0f, juce::jmax ((float)getWidth() - 16.0f, 0.0f), juce::jmax ((float)getHeight() - 12.0f, 0.0f)};
}

float EQResponseDisplay::xForFrequency (juce::Rectangle<float> plot, float hz) noexcept
{
    // Three decades from 20 Hz to 20 kHz span the plot, so 200 Hz lands a third of the way across.
    return plot.getX() + plot.getWidth() * std::log10 (hz / 20.0f) / 3.0f;
}

float EQResponseDisplay::yForLevel (juce::Rectangle<float> plot, float db) noexcept
{
    // Levels are clamped to ±18 dB, with 0 dB at mid-height and positive gain nearer the top.
    return plot.getBottom() - juce::jlimit (0.0f, 1.0f, (db + 18.0f) / 36.0f) * plot.getHeight();
}

bool EQResponseDisplay::hasAllValues() const noexcept
{
    return std::all_of (values.begin(), values.end(), [] (const auto* v) { return v != nullptr; });
}

// Handles show each band's own gain, not the summed curve. With only the low shelf at 12 dB, its
// handle sits at 12 dB while the curve passes near 6 dB there.
juce::Point<float> EQResponseDisplay::handleCentre (juce::Rectangle<float> plot, Band band) const
{
    switch (band)
    {
    case low:
        return {plot.getX() + kLowHandleX * plot.getWidth(), yForLevel (plot, gainDb (valueOf (lowGain)))};
    case mid:
        return {xForFrequency (plot, midCentreHz (valueOf (midFreq))), yForLevel (plot, gainDb (valueOf (midGain)))};
    case high:
        break;
    }
    return {plot.getX() + kHighHandleX * plot.getWidth(), yForLevel (plot, gainDb (valueOf (highGain)))};
}

const juce::Path& EQResponseDisplay::getCurve()
{
    if (!curve.isEmpty() || !hasAllValues())
        return curve;
    const auto plot = getPlotArea();
    // One snapshot feeds both the curve and the timer's comparison, so a parameter that moves
    // during the build is noticed on a later tick.
    for (size_t i = 0; i < values.size(); ++i)
        drawnValues[i] = values[i]->load();
    const float lowDb = gainDb (drawnValues[lowGain]), midDb = gainDb (drawnValues[midGain]);
    const float highDb = gainDb (drawnValues[highGain]);
    const float centre = std::log10 (midCentreHz (drawnValues[midFreq]));
    const float width = bellWidthFor (drawnValues[midQ]);
    // Each point takes three floats in a path: a marker, x and y.
    curve.preallocateSpace (3 * curvePoints);
    for (int i = 0; i < curvePoints; ++i)
    {
        // Dividing by one less than the count puts the last point exactly on the right edge.
        const float t = (float)i / (float)(curvePoints - 1);
        const juce::Point<float> p (
            plot.getX() + t * plot.getWidth(),
            yForLevel (plot, levelAt (kLog20Hz + 3.0f * t, lowDb, midDb, highDb, centre, width)));
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    return curve;
}

void EQResponseDisplay::resized()
{
    // The points are in pixels, so a new size invalidates them.
    curve.clear();
}

void EQResponseDisplay::timerCallback()
{
    // While hidden, the recorded values stay untouched, so a change made meanwhile is still found
    // once the component shows again.
    if (!OrluneUI::isShowingOnScreen (*this) || !hasAllValues())
        return;
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]->load() != drawnValues[i])
        {
            // Clearing must accompany the repaint, or getCurve would return the old path.
            curve.clear();
            repaint();
            return;
        }
}

void EQResponseDisplay::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const juce::Rectangle<float> box (0.0f, 0.0f, w, h);
    g.setGradientFill (
        juce::ColourGradient (juce::Colour (0xff12171fu), 0.0f, 0.0f, juce::Colour (0xff03050du), 0.0f, h, false));
    g.fillRoundedRectangle (box, 6.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8)0x66), box.getCentre(),
                                             juce::Colours::transparentBlack, {0.0f, 0.0f}, true));
    g.fillRoundedRectangle (box, 6.0f);
    g.setColour (white (0x0f));
    g.drawRoundedRectangle (box, 6.0f, 1.0f);

    const auto plot = getPlotArea();
    // The margins use up 16 pixels of width and 12 of height, so a small component gets only its
    // background.
    if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;
    {
        juce::Graphics::ScopedSaveState clipped (g);
        g.reduceClipRegion (plot.toNearestInt());

        g.setColour (white (0x0d));
        for (const float k : kGridFractions)
            g.fillRect ((float)juce::roundToInt (plot.getX() + plot.getWidth() * k), plot.getY(), 1.0f,
                        plot.getHeight());
        for (const auto& [db, alpha] : {std::pair<float, juce::uint8>{-12.0f, 0x12}, {0.0f, 0x2e}, {12.0f, 0x12}})
        {
            g.setColour (white (alpha));
            g.fillRect (plot.getX(), (float)juce::roundToInt (yForLevel (plot, db)), plot.getWidth(), 1.0f);
        }

        if (const auto& path = getCurve(); !path.isEmpty())
        {
            g.setColour (curveColour.withAlpha ((juce::uint8)0x1a));
            g.strokePath (path, juce::PathStrokeType (2.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            g.setColour (curveColour.withAlpha ((juce::uint8)0xf2));
            g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }
    }
    // Drawn after the clip is restored, so a handle at ±18 dB shows its whole dot, which extends 4
    // pixels past the plot edge.
    for (const auto band : {low, mid, high})
        drawBandHandle (g, plot, band);
}

void EQResponseDisplay::drawBandHandle (juce::Graphics& g, juce::Rectangle<float> plot, Band band) const
{
    if (!hasAllValues())
        return;
    const auto dot = juce::Rectangle<float> (8.0f, 8.0f).withCentre (handleCentre (plot, band));
    g.setColour (curveColour.withAlpha ((juce::uint8)0x59));
    g.fillEllipse (dot);
    g.setColour (curveColour.withAlpha ((juce::uint8)0xe6));
    g.drawEllipse (dot, 1.0f);
}
} // namespace Zuzorudiv
