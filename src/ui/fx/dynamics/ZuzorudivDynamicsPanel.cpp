/*
 * Connects one lane's dynamics parameters to combos and knobs bound by attachments, to segmented
 * strips that write through those combos, and to a display whose drags write parameters directly.
 * The strips, readouts and display are brought up to date from the raw parameter values by the
 * refresh methods, which the constructor runs once and timerCallback repeats while the panel is
 * showing. The timer also passes the engine's telemetry to the display. Mode and band choice
 * depend on each other, and effectiveBandMode gives the band choice that the strips and the
 * display show.
 */
#include "ui/fx/dynamics/ZuzorudivDynamicsPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/Dynamics.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/PluginProcessor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// globalId goes through getResolvedParamID to give the lane's own id. setParameterFromVisualizer
// also compares it as text, so the spelling has to match in configureVisualizerGestures.
struct ParamInfo
{
    const char* globalId;
    float fallback; // read when the lane has no such parameter
};

// In the order of ZuzorudivDynamicsPanel::Param.
constexpr ParamInfo kParams[ZuzorudivDynamicsPanel::numParams] = {
    {"DYN_MODE", 0.0f},           {"DYN_DRIVE", 0.0f},       {"DYN_THRESHOLD", -18.0f},   {"DYN_RATIO", 4.0f},
    {"DYN_AMOUNT", 0.5f},         {"DYN_ATTACK", 10.0f},     {"DYN_RELEASE", 120.0f},     {"DYN_KNEE", 6.0f},
    {"DYN_MAKEUP", 0.0f},         {"DYN_AUTO_MAKEUP", 1.0f}, {"DYN_OUTPUT", 0.0f},        {"DYN_CEILING", -1.0f},
    {"DYN_MIX", 1.0f},            {"DYN_SC_HPF", 80.0f},     {"DYN_DETECTOR", 2.0f},      {"DYN_UPDOWN_BALANCE", 0.0f},
    {"DYN_BAND_MODE", 0.0f},      {"DYN_LOW_XOVER", 120.0f}, {"DYN_HIGH_XOVER", 2500.0f}, {"DYN_LOW_TRIM", 0.0f},
    {"DYN_MID_TRIM", 0.0f},       {"DYN_HIGH_TRIM", 0.0f},   {"DYN_CLIP", 1.0f},          {"DYN_QUALITY", 1.0f},
};

// These are zero-based choice indices, in the order of the mode items; the matching combo ids are
// one higher, 4 and 5.
constexpr int kUpDownMode = 3, kLimitMode = 4;

const char* const kModuleDescription =
    "Dudad Dynamics: synth-first dynamics with Clean, Punch, Glue, Up/Dn MB, and Limit modes.";
const char* const kBandTooltip = "Select Full, 2-Band, or 3-Band topology.";
const char* const kBandTooltipUpDown = "Up/Dn MB uses 2-Band or 3-Band; Full is redirected to 3-Band.";
const char* const kBandTooltipLimit = "Limit is full-band only.";
const char* const kQualityTooltip = "Selects the Dudad DSP quality path: Eco, High, or 2x Oversampled clip.";
const char* const kQualityTooltipBands = "Eco / High. Oversampled clip is full-band only (disabled in 2-Band / 3-Band).";

juce::Font displayFont (float height)
{
    return juce::Font (OrluneFonts::getDisplayBoldTypeface()).withHeight (height);
}

// The timer calls this again and again, so unchanged items return before the repaint. Item's
// comparison covers label, value and enabled, so a change of enabled alone gets through.
void setItems (RirarSegmentedControl& selector, std::vector<RirarSegmentedControl::Item> items)
{
    if (selector.items == items)
        return;
    selector.items = std::move (items);
    selector.repaint();
}

// Does not call onSelect, so copying a parameter into a strip cannot write that parameter again.
void setSelected (RirarSegmentedControl& selector, int value)
{
    if (selector.selectedValue == value)
        return;
    selector.selectedValue = value;
    selector.repaint();
}

void setTooltipIfChanged (juce::SettableTooltipClient& client, const char* text)
{
    if (client.getTooltip() != text)
        client.setTooltip (text);
}

juce::String decibelText (float db)
{
    return juce::String (db, 1) + " dB";
}

juce::String percentOf (float value)
{
    return juce::String (juce::roundToInt (juce::jlimit (0.0f, 1.0f, value) * 100.0f)) + "%";
}
} // namespace

