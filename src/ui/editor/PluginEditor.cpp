#include "ui/editor/PluginEditor.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/GlobalUiProps.h"
#include "keyseal/TargetRegistry.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/EditorModSourceProvider.h"
#include "ui/arp/ArpPanel.h"
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/editor/InterfaceScale.h"
#include "ui/editor/OnboardingCard.h"
#include "ui/editor/ProcessorTimerWatch.h"
#include "ui/editor/VelmiraSurfacePreference.h"
#include "ui/foundation/pixels/RepaintBarrier.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraMediumPanel.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/modulation/SynapseComponent.h"
#include "ui/mutation/RD_Panel.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/panels/GrainTelemetry.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreComponent.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/performance/GenomeStartupCamera.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"
#include "ui/updater/UpdaterPresenter.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace
{
const juce::Identifier uiHeaderPageId ("uiHeaderPage");
const juce::Identifier uiScaleId ("uiScale");
const juce::Identifier uiMacroOpenId ("uiMacroOpen");
const juce::Identifier uiThemeKeyId ("uiThemeKey");

// The theme the editor starts with: the UI settings' key, else the sound state's, else the
// Foundry Steel row's. Only the emptiness tests trim; the lookup trims again.
juce::String resolveStartUpThemeKey (const juce::ValueTree& state)
{
    auto key = orlune::ui::getGlobalUiProps().getValue ("uiThemeKey", {});
    if (key.trim().isEmpty() && state.hasProperty (uiThemeKeyId))
        key = state[uiThemeKeyId].toString();
    if (key.trim().isEmpty())
        key = ThemeManager::findThemeByLegacyId (ThemeID::foundrySteel)->key;
    return key;
}

// The interface scale the editor starts at, from the UI settings and the sound state.
float readStartUpUiScale (const juce::ValueTree& state)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    std::optional<double> settingsScale, stateScale;
    if (settings.containsKey ("uiScaleGlobal"))
        settingsScale = settings.getDoubleValue ("uiScaleGlobal", 1.0);
    if (state.hasProperty (uiScaleId))
        stateScale = (double)state[uiScaleId];
    return orlune::ui::startUpUiScale (settingsScale, stateScale);
}

// Where the control of a lockable target lives.
enum class JumpSurface
{
    None = 0,
    SynthPage = 1,
    SampleSlot1 = 2,
    SampleSlot2 = 3,
    FilterView = 4,
};

// Sample and grain targets of the oscillators live in the sample editor on their slot, the
// filter section in the filter view, every other section up to the MSEG settings on the
// synth page; glide and the route targets have no control to jump to.
JumpSurface resolveKeysealJumpSurface (const ORLUNE::KeySeal::TargetDefinition& target)
{
    const juce::String id (target.persistentId);
    const bool sampleLike = id.containsIgnoreCase ("_SAMPLE_") || id.containsIgnoreCase ("_GRAIN_");
    const int section = (int)target.group;
    if (section == 0 && sampleLike)
        return JumpSurface::SampleSlot1;
    if (section == 1 && sampleLike)
        return JumpSurface::SampleSlot2;
    if (section > 9)
        return JumpSurface::None;
    return section == (int)ORLUNE::KeySeal::TargetGroup::Filter ? JumpSurface::FilterView : JumpSurface::SynthPage;
}

// Repaints every visible modulatable knob below `root`, nested ones too; hidden subtrees
// are not visited. The child count is read afresh on every step.
void repaintVisibleKeysealKnobs (juce::Component& root)
{
    for (int i = 0; i < root.getNumChildComponents(); ++i)
    {
        auto* child = root.getChildComponent (i);
        if (child == nullptr || !child->isVisible())
            continue;
        if (dynamic_cast<ModulatableKnob*> (child) != nullptr)
            child->repaint();
        repaintVisibleKeysealKnobs (*child);
    }
}
} // namespace

