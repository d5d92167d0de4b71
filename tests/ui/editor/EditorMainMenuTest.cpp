/*
 * Builds the header's quick menu through a real editor and checks it in two forms: as lines of
 * text, for entries, order and ticks, and as a painted picture, for legibility. The text check
 * reads one menu made right after the editor opens. The picture check switches the theme first and
 * then makes a new menu for each of the two themes, and both pictures end up side by side in one
 * gallery image.
 */
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/header/HeaderPanel.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/UiTestSupport.h"

namespace
{
class EditorMainMenuTest : public EditorTestFixture
{
};

using Lines = std::vector<std::string>;

// Looks only at the direct entries of the menu, with an exact match of the text, and returns
// nullptr if there is none. The result belongs to the menu passed in, so that menu must outlive
// it; deeper levels are reached by calling this again on the result.
const juce::PopupMenu* submenu (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu != nullptr)
            return it.getItem().subMenu.get();
    return nullptr;
}
} // namespace

// The editor fills the header's slots: the community browser and, under "Getting Started"
// (where the welcome card points), the four tour items. The menu as its window draws it, in
// the dark default theme and the light one, goes to header-main-menu.png.
TEST_F (EditorMainMenuTest, TheEditorsMenuOffersTheCommunityBrowserAndTheTours)
{
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    auto& header = *PluginEditorTestAccess::headerPanel (*editor);
    const auto menu = header.createQuickMenu();
    const auto lines = orlune::test::ui::describe (menu);

    const auto at = [&lines] (const std::string& line) { return std::find (lines.begin(), lines.end(), line); };
    // Asserted first, since the next line steps back one entry from this position.
    ASSERT_NE (at ("-1 Open Community Presets..."), lines.end());
    EXPECT_EQ (*(at ("-1 Open Community Presets...") - 1), "-1 Open Full Browser...");
    const auto tours = at ("0 Getting Started (header)");
    ASSERT_NE (tours, lines.end());
    // Six lines, from the separator before the heading to the fourth tour item; tours + 5 is one
    // past the last. Comparing them as a block also fixes their order and leaves no room for an
    // entry in between.
    EXPECT_EQ (Lines (tours - 1, tours + 5),
               (Lines{"---", "0 Getting Started (header)", "-1 Replay Synth Tour", "-1 Replay Dedav Tour",
                      "-1 Reset Synth Tour", "-1 Reset Dedav Tour"}));
    EXPECT_EQ (at ("-1 Replay Welcome"), lines.end());
    EXPECT_NE (at ("-1 Open Genome"), lines.end());
    EXPECT_NE (at ("-1 Open Velmira"), lines.end());

    // A fresh editor: the overview camera and the floating HUD are ticked.
    const auto* appearance = submenu (menu, "Appearance & Interface");
    ASSERT_NE (appearance, nullptr);
    const auto* camera = submenu (*submenu (*appearance, "Genome"), "Startup Camera");
    EXPECT_EQ (orlune::test::ui::describe (*camera), (Lines{"-1 Free", "-1 Overview (ticked)"}));
    EXPECT_EQ (orlune::test::ui::describe (*submenu (*appearance, "Master Reactor")),
               (Lines{"-1 Silk-Grain Skin", "-1 Floating HUD (ticked)"}));

    constexpr int width = 320;
    juce::Image sheet;
    int column = 0;
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        // The theme is applied before the menu is built, so that the menu and its look and feel
        // take the colours of this pass.
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        orlune::test::ui::PopupMenuPicture picture (header.createQuickMenu(), width, &header.menuLookAndFeel);
        const auto image = orlune::test::ui::paintToImage (picture);
        // The height is known only once the first menu is painted. The sheet is 640 wide: the
        // first theme goes to x = 0, the second to x = 320.
        if (!sheet.isValid())
            sheet = juce::Image (juce::Image::ARGB, width * 2, image.getHeight(), true);
        juce::Graphics (sheet).drawImageAt (image, width * column++, 0);

        // Every tour row is drawn, in ink that reads on the menu.
        const auto background = header.menuLookAndFeel.findColour (juce::PopupMenu::backgroundColourId);
        for (const char* row :
             {"Getting Started", "Replay Synth Tour", "Replay Dedav Tour", "Reset Synth Tour", "Reset Dedav Tour"})
        {
            const auto area = picture.rowArea (row);
            // An empty area means that the picture has no such row, and there would be no pixels
            // to measure.
            ASSERT_FALSE (area.isEmpty()) << row;
            // The pixel that stands out most in the row is compared with the background and has to
            // reach a ratio of 3 to 1.
            EXPECT_GE (
                OrluneUI::contrastRatio (orlune::test::ui::mostContrasting (image, area, background), background), 3.0f)
                << row;
        }
    }
    orlune::test::ui::writeToGallery (sheet, "header-main-menu.png");
}
