/*
 * Checks that fonts from OrluneFonts carry the embedded typefaces, that bold and kerned text
 * measures wider, and that text leaves visible pixels. The first two tests work on the font
 * objects and their measured widths alone. The last one draws one line per weight through
 * drawLine, compares the pixel counts from inkOf, and joins both pictures into one gallery sheet.
 */
#include "ui/foundation/OrluneFonts.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;

// Draws one line of white text on black and returns the picture.
juce::Image drawLine (const juce::Font& font, const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 320, 48, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    // The inset leaves the text 308 of the 320 pixels, and the final false keeps a line that is
    // too long from being shortened with dots.
    g.drawText (text, image.getBounds().reduced (6, 0), juce::Justification::centredLeft, false);
    return image;
}

int inkOf (const juce::Image& image)
{
    // Ink is whatever differs from the black that drawLine fills with, so the two colours have to
    // change together.
    return countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::black);
}

TEST (OrluneFonts, FontsAreBuiltFromTheEmbeddedFaces)
{
    const auto regular = OrluneFonts::regular (16.0f);
    EXPECT_EQ (regular.getTypefaceName(), "Rajdhani");
    EXPECT_EQ (regular.getTypefaceStyle(), "Regular");
    EXPECT_FALSE (regular.isBold());
    EXPECT_FLOAT_EQ (regular.getHeight(), 16.0f);
    // A name could also match a font installed on the machine; comparing typeface pointers shows
    // that the font holds the embedded face itself.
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
    // Extra kerning is a share of the font height added per character: 0.18 of 16 is 2.88 pixels,
    // about 66 over these 23 characters.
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

    juce::Image sheet (juce::Image::ARGB, 320, 96, true, juce::SoftwareImageType());
    {
        juce::Graphics g (sheet);
        g.drawImageAt (regular, 0, 0);
        g.drawImageAt (bold, 0, 48);
    }
    orlune::test::ui::writeToGallery (sheet, "fonts.png");
}
} // namespace