MirewhelpAudioProcessorEditor::MirewhelpAudioProcessorEditor (MirewhelpAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , audioProcessor (owner)
    , activeThemeKey (registry().front().key)
    , requestedThemeKey (registry().front().key)
{
    addAndMakeVisible (contentRoot);
    setWantsKeyboardFocus (true);

    keysealService = std::make_unique<KeysealInteractionService> (owner, *this);
    keysealService->onStateChanged = [this] { refreshFromKeysealService(); };
    processorTimerWatch = std::make_unique<ProcessorTimerWatch> (*this, owner);

    const auto startUpThemeKey = resolveStartUpThemeKey (uiState());
    lookAndFeel = std::make_unique<CustomLookAndFeel> (ThemeID::emberNight);
    setLookAndFeel (lookAndFeel.get());
    OrluneUI::installDefaultLook();
    applyThemeByKey (startUpThemeKey, ThemeApplyReason::StartUp, false);
    audioProcessor.addChangeListener (this);

    auto& parameters = owner.getValueTreeState();
    auto& presetManager = owner.getPresetManager();
    modulationManager = std::make_unique<ModulationManager> (parameters);

    // The macro dock as the sound state left it: open unless "uiMacroOpen" says otherwise.
    if (const auto state = uiState(); state.hasProperty (uiMacroOpenId))
    {
        macroDockOpen = (bool)state[uiMacroOpenId];
        if (!macroDockOpen)
        {
            macroDockPhase = 0;
            macroDockProgress = 0.0f;
        }
    }

    headerPanel = std::make_unique<HeaderPanel> (presetManager);
    headerPanel->onKeysealWriteToggle = [this] { keysealService->toggleWrite (headerPanel.get()); };
    headerPanel->onOpenKeysealPanel = [this] { openKeysealPage(); };
    headerPanel->onOpenMutationPage = [this] { showPanel ("RD"); };
    headerPanel->setKeysealWriteState (false, false, false);
    const auto* headerTheme = ThemeManager::findThemeByKey (activeThemeKey);
    headerPanel->applyThemeDescriptor (headerTheme != nullptr ? *headerTheme : registry().front());
    headerPanel->resized();
    // Undo and redo move the whole sound inside one state transaction of the processor; the
    // buttons follow the stacks through the processor's change messages.
    headerPanel->onUndo = [this] { audioProcessor.soundState().undoHistory().undo(); };
    headerPanel->onRedo = [this] { audioProcessor.soundState().undoHistory().redo(); };
    refreshUndoRedoButtons();

    // With an update coordinator: the status strip, the first editor's automatic check and
    // the header's "Check for Updates..." item. Without one none of them exists.
    if (auto* consumer = audioProcessor.updaterConsumer.get(); consumer != nullptr && consumer->coordinator())
    {
        auto presenter = std::make_unique<plinkhaus::updater::UpdaterPresenter> (consumer->coordinator());
        presenter->coordinator->editorAvailable();
        updaterPresenter = std::move (presenter);
        headerPanel->onCheckForUpdates = [this] { updaterPresenter->coordinator->beginCheck (true); };
    }

    masterReactorPanel = std::make_unique<MasterReactorPanel> (owner, parameters, sliderAttachments,
                                                               comboBoxAttachments, buttonAttachments);
    masterReactorPanel->setCurrentThemeKey (activeThemeKey);
    connectMasterSectionSlots();
    connectHeaderAppearanceSlots();
    masterMacroOverlay = std::make_unique<MasterMacroOverlay> (owner);
    masterMacroOverlay->setVisible (true);
    // The matrix page's cables cross the overlay and redraw it at every tick; its orbs change far
    // less often, and each change repaints what it touches.
    masterMacroOverlay->setBufferedToImage (true);
    heliosMiniPanel = std::make_unique<HeliosMiniPanel> (parameters);
    heliosMiniPanel->setVisible (true);

    synthPanel =
        std::make_unique<SynthPanel> (*this, parameters, sliderAttachments, buttonAttachments, comboBoxAttachments);
    synthPanel->onAmpMsegChanged = [this] (const juce::String& json)
    { audioProcessor.updateMsegDataFromString (0, json); };
    synthPanel->onFilterMsegChanged = [this] (const juce::String& json)
    { audioProcessor.updateMsegDataFromString (1, json); };
    synthPanel->onMod1MsegChanged = [this] (const juce::String& json)
    { audioProcessor.updateMsegDataFromString (2, json); };
    synthPanel->onMod2MsegChanged = [this] (const juce::String& json)
    { audioProcessor.updateMsegDataFromString (3, json); };
    synthPanel->onOpenAdvancedFilter = [this] { openAdvancedFilter(); };

    advancedFilterPanel = std::make_unique<AdvancedFilterPanel> (*this, parameters);
    advancedFilterPanel->onClose = [this] { closeAdvancedFilter(); };
    advancedFilterPanel->onOpenMatrix = [this] { setPage (EditorPage::matrix); };

    arpPanel = std::make_unique<ArpPanel> (parameters, sliderAttachments, buttonAttachments, comboBoxAttachments);
    arpPanel->setEngine (&owner.getHeliosController());
    modSourceProvider = std::make_unique<EditorModSourceProvider> (owner);
    livingMatrixPanel = std::make_unique<LivingMatrixPanel> (parameters, sliderAttachments, comboBoxAttachments,
                                                             buttonAttachments, modSourceProvider.get());
    // From here on the editor draws the matrix cables, above every page.
    livingMatrixPanel->setMacroOverlay (masterMacroOverlay.get());
    livingMatrixPanel->cablesDrawnByHost = true;
    livingMatrixPanel->repaint();
    globalPanel = std::make_unique<GlobalPanel> (owner, *this, parameters, sliderAttachments, comboBoxAttachments,
                                                 buttonAttachments);
    forgePanel = std::make_unique<ForgePanel> (owner);
    envelopePage = std::make_unique<WavetableTestPanel> (owner, *this, parameters, sliderAttachments,
                                                         comboBoxAttachments, buttonAttachments);
    rdPanel = std::make_unique<RD_Panel> (owner);
    rdPanel2 =
        std::make_unique<RD_Panel2> (*this, parameters, sliderAttachments, comboBoxAttachments, buttonAttachments);
    rdPanel2->setRackPanel (
        std::make_unique<Zuzorudiv::ZuzorudivPanel> (*this, parameters, static_cast<ModularFXEngine&> (owner),
                                                     sliderAttachments, comboBoxAttachments, buttonAttachments));

    keysealPanel = std::make_unique<KeysealPanel> (owner, *keysealService);
    keysealPanel->canJumpToControl = [] (const juce::String& parameterId)
    {
        const auto* target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
        return target != nullptr && resolveKeysealJumpSurface (*target) != JumpSurface::None;
    };
    keysealPanel->jumpToControl = [this] (const juce::String& parameterId)
    { return jumpToKeysealControl (parameterId); };
    keyboard = std::make_unique<OrluneKeyboard> (owner);
    keyboard->keysealService = keysealService.get();
    keyboard->repaint();
    sampleEditorPanel = std::make_unique<SampleEditorPanel> (owner, parameters);
    sampleEditorPanel->onClose = [this]
    {
        closeSampleEditor();
        if (headerPanel != nullptr)
            headerPanel->setActiveNavigationTarget (HeaderPanel::Synth);
    };

    contentRoot.addAndMakeVisible (*headerPanel);
    if (updaterPresenter != nullptr)
    {
        contentRoot.addChildComponent (*updaterPresenter);
        updaterPresenter->toFront (false);
    }
    headerPanel->onPageSelected = [this] (int page) { setPage (page); };
    headerPanel->onNavigate = [this] (HeaderPanel::NavigationTarget target)
    {
        switch (target)
        {
        case HeaderPanel::Synth:
            setPage (EditorPage::synth);
            break;
        case HeaderPanel::Matrix:
            setPage (EditorPage::matrix);
            break;
        case HeaderPanel::Arp:
            setPage (EditorPage::arp);
            break;
        case HeaderPanel::Fx:
            setPage (EditorPage::fx);
            break;
        case HeaderPanel::Global:
            setPage (EditorPage::global);
            break;
        case HeaderPanel::Dedav:
            setPage (EditorPage::dedav);
            break;
        case HeaderPanel::Sample:
            openSampleEditor (sampleEditorPanel != nullptr ? sampleEditorPanel->getActiveSlot() : 1);
            break;
        case HeaderPanel::Filter:
            openAdvancedFilter();
            break;
        }
    };
    headerPanel->onHelpModeChanged = [this] (bool active) { onHelpModeChanged (active); };
    applyHelpModeState();

    addPagesToContent();

    presetBrowserOverlay = std::make_unique<orlune::PresetBrowserOverlay> (presetManager);
    contentRoot.addChildComponent (*presetBrowserOverlay);
    performancePage = std::make_unique<PerformancePagePanel> (owner, presetManager);
    performancePage->setVisible (false);
    performancePage->onBrowsePresets = [this] { openBrowserOverPerformancePage(); };
    performancePage->onOpenPromptRail = [this] { openIntentFromPerformance(); };
    performancePage->onClose = [this] { closePerformancePage(); };
    contentRoot.addChildComponent (*performancePage);
    // The two prompt-to-patch surfaces, hidden; the medium one shows the mini one's state.
    intentPanel = std::make_unique<orlune::intent::OrluneDevIntentPanel> (owner);
    intentPanel->setVisible (false);
    // Both surfaces paint in the editor's theme, also while one floats as a window of its own.
    intentPanel->setLookAndFeel (lookAndFeel.get());
    velmiraMediumPanelPreferred = orlune::ui::velmiraMediumPanelPreferredAtStartUp (orlune::ui::getGlobalUiProps());
    intentMediumPanel =
        std::make_unique<orlune::intent::VelmiraMediumPanel> (intentPanel->getViewModel(), intentPanel->getController());
    intentMediumPanel->setVisible (false);
    intentMediumPanel->setLookAndFeel (lookAndFeel.get());
    connectPromptSurfaces();
    intentPanel->refreshVelmiraParticipationState();
    moveFeedbackControlsToActiveSurface();

    connectPresetActions();

    contentRoot.addChildComponent (*intentPanel);
    contentRoot.addChildComponent (*intentMediumPanel);

    presetBrowserOverlay->onHidden = [this] { presetBrowserHidden(); };
    presetBrowserOverlay->onPresetLoaded = [this]
    {
        if (performancePageOpen && performancePage != nullptr)
            performancePage->resetPerformanceVisualStateAfterPresetLoad();
    };

    onboardingLayer.setInterceptsMouseClicks (false, true);
    onboardingLayer.setVisible (true);
    contentRoot.addChildComponent (onboardingLayer);

    headerPanel->onOpenGenome = [this] { openPerformancePage(); };
    headerPanel->onOpenVelmira = [this] { toggleIntentPanel(); };
    initialiseOnboardingManualUrls();
    headerPanel->onReplaySynthTour = [this] { replaySynthTour(); };
    headerPanel->onReplayForgeTour = [this] { replayForgeTour(); };
    headerPanel->onResetSynthTour = [this] { resetSynthTour(); };
    headerPanel->onResetForgeTour = [this] { resetForgeTour(); };

    changeListenerCallback (&audioProcessor);

    const auto state = uiState();
    const int page = state.hasProperty (uiHeaderPageId) ? juce::jlimit (0, 5, (int)state[uiHeaderPageId]) : 0;
    setPage (page);
    headerPanel->setActivePage (page);

    // Again, now that every panel exists.
    applyThemeByKey (startUpThemeKey, ThemeApplyReason::StartUp, false);

    scaleToMonitorMode = orlune::ui::getGlobalUiProps().getBoolValue ("uiScaleToMonitor", false);
    masterReactorPanel->scaleToMonitor = scaleToMonitorMode;
    setUiScale (readStartUpUiScale (uiState()));

    // The window is on screen only once the message loop has run, so the fit waits for it.
    juce::Component::SafePointer<MirewhelpAudioProcessorEditor> safeThis (this);
    if (scaleToMonitorMode)
        juce::MessageManager::callAsync (
            [safeThis]
            {
                if (safeThis != nullptr)
                    safeThis->scaleToMonitor();
            });

    // The welcome card waits until the editor is really on screen.
    scheduleInitialOnboardingAttempt ("constructor_async", 0);
}

MirewhelpAudioProcessorEditor::~MirewhelpAudioProcessorEditor()
{
    if (keysealService != nullptr)
    {
        keysealService->onStateChanged = nullptr;
        if (keysealService->writeState != KeysealInteractionService::Off)
            keysealService->disarm();
    }

    // The strip's poll stops with it; the header's update item referred to it.
    updaterPresenter.reset();
    if (headerPanel != nullptr)
        headerPanel->onCheckForUpdates = nullptr;

    auto& presetManager = audioProcessor.getPresetManager();
    presetManager.onPresetSaved = nullptr;
    presetManager.onSaveFinished = nullptr;
    presetManager.onStepRefused = nullptr;

    for (juce::Component* surface :
         {static_cast<juce::Component*> (intentPanel.get()), static_cast<juce::Component*> (intentMediumPanel.get())})
        if (surface != nullptr)
        {
            if (surface->isOnDesktop())
                surface->removeFromDesktop();
            surface->removeKeyListener (&floatingRailKeys);
        }

    audioProcessor.removeChangeListener (this);

    closeHelpCalloutImmediately();
    closeActiveOnboardingCard();
    // A dismissed card deletes itself when its fade ends; one still fading goes with the editor.
    for (int i = onboardingLayer.getNumChildComponents(); --i >= 0;)
        if (auto* fading = dynamic_cast<OnboardingCard*> (onboardingLayer.getChildComponent (i)))
            delete fading;

    // Attachments go while every attached control still exists, each list from its end.
    while (!sliderAttachments.empty())
        sliderAttachments.pop_back();
    while (!comboBoxAttachments.empty())
        comboBoxAttachments.pop_back();
    while (!buttonAttachments.empty())
        buttonAttachments.pop_back();

    setLookAndFeel (nullptr);
}

juce::ValueTree MirewhelpAudioProcessorEditor::uiState() const
{
    return audioProcessor.getValueTreeState().state;
}

void MirewhelpAudioProcessorEditor::refreshFromKeysealService()
{
    if (headerPanel != nullptr)
        headerPanel->setKeysealWriteState (keysealService->writeState != KeysealInteractionService::Off,
                                           keysealService->selectedNote >= 0,
                                           keysealService->writeState == KeysealInteractionService::Capturing);
    if (keyboard != nullptr)
        keyboard->repaint();
    if (keysealPanel != nullptr && keysealPanel->pageActive)
        keysealPanel->refreshFromController (true);
    repaintVisibleKeysealKnobs (contentRoot);
}

void MirewhelpAudioProcessorEditor::addPagesToContent()
{
    masterReactorPanel->setVisible (true);
    contentRoot.addChildComponent (*masterReactorPanel);

    pages = {synthPanel.get(), livingMatrixPanel.get(), arpPanel.get(), rdPanel2.get(),    globalPanel.get(),
             forgePanel.get(), keysealPanel.get(),      rdPanel.get(),  envelopePage.get()};
    for (auto* page : pages)
    {
        if (page == nullptr)
            continue;
        page->setVisible (true);
        contentRoot.addChildComponent (*page);
    }

    contentRoot.addChildComponent (*advancedFilterPanel);
    advancedFilterPanel->graph.setRuntimeActive (false);
    advancedFilterPanel->setVisible (false);

    keyboard->setVisible (true);
    contentRoot.addChildComponent (*keyboard);
    contentRoot.addChildComponent (*sampleEditorPanel);

    contentRoot.addChildComponent (*masterMacroOverlay);
    contentRoot.addChildComponent (*heliosMiniPanel);
    heliosMiniPanel->onOpen = [this] { openArpeggiatorPage(); };
}

void MirewhelpAudioProcessorEditor::openArpeggiatorPage()
{
    setPage (EditorPage::arp);
    if (headerPanel == nullptr)
        return;
    headerPanel->setActivePage (EditorPage::arp);
    if (headerPanel->onPageSelected)
        headerPanel->onPageSelected (EditorPage::arp);
}

void MirewhelpAudioProcessorEditor::setPage (int page)
{
    dismissFeatureHelp();

    // A lock gesture belongs to a control of the page it started on.
    if (keysealService != nullptr && keysealService->isGestureInProgress())
        keysealService->cancelUserGesture();

    if (performancePageOpen)
        closePerformancePage();

    if (sampleEditorPanel != nullptr && sampleEditorPanel->isVisible())
        closeSampleEditor();

    if (advancedFilterViewOpen)
        closeAdvancedFilter();

    const int pageCount = (int)pages.size();
    int target = page;
    int headerPage = page;
    if (page == EditorPage::secondLast || page == EditorPage::last)
    {
        target = pageCount - (page == EditorPage::secondLast ? 2 : 1);
        headerPage = EditorPage::none;
    }
    if (target < 0)
        return;

    if (target < pageCount && rdPanel != nullptr && pages[(size_t)target] == rdPanel.get() &&
        keysealService != nullptr && keysealService->writeState != KeysealInteractionService::Off)
        keysealService->disarm();

    if (target >= pageCount)
        return;

    for (int i = 0; i < pageCount; ++i)
        if (auto* component = pages[(size_t)i])
            component->setVisible (i == target);

    const int oldPage = currentPage;
    currentPage = target;
    if (keysealPanel != nullptr)
        keysealPanel->setPageActive (target == EditorPage::keySeal && !performanceGuardActive);

    // A tour belongs to its page: leaving the page ends it without recording it as seen.
    if (target != oldPage && activeOnboardingCard != nullptr)
    {
        advanceOnboardingGeneration();
        closeActiveOnboardingCard();
    }

    // The Key Seal, mutation and envelope pages have no page button: none is lit on them.
    if (headerPanel != nullptr)
        headerPanel->setActivePage (EditorPage::litButton (currentPage));

    if (EditorPage::hasButton (headerPage))
        uiState().setProperty (uiHeaderPageId, headerPage, nullptr);

    resized();

    // Every request for the Synth or Dedav page offers its tour, also when it shows already.
    if (target == EditorPage::dedav)
    {
        if (suppressNextForgeTour)
            suppressNextForgeTour = false;
        else
            showForgeTour (false);
    }
    else if (target == EditorPage::synth)
    {
        if (suppressNextSynthFirstRunCard)
            suppressNextSynthFirstRunCard = false;
        else
            maybeShowSynthFirstRunCard();
    }
}

void MirewhelpAudioProcessorEditor::showPanel (const juce::String& name)
{
    const auto showPageOf = [this] (juce::Component* component)
    {
        const auto found = std::find (pages.begin(), pages.end(), component);
        if (component == nullptr || found == pages.end())
            return false;
        setPage ((int)(found - pages.begin()));
        return true;
    };

    if (name == "RD" || name == "R&D" || name == "RD_Panel" || name == "R&D Panel")
    {
        if (showPageOf (rdPanel.get()) && headerPanel != nullptr)
            headerPanel->setActivePage (EditorPage::none);
        return;
    }
    if (name == "WavetableTestPanel")
    {
        if (showPageOf (envelopePage.get()) && headerPanel != nullptr)
            headerPanel->setActivePage (EditorPage::none);
        return;
    }

    static const char* const pageNames[] = {"Synth", "Zadezo Dudodo", "Arpeggiator", "Zuzorudiv FX", "Global", "Dedav"};
    for (int index = 0; index < (int)std::size (pageNames); ++index)
        if (name == pageNames[index])
        {
            setPage (index);
            return;
        }
}

void MirewhelpAudioProcessorEditor::connectMasterSectionSlots()
{
    auto& master = *masterReactorPanel;
    master.onInterfaceScaleSelected = [this] (float scale)
    {
        // A fixed scale ends the fit to the monitor, from either menu.
        if (scaleToMonitorMode)
            setScaleToMonitorMode (false);
        setUiScale (scale);
    };
    master.onScaleToMonitorChanged = [this] (bool enabled) { setScaleToMonitorMode (enabled); };
    master.onExpandMacroMatrix = [this] { toggleMacroDock(); };
    master.onThemeKeySelected = [this] (const juce::String& key)
    { applyThemeByKey (key, ThemeApplyReason::UserChoice, true); };
    master.onThemeIdSelected = [this] (ThemeID id)
    {
        // Legacy id 2 reads as 0; findThemeByLegacyId skips overlay skins.
        const auto* row = ThemeManager::findThemeByLegacyId (id);
        applyThemeByKey (row != nullptr ? row->key : registry().front().key, ThemeApplyReason::UserChoice, true);
    };
}

void MirewhelpAudioProcessorEditor::connectHeaderAppearanceSlots()
{
    // Theme and scale choices of the header go through the master section's slots, so both
    // menus share its key validation and leave scale-to-monitor mode alike.
    auto& header = *headerPanel;
    header.onThemeKeySelected = [this] (const juce::String& key)
    {
        if (masterReactorPanel != nullptr)
            masterReactorPanel->requestThemeKeySelection (key);
    };
    header.getUiScale = [this] { return uiScale; };
    header.isScaleToMonitorEnabled = [this] { return scaleToMonitorMode; };
    header.onUiScaleSelected = [this] (float scale)
    {
        if (masterReactorPanel != nullptr && masterReactorPanel->onInterfaceScaleSelected)
            masterReactorPanel->onInterfaceScaleSelected (scale);
    };
    header.onScaleToMonitorToggled = [this] (bool enabled)
    {
        if (masterReactorPanel != nullptr && masterReactorPanel->onScaleToMonitorChanged)
            masterReactorPanel->onScaleToMonitorChanged (enabled);
    };
    header.isStartupCameraFree = [this]
    {
        if (performancePage != nullptr)
            return performancePage->isStartupCameraFree();
        return orlune::ui::getGenomeStartupCamera() == "free";
    };
    header.onStartupCameraSelected = [this] (bool free)
    {
        // The live page and the stored setting change together, so the next editor starts
        // with the same camera.
        if (performancePage == nullptr)
            return;
        performancePage->setStartupCameraFree (free);
        orlune::ui::setGenomeStartupCamera (free ? "free" : "overview");
        performancePage->repaint();
    };
    header.isSilkGrainSkinActive = [this]
    { return masterReactorPanel != nullptr && masterReactorPanel->silkGrainSkin; };
    header.onSilkGrainSkinToggle = [this]
    {
        if (masterReactorPanel != nullptr)
            masterReactorPanel->requestSilkGrainSkinToggle();
    };
    header.isFloatingHudEnabled = [this] { return masterReactorPanel != nullptr && masterReactorPanel->floatingHud; };
    header.onFloatingHudToggle = [this]
    {
        if (masterReactorPanel == nullptr)
            return;
        masterReactorPanel->floatingHud = !masterReactorPanel->floatingHud;
        masterReactorPanel->repaint();
    };
}

bool MirewhelpAudioProcessorEditor::jumpToKeysealControl (const juce::String& parameterId)
{
    const auto* target = ORLUNE::KeySeal::TargetRegistry::findByPersistentId (parameterId);
    if (target == nullptr)
        return false;

    const auto sampleEditorShows = [this] (int slot)
    {
        return sampleEditorPanel != nullptr && sampleEditorPanel->isVisible() &&
               sampleEditorPanel->getActiveSlot() == slot;
    };
    switch (resolveKeysealJumpSurface (*target))
    {
    case JumpSurface::SynthPage:
        setPage (EditorPage::synth);
        return synthPanel != nullptr && synthPanel->isVisible();
    case JumpSurface::SampleSlot1:
        openSampleEditor (1);
        return sampleEditorShows (1);
    case JumpSurface::SampleSlot2:
        openSampleEditor (2);
        return sampleEditorShows (2);
    case JumpSurface::FilterView:
        openAdvancedFilter();
        return advancedFilterViewOpen && advancedFilterPanel != nullptr && advancedFilterPanel->isVisible();
    case JumpSurface::None:
        break;
    }
    return false;
}

void MirewhelpAudioProcessorEditor::closeSampleEditor()
{
    if (sampleEditorPanel == nullptr)
        return;
    sampleEditorPanel->bayA.cancelActiveGesture();
    sampleEditorPanel->bayB.cancelActiveGesture();
    sampleEditorPanel->stopTimer();
    sampleEditorPanel->setVisible (false);
    if (synthPanel != nullptr)
        synthPanel->setCachedComponentImage (nullptr);
    setSynthPageAnimationsRunning (true);
}

void MirewhelpAudioProcessorEditor::closeAdvancedFilter()
{
    advancedFilterViewOpen = false;
    if (advancedFilterPanel != nullptr)
    {
        advancedFilterPanel->graph.setRuntimeActive (false);
        advancedFilterPanel->setVisible (false);
    }
    if (currentPage == EditorPage::synth)
    {
        if (synthPanel != nullptr)
            synthPanel->setVisible (true);
        if (headerPanel != nullptr)
            headerPanel->setActiveNavigationTarget (HeaderPanel::Synth);
    }
    resized();
}

void MirewhelpAudioProcessorEditor::openSampleEditor (int slot)
{
    dismissFeatureHelp();
    if (sampleEditorPanel == nullptr)
        return;
    // On page 0 no page switch would close the performance page, so it closes here.
    if (performancePageOpen)
        closePerformancePage();
    if (advancedFilterViewOpen)
        closeAdvancedFilter();
    if (currentPage != EditorPage::synth)
        setPage (EditorPage::synth);

    sampleEditorPanel->open (slot);
    // The popup covers the synth page: an animation below it would repaint the popup too. The
    // page's other ticking pictures (LFOs, knobs, envelopes) ask for repaints that stop at the
    // page; it still paints under the popup whenever the popup repaints.
    setSynthPageAnimationsRunning (false);
    if (synthPanel != nullptr)
        synthPanel->setCachedComponentImage (new OrluneUI::RepaintBarrier (*synthPanel));
    if (headerPanel != nullptr)
        headerPanel->setActiveNavigationTarget (HeaderPanel::Sample);
}

void MirewhelpAudioProcessorEditor::openAdvancedFilter()
{
    dismissFeatureHelp();
    if (performancePageOpen)
        closePerformancePage();
    if (sampleEditorPanel != nullptr && sampleEditorPanel->isVisible())
        closeSampleEditor();
    if (currentPage != EditorPage::synth)
        setPage (EditorPage::synth);

    advancedFilterViewOpen = true;
    if (synthPanel != nullptr)
        synthPanel->setVisible (false);
    if (advancedFilterPanel != nullptr)
    {
        advancedFilterPanel->setVisible (true);
        advancedFilterPanel->graph.setRuntimeActive (OrluneUI::isShowingOnScreen (*this));
        advancedFilterPanel->toFront (false);
        advancedFilterPanel->grabKeyboardFocus();
    }
    if (headerPanel != nullptr)
        headerPanel->setActiveNavigationTarget (HeaderPanel::Filter);
    resized();
}

void MirewhelpAudioProcessorEditor::setFilterGraphFromVisibility()
{
    if (advancedFilterPanel != nullptr)
        advancedFilterPanel->graph.setRuntimeActive (OrluneUI::isShowingOnScreen (*this) && advancedFilterViewOpen && currentPage == EditorPage::synth &&
                                                     advancedFilterPanel->isVisible());
}

void MirewhelpAudioProcessorEditor::visibilityChanged()
{
    setFilterGraphFromVisibility();
    if (OrluneUI::isShowingOnScreen (*this))
        scheduleInitialOnboardingAttempt ("visibility_changed", 0);
}

void MirewhelpAudioProcessorEditor::parentHierarchyChanged()
{
    setFilterGraphFromVisibility();
    scheduleInitialOnboardingAttempt ("parent_hierarchy_changed", 0);
}

void MirewhelpAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (lookAndFeel != nullptr ? lookAndFeel->theme.background : registry().front().theme.background);
    if (macroDockPhase == 1 || macroDockPhase == 3)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x4C));
        g.fillRect (getLocalBounds());
    }
}

void MirewhelpAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    if (performancePageOpen || livingMatrixPanel == nullptr || !livingMatrixPanel->isVisible() ||
        (presetBrowserOverlay != nullptr && presetBrowserOverlay->isVisible()) ||
        (sampleEditorPanel != nullptr && sampleEditorPanel->isVisible()))
        return;

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (contentRoot.getTransform());

    const auto area = livingMatrixPanel->cableArea (contentRoot).getIntersection (contentRoot.getLocalBounds());
    if (area.isEmpty())
        return;

    g.reduceClipRegion (area);
    if (livingMatrixPanel->showLivingCables)
        livingMatrixPanel->drawConnectionCurves (g, contentRoot);
}

void MirewhelpAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // The header lies inside the scaled content, so the point is taken into the header's own
    // coordinates before the test.
    if (headerPanel == nullptr || !event.mods.isRightButtonDown())
        return;
    const auto inHeader = headerPanel->getLocalPoint (this, event.position);
    if (!headerPanel->getLocalBounds().toFloat().contains (inHeader))
        return;

    const bool shift = event.mods.isShiftDown();
    const bool ctrl = event.mods.isCtrlDown();
    if (!shift && !ctrl)
        setPage (EditorPage::secondLast);
    if (ctrl)
        setPage (EditorPage::last);
    if (shift)
        setPage (EditorPage::fx);
}

