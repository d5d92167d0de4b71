#pragma once

#include "ui/foundation/theme/ThemeMaterials.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace OrluneUI::ArpCore
{
// The arpeggiator's own controls in its machined style: text buttons, toggles, captions and
// horizontal sliders with their text boxes, drawn from `material`. Style variants are
// component properties read at draw time:
//   "arpCoreQuiet" (text buttons, bool)   a neutral frame and secondary text
//   "arpCorePower" (toggles, bool)        a power symbol left of larger text
//   "arpCoreSmall" (labels, present)      the small bold caption font, whatever its value
//   "arpCoreFooterLinear" (sliders, bool) a 45 px track band above a text box at
//   "arpCoreTextX" / "arpCoreTextW"       (ints, 34 and 90 when absent).
// Everything else (rotary sliders, combo boxes, menus) is the base look. Each owner keeps
// its own instance, replaces `material` when the theme changes and detaches the look from
// its controls before destroying it. Message thread.
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    LookAndFeel();
    ~LookAndFeel() override;

    static const juce::Identifier quietProperty;
    static const juce::Identifier powerProperty;
    static const juce::Identifier smallProperty;
    static const juce::Identifier footerLinearProperty;
    static const juce::Identifier textXProperty;
    static const juce::Identifier textWProperty;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // Where a text button's text goes.
    static juce::Rectangle<float> buttonTextArea (int width, int height) noexcept;

    // A toggle's power-symbol strip (empty unless it is a power toggle) and its text area.
    struct ToggleLayout
    {
        juce::Rectangle<float> symbolStrip, text;
    };
    static ToggleLayout toggleLayout (int width, int height, bool power) noexcept;

    // The length of a horizontal slider's fill: it grows from the track's left end and only
    // starts 4 px in, so a slider at its minimum shows none.
    static float linearFillLength (juce::Rectangle<float> track, float sliderPos) noexcept;

    ArpCoreMaterial material;

private:
    const juce::Font buttonTextFont;
    const juce::Font captionFont;
    const juce::Font smallCaptionFont;
    const juce::Font textBoxFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel)
};
} // namespace OrluneUI::ArpCore
