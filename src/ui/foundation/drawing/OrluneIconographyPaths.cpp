// The geometry of the 24 glyphs, in glyph space: origin at the centre, x right, y down.
// Arcs are juce::Path::addCentredArc arcs (angles clockwise from straight up).
#include "ui/foundation/drawing/OrluneIconographyPaths.h"

#include <array>
#include <cmath>

namespace OrluneIconography
{
namespace
{
// Must equal the number of GlyphArchetype values and of entries in buildAll. With fewer entries
// there the array would still compile, its last paths empty, and those glyphs would draw nothing.
constexpr int numGlyphs = 24;
constexpr float pi = juce::MathConstants<float>::pi;

// The final `true` starts a new sub-path at the arc's first point, so an arc never joins the line
// before it. When `from` is greater than `to` the arc runs anticlockwise.
void arc (juce::Path& p, float cx, float cy, float radius, float from, float to)
{
    p.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);
}

void card (juce::Path& p, float x, float y, float w, float h)
{
    p.addRoundedRectangle (x, y, w, h, 0.05f);
}

// One full sine period in 31 segments. As y points down, the first half dips below the centre
// line: i = 8 gives about (-0.24, 0.28).
juce::Path wave()
{
    juce::Path p;
    p.startNewSubPath (-0.5f, 0.0f);
    for (int i = 1; i <= 31; ++i)
        p.lineTo ((float)i / 31.0f - 0.5f, 0.28f * std::sin (2.0f * pi * (float)i / 31.0f));
    return p;
}

juce::Path sample()
{
    juce::Path p;
    p.startNewSubPath (-0.44f, -0.32f);
    p.lineTo (0.22f, -0.32f);
    p.lineTo (0.38f, -0.16f);
    p.lineTo (0.38f, 0.32f);
    p.lineTo (-0.44f, 0.32f);
    // Closing the cut-corner card here keeps the wave that follows a separate, open line.
    p.closeSubPath();
    p.startNewSubPath (-0.34f, 0.02f);
    p.cubicTo (-0.27f, -0.18f, -0.2f, -0.18f, -0.13f, 0.02f);
    p.cubicTo (-0.06f, 0.22f, 0.02f, 0.22f, 0.09f, 0.02f);
    p.cubicTo (0.14f, -0.1f, 0.2f, -0.1f, 0.25f, 0.02f);
    p.addTriangle (0.02f, -0.18f, 0.02f, 0.18f, 0.25f, 0.0f);
    return p;
}

// The last control point lies to the right of both its ends, so the line turns back on itself and
// finishes in a small hook at (0.33, -0.2).
juce::Path curve()
{
    juce::Path p;
    p.startNewSubPath (-0.5f, 0.35f);
    p.quadraticTo (-0.35f, 0.15f, 0.1f, 0.05f);
    p.quadraticTo (0.22f, -0.13f, 0.35f, -0.25f);
    p.quadraticTo (0.45f, -0.05f, 0.33f, -0.2f);
    return p;
}

juce::Path time()
{
    juce::Path p;
    arc (p, 0.0f, 0.0f, 0.45f, -0.4f * pi, 0.6f * pi); // the open outer half ring
    // Runs backwards over the same upper right half as the outer ring. Both arcs span exactly pi,
    // which puts their ends opposite each other; another span would move the closing line off the
    // centre.
    arc (p, 0.0f, 0.0f, 0.27f, 0.6f * pi, -0.4f * pi);
    p.closeSubPath(); // the inner half disc: its closing line runs through the centre
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.0f, -0.32f);
    return p;
}

juce::Path fbk()
{
    juce::Path p;
    for (int k = 0; k < 24; ++k)
    {
        // Divided by 23, not 24, so that the last of the 24 points has t = 1: radius 0.45, after
        // one and a quarter turns from the start at radius 0.12.
        const float t = (float)k / 23.0f;
        const float r = 0.12f + 0.33f * t;
        const float theta = 1.0f + 2.5f * pi * t; // from the +x axis, growing towards +y
        const float x = r * std::cos (theta), y = r * std::sin (theta);
        if (k == 0)
            p.startNewSubPath (x, y);
        else
            p.lineTo (x, y);
    }
    return p;
}

