/*
 * Runs one oscillator's warp and mutate panel: it binds knobs, dropdowns and toggles to the
 * parameter tree for the aspect in front and stores the view as JSON in the tree's state. Aspect
 * changes arrive from the tab strip, the flip button, the dropdowns or stored JSON, and
 * updateControlMapping then rebuilds the bindings and the layout. bindingInProgress marks such
 * rebuilding, so that selections made by attachments are not taken for mode changes. A timer
 * drives the flip and syncs the flux view, stops when nothing moves, and is restarted through
 * wakeTimer. The owner supplies the parameter ids through setWarpParameters and
 * setMutateParameters.
 */
#include "ui/panels/PrismCoreComponent.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/mutation/RebakeSignature.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/PrismCoreGeometry.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

namespace
{
using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

constexpr juce::uint32 amountAccent = 0xffff9a2e;
constexpr juce::uint32 satelliteAccent = 0xff70e8ff;

// An attachment only for a parameter the tree has; an unknown id binds nothing.
std::unique_ptr<SliderAttachment> attachSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                                juce::Slider& slider)
{
    if (id.isEmpty() || tree.getParameter (id) == nullptr)
        return {};
    // The attachment refers to both the tree and the slider, so it has to be destroyed before the
    // slider is.
    return std::make_unique<SliderAttachment> (tree, id, slider);
}

std::unique_ptr<ComboBoxAttachment> attachBox (juce::AudioProcessorValueTreeState& tree, const juce::String& id,
                                               juce::ComboBox& box)
{
    if (id.isEmpty() || tree.getParameter (id) == nullptr)
        return {};
    return std::make_unique<ComboBoxAttachment> (tree, id, box);
}

// Refills a box with a choice parameter's choices (ids from 1); false when it is none.
bool fillWithChoices (juce::AudioProcessorValueTreeState& tree, const juce::String& id, juce::ComboBox& box)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
    if (choice == nullptr)
        return false;
    box.clear (juce::sendNotificationAsync);
    box.addItemList (choice->choices, 1);
    return true;
}

// Satellite prefixes by mutate-mode index 3..7.
constexpr const char* satellitePrefixes[5][3] = {{"DENS ", "DECAY ", "GAIN "},
                                                 {"SHIFT ", "HYBRID ", "STIFF "},
                                                 {"DRIVE ", "STABL ", "RATE "},
                                                 {"DENS ", "TILT ", "FOCUS "},
                                                 {"CLUST ", "SPRED ", "BRITE "}};

void installValueText (juce::Slider& slider, const juce::String& prefix)
{
    // The prefix is captured by value because the function lives on in the slider. A slider
    // attachment installs its own text function when it is built, so this has to run after
    // attachSlider or the prefix is lost.
    slider.textFromValueFunction = [prefix] (double v) { return PrismCoreComponent::valueText (prefix, v); };
    slider.updateText();
}
} // namespace

// ---- Nested looks and badge -----------------------------------------------------------

PrismCoreComponent::AutoMutateOverlayButton::AutoMutateOverlayButton() : juce::Button ("AUTO")
{
    setButtonText ("AUTO");
}

juce::Font PrismCoreComponent::PrismDropdownLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return OrluneFonts::regular (11.6f);
}

void PrismCoreComponent::PrismDropdownLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int h = juce::jmax (1, box.getHeight());
    // Room kept for the arrow: a height of 24 gives 17 and is raised to 18, a height of 40 gives
    // 22. At that height a box 120 wide leaves 94 for the label.
    const int reserve = juce::jmax (18, juce::roundToInt (0.3f * (float)h + 10.0f));
    label.setBounds (4, 0, juce::jmax (1, box.getWidth() - reserve - 4), h);
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.66f);
    label.setBorderSize ({});
    // Clicks fall through the label to the box, which opens the menu.
    label.setInterceptsMouseClicks (false, false);
}

// ---- Construction and binding -----------------------------------------------------------

