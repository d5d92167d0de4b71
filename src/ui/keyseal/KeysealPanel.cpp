#include "ui/keyseal/KeysealPanel.h"

#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"

void KeysealPanel::applyThemeDescriptor (const ThemeDescriptor& descriptor)
{
    themeKey = descriptor.key;
    orlune::ui::PlaceholderCallLog::record ("keysealPanel.applyThemeDescriptor " + descriptor.key);
    repaint();
}

void KeysealPanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "KeysealPanel (page 6)");
}
