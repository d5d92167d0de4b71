#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/colour/ComponentColour.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/text/LabelTextImage.h"
#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/panels/ModulatableKnob.h"

// Theme loading and the drawing of buttons, text editors, labels and sliders. Popup menus,
// combo boxes, bubbles and groups are in CustomLookAndFeelPopups.cpp, the modulation
// adornments in CustomLookAndFeelModulation.cpp.

using juce::Colour;
namespace Colours = juce::Colours;

namespace
{
// What a small caption's ink needs on its plate in the font it is drawn in. The default face's
// plain strokes are about a pixel wide, so a stem between two pixel columns (a T's, an X's
// crossing diagonals) draws near a third weaker than its ink: more than the margin a plain
// text's ink is given anyway.
float captionInkContrast (const juce::Font& font) noexcept
{
    const float needed = OrluneUI::inkContrastFor (font.getHeight(), font.isBold());
    return font.isBold() || OrluneUI::isLargeText (font.getHeight(), false) ? needed : needed + 1.0f;
}
} // namespace

const juce::Identifier CustomLookAndFeel::labelPadProperty ("orluneLabelPadPx");
const juce::Identifier CustomLookAndFeel::discreteStepsProperty ("orluneDiscreteSteps");
const juce::Identifier CustomLookAndFeel::quietDetentProperty ("orluneQuietDetentCrown");
const juce::Identifier CustomLookAndFeel::drawBipolarProperty ("drawBipolar");

CustomLookAndFeel::CustomLookAndFeel (ThemeID id)
    : popupFont (OrluneFonts::regular (16.0f))
    , sectionHeaderFont (OrluneFonts::bold (13.0f, 0.08f))
    , comboBoxFont (OrluneFonts::regular (14.0f, 0.06f))
    , groupTitleFont (OrluneFonts::regular (14.0f))
    , lightSliderPopupFont (OrluneFonts::bold (13.0f))
{
    const auto* row = ThemeManager::findThemeByLegacyId (id);
    loadTheme (row != nullptr ? *row : registry().front());
}

juce::Typeface::Ptr CustomLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    if (auto embedded = OrluneFonts::findEmbeddedTypeface (font))
        return embedded;
    return LookAndFeel_V4::getTypefaceForFont (font);
}

void CustomLookAndFeel::loadTheme (const ThemeDescriptor* descriptor)
{
    if (descriptor != nullptr)
        loadTheme (*descriptor);
}

