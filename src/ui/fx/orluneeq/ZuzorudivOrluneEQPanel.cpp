/*
 * Runs the EQ panel of one module lane: it creates the controls of six bands, binds them to the
 * lane's parameters and keeps the graph fed. User edits travel through attachments to the
 * parameters, while a timer reads the parameters back through cached pointers and repaints when
 * something visible has changed. The same timer finds which module instance owns the lane, tells
 * the analyzer link whether anyone is watching, and hands fresh responses and spectra to the
 * graph. The selected band and the analyzer switch are the panel's own state, not parameters.
 * Everything tied to an instance id must be released before that id is replaced.
 */
#include "ui/fx/orluneeq/ZuzorudivOrluneEQPanel.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/OrluneEQSchema.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/panels/ModulatableKnob.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
// About 30 ticks a second.
constexpr int kTickIntervalMs = 33;

// The value a raw parameter reads as a whole number, halves to even.
int roundedToEven (float value)
{
    // In the default rounding mode 0.5 reads as 0, 1.5 as 2 and 2.5 as 2.
    return (int)std::nearbyint (value);
}
} // namespace

ZuzorudivOrluneEQPanel::BandControls::BandControls()
{
    enableToggle.setButtonText ("ON");
    dynToggle.setButtonText ("DYN");
}

