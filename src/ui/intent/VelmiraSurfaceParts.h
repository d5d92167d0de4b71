#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Parts both prompt-to-patch surfaces build alike. Message thread.
namespace orlune::intent
{
// The technical-details view: read-only, word-wrapped text in the regular face at 11 on
// `background`, with scroll bars, no caret and no outline.
void styleDetailsView (juce::TextEditor& view, juce::Colour background, juce::Colour text);

// Where a surface dragged by its header lies: its bounds at the press moved by as far as the
// pointer has gone on screen since, then through `constrain` where one is set.
juce::Rectangle<int> draggedSurfaceBounds (juce::Rectangle<int> boundsAtPress, juce::Point<float> screenAtPress,
                                           const juce::MouseEvent& drag,
                                           const std::function<juce::Rectangle<int> (juce::Rectangle<int>)>& constrain);
} // namespace orlune::intent
