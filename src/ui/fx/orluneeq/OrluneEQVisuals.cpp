/*
 * Holds the drawing helpers of the EQ panel: font choice, text placed by capital height, the knob,
 * chevrons and the band-type icons. They are static functions that work from their arguments, and
 * the one thing kept between calls is the list of installed face styles that the font choice
 * reads. Text is laid out first and drawn from that layout, so a caller can ask for the position
 * without painting. The identifiers at the top are the keys under which controls carry their role
 * and state.
 */
#include "ui/fx/orluneeq/OrluneEQVisuals.h"

#include "ui/foundation/text/OrluneFonts.h"

#include <cmath>

namespace Zuzorudiv
{
const juce::Identifier OrluneEQVisuals::roleProperty{"oeqRole"};
const juce::Identifier OrluneEQVisuals::bandProperty{"oeqBand"};
const juce::Identifier OrluneEQVisuals::bandOnProperty{"oeqBandOn"};
const juce::Identifier OrluneEQVisuals::compactProperty{"oeqCompact"};
const juce::Identifier OrluneEQVisuals::accentProperty{"oeqAccent"};
const juce::Identifier OrluneEQVisuals::notApplicableProperty{"oeqNA"};

// The list is built on the first call and never again, so the faces have to be loadable by then. A
// face that is null is skipped and a style shared by both faces is listed once; the list can
// therefore be empty.
const juce::StringArray& OrluneEQVisuals::installedRajdhaniStyles()
{
    static const juce::StringArray styles = []
    {
        juce::StringArray names;
        for (const auto& face : {OrluneFonts::getRegularTypeface(), OrluneFonts::getBoldTypeface()})
            if (face != nullptr)
                names.addIfNotAlreadyThere (face->getStyle());
        return names;
    }();
    return styles;
}

// Takes the first style of the wanted order that is installed, ignoring case, and reduces it to
// regular or bold. With Regular and Bold installed, Medium passes over two names, finds Regular
// and is drawn regular, while SemiBold ends at Bold and is drawn bold. With no match the weight
// itself decides.
juce::Font OrluneEQVisuals::font (float height, Weight weight, float kerning)
{
    static constexpr const char* mediumOrder[] = {"Medium", "SemiBold", "Semibold", "Regular"};
    static constexpr const char* heavyOrder[] = {"SemiBold", "Semibold", "Medium", "Bold"};
    const auto& styles = installedRajdhaniStyles();
    const bool medium = weight == Weight::Medium;

    juce::String found;
    for (const auto* wanted : medium ? mediumOrder : heavyOrder)
        if (const int index = styles.indexOf (wanted, true); index >= 0)
        {
            found = styles[index];
            break;
        }

    // The interface has a regular and a bold face: any style but the regular one is drawn bold.
    const bool bold = found.isNotEmpty() ? !found.equalsIgnoreCase ("Regular") && !found.equalsIgnoreCase ("Medium")
                                         : weight == Weight::SemiBold || weight == Weight::Bold;
    return OrluneFonts::make (juce::jlimit (0.1f, 10000.0f, height), bold, kerning);
}

// Fits in two stages: first a smaller font, then a horizontal squeeze. For width 100, a text
// measuring 125 gets 0.8 of its height and needs no squeeze. One measuring 200 stops at 0.72, is
// then about 144 wide and asks for a squeeze of 0.69; with a minimum scale of 1 it gets 0.82, so
// it still runs past the width by about 18. The font is a copy, so the caller's stays as it was.
OrluneEQVisuals::CapCentredLayout OrluneEQVisuals::layoutTextCapCentred (const juce::String& text, float x,
                                                                          float width, float centreY, juce::Font font,
                                                                          juce::Justification justification,
                                                                          float minimumHorizontalScale)
{
    CapCentredLayout layout;
    if (width <= 1.0f || text.isEmpty())
        return layout;

    if (const float measured = font.getStringWidthFloat (text); measured > width && measured > 0.0f)
        font.setHeight (font.getHeight() * juce::jmax (width / measured, 0.72f));

    // Capital height is estimated from the face: 0.504 of the height for the interface's own, 0.7
    // of the ascent for another, 0.54 of the height when neither applies. At height 20 the
    // interface face gives 10.08, which puts the baseline 5.04 below centreY.
    float capHeight = 0.54f * font.getHeight();
    if (font.getTypefaceName().equalsIgnoreCase (OrluneFonts::typefaceName))
        capHeight = 0.504f * font.getHeight();
    else if (font.getTypefacePtr() != nullptr && font.getAscent() > 0.0f)
        capHeight = 0.7f * font.getAscent();

    const float textWidth = font.getStringWidthFloat (text);
    layout.squeeze = textWidth > width ? juce::jmax (width / textWidth, 0.82f * minimumHorizontalScale) : 1.0f;
    const float scaledWidth = textWidth * layout.squeeze;
    // Centred wins over right, and anything else is set from the left; vertical flags are not
    // looked at.
    const int flags = justification.getFlags();
    if ((flags & juce::Justification::horizontallyCentred) != 0)
        layout.x = x + (width - scaledWidth) * 0.5f;
    else if ((flags & juce::Justification::right) != 0)
        layout.x = x + width - scaledWidth;
    else
        layout.x = x;
    layout.baseline = centreY + capHeight * 0.5f;
    layout.font = font;
    layout.drawn = true;
    return layout;
}

void OrluneEQVisuals::drawTextCapCentred (juce::Graphics& g, const juce::String& text, float x, float width,
                                          float centreY, juce::Font font, juce::Colour colour,
                                          juce::Justification justification, float minimumHorizontalScale)
{
    const auto layout = layoutTextCapCentred (text, x, width, centreY, font, justification, minimumHorizontalScale);
    if (!layout.drawn)
        return;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (layout.font, text, 0.0f, 0.0f);
    g.setColour (colour);
    // The glyphs sit at the origin, so the squeeze works from their left edge. It has to come
    // before the translation, or layout.x would be scaled as well.
    glyphs.draw (g, juce::AffineTransform::scale (layout.squeeze, 1.0f).translated (layout.x, layout.baseline));
}

// Rounds to the nearest step: alpha 200 with k 0.35 gives 70, and with k 2 it stops at 255. The
// cast picks the 8-bit withAlpha; a float would be read as 0 to 1.
juce::Colour OrluneEQVisuals::alphaScaled (juce::Colour colour, float k)
{
    const float alpha = juce::jlimit (0.0f, 255.0f, std::round ((float)colour.getAlpha() * k));
    return colour.withAlpha ((juce::uint8)alpha);
}

void OrluneEQVisuals::drawCanonicalKnob (juce::Graphics& g, juce::Point<float> c, float s, float proportion,
                                         float a0, float a1, bool disabled, bool hovered,
                                         const OrluneUI::OrluneEQMaterial& m)
{
    // Sine for x and minus cosine for y put angle 0 at the top and a quarter turn at the right.
    const auto at = [c] (float angle, float radius)
    { return juce::Point<float> (c.x + radius * std::sin (angle), c.y - radius * std::cos (angle)); };
    const auto disc = [&g] (juce::Point<float> centre, float radius)
    { g.fillEllipse (centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f); };
    const juce::PathStrokeType roundStroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (alphaScaled (m.knobShadow, 0.6f));
    disc ({c.x, c.y + 3.0f * s}, 28.0f * s);

    const int ticks = s > 0.8f ? 48 : 32;
    g.setColour (alphaScaled (m.knobTicks, disabled ? 0.6f : 1.0f));
    for (int i = 0; i < ticks; ++i)
    {
        const float angle = juce::MathConstants<float>::twoPi * (float)i / (float)ticks;
        g.drawLine ({at (angle, 27.6f * s), at (angle, 29.6f * s)}, juce::jmax (0.8f * s, 0.6f));
    }

    const float face = 26.5f * s;
    g.setGradientFill (juce::ColourGradient (m.knobFaceTop, c.x, c.y - face, m.knobFaceBottom, c.x, c.y + 0.6f * face,
                                             false));
    disc (c, face);

    const float cap = 22.0f * s;
    g.setColour (m.knobShadow);
    const float rim = cap + 0.6f;
    g.drawEllipse (c.x - rim, c.y - rim, rim * 2.0f, rim * 2.0f, juce::jmax (1.2f * s, 0.8f));
    g.setGradientFill (juce::ColourGradient (m.knobCapTop, c.x - 0.35f * cap, c.y - cap, m.knobCapBottom,
                                             c.x + 0.25f * cap, c.y + cap, false));
    disc (c, cap);

    if (hovered && !disabled)
    {
        g.setColour (alphaScaled (m.glow, 0.35f));
        g.drawEllipse (c.x - cap, c.y - cap, cap * 2.0f, cap * 2.0f, 1.0f);
    }

    // The pointer uses the clamped angle even when the arc is left out for a value at its start.
    const float valueAngle = a0 + juce::jlimit (0.0f, 1.0f, proportion) * (a1 - a0);
    if (proportion > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, 26.0f * s, 26.0f * s, 0.0f, a0, valueAngle, true);
        const float w = juce::jmax (2.3f * s, 1.2f);
        if (!disabled)
        {
            // The glow is the same arc 2.4 times as wide, laid under the solid one.
            g.setColour (alphaScaled (m.glow, 0.65f));
            g.strokePath (arc, juce::PathStrokeType (2.4f * w, roundStroke.getJointStyle(), roundStroke.getEndStyle()));
        }
        g.setColour (disabled ? m.disabledInk : m.knobArc);
        g.strokePath (arc, juce::PathStrokeType (w, roundStroke.getJointStyle(), roundStroke.getEndStyle()));
    }

