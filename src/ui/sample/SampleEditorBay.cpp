/*
 * Hosts the sample tools of one oscillator slot: an identity column, a waveform or grain display,
 * and a rail of controls. User actions reach the processor directly or through parameter
 * attachments; refreshFromProcessor then reads the slot back and hands the result to the peak
 * cache, waveform, overview strip and control states. resized chooses between the classic and the
 * grain arrangement. The modulation knobs may not exist yet, so code that walks them has to accept
 * null. Many children point at the bay's railLookAndFeel, which the destructor must detach before
 * the members go.
 */
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/sample/SampleEditorBay.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/keyseal/KeysealGestureAdapter.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/sample/SampleViewWindow.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaByte;

namespace
{
// These names must equal the literals the look-and-feel reads; a mismatch still compiles and only
// leaves the tile in its default accent.
const juce::Identifier bayPrimaryProperty ("orlunePrimary");
const juce::Identifier bayRoleProperty ("orluneRole");

// The rail's nominal widths by width class: narrow, medium, wide.
struct RailWidths
{
    int narrow, medium, wide;
    // A class other than 1 or 2 falls back to narrow.
    int of (int widthClass) const noexcept { return widthClass == 2 ? wide : (widthClass == 1 ? medium : narrow); }
};
// layoutRail adds a gap of 5 after each item except the spacer. In the wide class these items and
// gaps use up 491 of the inner width before the first modulation column.
constexpr RailWidths railLoadWidth{46, 46, 52}, railReplaceWidth{54, 54, 60}, railLocateWidth{48, 48, 54},
    railClearWidth{42, 42, 46}, railSpacerWidth{4, 4, 8}, railModeWidth{72, 76, 82}, railDirectionWidth{52, 56, 66},
    railRootWidth{70, 76, 88};
} // namespace

// The cast to unsigned turns a negative slot number into a huge one, which becomes 2, while 0
// stays 0. For slot 0 the waveform editor and grain deck work with slot 1 and parameterId gives
// OSC1_ ids, but refreshFromProcessor holds no asset.
SampleEditorBay::SampleEditorBay (MirewhelpAudioProcessor& p, juce::AudioProcessorValueTreeState& s, int slotNumber)
    : processor (p)
    , state (s)
    , slot ((int)juce::jmin ((unsigned)slotNumber, 2u))
    , waveformEditor (p, s, juce::jlimit (1, 2, slot), &peakCache)
    , overviewStrip (&peakCache)
    , grainDeck (s, juce::jlimit (1, 2, slot))
{
    peakCache.startThread();
    // Comes before the styling calls below, since they read the material and the shell's
    // brightness from SamplerStyle and store the resulting colours in the children.
    SamplerStyle::syncFromComponent (*this);

    for (auto* button : commandButtons)
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    applyButtonStyle (loadButton, true, {});
    applyButtonStyle (replaceButton, true, {});
    applyButtonStyle (locateButton, false, {});
    applyButtonStyle (clearButton, false, "danger");
    applyButtonStyle (classicButton, false, {});
    applyButtonStyle (grainButton, false, {});
    classicButton.setTooltip ("Classic Sample playback");
    grainButton.setTooltip ("GRAINFIELD granular playback");

    configureControls();
    applyLabel (modeLabel, "MODE");
    applyLabel (directionLabel, "DIR");

    addAndMakeVisible (waveformEditor);
    addAndMakeVisible (overviewStrip);
    addAndMakeVisible (grainFieldView);
    addAndMakeVisible (grainDeck);
    grainFieldView.displayMode = 0;
    grainFieldView.repaint();
    grainFieldView.setVisible (false);
    grainDeck.setVisible (false);

    waveformEditor.onSlotActivated = [this] (int activated)
    {
        if (onSlotSelected)
            onSlotSelected (activated);
    };
    // The strip's setViewRange clamps and ignores a window within 1e-5 of its own.
    waveformEditor.onViewRangeChanged = [this] (float start, float end) { overviewStrip.setViewRange (start, end); };
    // The load goes to the processor first; the refresh then reads back whatever state the slot
    // ended up in, so a load that fails needs no separate path here.
    waveformEditor.onSampleFileDropped = [this] (const juce::File& file)
    {
        processor.loadSampleForOsc (slot, file);
        refreshFromProcessor();
    };
    waveformEditor.onUnsupportedFileDropped = [this] (const juce::File& file)
    {
        processor.reportSampleSlotErrorForOsc (slot, "Unsupported sample file: " + file.getFileName());
        refreshFromProcessor();
    };
    // The opposite direction of the link above. Should the waveform report the same range back,
    // the strip ignores it, which keeps the two from calling each other in circles.
    overviewStrip.onViewRangeChanged = [this] (float start, float end) { waveformEditor.setViewRange (start, end); };
    overviewStrip.onFitRequested = [this] { waveformEditor.fitView(); };
    grainFieldView.onPositionGestureStart = [this] { beginGrainPositionGesture(); };
    grainFieldView.onPositionChanged = [this] (float position) { moveGrainPosition (position); };
    grainFieldView.onPositionGestureEnd = [this] { endGrainPositionGesture(); };

    // Listening to nested children lets a press on any child also reach mouseDown and select this
    // slot. JUCE delivers a press on the bay's own surface twice this way, so mouseDown must be
    // fit to run twice.
    addMouseListener (this, true);
    // Last, because it uses the attachments, labels and callbacks set up above.
    refreshFromProcessor();
}

