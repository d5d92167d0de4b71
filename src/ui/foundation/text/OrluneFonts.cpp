/*
 * Makes the interface's fonts from four embedded faces, each wrapped so that small text draws
 * heavier. The face getters load on first call and keep the result; make sets height and kerning
 * on one of the two text faces, and regular, bold and tooltipFont go through it. forText checks a
 * text against its font's face with covers and, where a character is lacking, builds the font on a
 * fallback face instead, keeping each answer in a locked table.
 */
#include "ui/foundation/text/OrluneFonts.h"

#include "OrluneFontData.h"
#include "ui/foundation/text/FallbackTypeface.h"
#include "ui/foundation/text/SmallTextWeight.h"

#include <mutex>
#include <unordered_map>

namespace
{
// The family name is compared only in debug builds, where jassert is active. A face that fails to
// load comes back as null without the wrapper, whose constructor reads the face it is given.
juce::Typeface::Ptr loadTypeface (const char* data, int size, const char* family)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    jassert (typeface != nullptr && typeface->getName() == family);
    juce::ignoreUnused (family);
    return typeface != nullptr ? juce::Typeface::Ptr (new SmallTextWeight::Typeface (typeface)) : typeface;
}
} // namespace

juce::Typeface::Ptr OrluneFonts::getRegularTypeface()
{
    // Initialised once, so a null from a failed load would be kept as well.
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

bool OrluneFonts::covers (juce::Typeface& face, const juce::String& text)
{
    // A private-use code point stands in for every character the face lacks.
    juce::Path missing;
    face.getOutlineForGlyph (0xE000, missing);
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        // A space has an empty outline, which the test below would take for a missing character.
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

    // Whether the face covers each text, by face and text; each face is held while it is
    // known, so no other face takes its address. Looking a text up again makes no heap call
    // (labels copy their pictures without one). The texts shown at once are far fewer than the
    // bound, which only keeps a long session's list from growing without end.
    struct Known
    {
        juce::Typeface::Ptr face, fallback; // fallback: null where the face covers the text
    };
    using Key = std::pair<const juce::Typeface*, juce::String>;
    struct KeyHash
    {
        // The standard library has no hash for a pair. Keys that share a hash are still told apart
        // by the pair's comparison of address and text.
        size_t operator() (const Key& key) const noexcept
        {
            return std::hash<const juce::Typeface*>() (key.first) ^ (size_t)key.second.hash();
        }
    };
    static std::unordered_map<Key, Known, KeyHash> known;
    static std::mutex knownLock;
    constexpr size_t maxTexts = 4096;
    juce::Typeface::Ptr fallback;
    {
        // The lock also spans covers and FallbackTypeface::over, so one thread at a time examines
        // a new text. The fallback is taken out as a counted reference, which outlives a later
        // clearing of the table.
        const std::scoped_lock lock (knownLock);
        Key key (face.get(), text);
        auto found = known.find (key);
        if (found == known.end())
        {
            // With 4096 texts known, the next new one empties the table and becomes its only
            // entry; earlier texts are examined again when they return.
            if (known.size() >= maxTexts)
                known.clear();
            const auto drawsAll = covers (*face, text);
            found = known.emplace (std::move (key), Known{face, drawsAll ? nullptr : FallbackTypeface::over (face)}).first;
        }
        fallback = found->second.fallback;
    }
    if (fallback == nullptr)
        return font;
    // A font built from a typeface starts with default settings, so these three are carried over
    // from the font given.
    return juce::Font (fallback)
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
    // forText does not make this replacement itself: it looks up a text under the code points it
    // is given.
    return text.replaceCharacter ((juce::juce_wchar)0x0394, (juce::juce_wchar)0x2206);
}

juce::Font OrluneFonts::make (float height, bool isBold, float extraKerning)
{
    return juce::Font (isBold ? getBoldTypeface() : getRegularTypeface())
        .withHeight (height)
        .withExtraKerningFactor (extraKerning);
}
