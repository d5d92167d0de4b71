/*
 * Paints the dynamic EQ's buttons, combo boxes, their labels and rotary knobs, choosing the look
 * from a role string kept in the component's properties. Buttons, combo boxes and labels without a
 * role fall back to CustomLookAndFeel, while rotary sliders are drawn one way with no role check.
 * A text button is painted in two passes, background then text, which work out state and geometry
 * separately, so a change to one has to be matched in the other. Combo boxes are split likewise
 * between the box, the label's placement and the label's text. Colours are read from
 * materials.orluneEQ at paint time.
 */
#include "ui/fx/orluneeq/OrluneEQVisuals.h"

namespace Zuzorudiv
{
namespace
{
using Visuals = OrluneEQVisuals;
using Weight = OrluneEQVisuals::Weight;
constexpr float kMinimumScale = 0.86f;

// A component without the property gives an empty string, which the callers take to mean that the
// base look applies.
juce::String roleOf (const juce::Component& component)
{
    return component.getProperties()[Visuals::roleProperty].toString();
}

bool flagOf (const juce::Component& component, const juce::Identifier& flag)
{
    return (bool)component.getProperties()[flag];
}

bool isCompact (const juce::Component& component)
{
    return flagOf (component, Visuals::compactProperty);
}

void fillRounded (juce::Graphics& g, juce::Rectangle<float> box, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (box, radius);
}

// The line is centred on the box's edge, so half the thickness lies outside it; a 1 px outline
// needs a box inset by 0.5 to stay inside the component.
void outlineRounded (juce::Graphics& g, juce::Rectangle<float> box, float radius, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.drawRoundedRectangle (box, radius, thickness);
}

void disc (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
}

// The lit look of a selected rail button or segment: glow, fill and accent outline.
void paintToggledField (juce::Graphics& g, float w, float h, float radius, const OrluneUI::OrluneEQMaterial& m)
{
    outlineRounded (g, {-0.5f, -0.5f, w + 1.0f, h + 1.0f}, radius + 1.0f, Visuals::alphaScaled (m.glow, 0.55f), 2.2f);
    fillRounded (g, {0.5f, 0.5f, w - 1.0f, h - 1.0f}, radius, m.controlFill);
    outlineRounded (g, {1.1f, 1.1f, w - 1.2f, h - 1.2f}, radius, m.accentLine, 1.25f);
}

// A combo box's label: its parent when that is a role-tagged combo box.
const juce::ComboBox* styledComboOf (const juce::Label& label)
{
    const auto* box = dynamic_cast<const juce::ComboBox*> (label.getParentComponent());
    return box != nullptr && roleOf (*box).isNotEmpty() ? box : nullptr;
}
} // namespace

// The status role paints nothing here, since its whole look is drawn with the text; a role that is
// not listed gets the base look. Of the roles styled here, the shell alone reacts to down.
void OrluneEQVisuals::LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                         const juce::Colour& backgroundColour, bool over, bool down)
{
    const auto role = roleOf (button);
    const auto& m = materials.orluneEQ;
    const bool compact = isCompact (button);
    const bool toggled = button.getToggleState();
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    const juce::Rectangle<float> field (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    if (role == "rail")
    {
        const float r = compact ? 3.0f : 4.0f;
        if (toggled)
            paintToggledField (g, w, h, r, m);
        else
        {
            fillRounded (g, field, r, over ? m.fieldFillHover : m.fieldFill);
            outlineRounded (g, field, r, m.controlOutline, 1.0f);
        }
    }
    else if (role == "shell")
    {
        const float r = compact ? 2.5f : 4.0f;
        const bool accent = flagOf (button, accentProperty);
        if (toggled)
            fillRounded (g, field, r, m.accentLine);
        else
        {
            fillRounded (g, field, r, down ? m.fieldFillHover : m.switchTrack);
            if (compact && accent)
                outlineRounded (g, field, r, alphaScaled (m.glow, 0.6f), 2.0f);
        }
        const juce::Rectangle<float> edge (0.75f, 0.75f, w - 1.5f, h - 1.5f);
        if (accent)
            outlineRounded (g, edge, r, alphaScaled (m.accentLine, compact ? 1.0f : 0.85f), 1.0f);
        else
            outlineRounded (g, edge, r, alphaScaled (m.controlOutline, compact ? (over ? 2.4f : 1.9f) : (over ? 1.9f : 1.25f)),
                            1.0f);
    }
    else if (role == "segment")
    {
        // The radius follows the height: 20 px gives 9 when compact and 4.4 otherwise. An
        // unselected segment that is not hovered paints nothing, so what lies behind it stays
        // visible.
        const float r = h * (compact ? 0.45f : 0.22f);
        if (toggled)
            paintToggledField (g, w, h, r, m);
        else if (over && button.isEnabled())
            fillRounded (g, {1.0f, 1.0f, w - 2.0f, h - 2.0f}, r, alphaScaled (m.controlFill, 0.5f));
    }
    else if (role == "switch")
    {
        const float r = h * 0.5f;
        const juce::Rectangle<float> track (1.0f, 1.0f, w - 2.0f, h - 2.0f);
        const float thumb = 0.36f * h;
        // A disabled switch takes the other branch even when toggled, so its thumb rests on the
        // left without a glow. For a 40 x 20 switch the thumb's centre is at x = 29 when on and 11
        // otherwise, with a radius of 7.2.
        if (toggled && button.isEnabled())
        {
            outlineRounded (g, field, r, alphaScaled (m.glow, 0.7f), 2.4f);
            fillRounded (g, track, r - 1.0f, m.switchTrack);
            outlineRounded (g, track, r - 1.0f, m.accentLine, 1.25f);
            const juce::Point<float> centre (w - h * 0.5f - 1.0f, h * 0.5f);
            disc (g, centre, 1.9f * thumb, m.glow);
            disc (g, centre, thumb, m.switchThumb);
        }
        else
        {
            fillRounded (g, track, r - 1.0f, m.switchTrack);
            outlineRounded (g, track, r - 1.0f, alphaScaled (m.controlOutline, button.isEnabled() ? 1.4f : 0.8f), 1.0f);
            disc (g, {h * 0.5f + 1.0f, h * 0.5f}, thumb, button.isEnabled() ? m.statusText : m.disabledInk);
        }
    }
    else if (role == "arrow")
    {
        if (over && button.isEnabled())
            fillRounded (g, {1.5f, 1.5f, w - 3.0f, h - 3.0f}, 3.0f, m.controlFill);
    }
    else if (role != "status")
        CustomLookAndFeel::drawButtonBackground (g, button, backgroundColour, over, down);
}

void OrluneEQVisuals::LookAndFeel::drawRailText (juce::Graphics& g, juce::TextButton& button, bool over, bool compact)
{
    const auto& m = materials.orluneEQ;
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    const float textBox = compact ? 11.0f : 17.0f;
    const float gap = compact ? 2.0f : 4.0f;
    const float radius = compact ? 2.6f : 3.2f;
    // Text box, gap and dot are centred as one group. At full size they take 17 + 4 + 6.4 = 27.4,
    // so a 40 px button starts them at 6.3 and puts the dot's centre at 30.5.
    const float left = (w - (textBox + gap + 2.0f * radius)) * 0.5f;
    const auto colour = button.getToggleState() ? m.selectedText : alphaScaled (m.controlText, over ? 1.0f : 0.92f);
    drawTextCapCentred (g, button.getButtonText(), left, textBox, h * 0.5f,
                        font (compact ? 8.2f : 12.6f, Weight::Medium), colour, juce::Justification::centred,
                        kMinimumScale);

    // A button without the property reads as 0 and takes the first band's colour; a value such as
    // 9 is held to 5, which keeps the lookup in range.
    const int band = juce::jlimit (0, 5, (int)button.getProperties()[bandProperty]);
    const auto bandColour = m.bandColours[band];
    const juce::Point<float> centre (left + textBox + gap + radius, h * 0.5f);
    // The dot shows whether the band is on, apart from the button's toggle state, which colours
    // the text. When off it has a tenth of the band colour's saturation and 70% of its brightness.
    if (flagOf (button, bandOnProperty))
    {
        disc (g, centre, 1.8f * radius, alphaScaled (bandColour, 0.28f));
        disc (g, centre, radius, bandColour);
    }
    else
        disc (g, centre, radius,
              bandColour.withSaturation (bandColour.getSaturation() * 0.1f)
                  .withBrightness (bandColour.getBrightness() * 0.7f));
}

void OrluneEQVisuals::LookAndFeel::drawStatusText (juce::Graphics& g, juce::TextButton& button)
{
    const auto& m = materials.orluneEQ;
    // The layout is measured from the right edge: at 120 px wide the caption ends at 80, the light
    // sits at 88 and ON or OFF starts at 96. The caption is the component's name, not its button
    // text.
    const float w = (float)button.getWidth(), h = (float)button.getHeight();
    const bool on = button.getToggleState();
    const auto caption = button.getName().isNotEmpty() ? button.getName() : juce::String ("ANALYZER");
    drawTextCapCentred (g, caption, 0.0f, w - 40.0f, h * 0.5f, font (11.6f, Weight::Medium, 0.06f), m.statusText,
                        juce::Justification::right, kMinimumScale);
    const juce::Point<float> led (w - 32.0f, h * 0.5f);
    if (on)
    {
        disc (g, led, 5.0f, m.glow);
        disc (g, led, 2.6f, m.accentLine);
    }
    else
        disc (g, led, 2.6f, m.disabledInk);
    drawTextCapCentred (g, on ? "ON" : "OFF", w - 24.0f, 24.0f, h * 0.5f, font (11.6f, Weight::Medium),
                        on ? m.selectedText : m.statusText, juce::Justification::left, kMinimumScale);
}

// The arrow's button text is a setting, not a caption: "<" passes -1 as the chevron's direction
// and other text passes 1, so rewording it can turn the chevron.
void OrluneEQVisuals::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool over, bool down)
{
    const auto role = roleOf (button);
    const auto& m = materials.orluneEQ;
    const bool compact = isCompact (button);
    const bool toggled = button.getToggleState();
    const bool enabled = button.isEnabled();
    const float w = (float)button.getWidth(), h = (float)button.getHeight();

    if (role == "rail")
        drawRailText (g, button, over, compact);
    else if (role == "shell")
    {
        // The first match wins: toggled, then accent, then compact. Toggled comes first to agree
        // with the background, which is filled with accentLine in that state whatever the accent
        // flag says.
        const auto colour = toggled                                 ? m.accentInk
                            : flagOf (button, accentProperty) ? m.selectedText
                            : compact                               ? m.compactShellText
                                                                    : m.segmentText;
        drawTextCapCentred (g, button.getButtonText(), 0.0f, w, h * 0.5f,
                            font (compact ? 12.5f : 15.5f, Weight::Medium), colour, juce::Justification::centred,
                            kMinimumScale);
    }
    else if (role == "segment")
        drawTextCapCentred (g, button.getButtonText(), 0.0f, w, h * 0.5f,
                            font (compact ? 7.4f : 12.0f, Weight::Medium),
                            !enabled ? m.disabledInk : toggled ? m.selectedText : m.segmentText,
                            juce::Justification::centred, kMinimumScale);
    else if (role == "switch")
    {
        const auto text = !enabled && flagOf (button, notApplicableProperty) ? "N/A" : toggled ? "ON" : "OFF";
        // The text takes the side the thumb leaves free, using the same test as the background. A
        // disabled switch has its thumb on the left, so the text starts at h even if it reads ON.
        const float x = toggled && enabled ? 0.0f : h;
        drawTextCapCentred (g, text, x, w - h, h * 0.5f, font (compact ? 7.4f : 11.4f, Weight::Medium),
                            !enabled ? m.disabledInk : toggled ? m.selectedText : m.statusText,
                            juce::Justification::centred, kMinimumScale);
    }
    else if (role == "status")
        drawStatusText (g, button);
    else if (role == "arrow")
        drawChevron (g, {w * 0.5f, h * 0.5f}, compact ? 7.0f : 10.0f, button.getButtonText() == "<" ? -1 : 1,
                     !enabled ? m.disabledInk : alphaScaled (m.controlText, over ? 1.0f : 0.85f),
                     compact ? 1.2f : 1.5f);
    else
        CustomLookAndFeel::drawButtonText (g, button, over, down);
}

