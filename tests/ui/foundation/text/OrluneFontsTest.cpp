/*
 * Checks that the fonts are built on the embedded Rajdhani faces, that text drawn with them leaves
 * visible ink, and that user text in other scripts gets a face that can draw it. Faces are
 * compared by pointer, since a fallback could otherwise pass for the real one. The fallback tests
 * depend on the fonts installed on the machine and pass over a text that no installed face can
 * draw.
 */
#include "ui/foundation/text/OrluneFonts.h"

#include "ui/foundation/text/InstalledFaces.h"
#include "ui/support/MissingGlyphBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;

// Draws one line of white text on black and returns the picture.
juce::Image drawLine (const juce::Font& font, const juce::String& text)
{
    // A software image keeps the drawing in JUCE's own renderer and its pixels in memory, whatever
    // the platform's native image type.
    juce::Image image (juce::Image::ARGB, 320, 48, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, image.getBounds().reduced (6, 0), juce::Justification::centredLeft, false);
    return image;
}

// Ink is whatever differs from the black that drawLine fills in first, so both must keep the same
// background.
int inkOf (const juce::Image& image)
{
    return countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::black);
}

TEST (OrluneFonts, FontsAreBuiltFromTheEmbeddedFaces)
{
    const auto regular = OrluneFonts::regular (16.0f);
    EXPECT_EQ (regular.getTypefaceName(), "Rajdhani");
    EXPECT_EQ (regular.getTypefaceStyle(), "Regular");
    EXPECT_FALSE (regular.isBold());
    EXPECT_FLOAT_EQ (regular.getHeight(), 16.0f);
    // The same object, not just an equal name: a system font called Rajdhani would fail here.
    EXPECT_EQ (regular.getTypefacePtr(), OrluneFonts::getRegularTypeface());

    const auto bold = OrluneFonts::bold (13.0f, 0.08f);
    EXPECT_EQ (bold.getTypefaceName(), "Rajdhani");
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");
    EXPECT_TRUE (bold.isBold());
    EXPECT_FLOAT_EQ (bold.getHeight(), 13.0f);
    EXPECT_FLOAT_EQ (bold.getExtraKerningFactor(), 0.08f);
    EXPECT_EQ (bold.getTypefacePtr(), OrluneFonts::getBoldTypeface());

    EXPECT_EQ (OrluneFonts::getRegularTypeface(), OrluneFonts::getRegularTypeface()) << "loaded once";
    EXPECT_EQ (OrluneFonts::make (20.0f, true).getTypefacePtr(), OrluneFonts::getBoldTypeface());
}

TEST (OrluneFonts, BoldAndKernedTextIsWiderAndTheFaceIsNotAFallback)
{
    const juce::String text ("ORLUNE Ember Night 0123");
    const auto regularWidth = OrluneFonts::regular (16.0f).getStringWidthFloat (text);
    EXPECT_GT (OrluneFonts::bold (16.0f).getStringWidthFloat (text), regularWidth);
    // Extra kerning is a share of the font height, so 0.18 at 16 px adds about 2.88 px for each
    // character.
    EXPECT_GT (OrluneFonts::regular (16.0f, 0.18f).getStringWidthFloat (text), regularWidth);

    // Rajdhani is a narrow face: a wide fallback such as DejaVu Sans would not fit this text
    // in the same width.
    EXPECT_LT (regularWidth, juce::Font ("DejaVu Sans", 16.0f, juce::Font::plain).getStringWidthFloat (text) * 0.9f);
}

TEST (OrluneFonts, DrawnTextChangesPixels)
{
    const auto regular = drawLine (OrluneFonts::regular (24.0f), "ORLUNE Rajdhani");
    const auto bold = drawLine (OrluneFonts::bold (24.0f), "ORLUNE Rajdhani");

    EXPECT_GT (inkOf (regular), 300);
    EXPECT_GT (inkOf (bold), inkOf (regular)) << "bold strokes cover more pixels";

    // Both 48 px lines stacked in one 96 px picture, the bold one from y 48, for looking at by
    // eye.
    juce::Image sheet (juce::Image::ARGB, 320, 96, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.drawImageAt (regular, 0, 0);
        g.drawImageAt (bold, 0, 48);
    }
    orlune::test::ui::writeToGallery (sheet, "fonts.png");
}
} // namespace