// Three closed bars, all centred on y = 0 and spaced evenly about x = 0. A changed height needs
// its y set to minus half of it to stay centred.
juce::Path level()
{
    juce::Path p;
    p.addRectangle (-0.35f, -0.22f, 0.12f, 0.44f);
    p.addRectangle (-0.06f, -0.36f, 0.12f, 0.72f);
    p.addRectangle (0.23f, -0.3f, 0.12f, 0.6f);
    return p;
}

juce::Path macro()
{
    constexpr float side = 0.3637306f; // 0.42 cos 30 degrees: corners at top and bottom
    juce::Path p;
    p.startNewSubPath (0.0f, 0.42f);
    p.lineTo (-side, 0.21f);
    p.lineTo (-side, -0.21f);
    p.lineTo (0.0f, -0.42f);
    p.lineTo (side, -0.21f);
    p.lineTo (side, 0.21f);
    p.closeSubPath();
    return p;
}

juce::Path mod()
{
    juce::Path p;
    p.startNewSubPath (-0.3f, 0.15f);
    p.lineTo (0.25f, 0.22f);
    p.lineTo (0.05f, -0.3f);
    p.lineTo (-0.3f, 0.15f); // back to the start, left open
    // addEllipse takes the box's top left corner, so each dot sits at a triangle corner less 0.06:
    // (-0.3, 0.15) gives (-0.36, 0.09). Moving a corner means moving its dot as well.
    p.addEllipse (-0.36f, 0.09f, 0.12f, 0.12f);
    p.addEllipse (0.19f, 0.16f, 0.12f, 0.12f);
    p.addEllipse (-0.01f, -0.36f, 0.12f, 0.12f);
    return p;
}

juce::Path analog()
{
    juce::Path p;
    p.startNewSubPath (-0.25f, 0.4f);
    p.lineTo (-0.25f, -0.1f);
    // The arc opens its own sub-path, so the upright before it stays an open line, and the close
    // below returns to the arc's start near (-0.13, 0.11), not to the upright's foot.
    arc (p, 0.0f, -0.1f, 0.25f, 3.71f, 5.71f);
    p.lineTo (0.25f, 0.4f);
    p.closeSubPath();
    p.startNewSubPath (-0.15f, 0.2f);
    p.lineTo (0.0f, -0.1f);
    p.lineTo (0.15f, 0.2f);
    return p;
}

juce::Path digital()
{
    juce::Path p;
    p.startNewSubPath (-0.4f, 0.2f);
    // The first entry names std::pair and so gives the list its element type; the bare braces
    // after it depend on that. The steps are 0.2 wide and run on to x = 0.6, past the usual half
    // unit.
    for (const auto& [x, y] : {std::pair{-0.2f, 0.2f},
                               {-0.2f, -0.2f},
                               {0.0f, -0.2f},
                               {0.0f, 0.2f},
                               {0.2f, 0.2f},
                               {0.2f, -0.2f},
                               {0.4f, -0.2f},
                               {0.4f, 0.2f},
                               {0.6f, 0.2f}})
        p.lineTo (x, y);
    return p;
}

// The control points on both sides of a join lie on one line through it, (0.5, 0.1) and (-0.5,
// -0.1) around (0, 0) for example, so the curve has no corner. Move them together.
juce::Path chaos()
{
    juce::Path p;
    p.startNewSubPath (-0.1f, -0.4f);
    p.cubicTo (0.5f, -0.4f, 0.5f, 0.1f, 0.0f, 0.0f);
    p.cubicTo (-0.5f, -0.1f, -0.5f, 0.4f, 0.1f, 0.4f);
    p.cubicTo (0.6f, 0.4f, 0.3f, -0.2f, -0.2f, -0.2f);
    return p;
}

