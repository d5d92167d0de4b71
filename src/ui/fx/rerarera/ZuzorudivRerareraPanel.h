#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class ModulatableKnob;

namespace Zuzorudiv
{
class RerareraVisualizer;

// The Rerarera module's card: the step monitor under its title, nine modulatable knobs (Rate,
// Slice, Gate, Chance, Swing, Jitter, Reverse, Spread, Mix), the SYNC toggle under its clock
// caption, an eight-position Repeat knob and a "TT" toggle that turns the card's tooltips on
// and off (kept in the sound state). In sync the Rate knob reads and moves in the 16 musical
// divisions; every way of setting it by hand lands on one, while values set from outside
// stay as they are. The compact view shows the monitor with Rate, Slice and Mix. A 33 ms
// timer feeds the monitor from the card's own lane module and keeps the sync texts current;
// it idles while the card is not showing. Message thread.
class ZuzorudivRerareraPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    static constexpr int numKnobs = 9;
    // The sound state's property holding the tooltips choice.
    static const juce::Identifier tooltipsProperty;

    enum KnobIndex
    {
        rateKnob,
        sliceKnob,
        gateKnob,
        chanceKnob,
        swingKnob,
        jitterKnob,
        reverseKnob,
        spreadKnob,
        mixKnob
    };

    // The attachment lists are the card's; the panel keeps its own attachments.
    ZuzorudivRerareraPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                            juce::AudioProcessorValueTreeState& parameters, int lane,
                            PanelBase::SliderAttachments& sliderAttachments,
                            PanelBase::ComboBoxAttachments& comboBoxAttachments,
                            PanelBase::ButtonAttachments& buttonAttachments);
    ~ZuzorudivRerareraPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    void timerCallback() override;

    void updateSyncPresentation();
    void updateControlVisibility();
    void applyTooltips();

    // The free rate of a Rate value (0.5 Hz at 0 to 16 Hz at 1) and its text, "2.14 Hz".
    static float freeRateHz (double value);
    static juce::String freeRateText (double value);
    // The division index of a Rate value, 0..15, and the value it snaps to, index / 15.
    static int divisionIndexFor (double value);
    static double snappedRate (double value);
    // "1 cycle" .. "8 cycles" for a Repeat index 0..7.
    static juce::String repeatText (double value);

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::unique_ptr<RerareraVisualizer> monitor;
    std::array<std::unique_ptr<ModulatableKnob>, numKnobs> knobs;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numKnobs> knobAttachments;
    juce::ToggleButton syncToggle;
    std::unique_ptr<juce::Slider> repeatKnob;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> repeatAttachment;
    std::array<juce::Label, numKnobs> knobLabels;
    juce::Label clockLabel, repeatLabel, monitorTitle;
    juce::ToggleButton tooltipsToggle;
    bool tooltipsEnabled = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivRerareraPanel)
};
} // namespace Zuzorudiv
