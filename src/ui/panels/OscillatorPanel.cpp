/*
 * Builds and runs one oscillator's panel, where the chosen engine decides which displays,
 * selectors and knobs show. The engine is held in parameters, an index plus a forge flag and a
 * grain flag, and the refresh code reads them afresh each time. Button clicks write these
 * parameters; the parameter listener then posts runEngineRefresh to the message thread, which
 * brings toggles, controls and visualizers back in line. A timer feeds the displays while the
 * panel is on screen. Posted callbacks can arrive after shutdown or deletion, so they hold weak
 * references and check before they act.
 */
#include "ui/panels/OscillatorPanel.h"
#include "ui/foundation/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/DialogPresenter.h"
#include "ui/foundation/HexagonalToggleLookAndFeel.h"
#include "ui/foundation/IconicHexLookAndFeel.h"
#include "ui/foundation/OrluneDropdown.h"
#include "ui/foundation/OrluneFonts.h"
#include "ui/foundation/OrluneIconography.h"
#include "ui/foundation/OrlunePlainSliderReadoutAdapter.h"
#include "ui/foundation/OrluneReadouts.h"
#include "ui/foundation/SoundEdit.h"
#include "ui/foundation/ThemeManager.h"
#include "ui/foundation/ThemeMaterialBuilder.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/foundation/VaWaveformDisplay.h"
#include "ui/foundation/WavetableVisualizer.h"
#include "ui/header/HeaderPanel.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorChromeColours.h"
#include "ui/panels/OscVisualizerHost.h"
#include "ui/panels/visualizers/AlienCompassViz.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/panels/visualizers/WavetableAtlasOscillatorAdapter.h"
#include "ui/sample/SampleHexWaveformComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
// Values of the engine parameter, read by currentEngine and written by writeEngine. The forge has
// no number of its own: it is the wavetable engine with the forge flag on.
constexpr int vaEngine = 0;
constexpr int wavetableEngine = 1;
constexpr int sampleEngine = 2;

using orlune::ui::oscillator::darkToggleAccent;
using orlune::ui::oscillator::disabledTickOf;
using orlune::ui::oscillator::isLight;
using orlune::ui::oscillator::toggleAccentOf;

// The orrery's host mode for an engine index. Any index other than 0 and 2 gives Wavetable, so the
// forge shares that mode.
PrismOrreryHybrid::HostMode hostModeFor (int engine)
{
    if (engine == vaEngine)
        return PrismOrreryHybrid::HostMode::VirtualAnalog;
    return engine == sampleEngine ? PrismOrreryHybrid::HostMode::Sample : PrismOrreryHybrid::HostMode::Wavetable;
}
} // namespace

// ---- Construction and teardown ---------------------------------------------------------