    g.setColour (disabled ? m.disabledInk : m.knobPointer);
    g.drawLine ({at (valueAngle, 0.3f * cap), at (valueAngle, 0.92f * cap)}, juce::jmax (2.0f * s, 1.1f));

    const float dot = juce::jmax (1.6f * s, 0.9f);
    g.setColour (disabled ? m.disabledInk : m.knobArc);
    disc (at (a0, 33.0f * s), dot);
    g.setColour (disabled ? m.disabledInk : m.knobEndDot);
    disc (at (a1, 33.0f * s), dot);
}

// Only the sign of direction counts. At size 10 a sideways chevron is 5.6 wide and 10 high, and
// the downward one 10 wide and 5 high, both centred on c.
void OrluneEQVisuals::drawChevron (juce::Graphics& g, juce::Point<float> c, float s, int direction,
                                   juce::Colour colour, float thickness)
{
    juce::Path path;
    if (direction < 0)
    {
        path.startNewSubPath (c.x + 0.28f * s, c.y - 0.5f * s);
        path.lineTo (c.x - 0.28f * s, c.y);
        path.lineTo (c.x + 0.28f * s, c.y + 0.5f * s);
    }
    else if (direction > 0)
    {
        path.startNewSubPath (c.x - 0.28f * s, c.y - 0.5f * s);
        path.lineTo (c.x + 0.28f * s, c.y);
        path.lineTo (c.x - 0.28f * s, c.y + 0.5f * s);
    }
    else
    {
        path.startNewSubPath (c.x - 0.5f * s, c.y - 0.25f * s);
        path.lineTo (c.x, c.y + 0.25f * s);
        path.lineTo (c.x + 0.5f * s, c.y - 0.25f * s);
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The outline is open and meant to be stroked. T is the top of the box, so smaller y means more
// level. Index 4 has no case of its own and shares the default with out-of-range values, so the
// result is never empty.
juce::Path OrluneEQVisuals::typeIconPath (int typeIndex, juce::Rectangle<float> box)
{
    const float L = box.getX(), T = box.getY(), w = box.getWidth(), h = box.getHeight();
    const float R = L + w, B = T + h;
    juce::Path p;
    switch (typeIndex)
    {
    case 0: // LowPass
        p.startNewSubPath (L, T + 0.35f * h);
        p.lineTo (L + 0.55f * w, T + 0.35f * h);
        p.quadraticTo (L + 0.78f * w, T + 0.35f * h, R, B);
        break;
    case 1: // HighPass
        p.startNewSubPath (L, B);
        p.quadraticTo (L + 0.22f * w, T + 0.35f * h, L + 0.45f * w, T + 0.35f * h);
        p.lineTo (R, T + 0.35f * h);
        break;
    case 2: // LowShelf
        p.startNewSubPath (L, T + 0.2f * h);
        p.lineTo (L + 0.3f * w, T + 0.2f * h);
        p.cubicTo (L + 0.5f * w, T + 0.2f * h, L + 0.5f * w, B - 0.2f * h, L + 0.7f * w, B - 0.2f * h);
        p.lineTo (R, B - 0.2f * h);
        break;
    case 3: // HighShelf
        p.startNewSubPath (L, B - 0.2f * h);
        p.lineTo (L + 0.3f * w, B - 0.2f * h);
        p.cubicTo (L + 0.5f * w, B - 0.2f * h, L + 0.5f * w, T + 0.2f * h, L + 0.7f * w, T + 0.2f * h);
        p.lineTo (R, T + 0.2f * h);
        break;
    case 5: // Notch
        p.startNewSubPath (L, T + 0.3f * h);
        p.lineTo (L + 0.36f * w, T + 0.3f * h);
        // Two mirrored curves meet at the bottom centre, and their shared control height at the
        // shoulder makes the dip come to a point.
        p.quadraticTo (L + 0.5f * w, T + 0.3f * h, L + 0.5f * w, B);
        p.quadraticTo (L + 0.5f * w, T + 0.3f * h, L + 0.64f * w, T + 0.3f * h);
        p.lineTo (R, T + 0.3f * h);
        break;
    case 6: // BandPass
        p.startNewSubPath (L, B);
        p.cubicTo (L + 0.35f * w, B, L + 0.38f * w, T, L + 0.5f * w, T);
        p.cubicTo (L + 0.62f * w, T, L + 0.65f * w, B, R, B);
        break;
    default: // Peak
        p.startNewSubPath (L, B);
        p.lineTo (L + 0.18f * w, B);
        p.cubicTo (L + 0.36f * w, B, L + 0.38f * w, T, L + 0.5f * w, T);
        p.cubicTo (L + 0.62f * w, T, L + 0.64f * w, B, L + 0.82f * w, B);
        p.lineTo (R, B);
        break;
    }
    return p;
}
} // namespace Zuzorudiv
