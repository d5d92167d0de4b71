// The prompt-to-patch panel's own controls: the rail buttons, the feedback button and the
// feedback popover with its sentiments, focused tags and note.

#include "ui/intent/OrluneDevIntentPanel.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/intent/VelmiraColours.h"
#include "ui/intent/VelmiraFonts.h"
#include "ui/intent/VelmiraGlyphs.h"

namespace orlune::intent
{
namespace
{
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;
using OrluneUI::withScaledAlpha;

// A component counts as enabled when it and every parent are.
float enabledScale (const juce::Component& component)
{
    // The factor multiplies the alphas of both painted buttons, so an edge drawn at 0.72 falls to
    // about 0.24 on a disabled one.
    return component.isEnabled() ? 1.0f : 0.34f;
}

// A disabled button's label is dimmed less than its face: it must still be seen.
float labelScale (const juce::Component& component)
{
    // Applies to the rail button's text. A glyph-only button takes enabledScale instead, so its
    // lone glyph fades further, to 0.34.
    return component.isEnabled() ? 1.0f : 0.55f;
}

// Mitred joints keep a sharp corner sharp, and butt ends stop exactly at the path's end points
// instead of running past them.
void strokeMitred (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// The label is what the chip shows and the id is what onSubmit receives, so a label can be
// reworded without changing the submitted data. Both must point at text that lives as long as the
// program, as the literals below do.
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
// The position is the link: entry i belongs to sentimentButtons[i] and kFeedbackTags[i], so the
// three must stay in the same order. The string itself is kept in selectedSentiment and handed to
// onSubmit.
const char* const kSentiments[] = {"positive", "mixed", "negative"};

// The "on" pair shows while a button's toggle state is set, so onColour marks a chosen sentiment
// or tag. The unselected look is the same for every button of the popover.
void setPopoverButtonColours (juce::TextButton& button, juce::uint32 onColour)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xeb06080b));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xaddbebf5));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdbebf5));
}

} // namespace

OrluneDevIntentPanel::RailButton::RailButton (const juce::String& buttonText)
    : juce::Button (buttonText)
{
    setButtonText (buttonText);
    // Keeps the button itself from becoming the keyboard focus when it is clicked.
    setWantsKeyboardFocus (false);
}