void CustomLookAndFeel::loadTheme (const ThemeDescriptor& descriptor)
{
    theme = descriptor.theme;
    materials = buildMaterialsForDescriptor (descriptor);
    layerCache.clear();
    knobFaceCache.clear();

    const bool light = isLightTone();
    const auto& t = theme;
    const auto& control = materials.control;
    const auto& menu = materials.menu;

    const Colour primaryInk = light ? control.valueText : t.text;
    const Colour secondaryInk = light ? control.accent : t.accent;
    const Colour fieldBackground = light ? control.valueBox : t.inset;
    const Colour fieldOutline = light ? control.valueBoxOutline : t.accent.withAlpha ((juce::uint8)0x99);
    const Colour fieldHighlight = light ? menu.popupHighlight : t.accent.withAlpha ((juce::uint8)0x73);

    setColour (juce::ResizableWindow::backgroundColourId, t.background);
    setColour (juce::Label::textColourId, primaryInk);
    setColour (juce::GroupComponent::textColourId, t.titleText);
    setColour (juce::TextButton::textColourOffId, t.text);
    setColour (juce::Slider::thumbColourId, t.thumb);
    // Linear sliders: the value fill and the groove under it (the light background brightened
    // would vanish into the light theme's panels).
    setColour (juce::Slider::trackColourId, light ? control.accent : t.thumb);
    setColour (juce::Slider::backgroundColourId, light ? control.track : t.background.brighter (0.1f));
    setColour (juce::Slider::rotarySliderFillColourId, t.controlSurface);
    setColour (juce::Slider::rotarySliderOutlineColourId, t.background.brighter (0.2f));
    setColour (juce::TextButton::buttonColourId, t.background.brighter (0.1f));
    // A toggled text button is lit in the accent, unlike JUCE's stock on-colours, which in
    // some themes match the unlit look.
    const auto litButton = light ? control.accent : t.accent.darker (0.45f);
    setColour (juce::TextButton::buttonOnColourId, litButton);
    setColour (juce::TextButton::textColourOnId,
               OrluneUI::readableInk (litButton, {Colours::white, t.background, t.text}));
    setColour (juce::ComboBox::outlineColourId, secondaryInk);
    setColour (juce::ComboBox::arrowColourId, secondaryInk);
    setColour (juce::ComboBox::textColourId, light ? control.accent : t.text);
    setColour (juce::PopupMenu::backgroundColourId, menu.popupBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, menu.popupHighlight);
    setColour (juce::PopupMenu::textColourId, menu.popupText);
    setColour (juce::PopupMenu::highlightedTextColourId, menu.popupHighlightedText);
    setColour (juce::GroupComponent::outlineColourId, t.outline);
    setColour (juce::Slider::textBoxBackgroundColourId, fieldBackground);
    setColour (juce::Slider::textBoxOutlineColourId, fieldOutline);
    setColour (juce::Slider::textBoxTextColourId, primaryInk);
    setColour (juce::Slider::textBoxHighlightColourId, fieldHighlight);
    setColour (juce::TextEditor::textColourId, primaryInk);
    setColour (juce::TextEditor::backgroundColourId, fieldBackground);
    setColour (juce::TextEditor::outlineColourId, fieldOutline);
    setColour (juce::TextEditor::highlightColourId, fieldHighlight);
    setColour (juce::TextEditor::highlightedTextColourId, light ? control.valueText : Colours::white);
    setColour (juce::BubbleComponent::backgroundColourId, light ? control.accent.darker (0.12f) : Colour (0xFF111317));
    setColour (juce::BubbleComponent::outlineColourId, light ? control.accent : t.accent.withAlpha ((juce::uint8)0xB8));
}

//==============================================================================
void CustomLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds();
    const juce::Rectangle<float> r (0.5f, 0.5f, juce::jmax (0.0f, (float)bounds.getWidth() - 1.0f),
                                    juce::jmax (0.0f, (float)bounds.getHeight() - 1.0f));
    const Colour c = button.isColourSpecified (juce::ToggleButton::tickColourId)
                         ? OrluneUI::componentColour (button, juce::ToggleButton::tickColourId)
                         : theme.accent;
    const bool on = button.getToggleState();

    g.setColour (on ? c.darker (0.3f) : findColour (juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (on ? c : c.withAlpha ((juce::uint8)0x33));
    g.drawRoundedRectangle (r, 4.0f, 1.5f);

    // On the lit plate the caption takes whichever of the theme's inks reads best: the
    // plate's own hue would barely show on it. Off, it keeps the hue, made to read on the
    // button's fill.
    const auto font = g.getCurrentFont().withHeight (12.0f);
    g.setColour (on ? OrluneUI::readableInk (c.darker (0.3f), {theme.text, theme.background, Colours::white})
                    : OrluneUI::inkReaching (c, theme.background.overlaidWith (findColour (juce::TextButton::buttonColourId)),
                                             juce::jmax (OrluneUI::inkContrastFor (11.0f, false), captionInkContrast (font))));
    g.setFont (font);
    g.drawText (button.getButtonText(), bounds, juce::Justification::centred, true);
}

void CustomLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool on = button.getToggleState();
    const auto font = getTextButtonFont (button, button.getHeight());
    auto ink = OrluneUI::componentColour (button, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    if (button.isEnabled())
    {
        // The fill as LookAndFeel_V4 draws it at rest, over the window's background.
        // A translucent fill shows what lies under the button, which the look cannot know.
        const auto fill = OrluneUI::componentColour (button, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId)
                              .withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
        if (fill.isOpaque())
            ink = OrluneUI::inkReaching (ink, fill, juce::jmax (OrluneUI::inkContrastFor (11.0f, false), captionInkContrast (font)));
    }
    else
    {
        ink = ink.withMultipliedAlpha (0.5f);
    }
    g.setFont (font);
    g.setColour (ink);

    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

void CustomLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.setColour (isLightTone() ? materials.control.valueBox : theme.inset);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)editor.getWidth(), (float)editor.getHeight(), 4.0f);
}

void CustomLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.setColour (isLightTone() ? materials.control.valueBoxOutline : theme.accent.withAlpha ((juce::uint8)0x99));
    g.drawRoundedRectangle (editor.getLocalBounds().toFloat().reduced (0.5f), 4.0f, 1.0f);
}

//==============================================================================
void CustomLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawLabelShowing (g, label, label.getText());
}

void CustomLookAndFeel::drawLabelShowing (juce::Graphics& g, juce::Label& label, const juce::String& text)
{
    g.fillAll (OrluneUI::componentColour (label, juce::Label::backgroundColourId));

    // The look-and-feel's text colour, not the label's: labels follow the theme. A label being
    // edited shows its editor instead. A label may show what a user wrote: its font draws it.
    if (!label.isBeingEdited())
        OrluneUI::drawLabelText (g, label,
                                 {text, OrluneFonts::forText (label.getFont(), text), labelTextColour (label),
                                  getLabelBorderSize (label).subtractedFrom (label.getLocalBounds()),
                                  label.getJustificationType(), label.isEnabled()});

    if (const auto outline = OrluneUI::componentColour (label, juce::Label::outlineColourId); !outline.isTransparent())
    {
        g.setColour (outline);
        g.drawRect (label.getLocalBounds(), 1);
    }
}

juce::Colour CustomLookAndFeel::labelTextColour (juce::Label&)
{
    return findColour (juce::Label::textColourId);
}

juce::BorderSize<int> CustomLookAndFeel::getLabelBorderSize (juce::Label& label)
{
    return OrluneUI::paddedLabelBorder (label.getBorderSize(), (int)label.getProperties()[labelPadProperty],
                                        defaultLabelPadPx);
}

//==============================================================================
void CustomLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (width <= 0 || height <= 0)
        return;

    const juce::Rectangle<float> track ((float)x, (float)y, (float)width, (float)height);
    g.setColour (findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (track, 4.0f);

    // A horizontal slider's position is an x: it fills from the left edge to it. A vertical
    // one fills from the position down to the bottom.
    g.setColour (OrluneUI::componentColour (slider, juce::Slider::trackColourId));
    const bool horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar ||
                            style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    if (horizontal)
    {
        const float right = juce::jlimit (track.getX(), track.getRight(), sliderPos);
        g.fillRoundedRectangle (track.withRight (right), 4.0f);
    }
    else
    {
        const float top = juce::jlimit (track.getY(), track.getBottom(), sliderPos);
        g.fillRoundedRectangle (track.withTop (top), 4.0f);
    }

    g.setColour (theme.background.brighter (0.4f));
    g.drawRoundedRectangle (track, 4.0f, 1.0f);
}

