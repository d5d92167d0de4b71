/*
 * Draws small vector icons with no images: a set of role glyphs that scale with the area they are
 * given, and an emblem of fixed size around a centre point. Both build paths and outline them
 * through the two stroke helpers, one for sharp corners and one for soft ones. Later strokes cover
 * earlier ones, so the order of drawing matters. Both leave the graphics context set to the last
 * colour they used.
 */
#include "ui/intent/VelmiraGlyphs.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/intent/VelmiraColours.h"

namespace orlune::intent
{
namespace
{
// Mitred joints keep corners pointed, and butt ends stop exactly where the path does.
void strokeMitred (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void strokeRound (juce::Graphics& g, const juce::Path& path, float thickness)
{
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

// Roles run from 1 to 10. Any other role, or an area without width or height, draws nothing and
// leaves the context's colour as it was.
void drawVelmiraRoleGlyph (juce::Graphics& g, juce::Rectangle<float> area, int role, juce::Colour colour,
                           const VelmiraGlyphStroke& stroke)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f || role <= 0 || role > 10)
        return;
    const float cx = x + w / 2.0f;
    const float cy = y + h / 2.0f;
    // A tenth of the width, held between the caller's limits: 20 wide asks for 2.0. The thinnest
    // value must not exceed the thickest, as jlimit requires.
    const float t = juce::jlimit (stroke.thinnest, stroke.thickest, 0.1f * w);
    const float pi = juce::MathConstants<float>::pi;
    g.setColour (colour);

    const auto line = [&g, t] (float x0, float y0, float x1, float y1) { g.drawLine (x0, y0, x1, y1, t); };
    // Inset by one pixel on each side so the outline stays inside the area; jmax stops the size
    // going negative when the area is under two pixels.
    const auto ellipse = [&] { g.drawEllipse (x + 1.0f, y + 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), t); };

    switch (role)
    {
        case 1: // Create
        {
            juce::Path hexagon;
            // Angles start at the top, so a turn of -30 degrees gives the hexagon a flat top and
            // corners at left and right. The radius follows the width alone.
            hexagon.addPolygon ({cx, cy}, 6, 0.42f * w, -pi / 6.0f);
            strokeMitred (g, hexagon, t);
            line (cx, y + 0.34f * h, cx, y + 0.66f * h);
            line (x + 0.34f * w, cy, x + 0.66f * w, cy);
            break;
        }
        case 2: // Transform
            // Two arrows, the upper pointing right and the lower left. The heads are a fixed three
            // pixels long, but their spread follows the height: at 20 high the upper tip is at 6.8
            // and its ends at 3.4 and 10.2.
            line (x + 1.0f, y + 0.34f * h, x + w - 2.0f, y + 0.34f * h);
            line (x + w - 4.0f, y + 0.17f * h, x + w - 1.0f, y + 0.34f * h);
            line (x + w - 4.0f, y + 0.51f * h, x + w - 1.0f, y + 0.34f * h);
            line (x + w - 1.0f, y + 0.7f * h, x + 2.0f, y + 0.7f * h);
            line (x + 4.0f, y + 0.53f * h, x + 1.0f, y + 0.7f * h);
            line (x + 4.0f, y + 0.87f * h, x + 1.0f, y + 0.7f * h);
            break;
        case 3: // Library Seed
            // At 20 high the three bars start 1, 7 and 13 pixels down and are 4 tall, which leaves
            // gaps of 2.
            for (int k = 0; k < 3; ++k)
                g.drawRoundedRectangle (x + 1.0f, y + 1.0f + (float) k * 0.3f * h, w - 2.0f, 0.2f * h, 1.0f, 0.85f * t);
            break;
        case 4: // Generate
        case 5: // Idea
        {
            juce::Path star;
            // The turn of pi / 4 puts the four points on the diagonals.
            star.addStar ({cx, cy}, 4, 0.15f * w, 0.42f * w, pi / 4.0f);
            strokeMitred (g, star, t);
            break;
        }
        case 6: // Restore
        {
            juce::Path arc;
            arc.addCentredArc (cx, cy, 0.36f * w, 0.36f * h, 0.0f, -0.75f * pi, 1.25f * pi, true);
            strokeMitred (g, arc, t);
            juce::Path head;
            head.addTriangle (x + 1.0f, y + 0.38f * h, x + 5.0f, y + 0.27f * h, x + 4.6f, y + 0.58f * h);
            g.fillPath (head);
            break;
        }
        case 7: // Details
            ellipse();
            // The dot begins two pixels down, so the stem stays clear of it only if stemTop is
            // greater than 2 + dotSize.
            g.fillEllipse (cx - stroke.dotSize / 2.0f, y + 2.0f, stroke.dotSize, stroke.dotSize);
            line (cx, y + stroke.stemTop, cx, y + h - 2.0f);
            break;
        case 8: // Accept
        {
            ellipse();
            juce::Path tick;
            tick.startNewSubPath (x + 0.23f * w, y + 0.5f * h);
            tick.lineTo (x + 0.43f * w, y + 0.76f * h);
            tick.lineTo (x + 0.8f * w, y + 0.25f * h);
            strokeMitred (g, tick, t);
            break;
        }
        case 9: // Save
            g.drawRoundedRectangle (x + 1.0f, y + 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f), 1.2f, t);
            g.drawRect (juce::Rectangle<float> (x + 0.25f * w, y + 1.5f, 0.48f * w, 0.28f * h), 0.8f * t);
            g.drawRoundedRectangle (x + 0.24f * w, y + 0.58f * h, 0.52f * w, 0.27f * h, 1.0f, 0.8f * t);
            break;
        // Only role 10 gets here, since the check at the top has turned away everything outside 1
        // to 10.
        default: // Close
            line (x + 1.0f, y + 1.0f, x + w - 1.0f, y + h - 1.0f);
            line (x + w - 1.0f, y + 1.0f, x + 1.0f, y + h - 1.0f);
            break;
    }
}

