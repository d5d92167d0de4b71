#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class FXVisualizerHost;
class MirewhelpAudioProcessor;
class ModulatableKnob;

namespace Zuzorudiv
{
// The chorus module's card: under the shared header the visualizer host with a small Mode
// button that cycles its three pictures, then the modulatable rate, depth and mix knobs
// (compact view) or, in the expanded view, feedback and delay on a second row. Every knob
// binds to the lane's chorus parameters; each caption sits above its knob. A 33 ms timer feeds
// the host from the rings of the chorus in the card's lane. The panel draws no body of its
// own. Message thread.
class ZuzorudivChorusPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;

    enum Knob
    {
        rateKnob,
        depthKnob,
        feedbackKnob,
        delayKnob,
        mixKnob,
        numKnobs
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivChorusPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                          juce::AudioProcessorValueTreeState& parameters, int lane,
                          PanelBase::SliderAttachments& sliderAttachments,
                          PanelBase::ComboBoxAttachments& comboBoxAttachments,
                          PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivChorusPanel() override;

    void layoutControls() override;
    // Takes at most one audio block and one telemetry record of the lane's chorus; idles while
    // the panel is not showing.
    void timerCallback() override;

    bool hostModeSet = false;
    MirewhelpAudioProcessor& processor;
    std::unique_ptr<FXVisualizerHost> visualizerHost;
    juce::TextButton modeButton{"Mode"};
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> sliderAttachments;
    std::array<juce::Label, numKnobs> labels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivChorusPanel)
};
} // namespace Zuzorudiv
