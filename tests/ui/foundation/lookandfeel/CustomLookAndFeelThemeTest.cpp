/*
 * Checks that loading a theme row into CustomLookAndFeel gives the expected theme, materials and
 * JUCE colours. Expected values come from fixed ARGB numbers, from the row's own descriptor and
 * materials, or from a second object loaded another way. The last two tests compare whole objects
 * through one shared helper, while the first two look up single colour ids. Several tests depend
 * on the order of the registry, so moving rows changes what they expect.
 */
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;

// The colour ids loadTheme sets, to compare two look-and-feels id by id.
const int kThemedColourIds[] = {
    juce::ResizableWindow::backgroundColourId,
    juce::Label::textColourId,
    juce::GroupComponent::textColourId,
    juce::TextButton::textColourOffId,
    juce::Slider::thumbColourId,
    juce::Slider::rotarySliderFillColourId,
    juce::Slider::rotarySliderOutlineColourId,
    juce::TextButton::buttonColourId,
    juce::ComboBox::outlineColourId,
    juce::ComboBox::arrowColourId,
    juce::ComboBox::textColourId,
    juce::PopupMenu::backgroundColourId,
    juce::PopupMenu::highlightedBackgroundColourId,
    juce::PopupMenu::textColourId,
    juce::PopupMenu::highlightedTextColourId,
    juce::GroupComponent::outlineColourId,
    juce::Slider::textBoxBackgroundColourId,
    juce::Slider::textBoxOutlineColourId,
    juce::Slider::textBoxTextColourId,
    juce::Slider::textBoxHighlightColourId,
    juce::TextEditor::textColourId,
    juce::TextEditor::backgroundColourId,
    juce::TextEditor::outlineColourId,
    juce::TextEditor::highlightColourId,
    juce::TextEditor::highlightedTextColourId,
    juce::BubbleComponent::backgroundColourId,
    juce::BubbleComponent::outlineColourId,
};

// Compares the two stored structs and then each listed colour id. An id missing from
// kThemedColourIds goes unchecked, so a colour newly set by loadTheme has to be added there too.
// The EXPECT macros don't stop at the first mismatch, so one run reports every differing id.
void expectSameTheme (CustomLookAndFeel& actual, CustomLookAndFeel& expected)
{
    EXPECT_TRUE (actual.theme == expected.theme);
    EXPECT_TRUE (actual.materials == expected.materials);
    for (const int id : kThemedColourIds)
        EXPECT_EQ (actual.findColour (id), expected.findColour (id))
            << "colour id 0x" << juce::String::toHexString (id);
}

TEST (CustomLookAndFeelTheme, LoadThemeMapsPaletteAndMaterialsOntoJuceColourIds)
{
    struct Case
    {
        int row; // registry position, counted from 1
        int colourId;
        // Packed as ARGB with alpha in the top byte: 0x99D86A00 is colour D86A00 at alpha 0x99, or
        // 153 of 255 (60%).
        juce::uint32 expected;
    };
    const Case cases[] = {
        {1, juce::TextEditor::highlightedTextColourId, 0xFFFFFFFF},
        {1, juce::BubbleComponent::backgroundColourId, 0xFF111317},
        {1, juce::ComboBox::outlineColourId, 0xFFD86A00},
        {1, juce::Slider::textBoxOutlineColourId, 0x99D86A00},
        {1, juce::TextButton::buttonColourId, 0xFF27292E},
        {1, juce::Slider::rotarySliderOutlineColourId, 0xFF393B40},
        {1, juce::Label::textColourId, 0xFFD86A00},
        {1, juce::Slider::thumbColourId, 0xFFD86A00},
        {1, juce::Slider::rotarySliderFillColourId, 0xFF242629},
        {1, juce::TextEditor::highlightColourId, 0x73D86A00},
        {1, juce::BubbleComponent::outlineColourId, 0xB8D86A00},
        {1, juce::PopupMenu::backgroundColourId, 0xFF111317},
        {9, juce::Label::textColourId, 0xFF2A1A1A},
        {9, juce::TextEditor::highlightedTextColourId, 0xFF2A1A1A},
        {9, juce::Slider::textBoxTextColourId, 0xFF2A1A1A},
        {9, juce::TextEditor::backgroundColourId, 0xFFFCF8F4},
        {9, juce::ComboBox::outlineColourId, 0xFFC8102E},
        {9, juce::ComboBox::textColourId, 0xFFC8102E},
        {9, juce::BubbleComponent::backgroundColourId, 0xFFB20E29},
        {9, juce::BubbleComponent::outlineColourId, 0xFFC8102E},
    };

    // One object serves all cases, so the row 9 cases also show that loading replaces the colours
    // left by row 1.
    CustomLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        // Row 1 reads index 0 and row 9 reads index 8. Row must be at least 1, because 0 would
        // wrap to the largest size_t.
        const auto& descriptor = registry().at ((size_t)c.row - 1);
        SCOPED_TRACE (testing::Message() << descriptor.key << " colour id 0x"
                                         << juce::String::toHexString (c.colourId));
        lookAndFeel.loadTheme (descriptor);
        EXPECT_EQ (lookAndFeel.findColour (c.colourId), Colour (c.expected))
            << lookAndFeel.findColour (c.colourId).toDisplayString (true);
    }
}