// Sizes are in pixels and do not scale: the caller needs about 14 free above and below the centre.
// The angle, in radians, turns only the pupil, and a turn of pi / 3 looks the same as none.
void drawVelmiraEmblem (juce::Graphics& g, const VelmiraColours& c, juce::Point<float> centre, float pupilAngle)
{
    using OrluneUI::withAlphaByte;
    using OrluneUI::withScaledAlpha;
    const float x = centre.x, y = centre.y;

    juce::Path shell;
    shell.addPolygon (centre, 6, 13.16f, 0.0f);
    g.setColour (withScaledAlpha (c.shadow, 0.7f));
    // The shadow is the same shape one pixel lower and must be drawn first, so that the nearly
    // opaque body leaves just its lower rim showing.
    g.fillPath (shell, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (withAlphaByte (c.displayTop, 0xf5));
    g.fillPath (shell);
    g.setColour (withAlphaByte (c.accentWarm, 0xad));
    strokeRound (g, shell, 1.05f);
    g.setColour (withScaledAlpha (c.edgeSoft, 0.82f));
    strokeMitred (g, shell, 0.45f);

    // A wide faint stroke under a thin strong one makes the line glow; the lens below uses the
    // same pair. At 11.5 either way the line ends inside the shell's corners at 13.16.
    g.setColour (withAlphaByte (c.accentWarm, 0x2e));
    g.drawLine (x, y - 11.5f, x, y + 11.5f, 3.0f);
    g.setColour (withAlphaByte (c.accentWarm, 0xf0));
    g.drawLine (x, y - 11.5f, x, y + 11.5f, 1.0f);

    juce::Path lens;
    lens.startNewSubPath (x - 10.0f, y);
    // A curve like this rises to three quarters of its control height, so the lens reaches 5.25
    // above and below the centre, enough to surround the pupil's radius of 3.5.
    lens.cubicTo (x - 4.8f, y - 7.0f, x + 4.8f, y - 7.0f, x + 10.0f, y);
    lens.cubicTo (x + 4.8f, y + 7.0f, x - 4.8f, y + 7.0f, x - 10.0f, y);
    g.setColour (withAlphaByte (c.accentWarm, 0x29));
    strokeRound (g, lens, 3.0f);
    g.setColour (withAlphaByte (c.accentWarm, 0xf5));
    strokeRound (g, lens, 1.1f);

    // Drawn last so that its dark fill covers the middle of the vertical line.
    juce::Path pupil;
    pupil.addPolygon (centre, 6, 3.5f, pupilAngle);
    g.setColour (withAlphaByte (c.displayBottom, 0xf5));
    g.fillPath (pupil);
    g.setColour (withAlphaByte (c.accentWarm, 0xf0));
    strokeMitred (g, pupil, 1.0f);
}
} // namespace orlune::intent