PrismCoreComponent::PrismCoreComponent (MirewhelpAudioProcessor& p, MirewhelpAudioProcessorEditor& e, int index)
    : processor (p)
    , mutationCalls (p)
    , zozFluxCalls (p)
    , feedCalls (p)
    , editor (e)
    , oscIndex (index)
{
    deferredCall = [this] (int delayMs, std::function<void()> call) { delayedCalls.callAfterDelay (delayMs, std::move (call)); };
    autoMutateButton.setClickingTogglesState (true);
    autoMutateButton.setTooltip (
        "Auto re-applies the current mutation when controls change. Reforge creates a new variation.");
    autoMutateButton.setWantsKeyboardFocus (false);

    setOpaque (false);
    // Starts on the registry's first theme, so the registry must not be empty.
    // applyThemeDescriptor replaces it later.
    const auto& first = registry().front();
    theme = first.theme;
    materials = buildMaterialsForDescriptor (first);
    prismLookAndFeel.applyTheme (theme, materials);
    setLookAndFeel (&prismLookAndFeel);
    setInterceptsMouseClicks (true, true);
    tree().state.addListener (this);

    auditionVisualizer = std::make_unique<MandalaVisualizer>();
    auditionVisualizer->setInterceptsMouseClicks (false, false);
    auditionVisualizer->setAlpha (0.0f);
    // Index 0 puts the visualizer behind the other children. It is visible but fully transparent
    // until audition is switched on.
    addAndMakeVisible (*auditionVisualizer, 0);
    refreshAuditionVisualizerTheme();

    const bool first1 = oscIndex == 1;
    warpAmountKnob = std::make_unique<ModulatableKnob> (editor, first1 ? 37 : 38, -1, juce::String(), juce::String(), 0);
    configureRotary (*warpAmountKnob);
    // The warp amount only redraws the preview; unlike the mutation controls below, it schedules
    // no rebake.
    warpAmountKnob->onValueChange = [this] {
        if (auditionEnabled)
            updateAuditionPreview();
    };
    addAndMakeVisible (*warpAmountKnob);

    zozFluxAmountKnob =
        std::make_unique<ModulatableKnob> (editor, first1 ? 39 : 40, -1, juce::String(), juce::String(), 0);
    configureRotary (*zozFluxAmountKnob);
    // Shared by the flux amount, the mutation amount and the satellites, so a change to one of
    // them refreshes the preview and asks for a rebake.
    const auto rebakeAfterChange = [this] {
        if (auditionEnabled)
            updateAuditionPreview();
        scheduleAutoMutateRebake (160);
    };
    zozFluxAmountKnob->onValueChange = rebakeAfterChange;
    addAndMakeVisible (*zozFluxAmountKnob);

    configureRotary (mutationAmountSlider);
    mutationAmountSlider.setTooltip ("Mutation Amount is a generation/rebake control, not a live modulation target.");
    mutationAmountSlider.onValueChange = rebakeAfterChange;
    addAndMakeVisible (mutationAmountSlider);

    mutationAmountReadout = std::make_unique<OrlunePlainSliderReadoutAdapter>();
    for (auto& readout : satelliteReadouts)
        readout = std::make_unique<OrlunePlainSliderReadoutAdapter>();

    // The casts give the brace list a single element type. The loop sets the look on both boxes,
    // and the destructor has to clear it on both.
    for (juce::ComboBox* box : {(juce::ComboBox*)&warpModeDropdown, (juce::ComboBox*)&mutateModeDropdown})
    {
        box->setLookAndFeel (&dropdownLookAndFeel);
        box->setJustificationType (juce::Justification::centred);
        addAndMakeVisible (*box);
        box->addListener (this);
    }

    addAndMakeVisible (auditionToggle);
    auditionToggle.setComponentID ("PrismCore.Audition");
    auditionToggle.setTooltip ("Audition");
    auditionToggle.setClickingTogglesState (true);
    auditionToggle.setLookAndFeel (&prismLookAndFeel);
    auditionToggle.onClick = [this] { auditionClicked(); };

    addAndMakeVisible (reforgeButton);
    reforgeButton.setComponentID ("PrismCore.Reforge");
    reforgeButton.setTooltip ("Reforge");
    reforgeButton.setClickingTogglesState (false);
    reforgeButton.setLookAndFeel (&prismLookAndFeel);
    reforgeButton.addListener (this);
    reforgeButton.setVisible (false);

    // Added without being shown; updateAutoMutateOverlayVisibility decides when the badge appears.
    addChildComponent (autoMutateButton);
    autoMutateButton.onClick = [this] { autoMutateClicked(); };

    addAndMakeVisible (qualityToggle);
    qualityToggle.setComponentID ("PrismCore.Quality");
    qualityToggle.setTooltip ("AWC Quality: Linear (Normal) / Cubic (High)");
    qualityToggle.setLookAndFeel (&prismLookAndFeel);
    zozFluxToggle.setLookAndFeel (&prismLookAndFeel);
    qualityToggle.onClick = [this] { writeToggleToParameter ("GLOBAL_WT_QUALITY", qualityToggle.getToggleState()); };

    addAndMakeVisible (zozFluxToggle);
    zozFluxToggle.setComponentID ("PrismCore.ZOZFluxToggle");
    zozFluxToggle.setTooltip ("ZOZ Flux Mode (Live)");
    zozFluxToggle.setClickingTogglesState (true);
    zozFluxToggle.setVisible (false);
    // The parameter is written first because the sync that follows reads the view back from the
    // tree, and the mapping in turn depends on the synced view.
    zozFluxToggle.onClick = [this] {
        writeToggleToParameter (zozFluxEnableParamID, zozFluxToggle.getToggleState());
        syncZOZFluxViewFromAPVTS();
        updateControlMapping();
        syncZOZFluxModeSelectorFromAPVTS();
    };

    for (auto& satellite : satellites)
    {
        satellite.slider = std::make_unique<juce::Slider>();
        satellite.label = std::make_unique<juce::Label>();
        configureRotary (*satellite.slider);
        satellite.slider->setTooltip ("Generation/rebake control; not a live modulation target.");
        satellite.slider->onValueChange = rebakeAfterChange;
        addAndMakeVisible (*satellite.slider);
        addAndMakeVisible (*satellite.label);
    }

    addChildComponent (flipToggle);
    flipToggle.setComponentID ("PrismCore.Flip");
    flipToggle.addListener (this);

    // Has to come after the controls are built: it ends in updateControlMapping or in hydration,
    // and both dereference the satellite sliders. The warp and mutate ids are still empty here, so
    // attachSlider and attachBox bind nothing for them.
    resolveZOZFluxIDs();
    auditionStartMs = (juce::int64)juce::Time::getMillisecondCounter();
    startTimer (16);
    // From here on dropdown changes count as real ones and the badge may show, so its visibility
    // is worked out again.
    bindingInProgress = false;
    updateAutoMutateOverlayVisibility();
}

