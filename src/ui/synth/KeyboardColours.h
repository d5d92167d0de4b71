#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// The on-screen keyboard's colours. Every theme paints the keyboard with these values, so the
// record lives with the keyboard rather than in the theme materials; a keyboard holds one and
// reads it at each drawing stage.
struct KeyboardColours
{
    juce::Colour background{0xff08090b}; // behind everything
    juce::Colour gridLine{0x05ffffff};   // vertical lines every 20 px
    juce::Colour topLine{0x8000e0ff};    // 1 px line along the top edge
    juce::Colour whiteKey{0xff1a1c20};   // its luminance picks the Key Seal variant
    juce::Colour blackKey{0xff000000};
    juce::Colour pressGlow{0xffffffff}; // press and hold glow, white keys' bar line
    juce::Colour whiteKeyOutOfScale{0xff050505};
    juce::Colour blackKeyOutOfScale{0xff030303};
    juce::Colour blackKeyShadow{0x80000000};    // under an idle black key
    juce::Colour blackKeyHighlight{0x1affffff}; // 1 px top edge of a black key
    juce::Colour arpGlow{0xff00e0ff};           // arpeggiator flash
    juce::Colour expression{0xff00e0ff};        // expression bars, white keys' lower glow
    juce::Colour stripLit{0xff00e0ff};          // lit strip segments and the thumb
    juce::Colour stripBackground{0xff101113};
    juce::Colour stripOutline{0x1affffff};
    juce::Colour stripUnlit{0x1f00e0ff};
    juce::Colour stripHalo{0x4000e0ff};  // over the strip thumb
    juce::Colour label{0xe6ffffff};      // the "GLIDE" caption: its 8 px read on the dark slab
    juce::Colour rootMarker{0x5900e0ff}; // bar at the bottom of a root white key

    // White keys at least this bright get the light Key Seal drawing.
    static constexpr float lightKeyLuminance = 0.62f;

    // Perceived brightness 0..1: sqrt (0.241 R² + 0.691 G² + 0.068 B²), channels in 0..1.
    static float perceivedLuminance (juce::Colour colour) noexcept
    {
        const float r = colour.getFloatRed(), g = colour.getFloatGreen(), b = colour.getFloatBlue();
        return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b);
    }

    // The colour darkened (red, green and blue times 1 / 1.16, truncated, alpha kept) until its
    // luminance is at least `minimumDifference` below `reference`, at most eight times.
    static juce::Colour darkenedBelow (juce::Colour colour, float reference, float minimumDifference) noexcept
    {
        for (int step = 0; step < 8; ++step)
        {
            if (reference - perceivedLuminance (colour) >= minimumDifference)
                return colour;
            const auto darker = [] (juce::uint8 channel) { return (juce::uint8) ((float)channel / 1.16f); };
            colour = juce::Colour (darker (colour.getRed()), darker (colour.getGreen()), darker (colour.getBlue()),
                                   colour.getAlpha());
        }
        return colour;
    }
};
