#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// The "Save Preset" dialog of the header's SAVE and of the prompt-to-patch surfaces: the
// question icon, "Enter name:", a text editor named "presetName" holding `name` (kept in a
// font that draws what is typed), and the buttons "Save" (result 1, Return) and "Cancel"
// (result 0, Escape). Not shown yet; the caller owns it until it enters its modal state.
// Message thread.
juce::AlertWindow* createSavePresetDialog (const juce::String& name);
} // namespace orlune
