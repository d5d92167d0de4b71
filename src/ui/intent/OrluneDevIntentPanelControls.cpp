// The prompt-to-patch panel's own controls: the rail buttons, the feedback button and the
// feedback popover with its sentiments, focused tags and note.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "ui/foundation/OrluneFonts.h"

namespace orlune::intent
{
namespace
{
// A plain face in the look's button colours, dimmed while disabled, outlined when chosen.
void paintPlainFace (juce::Graphics& g, juce::Button& button, bool chosen, bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    const float alpha = button.isEnabled() ? 1.0f : 0.34f;
    auto face = button.findColour (juce::TextButton::buttonColourId);
    if (down)
        face = face.darker (0.22f);
    else if (highlighted)
        face = face.brighter (0.12f);
    g.setColour (face.withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (button.findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (alpha * (chosen ? 0.9f : 0.3f)));
    g.drawRoundedRectangle (area, 4.0f, chosen ? 1.5f : 1.0f);
}

struct FeedbackTag
{
    const char* label;
    const char* id;
};

// The focused tags of "positive", "mixed" and "negative", in chip order.
const std::array<FeedbackTag, 4> kFeedbackTags[] = {
    {{{"Nailed it", "nailed_it"}, {"Great tone", "great_tone"}, {"Useful as-is", "useful_as_is"}, {"Other", "other"}}},
    {{{"Great start", "great_start"},
      {"Needs more movement", "needs_more_movement"},
      {"More variety", "more_variety"},
      {"Other", "other"}}},
    {{{"Missed request", "missed_request"}, {"Too static", "too_static"}, {"Wrong sound", "wrong_sound"}, {"Other", "other"}}},
};
const char* const kSentiments[] = {"positive", "mixed", "negative"};

void setPopoverButtonColours (juce::TextButton& button, juce::uint32 onColour)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xeb06080b));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xaddbebf5));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdbebf5));
}

const juce::Colour kPopoverFace (0xff1a1c22);
const juce::Colour kPopoverText (0xf0dbebf5);
} // namespace

OrluneDevIntentPanel::RailButton::RailButton (const juce::String& text)
    : juce::Button (text)
{
    setButtonText (text);
    setWantsKeyboardFocus (false);
}

void OrluneDevIntentPanel::RailButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (getWidth() <= 1 || getHeight() <= 1)
        return;
    paintPlainFace (g, *this, selected, highlighted, down);

    // A button that will carry a glyph has a small label, on up to two lines.
    static const auto labelFont = OrluneFonts::bold (10.0f);
    static const auto textFont = OrluneFonts::bold (12.0f);
    const bool stacked = showsGlyph && role != None;
    g.setFont (stacked ? labelFont : textFont);
    g.setColour (findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.34f));
    g.drawFittedText (getButtonText(), getLocalBounds().reduced (3, 1), juce::Justification::centred, stacked ? 2 : 1,
                      0.7f);
}

OrluneDevIntentPanel::FeedbackIconButton::FeedbackIconButton()
    : juce::Button ("Velmira feedback")
{
    setWantsKeyboardFocus (false);
    setTooltip ("Share feedback about this Velmira sound");
}

void OrluneDevIntentPanel::FeedbackIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    if (getWidth() <= 1 || getHeight() <= 1)
        return;
    paintPlainFace (g, *this, false, highlighted, down);

    // A speech bubble.
    const auto bubble = getLocalBounds().toFloat().reduced (6.0f, 5.0f).withTrimmedBottom (3.0f);
    if (bubble.isEmpty())
        return;
    g.setColour (findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (isEnabled() ? 0.9f : 0.3f));
    g.drawRoundedRectangle (bubble, 2.5f, 1.1f);
}

OrluneDevIntentPanel::FeedbackPopover::FeedbackPopover()
{
    const char* const sentimentTexts[] = {"Love it", "Mixed", "Not quite"};
    for (int i = 0; i < 3; ++i)
    {
        auto& button = sentimentButtons[(size_t) i];
        button.setButtonText (sentimentTexts[i]);
        button.setClickingTogglesState (false);
        button.onClick = [this, i] { chooseSentiment (i); };
        setPopoverButtonColours (button, 0x6b14c7e6);
        addAndMakeVisible (button);
    }
    for (auto& chip : tagChips)
    {
        chip.setClickingTogglesState (true);
        setPopoverButtonColours (chip, 0x6bff6b14);
        addAndMakeVisible (chip);
    }

    noteEditor.setMultiLine (false, false);
    noteEditor.setReturnKeyStartsNewLine (false);
    noteEditor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (2048, {}), true);
    noteEditor.setTextToShowWhenEmpty ("Anything else? (optional)", juce::Colour (0xa67a919e));
    noteEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xd1030405));
    noteEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    noteEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    noteEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xe6dbebf5));
    addAndMakeVisible (noteEditor);

    sendButton.setEnabled (false);
    sendButton.onClick = [this]
    {
        juce::StringArray tags;
        for (int i = 0; i < visibleChipCount; ++i)
            if (tagChips[(size_t) i].getToggleState())
                tags.add (chipTagIds[(size_t) i]);
        if (onSubmit)
            onSubmit (selectedSentiment, tags, noteEditor.getText());
    };
    setPopoverButtonColours (sendButton, 0x6b14c7e6);
    addAndMakeVisible (sendButton);

    closeButton.onClick = [this]
    {
        if (onDismiss)
            onDismiss();
    };
    setPopoverButtonColours (closeButton, 0x6bff6b14);
    addAndMakeVisible (closeButton);

    rebuildChips();
}

