#pragma once

#include "ui/foundation/PanelBase.h"
#include "ui/foundation/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MirewhelpAudioProcessor;
class MirewhelpAudioProcessorEditor;

// One envelope (amplitude, filter, modulation 1 or 2) with its classic stages and its
// multi-segment shape, or, built paged, two envelopes it pages between. Each envelope names
// its thirteen parameters in the order delay, attack, hold, decay, sustain, release, curve,
// mode switch, MSEG play mode, MSEG loop enable, MSEG rate sync, MSEG time scale, MSEG release
// time, and every edit of a shape is reported through onMsegChanged. The full look (0) is the
// envelope page's, the compact look (1) the synth page's, whose 20 px header asks for the
// envelope page on a double click. For now it keeps its titles, indices, parameter ids and
// the theme it was given, recording each re-theming under its component name in the
// placeholder call log, and lays out its two mode buttons; its knobs and shape editor come
// with the envelope panel. Message thread.
class AdvancedEnvelopePanel : public PanelBase
{
public:
    static constexpr int kParameterCount = 13;
    using ParameterIds = std::array<juce::String, kParameterCount>;

    // The thirteen ids of the envelope whose parameters carry `prefix` ("AMP", "FILTER",
    // "MOD1", "MOD2"): the amplitude envelope's attack, decay, sustain and release have bare
    // ids, and every envelope shares the one MSEG time scale.
    static ParameterIds parameterIdsFor (const juce::String& prefix);

    enum DisplayMode
    {
        Full = 0,
        Compact = 1,
    };

    AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                           juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                           ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const juce::String& title,
                           int envIndex, DisplayMode mode, ParameterIds ids);
    // Pages between envelope A and envelope B.
    AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                           juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                           ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, const juce::String& firstTitle,
                           const juce::String& secondTitle, int firstEnvIndex, int secondEnvIndex, DisplayMode mode,
                           ParameterIds firstIds, ParameterIds secondIds);

    // Re-themes the envelope.
    void applyThemeDescriptor (const ThemeDescriptor& descriptor);

    void resized() override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

    // Asks the owner for the full envelope page.
    std::function<void()> onOpenFullEditor;
    // Called with the envelope index and the shape's JSON text after each edit of a shape.
    std::function<void (int envelopeIndex, const juce::String& shapeJson)> onMsegChanged;

    const DisplayMode displayMode;
    const bool isPaired;
    const juce::String titleA, titleB;   // titleB empty for a single envelope
    const int envIndexA, envIndexB;      // envIndexB equals envIndexA for a single envelope
    const ParameterIds paramsA, paramsB; // paramsB a copy of paramsA for a single envelope
    juce::ToggleButton dahdsrModeButton, msegModeButton;
    juce::String themeKey; // of the last theme applied

private:
    void addModeButtons();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedEnvelopePanel)
};
