#include "ui/panels/PrismCoreComponent.h"

#include <cmath>

PrismCoreComponent::PrismCoreComponent (MirewhelpAudioProcessor&, MirewhelpAudioProcessorEditor&, int number)
    : PlaceholderThemeTarget ("synthPanel.prismCore" + juce::String (number))
    , oscillatorNumber (number)
{
    zozFluxToggle.setComponentID ("PrismCore.ZOZFluxToggle");
    addAndMakeVisible (zozFluxToggle);
}

void PrismCoreComponent::setWarpParameters (const juce::String& amountId, const juce::String& modeId)
{
    warpAmountId = amountId;
    warpModeId = modeId;
}

void PrismCoreComponent::setMutateParameters (const juce::String& amountId, const juce::String& modeId,
                                              const juce::String& smfDensityId, const juce::String& smfDecayId,
                                              const juce::String& smfGainId)
{
    mutateAmountId = amountId;
    mutateModeId = modeId;
    mutateSmfDensityId = smfDensityId;
    mutateSmfDecayId = smfDecayId;
    mutateSmfGainId = smfGainId;
}

void PrismCoreComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    const int available = juce::jmax (h - 89, 0);
    const juce::Point<float> centre ((float)(w / 2), (float)(available / 2 + 24));
    const float radius = 0.45f * (float)juce::jmin (available, w);
    coreHexagon.clear();
    coreHexagon.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);

    const int topRow = juce::jmin (h, 24);
    zozFluxToggle.setBounds (w - 34, h - juce::jmin (h - topRow, 65) - 32, 22, 22);
}
