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
// The phaser module's card: under the shared header a Mode button that cycles the visualizer
// host's three pictures (it starts on the hex mandala), the host, and the modulatable rate,
// depth and mix knobs, with feedback and centre on a second row in the expanded view. Every
// knob binds to the lane's phaser parameters; each caption sits above its knob. A 33 ms timer
// hands the host the newest audio block and telemetry record of the phaser in the card's
// lane. Message thread.
class ZuzorudivPhaserPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static inline const juce::Colour primaryAccent{0xffD05C00u};
    static inline const juce::Colour secondaryAccent{0xff20A0E0u};

    enum Knob
    {
        rateKnob,
        depthKnob,
        feedbackKnob,
        centreKnob,
        mixKnob,
        numKnobs
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivPhaserPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                          juce::AudioProcessorValueTreeState& parameters, int lane,
                          PanelBase::SliderAttachments& sliderAttachments,
                          PanelBase::ComboBoxAttachments& comboBoxAttachments,
                          PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivPhaserPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    // Drains the lane phaser's audio and telemetry rings and hands the host the newest of
    // each; a ring with nothing new gives nothing. Idles while the panel is not showing.
    void timerCallback() override;

    MirewhelpAudioProcessor& processor;
    std::unique_ptr<FXVisualizerHost> visualizerHost;
    juce::TextButton modeButton;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> sliderAttachments;
    std::array<juce::Label, numKnobs> captions;

private:
    juce::AudioBuffer<float> newestBlock; // reused by every tick

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivPhaserPanel)
};
} // namespace Zuzorudiv
