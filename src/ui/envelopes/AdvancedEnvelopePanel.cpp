// The envelope panel's construction: parameter sets, child controls, attachments of the full
// look and the actions the controls carry.

#include "ui/envelopes/AdvancedEnvelopePanel.h"

#include "core/MsegUtils.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/envelopes/EnvelopeViewLockButton.h"
#include "ui/envelopes/GraphicalEnvelopeDisplay.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/keyseal/OrluneKeysealDiscreteComboBox.h"
#include "ui/keyseal/OrluneKeysealDiscreteToggleButton.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/panels/ModulatableKnob.h"

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

// Modulation destinations of the seven DAHDSR knobs per envelope; the MSEG time and release
// knobs use 76 + index and 80 + index.
constexpr int kDahdsrDestinations[4][7] = {{84, 85, 86, 87, 88, 89, 90},
                                           {91, 92, 93, 94, 95, 96, 97},
                                           {98, 99, 100, 101, 102, 103, 104},
                                           {105, 106, 107, 108, 109, 110, 111}};

// Looks the destination up by row and column, for example envelope 2 and knob 3 (decay) give 101.
// An index outside the table gives 0 instead of reading past it.
int getDahdsrModDestinationForEnvelopeAndIndex (int envIndex, int knobIndex)
{
    return juce::isPositiveAndBelow (envIndex, 4) && juce::isPositiveAndBelow (knobIndex, 7)
               ? kDahdsrDestinations[envIndex][knobIndex]
               : 0;
}

// This table and the two below are indexed by envelope, 0 to 3, and have to keep the same order,
// or an edit would be stored or named under another envelope. None of them is bounds checked, so
// callers test the index first.
const char* const kMsegProperties[] = {"AMP_MSEG_JSON", "FILTER_MSEG_JSON", "MOD1_MSEG_JSON", "MOD2_MSEG_JSON"};
const char* const kUndoNames[] = {"Amp MSEG Edit", "Filter MSEG Edit", "Mod Env 1 MSEG Edit", "Mod Env 2 MSEG Edit"};
const char* const kTimeScaleIds[] = {"AMP_MSEG_TIME", "FILTER_MSEG_TIME", "MOD1_MSEG_TIME", "MOD2_MSEG_TIME"};

const juce::StringArray& rateItems()
{
    // Both looks fill their rate box from this one list. A ComboBoxAttachment maps the normalised
    // value onto the item positions, so the number and order of entries matter: with 16 items, 0.4
    // * 15 selects position 6, "1/4".
    static const juce::StringArray items{"4 Bars", "2 Bars", "1 Bar", "1/2",   "1/2D",  "1/2T",  "1/4",  "1/4D",
                                         "1/4T",   "1/8",    "1/8D",  "1/8T",  "1/16",  "1/16D", "1/16T", "1/32"};
    return items;
}

// Takes the ids by their position in ParameterIds and resolves the values behind them. Slot 11,
// the shared time scale id, is passed over: envelope 1 gets "FILTER_MSEG_TIME" from the table, and
// only an index outside 0 to 3 falls back to "MSEG_TIME_SCALE".
AdvancedEnvelopePanel::ParamSet makeParamSet (juce::AudioProcessorValueTreeState& apvts,
                                              const AdvancedEnvelopePanel::ParameterIds& ids, int envIndex)
{
    AdvancedEnvelopePanel::ParamSet set;
    for (size_t i = 0; i < 7; ++i)
        set.dahdsrIds.add (ids[i]);
    set.modeSwitchId = ids[7];
    set.playModeId = ids[8];
    set.loopEnableId = ids[9];
    set.rateSyncId = ids[10];
    set.timeScaleId = juce::isPositiveAndBelow (envIndex, 4) ? juce::String (kTimeScaleIds[envIndex])
                                                              : juce::String ("MSEG_TIME_SCALE");
    set.releaseTimeId = ids[12];

    // The pointers lead to the live atomics owned by the value tree state, so a reader sees each
    // new value without another lookup, but must not outlive that state and has to check for null.
    const auto value = [&apvts] (const juce::String& id) -> const std::atomic<float>*
    { return id.isEmpty() ? nullptr : apvts.getRawParameterValue (id); };
    for (size_t i = 0; i < set.dahdsr.size(); ++i)
        set.dahdsr[i] = value (ids[i]);
    set.modeSwitch = value (set.modeSwitchId);
    set.playMode = value (set.playModeId);
    set.timeScale = value (set.timeScaleId);
    set.releaseTime = value (set.releaseTimeId);
    set.playModeParameter = set.playModeId.isEmpty() ? nullptr : apvts.getParameter (set.playModeId);
    return set;
}

