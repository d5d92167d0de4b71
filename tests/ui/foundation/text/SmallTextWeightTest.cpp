#include "ui/foundation/text/SmallTextWeight.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/support/ContrastCensus.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::MeasuredText;

// The text drawn once at each quarter of a pixel across, in `ink` on `plate`: the weakest it reads.
MeasuredText weakestOf (const juce::Font& font, const juce::String& text, juce::Colour ink, juce::Colour plate)
{
    MeasuredText weakest;
    weakest.drawnRatio = 100.0f;
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        const auto measured = orlune::test::ui::measureTexts (240, 40,
                                                              [&] (juce::Graphics& g)
                                                              {
                                                                  g.fillAll (plate);
                                                                  g.setColour (ink);
                                                                  g.setFont (font);
                                                                  juce::GlyphArrangement line;
                                                                  line.addLineOfText (font, text, 4.0f + 0.25f * (float)quarter, 24.0f);
                                                                  line.draw (g);
                                                              });
        for (const auto& t : measured)
            if (t.drawnRatio < weakest.drawnRatio)
                weakest = t;
    }
    return weakest;
}
} // namespace

// The thin regular face drawn small in full ink: without growing, a 10 px caption's best pixels
// reached only 2.5 to 4.4:1 on the light plate. Every caption reads at 4.5:1 at its drawn
// pixels, wherever it falls across a pixel, on a light plate and a dark one.
TEST (SmallTextWeight, SmallTextInFullInkReadsAtItsPixels)
{
    struct Case
    {
        juce::Colour ink, plate;
    };
    const Case plates[] = {
        {juce::Colour (0xff2a1a1a), juce::Colour (0xfff5f2ee)},             // dark ink on paper
        {juce::Colour (0xdbffffff), juce::Colour (0xff121416)},             // white text on the dark shell
        {juce::Colour (0xe02a1a1a), juce::Colour (0xffeae5de)},             // dim ink on a raised light plate
    };
    for (const auto& plate : plates)
        for (const float height : {8.0f, 9.0f, 9.5f, 10.0f, 11.0f, 12.0f, 14.0f, 16.0f})
            for (const char* text : {"Volume", "Pan", "Resonance", "Cutoff", "Env", "1/16"})
            {
                const auto weakest = weakestOf (OrluneFonts::regular (height), text, plate.ink, plate.plate);
                EXPECT_GE (weakest.drawnRatio, 4.5f)
                    << text << " " << height << " px on " << plate.plate.toDisplayString (false) << ": " << weakest.describe();
            }
}

// Growing stops where the face's stems are wide enough by themselves: the bold face from 8 px
// and the regular one from 22 px draw as their outlines are.
TEST (SmallTextWeight, GrowthOnlyWhereStemsAreThin)
{
    const auto regularStem = SmallTextWeight::thinnestStemOf (*OrluneFonts::getRegularTypeface());
    const auto boldStem = SmallTextWeight::thinnestStemOf (*OrluneFonts::getBoldTypeface());
    EXPECT_GT (boldStem, 1.8f * regularStem);
    EXPECT_GT (SmallTextWeight::growthAt (10.0f, regularStem), 0.2f);
    EXPECT_LE (SmallTextWeight::growthAt (6.0f, regularStem), SmallTextWeight::maximumGrowth);
    EXPECT_EQ (SmallTextWeight::growthAt (10.0f, boldStem), 0.0f);
    EXPECT_EQ (SmallTextWeight::growthAt (22.0f, regularStem), 0.0f);

}

// A text with a character the face lacks draws through the fallback typeface (forText): its
// own characters grow as the face's do.
TEST (SmallTextWeight, TheFallbackTypefaceGrowsLikeItsFace)
{
    const auto font = OrluneFonts::regular (10.0f);
    const auto ink = juce::Colour (0xff2a1a1a), plate = juce::Colour (0xfff5f2ee);
    const auto fallback = OrluneFonts::forText (font, juce::String::fromUTF8 ("Resonance \xd0\x96"));
    ASSERT_NE (fallback.getTypefacePtr(), font.getTypefacePtr());
    EXPECT_NEAR (weakestOf (fallback, "Resonance", ink, plate).drawnRatio, weakestOf (font, "Resonance", ink, plate).drawnRatio, 0.3f);
}
