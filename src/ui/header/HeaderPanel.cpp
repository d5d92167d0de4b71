#include "ui/header/HeaderPanel.h"

#include "ui/foundation/OrluneFonts.h"

HeaderPanel::HeaderPanel (PresetManager& presetManagerToUse)
    : presetManager (presetManagerToUse)
    , themeDescriptor (registry().front())
{
    navigationEntries = {
        {&forgeButton, Dedav, 5},   {&synthButton, Synth, 0}, {&sampleButton, Sample, -1}, {&filterButton, Filter, -1},
        {&matrixButton, Matrix, 1}, {&arpButton, Arp, 2},     {&fxButton, Fx, 3},          {&globalButton, Global, 4},
    };

    for (const auto& entry : navigationEntries)
    {
        auto& button = *entry.button;
        addAndMakeVisible (button);
        button.addListener (this);
        button.setClickingTogglesState (true);
        button.setRadioGroupId (1);
        button.setLookAndFeel (&navButtonLookAndFeel);
        button.setWantsKeyboardFocus (false);
        button.setToggleState (entry.pageIndex == 0, juce::dontSendNotification);
    }
    applyThemeDescriptor (themeDescriptor);
}

HeaderPanel::~HeaderPanel()
{
    for (const auto& entry : navigationEntries)
        entry.button->removeListener (this);
}

void HeaderPanel::paint (juce::Graphics& g)
{
    const auto& theme = themeDescriptor.theme;
    g.fillAll (theme.panel);
    g.setColour (theme.outline);
    g.fillRect (0, getHeight() - 1, getWidth(), 1);

    g.setColour (theme.textMuted);
    g.setFont (OrluneFonts::bold (16.0f));
    g.drawText ("HeaderPanel", getLocalBounds().reduced (14, 0), juce::Justification::centredRight, false);
}

void HeaderPanel::resized()
{
    const int inner = juce::jmax (0, getWidth() - 24);
    int right = getWidth() - 24 >= 813 ? juce::jmin (inner * 48 / 100, 560) : 390;
    right = juce::jmin (right, inner);

    const int pagesWidth = juce::jmax (0, inner - right - 12);
    const int height = juce::jmax (0, getHeight() - 12);
    const int count = (int)navigationEntries.size();
    for (int i = 0; i < count; ++i)
        navigationEntries[(size_t)i].button->setBounds (18 + i * (pagesWidth / count), 6, pagesWidth / count, height);
}

void HeaderPanel::mouseDown (const juce::MouseEvent& event)
{
    if (!onPageSelected || !event.mods.isRightButtonDown())
        return;
    onPageSelected (event.mods.isCtrlDown() ? 1001 : 1000);
}

void HeaderPanel::setActivePage (int pageIndex)
{
    for (const auto& entry : navigationEntries)
        entry.button->setToggleState (pageIndex >= 0 && entry.pageIndex == pageIndex, juce::dontSendNotification);
}

void HeaderPanel::setKeysealWriteState (bool armed, bool noteSelected, bool capturing)
{
    keysealWriteArmed = armed;
    keysealNoteSelected = noteSelected;
    keysealCapturing = capturing;
}

void HeaderPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeDescriptor = descriptor;
    const auto& theme = descriptor.theme;
    for (const auto& entry : navigationEntries)
    {
        auto& button = *entry.button;
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button.setColour (juce::TextButton::buttonOnColourId, theme.accent);
        button.setColour (juce::TextButton::textColourOffId, theme.textMuted);
        button.setColour (juce::TextButton::textColourOnId, theme.text);
    }
    repaint();
}

void HeaderPanel::buttonClicked (juce::Button* button)
{
    for (const auto& entry : navigationEntries)
    {
        if (entry.button != button)
            continue;
        if (onNavigate)
            onNavigate (entry.target);
        else if (entry.pageIndex >= 0 && onPageSelected)
            onPageSelected (entry.pageIndex);
        return;
    }
}

juce::Font HeaderPanel::NavButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return OrluneFonts::bold (juce::jmin (16.0f, (float)buttonHeight * 0.6f), 0.05f);
}

void HeaderPanel::NavButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                              const juce::Colour& background, bool highlighted, bool)
{
    const auto area = button.getLocalBounds().toFloat().reduced (2.0f, 1.0f);
    if (button.getToggleState())
    {
        g.setColour (background.withAlpha (0.85f));
        g.fillRoundedRectangle (area, 4.0f);
    }
    else if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::textColourOffId).withAlpha (0.12f));
        g.fillRoundedRectangle (area, 4.0f);
    }
}
