#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// How the browser look-and-feel draws a button: a role string and an optional outline colour
// kept in the button's component properties. A button without a role gets the toolkit's
// default look. Message thread.
namespace buttonrole
{
// "orluneBrowserRole": one of the four roles below.
const juce::Identifier& key();
// "orluneBrowserOutline": the outline's 32-bit ARGB as an int64.
const juce::Identifier& outlineKey();

inline constexpr const char* solid = "solid";
inline constexpr const char* outline = "outline";
inline constexpr const char* ghost = "ghost";
inline constexpr const char* close = "close";

// The button's role, empty when it has none.
juce::String of (const juce::Button& button);
} // namespace buttonrole

// Stores the role, and the outline when it is not fully transparent (else removes a stored
// one). Neither repaints nor checks the role.
void setBrowserButtonRole (juce::Button& button, const juce::String& role, juce::Colour outline);

// The theme's styling of a role button: fill as its colour, the text colour for both states,
// an on colour a shade brighter than the fill (a faint wash of the text on a clear fill).
void styleRoleButton (juce::Button& button, juce::Colour fill, juce::Colour text, const juce::String& role,
                      juce::Colour outline);
} // namespace orlune
