/*
 * Handles the mouse on a source orb and paints it in a standard or a compact style. A press on the
 * centre arms a drag of the source id, a press on the ring around it opens a value gesture, and a
 * popup or Ctrl click asks for the context menu. Values from the mouse go through
 * setValueFromGesture to the hook onMacroChanged, while showParameterValue only updates the
 * display. A SoundEdit stays open around the begin and end hooks of a value gesture.
 */
#include "ui/modulation/SourceOrb.h"

#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/text/OrluneFonts.h"

namespace
{
// The ink of labels and captions on a light plate, where whitesmoke would not read.
constexpr juce::uint32 kDarkTextArgb = 0xff1b1f27;

// Whitesmoke at `alpha`, or the dark ink when that reads better on `plate` (light themes).
juce::Colour orbTextInk (juce::Colour plate, float alpha)
{
    const auto light = juce::Colours::whitesmoke.withAlpha (alpha);
    const auto dark = juce::Colour (kDarkTextArgb).withAlpha (alpha);
    const auto opaque = plate.withAlpha (1.0f);
    // Both inks are laid over the plate before measuring, as their alpha lowers the contrast; on a
    // tie whitesmoke wins.
    return OrluneUI::contrastRatio (opaque.overlaidWith (dark), opaque)
                   > OrluneUI::contrastRatio (opaque.overlaidWith (light), opaque)
               ? dark
               : light;
}

// Right and bottom edges are excluded, so an empty square holds no point. The whole bounding
// square counts, corners included, not just the drawn disc.
bool squareHolds (juce::Rectangle<float> square, juce::Point<float> p) noexcept
{
    return p.x >= square.getX() && p.y >= square.getY() && p.x < square.getRight() && p.y < square.getBottom();
}

juce::Font orbFont (float height)
{
    return juce::Font (OrluneFonts::typefaceName, height, juce::Font::bold);
}
} // namespace

SourceOrb::SourceOrb (juce::AudioProcessorValueTreeState& parameters, int id, juce::Colour sourceColour,
                      juce::String name, SourceDetailRequest::Kind kind, int index, DetailHandler handler)
    : valueTreeState (parameters)
    , sourceId (id)
    , colour (sourceColour)
    , label (std::move (name))
    , detailKind (kind)
    , detailIndex (index)
    , onDetailRequest (std::move (handler))
{
    setSize (32, 32);
    setRepaintsOnMouseActivity (true);
}

SourceOrb::~SourceOrb()
{
    // A subclass's part is gone by now: only the edit is closed.
    valueGestureActive = false;
    valueEdit.reset();
}

// The circle is the largest centred square less 3 px on each side, the centre that circle less 22
// % on each side. For 44 x 44: s = 38, circle at (3, 3), m = 8.36 and a centre 21.28 wide. Below 6
// px both are empty.
SourceOrb::Geometry SourceOrb::getGeometry() const noexcept
{
    const auto w = (float)getWidth(), h = (float)getHeight();
    const auto d = juce::jmin (w, h);
    const auto s = juce::jmax (0.0f, d - 6.0f);
    const juce::Rectangle<float> circle (w * 0.5f - d * 0.5f + 3.0f, h * 0.5f - d * 0.5f + 3.0f, s, s);
    const auto m = 0.22f * s;
    const auto c = juce::jmax (0.0f, s - 2.0f * m);
    return {circle, {circle.getX() + m, circle.getY() + m, c, c}};
}

bool SourceOrb::isInCircle (juce::Point<float> position) const noexcept
{
    return squareHolds (getGeometry().circle, position);
}

bool SourceOrb::isInCentre (juce::Point<float> position) const noexcept
{
    return squareHolds (getGeometry().centre, position);
}

void SourceOrb::setCompactStyle (bool compact)
{
    if (compactStyle == compact)
        return;
    compactStyle = compact;
    repaint();
}

void SourceOrb::setCompactCaption (const juce::String& caption)
{
    compactCaption = caption;
    repaint();
}

