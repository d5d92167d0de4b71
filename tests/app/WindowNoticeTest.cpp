// The standalone window's notice strips, painted headless in a dark and a light theme, and the
// stack of them under the title bar.
#include "app/WindowNotice.h"
#include "app/WindowNotices.h"
#include "core/GlobalUiProps.h"
#include "core/OrluneDataPaths.h"
#include "core/SetAsideFileNotices.h"
#include "core/StandaloneSettings.h"
#include "support/MessagePump.h"
#include "ui/support/UiTestSupport.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/theme/ThemeManager.h"

#include <gtest/gtest.h>

namespace
{
using orlune::app::WindowNotice;
namespace ui = orlune::test::ui;

constexpr const char* kProblem = "No sound: the JACK output \"system\" is not playing. Trying it again every few seconds.";

juce::Colour popupColour (int id)
{
    return juce::LookAndFeel::getDefaultLookAndFeel().findColour (id);
}

TEST (WindowNotice, ShowsItsTextReadablyInTheMenuColoursOfADarkAndALightTheme)
{
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        const auto* theme = ThemeManager::findThemeByKey (key);
        ASSERT_NE (theme, nullptr);
        const ui::ScopedCanonicalMenuTheme scoped (*theme);

        WindowNotice notice ("Audio Settings...", [] {});
        notice.setSize (1342, WindowNotice::height);
        EXPECT_FALSE (notice.isVisible());
        notice.setText (kProblem);
        ASSERT_TRUE (notice.isVisible());

        const auto image = ui::paintToImage (notice);
        ui::writeToGallery (image, juce::String ("WindowNotice_") + key + ".png");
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

        notice.setText ({});
        EXPECT_FALSE (notice.isVisible());
    }
}

// The theme changes while the notice shows: the next report of the same problem takes the new
// colours.
TEST (WindowNotice, TakesANewThemeAtTheNextReport)
{
    WindowNotice notice ("Audio Settings...", [] {});
    notice.setSize (600, WindowNotice::height);
    {
        const ui::ScopedCanonicalMenuTheme dark (*ThemeManager::findThemeByKey ("orlune.ember_night"));
        notice.setText (kProblem);
    }
    const ui::ScopedCanonicalMenuTheme light (*ThemeManager::findThemeByKey ("orlune.paper_lantern"));
    notice.setText (kProblem);
    EXPECT_TRUE (ui::pixelMatches (ui::paintToImage (notice), 300, 3, popupColour (juce::PopupMenu::backgroundColourId), 2));
}

// Both settings files of a start could not be read. The window tells each once, in a strip of
// its own under the audio problem, naming the copy kept aside and why; a dismissed strip goes
// and the window gives its room back.
TEST (WindowNotices, EachSettingsFileSetAsideAtStartIsToldOnceUntilDismissed)
{
    const auto settingsFile = orlune::standaloneSettingsFile();
    const auto uiFile = orlune::OrluneDataPaths::getGlobalUiSettingsFile();
    const auto removeAll = [&]
    {
        orlune::ui::releaseGlobalUiProps();
        for (const auto& file : {settingsFile, uiFile})
            for (const auto& sibling : file.getParentDirectory().findChildFiles (juce::File::findFiles, false,
                                                                                 file.getFileName() + "*"))
                sibling.deleteFile();
    };
    removeAll();
    const juce::ScopeGuard cleanUp {removeAll};
    orlune::takeSetAsideFileNotices();

    // As the app starts: its settings first, then the editor's interface settings.
    ASSERT_TRUE (settingsFile.getParentDirectory().createDirectory());
    ASSERT_TRUE (settingsFile.replaceWithText ("<PROPERTIES><VALUE name=\"windowX\""));
    ASSERT_TRUE (uiFile.getParentDirectory().createDirectory());
    const char notText[] = "settings \xc3\x28 \xff";
    ASSERT_TRUE (uiFile.replaceWithData (notText, sizeof (notText) - 1));
    const auto settings = orlune::openStandaloneSettings();
    orlune::ui::getGlobalUiProps();

    std::vector<int> heights;
    orlune::app::WindowNotices notices ([] {}, [&] (int height) { heights.push_back (height); });
    notices.setSize (1342, 0);
    notices.setAudioProblem ("No sound: no audio output was found. Looking again every few seconds.");
    notices.showSetAsideFiles();
    notices.setSize (1342, notices.getNoticesHeight());

    auto shown = notices.getShownNotices();
    ASSERT_EQ (shown.size(), 3u);
    EXPECT_TRUE (shown[0]->getText().startsWith ("No sound:"));
    EXPECT_EQ (shown[1]->getText(), "Your audio, window and last-sound settings could not be read (it is not XML the app "
                                    "can read): the app started with their defaults and kept the file as "
                                        + settingsFile.getFullPathName() + ".damaged.");
    EXPECT_EQ (shown[2]->getText(), "Your interface settings could not be read (it is not text): the app started with "
                                    "their defaults and kept the file as "
                                        + uiFile.getFullPathName() + ".damaged.");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (shown[(size_t) i]->getBounds(), juce::Rectangle<int> (0, i * WindowNotice::height, 1342, WindowNotice::height));
    EXPECT_EQ (shown[1]->getButton().getButtonText(), "Dismiss");
    EXPECT_EQ (heights, (std::vector<int> {WindowNotice::height, 3 * WindowNotice::height}));

    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        const ui::ScopedCanonicalMenuTheme scoped (*ThemeManager::findThemeByKey (key));
        notices.setAudioProblem ({});
        notices.setAudioProblem ("No sound: no audio output was found. Looking again every few seconds.");
        for (auto* notice : notices.getShownNotices())
            notice->setText (notice->getText());
        const auto image = ui::paintToImage (notices);
        ui::writeToGallery (image, juce::String ("WindowNotices_") + key + ".png");
        const auto background = popupColour (juce::PopupMenu::backgroundColourId);
        for (int i = 0; i < 3; ++i)
        {
            const juce::Rectangle<int> textArea (32, i * WindowNotice::height + 4, 600, 22);
            EXPECT_GE (OrluneUI::contrastRatio (ui::mostContrasting (image, textArea, background), background),
                       OrluneUI::bodyTextContrast)
                << key << ", strip " << i;
        }
    }

    // Told once: a second look finds nothing new.
    notices.showSetAsideFiles();
    EXPECT_EQ (notices.getShownNotices().size(), 3u);

    heights.clear();
    notices.getShownNotices()[1]->getButton().triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return notices.getShownNotices().size() == 2u; }, 5000));
    shown = notices.getShownNotices();
    EXPECT_TRUE (shown[1]->getText().startsWith ("Your interface settings"));
    EXPECT_EQ (heights, (std::vector<int> {2 * WindowNotice::height}));

    // Sound plays: the audio strip goes too; the last file strip stays until dismissed.
    notices.setAudioProblem ({});
    ASSERT_EQ (notices.getShownNotices().size(), 1u);
    EXPECT_EQ (notices.getShownNotices()[0]->getY(), 0);
    EXPECT_EQ (heights.back(), WindowNotice::height);
}
} // namespace