OscillatorPanel::OscillatorPanel (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& parameters,
                                  PanelBase::SliderAttachments& sliders, PanelBase::ComboBoxAttachments& comboBoxes,
                                  PanelBase::ButtonAttachments& buttons, ParameterIds ids)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , audioProcessor (owner.audioProcessor)
    , sampleSlotCalls (audioProcessor)
    , catalogCalls (audioProcessor)
    , generatedTableCalls (audioProcessor)
    , forgeCalls (audioProcessor)
    , oscIndex (ids[0] == "OSC2_ENGINE_TYPE" ? 1 : 0)
    , parameterIds (ids)
    , engineTypeParamId (ids[0])
    , wtTableParamId (ids[2])
    , wtPositionParamId (ids[3])
    , waveParamId (ids[4])
    , forgeModeParamId (ids[1])
    , grainFieldParamId ("OSC" + juce::String (oscIndex + 1) + "_GRAINFIELD_ENABLE")
    , editor (owner)
{
    const juce::String prefix = "OSC" + juce::String (oscillatorNumber()) + "_";
    const juce::String name = "Osc" + juce::String (oscillatorNumber()) + " ";
    const bool second = oscIndex == 1;
    // These pointers are looked up once and read later without a search by name. An unknown id
    // gives null, which currentEngine, forgeFlagOn and grainFlagOn check for.
    engineTypeValue = parameters.getRawParameterValue (engineTypeParamId);
    forgeModeValue = parameters.getRawParameterValue (forgeModeParamId);
    grainFieldValue = parameters.getRawParameterValue (grainFieldParamId);
    wtPositionValue = parameters.getRawParameterValue (wtPositionParamId);
    visualizationModeValue = parameters.getRawParameterValue ("VISUALIZATION_MODE");

    // Builds a knob for a modulation destination id, which differs between the two oscillators.
    // The grain position knob passes 0 there and gives its id as the separate grain destination
    // instead.
    const auto knob = [&] (int destination, int grainDestination)
    { return std::make_unique<ModulatableKnob> (owner, destination, -1, juce::String(), juce::String(), grainDestination); };
    semitoneKnob = knob (second ? 3 : 2, 0);
    wtPositionKnob = knob (second ? 34 : 33, 0);
    sampleStartKnob = knob (second ? 185 : 183, 0);
    grainPositionKnob = knob (0, second ? 10 : 1);
    fineKnob = knob (second ? 6 : 5, 0);
    levelKnob = knob (second ? 22 : 21, 0);
    pulseWidthKnob = knob (second ? 17 : 16, 0);
    detuneKnob = knob (second ? 25 : 23, 0);
    spreadKnob = knob (second ? 26 : 24, 0);
    blendKnob = knob (second ? 30 : 27, 0);
    driftKnob = knob (second ? 32 : 29, 0);
    sampleSlotDropdown = std::make_unique<OrluneDropdown>();

    visualizerWaveform.setSize (1, 256);
    visualizerWaveform.clear();

    vaWaveformDisplay = std::make_unique<VaWaveformDisplay>();
    vaWaveformDisplay->palette = VaWaveformDisplay::legacyDarkPalette();
    wavetableVisualizer = std::make_unique<WavetableVisualizer>();
    forgeMandala = std::make_unique<MandalaVisualizer>();
    forgeMandala->setQuality (MandalaVisualizer::High);
    forgeMandala->setScreenStyle (1);
    forgeMandala->setFrameMode (1);
    for (juce::Component* display : {(juce::Component*)vaWaveformDisplay.get(), (juce::Component*)wavetableVisualizer.get(),
                                     (juce::Component*)forgeMandala.get()})
    {
        addAndMakeVisible (*display);
        // The displays take no clicks themselves, so a click on them goes to whatever lies
        // beneath, in the end the panel.
        display->setInterceptsMouseClicks (false, false);
    }

    sampleWaveform = std::make_unique<SampleHexWaveformComponent> (oscillatorNumber());
    addAndMakeVisible (*sampleWaveform);
    // Starts hidden, as do the other engine-dependent parts; updateControlVisibility near the end
    // of the constructor shows those that fit the engine.
    sampleWaveform->setVisible (false);

    advancedOverlay = std::make_unique<AdvancedOverlayLayer>();
    addAndMakeVisible (*advancedOverlay);
    advancedOverlay->setInterceptsMouseClicks (false, false);

    orreryHost = std::make_unique<PrismOrreryHybrid>();
    addAndMakeVisible (*orreryHost);
    // The host itself lets clicks through, but its child components can still take them.
    orreryHost->setInterceptsMouseClicks (false, true);
    orreryHost->setVisible (false);
    // Keeps the orrery below the sample waveform, although it was added later and would otherwise
    // lie on top of it.
    orreryHost->toBehind (sampleWaveform.get());

    alienCompass = std::make_unique<AlienCompassViz>();
    hyperCore = std::make_unique<HyperUnisonViz>();
    for (juce::Component* layer : {(juce::Component*)alienCompass.get(), (juce::Component*)hyperCore.get()})
    {
        addAndMakeVisible (*layer);
        layer->setInterceptsMouseClicks (false, false);
        layer->setVisible (false);
        // Brings the layer above the displays added so far without taking keyboard focus.
        layer->toFront (false);
    }

    // The two page openers below are stored functions that reach the editor, so they hold a
    // pointer that turns null if the editor goes first.
    juce::Component::SafePointer<MirewhelpAudioProcessorEditor> safeEditor (&owner);
    openMutationPage = [safeEditor]
    {
        auto* e = safeEditor.getComponent();
        // Does nothing while the editor has no mutation page: the list may be too short or the
        // entry empty.
        if (e == nullptr || (int)e->pages.size() <= EditorPage::mutation || e->pages[EditorPage::mutation] == nullptr)
            return;
        e->setPage (EditorPage::mutation);
        if (e->headerPanel != nullptr)
            e->headerPanel->setActivePage (EditorPage::none);
    };
    const int number = oscillatorNumber();
    openSampleBay = [safeEditor, number]
    {
        if (auto* e = safeEditor.getComponent())
            e->openSampleEditor (number);
    };

    // Registers for the layers' children as well, so clicks anywhere inside a layer reach this
    // panel's mouseDown and mouseDoubleClick. All the layers must exist by now, as each pointer is
    // followed unchecked; detachEverything undoes this.
    for (auto* layer : visualizerStack())
        layer->addMouseListener (this, true);
    // The waveform's callbacks below share this pointer; each tests it, so a callback that fires
    // after the panel is gone does nothing.
    const juce::Component::SafePointer<OscillatorPanel> safePanel (this);
    sampleWaveform->onOpenEditorRequested = [safePanel]
    {
        // openSampleBay is looked up when the request comes, so a replaced function takes effect
        // and an empty one is skipped.
        if (safePanel != nullptr && safePanel->openSampleBay)
            safePanel->openSampleBay();
    };
    sampleWaveform->onLoadRequested = [safePanel]
    {
        if (safePanel != nullptr)
            safePanel->launchSampleFileChooser();
    };
    sampleWaveform->onSlotMenuRequested = [safePanel]
    {
        if (safePanel != nullptr)
            safePanel->showSampleSlotMenu();
    };
    sampleWaveform->onSampleFileDropped = [safePanel] (const juce::File& file)
    {
        if (safePanel != nullptr)
            safePanel->switchToSampleAndLoad (file);
    };
    sampleWaveform->onUnsupportedFileDropped = [safePanel] (const juce::File& file)
    {
        if (safePanel != nullptr)
            safePanel->reportUnsupportedSample (file);
    };
    installSampleControlCallbacks();
    installGrainFieldCallbacks();

    visualizerHost = std::make_unique<OscVisualizerHost> (number, parameters);
    atlasAdapter = std::make_unique<orlune::ui::WavetableAtlasOscillatorAdapter> (
        audioProcessor, parameters, number, wtPositionParamId, engineTypeParamId, forgeModeParamId);
    atlasAdapter->attachPrismHost (orreryHost.get());
    atlasAdapter->setQuality (orlune::ui::WavetableAtlasQuality::Performance);
    atlasAdapter->setGuardMode (true);
    atlasAdapter->setRequestedProfile (orlune::ui::WavetableAtlasRenderProfile::FrontReadable);

    // A ValueTree copy refers to the same data, so this costs little and reads the live state.
    // Properties that were never stored fall back to off, off and 0.
    const auto soundState = parameters.state;
    atlasPrototypeEnabled = (bool)soundState.getProperty ("ui.atlasPrototypeEnabled", false);
    atlasAnalyzerAidsEnabled = (bool)soundState.getProperty ("ui.atlasAnalyzerAidsEnabled", false);
    atlasCameraOverride = (int)soundState.getProperty ("ui.atlasCameraOverride", 0);
    atlasAdapter->setAnalyzerAidsEnabled (atlasAnalyzerAidsEnabled);
    atlasAdapter->setCameraOverride ((orlune::ui::WavetableAtlasCameraOverride)atlasCameraOverride);
    atlasAdapter->setPresentationMode ((orlune::ui::WavetableAtlasPresentationMode)atlasPresentationMode);
    atlasAdapter->setPrototypeEnabled (atlasPrototypeEnabled);
    if (! atlasPrototypeEnabled)
        orreryHost->setWavetableAtlasEnabled (false);

    // The overlay starts transparent and hidden, before the stored visualization mode is applied
    // further down.
    advancedOverlay->setAlpha (0.0f);
    advancedOverlay->setVisible (false);

    hexToggleLookAndFeel = std::make_unique<HexagonalToggleLookAndFeel>();
    engineBayLookAndFeel = std::make_unique<EngineBayChromeLookAndFeel>();
    iconicHexLookAndFeel = std::make_unique<IconicHexLookAndFeel>();

    // The materials must be built before the toggles are set up, since their tick colours are
    // taken from them.
    const auto& themeRow = themeRowFor (owner.currentThemeKey());
    currentMaterials = buildMaterialsForDescriptor (themeRow);
    applyEngineChromeMaterials (currentMaterials);
    vaWaveformDisplay->applyThemeMaterials (currentMaterials);
    sampleWaveform->applyThemeMaterials (currentMaterials);
    alienCompass->applyThemeMaterials (currentMaterials);
    hyperCore->applyThemeMaterials (currentMaterials);
    const bool light = isLight (currentMaterials);
    const auto disabledTick = disabledTickOf (currentMaterials);
    for (auto [control, label] : captionedControls())
        label->setFont (captionFont());

    // A radio group switches off the other buttons with the same id under the same parent, so the
    // four engine toggles exclude one another.
    const int radioGroup = second ? 200 : 100;
    const std::pair<juce::ToggleButton*, const char*> engineToggles[] = {
        {&vaToggle, "Virtual Analog: Classic waveforms"},
        {&wtToggle, "Wavetable: Scannable tables"},
        {&forgeToggle, "Dedav: Procedural generation"},
        {&smpToggle, "Sample domain: Classic Sample or GRAINFIELD"}};
    for (auto [toggle, tooltip] : engineToggles)
    {
        addAndMakeVisible (*toggle);
        toggle->addListener (this);
        toggle->setLookAndFeel (engineBayLookAndFeel.get());
        toggle->setClickingTogglesState (true);
        toggle->setRadioGroupId (radioGroup, juce::dontSendNotification);
        // The cast selects the 0 to 255 overload of withAlpha; 0xE6 is 230 of 255, about 90%
        // opaque.
        toggle->setColour (juce::ToggleButton::tickColourId,
                           juce::Colour (light ? 0xFFD84A3Au : darkToggleAccent).withAlpha ((juce::uint8)0xE6));
        toggle->setColour (juce::ToggleButton::tickDisabledColourId, disabledTick);
        toggle->setTooltip (tooltip);
    }

    // Keep this list equal to the one in detachEverything; an id missing there would leave the
    // tree holding a pointer to a deleted panel.
    for (const auto& id : {waveParamId, engineTypeParamId, forgeModeParamId, juce::String ("VISUALIZATION_MODE"),
                           grainFieldParamId})
        parameters.addParameterListener (id, this);

    // A listener hears of changes only, so the present waveform is read once here.
    if (const auto* wave = parameters.getRawParameterValue (waveParamId))
        vaWaveformDisplay->wave = (int)wave->load();

    addAndMakeVisible (advancedVisToggle);
    advancedVisToggle.addListener (this);
    advancedVisToggle.setButtonText ("Adv");
    advancedVisToggle.setLookAndFeel (hexToggleLookAndFeel.get());
    // A click doesn't flip this button by itself, unlike the engine toggles; buttonClicked passes
    // it to handleAdvancedVisToggleClick.
    advancedVisToggle.setClickingTogglesState (false);
    advancedVisToggle.setColour (juce::ToggleButton::tickColourId,
                                 toggleAccentOf (currentMaterials).withAlpha ((juce::uint8)0xCC));
    advancedVisToggle.setColour (juce::ToggleButton::tickDisabledColourId, disabledTick);

    // Applies the current mode once, because the listener will report only later changes.
    if (const auto* mode = parameters.getRawParameterValue ("VISUALIZATION_MODE"))
        applyVisualizationMode ((int)mode->load());

    // Knobs, in the order their captions stack.
    const auto rotary = [&] (ModulatableKnob& k, juce::Label& caption, const juce::String& text,
                             const juce::String& id, const juce::String& readout, const juce::String& tooltip)
    {
        // The raw text pointer is valid while id lives, which covers this call.
        setupRotarySlider (k, caption, text, false, id.toRawUTF8());
        k.setReadoutTarget (id, readout);
        k.setTooltip (tooltip);
    };
    rotary (*wtPositionKnob, wtPositionLabel, "WT Pos", wtPositionParamId, name + "WT Position", "Wavetable Position");
    rotary (*sampleStartKnob, sampleStartLabel, "Start", prefix + "SAMPLE_START", name + "Sample Start",
            "Sample Start (latched at note-on)");
    sampleStartKnob->setVisible (false);
    sampleStartLabel.setVisible (false);
    rotary (*grainPositionKnob, grainPositionLabel, "Position", prefix + "GRAIN_POSITION", name + "Grain Position",
            "Grain Position");
    // The formatter turns the stored fraction into a percentage. updateText must follow, since the
    // text made during the setup didn't know the formatter yet.
    grainPositionKnob->readoutValueFormatter = [] (float value) { return grainPositionText (value); };
    grainPositionKnob->updateText();
    grainPositionKnob->setVisible (false);
    grainPositionLabel.setVisible (false);

    addAndMakeVisible (waveformSelector);
    // The items must be in place before the attachment is made, because the attachment selects the
    // parameter's current item as it is constructed. Item ids start at 1, as JUCE keeps 0 for
    // "nothing selected".
    waveformSelector.addItemList ({"Saw", "Square", "Sine", "Triangle"}, 1);
    comboBoxAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (parameters, waveParamId, waveformSelector));
    waveformSelector.parameters = &parameters;
    waveformSelector.parameterId = waveParamId;
    waveformSelector.bridge.processor = &audioProcessor;
    waveformSelector.bridge.parameters = &parameters;
    waveformSelector.bridge.parameterId = waveParamId;
    waveformSelector.setTooltip ("Select Base Waveform");

    setupRotarySlider (unisonVoicesSlider, unisonVoicesLabel, "Voices", false, ids[8].toRawUTF8());
    unisonVoicesSlider.setTooltip ("Unison Voices (1-16)");
    unisonVoicesReadout = std::make_unique<OrlunePlainSliderReadoutAdapter>();
    unisonVoicesReadout->attach (unisonVoicesSlider, owner, parameters, ids[8], name + "Unison Voices",
                                 juce::Colour (OrlunePlainSliderReadoutAdapter::defaultAccent));
    unisonVoicesReadout->processor = &audioProcessor;
    unisonVoicesSlider.processor = &audioProcessor;
    unisonVoicesSlider.parameters = &parameters;
    unisonVoicesSlider.parameterId = ids[8];
    // Gets the voices parameter's id, the same one the slider above was set up with.
    buildUnisonModeStrip (ids[8]);

    // The readout mode is read once, so the semitone knob keeps the tooltip and popup choice made
    // here for the life of the panel.
    const int readoutMode = OrluneReadouts::modeStorage();
    setupRotarySlider (*semitoneKnob, semitoneLabel, "Semi", true, ids[5].toRawUTF8());
    semitoneKnob->setReadoutTarget (ids[5], name + "Semi");
    semitoneKnob->setTooltip (readoutMode != OrluneReadouts::native ? "Coarse Pitch (+/- 48 Semitones)" : "");
    semitoneKnob->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The legacy mode shows JUCE's own value popup during a drag but not on hover; the other modes
    // switch it off.
    if (readoutMode == OrluneReadouts::legacy)
        semitoneKnob->setPopupDisplayEnabled (true, false, this, 2000);
    else
        semitoneKnob->setPopupDisplayEnabled (false, false, nullptr);
    semitoneKnob->setNumDecimalPlacesToDisplay (0);
    // Shows whole signed semitones such as "+12 st"; updateText applies it to the value already
    // set.
    semitoneKnob->readoutValueFormatter = [] (float value) { return semitoneText (value); };
    semitoneKnob->updateText();

    rotary (*fineKnob, fineLabel, "Fine", ids[6], name + "Fine", "Fine Pitch (Cents)");
    rotary (*levelKnob, levelLabel, "Volume", ids[7], name + "Level", "Oscillator Volume");
    rotary (*pulseWidthKnob, pulseWidthLabel, "PW", ids[9], name + "PW", "Pulse Width");
    rotary (*detuneKnob, detuneLabel, "Detune", ids[10], name + "Detune", "Unison Detune Amount");
    rotary (*spreadKnob, spreadLabel, "Spread", ids[11], name + "Spread", "Unison Stereo Spread");
    rotary (*blendKnob, blendLabel, "Blend", ids[12], name + "Blend", "Unison Blend (Center vs Side)");
    rotary (*driftKnob, driftLabel, "Drift", prefix + "UNISON_DRIFT", name + "Drift", "Analog Drift Simulation");

    addAndMakeVisible (loadButton);
    loadButton.setLookAndFeel (iconicHexLookAndFeel.get());
    loadButton.addListener (this);
    loadButton.setTooltip ("Load User Wavetable");

    // The selectors below share this look-and-feel, and so do the panel's popup menus, so the
    // theme is loaded before any of them uses it.
    wavetableMenuLookAndFeel.loadTheme (themeRow);
    wavetableSelector.setLookAndFeel (&wavetableMenuLookAndFeel);
    addAndMakeVisible (wavetableSelector);
    wavetableSelector.addListener (this);
    wavetableSelector.setTooltip ("Select Wavetable");

    sampleSlotDropdown->setLookAndFeel (&wavetableMenuLookAndFeel);
    addAndMakeVisible (*sampleSlotDropdown);
    sampleSlotDropdown->addListener (this);
    // Both placeholders are set so that the dropdown invites a load whether its list is empty or
    // merely has nothing selected.
    sampleSlotDropdown->setTextWhenNothingSelected ("Load...");
    sampleSlotDropdown->setTextWhenNoChoicesAvailable ("Load...");
    sampleSlotDropdown->setTooltip ("Load or manage sample slot");
    sampleSlotDropdown->setVisible (false);

    forgeRecipeSelector.setLookAndFeel (&wavetableMenuLookAndFeel);
    addAndMakeVisible (forgeRecipeSelector);
    forgeRecipeSelector.addListener (this);
    forgeRecipeSelector.setTextWhenNoChoicesAvailable ("No User Presets");
    forgeRecipeSelector.setTextWhenNothingSelected ("Select User Recipe...");

    addAndMakeVisible (knobLabelsToggle);
    knobLabelsToggle.setLookAndFeel (hexToggleLookAndFeel.get());
    // This button flips itself on a click, so onClick below reads the new state from it.
    knobLabelsToggle.setClickingTogglesState (true);
    knobLabelsToggle.setToggleState (showKnobLabels, juce::dontSendNotification);
    knobLabelsToggle.setColour (juce::ToggleButton::tickColourId,
                                toggleAccentOf (currentMaterials).withAlpha ((juce::uint8)0xB2));
    knobLabelsToggle.setColour (juce::ToggleButton::tickDisabledColourId, disabledTick);
    knobLabelsToggle.setTooltip ("Toggle Knob Labels");
    knobLabelsToggle.onClick = [this]
    {
        showKnobLabels = knobLabelsToggle.getToggleState();
        updateLabelVisibility();
    };

    // Applied a second time because the first call came before the toggles, selectors and buttons
    // above had their look-and-feel and colours.
    applyEngineChromeMaterials (currentMaterials);
    updateControlVisibility();
    updateButtonStates();
    updateWavetableChoices();
    updateLabelVisibility();
    refreshAdvancedVisTogglePresentation();
    // The state listener, the processor listener and the timer start last, when the components
    // their callbacks touch have been built.
    parameters.state.addListener (this);
    audioProcessor.addChangeListener (this);
    startTimer (timerIntervalMs);
}

