#pragma once

namespace juce
{
class String;
} // namespace juce

// Which camera the performance page's genome view starts with, kept in the UI settings
// under "genomeStartupCamera". Message thread only.
namespace orlune::ui
{
// "free" or "overview": the stored text trimmed and lower-cased when it is one of the two,
// else "overview" (also when nothing is stored).
juce::String getGenomeStartupCamera();

// Stores "free" or "overview" (the text is trimmed and lower-cased first; anything else is
// stored as "overview") and saves the settings if needed.
void setGenomeStartupCamera (const juce::String& camera);
} // namespace orlune::ui
