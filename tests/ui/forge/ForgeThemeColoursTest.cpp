/*
 * Applies whole theme materials to a panel and checks which colours arrive at its button, rail,
 * pad, view switch and corner previews. The tone of the theme's Forge material picks the path:
 * tone 1 keeps the theme's own colours and derives the widget ones from them, while the dark path
 * swaps in the fixed legacy material. The second test goes from light to dark and back on one
 * panel, because colours left over from the earlier theme would only show then.
 */
#include "ui/forge/ForgePanelFixture.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/theme/ForgeMaterialSlots.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <gtest/gtest.h>

namespace forge_theme_colours_test
{
class ForgeThemeColours : public orlune::test::ui::ForgePanelFixture
{
protected:
    // Rows count from 0. Each call returns its own copy, so a test can change fields before
    // applying it.
    static OrluneUI::ThemeMaterials rowMaterials (std::size_t row) { return buildMaterialsForDescriptor (registry()[row]); }

    // The expected values come from the material the panel holds now, so the same check serves the
    // dark and the light path. The fill is the same for the on and off states; the text may
    // differ.
    static void expectResetColours (ForgePanel& panel)
    {
        const auto& m = ForgePanelTestAccess::forgeMaterial (panel);
        EXPECT_EQ (ForgePanelTestAccess::resetButton (panel).findColour (juce::TextButton::buttonColourId),
                   m.utilityFill);
        EXPECT_EQ (ForgePanelTestAccess::resetButton (panel).findColour (juce::TextButton::buttonOnColourId),
                   m.utilityFill);
        EXPECT_EQ (ForgePanelTestAccess::resetButton (panel).findColour (juce::TextButton::textColourOffId),
                   m.utilityText);
        EXPECT_EQ (ForgePanelTestAccess::resetButton (panel).findColour (juce::TextButton::textColourOnId),
                   m.utilityTextOn);
    }
};

// A theme whose Dedav material is not light gives exactly the legacy dark material, the
// orange puck and the pale blue view switch.
TEST_F (ForgeThemeColours, DarkThemesTakeTheLegacyDarkMaterial)
{
    auto panel = makePanel();
    auto materials = rowMaterials (0);
    // A marker colour and a tone other than 1: if the dark path kept anything of the theme's own
    // shell, the comparison with the legacy material would fail.
    materials.forge.shell.background = juce::Colour (0xff123456u);
    materials.forge.shell.tone = 2;
    panel->applyThemeMaterials (materials);

    // The panel remembers the theme as it was given, marker included; only the Forge material in
    // use is replaced.
    EXPECT_TRUE (ForgePanelTestAccess::materials (*panel) == materials);
    EXPECT_TRUE (ForgePanelTestAccess::forgeMaterial (*panel) == OrluneUI::makeLegacyDarkForgeMaterial());
    // The look-and-feel and the rail each have a material of their own, which has to follow the
    // panel's or they would paint in the previous theme.
    EXPECT_TRUE (ForgePanelTestAccess::forgeLookAndFeel (*panel)->material ==
                 ForgePanelTestAccess::forgeMaterial (*panel));
    EXPECT_TRUE (ForgePanelTestAccess::zDomainRail (*panel)->material == ForgePanelTestAccess::forgeMaterial (*panel));
    EXPECT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadStyle().flash, juce::Colour (0xffff8c00u));
    EXPECT_TRUE (ForgePanelTestAccess::xyPad (*panel)->getPadStyle().styled);
    const auto& button = ForgePanelTestAccess::visualizerSlot (*panel)->modeButton;
    // In the dark look all three parts of the switch share one colour; in the light theme they
    // differ.
    for (const auto colour : {button.glyphColour, button.fillColour, button.outlineColour})
        EXPECT_EQ (colour, juce::Colour (0xffbee6ffu));
    expectResetColours (*panel);
    EXPECT_EQ (ForgePanelTestAccess::parentPreviews (*panel)[1]->primaryColour,
               ForgePanelTestAccess::forgeMaterial (*panel).corners[1].colour);
}

