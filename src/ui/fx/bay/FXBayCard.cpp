/*
 * Turns the mouse gestures on one bay card into a click or a drag start, and paints the card. A
 * press records where it began, dragging compares the pointer with that spot, and release reads
 * the flag the drag left, so one press ends in at most one of the two callbacks. Painting picks
 * the light or dark routine; each lays down body, accent bar, sheen, hover tint and border, then
 * hands its finished colours to one shared routine for text, glyph and badge. Focus state and
 * instance count are plain fields read while painting, so a change to them shows at the next
 * repaint.
 */
#include "ui/fx/bay/FXBayCard.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/OrluneFonts.h"

namespace Zuzorudiv
{
namespace
{
constexpr int kDragThreshold = 4;

// Each channel moved towards white: the distance to 255 scaled by `factor`.
juce::Colour towardsWhite (juce::Colour c, float factor)
{
    // A factor of 1 keeps the channel and 0 gives white: 55 with 0.5 becomes 255 - 200 * 0.5 =
    // 155. Factors must stay within 0 to 1, or the cast to eight bits can wrap.
    const auto channel = [factor] (juce::uint8 v)
    { return (juce::uint8)juce::roundToInt (255.0f - (255.0f - v) * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

// Each channel scaled by `factor`.
juce::Colour scaled (juce::Colour c, float factor)
{
    // Darkens for factors below 1. Above 1 a channel could wrap in the cast: 200 * 1.5 = 300 would
    // end up as 44.
    const auto channel = [factor] (juce::uint8 v) { return (juce::uint8)juce::roundToInt (v * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

juce::Colour withAlphaScaled (juce::Colour c, float factor)
{
    return c.withAlpha ((juce::uint8)juce::jmin (255, juce::roundToInt (c.getAlpha() * factor)));
}

// Replaces the alpha outright. `a` must be 0 to 255, and the cast selects JUCE's eight-bit
// overload, not the one taking 0.0 to 1.0.
juce::Colour alpha (juce::Colour c, int a)
{
    return c.withAlpha ((juce::uint8)a);
}
} // namespace

FXBayCard::FXBayCard (ModuleType moduleType, juce::String nameText, juce::String categoryText, juce::Colour accent,
                      const RackColourSet& colours, bool light)
    : type (moduleType)
    , name (std::move (nameText))
    , category (std::move (categoryText))
    , accentColour (accent)
    , rackColours (colours)
    , lightRack (light)
{
    // The card takes the clicks itself; child components would get none.
    setInterceptsMouseClicks (true, false);
}

// Measuring in the top-level component keeps the drag distance right even if the card moves under
// the pointer during a press. Without a parent the card is its own top level, so `top` is not
// null.
juce::Point<int> FXBayCard::topLevelPosition (const juce::MouseEvent& event) const
{
    auto* top = getTopLevelComponent();
    return top->getLocalPoint (this, event.position).roundToInt();
}

void FXBayCard::mouseDown (const juce::MouseEvent& event)
{
    // The flag is cleared here and not on release, because mouseUp still needs it to tell a
    // finished drag from a click.
    pressPosition = topLevelPosition (event);
    isDragging = false;
}

void FXBayCard::mouseDrag (const juce::MouseEvent& event)
{
    // The flag limits the callback to once per press. With no drag handler set, it stays false.
    if (!onDragStart || isDragging)
        return;
    // The distance is cut to a whole number: a move of (2, 3) is about 3.6, counts as 3 and starts
    // nothing, while (3, 3) is about 4.2 and starts the drag.
    if ((int)pressPosition.getDistanceFrom (topLevelPosition (event)) < kDragThreshold)
        return;
    isDragging = true;
    onDragStart (event);
}

void FXBayCard::mouseUp (const juce::MouseEvent& event)
{
    // JUCE's own drag test also suppresses the click when no drag handler is set but the pointer
    // clearly moved, even if it came back.
    if (!isDragging && onClick && !event.mouseWasDraggedSinceMouseDown())
        onClick (event);
}

void FXBayCard::paint (juce::Graphics& g)
{
    if (lightRack)
        paintLight (g);
    else
        paintDark (g);
}

void FXBayCard::paintLight (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool active = isActive(), dimmed = isDimmed();
    const int barWidth = active ? 5 : 4;

    auto top = towardsWhite (rackColours[3], active ? 0.9433963f : 0.9756098f);
    auto bottom = rackColours[0];
    if (dimmed)
    {
        // Dimming pulls both gradient ends closer together, which flattens the body.
        top = top.interpolatedWith (rackColours[0], 0.28f);
        bottom = rackColours[0].interpolatedWith (scaled (rackColours[0], 0.97087383f), 0.2f);
    }
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 6.0f);

    const auto bar = dimmed ? withAlphaScaled (accentColour, 0.62f) : accentColour;
    g.setColour (bar);
    g.fillRect (0, 0, barWidth, getHeight());

    g.setColour (alpha (juce::Colours::white, active ? 0x57 : 0x38));
    // The sheen covers the upper 45 percent, inset by 1 px: 27 px on a card 60 high. The lower
    // limits of 0 keep a tiny card from giving negative sizes.
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (bounds.getWidth() - 2.0f, 0.0f),
                            juce::jmin (juce::jmax (bounds.getHeight() - 2.0f, 0.0f), 0.45f * bounds.getHeight()),
                            5.0f);

    if (isMouseOverOrDragging())
    {
        g.setColour (alpha (accentColour, isMouseButtonDown() ? 0x29 : 0x17));
        g.fillRoundedRectangle (bounds, 6.0f);
    }

    // A stroke is centred on its outline, so insetting by half a pixel keeps a 1 px line inside
    // the card: at width 100 the outline runs from 0.5 to 99.5.
    const auto border = bounds.withSizeKeepingCentre (juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                                      juce::jmax (bounds.getHeight() - 1.0f, 0.0f));
    if (active)
    {
        g.setColour (alpha (accentColour, 0xE6));
        g.drawRoundedRectangle (border, 6.0f, 1.5f);
    }
    else
    {
        g.setColour (alpha (rackColours[1], dimmed ? 0x6B : 0x99));
        g.drawRoundedRectangle (border, 6.0f, 1.0f);
    }

    paintContent (g, barWidth, alpha (rackColours[2], dimmed ? 0xB2 : 0xEB),
                  alpha (rackColours[2], dimmed ? 0x7A : 0xD9), alpha (accentColour, dimmed ? 0x94 : 0xEB), bar,
                  rackColours[0].contrasting (0.85f));
}

void FXBayCard::paintDark (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool active = isActive(), dimmed = isDimmed();
    const int barWidth = active ? 5 : 4;
    // The dark style takes its body and text colours from the look and feel; `rackColours` is used
    // only by the light style.
    const auto base = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);

    auto top = towardsWhite (base, active ? 0.8474576f : 0.9090909f);
    auto bottom = scaled (base, active ? 0.89285713f : 0.8333333f);
    if (dimmed)
    {
        top = top.interpolatedWith (base, 0.35f);
        bottom = bottom.interpolatedWith (scaled (base, 0.8f), 0.35f);
    }
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 6.0f);

    const auto bar = dimmed ? withAlphaScaled (accentColour, 0.55f) : accentColour;
    g.setColour (bar);
    g.fillRect (0, 0, barWidth, getHeight());

    // The sheen fades to nothing at 40 percent of the height, so filling the whole card leaves the
    // lower part unchanged.
    g.setGradientFill (juce::ColourGradient::vertical (alpha (juce::Colours::white, active ? 0x21 : 0x14), 0.0f,
                                                       juce::Colours::transparentBlack, 0.4f * bounds.getHeight()));
    g.fillRoundedRectangle (bounds, 6.0f);

    if (active)
    {
        g.setColour (alpha (accentColour, 0x1A));
        g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (bounds.getWidth() - 2.0f, 0.0f),
                                juce::jmax (bounds.getHeight() - 2.0f, 0.0f), 6.0f);
    }
    if (isMouseOverOrDragging())
    {
        g.setColour (alpha (accentColour, isMouseButtonDown() ? 0x29 : 0x1A));
        g.fillRoundedRectangle (bounds, 6.0f);
    }

    if (active)
    {
        g.setColour (alpha (towardsWhite (accentColour, 0.8474576f), 0xF2));
        g.drawRoundedRectangle (bounds, 6.0f, 1.4f);
        juce::DropShadow (alpha (accentColour, 0x38), 10, {}).drawForRectangle (g, getLocalBounds());
    }
    else
    {
        g.setColour (alpha (towardsWhite (base, 0.71428573f), dimmed ? 0x8C : 0xCC));
        g.drawRoundedRectangle (bounds, 6.0f, 1.0f);
    }

    const auto text = getLookAndFeel().findColour (juce::Label::textColourId);
    auto title = towardsWhite (text, 1.0f / (active ? 1.32f : 1.2f));
    if (dimmed)
        title = alpha (title, 0xB8);
    const auto glyph = towardsWhite (accentColour, active ? 0.5882353f : 0.6666667f);
    // The caption's ink reads on the card's body (a dimmed card keeps it faint on purpose).
    auto caption = alpha (text, dimmed ? 0x7A : active ? 0xD1 : 0xB2);
    if (!dimmed)
        caption = OrluneUI::inkReaching (caption, top, OrluneUI::inkContrastFor (11.0f, false)); // the lighter end
    paintContent (g, barWidth, title, caption, dimmed ? withAlphaScaled (glyph, 0.55f) : glyph, bar,
                  juce::Colours::black);
}

void FXBayCard::paintContent (juce::Graphics& g, int barWidth, juce::Colour title, juce::Colour caption,
                              juce::Colour glyph, juce::Colour badge, juce::Colour count)
{
    const int w = getWidth(), h = getHeight();
    const bool active = isActive();
    const int textX = barWidth + 8;
    // Leaves equal margins on both sides: at width 160 with a 4 px bar, text runs from 12 to 148.
    const int textWidth = juce::jmax (w - (2 * barWidth + 16), 0);
    // The title gets at most 18 px and the caption the rest: at height 56 the caption starts at 26
    // and is 22 high. At 34 or less nothing remains for it, but its height can't go negative.
    const int titleHeight = juce::jmin (juce::jmax (h - 16, 0), 18);

    g.setColour (title);
    g.setFont (OrluneFonts::bold (14.0f));
    g.drawFittedText (name.toUpperCase(), textX, 8, textWidth, titleHeight, juce::Justification::centredLeft, 1);
    if (category.isNotEmpty())
    {
        g.setColour (caption);
        g.setFont (OrluneFonts::regular (11.0f));
        g.drawFittedText (category, textX, titleHeight + 8, textWidth, juce::jmax (h - 16, 0) - titleHeight,
                          juce::Justification::centredLeft, 1);
    }

    // The plus sign, or the back arrow of the focused type.
    const float side = (float)juce::jmin (juce::jmax (w - 20, 0), active ? 20 : 18);
    // The glyph ends 10 px from the right edge and is centred vertically: on a 160 by 56 card the
    // plus sign's square spans 132 to 150 around y = 28.
    const float right = (float)(juce::jmax (w - 20, 0) + 10);
    const float centreY = 10.0f + (float)juce::jmax (h - 20, 0) / 2.0f;
    const juce::Rectangle<float> square (right - side, centreY - side / 2.0f, side, side);
    g.setColour (glyph);
    if (!active)
    {
        const auto c = square.getCentre();
        g.fillRect (juce::Rectangle<float> (10.0f, 2.0f).withCentre (c));
        g.fillRect (juce::Rectangle<float> (2.0f, 10.0f).withCentre (c));
    }
    else
    {
        const float left = square.getX(), cy = square.getCentreY();
        juce::Path arrow;
        // Two separate strokes, shaft then head, both kept 1.8 px inside the square so the rounded
        // line ends don't leave it.
        arrow.startNewSubPath (square.getRight() - 1.8f, cy);
        arrow.lineTo (left + 7.0f, cy);
        arrow.startNewSubPath (left + 6.2f, cy - 4.4f);
        arrow.lineTo (left + 1.8f, cy);
        arrow.lineTo (left + 6.2f, cy + 4.4f);
        g.strokePath (arrow, juce::PathStrokeType (1.85f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    if (instanceCount > 0)
    {
        const juce::Rectangle<float> disc ((float)(w - 22), 4.0f, 18.0f, 18.0f);
        // The count in whichever of its ink, white and black reads best on the type's colour;
        // a mid-tone colour (green, royal blue) that neither reads on is deepened, away from the
        // count's ink, just as far as the count needs (a lone "1" is one stem, as thin as a
        // plain text's).
        const auto ink = OrluneUI::readableInk (badge.withAlpha (1.0f), {count, juce::Colours::white, juce::Colours::black});
        const float needed = OrluneUI::inkContrastFor (11.0f, false);
        // Contrast is worked out on the opaque colour, then the badge's own alpha is put back so a
        // dimmed card's disc stays faint.
        g.setColour (OrluneUI::inkReaching (badge.withAlpha (1.0f), ink, needed).withAlpha (badge.getFloatAlpha()));
        g.fillEllipse (disc);
        g.setColour (ink);
        g.setFont (OrluneFonts::bold (11.0f));
        g.drawText (juce::String (instanceCount), disc, juce::Justification::centred, false);
    }
}
} // namespace Zuzorudiv
