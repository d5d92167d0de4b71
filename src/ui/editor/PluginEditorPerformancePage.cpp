// The editor's hosting of the performance page: opening it over everything, pausing what it
// hides, the preset browser over it, and bringing the interface back.

#include "ui/editor/PluginEditor.h"

#include "processor/PluginProcessor.h"
#include "ui/arp/HeliosMiniPanel.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/header/HeaderPanel.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/master/MasterMacroOverlay.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/panels/AdvancedOverlayLayer.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/visualizers/PrismOrreryHybrid.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"
#include "ui/synth/OrluneKeyboard.h"
#include "ui/synth/SynthPanel.h"

namespace
{
// The Delta sections among the synth page's children: their theme and glow timers stop while
// the sample popup covers the page and run again after it (a tick under the popup would still
// compare theme keys and read the sliders).
void setDeltaTimersRunning (juce::Component& synthPage, bool running)
{
    const auto apply = [running] (OrluneUI::ShowingTimer& timer, int intervalMs)
    {
        if (running)
            timer.startTimer (intervalMs);
        else
            timer.stopTimer();
    };
    for (auto* child : synthPage.getChildren())
    {
        if (auto* core = dynamic_cast<DeltaCoreComponent*> (child))
            apply (*core, DeltaCoreComponent::timerIntervalMs);
        else if (auto* routing = dynamic_cast<DeltaRoutingComponent*> (child))
            apply (*routing, DeltaRoutingComponent::timerIntervalMs);
    }
}
} // namespace

void MirewhelpAudioProcessorEditor::openPerformancePage()
{
    if (performancePage == nullptr)
        return;

    if (performancePageOpen)
    {
        if (headerPanel != nullptr)
            headerPanel->setHeroSystemActiveState (true, isIntentSurfaceVisible());
        performancePage->captureNow();
        performancePage->updateChromeFromClientState();
        performancePage->repaint();
        if (auto* cached = performancePage->getCachedComponentImage())
            cached->invalidateAll();
        performancePage->toFront (true);
        return;
    }

    dismissFeatureHelp();
    // The tour generation stays: a tour waiting to show may still show after the page.
    closeActiveOnboardingCard();
    if (advancedFilterViewOpen)
        closeAdvancedFilter();
    if (sampleEditorPanel != nullptr && sampleEditorPanel->isVisible())
        closeSampleEditor();

    performancePageOpen = true;
    if (headerPanel != nullptr)
        headerPanel->setHeroSystemActiveState (true, isIntentSurfaceVisible());

    // A moving dock settles where it was going; the window keeps its size while the page is
    // open.
    if (macroDockPhase == 1 || macroDockPhase == 3)
    {
        macroDockPhase = macroDockPhase == 1 ? 2 : 0;
        macroDockProgress = macroDockPhase == 2 ? 1.0f : 0.0f;
        stopTimer();
    }

    pausePanelsForPerformancePage();

    performanceGuardActive = true;
    applyPerformanceModeVisibilityGuard();

    performancePage->setVisible (true);
    performancePage->startPerformanceMode();
    performancePage->toFront (true);

    resized();

    if (presetBrowserOverlay != nullptr && presetBrowserOverlay->isVisible())
        presetBrowserOverlay->toFront (true);
}

void MirewhelpAudioProcessorEditor::closePerformancePage()
{
    if (!performancePageOpen)
        return;

    browserOpenedFromPerformance = false;
    intentOpenedFromPerformance = false;
    if (isIntentSurfaceVisible())
        hideIntentPanel();
    if (presetBrowserOverlay != nullptr && presetBrowserOverlay->isVisible())
    {
        presetBrowserOverlay->setPerformanceBackdrop (false);
        presetBrowserOverlay->hide();
    }

    if (performancePage != nullptr)
    {
        performancePage->stopPerformanceMode();
        performancePage->setPremiumBrowserBackdropActive (false);
        performancePage->setVisible (false);
    }
    performancePageOpen = false;

    if (headerPanel != nullptr)
    {
        headerPanel->setHeroSystemActiveState (false, isIntentSurfaceVisible());
        headerPanel->setVisible (true);
    }
    performanceGuardActive = false;

    if (masterReactorPanel != nullptr)
        masterReactorPanel->setVisible (true);
    for (int i = 0; i < (int)pages.size(); ++i)
        if (auto* page = pages[(size_t)i])
            page->setVisible (i == currentPage);
    if (keyboard != nullptr)
        keyboard->setVisible (true);
    for (juce::Component* strip : {static_cast<juce::Component*> (masterMacroOverlay.get()),
                                   static_cast<juce::Component*> (heliosMiniPanel.get())})
        if (strip != nullptr)
            strip->setVisible (macroDockProgress > 0.0f);

    resumePanelsAfterPerformancePage();
    if (keysealPanel != nullptr)
        keysealPanel->setPageActive (currentPage == EditorPage::keySeal);

    // The page's own button, as setPage lights it: none on the pages without one.
    if (headerPanel != nullptr)
        headerPanel->setActivePage (EditorPage::litButton (currentPage));

    // A dock that settled closed while the page was open narrows the window only now.
    sizeWindowToDock();
    resized();
}

