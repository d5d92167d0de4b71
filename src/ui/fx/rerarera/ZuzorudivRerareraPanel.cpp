/*
 * Builds and drives one lane's RERARERA card: modulatable knobs, a Repeat knob, a sync switch, a
 * tooltip switch and the step monitor. Attachments carry sound values both ways between the
 * parameter tree and the controls, while the tooltip choice is a plain property of the same tree.
 * A timer polls while the card is on screen: it picks up a restored tooltip choice, forwards
 * telemetry to the monitor and refreshes the sync texts. The sync switch and the Rate value become
 * captions, tooltips and knob behaviour in updateSyncPresentation alone, which the constructor,
 * the layout, the tooltip switch and the timer all call. The static conversions serve both the
 * knob texts and the captions, so the two agree on a division.
 */
#include "ui/fx/rerarera/ZuzorudivRerareraPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "dsp/fx/Rerarera.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/fx/shared/CardKnobs.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
// The key holds no lane number, so panels working on the same tree share one tooltip choice. It is
// looked up by this text in stored state, so renaming it makes earlier choices read as off.
const juce::Identifier ZuzorudivRerareraPanel::tooltipsProperty ("ui.rerareraTooltipsEnabled");

namespace
{
const juce::Colour kAmber (0xffffd24a);
const juce::Colour kAmberHot (0xffffe684);
const juce::Colour kFrame (0xff1a1409);

// Divisions are numbered 0 to 15, the range syncDivisionLabelForIndex clamps to. divisionIndexFor
// scales by a literal 15.0, which has to change together with this count.
constexpr int kNumDivisions = 16;

// The Rate knob: in sync it reads as a musical division, and every value set by hand (drag,
// wheel, typed value, arrow keys, double-click) lands on one. Values that reach it from the
// parameter are shown as they are.
class RerareraRateKnob : public ModulatableKnob
{
public:
    using ModulatableKnob::ModulatableKnob;

    bool isSyncMode() const noexcept { return syncMode; }

    // Switches between free and division reading without touching the value. Call it after the
    // attachment exists, because the attachment sets the double-click value that is saved here.
    // The timer calls it on every tick, so an unchanged mode has to return early; otherwise the
    // saved free value would be overwritten by the snapped one.
    void setSyncMode (bool shouldSync)
    {
        if (shouldSync == syncMode)
            return;
        syncMode = shouldSync;
        if (syncMode)
        {
            // The unsnapped value is kept so that leaving sync restores it exactly. With 0.5, sync
            // uses 8/15, about 0.533, and free mode gets 0.5 back.
            freeDoubleClickValue = getDoubleClickReturnValue();
            setDoubleClickReturnValue (isDoubleClickReturnEnabled(),
                                       ZuzorudivRerareraPanel::snappedRate (freeDoubleClickValue));
        }
        else
            setDoubleClickReturnValue (isDoubleClickReturnEnabled(), freeDoubleClickValue);
        // The value has not changed, so the slider would not refresh its text by itself.
        updateText();
        repaint();
    }

    // The base class snaps first, then sync rounds its result to the nearest division, so the
    // outcome lies on the grid whatever the base does.
    double snapValue (double attemptedValue, DragMode mode) override
    {
        const double value = ModulatableKnob::snapValue (attemptedValue, mode);
        return syncMode ? ZuzorudivRerareraPanel::snappedRate (value) : value;
    }

    // In sync an unmodified arrow key moves one whole division. Other keys, arrows with a modifier
    // and free mode go to the base class.
    bool keyPressed (const juce::KeyPress& key) override
    {
        if (!syncMode || key.getModifiers().isAnyModifierKeyDown())
            return ModulatableKnob::keyPressed (key);
        int step = 0;
        if (key == juce::KeyPress::rightKey || key == juce::KeyPress::upKey)
            step = 1;
        else if (key == juce::KeyPress::leftKey || key == juce::KeyPress::downKey)
            step = -1;
        if (step == 0)
            return ModulatableKnob::keyPressed (key);
        // Stepping starts from the nearest division, so an off-grid value lands on the grid at
        // once: 0.5 counts as index 8, and the right arrow gives 9/15 = 0.6. At either end the
        // index stays put.
        const int index = juce::jlimit (0, kNumDivisions - 1, ZuzorudivRerareraPanel::divisionIndexFor (getValue()) + step);
        setValue ((double)index / (kNumDivisions - 1), juce::sendNotificationSync);
        // The key counts as handled even at the ends of the range, so it does not travel on to a
        // parent component.
        return true;
    }

