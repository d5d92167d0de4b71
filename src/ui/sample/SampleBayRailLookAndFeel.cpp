/*
 * Paints the controls on the sample bay's rail: command tiles for buttons and combo boxes, a
 * linear track with its thumb, a rotary knob and slider text boxes. Controls steer it through
 * component properties: "orlunePrimary" and "orluneRole" choose a button's accent, "orluneAccent"
 * a linear slider's. These are read at paint time, so whoever changes one must also repaint the
 * control. The drawing methods take palette and fonts from SamplerStyle as they run, while
 * createSliderTextBox and positionComboBoxText store theirs in a label. Insets are clamped at
 * zero, so a squeezed control never yields a negative size.
 */
#include "ui/sample/SampleEditorBay.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/SamplerStyle.h"

#include <cmath>

using juce::Colour;
using juce::Rectangle;
using OrluneUI::whiteWithAlpha;
using OrluneUI::withAlphaAmount;
using OrluneUI::withAlphaByte;

namespace
{
// The property name has to match the one the bay sets in applyButtonStyle. A control that never
// had it set counts as not primary.
bool railIsPrimary (const juce::Component& control)
{
    return (bool)control.getProperties().getWithDefault ("orlunePrimary", false);
}

// The tile's accent: the danger colour for a "danger" control, else warm when engaged.
Colour railTileAccent (const juce::Button& button, bool on)
{
    const auto& m = SamplerStyle::material();
    // The role wins over the state: a danger control keeps its danger colour whether or not it is
    // engaged.
    if (button.getProperties().getWithDefault ("orluneRole", juce::String()).toString() == "danger")
        return m.danger;
    return on ? m.warmAccent : m.coolAccent;
}
} // namespace

// Follows the button height within a band: 26 gives 11.44, while 23 would give 10.12 and is raised
// to 10.5, and 36 would give 15.84 and is cut to 12.5.
float SampleEditorBay::RailLookAndFeel::textButtonFontHeight (int buttonHeight) noexcept
{
    return juce::jlimit (10.5f, 12.5f, 0.44f * (float)buttonHeight);
}

// The size drawButtonText paints with, a step below the one getTextButtonFont reports: height 26
// gives 10.4, and 36 would give 14.4 but is held at 11.5.
float SampleEditorBay::RailLookAndFeel::buttonTextHeight (int buttonHeight) noexcept
{
    return juce::jlimit (9.5f, 11.5f, 0.4f * (float)buttonHeight);
}

void SampleEditorBay::RailLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const Colour&,
                                                             bool highlighted, bool down)
{
    // A primary button is drawn engaged even while its toggle state is off.
    const bool on = railIsPrimary (button) || button.getToggleState();
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    SamplerStyle::drawCommandTile (g, {0.75f, 0.75f, juce::jmax (w - 1.5f, 0.0f), juce::jmax (h - 1.5f, 0.0f)},
                                   railTileAccent (button, on), on, highlighted, down, button.isEnabled(), 4.5f);
}

juce::Font SampleEditorBay::RailLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return SamplerStyle::font (textButtonFontHeight (buttonHeight), true);
}

void SampleEditorBay::RailLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto& m = SamplerStyle::material();
    const int w = button.getWidth(), h = button.getHeight();
    g.setFont (SamplerStyle::font (buttonTextHeight (h), true));
    // The ink follows the toggle state alone, so a primary button that is not toggled has the
    // engaged tile but white text. Disabling drops the alpha from about 88% to 38%.
    g.setColour (withAlphaByte (button.getToggleState() ? m.warmAccentHot : juce::Colours::white,
                                button.isEnabled() ? 0xE0 : 0x61));
    // One line only; a long caption is squeezed to as little as 68% of its width before it is cut
    // short.
    g.drawFittedText (button.getButtonText().toUpperCase(), {5, 0, juce::jmax (w - 10, 0), juce::jmax (h, 0)},
                      juce::Justification::centred, 1, 0.68f);
}

void SampleEditorBay::RailLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                         bool highlighted, bool down)
{
    // Drawn as a tile, without a tick box. An empty colour will do, because drawButtonBackground
    // ignores that argument.
    drawButtonBackground (g, button, {}, highlighted, down);
    const auto& m = SamplerStyle::material();
    const int w = button.getWidth(), h = button.getHeight();
    g.setFont (SamplerStyle::font (juce::jlimit (10.5f, 12.0f, 0.42f * (float)h), true));
    g.setColour (withAlphaByte (button.getToggleState() ? m.warmAccentHot : juce::Colours::white,
                                button.isEnabled() ? 0xDB : 0x61));
    // No ellipsis and no squeezing here, unlike drawButtonText, so the caption has to fit the
    // width less 14.
    g.drawText (button.getButtonText().toUpperCase(), Rectangle<int> (7, 0, juce::jmax (w - 14, 0), juce::jmax (h, 0)),
                juce::Justification::centred, false);
}

