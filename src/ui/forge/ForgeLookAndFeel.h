#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The Dedav page's look: Rajdhani text throughout and the stock JUCE widgets in the colours
// of a Dedav material. The Dedav panel owns one and sets it on itself; the matrix page's
// source-orb row, its cable view and each route row hold one each. A new one carries the
// legacy dark material; owners pass the theme's Dedav material in whenever it changes.
// The owner must take it off every component before destroying it. Message thread.
class ForgeLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ForgeLookAndFeel();

    // Copies the material and sets the look's colour ids from it: the window background,
    // group, combo box, text button, slider, label and popup-menu colours. A slider's
    // text-box outline is always transparent. Components repaint when their owner asks.
    void applyForgeMaterial (const OrluneUI::ForgeMaterial& newMaterial);

    // Regular, at 0.7 of the button's height and at most 16.
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    // JUCE's placement; under a light material also the label's font (Rajdhani up to 15)
    // and its combo-text colour (at 66 % alpha when the box or a parent is disabled), under a
    // dark one the label's own colours are removed.
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    // Rajdhani 14 for every label.
    juce::Font getLabelFont (juce::Label&) override;
    // JUCE's options with 22 px rows: JUCE would size a box's rows to its text height, and a
    // recipe box is over 100 px tall.
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    // JUCE's text box; under a light material opaque, in the material's field colours.
    juce::Label* createSliderTextBox (juce::Slider&) override;
    // Bold Rajdhani 13 under a light material, JUCE's popup font otherwise.
    juce::Font getSliderPopupFont (juce::Slider&) override;
    // A one-pixel rule across the group at min(height, 25) and the title above it, upper
    // case, bold Rajdhani 16, centred; the justification is not used.
    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;
    // JUCE's row, but a highlighted row's text in the ink that reads on the highlight.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    // JUCE's tick box and caption, but a caption too wide for its one line goes onto two at
    // half the button's height, never under minimumCaptionHeight, instead of shrinking further.
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    static constexpr float minimumCaptionHeight = 9.5f;

    OrluneUI::ForgeMaterial material; // the last material applied

private:
    bool isLight() const noexcept { return material.shell.tone == 1; }

    // Built once; the drawing copies them.
    const juce::Font labelFont; // regular 14; the other regular sizes derive from it
    const juce::Font groupTitleFont;
    const juce::Font lightSliderPopupFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ForgeLookAndFeel)
};