// Slider attachments are kept in this panel's knobAttachments, while combo and button attachments
// are appended to the caller's lists. The order of the body matters: parameters are resolved first
// because the refresh methods read them, the combos have their items before the strips are wired
// to them, and the timer starts when everything it touches has been built.
ZuzorudivDynamicsPanel::ZuzorudivDynamicsPanel (MirewhelpAudioProcessorEditor& owner,
                                                MirewhelpAudioProcessor& audioProcessor,
                                                juce::AudioProcessorValueTreeState& state, int moduleLane,
                                                PanelBase::SliderAttachments&,
                                                PanelBase::ComboBoxAttachments& comboAttachments,
                                                PanelBase::ButtonAttachments& buttonAttachments)
    : ZuzorudivFXModuleBase (owner, "Dudad Dynamics", "Dynamics", moduleLane)
    , processor (audioProcessor)
    , valueTreeState (state)
{
    // Both arrays are indexed by Param. An id the state does not know leaves null in both, which
    // readParameter answers with the fallback and setParameterFromVisualizer by doing nothing.
    for (int i = 0; i < numParams; ++i)
    {
        const auto id = getResolvedParamID (kParams[i].globalId);
        parameters[(size_t)i] = dynamic_cast<juce::RangedAudioParameter*> (valueTreeState.getParameter (id));
        rawValues[(size_t)i] = valueTreeState.getRawParameterValue (id);
    }
    for (auto* slider : {&lowCrossoverSlider, &highCrossoverSlider, &lowTrimSlider, &midTrimSlider, &highTrimSlider})
    {
        slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    }

    titleLabel.setTooltip (kModuleDescription);
    titleLabel.setVisible (false);
    styleRirarChromeButton (bypassButton, "B");
    styleRirarChromeButton (focusButton, "F");
    styleRirarChromeButton (removeButton, "X");

    visualizer = std::make_unique<DynamicsVisualizer>();
    visualizer->setInterceptsMouseClicks (true, false);
    configureVisualizerGestures();
    addAndMakeVisible (*visualizer);

    addChoice (modeCombo, modeLabel, "MODE", false, modeParam, {"Clean", "Punch", "Glue", "Up/Dn MB", "Limit"},
               "Select Clean, Punch, Glue, Up/Dn MB, or Limit.", true, comboAttachments);
    addChoice (detectorCombo, detectorLabel, "DETECTOR", true, detectorParam, {"Peak", "RMS", "Hybrid"},
               "Select Peak, RMS, or Hybrid level detection.", true, comboAttachments);
    addChoice (bandModeCombo, bandModeLabel, "BAND MODE", true, bandModeParam, {"Full", "2-Band", "3-Band"},
               kBandTooltip, true, comboAttachments);
    addChoice (clipCombo, clipLabel, "CLIP", true, clipParam, {"Off", "Soft", "Hard"},
               "Select Off, Soft, or Hard clipping after dynamics.", true, comboAttachments);
    // Added hidden, yet still needed: its attachment is what carries a pick on qualitySelector to
    // the parameter.
    addChoice (qualityCombo, qualityLabel, "QUALITY", true, qualityParam, {"Eco", "High", "O/S"}, {}, false,
               comboAttachments);
    wireAutoMakeupButton (buttonAttachments);
    for (auto* combo : {&modeCombo, &detectorCombo, &bandModeCombo})
        styleRirarInventoryCombo (*combo);

    configureSegmentedControls();
    refreshSystemChipTexts();
    refreshSegmentedSelectors();

    // Counts up through knobAttachments, one slot for each knob below. The thirteen modulatable
    // and five plain knobs use slots 0 to 17, so the array must hold at least 18 and a further
    // knob needs one more.
    size_t attachment = 0;
    createModKnob (thresholdKnob, knobAttachments[attachment++], "DYN_THRESHOLD", 224, "THRESH",
                   "Level where compression begins.", thresholdLabel);
    createModKnob (amountKnob, knobAttachments[attachment++], "DYN_AMOUNT", 226, "AMOUNT",
                   "Controls how strongly the selected dynamics mode reacts.", amountLabel);
    createModKnob (mixKnob, knobAttachments[attachment++], "DYN_MIX", 231, "MIX", "Dry/wet blend for parallel dynamics.",
                   mixLabel);
    createModKnob (driveKnob, knobAttachments[attachment++], "DYN_DRIVE", 223, "DRIVE",
                   "Input gain before the dynamics stage.", driveLabel);
    createModKnob (ratioKnob, knobAttachments[attachment++], "DYN_RATIO", 225, "RATIO",
                   "Compression ratio from 1:1 to 20:1.", ratioLabel);
    createModKnob (attackKnob, knobAttachments[attachment++], "DYN_ATTACK", 227, "ATTACK",
                   "How quickly compression reacts.", attackLabel);
    createModKnob (releaseKnob, knobAttachments[attachment++], "DYN_RELEASE", 228, "RELEASE",
                   "How quickly compression recovers.", releaseLabel);
    createModKnob (outputKnob, knobAttachments[attachment++], "DYN_OUTPUT", 230, "OUTPUT",
                   "Final output trim before the output ceiling.", outputLabel);
    createModKnob (kneeKnob, knobAttachments[attachment++], "DYN_KNEE", 229, "KNEE",
                   "Softens the transition into compression.", kneeLabel);
    createModKnob (sidechainHpfKnob, knobAttachments[attachment++], "DYN_SC_HPF", 233, "SC HPF",
                   "High-pass filter for the detector response.", sidechainHpfLabel);
    createModKnob (upDownBalanceKnob, knobAttachments[attachment++], "DYN_UPDOWN_BALANCE", 232, "UP/DN",
                   "Blends downward and upward multiband compression.", upDownBalanceLabel);
    createModKnob (ceilingKnob, knobAttachments[attachment++], "DYN_CEILING", 242, "CEILING",
                   "Final sample-peak output ceiling.", ceilingLabel);
    createModKnob (makeupKnob, knobAttachments[attachment++], "DYN_MAKEUP", 243, "MAKEUP",
                   "Manual gain after compression.", makeupLabel);
    createPlainKnob (lowCrossoverSlider, knobAttachments[attachment++], "DYN_LOW_XOVER", lowCrossoverLabel, "LOW XO",
                     "Low/Mid crossover frequency.");
    createPlainKnob (highCrossoverSlider, knobAttachments[attachment++], "DYN_HIGH_XOVER", highCrossoverLabel,
                     "HIGH XO", "Mid/High crossover frequency.");
    createPlainKnob (lowTrimSlider, knobAttachments[attachment++], "DYN_LOW_TRIM", lowTrimLabel, "LOW TRIM",
                     "Low-band output trim.");
    createPlainKnob (midTrimSlider, knobAttachments[attachment++], "DYN_MID_TRIM", midTrimLabel, "MID TRIM",
                     "Mid-band output trim.");
    createPlainKnob (highTrimSlider, knobAttachments[attachment++], "DYN_HIGH_TRIM", highTrimLabel, "HIGH TRIM",
                     "High-band output trim.");

    for (auto* readout : {&thresholdReadout, &amountReadout, &mixReadout, &driveReadout, &ratioReadout,
                          &attackReadout, &releaseReadout, &outputReadout, &kneeReadout, &sidechainHpfReadout,
                          &ceilingReadout, &makeupReadout})
    {
        configureValueReadoutLabel (*readout, readout == &ceilingReadout || readout == &makeupReadout);
        addAndMakeVisible (*readout);
    }

    // Fills the readouts and the display before the first paint, since the timer's first tick
    // comes later and does nothing while the panel is off screen.
    refreshKnobValueReadouts();
    pushVisualizerParameterSnapshot();
    startTimer (timerIntervalMs);
}