// Shows the slider even when no parameter has this id; it is then left without an attachment. The
// list owns the attachment and the attachment refers to the slider, so the list entry has to go
// before the slider does.
void addSlider (juce::AudioProcessorValueTreeState& apvts, PanelBase::SliderAttachments& list, juce::Slider& slider,
                juce::Component& parent, const juce::String& paramId)
{
    parent.addAndMakeVisible (slider);
    if (auto* knob = dynamic_cast<ModulatableKnob*> (&slider))
        knob->setReadoutTarget (paramId, {});
    if (apvts.getParameter (paramId) != nullptr)
        list.push_back (std::make_unique<SliderAttachment> (apvts, paramId, slider));
}

void addCombo (juce::AudioProcessorValueTreeState& apvts, PanelBase::ComboBoxAttachments& list, juce::ComboBox& combo,
               juce::Component& parent, const juce::String& paramId, const juce::StringArray& items)
{
    parent.addAndMakeVisible (combo);
    // The items go in before the attachment is made, because the attachment selects the current
    // value's item as it is constructed and finds it by the number of items. Ids start at 1 since
    // a ComboBox uses 0 for no selection.
    combo.addItemList (items, 1);
    if (apvts.getParameter (paramId) != nullptr)
        list.push_back (std::make_unique<ComboBoxAttachment> (apvts, paramId, combo));
}

void setupCaption (juce::Label& label, const juce::String& text, juce::Component& parent)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    parent.addAndMakeVisible (label);
}
} // namespace

const char* const AdvancedEnvelopePanel::defaultLfoShape =
    R"({"points":[{"t":0.0,"l":0.5,"c":0.0},{"t":0.5,"l":1.0,"c":0.0},{"t":1.0,"l":0.5,"c":0.0}],"segments":[1,1]})";

// A single envelope gives both pages the same index, and paramsB is copied from paramsA, so code
// that asks for either page gets valid ids. The copy relies on paramsA being declared before
// paramsB, as members are initialised in declaration order.
AdvancedEnvelopePanel::AdvancedEnvelopePanel (MirewhelpAudioProcessor& owner, MirewhelpAudioProcessorEditor& pluginEditor,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                              ButtonAttachments& buttons, const juce::String& title, int envIndex,
                                              DisplayMode mode, ParameterIds ids)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
    , editor (pluginEditor)
    , apvts (parameters)
    , displayMode (mode)
    , isPaired (false)
    , titleA (title)
    , envIndexA (envIndex)
    , envIndexB (envIndex)
    , paramsA (makeParamSet (parameters, ids, envIndex))
    , paramsB (paramsA)
{
    // The controls have to exist before a page can be shown in them, so setPage() comes second.
    commonInit();
    setPage (false);
}

// Resolves the parameters of both envelopes up front, so turning a page only has to choose between
// two finished sets. The first envelope is the one shown at the start.
AdvancedEnvelopePanel::AdvancedEnvelopePanel (MirewhelpAudioProcessor& owner, MirewhelpAudioProcessorEditor& pluginEditor,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                              ButtonAttachments& buttons, const juce::String& firstTitle,
                                              const juce::String& secondTitle, int firstEnvIndex, int secondEnvIndex,
                                              DisplayMode mode, ParameterIds firstIds, ParameterIds secondIds)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
    , editor (pluginEditor)
    , apvts (parameters)
    , displayMode (mode)
    , isPaired (true)
    , titleA (firstTitle)
    , titleB (secondTitle)
    , envIndexA (firstEnvIndex)
    , envIndexB (secondEnvIndex)
    , paramsA (makeParamSet (parameters, firstIds, firstEnvIndex))
    , paramsB (makeParamSet (parameters, secondIds, secondEnvIndex))
{
    commonInit();
    setPage (false);
}