// The attachments go into lists the caller owns, yet they refer to controls owned here, so the
// caller has to destroy them while the panel still exists.
ZuzorudivOrluneEQPanel::ZuzorudivOrluneEQPanel (MirewhelpAudioProcessorEditor& owner,
                                                MirewhelpAudioProcessor& audioProcessor,
                                                juce::AudioProcessorValueTreeState& parameters, int moduleLane,
                                                PanelBase::SliderAttachments& sliderAttachments,
                                                PanelBase::ComboBoxAttachments& comboBoxAttachments,
                                                PanelBase::ButtonAttachments& buttonAttachments)
    : ZuzorudivFXModuleBase (owner, "ORLUNE EQ", "OrluneEQ", moduleLane)
    , processor (audioProcessor)
    , apvts (parameters)
    , graph (parameters, moduleLane, [this] (int band) { setSelectedBand (band); })
    , analyzerLink (std::make_unique<ProcessorOrluneEQAnalyzerLink> (audioProcessor))
{
    setLookAndFeel (&eqLookAndFeel);

    // The panel paints its own identity.
    titleLabel.setText ("ORLUNE EQ", juce::dontSendNotification);
    titleLabel.setTooltip ("Six-band dynamic ORLUNE EQ");
    titleLabel.setVisible (false);

    configureShellAction (bypassButton, true);
    configureShellAction (focusButton, false);
    configureShellAction (removeButton, false);

    for (int b = 0; b < 6; ++b)
    {
        auto& rail = bandButtons[(size_t)b];
        rail.setButtonText ("B" + juce::String (b + 1));
        // The toggle state shows which band is selected and is set in setSelectedBand; a click
        // must not flip it by itself.
        rail.setClickingTogglesState (false);
        setRole (rail, "rail");
        rail.getProperties().set (Visuals::bandProperty, b);
        rail.onClick = [this, b] { setSelectedBand (b); };
        addAndMakeVisible (rail);
        configureBandControls (b, sliderAttachments, comboBoxAttachments, buttonAttachments);

        // Looked up once, so that the timer need not build parameter names for each band on every
        // tick. A pointer is null when the lane has no such parameter, and every reader has to
        // allow for that.
        auto& raw = switches[(size_t)b];
        raw.type = apvts.getRawParameterValue (bandParam (b, "type"));
        raw.on = apvts.getRawParameterValue (bandParam (b, "on"));
        raw.dynOn = apvts.getRawParameterValue (bandParam (b, "dyn_on"));
        raw.frequency = apvts.getRawParameterValue (bandParam (b, "freq"));
        raw.q = apvts.getRawParameterValue (bandParam (b, "q"));
        raw.gain = apvts.getRawParameterValue (bandParam (b, "gain"));
        raw.slope = apvts.getRawParameterValue (bandParam (b, "slope"));
        raw.threshold = apvts.getRawParameterValue (bandParam (b, "dyn_thresh"));
        raw.amount = apvts.getRawParameterValue (bandParam (b, "dyn_amt"));
    }
    rawMode = apvts.getRawParameterValue (Orlune::OrluneEQSchema::makeLaneParamId (lane, "mode"));
    rawOutput = apvts.getRawParameterValue (Orlune::OrluneEQSchema::makeLaneParamId (lane, "output"));
    // A new type can change which of the band's controls apply, so enablement is worked out at
    // once instead of on the next tick.
    for (auto& band : bands)
        band.typeBox.onChange = [this]
        {
            updateControlEnablement();
            repaint();
        };

    for (auto* arrow : {&previousBandButton, &nextBandButton})
    {
        setRole (*arrow, "arrow");
        addAndMakeVisible (*arrow);
    }
    // No wrapping: setSelectedBand clamps to the first and last band and disables the arrow that
    // leads nowhere.
    previousBandButton.onClick = [this] { setSelectedBand (selectedBand - 1); };
    nextBandButton.onClick = [this] { setSelectedBand (selectedBand + 1); };

    const char* modeTexts[] = {"STEREO", "MID", "SIDE"};
    for (int i = 0; i < 3; ++i)
    {
        auto& segment = modeButtons[(size_t)i];
        segment.setButtonText (modeTexts[i]);
        segment.setClickingTogglesState (false);
        setRole (segment, "segment");
        segment.onClick = [this, i]
        {
            // Takes the plain value, 0 to 2, and wraps it in one begin and end gesture, so a host
            // records a single change. The segment lights up when the parameter reports back
            // through modeChanged, not here.
            if (modeAttachment != nullptr)
                modeAttachment->setValueAsCompleteGesture ((float)i);
        };
        addAndMakeVisible (segment);
    }
    if (auto* mode = apvts.getParameter (Orlune::OrluneEQSchema::makeLaneParamId (lane, "mode")))
    {
        modeAttachment =
            std::make_unique<juce::ParameterAttachment> (*mode, [this] (float value) { modeChanged (value); }, nullptr);
        // The attachment does not call back when it is made, so without this the segments would
        // stay unlit until the mode first changed.
        modeAttachment->sendInitialUpdate();
    }

    const auto outputId = Orlune::OrluneEQSchema::makeLaneParamId (lane, "output");
    outputKnob = std::make_unique<ModulatableKnob> (editor, 0, lane, outputId, "ORLUNE EQ / OUTPUT", 0);
    styleKnob (*outputKnob);
    outputKnob->modulationEnabled = false; // the output has no EQ target
    outputKnob->onValueChange = [this] { repaint(); };
    addAndMakeVisible (*outputKnob);
    if (apvts.getParameter (outputId) != nullptr)
        sliderAttachments.push_back (
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, outputId, *outputKnob));

    configureAnalyzerButton (analyzerStatusButton, "ON");
    setRole (analyzerStatusButton, "status");
    // This button only shows the state; the separate ON and OFF buttons take the clicks.
    analyzerStatusButton.setInterceptsMouseClicks (false, false);
    analyzerStatusButton.setWantsKeyboardFocus (false);
    configureAnalyzerButton (analyzerOnButton, "ON");
    configureAnalyzerButton (analyzerOffButton, "OFF");
    setRole (analyzerOnButton, "segment");
    setRole (analyzerOffButton, "segment");
    analyzerOnButton.onClick = [this] { setAnalyzerEnabled (true); };
    analyzerOffButton.onClick = [this] { setAnalyzerEnabled (false); };
    for (auto* button : {&analyzerStatusButton, &analyzerOnButton, &analyzerOffButton})
        addAndMakeVisible (*button);
    addAndMakeVisible (graph); // on top

    graph.onTintChanged = [this] { repaintFooterStrip(); };

    // An unknown theme key falls back to the first registered theme, so the registry must not be
    // empty.
    const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey());
    applyThemeDescriptor (theme != nullptr ? *theme : registry()[0]);

    // The panel has no size yet, so this sets the selection without laying anything out. Binding
    // the owner next gives the knobs their instance id before the first tick.
    setSelectedBand (0);
    setAnalyzerEnabled (analyzerEnabled);
    refreshOwnerBinding();
    updateControlEnablement();
    updateControlVisibility();
    startTimer (kTickIntervalMs);
}

