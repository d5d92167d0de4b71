#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A typeface that draws every character some face can: a base face's own glyphs, and for a
// character the base lacks, the glyph of the installed face fontconfig offers for it
// (orlune::ui::findInstalledFaceWith). Glyphs are copied from their faces on first use and
// kept, with the base face's kerning between its own glyphs; its family is the base's with
// " Fallback" after it, so no glyph cache mistakes it for the base. One per base face and
// weight, kept for the life of the program (over). Message thread.
class FallbackTypeface final : public juce::CustomTypeface
{
public:
    // The fallback typeface over `base`, made on first use.
    static juce::Typeface::Ptr over (const juce::Typeface::Ptr& base);
    // The one a font asks for by its family and style (a font made from one and then given a
    // new style); null for a family no fallback typeface has.
    static juce::Typeface::Ptr named (const juce::Font& font);

    static constexpr const char* familySuffix = " Fallback";

    FallbackTypeface (juce::Typeface::Ptr base, bool bold);

    // Drawn small, heavier as the base is (SmallTextWeight).
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight) override;

protected:
    bool loadGlyphIfPossible (juce::juce_wchar character) override;

private:
    bool copyGlyph (juce::Typeface& from, juce::juce_wchar character);

    const juce::Typeface::Ptr base;
    const bool bold;
    const float stem; // the base's thinnest
    std::vector<juce::Typeface::Ptr> installedFaces; // those used so far, tried first
    std::vector<juce::juce_wchar> baseCharacters;    // copied from the base, for its kerning

    JUCE_DECLARE_NON_COPYABLE (FallbackTypeface)
};
