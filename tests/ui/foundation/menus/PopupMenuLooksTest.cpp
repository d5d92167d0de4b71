// Every look that draws popup menus draws a row that cannot be chosen dimmed and never
// highlighted, so "Clear Sample" on an empty slot or "Legacy Dynamic Values" does not look
// like a row that acts; and a row naming what a user wrote (a preset, a recipe) draws every
// letter an installed face has, in a row as wide as the letters are drawn.
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreLookAndFeel.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/MissingGlyphBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace
{
constexpr int kWidth = 220, kHeight = 26;

// Every look that draws popup menus, each themed in a dark and a light theme in turn.
class MenuLooks
{
public:
    void forEachThemed (const std::function<void (const char* name, juce::LookAndFeel&)>& visit)
    {
        const auto& paper = *std::find_if (registry().begin(), registry().end(), [] (const ThemeDescriptor& row)
                                           { return row.key == "orlune.paper_lantern"; });
        const std::pair<const char*, juce::LookAndFeel*> looks[] = {{"themed", &themed},
                                                                    {"default", &OrluneUI::canonicalMenuLnF()},
                                                                    {"oscillator", &oscillator},
                                                                    {"mutation page", &mutation},
                                                                    {"Prism core", &prism},
                                                                    {"header", &header},
                                                                    {"master", &master}};
        for (const auto* row : {&registry().front(), &paper})
        {
            SCOPED_TRACE (row->key);
            const auto materials = buildMaterialsForDescriptor (*row);
            for (auto* custom : {static_cast<CustomLookAndFeel*> (&themed), static_cast<CustomLookAndFeel*> (&oscillator),
                                 static_cast<CustomLookAndFeel*> (&master)})
                custom->loadTheme (*row);
            prism.applyTheme (row->theme, materials);
            mutation.materials = materials;
            mutation.syncColourIds();
            const orlune::test::ui::ScopedCanonicalMenuTheme canonical (*row);

            for (const auto& [name, look] : looks)
            {
                SCOPED_TRACE (name);
                visit (name, *look);
            }
        }
    }

private:
    CustomLookAndFeel themed;
    OscillatorPanel::WavetableMenuLookAndFeel oscillator;
    MasterReactorPanel::ReactorMenuLookAndFeel master;
    HeaderPanel::OrluneMenuLookAndFeel header;
    RDOrluneLookAndFeel mutation;
    PrismCoreLookAndFeel prism;
};

void drawRow (juce::LookAndFeel& look, juce::Graphics& g, bool active, bool highlighted)
{
    look.drawPopupMenuItem (g, {0, 0, kWidth, kHeight}, false, active, highlighted, false, false, "Clear Sample", {},
                            nullptr, nullptr);
}

// The alpha of the row's text as drawn (every glyph alike), or -1 when it draws none.
int textAlpha (juce::LookAndFeel& look, bool active, bool highlighted)
{
    const auto text = orlune::test::ui::recordText (kWidth, kHeight,
                                                    [&] (juce::Graphics& g) { drawRow (look, g, active, highlighted); });
    if (!text.contains ("ClearSample"))
        return -1;
    return text.find ("ClearSample")->colour.getAlpha();
}
} // namespace

TEST (PopupMenuLooks, InactiveRowsAreDimmedTo0x99AndNeverHighlighted)
{
    MenuLooks looks;
    looks.forEachThemed (
        [] (const char*, juce::LookAndFeel& look)
        {
            const int active = textAlpha (look, true, false);
            const int inactive = textAlpha (look, false, false);
            ASSERT_GT (active, 0);
            ASSERT_GT (inactive, 0) << "an inactive row's text is still drawn";
            EXPECT_LE (inactive, (active * 0x99 + 0x7F) / 0xFF) << "active alpha " << active;

            // The pointer over an inactive row changes nothing: no plate, the same text.
            juce::Image plain, pointedAt;
            orlune::test::ui::recordFills (kWidth, kHeight, [&] (juce::Graphics& g) { drawRow (look, g, false, false); },
                                           &plain);
            orlune::test::ui::recordFills (kWidth, kHeight, [&] (juce::Graphics& g) { drawRow (look, g, false, true); },
                                           &pointedAt);
            EXPECT_TRUE (orlune::test::ui::sameImages (plain, pointedAt)) << "never highlighted";
        });
}

