#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orlune::test::ui
{
// One text as a drawing drew it, and how well it reads, judged twice:
// - its ink (the fill it was drawn with, its alpha included) composited over each pixel its
//   glyphs cover most, as that pixel was just before the text was drawn: the lower quartile of
//   those pixels' ratios, so a text half on a plate it cannot be read on fails even when the
//   other half reads well;
// - the pixels it drew: each pixel its glyphs touch, as it is once the text is drawn, against
//   the same pixel just before. A small text in a thin face never reaches its ink at any pixel;
//   its ratio is the one its second-best pixel reaches (the 99th percentile of a large text's),
//   near its best without letting one stray pixel decide.
// Both are compared by OrluneUI::contrastRatio.
struct MeasuredText
{
    juce::String text;        // its characters in drawing order, blanks included
    float height = 0.0f;      // the font's height in the picture's pixels
    bool bold = false;        // the font or its face is bold
    juce::String family;      // the face's
    juce::Colour ink;         // as drawn, alpha included
    juce::Colour background;  // the pixel under it at the ink's quartile, opaque
    float ratio = 0.0f;       // the ink's
    juce::Colour drawn;       // the drawn pixel at the percentile, opaque
    juce::Colour drawnOn;     // the pixel that was there before, opaque
    float drawnRatio = 0.0f;  // the drawn pixels'
    juce::Rectangle<int> area; // the pixels it covers
    bool disabled = false;    // the caller's: it labels a control that cannot be used now

    // Large text as the usual guideline defines it: 18 pt (24 px), or 14 pt (about 18.7 px) bold.
    bool large() const noexcept { return height >= 24.0f || (bold && height >= 18.66f); }
    // 4.5:1, 3:1 for large text; a disabled text is dimmed on purpose, but must still be seen: 2:1.
    float required() const noexcept { return disabled ? 2.0f : large() ? 3.0f : 4.5f; }
    bool passes() const noexcept { return juce::jmin (ratio, drawnRatio) + 1.0e-3f >= required(); }
    // "text" 12 px bold, ink AARRGGBB on RRGGBB 5.05:1, drawn RRGGBB on RRGGBB 2.31:1 < 4.5:1
    juce::String describe() const;
};

// What one drawing showed: the texts that read there, those drawn but hidden (drawn over by
// something later, or the shadow under a text drawn again on top) and the picture.
struct Census
{
    std::vector<MeasuredText> shown, hidden;
    juce::Image picture;
};

// Draws into a new opaque-black ARGB image through a context of its own that forwards every
// call to JUCE's software renderer and measures each text as it is drawn. The context keeps
// its own state (transform, font, fill) and its own transparency layers, so it reads nothing
// JUCE keeps private. A context that is not the software renderer itself makes the layer
// caches draw their layers directly, so their texts are measured too. Consecutive glyphs of
// one font, ink and line form one text; a glyph mostly outside the clip (a sliver at a
// scrolled edge) is left out of it. Message thread.
Census takeCensus (int width, int height, const std::function<void (juce::Graphics&)>& draw);

// The same for a component painted with its children at its own size. A child buffered to an
// image (setBufferedToImage) would copy the picture it made earlier: buffering is off while it
// is measured.
Census takeCensus (juce::Component& component);

// The texts that read of either, and their picture when asked for.
std::vector<MeasuredText> measureTexts (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                                        juce::Image* picture = nullptr);
std::vector<MeasuredText> measureTexts (juce::Component& component, juce::Image* picture = nullptr);
} // namespace orlune::test::ui
