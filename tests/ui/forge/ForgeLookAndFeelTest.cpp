/*
 * Checks that the look takes its colours from the material it is given, and that its fonts, group
 * outlines, combo text and slider boxes follow fixed rules of size and tone. Colours looked up on
 * the look change as soon as a material is applied. Those written into a label stay until the
 * label is placed or made again. Drawing is tested by painting into blank images and comparing
 * pixels, so no window is needed.
 */
#include "ui/forge/ForgeLookAndFeel.h"
#include "ui/foundation/theme/ForgeMaterialSlots.h"
#include "ui/foundation/theme/LegacyDarkForgeMaterial.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_look_and_feel_test
{
using juce::Colour;
using orlune::test::ui::blankImage;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::sameImages;

// The light theme's Dedav material (row 9).
OrluneUI::ForgeMaterial lightForgeMaterial()
{
    // Index 8 is the ninth registry row. The tone check guards the tests that rely on the light
    // branches: if that row stopped being light, they would test something else.
    const auto material = buildMaterialsForDescriptor (registry()[8]).forge;
    EXPECT_EQ (material.shell.tone, 1);
    return material;
}

// Every colour slot a different colour, so a colour id reading the wrong field shows.
OrluneUI::ForgeMaterial numberedForgeMaterial()
{
    OrluneUI::ForgeMaterial material;
    // Slot 0 gives 0xFF000001, slot 1 gives 0xFF020102 and slot 2 gives 0xFF040203. The alpha is
    // always full, so two slots differ in their visible channels.
    for (int slot = 0; slot < OrluneUI::forgeMaterialSlotCount; ++slot)
        OrluneUI::setForgeSlotColour (material, slot, Colour (0xFF000000u | (juce::uint32) (slot * 0x020101 + 1)));
    return material;
}

TEST (ForgeLookAndFeel, ANewLookCarriesTheLegacyDarkColours)
{
    // No material is applied first, so this shows what the constructor alone sets up.
    ForgeLookAndFeel look;
    EXPECT_EQ (look.material, OrluneUI::makeLegacyDarkForgeMaterial());

    struct Case
    {
        int id;
        juce::uint32 expected;
    };
    const Case cases[] = {
        {juce::ResizableWindow::backgroundColourId, 0xFF12141Au}, {juce::ComboBox::backgroundColourId, 0xFF27292Eu},
        {juce::TextButton::buttonColourId, 0xFFA04600u},          {juce::Label::textColourId, 0xF0C0C0C0u},
        {juce::PopupMenu::backgroundColourId, 0xFF1D1F24u},       {juce::Slider::textBoxOutlineColourId, 0x00000000u},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id));
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.expected);
    }
}

TEST (ForgeLookAndFeel, EachColourIdComesFromItsFieldAndTheTextBoxOutlineIsAlwaysClear)
{
    // Real materials may use one colour in several fields, which would hide a mix-up; here a wrong
    // field gives a wrong colour.
    const auto numbered = numberedForgeMaterial();
    struct Case
    {
        int id;
        Colour expected;
    };
    const Case cases[] = {
        {juce::ResizableWindow::backgroundColourId, numbered.shell.background},
        {juce::GroupComponent::outlineColourId, numbered.groupOutline},
        {juce::GroupComponent::textColourId, numbered.groupText},
        {juce::ComboBox::backgroundColourId, numbered.comboBackground},
        {juce::ComboBox::outlineColourId, numbered.comboOutline},
        {juce::ComboBox::arrowColourId, numbered.comboArrow},
        {juce::ComboBox::textColourId, numbered.comboText},
        {juce::TextButton::buttonColourId, numbered.buttonBackground},
        {juce::TextButton::buttonOnColourId, numbered.buttonOn},
        {juce::TextButton::textColourOffId, numbered.buttonTextOff},
        {juce::TextButton::textColourOnId, numbered.buttonTextOn},
        {juce::Slider::thumbColourId, numbered.sliderThumb},
        {juce::Slider::trackColourId, numbered.sliderTrack},
        {juce::Label::textColourId, numbered.labelText},
        {juce::PopupMenu::backgroundColourId, numbered.popupBackground},
        {juce::PopupMenu::highlightedBackgroundColourId, numbered.popupHighlight},
        {juce::PopupMenu::textColourId, numbered.popupText},
        {juce::PopupMenu::highlightedTextColourId, numbered.popupHighlightedText},
    };

    ForgeLookAndFeel look;
    look.applyForgeMaterial (numbered);
    EXPECT_EQ (look.material, numbered);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString (c.id));
        EXPECT_EQ (look.findColour (c.id), c.expected);
    }

    // Whatever the material, the text-box outline stays transparent.
    for (const auto& material : {numbered, lightForgeMaterial(), OrluneUI::makeLegacyDarkForgeMaterial()})
    {
        // The same look is reused, so this also shows that changing from one material to the next
        // leaves no outline colour behind.
        look.applyForgeMaterial (material);
        EXPECT_EQ (look.findColour (juce::Slider::textBoxOutlineColourId), juce::Colours::transparentBlack);
    }
}

