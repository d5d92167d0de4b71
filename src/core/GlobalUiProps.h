#pragma once

namespace juce
{
class PropertiesFile;
} // namespace juce

namespace orlune::ui
{
// The process-wide UI settings file (theme, page, interface scale, tours, data-sharing
// consent ...): a flat, case-sensitive map of string keys, stored as XML in
// OrluneDataPaths::getGlobalUiSettingsFile() and saved 250 ms after the last change and
// when the process exits. Each key belongs to the code that reads it, which also supplies
// its default. The first call creates the object, every later call returns the same one;
// never delete it. A file that exists but cannot be read, or whose text the XML check
// refuses before JUCE's reader sees it, is kept aside as "ORLUNE.ui.damaged" (numbered
// ".2", ".3" ... when that name is taken), the settings start empty and the standalone
// window says so (tellSetAsideFile). Message thread only; the first call must come before
// any other thread could make one.
juce::PropertiesFile& getGlobalUiProps();

// Saves pending changes and drops the object, as process exit does; the next
// getGlobalUiProps() reads the file afresh. For tests. Message thread only.
void releaseGlobalUiProps();
} // namespace orlune::ui
