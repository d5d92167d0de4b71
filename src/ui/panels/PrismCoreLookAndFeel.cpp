/*
 * Paints the Prism core editor's toggles, popup menus, combo boxes, bubbles and rotaries from
 * state held in the look itself: the materials last given to applyTheme and the two public flags
 * mutateAspect and zozFluxLive. The paint methods read that state afresh, so a changed flag shows
 * at the next repaint, while the JUCE colour ids change only when applyTheme runs. Toggles are
 * built in layers, hexagon fill, outline, then a glyph picked by glyphFor and in part tinted by
 * aspectColour. Popup rows are measured and painted with one shared font and leave most of their
 * drawing to the OrluneUI helpers.
 */
#include "ui/panels/PrismCoreLookAndFeel.h"

#include "ui/foundation/colour/ColourContrast.h"

#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/lookandfeel/PopupMenuPainting.h"

#include <cmath>

namespace
{
// The rotary pointer's colour; drawRotarySlider lowers its alpha to 0xe6.
constexpr juce::uint32 kGlyphColour = 0xffc2c8d0;

// Starting at 30 degrees puts corners at 90 and 270, so the hexagon points left and right and is
// flat above and below. It is therefore wider than high: radius 9 gives 18 by about 15.6.
juce::Path hexagonAround (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);
    return p;
}

// Mitred joints keep the hexagon's corners pointed at these small sizes.
const juce::PathStrokeType mitred (float width)
{
    return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
}
} // namespace

PrismCoreLookAndFeel::PrismCoreLookAndFeel()
{
    // Text that asks for JUCE's default sans-serif face is drawn in this typeface wherever this
    // look applies.
    setDefaultSansSerifTypefaceName (OrluneFonts::typefaceName);
}

void PrismCoreLookAndFeel::applyTheme (const Theme& newTheme, const OrluneUI::ThemeMaterials& newMaterials)
{
    // Both are stored before anything is derived: the references below bind to the member copy,
    // not to the argument, and the paint methods read the same copy later.
    theme = newTheme;
    materials = newMaterials;
    const auto& control = materials.control;
    const auto& menu = materials.menu;
    // These ids are a snapshot of the materials. Writing to the public materials member directly
    // would change what the paint methods draw but leave the ids at their old colours, so theme
    // changes have to come through here.
    setColour (juce::ComboBox::backgroundColourId, control.valueBox);
    setColour (juce::ComboBox::outlineColourId, control.accent);
    setColour (juce::ComboBox::arrowColourId, control.accent);
    setColour (juce::ComboBox::textColourId, control.valueText);
    setColour (juce::PopupMenu::backgroundColourId, menu.popupBackground);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, menu.popupHighlight);
    setColour (juce::PopupMenu::textColourId, menu.popupText);
    setColour (juce::PopupMenu::highlightedTextColourId, menu.popupHighlightedText);
    setColour (juce::TextButton::buttonColourId, control.track);
    setColour (juce::TextButton::textColourOffId, control.accent);
    setColour (juce::TextButton::textColourOnId, control.accent.brighter (0.2f));
}

// The order of the tests is the rule: the reroll id wins over a text, and a text wins over the
// audition and reforge ids. A button with the id "PrismCore.Reforge" shows its star only while its
// text is empty.
PrismCoreLookAndFeel::Glyph PrismCoreLookAndFeel::glyphFor (const juce::Button& button)
{
    const auto id = button.getComponentID();
    if (id == "PrismCore.RerollZOZ")
        return Glyph::reroll;
    if (button.getButtonText().isNotEmpty())
        return Glyph::text;
    if (id == "PrismCore.Audition")
        return Glyph::eye;
    if (id == "PrismCore.Reforge")
        return Glyph::star;
    return Glyph::circularArrow;
}

// The warp aspect comes first and ignores zozFluxLive. With live flux the mutate body moves 18%
// towards the ink, so its red falls from 58 to about 50.
juce::Colour PrismCoreLookAndFeel::knobBodyColour() const
{
    if (mutateAspect == 0)
        return PrismCorePalette::warpBody;
    const auto body = PrismCorePalette::mutateBody;
    return zozFluxLive ? body.interpolatedWith (PrismCorePalette::ink, 0.18f) : body;
}

// Chosen in the same order as knobBodyColour, so rotaries and glyphs agree on the aspect. Live
// flux moves the amber 32% towards violet, which lifts its blue from 0 to about 82.
juce::Colour PrismCoreLookAndFeel::aspectColour() const
{
    if (mutateAspect == 0)
        return juce::Colour (0xff3cc8dc);
    return zozFluxLive ? PrismCorePalette::amber.interpolatedWith (PrismCorePalette::violet, 0.32f) : PrismCorePalette::amber;
}