// Works with or without an earlier shutdown. The order matters: components let go of their
// look-and-feels first, then the timer stops and the listeners are removed, all while the members
// still exist.
OscillatorPanel::~OscillatorPanel()
{
    cancelCompactWaveformLock();
    // JUCE components keep a plain pointer to their look-and-feel. These ones are owned by the
    // panel, so the pointers are cleared before either side is destroyed.
    for (juce::Component* c : {(juce::Component*)&unisonModeStrip, (juce::Component*)&vaToggle,
                               (juce::Component*)&wtToggle, (juce::Component*)&forgeToggle,
                               (juce::Component*)&smpToggle, (juce::Component*)&knobLabelsToggle,
                               (juce::Component*)&loadButton, (juce::Component*)&wavetableSelector,
                               (juce::Component*)&forgeRecipeSelector})
        c->setLookAndFeel (nullptr);
    sampleSlotDropdown->removeListener (this);
    sampleSlotDropdown->setLookAndFeel (nullptr);
    stopTimer();
    // After a shutdown this is the second run; removing a JUCE listener that is no longer
    // registered has no effect.
    detachEverything();
}

// Silences the panel while it still exists, so its owner can take other things down first. Further
// calls return at once.
void OscillatorPanel::shutdown()
{
    if (shutDown)
        return;
    // Set before anything is detached, so callbacks already posted return without touching the
    // panel's parts.
    shutDown = true;
    stopTimer();
    detachEverything();
}

