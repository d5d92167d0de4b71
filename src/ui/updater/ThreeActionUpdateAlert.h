#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace plinkhaus::updater
{
// The update alert: an information box whose buttons the presenter adds ("Download", a
// middle button that skips the version or resumes notifications, "Release Notes"), none with
// a key of its own. Escape and the window's close button both end it with result 0, so the
// user can always leave it without an action. Message thread.
class ThreeActionUpdateAlert : public juce::AlertWindow
{
public:
    ThreeActionUpdateAlert (const juce::String& title, const juce::String& message);

    bool keyPressed (const juce::KeyPress& key) override;
    void userTriedToCloseWindow() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeActionUpdateAlert)
};
} // namespace plinkhaus::updater
