#include "ui/foundation/widgets/WavetableVisualizer.h"

#include <cmath>

namespace
{
constexpr float hexagonStartAngle = 0.5235988f; // pi / 6: corners left and right
constexpr double twoPi = juce::MathConstants<double>::twoPi;
constexpr float sectorAngle = juce::MathConstants<float>::twoPi / 6.0f;

// One ring of petals: its turning speed (1 is 0.5 rad/s clockwise), its radius as a fraction
// of the ring's, its colour, alpha and kind.
struct Layer
{
    double speed;
    float scale;
    bool primary;
    float alpha;
    bool filled;
};

// Two faint halos, two fills, two outlines, drawn in this order.
constexpr Layer layers[6] = {
    {1.0, 1.02f, true, 0.1f, true},  {-0.5, 0.62f, false, 0.1f, true}, {1.0, 1.0f, true, 0.5f, true},
    {-0.5, 0.6f, false, 0.8f, true}, {1.0, 1.0f, true, 1.0f, false},   {-0.5, 0.6f, false, 1.0f, false},
};
} // namespace

WavetableVisualizer::WavetableVisualizer()
    : waveform (1, 1024)
{
    waveform.clear();
}

void WavetableVisualizer::prepareSamples (int n)
{
    if ((int)cosines.size() != n)
    {
        cosines.resize ((size_t)n);
        sines.resize ((size_t)n);
        radii.resize ((size_t)n);
        for (int i = 0; i < n; ++i)
        {
            const float angle = (float)i / (float)(n - 1) * sectorAngle;
            cosines[(size_t)i] = std::cos (angle);
            sines[(size_t)i] = std::sin (angle);
        }
    }

    // -1 lies at 0.3 and +1 at 0.95 of the ring. A sample that is not a number lies at 0.
    const float* s = waveform.getReadPointer (0);
    for (int i = 0; i < n; ++i)
        radii[(size_t)i] = 0.3f + 0.325f * ((std::isfinite (s[i]) ? s[i] : 0.0f) + 1.0f);
}

void WavetableVisualizer::buildPetals (juce::Path& path, float scale, float phase, bool wedges) const
{
    const int n = (int)radii.size();
    path.clear();
    // Three coordinates per point, six sectors; a wedge adds a line to the centre and a close.
    path.preallocateSpace (18 * n + (wedges ? 24 : 0));

    // Samples that land within half a pixel of the last point drawn add nothing to the
    // picture, only to the stroker's and rasteriser's work (a 1024-point sector of a 140 px
    // screen has several per pixel): they are merged, and each sector still ends on its last
    // sample.
    constexpr float mergeDistanceSquared = 0.25f;
    const float radius = ringRadius * scale;
    for (int sector = 0; sector < 6; ++sector)
    {
        const float start = (float)sector * sectorAngle + phase;
        const float c = std::cos (start), s = std::sin (start);
        juce::Point<float> previous;
        for (int i = 0; i < n; ++i)
        {
            // The sample's angle within the sector, turned by the sector's start.
            const float r = radius * radii[(size_t)i];
            const juce::Point<float> point (centre.x + r * (cosines[(size_t)i] * c - sines[(size_t)i] * s),
                                            centre.y + r * (sines[(size_t)i] * c + cosines[(size_t)i] * s));
            if (i == 0)
                path.startNewSubPath (point);
            else if (i == n - 1 || point.getDistanceSquaredFrom (previous) >= mergeDistanceSquared)
                path.lineTo (point);
            else
                continue;
            previous = point;
        }
        if (wedges)
        {
            path.lineTo (centre);
            path.closeSubPath();
        }
    }
}

void WavetableVisualizer::paint (juce::Graphics& g)
{
    if (!hasWaveform.load() || coveredByLayer)
        return;

    const float w = (float)getWidth(), h = (float)getHeight();
    const float hexRadius = juce::jmin (w, h) * 0.48f * 0.85f;
    centre = {w * 0.5f, h * 0.5f};
    ringRadius = 0.92f * hexRadius;

    juce::Path hexagon;
    hexagon.addPolygon (centre, 6, hexRadius, hexagonStartAngle);
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (hexagon);
        if (themed)
        {
            g.setGradientFill (
                juce::ColourGradient (display.screenTintTop, 0.0f, 0.0f, display.screenTintBottom, w, h, false));
            g.fillPath (hexagon);
            g.setColour (display.gridMinor.withAlpha ((juce::uint8)0x21));
            g.strokePath (hexagon,
                          juce::PathStrokeType (0.9f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        }

        const int n = waveform.getNumChannels() > 0 ? waveform.getNumSamples() : 0;
        if (n >= 2)
        {
            prepareSamples (n);
            // In double, so the turn stays smooth after days of uptime.
            const double t = (double)juce::Time::getMillisecondCounter();
            for (int index = 0; index < 6; ++index)
            {
                const auto& layer = layers[index];
                const auto colour = layer.primary ? primaryColour : secondaryColour;
                const float phase = (float)std::fmod (t * 0.0005 * layer.speed, twoPi);
                auto& path = layerPaths[index];
                buildPetals (path, layer.scale, phase, layer.filled);
                if (layer.filled)
                {
                    juce::ColourGradient fill (colour.withAlpha (0.8f * layer.alpha), centre,
                                               juce::Colours::transparentBlack, centre.translated (ringRadius, 0.0f),
                                               true);
                    fill.addColour (0.4, colour.withAlpha (0.2f * layer.alpha));
                    fill.addColour (0.9, juce::Colours::transparentBlack);
                    g.setGradientFill (fill);
                    g.fillPath (path);
                }
                else
                {
                    const auto strokeType = [] (float width) {
                        return juce::PathStrokeType (width, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded);
                    };
                    g.setColour (colour.brighter (0.4f).withAlpha (0.4f * layer.alpha));
                    g.strokePath (path, strokeType (2.5f));
                    g.setColour (colour.brighter (1.0f).withAlpha (layer.alpha));
                    g.strokePath (path, strokeType (0.8f));
                }
            }
        }
    }

    // The outline pulses between 0.7 and 1.0 about every 2.1 s.
    const double now = (double)juce::Time::getMillisecondCounter();
    g.setColour (secondaryColour.withAlpha ((float)(0.85 + 0.15 * std::sin (0.003 * now))));
    g.strokePath (hexagon, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
