#pragma once

#include "core/ZuzorudivModuleType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zuzorudiv
{
// A card of the rack's module bay: one module type with its name, description and colour.
// A click asks for the module; a drag starts dragging the type into the chain. For now it
// draws its name and description on a plain plate. Message thread.
class FXBayCard : public juce::Component, public juce::SettableTooltipClient
{
public:
    FXBayCard (ModuleType moduleType, juce::String nameText, juce::String descriptionText, juce::Colour cardColour);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onClick;
    std::function<void()> onDragStart;

    const ModuleType type;
    const juce::String name, description;
    const juce::Colour colour;

private:
    bool dragStarted = false;
};
} // namespace Zuzorudiv
