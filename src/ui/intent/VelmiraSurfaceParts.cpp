/*
 * Gives the prompt-to-patch surfaces one look for their details text and one rule for header
 * dragging, without keeping state.
 */
#include "ui/intent/VelmiraSurfaceParts.h"

#include "ui/foundation/text/OrluneFonts.h"

namespace orlune::intent
{
void styleDetailsView (juce::TextEditor& view, juce::Colour background, juce::Colour text)
{
    view.setMultiLine (true, true);
    view.setReadOnly (true);
    view.setScrollbarsShown (true);
    view.setCaretVisible (false);
    view.setColour (juce::TextEditor::backgroundColourId, background);
    view.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    view.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // Colour and font apply to text inserted from here on, so style the view before filling it.
    view.setColour (juce::TextEditor::textColourId, text);
    view.setFont (OrluneFonts::regular (11.0f));
}

juce::Rectangle<int> draggedSurfaceBounds (juce::Rectangle<int> boundsAtPress, juce::Point<float> screenAtPress,
                                           const juce::MouseEvent& drag,
                                           const std::function<juce::Rectangle<int> (juce::Rectangle<int>)>& constrain)
{
    // Screen coordinates stay steady while the component moves under the pointer. Measuring from
    // the press keeps rounding from adding up over the drag.
    const auto moved = drag.getScreenPosition().toFloat() - screenAtPress;
    const auto bounds = boundsAtPress.translated (juce::roundToInt (moved.x), juce::roundToInt (moved.y));
    return constrain ? constrain (bounds) : bounds;
}
} // namespace orlune::intent