    // Both readings come from the same helpers as the panel's captions and tooltips. setSyncMode
    // must refresh the text after changing syncMode, since this result depends on it.
    juce::String getTextFromValue (double value) override
    {
        return syncMode ? RerareraVisualizer::syncDivisionLabelForIndex (ZuzorudivRerareraPanel::divisionIndexFor (value))
                        : ZuzorudivRerareraPanel::freeRateText (value);
    }

private:
    bool syncMode = false;
    // Meaningful only while syncMode is true; written on entering sync and read on leaving it.
    double freeDoubleClickValue = 0.0;
};

// The Repeat knob: eight positions, read as cycles.
class RerareraRepeatKnob : public juce::Slider
{
public:
    // An override of the virtual method stays in force even though the slider attachment installs
    // its own text function on the slider.
    juce::String getTextFromValue (double value) override { return ZuzorudivRerareraPanel::repeatText (value); }
};

// The caption is the name in capitals; a null tooltip is set by the sync presentation.
constexpr CardKnobSpec kKnobRows[ZuzorudivRerareraPanel::numKnobs] = {
    {"RERARERA_RATE", "Rate", nullptr, 166},
    {"RERARERA_SLICE", "Slice", nullptr, 168, "Length of each captured fragment before repeat looping."},
    {"RERARERA_GATE", "Gate", nullptr, 169, "How much of each step stays open before the fragment is cut."},
    {"RERARERA_CHANCE", "Chance", nullptr, 170, "Probability that a step actually fires."},
    {"RERARERA_SWING", "Swing", nullptr, 167, "Pushes alternating synced steps later for groove and shuffle."},
    {"RERARERA_JITTER", "Jitter", nullptr, 171, "Randomly nudges the capture point around the step anchor."},
    {"RERARERA_REVERSE", "Reverse", nullptr, 172, "Probability that a triggered fragment plays backwards."},
    {"RERARERA_SPREAD", "Spread", nullptr, 173, "Stereo offset between left and right capture playback."},
    {"RERARERA_MIX", "Mix", nullptr, 174, "Dry and wet balance for the fractured signal."},
};
// Which knobs show JUCE's value popup in the Legacy readout mode, in the order of kKnobRows.
constexpr bool kKnobValuePopup[ZuzorudivRerareraPanel::numKnobs] = {true,  true,  false, false, false,
                                                                    false, false, false, true};

// These texts are constants because each is needed in more than one place: at construction and
// again whenever tooltips are refreshed.
constexpr const char* kTitleTooltip =
    "Rhythmic fragment repeater with step-locked capture, chance, reverse, and stereo spread.";
constexpr const char* kMonitorTooltip = "Live step, capture, and sync monitor for RERARERA. In sync mode the panel "
                                        "surfaces the current musical division and transport lock state.";
constexpr const char* kToggleTooltip = "Toggle contextual RERARERA tooltips.";

// Sets the common caption look, colour included, so a label with its own colour or font must set
// that after this call.
void styleMicroLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)0xC2));
    const juce::Font font ("Orbitron", 10.5f, juce::Font::plain);
    if (label.getFont() != font)
        label.setFont (font);
}

bool legacyReadouts()
{
    return OrluneReadouts::modeStorage() == OrluneReadouts::legacy;
}

// A knob over its caption in a grid cell; zero bounds for both when the cell has no room.
void placeCell (juce::Component* knob, juce::Label& label, int x, int w, int y, int h, bool hidden)
{
    // A missing knob leaves its caption where it was.
    if (knob == nullptr)
        return;
    // Five pixels of margin on each side use up 10, so 11 is the narrowest cell that leaves the
    // knob any width.
    if (hidden || w < 11)
    {
        knob->setBounds ({});
        label.setBounds ({});
        return;
    }
    // The caption takes its height first, up to 15 pixels, and the knob gets the remainder. A cell
    // 53 high gives a knob of 38; one of 15 or less leaves the knob no height.
    const int lh = juce::jmin (h, 15);
    knob->setBounds (x + 5, y, w - 10, h - lh);
    label.setBounds (x + 5, y + h - lh, w - 10, lh);
}

