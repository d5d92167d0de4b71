/*
 * Ends the modal state by hand with result 0, which matches none of the presenter's button results
 * (1 to 3), so its actOnAlert falls to the default branch and the coordinator is left alone.
 */
#include "ui/updater/ThreeActionUpdateAlert.h"

namespace plinkhaus::updater
{
ThreeActionUpdateAlert::ThreeActionUpdateAlert (const juce::String& title, const juce::String& message)
    : juce::AlertWindow (title, message, juce::MessageBoxIconType::InfoIcon, nullptr)
{
    // Escape goes through keyPressed below, like the close button.
    setEscapeKeyCancels (false);
}

bool ThreeActionUpdateAlert::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        exitModalState (0);
        return true;
    }
    return juce::AlertWindow::keyPressed (key);
}

void ThreeActionUpdateAlert::userTriedToCloseWindow()
{
    exitModalState (0);
}
} // namespace plinkhaus::updater