SampleEditorBay::~SampleEditorBay()
{
    // Comes first, while the grain view and waveform editor that a gesture may belong to still
    // exist.
    cancelActiveGesture();
    removeMouseListener (this);
    for (auto* button : commandButtons)
        button->removeListener (this);
    directionToggle.removeListener (this);
    // The bay registers under its own address, so that entry has to be withdrawn before the
    // address becomes invalid.
    ORLUNE::UI::GrainTelemetry::setInterested (processor, slot, this, false);
    // railLookAndFeel is a member of the bay, and JUCE requires that no component still refers to
    // a look-and-feel when it is destroyed. A new child that uses it needs a matching reset here.
    for (auto* button : commandButtons)
        button->setLookAndFeel (nullptr);
    directionToggle.setLookAndFeel (nullptr);
    modeDropdown.setLookAndFeel (nullptr);
    rootNoteSlider.setLookAndFeel (nullptr);
    // These are null if the bay never got as far as creating its modulation controls.
    for (auto* knob : {startModKnob.get(), gainModKnob.get(), xfadeModKnob.get(), varianceModKnob.get()})
        if (knob != nullptr)
            knob->setLookAndFeel (nullptr);
    for (auto* readout : {&startValueLabel, &gainValueLabel, &xfadeValueLabel, &varianceValueLabel})
        readout->setLookAndFeel (nullptr);
}

juce::String SampleEditorBay::parameterId (const char* suffix) const
{
    // Slot 2 with "SAMPLE_MODE" gives "OSC2_SAMPLE_MODE"; slots 0 and 1 both give the OSC1_ form.
    return (slot == 2 ? "OSC2_" : "OSC1_") + juce::String (suffix);
}

void SampleEditorBay::applyButtonStyle (juce::TextButton& button, bool primary, const juce::String& role)
{
    const auto& m = SamplerStyle::material();
    button.setLookAndFeel (&railLookAndFeel);
    // Stored as a property, not fixed in a colour, so updateControlEnablement can later switch the
    // locate button's accent.
    button.getProperties().set (bayPrimaryProperty, primary);
    // Without a role the property stays unset, which railTileAccent reads as an empty string and
    // treats as an ordinary button.
    if (role.isNotEmpty())
        button.getProperties().set (bayRoleProperty, role);
    button.setColour (juce::TextButton::buttonColourId, primary ? withAlphaByte (m.warmAccent, 0x2B) : m.panelBody);
    button.setColour (juce::TextButton::buttonOnColourId, withAlphaByte (m.coolAccent, 0x3D));
    button.setColour (juce::TextButton::textColourOffId, whiteWithAlpha (primary ? 0xE6 : 0xB2));
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}

