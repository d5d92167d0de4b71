#include "ui/foundation/desktop/PointerTooltipWindow.h"

namespace OrluneUI
{
namespace
{
// Whether `screenPoint` lies on a window of the app, by the windows' bounds (asking the window
// system which window is there would cost a round trip).
bool isOverAWindowOfTheApp (juce::Point<int> screenPoint)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible()
                                                     && window->getScreenBounds().contains (screenPoint))
            return true;
    return false;
}
} // namespace

PointerTooltipWindow::PointerTooltipWindow (juce::Component* parentComponent, int millisecondsBeforeTipAppears)
    : parent (parentComponent), delayMs (millisecondsBeforeTipAppears)
{
    // Every mouse event of every component of the app comes here first; the pointer's entering
    // a window arrives as one.
    juce::Desktop::getInstance().addGlobalMouseListener (this);
}

PointerTooltipWindow::~PointerTooltipWindow()
{
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void PointerTooltipWindow::appear()
{
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow> (parent, delayMs);
}

void PointerTooltipWindow::mouseExit (const juce::MouseEvent& event)
{
    // Leaving one component for another of the same window, or for another window of the app
    // (a popup, a tip), keeps the tooltips.
    if (window != nullptr && !isOverAWindowOfTheApp (event.getScreenPosition()))
        window.reset();
}
} // namespace OrluneUI
