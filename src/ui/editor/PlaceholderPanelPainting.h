#pragma once

namespace juce
{
class Component;
class Graphics;
class String;
} // namespace juce

// The face of a panel whose real content has not been built yet: the background of its
// look-and-feel, a thin frame and its name in Rajdhani, so the window shows where each panel
// lives. Message thread.
void paintPlaceholderPanel (juce::Graphics& g, const juce::Component& panel, const juce::String& caption);