// The timer stops first, so no callback runs on a half-destroyed panel. An edit left open by an
// unfinished drag is then destroyed ahead of the other members.
ZuzorudivDynamicsPanel::~ZuzorudivDynamicsPanel()
{
    stopTimer();
    displayEdit.reset();
}

// Relaxed loads suffice because each value is used on its own. Two reads in a row may straddle a
// change made on another thread, so a snapshot can mix old and new values until the next tick.
float ZuzorudivDynamicsPanel::readParameter (Param param) const
{
    const auto* raw = rawValues[(size_t)param];
    return raw != nullptr ? raw->load (std::memory_order_relaxed) : kParams[param].fallback;
}

// Returns the band choice in effect, 0 for full, 1 for two bands and 2 for three, without altering
// the parameter. A stored 2 gives 0 in Limit; a stored 0 gives 2 in Up/Dn, while a stored 1 stays
// 1 there. Code that shows or tests the bands should use this and not the raw choice, or it will
// disagree with the strips.
int ZuzorudivDynamicsPanel::effectiveBandMode() const
{
    const int mode = readChoice (modeParam);
    const int bands = juce::jlimit (0, 2, readChoice (bandModeParam));
    if (mode == kLimitMode)
        return 0;
    if (mode == kUpDownMode && bands == 0)
        return 2;
    return bands;
}

