#pragma once

#include "core/ZuzorudivModuleType.h"
#include "ui/fx/shared/RackColours.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Zuzorudiv
{
// A card of the rack's module bay: one module type with its name, category caption and
// accent, a plus sign and a badge counting the rack's modules of the type. A click asks for
// the module; a press moved 4 px or more starts dragging it into the chain. In the rack's
// focus mode the card of the focused type shows a back arrow (it returns to the overview)
// and the others are dimmed. Painted in the rack's light or dark style. Message thread.
class FXBayCard : public juce::Component, public juce::SettableTooltipClient
{
public:
    FXBayCard (ModuleType moduleType, juce::String nameText, juce::String categoryText, juce::Colour accent,
               const RackColourSet& colours, bool light);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // The card of the focused type in focus mode, and the others then.
    bool isActive() const noexcept { return rackFocused && isFocusedType; }
    bool isDimmed() const noexcept { return rackFocused && !isFocusedType; }

    std::function<void (const juce::MouseEvent&)> onClick;     // press and release without a drag
    std::function<void (const juce::MouseEvent&)> onDragStart; // moved 4 px or more while pressed

    const ModuleType type;
    const juce::String name;     // the type's stored name
    const juce::String category; // may be empty
    const juce::Colour accentColour;
    RackColourSet rackColours; // the rack's, copied when it is themed
    bool lightRack = false;
    juce::Point<int> pressPosition; // in the top-level component's coordinates
    bool isDragging = false;
    int instanceCount = 0;
    bool rackFocused = false;
    bool isFocusedType = false;

private:
    juce::Point<int> topLevelPosition (const juce::MouseEvent&) const;
    void paintLight (juce::Graphics&);
    void paintDark (juce::Graphics&);
    // The texts, glyph and badge both styles share, in the colours given.
    void paintContent (juce::Graphics&, int barWidth, juce::Colour title, juce::Colour caption, juce::Colour glyph,
                       juce::Colour badge, juce::Colour count);
};
} // namespace Zuzorudiv