// The light theme keeps its own slots 0..83 and derives the widget slots; its accent pair
// tints the puck and the switch glyph; going dark again drops the previews' theme look.
TEST_F (ForgeThemeColours, TheLightThemeDerivesItsWidgetColours)
{
    auto panel = makePanel();
    auto materials = rowMaterials (8);
    // Everything below relies on the light path, so the test stops here if this row is no longer
    // light.
    ASSERT_EQ (materials.forge.shell.tone, 1);
    // A fixed accent makes the puck and glyph colours below independent of the theme's own data.
    materials.oscillatorVisuals.pairAccent = juce::Colour (0xffc8102eu);
    panel->applyThemeMaterials (materials);

    const auto& own = materials.forge;
    const auto& derived = ForgePanelTestAccess::forgeMaterial (*panel);
    for (int slot = 0; slot < 84; ++slot)
        if (OrluneUI::isForgeColourSlot (slot))
        {
            EXPECT_EQ (OrluneUI::getForgeSlotColour (derived, slot), OrluneUI::getForgeSlotColour (own, slot)) << slot;
        }
    EXPECT_EQ (derived.shell.tone, 1);
    // Pairs of a derived slot and the theme slot it copies. One source may feed several: 19 goes
    // to 96 and 104, 25 to 88 and 105.
    const std::pair<int, int> sources[] = {{84, 9}, {88, 25}, {93, 0}, {94, 17}, {96, 19}, {104, 19}, {105, 25}};
    for (const auto& [slot, source] : sources)
        EXPECT_EQ (OrluneUI::getForgeSlotColour (derived, slot), OrluneUI::getForgeSlotColour (own, source)) << slot;
    // The cast selects the overload that takes alpha as 0 to 255; the other one takes a float from
    // 0 to 1. 0xeb is 235, about 92 percent.
    EXPECT_EQ (derived.rangeAccentSoft, own.control.accent.withAlpha ((juce::uint8)0xeb));
    // A default colour is fully transparent, so the reset button has no fill of its own in this
    // theme.
    EXPECT_EQ (derived.utilityFill, juce::Colour());
    expectResetColours (*panel);

    // The accent lightened: green goes from 0x10 to 0x30, which is 32 of the 239 steps left to
    // white, about 13 percent.
    EXPECT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadStyle().flash, juce::Colour (0xffcf304au));
    EXPECT_EQ (ForgePanelTestAccess::xyPad (*panel)->getPadStyle().backgroundStart,
               materials.fxDisplays.padSurface.surfaceTop);
    const auto& button = ForgePanelTestAccess::visualizerSlot (*panel)->modeButton;
    // A little lighter than the puck: green 0x34 is 36 of 239 steps, about 15 percent. The fill is
    // the accent unchanged.
    EXPECT_EQ (button.glyphColour, juce::Colour (0xffd0344du));
    EXPECT_EQ (button.fillColour, juce::Colour (0xffc8102eu));
    EXPECT_EQ (button.outlineColour, derived.accentText);

    // This reference is used again after the switch to dark, so the panel has to restyle the
    // preview in place and not replace it.
    auto& preview = *ForgePanelTestAccess::parentPreviews (*panel)[2];
    EXPECT_TRUE (preview.hasThemeDefault);
    EXPECT_EQ (preview.primaryColour.getAlpha(), 0xf5);
    EXPECT_FLOAT_EQ (preview.themeDefault.lineWidth, 1.72f);

    // A preview with colours of its own keeps them through both modes.
    ForgePanelTestAccess::parentPreviews (*panel)[3]->setColours (juce::Colours::red, juce::Colours::green);
    // Back on the dark path the preview's theme look must be gone entirely, not just switched off,
    // so the whole appearance is compared with a fresh one.
    panel->applyThemeMaterials (rowMaterials (0));
    EXPECT_FALSE (preview.hasThemeDefault);
    EXPECT_TRUE (preview.themeDefault == MandalaVisualizer::ThemeDefaultAppearance());
    EXPECT_EQ (preview.themeDefault.primaryLine, juce::Colour());
    EXPECT_EQ (ForgePanelTestAccess::parentPreviews (*panel)[3]->primaryColour, juce::Colours::red);
    // A second light pass shows that the preview's own red survives in this direction too.
    panel->applyThemeMaterials (materials);
    EXPECT_EQ (ForgePanelTestAccess::parentPreviews (*panel)[3]->primaryColour, juce::Colours::red);
}
} // namespace forge_theme_colours_test
