#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/presets/BrowserPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace orlune
{
// The preset browser's look: thin accent scrollbars, role buttons (solid, outline, ghost and
// the close cross), pill combo boxes and Rajdhani text, all in the active browser palette.
// Constructing one makes the palette of the fallback theme active until the look goes or
// another is themed. The browser overlay owns one and sets it on itself, so every pane
// inherits it. Message thread.
class BrowserLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BrowserLookAndFeel();
    ~BrowserLookAndFeel() override;

    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool vertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getDefaultScrollbarWidth() override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // Derives this look's palette from `newMaterials`, makes it the active one and writes the
    // colour ids from it.
    void applyMaterials (const OrluneUI::ThemeMaterials& newMaterials);

    // Writes the list, scrollbar, text field and combo box colour ids from the active palette.
    void syncColourIds();

    OrluneUI::ThemeMaterials materials; // what this look's palette was last derived from

private:
    BrowserPaletteScope paletteScope;
};
} // namespace orlune
