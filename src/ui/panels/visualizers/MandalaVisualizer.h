#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

// The waveform mandala: a short waveform wrapped six times around the centre of a hexagonal
// screen. Hosts (the X/Y pad's puck among them) set its colours, theme look and styles and
// push waveforms; it animates from its own 16 ms timer once it has one. So far it keeps
// everything its hosts give it but paints nothing. Message thread.
class MandalaVisualizer : public juce::Component, public juce::Timer
{
public:
    // A theme's look for the visualizer: six colours, then five scales.
    struct ThemeDefaultAppearance
    {
        juce::Colour primaryLine, secondaryLine, hexEdge, centreDot, centreCore, glow;
        float lineAlpha = 1.0f, lineWidth = 1.0f, glowAlpha = 1.0f, fillAlpha = 1.0f, intensity = 1.0f;

        bool operator== (const ThemeDefaultAppearance&) const = default;
    };

    MandalaVisualizer();
    ~MandalaVisualizer() override;

    // Takes channel 0 of `buffer`, resampled linearly to the display's 256 points, and
    // repaints; an empty buffer is ignored.
    void setWaveformToDisplay (const juce::AudioBuffer<float>& buffer);
    bool hasWaveform() const noexcept { return hasData.load(); }
    const juce::AudioBuffer<float>& getDisplayBuffer() const noexcept { return displayBuffer; }

    // Stores the appearance with its scales clamped (line alpha 0..2, line width 0.25..3,
    // glow alpha 0..2, fill alpha 0..2, intensity 0..1.5) and marks it active; setting the
    // active appearance again does nothing.
    void setThemeDefaultAppearance (const ThemeDefaultAppearance& appearance);

    // 0 no screen backdrop, 1 to 3 its variants; a change repaints.
    void setScreenStyle (int style);
    int getScreenStyle() const noexcept { return screenStyle; }
    // 1 draws the pulsing hexagon frame, 0 none; a change repaints.
    void setFrameMode (int mode);
    int getFrameMode() const noexcept { return frameMode; }

    void paint (juce::Graphics&) override {}
    void resized() override {}
    // Repaints while it has a waveform and shows: the petals turn with the clock.
    void timerCallback() override;

    // The line colours. A host may write them directly and repaint; with `customColours`
    // set, theme changes leave them alone.
    juce::Colour primaryColour{0xFF20A0E0u};
    juce::Colour secondaryColour{0xFFD05C00u};
    bool customColours = false;

    // The theme look, in use while `hasThemeDefault` is set. A host may clear both directly.
    ThemeDefaultAppearance themeDefault;
    bool hasThemeDefault = false;

private:
    static constexpr int displayPoints = 256;

    int frameMode = 0;
    int screenStyle = 0;
    juce::AudioBuffer<float> displayBuffer{1, displayPoints};
    std::atomic<bool> hasData{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MandalaVisualizer)
};