PrismCoreComponent::~PrismCoreComponent()
{
    zozFluxEnableWatch.reset();
    mutationAmountReadout.reset();
    for (auto& readout : satelliteReadouts)
        readout.reset();
    // The listener goes before the view state is written. Otherwise the write would come back
    // through valueTreePropertyChanged and hydrate a component that is being torn down.
    tree().state.removeListener (this);
    serializeViewStateToJSON();

    // JUCE requires that no component still refers to a look-and-feel when that is destroyed, so
    // the links are cut while controls and looks both exist.
    warpModeDropdown.setLookAndFeel (nullptr);
    mutateModeDropdown.setLookAndFeel (nullptr);
    if (warpAmountKnob != nullptr)
        warpAmountKnob->setLookAndFeel (nullptr);
    if (zozFluxAmountKnob != nullptr)
        zozFluxAmountKnob->setLookAndFeel (nullptr);
    mutationAmountSlider.setLookAndFeel (nullptr);
    for (auto& satellite : satellites)
        if (satellite.slider != nullptr)
            satellite.slider->setLookAndFeel (nullptr);
    qualityToggle.setLookAndFeel (nullptr);
    zozFluxToggle.setLookAndFeel (nullptr);
    auditionToggle.setLookAndFeel (nullptr);
    reforgeButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);

    // Attachments go before the controls they listen to; the satellites below follow the same
    // order, with the slider last.
    zozFluxModeAttachment.reset();
    mutateModeAttachment.reset();
    warpModeAttachment.reset();
    retiredModeAttachments.clear();
    amountAttachment.reset();
    for (auto it = satellites.rbegin(); it != satellites.rend(); ++it)
    {
        it->attachment.reset();
        it->label.reset();
        it->slider.reset();
    }
}

juce::AudioProcessorValueTreeState& PrismCoreComponent::tree() const
{
    return processor.getValueTreeState();
}

juce::String PrismCoreComponent::viewStateProperty() const
{
    // valueTreePropertyChanged builds the same name from its prefix and compares against it. If
    // only one of them is changed, stored view states are no longer noticed.
    return oscIndex == 1 ? "OSC1_PRISM_UI_JSON" : "OSC2_PRISM_UI_JSON";
}

juce::String PrismCoreComponent::valueText (const juce::String& prefix, double value)
{
    // Two decimals after the prefix: "WARP " and 0.5 give "WARP 0.50".
    return prefix + juce::String (value, 2);
}

void PrismCoreComponent::configureRotary (juce::Slider& slider)
{
    slider.setLookAndFeel (&editor.getLookAndFeel());
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The slider's own popup is used only in the legacy readout mode. The mode is read once here,
    // so a later change of mode does not reach sliders already configured.
    const bool legacy = OrluneReadouts::modeStorage() == OrluneReadouts::legacy;
    slider.setPopupDisplayEnabled (legacy, legacy, legacy ? this : nullptr, 2000);
}

// Run by the constructor and by both parameter setters, so each of them goes on to rebuild the
// mapping. An oscIndex other than 1 selects the second oscillator's ids.
void PrismCoreComponent::resolveZOZFluxIDs()
{
    const juce::String n = oscIndex == 1 ? "OSC1_" : "OSC2_";
    zozFluxEnableParamID = n + "DNAFLUX_ENABLE";
    zozFluxModeParamID = n + "DNAFLUX_MODE";
    zozFluxAmountParamID = n + "DNAFLUX_AMOUNT";
    zozFluxSourceForgeParamID = n + "DNAFLUX_SOURCE_FORGE";
    zozFluxSmfDensityParamID = n + "DNAFLUX_SMF_DENSITY";
    zozFluxSmfDecayParamID = n + "DNAFLUX_SMF_DECAY";
    zozFluxSmfGainParamID = n + "DNAFLUX_SMF_GAIN";
    zozFluxEnableWatch.reset();
    // The timer rests when nothing moves, so a change of the flux switch has to wake it; the next
    // tick then syncs the view and the badge.
    if (auto* enable = dynamic_cast<juce::RangedAudioParameter*> (tree().getParameter (zozFluxEnableParamID)))
        zozFluxEnableWatch = std::make_unique<juce::ParameterAttachment> (*enable, [this] (float) { wakeTimer(); });

    // A stored view state brings its own sync and mapping, hence the early return. Without one,
    // the view is synced first because the mapping chooses its bindings by zozFluxViewActive.
    const auto stored = tree().state.getProperty (viewStateProperty()).toString();
    if (stored.isNotEmpty())
    {
        hydrateViewStateFromJSON (stored);
        return;
    }
    syncZOZFluxViewFromAPVTS();
    updateControlMapping();
}

