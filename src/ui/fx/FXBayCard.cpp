/*
 * Paints a module card and sorts each press into a click or a drag, with dragStarted carrying the
 * decision from mouseDown to mouseUp.
 */
#include "ui/fx/FXBayCard.h"

#include "ui/foundation/OrluneFonts.h"
#include "ui/fx/ModuleBayStyle.h"

namespace Zuzorudiv
{
FXBayCard::FXBayCard (ModuleType moduleType, juce::String nameText, juce::String descriptionText,
                      juce::Colour cardColour)
    : type (moduleType)
    , name (std::move (nameText))
    , description (std::move (descriptionText))
    , colour (cardColour)
{
    setInterceptsMouseClicks (true, false);
}

void FXBayCard::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat().reduced (0.5f);
    paintModulePlate (g, bounds, colour);
    // The stripe and the name below are drawn in the colour that paintModulePlate leaves set in
    // `g`.
    g.fillRect (bounds.withWidth (4.0f).reduced (0.0f, 6.0f));

    auto text = getLocalBounds().reduced (12, 8);
    g.setFont (OrluneFonts::bold (17.0f));
    g.drawFittedText (name, text.removeFromTop (text.getHeight() / 2), juce::Justification::centredLeft, 1);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.setFont (OrluneFonts::regular (13.0f));
    g.drawFittedText (description, text, juce::Justification::centredLeft, 1);
}

void FXBayCard::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void FXBayCard::mouseDrag (const juce::MouseEvent& event)
{
    // Below 6 px the press is not yet a drag; after that onDragStart runs once per press.
    if (dragStarted || event.getDistanceFromDragStart() < 6)
        return;
    // Set before the callback, so drag events arriving during it start no second drag.
    dragStarted = true;
    if (onDragStart)
        onDragStart();
}

void FXBayCard::mouseUp (const juce::MouseEvent& event)
{
    // A press that JUCE counts as dragged but that stayed under 6 px triggers neither callback.
    if (!dragStarted && !event.mouseWasDraggedSinceMouseDown() && onClick)
        onClick();
}
} // namespace Zuzorudiv
