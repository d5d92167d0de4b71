// Every look that draws popup menus draws a row that cannot be chosen dimmed and never
// highlighted, so "Clear Sample" on an empty slot or "Legacy Dynamic Values" does not look
// like a row that acts.
#include "ui/foundation/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/CustomLookAndFeel.h"
#include "ui/foundation/ThemeMaterialBuilder.h"
#include "ui/foundation/ThemeRegistry.h"
#include "ui/header/HeaderPanel.h"
#include "ui/master/MasterReactorPanel.h"
#include "ui/mutation/RDOrluneLookAndFeel.h"
#include "ui/panels/OscillatorPanel.h"
#include "ui/panels/PrismCoreLookAndFeel.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Recording and drawing share this one row size, so the row fills the whole picture in every
// measurement.
constexpr int kWidth = 220, kHeight = 26;

// Pairs a look with the name shown when a check fails. The pointer does not own the look, which
// has to outlive the array.
struct Look
{
    const char* name;
    juce::LookAndFeel* look;
};

// Only the active and highlighted flags vary between calls. The row is no separator, has no tick,
// submenu, shortcut or icon, and passes no text colour of its own, so the look has to choose the
// colour.
void drawRow (juce::LookAndFeel& look, juce::Graphics& g, bool active, bool highlighted)
{
    look.drawPopupMenuItem (g, {0, 0, kWidth, kHeight}, false, active, highlighted, false, false, "Clear Sample", {},
                            nullptr, nullptr);
}

// The alpha of the row's text as drawn (every glyph alike), or -1 when it draws none.
int textAlpha (juce::LookAndFeel& look, bool active, bool highlighted)
{
    // The row reads "Clear Sample", but the recorded glyphs are searched without the space.
    const auto text = orlune::test::ui::recordText (kWidth, kHeight,
                                                    [&] (juce::Graphics& g) { drawRow (look, g, active, highlighted); });
    if (!text.contains ("ClearSample"))
        return -1;
    return text.find ("ClearSample")->colour.getAlpha();
}
} // namespace

TEST (PopupMenuLooks, InactiveRowsAreDimmedTo0x99AndNeverHighlighted)
{
    // The result is dereferenced directly, so this key has to stay in the registry.
    const auto& paper = *std::find_if (registry().begin(), registry().end(),
                                       [] (const ThemeDescriptor& row) { return row.key == "orlune.paper_lantern"; });

    CustomLookAndFeel themed;
    OscillatorPanel::WavetableMenuLookAndFeel oscillator;
    MasterReactorPanel::ReactorMenuLookAndFeel master;
    HeaderPanel::OrluneMenuLookAndFeel header;
    RDOrluneLookAndFeel mutation;
    PrismCoreLookAndFeel prism;
    const Look looks[] = {{"themed", &themed},
                          {"default", &OrluneUI::canonicalMenuLnF()},
                          {"oscillator", &oscillator},
                          {"mutation page", &mutation},
                          {"Prism core", &prism},
                          {"header", &header},
                          {"master", &master}};

    // Each theme is loaded into the same look objects, so the second pass also shows that a look
    // takes on a new theme after an earlier one.
    for (const auto* row : {&registry().front(), &paper})
    {
        SCOPED_TRACE (row->key);
        const auto materials = buildMaterialsForDescriptor (*row);
        // These three share a base class and one loading call; the casts give the braced list a
        // single pointer type.
        for (auto* custom : {static_cast<CustomLookAndFeel*> (&themed), static_cast<CustomLookAndFeel*> (&oscillator),
                             static_cast<CustomLookAndFeel*> (&master)})
            custom->loadTheme (*row);
        prism.applyTheme (row->theme, materials);
        // The materials are assigned straight into the look, so syncColourIds has to follow, once
        // the new values are in place.
        mutation.materials = materials;
        mutation.syncColourIds();
        // The shared default menu look gets its theme through this object, which has to live until
        // the inner loop has drawn every look.
        const orlune::test::ui::ScopedCanonicalMenuTheme canonical (*row);

        for (const auto& [name, look] : looks)
        {
            SCOPED_TRACE (name);
            const int active = textAlpha (*look, true, false);
            const int inactive = textAlpha (*look, false, false);
            // Also catches the -1 that textAlpha returns when no text was drawn, which would
            // otherwise satisfy the upper limit below.
            ASSERT_GT (active, 0);
            ASSERT_GT (inactive, 0) << "an inactive row's text is still drawn";
            // 0x99 of 0xFF is 60 percent, and adding 0x7F rounds to nearest. An active alpha of
            // 255 allows at most 153, and one of 200 allows at most 120.
            EXPECT_LE (inactive, (active * 0x99 + 0x7F) / 0xFF) << "active alpha " << active;

            // The pointer over an inactive row changes nothing: no plate, the same text.
            juce::Image plain, pointedAt;
            orlune::test::ui::recordFills (kWidth, kHeight, [&] (juce::Graphics& g) { drawRow (*look, g, false, false); },
                                           &plain);
            orlune::test::ui::recordFills (kWidth, kHeight, [&] (juce::Graphics& g) { drawRow (*look, g, false, true); },
                                           &pointedAt);
            // Both pictures show an inactive row and differ only in the highlighted flag, so any
            // differing pixel comes from the highlight.
            EXPECT_TRUE (orlune::test::ui::sameImages (plain, pointedAt)) << "never highlighted";
        }
    }
}