void SampleEditorBay::applyLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setFont (SamplerStyle::font (9.5f, true));
    const auto& m = SamplerStyle::material();
    label.setColour (juce::Label::textColourId,
                     withAlphaByte (SamplerStyle::lightShell() ? m.lightFaintText : m.faintText, 0xEB));
    label.setJustificationType (juce::Justification::centredLeft);
    // The label is only a caption, so clicks pass through it to the bay beneath.
    label.setInterceptsMouseClicks (false, false);
}

void SampleEditorBay::configureControls()
{
    const auto& m = SamplerStyle::material();

    addAndMakeVisible (modeDropdown);
    modeDropdown.setLookAndFeel (&railLookAndFeel);
    // Item ids start at 1 because a JUCE ComboBox uses 0 for "nothing selected". The items must be
    // in place before the attachment is made, since it selects the parameter's current value at
    // once and maps it by item position.
    modeDropdown.addItem ("SHOT", 1);
    modeDropdown.addItem ("GATE", 2);
    modeDropdown.addItem ("LOOP", 3);
    const auto modeId = parameterId ("SAMPLE_MODE");
    modeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, modeId,
                                                                                               modeDropdown);
    // The dropdown, its bridge and the attachment must all carry the same id, or they would act on
    // different parameters.
    modeDropdown.parameters = &state;
    modeDropdown.parameterId = modeId;
    modeDropdown.bridge.processor = &processor;
    modeDropdown.bridge.parameters = &state;
    modeDropdown.bridge.parameterId = modeId;

    addAndMakeVisible (directionToggle);
    directionToggle.setLookAndFeel (&railLookAndFeel);
    directionToggle.addListener (this);
    // The attachment follows the toggle state, so a click has to flip it for the parameter to
    // change.
    directionToggle.setClickingTogglesState (true);
    directionToggle.getProperties().set (bayPrimaryProperty, false);
    const auto directionId = parameterId ("SAMPLE_REVERSE");
    directionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, directionId,
                                                                                                  directionToggle);
    directionToggle.bridge.processor = &processor;
    directionToggle.bridge.parameters = &state;
    directionToggle.bridge.parameterId = directionId;
    directionToggle.keysealEnabled = true;

    addAndMakeVisible (rootNoteSlider);
    rootNoteSlider.setLookAndFeel (&railLookAndFeel);
    rootNoteSlider.setRange (0.0, 127.0, 1.0);
    rootNoteSlider.setPopupDisplayEnabled (false, false, nullptr);
    rootNoteSlider.setColour (juce::Slider::textBoxTextColourId, whiteWithAlpha (0xDB));
    rootNoteSlider.setColour (juce::Slider::textBoxBackgroundColourId, m.panelLow);
    rootNoteSlider.setColour (juce::Slider::textBoxOutlineColourId, whiteWithAlpha (0x0E));
    applyLabel (rootLabel, "ROOT");
    rootNoteSlider.setSliderStyle (juce::Slider::IncDecButtons);
    rootNoteSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 48, 20);
    const auto rootId = parameterId ("SAMPLE_ROOT_NOTE");
    rootNoteAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, rootId,
                                                                                                 rootNoteSlider);
    // After the attachment, which installs the parameter's own texts.
    rootNoteSlider.textFromValueFunction = rootNoteText;
    rootNoteSlider.valueFromTextFunction = rootNoteFromText;
    // The attachment has already filled the box using the parameter's own text, so it is written
    // again with the note names.
    rootNoteSlider.updateText();
    rootNoteSlider.processor = &processor;
    rootNoteSlider.parameters = &state;
    rootNoteSlider.parameterId = rootId;
}

juce::String SampleEditorBay::rootNoteText (double value)
{
    static const char* const names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    // The inner clamp runs before the cast because converting a huge double to int is undefined; a
    // value that is not finite becomes 0.
    const int note = juce::jlimit (0, 127, (int)std::round (std::isfinite (value) ? juce::jlimit (-1.0, 128.0, value) : 0.0));
    // Octaves start at -2: note 60 gives 60 % 12 = 0 and 60 / 12 - 2 = 3, so "C3". The ends of the
    // range are "C-2" for 0 and "G8" for 127.
    return juce::String (names[note % 12]) + juce::String (note / 12 - 2);
}

