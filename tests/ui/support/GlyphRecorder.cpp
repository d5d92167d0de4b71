/*
 * Records text by running a drawing through a software renderer that still draws as usual. setFont
 * and setFill note the current face and colour; drawGlyph then looks the glyph number up in a
 * table built once from four embedded faces and appends a hit to the RecordedText that recordText
 * returns. A glyph of another face, or of a character the table lacks, is drawn but not recorded.
 */
#include "ui/support/GlyphRecorder.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <map>
#include <utility>

namespace orlune::test::ui
{
namespace
{
// The characters of each embedded face by glyph number.
using GlyphCharacters = std::map<std::pair<const juce::Typeface*, int>, juce::juce_wchar>;

// The keys are typeface addresses, so a glyph is recognised only when the drawing uses the very
// typeface objects that OrluneFonts returned here.
const GlyphCharacters& glyphCharacters()
{
    static const GlyphCharacters table = []
    {
        GlyphCharacters t;
        juce::String characters;
        for (juce::juce_wchar c = 33; c < 127; ++c)
            characters += juce::String::charToString (c);
        // Beyond printable ASCII only these characters are known; one that a drawing newly uses
        // must be added here to be recorded.
        characters += juce::String::fromUTF8 ("\xc2\xb7\xe2\x80\x93\xe2\x80\x94\xe2\x88\x86");
        for (const auto& face : {OrluneFonts::getRegularTypeface(), OrluneFonts::getBoldTypeface(),
                                  OrluneFonts::getDisplayRegularTypeface(), OrluneFonts::getDisplayBoldTypeface()})
            for (const auto c : characters)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                face->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
                // A character that yields no glyph or several has no single number to look up.
                // Where two characters share a glyph, emplace keeps the earlier one.
                if (glyphs.size() == 1)
                    t.emplace (std::make_pair (face.get(), glyphs[0]), c);
            }
        return t;
    }();
    return table;
}

class GlyphRecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    GlyphRecordingRenderer (const juce::Image& image, RecordedText& textToRecord)
        : LowLevelGraphicsSoftwareRenderer (image)
        , text (textToRecord)
    {
    }

    void setFill (const juce::FillType& fill) override
    {
        colour = fill.colour;
        LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    void setFont (const juce::Font& font) override
    {
        face = font.getTypefacePtr().get();
        LowLevelGraphicsSoftwareRenderer::setFont (font);
    }

    void drawGlyph (int glyph, const juce::AffineTransform& transform) override
    {
        const auto& table = glyphCharacters();
        if (const auto found = table.find ({face, glyph}); found != table.end())
        {
            text.glyphs.push_back ({found->second, juce::Point<float>().transformedBy (transform), colour});
        }
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
    }

private:
    RecordedText& text;
    const juce::Typeface* face = nullptr;
    juce::Colour colour;
};
} // namespace

juce::String RecordedText::all() const
{
    juce::String drawn;
    for (const auto& glyph : glyphs)
        drawn += juce::String::charToString (glyph.character);
    return drawn;
}

const RecordedGlyph* RecordedText::find (const juce::String& wanted) const
{
    // all() adds one character per glyph, so a string index is also a glyph index: in "3/16LOCKS",
    // "LOCKS" is found at 4, the glyph of the L.
    const auto index = all().indexOf (wanted.removeCharacters (" \n"));
    // The pointer leads into `glyphs` and holds only while this object lives and the vector is
    // unchanged.
    return index < 0 ? nullptr : &glyphs[(size_t)index];
}

RecordedText recordText (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                         juce::Image* picture)
{
    RecordedText text;
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true,
                       juce::SoftwareImageType());
    {
        // The inner scope ends the Graphics and the renderer, which refer to `image` and `text`,
        // before either is handed on.
        GlyphRecordingRenderer renderer (image, text);
        juce::Graphics g (renderer);
        draw (g);
    }
    if (picture != nullptr)
        *picture = image;
    return text;
}
} // namespace orlune::test::ui
