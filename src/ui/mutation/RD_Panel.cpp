/*
 * Runs a page of two oscillator lanes, each with a visualizer above its buttons, mode box and
 * knobs. Attachments tie the mode box and knobs to the processor's parameters, while a timer pulls
 * waveforms and telemetry from the processor and passes them to the visualizers as long as the
 * page is on screen. Changes made elsewhere arrive through tree and parameter listeners, which
 * move to the message thread before they touch a control. Both lanes use one shared look-and-feel,
 * and the destructor has to undo each listener and look-and-feel link made during construction.
 */
#include "ui/mutation/RD_Panel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/mutation/RDLocalPalette.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"

namespace
{
// Index 0 belongs to OSC 1 and index 1 to OSC 2. The constructor and the destructor both walk this
// array, so the listeners added and removed stay matched; parameterChanged compares against the
// two entries one by one.
constexpr const char* fluxParameterIds[] = {"OSC1_DNAFLUX_ENABLE", "OSC2_DNAFLUX_ENABLE"};
// These are properties of the state tree, not parameters, so their changes arrive in
// valueTreePropertyChanged. The order matters there: entry 0 selects lane1, and the other one
// lane2.
const juce::Identifier autoMutateIds[] = {"OSC1_AUTO_MUTATE_ENABLED", "OSC2_AUTO_MUTATE_ENABLED"};

// Takes the oscillator number counted from 1, unlike the lane index, which starts at 0: oscId (2,
// "_FINE") gives "OSC2_FINE".
juce::String oscId (int osc, const char* suffix)
{
    return "OSC" + juce::String (osc) + suffix;
}

void setTextIfDifferent (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

void styleLabel (juce::Label& label, const juce::String& text, juce::Colour colour, const juce::Font& font)
{
    setTextIfDifferent (label, text);
    label.setJustificationType (juce::Justification::centred);
    // Clicks on a caption fall through to whatever lies beneath it.
    label.setInterceptsMouseClicks (false, false);
    label.setColour (juce::Label::textColourId, colour);
    if (label.getFont() != font)
        label.setFont (font);
}

void styleSmallLabel (juce::Label& label, const juce::String& text)
{
    styleLabel (label, text, juce::Colour (0xff919ba6u), juce::Font (10.0f, juce::Font::plain));
}

void styleSecondaryLabel (juce::Label& label, const juce::String& text)
{
    styleLabel (label, text, juce::Colour (0xff8a949fu), juce::Font (9.5f, juce::Font::plain));
}

// The captions of the three secondary knobs for one mutation mode. The texts are filled in even
// when `shown` is false, so a caller can style the labels without a check.
struct SecondaryCaptions
{
    const char* texts[3];
    bool shown;
};

// Expects the combo's item index counted from 0, not its item id: index 3 is the fourth mode.
// Modes 0 to 2, and the -1 of an empty selection, fall to the default and hide the knobs. The
// three knobs keep the same parameters in each mode; just their captions change. Reordering the
// modes means renumbering these cases.
SecondaryCaptions secondaryCaptionsFor (int itemIndex)
{
    switch (itemIndex)
    {
        case 3: return {{"DENS", "DECAY", "GAIN"}, true};
        case 4: return {{"SHIFT", "HYBRID", "STIFF"}, true};
        case 5: return {{"DRIVE", "STABL", "RATE"}, true};
        case 6: return {{"DENS", "TILT", "FOCUS"}, true};
        case 7: return {{"CLUST", "SPREAD", "BRITE"}, true};
        default: return {{"DENS", "DECAY", "GAIN"}, false};
    }
}
} // namespace

// Builds in order of dependence: visualizers, then the adapters that point at them, then the lanes
// and their click handlers. Listeners and the timer are started near the end, so that no callback
// meets a page that is still half built.
RD_Panel::RD_Panel (MirewhelpAudioProcessor& owner)
    : processor (owner)
{
    deferredCall = [this] (int delayMs, std::function<void()> call) { delayedCalls.callAfterDelay (delayMs, std::move (call)); };
    auto& parameters = processor.getValueTreeState();
    // One channel of 2048 samples per lane, sized once here and handed to the processor to fill on
    // each visible timer tick.
    for (auto& waveform : laneWaveforms)
        waveform.setSize (1, 2048);

    for (auto& visualizer : visualizers)
    {
        visualizer = std::make_unique<PrismOrreryHybrid>();
        addAndMakeVisible (*visualizer);
    }
    // Arrays on this page count lanes from 0, while the processor side counts oscillators from 1,
    // hence the i + 1.
    for (int i = 0; i < 2; ++i)
        visualizerHosts[(size_t)i] = std::make_unique<OscVisualizerHost> (i + 1, parameters);

    atlasAdapters[0] = std::make_unique<orlune::ui::WavetableAtlasOscillatorAdapter> (
        processor, parameters, 1, "OSC1_WT_POSITION", ParamIDs::OSC1_ENGINE_TYPE, ParamIDs::OSC1_FORGE_MODE);
    atlasAdapters[1] = std::make_unique<orlune::ui::WavetableAtlasOscillatorAdapter> (
        processor, parameters, 2, "OSC2_WT_POSITION", ParamIDs::OSC2_ENGINE_TYPE, ParamIDs::OSC2_FORGE_MODE);
    for (size_t i = 0; i < atlasAdapters.size(); ++i)
    {
        // The adapter gets a bare pointer while the page keeps ownership, so replacing a
        // visualizer later means attaching the new one as well.
        atlasAdapters[i]->attachPrismHost (visualizers[i].get());
        atlasAdapters[i]->setDisplayContext (1);
        visualizers[i]->setDisplayContext (1);
        // An Alt+click reported by the visualizer leads to the same toggle as an Alt+click on the
        // ATLAS button. The lane index is captured by value because the loop variable is gone when
        // the click comes.
        visualizers[i]->setWavetableAtlasAltClickHandler ([this, i] { toggleIsometricCamera ((int)i); });
    }

    configureLane (lane1, 1, "OSC 1  //  MUTATE");
    configureLane (lane2, 2, "OSC 2  //  MUTATE");

    for (int i = 0; i < 2; ++i)
    {
        auto& controls = lane (i);
        const int osc = i + 1;
        // A click changes the stored view and the button colours. The visualizer itself follows on
        // the next visible timer tick, which reads laneViewMode.
        controls.orreryButton.onClick = [this, i]
        {
            laneViewMode[(size_t)i] = kOrreryView;
            updateModeButtonStates();
        };
        controls.atlasButton.onClick = [this, i]
        {
            // With Alt held, the click flips the camera and returns early. Nothing is lost by
            // that, since toggleIsometricCamera selects the Atlas view and refreshes the buttons
            // itself.
            if (juce::ModifierKeys::currentModifiers.isAltDown())
            {
                toggleIsometricCamera (i);
                return;
            }
            laneViewMode[(size_t)i] = kAtlasView;
            updateModeButtonStates();
        };
        controls.mutateButton.onClick = [this, osc] { onMutateClicked (osc); };
        controls.zozButton.onClick = [this, osc] { onZozClicked (osc); };
        controls.autoButton.onClick = [this, osc] { onAutoClicked (osc); };
    }

    parameters.state.addListener (this);
    for (const auto* id : fluxParameterIds)
        parameters.addParameterListener (id, this);

    // The listeners report changes from now on, not the state as it already stands, so the buttons
    // are brought up to date once by hand.
    updateModeButtonStates();
    updateZOZFluxButtonVisuals (lane1);
    updateZOZFluxButtonVisuals (lane2);
    updateAutoMutateButtonVisuals (lane1);
    updateAutoMutateButtonVisuals (lane2);
    refreshVisualizerThemeMaterials();
    // 33 milliseconds is about 30 ticks a second.
    startTimer (33);
}

// Takes the page apart from the outside in: first the sources of callbacks, then the update that
// may already be queued, then the links to the shared look-and-feel.
RD_Panel::~RD_Panel()
{
    auto& parameters = processor.getValueTreeState();
    for (const auto* id : fluxParameterIds)
        parameters.removeParameterListener (id, this);
    parameters.state.removeListener (this);
    // Has to follow the removal of the parameter listeners; the other way round, a change arriving
    // in between could queue a fresh update.
    cancelPendingUpdate();

    // JUCE requires that no component still points at a look-and-feel when that object is
    // destroyed. The list mirrors the setLookAndFeel calls in configureLane: a control that is
    // given the look there has to be added here too.
    for (auto* controls : {&lane1, &lane2})
    {
        for (juce::Component* c :
             {(juce::Component*)&controls->orreryButton, (juce::Component*)&controls->atlasButton,
              (juce::Component*)&controls->mutateButton, (juce::Component*)&controls->zozButton,
              (juce::Component*)&controls->autoButton, (juce::Component*)&controls->modeBox,
              (juce::Component*)&controls->amountSlider, (juce::Component*)&controls->waveSlider,
              (juce::Component*)&controls->semitoneSlider, (juce::Component*)&controls->fineSlider,
              (juce::Component*)&controls->densitySlider, (juce::Component*)&controls->decaySlider,
              (juce::Component*)&controls->gainSlider, (juce::Component*)&controls->algoLabel,
              (juce::Component*)&controls->amountLabel, (juce::Component*)&controls->waveLabel,
              (juce::Component*)&controls->semiLabel, (juce::Component*)&controls->fineLabel,
              (juce::Component*)&controls->titleLabel, (juce::Component*)&controls->secondaryTitleLabel,
              (juce::Component*)&controls->secondaryLabel1, (juce::Component*)&controls->secondaryLabel2,
              (juce::Component*)&controls->secondaryLabel3})
            c->setLookAndFeel (nullptr);
    }
    for (auto& waveform : laneWaveforms)
        waveform.setSize (0, 0);
}

// Sets up one lane, with `osc` counted from 1. The mode box callback keeps a reference to
// `controls`, so the argument must live as long as the page, as the members lane1 and lane2 do.
// Within the method, controls are filled before they are attached, and attached before their
// callbacks are set.
void RD_Panel::configureLane (LaneControls& controls, int osc, const juce::String& titleText)
{
    auto& parameters = processor.getValueTreeState();
    auto* look = &gLookAndFeel.get();

    // Opening colours, in place before a theme has been looked up. The constructor's
    // updateModeButtonStates call replaces them on the two view buttons.
    struct InitialColours
    {
        juce::TextButton* button;
        juce::uint32 fill, text;
    };
    for (const auto& entry : {InitialColours{&controls.orreryButton, 0xff0b0f14u, 0xff8c96a0u},
                              InitialColours{&controls.atlasButton, 0xff0b0f14u, 0xff8c96a0u},
                              InitialColours{&controls.mutateButton, 0xff161009u, 0xffde7a00u},
                              InitialColours{&controls.zozButton, 0xff0b0f14u, 0xff96a0abu},
                              InitialColours{&controls.autoButton, 0xff0b0f14u, 0xff96a0abu}})
    {
        // Turned off for all five here and back on below for ZOZ and AUTO. The two view buttons
        // show their selection through colours that updateModeButtonStates sets, not through a
        // toggle state.
        entry.button->setClickingTogglesState (false);
        entry.button->setLookAndFeel (look);
        entry.button->setColour (juce::TextButton::buttonColourId, juce::Colour (entry.fill));
        entry.button->setColour (juce::TextButton::textColourOffId, juce::Colour (entry.text));
    }
    if (controls.zozButton.getButtonText() != "ZOZ")
        controls.zozButton.setButtonText ("ZOZ");
    controls.zozButton.setClickingTogglesState (true);
    if (controls.autoButton.getButtonText() != "AUTO")
        controls.autoButton.setButtonText ("AUTO");
    controls.autoButton.setClickingTogglesState (true);
    controls.mutateButton.setTooltip ("Apply the exact PrismCore mutate trigger to this oscillator");
    controls.zozButton.setTooltip ("Toggle ZOZFlux live mutation mode for this oscillator. Offline MUTATE and AUTO "
                                   "are dormant while ZOZ is active.");
    controls.autoButton.setTooltip (
        "Auto re-applies the current mutation when controls change. Mutate creates a new variation.");
    controls.atlasButton.setTooltip ("Click for ATLAS. Alt+click toggles isometric camera.");

    controls.modeBox.setLookAndFeel (look);
    addAndMakeVisible (controls.modeBox);
    for (auto* button : {&controls.orreryButton, &controls.atlasButton, &controls.mutateButton, &controls.zozButton,
                         &controls.autoButton})
        addAndMakeVisible (*button);

    // The semitone slider is of a derived type, so it needs the cast for the list to have a single
    // element type.
    for (auto* slider : {&controls.amountSlider, &controls.waveSlider, (juce::Slider*)&controls.semitoneSlider,
                         &controls.fineSlider, &controls.densitySlider, &controls.decaySlider, &controls.gainSlider})
    {
        slider->setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider->setLookAndFeel (look);
        // The sweep runs from 212.4 to 507.6 degrees, 295.2 in all and symmetrical about the top,
        // leaving a gap at the bottom. The final true stops a drag at the ends, so that a knob
        // cannot jump from its maximum to its minimum.
        slider->setRotaryParameters (juce::MathConstants<float>::pi * 1.18f, juce::MathConstants<float>::pi * 2.82f,
                                     true);
        addAndMakeVisible (*slider);
    }

    styleSmallLabel (controls.algoLabel, "ALGO");
    styleSmallLabel (controls.amountLabel, "AMOUNT");
    styleSmallLabel (controls.waveLabel, "WAVE");
    styleSmallLabel (controls.semiLabel, "SEMI");
    styleSmallLabel (controls.fineLabel, "FINE");
    // RDOrluneLookAndFeel::getLabelFont looks for this name, and for "SecondaryTitle" below, to
    // choose the font. Renaming either label changes how it is drawn.
    controls.titleLabel.setName ("LaneTitle");
    controls.titleLabel.setText (titleText, juce::dontSendNotification);
    controls.titleLabel.setInterceptsMouseClicks (false, false);
    controls.titleLabel.setJustificationType (juce::Justification::centredLeft);
    controls.titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffe0e6eeu));
    controls.titleLabel.setFont (juce::Font (15.0f, juce::Font::bold));
    controls.secondaryTitleLabel.setName ("SecondaryTitle");
    controls.secondaryTitleLabel.setText ("SECONDARY", juce::dontSendNotification);
    controls.secondaryTitleLabel.setInterceptsMouseClicks (false, false);
    controls.secondaryTitleLabel.setJustificationType (juce::Justification::centredLeft);
    controls.secondaryTitleLabel.setColour (juce::Label::textColourId, juce::Colour (0xff8a949fu));
    controls.secondaryTitleLabel.setFont (juce::Font (9.5f, juce::Font::bold));
    styleSecondaryLabel (controls.secondaryLabel1, "DENS");
    styleSecondaryLabel (controls.secondaryLabel2, "DECAY");
    styleSecondaryLabel (controls.secondaryLabel3, "GAIN");
    for (auto* label : {&controls.algoLabel, &controls.amountLabel, &controls.waveLabel, &controls.semiLabel,
                        &controls.fineLabel, &controls.titleLabel, &controls.secondaryTitleLabel,
                        &controls.secondaryLabel1, &controls.secondaryLabel2, &controls.secondaryLabel3})
    {
        label->setLookAndFeel (look);
        addAndMakeVisible (*label);
    }

    // The items have to be in the box before the attachment is made, because the attachment
    // selects the parameter's current item straight away.
    controls.modeBox.clear (juce::dontSendNotification);
    // The parameter's own choices are preferred; the fixed list serves when the parameter is
    // missing or is not a choice. Ids start at 1 because JUCE uses 0 for "nothing selected". The
    // order of the items counts, as secondaryCaptionsFor goes by position.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (oscId (osc, "_MUTATE_MODE"))))
        controls.modeBox.addItemList (choice->choices, 1);
    else
        controls.modeBox.addItemList ({"Spectral FM", "Harmonic Content Morph", "Wavefold", "Spectral Modal Dedav",
                                       "Velmira Recombinator", "Chaos Core", "Spectral Lattice", "Harmonic Manifold"},
                                      1);

    using Attachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    controls.modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        parameters, oscId (osc, "_MUTATE_MODE"), controls.modeBox);
    // Remembers the last real selection, starting with the first mode if the box has none yet.
    controls.selectedModeId = controls.modeBox.getSelectedId() != 0 ? controls.modeBox.getSelectedId() : 1;
    // Set after the attachment exists, so that its first selection does not schedule an
    // auto-mutate while the page is still being built.
    controls.modeBox.onChange = [this, &controls, osc]
    {
        // An id of 0 means the box is empty for the moment; the remembered mode is then kept.
        if (const int id = controls.modeBox.getSelectedId(); id != 0)
            controls.selectedModeId = id;
        // Must run before layoutLanes at the end, which reads the visibility set here to decide
        // whether the secondary knobs get any space.
        updateSecondaryControlsForLane (controls);
        scheduleAutoMutateForOsc (osc, 160);
        refreshThemedPresentation();
        refreshVisualizerThemeMaterials();
        layoutLanes();
    };

    controls.amountAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_MUTATE_AMOUNT"),
                                                              controls.amountSlider);
    controls.waveAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_WT_POSITION"), controls.waveSlider);
    // The semitone slider holds its own way to the processor and its parameter. The three fields
    // are filled before the attachment pushes the first value into the slider.
    controls.semitoneSlider.processor = &processor;
    controls.semitoneSlider.parameters = &parameters;
    controls.semitoneSlider.parameterId = oscId (osc, "_SEMITONE");
    controls.semitoneAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_SEMITONE"),
                                                                controls.semitoneSlider);
    controls.fineAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_FINE"), controls.fineSlider);
    controls.densityAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_MUTATE_SMF_DENSITY"),
                                                               controls.densitySlider);
    controls.decayAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_MUTATE_SMF_DECAY"),
                                                             controls.decaySlider);
    controls.gainAttachment = std::make_unique<Attachment> (parameters, oscId (osc, "_MUTATE_SMF_GAIN"),
                                                            controls.gainSlider);
    // These four knobs schedule an auto-mutate; wave, semitone and fine do not. The callbacks come
    // after the attachments, so the initial values do not set one off, but a later change that
    // arrives through the parameter, such as host automation, does so just like a drag.
    for (auto* slider : {&controls.amountSlider, &controls.densitySlider, &controls.decaySlider, &controls.gainSlider})
        slider->onValueChange = [this, osc] { scheduleAutoMutateForOsc (osc, 160); };

    updateSecondaryControlsForLane (controls);
    updateAutoMutateButtonVisuals (controls);
}

