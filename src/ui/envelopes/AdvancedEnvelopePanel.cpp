#include "ui/envelopes/AdvancedEnvelopePanel.h"

#include "ui/editor/PlaceholderCallLog.h"

AdvancedEnvelopePanel::AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                              ButtonAttachments& buttons, const juce::String& title, int envIndex,
                                              DisplayMode mode, ParameterIds ids)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , displayMode (mode)
    , isPaired (false)
    , titleA (title)
    , envIndexA (envIndex)
    , envIndexB (envIndex)
    , paramsA (ids)
    , paramsB (std::move (ids))
{
    addModeButtons();
}

AdvancedEnvelopePanel::AdvancedEnvelopePanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                                              juce::AudioProcessorValueTreeState& parameters,
                                              SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                              ButtonAttachments& buttons, const juce::String& firstTitle,
                                              const juce::String& secondTitle, int firstEnvIndex, int secondEnvIndex,
                                              DisplayMode mode, ParameterIds firstIds, ParameterIds secondIds)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , displayMode (mode)
    , isPaired (true)
    , titleA (firstTitle)
    , titleB (secondTitle)
    , envIndexA (firstEnvIndex)
    , envIndexB (secondEnvIndex)
    , paramsA (std::move (firstIds))
    , paramsB (std::move (secondIds))
{
    addModeButtons();
}

AdvancedEnvelopePanel::ParameterIds AdvancedEnvelopePanel::parameterIdsFor (const juce::String& prefix)
{
    const bool amplitude = prefix == "AMP";
    const auto id = [&prefix] (const char* name) { return prefix + "_" + name; };
    const auto stage = [&] (const char* name) { return amplitude ? juce::String (name) : id (name); };
    return {id ("DELAY"),
            stage ("ATTACK"),
            id ("HOLD"),
            stage ("DECAY"),
            stage ("SUSTAIN"),
            stage ("RELEASE"),
            id ("CURVE"),
            id ("MODE_SWITCH"),
            id ("MSEG_PLAY_MODE"),
            id ("MSEG_LOOP_ENABLE"),
            id ("MSEG_RATE_SYNC"),
            "MSEG_TIME_SCALE",
            id ("MSEG_RELEASE_TIME")};
}

void AdvancedEnvelopePanel::addModeButtons()
{
    const bool compact = displayMode == Compact;
    dahdsrModeButton.setButtonText (compact ? "D" : "DAHDSR");
    msegModeButton.setButtonText (compact ? "M" : "MSEG");
    addAndMakeVisible (dahdsrModeButton);
    addAndMakeVisible (msegModeButton);
}

void AdvancedEnvelopePanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    orlune::ui::PlaceholderCallLog::record (getName() + ".applyThemeDescriptor " + descriptor.key);
}

void AdvancedEnvelopePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int header = juce::jmin (h, 20);

    if (displayMode == Compact && isPaired)
    {
        // The header row runs from x 4 to w - 4: page and labels toggles in the two left
        // 22 px slices, the view lock in the right one; the two 16 px mode buttons sit at the
        // right end of what lies between.
        auto row = juce::Rectangle<int> (4, 0, juce::jmax (0, w - 8), header);
        row.removeFromLeft (44);
        row.removeFromRight (22);
        auto modes = row.removeFromRight (40);
        const int y = (header - 16) / 2;
        msegModeButton.setBounds (modes.removeFromRight (16).getX(), y, 16, 16);
        dahdsrModeButton.setBounds (modes.removeFromRight (16).getX(), y, 16, 16);
    }
    else if (displayMode == Compact)
    {
        const int c = juce::jmin (w - juce::jmin (w, 25), 80);
        const int d = (c - 4) / 2;
        dahdsrModeButton.setBounds (w - c + 2, 2, d, header - 4);
        msegModeButton.setBounds (w - c + 2 + d, 2, c - 4 - d, header - 4);
    }
    else
    {
        // Full look: the mode buttons share the header left of its 100 px right block.
        const int fullHeader = juce::jmin (h, 25);
        const int left = w - juce::jmin (w, 100);
        const int e = left / 2;
        dahdsrModeButton.setBounds (2, 2, e - 4, fullHeader - 4);
        msegModeButton.setBounds (e + 2, 2, left - e - 4, fullHeader - 4);
    }
}

void AdvancedEnvelopePanel::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto at = event.getPosition();
    if (displayMode == Compact && at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < juce::jmin (getHeight(), 20) &&
        onOpenFullEditor)
        onOpenFullEditor();
}
