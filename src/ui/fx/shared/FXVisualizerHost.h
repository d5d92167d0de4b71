#pragma once

#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MandalaVisualizer;
class Rozevorozu_V2;

namespace ORLUNE::Visualization
{
struct FXVisualizerTelemetry;
}

namespace Zuzorudiv
{
class PhaseWeaverVisualizer;
}

// The hexagonal display window of the chorus and phaser panels: one of three live pictures
// of the module's sound, cross-faded when the mode changes: the phase trace of the last
// audio blocks, the hex mandala over the classic mandala, or the classic mandala alone. The
// owning panel feeds it from its own timer (audio snapshot first, then the module's
// telemetry); the host turns the modulation telemetry into the oscillator-style record the
// hex mandala reads. Pictures that do not show get no data. No timer of its own. Message
// thread.
class FXVisualizerHost : public juce::Component
{
public:
    enum Mode
    {
        PhaseWeaver = 0,
        HexMandala = 1,
        Mandala = 2
    };

    FXVisualizerHost();
    ~FXVisualizerHost() override;

    // Cross-fades to `newMode` in 250 ms: the old picture dissolves as an image while the new
    // one comes up live. Nothing when it is the current mode. The flag has no effect.
    void setMode (Mode newMode, bool animate = true);
    // Switches at once (also to the current mode: the alphas are set again).
    void setModeImmediate (Mode newMode);
    // The owning panel's colour pair: the phase trace takes the primary, both mandalas take the
    // pair (which theme changes then leave alone). Repaints.
    void setAccentColours (juce::Colour primary, juce::Colour secondary);
    // One audio block of the module's output. Empty buffers change nothing.
    void updateAudioSnapshot (const juce::AudioBuffer<float>& buffer);
    // The module's latest modulation settings.
    void updateTelemetry (const ORLUNE::Visualization::FXVisualizerTelemetry& fx);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void()> onClicked; // the mandala was clicked
    std::unique_ptr<Zuzorudiv::PhaseWeaverVisualizer> phaseWeaver;
    std::unique_ptr<Rozevorozu_V2> rozevorozu;
    std::unique_ptr<MandalaVisualizer> mandala;
    juce::Path outerHexagon, innerHexagon;
    juce::ComponentAnimator animator;
    Mode mode = PhaseWeaver;
    // The pair last set; until then the pictures keep their own colours.
    juce::Colour primaryAccent{0xffD05C00u}, secondaryAccent{0xff20A0E0u};
    juce::AudioBuffer<float> audioCopy; // the last non-empty snapshot
    ORLUNE::Visualization::VisualizerTelemetry telemetry;
    float phase = 0.0f; // modulation phase in cycles
    float smoothedLevel = 0.0f;
    float previousLevel = 0.0f;

private:
    void fadeIn (juce::Component& picture);
    void feedHexMandala();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXVisualizerHost)
};
