/*
 * Paints a black background and stretches the one rack panel it owns over its whole bounds; the
 * panel arrives through setRackPanel, and until then painting and resizing work without it.
 */
#include "ui/mutation/RD_Panel2.h"

#include "ui/fx/rack/ZuzorudivPanel.h"

RD_Panel2::RD_Panel2 (MirewhelpAudioProcessorEditor& owner, juce::AudioProcessorValueTreeState& parameters,
                      SliderAttachments& sliders, ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , editor (owner)
{
}

RD_Panel2::~RD_Panel2()
{
    rackPanel.reset();
}

void RD_Panel2::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void RD_Panel2::resized()
{
    if (rackPanel != nullptr)
        rackPanel->setBounds (getLocalBounds());
}

void RD_Panel2::setRackPanel (std::unique_ptr<Zuzorudiv::ZuzorudivPanel> panel)
{
    rackPanel = std::move (panel);
    if (rackPanel != nullptr)
    {
        addAndMakeVisible (*rackPanel);
        // Adding a child gives it no bounds, so a panel that arrives after the page was sized is
        // laid out here.
        resized();
    }
}