AdvancedEnvelopePanel::~AdvancedEnvelopePanel()
{
    // Change messages, polls and ticks are cut off first, so none of them can reach a panel that
    // is half taken down.
    processor.removeChangeListener (this);
    stopPolling();
    stopTimer();
    // Attachments deregister from their controls when destroyed, so they go while the knobs and
    // boxes still exist. Those of the full look lie in the lists the caller handed in and are not
    // released here; the caller has to drop them before the panel goes.
    pageSliderAttachments.clear();
    pageComboAttachments.clear();
    pageButtonAttachments.clear();
}

// Pairs the captions, which both pages share, with the knobs of the set last given to
// pointKnobsAt(). The result is a snapshot: fetch it again after the knobs are pointed elsewhere,
// and not before they were first pointed, when the knobs are null.
std::array<AdvancedEnvelopePanel::DahdsrColumn, 7> AdvancedEnvelopePanel::dahdsrColumnControls() noexcept
{
    return {{{&dahdsrLabels[0], delayKnob},
             {&dahdsrLabels[1], attackKnob},
             {&dahdsrLabels[2], holdKnob},
             {&dahdsrLabels[3], decayKnob},
             {&dahdsrLabels[4], sustainKnob},
             {&dahdsrLabels[5], releaseKnob},
             {&curveLabel, curveKnob}}};
}

AdvancedEnvelopePanel::ParameterIds AdvancedEnvelopePanel::parameterIdsFor (const juce::String& prefix)
{
    const bool amplitude = prefix == "AMP";
    const auto id = [&prefix] (const char* name) { return prefix + "_" + name; };
    // Only the four classic stages lose the prefix for the amplitude envelope: "AMP" gives
    // "ATTACK" but "AMP_DELAY", while "FILTER" gives "FILTER_ATTACK" and "FILTER_DELAY".
    const auto stage = [&] (const char* name) { return amplitude ? juce::String (name) : id (name); };
    // makeParamSet() reads this list by position, so an entry added or moved here has to be
    // matched there and in kParameterCount.
    return {id ("DELAY"),
            stage ("ATTACK"),
            id ("HOLD"),
            stage ("DECAY"),
            stage ("SUSTAIN"),
            stage ("RELEASE"),
            id ("CURVE"),
            id ("MODE_SWITCH"),
            id ("MSEG_PLAY_MODE"),
            id ("MSEG_LOOP_ENABLE"),
            id ("MSEG_RATE_SYNC"),
            "MSEG_TIME_SCALE",
            id ("MSEG_RELEASE_TIME")};
}

// An unknown theme key falls back to the first registered theme, so the registry must never be
// empty. The result is a reference to the found entry, not a copy.
const ThemeDescriptor& AdvancedEnvelopePanel::currentTheme() const
{
    const auto* found = ThemeManager::findThemeByKey (editor.currentThemeKey());
    return found != nullptr ? *found : registry().front();
}

