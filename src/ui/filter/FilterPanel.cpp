#include "ui/filter/FilterPanel.h"

FilterPanel::FilterPanel (MirewhelpAudioProcessor& processor, MirewhelpAudioProcessorEditor&,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons, ParameterIds ids)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , parameterIds (std::move (ids))
    , filterDisplay (processor, parameterIds[0] == "FILTER1_TYPE" ? 0 : 1)
{
    static const char* const captions[] = {"Type", "Cutoff", "Reso", "Env", "Drive", "Char"};
    const auto labels = captionLabels();
    for (size_t i = 0; i < labels.size(); ++i)
        setupLabel (*labels[i], captions[i]);

    filterDisplay.onDoubleClick = [this]
    {
        if (onOpenAdvancedFilter)
            onOpenAdvancedFilter();
    };
    addAndMakeVisible (filterDisplay);
}

std::array<juce::Label*, FilterPanel::kParameterCount> FilterPanel::captionLabels() noexcept
{
    return {&typeLabel, &cutoffLabel, &resonanceLabel, &envAmountLabel, &driveLabel, &characterLabel};
}

void FilterPanel::resized()
{
    // Two rows of three captions across the top, the display below them.
    auto bounds = getLocalBounds();
    auto area = bounds.removeFromTop (36).reduced (4, 2);
    filterDisplay.setBounds (bounds.reduced (4));
    const int cellWidth = area.getWidth() / 3;
    const auto labels = captionLabels();
    for (size_t row = 0; row < 2; ++row)
    {
        auto line = area.removeFromTop (16);
        for (size_t column = 0; column < 3; ++column)
            labels[row * 3 + column]->setBounds (column == 2 ? line : line.removeFromLeft (cellWidth));
    }
}