void PrismCoreComponent::setWarpParameters (const juce::String& amountId, const juce::String& modeId)
{
    // The previous value is kept and put back instead of false, so a call made inside another
    // binding step does not end that step early.
    const bool wasBinding = std::exchange (bindingInProgress, true);
    warpAmountParamID = amountId;
    warpModeParamID = modeId;
    if (warpAmountKnob != nullptr)
        warpAmountKnob->setReadoutTarget (warpAmountParamID, "Warp Amount");

    // The items have to be in place before the attachment is built, because it converts between
    // parameter value and item index using the number of items.
    if (fillWithChoices (tree(), warpModeParamID, warpModeDropdown))
    {
        warpModeAttachment = attachBox (tree(), warpModeParamID, warpModeDropdown);
        warpModeDropdown.parameters = &tree();
        warpModeDropdown.parameterId = warpModeParamID;
        warpModeDropdown.bridge.processor = &processor;
        warpModeDropdown.bridge.parameters = &tree();
        warpModeDropdown.bridge.parameterId = warpModeParamID;
    }
    resolveZOZFluxIDs();
    bindingInProgress = wasBinding;
    updateAutoMutateOverlayVisibility(); // hidden while binding
}

void PrismCoreComponent::setMutateParameters (const juce::String& amountId, const juce::String& modeId,
                                              const juce::String& densityId, const juce::String& decayId,
                                              const juce::String& gainId)
{
    const bool wasBinding = std::exchange (bindingInProgress, true);
    mutateAmountParamID = amountId;
    mutateModeParamID = modeId;
    mutateDensityParamID = densityId;
    mutateDecayParamID = decayId;
    mutateGainParamID = gainId;

    if (fillWithChoices (tree(), mutateModeParamID, mutateModeDropdown))
        mutateModeAttachment = attachBox (tree(), mutateModeParamID, mutateModeDropdown);

    const juce::String ids[] = {mutateDensityParamID, mutateDecayParamID, mutateGainParamID};
    static constexpr const char* prefixes[] = {"DENS ", "DECAY ", "GAIN "};
    static constexpr const char* titles[] = {"Mutation Density", "Mutation Decay", "Mutation Gain"};
    for (size_t i = 0; i < satellites.size(); ++i)
    {
        // Dropped first because an assignment alone would build the new attachment while the old
        // one was still on the slider.
        satellites[i].attachment.reset();
        satellites[i].attachment = attachSlider (tree(), ids[i], *satellites[i].slider);
        installValueText (*satellites[i].slider, prefixes[i]);
        satelliteReadouts[i]->attach (*satellites[i].slider, editor, tree(), ids[i], titles[i],
                                      juce::Colour (satelliteAccent));
    }
    mutationAmountReadout->attach (mutationAmountSlider, editor, tree(), mutateAmountParamID, "Mutation Amount",
                                   juce::Colour (amountAccent));
    // This goes on to remap for the aspect in front. In Warp the satellites are unbound again
    // there and keep the values they have just picked up.
    resolveZOZFluxIDs();
    bindingInProgress = wasBinding;
    updateAutoMutateOverlayVisibility(); // hidden while binding
}

void PrismCoreComponent::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    theme = descriptor.theme;
    materials = buildMaterialsForDescriptor (descriptor);
    prismLookAndFeel.applyTheme (theme, materials);
    updateZOZFluxVisualIdentity();
    dropdownLookAndFeel.loadTheme (descriptor);
    honeycombCache.clear();
    // These controls keep the same look-and-feel objects, whose contents have changed, so JUCE
    // would not tell them by itself.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&warpModeDropdown, &mutateModeDropdown,
                                                                      &auditionToggle, &reforgeButton})
        c->sendLookAndFeelChange();
    repaint();
}

// ---- Controls -----------------------------------------------------------------------------

void PrismCoreComponent::writeToggleToParameter (const juce::String& parameterId, bool on)
{
    if (parameterId.isNotEmpty())
        orlune::ui::writeNormalised (tree(), parameterId, tree().getParameter (parameterId), on ? 1.0f : 0.0f);
}

void PrismCoreComponent::auditionClicked()
{
    auditionEnabled = auditionToggle.getToggleState();
    auto& visualizer = *auditionVisualizer;
    if (auditionEnabled)
    {
        auditionStartMs = (juce::int64)juce::Time::getMillisecondCounter();
        updateAuditionPreview();
        visualizer.setVisible (true);
        // The fade starts from transparent only if the visualizer is not already opaque; switching
        // on over a full picture does not make it blink.
        if (std::abs (visualizer.getAlpha() - 1.0f) > 1.0e-4f)
        {
            visualizer.setAlpha (0.0f);
            visualizer.setVisible (true);
            animator.animateComponent (&visualizer, visualizer.getBounds(), 1.0f, 200, false, 1.0, 1.0);
        }
    }
    else
    {
        // The fade-out runs on a proxy image of the visualizer, which is why the real component
        // can be hidden straight away.
        if (OrluneUI::isShowingOnScreen (visualizer))
            animator.animateComponent (&visualizer, visualizer.getBounds(), 0.0f, 200, true, 1.0, 1.0);
        visualizer.setVisible (false);
    }
    schedulePersistence();
}

void PrismCoreComponent::autoMutateClicked()
{
    // The button toggles itself before calling onClick, so this is already the new state.
    const bool on = autoMutateButton.getToggleState();
    processor.setAutoMutateEnabled (oscIndex, on);
    autoMutateButton.setToggleState (on, juce::dontSendNotification);
    lastRebakeSignature.clear();
    updateAutoMutateOverlayVisibility();
    if (on)
        scheduleAutoMutateRebake (20);
}

void PrismCoreComponent::buttonClicked (juce::Button* button)
{
    if (button == &flipToggle)
    {
        // Position 0 is Warp and 1 is Mutate. The aspect does not change yet: with
        // flipAspectCommitted false, the timer switches it when the flip passes the middle.
        flipTarget = flipPosition < 0.5f ? 1.0f : 0.0f;
        flipAnimating = true;
        flipAspectCommitted = false;
        wakeTimer();
    }
    else if (button == &reforgeButton)
    {
        triggerReforge();
    }
}