// Builds what both looks share, then lets the look in use parent and style it. The order counts:
// the display and knobs come first, the knob pointers are set next, and the look's own setup
// follows because it dereferences them; polling starts last, when a tick can find everything in
// place.
void AdvancedEnvelopePanel::commonInit()
{
    processor.addChangeListener (this);

    const auto& theme = currentTheme();
    display = std::make_unique<GraphicalEnvelopeDisplay>();
    display->materials = buildMaterialsForDescriptor (theme);
    addAndMakeVisible (*display);
    display->compactMode = displayMode == Compact;
    // The callback is looked up when the request comes, so the owner can set onOpenFullEditor
    // after construction, or leave it empty to ignore the request.
    display->onFullScreenRequested = [this]
    {
        if (onOpenFullEditor)
            onOpenFullEditor();
    };
    display->onShapeChanged = [this] (const juce::String& shape) { handleShapeEdit (shape); };

    viewLockButton = std::make_unique<EnvelopeViewLockButton>();
    // The button starts locked, set without notification and before the handler is attached, so
    // handleViewLockChange() does not run during construction.
    viewLockButton->setToggleState (true, juce::dontSendNotification);
    viewLockButton->setButtonText (EnvelopeViewLockButton::lockedText());
    // A JUCE button reports a state change on hover and press as well as on toggling, so the
    // handler has to cope with calls in which the lock did not change.
    viewLockButton->onStateChange = [this] { handleViewLockChange(); };
    addAndMakeVisible (*viewLockButton);

    // The two holders group the knobs and boxes of each mode, so a whole mode can be shown or
    // hidden through its parent.
    addAndMakeVisible (dahdsrControls);
    addAndMakeVisible (msegControls);

    buildControls (controlsA, envIndexA);
    // For a single envelope controlsB keeps only null pointers, so whatever walks both sets has to
    // test isPaired before it dereferences the second.
    if (isPaired)
        buildControls (controlsB, envIndexB);
    pointKnobsAt (showingSecondPage && isPaired ? controlsB : controlsA);

    // The boxes and the loop switch are only created here; the setup of each look decides which of
    // them get a parent, items and attachments.
    loopToggle = std::make_unique<OrluneKeysealDiscreteToggleButton>();
    playModeCombo = std::make_unique<juce::ComboBox>();
    rateSyncCombo = std::make_unique<OrluneKeysealDiscreteComboBox>();
    stepsCombo = std::make_unique<juce::ComboBox>();
    stepsCombo->onChange = [this]
    {
        // The item ids are the grid divisions themselves, so choosing "32" yields 32. An id of 0
        // means nothing is selected and is ignored, and an unchanged value saves a repaint.
        const int divisions = stepsCombo->getSelectedId();
        if (display != nullptr && divisions > 0 && divisions != display->syncGridDivisions)
        {
            display->syncGridDivisions = divisions;
            display->repaint();
        }
    };
    modSourceChip = std::make_unique<ModSourceComponent>();
    addAndMakeVisible (*modSourceChip);

    if (displayMode == Compact)
        initCompactControls();
    else
        initFullControls();

    if (displayMode == Compact)
    {
        addAndMakeVisible (labelsToggle);
        labelsToggle.setButtonText ("L");
        labelsToggle.setClickingTogglesState (true);
        labelsToggle.setToggleState (showControlLabels, juce::dontSendNotification);
        labelsToggle.setTooltip ("Show/Hide Control Labels");
        // The click has already flipped the toggle when this runs, so its state is the new choice;
        // laying out again then puts it into effect.
        labelsToggle.onClick = [this]
        {
            showControlLabels = labelsToggle.getToggleState();
            resized();
        };
    }

    // The first frame of the window the panel comes into ticks once, and the ticks go on
    // while something they follow moves.
    startPolling (timerIntervalMs, true);
}

// Each knob is bound to its modulation destination for good, which is why a paged panel builds two
// sets instead of rebinding one. Envelope 1 gets 91 to 97 for the stages and curve, 77 for the
// MSEG time and 81 for its release; an unknown index gets 0 throughout.
void AdvancedEnvelopePanel::buildControls (EnvelopeControlSet& set, int envIndex)
{
    const auto knob = [this, envIndex] (int destination)
    { return std::make_unique<ModulatableKnob> (editor, destination, -1, juce::String(), juce::String(), 0); };
    set.delay = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 0));
    set.attack = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 1));
    set.hold = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 2));
    set.decay = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 3));
    set.sustain = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 4));
    set.release = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 5));
    set.curve = knob (getDahdsrModDestinationForEnvelopeAndIndex (envIndex, 6));
    const bool known = juce::isPositiveAndBelow (envIndex, 4);
    set.msegTime = knob (known ? 76 + envIndex : 0);
    set.msegRelease = knob (known ? 80 + envIndex : 0);
}

