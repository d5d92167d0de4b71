#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MirewhelpAudioProcessor;
class PrismOrreryHybrid;

// One oscillator's panel on the synth page. For now the editor's stand-in of the panel: it
// keeps the theme it is given, hosts the oscillator's orrery visualizer and runs the panel's
// 33 ms timer from the end of construction until it is destroyed, whether or not its page
// is showing. While its own visible flag is off every tick withdraws its grain-telemetry
// interest; otherwise the tick registers it exactly while the panel is on screen and its
// oscillator plays the grain field (sample engine with "OSCn_GRAINFIELD_ENABLE" on). The
// controls and pictures come with the panel's own work. Message thread only.
class OscillatorPanel : public orlune::ui::PlaceholderThemeTarget, public juce::Timer
{
public:
    static constexpr int timerIntervalMs = 33;

    // `oscIndex` 0 or 1; the processor calls take the oscillator number oscIndex + 1.
    OscillatorPanel (MirewhelpAudioProcessor&, int oscIndex);
    ~OscillatorPanel() override;

    void resized() override;
    void timerCallback() override;

    int oscillatorNumber() const noexcept { return oscIndex + 1; }

    MirewhelpAudioProcessor& processor;
    const int oscIndex;
    std::unique_ptr<PrismOrreryHybrid> orreryHost; // the live visualizer; may be null

private:
    bool playsGrainField() const;
};
