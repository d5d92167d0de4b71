#pragma once

#include "ui/foundation/PanelBase.h"
#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// One envelope (amplitude, filter, modulation 1 or 2) with its classic stages and its
// multi-segment shape. It names its thirteen parameters in the order delay, attack, hold,
// decay, sustain, release, curve, mode switch, MSEG play mode, MSEG loop enable, MSEG rate
// sync, MSEG time scale, MSEG release time, and reports every edit of its shape through
// onMsegChanged. For now it keeps its title, index, parameter ids and the theme it was given,
// recording each re-theming under its component name in the placeholder call log; its
// controls and shape editor come with the envelope panel. Message thread.
class AdvancedEnvelopePanel : public PanelBase
{
public:
    static constexpr int kParameterCount = 13;
    using ParameterIds = std::array<juce::String, kParameterCount>;

    AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                           juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                           ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, juce::String titleText,
                           int index, int mode, ParameterIds ids)
        : PanelBase (parameters, sliders, comboBoxes, buttons)
        , title (std::move (titleText))
        , envelopeIndex (index)
        , displayMode (mode)
        , parameterIds (std::move (ids))
    {
    }

    // Re-themes the envelope.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    // Called with the envelope index and the shape's JSON text after each edit of the shape.
    std::function<void (int envelopeIndex, const juce::String& shapeJson)> onMsegChanged;

    const juce::String title;
    const int envelopeIndex;
    const int displayMode;
    const ParameterIds parameterIds;
    juce::String themeKey; // of the last theme applied
};
