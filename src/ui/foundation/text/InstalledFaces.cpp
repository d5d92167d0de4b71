#include "ui/foundation/text/InstalledFaces.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <map>
#include <memory>

namespace orlune::ui
{
namespace
{
std::atomic<int> lookups{0};

struct FontSetDeleter
{
    void operator() (FcFontSet* set) const { FcFontSetDestroy (set); }
};
struct PatternDeleter
{
    void operator() (FcPattern* pattern) const { FcPatternDestroy (pattern); }
};
struct CharSetDeleter
{
    void operator() (FcCharSet* set) const { FcCharSetDestroy (set); }
};

// One face of an installed file, read once. JUCE reads faces from memory at index 0 only, so
// the later faces of a collection are not offered.
juce::Typeface::Ptr faceFromFile (const juce::String& path)
{
    static std::map<juce::String, juce::Typeface::Ptr> loaded;
    if (const auto found = loaded.find (path); found != loaded.end())
        return found->second;

    juce::MemoryBlock data;
    juce::Typeface::Ptr face;
    if (juce::File (path).loadFileAsData (data) && data.getSize() > 0)
        face = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    if (face != nullptr && face->getName().isEmpty())
        face = nullptr;
    loaded[path] = face;
    return face;
}

// The file of a candidate of fontconfig's list that JUCE can draw: an outline face, not a
// colour (bitmap) one, the first of its file. Empty otherwise.
juce::String drawableFileOf (FcPattern* font)
{
    FcBool outline = FcFalse, colour = FcFalse;
    int index = 0;
    FcChar8* file = nullptr;
    if (FcPatternGetBool (font, FC_OUTLINE, 0, &outline) != FcResultMatch || outline != FcTrue)
        return {};
    if (FcPatternGetBool (font, FC_COLOR, 0, &colour) == FcResultMatch && colour == FcTrue)
        return {};
    if (FcPatternGetInteger (font, FC_INDEX, 0, &index) == FcResultMatch && index != 0)
        return {};
    if (FcPatternGetString (font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return {};
    return juce::String::fromUTF8 ((const char*)file);
}
} // namespace

juce::Typeface::Ptr findInstalledFaceWith (juce::juce_wchar character, bool bold)
{
    ++lookups;
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted (FcCharSetCreate());
    FcCharSetAddChar (wanted.get(), (FcChar32)character);
    std::unique_ptr<FcPattern, PatternDeleter> pattern (FcPatternCreate());
    FcPatternAddCharSet (pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddInteger (pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger (pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute (nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute (pattern.get());

    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted (FcFontSort (nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (sorted == nullptr)
        return nullptr;

    // In fontconfig's order: faces that have the character first, then the default families
    // and the weight.
    const auto text = juce::String::charToString (character);
    for (int i = 0; i < sorted->nfont; ++i)
    {
        auto* font = sorted->fonts[i];
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet (font, FC_CHARSET, 0, &has) != FcResultMatch
            || FcCharSetHasChar (has, (FcChar32)character) != FcTrue)
            continue;
        const auto path = drawableFileOf (font);
        if (path.isEmpty())
            continue;
        // fontconfig's map of a face and JUCE's reading of it agree almost always; JUCE's is
        // the one that draws.
        if (auto face = faceFromFile (path); face != nullptr && OrluneFonts::covers (*face, text))
            return face;
    }
    return nullptr;
}

int installedFaceLookups() noexcept
{
    return lookups.load();
}
} // namespace orlune::ui