TEST (ForgeLookAndFeel, TextIsRajdhaniAtItsSizes)
{
    ForgeLookAndFeel look;

    juce::TextButton button ("SEND");
    struct ButtonCase
    {
        int height;
        float fontHeight;
    };
    // The font is 0.7 of the button's height, up to 16: 20 gives 14 and 10 gives 7, while 30 would
    // give 21 and 60 would give 42, so both stop at 16.
    for (const auto& c : {ButtonCase{30, 16.0f}, ButtonCase{20, 14.0f}, ButtonCase{10, 7.0f}, ButtonCase{60, 16.0f}})
    {
        SCOPED_TRACE (c.height);
        const auto font = look.getTextButtonFont (button, c.height);
        EXPECT_EQ (font.getTypefaceName(), "Rajdhani");
        EXPECT_FALSE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), c.fontHeight);
    }

    // Every label, whatever font it holds.
    juce::Label plain, bigBold;
    // The label's own 30 px bold font must have no effect on the result.
    bigBold.setFont (juce::Font (30.0f, juce::Font::bold));
    for (auto* label : {&plain, &bigBold})
    {
        const auto font = look.getLabelFont (*label);
        EXPECT_EQ (font.getTypefaceName(), "Rajdhani");
        EXPECT_FALSE (font.isBold());
        EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    }

    // The slider popup: bold Rajdhani 13 in a light material, JUCE's font in a dark one.
    juce::Slider slider;
    const auto darkPopup = look.getSliderPopupFont (slider);
    // A stock look serves as the reference, so the dark case is compared with whatever JUCE itself
    // returns and not with fixed numbers.
    juce::LookAndFeel_V4 stock;
    EXPECT_EQ (darkPopup, stock.getSliderPopupFont (slider));
    look.applyForgeMaterial (lightForgeMaterial());
    const auto lightPopup = look.getSliderPopupFont (slider);
    EXPECT_EQ (lightPopup.getTypefaceName(), "Rajdhani");
    EXPECT_TRUE (lightPopup.isBold());
    EXPECT_FLOAT_EQ (lightPopup.getHeight(), 13.0f);
}

TEST (ForgeLookAndFeel, GroupRuleSitsAtTheTitleBandsFootAndTheTitleIsUpperCase)
{
    ForgeLookAndFeel look;
    juce::GroupComponent group;
    // brighter (0.1f) moves each channel towards 255 by dividing its distance by 1.1. Red 0x39 is
    // 57, so 255 - 198 / 1.1 = 75, which is 0x4B.
    const auto rule = Colour (0xFF393B40u).brighter (0.1f);
    ASSERT_EQ (rule.getARGB(), 0xFF4B4C51u);

    struct Case
    {
        int height;
        int ruleY;
    };
    // The rule's row is the group's height, but at most 25: a height of 100 gives 25, while 20 and
    // 10 give 20 and 10.
    for (const auto& c : {Case{20, 20}, Case{100, 25}, Case{10, 10}})
    {
        SCOPED_TRACE (c.height);
        // Drawn into a taller picture: a 20 px group draws its rule just below itself.
        auto picture = blankImage (200, 120);
        {
            // The inner scope ends the Graphics before any pixel is read.
            juce::Graphics g (picture);
            look.drawGroupComponentOutline (g, 200, c.height, "inspector", juce::Justification::left, group);
        }
        // The two edges and the middle are sampled because the rule must span the whole width.
        for (int x : {0, 100, 199})
            EXPECT_EQ (picture.getPixelAt (x, c.ruleY), rule) << x;
        EXPECT_EQ (countPixelsDifferingFrom (picture, {0, c.ruleY + 1, 200, 120 - c.ruleY - 1}, Colour()), 0);
        // The title fills the band above the rule and nothing else.
        EXPECT_GT (countPixelsDifferingFrom (picture, {0, 0, 200, c.ruleY}, Colour()), 0);
    }

    // Stored text in any case draws the same upper-case title.
    const auto titleOf = [&look, &group] (const juce::String& text)
    {
        auto picture = blankImage (200, 40);
        juce::Graphics g (picture);
        look.drawGroupComponentOutline (g, 200, 40, text, juce::Justification::left, group);
        return picture;
    };
    // These two comparisons need each other: equal pictures alone would also result if no title
    // were drawn at all.
    EXPECT_TRUE (sameImages (titleOf ("Zoz Inspector"), titleOf ("ZOZ INSPECTOR")));
    EXPECT_FALSE (sameImages (titleOf ("ZOZ INSPECTOR"), titleOf ("INCUBATOR")));

    // Drawn through a clip (the title band's foot, the rule alone, below the rule, across
    // both) it lays within the clip what the whole outline lays there, the rule and the
    // title's anti-aliased edges included.
    const auto whole = titleOf ("ZOZ INSPECTOR");
    // At a height of 40 the rule lies at y = 25. The clips cover rows 20 to 29, row 25 alone, rows
    // 26 to 39, where nothing is drawn, and a narrow column over rows 5 to 34.
    for (const auto clip : {juce::Rectangle<int> (0, 20, 200, 10), juce::Rectangle<int> (30, 25, 50, 1),
                            juce::Rectangle<int> (0, 26, 200, 14), juce::Rectangle<int> (60, 5, 20, 30)})
    {
        SCOPED_TRACE (clip.toString());
        auto picture = blankImage (200, 40);
        {
            juce::Graphics g (picture);
            g.reduceClipRegion (clip);
            look.drawGroupComponentOutline (g, 200, 40, "ZOZ INSPECTOR", juce::Justification::left, group);
        }
        auto expected = blankImage (200, 40);
        {
            // The expected picture is the finished outline copied through the same clip. Outside
            // the clip both images stay blank, so the comparison also catches drawing that escapes
            // it.
            juce::Graphics g (expected);
            g.reduceClipRegion (clip);
            g.drawImageAt (whole, 0, 0);
        }
        EXPECT_TRUE (sameImages (picture, expected));
    }
}

