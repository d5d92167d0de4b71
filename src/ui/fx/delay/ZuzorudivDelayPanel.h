#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/delay/DelayVisualizer.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class ModulatableKnob;
struct DelayTelemetry;

namespace Zuzorudiv
{
// The delay module's card: under the shared header the tap display, then the modulatable
// time, feedback and mix knobs (compact view) or two rows of six columns (expanded view): time,
// rhythm, spread, character, feedback and mix knobs over tone, the plain mod-rate and
// mod-depth sliders, sync, the tempo division (only while sync is on) and ping-pong. Every
// control binds to the lane's delay parameters. A 33 ms timer copies the record of the lane's
// delay into the display. Message thread.
class ZuzorudivDelayPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;

    enum Knob
    {
        timeKnob,
        feedbackKnob,
        mixKnob,
        toneKnob,
        rhythmKnob,
        spreadKnob,
        characterKnob,
        numKnobs
    };

    enum Caption
    {
        timeLabel,
        feedbackLabel,
        mixLabel,
        rhythmLabel,
        spreadLabel,
        characterLabel,
        toneLabel,
        modRateLabel,
        modDepthLabel,
        numLabels
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivDelayPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                         juce::AudioProcessorValueTreeState& parameters, int lane,
                         PanelBase::SliderAttachments& sliderAttachments,
                         PanelBase::ComboBoxAttachments& comboBoxAttachments,
                         PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivDelayPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    // Reads the lane's record and shows it; idles while the panel is not showing.
    void timerCallback() override;
    // Hands a record to the display: its taps and timing, and a flash when the onset count
    // differs from the last one seen.
    void showRecord (const DelayTelemetry& shown);

    // Shows the time knob, and the division box while sync is on in the expanded view.
    void updateControlVisibility();

    // The display's tap edits: tap 0..7's time (0..1, normalised) and pan (-1..1), and its
    // level; another index changes nothing.
    void setTapTimeAndPan (int tapIndex, float time, float pan);
    void setTapLevel (int tapIndex, float level);

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<DelayVisualizer> visualizer;
    juce::uint32 lastOnsetCount = 0;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    juce::Slider modRateSlider, modDepthSlider;
    // Time, feedback, mix, tone, mod rate, mod depth, rhythm, spread, character.
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, 9> sliderAttachments;
    juce::ComboBox rateSyncBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> rateSyncAttachment;
    juce::ToggleButton syncButton{"Sync"}, pingPongButton{"Ping-Pong"};
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 2> buttonAttachments;
    std::array<juce::Label, numLabels> labels;

private:
    std::unique_ptr<DelayTelemetry> record;            // the last whole record read
    std::vector<DelayVisualizer::TapInfo> tapScratch; // keeps its storage between ticks
    OrluneUI::LayerImageCache body;                   // the dark body: it changes only with the size

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivDelayPanel)
};
} // namespace Zuzorudiv
