#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface typeface, Rajdhani, embedded in the binary (regular 400 and bold 700) so it
// draws the same on every machine. Every font of the foundation is built here from the two
// faces; code that paints keeps the fonts it needs as members instead of building them per
// paint. The faces load once, on first use. Message thread.
struct OrluneFonts
{
    // The family name both faces report.
    static constexpr const char* typefaceName = "Rajdhani";

    static juce::Typeface::Ptr getRegularTypeface();
    static juce::Typeface::Ptr getBoldTypeface();

    // The display face of the FX cards, Orbitron (regular 400 and bold 700), embedded too. It
    // covers printable ASCII except '^'; texts with other characters are drawn in Rajdhani.
    static constexpr const char* displayTypefaceName = "Orbitron";
    static juce::Typeface::Ptr getDisplayRegularTypeface();
    static juce::Typeface::Ptr getDisplayBoldTypeface();

    // The embedded face for a font asked for by the name "Rajdhani" or "Orbitron" (the bold
    // face when the font is bold, i.e. its style names "Bold"; the regular one otherwise), the
    // fallback typeface a font of forText names (FallbackTypeface::named), null for any other
    // name. The look-and-feels answer getTypefaceForFont with it, so a font made by
    // name, or a helper font made bold, draws in the embedded faces once one of them is the
    // default look (JUCE 7 resolves every by-name font through the default look-and-feel).
    static juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

    // A font of the regular or the bold face at a height, with an extra kerning factor
    // (a fraction of the height added between characters).
    static juce::Font regular (float height, float extraKerning = 0.0f);
    static juce::Font bold (float height, float extraKerning = 0.0f);
    static juce::Font make (float height, bool isBold, float extraKerning = 0.0f);

    // Whether the face has an outline of its own for every character of the text (a space
    // always counts); a character it lacks would be drawn as its missing-glyph box.
    static bool covers (juce::Typeface& face, const juce::String& text);

    // The font to draw a text the user or another user wrote in (a preset's name, tags and
    // description, a macro label, a Dedav recipe's name): `font` itself where its face covers
    // the text, so such text draws exactly as before; else the same height and kerning in the
    // face's FallbackTypeface, which draws the characters the face has with the face and each
    // other one with an installed face that has it. Whether a face covers a text is found once
    // per face and text and kept: painting asks the system nothing again.
    static juce::Font forText (const juce::Font& font, const juce::String& text);

    // The font of a tooltip: Rajdhani bold 13, with the characters Rajdhani lacks (arrows, the
    // micro sign, infinity) from installed faces that have them (forText), so every character
    // is drawn.
    static juce::Font tooltipFont (const juce::String& text);

    // The text as the faces can draw it: they have no Greek capital delta (U+0394), which
    // FreeType would draw as a box, but carry the same shape as the increment sign (U+2206).
    static juce::String drawable (const juce::String& text);
};
