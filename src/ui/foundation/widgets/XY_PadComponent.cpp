/*
 * Turns presses and drags into a position of 0..1 on each axis and draws the pad, its corner blend
 * and a short flash around a child puck. Pointer events pass through followPointer to moveTo,
 * which stores x and y, recolours the puck, lays it out again and then tells the owner;
 * setPadPosition takes the same path without the callback. `dragging` and `movedDuringDrag` carry
 * a gesture from press to release and decide the cursor and whether onDragFinished runs. The flash
 * is separate: a command press sets flashAmount to 1 and the timer fades it. The styled background
 * is kept as an image under a key, so a puck repaint need not draw it afresh.
 */
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/foundation/pixels/RendererPixels.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/pixels/LayerImages.h"

namespace
{
constexpr int flashIntervalMs = 16;
constexpr float flashStep = 0.08f;
constexpr float movedThreshold = 0.0001f; // a smaller change is no move
const juce::Colour plainFlashOutline{0xFFFF8C00u};

// The pad's smaller side; below 2 px the pad neither takes positions nor moves its puck.
int smallerSide (const juce::Component& c)
{
    return juce::jmin (c.getWidth(), c.getHeight());
}

// The styled puck's colour: darker and more saturated.
juce::Colour deepened (juce::Colour c)
{
    return c.darker (0.44f).withMultipliedSaturation (1.55f);
}

void drawOutline (juce::Graphics& g, juce::Rectangle<int> bounds, int thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRect (bounds, thickness);
}
} // namespace

