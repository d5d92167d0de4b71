#pragma once

#include <juce_graphics/juce_graphics.h>

// A name too long for its place, shortened in its middle: its start and its end stay, joined by
// an ellipsis ("Safe Core hall" + U+2026 + "reverb pad, colder"), so two names that differ only
// at the end (a preview's "colder", "darker") still read apart. Message thread, as fonts are.
namespace orlune::ui
{
// `text` itself when it fits `width` pixels in `font`; else as many of its first and last
// words as fit around an ellipsis, taken a word at a time from each end in turn, without the
// spaces and the comma, colon or dash next to the ellipsis. Where not even its first and last
// word fit (or it is one word), as many of its first and last characters as fit (the start
// keeps the odd one); the ellipsis alone when nothing else fits.
juce::String withMiddleEllipsis (const juce::String& text, const juce::Font& font, float width);
} // namespace orlune::ui
