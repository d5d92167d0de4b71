#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace orlune::test::ui
{
// What a drawing put into an area: the pixels of `drawn` that differ from `blank` (the same
// drawing without the text) by more than a step of antialiasing, cropped to where they lie.
// Empty when nothing differs.
struct InkShape
{
    juce::Rectangle<int> bounds;   // in the drawing's pixels
    std::vector<bool> mask;        // bounds.getWidth() x bounds.getHeight(), row by row
    int pixels = 0;
};
InkShape inkBetween (const juce::Image& drawn, const juce::Image& blank, juce::Rectangle<int> area);

// A character of the supplementary private use area that no face has: a text made of it
// draws the missing-glyph box of the face it is drawn in, the picture to tell a real glyph from.
constexpr juce::juce_wchar characterNoFaceHas = 0xF0000;

// The characters of `text` (blanks aside) that no installed face has, as fontconfig lists
// the faces: a test of drawing them passes over what no face could draw.
juce::String charactersNoInstalledFaceHas (const juce::String& text);

// Whether two ink shapes are the same picture: sizes within a pixel and, laid over each
// other at their top-left corners, at least three quarters of their ink shared.
bool sameShape (const InkShape& a, const InkShape& b);
} // namespace orlune::test::ui
