#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The fixed colours the Prism core editor and its look share.
namespace PrismCorePalette
{
inline const juce::Colour violet{0xff8b7bffu};   // ZOZ flux
inline const juce::Colour lavender{0xffb195ffu}; // ZOZ flux text and outlines
inline const juce::Colour amber{0xffd86a00u};    // mutate accents
inline const juce::Colour ink{0xff0b0f14u};      // the ZOZ flux darkening
inline const juce::Colour warpBody{0xff081b2eu};
inline const juce::Colour mutateBody{0xff3a1b00u};
} // namespace PrismCorePalette

// The look of the Prism core editor's own controls: hexagonal toggles with a glyph chosen by
// the button's component id ("PrismCore.Audition" an eye, "PrismCore.Reforge" a star,
// "PrismCore.RerollZOZ" the reroll nodes, a text when the button has one, else a circular
// arrow), popup menus and combo boxes in the theme's materials, and rotary bodies tinted by
// the editor's aspect. The owner writes the two flags and repaints. Message thread.
class PrismCoreLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PrismCoreLookAndFeel();

    // Keeps both and sets the combo-box, popup-menu and text-button colour ids from the
    // materials.
    void applyTheme (const Theme& theme, const OrluneUI::ThemeMaterials& materials);

    enum class Glyph
    {
        reroll,
        text,
        eye,
        star,
        circularArrow
    };
    // What a toggle shows inside its hexagon (the id compared exactly).
    static Glyph glyphFor (const juce::Button&);
    // The rotary body for the current flags.
    juce::Colour knobBodyColour() const;
    // The glyph tint for the current flags.
    juce::Colour aspectColour() const;
    // The popup's 1 px border.
    juce::Colour popupBorderColour() const;
    // The combo arrow: the accent while the box and all its parents are enabled.
    juce::Colour comboArrowColour (const juce::Component& box) const;

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    // The label's font, or one that draws its text where that font cannot (a Dedav recipe's
    // name as the user wrote it).
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float startAngle,
                           float endAngle, juce::Slider&) override;

    std::int32_t mutateAspect = 0; // non-zero while the editor shows its mutate aspect
    bool zozFluxLive = false;      // the mutate aspect shows live ZOZ flux
    Theme theme;
    OrluneUI::ThemeMaterials materials;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrismCoreLookAndFeel)
};