XY_PadComponent::XY_PadComponent()
{
    addAndMakeVisible (puck);
    // Neither the puck nor its children take the mouse, so a press on the puck reaches the pad and
    // its cursor logic.
    puck.setInterceptsMouseClicks (false, false);
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

XY_PadComponent::~XY_PadComponent()
{
    // Stops the fade before the members that timerCallback uses are destroyed.
    stopTimer();
}

void XY_PadComponent::setPadPosition (float newX, float newY)
{
    x = juce::jlimit (0.0f, 1.0f, newX);
    y = juce::jlimit (0.0f, 1.0f, newY);
    updateVisuals();
    resized();
}

void XY_PadComponent::setCornerColours (juce::Colour tl, juce::Colour tr, juce::Colour bl, juce::Colour br)
{
    topLeft = tl;
    topRight = tr;
    bottomLeft = bl;
    bottomRight = br;
    updateVisuals();
}

void XY_PadComponent::setPadStyle (const PadStyle& newStyle)
{
    // Compared before the assignment, as afterwards the two would always be equal.
    const bool changed = !(newStyle == style);
    style = newStyle;
    // An opaque component must cover its whole area. The styled gradient does so only if both of
    // its colours are opaque; paintStyled also reads this flag to choose its way of drawing.
    setOpaque (style.styled && style.backgroundStart.isOpaque() && style.backgroundEnd.isOpaque());
    updateVisuals();
    if (changed)
        repaint();
}

void XY_PadComponent::updateVisuals()
{
    // Mixes along the top and bottom edges by x, then between those two results by y. At x = 0.5,
    // y = 0 the result is halfway between the top corners and the bottom ones have no part in it.
    const auto blend =
        topLeft.interpolatedWith (topRight, x).interpolatedWith (bottomLeft.interpolatedWith (bottomRight, x), y);
    const auto complement = blend.withRotatedHue (0.5f);

    const auto setPuckColours = [this] (juce::Colour primary, juce::Colour secondary)
    {
        // Custom colours on the puck win over the blend. Equal colours return early, so a call
        // that changes nothing causes no repaint here.
        if (puck.customColours || (puck.primaryColour == primary && puck.secondaryColour == secondary))
            return;
        puck.primaryColour = primary;
        puck.secondaryColour = secondary;
        puck.repaint();
    };

    if (!style.styled)
    {
        setPuckColours (blend, complement);
        // Clears the themed appearance once on leaving the styled look; with the flag down, later
        // moves in the plain look skip this and its repaint.
        if (puck.hasThemeDefault)
        {
            puck.themeDefault = {juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                 juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                 juce::Colours::transparentBlack, juce::Colours::transparentBlack};
            puck.hasThemeDefault = false;
            puck.repaint();
        }
        return;
    }

    const auto darkBlend = deepened (blend);
    const auto darkComplement = deepened (complement);
    setPuckColours (darkBlend.withAlpha ((juce::uint8)0xF5), darkComplement.withAlpha ((juce::uint8)0xCC));

    MandalaVisualizer::ThemeDefaultAppearance appearance;
    appearance.primaryLine = darkBlend.withAlpha ((juce::uint8)0xFA);
    appearance.secondaryLine = darkComplement.withAlpha ((juce::uint8)0xD6);
    appearance.hexEdge = appearance.centreDot = appearance.centreCore = juce::Colours::transparentBlack;
    // Both glow colours lose their own alpha here: 0x4C (76) moves 35 % of the way to 0x38 (56),
    // giving about 69.
    appearance.glow = style.puckGlow.withAlpha ((juce::uint8)0x4C)
                          .interpolatedWith (style.puckGlowMix.withAlpha ((juce::uint8)0x38), 0.35f);
    appearance.lineAlpha = style.puckFactorA * 1.32f;
    appearance.lineWidth = 1.56f;
    appearance.glowAlpha = style.puckFactorB * 0.44f;
    appearance.fillAlpha = 0.58f;
    appearance.intensity = 1.0f;
    puck.setThemeDefaultAppearance (appearance);
}

void XY_PadComponent::updateCursorState (juce::ModifierKeys modifiers)
{
    // A running drag wins over the command gesture, so pressing Ctrl halfway through a drag keeps
    // the cursor hidden.
    const auto wanted = dragging                       ? juce::MouseCursor::NoCursor
                        : isCommandGesture (modifiers) ? juce::MouseCursor::CopyingCursor
                                                       : juce::MouseCursor::NormalCursor;
    if (getMouseCursor() != juce::MouseCursor (wanted))
        setMouseCursor (wanted);
}

bool XY_PadComponent::isCommandGesture (const juce::ModifierKeys& modifiers)
{
    return modifiers.isCommandDown() || modifiers.isMiddleButtonDown();
}

// The inverse of the layout in resized: taking off a quarter of the smaller side centres the puck
// on the pointer. On a 200 x 100 pad the puck is 50 wide, so a pointer at 100 gives (100 - 25) /
// (200 - 50) = 0.5 and the puck spans 75 to 125. The caller must ensure a smaller side of at least
// 2, which keeps both divisors at 1 or more. Pointers nearer an edge than the quarter clamp to 0
// or 1.
void XY_PadComponent::moveTo (juce::Point<int> pointer)
{
    const int w = getWidth(), h = getHeight();
    const int side = smallerSide (*this) / 2, quarter = smallerSide (*this) / 4;
    const float oldX = x, oldY = y;
    x = juce::jlimit (0.0f, 1.0f, (float)(pointer.x - quarter) / (float)(w - side));
    y = juce::jlimit (0.0f, 1.0f, (float)(pointer.y - quarter) / (float)(h - side));
    updateVisuals();
    resized();
    // Runs even when clamping left the position as it was.
    if (onPositionChanged)
        onPositionChanged();
    // Measured per step and never cleared during the drag, so a drag that ends where it began
    // still counts as a move.
    if (std::abs (x - oldX) > movedThreshold || std::abs (y - oldY) > movedThreshold)
        movedDuringDrag = true;
}

void XY_PadComponent::mouseDown (const juce::MouseEvent& e)
{
    if (isCommandGesture (e.mods))
    {
        // Without a handler the press does nothing, not even flash. It leaves `dragging` false, so
        // its release reports no finished drag.
        if (onCommandClick)
        {
            onCommandClick();
            flashAmount = 1.0f;
            startTimer (flashIntervalMs);
            repaint();
        }
        return;
    }

    dragging = true;
    // Cleared before followPointer, because the press itself may move the position; a click that
    // makes the puck jump then ends with onDragFinished.
    movedDuringDrag = false;
    followPointer (e);
}

void XY_PadComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (isCommandGesture (e.mods))
        return; // Ctrl held freezes the position until it is let go

    // Reached when the press was a command gesture and Ctrl has been let go since: the drag begins
    // here instead of in mouseDown.
    if (!dragging)
    {
        dragging = true;
        movedDuringDrag = false;
    }
    followPointer (e);
}

void XY_PadComponent::followPointer (const juce::MouseEvent& e)
{
    updateCursorState (e.mods);
    if (smallerSide (*this) >= 2)
        moveTo (e.getPosition());
}

void XY_PadComponent::mouseUp (const juce::MouseEvent& e)
{
    // Taken before the flags are cleared, so the cursor and the callback already see the drag as
    // over.
    const bool finishedMove = dragging && movedDuringDrag;
    dragging = false;
    movedDuringDrag = false;
    updateCursorState (e.mods);
    if (finishedMove && onDragFinished)
        onDragFinished();
}

void XY_PadComponent::mouseMove (const juce::MouseEvent& e)
{
    updateCursorState (e.mods);
}

void XY_PadComponent::mouseEnter (const juce::MouseEvent& e)
{
    updateCursorState (e.mods);
}