void SampleEditorBay::RailLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int,
                                                     int, int, int, juce::ComboBox& box)
{
    const auto& m = SamplerStyle::material();
    const bool focused = juce::Component::getCurrentlyFocusedComponent() == &box;
    const auto accent = (isButtonDown || focused) ? m.warmAccent : m.coolAccent;
    const float w = (float)width, h = (float)height;
    // Keyboard focus takes the place of hover in this call: pointing at the box without pressing
    // or focusing it changes nothing.
    SamplerStyle::drawCommandTile (g, {0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f)}, accent,
                                   isButtonDown, focused, isButtonDown, box.isEnabled(), 4.5f);

    juce::Path chevron;
    chevron.startNewSubPath (w - 18.5f, h / 2.0f - 3.0f);
    chevron.lineTo (w - 14.5f, h / 2.0f + 2.5f);
    chevron.lineTo (w - 10.5f, h / 2.0f - 3.0f);
    g.setColour (withAlphaByte (m.warmAccent, box.isEnabled() ? 0xC7 : 0x4C));
    g.strokePath (chevron, juce::PathStrokeType (1.45f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font SampleEditorBay::RailLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return SamplerStyle::font (juce::jlimit (11.0f, 13.0f, 0.44f * (float)box.getHeight()), true);
}

void SampleEditorBay::RailLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Starting at 5 with 25 taken off the width, the text ends 20 before the right edge, 1.5 clear
    // of the chevron that drawComboBox begins at width - 18.5.
    label.setBounds (5, 0, juce::jmax (box.getWidth() - 25, 0), juce::jmax (box.getHeight(), 0));
    // Each setter repaints only on a change.
    label.setFont (getComboBoxFont (box));
    label.setMinimumHorizontalScale (0.64f);
    label.setJustificationType (juce::Justification::centredLeft);
}

juce::Colour SampleEditorBay::RailLookAndFeel::labelTextColour (juce::Label& label)
{
    // A disabled box's dimmed tile would hide the mode's accent in the light shell: it shows its
    // choice in the rail's disabled ink, as the rail's buttons do.
    if (auto* box = dynamic_cast<juce::ComboBox*> (label.getParentComponent()); box != nullptr && !box->isEnabled())
        return withAlphaByte (juce::Colours::white, 0x61);
    // Enabled boxes, and labels with another kind of parent such as a slider's text box, keep the
    // base class's colour.
    return CustomLookAndFeel::labelTextColour (label);
}

void SampleEditorBay::RailLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                                         juce::Slider& slider)
{
    const auto& m = SamplerStyle::material();
    // The track takes the middle 30% of the height: for 40 it starts 14 down and is 12 high. The
    // inset of 5 at either end is half the thumb's width, so the thumb's body stays inside the
    // slider at both extremes.
    const Rectangle<float> T ((float)x + 5.0f, (float)y + 0.35f * (float)height, juce::jmax ((float)width - 10.0f, 0.0f),
                              juce::jmax (0.3f * (float)height, 0.0f));
    const float radius = T.getHeight() / 2.0f;
    // Multiplied into each alpha below, so a disabled slider fades as a whole and its layers keep
    // their relative strength.
    const float e = slider.isEnabled() ? 1.0f : 0.34f;
    const bool amber = slider.getProperties().getWithDefault ("orluneAccent", juce::String()).toString() == "amber";
    const auto accent = amber ? m.warmAccent : m.coolAccent;

    g.setColour (withAlphaAmount (juce::Colours::black, 0.46f * e));
    g.fillRoundedRectangle ({T.getX() - 1.0f, T.getY(), T.getWidth() + 2.0f, T.getHeight() + 2.0f}, radius);
    g.setColour (withAlphaAmount (m.chamberTop, 0.92f * e));
    g.fillRoundedRectangle (T, radius);
    g.setColour (withAlphaAmount (juce::Colours::white, 0.06f * e));
    g.drawRoundedRectangle (T, radius, 1.0f);

    // sliderPos is a pixel position, not a proportion; clamping it keeps the fill and the thumb on
    // the track.
    const float p = juce::jlimit (T.getX(), T.getRight(), sliderPos);
    // At the left end the fill would have no width and the gradient's two points would coincide,
    // so it is skipped.
    if (p > T.getX())
    {
        g.setGradientFill (juce::ColourGradient (withAlphaAmount (accent, 0.78f * e), T.getX(), T.getCentreY(),
                                                 withAlphaAmount (accent.brighter (0.2f), 0.36f * e), p,
                                                 T.getCentreY(), false));
        g.fillRoundedRectangle ({T.getX(), T.getY(), p - T.getX(), T.getHeight()}, radius);
    }

    const Rectangle<float> thumb (p - 5.0f, T.getCentreY() - 8.0f, 10.0f, 16.0f);
    g.setColour (withAlphaAmount (juce::Colours::black, 0.4f * e));
    g.fillRoundedRectangle (thumb.translated (0.0f, 1.0f), 3.0f);
    g.setColour (withAlphaAmount (m.panelTop, 0.98f * e));
    g.fillRoundedRectangle (thumb, 3.0f);
    g.setColour (withAlphaAmount (accent, 0.82f * e));
    g.drawRoundedRectangle (thumb, 3.0f, 1.1f);
}

