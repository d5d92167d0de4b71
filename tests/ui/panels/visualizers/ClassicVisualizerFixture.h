#pragma once

#include "processor/feeds/VisualizerTelemetry.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Shared pieces of the oscillator-picture tests: a hand-stepped millisecond clock, a
// picture shown in a headless window (its timers only tick while it shows), the saw cycle
// and the busy telemetry record the pictures are fed with, and a check of the pixels outside
// a hexagon. Message thread.
namespace orlune::test::classicviz
{
// Milliseconds the test sets; copies of clock() read the same time.
struct SteppedClock
{
    std::shared_ptr<double> ms = std::make_shared<double> (1000.0);

    std::function<double()> clock() const
    {
        return [time = ms] { return *time; };
    }
    void advance (double step) const { *ms += step; }
};

// Shows `picture` at 170 x 170 (or the given size) in a window of its own.
class ShownPicture
{
public:
    explicit ShownPicture (juce::Component& picture, int width = 170, int height = 170)
    {
        window.setBounds (0, 0, width, height);
        window.addAndMakeVisible (picture);
        picture.setBounds (0, 0, width, height);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    orlune::test::ui::HeadlessWindow window;
};

// One cycle of a falling saw, from +1 to -1.
inline juce::AudioBuffer<float> sawCycle (int samples = 256)
{
    juce::AudioBuffer<float> buffer (1, samples);
    for (int i = 0; i < samples; ++i)
        buffer.setSample (0, i, 1.0f - 2.0f * (float)i / (float)(samples - 1));
    return buffer;
}

// A busy oscillator: level 0.8, 7 voices at spread 0.6, FM 0.5, cutoff 2 kHz, a transient.
inline ORLUNE::Visualization::VisualizerTelemetry busyRecord()
{
    ORLUNE::Visualization::VisualizerTelemetry t;
    t.level = 0.8f;
    t.unisonVoices = 7;
    t.unisonSpread = 0.6f;
    t.fmAmount = 0.5f;
    t.fmMagnitude = 0.5f;
    t.cutoffHz = 2000.0f;
    t.resonance = 0.3f;
    t.warpAmount = 0.3f;
    t.mutateAmount = 0.1f;
    t.transient = 1.0f;
    t.lfoPhase1 = 0.2f;
    t.lfoPhase2 = 0.45f;
    t.lfoPhase3 = 0.7f;
    t.lfoPhase4 = 0.9f;
    return t;
}

// Pixels of `image` that are not fully transparent and lie more than `margin` outside the
// regular hexagon around the image's centre with circumradius `radius`. A pointy hexagon
// has corners at the top and bottom, a flat one edges there.
inline int inkOutsideHexagon (const juce::Image& image, float radius, bool pointy, float margin = 2.0f)
{
    const float cx = (float)image.getWidth() * 0.5f, cy = (float)image.getHeight() * 0.5f;
    const float apothem = radius * std::cos (juce::MathConstants<float>::pi / 6.0f);
    const float firstNormal = pointy ? 0.0f : juce::MathConstants<float>::pi / 6.0f;
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() == 0)
                continue;
            const float dx = (float)x + 0.5f - cx, dy = (float)y + 0.5f - cy;
            for (int k = 0; k < 6; ++k)
            {
                const float a = firstNormal + (float)k * juce::MathConstants<float>::pi / 3.0f;
                if (dx * std::cos (a) + dy * std::sin (a) > apothem + margin)
                {
                    ++count;
                    break;
                }
            }
        }
    return count;
}

// Every fill of one paint of the picture at its size, in drawing order.
inline std::vector<orlune::test::ui::RecordedFill> recordPaint (juce::Component& picture)
{
    return orlune::test::ui::recordFills (picture.getWidth(), picture.getHeight(),
                                          [&picture] (juce::Graphics& g) { picture.paint (g); });
}

inline int fillsInColour (const std::vector<orlune::test::ui::RecordedFill>& fills, juce::Colour colour)
{
    int n = 0;
    for (const auto& fill : fills)
        n += fill.isColour (colour) ? 1 : 0;
    return n;
}

// The shapes (a path's sub-paths) filled in exactly `colour`, however many fills drew them.
inline int shapesInColour (const std::vector<orlune::test::ui::RecordedFill>& fills, juce::Colour colour)
{
    int n = 0;
    for (const auto& fill : fills)
        n += fill.isColour (colour) ? fill.shapes : 0;
    return n;
}

// Fills of a plain colour with the red, green and blue of `colour`, whatever their alpha.
inline bool hasRgbOf (const orlune::test::ui::RecordedFill& fill, juce::Colour colour)
{
    return fill.fill.isColour() && fill.fill.colour.withAlpha ((juce::uint8)255) == colour.withAlpha ((juce::uint8)255);
}

inline int inkPixels (const juce::Image& image)
{
    return orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0);
}
} // namespace orlune::test::classicviz
