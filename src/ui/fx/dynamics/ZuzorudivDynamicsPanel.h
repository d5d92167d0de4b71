#pragma once

#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/fx/dynamics/DynamicsVisualizer.h"
#include "ui/fx/dynamics/RirarSegmentedControl.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <optional>
#include "ui/foundation/timing/ShowingTimer.h"

class MirewhelpAudioProcessor;
class ModulatableKnob;

namespace Zuzorudiv
{
// The dynamics module's card: a mode strip, the dynamics display and the threshold, amount
// and mix knobs in the rack; expanded, the detector and band strips, four knob groups and a
// system strip with clip, automatic make-up and quality. Every control binds to the lane's
// dynamics parameters; the choice strips write through hidden combo boxes so that each choice
// reaches the host as one gesture, and display drags as one gesture per parameter. A 33 ms
// timer refreshes strips and readouts and feeds the display from the lane's module. Message
// thread.
class ZuzorudivDynamicsPanel : public ZuzorudivFXModuleBase, public OrluneUI::ShowingTimer
{
public:
    static constexpr int timerIntervalMs = 33;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;

    // The module's 24 lane parameters, in the order of its bindings.
    enum Param
    {
        modeParam,
        driveParam,
        thresholdParam,
        ratioParam,
        amountParam,
        attackParam,
        releaseParam,
        kneeParam,
        makeupParam,
        autoMakeupParam,
        outputParam,
        ceilingParam,
        mixParam,
        scHpfParam,
        detectorParam,
        balanceParam,
        bandModeParam,
        lowXoverParam,
        highXoverParam,
        lowTrimParam,
        midTrimParam,
        highTrimParam,
        clipParam,
        qualityParam,
        numParams
    };

    // The card's combo-box and button lists get the choice and make-up attachments; the
    // slider list is left alone (the knob attachments are the panel's).
    ZuzorudivDynamicsPanel (MirewhelpAudioProcessorEditor& editor, MirewhelpAudioProcessor& processor,
                            juce::AudioProcessorValueTreeState& valueTreeState, int lane,
                            PanelBase::SliderAttachments& sliderAttachments,
                            PanelBase::ComboBoxAttachments& comboAttachments,
                            PanelBase::ButtonAttachments& buttonAttachments);
    // Ends every gesture a display drag began and did not end.
    ~ZuzorudivDynamicsPanel() override;

    void paint (juce::Graphics&) override;
    void layoutControls() override;
    // Idles while the card is hidden or disabled.
    void timerCallback() override;

    void refreshSystemChipTexts();
    void refreshSegmentedSelectors();
    void refreshKnobValueReadouts();
    void pushVisualizerParameterSnapshot();

    // Writes a choice through its combo box, with the rules that tie the band topology to
    // the mode.
    void selectChoiceViaCombo (juce::ComboBox& combo, int choice);
    // Writes a parameter from a display gesture: Begin opens the host gesture, End closes it.
    void setParameterFromVisualizer (const juce::String& globalId, float value, DynamicsVisualizer::DragPhase phase);

    // A lane parameter's raw value, or its default when the lane has none.
    float readParameter (Param param) const;
    int readChoice (Param param) const { return juce::roundToInt (readParameter (param)); }
    // The band topology in effect: Limit is full band, Up/Dn MB never is.
    int effectiveBandMode() const;
    static juce::Colour modeAccentFor (int mode);
    // "10.0 ms", "25 ms", "120 ms", "1.25 s".
    static juce::String timeText (float ms);

    // The knob placer of the layout: caption above, readout (if any) below, the knob a
    // square of at most `largest` between them.
    static void placeKnob (juce::Component& knob, juce::Label& caption, juce::Label* readout,
                           juce::Rectangle<int> cell, int largest);

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::unique_ptr<DynamicsVisualizer> visualizer;
    std::unique_ptr<ModulatableKnob> thresholdKnob, amountKnob, mixKnob, driveKnob, ratioKnob, attackKnob,
        releaseKnob, outputKnob, kneeKnob, sidechainHpfKnob, upDownBalanceKnob, ceilingKnob, makeupKnob;
    juce::Slider lowCrossoverSlider, highCrossoverSlider, lowTrimSlider, midTrimSlider, highTrimSlider;
    juce::ComboBox modeCombo, detectorCombo, bandModeCombo, clipCombo, qualityCombo;
    RirarSegmentedControl modeSelector, detectorSelector, bandModeSelector, clipSelector, qualitySelector;
    juce::TextButton autoMakeupButton;
    juce::Label modeLabel, detectorLabel, bandModeLabel, clipLabel, qualityLabel;
    juce::Label thresholdLabel, amountLabel, mixLabel, driveLabel, ratioLabel, attackLabel, releaseLabel, outputLabel,
        kneeLabel, sidechainHpfLabel, ceilingLabel, makeupLabel, upDownBalanceLabel, lowCrossoverLabel,
        highCrossoverLabel, lowTrimLabel, midTrimLabel, highTrimLabel;
    juce::Label thresholdReadout, amountReadout, mixReadout, driveReadout, ratioReadout, attackReadout,
        releaseReadout, outputReadout, kneeReadout, sidechainHpfReadout, ceilingReadout, makeupReadout;
    std::array<juce::Rectangle<int>, 4> controlGroupAreas;
    juce::Rectangle<int> compactDeckArea, systemStripArea;
    bool bandModeAutoRaised = false;
    std::array<std::unique_ptr<SliderAttachment>, 18> knobAttachments;

private:
    void createModKnob (std::unique_ptr<ModulatableKnob>& knob, std::unique_ptr<SliderAttachment>& attachment,
                        const juce::String& globalId, int destination, const juce::String& caption,
                        const juce::String& tooltip, juce::Label& captionLabel);
    void createPlainKnob (juce::Slider& slider, std::unique_ptr<SliderAttachment>& attachment,
                          const juce::String& globalId, juce::Label& captionLabel, const juce::String& caption,
                          const juce::String& tooltip);
    void addChoice (juce::ComboBox& combo, juce::Label& caption, const char* captionText, bool smallCaption,
                    Param param, std::initializer_list<const char*> items, const juce::String& tooltip, bool shown,
                    PanelBase::ComboBoxAttachments& comboAttachments);
    void configureSegmentedControls();
    void configureVisualizerGestures();
    void wireAutoMakeupButton (PanelBase::ButtonAttachments& buttonAttachments);

    void paintRirarControlDeck (juce::Graphics&);
    void paintRirarControlGroup (juce::Graphics&, juce::Rectangle<int> area, const juce::String& title,
                                 bool useModeAccent);
    void paintRirarIdentityChrome (juce::Graphics&, juce::Rectangle<float> bounds);


    static void configureLabel (juce::Label&, const juce::String& text, bool small);
    static void configureValueReadoutLabel (juce::Label&, bool accent);
    static void styleRirarChromeButton (juce::TextButton&, const juce::String& text);
    static void styleRirarInventoryButton (juce::TextButton&);

public:
    static void styleRirarInventoryCombo (juce::ComboBox&);

private:
    // The lane parameters and their raw values, resolved once; null where the lane has none.
    std::array<juce::RangedAudioParameter*, numParams> parameters {};
    std::array<std::atomic<float>*, numParams> rawValues {};
    // A display drag's edit: open from its first parameter's begin to its last one's end,
    // holding a host gesture on each parameter the drag began and has not ended.
    std::optional<orlune::ui::SoundEdit> displayEdit;
    juce::Path scratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivDynamicsPanel)
};
} // namespace Zuzorudiv
