#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Zuzorudiv
{
// The phase trace of the FX visualizer host: the last 32 left/right traces of a module's
// output, each a path in unit coordinates (-1..1 on both axes), drawn over one another in the
// trace colour, the newest brightest. A new trace lights the picture; on its own 16 ms timer
// the light fades and, once gone, the traces are cleared. Not opaque. Message thread.
class PhaseWeaverVisualizer : public juce::Component, private juce::Timer
{
public:
    static constexpr int maxTrails = 32;
    static constexpr int frameIntervalMs = 16;

    PhaseWeaverVisualizer();
    ~PhaseWeaverVisualizer() override;

    // Stores the trace as the newest (the oldest of 32 goes), lights the picture and repaints.
    // `emphasised` draws it a little stronger (a transient).
    void pushTrail (const juce::Path& unitPath, bool emphasised);
    int getTrailCount() const noexcept { return trailCount; }
    // The newest trace, or an empty path when there is none.
    const juce::Path& getNewestTrail() const noexcept;
    float getActivity() const noexcept { return activity; }

    void paint (juce::Graphics&) override;
    // One fade step; the timer runs it every 16 ms.
    void timerCallback() override;

    juce::Colour traceColour{juce::Colours::magenta};
    // Set: the host takes every (samples / 512)-th sample for a trace, else every (samples / 256)-th.
    bool fineDecimation = true;

private:
    struct Trail
    {
        juce::Path path;
        bool emphasised = false;
    };

    std::array<Trail, maxTrails> trails;
    int writePosition = 0;
    int trailCount = 0;
    float activity = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseWeaverVisualizer)
};
} // namespace Zuzorudiv