namespace
{
// The knob's drop shadow: a circle a little larger than the knob and a little below it.
juce::Rectangle<float> knobShadowBounds (const OrluneUI::KnobGeometry& k)
{
    const float r = k.radius;
    return {k.knob.getX() - 0.1f * r, k.knob.getY() - 0.04f * r, k.diameter + 0.2f * r, k.diameter + 0.2f * r};
}

// Everything of a knob below its value arc: drop shadow, track, bezel ring and cap.
void paintKnobBody (juce::Graphics& g, const OrluneUI::KnobGeometry& k, Colour fill, bool enabled,
                    float rotaryStartAngle, float rotaryEndAngle)
{
    const auto fillAlpha = enabled ? fill.getAlpha() : OrluneUI::withScaledAlpha (fill, 0.55f).getAlpha();
    const auto shadeAlpha = (juce::uint8) (enabled ? 0x8C : 0x59);
    const auto lightAlpha = (juce::uint8) (enabled ? 0x0F : 0x08);
    const Colour shade = Colours::black.withAlpha (shadeAlpha);

    const auto c = k.centre;
    const float r = k.radius;
    const auto& knob = k.knob;
    const auto& cap = k.cap;
    const float dc = k.capDiameter;
    const juce::PathStrokeType roundStroke (k.trackThickness, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded);

    // Drop shadow, a little below the knob. An opaque cap covers its middle completely, so
    // that part (2 px in from the cap's edge) is not filled at all. (The seam between bezel
    // and cap lets a little of what is below show through its anti-aliased pixels, so the
    // shadow under the bezel stays.)
    {
        juce::Path shadow;
        shadow.addEllipse (knobShadowBounds (k));
        const auto covered = cap.reduced (2.0f);
        if (fillAlpha == 0xFF && !covered.isEmpty())
        {
            shadow.addEllipse (covered);
            shadow.setUsingNonZeroWinding (false);
        }
        g.setGradientFill (juce::ColourGradient (Colours::transparentBlack, c, shade, {c.x, c.y + r}, true));
        g.fillPath (shadow);
    }

    // Track.
    {
        juce::Path track;
        track.addCentredArc (c.x, c.y, k.arcRadius, k.arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
        g.setColour (shade);
        g.strokePath (track, roundStroke);
    }

    // Bezel ring between the knob and the cap.
    {
        juce::Path ring;
        ring.addEllipse (knob);
        ring.addEllipse (cap);
        ring.setUsingNonZeroWinding (false);
        g.setGradientFill (juce::ColourGradient (fill.brighter (0.1f).withAlpha (fillAlpha), c.x, knob.getY(),
                                                 fill.darker (0.28f).withAlpha (fillAlpha), c.x, knob.getBottom(),
                                                 false));
        g.fillPath (ring);
    }

    g.setColour (Colours::white.withAlpha (lightAlpha));
    g.drawEllipse (knob.reduced (0.6f), 1.0f);
    g.setColour (shade);
    g.drawEllipse (cap.expanded (0.6f), 1.2f);

    // Cap, its shading and highlight, its edge.
    g.setGradientFill (juce::ColourGradient (fill.brighter (0.12f).withAlpha (fillAlpha), c.x, cap.getY(),
                                             fill.darker (0.3f).withAlpha (fillAlpha), c.x, cap.getBottom(), false));
    g.fillEllipse (cap);
    g.setGradientFill (juce::ColourGradient (Colours::transparentBlack, c,
                                             Colours::black.withAlpha ((juce::uint8) (enabled ? 0x47 : 0x2E)),
                                             {c.x, c.y + 0.55f * dc}, true));
    g.fillEllipse (cap);
    {
        // The highlight fades out at the centre: below it the gradient is fully transparent,
        // so the fill stops a row past the centre.
        juce::Graphics::ScopedSaveState upperHalf (g);
        g.reduceClipRegion (cap.withBottom ((float)std::ceil (c.y) + 1.0f).getSmallestIntegerContainer());
        g.setGradientFill (juce::ColourGradient (Colours::white.withAlpha (lightAlpha), c.x, cap.getY() + 0.1f * dc,
                                                 Colours::white.withAlpha ((juce::uint8)0), c.x, c.y, false));
        g.fillEllipse (cap);
    }
    g.setColour (shade);
    g.drawEllipse (cap.reduced (0.5f), 1.2f);
}
} // namespace

void CustomLookAndFeel::drawRotarySlider (juce::Graphics& g, int, int, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    if (width <= 0 || height <= 0)
        return;

    const auto k = OrluneUI::computeKnobGeometry (
        (float)slider.getWidth(), (float)slider.getHeight(), slider.getTextBoxPosition() == juce::Slider::TextBoxBelow,
        (float)slider.getTextBoxHeight(), dynamic_cast<ModulatableKnob*> (&slider) != nullptr);
    if (!k.visible)
        return;

    const bool enabled = slider.isEnabled();
    const bool active = slider.isMouseOverOrDragging() || slider.hasKeyboardFocus (false);
    const bool down = slider.isMouseButtonDown();
    const Colour fill = OrluneUI::componentColour (slider, juce::Slider::rotarySliderFillColourId);
    const Colour thumb = OrluneUI::componentColour (slider, juce::Slider::thumbColourId);
    const auto& properties = slider.getProperties();
    const bool bipolar = (bool)properties[drawBipolarProperty];
    const double minimum = slider.getMinimum(), maximum = slider.getMaximum();
    const bool spansZero = !bipolar && minimum < 0.0 && maximum > 0.0;
    const float origin = OrluneUI::valueArcOriginProportion (
        bipolar, minimum, maximum, spansZero ? (float)slider.valueToProportionOfLength (0.0) : 0.0f);
    const int steps = (int)properties[discreteStepsProperty];
    const bool quietCrown = (bool)properties[quietDetentProperty];
    const auto crown = OrluneUI::computeDetentCrown (steps, quietCrown, sliderPosProportional, k);

    const auto paintFace = [&] (juce::Graphics& face)
    {
        paintKnobFace (face, k, enabled, active, down, fill, thumb, origin, crown, sliderPosProportional,
                       rotaryStartAngle, rotaryEndAngle);
    };

    // A knob is repainted far more often than it changes (the pictures beside it, a glow
    // under it): its face is drawn into an image once per look and copied; the key holds
    // everything the face is drawn from.
    OrluneUI::LayerKey key;
    key.add (std::uint32_t{2}) // the whole knob face
        .add ((float)slider.getWidth())
        .add ((float)slider.getHeight())
        .add ((float)slider.getTextBoxHeight())
        .add (std::uint32_t ((slider.getTextBoxPosition() == juce::Slider::TextBoxBelow ? 1u : 0u) |
                             (dynamic_cast<ModulatableKnob*> (&slider) != nullptr ? 2u : 0u) | (enabled ? 4u : 0u) |
                             (active ? 8u : 0u) | (down ? 16u : 0u) | (quietCrown ? 32u : 0u)))
        .add (std::uint32_t (steps))
        .add (fill)
        .add (thumb)
        .add (origin)
        .add (sliderPosProportional)
        .add (rotaryStartAngle)
        .add (rotaryEndAngle);
    auto area = knobShadowBounds (k).getUnion (k.knob.expanded (k.trackThickness));
    if (crown.steps > 0)
        area = area.getUnion (juce::Rectangle<float>().withCentre (k.centre).expanded (crown.outerRadius +
                                                                                      crown.lineThickness));
    knobFaceCache.draw (g, key, area.expanded (2.0f), paintFace);
}

void CustomLookAndFeel::paintKnobFace (juce::Graphics& g, const OrluneUI::KnobGeometry& k, bool enabled, bool active,
                                       bool down, juce::Colour fill, juce::Colour thumb, float origin,
                                       const OrluneUI::DetentCrown& crown, float sliderPosProportional,
                                       float rotaryStartAngle, float rotaryEndAngle)
{
    const auto c = k.centre;
    const float r = k.radius;
    const auto& knob = k.knob;

    // The body does not depend on the value: it is drawn once per size, colour, state and
    // travel, then copied.
    OrluneUI::LayerKey key;
    key.add (std::uint32_t{1}) // the knob body
        .add (knob)
        .add (c.x)
        .add (c.y)
        .add (k.bevel)
        .add (k.arcRadius)
        .add (k.trackThickness)
        .add (rotaryStartAngle)
        .add (rotaryEndAngle)
        .add (fill)
        .add (std::uint32_t{enabled});
    const auto shadowArea = knobShadowBounds (k);
    layerCache.draw (g, key, shadowArea.getUnion (knob.expanded (k.trackThickness)).expanded (2.0f),
                     [&] (juce::Graphics& body)
                     { paintKnobBody (body, k, fill, enabled, rotaryStartAngle, rotaryEndAngle); });

    const juce::PathStrokeType roundStroke (k.trackThickness, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded);

    // Value arc, over the opaque bezel and cap: from the origin (start, value 0 or middle)
    // to the value.
    {
        const float fromAngle = OrluneUI::rotaryAngle (origin, rotaryStartAngle, rotaryEndAngle);
        const float toAngle = OrluneUI::rotaryAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
        if (std::abs (toAngle - fromAngle) > 1.0e-4f)
        {
            juce::Path arc;
            arc.addCentredArc (c.x, c.y, k.arcRadius, k.arcRadius, 0.0f, juce::jmin (fromAngle, toAngle),
                               juce::jmax (fromAngle, toAngle), true);
            g.setColour (thumb.withAlpha ((juce::uint8) (enabled ? 0xD9 : 0x77)));
            g.strokePath (arc, roundStroke);
        }
    }

    // Detent crown.
    if (crown.steps > 0)
    {
        const int last = crown.steps - 1;
        const Colour litColour = thumb.withAlpha ((active ? 0.62f : 0.44f) * (enabled ? 1.0f : 0.55f));
        const Colour tickColour = Colours::black.withAlpha ((juce::uint8) (enabled ? 0x57 : 0x33));
        for (int i = 0; i <= last; ++i)
        {
            const float angle = OrluneUI::rotaryAngle ((float)i / (float)last, rotaryStartAngle, rotaryEndAngle);
            const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
            g.setColour (i == crown.litStep ? litColour : tickColour);
            g.drawLine ({c + direction * crown.innerRadius, c + direction * crown.outerRadius}, crown.lineThickness);
        }
    }

    // Pointer, drawn pointing up and turned to the value.
    {
        const float angle = OrluneUI::rotaryAngle (sliderPosProportional, rotaryStartAngle, rotaryEndAngle);
        const float pw = juce::jlimit (2.6f, 5.0f, 0.11f * r);
        const float pl = 0.55f * k.capRadius;
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (angle, c.x, c.y));

        const juce::Rectangle<float> slot (c.x - pw * 0.5f, c.y - 0.92f * k.capRadius, pw, pl);
        g.setColour (Colours::black.withAlpha ((juce::uint8) (enabled ? 0xC7 : 0x8C)));
        g.fillRoundedRectangle (slot, pw * 0.5f);
        g.setColour (Colours::white.withAlpha ((juce::uint8) (enabled ? 0x14 : 0x0A)));
        g.drawRoundedRectangle (slot.reduced (0.35f), pw * 0.5f, 1.0f);

        const auto indicator = juce::Rectangle<float> (0.32f * pw, pl).withCentre ({c.x, slot.getY() + 0.45f * pl});
        g.setColour (thumb.withAlpha ((juce::uint8) (down || active ? 0xD9 : 0x9E)));
        g.fillRoundedRectangle (indicator, 0.25f * pw);
    }

    if (active)
    {
        g.setColour (thumb.withAlpha ((juce::uint8) (down ? 0x14 : 0x0F)));
        g.drawEllipse (knob.reduced (1.25f), 1.5f);
    }
}

juce::Label* CustomLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setOpaque (true);
    label->setBorderSize (juce::BorderSize<int> (1));
    if (isLightTone())
    {
        label->setColour (juce::Label::backgroundColourId, materials.control.valueBox);
        label->setColour (juce::Label::textColourId, materials.control.valueText);
        label->setColour (juce::Label::outlineColourId, materials.control.valueBoxOutline);
    }
    return label;
}

juce::Font CustomLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    return isLightTone() ? lightSliderPopupFont : juce::LookAndFeel_V2::getSliderPopupFont (slider);
}