ZuzorudivOrluneEQPanel::~ZuzorudivOrluneEQPanel()
{
    // The order matters: no tick may run during teardown, the analyzer is switched off while the
    // link still exists, and the look-and-feel is detached because it is a member that is
    // destroyed before the Component base.
    stopTimer();
    releaseAnalyzer (instanceId);
    setLookAndFeel (nullptr);
}

// Band numbers are 0-based here and 1-based in the names: band 0 with "freq" gives the lane's
// "b1_freq".
juce::String ZuzorudivOrluneEQPanel::bandParam (int band, const char* field) const
{
    return Orlune::OrluneEQSchema::makeLaneParamId (lane, "b" + juce::String (band + 1) + "_" + field);
}

// Sets up one band's controls and attaches each to its parameter. A control whose parameter does
// not exist is still created and shown, just not attached.
void ZuzorudivOrluneEQPanel::configureBandControls (int b, PanelBase::SliderAttachments& sliders,
                                                    PanelBase::ComboBoxAttachments& combos,
                                                    PanelBase::ButtonAttachments& buttons)
{
    using Tree = juce::AudioProcessorValueTreeState;
    auto& band = bands[(size_t)b];
    const auto attachCombo = [&] (juce::ComboBox& box, const char* field)
    {
        if (const auto id = bandParam (b, field); apvts.getParameter (id) != nullptr)
            combos.push_back (std::make_unique<Tree::ComboBoxAttachment> (apvts, id, box));
    };
    const auto attachButton = [&] (juce::Button& button, const char* field)
    {
        if (const auto id = bandParam (b, field); apvts.getParameter (id) != nullptr)
            buttons.push_back (std::make_unique<Tree::ButtonAttachment> (apvts, id, button));
    };
    const auto names = [] (const auto& list)
    {
        juce::StringArray array;
        for (const auto* name : list)
            array.add (name);
        return array;
    };

    // Items go in before the attachment is made, because the attachment turns the parameter's
    // value into an item index from the number of items. Item ids start at 1 since a combo box
    // reserves 0 for no selection.
    band.typeBox.addItemList (displayChoices (names (Orlune::OrluneEQSchema::kBandTypeNames), true), 1);
    setRole (band.typeBox, "type");
    addAndMakeVisible (band.typeBox);
    attachCombo (band.typeBox, "type");

    // The second argument is the knob's modulation slot within the band, 0 to 4 in the order
    // frequency, Q, gain, threshold, amount. refreshOwnerBinding counts through the knobs in the
    // same order, so the two must change together.
    band.freqKnob = makeModKnob (b, 0, "freq", "FREQ", sliders);
    band.qKnob = makeModKnob (b, 1, "q", "Q", sliders);
    band.gainKnob = makeModKnob (b, 2, "gain", "GAIN", sliders);

    band.enableToggle.setClickingTogglesState (true);
    setRole (band.enableToggle, "switch");
    addAndMakeVisible (band.enableToggle);
    attachButton (band.enableToggle, "on");

    band.slopeBox.addItemList (displayChoices (names (Orlune::OrluneEQSchema::kBandSlopeNames), false), 1);
    setRole (band.slopeBox, "slope");
    band.slopeBox.getProperties().set (Visuals::notApplicableProperty, true);
    addAndMakeVisible (band.slopeBox);
    attachCombo (band.slopeBox, "slope");

    band.dynToggle.setClickingTogglesState (true);
    setRole (band.dynToggle, "switch");
    band.dynToggle.getProperties().set (Visuals::notApplicableProperty, true);
    addAndMakeVisible (band.dynToggle);
    attachButton (band.dynToggle, "dyn_on");

    band.dynThreshKnob = makeModKnob (b, 3, "dyn_thresh", "THRESH", sliders);
    band.dynAmountKnob = makeModKnob (b, 4, "dyn_amt", "AMOUNT", sliders);
    // The sign is shown as a word: -0.35 reads "CUT 0.35" and 0.5 reads "BOOST 0.50". Values
    // within 0.0005 of zero get no word.
    band.dynAmountKnob->readoutValueFormatter = [] (float value)
    {
        if (std::abs (value) < 0.0005f)
            return juce::String ("0.00");
        return juce::String (value < 0.0f ? "CUT " : "BOOST ") + juce::String (std::abs (value), 2);
    };
}