// Aims the shared knob pointers at one set without taking ownership. It changes neither visibility
// nor attachments, and a set that was not built would leave all nine null.
void AdvancedEnvelopePanel::pointKnobsAt (EnvelopeControlSet& set)
{
    delayKnob = set.delay.get();
    attackKnob = set.attack.get();
    holdKnob = set.hold.get();
    decayKnob = set.decay.get();
    sustainKnob = set.sustain.get();
    releaseKnob = set.release.get();
    curveKnob = set.curve.get();
    msegTimeKnob = set.msegTime.get();
    msegReleaseKnob = set.msegRelease.get();
}

// Parents and captions the compact controls but attaches none of them to a parameter, since the
// attachments depend on the page shown. Knobs of both pages share the same two holders.
void AdvancedEnvelopePanel::initCompactControls()
{
    if (isPaired)
    {
        addAndMakeVisible (pageTitleLabel);
        pageTitleLabel.setJustificationType (juce::Justification::centredLeft);
        pageTitleLabel.setFont (juce::Font (14.0f, juce::Font::bold));
        const auto materials = buildMaterialsForDescriptor (currentTheme());
        // Only a shell of tone 1 uses the theme's own text colour; for other tones the title is a
        // fixed near-white.
        pageTitleLabel.setColour (juce::Label::textColourId,
                                  materials.shell.tone == 1 ? materials.shell.textPrimary : juce::Colours::whitesmoke);
        // The title lets the mouse through, so a double click on it reaches the panel behind.
        pageTitleLabel.setInterceptsMouseClicks (false, false);

        addAndMakeVisible (pageToggle);
        pageToggle.setClickingTogglesState (true);
        pageToggle.onClick = [this] { setPage (pageToggle.getToggleState()); };
    }

    dahdsrModeButton.setButtonText ("D");
    msegModeButton.setButtonText ("M");
    // A click must not flip these buttons by itself: how they look follows the mode in force, and
    // a click may not lead to a change of mode.
    for (auto* button : {&dahdsrModeButton, &msegModeButton})
    {
        addAndMakeVisible (*button);
        button->setClickingTogglesState (false);
    }

    for (auto* set : {&controlsA, &controlsB})
    {
        // Stops before the empty second set of a single envelope, whose null knobs would be
        // dereferenced below.
        if (set == &controlsB && !isPaired)
            break;
        for (auto* k : {set->delay.get(), set->attack.get(), set->hold.get(), set->decay.get(), set->sustain.get(),
                        set->release.get(), set->curve.get()})
            dahdsrControls.addAndMakeVisible (*k);
        msegControls.addAndMakeVisible (*set->msegTime);
        msegControls.addAndMakeVisible (*set->msegRelease);
    }

    static const char* const captions[] = {"Dly", "Atk", "Hld", "Dec", "Sus", "Rel"};
    // One row of captions serves both pages, as the stages stand in the same order in each set.
    for (size_t i = 0; i < dahdsrLabels.size(); ++i)
        setupCaption (dahdsrLabels[i], captions[i], dahdsrControls);
    setupCaption (curveLabel, "Crv", dahdsrControls);
    setupCaption (msegTimeLabel, "Time", msegControls);
    setupCaption (msegReleaseLabel, "Rel", msegControls);

    msegControls.addAndMakeVisible (*loopToggle);
    loopToggle->setColour (juce::ToggleButton::tickColourId, juce::Colours::white);
    loopToggle->setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::grey);

    msegControls.addAndMakeVisible (*playModeCombo);
    playModeCombo->setJustificationType (juce::Justification::centred);
    // The amplitude envelope has no choice of play mode, so its box is disabled and also lets
    // clicks fall through to its parent. The test uses envelope A, the page shown first.
    const bool choosable = envIndexA != 0;
    playModeCombo->setEnabled (choosable);
    playModeCombo->setInterceptsMouseClicks (choosable, choosable);

    msegControls.addAndMakeVisible (*rateSyncCombo);
    rateSyncCombo->setJustificationType (juce::Justification::centred);
    rateSyncCombo->addItemList (rateItems(), 1);
}

