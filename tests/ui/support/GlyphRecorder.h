#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// One glyph of the interface's faces as a drawing drew it: its character, where it went
// (the glyph's origin; the drawing must not transform the context) and the colour it was drawn with.
struct RecordedGlyph
{
    juce::juce_wchar character = 0;
    juce::Point<float> origin;
    juce::Colour colour;
};

// The glyphs a drawing drew, in order. JUCE draws no glyph for a blank, so texts are found
// with their blanks removed: "3 / 16 LOCKS" is found as "3/16LOCKS".
struct RecordedText
{
    std::vector<RecordedGlyph> glyphs;

    // Every drawn character in order.
    juce::String all() const;
    // The first glyph of the first occurrence of `text` (blanks removed), or null.
    const RecordedGlyph* find (const juce::String& text) const;
    bool contains (const juce::String& text) const { return find (text) != nullptr; }
};

// Draws into a transparent ARGB image of the given size, noting every glyph of the embedded
// Rajdhani and Orbitron faces (OrluneFonts) it draws; `picture`, when given, receives the
// image. Message thread.
RecordedText recordText (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                         juce::Image* picture = nullptr);
} // namespace orlune::test::ui