// Attachments select with notification, so this also hears a mode changed elsewhere (a preset,
// automation, the RD page): the changed mode's aspect comes forward. That call runs inside the
// mode parameter's listener callback, under its listener lock; binding the new aspect there would
// take the other parameters' locks under it, in the opposite order from the next mode change.
// The aspect comes forward at once and its controls are bound on the next message-loop turn.
void PrismCoreComponent::comboBoxChanged (juce::ComboBox* box)
{
    // Rebuilt attachments select their item again; without this test each rebuild could bring an
    // aspect forward by itself.
    if (bindingInProgress)
        return;
    if (box != &warpModeDropdown && box != &mutateModeDropdown)
        return;
    const bool mutate = box == &mutateModeDropdown;
    const bool flipped = flipToAspect (mutate ? Aspect::Mutate : Aspect::Warp);
    // A new mutate mode needs a layout even without a flip, because the selected index decides
    // whether the satellites are shown.
    if (flipped || mutate)
        updateFooterLayout();
    if (mutate)
        scheduleAutoMutateRebake (160);
    // After a flip the preview waits for the posted mapping, which refreshes it once the new
    // aspect's controls are bound. Without a flip the bindings still hold and it can be redrawn
    // now.
    if (flipped)
        postControlMapping();
    else if (auditionEnabled)
        updateAuditionPreview();
}

void PrismCoreComponent::postControlMapping()
{
    // Several changes in one message-loop turn share a single rebuild. The flag is cleared before
    // the rebuild runs, so a later change can post again.
    if (std::exchange (controlMappingPending, true))
        return;
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<PrismCoreComponent> (this)]
        {
            if (safe == nullptr)
                return;
            safe->controlMappingPending = false;
            safe->updateControlMapping();
            if (safe->auditionEnabled)
                safe->updateAuditionPreview();
        });
}

// ---- Control mapping -------------------------------------------------------------------------

void PrismCoreComponent::updateControlMapping()
{
    // Rebuilt attachments select their items again: that is binding, not a change of mode.
    const bool wasBinding = std::exchange (bindingInProgress, true);
    // One attachment serves the warp, mutation and flux amounts in turn; once it is dropped, the
    // control left behind no longer drives its parameter.
    amountAttachment.reset();
    // Mode attachments are parked here and destroyed on a later message-loop turn, so one whose
    // callback is still running is not deleted under itself. Until then the old and new ones are
    // both bound to the box.
    for (auto* mode : {&warpModeAttachment, &mutateModeAttachment})
        if (*mode != nullptr)
            retiredModeAttachments.push_back (std::move (*mode));
    if (!retiredModeAttachments.empty())
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<PrismCoreComponent> (this)]
            {
                if (safe != nullptr)
                    safe->retiredModeAttachments.clear();
            });
    zozFluxModeAttachment.reset();
    for (auto& satellite : satellites)
        satellite.attachment.reset();

    auto& state = tree();
    if (currentAspect == Aspect::Warp)
    {
        warpModeDropdown.setVisible (true);
        mutateModeDropdown.setVisible (false);
        if (warpAmountParamID.isNotEmpty() && warpAmountKnob != nullptr)
        {
            amountAttachment = attachSlider (state, warpAmountParamID, *warpAmountKnob);
            warpAmountKnob->setReadoutTarget (warpAmountParamID, "Warp Amount");
            installValueText (*warpAmountKnob, "WARP ");
        }
        warpModeAttachment = attachBox (state, warpModeParamID, warpModeDropdown);
        // The hidden dropdown of the other aspect stays bound too, so a mode changed elsewhere
        // (a preset, automation, the RD page) reaches comboBoxChanged and brings its aspect forward.
        if (zozFluxViewActive && zozFluxModeParamID.isNotEmpty())
            zozFluxModeAttachment = attachBox (state, zozFluxModeParamID, mutateModeDropdown);
        else
            mutateModeAttachment = attachBox (state, mutateModeParamID, mutateModeDropdown);
    }
    else
    {
        warpModeDropdown.setVisible (false);
        mutateModeDropdown.setVisible (true);
        warpModeAttachment = attachBox (state, warpModeParamID, warpModeDropdown); // hidden, bound as above
        // mutateModeDropdown serves both views: it is bound to the flux mode when the flux view is
        // active and to the mutate mode otherwise.
        const bool zoz = zozFluxViewActive;
        if (!zoz)
        {
            if (mutateAmountParamID.isNotEmpty())
            {
                amountAttachment = attachSlider (state, mutateAmountParamID, mutationAmountSlider);
                if (mutationAmountReadout != nullptr)
                    mutationAmountReadout->attach (mutationAmountSlider, editor, state, mutateAmountParamID,
                                                   "Mutation Amount", juce::Colour (amountAccent));
                installValueText (mutationAmountSlider, "AMT ");
            }
            mutateModeAttachment = attachBox (state, mutateModeParamID, mutateModeDropdown);
        }
        else
        {
            if (zozFluxAmountParamID.isNotEmpty() && zozFluxAmountKnob != nullptr)
            {
                amountAttachment = attachSlider (state, zozFluxAmountParamID, *zozFluxAmountKnob);
                zozFluxAmountKnob->setReadoutTarget (zozFluxAmountParamID, "ZOZ Flux Amount");
                installValueText (*zozFluxAmountKnob, "FLUX ");
            }
            if (zozFluxModeParamID.isNotEmpty())
            {
                zozFluxModeAttachment = attachBox (state, zozFluxModeParamID, mutateModeDropdown);
                syncZOZFluxModeSelectorFromAPVTS();
            }
        }

        const juce::String ids[] = {zoz ? zozFluxSmfDensityParamID : mutateDensityParamID,
                                    zoz ? zozFluxSmfDecayParamID : mutateDecayParamID,
                                    zoz ? zozFluxSmfGainParamID : mutateGainParamID};
        static constexpr const char* mutateTitles[] = {"Mutation Density", "Mutation Decay", "Mutation Gain"};
        static constexpr const char* zozTitles[] = {"ZOZ Flux Density", "ZOZ Flux Decay", "ZOZ Flux Gain"};
        // Before setMutateParameters has run the ids are empty and the satellites stay unbound.
        // The first id stands for the set; attachSlider still checks each one.
        if (ids[0].isNotEmpty())
            for (size_t i = 0; i < satellites.size(); ++i)
            {
                satellites[i].attachment = attachSlider (state, ids[i], *satellites[i].slider);
                if (satelliteReadouts[i] != nullptr)
                    satelliteReadouts[i]->attach (*satellites[i].slider, editor, state, ids[i],
                                                  zoz ? zozTitles[i] : mutateTitles[i], juce::Colour (satelliteAccent));
            }
    }
    // Restored before the layout below, which also updates the AUTO badge; with the flag still set
    // the badge would be hidden.
    bindingInProgress = wasBinding;

    updateZOZFluxVisualIdentity();
    // Runs after the attachments because it reads the item they have just selected. It also puts
    // back the satellite prefixes that the new attachments replaced.
    updateFooterLayout();
    using PrismCoreGeometry::Corner;
    const int w = getWidth(), h = getHeight();
    auditionToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::topLeft));
    reforgeButton.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::topRight));
    qualityToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::bottomLeft));
    zozFluxToggle.setBounds (PrismCoreGeometry::cornerButton (w, h, Corner::bottomRight));
    updateAutoMutateOverlayVisibility();
    repaint();
}