// Column widths over a grid: each of the first `count - 1` takes min(cell, what is left),
// the last takes the rest.
template <int count>
std::array<int, (size_t)count> gridColumns (int gridWidth)
{
    std::array<int, (size_t)count> widths{};
    // The floor of 1 hands out single pixels when the grid is narrower than its column count:
    // width 3 over five columns gives 1, 1, 1, 0, 0.
    const int cell = juce::jmax (gridWidth / count, 1);
    int left = gridWidth;
    for (int i = 0; i < count - 1; ++i)
    {
        widths[(size_t)i] = juce::jmin (cell, left);
        left -= widths[(size_t)i];
    }
    // The division remainder ends up here, so the widths add up to gridWidth exactly: 268 over
    // five columns gives 53 four times and then 56.
    widths[(size_t)(count - 1)] = left;
    return widths;
}

// The knobs are held as ModulatableKnob pointers, so the sync mode is reached through this cast.
// It gives null for a null pointer or another knob type.
RerareraRateKnob* asRateKnob (ModulatableKnob* knob)
{
    return dynamic_cast<RerareraRateKnob*> (knob);
}
} // namespace

// Maps the clamped 0 to 1 knob value exponentially over five octaves: 0 gives 0.5 Hz, 0.5 about
// 2.83 Hz and 1 gives 16 Hz. Equal knob travel is therefore an equal frequency ratio.
float ZuzorudivRerareraPanel::freeRateHz (double value)
{
    return 0.5f * std::pow (2.0f, 5.0f * juce::jlimit (0.0f, 1.0f, (float)value));
}

juce::String ZuzorudivRerareraPanel::freeRateText (double value)
{
    return juce::String (freeRateHz (value), 2) + " Hz";
}

// Rounds to the nearest of 16 positions, with halves going up: 0.5 gives 7.5 and so index 8. Input
// outside 0 to 1 is clamped first.
int ZuzorudivRerareraPanel::divisionIndexFor (double value)
{
    return juce::jlimit (0, kNumDivisions - 1, (int)std::round (15.0 * juce::jlimit (0.0, 1.0, value)));
}

// Returns the knob value at the centre of the nearest division, so snapping a second time changes
// nothing: 0.5 gives 8/15, which maps back to index 8.
double ZuzorudivRerareraPanel::snappedRate (double value)
{
    return (double)divisionIndexFor (value) / (kNumDivisions - 1);
}

// The stored position is one less than the cycle count: 0 reads "1 cycle", 2 reads "3 cycles" and
// 7 reads "8 cycles". Values beyond either end are held to 1 and 8.
juce::String ZuzorudivRerareraPanel::repeatText (double value)
{
    const int n = (int)std::round (value);
    const int count = n < 0 ? 1 : (n < 7 ? n + 1 : 8);
    return juce::String (count) + (n < 1 ? " cycle" : " cycles");
}