// Paints from back to front: shadow, face, edges, the lit underline, and last the glyph and label.
// Each layer covers part of the one before, so the order matters.
void OrluneDevIntentPanel::RailButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    // The body is one pixel smaller than the component and starts at 0.5. A 60 pixel wide button
    // therefore gets a 59 pixel body, from 0.5 to 59.5, and its outline stays inside the bounds.
    const float rw = juce::jmax (w - 1.0f, 0.0f);
    const float rh = juce::jmax (h - 1.0f, 0.0f);
    if (rw <= 0.0f || rh <= 0.0f)
        return;

    const auto c = VelmiraColours::from (materialsFor (*this));
    // Tones 1 to 3 have fixed accents. Other values fall back to the theme's secondary text
    // colour, which gives a neutral button.
    const auto accent = tone == 1   ? juce::Colour (0xff14c7e6)
                        : tone == 2 ? juce::Colour (0xffff6b14)
                        : tone == 3 ? juce::Colour (0xffff2e1a)
                                    : c.textSecondary;
    const float s = enabledScale (*this);
    // The radius follows the height until it reaches 6. With rh at 20 it is 4.8, and from rh 25
    // upwards it stays at 6.
    const float corner = juce::jmin (0.24f * rh, 6.0f);

    g.setColour (withScaledAlpha (c.shadow, 0.58f * s));
    // Lies 1.1 pixels lower than the face drawn next, so it shows mainly along the bottom edge.
    g.fillRoundedRectangle (0.5f, 1.6f, rw, rh, corner);

    auto top = c.controlFace;
    // The selection tint goes in first, so the press or hover tint below is mixed over it and a
    // selected button still reacts to the mouse.
    if (selected)
        top = top.interpolatedWith (accent, 0.075f);
    // JUCE reports a pressed button as highlighted too, so the press has to be tested first or its
    // darkening would never show.
    if (down)
        top = top.interpolatedWith (juce::Colours::black, 0.22f);
    else if (highlighted)
        top = top.interpolatedWith (c.hoverTint, 0.18f);
    g.setGradientFill ({withScaledAlpha (top, s), 0.5f, 0.5f, withScaledAlpha (c.displayBottom, s), 0.5f, rh + 0.5f, false});
    g.fillRoundedRectangle (0.5f, 0.5f, rw, rh, corner);

    const bool lit = selected || highlighted;
    g.setColour (withScaledAlpha (c.edgeStrong, (lit ? 1.0f : 0.72f) * s));
    g.drawRoundedRectangle (0.95f, 0.95f, juce::jmax (rw - 0.9f, 0.0f), juce::jmax (rh - 0.9f, 0.0f), corner, 0.9f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.78f * s));
    g.drawLine (5.5f, 1.5f, rw - 4.5f, 1.5f, 0.65f);

    if (lit)
    {
        // Selection outranks hover when both apply. The wide bar is a faint halo at 0.16 of the
        // strength, about 0.12 for a selected button, and the thin bar over it carries the full
        // strength.
        const float strength = selected ? 0.74f : 0.48f;
        g.setColour (withAlphaAmount (accent, 0.16f * strength * s));
        g.fillRoundedRectangle (5.5f, rh - 2.9f, rw - 10.0f, 2.5f, 1.2f);
        g.setColour (withAlphaAmount (accent, strength * s));
        g.fillRoundedRectangle (6.5f, rh - 1.1f, rw - 12.0f, 0.9f, 0.45f);
    }

    const auto primary = withScaledAlpha (c.textPrimary, labelScale (*this));
    const auto secondary = withScaledAlpha (c.textSecondary, labelScale (*this));
    // An unlit glyph is moved 48% of the way to the secondary text colour, so it keeps a hint of
    // its tone until the button is hovered or selected.
    auto glyphColour = lit ? accent : accent.interpolatedWith (c.textSecondary, 0.48f);
    glyphColour = withScaledAlpha (glyphColour, s);

    // This layout ignores tone and showsGlyph and returns before the text is drawn. The glyph
    // keeps 6 pixels to the body on each side: a 29 pixel square button has a 28 pixel body and a
    // 16 pixel glyph.
    if (glyphOnly)
    {
        drawRoleGlyph (g, {6.5f, 6.5f, juce::jmax (rw - 12.0f, 0.0f), juce::jmax (rh - 12.0f, 0.0f)}, role,
                       withScaledAlpha (c.textPrimary, s));
        return;
    }
    // Glyph above label. A button without a role falls through to the plain text layout even when
    // showsGlyph is set.
    if (showsGlyph && role != Role::None)
    {
        const float glyph = juce::jlimit (8.0f, 11.5f, 0.34f * rh);
        drawRoleGlyph (g, {rw / 2.0f + 0.5f - glyph / 2.0f, 3.0f, glyph, glyph}, role, glyphColour);
        g.setColour (lit ? primary : withScaledAlpha (secondary, 0.94f));
        g.setFont (velmiraFont (getHeight() < 29 ? 9.0f : 9.5f, true));
        const int labelTop = juce::roundToInt (glyph + 3.5f);
        // The label gets the height left below the glyph, but at least 8 pixels. At a height of 30
        // the glyph is about 9.9, the label starts at 13 and spare is 30 - 13 - 1 = 16.
        const int spare = getHeight() - juce::roundToInt (3.0f + glyph) - 1;
        g.drawFittedText (getButtonText(), {2, labelTop, getWidth() - 4, spare >= 9 ? spare : 8},
                          juce::Justification::centred, 2, 0.7f);
        return;
    }
    g.setColour (lit ? primary : secondary);
    // rh is one less than the height, so the smaller font holds up to a height of 23.
    g.setFont (velmiraFont (rh <= 22.0f ? 9.5f : 10.0f, true));
    g.drawFittedText (getButtonText(), {3, 1, juce::jmax (getWidth() - 6, 0), juce::jmax (getHeight() - 2, 0)},
                      juce::Justification::centred, 1, 0.78f);
}

