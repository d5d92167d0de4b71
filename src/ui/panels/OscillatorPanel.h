#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"
#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class PrismOrreryHybrid;

// One oscillator's panel on the synth page. For now the editor's stand-in of the panel: it
// keeps the theme it is given and the parameter ids it is built with, hosts the oscillator's
// orrery visualizer and runs the panel's 33 ms timer from the end of construction until it
// is shut down, whether or not its page is showing. While its own visible flag is off every
// tick withdraws its grain-telemetry interest; otherwise the tick registers it exactly while
// the panel is on screen and its oscillator plays the grain field (sample engine with
// "OSCn_GRAINFIELD_ENABLE" on). The controls and pictures come with the panel's own work.
// Message thread only.
class OscillatorPanel : public orlune::ui::PlaceholderThemeTarget, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int kParameterCount = 13;
    // Engine type, Dedav mode, wavetable table, wavetable position, wave, semitone, fine,
    // level, unison voices, pulse width, unison detune, unison spread, unison blend.
    using ParameterIds = std::array<juce::String, kParameterCount>;

    // The oscillator is the one the engine type id names ("OSC2_…" oscillator 2, any other
    // oscillator 1).
    OscillatorPanel (MirewhelpAudioProcessorEditor& editor, juce::AudioProcessorValueTreeState& parameters,
                     PanelBase::SliderAttachments& sliders, PanelBase::ComboBoxAttachments& comboBoxes,
                     PanelBase::ButtonAttachments& buttons, ParameterIds ids);
    ~OscillatorPanel() override;

    // Stops the timer and withdraws the grain interest, so the panel can go while the
    // processor lives on. Only the first call does anything.
    void shutdown();
    bool isShutDown() const noexcept { return shutDown; }

    void resized() override;
    void timerCallback() override;

    int oscillatorNumber() const noexcept { return oscIndex + 1; }

    MirewhelpAudioProcessor& processor;
    const ParameterIds parameterIds;
    const int oscIndex;
    std::unique_ptr<PrismOrreryHybrid> orreryHost; // the live visualizer; may be null

private:
    bool playsGrainField() const;

    bool shutDown = false;
};