void SourceOrb::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SourceOrb::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void SourceOrb::mouseDown (const juce::MouseEvent& e)
{
    mouseDownPosition = e.position;
    gestureStartValue = value;
    // Closes a gesture still open from before, so that the begin and end hooks stay paired.
    endValueGesture();
    dragArmed = false;

    // JUCE on Linux counts only the right button as a popup click; Ctrl-click is one too.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        showContextMenu();
        return;
    }
    if (!e.mods.isLeftButtonDown())
        return;

    const bool inCentre = isInCentre (e.position);
    if (macroEnabled && isInCircle (e.position) && !inCentre)
    {
        valueGestureActive = true;
        // Opened before the begin hook and closed after the end hook, so that the edit spans
        // whatever the subclass writes in between.
        valueEdit.emplace (valueTreeState, label + " Value");
        onMacroGestureBegin();
        return;
    }
    dragArmed = inCentre;
}

void SourceOrb::mouseDrag (const juce::MouseEvent& e)
{
    if (dragArmed)
    {
        if (e.getDistanceFromDragStart() <= 3)
            return;
        // Cleared first: one press starts at most one drag, and without a DragAndDropContainer
        // above the orb the press does nothing more.
        dragArmed = false;
        if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this))
            container->startDragging (juce::var (sourceId), this, juce::ScaledImage(), false);
        return;
    }
    // Measured from the press, not from the last event, so a pointer that overshoots and comes
    // back finds the same values again. From 0.4, moving up by a quarter of dragPixelsPerRange
    // gives 0.65.
    if (macroEnabled && valueGestureActive)
        setValueFromGesture (gestureStartValue + (mouseDownPosition.y - e.position.y) / dragPixelsPerRange);
}

void SourceOrb::mouseUp (const juce::MouseEvent&)
{
    endValueGesture();
    dragArmed = false;
}

// Calls no hook when no gesture is open. The end hook runs while valueGestureActive is still true,
// so a parameter echo during it can't move the shown value.
void SourceOrb::endValueGesture()
{
    if (valueGestureActive)
        onMacroGestureEnd();
    valueGestureActive = false;
    valueEdit.reset();
}

void SourceOrb::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!e.mods.isLeftButtonDown())
        return;
    if (onDetailRequest && detailKind != SourceDetailRequest::None && detailIndex >= 0)
        onDetailRequest ({detailKind, detailIndex});
}

void SourceOrb::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (!macroEnabled || !isInCircle (e.position))
        return;
    const auto newValue = value + wheel.deltaY * wheelStep;
    // Each wheel event is a whole gesture: the local edit outlives both hooks and closes on
    // return. The centre counts here too, unlike for a ring drag.
    const orlune::ui::SoundEdit notch (valueTreeState, label + " Value");
    onMacroGestureBegin();
    setValueFromGesture (newValue);
    onMacroGestureEnd();
}

void SourceOrb::setValueFromGesture (float newValue)
{
    newValue = juce::jlimit (0.0f, 1.0f, newValue);
    onMacroChanged (newValue);
    value = newValue;
    repaint();
}

void SourceOrb::showParameterValue (float newValue)
{
    newValue = juce::jlimit (0.0f, 1.0f, newValue);
    // During a drag the hand wins, and reports from the parameter are dropped. No hook is called
    // here, so showing a value doesn't write it back.
    if (valueGestureActive || newValue == value)
        return;
    value = newValue;
    repaint();
}

void SourceOrb::showContextMenu()
{
    juce::PopupMenu menu;
    buildContextMenu (menu);
    // getNumItems leaves separators out.
    if (menu.getNumItems() == 0)
        return;
    // The orb can be deleted while the menu is open, for example when its array is refilled, hence
    // the SafePointer; result 0 means dismissed without a choice.
    orlune::ui::showMenu (std::move (menu), *this,
                          [orb = juce::Component::SafePointer<SourceOrb> (this)] (int result)
                          {
                              if (result != 0 && orb != nullptr)
                                  orb->handleContextMenuResult (result);
                          });
}

juce::Colour SourceOrb::getBaseColour() const
{
    // A compact orb may sit under a parent with another look, as in SourceBar, so it searches
    // upwards for the nearest ancestor drawn with a CustomLookAndFeel and falls back to its own
    // look if there is none.
    if (compactStyle)
        for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&parent->getLookAndFeel()))
                return themed->findColour (juce::ResizableWindow::backgroundColourId);
    return getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
}

