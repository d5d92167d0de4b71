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
    // Two rows of three captions across the top.
    auto area = getLocalBounds().removeFromTop (36).reduced (4, 2);
    const int cellWidth = area.getWidth() / 3;
    const auto labels = captionLabels();
    for (size_t row = 0; row < 2; ++row)
    {
        auto line = area.removeFromTop (16);
        for (size_t column = 0; column < 3; ++column)
            labels[row * 3 + column]->setBounds (column == 2 ? line : line.removeFromLeft (cellWidth));
    }
}