void OrluneEQVisuals::LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                                 int buttonX, int buttonY, int buttonW, int buttonH,
                                                 juce::ComboBox& box)
{
    const auto role = roleOf (box);
    if (role.isEmpty())
    {
        CustomLookAndFeel::drawComboBox (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box);
        return;
    }
    const auto& m = materials.orluneEQ;
    const bool compact = isCompact (box);
    const bool enabled = box.isEnabled();
    const float w = (float)width, h = (float)height;
    const juce::Rectangle<float> field (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const float r = compact ? 3.0f : 4.0f;

    // isMouseOver (true) counts child components as well; the label covers much of the box and
    // would otherwise end the hover. Being disabled takes precedence over hover.
    const auto fill = !enabled ? alphaScaled (m.fieldFill, 0.7f)
                      : box.isMouseOver (true) ? m.fieldFillHover
                                               : m.fieldFill;
    fillRounded (g, field, r, fill);
    outlineRounded (g, field, r, alphaScaled (m.controlOutline, enabled ? 1.0f : 0.7f), 1.0f);

    if (role == "type")
    {
        // The icon ends at x = 14 when compact and 36 otherwise, just ahead of the text insets of
        // 15 and 43 in positionComboBoxText, so the two need to change together.
        const auto icon = compact ? juce::Rectangle<float> (3.5f, 3.5f, 10.5f, h - 7.0f)
                                  : juce::Rectangle<float> (13.0f, 4.0f, 23.0f, h - 9.0f);
        g.setColour (enabled ? m.controlText : m.disabledInk);
        // The icon goes by position in the list, not by item ID, so reordering the items changes
        // which icon each one gets. With nothing selected the index is -1.
        g.strokePath (typeIconPath (box.getSelectedItemIndex(), icon),
                      juce::PathStrokeType (compact ? 1.0f : 1.4f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    }

    // N/A takes the place of both chevron and text: drawLabel skips the label under the same
    // condition, which keeps the two from overlapping.
    if (!enabled && flagOf (box, notApplicableProperty))
        drawTextCapCentred (g, "N/A", compact ? 3.0f : 14.0f, 60.0f, h * 0.5f,
                            font (compact ? 8.5f : 13.5f, Weight::Medium), m.disabledInk, juce::Justification::left,
                            kMinimumScale);
    else
        drawChevron (g, {w - (compact ? 6.0f : 13.0f), h * 0.5f}, compact ? 5.0f : 8.0f, 0,
                     enabled ? m.controlText : m.disabledInk, compact ? 1.0f : 1.4f);
}

juce::Font OrluneEQVisuals::LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    if (roleOf (box).isEmpty())
        return CustomLookAndFeel::getComboBoxFont (box);
    return font (isCompact (box) ? 7.4f : 12.4f, Weight::Medium);
}

void OrluneEQVisuals::LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto role = roleOf (box);
    if (role.isEmpty())
    {
        CustomLookAndFeel::positionComboBoxText (box, label);
        return;
    }
    const bool compact = isCompact (box);
    const int inset = role == "type" ? (compact ? 15 : 43) : (compact ? 3 : 7);
    // The right side keeps 19 px for the chevron, or 10 when compact. A full-size type box of 120
    // px leaves 120 - 43 - 19 = 58 for the text; the lower bound of 0 stops a very narrow box from
    // giving a negative width.
    const int width = juce::jmax (0, box.getWidth() - inset - 19 + (compact ? 9 : 0));
    label.setBounds (inset, 0, width, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setBorderSize (juce::BorderSize<int> (0));
}

void OrluneEQVisuals::LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto* box = styledComboOf (label);
    if (box == nullptr)
    {
        CustomLookAndFeel::drawLabel (g, label);
        return;
    }
    const bool enabled = box->isEnabled();
    // While editing, the label's text editor shows the text, so painting it here would double it.
    if (label.isBeingEdited() || (!enabled && flagOf (*box, notApplicableProperty)))
        return;
    const auto& m = materials.orluneEQ;
    drawTextCapCentred (g, label.getText(), 0.0f, (float)label.getWidth(), (float)label.getHeight() * 0.5f,
                        label.getFont(), enabled ? m.labelText : m.disabledInk, juce::Justification::left, 0.72f);
}

// The rectangle JUCE passes in is ignored: the knob is centred in the whole component. Its scale
// is the shorter side over 76, so a 38 px slider is drawn at 0.5.
void OrluneEQVisuals::LookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int, int, float proportion,
                                                     float startAngle, float endAngle, juce::Slider& slider)
{
    const float w = (float)slider.getWidth(), h = (float)slider.getHeight();
    const bool hovered = slider.isMouseOverOrDragging();
    drawCanonicalKnob (g, {w * 0.5f, h * 0.5f}, juce::jmin (w, h) / 76.0f, proportion, startAngle, endAngle,
                       !slider.isEnabled(), hovered, materials.orluneEQ);
}
} // namespace Zuzorudiv
