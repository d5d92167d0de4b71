#include "ui/filter/FilterPanel.h"

FilterPanel::FilterPanel (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, ParameterIds ids)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , parameterIds (std::move (ids))
{
    static const char* const captions[] = {"Type", "Cutoff", "Reso", "Env", "Drive", "Char"};
    const auto labels = captionLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        setupLabel (*labels[i], captions[i]);
}

std::array<juce::Label*, FilterPanel::kParameterCount> FilterPanel::captionLabels() noexcept
{
    return {&typeLabel, &cutoffLabel, &resonanceLabel, &envAmountLabel, &driveLabel, &characterLabel};
}

void FilterPanel::resized()
{
    auto row = getLocalBounds().removeFromTop (16);
    const int cell = row.getWidth() / kParameterCount;
    for (auto* label : captionLabels())
        label->setBounds (row.removeFromLeft (cell));
}
