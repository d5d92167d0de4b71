#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Zuzorudiv
{
// The reverb card's display: the wet level curves of the recent frames drawn over each other
// as translucent strands that shift hue and fade with age, the dry curve of the newest frame
// bright on top, on a screen set in a rounded bezel. Frequency runs logarithmically from 20 Hz
// (left) to 20 kHz (right), level from 0 dB (top) to -60 dB (bottom). The reverb panel fills
// the frame ring and the fields below and repaints; the display only paints. Message thread.
class ReverbNebulaVisualizer : public juce::Component
{
public:
    static constexpr int numPoints = 128;
    static constexpr int numFrames = 64;
    static constexpr int maxStrands = 16;

    // One frame: levels in dB (0 is full scale) of the dry (left) and wet (right) curves.
    struct Frame
    {
        float left[numPoints];
        float right[numPoints];
        double sampleRate;
    };

    // One history strand as the current view draws it.
    struct Strand
    {
        int age = 0;           // 0 = newest frame
        float t = 0.0f;        // 1 newest .. 0 oldest
        float strength = 0.0f;  // the strand's alpha before the view's own scaling
        float glowAlpha = 0.0f; // a wide faint stroke follows when above 0 (expanded view)
    };

    ReverbNebulaVisualizer();

    void paint (juce::Graphics&) override;
    void resized() override;

    // Stores a frame at writeIndex and advances the ring.
    void pushFrame (const Frame& frame);
    const Frame& frameOfAge (int age) const;

    // The strands the current view draws, newest first, strands too faint to see left out;
    // returns how many were written.
    int planStrands (std::array<Strand, maxStrands>& out) const;
    // The x of each point for the screen's left edge and width at a sample rate.
    static float pointX (int point, double sampleRate, float screenX, float screenWidth);
    // The screen rectangle of the current view at the current size.
    juce::Rectangle<float> getScreenArea() const;

    int expanded = 0; // 1 in the card's expanded view
    bool bypassed = false;
    std::array<Frame, numFrames> frames;
    int writeIndex = 0;
    int frameCount = 0;
    float size = 0.5f, mix = 0.5f; // the reverb's knobs, 0..1

private:
    void updateBins (juce::Rectangle<float> screen, double sampleRate);
    void buildCurve (juce::Path& path, const float* levels, int step, juce::Rectangle<float> screen) const;

    // The x positions of the points, for the screen and rate they were computed for.
    std::array<float, numPoints> binX{};
    juce::Rectangle<float> binScreen;
    double binRate = 0.0;
    bool binsValid = false;

    juce::Path curve; // refilled in place for every strand
    // Bezel, its shadow and the screen: they change only with the size, the view and the look.
    OrluneUI::LayerImageCache backdrop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbNebulaVisualizer)
};
} // namespace Zuzorudiv
