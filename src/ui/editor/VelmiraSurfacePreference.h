#pragma once

namespace juce
{
class PropertiesFile;
}

namespace orlune::ui
{
// Whether a run starts with the medium prompt-to-patch surface: the environment variable
// ORLUNE_VELMIRA_MEDIUM_PANEL when set (trimmed; "0", "false", "off" or "no" in any case mean
// the mini surface, any other value the medium one), else the UI setting
// "velmiraMediumPanelEnabled" (default true). The variable is never written back.
// Message thread only.
bool velmiraMediumPanelPreferredAtStartUp (juce::PropertiesFile& settings);
} // namespace orlune::ui