juce::Colour ZuzorudivDynamicsPanel::modeAccentFor (int mode)
{
    // The display and the mode strip use the same five colours.
    return DynamicsVisualizer::modeAccent (mode);
}

juce::String ZuzorudivDynamicsPanel::timeText (float ms)
{
    if (ms >= 1000.0f)
        return juce::String (ms / 1000.0f, 2) + " s";
    if (ms >= 100.0f)
        return juce::String (juce::roundToInt (ms)) + " ms";
    if (ms >= 10.0f)
        return juce::String::formatted ("%g", (double)ms) + " ms";
    return juce::String (ms, 1) + " ms";
}

void ZuzorudivDynamicsPanel::configureLabel (juce::Label& label, const juce::String& text, bool small)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (displayFont (small ? 8.0f : 9.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)(small ? 0x9e : 0xcc)));
    label.setMinimumHorizontalScale (0.58f);
    label.setInterceptsMouseClicks (false, false);
}

void ZuzorudivDynamicsPanel::configureValueReadoutLabel (juce::Label& label, bool accent)
{
    label.setJustificationType (juce::Justification::centred);
    label.setFont (displayFont (7.7f));
    label.setMinimumHorizontalScale (0.56f);
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, juce::Colour (accent ? 0xc2ffb03a : 0xc7c8e8f8));
}

void ZuzorudivDynamicsPanel::styleRirarChromeButton (juce::TextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff1e2025));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x52ffb03a));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xdbc8e8f8));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffffffff));
}

void ZuzorudivDynamicsPanel::styleRirarInventoryButton (juce::TextButton& button)
{
    // A click must flip the toggle state, because the button attachment writes that state to the
    // parameter. The colours below are a starting point that refreshSystemChipTexts replaces.
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff191c21));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x4735e7ff));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xb8c8e8f8));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffc8e8f8));
}

void ZuzorudivDynamicsPanel::styleRirarInventoryCombo (juce::ComboBox& box)
{
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff111418));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xeb1a2735));
    box.setColour (juce::ComboBox::focusedOutlineColourId, juce::Colour (0xcc35e7ff));
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xebc8e8f8));
    box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xe0ffb03a));
    box.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff15181d));
    box.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffc8e8f8));
    box.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x40ffb03a));
    box.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
}

// Builds a combo whose item order has to be the parameter's choice order. With shown false both
// components are added without being made visible, but the combo is filled and attached all the
// same.
void ZuzorudivDynamicsPanel::addChoice (juce::ComboBox& combo, juce::Label& caption, const char* captionText,
                                        bool smallCaption, Param param, std::initializer_list<const char*> items,
                                        const juce::String& tooltip, bool shown,
                                        PanelBase::ComboBoxAttachments& comboAttachments)
{
    combo.setTooltip (tooltip);
    configureLabel (caption, captionText, smallCaption);
    if (param == clipParam || param == qualityParam)
        styleRirarInventoryCombo (combo);
    if (shown)
    {
        addAndMakeVisible (combo);
        addAndMakeVisible (caption);
    }
    else
    {
        addChildComponent (caption);
        addChildComponent (combo);
    }
    combo.clear (juce::dontSendNotification);
    // Ids start at 1 because a ComboBox uses 0 for no selection, hence the written + 1 in
    // selectChoiceViaCombo.
    int id = 1;
    for (const auto* item : items)
        combo.addItem (item, id++);
    // Attached after the items are in: the attachment selects an item for the current value as
    // soon as it is built, and it finds that item by position among those present.
    comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        valueTreeState, getResolvedParamID (kParams[param].globalId), combo));
}

void ZuzorudivDynamicsPanel::wireAutoMakeupButton (PanelBase::ButtonAttachments& buttonAttachments)
{
    autoMakeupButton.setTooltip ("Restores level after gain reduction.");
    styleRirarInventoryButton (autoMakeupButton);
    addAndMakeVisible (autoMakeupButton);
    // Updates the caption and colours at the click instead of at the next tick. The refresh reads
    // the on state from the button itself, so it does not depend on the parameter having been
    // written.
    autoMakeupButton.onClick = [this] { refreshSystemChipTexts(); };
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        valueTreeState, getResolvedParamID ("DYN_AUTO_MAKEUP"), autoMakeupButton));
}

