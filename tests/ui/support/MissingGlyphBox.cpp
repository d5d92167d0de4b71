/*
 * Compares pieces of drawing by their ink and asks fontconfig which characters no installed font
 * covers. inkBetween reduces the difference between a drawn and a blank image to a tight box and a
 * row-by-row mask, and sameShape compares two such results wherever they lay in their images.
 * charactersNoInstalledFaceHas looks at no pixels and depends on the fonts of the machine.
 */
#include "ui/support/MissingGlyphBox.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>

namespace orlune::test::ui
{
namespace
{
constexpr int inkStep = 40; // per channel, out of 255

bool differs (juce::Colour a, juce::Colour b)
{
    // One channel is enough, and the limit is strict: a difference of 40 is no ink, 41 is.
    return std::abs (a.getRed() - b.getRed()) > inkStep || std::abs (a.getGreen() - b.getGreen()) > inkStep
           || std::abs (a.getBlue() - b.getBlue()) > inkStep || std::abs (a.getAlpha() - b.getAlpha()) > inkStep;
}
} // namespace

InkShape inkBetween (const juce::Image& drawn, const juce::Image& blank, juce::Rectangle<int> area)
{
    area = area.getIntersection (drawn.getBounds()).getIntersection (blank.getBounds());
    // The box starts inside out, so the first inked pixel sets all four edges, and right stays
    // below left when there is no ink or the area is empty.
    int left = area.getRight(), top = area.getBottom(), right = area.getX() - 1, bottom = area.getY() - 1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (differs (drawn.getPixelAt (x, y), blank.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    InkShape shape;
    if (right < left)
        return shape;
    // Both edges are inked pixels, hence the + 1: ink in columns 3 to 5 is 3 wide.
    shape.bounds = {left, top, right - left + 1, bottom - top + 1};
    shape.mask.resize ((size_t)(shape.bounds.getWidth() * shape.bounds.getHeight()));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (differs (drawn.getPixelAt (x, y), blank.getPixelAt (x, y)))
            {
                shape.mask[(size_t)((y - top) * shape.bounds.getWidth() + (x - left))] = true;
                ++shape.pixels;
            }
    return shape;
}

juce::String charactersNoInstalledFaceHas (const juce::String& text)
{
    juce::String missing;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (*p == ' ')
            continue;
        // Each character gets its own query, since different fonts may cover different ones. A
        // missing character that occurs twice is listed twice.
        FcCharSet* wanted = FcCharSetCreate();
        FcCharSetAddChar (wanted, (FcChar32)*p);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddCharSet (pattern, FC_CHARSET, wanted);
        // Bitmap-only fonts do not count as covering a character.
        FcPatternAddBool (pattern, FC_OUTLINE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild (FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList (nullptr, pattern, objects);
        if (fonts == nullptr || fonts->nfont == 0)
            missing += juce::String::charToString (*p);
        if (fonts != nullptr)
            FcFontSetDestroy (fonts);
        FcObjectSetDestroy (objects);
        FcPatternDestroy (pattern);
        FcCharSetDestroy (wanted);
    }
    return missing;
}

bool sameShape (const InkShape& a, const InkShape& b)
{
    // Two shapes without ink are the same; one without ink never matches one with it.
    if (a.pixels == 0 || b.pixels == 0)
        return a.pixels == b.pixels;
    if (std::abs (a.bounds.getWidth() - b.bounds.getWidth()) > 1
        || std::abs (a.bounds.getHeight() - b.bounds.getHeight()) > 1)
        return false;
    // Sizes may differ by a pixel, so only the part common to both, aligned at the top left, is
    // compared.
    const int w = std::min (a.bounds.getWidth(), b.bounds.getWidth());
    const int h = std::min (a.bounds.getHeight(), b.bounds.getHeight());
    int shared = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.mask[(size_t)(y * a.bounds.getWidth() + x)] && b.mask[(size_t)(y * b.bounds.getWidth() + x)])
                ++shared;
    // Measured against the larger count, so a small shape lying inside a big one fails: 40 and 50
    // pixels need at least 38 shared.
    return (float)shared >= 0.75f * (float)std::max (a.pixels, b.pixels);
}
} // namespace orlune::test::ui