juce::Path structure()
{
    juce::Path p;
    p.addEllipse (-0.1f, -0.1f, 0.2f, 0.2f);
    p.addEllipse (-0.35f, -0.35f, 0.15f, 0.15f);
    p.addEllipse (0.2f, -0.35f, 0.15f, 0.15f);
    p.addEllipse (0.0f, 0.3f, 0.15f, 0.15f);
    // The spokes are two-point lines without an area: the fill of this solid glyph adds nothing
    // for them and they show through the strokes alone.
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (-0.28f, -0.28f);
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.28f, -0.28f);
    p.startNewSubPath (0.0f, 0.0f);
    p.lineTo (0.0f, 0.3f); // ends at the lower satellite's box corner, not its centre
    return p;
}

juce::Path particles()
{
    juce::Path p;
    // Centred on the origin, about which drawGlyph rotates the glyph, so this dot stays in place
    // while the six others circle it.
    p.addEllipse (-0.08f, -0.08f, 0.16f, 0.16f);
    p.addEllipse (-0.36f, -0.26f, 0.12f, 0.12f);
    p.addEllipse (0.25f, -0.35f, 0.1f, 0.1f);
    p.addEllipse (0.13f, 0.23f, 0.14f, 0.14f);
    p.addEllipse (-0.24f, 0.16f, 0.08f, 0.08f);
    p.addEllipse (-0.43f, 0.07f, 0.06f, 0.06f);
    p.addEllipse (0.37f, -0.03f, 0.06f, 0.06f);
    return p;
}

// The cards step by 0.1 to the left and down. Overlaps stay filled under the path's default
// non-zero winding, and since all three are stroked as one path, the covered edges show too.
juce::Path pack()
{
    juce::Path p;
    card (p, -0.2f, -0.35f, 0.5f, 0.6f);
    card (p, -0.3f, -0.25f, 0.5f, 0.6f);
    card (p, -0.4f, -0.15f, 0.5f, 0.6f);
    return p;
}

// Two sine strands of 18 points each, joined by five rungs (drawn first).
juce::Path helix()
{
    // One and a half sine periods from top to bottom, swinging 0.12 about x = -0.22. The right
    // strand mirrors it, so the two pinch and bulge without crossing: the rung at i = 3 is about
    // 0.2 long, the one at i = 9 about 0.67.
    const auto left = [] (int i)
    {
        const float s = 0.12f * std::sin (3.0f * pi * (float)i / 17.0f);
        return juce::Point<float> (s - 0.22f, -0.4f + 0.8f * (float)i / 17.0f);
    };
    const auto right = [&left] (int i)
    {
        const auto l = left (i);
        return juce::Point<float> (-l.x, l.y);
    };

    juce::Path p;
    for (int i = 3; i <= 15; i += 3)
    {
        p.startNewSubPath (left (i));
        p.lineTo (right (i));
    }
    // Equals left (0), where the sine is zero, as (0.22, -0.4) equals right (0). A phase added to
    // the sine would need both starting points changed.
    p.startNewSubPath (-0.22f, -0.4f);
    for (int i = 1; i <= 17; ++i)
        p.lineTo (left (i));
    p.startNewSubPath (0.22f, -0.4f);
    for (int i = 1; i <= 17; ++i)
        p.lineTo (right (i));
    return p;
}

// A triangle pointing left. The badge scales it by 0.39 of the area's smaller side, so its reach
// of 0.205 becomes 0.08, well inside the hexagon's radius of 0.396.
juce::Path dockOpen()
{
    juce::Path p;
    p.addTriangle (-0.165f, 0.0f, 0.145f, -0.205f, 0.145f, 0.205f);
    return p;
}

// Two open lines enclose nothing, so the badge's fill leaves no mark and the cross comes from its
// strokes.
juce::Path dockClose()
{
    juce::Path p;
    p.startNewSubPath (-0.205f, -0.205f);
    p.lineTo (0.205f, 0.205f);
    p.startNewSubPath (0.205f, -0.205f);
    p.lineTo (-0.205f, 0.205f);
    return p;
}

