#include "ui/performance/PerformancePagePanel.h"

#include "core/GlobalUiProps.h"
#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/performance/GenomeStartupCamera.h"

#include <juce_data_structures/juce_data_structures.h>

using orlune::ui::PlaceholderCallLog;

PerformancePagePanel::PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&)
    : viewSettings (orlune::ui::readPerformanceViewSettings (orlune::ui::getGlobalUiProps(),
                                                             orlune::ui::getGenomeStartupCamera()))
    , renderSettings (orlune::ui::deriveRenderSettings (viewSettings))
    , startupCameraMode (viewSettings.freeCamera ? 1 : 0)
{
    setOpaque (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);

    const auto connect = [this] (juce::TextButton& button, std::function<void()> PerformancePagePanel::*slot)
    {
        button.setWantsKeyboardFocus (false);
        button.onClick = [this, slot]
        {
            if (this->*slot)
                (this->*slot)();
        };
        addAndMakeVisible (button);
    };
    connect (browseButton, &PerformancePagePanel::onBrowsePresets);
    connect (promptButton, &PerformancePagePanel::onOpenPromptRail);
    connect (closeButton, &PerformancePagePanel::onClose);

    captureTelemetryFrame();
    updateChromeFromClientState();
}

void PerformancePagePanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "PerformancePagePanel");
}

void PerformancePagePanel::resized()
{
    auto strip = getLocalBounds().reduced (12).removeFromTop (28).removeFromRight (3 * 90 + 2 * 6);
    for (auto* button : {&browseButton, &promptButton, &closeButton})
    {
        button->setBounds (strip.removeFromLeft (90));
        strip.removeFromLeft (6);
    }
}

bool PerformancePagePanel::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    if (onClose)
        onClose();
    return true;
}

void PerformancePagePanel::startPerformanceMode()
{
    performanceModeActive = true;
    liveViewSuspended = false;
    backdropSnapshotActive = false;
    PlaceholderCallLog::record ("performancePage.startPerformanceMode");
    repaint();
}

void PerformancePagePanel::stopPerformanceMode()
{
    performanceModeActive = false;
    PlaceholderCallLog::record ("performancePage.stopPerformanceMode");
}

void PerformancePagePanel::suspendLiveViewForBrowser()
{
    macroGestureActive.fill (0);
    performanceModeActive = false;
    liveViewSuspended = true;
    PlaceholderCallLog::record ("performancePage.suspendLiveViewForBrowser");
    repaint();
}

void PerformancePagePanel::setPremiumBrowserBackdropActive (bool active)
{
    browserBackdropActive = active;
    if (active)
        backdropSnapshotActive = true;
    PlaceholderCallLog::record ("performancePage.setPremiumBrowserBackdropActive " +
                                juce::String (active ? "true" : "false"));
}

void PerformancePagePanel::resetPerformanceVisualStateAfterPresetLoad()
{
    PlaceholderCallLog::record ("performancePage.resetPerformanceVisualStateAfterPresetLoad");
    repaint();
}

void PerformancePagePanel::captureTelemetryFrame()
{
    PlaceholderCallLog::record ("performancePage.captureTelemetryFrame");
}

void PerformancePagePanel::updateChromeFromClientState()
{
    PlaceholderCallLog::record ("performancePage.updateChromeFromClientState");
}
