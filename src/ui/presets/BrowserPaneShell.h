#pragma once

namespace juce
{
class Component;
class Graphics;
class String;
} // namespace juce

namespace orlune
{
// The face of a browser pane whose content is still to come: a flat card in the active
// browser palette with the pane's name in Rajdhani. Message thread.
void paintBrowserPaneShell (juce::Graphics& g, const juce::Component& pane, const juce::String& name);
} // namespace orlune
