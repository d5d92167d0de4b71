/*
 * Paints the handle and, on a press, hands its id to a drag-and-drop container among its
 * ancestors.
 */
#include "ui/panels/ModSourceComponent.h"

void ModSourceComponent::setModSourceId (int id)
{
    modSourceId = id;
    setName ("ModSourceComponent id=" + juce::String (id));
}

void ModSourceComponent::paint (juce::Graphics& g)
{
    auto& look = getLookAndFeel();
    // The look-and-feel is asked first whether it defines the colour; if not, black is used.
    const auto colour = look.isColourSpecified (juce::Slider::thumbColourId)
                            ? look.findColour (juce::Slider::thumbColourId)
                            : juce::Colours::black;
    g.setColour (colour.withAlpha ((juce::uint8)0xcc));

    const auto w = (float)getWidth(), h = (float)getHeight();
    g.drawEllipse (2.0f, 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (h - 4.0f, 0.0f), 2.0f);
    // The dot's inset comes from the width on both axes.
    const auto inset = 0.3f * w;
    // A 20 by 20 handle gets an inset of 6 and so a dot 8 across.
    g.fillEllipse (inset, inset, juce::jmax (w - 2.0f * inset, 0.0f), juce::jmax (h - 2.0f * inset, 0.0f));
}

void ModSourceComponent::mouseDown (const juce::MouseEvent&)
{
    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        if (auto* container = dynamic_cast<juce::DragAndDropContainer*> (ancestor))
        {
            // The empty image makes JUCE use a snapshot of this component as the drag picture.
            container->startDragging (juce::var (modSourceId), this, juce::ScaledImage (juce::Image(), 1.0), false,
                                      nullptr, nullptr);
            // Stops at the nearest container, so an outer one never starts a second drag.
            return;
        }
    }
}
