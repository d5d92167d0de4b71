// The standalone window's audio notice, painted headless in a dark and a light theme.
#include "app/AudioDeviceNotice.h"
#include "ui/support/UiTestSupport.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
using orlune::app::AudioDeviceNotice;
namespace ui = orlune::test::ui;

constexpr const char* kProblem = "No sound: the JACK output \"system\" is not playing. Trying it again every few seconds.";

juce::Colour popupColour (int id)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (id);
}

TEST (AudioDeviceNotice, ShowsItsTextReadablyInTheMenuColoursOfADarkAndALightTheme)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        const auto* theme = ThemeManager::findThemeByKey (key);
        ASSERT_NE (theme, nullptr);
        const ui::ScopedCanonicalMenuTheme scoped (*theme);

        AudioDeviceNotice notice ([] {});
        notice.setSize (1342, AudioDeviceNotice::height);
        EXPECT_FALSE (notice.isVisible());
        notice.setProblem (kProblem);
        ASSERT_TRUE (notice.isVisible());

        const auto image = ui::paintToImage (notice);
        ui::writeToGallery (image, juce::String ("AudioDeviceNotice_") + key + ".png");
        const auto background = popupColour (juce::PopupMenu::backgroundColourId);
        EXPECT_TRUE (ui::pixelMatches (image, 400, 3, background, 2));
        // The accent stripe along the left edge, and the warning mark in it.
        EXPECT_TRUE (ui::pixelMatches (image, 1, 15, theme->theme.accent, 2));
        EXPECT_LT (ui::nearestDistance (image, {8, 6, 18, 18}, theme->theme.accent), 8);
        // The text, in the menu's ink, reads on the strip.
        const juce::Rectangle<int> textArea (32, 4, 600, 22);
        EXPECT_GT (ui::countPixelsDifferingFrom (image, textArea, background, 40), 200);
        EXPECT_GE (OrluneUI::contrastRatio (ui::mostContrasting (image, textArea, background), background),
                   OrluneUI::bodyTextContrast);
        // The button at the right end, with its label drawn.
        const juce::Rectangle<int> buttonArea (1342 - 128, 4, 120, 22);
        EXPECT_GT (ui::countPixelsDifferingFrom (image, buttonArea, background, 40), 200);

        notice.setProblem ({});
        EXPECT_FALSE (notice.isVisible());
    }
}

// The theme changes while the notice shows: the next report of the same problem takes the new
// colours.
TEST (AudioDeviceNotice, TakesANewThemeAtTheNextReport)
{
    AudioDeviceNotice notice ([] {});
    notice.setSize (600, AudioDeviceNotice::height);
    {
        const ui::ScopedCanonicalMenuTheme dark (*ThemeManager::findThemeByKey ("orlune.ember_night"));
        notice.setProblem (kProblem);
    }
    const ui::ScopedCanonicalMenuTheme light (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    notice.setProblem (kProblem);
    EXPECT_TRUE (ui::pixelMatches (ui::paintToImage (notice), 300, 3, popupColour (juce::PopupMenu::backgroundColourId), 2));
}
} // namespace