// Controls are built, styled and bound to their parameters first. The tooltip and sync passes come
// at the end because they read the switch states and write to the finished knobs. The lane handed
// to the base class selects the parameter IDs and later the module whose telemetry is read.
ZuzorudivRerareraPanel::ZuzorudivRerareraPanel (MirewhelpAudioProcessorEditor& owner,
                                                MirewhelpAudioProcessor& audioProcessor,
                                                juce::AudioProcessorValueTreeState& tree, int moduleLane,
                                                PanelBase::SliderAttachments&, PanelBase::ComboBoxAttachments&,
                                                PanelBase::ButtonAttachments&)
    : ZuzorudivFXModuleBase (owner, "Rerarera", "Rerarera", moduleLane)
    , processor (audioProcessor)
    , parameters (tree)
{
    tooltipsEnabled = (bool)parameters.state.getProperty (tooltipsProperty, false);
    titleLabel.setTooltip (tooltipsEnabled ? kTitleTooltip : "");

    monitor = std::make_unique<RerareraVisualizer>();
    addAndMakeVisible (*monitor);
    monitor->setViewMode (0);
    // Clicks over the monitor go through to the panel behind it.
    monitor->setInterceptsMouseClicks (false, false);

    styleMicroLabel (monitorTitle, "STEP MONITOR");
    monitorTitle.setColour (juce::Label::textColourId, kAmberHot.withAlpha ((juce::uint8)0xE6));
    monitorTitle.setTooltip (kMonitorTooltip);
    addAndMakeVisible (monitorTitle);

    // The separator holds bytes outside ASCII, so it has to be read as UTF-8 and not through the
    // plain string constructor.
    const auto separator = juce::String::fromUTF8 (" \xc2\xb7 ");
    for (int i = 0; i < numKnobs; ++i)
    {
        const auto& row = kKnobRows[i];
        const auto id = getResolvedParamID (row.parameterId);
        // Lanes count from 0 but are shown from 1, so lane 0 gives a name starting with "Rerarera
        // 1".
        const auto name = "Rerarera " + juce::String (lane + 1) + separator + row.name;
        // An attachment refers to its slider, so it has to go before the knob in the same slot is
        // replaced.
        knobAttachments[(size_t)i].reset();
        if (i == rateKnob)
            knobs[(size_t)i] = std::make_unique<RerareraRateKnob> (editor, row.destination, lane, id, name, 0);
        else
            knobs[(size_t)i] = std::make_unique<ModulatableKnob> (editor, row.destination, lane, id, name, 0);
        auto& knob = *knobs[(size_t)i];
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setLegacyValuePopup ({kKnobValuePopup[i], false, nullptr});
        addAndMakeVisible (knob);
        // Creating the attachment gives the knob the parameter's range, default and current value,
        // which is why the sync presentation has to wait until after this loop.
        knobAttachments[(size_t)i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, id, knob);
        styleMicroLabel (knobLabels[(size_t)i], juce::String (row.name).toUpperCase());
        addAndMakeVisible (knobLabels[(size_t)i]);
    }

    addAndMakeVisible (syncToggle);
    syncToggle.setButtonText ("SYNC");
    syncToggle.setClickingTogglesState (true);
    syncToggle.setColour (juce::ToggleButton::textColourId, kAmberHot.withAlpha ((juce::uint8)0xEB));
    // The attachment puts the parameter's current state on the switch straight away, so the first
    // updateSyncPresentation call already sees the right mode.
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        parameters, getResolvedParamID ("RERARERA_SYNC"), syncToggle);

    styleMicroLabel (clockLabel, "CLOCK");
    // This colour and font replace the ones styleMicroLabel has just set, so they must come after
    // it.
    clockLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha ((juce::uint8)0xA6));
    clockLabel.setFont (juce::Font ("Orbitron", 9.0f, juce::Font::plain));
    addAndMakeVisible (clockLabel);

    tooltipsToggle.setButtonText ("TT");
    tooltipsToggle.setClickingTogglesState (true);
    // No notification, so that showing the stored choice does not count as a click.
    tooltipsToggle.setToggleState (tooltipsEnabled, juce::dontSendNotification);
    tooltipsToggle.setColour (juce::ToggleButton::textColourId, kAmberHot.withAlpha ((juce::uint8)0xEB));
    tooltipsToggle.setTooltip (kToggleTooltip);
    tooltipsToggle.onClick = [this]
    {
        tooltipsEnabled = tooltipsToggle.getToggleState();
        // A view choice, not an edit of the sound: no undo step.
        parameters.state.setProperty (tooltipsProperty, tooltipsEnabled, nullptr);
        // Both calls are needed: applyTooltips covers the fixed texts, updateSyncPresentation
        // those that depend on sync or the rate.
        applyTooltips();
        updateSyncPresentation();
    };
    addAndMakeVisible (tooltipsToggle);

    auto repeat = std::make_unique<RerareraRepeatKnob>();
    repeat->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    repeat->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Positions 0 to 7 read as 1 to 8 cycles, so the double-click value of 2.0 means 3 cycles.
    repeat->setRange (0.0, 7.0, 1.0);
    repeat->setNumDecimalPlacesToDisplay (0);
    repeat->setDoubleClickReturnValue (true, 2.0, juce::ModifierKeys::altModifier);
    const bool repeatPopup = legacyReadouts();
    repeat->setPopupDisplayEnabled (repeatPopup, repeatPopup, nullptr, 2000);
    repeat->setMouseDragSensitivity (190);
    // Has to equal the number of positions in the range, 0 to 7.
    repeat->getProperties().set (CustomLookAndFeel::discreteStepsProperty, 8);
    repeat->getProperties().set (CustomLookAndFeel::quietDetentProperty, true);
    repeat->setColour (juce::Slider::rotarySliderFillColourId, kFrame.brighter (0.1f));
    repeat->setColour (juce::Slider::rotarySliderOutlineColourId, kAmber.withAlpha ((juce::uint8)0x38));
    repeat->setColour (juce::Slider::thumbColourId, kAmberHot.withAlpha ((juce::uint8)0xEB));
    addAndMakeVisible (*repeat);
    repeatAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, getResolvedParamID ("RERARERA_REPEAT"), *repeat);
    // The attachment sets the parameter's default as the double-click value: keep 3 cycles.
    repeat->setDoubleClickReturnValue (true, 2.0, juce::ModifierKeys::altModifier);
    // Only ownership moves; the slider keeps its address, so the attachment bound to it above
    // stays valid.
    repeatKnob = std::move (repeat);
    styleMicroLabel (repeatLabel, "REPEAT");
    addAndMakeVisible (repeatLabel);

    applyTooltips();
    updateSyncPresentation();
    startTimer (timerIntervalMs);
    updateControlVisibility();
}

