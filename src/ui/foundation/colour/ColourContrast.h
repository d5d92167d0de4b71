#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// How well one colour reads on another, by the WCAG relative-luminance formula. Text meant to
// be read on a plate asks readableInk for its colour instead of assuming the palette's text
// colour stands out (in some themes it is the accent itself). Pure; any thread.
namespace OrluneUI
{
// What a text needs against the pixels under it to read: body text, and large text (24 px,
// or 18.7 px bold).
inline constexpr float bodyTextContrast = 4.5f;
inline constexpr float largeTextContrast = 3.0f;

// Whether a text of this height in pixels is large as the guideline has it: 24 px, or 18.7 px bold.
bool isLargeText (float height, bool bold) noexcept;

// The contrast a text's ink needs on its plate for the pixels it draws to read: its strokes
// are thinner than a pixel, so they come out weaker than their ink, plain text more so than
// bold; large text needs less.
float inkContrastFor (float height, bool bold) noexcept;

// 0 (black) .. 1 (white); the colour's alpha is ignored.
float relativeLuminance (juce::Colour colour) noexcept;

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white. Alpha is
// ignored: composite translucent colours onto what lies below them first.
float contrastRatio (juce::Colour a, juce::Colour b) noexcept;

// Of the candidates, each composited onto the (opaque) plate, the one that contrasts most
// with it, returned as composited; ties go to the earlier candidate.
juce::Colour readableInk (juce::Colour plate, std::initializer_list<juce::Colour> candidates) noexcept;

// The ink as it is when, composited onto the (opaque) plate, it reaches `minimum` there;
// otherwise the composite moved away from the plate on its own side (towards white when it is
// the lighter, black when the darker) just far enough, returned opaque; when that side cannot
// reach the line, whichever of white and black contrasts more. Keeps the ink's hue as far as
// it can, so a palette colour that falls a little short stays recognisably itself. An ink that
// draws nothing (alpha 0) stays so.
juce::Colour inkReaching (juce::Colour ink, juce::Colour plate, float minimum) noexcept;
// The same for an ink laid over several plates alike light or alike dark (a gradient's ends):
// it reaches `minimum` on each.
juce::Colour inkReaching (juce::Colour ink, std::initializer_list<juce::Colour> plates, float minimum) noexcept;

// Whether plain small text (under 13 px) of the interface's face reads with this ink on this
// plate at the pixels it draws: the face is thin, so its strokes never reach their ink there.
// Dark ink on a light plate stays under 4.5:1 whatever the ink; light ink on a dark plate
// reaches it from about twice that at its ink. Where it does not, such text is drawn bold.
bool plainSmallTextReads (juce::Colour ink, juce::Colour plate) noexcept;
} // namespace OrluneUI