// Sets captions and visibility from the selected mode but moves nothing. After a mode change the
// caller has to lay out the lanes again, or knobs that have just appeared keep their empty bounds.
void RD_Panel::updateSecondaryControlsForLane (LaneControls& controls)
{
    const auto captions = secondaryCaptionsFor (controls.modeBox.getSelectedItemIndex());
    styleSecondaryLabel (controls.secondaryLabel1, captions.texts[0]);
    styleSecondaryLabel (controls.secondaryLabel2, captions.texts[1]);
    styleSecondaryLabel (controls.secondaryLabel3, captions.texts[2]);
    // The title stays hidden in each mode; layoutLane gives it empty bounds to match.
    controls.secondaryTitleLabel.setVisible (false);
    for (juce::Component* c : {(juce::Component*)&controls.densitySlider, (juce::Component*)&controls.decaySlider,
                               (juce::Component*)&controls.gainSlider, (juce::Component*)&controls.secondaryLabel1,
                               (juce::Component*)&controls.secondaryLabel2, (juce::Component*)&controls.secondaryLabel3})
        c->setVisible (captions.shown);
}

// Takes a lane index counted from 0. The lane is switched to Atlas whichever way the camera flips:
// from Orrery, an Alt+click opens Atlas with the camera changed, and a second one returns the
// camera to Auto but stays in Atlas.
void RD_Panel::toggleIsometricCamera (int laneIndex)
{
    const auto i = (size_t)laneIndex;
    isometricCamera[i] = !isometricCamera[i];
    laneViewMode[i] = kAtlasView;
    // The adapter is updated at once and does not wait for the next timer tick.
    if (auto* adapter = atlasAdapters[i].get())
    {
        adapter->setCameraOverride (isometricCamera[i] ? orlune::ui::WavetableAtlasCameraOverride::TrueIsometric
                                                       : orlune::ui::WavetableAtlasCameraOverride::Auto);
        adapter->setPrototypeEnabled (true);
        adapter->syncModeState();
    }
    updateModeButtonStates();
    repaint();
}