ZuzorudivRerareraPanel::~ZuzorudivRerareraPanel()
{
    stopTimer();
    // Each attachment goes before the control it holds.
    repeatAttachment.reset();
    syncAttachment.reset();
    for (auto& attachment : knobAttachments)
        attachment.reset();
}

// Sets or clears the tooltips whose wording never changes. Rate, its caption, the clock label and
// the monitor title are left to updateSyncPresentation, so a change of tooltipsEnabled needs both
// methods.
void ZuzorudivRerareraPanel::applyTooltips()
{
    // An empty string takes a tooltip away, so switching off uses the same path as switching on.
    const auto tip = [this] (const char* text) { return juce::String (tooltipsEnabled ? text : ""); };
    titleLabel.setTooltip (tip (kTitleTooltip));
    for (int i = 0; i < numKnobs; ++i)
        if (kKnobRows[i].tooltip != nullptr)
        {
            if (knobs[(size_t)i] != nullptr)
                knobs[(size_t)i]->setTooltip (tip (kKnobRows[i].tooltip));
            knobLabels[(size_t)i].setTooltip (tip (kKnobRows[i].tooltip));
        }
    if (repeatKnob != nullptr)
        repeatKnob->setTooltip (tip ("How many times the captured fragment loops before the next step takes over. Drag "
                                     "for quick discrete changes; double-click resets to 3 cycles."));
    repeatLabel.setTooltip (tip ("How many cycles each captured fragment repeats before the next step takes over."));
    syncToggle.setTooltip (
        tip ("Enable host sync. In sync mode the Rate control switches from free Hertz to musical note divisions."));
    // Not passed through tip: the switch keeps its explanation while the other tooltips are off,
    // so the user can find the way back.
    tooltipsToggle.setTooltip (kToggleTooltip);
}

