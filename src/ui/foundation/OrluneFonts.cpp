#include "ui/foundation/OrluneFonts.h"

#include "OrluneFontData.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    jassert (typeface != nullptr && typeface->getName() == OrluneFonts::typefaceName);
    return typeface;
}
} // namespace

juce::Typeface::Ptr OrluneFonts::getRegularTypeface()
{
    static const juce::Typeface::Ptr face =
        loadTypeface (OrluneFontData::Rajdhani_400Regular_ttf, OrluneFontData::Rajdhani_400Regular_ttfSize);
    return face;
}

juce::Typeface::Ptr OrluneFonts::getBoldTypeface()
{
    static const juce::Typeface::Ptr face =
        loadTypeface (OrluneFontData::Rajdhani_700Bold_ttf, OrluneFontData::Rajdhani_700Bold_ttfSize);
    return face;
}

juce::Typeface::Ptr OrluneFonts::findEmbeddedTypeface (const juce::Font& font)
{
    if (font.getTypefaceName() != typefaceName)
        return nullptr;
    return font.isBold() ? getBoldTypeface() : getRegularTypeface();
}

juce::Font OrluneFonts::regular (float height, float extraKerning)
{
    return make (height, false, extraKerning);
}

juce::Font OrluneFonts::bold (float height, float extraKerning)
{
    return make (height, true, extraKerning);
}

juce::String OrluneFonts::drawable (const juce::String& text)
{
    return text.replaceCharacter ((juce::juce_wchar)0x0394, (juce::juce_wchar)0x2206);
}

juce::Font OrluneFonts::make (float height, bool isBold, float extraKerning)
{
    return juce::Font (isBold ? getBoldTypeface() : getRegularTypeface())
        .withHeight (height)
        .withExtraKerningFactor (extraKerning);
}