void RD_Panel::resized()
{
    refreshThemedPresentation();
    refreshVisualizerThemeMaterials();
    layoutLanes();
}

// For a page 1000 wide, the margins leave 980, each half gets 490, and the inner margin makes each
// lane 474. With an odd width the spare pixel goes to lane 2.
void RD_Panel::layoutLanes()
{
    auto area = getLocalBounds().reduced (10);
    auto left = area.removeFromLeft (area.getWidth() / 2);
    layoutLane (lane1, left.reduced (8));
    layoutLane (lane2, area.reduced (8));
}

// Cuts the lane into strips from the top down: header, visualizer, mode row, knob row. Each
// removeFrom call shrinks what remains, so the order of the calls is the layout. Needs the
// visibility from updateSecondaryControlsForLane to be current.
void RD_Panel::layoutLane (LaneControls& controls, juce::Rectangle<int> laneBounds)
{
    const bool light = isRDLightTheme (resolveRDThemeMaterials (*this));
    auto take = [] (int amount) { return juce::jmax (amount, 0); };
    auto inner = laneBounds.reduced (10);
    const int innerWidth = inner.getWidth();

    auto header = inner.removeFromTop (take (juce::jmin (inner.getHeight(), 22)));
    controls.titleLabel.setBounds (header.removeFromLeft (176));
    // Taken from the right edge inwards, so ATLAS ends up outermost. The Orrery button gets a slot
    // of 80 and uses 78 of it, which leaves a 2-pixel gap between them.
    controls.atlasButton.setBounds (header.removeFromRight (78));
    controls.orreryButton.setBounds (header.removeFromRight (80).withTrimmedRight (2));
    inner.removeFromTop (8);

    // The visualizer takes the height that varies: a lane 400 high asks for 400 - 164 = 236. Lanes
    // of 364 or less ask for 200, and removeFromTop hands over no more than is left.
    auto visualRow = inner.removeFromTop (take (juce::jmax (laneBounds.getHeight(), 364) - 164));
    if (auto* visualizer = visualizers[(size_t)laneIndexOf (controls)].get())
        visualizer->setBounds (visualRow.reduced (2));

    auto block = inner.removeFromTop (122);
    auto modeRow = block.removeFromTop (24);
    controls.algoLabel.setBounds (modeRow.removeFromLeft (60));
    // The 216 is what follows the box: 6 + 64 + 6 + 50 + 6 + 84 for the gaps and the three
    // buttons. In a row with 394 left after the label, the box gets 178. A light theme spends 28
    // on a wider gap and narrows MUTATE to 56, which is again 84, so the sum holds for both.
    controls.modeBox.setBounds (modeRow.removeFromLeft (juce::jmax (modeRow.getWidth() - 216, 128)));
    modeRow.removeFromLeft (6);
    if (light)
        modeRow.removeFromLeft (28);
    controls.autoButton.setBounds (modeRow.removeFromRight (64));
    modeRow.removeFromRight (6);
    controls.zozButton.setBounds (modeRow.removeFromRight (50));
    modeRow.removeFromRight (6);
    controls.mutateButton.setBounds (modeRow.removeFromRight (light ? 56 : 84));
    block.removeFromTop (8);

    auto knobRow = block.removeFromTop (86);
    const int labelY = knobRow.getY();
    const int labelHeight = juce::jmin (knobRow.getHeight(), 14);
    const int knobBoxHeight = take (juce::jmin (knobRow.getHeight() - 14, 72));
    // Puts the caption at the top of a column and the knob 8 pixels below it, with 16 pixels free
    // on either side. A column of 63 gives a caption 59 wide and a knob 31 wide.
    auto placeColumn = [&] (juce::Rectangle<int> column, juce::Label& caption, juce::Slider& knob)
    {
        caption.setBounds (column.getX() + 2, labelY, take (column.getWidth() - 4), labelHeight);
        knob.setBounds (column.getX() + 16, labelY + labelHeight + 8, take (column.getWidth() - 32),
                        take (knobBoxHeight - 16));
    };

    auto columns = juce::Rectangle<int> (inner.getX(), labelY, innerWidth, knobRow.getHeight());
    // The four main knobs take 56 % of the width, but at least 240 and at most what is there. An
    // inner width of 454 gives 254 and columns of 63; a width of 400 gives 224, which is raised to
    // 240.
    const int mainWidth = juce::jmin (innerWidth, juce::jmax ((int)(0.56 * innerWidth), 240));
    auto mainArea = columns.removeFromLeft (mainWidth);
    const int mainColumn = mainWidth / 4;
    placeColumn (mainArea.removeFromLeft (mainColumn), controls.amountLabel, controls.amountSlider);
    placeColumn (mainArea.removeFromLeft (mainColumn), controls.waveLabel, controls.waveSlider);
    placeColumn (mainArea.removeFromLeft (mainColumn), controls.semiLabel, controls.semitoneSlider);
    placeColumn (mainArea.removeFromLeft (mainColumn), controls.fineLabel, controls.fineSlider);

    controls.secondaryTitleLabel.setBounds ({});
    if (controls.densitySlider.isVisible())
    {
        // In the 454 example, 200 pixels remain beside the main knobs; less the gap of 10, they
        // make three columns of 63, the same as the main ones.
        columns.removeFromLeft (10);
        const int secondaryColumn = columns.getWidth() / 3;
        placeColumn (columns.removeFromLeft (secondaryColumn), controls.secondaryLabel1, controls.densitySlider);
        placeColumn (columns.removeFromLeft (secondaryColumn), controls.secondaryLabel2, controls.decaySlider);
        placeColumn (columns.removeFromLeft (secondaryColumn), controls.secondaryLabel3, controls.gainSlider);
    }
    else
    {
        for (juce::Component* c : {(juce::Component*)&controls.secondaryLabel1,
                                   (juce::Component*)&controls.secondaryLabel2,
                                   (juce::Component*)&controls.secondaryLabel3, (juce::Component*)&controls.densitySlider,
                                   (juce::Component*)&controls.decaySlider, (juce::Component*)&controls.gainSlider})
            c->setBounds ({});
    }
}