juce::Colour PrismCoreLookAndFeel::popupBorderColour() const
{
    const auto outline = materials.shell.highlightStrong;
    // Scales the theme's own alpha instead of replacing it: 255 becomes 219 and 200 becomes 172.
    // The cast below selects withAlpha's 0 to 255 overload; the float one expects 0 to 1.
    const int alpha = juce::jmin (255, juce::roundToInt ((float)outline.getAlpha() * 0.86f));
    return outline.withAlpha ((juce::uint8)alpha);
}

juce::Colour PrismCoreLookAndFeel::comboArrowColour (const juce::Component& box) const
{
    // The walk starts at the box itself, so a box without a parent is judged alone, and one
    // disabled ancestor at any depth gives the haze colour.
    for (auto* c = &box; c != nullptr; c = c->getParentComponent())
        if (!c->isEnabled())
            return materials.fxDisplays.signalHaze;
    return materials.control.accent;
}

juce::Font PrismCoreLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Follows the height up to the cap: a 20 px button gets 14 px text, and from 22 px upwards it
    // stays at 15.
    return OrluneFonts::regular (juce::jmin (0.7f * (float)buttonHeight, 15.0f));
}

void PrismCoreLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                             bool down)
{
    // The hexagon keeps 2 px clear on each side. A button smaller than 4 px gives 0 here, hence a
    // radius of 0 and not a negative one. A 22 px button gives 18, a centre at (11, 11) and a
    // radius of 9.
    const float a = (float)juce::jmax (button.getWidth() - 4, 0);
    const float b = (float)juce::jmax (button.getHeight() - 4, 0);
    const juce::Point<float> centre (2.0f + a / 2.0f, 2.0f + b / 2.0f);
    const auto hexagon = hexagonAround (centre, juce::jmin (a, b) / 2.0f);

    const auto id = button.getComponentID();
    const bool on = button.getToggleState();
    // The reroll button is emphasised in either toggle state, the ZOZ flux toggle only while on.
    // This decides both the fill and the outline below.
    const bool emphasised = id == "PrismCore.RerollZOZ" || (id == "PrismCore.ZOZFluxToggle" && on);

    // Tone 1 takes its base from the theme's surface; any other tone uses a fixed dark one.
    const auto base = materials.shell.tone == 1 ? materials.shell.surface : juce::Colour (0xff0e1218);
    // The steps that follow build on each other, so their order matters: hover, then emphasis,
    // then the on state, and the press last, so that it darkens whatever the earlier steps
    // produced. The finished fill is also the background against which the text glyph's contrast
    // is worked out.
    auto fill = base.brighter (highlighted ? 0.2f : 0.1f);
    if (emphasised)
        fill = fill.interpolatedWith (PrismCorePalette::ink, 0.26f).brighter (highlighted ? 0.08f : 0.02f);
    if (on)
        fill = fill.brighter (emphasised ? 0.04f : 0.1f);
    if (down)
        fill = fill.darker (0.12f);
    g.setColour (fill);
    g.fillPath (hexagon);

    if (emphasised)
    {
        g.setColour (PrismCorePalette::violet.interpolatedWith (PrismCorePalette::lavender, 0.28f)
                         .interpolatedWith (PrismCorePalette::amber, 0.22f)
                         .withAlpha ((juce::uint8)(highlighted ? 0x8f : 0x57)));
        g.strokePath (hexagon, mitred (1.1f));
    }
    else
    {
        g.setColour (juce::Colour (0x4c000000));
        g.strokePath (hexagon, mitred (1.0f));
    }

    // The glyph is sized from the hexagon's real bounds, whose shorter side is the height. For a
    // 22 px button that is about 15.6, so s is about 8.6.
    const auto hexBounds = hexagon.getBounds();
    const float s = 0.55f * juce::jmin (hexBounds.getWidth(), hexBounds.getHeight());
    const auto square = juce::Rectangle<float> (s, s).withCentre (hexBounds.getCentre());
    const auto c = square.getCentre();
    const auto tint = aspectColour();

    switch (glyphFor (button))
    {
        case Glyph::reroll:
        {
            // Takes 16% off each side, leaving 0.68 of s, so r is about 0.31 of s, or 2.7 px in a
            // 22 px button. Everything in this glyph is placed in multiples of r and scales with
            // it.
            const float q = juce::jmax (s - 2.0f * 0.16f * s, 0.0f);
            const float r = 0.46f * q;
            auto first = PrismCorePalette::violet, second = PrismCorePalette::lavender, third = juce::Colour (0xffd08a33);
            if (down)
            {
                first = first.brighter (0.14f);
                second = second.brighter (0.1f);
                third = third.brighter (0.1f);
            }
            const auto inner = hexagonAround (c, r);
            // The last withAlpha fixes the fill at 0x47, so the hover alpha inside only shifts the
            // mix of ink and violet, not how opaque the result is.
            g.setColour (PrismCorePalette::ink.interpolatedWith (first.withAlpha ((juce::uint8)(highlighted ? 0xeb : 0xc7)), 0.18f)
                             .withAlpha ((juce::uint8)0x47));
            g.fillPath (inner);
            g.setColour (first.withAlpha ((juce::uint8)(highlighted ? 0xb8 : 0x85)));
            g.strokePath (inner, juce::PathStrokeType (1.15f));

            // Offsets from the centre with y growing downwards: upper left, right, and bottom. The
            // triangle joining them is stroked first, so that the nodes cover its corners.
            const juce::Point<float> p1 = c + juce::Point<float> (-0.34f * r, -0.24f * r);
            const juce::Point<float> p2 = c + juce::Point<float> (0.32f * r, -0.08f * r);
            const juce::Point<float> p3 = c + juce::Point<float> (-0.08f * r, 0.36f * r);
            juce::Path links;
            links.startNewSubPath (p1);
            links.lineTo (p2);
            links.lineTo (p3);
            links.closeSubPath();
            g.setColour (juce::Colour (0xff59d9ff).withAlpha ((juce::uint8)0x3d));
            g.strokePath (links, juce::PathStrokeType (1.1f));

            // One dot of the triangle. d is the radius of its solid core; alphaOn is the core's
            // alpha while hovered and alphaOff its alpha otherwise.
            struct Node
            {
                juce::Point<float> at;
                juce::Colour colour;
                float d;
                int alphaOn, alphaOff;
            };
            for (const auto& n : {Node{p1, first, 0.10f * r, 0xeb, 0xc7}, Node{p2, second, 0.098f * r, 0xbd, 0x8f},
                                  Node{p3, third, 0.09f * r, 0xb2, 0x85}})
            {
                // The faint halo, 3.3 d across, goes down first so that the core, 2 d across,
                // stays crisp on top of it.
                g.setColour (n.colour.withAlpha ((juce::uint8)0x4c));
                g.fillEllipse (juce::Rectangle<float> (3.3f * n.d, 3.3f * n.d).withCentre (n.at));
                g.setColour (n.colour.withAlpha ((juce::uint8)(highlighted ? n.alphaOn : n.alphaOff)));
                g.fillEllipse (juce::Rectangle<float> (2.0f * n.d, 2.0f * n.d).withCentre (n.at));
            }
            juce::Path arc;
            // JUCE measures arc angles clockwise from the top, so this runs from 198 to about 320
            // degrees, up the left side. The final true begins a new subpath; without it a line
            // would lead into the arc.
            arc.addCentredArc (c.x, c.y, 0.69f * r, 0.69f * r, 0.0f, 1.1f * juce::MathConstants<float>::pi,
                               1.78f * juce::MathConstants<float>::pi, true);
            g.setColour (second.withAlpha ((juce::uint8)0x42));
            g.strokePath (arc, juce::PathStrokeType (0.9f));
            break;
        }
        case Glyph::text:
        {
            // White marks a lit toggle and grey an unlit one; the lit ZOZ flux toggle alone gets
            // lavender. Since that lavender is slightly translucent, the colour is laid over the
            // fill before inkReaching gets it, so the contrast concerns the colour as it would
            // appear.
            const auto colour = (on && id == "PrismCore.ZOZFluxToggle") ? PrismCorePalette::lavender.withAlpha ((juce::uint8)0xf0)
                                : on                                   ? juce::Colours::white
                                                                       : juce::Colour (0xff808080);
            // Its few pixels read on the hexagon in every theme: never smaller than 9 px, under
            // which this face closes up, its ink stronger than a plain small text's.
            g.setColour (OrluneUI::inkReaching (fill.overlaidWith (colour), fill, OrluneUI::inkContrastFor (11.0f, false) + 1.0f));
            // In a 22 px button 0.7 of s is only about 6 px, so the 9 px floor applies there; the
            // glyph size takes over once s passes about 12.9.
            g.setFont (OrluneFonts::bold (juce::jmax (0.7f * s, 9.0f)));
            g.drawText (button.getButtonText(), square, juce::Justification::centred, false);
            break;
        }
        case Glyph::eye:
        {
            // A quadratic curve rises only half as far as its control point, so each lid peaks
            // 0.16 e from the middle and the eye is 0.32 e high. The pupil, drawn only while on,
            // is 0.352 e across and so reaches into the lid strokes.
            const float e = 0.7f * s;
            juce::Path eye;
            eye.startNewSubPath (c.x - e / 2.0f, c.y);
            eye.quadraticTo (c.x, c.y - 0.32f * e, c.x + e / 2.0f, c.y);
            eye.quadraticTo (c.x, c.y + 0.32f * e, c.x - e / 2.0f, c.y);
            eye.closeSubPath();
            g.setColour (tint.withAlpha ((juce::uint8)(on ? 0xf2 : 0x73)));
            g.strokePath (eye, juce::PathStrokeType (1.7f));
            if (on)
                g.fillEllipse (juce::Rectangle<float> (0.352f * e, 0.352f * e).withCentre (c));
            break;
        }
        case Glyph::star:
        {
            // The inset and the factor leave an outer radius of about 0.22 of s; the eight points
            // dip to 35% of that.
            const float radius = 0.4f * juce::jmax (s - 0.44f * s, 0.0f);
            juce::Path star;
            star.addStar (c, 8, 0.35f * radius, radius, 0.0f);
            auto colour = PrismCorePalette::amber.withAlpha ((juce::uint8)(highlighted ? 0xff : 0xcc));
            if (down)
                colour = colour.brighter (0.2f).withAlpha (colour.getAlpha());
            g.setColour (colour);
            g.fillPath (star);
            break;
        }
        case Glyph::circularArrow:
        {
            // The arc runs clockwise from 45 to 315 degrees, leaving a quarter-turn gap at the
            // top.
            const float ra = 0.42f * 0.7f * s;
            constexpr float pi = juce::MathConstants<float>::pi;
            juce::Path arc;
            arc.addCentredArc (c.x, c.y, ra, ra, 0.0f, pi / 4.0f, 7.0f * pi / 4.0f, true);
            g.setColour (tint.withAlpha ((juce::uint8)0xf2));
            g.strokePath (arc, juce::PathStrokeType (1.6f));
            // 0.7071 is the sine and cosine of 45 degrees, so e is the arc's starting point and
            // the arrowhead sits exactly on that end. Changing the start angle means changing this
            // too.
            const juce::Point<float> e (c.x + 0.7071f * ra, c.y - 0.7071f * ra);
            const float h = 0.3f * ra;
            juce::Path head;
            head.addTriangle (e, {e.x - 0.6f * h, e.y - 0.2f * h}, {e.x - 0.2f * h, e.y + 0.6f * h});
            g.fillPath (head);
            break;
        }
    }
}

