#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

struct ModulationAdornmentGeometry;
namespace OrluneUI
{
struct KnobGeometry;
struct DetentCrown;
} // namespace OrluneUI
struct ModulationArcInfo;
struct ModulationVisualState;

// The themed look-and-feel: the standard widgets (toggles, text editors, labels, sliders,
// popup menus, combo boxes, bubbles, group outlines) drawn in the colours of the loaded
// theme, and the modulation adornments of modulatable knobs. The editor owns one and sets it
// on itself, so every page follows a theme change; panel look-and-feels derive from it and
// call its drawing for every case they do not draw themselves.
//
// The drawing reads only the copies below, this look-and-feel's colour ids (which
// loadTheme sets) and the widget's own colours and properties; it never looks a theme up.
// Components keep a plain pointer to it, so it must outlive them. Message thread.
class CustomLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Loads the first base row of the registry with this id (the first row when none has
    // it). Every owner passes 0 and calls loadTheme to apply another theme.
    explicit CustomLookAndFeel (ThemeID id = ThemeID::emberNight);

    // Copies the row's palette, rebuilds the materials from it and sets the JUCE colour
    // ids, so stock widgets follow too. Does not repaint: the owner repaints its components.
    void loadTheme (const ThemeDescriptor& descriptor);
    // The form a registry lookup returns; null changes nothing.
    void loadTheme (const ThemeDescriptor* descriptor);

    // Style hints a widget carries in its properties; a missing entry reads as 0 or false.
    static const juce::Identifier labelPadProperty;      // "orluneLabelPadPx", int
    static const juce::Identifier discreteStepsProperty; // "orluneDiscreteSteps", int
    static const juce::Identifier quietDetentProperty;   // "orluneQuietDetentCrown", bool
    static const juce::Identifier drawBipolarProperty;   // "drawBipolar", bool

    // "Rajdhani" maps to the embedded faces; every other name is left to JUCE.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    // Buttons, text, labels, sliders.
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    // JUCE's text button caption, in its text colour made to read on the button's own fill
    // (4.5:1) when that fill is opaque; a disabled button draws it at half alpha.
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    // A label's background, text (OrluneUI::drawLabelText: copied from an image the label keeps
    // once it has painted twice alike) and outline.
    void drawLabel (juce::Graphics&, juce::Label&) override;
    // A label drawn as drawLabel draws it, showing `text` in place of its own.
    void drawLabelShowing (juce::Graphics&, juce::Label&, const juce::String& text);
    // The colour a label's text is drawn in: the look's, as labels follow the theme.
    virtual juce::Colour labelTextColour (juce::Label&);
    juce::BorderSize<int> getLabelBorderSize (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    // Popup menus, combo boxes, bubbles, groups, tooltips.
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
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
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification&, juce::GroupComponent&) override;
    // How far in from a group's edges its outline draws: a clip further in draws none of it.
    static constexpr int groupOutlineReach = 4;

    // Modulation adornments of a knob: on route k's ring (the geometry's ring shrunk by k
    // ring pitches, while it is larger than 4 arc thicknesses) the glow of a hovered or
    // grabbed route, the source's swing band, the depth arc, the live dot and the depth
    // handle, outlined in the window background colour; and the drop-target ring shown while
    // a source is dragged over the knob (nothing for a disabled knob). The tracks under the
    // arcs are the knob's own.
    void drawModulationArc (juce::Graphics&, const ModulationAdornmentGeometry&, juce::Slider&,
                            const std::vector<ModulationArcInfo>& arcs);
    void drawModulationDragTarget (juce::Graphics&, const ModulationAdornmentGeometry&, juce::Slider&,
                                   const ModulationVisualState&);

    // One route-arc segment on a ring, between two proportions of the rotary travel (either
    // order): a glow pass and a core pass in the colour's RGB at the opacity. Segments
    // shorter than 0.002 of the travel draw nothing.
    static void drawRouteArcSegment (juce::Graphics&, juce::Rectangle<float> ring, float rotaryStartAngle,
                                     float rotaryEndAngle, float from, float to, juce::Colour colour, float opacity,
                                     float ringStrokeWidth);

    Theme theme;                        // the loaded palette
    OrluneUI::ThemeMaterials materials; // the loaded theme's materials; panels read them too
    int defaultLabelPadPx = 1;          // padding for labels without a border of their own

private:
    bool isLightTone() const noexcept { return materials.shell.tone == 1; }

    // Built once; the drawing copies them, never looks a typeface up.
    const juce::Font popupFont;
    const juce::Font sectionHeaderFont;
    const juce::Font comboBoxFont;
    const juce::Font groupTitleFont;
    const juce::Font lightSliderPopupFont;

    // Knob bodies and still combo boxes, drawn once and copied; emptied by loadTheme.
    OrluneUI::LayerImageCache layerCache;

    // Whole knob faces (body, value arc, crown, pointer), drawn once per look and copied;
    // emptied by loadTheme. A page holds a few dozen knobs.
    OrluneUI::LayerImageCache knobFaceCache{256};
    void paintKnobFace (juce::Graphics&, const OrluneUI::KnobGeometry&, bool enabled, bool active, bool down,
                        juce::Colour fill, juce::Colour thumb, float origin, const OrluneUI::DetentCrown&,
                        float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomLookAndFeel)
};