void OrluneDevIntentPanel::RailButton::drawRoleGlyph (juce::Graphics& g, juce::Rectangle<float> area, Role role,
                                                      juce::Colour colour)
{
    // The role travels as its numeric value, so renumbering the Role enum would change which glyph
    // is asked for.
    drawVelmiraRoleGlyph (g, area, (int) role, colour, {0.85f, 1.25f, 1.4f, 4.7f});
}

OrluneDevIntentPanel::FeedbackIconButton::FeedbackIconButton()
    : juce::Button ("Velmira feedback")
{
    setWantsKeyboardFocus (false);
    // paintButton draws an icon and no text, so the tooltip is where the user reads what the
    // button does.
    setTooltip ("Share feedback about this Velmira sound");
}

// Uses the same layers as the rail button but a fixed corner radius of 5, then draws an outlined
// speech bubble with a tail.
void OrluneDevIntentPanel::FeedbackIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const float rw = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const float rh = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    if (rw <= 0.0f || rh <= 0.0f)
        return;
    const auto c = VelmiraColours::from (materialsFor (*this));
    const bool enabled = isEnabled();
    const float s = enabledScale (*this);

    g.setColour (withScaledAlpha (c.shadow, 0.55f * s));
    g.fillRoundedRectangle (0.5f, 1.5f, rw, rh, 5.0f);
    g.setGradientFill ({withScaledAlpha (c.controlFace, s), 0.5f, 0.5f, withScaledAlpha (c.displayBottom, s), 0.5f,
                        rh + 0.5f, false});
    g.fillRoundedRectangle (0.5f, 0.5f, rw, rh, 5.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, (highlighted ? 1.0f : 0.72f) * s));
    g.drawRoundedRectangle (0.95f, 0.95f, juce::jmax (rw - 0.9f, 0.0f), juce::jmax (rh - 0.9f, 0.0f), 5.0f, 0.85f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.72f * s));
    g.drawLine (4.5f, 1.5f, rw - 3.5f, 1.5f, 0.6f);

    // Only the alpha changes between states. The disabled alpha is already in the table, so
    // enabledScale is not applied again, and pressed is tested before hover because both can be
    // true.
    g.setColour (juce::Colour (!enabled ? 0x3814c7e6u : down ? 0xf214c7e6u : highlighted ? 0xe014c7e6u : 0x9e14c7e6u));
    // The inner jmax stops a very low button from giving a negative height. At 26 pixels high rh
    // is 25 and the bubble is 25 - 11 - 2 = 12 high.
    const float bh = juce::jmax (juce::jmax (rh - 11.0f, 0.0f) - 2.0f, 0.0f);
    const float bw = juce::jmax (rw - 12.0f, 0.0f);
    g.drawRoundedRectangle (6.5f, 6.0f, bw, bh, 2.6f, 1.1f);
    juce::Path tail;
    // The tail is left open because the bubble's bottom edge closes it. With bh at 12 it leaves
    // that edge at y 18, reaches its tip at 20.5 and returns to 18.
    tail.startNewSubPath (11.0f, 6.0f + bh);
    tail.lineTo (9.5f, 8.5f + bh);
    tail.lineTo (14.5f, 6.0f + bh);
    strokeMitred (g, tail, 1.1f);

    if (highlighted)
    {
        g.setColour (withAlphaAmount (juce::Colour (0xff14c7e6), 0.42f * s));
        g.fillRoundedRectangle (5.5f, rh - 1.1f, rw - 10.0f, 0.9f, 0.45f);
    }
}