namespace
{
// A menu row of `text` as a menu window draws it: the menu's background, then the row, `width`
// wide and `height` high.
juce::Image menuRow (juce::LookAndFeel& look, const juce::String& text, int width, int height)
{
    auto image = orlune::test::ui::blankImage (width, height);
    juce::Graphics g (image);
    look.drawPopupMenuBackground (g, width, height);
    look.drawPopupMenuItem (g, {0, 0, width, height}, false, true, false, false, false, text, {}, nullptr, nullptr);
    return image;
}

// The ink a row's text puts into a row `width` wide.
orlune::test::ui::InkShape rowInk (juce::LookAndFeel& look, const juce::String& text, int width, int height)
{
    return orlune::test::ui::inkBetween (menuRow (look, text, width, height), menuRow (look, {}, width, height),
                                         {0, 0, width, height});
}
} // namespace

// A preset named in letters Rajdhani lacks gets a row as wide as its letters are drawn: in the
// row the menu gives it, the name draws exactly as with all the room in the world (neither
// squeezed nor cut to an ellipsis), and 夜 draws as itself, not as the box of a letter no face has.
TEST (PopupMenuLooks, RowsNamingUserTextFitTheirDrawnLettersAndDrawNoMissingGlyphBox)
{
    const auto name = juce::String::fromUTF8 ("Glas S\xc3\xa4ule \xe2\x80\x93 \xe5\xa4\x9c pad \xe2\x9c\xa6");
    // Sixteen CJK letters, wider than any Latin name of that length.
    const auto longName = juce::String::fromUTF8 ("\xe5\xa4\x9c\xe3\x81\xae\xe6\xb9\x96\xe3\x81\xab\xe9\x9f\xbf"
                                                  "\xe3\x81\x8f\xe9\x81\xa0\xe3\x81\x84\xe9\x90\x98\xe3\x81\xae"
                                                  "\xe9\x9f\xb3\xe3\x81\xa8\xe6\x98\x9f\xe3\x81\xae\xe6\xad\x8c"
                                                  "\xe5\xa3\xb0");
    const auto night = juce::String::fromUTF8 ("\xe5\xa4\x9c");
    for (const auto& text : {name, longName})
        if (const auto missing = orlune::test::ui::charactersNoInstalledFaceHas (text); missing.isNotEmpty())
            GTEST_SKIP() << "no installed face has \"" << missing << "\" (make deps installs one)";

    juce::Image gallery (juce::Image::ARGB, 480, 14 * 2 * 28, true);
    int galleryRow = 0;
    MenuLooks looks;
    looks.forEachThemed (
        [&] (const char*, juce::LookAndFeel& look)
        {
            for (const auto& text : {name, longName})
            {
                SCOPED_TRACE (text);
                int width = 0, height = 0;
                look.getIdealPopupMenuItemSize (text, false, 0, width, height);
                ASSERT_GT (height, 12);
                const auto roomy = rowInk (look, text, 1400, height);
                const auto given = rowInk (look, text, width, height);
                ASSERT_GT (roomy.pixels, 100);
                EXPECT_EQ (given.bounds.toString(), roomy.bounds.toString()) << "ideal width " << width;
                EXPECT_TRUE (orlune::test::ui::sameShape (given, roomy)) << "ideal width " << width;
                EXPECT_GE (width, roomy.bounds.getRight() + 10) << "the right margin matches the left";
                juce::Graphics (gallery).drawImageAt (menuRow (look, text, juce::jmin (width, 480), height), 0,
                                                      28 * galleryRow++);
            }

            const auto drawn = rowInk (look, night, 120, 26);
            const auto boxed = rowInk (look, juce::String::charToString (orlune::test::ui::characterNoFaceHas), 120, 26);
            EXPECT_GT (drawn.pixels, 12);
            EXPECT_GT (boxed.pixels, 0);
            EXPECT_FALSE (orlune::test::ui::sameShape (drawn, boxed))
                << "drawn " << drawn.bounds.toString() << ", box " << boxed.bounds.toString();
        });
    orlune::test::ui::writeToGallery (gallery, "menu-rows-other-letters.png");
}
