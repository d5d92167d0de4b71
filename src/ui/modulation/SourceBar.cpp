#include "ui/modulation/SourceBar.h"

#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"

SourceBar::SourceBar (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                      std::function<void (const SourceDetailRequest&)> detailRequest, std::function<void()> addRoute,
                      Presentation)
    : onDetailRequest (std::move (detailRequest))
    , onAddRoute (std::move (addRoute))
{
    OrluneSourceOrbs::populateProductionSourceOrbs (orbs, parameters, OrluneSourceOrbs::AdvancedFilter, &processor);
    for (auto* orb : orbs)
        addAndMakeVisible (orb);

    addRouteButton.setButtonText ("+ ROUTE");
    addRouteButton.onClick = [this]
    {
        if (onAddRoute)
            onAddRoute();
    };
    addAndMakeVisible (addRouteButton);
}

SourceBar::~SourceBar() = default;

void SourceBar::resized()
{
    auto area = getLocalBounds();
    addRouteButton.setBounds (area.removeFromRight (120).reduced (4));

    const int n = orbs.size();
    if (n == 0)
        return;
    const int band = area.getWidth();
    const int h = getHeight();
    for (int i = 0; i < n; ++i)
    {
        const int start = i * band / n, end = (i + 1) * band / n;
        const int size = juce::jlimit (0, maximumOrbSize, juce::jmin (h - 4, end - start - 4));
        orbs[i]->setBounds ((start + end) / 2 - size / 2, h / 2 - size / 2, size, size);
    }
}
