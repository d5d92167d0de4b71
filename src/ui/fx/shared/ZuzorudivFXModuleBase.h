#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class MirewhelpAudioProcessorEditor;
struct ThemeDescriptor;

namespace Zuzorudiv
{
// The frame every FX module panel shares: a header row with the module's title, a drag
// handle (the grip the rack card reorders by) and the buttons B (bypass), F (focus) and X
// (remove) at its right end, over a body painted in the active theme's light or dark style.
// The buttons only report through the callbacks the card installs. It maps the module's
// global parameter IDs to its lane's and gives derived panels hooks for their compact and
// expanded (focused) layouts. Message thread.
class ZuzorudivFXModuleBase : public juce::Component
{
public:
    // The header as laid out for the panel's current size.
    struct HeaderGeometry
    {
        int titleWidth = 0;
        int remainingWidth = 0; // right of the title, inside the margins
        int rowHeight = 0;
        int gripHeight = 0;
        juce::Rectangle<int> handleZone; // empty when the header has no room for a grip
    };

    ZuzorudivFXModuleBase (MirewhelpAudioProcessorEditor& editor, const juce::String& title,
                           const juce::String& moduleTypeName, int lane);
    ~ZuzorudivFXModuleBase() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Switches between the compact and the expanded (focused) layout; nothing when the view
    // is already `expanded`. The expanded view has no remove button and no grip.
    virtual void setExpandedView (bool expanded);
    // Hooks for derived panels; the base does nothing.
    virtual void applyThemeDescriptor (const ThemeDescriptor& descriptor);
    virtual void layoutKnobs();
    virtual void layoutControls();

    // The materials of the editor's look, or those of the first theme when the editor has
    // no themed look.
    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;
    // The lane parameter a control of this panel binds to: `parameterId` is a global FX
    // parameter ID of the module's type. Unchanged without a lane, for a type without lane
    // parameters or an ID the type does not list; empty for an empty ID.
    juce::String getResolvedParamID (const juce::String& parameterId) const;
    // Lights the grip while the pointer is over it; repaints only around the handle.
    void setDragHandleHighlighted (bool highlighted);
    HeaderGeometry getHeaderGeometry() const;

    // The light body of a derived panel's section: a tinted shell with an inner plate and an
    // accent strip along its bottom; `emphasised` draws the same. Nothing for an empty area.
    void paintLightModuleBodyShell (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour tint,
                                    bool emphasised);

    std::function<void (ZuzorudivFXModuleBase*)> onRemoveClicked;
    std::function<void (ZuzorudivFXModuleBase*)> onFocusClicked;
    std::function<void (bool)> onBypassToggled;

    MirewhelpAudioProcessorEditor& editor;
    juce::Label titleLabel;
    const juce::String moduleTypeName; // as the lane parameter scheme names the type
    const int lane;                    // 0..7; any other value: no lane
    juce::TextButton focusButton{"F"}, bypassButton{"B"}, removeButton{"X"};
    bool expandedView = false;
    bool dragHandleHighlighted = false;

private:
    void applyHeaderColours (const OrluneUI::ThemeMaterials& materials);
    void paintDragHandle (juce::Graphics& g, const OrluneUI::ThemeMaterials& materials, juce::Rectangle<int> zone);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZuzorudivFXModuleBase)
};
} // namespace Zuzorudiv
