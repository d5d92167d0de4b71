#pragma once

namespace juce
{
class Component;
}

namespace orlune
{
// Colours a component and all its descendants from the active browser palette by what each
// one is: list boxes, text fields, combo boxes, labels, text buttons (the utility captions
// X, CLEAR, CANCEL, PREVIOUS and NEXT quieter) and toggle buttons. Message thread.
void applyBrowserMaterialColoursToSubtree (juce::Component& component);
} // namespace orlune