// Derives everything that depends on sync or the rate from the current control states, so it can
// be called at any time and repeated freely. The sync switch has no click handler here; a change
// made by hand or by the host shows on the next tick or layout.
void ZuzorudivRerareraPanel::updateSyncPresentation()
{
    const bool sync = syncToggle.getToggleState();
    auto* rate = knobs[rateKnob].get();
    // Without a Rate knob the captions fall back to the lowest position, index 0 or 0.50 Hz.
    const double value = rate != nullptr ? rate->getValue() : 0.0;
    const auto& division = RerareraVisualizer::syncDivisionLabelForIndex (divisionIndexFor (value));
    const auto hertz = freeRateText (value);
    // Entering sync changes how the knob reads and moves; its value stays where it is.
    if (auto* rateKnobObject = asRateKnob (rate))
        rateKnobObject->setSyncMode (sync);

    // Runs on every tick, so a label is only written when its text differs.
    const auto setText = [] (juce::Label& label, const juce::String& text)
    {
        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    };
    const auto tip = [this] (const juce::String& text) { return tooltipsEnabled ? text : juce::String(); };
    setText (knobLabels[rateKnob], sync ? "DIVISION" : "RATE");
    knobLabels[rateKnob].setTooltip (tip (sync ? "Musical division when RERARERA sync is enabled. The Rate control "
                                                 "snaps to host-synced note values."
                                               : "Free-running step speed in Hertz."));
    setText (clockLabel, sync ? "GRID " + division.toUpperCase() : juce::String ("FREE RATE"));
    clockLabel.setTooltip (tip (sync ? "Host-sync is enabled. RERARERA follows the DAW grid and the Rate control is "
                                       "displayed as a musical division."
                                     : "Free mode. RERARERA runs from its local Rate frequency rather than the DAW grid."));
    // The clock label is hidden in the compact view, so there the monitor title carries the
    // division or the word FREE instead.
    if (expandedView)
        setText (monitorTitle, "STEP / CAPTURE MONITOR");
    else
        setText (monitorTitle, sync ? "STEP MONITOR / " + division.toUpperCase() : juce::String ("STEP MONITOR / FREE"));
    monitorTitle.setTooltip (tip (kMonitorTooltip));
    // This text quotes the live rate, so it has to be rebuilt as the value moves and cannot be one
    // of the fixed tooltips.
    if (rate != nullptr)
        rate->setTooltip (tip (sync ? "Host-locked note division. Current division: " + division +
                                          ". Drag to step between musical values."
                                    : "Free cycle speed in Hertz. Current rate: " + hertz + "."));
}

// Rate, Slice and Mix stay in both views; the other knobs, sync, clock and Repeat show only when
// expanded. The knobs and the monitor are used without a null check, so the constructor calls this
// after building them.
void ZuzorudivRerareraPanel::updateControlVisibility()
{
    for (int i = 0; i < numKnobs; ++i)
    {
        const bool always = i == rateKnob || i == sliceKnob || i == mixKnob;
        knobs[(size_t)i]->setVisible (always || expandedView);
        knobLabels[(size_t)i].setVisible (always || expandedView);
    }
    monitorTitle.setVisible (true);
    tooltipsToggle.setVisible (true);
    monitor->setVisible (true);
    syncToggle.setVisible (expandedView);
    clockLabel.setVisible (expandedView);
    if (repeatKnob != nullptr)
        repeatKnob->setVisible (expandedView);
    repeatLabel.setVisible (expandedView);
}