void ZuzorudivOrluneEQPanel::styleKnob (ModulatableKnob& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

// Creates a knob, adds it to the panel and attaches it if its parameter exists. The caller takes
// ownership and must keep it as long as the panel shows it.
std::unique_ptr<ModulatableKnob> ZuzorudivOrluneEQPanel::makeModKnob (int b, int targetSlot, const char* field,
                                                                      const char* caption,
                                                                      PanelBase::SliderAttachments& sliders)
{
    const auto id = bandParam (b, field);
    const auto name = "ORLUNE EQ / B" + juce::String (b + 1) + " / " + caption;
    auto knob = std::make_unique<ModulatableKnob> (editor, 0, lane, id, name, 0);
    styleKnob (*knob);
    // Targets run from 1 to 30, five per band: the frequency of band 0 is 1, its amount 5, and the
    // amount of band 5 is 5 x 5 + 4 + 1 = 30. The instance id is still empty during construction
    // and is filled in by refreshOwnerBinding.
    knob->setOrluneEQModulationTarget (5 * b + targetSlot + 1, instanceId);
    knob->modulationEnabled = false; // the enablement turns it on per knob
    knob->onValueChange = [this] { repaint(); };
    addAndMakeVisible (*knob);
    if (apvts.getParameter (id) != nullptr)
        sliders.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, id, *knob));
    return knob;
}

// Turns "LowPass" into "LOW PASS", "HighShelf" into "HIGH SHELF", and a slope "12" into "12
// dB/oct". Order and count stay as they are, because an item's position is the parameter's value.
juce::StringArray ZuzorudivOrluneEQPanel::displayChoices (const juce::StringArray& names, bool typeNames)
{
    juce::StringArray shown;
    for (const auto& name : names)
        shown.add (typeNames ? name.replace ("Pass", " Pass").replace ("Shelf", " Shelf").toUpperCase()
                             : name + " dB/oct");
    return shown;
}

void ZuzorudivOrluneEQPanel::configureShellAction (juce::TextButton& button, bool accent)
{
    setRole (button, "shell");
    button.getProperties().set (Visuals::accentProperty, accent);
}

void ZuzorudivOrluneEQPanel::setRole (juce::Component& component, const char* role)
{
    // Stored as a String, with null written as an empty role.
    component.getProperties().set (Visuals::roleProperty, juce::String (role != nullptr ? role : ""));
}

void ZuzorudivOrluneEQPanel::configureAnalyzerButton (juce::TextButton& button, const char* text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
    button.setClickingTogglesState (false);
    button.setTooltip ("Analyzer");
}

// Called by the mode attachment with the plain parameter value. It lights the matching segment
// without notifying, so no click handler runs and nothing is written back. The bypass state is
// brought up to date along the way, and the graph repaints only if one of the two differs.
void ZuzorudivOrluneEQPanel::modeChanged (float value)
{
    const int mode = roundedToEven (value);
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t)i].setToggleState (mode == i, juce::dontSendNotification);
    const bool bypassed = bypassButton.getToggleState();
    if (bypassed != graph.bypassed || mode != graph.channelMode)
    {
        graph.bypassed = bypassed;
        graph.channelMode = mode;
        graph.repaint();
    }
}

// Sets the panel's own switch and the three buttons that show it. The analyzer link is not told
// here: the next tick passes the value on, combined with whether the panel is visible.
void ZuzorudivOrluneEQPanel::setAnalyzerEnabled (bool on)
{
    analyzerEnabled = on;
    analyzerStatusButton.setToggleState (on, juce::dontSendNotification);
    analyzerOnButton.setToggleState (on, juce::dontSendNotification);
    analyzerOffButton.setToggleState (!on, juce::dontSendNotification);
    if (graph.analyzerEnabled != on)
    {
        graph.analyzerEnabled = on;
        graph.repaint();
    }
}