// The inverse of rootNoteText, which also accepts lower case and plain numbers. "F#3" gives 5 + 1
// + 12 * (3 + 2) = 66, and rootNoteText turns 66 back into "F#3".
double SampleEditorBay::rootNoteFromText (const juce::String& text)
{
    const auto trimmed = text.trim();
    // A note name as the box shows it: a letter, an optional sharp, the octave (-2 .. 8).
    static const int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    // For empty text this is the null character, so the letter branch is skipped and the result is
    // 0.
    const auto letter = juce::CharacterFunctions::toUpperCase (trimmed[0]);
    if (letter >= 'A' && letter <= 'G')
    {
        int semitone = semitoneOfLetter[letter - 'A'];
        auto octave = trimmed.substring (1);
        // Only a sharp is understood. In "Bb3" the flat stays in the octave part, fails the digit
        // check below and gives 0.
        if (octave.startsWithChar ('#'))
        {
            ++semitone;
            octave = octave.substring (1);
        }
        // The minus sign is removed only for the check; the octave is still read with its sign.
        const auto digits = octave.startsWithChar ('-') ? octave.substring (1) : octave;
        // The limit of three digits keeps the octave sum far from overflowing an int. A letter
        // without an octave, such as "C", ends here too.
        if (digits.isEmpty() || !digits.containsOnly ("0123456789") || digits.length() > 3)
            return 0.0;
        // Notes past either end are pulled in: "G#8" comes to 128 and becomes 127.
        return (double)juce::jlimit (0, 127, semitone + 12 * (octave.getIntValue() + 2));
    }
    // A plain number is taken as the MIDI note itself and is not clamped here; the slider limits
    // it to its range when the value is set. Unreadable text gives 0.
    return trimmed.getDoubleValue();
}

void SampleEditorBay::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    waveformEditor.setActive (active);
    overviewStrip.active = active;
    // The strip's flag is written directly, so its repaint has to be asked for separately.
    overviewStrip.repaint();
    repaint();
}

float SampleEditorBay::markerValue (const char* suffix, float fallback) const
{
    // The pointer is null for an id the state does not know, in which case the fallback is used.
    // The value is an atomic, read with load().
    const auto* raw = state.getRawParameterValue (parameterId (suffix));
    return juce::jlimit (0.0f, 1.0f, raw != nullptr ? raw->load() : fallback);
}

void SampleEditorBay::refreshFromProcessor()
{
    const auto previousRevision = slotState.revision;
    const auto previousStatus = slotState.status;
    // Besides serving the comparison, this copy holds the old asset until the method ends, so a
    // new one cannot take over its address and be mistaken for it.
    const auto previousAsset = currentAsset;
    slotState = processor.getSampleSlotUIState (slot);
    currentAsset = (slot == 1 || slot == 2) ? processor.sampleSlots().publication (slot).snapshot() : nullptr;

    // Any one of the three is enough: the asset may change under the same revision, or the status
    // may change while the asset stays. With no difference the peak cache is left alone.
    if (slotState.revision != previousRevision || slotState.status != previousStatus || currentAsset != previousAsset)
        peakCache.setAsset (currentAsset);

    waveformEditor.setSlotState (slotState, currentAsset);
    waveformEditor.setReversedDisplay (directionToggle.getToggleState());
    // The fallbacks 0 and 1 stand for the whole sample.
    overviewStrip.setMarkers (markerValue ("SAMPLE_START", 0.0f), markerValue ("SAMPLE_END", 1.0f),
                              markerValue ("SAMPLE_LOOP_START", 0.0f), markerValue ("SAMPLE_LOOP_END", 1.0f));

    // Runs before the comparison below, which takes the grain view's visibility into account.
    refreshGrainPresentation();
    updateControlEnablement();

    const juce::String direction = directionToggle.getToggleState() ? "REV" : "FWD";
    if (directionToggle.getButtonText() != direction)
    {
        directionToggle.setButtonText (direction);
        directionToggle.repaint();
    }

    // A full repaint is requested only if something the bay displays has changed, so repeated
    // refreshes of an unchanged slot stay cheap.
    if (! showsSameAs (shown))
    {
        // The asset is remembered as a bare pointer, for comparing identity only; it does not keep
        // the asset alive.
        shown = {slotState, currentAsset.get(), peakCache.getPublishCount(), directionToggle.getToggleState(),
                 grainFieldView.isVisible()};
        repaint();
    }
}