OrluneDevIntentPanel::FeedbackPopover::FeedbackPopover()
{
    const char* const sentimentTexts[] = {"Love it", "Mixed", "Not quite"};
    for (int i = 0; i < 3; ++i)
    {
        auto& button = sentimentButtons[(size_t) i];
        button.setButtonText (sentimentTexts[i]);
        // chooseSentiment sets all three toggle states itself, so the buttons act as one choice.
        // Toggling on click would let a second click switch the chosen one off.
        button.setClickingTogglesState (false);
        // The index is captured by value, since the loop variable is gone by the time the button
        // is clicked.
        button.onClick = [this, i] { chooseSentiment (i); };
        setPopoverButtonColours (button, 0x6b14c7e6);
        addAndMakeVisible (button);
    }
    for (auto& chip : tagChips)
    {
        // Chips toggle on their own, so several tags can be chosen together.
        chip.setClickingTogglesState (true);
        setPopoverButtonColours (chip, 0x6bff6b14);
        addAndMakeVisible (chip);
    }

    noteEditor.setMultiLine (false, false);
    noteEditor.setReturnKeyStartsNewLine (false);
    // Limits the note to 2048 characters as it is entered. The true flag hands the new filter to
    // the editor, which deletes it.
    noteEditor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (2048, {}), true);
    noteEditor.setTextToShowWhenEmpty ("Anything else? (optional)", juce::Colour (0xa67a919e));
    noteEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xd1030405));
    noteEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    noteEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    noteEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xe6dbebf5));
    addAndMakeVisible (noteEditor);

    // Stays disabled until chooseSentiment enables it, so a click on Send comes with a sentiment
    // already chosen.
    sendButton.setEnabled (false);
    sendButton.onClick = [this]
    {
        juce::StringArray tags;
        // Chips past visibleChipCount are skipped. The ids are sent in chip order, and the list
        // may be empty because tags are optional.
        for (int i = 0; i < visibleChipCount; ++i)
            if (tagChips[(size_t) i].getToggleState())
                tags.add (chipTagIds[(size_t) i]);
        // Submitting neither clears nor closes the popover. That is left to the owner, through
        // reset and its own handling of the callback.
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

    // No sentiment is chosen yet, so this hides the chips made visible above. It runs last because
    // it also lays out every child.
    rebuildChips();
}

// Returns the popover to its first state. It does not call onLayoutChanged, so an owner that sizes
// the popover to its content has to lay it out again itself.
void OrluneDevIntentPanel::FeedbackPopover::reset()
{
    // Must be cleared before rebuildChips, which reads it to decide whether chips are shown.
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
    // No match leaves tags null, which means no chips. That is the case before the first choice
    // and after reset.
    for (int i = 0; i < 3; ++i)
        if (selectedSentiment == kSentiments[i])
            tags = &kFeedbackTags[i];

    visibleChipCount = tags != nullptr ? (int) tags->size() : 0;
    // Runs over the hidden chips too and clears every toggle and id, so a tag picked under one
    // sentiment is never sent with another. Choosing the same sentiment again also drops its
    // picked tags.
    for (int i = 0; i < (int) tagChips.size(); ++i)
    {
        auto& chip = tagChips[(size_t) i];
        const bool shown = i < visibleChipCount;
        chip.setVisible (shown);
        chip.setToggleState (false, juce::dontSendNotification);
        chip.setButtonText (shown ? (*tags)[(size_t) i].label : "");
        chipTagIds[(size_t) i] = shown ? (*tags)[(size_t) i].id : "";
    }
    // The popover's own size has not changed here, so JUCE would not call resized by itself and
    // newly shown chips would keep their old places.
    resized();
    repaint();
}