// The one place where the selection changes, reached from the rail, the arrows and the graph. It
// clamps the index, so callers may pass one past either end, and then brings the graph, buttons,
// enablement and visibility into line.
void ZuzorudivOrluneEQPanel::setSelectedBand (int band)
{
    selectedBand = juce::jlimit (0, 5, band);
    graph.selectedBand = selectedBand;
    graph.repaint();
    for (int i = 0; i < 6; ++i)
        bandButtons[(size_t)i].setToggleState (i == selectedBand, juce::dontSendNotification);
    previousBandButton.setEnabled (selectedBand > 0);
    nextBandButton.setEnabled (selectedBand < 5);
    updateControlEnablement();
    updateControlVisibility();
    // Skipped while the panel has no size, as during construction; layoutControls lays it out once
    // it has one.
    if (getWidth() > 0 && getHeight() > 0)
    {
        updateCompositionFlags();
        if (expandedView)
            layoutExpanded();
        else
            layoutCompact();
    }
    repaint();
}

// Polled on each tick, since the module in this lane can be replaced in the state tree without the
// panel being told. No matching module gives an empty id, which the timer treats as unbound.
void ZuzorudivOrluneEQPanel::refreshOwnerBinding()
{
    const auto node = Orlune::OrluneEQSchema::findMatchingModuleState (apvts.state, lane);
    juce::String newId;
    if (node.isValid())
        newId = node.getProperty ("oeqInstanceId").toString();
    if (newId == instanceId)
        return;

    // The old id is needed to reach the old instance, so it is released before it is overwritten.
    releaseAnalyzer (instanceId);
    instanceId = newId;
    for (int b = 0; b < 6; ++b)
    {
        auto& band = bands[(size_t)b];
        int k = 1;
        // k starts at 1 and follows the slots given in configureBandControls, so each knob keeps
        // its target number and only the instance id changes.
        for (auto* knob : {band.freqKnob.get(), band.qKnob.get(), band.gainKnob.get(), band.dynThreshKnob.get(),
                           band.dynAmountKnob.get()})
            knob->setOrluneEQModulationTarget (5 * b + k++, instanceId);
    }
}

// Switches the analyzer off and reports no viewers for the instance. The id is resolved again
// before each command, and a command is skipped once the id no longer resolves.
void ZuzorudivOrluneEQPanel::releaseAnalyzer (const juce::String& id)
{
    if (id.isEmpty())
        return;
    OrluneEQAnalyzerLink::Identity identity;
    if (analyzerLink->resolve (id, identity))
        analyzerLink->setAnalyzerEnabled (identity, false);
    if (analyzerLink->resolve (id, identity))
        analyzerLink->setVisibleCount (identity, 0);
}

// Sorts the types into three groups: 0 and 1 show a slope, 2 to 4 show gain and can be dynamic,
// and the rest show neither.
ZuzorudivOrluneEQPanel::BandPresentation ZuzorudivOrluneEQPanel::presentationFor (int band) const
{
    BandPresentation p;
    const auto& raw = switches[(size_t)juce::jlimit (0, 5, band)];
    p.type = bandType (band);
    p.enabled = raw.on != nullptr && raw.on->load() >= 0.5f;
    p.showsGain = p.supportsDynamics = p.type >= 2 && p.type <= 4;
    p.showsSlope = p.type < 2;
    // A dynamics switch left on does not count while the type has no dynamics: a low-pass band
    // with it set reads as inactive.
    p.dynamicsActive = p.supportsDynamics && raw.dynOn != nullptr && raw.dynOn->load() >= 0.5f;
    return p;
}

// The mode comes from the cached pointer because it is read on every tick; other fields are looked
// up by name. A missing parameter reads as 0.
int ZuzorudivOrluneEQPanel::readLaneInt (const char* field) const
{
    const auto* raw = juce::String (field) == "mode" ? rawMode
                                                     : apvts.getRawParameterValue (
                                                           Orlune::OrluneEQSchema::makeLaneParamId (lane, field));
    return raw != nullptr ? roundedToEven (raw->load()) : 0;
}

