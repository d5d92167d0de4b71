#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

// How well one colour reads on another, by the WCAG relative-luminance formula. Text meant to
// be read on a plate asks readableInk for its colour instead of assuming the palette's text
// colour stands out (in some themes it is the accent itself). Pure; any thread.
namespace OrluneUI
{
// 0 (black) .. 1 (white); the colour's alpha is ignored.
float relativeLuminance (juce::Colour colour) noexcept;

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white. Alpha is
// ignored: composite translucent colours onto what lies below them first.
float contrastRatio (juce::Colour a, juce::Colour b) noexcept;

// Of the candidates, each composited onto the (opaque) plate, the one that contrasts most
// with it, returned as composited; ties go to the earlier candidate.
juce::Colour readableInk (juce::Colour plate, std::initializer_list<juce::Colour> candidates) noexcept;
} // namespace OrluneUI