// Undoes the registrations made by the constructor and withdraws the interest in grain telemetry.
// Both shutdown and the destructor call it, so each step must tolerate being repeated.
void OscillatorPanel::detachEverything()
{
    for (auto* layer : visualizerStack())
        layer->removeMouseListener (this);
    valueTreeState.state.removeListener (this);
    audioProcessor.removeChangeListener (this);
    for (const auto& id : {waveParamId, engineTypeParamId, forgeModeParamId, juce::String ("VISUALIZATION_MODE"),
                           grainFieldParamId})
        valueTreeState.removeParameterListener (id, this);
    ORLUNE::UI::GrainTelemetry::setInterested (audioProcessor, oscillatorNumber(), this, false);
    for (juce::Button* b : {(juce::Button*)&vaToggle, (juce::Button*)&wtToggle, (juce::Button*)&forgeToggle,
                            (juce::Button*)&smpToggle, (juce::Button*)&advancedVisToggle, (juce::Button*)&loadButton})
        b->removeListener (this);
}

// ---- Engine model ----------------------------------------------------------------------

juce::RangedAudioParameter* OscillatorPanel::parameter (const juce::String& id) const
{
    // Null for an id the tree doesn't have; callers that use the result directly test for it.
    return valueTreeState.getParameter (id);
}

