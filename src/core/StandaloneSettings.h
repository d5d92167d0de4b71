#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace orlune
{
// The standalone app's own settings: the file JUCE's standalone window keeps its audio device
// setup ("audioSetup", "shouldMuteInput"), the sound at quit ("filterState"), the last state
// file and the window's place in, written at every quit. It stays where and as JUCE's stock
// standalone app keeps it: "ORLUNE.settings" in ~/.config, saved 3 s after a change.
juce::PropertiesFile::Options standaloneSettingsOptions();

// "~/.config/ORLUNE.settings".
juce::File standaloneSettingsFile();

// The settings read through the same check as the UI settings (openCheckedPropertiesFile): a
// damaged file is kept as "ORLUNE.settings.damaged" (numbered when taken), the app starts
// with its defaults and the window says so. Message thread.
std::unique_ptr<juce::PropertiesFile> openStandaloneSettings();
} // namespace orlune