// Hides the controls first and then shows those that belong to the current aspect and mode, so no
// control of the previous layout is left behind. The dropdowns share one place;
// updateControlMapping decides which is visible.
void PrismCoreComponent::updateFooterLayout()
{
    const auto bands = PrismCoreGeometry::bandsFor (getWidth(), getHeight());
    const auto selector = PrismCoreGeometry::selectorBounds (bands);
    warpModeDropdown.setBounds (selector);
    mutateModeDropdown.setBounds (selector);

    for (juce::Component* c : std::initializer_list<juce::Component*>{
             warpAmountKnob.get(), zozFluxAmountKnob.get(), &mutationAmountSlider, &auditionToggle, &reforgeButton,
             &qualityToggle, &zozFluxToggle, &autoMutateButton})
        if (c != nullptr)
            c->setVisible (false);
    for (auto& satellite : satellites)
    {
        satellite.slider->setVisible (false);
        satellite.label->setVisible (false);
    }

    const auto centred = PrismCoreGeometry::centredControl (bands);
    auditionToggle.setVisible (true);
    qualityToggle.setVisible (true);
    if (currentAspect == Aspect::Warp)
    {
        if (warpAmountKnob != nullptr)
        {
            warpAmountKnob->setBounds (centred);
            warpAmountKnob->setVisible (true);
        }
    }
    else
    {
        // The cast is needed because both arms of the conditional must have the same type,
        // juce::Slider.
        juce::Slider& amount = (zozFluxViewActive && zozFluxAmountKnob != nullptr)
                                   ? static_cast<juce::Slider&> (*zozFluxAmountKnob)
                                   : mutationAmountSlider;
        amount.setVisible (true);
        reforgeButton.setVisible (true);
        zozFluxToggle.setVisible (true);

        // With nothing selected the index is -1, which falls to the centred layout without
        // satellites.
        const int index = mutateModeDropdown.getSelectedItemIndex();
        if (index >= 3 && index <= 7)
        {
            const auto row = PrismCoreGeometry::controlRow (bands);
            amount.setBounds (row[0]);
            for (size_t i = 0; i < satellites.size(); ++i)
            {
                auto& slider = *satellites[i].slider;
                // The table starts at mode 3: index 5 takes row 2, so the middle satellite reads
                // "STABL ". The text is installed on each layout because the same three sliders
                // serve all five modes.
                installValueText (slider, satellitePrefixes[index - 3][i]);
                slider.setBounds (row[i + 1]);
                slider.setVisible (true);
            }
        }
        else
        {
            amount.setBounds (centred);
        }
    }
    updateAutoMutateOverlayVisibility();
}

