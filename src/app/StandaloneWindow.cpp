#include "app/StandaloneWindow.h"

namespace orlune::app
{
StandaloneWindow::StandaloneWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, background, settings, false)
    , notice ([this] { pluginHolder->showAudioSettingsDialog(); })
{
    juce::Component::addChildComponent (notice);
    // The holder has read the settings' audio setup and opened its device; the file still
    // holds what it read until the quit writes it.
    watcher = std::make_unique<AudioDeviceWatcher> (
        getDeviceManager(), settings != nullptr ? settings->getXmlValue ("audioSetup") : nullptr,
        [this] (const juce::String& problem) { showProblem (problem); });
}

StandaloneWindow::~StandaloneWindow()
{
    // Before the holder and its device manager go.
    watcher = nullptr;
}

juce::BorderSize<int> StandaloneWindow::getContentComponentBorder()
{
    auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
    if (notice.isVisible())
        border.setTop (border.getTop() + AudioDeviceNotice::height);
    return border;
}

void StandaloneWindow::resized()
{
    juce::StandaloneFilterWindow::resized();
    const auto titleBar = getTitleBarArea();
    notice.setBounds (titleBar.getX(), titleBar.getBottom(), titleBar.getWidth(), AudioDeviceNotice::height);
}

void StandaloneWindow::showProblem (const juce::String& problem)
{
    const bool wasShown = notice.isVisible();
    notice.setProblem (problem);
    if (notice.isVisible() != wasShown)
        setSize (getWidth(), getHeight() + (wasShown ? -AudioDeviceNotice::height : AudioDeviceNotice::height));
}
} // namespace orlune::app
