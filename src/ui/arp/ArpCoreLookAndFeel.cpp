/*
 * Paints the controls in layers: a recessed well first, then frame, state tint and focus ring,
 * with the text or the slider's marker placed on top by small geometry helpers. JUCE calls the
 * draw methods with the control, whose property flags pick the variant, and colours are read from
 * the shared `material` at that moment. The helpers are static and need no Graphics, so a layout
 * can be computed without painting. Colours set in the constructor and in createSliderTextBox are
 * copies instead, so a later change of `material` does not reach them.
 */
#include "ui/arp/ArpCoreLookAndFeel.h"

#include "ui/arp/ArpCorePainters.h"
#include "ui/foundation/text/OrluneFonts.h"

namespace OrluneUI::ArpCore
{
namespace
{
bool hasKeyboardFocus (const juce::Component& component)
{
    // The argument true also counts focus held by a child, such as a slider's text box while it is
    // being edited.
    return component.hasKeyboardFocus (true);
}

bool flag (const juce::Component& component, const juce::Identifier& property)
{
    // An absent property reads as false. Setting one does not repaint the component, so whoever
    // changes it has to do that.
    return (bool) component.getProperties().getWithDefault (property, false);
}

juce::Rectangle<float> nonNegative (float x, float y, float w, float h) noexcept
{
    // The size is clamped and the position kept. A button 10 px wide would get a text width of 10
    // - 16 = -6, which becomes 0.
    return {x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)};
}
} // namespace

const juce::Identifier LookAndFeel::quietProperty{"arpCoreQuiet"};
const juce::Identifier LookAndFeel::powerProperty{"arpCorePower"};
const juce::Identifier LookAndFeel::smallProperty{"arpCoreSmall"};
const juce::Identifier LookAndFeel::footerLinearProperty{"arpCoreFooterLinear"};
const juce::Identifier LookAndFeel::textXProperty{"arpCoreTextX"};
const juce::Identifier LookAndFeel::textWProperty{"arpCoreTextW"};

LookAndFeel::LookAndFeel()
    : buttonTextFont (OrluneFonts::bold (11.5f, 0.035f))
    , captionFont (OrluneFonts::regular (11.5f, 0.015f))
    , smallCaptionFont (OrluneFonts::bold (10.5f, 0.055f))
    , textBoxFont (OrluneFonts::regular (11.5f, 0.01f))
{
    setDefaultSansSerifTypefaceName (OrluneFonts::typefaceName);
    setColour (juce::Slider::textBoxTextColourId, juce::Colours::white.withAlpha ((juce::uint8) 0xEB));
    setColour (juce::Slider::textBoxBackgroundColourId, material.recessFill);
    setColour (juce::Slider::textBoxOutlineColourId, material.hazeLine);
}

LookAndFeel::~LookAndFeel() = default;

juce::Rectangle<float> LookAndFeel::buttonTextArea (int width, int height) noexcept
{
    // Leaves 8 px at each side and 2 px above and below: an 80 by 28 button gets a 64 by 24 area
    // at (8, 2).
    return nonNegative (8.0f, 2.0f, (float) width - 16.0f, (float) height - 4.0f);
}

LookAndFeel::ToggleLayout LookAndFeel::toggleLayout (int width, int height, bool power) noexcept
{
    const auto margin = power ? 10.0f : 7.0f;
    // The text starts 1 px inside the margin and loses the same at the right. At 100 by 24 a plain
    // toggle gets x 8 and width 84, a power toggle x 11 and width 78.
    auto text = nonNegative (margin + 1.0f, 3.0f, (float) width - 2.0f - 2.0f * margin, (float) height - 6.0f);
    if (! power)
        return {{}, text};

    // The symbol takes the first 25 px and the text the rest: 78 px split into 25 and 53. A
    // narrower area goes wholly to the symbol and leaves the text with zero width.
    const auto strip = juce::jmin (text.getWidth(), 25.0f);
    return {text.withWidth (strip), text.withTrimmedLeft (strip)};
}