// Shows the AUTO badge only in Mutate with flux off and no binding under way, and takes its toggle
// state from the processor without notifying.
void PrismCoreComponent::updateAutoMutateOverlayVisibility()
{
    bool shown = !bindingInProgress && currentAspect == Aspect::Mutate && !zozFluxViewActive;
    // The parameter is asked as well because zozFluxViewActive may lag behind it until the next
    // sync.
    if (shown && zozFluxEnableParamID.isNotEmpty())
        if (auto* parameter = tree().getParameter (zozFluxEnableParamID))
        {
            const auto* raw = tree().getRawParameterValue (zozFluxEnableParamID);
            const float value = raw != nullptr ? raw->load() : parameter->getValue();
            shown = value <= 0.5f;
        }

    autoMutateButton.setVisible (shown);
    autoMutateButton.setEnabled (shown);
    autoMutateButton.setToggleState (processor.isAutoMutateEnabled (oscIndex), juce::dontSendNotification);
    if (!shown)
        lastRebakeSignature.clear();
    autoMutateButton.setBounds (PrismCoreGeometry::autoBadgeBounds (PrismCoreGeometry::bandsFor (getWidth(), getHeight())));
}

// ---- Aspects and view state -----------------------------------------------------------------

int PrismCoreComponent::aspectTabAt (juce::Point<int> p) const
{
    // Only the top 24 pixels are tabs. The x test also rules out a width of 0 before the division
    // below.
    const int w = getWidth();
    if (p.y >= 24 || p.x < 0 || p.x >= w)
        return -1;
    // Splits the strip in half: for a width of 200, x = 99 gives tab 0 and x = 100 gives tab 1.
    return (int)std::floor ((double)p.x / ((double)w * 0.5)) > 0 ? 1 : 0;
}

void PrismCoreComponent::repaintAspectStrip()
{
    repaint (0, 0, getWidth(), juce::jmin (getHeight(), 24));
}

void PrismCoreComponent::mouseMove (const juce::MouseEvent& e)
{
    const int tab = aspectTabAt (e.getPosition());
    // Repaints only when the tab under the pointer changes, not on every move.
    if (tab != hoveredAspectTab)
    {
        hoveredAspectTab = tab;
        repaintAspectStrip();
    }
}

void PrismCoreComponent::mouseExit (const juce::MouseEvent&)
{
    if (hoveredAspectTab == -1)
        return;
    hoveredAspectTab = -1;
    repaintAspectStrip();
}

void PrismCoreComponent::mouseDown (const juce::MouseEvent& e)
{
    const int tab = aspectTabAt (e.getPosition());
    if (tab >= 0)
        triggerFlipToAspect (tab == 1 ? Aspect::Mutate : Aspect::Warp);
}

void PrismCoreComponent::triggerFlipToAspect (Aspect aspect)
{
    // A click binds the new controls at once; comboBoxChanged has to post the same step.
    if (flipToAspect (aspect))
        updateControlMapping();
}

// Makes the aspect current immediately and lets the animation follow. It does not rebind: on true
// the caller must see to updateControlMapping, on false nothing has changed.
bool PrismCoreComponent::flipToAspect (Aspect aspect)
{
    if (currentAspect == aspect)
        return false;
    currentAspect = aspect;
    schedulePersistence();
    flipTarget = aspect == Aspect::Mutate ? 1.0f : 0.0f;
    flipAnimating = true;
    // Tells the timer that the aspect is already switched, so it does not commit it again at the
    // middle of the flip.
    flipAspectCommitted = true;
    wakeTimer();
    repaintAspectStrip();
    return true;
}

void PrismCoreComponent::timerCallback()
{
    // Hidden, nothing is drawn: the next paint wakes the timer if anything is left to do.
    if (!OrluneUI::isShowingOnScreen (*this))
    {
        stopTimer();
        return;
    }

    if (!bindingInProgress)
    {
        // A change of the flux view alters the bindings only in Mutate; otherwise the badge alone
        // is brought up to date.
        if (syncZOZFluxViewFromAPVTS() && currentAspect == Aspect::Mutate)
            updateControlMapping();
        else
            updateAutoMutateOverlayVisibility();
    }

    bool moving = false;
    if (autoFlashShowing)
    {
        // The badge's flash, then one more paint without it.
        const double flash = autoMutateButton.rebakeFlashStartMs;
        autoFlashShowing = flash >= 0.0 && juce::Time::getMillisecondCounterHiRes() - flash < 360.0;
        autoMutateButton.repaint();
        moving = autoFlashShowing;
    }

    if (flipAnimating)
    {
        // Each tick moves 0.075, so a full flip takes 14 ticks, about 224 ms. From 0, the seventh
        // tick reaches 0.525 and passes the middle.
        flipPosition = juce::jlimit (0.0f, 1.0f, flipPosition + (flipTarget > flipPosition ? 0.075f : -0.075f));
        const bool passedMiddle =
            (flipTarget > 0.5f && flipPosition >= 0.5f) || (flipTarget <= 0.5f && flipPosition <= 0.5f);
        // Applies to flips started by the flip button; those from flipToAspect were committed at
        // the start.
        if (passedMiddle && !flipAspectCommitted)
        {
            currentAspect = flipTarget >= 0.5f ? Aspect::Mutate : Aspect::Warp;
            updateControlMapping();
            flipAspectCommitted = true;
            repaintAspectStrip();
            schedulePersistence();
        }
        repaint (coreRepaintArea());
        // The exact comparison works because the limit above ends the last step on 0 or 1 exactly.
        // The return leaves the timer running.
        if (flipPosition != flipTarget)
            return;
        flipAnimating = false;
        flipAspectCommitted = false;
    }
    if (reforgePulseActive)
    {
        // paint() ends the pulse once its second is over.
        repaint (coreRepaintArea());
        moving = true;
    }
    // Nothing is left to animate, so the timer rests until wakeTimer starts it again.
    if (!moving)
        stopTimer();
}