// Wires the controls straight to paramsA and the knobs pointed at by commonInit(), and adds the
// attachments to the lists passed to the constructor. It has to run once only, or each control
// would be attached twice.
void AdvancedEnvelopePanel::initFullControls()
{
    const auto& theme = currentTheme().theme;
    // Keeps a copy of the theme in the panel, independent of the registry entry it came from.
    themeOverride = theme;
    const auto c5 = theme[5];

    dahdsrModeButton.setButtonText ("DAHDSR");
    msegModeButton.setButtonText ("MSEG");
    for (auto* button : {&dahdsrModeButton, &msegModeButton})
    {
        addAndMakeVisible (*button);
        button->setClickingTogglesState (false);
    }

    viewLockButton->setColour (juce::ToggleButton::textColourId, c5);

    lfoLabel.setText ("LFO", juce::dontSendNotification);
    lfoLabel.setJustificationType (juce::Justification::centred);
    lfoLabel.setFont (juce::Font (12.0f, juce::Font::bold));
    lfoLabel.setBorderSize (juce::BorderSize<int> (0));
    lfoLabel.setColour (juce::Label::textColourId, c5);
    lfoLabel.setAlpha (0.6f);
    addAndMakeVisible (lfoLabel);

    shapesToggle.setButtonText ("Shapes");
    shapesToggle.setClickingTogglesState (true);
    shapesToggle.setToggleState (false, juce::dontSendNotification);
    shapesToggle.setColour (juce::ToggleButton::textColourId, c5);
    // The switch stores nothing else: its toggle state is the setting, and the new layout picks it
    // up.
    shapesToggle.onClick = [this] { resized(); };
    addAndMakeVisible (shapesToggle);

    // The position of a name is the index passed to handleShapeButton(), so this order has to
    // match the shape table there: "SAWUP" at 2 is RampUp and "S&H" at 5 is SampleHold.
    static const char* const shapeNames[] = {"SIN", "TRI", "SAWUP", "SAWDN", "SQR", "S&H", "S&G", "CHAOS"};
    for (size_t j = 0; j < shapeButtons.size(); ++j)
    {
        auto& button = shapeButtons[j];
        button.setButtonText (shapeNames[j]);
        button.setClickingTogglesState (false);
        button.onClick = [this, j] { handleShapeButton ((int)j); };
        // Added without being made visible, because the Shapes switch starts off.
        addChildComponent (button);
    }

    static const char* const captions[] = {"Delay", "Attack", "Hold", "Decay", "Sustain", "Release", "Curve"};
    // Columns, captions and dahdsrIds all run from delay to curve, so one index ties them
    // together: 4 is the sustain knob, "Sustain" and the sustain id.
    const auto columns = dahdsrColumnControls();
    for (int i = 0; i < 7; ++i)
    {
        auto& knob = *columns[(size_t)i].knob;
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addSlider (apvts, sliderAttachments, knob, dahdsrControls,
                   i < paramsA.dahdsrIds.size() ? paramsA.dahdsrIds[i] : juce::String());
        auto& caption = *columns[(size_t)i].caption;
        setupCaption (caption, captions[i], dahdsrControls);
        caption.setColour (juce::Label::textColourId, c5);
    }

    const auto mseg = [&] (ModulatableKnob& knob, const juce::String& id, juce::Label& caption, const char* text)
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        addSlider (apvts, sliderAttachments, knob, msegControls, id);
        setupCaption (caption, text, msegControls);
        caption.setColour (juce::Label::textColourId, c5);
    };
    mseg (*msegTimeKnob, paramsA.timeScaleId, msegTimeLabel, "Time");
    mseg (*msegReleaseKnob, paramsA.releaseTimeId, msegReleaseLabel, "Release");

    setupCaption (stepsLabel, "Steps", msegControls);
    stepsLabel.setColour (juce::Label::textColourId, c5);

    msegControls.addAndMakeVisible (*stepsCombo);
    stepsCombo->clear (juce::dontSendNotification);
    // Each id equals its number of divisions, which the onChange handler passes on as it is. The
    // first selection is silent, so that handler does not run during construction.
    stepsCombo->addItem ("8", 8);
    stepsCombo->addItem ("16", 16);
    stepsCombo->addItem ("32", 32);
    stepsCombo->setSelectedId (16, juce::dontSendNotification);

    loopToggle->setButtonText ("Loop");
    // The attachment writes the button's toggle state to the parameter on a click, so the click
    // itself has to flip it.
    loopToggle->setClickingTogglesState (true);
    msegControls.addAndMakeVisible (*loopToggle);

    // With three items the parameter's normalised 0, 0.5 and 1 select "Env", "LFO Retrig" and "LFO
    // Sync". The amplitude envelope's single item makes the box show "Env" whatever the value is.
    addCombo (apvts, comboBoxAttachments, *playModeCombo, msegControls, paramsA.playModeId,
              envIndexA == 0 ? juce::StringArray{"Env"} : juce::StringArray{"Env", "LFO Retrig", "LFO Sync"});
    addCombo (apvts, comboBoxAttachments, *rateSyncCombo, msegControls, paramsA.rateSyncId, rateItems());
    if (apvts.getParameter (paramsA.loopEnableId) != nullptr)
        buttonAttachments.push_back (std::make_unique<ButtonAttachment> (apvts, paramsA.loopEnableId, *loopToggle));

    // The key seal bridges of the loop switch and the rate box carry the same ids as their
    // attachments, so both routes lead to one parameter; change them together. The pointers are
    // not owned.
    loopToggle->bridge.processor = &processor;
    loopToggle->bridge.parameters = &apvts;
    loopToggle->bridge.parameterId = paramsA.loopEnableId;
    loopToggle->keysealEnabled = true;
    rateSyncCombo->parameters = &apvts;
    rateSyncCombo->parameterId = paramsA.rateSyncId;
    rateSyncCombo->bridge.processor = &processor;
    rateSyncCombo->bridge.parameters = &apvts;
    rateSyncCombo->bridge.parameterId = paramsA.rateSyncId;

    styleComboBoxes (theme);
}