// Item values are zero-based choice indices and must follow the item order of the matching combo.
// The items start enabled; refreshSegmentedSelectors then swaps in band and quality items whose
// enabled flags depend on the mode and bands.
void ZuzorudivDynamicsPanel::configureSegmentedControls()
{
    using Item = RirarSegmentedControl::Item;
    const auto setUp = [this] (RirarSegmentedControl& selector, std::vector<Item> items, const char* tooltip,
                               juce::ComboBox& combo)
    {
        selector.items = std::move (items);
        selector.repaint();
        selector.setTooltip (tooltip);
        selector.onSelect = [this, &combo] (int value) { selectChoiceViaCombo (combo, value); };
        addAndMakeVisible (selector);
    };
    setUp (modeSelector, {{"CLEAN", 0}, {"PUNCH", 1}, {"GLUE", 2}, {"UP/DN MB", 3}, {"LIMIT", 4}},
           "Select Clean, Punch, Glue, Up/Dn MB, or Limit.", modeCombo);
    setUp (detectorSelector, {{"PEAK", 0}, {"RMS", 1}, {"HYBRID", 2}}, "Select Peak, RMS, or Hybrid level detection.",
           detectorCombo);
    setUp (bandModeSelector, {{"FULL", 0}, {"2-BAND", 1}, {"3-BAND", 2}}, kBandTooltip, bandModeCombo);
    setUp (clipSelector, {{"OFF", 0}, {"SOFT", 1}, {"HARD", 2}}, "Select Off, Soft, or Hard clipping after dynamics.",
           clipCombo);
    setUp (qualitySelector, {{"ECO", 0}, {"HIGH", 1}, {"O/S", 2}}, kQualityTooltip, qualityCombo);
}

void ZuzorudivDynamicsPanel::configureVisualizerGestures()
{
    auto& v = *visualizer;
    // Builds one callback per parameter. The lambda stores the pointer and not a copy of the text,
    // so the ids passed in have to be string literals or live as long as the display.
    const auto forward = [this] (const char* globalId)
    {
        return [this, globalId] (float value, DynamicsVisualizer::DragPhase phase)
        { setParameterFromVisualizer (globalId, value, phase); };
    };
    v.onThresholdChange = forward ("DYN_THRESHOLD");
    v.onCeilingChange = forward ("DYN_CEILING");
    v.onUpDownBalanceChange = forward ("DYN_UPDOWN_BALANCE");
    v.onLowCrossoverChange = forward ("DYN_LOW_XOVER");
    v.onHighCrossoverChange = forward ("DYN_HIGH_XOVER");
    v.onLowTrimChange = forward ("DYN_LOW_TRIM");
    v.onMidTrimChange = forward ("DYN_MID_TRIM");
    v.onHighTrimChange = forward ("DYN_HIGH_TRIM");
}

// Makes the knob, its attachment and its caption together; lane 0 appears as "Dynamics 1 / THRESH"
// in the display name. The attachment registers with the knob, so the knob has to be built before
// it and destroyed after it.
void ZuzorudivDynamicsPanel::createModKnob (std::unique_ptr<ModulatableKnob>& knob,
                                            std::unique_ptr<SliderAttachment>& attachment,
                                            const juce::String& globalId, int destination,
                                            const juce::String& caption, const juce::String& tooltip,
                                            juce::Label& captionLabel)
{
    const auto id = getResolvedParamID (globalId);
    const auto displayName = "Dynamics " + juce::String (lane + 1) + " / " + caption;
    knob = std::make_unique<ModulatableKnob> (editor, destination, lane, id, displayName, 0);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setTooltip (tooltip);
    addAndMakeVisible (*knob);
    attachment = std::make_unique<SliderAttachment> (valueTreeState, id, *knob);
    configureLabel (captionLabel, caption, false);
    captionLabel.setTooltip (tooltip);
    addAndMakeVisible (captionLabel);
}

void ZuzorudivDynamicsPanel::createPlainKnob (juce::Slider& slider, std::unique_ptr<SliderAttachment>& attachment,
                                              const juce::String& globalId, juce::Label& captionLabel,
                                              const juce::String& caption, const juce::String& tooltip)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setTooltip (tooltip);
    addAndMakeVisible (slider);
    attachment = std::make_unique<SliderAttachment> (valueTreeState, getResolvedParamID (globalId), slider);
    configureLabel (captionLabel, caption, true);
    captionLabel.setTooltip (tooltip);
    addAndMakeVisible (captionLabel);
}

