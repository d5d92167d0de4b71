#include "ui/foundation/desktop/PointerTooltipWindow.h"

#include "ui/foundation/desktop/PointerOverTheApp.h"

namespace OrluneUI
{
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