// The engine as one of the three constants. A missing parameter or an unexpected value counts as
// wavetable: a raw 3 returns 1, so callers need no further case.
int OscillatorPanel::currentEngine() const
{
    const int engine = engineTypeValue != nullptr ? (int)engineTypeValue->load() : wavetableEngine;
    return engine == vaEngine || engine == sampleEngine ? engine : wavetableEngine;
}

// Switch parameters are stored as floats, so 0.5 divides off from on. The flag matters only
// together with the wavetable engine, and callers combine the two.
bool OscillatorPanel::forgeFlagOn() const
{
    return forgeModeValue != nullptr && forgeModeValue->load() > 0.5f;
}

// Says nothing about the engine; playsGrainField tests both.
bool OscillatorPanel::grainFlagOn() const
{
    return grainFieldValue != nullptr && grainFieldValue->load() > 0.5f;
}

// Takes the normalised 0 to 1 value, where 0 and 1 are a switch's off and on. writeEngine, by
// contrast, takes the index in the parameter's own units.
void OscillatorPanel::writeInGesture (const juce::String& id, float normalised)
{
    orlune::ui::writeNormalised (valueTreeState, id, parameter (id), normalised);
}

void OscillatorPanel::writeEngine (int engine)
{
    auto* p = parameter (engineTypeParamId);
    if (p == nullptr)
        return;
    const orlune::ui::SoundEdit edit (valueTreeState, "Oscillator Engine", orlune::ui::SoundEdit::HostGestures{p});
    // Rounds before comparing, because the conversion from the normalised value may land just
    // under a whole number, and a plain cast would turn 1.9999 into 1. An unchanged engine is not
    // written again.
    if ((int)std::nearbyint (p->convertFrom0to1 (p->getValue())) != engine)
        edit.setValue (p, (float)engine);
}