// Derives colours and captions from laneViewMode and isometricCamera alone, so it can be called
// again at any time without piling up changes.
void RD_Panel::updateModeButtonStates()
{
    const auto palette = makeRDLocalPalette (resolveRDThemeMaterials (*this));
    for (int i = 0; i < 2; ++i)
    {
        auto& controls = lane (i);
        const bool atlas = laneViewMode[(size_t)i] == kAtlasView;
        for (auto [button, selected] : {std::pair{&controls.orreryButton, !atlas}, std::pair{&controls.atlasButton, atlas}})
        {
            setRDButtonColours (*button, selected ? palette.buttonOn : palette.buttonOff,
                                selected ? palette.buttonTextOn : palette.buttonTextOff);
        }
        // The caption follows the camera flag, not the view: a lane that goes back to Orrery with
        // the isometric camera on still reads "ATLAS ISO".
        const juce::String atlasText = isometricCamera[(size_t)i] ? "ATLAS ISO" : "ATLAS";
        if (controls.atlasButton.getButtonText() != atlasText)
            controls.atlasButton.setButtonText (atlasText);
    }
}

// The theme is looked up through the parents, so a new parent can bring a different one.
void RD_Panel::parentHierarchyChanged()
{
    refreshThemedPresentation();
    refreshVisualizerThemeMaterials();
}

