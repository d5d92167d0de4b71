#pragma once

#include "ui/filter/FilterDisplay.h"
#include "ui/foundation/PanelBase.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// One filter's panel on the synth page. For now the stand-in of the panel: it keeps the
// parameter ids it is built with, shows its six captions in two rows across its top, one per
// parameter, and its filter's curve display below them; the knobs and selector come with the
// panel's own work. The owner's labels switch shows or hides the captions. Message thread only.
class FilterPanel : public PanelBase
{
public:
    static constexpr int kParameterCount = 6;
    // Type, cutoff, resonance, envelope amount, drive, character.
    using ParameterIds = std::array<juce::String, kParameterCount>;

    FilterPanel (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor& editor,
                 juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                 ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, ParameterIds ids);

    // The filter display asks for the advanced filter view (a double click).
    std::function<void()> onOpenAdvancedFilter;

    void resized() override;

    // The six captions, in parameter order.
    std::array<juce::Label*, kParameterCount> captionLabels() noexcept;

    const ParameterIds parameterIds;
    juce::Label typeLabel, cutoffLabel, resonanceLabel, envAmountLabel, driveLabel, characterLabel;
    // Filter 1's display when the type id is "FILTER1_TYPE", else filter 2's.
    FilterDisplay filterDisplay;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterPanel)
};