// A name in letters the embedded faces lack draws each of them with an installed face that
// has it, whenever one is installed, regular and bold; Latin names keep Rajdhani itself.
TEST (OrluneFonts, UserTextDrawsEveryCharacterAnInstalledFaceHas)
{
    // The names are spelled as UTF-8 bytes, so they do not depend on the encoding of the source
    // and must go through fromUTF8.
    for (const auto* utf8 : {"Glas S\xc3\xa4ule \xe2\x80\x93 \xe5\xa4\x9c pad \xe2\x9c\xa6",
                             "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", "\xe5\xa4\x9c", "\xe2\x9c\xa6"})
    {
        const auto text = juce::String::fromUTF8 (utf8);
        // A machine without such a font is no failure: the text is reported and passed over, and
        // the remaining ones are still checked.
        if (const auto missing = orlune::test::ui::charactersNoInstalledFaceHas (text); missing.isNotEmpty())
        {
            std::cout << "[  SKIPPED ] no installed face has \"" << missing << "\" of \"" << text << "\"\n";
            continue;
        }
        // The two bases differ in height, kerning and weight, so a substitute font that drops one
        // of these is noticed.
        for (const auto& base : {OrluneFonts::regular (16.0f, 0.02f), OrluneFonts::bold (13.0f)})
        {
            const auto font = OrluneFonts::forText (base, text);
            ASSERT_NE (font.getTypefacePtr(), nullptr) << text;
            EXPECT_TRUE (OrluneFonts::covers (*font.getTypefacePtr(), text)) << text << " in " << font.getTypefaceName();
            EXPECT_FLOAT_EQ (font.getHeight(), base.getHeight());
            EXPECT_FLOAT_EQ (font.getExtraKerningFactor(), base.getExtraKerningFactor());
            EXPECT_EQ (font.isBold(), base.isBold());
            // The letters Rajdhani has keep its shapes and widths.
            EXPECT_FLOAT_EQ (font.getStringWidthFloat ("Glas pad"), base.getStringWidthFloat ("Glas pad"));
        }
    }

    for (const auto* latin : {"Warm Pad", "Glas S\xc3\xa4ule 2", "INIT"})
    {
        const auto text = juce::String::fromUTF8 (latin);
        // Pointer equality shows that no substitute was put in between when the embedded face has
        // every character.
        EXPECT_EQ (OrluneFonts::forText (OrluneFonts::regular (16.0f), text).getTypefacePtr(),
                   OrluneFonts::getRegularTypeface())
            << text;
        EXPECT_EQ (OrluneFonts::forText (OrluneFonts::bold (16.0f), text).getTypefacePtr(),
                   OrluneFonts::getBoldTypeface())
            << text;
    }
}

// Painting a name again asks the system nothing: each character's face is found once.
TEST (OrluneFonts, EachCharactersFaceIsLookedUpOnce)
{
    const auto text = juce::String::fromUTF8 ("\xe6\x98\x9f \xe5\xa4\x9c \xd0\x9c\xd0\xbe\xd1\x81 pad");
    // The counter keeps running across tests, so only differences between two readings mean
    // anything.
    const auto before = orlune::ui::installedFaceLookups();
    OrluneFonts::forText (OrluneFonts::regular (16.0f), text).getStringWidthFloat (text);
    const auto after = orlune::ui::installedFaceLookups();
    EXPECT_LE (after - before, 4) << "at most one look-up per character Rajdhani lacks";
    // Heights run from 16 to 25, so a face found at one size must serve the others without a new
    // look-up. Drawing is included because it, too, could ask for a face.
    for (int i = 0; i < 10; ++i)
    {
        const auto font = OrluneFonts::forText (OrluneFonts::regular (16.0f + (float)i), text);
        auto image = orlune::test::ui::blankImage (200, 40);
        juce::Graphics g (image);
        g.setFont (font);
        g.drawText (text, image.getBounds(), juce::Justification::centredLeft, false);
    }
    EXPECT_EQ (orlune::ui::installedFaceLookups(), after);
    OrluneFonts::forText (OrluneFonts::regular (16.0f), "Latin only").getStringWidthFloat ("Latin only");
    EXPECT_EQ (orlune::ui::installedFaceLookups(), after) << "a text the face covers asks nothing";
}
