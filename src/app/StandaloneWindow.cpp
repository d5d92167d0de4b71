#include "app/StandaloneWindow.h"

namespace orlune::app
{
StandaloneWindow::StandaloneWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, background, settings, false)
    , notices ([this] { pluginHolder->showAudioSettingsDialog(); },
               [this] (int height) { noticesHeightChanged (height); })
{
    juce::Component::addAndMakeVisible (notices);
    // The holder has read the settings' audio setup and opened its device; the file still
    // holds what it read until the quit writes it.
    watcher = std::make_unique<AudioDeviceWatcher> (
        getDeviceManager(), settings != nullptr ? settings->getXmlValue ("audioSetup") : nullptr,
        [this] (const juce::String& problem) { notices.setAudioProblem (problem); });

    // The settings were opened before the window, and the processor and its editor have opened
    // the interface settings by now; a file opened on the first turn of the message loop is
    // told with them.
    notices.showSetAsideFiles();
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<StandaloneWindow> (this)]
                                     {
                                         if (auto* window = safe.getComponent())
                                             window->notices.showSetAsideFiles();
                                     });
}

StandaloneWindow::~StandaloneWindow()
{
    // Before the holder and its device manager go.
    watcher = nullptr;
}

juce::BorderSize<int> StandaloneWindow::getContentComponentBorder()
{
    auto border = juce::StandaloneFilterWindow::getContentComponentBorder();
    border.setTop (border.getTop() + noticesHeight);
    return border;
}

void StandaloneWindow::resized()
{
    juce::StandaloneFilterWindow::resized();
    const auto titleBar = getTitleBarArea();
    notices.setBounds (titleBar.getX(), titleBar.getBottom(), titleBar.getWidth(), noticesHeight);
}

void StandaloneWindow::noticesHeightChanged (int height)
{
    const auto grown = height - noticesHeight;
    noticesHeight = height;
    if (grown != 0)
        setSize (getWidth(), getHeight() + grown);
    resized();
}
} // namespace orlune::app