// Applies a pick on a strip by moving the combo behind it, whose attachment writes the parameter.
// A mode change can move the band choice too. From Clean with Full, picking Up/Dn MB raises the
// bands to 3-Band and sets bandModeAutoRaised; picking Glue next sees the flag and puts Full back.
// If 2-Band is picked in between, the flag is cleared and 2-Band survives the switch to Glue.
void ZuzorudivDynamicsPanel::selectChoiceViaCombo (juce::ComboBox& combo, int choice)
{
    const int mode = readChoice (modeParam);
    int written = choice;
    if (&combo == &bandModeCombo)
    {
        bandModeAutoRaised = false;
        // The strip disables these segments, but it can lag behind a mode change made elsewhere
        // until the next refresh. The pick is therefore corrected here: Full becomes 3-Band in
        // Up/Dn, and 2-Band or 3-Band becomes Full in Limit.
        if (choice == 0 && mode == kUpDownMode)
            written = 2;
        else if (mode == kLimitMode && choice >= 0)
            written = 0;
    }
    // Taken before any write, since the mode branches below need to know whether the bands were
    // Full when the pick was made.
    const bool full = readChoice (bandModeParam) == 0;
    // Synchronous notification makes the attachment write the parameter before the call returns,
    // so the refreshes at the end read the new values.
    combo.setSelectedId (written + 1, juce::sendNotificationSync);

    if (&combo == &modeCombo)
    {
        // Limit stores Full for good: the earlier band choice is not remembered, and leaving Limit
        // does not bring it back.
        if (written == kLimitMode)
        {
            if (!full)
                bandModeCombo.setSelectedId (1, juce::sendNotificationSync);
            bandModeAutoRaised = false;
        }
        else if (written == kUpDownMode)
        {
            // The raise to 3-Band counts as automatic only if the bands were Full; a 2-Band or
            // 3-Band choice is kept and left unmarked.
            bandModeAutoRaised = full;
            if (full)
                bandModeCombo.setSelectedId (3, juce::sendNotificationSync);
        }
        else
        {
            if (bandModeAutoRaised)
                bandModeCombo.setSelectedId (1, juce::sendNotificationSync);
            bandModeAutoRaised = false;
        }
    }
    refreshSegmentedSelectors();
    pushVisualizerParameterSnapshot();
}

// Begin opens one shared displayEdit and holds the parameter's gesture, later calls write into it,
// and End writes its last value before letting go. When several parameters are held, the edit
// stays open until the last is released. An id without a parameter in this lane is ignored.
void ZuzorudivDynamicsPanel::setParameterFromVisualizer (const juce::String& globalId, float value,
                                                         DynamicsVisualizer::DragPhase phase)
{
    juce::RangedAudioParameter* parameter = nullptr;
    for (int i = 0; i < numParams; ++i)
        if (globalId == kParams[i].globalId)
            parameter = parameters[(size_t)i];
    if (parameter == nullptr)
        return;
    if (phase == DynamicsVisualizer::DragPhase::Begin)
    {
        if (!displayEdit)
            displayEdit.emplace (valueTreeState, "Dynamics Display Drag");
        displayEdit->holdGesture (parameter);
    }
    // With no edit open, the value is written through a temporary one that lasts for a single
    // statement.
    if (displayEdit)
        displayEdit->setValue (parameter, value);
    else
        orlune::ui::SoundEdit (valueTreeState, "Dynamics Display Drag").setValue (parameter, value);
    // An End for a parameter that was not held still writes its value above but leaves the other
    // gestures alone.
    if (phase == DynamicsVisualizer::DragPhase::End && displayEdit && displayEdit->holdsGesture (parameter))
    {
        displayEdit->releaseGesture (parameter);
        if (!displayEdit->holdsAnyGesture())
            displayEdit.reset();
    }
}