// Places the controls for the current view inside the area below a header of up to 28 pixels.
// Sizes are cut down with jmin and jmax at each step, so a small card yields empty bounds and not
// negative ones.
void ZuzorudivRerareraPanel::layoutControls()
{
    const int W = getWidth(), H = getHeight();
    const int hdr = juce::jmin (H, 28);
    // With a width of 16 or less, or a height of 40 or less, no body is left and the controls keep
    // their earlier bounds.
    if (W - 16 <= 0 || H - hdr - 12 <= 0)
        return;

    monitor->setViewMode (expandedView ? 1 : 0);
    // The title follows the view and the sync state at once, not on the next tick.
    updateSyncPresentation();
    updateControlVisibility();

    // M is the height shared by the monitor block and the knob rows, N the width of the title row,
    // and R the edge from which the tooltip switch is placed leftwards.
    const int M = juce::jmax (H - hdr - 20, 0), N = juce::jmax (W - 28, 0), R = juce::jmax (W - 16, 12) + 3;
    if (expandedView)
    {
        const int topH = juce::jmin (M, juce::roundToInt (0.56 * M)), bottomH = M - topH;
        const int titleH = juce::jmin (topH, 22);
        const int ttW = juce::jmin (N, 28);
        tooltipsToggle.setBounds (R - ttW, hdr + 11, juce::jmax (ttW - 2, 0), juce::jmax (titleH - 2, 0));
        // Space is given out from the right: tooltip switch, then the clock and sync column, then
        // the title. At a width of 400, N is 372, the switch takes 28 and the column 112; the
        // title may use 168 of the 232 left.
        const int colW = juce::jmin (N - ttW, 112), rest = N - ttW - colW;
        monitorTitle.setBounds (14, hdr + 10, juce::jmin (rest, 168), titleH);
        const int clockH = juce::jmin (titleH, 11);
        clockLabel.setBounds (rest + 14, hdr + 10, colW, clockH);
        // Clock label and sync switch share the title's height: 11 for the label, a gap of 2 and 9
        // for the switch when titleH is 22.
        const int g = juce::jmin (titleH - clockH, 2);
        syncToggle.setBounds (rest + 16, hdr + 10 + clockH + g, juce::jmax (colW - 4, 0),
                              juce::jmax (titleH - clockH - g, 0));
        monitor->setBounds (16, hdr + titleH + 11, juce::jmax (W - 32, 0), juce::jmax (topH - titleH - 2, 0));

        const int U = juce::jmax (bottomH - 4, 0), half = U / 2;
        // The first row gets half the height, capped at 112, and the second takes what remains
        // after the gap. At a height of 300, bottomH is 111 and U 107, giving rows of 53 and 50 at
        // y 181 and 238, ending 12 pixels above the card's bottom.
        const int row1H = juce::jmin (half, 112), gap = juce::jmin (U - row1H, 4), row2H = U - row1H - gap;
        const int row1Y = hdr + topH + 12, row2Y = row1Y + row1H + gap;
        const auto widths = gridColumns<5> (juce::jmax (W - 32, 0));
        const int row1[] = {rateKnob, sliceKnob, gateKnob, chanceKnob, mixKnob};
        const int row2[] = {swingKnob, jitterKnob, reverseKnob, spreadKnob};
        int x = 16;
        // Both rows use the same column widths, so their knobs line up. Repeat is not in the knobs
        // array and fills the fifth column of the second row separately.
        for (int column = 0; column < 5; ++column)
        {
            const int w = widths[(size_t)column];
            placeCell (knobs[(size_t)row1[column]].get(), knobLabels[(size_t)row1[column]], x, w, row1Y, row1H,
                       bottomH <= 5);
            if (column < 4)
                placeCell (knobs[(size_t)row2[column]].get(), knobLabels[(size_t)row2[column]], x, w, row2Y, row2H,
                           row2H <= 0);
            else if (repeatKnob != nullptr)
                placeCell (repeatKnob.get(), repeatLabel, x, w, row2Y, row2H, row2H <= 0);
            x += w;
        }
        return;
    }

    // The compact view has a single knob row. At a height of 200, M is 152, so the monitor block
    // gets 88 and the row 62, starting at y 127.
    const int topH = juce::jmin (M, juce::roundToInt (0.58 * M)), bottomH = M - topH;
    const int titleH = juce::jmin (topH, 18);
    const int ttW = juce::jmin (N, 26);
    tooltipsToggle.setBounds (R - ttW, hdr + 11, juce::jmax (ttW - 2, 0), juce::jmax (titleH - 2, 0));
    monitorTitle.setBounds (14, hdr + 10, juce::jmin (N - ttW, 134), titleH);
    monitor->setBounds (16, hdr + titleH + 11, juce::jmax (W - 32, 0), juce::jmax (topH - titleH - 2, 0));
    // Sync, clock and Repeat get empty bounds here, while the other expanded-only knobs keep their
    // last bounds and are merely invisible.
    syncToggle.setBounds ({});
    clockLabel.setBounds ({});
    if (repeatKnob != nullptr)
        repeatKnob->setBounds ({});
    repeatLabel.setBounds ({});

    const int rowH = juce::jmax (bottomH - 2, 0), rowY = hdr + topH + 11;
    const auto widths = gridColumns<3> (juce::jmax (W - 34, 0));
    const int cells[] = {rateKnob, sliceKnob, mixKnob};
    int x = 17;
    for (int column = 0; column < 3; ++column)
    {
        placeCell (knobs[(size_t)cells[column]].get(), knobLabels[(size_t)cells[column]], x, widths[(size_t)column], rowY,
                   rowH, bottomH <= 2);
        x += widths[(size_t)column];
    }
}