void PrismCoreComponent::wakeTimer()
{
    // A running timer is left alone, since starting it again would restart its interval and put
    // off the next tick.
    if (!isTimerRunning())
        startTimer (16);
}

bool PrismCoreComponent::zozFluxViewStale() const
{
    // True unless the parameter, the view flag and the toggle button all agree.
    return isZOZFluxOn() != zozFluxViewActive || zozFluxToggle.getToggleState() != zozFluxViewActive;
}

juce::Rectangle<int> PrismCoreComponent::coreRepaintArea() const
{
    // The margin of 2 pixels covers what rounding to whole pixels could cut off at the edges.
    return PrismCoreGeometry::bandsFor (getWidth(), getHeight()).coreArea.toNearestInt().expanded (2);
}

void PrismCoreComponent::schedulePersistence()
{
    // Requests made while a write is pending are merged into it. The state is read when the call
    // fires, so the write carries the latest values.
    if (persistencePending.exchange (true))
        return;
    delayedCalls.callAfterDelay (50, [this] {
        persistencePending = false;
        serializeViewStateToJSON();
    });
}

void PrismCoreComponent::serializeViewStateToJSON()
{
    // The object is reference-counted, and the juce::var built from it below takes over its
    // lifetime.
    auto* object = new juce::DynamicObject();
    object->setProperty ("aspect", currentAspect == Aspect::Mutate ? "mutate" : "warp");
    object->setProperty ("audition", auditionEnabled);
    const auto text = juce::JSON::toString (juce::var (object), false);
    // Written without an undo step. A changed text also reaches this component's own listener,
    // which hydrates from it; ValueTree does not notify when the text is equal.
    tree().state.setProperty (viewStateProperty(), text, nullptr);
}

// Restores aspect and audition from stored text and then rebinds. Text that is empty or not a JSON
// object leaves the view as it is.
void PrismCoreComponent::hydrateViewStateFromJSON (const juce::String& json)
{
    const bool wasBinding = std::exchange (bindingInProgress, true);
    // Puts the flag back on the early returns as well.
    const juce::ScopeGuard restore{[this, wasBinding] { bindingInProgress = wasBinding; }};

    if (json.isEmpty())
        return;
    const auto parsed = juce::JSON::parse (json);
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return;

    // Anything but "mutate", including a missing entry, means Warp.
    currentAspect = object->getProperty ("aspect").toString() == "mutate" ? Aspect::Mutate : Aspect::Warp;
    const auto audition = object->getProperty ("audition");
    const bool on = object->hasProperty ("audition") && !audition.isMethod() && (bool)audition;
    // Set without notification, because auditionClicked would start a fade and schedule another
    // write.
    auditionToggle.setToggleState (on, juce::dontSendNotification);
    auditionEnabled = on;

    if (auto* quality = tree().getParameter ("GLOBAL_WT_QUALITY"))
        qualityToggle.setToggleState (quality->getValue() > 0.5f, juce::dontSendNotification);

    syncZOZFluxViewFromAPVTS();
    // A fade still running would go on changing the visualizer's alpha, so it is ended before the
    // final values are set below.
    animator.cancelAllAnimations (true);
    if (on)
    {
        auditionVisualizer->setVisible (true);
        auditionVisualizer->setAlpha (1.0f);
        updateAuditionPreview();
    }
    else
    {
        auditionVisualizer->setAlpha (0.0f);
        auditionVisualizer->setVisible (false);
    }
    updateControlMapping();
    // The badge was hidden while hydrating; the timer may be resting, so show it again here.
    bindingInProgress = wasBinding;
    updateAutoMutateOverlayVisibility();
    repaint();
}

void PrismCoreComponent::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    // The listener hears each property change in the tree's state; only this oscillator's two
    // properties matter here.
    const juce::String n = oscIndex == 1 ? "OSC1_" : "OSC2_";
    const bool autoFlag = property.toString() == n + "AUTO_MUTATE_ENABLED";
    const bool viewState = property.toString() == n + "PRISM_UI_JSON";
    if (!autoFlag && !viewState)
        return;

    // The text is read now and carried by value, so a posted call applies what was set at this
    // moment and does not read the tree later.
    const juce::String text = viewState ? changed.getProperty (property).toString() : juce::String();
    auto apply = [autoFlag, text] (PrismCoreComponent& self) {
        if (autoFlag)
        {
            self.autoMutateButton.setToggleState (self.processor.isAutoMutateEnabled (self.oscIndex),
                                                  juce::dontSendNotification);
            self.lastRebakeSignature.clear();
            self.updateAutoMutateOverlayVisibility();
            self.autoMutateButton.repaint();
        }
        else if (text.isNotEmpty())
        {
            self.hydrateViewStateFromJSON (text);
        }
    };

    // Asks for the existing message manager first, so that a notification on some other thread
    // does not create one there.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        apply (*this);
        return;
    }
    // From another thread the work is posted, because it touches components; the safe pointer
    // drops it if the panel is gone by then.
    juce::Component::SafePointer<PrismCoreComponent> safe (this);
    juce::MessageManager::callAsync ([safe, apply] {
        if (safe != nullptr)
            apply (*safe);
    });
}