// Compares what the bay last recorded as shown with what it holds now. The peak table count is
// included because peaks can be published later, while the slot state stays the same. If the bay
// starts to draw another slot field, add it here, or a change in that field alone will not trigger
// a repaint.
bool SampleEditorBay::showsSameAs (const ShownSlot& other) const
{
    const auto& a = slotState;
    const auto& b = other.state;
    return other.asset == currentAsset.get() && other.peakTables == peakCache.getPublishCount()
           && other.reversed == directionToggle.getToggleState() && other.grain == grainFieldView.isVisible()
           && a.revision == b.revision && a.status == b.status
           && a.displayName == b.displayName && a.originalPath == b.originalPath && a.message == b.message
           && a.hasDescriptor == b.hasDescriptor && a.missing == b.missing
           && a.sourceSampleRate == b.sourceSampleRate && a.numChannels == b.numChannels
           && a.lengthSamples == b.lengthSamples;
}

void SampleEditorBay::updateControlEnablement()
{
    using Status = MirewhelpAudioProcessor::SampleSlotUIState;
    const bool missing = slotState.status == Status::Missing;
    loadButton.setEnabled (true);
    replaceButton.setEnabled (true);
    // Also enabled for a slot that is not missing but has a descriptor, so its sample can be
    // pointed at another file.
    locateButton.setEnabled (missing || slotState.hasDescriptor);
    // Either one is enough, so a slot whose file is missing but which still has a descriptor can
    // be cleared.
    clearButton.setEnabled (slotState.hasDescriptor || currentAsset != nullptr);
    // Both are required: a Loaded status without an asset in hand leaves the playback controls
    // disabled.
    const bool playable = slotState.status == Status::Loaded && currentAsset != nullptr;
    modeDropdown.setEnabled (playable);
    directionToggle.setEnabled (playable);
    rootNoteSlider.setEnabled (playable);
    for (int which = 0; which < 4; ++which)
    {
        const auto& member = modulationMember (which);
        auto* knob = (this->*member.knob).get();
        // This knob has not been created yet, and its labels are left as they are too.
        if (knob == nullptr)
            continue;
        knob->setEnabled (playable);
        (this->*member.titleLabel).setEnabled (playable);
        auto& readout = this->*member.valueLabel;
        readout.setEnabled (playable);
        // Dimmed, but still seen on the dimmed rail.
        if (const float alpha = playable ? 1.0f : 0.5f; readout.getAlpha() != alpha)
            readout.setAlpha (alpha);
    }

    // While the sample is missing, the locate button is drawn as the primary action. Setting a
    // property does not repaint by itself, so that is done by hand, and only when the value flips.
    if ((bool)locateButton.getProperties().getWithDefault (bayPrimaryProperty, false) != missing)
    {
        locateButton.getProperties().set (bayPrimaryProperty, missing);
        locateButton.repaint();
    }
}

void SampleEditorBay::buttonClicked (juce::Button* button)
{
    // The slot is selected before the action runs, so using a button of an inactive bay also makes
    // it the current one.
    if (onSlotSelected)
        onSlotSelected (slot);

    if (button == &loadButton || button == &replaceButton)
        launchLoadChooser();
    else if (button == &locateButton)
        launchLocateChooser();
    else if (button == &clearButton)
    {
        // An edit in progress refers to the sample about to go, so it is ended before the slot is
        // cleared.
        cancelActiveGesture();
        processor.clearSampleForOsc (slot);
        refreshFromProcessor();
    }
    else if (button == &classicButton)
        setGrainMode (false);
    else if (button == &grainButton)
        setGrainMode (true);
    else if (button == &directionToggle)
        directionToggle.setButtonText (directionToggle.getToggleState() ? "REV" : "FWD");
}