void OrluneDevIntentPanel::FeedbackPopover::reset()
{
    selectedSentiment.clear();
    noteEditor.clear();
    sendButton.setEnabled (false);
    for (auto& button : sentimentButtons)
        button.setToggleState (false, juce::dontSendNotification);
    for (auto& chip : tagChips)
        chip.setToggleState (false, juce::dontSendNotification);
    rebuildChips();
}

void OrluneDevIntentPanel::FeedbackPopover::rebuildChips()
{
    const std::array<FeedbackTag, 4>* tags = nullptr;
    for (int i = 0; i < 3; ++i)
        if (selectedSentiment == kSentiments[i])
            tags = &kFeedbackTags[i];

    visibleChipCount = tags != nullptr ? (int) tags->size() : 0;
    for (int i = 0; i < (int) tagChips.size(); ++i)
    {
        auto& chip = tagChips[(size_t) i];
        const bool shown = i < visibleChipCount;
        chip.setVisible (shown);
        chip.setToggleState (false, juce::dontSendNotification);
        chip.setButtonText (shown ? (*tags)[(size_t) i].label : "");
        chipTagIds[(size_t) i] = shown ? (*tags)[(size_t) i].id : "";
    }
    resized();
    repaint();
}

void OrluneDevIntentPanel::FeedbackPopover::chooseSentiment (int index)
{
    const bool hadSentiment = selectedSentiment.isNotEmpty();
    index = juce::jlimit (0, 2, index);
    selectedSentiment = kSentiments[index];
    for (int i = 0; i < 3; ++i)
        sentimentButtons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);
    rebuildChips();
    sendButton.setEnabled (true);
    if (!hadSentiment && onLayoutChanged)
        onLayoutChanged();
}

void OrluneDevIntentPanel::FeedbackPopover::paint (juce::Graphics& g)
{
    g.setColour (kPopoverFace);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);
    g.setColour (kPopoverText);
    g.drawText ("Feedback", getLocalBounds().reduced (10), juce::Justification::topLeft);
}

void OrluneDevIntentPanel::FeedbackPopover::resized()
{
    const int b = juce::jmax (getHeight() - 14, 0);
    const int c = juce::jmin (b, 21);
    const int rowY = c + 7;
    const int rowH = juce::jmin (b - c, 24);
    const int f = juce::jmax (getWidth() - 20, 0);
    const int column = (f - 10) / 3;

    const int s0 = juce::jmin (f, column);
    sentimentButtons[0].setBounds (10, rowY, s0, rowH);
    const int g1 = juce::jmin (f - s0, 5);
    int t = f - s0 - g1;
    const int s1 = juce::jmin (t, column);
    sentimentButtons[1].setBounds (s0 + g1 + 10, rowY, s1, rowH);
    t -= s1;
    const int g2 = juce::jmin (t, 5);
    sentimentButtons[2].setBounds (s0 + g1 + s1 + g2 + 10, rowY, juce::jmin (t - g2, column), rowH);

    int rest = b - c - rowH;
    int y = 0;
    const int n = visibleChipCount;
    if (n == 0)
    {
        const int gap = juce::jmin (rest, 8);
        y = c + rowH + gap + 7;
        rest -= gap;
    }
    else
    {
        const int columns = juce::jmin (n, 3);
        const int chipW = (f - 4 * columns + 4) / columns;
        const int gap = juce::jmin (rest, 6);
        y = c + rowH + gap + 7;
        rest -= gap;
        const int chipArea = juce::jmin (rest, 46);
        const int chipH = n < 4 ? chipArea : (chipArea - 4) / 2;
        for (int i = 0; i < n; ++i)
            tagChips[(size_t) i].setBounds (10 + (i % 3) * (chipW + 4), y + (i / 3) * (chipH + 4), chipW, chipH);
        rest -= chipArea;
        const int after = juce::jmin (rest, 6);
        rest -= after;
        y += chipArea + after;
    }

    const int bottomH = juce::jmin (rest, 25);
    const int closeW = juce::jmin (f, 54);
    int left = f - closeW;
    closeButton.setBounds (left + 10, y, closeW, bottomH);
    left -= juce::jmin (left, 4);
    const int sendW = juce::jmin (left, 54);
    left -= sendW;
    sendButton.setBounds (left + 10, y, sendW, bottomH);
    noteEditor.setBounds (10, y, left - juce::jmin (left, 6), bottomH);
}
} // namespace orlune::intent