void XY_PadComponent::mouseExit (const juce::MouseEvent&)
{
    if (getMouseCursor() != juce::MouseCursor (juce::MouseCursor::NormalCursor))
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void XY_PadComponent::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // Lets the cursor follow Ctrl while the pointer rests.
    updateCursorState (modifiers);
}

void XY_PadComponent::resized()
{
    const int m = smallerSide (*this);
    // Too small for a puck: its last bounds stay. Position changes call this method too, not just
    // size changes.
    if (m < 2)
        return;
    const int side = m / 2;
    puck.setBounds ((int)((float)(getWidth() - side) * x), (int)((float)(getHeight() - side) * y), side, side);
}

void XY_PadComponent::timerCallback()
{
    // From 1 in steps of 0.08 the flash lasts 13 ticks: 12 leave 0.04 and the 13th goes below
    // zero, which is set to 0 and stops the timer.
    flashAmount -= flashStep;
    if (flashAmount <= 0.0f)
    {
        flashAmount = 0.0f;
        stopTimer();
    }
    repaint();
}

void XY_PadComponent::paint (juce::Graphics& g)
{
    if (style.styled)
        paintStyled (g);
    else
        paintPlain (g);
}

void XY_PadComponent::paintPlain (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId).brighter (0.05f));
    drawOutline (g, getLocalBounds(), 1, OrluneUI::blackWithAlpha (0xB2));

    g.setColour (OrluneUI::whiteWithAlpha (0x26));
    if (w > 0)
        g.fillRect (0, h / 2, w, 1);
    if (h > 0)
        g.fillRect (w / 2, 0, 1, h);

    if (flashAmount > 0.001f)
    {
        g.fillAll (juce::Colours::white.withAlpha (0.5f * flashAmount));
        drawOutline (g, getLocalBounds(), 3, plainFlashOutline.withAlpha (flashAmount));
    }
}

void XY_PadComponent::paintStyled (juce::Graphics& g)
{
    // The puck repaints its square on every step of its turn: the background under it is a
    // copy, only the flash is drawn.
    OrluneUI::LayerKey key;
    // The key must hold everything paintStyledBackground reads. A colour used there but absent
    // here would leave an old background on screen after a style change. The flash is drawn on top
    // and stays out.
    key.add (getLocalBounds().toFloat()).add (style.backgroundStart).add (style.backgroundEnd);
    key.add (style.topHighlight).add (style.outline).add (style.insetOutline).add (style.crosshair);
    const auto target = isOpaque() ? orlune::ui::pixelTargetOf (g) : std::nullopt;
    // Copying replaces pixels, so it needs an opaque pad and a target in the same ARGB format as
    // backgroundPixels; other cases go through backgroundCache.
    if (target && target->image.getFormat() == juce::Image::ARGB)
    {
        // Opaque and one to one: the rows under the puck are copied rather than blended.
        if (backgroundPixels.getWidth() != getWidth() || backgroundPixels.getHeight() != getHeight() ||
            !(key == backgroundPixelsKey))
        {
            backgroundPixels = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), true, orlune::ui::layerImageType());
            juce::Graphics layer (backgroundPixels);
            paintStyledBackground (layer);
            backgroundPixelsKey = key;
        }
        orlune::ui::copyInPlace (*target, backgroundPixels, getLocalBounds());
    }
    else
        backgroundCache.draw (g, key, getLocalBounds().toFloat(),
                              [this] (juce::Graphics& layer) { paintStyledBackground (layer); }, isOpaque());

    // Painted before the child puck, so the flash lies beneath it.
    if (flashAmount > 0.001f)
    {
        g.fillAll (style.flash.withAlpha (0.1f * flashAmount));
        drawOutline (g, getLocalBounds(), 3, style.flash.withAlpha (0.72f * flashAmount));
    }
}

void XY_PadComponent::paintStyledBackground (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setGradientFill (
        juce::ColourGradient (style.backgroundStart, 0.0f, 0.0f, style.backgroundEnd, (float)w, (float)h, false));
    g.fillAll();

    if (w > 0)
    {
        // Row 1, as the outline takes row 0; the inset outline then goes over this row as well.
        g.setColour (OrluneUI::withScaledAlpha (style.topHighlight, 0.86f));
        g.fillRect (0, 1, w, 1);
    }
    drawOutline (g, getLocalBounds(), 1, OrluneUI::withScaledAlpha (style.outline, 0.84f));
    drawOutline (g, {1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2)}, 1,
                 OrluneUI::withAlphaByte (style.insetOutline, 0x0D));

    g.setColour (style.crosshair);
    // Keeps 4 px free at both ends: a width of 200 gives a line of 192. At 8 px or less nothing
    // would be left to draw.
    if (w > 8)
        g.fillRect (4, h / 2, w - 8, 1);
    if (h > 8)
        g.fillRect (w / 2, 4, 1, h - 8);
}