void OscillatorPanel::buttonClicked (juce::Button* button)
{
    const int number = oscillatorNumber();
    // Each engine button is one step, however many of the oscillator's settings it moves.
    std::optional<orlune::ui::SoundEdit> engineSwitch;
    // The sample button is left out because setCurrentEngineToSample opens its own edit. The
    // optional lives until this function returns, so the edit spans all the writes below.
    if (button == &vaToggle || button == &wtToggle || button == &forgeToggle)
        engineSwitch.emplace (valueTreeState, "Oscillator Engine");
    if (button == &vaToggle)
    {
        // Switching to virtual analog or to the forge drops a generated table assigned to this
        // oscillator; the wavetable button leaves it assigned.
        audioProcessor.clearGeneratedWavetableAssignmentForOsc (number);
        writeInGesture (forgeModeParamId, 0.0f);
        writeEngine (vaEngine);
    }
    else if (button == &wtToggle)
    {
        // The forge flag must go off along with the engine change, otherwise engine 1 with the
        // flag still on would show as the forge.
        writeInGesture (forgeModeParamId, 0.0f);
        writeEngine (wavetableEngine);
    }
    else if (button == &forgeToggle)
    {
        audioProcessor.clearGeneratedWavetableAssignmentForOsc (number);
        writeInGesture (forgeModeParamId, 1.0f);
        auto* engine = parameter (engineTypeParamId);
        // Coming from the plain wavetable engine only the flag changes, so writeEngine and its
        // host gesture are skipped.
        if (engine != nullptr && (int)std::nearbyint (engine->convertFrom0to1 (engine->getValue())) != wavetableEngine)
            writeEngine (wavetableEngine);
    }
    else if (button == &smpToggle)
        setCurrentEngineToSample();
    else if (button == &advancedVisToggle)
        handleAdvancedVisToggleClick();
    else if (button == &loadButton && currentEngine() == sampleEngine)
        launchSampleFileChooser();
    else if (button == &loadButton)
        orlune::ui::chooseFileToOpen (
            fileChooser, "Select a Wavetable File", "*.wav",
            [safe = juce::Component::SafePointer<OscillatorPanel> (this)] (const juce::File& file)
            {
                // The file dialog answers later, and the panel may have been closed in the
                // meantime.
                if (auto* panel = safe.getComponent())
                    panel->handleWavetableFileChosen (file);
            });
}

void OscillatorPanel::setCurrentEngineToSample()
{
    // Groups the flag and the engine under one edit, also when the call comes from somewhere other
    // than the engine button.
    const orlune::ui::SoundEdit edit (valueTreeState, "Oscillator Engine");
    audioProcessor.clearGeneratedWavetableAssignmentForOsc (oscillatorNumber());
    writeInGesture (forgeModeParamId, 0.0f);
    // The index is written only if the engine parameter is a choice; with another parameter type
    // the engine stays as it is, though the forge flag is already off.
    if (dynamic_cast<juce::AudioParameterChoice*> (parameter (engineTypeParamId)) != nullptr)
        writeEngine (sampleEngine);
    // The parameter listener posts a refresh for later; these two calls make the panel right
    // before the function returns.
    updateButtonStates();
    updateControlVisibility();
}

void OscillatorPanel::setCurrentEngineToGrain()
{
    // Opened before setCurrentEngineToSample opens its own edit, so it spans the engine change and
    // the grain flag.
    const orlune::ui::SoundEdit edit (valueTreeState, "Grainfield Enable");
    setCurrentEngineToSample();
    writeInGesture (grainFieldParamId, 1.0f);
    updateButtonStates();
    // The refresh inside setCurrentEngineToSample ran before the grain flag was written. This one
    // exchanges the Start knob for the Position knob and puts the waveform into grain mode.
    updateControlVisibility();
}

// Sets the toggles from the parameters. The conditions exclude one another and cover each engine,
// so exactly one toggle is on: engine 1 with the flag on lights only the forge toggle. Nothing is
// notified, so buttonClicked doesn't run and write back.
void OscillatorPanel::updateButtonStates()
{
    const int engine = currentEngine();
    const bool forge = engine == wavetableEngine && forgeFlagOn();
    vaToggle.setToggleState (engine == vaEngine, juce::dontSendNotification);
    wtToggle.setToggleState (engine == wavetableEngine && ! forge, juce::dontSendNotification);
    forgeToggle.setToggleState (forge, juce::dontSendNotification);
    smpToggle.setToggleState (engine == sampleEngine, juce::dontSendNotification);
}

// Shows what belongs to the current engine. The flags split it into virtual analog, plain
// wavetable, forge and sample, with grain a variant of sample; a forge flag left on under another
// engine is ignored. Reads only parameters, so it may be called at any time on the message thread.
void OscillatorPanel::updateControlVisibility()
{
    const int engine = currentEngine();
    const bool va = engine == vaEngine, smp = engine == sampleEngine;
    const bool forge = engine == wavetableEngine && forgeFlagOn();
    const bool wt = engine == wavetableEngine && ! forge;
    const bool grain = smp && grainFlagOn();

    vaWaveformDisplay->setVisible (va);
    wavetableVisualizer->setVisible (wt);
    forgeMandala->setVisible (forge);
    sampleWaveform->setVisible (smp);
    sampleWaveform->setGrainMode (grain);
    pulseWidthKnob->setVisible (va);
    waveformSelector.setVisible (va);
    // The forge shares the position knob with plain wavetables but has its own selector and no
    // load button.
    wtPositionKnob->setVisible (wt || forge);
    wavetableSelector.setVisible (wt);
    forgeRecipeSelector.setVisible (forge);
    sampleSlotDropdown->setVisible (smp);
    sampleStartKnob->setVisible (smp && ! grain);
    grainPositionKnob->setVisible (grain);
    loadButton.setVisible (wt || smp);

    // The sample engine's host mode is not set here; runEngineRefresh sets it for every engine.
    if (! smp)
        orreryHost->setHostMode (hostModeFor (engine));
    applyVisualizationMode (visualizationMode());

    loadButton.setTooltip (smp ? "Load Sample" : "Load User Wavetable");
    // Must follow the visibility changes above, since the captions of engine-dependent knobs copy
    // their knob's state.
    updateLabelVisibility();
    updateSampleFrontPanelState();
}