void SampleEditorBay::launchLoadChooser()
{
    // The choice arrives in a callback that may run after the bay has been deleted; the
    // SafePointer is then null and the choice is dropped.
    orlune::ui::chooseFileToOpen (fileChooser, "Select a Sample File", sampleFilePatterns,
                                  [safe = juce::Component::SafePointer<SampleEditorBay> (this)] (const juce::File& file)
                                  {
                                      if (auto* bay = safe.getComponent())
                                          bay->takeChosenFile (file, false);
                                  });
}

void SampleEditorBay::launchLocateChooser()
{
    // Uses the same fileChooser member as launchLoadChooser and the same SafePointer guard; only
    // the title and the locate flag differ.
    orlune::ui::chooseFileToOpen (fileChooser, "Locate Missing Sample", sampleFilePatterns,
                                  [safe = juce::Component::SafePointer<SampleEditorBay> (this)] (const juce::File& file)
                                  {
                                      if (auto* bay = safe.getComponent())
                                          bay->takeChosenFile (file, true);
                                  });
}

void SampleEditorBay::takeChosenFile (const juce::File& file, bool locate)
{
    // An empty File, a folder or a file that has since vanished changes nothing, and the slot
    // keeps its sample.
    if (file.getFullPathName().isEmpty() || !file.existsAsFile())
        return;
    if (locate)
        processor.locateMissingSampleForOsc (slot, file);
    else
        processor.loadSampleForOsc (slot, file);
    refreshFromProcessor();
}

void SampleEditorBay::mouseDown (const juce::MouseEvent& e)
{
    if (onSlotSelected)
        onSlotSelected (slot);
    // Presses also arrive from children, with positions relative to the child, so the point is
    // converted before it is compared with the bay's own area.
    if (identityArea.contains (e.getEventRelativeTo (this).getPosition()))
        repaint();
}

void SampleEditorBay::cancelActiveGesture()
{
    ++cancelledGestures;
    // The adapter is looked up by processor and grain view, and there may be none running. The
    // flag is cleared only afterwards, because this test depends on it.
    if (grainGestureActive == 1)
        if (auto* adapter = OrluneKeysealDiscreteControlBridge::gestureRunningFor (&processor, &grainFieldView))
            adapter->cancelUserGesture();
    grainGestureActive = 0;
    grainEdit.reset();
    waveformEditor.cancelActiveGesture();
}

void SampleEditorBay::visibilityChanged()
{
    // Telemetry interest is dropped as soon as the bay is off screen, under the same key the
    // destructor uses.
    if (OrluneUI::isShowingOnScreen (*this))
        refreshGrainPresentation();
    else
        ORLUNE::UI::GrainTelemetry::setInterested (processor, slot, this, false);
}

void SampleEditorBay::parentHierarchyChanged()
{
    // In the constructor the bay has no parent to search for the editor, so creation is tried here
    // and again in resized.
    ensureModulationControls();
}

void SampleEditorBay::fitWaveform()
{
    waveformEditor.fitView();
    // The waveform's fit normally reaches the strip through onViewRangeChanged. If the strip still
    // shows only a part, it is fitted on its own.
    if (!SampleViewWindow::isWhole (overviewStrip.getViewStart(), overviewStrip.getViewEnd()))
        overviewStrip.fitWindow();
}