void MirewhelpAudioProcessorEditor::applyPerformanceModeVisibilityGuard()
{
    if (!performancePageOpen || !performanceGuardActive)
        return;

    for (juce::Component* component :
         {static_cast<juce::Component*> (headerPanel.get()), static_cast<juce::Component*> (masterReactorPanel.get()),
          static_cast<juce::Component*> (masterMacroOverlay.get()), static_cast<juce::Component*> (heliosMiniPanel.get()),
          static_cast<juce::Component*> (keyboard.get()), static_cast<juce::Component*> (sampleEditorPanel.get())})
        if (component != nullptr)
            component->setVisible (false);

    if (advancedFilterPanel != nullptr)
    {
        advancedFilterPanel->graph.setRuntimeActive (false);
        advancedFilterPanel->setVisible (false);
    }
    for (auto* page : pages)
        if (page != nullptr)
            page->setVisible (false);

    if (performancePage == nullptr)
        return;
    performancePage->setVisible (true);
    if (!browserOpenedFromPerformance && !intentOpenedFromPerformance)
        performancePage->toFront (false);
}

void MirewhelpAudioProcessorEditor::openBrowserOverPerformancePage()
{
    if (!performancePageOpen || presetBrowserOverlay == nullptr || performancePage == nullptr)
        return;

    if (isIntentSurfaceVisible())
        hideIntentPanel();
    browserOpenedFromPerformance = true;
    intentOpenedFromPerformance = false;

    performancePage->suspendLiveViewForBrowser();
    performancePage->setPremiumBrowserBackdropActive (true);
    performancePage->setVisible (true);
    performancePage->toFront (false);

    presetBrowserOverlay->setBounds (performancePage->getBounds());
    presetBrowserOverlay->setPerformanceBackdrop (true);
    presetBrowserOverlay->show();
    presetBrowserOverlay->toFront (true);
    presetBrowserOverlay->grabKeyboardFocus();
}

void MirewhelpAudioProcessorEditor::presetBrowserHidden()
{
    presetBrowserOverlay->setPerformanceBackdrop (false);

    if (!browserOpenedFromPerformance)
        return;
    browserOpenedFromPerformance = false;
    if (!performancePageOpen || performancePage == nullptr)
        return;

    auto& page = *performancePage;
    page.setVisible (true);
    page.setPremiumBrowserBackdropActive (false);
    page.resetPerformanceVisualStateAfterPresetLoad();
    page.resumeLiveViewAfterBrowser();
    page.toFront (false);
    page.grabKeyboardFocus();

    applyPerformanceModeVisibilityGuard();
    resized();
}

void MirewhelpAudioProcessorEditor::pausePanelsForPerformancePage()
{
    // The page hides what it covers (applyPerformanceModeVisibilityGuard), and the timers of
    // the hidden panels stop with it (OrluneUI::ShowingTimer); what is left is their other
    // runtime work.
    if (synthPanel != nullptr)
        setSynthPageAnimationsRunning (false);
    if (masterMacroOverlay != nullptr)
        masterMacroOverlay->setPerformanceRuntimeSuspended (true);
    if (keysealPanel != nullptr)
        keysealPanel->setPageActive (false);
}

void MirewhelpAudioProcessorEditor::setSynthPageAnimationsRunning (bool running)
{
    if (synthPanel == nullptr)
        return;
    setDeltaTimersRunning (*synthPanel, running);
    for (auto& oscillator : synthPanel->oscillatorPanels)
        oscillator->setAnimationsRunning (running);
}

void MirewhelpAudioProcessorEditor::resumePanelsAfterPerformancePage()
{
    // The panels' timers run again as their panels show.
    if (synthPanel != nullptr)
        setSynthPageAnimationsRunning (true);
    if (masterMacroOverlay != nullptr)
        masterMacroOverlay->setPerformanceRuntimeSuspended (false);
}