TEST (CustomLookAndFeelTheme, LightRowTakesFieldsFromMaterialsDarkRowsFromThePalette)
{
    CustomLookAndFeel lookAndFeel;
    for (const auto& descriptor : registry())
    {
        SCOPED_TRACE (descriptor.key);
        lookAndFeel.loadTheme (descriptor);
        // Built separately from the same descriptor, so it can serve as the expected value for
        // what loadTheme stored.
        const auto materials = buildMaterialsForDescriptor (descriptor);
        const bool light = materials.shell.tone == 1;
        // Checks both directions: the paper lantern row must be light, and no other row may be. A
        // second light theme would fail here.
        EXPECT_EQ (light, descriptor.key == "orlune.paper_lantern");

        EXPECT_TRUE (lookAndFeel.theme == descriptor.theme);
        EXPECT_TRUE (lookAndFeel.materials == materials);
        EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), descriptor.theme.background);
        EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxBackgroundColourId),
                   light ? materials.control.valueBox : descriptor.theme.inset);
        // On a dark row the accent keeps its RGB and gets a new alpha: 0xFFD86A00 becomes
        // 0x99D86A00. The uint8 cast picks the 0 to 255 overload of withAlpha over the float one,
        // which takes 0.0 to 1.0.
        EXPECT_EQ (lookAndFeel.findColour (juce::TextEditor::outlineColourId),
                   light ? materials.control.valueBoxOutline : descriptor.theme.accent.withAlpha ((juce::uint8)0x99));
        EXPECT_EQ (lookAndFeel.findColour (juce::Slider::textBoxHighlightColourId),
                   light ? materials.menu.popupHighlight : descriptor.theme.accent.withAlpha ((juce::uint8)0x73));
        // From here on the source no longer depends on tone: this colour comes from the materials
        // on light and dark rows alike, and the next two from the palette.
        EXPECT_EQ (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId),
                   materials.menu.popupHighlightedText);
        EXPECT_EQ (lookAndFeel.findColour (juce::GroupComponent::outlineColourId), descriptor.theme.outline);
        EXPECT_EQ (lookAndFeel.findColour (juce::GroupComponent::textColourId), descriptor.theme.titleText);
    }
}

TEST (CustomLookAndFeelTheme, ANewObjectHoldsRowOne)
{
    CustomLookAndFeel fresh;
    EXPECT_EQ (fresh.defaultLabelPadPx, 1);

    CustomLookAndFeel reloaded;
    // Loading the last row first means anything the second load fails to overwrite shows up as a
    // difference from the fresh object.
    reloaded.loadTheme (registry().back());
    reloaded.loadTheme (registry().front());
    expectSameTheme (fresh, reloaded);

    // The id picks the first base row with it; ids without a row give the first row.
    struct Case
    {
        ThemeID id;
        const char* key;
    };
    const Case cases[] = {
        {ThemeID::paperLantern, "orlune.paper_lantern"},
        {ThemeID::glacierDrift, "orlune.glacier_drift"},
        {static_cast<ThemeID> (2), "orlune.ember_night"},
        {static_cast<ThemeID> (42), "orlune.ember_night"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        CustomLookAndFeel constructed (c.id);
        CustomLookAndFeel loaded;
        // The pointer is dereferenced unchecked, so each key in the table must exist in the
        // registry.
        loaded.loadTheme (*ThemeManager::findThemeByKey (c.key));
        expectSameTheme (constructed, loaded);
    }
}

TEST (CustomLookAndFeelTheme, PointerFormLoadsARowAndNullChangesNothing)
{
    CustomLookAndFeel lookAndFeel;
    lookAndFeel.loadTheme (ThemeManager::findThemeByKey ("orlune.paper_lantern"));

    CustomLookAndFeel expected;
    expected.loadTheme (registry().back());
    expectSameTheme (lookAndFeel, expected);

    // An unknown key supplies the null pointer. Since the last row is already loaded, a fallback
    // to row one would be caught as well as a partial change.
    lookAndFeel.loadTheme (ThemeManager::findThemeByKey ("no.such.theme"));
    expectSameTheme (lookAndFeel, expected);
}
} // namespace