// Keeps `materials` and the colour ids in step by changing both together. The object is shared
// between pages, so the first page to notice a new theme updates it for the others, which then
// find nothing to do.
void RD_Panel::syncSharedLookAndFeel (const OrluneUI::ThemeMaterials& materials)
{
    if (!(gLookAndFeel->materials == materials))
    {
        gLookAndFeel->materials = materials;
        gLookAndFeel->syncColourIds();
    }
}

void RD_Panel::timerCallback()
{
    // The ticks only change what is drawn: a hidden page has nothing to draw, and the first
    // tick after it shows catches up.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;

    // The theme is checked on each visible tick, so a change that reaches the page without a
    // resize or a new parent is still picked up.
    syncSharedLookAndFeel (resolveRDThemeMaterials (*this));
    refreshVisualizerThemeMaterials();
    updateAutoMutateButtonVisuals (lane1);
    updateAutoMutateButtonVisuals (lane2);

    // Fresh waveforms and telemetry are collected for both lanes before the loop below passes them
    // on, so a visualizer draws from this tick's data.
    for (int i = 0; i < 2; ++i)
        processor.getVisualizerWaveformForOsc (i + 1, laneWaveforms[(size_t)i]);
    for (auto& host : visualizerHosts)
        if (host != nullptr)
            host->updateFromProcessor (processor);
    for (size_t i = 0; i < 2; ++i)
    {
        auto* visualizer = visualizers[i].get();
        if (visualizer == nullptr || visualizerHosts[i] == nullptr)
            continue;
        const auto& telemetry = visualizerHosts[i]->telemetry;
        auto* adapter = atlasAdapters[i].get();
        // Without an adapter there is no Atlas to drive, so the visualizer is fed directly
        // whatever view the lane has chosen.
        if (adapter == nullptr)
        {
            visualizer->updateTelemetry (telemetry, laneWaveforms[i]);
            continue;
        }
        // A lane is fed by one path per tick. In Atlas the adapter is enabled, synced and then
        // given the frame, while the visualizer's updateTelemetry is not called; in Orrery the
        // adapter is switched off first and the visualizer gets telemetry and waveform itself.
        if (laneViewMode[i] == kAtlasView)
        {
            adapter->setPrototypeEnabled (true);
            adapter->syncModeState();
            adapter->pushFrame (telemetry);
            if (visualizer->isAtlasTelemetryOwner())
                visualizer->noteWavetableAtlasHostTelemetrySkipped();
        }
        else
        {
            adapter->setPrototypeEnabled (false);
            adapter->syncModeState();
            visualizer->updateTelemetry (telemetry, laneWaveforms[i]);
        }
    }
}