// Captions of the knobs common to all engines follow the label switch alone. The other four also
// need their knob to be visible: under virtual analog with labels on, "PW" shows while "WT Pos",
// "Start" and "Position" stay hidden.
void OscillatorPanel::updateLabelVisibility()
{
    for (auto* label : {&semitoneLabel, &fineLabel, &levelLabel, &unisonVoicesLabel, &detuneLabel, &spreadLabel,
                        &blendLabel, &driftLabel})
        label->setVisible (showKnobLabels);
    const std::pair<juce::Component*, juce::Label*> engineCaptions[] = {{pulseWidthKnob.get(), &pulseWidthLabel},
                                                                        {wtPositionKnob.get(), &wtPositionLabel},
                                                                        {sampleStartKnob.get(), &sampleStartLabel},
                                                                        {grainPositionKnob.get(), &grainPositionLabel}};
    // isVisible is the knob's own flag and ignores its parents, so this gives the right result
    // even while the whole panel is hidden.
    for (auto [control, label] : engineCaptions)
        label->setVisible (showKnobLabels && control->isVisible());
    repaint();
}

// ---- Refresh ---------------------------------------------------------------------------

void OscillatorPanel::parameterChanged (const juce::String& parameterId, float newValue)
{
    // Covers a notification that arrives during or after the shutdown.
    if (shutDown)
        return;
    if (parameterId == waveParamId)
    {
        const int wave = (int)newValue;
        // Repaints only when the waveform index really changed, since automation can report the
        // same index many times.
        if (wave != vaWaveformDisplay->wave)
        {
            vaWaveformDisplay->wave = wave;
            vaWaveformDisplay->repaint();
        }
    }
    else if (parameterId == engineTypeParamId || parameterId == forgeModeParamId || parameterId == grainFieldParamId)
        postEngineRefresh();
    else if (parameterId == "VISUALIZATION_MODE")
    {
        // Automation may write the mode from the audio thread: the layers change on this one.
        const auto apply = [safe = juce::WeakReference<OscillatorPanel> (this), mode = (int)newValue]
        {
            // Checked again when it runs, because the panel may have been deleted or shut down
            // after the call was posted.
            if (auto* panel = safe.get(); panel != nullptr && ! panel->shutDown)
            {
                panel->applyVisualizationMode (mode, true);
                panel->refreshAdvancedVisTogglePresentation();
            }
        };
        if (juce::MessageManager::existsAndIsCurrentThread())
            apply();
        else
            juce::MessageManager::callAsync (apply);
    }
}

// Defers the refresh to the message thread, even when already on it. The forge button writes the
// flag and then the engine; both posted refreshes run after the click has finished, so neither
// sees the half-made state.
void OscillatorPanel::postEngineRefresh()
{
    // Asks for the message manager without creating one, as a parameter can still change while the
    // application closes; once the stop message is out, nothing more is posted.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    if (manager == nullptr || manager->hasStopMessageBeenSent())
        return;
    juce::MessageManager::callAsync (
        [safe = juce::WeakReference<OscillatorPanel> (this)]
        {
            if (auto* panel = safe.get())
                panel->runEngineRefresh();
        });
}

// Brings the whole panel in line with the engine parameters. It reads them as it runs and not as
// they were when posted, so several queued refreshes end in the same state.
void OscillatorPanel::runEngineRefresh()
{
    if (shutDown)
        return;
    updateButtonStates();
    updateControlVisibility();
    const int engine = currentEngine();
    const bool forge = engine == wavetableEngine && forgeFlagOn();
    // Compared before setForgeActive overwrites the old value; afterwards the change could no
    // longer be detected.
    const bool changed = orreryHost->getImpl().forgeActive != forge;
    orreryHost->setForgeActive (forge);
    // The ghost is triggered when the forge goes on or off, not on a switch between, say, virtual
    // analog and sample.
    if (changed)
        orreryHost->triggerEngineGhost();
    orreryHost->applyDefaultPaletteForCurrentMode();
    orreryHost->setHostMode (hostModeFor (engine));
    atlasAdapter->syncModeState();
}

void OscillatorPanel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Compares the tree itself, so a property of the same name in a child tree is ignored, as is
    // every other property of the state.
    if (shutDown || tree != valueTreeState.state || property != juce::Identifier ("ui.atlasPrototypeEnabled"))
        return;
    applyAtlasPrototypeEnabledLocal ((bool)tree.getProperty (property, false));
}

void OscillatorPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (shutDown || source != &audioProcessor)
        return;
    // Leaves the processor's notification before rebuilding the lists. Everything is read when the
    // call runs, so it shows the newest state.
    juce::MessageManager::callAsync (
        [safe = juce::WeakReference<OscillatorPanel> (this)]
        {
            auto* panel = safe.get();
            if (panel == nullptr || panel->shutDown)
                return;
            panel->updateWavetableChoices();
            auto& strip = panel->unisonModeStrip;
            // The strip has no attachment to follow here, so its voice count and mode are copied
            // from the parameters by hand.
            if (auto* voices = panel->parameter (panel->parameterIds[8]))
                strip.setVoiceCount (voices->convertFrom0to1 (voices->getValue()));
            // Rounded to a whole mode and set without notification, so the strip doesn't write the
            // value back as if the user had chosen it.
            if (auto* mode = panel->parameter (strip.parameterId))
                strip.setValue (std::nearbyint (mode->convertFrom0to1 (mode->getValue())), juce::dontSendNotification);
            // A hovered mode takes precedence: with mode 0 active and the mouse over mode 3, the
            // tooltip stays on 3. A negative index means that nothing is hovered.
            panel->refreshUnisonStripTooltip (strip.hoveredIndex >= 0 ? strip.hoveredIndex
                                                                      : (int)std::nearbyint (strip.getValue()));
            strip.repaint();
            panel->unisonVoicesSlider.repaint();
            panel->updateSampleFrontPanelState();
            panel->repaint();
        });
}

// Passes a selection on to the handler of its box. The waveform selector is absent because its
// attachment writes the parameter.
void OscillatorPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &wavetableSelector)
        chooseWavetableItem();
    else if (box == &forgeRecipeSelector)
        chooseRecipeItem();
    else if (box == sampleSlotDropdown.get())
        chooseSampleSlotItem();
}

void OscillatorPanel::timerCallback()
{
    // The timer runs while the panel shows (stoppedShowing withdraws the grain interest), and
    // its first tick on screen catches up. A hidden panel only withdraws it; under a hidden
    // parent the grain view still takes what the voices last published.
    if (! isVisible())
    {
        ORLUNE::UI::GrainTelemetry::setInterested (audioProcessor, oscillatorNumber(), this, false);
        return;
    }
    refreshGrainFrontPanelState();
    if (! OrluneUI::isShowingOnScreen (*this))
        return;
    // The other engines have no sample state to follow, so the tick skips this work for them.
    if (currentEngine() == sampleEngine)
        updateSampleFrontPanelState();

    feedVisualizers();
}

void OscillatorPanel::stoppedShowing()
{
    // Needed here because the timer may not tick again once the panel is off screen, and the
    // interest would stay registered.
    ORLUNE::UI::GrainTelemetry::setInterested (audioProcessor, oscillatorNumber(), this, false);
}

// Replaces the time source of the orrery; the other animated parts keep their own timers.
void OscillatorPanel::setAnimationClock (std::function<double()> clock)
{
    if (orreryHost != nullptr)
        orreryHost->setClock (clock);
}

// Starts or stops the panel's animations together: the orrery, the unison strip and the advanced
// overlay. The panel's own refresh timer is not touched, so the displays still get their data.
void OscillatorPanel::setAnimationsRunning (bool running)
{
    if (orreryHost != nullptr)
        orreryHost->setRuntimeEnabled (running);
    // The strip's timer stops itself again on its first idle tick.
    if (running)
        unisonModeStrip.startTimer (UnisonModeStrip::tickMs);
    else
        unisonModeStrip.stopTimer();
    if (advancedOverlay == nullptr)
        return;
    // Resumes at the overlay's own rate, so a rate changed in the meantime is picked up.
    if (running)
        advancedOverlay->startTimerHz (advancedOverlay->frameRateHz);
    else
        advancedOverlay->stopTimer();
}

// Needs both conditions, because choosing another engine leaves the grain flag as it was.
bool OscillatorPanel::playsGrainField() const
{
    return currentEngine() == sampleEngine && grainFlagOn();
}

// ---- Layout and mouse ------------------------------------------------------------------

juce::String OscillatorPanel::semitoneText (double value)
{
    // Rounds first so that the sign fits the shown number: 0.3 gives "0 st" without a plus, 11.6
    // gives "+12 st" and -3.4 gives "-3 st".
    const int semitones = juce::roundToInt (value);
    return (semitones > 0 ? "+" : "") + juce::String (semitones) + " st";
}

juce::String OscillatorPanel::grainPositionText (double value)
{
    // Scales a 0 to 1 position to one decimal of a percent: 0.5 gives "50.0%".
    return juce::String (value * 100.0, 1) + "%";
}

// True if the event lies over a visualizer layer that is currently visible; the hidden layers of
// other engines don't count, even where they overlap.
bool OscillatorPanel::isEventInsideVisualizerArea (const juce::MouseEvent& event) const
{
    // The position is relative to the component that got the click, often a layer or its child. A
    // click at x 10 in a layer whose left edge is at 40 becomes x 50 here, which can be compared
    // with the layers' bounds.
    const auto p = event.eventComponent != nullptr ? getLocalPoint (event.eventComponent, event.position.toInt())
                                                   : event.position.toInt();
    for (const auto* layer : visualizerStack())
        if (layer->isVisible() && layer->getBounds().contains (p))
            return true;
    return false;
}

// The one list of visualizer layers, used to add and remove the mouse listener and for the hit
// test. A new layer belongs here, with the array size raised to match. The pointers are null until
// the constructor has made the layers.
std::array<juce::Component*, 8> OscillatorPanel::visualizerStack() const
{
    return {vaWaveformDisplay.get(), wavetableVisualizer.get(), forgeMandala.get(),
            sampleWaveform.get(),    advancedOverlay.get(),     orreryHost.get(),
            alienCompass.get(),      hyperCore.get()};
}

// A double click on a visualizer opens the page for editing its sound: the sample bay for the
// sample engine, the mutation page for the others.
void OscillatorPanel::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Popup and Ctrl clicks belong to the context menu that mouseDown opens, so a fast pair of
    // them must not change the page as well.
    if (event.mods.isPopupMenu() || event.mods.isCtrlDown() || ! isEventInsideVisualizerArea (event))
        return;
    const auto& open = currentEngine() == sampleEngine ? openSampleBay : openMutationPage;
    // Calling an empty std::function would throw, hence the test.
    if (open)
        open();
}