void SampleEditorBay::resized()
{
    if (auto* editor = findParentComponentOfClass<MirewhelpAudioProcessorEditor>();
        editor != nullptr && editor->getModulationManager() != nullptr && grainDeck.editor == nullptr)
        grainDeck.setEditor (*editor, processor);
    // Must precede the layout, since layoutRail gives a column only to knobs that exist.
    ensureModulationControls();
    const bool grain = isGrainStoredApplicable();

    auto content = getLocalBounds().reduced (8);
    identityArea = content.removeFromLeft (juce::jmin (122, content.getWidth()));
    content.removeFromLeft (10);
    mainArea = content;

    // The CLASSIC/GRAIN switch at the foot of the identity column.
    auto switchRow = identityArea.reduced (7);
    switchRow = switchRow.removeFromBottom (juce::jmin (23, switchRow.getHeight()));
    const int switchWidth = switchRow.getWidth();
    // With the full column of 122 the row is 108 wide: CLASSIC gets (108 - 3) / 2 = 52 and GRAIN
    // the remaining 53. The clamps keep the result valid for rows narrower than the gap.
    classicButton.setBounds (switchRow.removeFromLeft (juce::jmax (0, juce::jmin (switchWidth, (switchWidth - 3) / 2))));
    switchRow.removeFromLeft (3);
    grainButton.setBounds (switchRow);

    // The knobs at the end may be null, which is why both loops below check each entry.
    juce::Component* const classicOnly[] = {&modeDropdown,     &directionToggle,   &rootNoteSlider,   &modeLabel,
                                            &directionLabel,   &rootLabel,         &startTitleLabel,  &startValueLabel,
                                            &gainTitleLabel,   &gainValueLabel,    &xfadeTitleLabel,  &xfadeValueLabel,
                                            &varianceTitleLabel, &varianceValueLabel, startModKnob.get(), gainModKnob.get(),
                                            xfadeModKnob.get(), varianceModKnob.get()};
    for (auto* component : classicOnly)
        if (component != nullptr)
            component->setVisible (! grain);

    if (grain)
    {
        layoutGrain (mainArea);
        // layoutGrain does not touch these, so their bounds are emptied here and no classic
        // position lingers.
        for (auto* component : classicOnly)
            if (component != nullptr)
                component->setBounds ({});
    }
    else
        layoutClassic (mainArea);
}

void SampleEditorBay::layoutGrain (juce::Rectangle<int> main)
{
    // The rail is cut first, so when height runs short the grain view shrinks before the rail
    // does.
    railArea = main.removeFromBottom (juce::jmin (158, main.getHeight())).reduced (0, 1);
    main.removeFromBottom (5);
    editorArea = main;
    // Cleared so that no strip area from an earlier classic layout remains.
    overviewArea = {};

    waveformEditor.setBounds ({});
    overviewStrip.setBounds ({});
    grainFieldView.setBounds (editorArea.reduced (5, 4));

    auto deckRow = railArea.reduced (8, 5);
    auto buttons = deckRow.removeFromLeft (juce::jmin (108, deckRow.getWidth()));
    deckRow.removeFromLeft (6);
    grainDeck.setBounds (deckRow);

    // LOAD, REPLACE over LOCATE, CLEAR; each at most 44 high, centred in its half.
    const int halfHeight = juce::jmax (0, juce::jmin (buttons.getHeight(), (buttons.getHeight() - 4) / 2));
    auto topRow = buttons.removeFromTop (halfHeight);
    buttons.removeFromTop (4);
    const auto placePair = [] (juce::Rectangle<int> row, juce::Button& left, juce::Button& right)
    {
        // With the full rail of 158 the button block is 146 high and each half 71; a button is
        // then 44 high and starts (71 - 44) / 2 = 13 down.
        const int h = juce::jmin (44, row.getHeight());
        row = row.withTrimmedTop ((row.getHeight() - h) / 2).withHeight (h);
        left.setBounds (row.removeFromLeft (juce::jmax (0, juce::jmin (row.getWidth(), (row.getWidth() - 4) / 2))));
        row.removeFromLeft (4);
        right.setBounds (row);
    };
    placePair (topRow, loadButton, replaceButton);
    placePair (buttons, locateButton, clearButton);
}

void SampleEditorBay::layoutClassic (juce::Rectangle<int> main)
{
    // Space is cut from the bottom up: rail, gap, strip, then the waveform takes the rest. A
    // height of 200 leaves it 200 - 60 - 5 - 28 = 107 before its inset.
    railArea = main.removeFromBottom (juce::jmin (60, main.getHeight())).reduced (0, 1);
    main.removeFromBottom (5);
    overviewArea = main.removeFromBottom (juce::jmin (28, main.getHeight()));
    editorArea = main;

    grainFieldView.setBounds ({});
    grainDeck.setBounds ({});
    waveformEditor.setBounds (editorArea.reduced (5, 4));
    overviewStrip.setBounds (overviewArea.reduced (5));
    layoutRail (railArea);
}