// Tree listeners run on whichever thread set the property, so the work is packed into a callable
// that runs right here on the message thread or is posted to it.
void RD_Panel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property != autoMutateIds[0] && property != autoMutateIds[1])
        return;
    // The posted call may run after the page has been deleted; the safe pointer is then null and
    // nothing happens. The property is captured by copy because the reference does not outlive
    // this callback.
    auto react = [safe = juce::Component::SafePointer<RD_Panel> (this), property]
    {
        if (auto* page = safe.getComponent())
        {
            auto& controls = property == autoMutateIds[0] ? page->lane1 : page->lane2;
            // Drops the signature remembered from before the switch.
            controls.lastAutoMutateSignature.clear();
            page->updateAutoMutateButtonVisuals (controls);
        }
    };
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        react();
    else
        juce::MessageManager::callAsync (std::move (react));
}

// May be called on the audio thread during automation, so it touches no control and just asks for
// an update on the message thread.
void RD_Panel::parameterChanged (const juce::String& parameterId, float)
{
    if (parameterId == fluxParameterIds[0] || parameterId == fluxParameterIds[1])
        triggerAsyncUpdate();
}

// Several changes in quick succession can arrive here as a single call, and the parameter id is
// not passed along, so both lanes are refreshed whichever one changed.
void RD_Panel::handleAsyncUpdate()
{
    lane1.lastAutoMutateSignature.clear();
    lane2.lastAutoMutateSignature.clear();
    updateZOZFluxButtonVisuals (lane1);
    updateZOZFluxButtonVisuals (lane2);
    updateAutoMutateButtonVisuals (lane1);
    updateAutoMutateButtonVisuals (lane2);
}