// The tip position goes unused: only the rounded body is drawn, without a pointer towards the
// control.
void PrismCoreLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>&,
                                       const juce::Rectangle<float>& body)
{
    g.setColour (materials.shell.tone == 1 ? materials.shell.surfaceRaised : juce::Colour (0xff0e1014));
    g.fillRoundedRectangle (body, 3.0f);
    g.setColour (materials.control.accent.withAlpha ((juce::uint8)0xcc));
    g.drawRoundedRectangle (body, 3.0f, 1.0f);
}

void PrismCoreLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    OrluneUI::paintPopupMenuPanel (g, width, height, materials.menu.popupBackground, popupBorderColour(),
                                   materials.control.accent);
}

// The shortcut text, the icon and the item's own text colour are ignored, so setting them on a
// menu item has no effect under this look.
void PrismCoreLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                              bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                              const juce::String& text, const juce::String&, const juce::Drawable*,
                                              const juce::Colour*)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (isSeparator)
    {
        OrluneUI::paintPopupMenuSeparator (g, area, juce::Colour (0x1affffff));
        return;
    }

    // The highlight and the submenu arrow use the row inset by 2 px; the clamps keep rows under 4
    // px from going negative.
    const juce::Rectangle<int> r (x + 2, y + 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));
    if (isActive && isHighlighted)
    {
        g.setColour (materials.menu.popupHighlight);
        g.fillRoundedRectangle (r.toFloat(), 3.0f);
    }

    // Every item's text is drawn in the menu text colour, made to read on the highlight; inactive
    // items dimmed.
    const auto& menu = materials.menu;
    const auto font = getPopupMenuFont();
    // Inactive is tested first, matching the band above, which needs an active row: the
    // highlighted ink is used only where the highlight was really painted.
    const auto ink = !isActive ? OrluneUI::inactiveRowInk (menu.popupText)
                     : isHighlighted
                         ? OrluneUI::highlightedRowInk (menu.popupText, menu.popupHighlight, menu.popupBackground, font)
                         : menu.popupText;
    OrluneUI::paintPopupMenuRowText (g, area, text, ink, font);

    if (isTicked)
    {
        g.setColour (materials.control.accent);
        // The tick is a 3 px bar at the left, 6 px clear of the row's top and bottom: a 24 px row
        // gets a 12 px bar.
        g.fillRect (x + 2, y + 6, 3, juce::jmax (0, h - 4) - 8);
    }
    if (hasSubMenu)
    {
        g.setColour (juce::Colour (0xd9ffffff));
        g.fillPath (OrluneUI::makeSubMenuArrow (r));
    }
}

void PrismCoreLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                       const juce::String& sectionName)
{
    // The background comes from the colour id that applyTheme sets, so an override of that id on
    // this look reaches the headers, whereas the panel and the rows read the materials.
    OrluneUI::paintPopupMenuSectionHeader (g, area, sectionName, materials.control.accent,
                                           OrluneFonts::regular (13.0f, 0.08f), findColour (juce::PopupMenu::backgroundColourId));
}

void PrismCoreLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                      int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    // Measured with the font that drawPopupMenuItem paints with; two different fonts would make
    // rows too narrow or too wide for their text.
    OrluneUI::popupMenuRowSize (getPopupMenuFont(), text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
}

juce::Font PrismCoreLookAndFeel::getPopupMenuFont()
{
    return OrluneFonts::regular (16.0f);
}

void PrismCoreLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int,
                                         int, juce::ComboBox& box)
{
    const auto& control = materials.control;
    // A press wins over hovering. The true makes isMouseOver count child components as well.
    const auto outline = isButtonDown                   ? control.accent
                         : box.isMouseOver (true)       ? control.accent.withAlpha ((juce::uint8)0x99)
                                                        : control.valueBoxOutline;
    g.setColour (control.valueBox);
    g.fillRoundedRectangle (0.0f, 0.0f, (float)width, (float)height, 3.0f);
    g.setColour (outline);
    // The half-pixel inset puts the 1 px line wholly inside the bounds; on the edge itself half of
    // it would be clipped.
    g.drawRoundedRectangle (0.5f, 0.5f, (float)juce::jmax (0, width - 1), (float)juce::jmax (0, height - 1), 3.0f,
                            1.0f);

    // The arrow spans 4 px either side of this point, from width - 18 to width - 10. The text
    // label ends at width - 18, so the two meet without overlapping; in a 112 px box both edges
    // are at 94.
    const float ax = (float)(width - 14);
    const float ay = (float)height / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, ay - 2.5f, ax + 4.0f, ay - 2.5f, ax, ay + 4.5f);
    g.setColour (comboArrowColour (box));
    g.fillPath (arrow);
}