void SampleEditorBay::layoutRail (juce::Rectangle<int> rail)
{
    const int innerWidth = rail.getWidth() - 24;
    // The class sets nominal widths only. All items of the wide class need 942, so at an inner
    // width of 880 the last modulation column gets 54 instead of 116.
    const int widthClass = innerWidth >= 880 ? 2 : (innerWidth >= 840 ? 1 : 0);
    int x = rail.getX() + 12;
    int remaining = juce::jmax (0, innerWidth);
    // Takes the item's width (at most what is left) and the gap after it; the item's x and width.
    const auto take = [&x, &remaining] (int nominal, int gap)
    {
        // With 48 left, an item of 46 and a gap of 5 take 46 and then 2; later items get zero
        // width at the same x. Since each call moves x on, the order of calls is the order on the
        // rail.
        const int width = juce::jmin (nominal, remaining);
        const int at = x;
        remaining -= width;
        const int after = juce::jmin (gap, remaining);
        remaining -= after;
        x += width + after;
        return juce::Range<int> (at, at + width);
    };

    const int buttonY = rail.getY() + 11, buttonHeight = juce::jmax (0, rail.getHeight() - 22);
    for (const auto& [button, widths] :
         {std::pair{&loadButton, railLoadWidth}, std::pair{&replaceButton, railReplaceWidth},
          std::pair{&locateButton, railLocateWidth}, std::pair{&clearButton, railClearWidth}})
    {
        const auto span = take (widths.of (widthClass), 5);
        button->setBounds (span.getStart(), buttonY, span.getLength(), buttonHeight);
    }
    take (railSpacerWidth.of (widthClass), 0);

    const int labelY = rail.getY() + 6;
    // A rail of 58 gives a caption of 12 and a control of 34, with 6 free above and below.
    const int labelHeight = juce::jmax (0, juce::jmin (12, rail.getHeight() - 12));
    const int controlY = labelY + labelHeight;
    const int controlHeight = juce::jmax (0, rail.getHeight() - 12 - labelHeight);
    // Places the caption and returns the area beneath it for the control.
    const auto column = [&] (juce::Label& label, RailWidths widths)
    {
        const auto span = take (widths.of (widthClass), 5);
        label.setBounds (span.getStart(), labelY, span.getLength(), labelHeight);
        return juce::Rectangle<int> (span.getStart(), controlY, span.getLength(), controlHeight);
    };
    const auto mode = column (modeLabel, railModeWidth);
    modeDropdown.setBounds (mode.getX(), mode.getY() + 1, mode.getWidth(), juce::jmax (0, mode.getHeight() - 2));
    directionToggle.setBounds (column (directionLabel, railDirectionWidth));
    rootNoteSlider.setBounds (column (rootLabel, railRootWidth));

    // The modulation columns, each only once its knob exists: the readout at the right, the
    // knob square in what is left.
    static constexpr RailWidths modulationWidths[] = {{82, 90, 98}, {88, 96, 106}, {96, 106, 116}, {96, 106, 116}};
    for (int which = 0; which < 4; ++which)
    {
        const auto& member = modulationMember (which);
        auto* knob = (this->*member.knob).get();
        auto& title = this->*member.titleLabel;
        auto& readout = this->*member.valueLabel;
        // No width is taken for an absent knob, so the columns after it move left.
        if (knob == nullptr)
        {
            title.setBounds ({});
            readout.setBounds ({});
            continue;
        }
        // Read before column() reduces it, because the readout's width depends on the space there
        // was for this column.
        const int remainingBefore = remaining;
        const auto area = column (title, modulationWidths[which]);
        const int width = area.getWidth();
        // A full column of 116 gives a readout of 44, which leaves 72, or 69 after the gap of 3.
        // At a control height of 34 the knob is 34 square and starts (69 - 34) / 2 = 17 in.
        const int readoutWidth = juce::jmin (width, remainingBefore >= 68 ? juce::jmin (44, width / 2) : 34);
        readout.setBounds (area.getRight() - readoutWidth, area.getY() + 8, readoutWidth,
                           juce::jmax (area.getHeight() - 16, 0));
        const int part = width - readoutWidth;
        const int knobWidth = part - juce::jmin (3, part);
        const int side = juce::jmin (area.getHeight(), knobWidth);
        knob->setBounds (area.getX() + (knobWidth - side) / 2, area.getY() + (area.getHeight() - side) / 2, side, side);
    }
}
