/*
 * Builds typefaces that fill up as text needs them: JUCE asks for a character the typeface does
 * not hold yet, and its glyph is copied from the base, from an installed face already in use, or
 * from one newly looked up. The typefaces are registered in one static map by family and style. A
 * lookup by font only reads that map, so it finds nothing until `over` has run for the face.
 */
#include "ui/foundation/text/FallbackTypeface.h"

#include "ui/foundation/text/InstalledFaces.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/text/SmallTextWeight.h"

#include <map>

namespace
{
std::map<juce::String, juce::Typeface::Ptr>& madeByFamilyAndStyle()
{
    static std::map<juce::String, juce::Typeface::Ptr> made;
    return made;
}

juce::String keyOf (const juce::String& family, const juce::String& style)
{
    // The line break keeps the two parts apart; without it "AB" with "C" and "A" with "BC" would
    // share a key.
    return family + "\n" + style;
}

// How far a face moves on after the first character of `text`: its width, and its kerning
// with the character after it.
float firstAdvance (juce::Typeface& face, const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face.getGlyphPositions (text, glyphs, offsets);
    return offsets.size() > 1 ? offsets[1] : 0.0f;
}
} // namespace

juce::Typeface::Ptr FallbackTypeface::over (const juce::Typeface::Ptr& base)
{
    if (base == nullptr)
        return nullptr;
    // Wrapping a fallback typeface again would add the suffix twice and copy from copies.
    if (dynamic_cast<FallbackTypeface*> (base.get()) != nullptr)
        return base;
    auto& made = madeByFamilyAndStyle();
    // The key holds the suffixed family because that is the name a font made from the typeface
    // carries, and `named` searches with it.
    const auto key = keyOf (base->getName() + familySuffix, base->getStyle());
    if (const auto found = made.find (key); found != made.end())
        return found->second;
    juce::Typeface::Ptr typeface (new FallbackTypeface (base, base->getStyle().containsIgnoreCase ("Bold")));
    made.emplace (key, typeface);
    return typeface;
}

juce::Typeface::Ptr FallbackTypeface::named (const juce::Font& font)
{
    if (!font.getTypefaceName().endsWith (familySuffix))
        return nullptr;
    const auto& made = madeByFamilyAndStyle();
    const auto found = made.find (keyOf (font.getTypefaceName(), font.getTypefaceStyle()));
    return found != made.end() ? found->second : nullptr;
}

// The face must not be null, as the members and characteristics are read from it. `stem` reads the
// member, not the moved-from parameter, which relies on `base` being declared before it.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr baseFace, bool isBold)
    : base (std::move (baseFace))
    , bold (isBold)
    , stem (SmallTextWeight::thinnestStemOf (*base))
{
    setCharacteristics (base->getName() + familySuffix, base->getStyle(), base->getAscent(), L' ');
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight)
{
    return SmallTextWeight::edgeTableFor (*this, glyph, transform, fontHeight, stem);
}

bool FallbackTypeface::loadGlyphIfPossible (juce::juce_wchar character)
{
    const auto text = juce::String::charToString (character);
    // Blanks have no outline to tell them by: they come from the base.
    if (juce::CharacterFunctions::isWhitespace (character) || OrluneFonts::covers (*base, text))
    {
        if (!copyGlyph (*base, character))
            return false;
        // The base's kerning between this glyph and the base's glyphs copied before it.
        auto& face = *base;
        // Kerning is what a following character adds to the advance: if "A" alone moves on 0.60
        // and "AV" puts the V at 0.55, the pair gets -0.05. Both orders are measured because pairs
        // are directional. The glyph is copied first since JUCE keeps a pair with its first
        // character's glyph.
        const auto width = firstAdvance (face, text);
        for (const auto other : baseCharacters)
        {
            const auto otherText = juce::String::charToString (other);
            if (const auto kerning = firstAdvance (face, text + otherText) - width; kerning != 0.0f)
                addKerningPair (character, other, kerning);
            if (const auto kerning = firstAdvance (face, otherText + text) - firstAdvance (face, otherText);
                kerning != 0.0f)
                addKerningPair (other, character, kerning);
        }
        baseCharacters.push_back (character);
        return true;
    }

    // Trying the faces already in use first saves a fontconfig query, and their order of first use
    // decides when several have the character.
    for (const auto& face : installedFaces)
        if (OrluneFonts::covers (*face, text))
            return copyGlyph (*face, character);
    if (auto face = orlune::ui::findInstalledFaceWith (character, bold))
    {
        installedFaces.push_back (face);
        return copyGlyph (*face, character);
    }
    // No face has it: the base's missing-glyph box.
    return copyGlyph (*base, character);
}

bool FallbackTypeface::copyGlyph (juce::Typeface& from, juce::juce_wchar character)
{
    juce::Array<int> glyphNumbers;
    juce::Array<float> offsets;
    from.getGlyphPositions (juce::String::charToString (character), glyphNumbers, offsets);
    // The second offset is the advance, so without it the glyph could not be spaced. A blank
    // passes with an empty outline and is kept for its width.
    if (glyphNumbers.isEmpty() || offsets.size() < 2)
        return false;
    juce::Path outline;
    from.getOutlineForGlyph (glyphNumbers.getFirst(), outline);
    addGlyph (character, outline, offsets[1]);
    return true;
}
