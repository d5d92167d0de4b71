#pragma once

#include <juce_graphics/juce_graphics.h>

// The interface faces are thin: drawn small, no stem of the regular face fills a pixel, and
// a caption in full ink comes out as a grey half as strong as its ink. Drawn below a few
// pixels' height their glyphs are made heavier, as a face's heavier optical sizes are: every
// outline is moved outwards by a fraction of a pixel (its counters close by as much), more the
// smaller it is drawn, nothing from a size on. The glyphs keep their advances, so a text keeps
// its width and its place. Each glyph is made once per size (JUCE caches it).
namespace SmallTextWeight
{
// The thinnest a stem may be drawn, in pixels, and the most any glyph grows.
constexpr float minimumStem = 0.75f;
constexpr float maximumGrowth = 0.6f;

// How much a stem grows, in pixels, in a face whose thinnest stems are `stem` (of the font's
// height) wide, drawn `pixelHeight` pixels high: enough to reach minimumStem.
float growthAt (float pixelHeight, float stem) noexcept;

// The width of the face's thinnest stems, of its height: its upright's or its bar's.
float thinnestStemOf (juce::Typeface& face);

// The glyph's edge table as Typeface::getEdgeTableForGlyph makes it (the outline hinted
// vertically, then transformed), its outline grown by growthAt first.
juce::EdgeTable* edgeTableFor (juce::Typeface& face, int glyph, const juce::AffineTransform& transform, float fontHeight,
                               float stem);

// A face that draws the glyphs of another (its name, style, metrics and outlines) with the rule
// above. Message thread, as every typeface.
class Typeface final : public juce::Typeface
{
public:
    explicit Typeface (juce::Typeface::Ptr drawn);

    float getAscent() const override { return face->getAscent(); }
    float getDescent() const override { return face->getDescent(); }
    float getHeightToPointsFactor() const override { return face->getHeightToPointsFactor(); }
    float getStringWidth (const juce::String& text) override { return face->getStringWidth (text); }
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& offsets) override
    {
        face->getGlyphPositions (text, glyphs, offsets);
    }
    bool getOutlineForGlyph (int glyph, juce::Path& path) override { return face->getOutlineForGlyph (glyph, path); }
    juce::EdgeTable* getEdgeTableForGlyph (int glyph, const juce::AffineTransform& transform, float fontHeight) override;

private:
    const juce::Typeface::Ptr face;
    const float stem;
};
} // namespace SmallTextWeight