bool MirewhelpAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape backs out one step at a time: a Key Seal lock gesture, then Key Seal WRITE
        // (both only for a plain Escape), then the prompt-to-patch rail.
        const bool plain = !(mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown());
        if (plain && keysealService != nullptr && keysealService->writeState != KeysealInteractionService::Off)
        {
            if (keysealService->isGestureInProgress())
                keysealService->cancelUserGesture();
            else
                keysealService->disarm();
            return true;
        }
        if (isIntentSurfaceVisible())
        {
            hideIntentPanel();
            return true;
        }
        return false;
    }

    // Ctrl+I (Cmd+I) toggles the prompt-to-patch rail, also when that changes nothing.
    if ((mods.isCtrlDown() || mods.isCommandDown()) && juce::CharacterFunctions::toUpperCase ((juce::juce_wchar)key.getKeyCode()) == 'I')
    {
        toggleIntentPanel();
        return true;
    }
    return false;
}

void MirewhelpAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != static_cast<juce::ChangeBroadcaster*> (&audioProcessor))
        return;

    if (intentPanel != nullptr)
        intentPanel->refreshVelmiraParticipationState();
    if (headerPanel != nullptr)
    {
        refreshUndoRedoButtons();
        headerPanel->updatePresetSelector();
    }
}