void OrluneDevIntentPanel::FeedbackPopover::chooseSentiment (int index)
{
    // Read before selectedSentiment is overwritten, because the end of the method needs to know
    // whether this is the first choice.
    const bool hadSentiment = selectedSentiment.isNotEmpty();
    index = juce::jlimit (0, 2, index);
    selectedSentiment = kSentiments[index];
    for (int i = 0; i < 3; ++i)
        sentimentButtons[(size_t) i].setToggleState (i == index, juce::dontSendNotification);
    rebuildChips();
    sendButton.setEnabled (true);
    // The first choice replaces the hint with chip rows and needs more height. Each sentiment has
    // four tags, so switching between them leaves the layout as it is.
    if (!hadSentiment && onLayoutChanged)
        onLayoutChanged();
}

void OrluneDevIntentPanel::FeedbackPopover::paint (juce::Graphics& g)
{
    const float rw = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const float rh = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const auto c = VelmiraColours::from (materialsFor (*this));

    // The alpha of 0xfa, about 98%, lets a trace of what lies behind the popover through.
    g.setGradientFill ({withAlphaByte (c.shellElevated, 0xfa), 0.5f, 0.5f, withAlphaByte (c.displayBottom, 0xfa), 0.5f,
                        rh + 0.5f, false});
    g.fillRoundedRectangle (0.5f, 0.5f, rw, rh, 7.0f);
    g.setColour (withScaledAlpha (c.edgeStrong, 0.9f));
    g.drawRoundedRectangle (0.5f, 0.5f, rw, rh, 7.0f, 1.0f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.7f));
    g.drawLine (7.5f, 1.5f, rw - 6.5f, 1.5f, 0.6f);

    g.setColour (juce::Colour (0xe0dbebf5));
    g.setFont (velmiraFont (11.0f, true));
    g.drawText ("How was this sound?", juce::Rectangle<float> (12.0f, 7.0f, (float) getWidth() - 24.0f, 16.0f),
                juce::Justification::centredLeft, false);
    if (selectedSentiment.isEmpty())
    {
        g.setColour (juce::Colour (0xd67a919e));
        g.setFont (velmiraFont (9.5f, false));
        g.drawText ("Choose a sentiment to reveal focused tags.",
                    juce::Rectangle<float> (12.0f, 50.0f, (float) getWidth() - 24.0f, 13.0f),
                    juce::Justification::centredLeft, false);
    }
}

// Hands out the height from top to bottom: 21 for the title, 24 for the sentiments, then the
// chips, then the bottom row. Each step takes at most what is left, so lower rows shrink first.
// With margins of 7, the full layout needs a height of 142 with four chips and 92 without any.
void OrluneDevIntentPanel::FeedbackPopover::resized()
{
    const int b = juce::jmax (getHeight() - 14, 0);
    const int c = juce::jmin (b, 21);
    const int rowY = c + 7;
    const int rowH = juce::jmin (b - c, 24);
    const int f = juce::jmax (getWidth() - 20, 0);
    // Three equal columns with two gaps of 5. A popover 270 wide gives f = 250 and columns of 80.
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
        // At most three chips share a row, with gaps of 4 between them. With f at 250 that is (250
        // - 12 + 4) / 3 = 80.
        const int chipW = (f - 4 * columns + 4) / columns;
        const int gap = juce::jmin (rest, 6);
        y = c + rowH + gap + 7;
        rest -= gap;
        const int chipArea = juce::jmin (rest, 46);
        // Four chips need two rows, so the 46 pixels become two rows of 21 with a gap of 4. The
        // fourth chip, i = 3, lands in the first column of the second row.
        const int chipH = n < 4 ? chipArea : (chipArea - 4) / 2;
        for (int i = 0; i < n; ++i)
            tagChips[(size_t) i].setBounds (10 + (i % 3) * (chipW + 4), y + (i / 3) * (chipH + 4), chipW, chipH);
        rest -= chipArea;
        const int after = juce::jmin (rest, 6);
        rest -= after;
        y += chipArea + after;
    }

    // The bottom row is filled from the right: close, a gap of 4, send, a gap of 6, and the note
    // takes the rest. With f at 250, close starts at 206, send at 148, and the note is 132 wide.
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
