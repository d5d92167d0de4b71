#pragma once

#include "ui/editor/PlaceholderThemeTarget.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// One oscillator's warp and mutation editor on the synth page. For now the stand-in of the
// editor: it keeps the parameters it is bound to and the theme it is given, and lays out the
// two things its page places help by: the core hexagon (radius 0.45 of the smaller of the
// width and the height above the 89 px footer, corners left and right, centred 24 px below
// the top) and the ZOZ-flux toggle in the bottom-right corner, 32 px above the footer. The
// faces, controls and animation come with the editor's own work. Message thread only.
class PrismCoreComponent : public orlune::ui::PlaceholderThemeTarget
{
public:
    // oscillatorNumber 1 or 2.
    PrismCoreComponent (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                        int oscillatorNumber);

    void setWarpParameters (const juce::String& warpAmountId, const juce::String& warpModeId);
    void setMutateParameters (const juce::String& amountId, const juce::String& modeId,
                              const juce::String& smfDensityId, const juce::String& smfDecayId,
                              const juce::String& smfGainId);

    void resized() override;

    // The core hexagon's bounds in the component's own coordinates, empty before the first
    // layout.
    juce::Rectangle<float> getCoreHexagonBounds() const noexcept { return coreHexagon.getBounds(); }

    const int oscillatorNumber;
    juce::String warpAmountId, warpModeId;
    juce::String mutateAmountId, mutateModeId, mutateSmfDensityId, mutateSmfDecayId, mutateSmfGainId;
    juce::ToggleButton zozFluxToggle{"ZOZ"}; // component id "PrismCore.ZOZFluxToggle"

private:
    juce::Path coreHexagon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrismCoreComponent)
};