// ---- Actions ----------------------------------------------------------------------------------

void AdvancedEnvelopePanel::handleShapeEdit (const juce::String& shape)
{
    // Takes an edited shape from the display, files it under the side being edited and writes both
    // sides to the sound state. An envelope outside 0 to 3 has no property to write, so its edit
    // is only reported to onMsegChanged.
    const int index = activeEnvIndex;
    if (!juce::isPositiveAndBelow (index, 4))
    {
        if (onMsegChanged)
            onMsegChanged (index, shape);
        return;
    }

    auto& state = envShapeStates[index];
    // Sync mode 1 means the display holds the LFO side; any other value means the envelope side.
    if (display->syncMode == 1)
    {
        state.lfoShape = shape;
        state.lfoShapeKnown = true;
        // A side that was never known starts as a copy of the edited one, so the packed text
        // always gets two shapes. After a first edit on the envelope side both are equal, and a
        // later LFO edit changes only the LFO shape.
        if (!state.envShapeKnown)
        {
            state.envShape = shape;
            state.envShapeKnown = true;
        }
    }
    else
    {
        state.envShape = shape;
        state.envShapeKnown = true;
        if (!state.lfoShapeKnown)
        {
            state.lfoShape = shape;
            state.lfoShapeKnown = true;
        }
    }

    const auto packed = ORLUNE::MsegUtils::pack (state.envShape, state.lfoShape);
    const juce::Identifier property (kMsegProperties[index]);
    // Text that is already stored is not written again, so an edit that ends where it began opens
    // no SoundEdit; the listener still hears of it.
    if (packed == apvts.state.getProperty (property).toString())
    {
        if (onMsegChanged)
            onMsegChanged (index, shape);
        return;
    }

    // Noted before the write, because tree listeners run inside setProperty(): whoever compares
    // the property with these fields then finds the panel's own text and does not take it for a
    // change from elsewhere.
    lastWrittenEnvIndex = index;
    lastWrittenMsegJson = packed;
    lastSyncedMsegJson = packed;
    // This object lives to the end of the function and so spans both the write and the callback.
    // The property is set with no UndoManager, so the tree records no undo step of its own.
    const orlune::ui::SoundEdit edit (processor.getValueTreeState(), kUndoNames[index]);
    apvts.state.setProperty (property, packed, nullptr);
    if (onMsegChanged)
        onMsegChanged (index, shape);
}