juce::Font PrismCoreLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return OrluneFonts::bold (14.0f);
}

void PrismCoreLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // 24 is the 6 px left margin plus the 18 px kept for the arrow in drawComboBox; change the two
    // together.
    label.setBounds (6, 0, box.getWidth() - 24, box.getHeight());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
    // Clicks on the text fall through to the combo box, which opens its menu.
    label.setInterceptsMouseClicks (false, false);
}

juce::Font PrismCoreLookAndFeel::getLabelFont (juce::Label& label)
{
    return OrluneFonts::forText (label.getFont(), label.getText());
}

void PrismCoreLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float startAngle, float endAngle, juce::Slider&)
{
    const juce::Point<float> c ((float)x + (float)width / 2.0f, (float)y + (float)height / 2.0f);
    // A 28 px control gets a radius of 11. The 3 px margin leaves room for the outline, half of
    // whose 1.4 px lies outside the disc.
    const float radius = (float)juce::jmin (width, height) / 2.0f - 3.0f;
    const auto body = knobBodyColour();
    const juce::Rectangle<float> disc (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);

    g.setGradientFill (juce::ColourGradient (body.brighter (0.14f), disc.getTopLeft(), body.darker (0.08f),
                                             disc.getBottomRight(), false));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0x14ffffff));
    g.drawEllipse (disc, 1.4f);

    // Angles run clockwise from the top, hence sine for x and minus cosine for y below. With a
    // start of 1.2 pi and an end of 2.8 pi, position 0.5 gives 2 pi and the pointer stands
    // upright.
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    g.setColour (juce::Colour (kGlyphColour).withAlpha ((juce::uint8)0xe6));
    g.drawLine (c.x, c.y, c.x + 0.8f * radius * std::sin (angle), c.y - 0.8f * radius * std::cos (angle), 2.0f);
}
