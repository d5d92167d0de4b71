/*
 * Hands out four embedded typefaces and decides which face a font or a text is drawn with. Each
 * face is loaded on its first request and then shared by the font makers and the lookup by name. A
 * font made here starts from one of these faces and gets its height and kerning afterwards. For a
 * given text, glyph outlines show whether the face can draw it, the answer is remembered in a
 * locked map, and a face that falls short is replaced by a fallback built over it.
 */
#include "ui/foundation/OrluneFonts.h"

#include "OrluneFontData.h"
#include "ui/foundation/FallbackTypeface.h"

#include <map>
#include <mutex>

namespace
{
juce::Typeface::Ptr loadTypeface (const char* data, int size, const char* family)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    // The name inside the font data has to equal the constant, because findEmbeddedTypeface
    // chooses a face by comparing that name. Only debug builds check it.
    jassert (typeface != nullptr && typeface->getName() == family);
    // Release builds compile the assertion away, which would leave the parameter unused.
    juce::ignoreUnused (family);
    return typeface;
}
} // namespace

juce::Typeface::Ptr OrluneFonts::getRegularTypeface()
{
    // A function-local static is initialised once, even with concurrent first calls, so later
    // calls return the same typeface without parsing the data again.
    static const juce::Typeface::Ptr face =
        loadTypeface (OrluneFontData::Rajdhani_400Regular_ttf, OrluneFontData::Rajdhani_400Regular_ttfSize, typefaceName);
    return face;
}

juce::Typeface::Ptr OrluneFonts::getBoldTypeface()
{
    static const juce::Typeface::Ptr face =
        loadTypeface (OrluneFontData::Rajdhani_700Bold_ttf, OrluneFontData::Rajdhani_700Bold_ttfSize, typefaceName);
    return face;
}

juce::Typeface::Ptr OrluneFonts::getDisplayRegularTypeface()
{
    static const juce::Typeface::Ptr face = loadTypeface (
        OrluneFontData::Orbitron_400Regular_ttf, OrluneFontData::Orbitron_400Regular_ttfSize, displayTypefaceName);
    return face;
}

juce::Typeface::Ptr OrluneFonts::getDisplayBoldTypeface()
{
    static const juce::Typeface::Ptr face = loadTypeface (
        OrluneFontData::Orbitron_700Bold_ttf, OrluneFontData::Orbitron_700Bold_ttfSize, displayTypefaceName);
    return face;
}

juce::Typeface::Ptr OrluneFonts::findEmbeddedTypeface (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();
    // The bold flag picks a separate face here, so bold text uses its own drawn outlines.
    if (name == typefaceName)
        return font.isBold() ? getBoldTypeface() : getRegularTypeface();
    if (name == displayTypefaceName)
        return font.isBold() ? getDisplayBoldTypeface() : getDisplayRegularTypeface();
    return FallbackTypeface::named (font);
}

juce::Font OrluneFonts::regular (float height, float extraKerning)
{
    return make (height, false, extraKerning);
}

juce::Font OrluneFonts::bold (float height, float extraKerning)
{
    return make (height, true, extraKerning);
}

// A character counts as covered when its outline is neither empty nor equal to the placeholder's.
// The first one that fails ends the check.
bool OrluneFonts::covers (juce::Typeface& face, const juce::String& text)
{
    // A private-use code point stands in for every character the face lacks.
    juce::Path missing;
    face.getOutlineForGlyph (0xE000, missing);
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // A space has an empty outline by nature and would otherwise fail the test below. It is
        // the only character excused.
        if (c == ' ')
            continue;
        juce::Path glyph;
        face.getOutlineForGlyph ((int)c, glyph);
        if (glyph.isEmpty() || glyph == missing)
            return false;
    }
    return true;
}

juce::Font OrluneFonts::forText (const juce::Font& font, const juce::String& text)
{
    auto face = font.getTypefacePtr();
    if (face == nullptr || text.isEmpty())
        return font;

    // Whether the face covers each text, by face and text. The texts shown at once are far
    // fewer than the bound, which only keeps a long session's list from growing without end.
    static std::map<std::pair<juce::String, juce::String>, bool> covered;
    // The lock stays held while covers runs, so a text is measured once even if two threads ask
    // together.
    static std::mutex coveredLock;
    constexpr size_t maxTexts = 4096;
    {
        const std::scoped_lock lock (coveredLock);
        // The style is part of the key because the regular and bold faces share a family name but
        // may cover different characters.
        auto key = std::make_pair (face->getName() + "\n" + face->getStyle(), text);
        auto found = covered.find (key);
        if (found == covered.end())
        {
            // The whole map is dropped at 4096 entries, and texts still in use are measured again
            // when next asked for.
            if (covered.size() >= maxTexts)
                covered.clear();
            found = covered.emplace (std::move (key), covers (*face, text)).first;
        }
        if (found->second)
            return font;
    }
    // A font built from a typeface starts with default metrics, so the size, kerning and scale of
    // the original are carried over.
    return juce::Font (FallbackTypeface::over (face))
        .withHeight (font.getHeight())
        .withExtraKerningFactor (font.getExtraKerningFactor())
        .withHorizontalScale (font.getHorizontalScale());
}

juce::Font OrluneFonts::tooltipFont (const juce::String& text)
{
    return forText (bold (13.0f), text);
}

juce::String OrluneFonts::drawable (const juce::String& text)
{
    // Greek capital delta (U+0394) becomes the similar-looking increment sign (U+2206); other
    // characters pass through unchanged.
    return text.replaceCharacter ((juce::juce_wchar)0x0394, (juce::juce_wchar)0x2206);
}

juce::Font OrluneFonts::make (float height, bool isBold, float extraKerning)
{
    return juce::Font (isBold ? getBoldTypeface() : getRegularTypeface())
        .withHeight (height)
        .withExtraKerningFactor (extraKerning);
}
