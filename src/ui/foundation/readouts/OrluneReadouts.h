#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// How controls show their values while they move: the process-wide readout mode and the
// context-menu section that changes it. Message thread.
namespace OrluneReadouts
{
// The readout modes. Native: the floating native readout shows values and JUCE's slider
// popups stay off. Legacy: controls use JUCE's own slider value popup instead. Off: no
// value readout of either kind.
enum Mode
{
    native = 0,
    legacy = 1,
    off = 2
};

// The readout mode of this process: Native at every start, never saved, changed only by
// the items of the readout-mode section. Readers look at it at each readout request.
int& modeStorage();

// Appends the section: the header "READOUTS", the items "Native", "Legacy" and "Off" (the
// current mode ticked) and a separator. An item sets its mode and then repaints
// `toRepaint` when it still exists (null repaints nothing). The items act through their
// own actions, so the owner of the menu need not handle their result ids.
void addReadoutModeItems (juce::PopupMenu& menu, juce::Component* toRepaint);

// Shows a menu of only the readout-mode section, asynchronously, targeted at the component.
void showReadoutModeMenu (juce::Component& component);
} // namespace OrluneReadouts