// Copies the lane's parameters into plain values for the response calculation, with a stand-by
// value for each missing one. Each is loaded on its own, so a change arriving midway can show up
// in part until the next tick.
OrluneEQLaneReading ZuzorudivOrluneEQPanel::readLane() const
{
    OrluneEQLaneReading reading;
    const auto value = [] (const std::atomic<float>* raw, float missing)
    { return raw != nullptr ? raw->load() : missing; };
    for (int b = 0; b < 6; ++b)
    {
        const auto& raw = switches[(size_t)b];
        auto& band = reading.bands[(size_t)b];
        band.type = bandType (b);
        band.on = value (raw.on, 0.0f) >= 0.5f;
        band.slope = raw.slope != nullptr ? roundedToEven (raw.slope->load()) : 1;
        band.frequency = value (raw.frequency, 1000.0f);
        band.q = value (raw.q, 1.0f);
        band.gain = value (raw.gain, 0.0f);
        band.threshold = value (raw.threshold, -12.0f);
        band.amount = value (raw.amount, 0.0f);
    }
    reading.mode = readLaneInt ("mode");
    reading.outputGain = value (rawOutput, 0.0f);
    return reading;
}

void ZuzorudivOrluneEQPanel::timerCallback()
{
    // First, because everything below works with the instance id of the module now in the lane.
    refreshOwnerBinding();
    updateControlEnablement();

    const int mode = readLaneInt ("mode");
    const auto presentation = presentationFor (selectedBand);
    // Packs what the panel's look depends on into one number: the type in bits 0 to 3, enabled in
    // bit 4, dynamics in bit 5 and the mode from bit 6. Type 4, enabled and dynamic in mode 1
    // gives 4 + 16 + 32 + 64 = 116. A type above 15 would run into the flags.
    const int signature = presentation.type | (presentation.enabled ? 1 << 4 : 0) |
                          (presentation.dynamicsActive ? 1 << 5 : 0) | (mode << 6);
    if (signature != lastPresentationSignature)
    {
        lastPresentationSignature = signature;
        repaint();
    }

    if (instanceId.isEmpty())
    {
        const bool hadSpectrum = graph.spectrumAvailable;
        graph.spectrumAvailable = false;
        // Passes the graph its own responses back, so that only the live curve's validity can
        // change. The call stands first in the condition because it must run even when hadSpectrum
        // alone would ask for the repaint.
        if (graph.setResponses (false, graph.liveResponse, graph.parameterResponseValid, graph.parameterResponse) ||
            hadSpectrum)
            graph.repaintPlot();
        return;
    }

    // Two conditions: a panel that is showing but disabled still updates its curves, but counts as
    // not visible, so it asks for no spectrum.
    const bool showing = OrluneUI::isShowingOnScreen (*this);
    const bool visible = showing && isEnabled(); // isEnabled includes every ancestor
    OrluneEQAnalyzerLink::Identity identity;
    // These commands go out even when the panel is hidden; that is how the link learns that the
    // viewer has gone and the analyzer can be off.
    if (analyzerLink->resolve (instanceId, identity))
        analyzerLink->setVisibleCount (identity, visible ? 1 : 0);
    if (analyzerLink->resolve (instanceId, identity))
        analyzerLink->setAnalyzerEnabled (identity, visible && analyzerEnabled);
    if (analyzerLink->resolve (instanceId, identity))
        analyzerLink->setRackBypassed (identity, bypassButton.getToggleState());

    // A panel nobody sees (a hidden page included) reads and draws nothing; the first tick
    // after it shows again catches up.
    if (showing)
        refreshFromAnalyzer (visible, mode);
}