void AdvancedEnvelopePanel::handleViewLockChange()
{
    // The flag lets the panel move the toggle itself without that change being sent to the display
    // as if the user had made it.
    if (suppressViewLockCallback || viewLockButton == nullptr)
        return;
    const bool locked = viewLockButton->getToggleState();
    if (display != nullptr)
        display->setViewLock (locked);
    setViewLockShown (locked);
}

// Updates only the caption, not the toggle or the display's lock, and leaves a matching caption
// alone since this also runs on mere hover changes.
void AdvancedEnvelopePanel::setViewLockShown (bool locked)
{
    const auto text = locked ? EnvelopeViewLockButton::lockedText() : EnvelopeViewLockButton::unlockedText();
    if (viewLockButton->getButtonText() != text)
        viewLockButton->setButtonText (text);
}

void AdvancedEnvelopePanel::handleShapeButton (int index)
{
    if (display == nullptr)
        return;
    using Shape = GraphicalEnvelopeDisplay::ShapeType;
    static const Shape shapes[] = {Shape::Sine,   Shape::Triangle,   Shape::RampUp,      Shape::RampDown,
                                   Shape::Square, Shape::SampleHold, Shape::SampleGlide, Shape::Chaos};
    // Selects just the first and last points as the ends for the new shape. Ranges exclude their
    // end, so with five points {0, 1} and {4, 5} select points 0 and 4. Fewer than two points have
    // no span to fill, and nothing is inserted.
    if (display->points.size() >= 2 && juce::isPositiveAndBelow (index, 8))
    {
        display->selectedPoints.clear();
        display->selectedPoints.addRange ({0, 1});
        const int last = (int)display->points.size() - 1;
        display->selectedPoints.addRange ({last, last + 1});
        display->insertShape (shapes[index]);
    }
    // Runs even when no shape was inserted, so a click on any shape button leaves tool 0 active
    // with the normal cursor.
    if (display->activeTool != 0)
    {
        display->activeTool = 0;
        display->setMouseCursor (juce::MouseCursor::NormalCursor);
        display->repaint();
    }
}

// Offers a click on a mode button to the key seal, and returns true when it was taken there, false
// when the caller still has to handle it. The bridge is local, so each path ends or cancels what
// begin() started before returning.
bool AdvancedEnvelopePanel::routeModeClickToKeySeal (juce::Component& control, const juce::String& parameterId,
                                                     int index)
{
    OrluneKeysealDiscreteControlBridge bridge;
    bridge.processor = &processor;
    bridge.parameters = &apvts;
    bridge.parameterId = parameterId;

    const int result = bridge.begin (control, "Key Seal Envelope Mode");
    if (result == 0)
    {
        bridge.cancel();
        return false;
    }
    // A running gesture receives the clicked mode as a discrete index. If no adapter is found for
    // this control, or it refuses the index, the gesture is cancelled, but the click still counts
    // as taken.
    if (result == 1)
    {
        auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&processor, &control);
        if (adapter != nullptr && adapter->updateDiscreteIndex (parameterId, index))
            bridge.end();
        else
            bridge.cancel();
        return true;
    }
    // For any other result the gesture is closed without passing an index, and the click is taken
    // too.
    bridge.end();
    return true;
}
