/*
 * Tests a screen point against the bounds of the visible desktop components, stopping at the first
 * hit.
 */
#include "ui/foundation/desktop/PointerOverTheApp.h"

namespace OrluneUI
{
bool isOverAWindowOfTheApp (juce::Point<int> screenPoint)
{
    auto& desktop = juce::Desktop::getInstance();
    // Stacking plays no part: a point covered by another program's window still counts.
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window != nullptr && window->isVisible()
                                                     && window->getScreenBounds().contains (screenPoint))
            return true;
    return false;
}
} // namespace OrluneUI
