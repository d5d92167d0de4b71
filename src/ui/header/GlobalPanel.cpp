/*
 * Builds the children in the constructor, places them in resized() and restyles the selector and
 * the logo in applyThemeDescriptor(). The constructor ends with that last step, so the logo and
 * the selector must exist by then. The selector's look object belongs to the panel, and the
 * destructor unhooks it.
 */
#include "ui/header/GlobalPanel.h"

#include "processor/PluginProcessor.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/widgets/LogoPanel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/modulation/LfoHubPanel.h"

GlobalPanel::GlobalPanel (MirewhelpAudioProcessor& owner, MirewhelpAudioProcessorEditor& editor,
                          juce::AudioProcessorValueTreeState& parameters, SliderAttachments& sliders,
                          ComboBoxAttachments& comboBoxes, ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processor (owner)
{
    logo = std::make_unique<LogoPanel> (makeStandardLogoImage());
    addAndMakeVisible (*logo);

    oversamplingBox.setLookAndFeel (&oversamplingLookAndFeel);

    setupComboBox (oversamplingBox, {"1x (Off)", "2x (High)", "4x (Ultra)"}, "OVERSAMPLING");
    setupLabel (oversamplingLabel, "Quality");
    oversamplingLabel.attachToComponent (&oversamplingBox, true);

    lfoHub = std::make_unique<LfoHubPanel> (processor, editor, parameters, sliders, comboBoxes, buttons,
                                            LfoHubPanel::LayoutMode::FullPage);
    addAndMakeVisible (*lfoHub);

    helpHotspot = std::make_unique<FeatureHelpHotspot> ("help.global", juce::String());
    addChildComponent (*helpHotspot);

    // A key that matches no theme gives null; the first registered theme then stands in, so the
    // page never starts unstyled.
    const auto* theme = ThemeManager::findThemeByKey (editor.currentThemeKey());
    applyThemeDescriptor (theme != nullptr ? *theme : registry().front());
}

GlobalPanel::~GlobalPanel()
{
    // The look is declared after the box and is therefore destroyed before it; without this line
    // the box would be left with a dangling pointer.
    oversamplingBox.setLookAndFeel (nullptr);
}

void GlobalPanel::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
}

void GlobalPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int band = juce::jmin (height, 120);

    int logoColumn = 0;
    if (logo != nullptr)
    {
        logoColumn = width / 2;
        logo->setBounds (10, 10, juce::jmax (0, logoColumn - 20), juce::jmax (0, band - 20));
    }

    // Centres the 150 x 25 box beside the logo: in a panel 800 px wide x = 400 + 125 = 525, and in
    // the full 120 px band y = 47.
    oversamplingBox.setBounds (logoColumn + ((width - logoColumn) - 150) / 2, (band - 25) / 2, 150, 25);

    if (helpHotspot != nullptr)
    {
        helpHotspot->setBounds (juce::jmax (0, width - 20) - 14, 10, 24, 24);
        if (helpHotspotVisible)
            helpHotspot->toFront (false);
    }

    if (lfoHub != nullptr)
        lfoHub->setBounds (5, band + 5, juce::jmax (0, width - 10), juce::jmax (0, height - band - 10));
}

void GlobalPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    oversamplingLookAndFeel.loadTheme (descriptor);
    // The box keeps the same look object, so it must be told that the colours inside it changed.
    oversamplingBox.sendLookAndFeelChange();
    oversamplingBox.repaint();

    const auto& theme = descriptor.theme;
    const auto ink = OrluneUI::readableInk (theme.background, {juce::Colours::whitesmoke, theme.text});
    // Redraws the image only for a new ink; logoInk changes together with the image, so the two
    // stay in step.
    if (ink != logoInk && logo != nullptr)
    {
        logoInk = ink;
        logo->setLogoImage (makeStandardLogoImage (ink));
    }
}
