/*
 * Checks that fonts asked for by the name "Rajdhani" resolve to the embedded typefaces once a
 * suitable look-and-feel is the default, and that other names still resolve as JUCE does it. The
 * default look and the typeface cache are global to the process, so the tests set them up before
 * asking for a font and reset the look at the end where a local one was installed.
 */
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/text/OrluneFonts.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

// By-name "Rajdhani" fonts reach the embedded faces only through the default look-and-feel.
namespace
{
using orlune::test::ui::resetDefaultLook;

// Gives the address for comparing identity only: the reference is released on return, so the
// result keeps no face alive.
juce::Typeface* faceOf (const juce::Font& font)
{
    return font.getTypefacePtr().get();
}

TEST (DefaultLookFonts, RajdhaniByNameGetsTheEmbeddedFacesOnlyAfterInstallation)
{
    const auto regularFace = OrluneFonts::getRegularTypeface().get();
    const auto boldFace = OrluneFonts::getBoldTypeface().get();

    resetDefaultLook();
    const auto fallback = faceOf (juce::Font ("Rajdhani", 13.0f, juce::Font::bold));
    EXPECT_NE (fallback, boldFace);
    EXPECT_NE (fallback, regularFace);

    // JUCE keeps that fallback in its typeface cache; installation must drop it.
    OrluneUI::installDefaultLook();
    EXPECT_EQ (faceOf (juce::Font ("Rajdhani", 13.0f, juce::Font::bold)), boldFace);
    EXPECT_EQ (faceOf (juce::Font ("Rajdhani", 16.0f, juce::Font::plain)), regularFace);
    EXPECT_EQ (faceOf (juce::Font ("Rajdhani", "Bold", 16.0f)), boldFace);
    EXPECT_EQ (faceOf (juce::Font ("Rajdhani", "Regular", 16.0f)), regularFace);
    // Fonts derived from an embedded face must switch to the other face, not keep the one they
    // started with.
    EXPECT_EQ (faceOf (OrluneFonts::regular (16.0f).boldened()), boldFace);
    EXPECT_EQ (faceOf (OrluneFonts::bold (16.0f).withStyle (juce::Font::plain)), regularFace);
}

TEST (DefaultLookFonts, EitherLookAsDefaultMapsRajdhaniAndLeavesOtherNamesToJuce)
{
    CustomLookAndFeel themed;
    struct Case
    {
        const char* look;
        juce::LookAndFeel* lookAndFeel;
    };
    const Case cases[] = {{"canonical menu look", &OrluneUI::canonicalMenuLnF()}, {"themed look", &themed}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.look);
        juce::LookAndFeel::setDefaultLookAndFeel (c.lookAndFeel);
        // Without this, faces cached under the previous look could answer for the one being
        // tested.
        juce::Typeface::clearTypefaceCache();

        EXPECT_EQ (faceOf (juce::Font ("Rajdhani", 14.0f, juce::Font::bold)), OrluneFonts::getBoldTypeface().get());
        EXPECT_EQ (faceOf (juce::Font ("Rajdhani", 14.0f, juce::Font::plain)), OrluneFonts::getRegularTypeface().get());

        const juce::Font dejaVu ("DejaVu Sans", 14.0f, juce::Font::plain);
        EXPECT_EQ (c.lookAndFeel->getTypefaceForFont (dejaVu)->getName(),
                   juce::LookAndFeel_V4().getTypefaceForFont (dejaVu)->getName());
        EXPECT_EQ (faceOf (dejaVu)->getName(), "DejaVu Sans");
    }
    resetDefaultLook(); // before the themed look goes
}
} // namespace
