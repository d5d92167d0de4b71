/*
 * Draws a one-line notice strip in the popup menu colours and keeps its button in step with them.
 * Everything is driven by setText: each call looks the colours up again, hands them to the button
 * if they differ, and shows or hides the strip. Since paint uses the stored colours, a theme
 * change reaches the strip at the next setText call, even one with the same text.
 */
#include "app/WindowNotice.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"

namespace orlune::app
{
namespace
{
constexpr int kMarkSize = 16;
constexpr int kButtonWidth = 128;
constexpr int kPadding = 8;
constexpr int kButtonInset = 4; // above and below the button

// A warning triangle with an exclamation mark cut out of it.
juce::Path warningMark (juce::Rectangle<float> area)
{
    juce::Path mark;
    mark.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                      area.getBottom());
    const float w = area.getWidth();
    juce::Path cut;
    cut.addRoundedRectangle (area.getCentreX() - w * 0.06f, area.getY() + w * 0.32f, w * 0.12f, w * 0.36f,
                             w * 0.05f);
    cut.addEllipse (area.getCentreX() - w * 0.07f, area.getY() + w * 0.74f, w * 0.14f, w * 0.14f);
    mark.addPath (cut);
    // Even-odd filling leaves the bar and dot empty, as they lie inside both the triangle and the
    // cut; non-zero winding could fill them in.
    mark.setUsingNonZeroWinding (false);
    return mark;
}
} // namespace

WindowNotice::WindowNotice (const juce::String& buttonText, std::function<void()> onButton)
    : font (OrluneFonts::regular (16.0f))
    , button (buttonText)
{
    setOpaque (true);
    setVisible (false);
    button.onClick = std::move (onButton);
    addAndMakeVisible (button);
}

WindowNotice::Colours WindowNotice::currentColours() const
{
    return {findColour (juce::PopupMenu::backgroundColourId), findColour (juce::PopupMenu::textColourId),
            findColour (juce::PopupMenu::headerTextColourId),
            findColour (juce::PopupMenu::highlightedBackgroundColourId),
            findColour (juce::PopupMenu::highlightedTextColourId)};
}

void WindowNotice::takeColours (const Colours& next)
{
    colours = next;
    // The button is a highlighted row of the menus: its label reads on that highlight over the strip.
    const auto buttonFont = getLookAndFeel().getTextButtonFont (button, height - 2 * kButtonInset);
    button.setColour (juce::TextButton::buttonColourId, colours.button);
    button.setColour (
        juce::TextButton::textColourOffId,
        OrluneUI::highlightedRowInk (colours.buttonText, colours.button, colours.background, buttonFont));
    button.setColour (juce::ComboBox::outlineColourId, colours.accent);
}

void WindowNotice::setText (const juce::String& newText)
{
    const auto next = currentColours();
    // Compared before text and colours are overwritten below; afterwards both would match and no
    // repaint would follow.
    const bool changed = newText != text || !(next == colours);
    text = newText;
    if (!(next == colours))
        takeColours (next);
    setVisible (text.isNotEmpty());
    if (changed && isVisible())
        repaint();
}

void WindowNotice::paint (juce::Graphics& g)
{
    OrluneUI::paintPopupMenuPanel (g, getWidth(), getHeight(), colours.background, OrluneUI::whiteWithAlpha (0x1F),
                                   colours.accent);
    auto area = getLocalBounds().reduced (kPadding, 0);
    // Keeps the text clear of the button and must match resized(): in a strip 600 wide, this area
    // ends at 456 and the button spans 464 to 592.
    area.removeFromRight (kButtonWidth + kPadding);
    const auto markArea = area.removeFromLeft (kMarkSize).withSizeKeepingCentre (kMarkSize, kMarkSize);
    g.setColour (colours.accent);
    g.fillPath (warningMark (markArea.toFloat()));
    area.removeFromLeft (kPadding);
    g.setColour (colours.text);
    g.setFont (font);
    // A text too long for the line is squeezed to 90 percent of its width at most, then cut short
    // with an ellipsis.
    g.drawFittedText (text, area, juce::Justification::centredLeft, 1, 0.9f);
}

void WindowNotice::resized()
{
    // The right margin is taken along with the button's width and then trimmed off, so the button
    // keeps its full 128 pixels.
    button.setBounds (getLocalBounds()
                          .removeFromRight (kButtonWidth + kPadding)
                          .reduced (0, kButtonInset)
                          .withTrimmedRight (kPadding));
}
} // namespace orlune::app