float LookAndFeel::linearFillLength (juce::Rectangle<float> track, float sliderPos) noexcept
{
    // A position outside the track is pulled to its nearer end. For a track from 3 to 197,
    // position 50 gives 50 - 3 - 4 = 43, and any position up to 7 gives 0.
    const auto p = juce::jlimit (track.getX(), track.getRight(), sliderPos);
    return juce::jmax (0.0f, juce::jmax (p - track.getX(), 0.0f) - 4.0f);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                        bool down)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // The frame, pressed tint and focus ring that follow are each inset 1 px further than the
    // layer before, so they stay apart. The button's own background colour is not used.
    drawRecessedWell (g, nonNegative (0.75f, 0.75f, w - 1.5f, h - 1.5f), material, 4.0f);

    const auto quiet = flag (button, quietProperty);
    // The quiet frame scales the alpha that hairline already has, while the warm frame replaces
    // the alpha outright. Their numbers are therefore not comparable.
    const auto frame = quiet ? material.hairline.withMultipliedAlpha (highlighted ? 1.0f : 0.72f)
                             : material.accentWarm.withAlpha ((juce::uint8) (highlighted ? 0xE6 : 0xA3));
    g.setColour (frame);
    g.drawRoundedRectangle (nonNegative (1.75f, 1.75f, w - 3.5f, h - 3.5f), 3.5f, down ? 1.6f : 1.05f);

    if (down)
    {
        g.setColour (material.accentWarm.withAlpha ((juce::uint8) 0x1A));
        g.fillRoundedRectangle (nonNegative (2.75f, 2.75f, w - 5.5f, h - 5.5f), 3.0f);
    }
    if (hasKeyboardFocus (button))
    {
        g.setColour (material.accentLight.withAlpha ((juce::uint8) 0xB2));
        g.drawRoundedRectangle (nonNegative (3.75f, 3.75f, w - 7.5f, h - 7.5f), 3.0f, 1.0f);
    }
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A 30 px high button gives 11.4; the limits take over below about 26 px and above about 33
    // px. drawButtonText does not use this font but the fixed buttonTextFont.
    return OrluneFonts::bold (juce::jlimit (10.0f, 12.5f, (float) buttonHeight * 0.38f), 0.025f);
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (flag (button, quietProperty) ? material.textSecondary : material.textPrimary);
    g.setFont (buttonTextFont);
    g.drawFittedText (button.getButtonText(), buttonTextArea (button.getWidth(), button.getHeight()).toNearestInt(),
                      juce::Justification::centred, 1);
}

void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down)
{
    const auto on = button.getToggleState();
    const auto power = flag (button, powerProperty);
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Used for the power symbol further down, where withAlpha replaces the alpha the colour
    // carries here.
    const auto tone = on ? material.accentWarm : material.hazeStrong;

    drawRecessedWell (g, nonNegative (1.0f, 1.0f, w - 2.0f, h - 2.0f), material, power ? 3.0f : 4.0f);

    if (on)
    {
        g.setColour (material.accentWarm.withAlpha ((juce::uint8) (down ? 0x38 : 0x21)));
        g.fillRoundedRectangle (nonNegative (3.0f, 3.0f, w - 6.0f, h - 6.0f), 3.0f);
    }
    g.setColour (on ? material.accentWarm.withAlpha ((juce::uint8) 0xEB) : material.hazeLine);
    g.drawRoundedRectangle (nonNegative (2.5f, 2.5f, w - 5.0f, h - 5.0f), 3.0f, on ? 1.25f : 1.0f);

    if (highlighted)
    {
        g.setColour ((on ? material.accentWarm : material.accent).withAlpha ((juce::uint8) 0x2E));
        g.drawRoundedRectangle (nonNegative (4.0f, 4.0f, w - 8.0f, h - 8.0f), 3.0f, 1.0f);
    }
    if (hasKeyboardFocus (button))
    {
        g.setColour (material.accentLight.withAlpha ((juce::uint8) 0xB8));
        g.drawRoundedRectangle (nonNegative (4.5f, 4.5f, w - 9.0f, h - 9.0f), 2.75f, 1.0f);
    }

    const auto layout = toggleLayout (button.getWidth(), button.getHeight(), power);
    if (power)
    {
        const auto strip = layout.symbolStrip;
        // Centres an 18 px circle in the strip. For a 100 by 24 toggle the strip starts at x 11
        // and is 25 wide and 18 high, so the circle sits at (14.5, 3). The 3.0f repeats the top
        // inset of toggleLayout and must change with it.
        const juce::Rectangle<float> circle (strip.getX() + (strip.getWidth() - 18.0f) * 0.5f,
                                             3.0f + (strip.getHeight() - 18.0f) * 0.5f, 18.0f, 18.0f);
        g.setColour (tone.withAlpha ((juce::uint8) (on ? 0xFA : 0x8C)));
        g.drawEllipse (circle, 1.6f);
        // The stroke begins 1 px above the circle and ends 1 px below its centre, which makes the
        // power sign.
        g.drawLine (circle.getCentreX(), circle.getY() - 1.0f, circle.getCentreX(), circle.getY() + 10.0f, 1.6f);
    }

    g.setColour (on ? material.textPrimary : material.textSecondary);
    g.setFont (OrluneFonts::bold (power ? 12.0f : 11.0f, 0.035f));
    g.drawFittedText (button.getButtonText(), layout.text.toNearestInt(), juce::Justification::centred, 1);
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Either way the label's own font plays no part in the result.
    return label.getProperties().contains (smallProperty) ? smallCaptionFont : captionFont;
}