// Fetches the newest response and spectrum for the bound instance, discards whatever belongs to
// another one, and passes the rest to the graph with a single repaint at the end if anything
// changed.
void ZuzorudivOrluneEQPanel::refreshFromAnalyzer (bool visible, int mode)
{
    using Identity = OrluneEQAnalyzerLink::Identity;
    // Resolves afresh on each use and accepts only a complete identity: a lane from 0 to 7, both
    // tokens set, and the link bound to it.
    const auto boundIdentity = [this] (Identity& identity)
    {
        return analyzerLink->resolve (instanceId, identity) && identity.lane >= 0 && identity.lane <= 7 &&
               identity.ownerToken != 0 && identity.processorToken != 0 && analyzerLink->isBoundTo (identity);
    };

    Identity identity;
    ORLUNE::DSP::OrluneEQResponseSnapshot live;
    bool liveValid = false;
    // Data is read by lane, and a lane can change hands, so the snapshot must name the same owner
    // and instance. One computed for a different sample rate is refused too, as its curve would
    // not fit.
    if (boundIdentity (identity) && analyzerLink->readLatestResponse (identity.lane, live))
        liveValid = live.lane == identity.lane && live.ownerKey == identity.ownerToken &&
                    live.instanceKey == identity.processorToken &&
                    std::abs (live.sampleRate - analyzerLink->sampleRate()) <= 1.0e-9;

    ORLUNE::DSP::OrluneEQSpectrumFrame frame;
    bool spectrum = false, fresh = false;
    if (visible && analyzerEnabled && boundIdentity (identity) && analyzerLink->isLaneActive (identity.lane) &&
        analyzerLink->readLatestSpectrum (identity.lane, frame))
    {
        // The generation must also match the lane's current one, which drops a frame left over
        // from an earlier generation of the same instance.
        spectrum = frame.lane == identity.lane && frame.ownerKey == identity.ownerToken &&
                   frame.instanceKey == identity.processorToken &&
                   frame.generation == analyzerLink->laneGeneration (identity.lane);
        // Negative times are raised to 0 because converting them to unsigned is undefined. The
        // test now >= stamp keeps the subtraction from wrapping. A frame stamped 1000 is fresh at
        // 1499 and stale at 1500.
        const auto now = (juce::uint64)juce::jmax (0.0, analyzerLink->nowMs());
        const auto stamp = (juce::uint64)juce::jmax (0.0, frame.timeStampMs);
        fresh = now >= stamp && now - stamp < 500;
    }

    // The graph redraws only what moved: its curves when a response changed, the spectra
    // when another frame came in or its freshness flipped.
    bool changed = graph.setResponses (liveValid, live, true,
                                       buildOrluneEQParameterResponse (readLane(), liveValid ? live.sampleRate : 0.0));
    if (graph.analyzerEnabled != analyzerEnabled)
    {
            graph.analyzerEnabled = analyzerEnabled;
        changed = true;
    }
    if (const bool bypassed = bypassButton.getToggleState(); graph.bypassed != bypassed || graph.channelMode != mode)
    {
        graph.bypassed = bypassed;
        graph.channelMode = mode;
        changed = true;
    }
    // Compared before the assignments below overwrite the old values. Freshness and frame numbers
    // matter only while there is a spectrum.
    if (spectrum != graph.spectrumAvailable || (spectrum && (fresh != graph.spectrumFresh ||
                                                             frame.frameSequence != graph.spectrumFrame.frameSequence ||
                                                             frame.timeStampMs != graph.spectrumFrame.timeStampMs)))
        changed = true;
    graph.spectrumAvailable = spectrum;
    // Without a spectrum the last frame stays in place, marked as unavailable.
    if (spectrum)
    {
        graph.spectrumFrame = frame;
        graph.spectrumFresh = fresh;
    }
    if (changed)
        graph.repaintPlot();
}

// The strip covers y 456 to 496 of the expanded view and is cut to the panel's bounds, so a
// shorter panel repaints less or nothing.
void ZuzorudivOrluneEQPanel::repaintFooterStrip()
{
    if (!expandedView)
        return;
    const auto strip = juce::Rectangle<int> (0, 456, getWidth(), 40).getIntersection (getLocalBounds());
    if (!strip.isEmpty())
        repaint (strip);
}

// The shell buttons are placed after the base class has done its layout, so their positions here
// are the ones that stand.
void ZuzorudivOrluneEQPanel::resized()
{
    ZuzorudivFXModuleBase::resized();
    layoutShellActions();
}

// Flags are refreshed before the choice of layout, and a panel without a size is left alone.
void ZuzorudivOrluneEQPanel::layoutControls()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    updateCompositionFlags();
    if (expandedView)
        layoutExpanded();
    else
        layoutCompact();
}

// The base class is told only of a real change, but the rest runs each time, so calling it again
// with the same value brings visibility and layout back into line. The remove button is shown
// after the base call so that this setting has the last word.
void ZuzorudivOrluneEQPanel::setExpandedView (bool expanded)
{
    if (expanded != expandedView)
        ZuzorudivFXModuleBase::setExpandedView (expanded);
    removeButton.setVisible (true); // the EQ keeps its remove button in both views
    updateCompositionFlags();
    updateControlVisibility();
    ZuzorudivFXModuleBase::resized();
    layoutShellActions();
    repaint();
}
} // namespace Zuzorudiv