// Runs from the constructor, the button's click and the timer, so it compares the text before
// setting it; JUCE likewise skips a colour that has not changed. The accent follows the mode, so
// the colours can change although the button did not.
void ZuzorudivDynamicsPanel::refreshSystemChipTexts()
{
    const bool on = autoMakeupButton.getToggleState();
    const char* text = expandedView ? (on ? "AUTO MAKEUP" : "MANUAL MAKEUP") : (on ? "AUTO" : "MAN");
    if (autoMakeupButton.getButtonText() != text)
        autoMakeupButton.setButtonText (text);

    const auto accent = modeAccentFor (readChoice (modeParam));
    const auto& m = getActiveThemeMaterials();
    if (m.shell.tone == 1)
    {
        autoMakeupButton.setColour (juce::TextButton::buttonColourId,
                                    on ? accent.withAlpha ((juce::uint8)0x26)
                                       : m.shell.background.withAlpha ((juce::uint8)0xeb));
        autoMakeupButton.setColour (juce::TextButton::buttonOnColourId, accent.withAlpha ((juce::uint8)0x38));
        autoMakeupButton.setColour (juce::TextButton::textColourOffId,
                                    on ? accent.darker (0.12f).withAlpha (1.0f)
                                       : m.control.valueText.withAlpha ((juce::uint8)0xc2));
        autoMakeupButton.setColour (juce::TextButton::textColourOnId, accent.darker (0.08f).withAlpha (1.0f));
    }
    else
    {
        autoMakeupButton.setColour (juce::TextButton::buttonColourId,
                                    on ? accent.withAlpha ((juce::uint8)0x29) : juce::Colour (0xff191c21));
        autoMakeupButton.setColour (juce::TextButton::buttonOnColourId, accent.withAlpha ((juce::uint8)0x47));
        autoMakeupButton.setColour (juce::TextButton::textColourOffId, juce::Colour (on ? 0xffc8e8f8 : 0x9ec8e8f8));
        autoMakeupButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffc8e8f8));
    }
}

void ZuzorudivDynamicsPanel::refreshSegmentedSelectors()
{
    // compact has to be the opposite of expandedView, so equality means the strip is out of date.
    for (auto* selector : {&modeSelector, &detectorSelector, &bandModeSelector, &clipSelector, &qualitySelector})
        if (selector->compact == expandedView)
        {
            selector->compact = !expandedView;
            selector->repaint();
        }
    const int mode = readChoice (modeParam);
    const int bands = effectiveBandMode();
    setSelected (modeSelector, mode);

    // Up/Dn rules out FULL and Limit rules out the other two, the same limits that
    // effectiveBandMode applies, so the lit segment is never a disabled one. With Full stored in
    // Up/Dn, 3-BAND is lit and FULL is disabled.
    setItems (bandModeSelector,
              {{"FULL", 0, mode != kUpDownMode}, {"2-BAND", 1, mode != kLimitMode}, {"3-BAND", 2, mode != kLimitMode}});
    setTooltipIfChanged (bandModeSelector, mode == kUpDownMode  ? kBandTooltipUpDown
                                           : mode == kLimitMode ? kBandTooltipLimit
                                                                : kBandTooltip);
    setSelected (detectorSelector, readChoice (detectorParam));
    setSelected (bandModeSelector, bands);
    setSelected (clipSelector, readChoice (clipParam));

    setItems (qualitySelector, {{"ECO", 0, true}, {"HIGH", 1, true}, {"O/S", 2, bands == 0}});
    setTooltipIfChanged (qualitySelector, bands != 0 ? kQualityTooltipBands : kQualityTooltip);
    const int quality = readChoice (qualityParam);
    // A stored O/S shows as HIGH while the bands are split. The parameter keeps its 2, so O/S
    // lights again once the module is back to full band.
    setSelected (qualitySelector, quality == 2 && bands != 0 ? 1 : quality);
}

// Text comes from the parameters and not from the knobs, so it follows any source of change. Label
// ignores a text it already has, which keeps the repeated calls from the timer cheap.
void ZuzorudivDynamicsPanel::refreshKnobValueReadouts()
{
    const auto set = [] (juce::Label& label, const juce::String& text) { label.setText (text, juce::dontSendNotification); };
    set (thresholdReadout, decibelText (readParameter (thresholdParam)));
    set (amountReadout, percentOf (readParameter (amountParam)));
    set (mixReadout, percentOf (readParameter (mixParam)));
    set (driveReadout, decibelText (readParameter (driveParam)));
    set (ratioReadout, juce::String (std::round (readParameter (ratioParam) * 10.0f) / 10.0f, 1) + " : 1");
    set (attackReadout, timeText (readParameter (attackParam)));
    set (releaseReadout, timeText (readParameter (releaseParam)));
    set (outputReadout, decibelText (readParameter (outputParam)));
    set (kneeReadout, decibelText (readParameter (kneeParam)));
    set (sidechainHpfReadout, juce::String (juce::roundToInt (readParameter (scHpfParam))) + " Hz");
    set (ceilingReadout, decibelText (readParameter (ceilingParam)));
    set (makeupReadout, decibelText (readParameter (makeupParam)));
}