void SampleEditorBay::RailLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                                         float position, float startAngle, float endAngle,
                                                         juce::Slider& slider)
{
    const auto& m = SamplerStyle::material();
    // The knob is the largest circle that fits, centred: an area of 36 by 36 gives d = 30 and k =
    // 26, which leaves 5 on each side for the shadow and strokes.
    const Rectangle<float> A ((float)x + 3.0f, (float)y + 3.0f, juce::jmax ((float)width - 6.0f, 0.0f),
                              juce::jmax ((float)height - 6.0f, 0.0f));
    const float d = juce::jmin (A.getWidth(), A.getHeight());
    const float k = juce::jmax (d - 4.0f, 0.0f);
    const Rectangle<float> K (A.getCentreX() - d / 2.0f + 2.0f, A.getCentreY() - d / 2.0f + 2.0f, k, k);
    const float e = slider.isEnabled() ? 1.0f : 0.34f;
    const auto accent = m.warmAccent;

    g.setColour (withAlphaAmount (juce::Colours::black, 0.42f * e));
    g.fillEllipse (K.getX() - 2.0f, K.getY() - 1.0f, k + 4.0f, k + 4.0f);
    g.setGradientFill (juce::ColourGradient (withAlphaAmount (m.panelTop.brighter (0.1f), e), K.getCentreX(), K.getY(),
                                             withAlphaAmount (m.panelLow.darker (0.18f), e), K.getCentreX(),
                                             K.getBottom(), false));
    g.fillEllipse (K);
    g.setColour (withAlphaAmount (juce::Colours::white, 0.055f * e));
    g.drawEllipse (K.reduced (2.0f), 1.0f);
    g.setColour (withAlphaAmount (juce::Colours::black, 0.55f * e));
    g.drawEllipse (K, 1.1f);

    // position runs from 0 to 1. JUCE measures these angles clockwise from twelve o'clock, and
    // addCentredArc expects the same.
    const float angle = startAngle + position * (endAngle - startAngle);
    const auto centre = K.getCentre();
    const juce::PathStrokeType round (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, 0.48f * k, 0.48f * k, 0.0f, startAngle, angle, true);
    g.setColour (withAlphaAmount (accent, 0.78f * e));
    g.strokePath (arc, round);

    juce::Path pointer;
    const float reach = 0.34f * k;
    pointer.startNewSubPath (centre);
    // cos and sin count from three o'clock, hence the quarter turn taken off: angle 0 gives the
    // offset (0, -reach), which points straight up because y grows downwards.
    pointer.lineTo (centre.x + reach * std::cos (angle - juce::MathConstants<float>::halfPi),
                    centre.y + reach * std::sin (angle - juce::MathConstants<float>::halfPi));
    g.setColour (withAlphaAmount (accent, 0.92f * e));
    g.strokePath (pointer, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Label* SampleEditorBay::RailLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    const auto& m = SamplerStyle::material();
    // The slider that asks for the label takes ownership of it. The colours set below replace
    // those the base method copied from the slider.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (SamplerStyle::font (10.5f, true));
    label->setJustificationType (juce::Justification::centred);
    label->setMinimumHorizontalScale (0.68f);
    label->setColour (juce::Label::textColourId, whiteWithAlpha (0xDB));
    label->setColour (juce::Label::backgroundColourId, withAlphaByte (m.panelLow.brighter (0.03f), 0xE0));
    label->setColour (juce::Label::outlineColourId, whiteWithAlpha (0x0F));
    // Set on the label because a JUCE Label passes its explicit colours to the editor it opens
    // when a value is typed.
    label->setColour (juce::TextEditor::textColourId, whiteWithAlpha (0xEB));
    label->setColour (juce::TextEditor::backgroundColourId, m.panelLow);
    return label;
}