// The order matters: the tooltip choice is settled first, so that the updateSyncPresentation call
// further down already uses it for the texts applyTooltips leaves out.
void ZuzorudivRerareraPanel::timerCallback()
{
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    // The sound state may have been restored since the last tick.
    const bool stored = (bool)parameters.state.getProperty (tooltipsProperty, false);
    if (stored != tooltipsEnabled)
    {
        tooltipsEnabled = stored;
        // No notification, so the click handler does not write the value just read back into the
        // state.
        tooltipsToggle.setToggleState (stored, juce::dontSendNotification);
        applyTooltips();
    }

    // If the lane has no such module, the monitor keeps its last record, while the sync texts and
    // bypass state are still refreshed.
    if (auto* module = findLaneModule<::Rerarera> (processor.getZuzorudivEngine(), lane))
    {
        auto& target = *monitor;
        module->getTelemetrySnapshots().readOldest ([&target] (const RerareraVisualizer::Telemetry& record)
                                                    { target.setTelemetry (record); });
    }
    updateSyncPresentation();
    monitor->setBypassed (bypassButton.getToggleState());
}

void ZuzorudivRerareraPanel::paint (juce::Graphics& g)
{
    ZuzorudivFXModuleBase::paint (g);
    const int W = getWidth(), H = getHeight();
    const int hdr = juce::jmin (H, 28);
    const auto body = juce::Rectangle<float> (8.0f, (float)(hdr + 6), (float)juce::jmax (W - 16, 0),
                                              (float)juce::jmax (H - hdr - 12, 0))
                          .expanded (1.5f, 1.0f);
    // The light theme draws its own body, so none of the dark layers below may follow it.
    if (getActiveThemeMaterials().shell.tone == 1)
    {
        paintLightModuleBodyShell (g, body, juce::Colour (0xffffc52a), expandedView);
        return;
    }

    g.setGradientFill (juce::ColourGradient (kFrame, body.getX(), body.getY(), juce::Colour (0xff080809), body.getRight(),
                                             body.getBottom(), false));
    g.fillRoundedRectangle (body, 8.0f);
    // A faint white sheen over the upper 58 or 62 percent of the body; it reaches zero alpha
    // exactly at its lower edge, so no seam shows.
    const float l = (expandedView ? 0.58f : 0.62f) * body.getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x0affffff), body.getCentreX(), body.getY(),
                                             juce::Colour (0x00ffffff), body.getCentreX(), body.getY() + l, false));
    g.fillRoundedRectangle (body.withHeight (l), 7.0f);

    const float t = (float)juce::jmax (W - 20, 0);
    // The gradient is radial with its centre at the line's left end: clear there, full tint
    // halfway along, and unchanged from there to the right end.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00ffffff), 10.0f, 30.0f, juce::Colour (0x33ffc52a),
                                             10.0f + t * 0.5f, 30.0f, true));
    g.fillRect (juce::Rectangle<float> (10.0f, 30.0f, t, 1.0f));

    // The glow strip is up to 14 pixels high and ends 14 above the card's bottom: at a height of
    // 300 it runs from y 272 to 286. On a low card ih shrinks and takes the strip with it.
    const int ih = juce::jmax (H - hdr - 28, 0), bh = juce::jmin (ih, 14), bw = juce::jmax (W - 32, 0);
    const float barY = (float)(hdr + 14 + ih - bh);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x004f3103), 16.0f, barY, juce::Colour (0x14ffc52a),
                                             16.0f + (float)bw * 0.5f, barY + (float)bh, false));
    g.fillRect (juce::Rectangle<float> (16.0f, barY, (float)bw, (float)bh));

    g.setColour (juce::Colour (0x0affffff));
    g.drawRoundedRectangle ({1.0f, 1.0f, (float)juce::jmax (W - 2, 0), (float)juce::jmax (H - 2, 0)}, 8.0f, 1.0f);
}
} // namespace Zuzorudiv