// Gathers the parameters into one struct for the display. The bands are those in effect, so Up/Dn
// with Full stored is drawn as 3-Band, in step with the strip.
void ZuzorudivDynamicsPanel::pushVisualizerParameterSnapshot()
{
    if (visualizer == nullptr)
        return;
    DynamicsVisualizer::ParameterSnapshot p;
    p.mode = readChoice (modeParam);
    p.bandMode = effectiveBandMode();
    p.clip = readChoice (clipParam);
    p.autoMakeup = readParameter (autoMakeupParam) >= 0.5f;
    p.multiband = p.bandMode != 0;
    p.thresholdDb = readParameter (thresholdParam);
    p.ratio = readParameter (ratioParam);
    p.amount = readParameter (amountParam);
    p.kneeDb = readParameter (kneeParam);
    p.ceilingDb = readParameter (ceilingParam);
    p.mix = readParameter (mixParam);
    p.upDownBalance = readParameter (balanceParam);
    p.lowCrossoverHz = readParameter (lowXoverParam);
    p.highCrossoverHz = readParameter (highXoverParam);
    p.lowTrimDb = readParameter (lowTrimParam);
    p.midTrimDb = readParameter (midTrimParam);
    p.highTrimDb = readParameter (highTrimParam);

    auto& v = *visualizer;
    // Taken before params is overwritten, because it describes the old state. Going from Full to
    // 3-Band with no multiband telemetry turns the result from false to true and clears
    // layoutValid. Telemetry counts on both sides, so while it reports multiband a parameter
    // change alone leaves the layout as it is.
    const bool wasMultiband = v.params.multiband || v.telemetry.multiband || v.params.bandMode > 0;
    v.params = p;
    if ((p.multiband || v.telemetry.multiband) != wasMultiband)
        v.layoutValid = false;
    v.repaint();
}

// A hidden or disabled panel does no work. Controls are refreshed from the parameters before the
// engine is looked up, so they stay current even when there is no engine or no matching module;
// the rest handles telemetry.
void ZuzorudivDynamicsPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this) || !isEnabled())
        return;
    refreshSystemChipTexts();
    refreshSegmentedSelectors();
    refreshKnobValueReadouts();
    if (visualizer != nullptr)
    {
        if (bypassButton.getToggleState() != visualizer->bypassed)
        {
            visualizer->bypassed = bypassButton.getToggleState();
            visualizer->repaint();
        }
        pushVisualizerParameterSnapshot();
    }

    auto* engine = processor.getZuzorudivEngine();
    if (engine == nullptr)
        return;
    const int wanted = juce::jlimit (0, 7, lane);
    ::Dynamics* module = nullptr;
    // Stops at the first entry of the right type and lane that really is a Dynamics. An entry that
    // fails the cast leaves module null, and the search goes on.
    for (int i = 0; i < engine->getMirrorCount() && module == nullptr; ++i)
    {
        const auto& entry = engine->getMirrorEntry (i);
        if (entry.type == "Dynamics" && entry.lane == wanted && entry.module != nullptr)
            module = dynamic_cast<::Dynamics*> (entry.module);
    }
    if (module == nullptr)
        return;
    DynamicsTelemetry record;
    // Makes one read a tick and copies the record inside the callback, so the slot is not used
    // after readOldest returns. When the read yields nothing, the method ends here and the meters
    // keep their last values.
    if (!module->getTelemetry().readOldest ([&record] (const DynamicsTelemetry& slot) { record = slot; }) ||
        visualizer == nullptr)
        return;

    auto& v = *visualizer;
    v.telemetry = record;
    v.hasTelemetry = true;
    v.lastTelemetryMs = (std::int64_t)v.clock();
    const float targets[4] = {record.inputPeakDb, record.outputPeakDb, record.maxGainReductionDb,
                              record.ceilingReductionDb};
    // Each factor is the share of the remaining distance covered in one tick, large for a rise and
    // small for a fall, so peaks stay visible. An input meter at -40 with a target of -20 moves by
    // 13 to -27; if the target then drops to -40, it falls by 1.3 to -28.3. A different timer
    // interval would change the meter speed.
    const float rising[4] = {0.65f, 0.65f, 0.85f, 0.9f}, falling[4] = {0.1f, 0.1f, 0.2f, 0.15f};
    for (size_t i = 0; i < 4; ++i)
    {
        float& value = v.smoothedMeters[i];
        value += (targets[i] - value) * (value < targets[i] ? rising[i] : falling[i]);
    }
    v.repaint();
}
} // namespace Zuzorudiv
