/*
 * Shows a one-line problem text with a warning mark on a popup-menu panel and keeps the settings
 * button at its right end. Everything starts in setProblem, which stores the text, takes over the
 * look's colours when they differ and shows or hides the strip. paint works from that stored
 * state, so new theme colours reach the screen with the next setProblem call.
 */
#include "app/AudioDeviceNotice.h"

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
    // Even-odd filling turns the areas covered twice, by the triangle and by the bar or dot, into
    // holes. With non-zero winding they could fill solid and the exclamation mark would vanish.
    mark.setUsingNonZeroWinding (false);
    return mark;
}
} // namespace

AudioDeviceNotice::AudioDeviceNotice (std::function<void()> openAudioSettings)
    : font (OrluneFonts::regular (16.0f))
{
    // JUCE paints nothing behind an opaque component, so paint has to cover the full bounds.
    setOpaque (true);
    setVisible (false);
    settingsButton.onClick = std::move (openAudioSettings);
    addAndMakeVisible (settingsButton);
}

AudioDeviceNotice::Colours AudioDeviceNotice::currentColours() const
{
    return {findColour (juce::PopupMenu::backgroundColourId), findColour (juce::PopupMenu::textColourId),
            findColour (juce::PopupMenu::headerTextColourId),
            findColour (juce::PopupMenu::highlightedBackgroundColourId),
            findColour (juce::PopupMenu::highlightedTextColourId)};
}

void AudioDeviceNotice::takeColours (const Colours& next)
{
    colours = next;
    // The button is a highlighted row of the menus: its label reads on that highlight over the strip.
    const auto buttonFont = getLookAndFeel().getTextButtonFont (settingsButton, height - 2 * kButtonInset);
    settingsButton.setColour (juce::TextButton::buttonColourId, colours.button);
    settingsButton.setColour (
        juce::TextButton::textColourOffId,
        OrluneUI::highlightedRowInk (colours.buttonText, colours.button, colours.background, buttonFont));
    settingsButton.setColour (juce::ComboBox::outlineColourId, colours.accent);
}

void AudioDeviceNotice::setProblem (const juce::String& text)
{
    const auto next = currentColours();
    // Compared before problem and colours are overwritten below. A repeated call with the same
    // text and theme therefore costs only the comparison.
    const bool changed = text != problem || !(next == colours);
    problem = text;
    if (!(next == colours))
        takeColours (next);
    setVisible (problem.isNotEmpty());
    if (changed && isVisible())
        repaint();
}

void AudioDeviceNotice::paint (juce::Graphics& g)
{
    OrluneUI::paintPopupMenuPanel (g, getWidth(), getHeight(), colours.background, OrluneUI::whiteWithAlpha (0x1F),
                                   colours.accent);
    auto area = getLocalBounds().reduced (kPadding, 0);
    // Mirrors the button's place in resized. In a strip 600 wide the button spans 464 to 592, the
    // mark 8 to 24 and the text 32 to 456.
    area.removeFromRight (kButtonWidth + kPadding);
    const auto markArea = area.removeFromLeft (kMarkSize).withSizeKeepingCentre (kMarkSize, kMarkSize);
    g.setColour (colours.accent);
    g.fillPath (warningMark (markArea.toFloat()));
    area.removeFromLeft (kPadding);
    g.setColour (colours.text);
    g.setFont (font);
    // One line only: a long text is squeezed to 90 percent of its width at most, then cut with an
    // ellipsis.
    g.drawFittedText (problem, area, juce::Justification::centredLeft, 1, 0.9f);
}

void AudioDeviceNotice::resized()
{
    settingsButton.setBounds (getLocalBounds()
                                  .removeFromRight (kButtonWidth + kPadding)
                                  .reduced (0, kButtonInset)
                                  .withTrimmedRight (kPadding));
}
} // namespace orlune::app