void MirewhelpAudioProcessorEditor::refreshUndoRedoButtons()
{
    headerPanel->undoButton.setEnabled (!audioProcessor.soundState().undoHistory().getUndoStack().empty());
    headerPanel->redoButton.setEnabled (!audioProcessor.soundState().undoHistory().getRedoStack().empty());
}

void MirewhelpAudioProcessorEditor::openKeysealPage()
{
    setPage (EditorPage::keySeal);
    if (keysealPanel == nullptr)
        return;
    keysealPanel->refreshFromController (true);
    keysealPanel->grabKeyboardFocus();
}

void MirewhelpAudioProcessorEditor::timerCallback()
{
    if (performancePageOpen)
        return;

    if (macroDockPhase == 3)
    {
        macroDockProgress -= 0.12f;
        if (macroDockProgress > 0.0f)
        {
            resized();
            return;
        }
        macroDockProgress = 0.0f;
        macroDockPhase = 0;
    }
    else if (macroDockPhase == 1)
    {
        const float remaining = 1.0f - macroDockProgress;
        macroDockProgress += 0.08f * remaining;
        if (remaining >= 0.005f)
        {
            resized();
            return;
        }
        macroDockProgress = 1.0f;
        macroDockPhase = 2;
    }
    else
    {
        resized();
        return;
    }

    // Settled: the veil goes and, once closed, the window narrows.
    stopTimer();
    if (macroDockPhase == 0)
        sizeWindowToDock();
    resized();
    repaint();
}