void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider)
{
    // Vertical, two-value and three-value styles go to the base class, as the geometry below suits
    // a single horizontal position.
    if (style != juce::Slider::LinearHorizontal && style != juce::Slider::LinearBar)
    {
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style,
                                          slider);
        return;
    }

    // The heights are fixed and `height` is not used: the track covers 10 to 37 px below y and the
    // marker 8 to 39, which fits the 45 px band of getSliderLayout.
    const auto track = nonNegative ((float) x + 3.0f, (float) y + 10.0f, (float) width - 6.0f, 27.0f);
    drawRecessedWell (g, track, material, 3.0f);

    // The track is 3 px shorter at each end than the area passed in, so a position at the edge of
    // that area has to be pulled in.
    const auto p = juce::jlimit (track.getX(), track.getRight(), sliderPos);
    const auto fill = linearFillLength (track, sliderPos);
    if (fill > 0.5f)
    {
        // The fill starts 2 px inside the track and its length is already 4 px short, so it ends
        // at p - 2, half a pixel before the marker's left side.
        const juce::Rectangle<float> area (track.getX() + 2.0f, track.getY() + 2.0f, fill, 23.0f);
        const auto gradientY = area.getY() + 11.5f;
        // The gradient spans the fill and not the track, so its bright end stays next to the
        // marker at every value.
        g.setGradientFill (juce::ColourGradient (material.accent.withAlpha ((juce::uint8) 0x8F), area.getX(),
                                                 gradientY, material.accentLight.withAlpha ((juce::uint8) 0xF5),
                                                 area.getRight(), gradientY, false));
        g.fillRoundedRectangle (area, 1.5f);
    }

    g.setColour (material.accentWarm.withAlpha ((juce::uint8) 0xF0));
    g.fillRoundedRectangle ({p - 1.5f, track.getY() - 2.0f, 3.0f, 31.0f}, 1.0f);

    if (hasKeyboardFocus (slider))
    {
        g.setColour (material.accentLight.withAlpha ((juce::uint8) 0xA3));
        g.drawRoundedRectangle ({track.getX() - 2.0f, track.getY() - 2.0f, track.getWidth() + 4.0f, 31.0f}, 3.0f,
                                1.0f);
    }
}

juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base class creates the label and the slider takes ownership of it. The colours are set
    // afterwards because they replace the ones the base class chose.
    auto* box = LookAndFeel_V4::createSliderTextBox (slider);
    box->setFont (textBoxFont);
    box->setJustificationType (juce::Justification::centred);
    box->setColour (juce::Label::backgroundColourId, material.recessFill);
    box->setColour (juce::Label::textColourId, material.textPrimary);
    box->setColour (juce::Label::outlineColourId, material.hazeLine);
    return box;
}

juce::Slider::SliderLayout LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    if (! flag (slider, footerLinearProperty))
        return LookAndFeel_V4::getSliderLayout (slider);

    const auto& properties = slider.getProperties();
    juce::Slider::SliderLayout layout;
    // The band is 45 px high whatever the slider's height, and the text box follows directly below
    // it. The slider therefore needs at least 45 + 24 = 69 px to show both.
    layout.sliderBounds = {0, 0, slider.getWidth(), 45};
    layout.textBoxBounds = {(int) properties.getWithDefault (textXProperty, 34), 45,
                            (int) properties.getWithDefault (textWProperty, 90), 24};
    return layout;
}
} // namespace OrluneUI::ArpCore
