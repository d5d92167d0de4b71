#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// One text as a drawing drew it, and how well it reads: its ink (the fill it was drawn with,
// its alpha included) composited over each pixel its glyphs cover, as those pixels were just
// before the glyph was drawn, compared with that pixel by OrluneUI::contrastRatio. The text's
// ratio is the lower quartile of its pixels' ratios, so a text half on a plate it cannot be
// read on fails even when the other half reads well.
struct MeasuredText
{
    juce::String text;        // its characters in drawing order, blanks included
    float height = 0.0f;      // the font's height in the picture's pixels
    bool bold = false;        // the font or its face is bold
    juce::Colour ink;         // as drawn, alpha included
    juce::Colour background;  // the pixel under it at the quartile, opaque
    float ratio = 0.0f;
    juce::Rectangle<int> area; // the pixels it covers

    // 3:1 for large (18 px and up) or bold text, 4.5:1 for body text.
    float required() const noexcept { return height >= 18.0f || bold ? 3.0f : 4.5f; }
    bool passes() const noexcept { return ratio + 1.0e-3f >= required(); }
    // "text" 12 px bold, ink AARRGGBB on RRGGBB: 2.31:1 < 4.5:1
    juce::String describe() const;
};

// Draws into a new opaque-black RGB-sized ARGB image through a context of its own that forwards every
// call to the software renderer and measures each text as it is drawn. A context that is not
// the software renderer itself draws the layer caches' layers directly, so their texts are
// measured too. Consecutive glyphs of one font, ink and line form one text. Message thread.
std::vector<MeasuredText> measureTexts (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                        juce::Image* picture = nullptr);

// The same for a component painted with its children at its own size.
std::vector<MeasuredText> measureTexts (juce::Component& component, juce::Image* picture = nullptr);
} // namespace orlune::test::ui
