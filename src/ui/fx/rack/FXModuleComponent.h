#pragma once

#include "core/ZuzorudivModuleType.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;
class ModularFXEngine;

namespace Zuzorudiv
{
class ZuzorudivPanel;

// One card of the FX rack: the module panel of its module's type filling the card, and the
// parameter attachments that panel keeps here. It turns the panel's F, X and B buttons into
// rack requests (B also tells the rack engine first) and a press on the panel's grip that
// moves 5 pixels into the start of a reorder drag. It draws nothing itself. Message thread.
class FXModuleComponent : public juce::Component
{
public:
    // `engine` may be null (then B only reports); a type without a panel leaves the card empty.
    FXModuleComponent (ZuzorudivPanel& rackPanel, MirewhelpAudioProcessorEditor& editor,
                       MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                       ModularFXEngine* engine, int lane, ModuleType type);
    ~FXModuleComponent() override;

    void resized() override;
    void paint (juce::Graphics&) override {}
    void paintOverChildren (juce::Graphics&) override {}
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void (FXModuleComponent*)> onFocusRequested;
    std::function<void (FXModuleComponent*)> onRemoveRequested;
    std::function<void (FXModuleComponent*)> onDragStarted;
    // After B was clicked and the engine was told.
    std::function<void (FXModuleComponent*)> onBypassChanged;

    ZuzorudivPanel& rackPanel;
    juce::String moduleId; // the engine's id, set by the rack right after construction
    const ModuleType moduleType;
    const int lane; // 0..7, -1 when the engine gave none
    // Declared before the attachment lists, so the attachments go first.
    std::unique_ptr<ZuzorudivFXModuleBase> modulePanel;
    PanelBase::SliderAttachments sliderAttachments;
    PanelBase::ComboBoxAttachments comboBoxAttachments;
    PanelBase::ButtonAttachments buttonAttachments;

private:
    bool inHandleZone (juce::Point<int> position) const;
    void endDragTracking();

    ModularFXEngine* engine;
    bool dragArmed = false;
    juce::Point<int> dragStart;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FXModuleComponent)
};
} // namespace Zuzorudiv
