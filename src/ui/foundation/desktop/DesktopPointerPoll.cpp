#include "ui/foundation/desktop/DesktopPointerPoll.h"

#include "ui/foundation/desktop/PointerOverTheApp.h"

namespace OrluneUI
{
namespace
{
// The desktop is the framework's pointer poll, a juce::Timer it derives from privately; a
// C-style cast is the one conversion to an inaccessible base the language allows.
juce::Timer& frameworkPoll()
{
    return (juce::Timer&) juce::Desktop::getInstance();
}
} // namespace

DesktopPointerPoll::DesktopPointerPoll (juce::Component& windowToUse) : window (windowToUse)
{
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

DesktopPointerPoll::~DesktopPointerPoll()
{
    framesWhileAway.reset();
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

bool DesktopPointerPoll::isFrameworkPollRunning()
{
    return frameworkPoll().isTimerRunning();
}

void DesktopPointerPoll::pauseFrameworkPoll()
{
    // A drag goes on outside the window, and its made-up moves are drags.
    if (!juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown() && frameworkPoll().isTimerRunning())
        frameworkPoll().stopTimer();
}

void DesktopPointerPoll::mouseExit (const juce::MouseEvent& event)
{
    // Leaving one component for another of the same window, or for another window of the app
    // (a popup, a tip), keeps the asking.
    if (isOverAWindowOfTheApp (event.getScreenPosition()))
        return;
    // The framework started its poll again as it reported this exit.
    pauseFrameworkPoll();
    if (framesWhileAway == nullptr)
        framesWhileAway = std::make_unique<juce::VBlankAttachment> (&window, [] { pauseFrameworkPoll(); });
}
} // namespace OrluneUI
