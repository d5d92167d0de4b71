#include "ui/presets/PresetDetailsPane.h"

#include "ui/presets/BrowserPaneShell.h"

namespace orlune
{
PresetDetailsPane::PresetDetailsPane() = default;
PresetDetailsPane::~PresetDetailsPane() = default;

void PresetDetailsPane::setPreset (const PresetInfo& newPreset)
{
    preset = newPreset;
    hasPreset = true;
    repaint();
}

void PresetDetailsPane::clearPreset()
{
    preset = {};
    hasPreset = false;
    repaint();
}

void PresetDetailsPane::paint (juce::Graphics& g)
{
    paintBrowserPaneShell (g, *this, hasPreset ? "PresetDetailsPane: " + preset.name : juce::String ("PresetDetailsPane"));
}
} // namespace orlune
