/*
 * Paints a knob, its modulation chip and its context menu side by side, writes the picture to the
 * gallery and probes single pixels and text areas in it. The sheet takes the menu from the knob's
 * own buildContextMenu(), so routes have to be set and the modulation manager rebuilt before the
 * sheet is made. Two looks are in play: the sheet's own look, loaded from the descriptor, and the
 * shared default look, which the test themes for the menu.
 */
#include "ui/panels/ModulatableKnob.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/menus/CanonicalMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/panels/ModSourceComponent.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/PopupMenuPicture.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::pixelMatches;

// A cutoff knob with an LFO1 route, an LFO chip beside it and the knob's context menu as a
// menu window draws it, on the theme's page.
class KnobMenuSheet : public juce::Component
{
public:
    static constexpr int menuWidth = 230;

    KnobMenuSheet (const ThemeDescriptor& descriptor, MirewhelpAudioProcessorEditor& editor)
        : knob (editor, 8, -1, "FILTER1_CUTOFF", "Cutoff", 0)
    {
        look.loadTheme (descriptor);
        setLookAndFeel (&look);
        knob.setRange (20.0, 20000.0);
        knob.setSkewFactor (0.25);
        knob.setValue (1200.0);
        knob.setBounds (16, 16, 96, 96);
        addAndMakeVisible (knob);
        chip.setModSourceId (1);
        chip.setBounds (120, 20, 18, 18);
        addAndMakeVisible (chip);

        // The menu is built once, here, so a route added later would not bring its "Remove" row
        // into the picture.
        menu = std::make_unique<orlune::test::ui::PopupMenuPicture> (knob.buildContextMenu(), menuWidth);
        menu->setLookAndFeel (&juce::LookAndFeel::getDefaultLookAndFeel());
        menu->setTopLeftPosition (156, 16);
        addAndMakeVisible (*menu);
        // 128 is the knob's bottom edge, 16 + 96 = 112, plus a 16 px margin, so a short menu can't
        // crop the knob.
        setSize (menu->getRight() + 16, juce::jmax (128, menu->getBottom() + 16));
    }

    // Both look pointers are dropped before the members go, because a JUCE component must not
    // outlive the look it points to.
    ~KnobMenuSheet() override
    {
        menu->setLookAndFeel (nullptr);
        setLookAndFeel (nullptr);
    }

    void paint (juce::Graphics& g) override { g.fillAll (look.theme.background); }

    // Moves the row from the menu's coordinates to the sheet's; an empty area stays empty, which
    // the tests check for.
    juce::Rectangle<int> row (const juce::String& text) const { return menu->rowArea (text) + menu->getPosition(); }

    CustomLookAndFeel look; // before the children that use it
    ModulatableKnob knob;
    ModSourceComponent chip;
    std::unique_ptr<orlune::test::ui::PopupMenuPicture> menu;
};

class KnobMenuGallery : public EditorTestFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P (KnobMenuGallery, TheKnobItsChipAndItsMenuDrawInTheRowsLook)
{
    // The parameter is a theme row counted from 1, so row 9 is index 8.
    const auto& descriptor = registry().at ((size_t)GetParam() - 1);
    for (int slot = 0; slot < 32; ++slot)
        processor->clearModulationRoute (slot);
    processor->removeMidiLearnForParameter ("FILTER1_CUTOFF");
    orlune::test::ui::setRoute (*processor, 0, 1, 8);
    const auto editor = makeEditor();
    ASSERT_NE (editor, nullptr);
    PluginEditorTestAccess::modulationManager (*editor)->rebuildNowForUi();
    // After the editor, which themes the shared menu look with its own theme.
    orlune::test::ui::ScopedCanonicalMenuTheme menuTheme (descriptor);
    ASSERT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &OrluneUI::canonicalMenuLnF());

    KnobMenuSheet sheet (descriptor, *editor);
    const auto image = orlune::test::ui::paintToImage (sheet);
    orlune::test::ui::writeToGallery (image, GetParam() == 1 ? juce::String ("knob-menu.png")
                                                             : "knob-menu-" + descriptor.key + ".png");

    const auto page = descriptor.theme.background;
    const auto accent = descriptor.theme.accent;
    const auto menu = buildMaterialsForDescriptor (descriptor).menu;
    EXPECT_GT (countPixelsDifferingFrom (image, sheet.knob.getBounds(), page), 400) << "knob drawn";
    // The dot is the thumb colour at alpha 0xcc, 80%, so the expected pixel is that colour blended
    // over the page.
    const auto thumb = sheet.look.findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8)0xcc);
    const auto chipDot = sheet.chip.getBounds().getCentre();
    EXPECT_TRUE (pixelMatches (image, chipDot.x, chipDot.y, page.overlaidWith (thumb), 2)) << "chip dot";

    const auto header = sheet.row ("READOUTS");
    ASSERT_FALSE (header.isEmpty());
    EXPECT_TRUE (pixelMatches (image, header.getCentreX(), header.getBottom() - 1, accent)) << "header underline";
    const auto native = sheet.row ("Native");
    EXPECT_TRUE (pixelMatches (image, native.getX() + 3, native.getCentreY(), accent)) << "tick bar";
    for (const char* text : {"READOUTS", "Native", "Add Modulation", "Remove 'LFO1'", "MIDI Learn"})
    {
        const auto area = sheet.row (text);
        ASSERT_FALSE (area.isEmpty()) << text;
        // Trimming 8 px on the left leaves out the tick bar, probed 3 px in, and the 4 px off top
        // and bottom leave out the header's underline, so what is counted is the text.
        EXPECT_GT (countPixelsDifferingFrom (image, area.withTrimmedLeft (8).withWidth (70).reduced (0, 4),
                                             menu.popupBackground),
                   20)
            << text;
    }
    // The accent is pinned to a literal for row 1 alone; the other row is compared with its own
    // descriptor.
    if (GetParam() == 1)
    {
        EXPECT_EQ (accent, Colour (0xFFD86A00));
    }
}

INSTANTIATE_TEST_SUITE_P (Rows, KnobMenuGallery, ::testing::Values (1, 9));
} // namespace