TEST (ForgeLookAndFeel, ComboTextFollowsTheMaterialEachTimeItIsPlaced)
{
    ForgeLookAndFeel look;
    const auto light = lightForgeMaterial();
    look.applyForgeMaterial (light);

    struct Case
    {
        bool boxEnabled;
        bool parentEnabled;
        float alphaFactor;
    };
    // JUCE reports a component as disabled when its parent is, so either switch alone has to dim
    // the text to 0.66 of its alpha.
    for (const auto& c : {Case{true, true, 1.0f}, Case{false, true, 0.66f}, Case{true, false, 0.66f}})
    {
        SCOPED_TRACE (juce::String (c.boxEnabled ? "box on" : "box off") +
                      (c.parentEnabled ? ", parent on" : ", parent off"));
        juce::Component parent;
        juce::ComboBox box;
        juce::Label label;
        // The box must be a child of the parent before the text is placed, or the parent's state
        // could not reach it.
        parent.addAndMakeVisible (box);
        box.setBounds (0, 0, 120, 30);
        box.setEnabled (c.boxEnabled);
        parent.setEnabled (c.parentEnabled);

        look.positionComboBoxText (box, label);
        // For a box of 120 by 30 the label starts 1 px in and is 30 px narrower and 2 px lower
        // than the box.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 90, 28));
        EXPECT_EQ (label.getFont().getTypefaceName(), "Rajdhani");
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.0f); // min (30 x 0.7, 15)
        const auto expectedAlpha = juce::roundToInt ((float)light.comboText.getAlpha() * c.alphaFactor);
        EXPECT_EQ (label.findColour (juce::Label::textColourId),
                   light.comboText.withAlpha ((juce::uint8)expectedAlpha));
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);

        // A dark material changes nothing until the label is placed again, then removes the
        // three colours.
        look.applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
        // The colours were written into the label itself, so applying a material to the look
        // cannot reach them; placing the text again is what clears them.
        EXPECT_TRUE (label.isColourSpecified (juce::Label::textColourId));
        look.positionComboBoxText (box, label);
        for (int id : {juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId})
            EXPECT_FALSE (label.isColourSpecified (id)) << id;
        // The look is shared by all the cases, so the light material is restored for the next one.
        look.applyForgeMaterial (light);
    }

    // A short box takes 0.7 of its height.
    juce::ComboBox shortBox;
    juce::Label label;
    shortBox.setSize (100, 20);
    look.positionComboBoxText (shortBox, label);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
}

TEST (ForgeLookAndFeel, SliderTextBoxTakesTheFieldColoursOnlyInALightMaterial)
{
    ForgeLookAndFeel look;
    juce::Slider slider;

    // createSliderTextBox returns a new label that the caller owns, hence the unique_ptr.
    std::unique_ptr<juce::Label> dark (look.createSliderTextBox (slider));
    EXPECT_FALSE (dark->isOpaque());

    const auto light = lightForgeMaterial();
    look.applyForgeMaterial (light);
    std::unique_ptr<juce::Label> lit (look.createSliderTextBox (slider));
    // In a light material the box is opaque and takes its background, text and outline from the
    // material's control fields.
    EXPECT_TRUE (lit->isOpaque());
    EXPECT_EQ (lit->findColour (juce::Label::backgroundColourId), light.control.valueBox);
    EXPECT_EQ (lit->findColour (juce::Label::textColourId), light.control.valueText);
    EXPECT_EQ (lit->findColour (juce::Label::outlineColourId), light.control.valueBoxOutline);

    // A box made earlier keeps what it was given.
    look.applyForgeMaterial (OrluneUI::makeLegacyDarkForgeMaterial());
    // The colours and the opaque flag are set once, when the label is made. After a change of
    // material a slider needs a new text box to show the new colours.
    EXPECT_TRUE (lit->isOpaque());
    EXPECT_EQ (lit->findColour (juce::Label::textColourId), light.control.valueText);
}
} // namespace forge_look_and_feel_test