juce::Path sampleOneShot()
{
    juce::Path p;
    p.startNewSubPath (-0.34f, -0.28f);
    p.lineTo (-0.34f, 0.28f);
    p.startNewSubPath (-0.12f, -0.3f);
    p.lineTo (0.3f, 0.0f);
    p.lineTo (-0.12f, 0.3f);
    return p;
}

// A single pulse: y = -0.18 is the high level, as y points down.
juce::Path sampleGate()
{
    juce::Path p;
    p.startNewSubPath (-0.42f, 0.18f);
    p.lineTo (-0.18f, 0.18f);
    p.lineTo (-0.18f, -0.18f);
    p.lineTo (0.12f, -0.18f);
    p.lineTo (0.12f, 0.18f);
    p.lineTo (0.42f, 0.18f);
    return p;
}

juce::Path sampleLoop()
{
    juce::Path p;
    // Sweeps 1.62 pi clockwise from 32 degrees right of the top to 36 degrees left of it, leaving
    // the gap at the top. Its radius goes beyond the usual half unit.
    arc (p, 0.0f, 0.0f, 0.54f, 0.18f * pi, 1.8f * pi);
    p.addTriangle (0.22f, -0.28f, 0.44f, -0.23f, 0.28f, -0.06f);
    return p;
}

// A chevron with a bar behind it; `direction` 1 points right, -1 left.
juce::Path chevronWithBar (float direction)
{
    // The direction multiplies x alone, so -1 mirrors the shape: the tip at 0.16 and the bar at
    // 0.34 move to -0.16 and -0.34.
    juce::Path p;
    p.startNewSubPath (-0.26f * direction, -0.28f);
    p.lineTo (0.16f * direction, 0.0f);
    p.lineTo (-0.26f * direction, 0.28f);
    p.startNewSubPath (0.34f * direction, -0.24f);
    p.lineTo (0.34f * direction, 0.24f);
    return p;
}

juce::Path guide()
{
    juce::Path p;
    // Draws one page and its mirror image, both from the top of the spine to its foot; the spine
    // itself is added after the loop.
    for (const float side : {-1.0f, 1.0f})
    {
        p.startNewSubPath (0.0f, -0.3f);
        p.quadraticTo (0.17f * side, -0.38f, 0.42f * side, -0.29f);
        p.lineTo (0.42f * side, 0.25f);
        p.quadraticTo (0.18f * side, 0.18f, 0.0f, 0.32f);
    }
    p.startNewSubPath (0.0f, -0.3f);
    p.lineTo (0.0f, 0.32f);
    return p;
}

juce::Path generic()
{
    juce::Path p;
    p.addEllipse (-0.4f, -0.4f, 0.8f, 0.8f);
    return p;
}

// The order must follow the GlyphArchetype values, since getCachedPath uses the value as the
// index: the right chevron is 20, `forward`, and the left one 21, `reverse`.
std::array<juce::Path, numGlyphs> buildAll()
{
    return {wave(),
            sample(),
            curve(),
            time(),
            fbk(),
            level(),
            macro(),
            mod(),
            analog(),
            digital(),
            chaos(),
            structure(),
            particles(),
            pack(),
            helix(),
            dockOpen(),
            dockClose(),
            sampleOneShot(),
            sampleGate(),
            sampleLoop(),
            chevronWithBar (1.0f),
            chevronWithBar (-1.0f),
            guide(),
            generic()};
}
} // namespace

const juce::Path& getCachedPath (GlyphArchetype archetype)
{
    // Callers share these paths through the returned reference, so a caller that transforms one
    // must copy it first, as drawGlyph does.
    static const std::array<juce::Path, numGlyphs> paths = buildAll();
    const int index = (int)archetype;
    // Both ends are tested on the signed value before the cast, as -1 cast to size_t would become
    // a huge index; -1 and 24 both give entry 23.
    return paths[(size_t)(index >= 0 && index < numGlyphs ? index : (int)GlyphArchetype::generic)];
}
} // namespace OrluneIconography
