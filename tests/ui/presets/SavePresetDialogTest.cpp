#include "ui/presets/SavePresetDialog.h"

#include "support/MessagePump.h"
#include "ui/support/BareXServer.h"
#include "ui/support/MissingGlyphBox.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using orlune::test::ui::inkBetween;

// The field shows `text`, set as the dialog sets it or as typed, once its font has followed
// (the text's listeners hear of it through a posted message).
juce::Image fieldShowing (juce::TextEditor& field, const juce::String& text)
{
    field.setText (text, false);
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
    return orlune::test::ui::paintToImage (field);
}
} // namespace

TEST (SavePresetDialog, HoldsTheNameAndItsButtons)
{
    orlune::test::ui::ignoreXErrorsOnABareServer(); // a dialog is a window of its own
    std::unique_ptr<juce::AlertWindow> dialog (orlune::createSavePresetDialog ("Warm Pad"));
    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (dialog->getDescription(), "Save Preset. Enter name:");
    EXPECT_EQ (dialog->getAlertType(), juce::MessageBoxIconType::QuestionIcon);
    ASSERT_NE (dialog->getTextEditor ("presetName"), nullptr);
    EXPECT_EQ (dialog->getTextEditorContents ("presetName"), "Warm Pad");
    ASSERT_EQ (dialog->getNumButtons(), 2);
}

// A name in letters the field's font lacks, given or typed, draws its letters rather than the
// missing-glyph box that font draws for a character no face has.
TEST (SavePresetDialog, ANameInOtherLettersIsDrawnNotBoxed)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    if (orlune::test::ui::charactersNoInstalledFaceHas (juce::String::fromUTF8 ("\xe5\xa4\x9c")).isNotEmpty())
        GTEST_SKIP() << "no installed face has \xe5\xa4\x9c (make deps installs one)";
    const auto night = juce::String::fromUTF8 ("\xe5\xa4\x9c");
    std::unique_ptr<juce::AlertWindow> dialog (orlune::createSavePresetDialog (night));
    auto& field = *dialog->getTextEditor ("presetName");
    const auto given = orlune::test::ui::paintToImage (field);

    const auto area = field.getLocalBounds();
    const auto blank = fieldShowing (field, {});
    const auto boxed = inkBetween (fieldShowing (field, juce::String::charToString (orlune::test::ui::characterNoFaceHas)),
                                   blank, area);
    field.setText ({}, false);
    field.insertTextAtCaret (night); // as typed
    EXPECT_TRUE (orlune::test::pumpPostedMessages());
    const auto typed = inkBetween (orlune::test::ui::paintToImage (field), blank, area);
    const auto first = inkBetween (given, blank, area);
    EXPECT_GT (boxed.pixels, 0);
    for (const auto* shape : {&first, &typed})
    {
        EXPECT_GT (shape->pixels, 12);
        EXPECT_FALSE (orlune::test::ui::sameShape (*shape, boxed))
            << "drawn " << shape->bounds.toString() << ", box " << boxed.bounds.toString();
    }

    fieldShowing (field, juce::String::fromUTF8 ("Glas S\xc3\xa4ule \xe2\x80\x93 \xe5\xa4\x9c pad \xe2\x9c\xa6"));
    orlune::test::ui::writeToGallery (orlune::test::ui::paintToImage (*dialog), "save-dialog-other-letters.png");
}

// The question icon lies in the column the dialog keeps for it left of the title and the
// message: none of its pixels reaches under "Save Preset" or "Enter name:", and its "?" is cut
// out of it, so it reads as a question mark (save-dialog.png).
TEST (SavePresetDialog, TheQuestionIconKeepsToItsColumnLeftOfTheTitle)
{
    orlune::test::ui::ignoreXErrorsOnABareServer();
    std::unique_ptr<juce::AlertWindow> dialog (orlune::createSavePresetDialog ("Warm Pad"));
    const auto image = orlune::test::ui::paintToImage (*dialog);
    orlune::test::ui::writeToGallery (image, "save-dialog.png");

    // The icon's tint: a strong cyan-green hue, which neither the grey face nor the text has.
    const auto ground = dialog->findColour (juce::AlertWindow::backgroundColourId);
    const auto isIcon = [&ground] (juce::Colour pixel)
    {
        const float hue = pixel.getHue() * 360.0f;
        return hue > 160.0f && hue < 200.0f && pixel.getSaturation() > 0.3f
               && std::abs (pixel.getBrightness() - ground.getBrightness()) > 0.03f;
    };
    const auto field = dialog->getTextEditor ("presetName")->getBounds();
    int iconPixels = 0, rightmost = -1, holes = 0;
    juce::Rectangle<int> iconArea;
    for (int y = 2; y < field.getY(); ++y)
        for (int x = 2; x < image.getWidth() - 2; ++x)
            if (isIcon (image.getPixelAt (x, y)))
            {
                ++iconPixels;
                rightmost = juce::jmax (rightmost, x);
                iconArea = iconArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : iconArea.getUnion ({x, y, 1, 1});
            }
    ASSERT_GT (iconPixels, 400) << "the icon is drawn";
    EXPECT_LT (rightmost, 78) << "the title and the message begin at 81";
    // The question mark: the face shows through the middle of the icon.
    for (int y = iconArea.getY() + iconArea.getHeight() / 4; y < iconArea.getBottom() - iconArea.getHeight() / 4; ++y)
        for (int x = iconArea.getX() + iconArea.getWidth() / 4; x < iconArea.getRight() - iconArea.getWidth() / 4; ++x)
            if (!isIcon (image.getPixelAt (x, y)))
                ++holes;
    EXPECT_GT (holes, 40) << "the ? is cut out of the icon";
}