void SourceOrb::paint (juce::Graphics& g)
{
    const auto geometry = getGeometry();
    const auto base = getBaseColour();
    if (compactStyle)
        paintCompact (g, geometry, base);
    else
        paintStandard (g, geometry, base);
}

void SourceOrb::strokeValueArc (juce::Graphics& g, const Geometry& geometry, float thickness, juce::Colour ink) const
{
    const auto circle = geometry.circle;
    const auto radius = circle.getWidth() * 0.5f;
    // JUCE measures arc angles clockwise from 12 o'clock, so the arc starts at 9 o'clock: 0.25
    // ends at the top, 0.5 at 3 o'clock, and 1 closes the circle.
    const auto start = -juce::MathConstants<float>::halfPi;
    juce::Path arc;
    arc.addCentredArc (circle.getCentreX(), circle.getCentreY(), radius, radius, 0.0f, start,
                       start + juce::MathConstants<float>::twoPi * value, true);
    g.setColour (ink);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void SourceOrb::paintStandard (juce::Graphics& g, const Geometry& geometry, juce::Colour base)
{
    const auto circle = geometry.circle;
    const auto s = circle.getWidth();

    // Painted back to front; the 2 px halo fits the 3 px margin left by getGeometry.
    const auto halo = base.darker (0.8f);
    g.setColour (halo);
    g.fillEllipse (circle.expanded (2.0f));

    g.setColour (macroEnabled ? colour.withAlpha (0.25f) : base.brighter (0.15f).withAlpha (0.45f));
    g.fillEllipse (circle);

    if (macroEnabled)
    {
        strokeValueArc (g, geometry, 0.12f * s, colour.withAlpha (hovered ? 0.95f : 0.8f));
    }
    else
    {
        g.setColour (base.brighter (0.15f).withAlpha (0.8f));
        g.drawEllipse (circle, 1.0f);
    }

    g.setColour (base.brighter (0.05f));
    g.fillEllipse (geometry.centre);

    // reduced keeps the size at 0 or more.
    paintPreview (g, geometry.centre.reduced (2.0f));

    g.setFont (orbFont (9.0f));
    g.setColour (orbTextInk (halo, 0.9f));
    g.drawFittedText (label, 1, getHeight() - 12, juce::jmax (0, getWidth() - 2), 11, juce::Justification::centred, 1);
}

// The caption takes the place of the preview: paintPreview isn't called in this style.
void SourceOrb::paintCompact (juce::Graphics& g, const Geometry& geometry, juce::Colour base)
{
    const auto circle = geometry.circle;
    const auto centre = geometry.centre;
    const auto s = circle.getWidth();

    g.setColour (base.darker (0.88f));
    g.fillEllipse (circle.expanded (hovered ? 2.5f : 1.5f));

    g.setColour (colour.withAlpha (hovered ? 0.34f : 0.22f));
    g.fillEllipse (circle);

    // At s = 38 the ring is 5.32 px thick; moving it in by half of that puts its outer edge on the
    // circle.
    const auto t = juce::jmax (2.0f, 0.14f * s);
    g.setColour (colour.withAlpha (macroEnabled ? 0.42f : 0.78f));
    g.drawEllipse (circle.reduced (t * 0.5f), t);

    if (macroEnabled)
        strokeValueArc (g, geometry, t, colour.withAlpha (hovered ? 1.0f : 0.9f));

    const auto disc = base.brighter (hovered ? 0.095f : 0.055f);
    g.setColour (disc);
    g.fillEllipse (centre);

    const auto c = centre.getWidth();
    g.setColour (colour.withAlpha (hovered ? 0.46f : 0.25f));
    g.drawEllipse (centre.getX() + 0.5f, centre.getY() + 0.5f, juce::jmax (0.0f, c - 1.0f), juce::jmax (0.0f, c - 1.0f),
                   1.0f);

    const auto caption = compactCaption.isEmpty() ? label : compactCaption;
    const auto length = caption.length();
    g.setFont (orbFont (length <= 1 ? 10.0f : 9.0f));
    g.setColour (orbTextInk (disc, hovered ? 1.0f : 0.9f));
    g.drawFittedText (caption, centre.reduced (1.0f).toNearestInt(), juce::Justification::centred, 1);
}
