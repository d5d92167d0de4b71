/*
 * Turns a button's rectangle and its hover and press flags into the shapes the header paints,
 * keeping no state between calls. housingFor() comes first for a hero button: its inner rectangle,
 * already lowered for a press, is what the icon functions take as `r`. Icon sizes are a share of
 * that rectangle up to a fixed cap, so they shrink in small buttons and stop growing in large
 * ones. Paths are built from fractions of the resulting box.
 */
#include "ui/header/HeaderHeroGeometry.h"

#include <cmath>

namespace HeaderHeroGeometry
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// A rectangle whose size never goes below zero.
juce::Rectangle<float> sized (float x, float y, float width, float height) noexcept
{
    return {x, y, juce::jmax (0.0f, width), juce::jmax (0.0f, height)};
}

// The helix strand's sideways offset at t (0 top, 1 bottom): a sine a little over one turn,
// fuller in the middle than at the ends.
float helixOffset (float t, float amplitude) noexcept
{
    // At t = 0.5 both factors are 1, giving the full amplitude; at t = 0 and 1 the offset is about
    // -0.65 of it, so the strand is symmetrical about its middle. The jmax keeps a sine rounded
    // just below zero at t = 1 from narrowing the end further.
    return amplitude * std::sin (pi * (2.12f * t - 0.56f)) * (0.66f + 0.34f * juce::jmax (0.0f, std::sin (pi * t)));
}
} // namespace

float roundToHalfPixel (float value) noexcept
{
    // Doubling first makes whole numbers of the half pixels: 7.3 becomes 14.6, rounds to 15 and
    // returns 7.5.
    return (float)juce::roundToInt (value * 2.0f) * 0.5f;
}

Housing housingFor (juce::Rectangle<float> b, bool pressed) noexcept
{
    const auto outer = sized (b.getX() + 1.15f, b.getY() + 1.15f, b.getWidth() - 2.3f, b.getHeight() - 2.3f);
    if (outer.getWidth() <= 4.0f || outer.getHeight() <= 4.0f)
        return {};

    // A 30 x 30 button gives an outer size of 27.7 x 27.7, a middle of 23.6 x 24.0 and an inner of
    // 20.5 x 21.2. Pressing moves the inner one without resizing it, and it still ends 0.35 px
    // above the middle one's bottom. An outer width between 4 and 7.2 px leaves an inner width of
    // zero, which pointedHexagon() turns into an empty path.
    return {outer,
            sized (outer.getX() + 2.05f, outer.getY() + 1.85f, outer.getWidth() - 4.1f, outer.getHeight() - 3.7f),
            sized (outer.getX() + 3.6f, outer.getY() + 3.25f + (pressed ? 1.05f : 0.0f), outer.getWidth() - 7.2f,
                   outer.getHeight() - 6.5f)};
}

juce::Path pointedHexagon (juce::Rectangle<float> r)
{
    juce::Path hexagon;
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return hexagon;

    // At a height of 20 px each slant takes 5.1 px, leaving upright sides of 9.8 px.
    const float slant = 0.255f * r.getHeight();
    hexagon.startNewSubPath (r.getCentreX(), r.getY());
    hexagon.lineTo (r.getRight(), r.getY() + slant);
    hexagon.lineTo (r.getRight(), r.getBottom() - slant);
    hexagon.lineTo (r.getCentreX(), r.getBottom());
    hexagon.lineTo (r.getX(), r.getBottom() - slant);
    hexagon.lineTo (r.getX(), r.getY() + slant);
    hexagon.closeSubPath();
    return hexagon;
}

juce::Point<float> statusLightCentre (juce::Rectangle<float> inner) noexcept
{
    // Measured from the inner rectangle, so the light sinks with it on a press.
    return {inner.getCentreX(), inner.getBottom() + 1.45f};
}

StatusLight statusLightFor (bool active, bool hover, bool pressed) noexcept
{
    if (!active)
        return {};
    return {hover ? 1.48f : 1.26f, hover ? 0.12f : 0.085f, pressed ? 0.4f : 0.5f};
}

juce::Rectangle<float> iconBox (juce::Rectangle<float> r, float nominalWidth, float nominalHeight, bool hover,
                                bool pressed) noexcept
{
    // A press wins over hover, since a pressed button is normally hovered too.
    const float scale = pressed ? 0.92f : hover ? 1.02f : 1.0f;
    const float iw = nominalWidth * scale, ih = nominalHeight * scale;
    // Only the centre is snapped; the size is then laid out evenly around it, so hover and press
    // scale the icon without shifting it.
    const float cx = roundToHalfPixel (r.getCentreX()), cy = roundToHalfPixel (r.getCentreY());
    return {cx - iw * 0.5f, cy - ih * 0.5f, iw, ih};
}

juce::Rectangle<float> genomeIconBox (juce::Rectangle<float> r, bool hover, bool pressed) noexcept
{
    // The caps limit the nominal size before iconBox() scales it, so a hovered icon can reach
    // about 10.4 x 12.65. The lift comes after the snapping and takes the centre off the
    // half-pixel grid on purpose of the final position.
    return iconBox (r, juce::jmin (0.5f * r.getWidth(), 10.2f), juce::jmin (0.58f * r.getHeight(), 12.4f), hover,
                    pressed)
        .translated (0.0f, -0.3f);
}

Helix helixFor (juce::Rectangle<float> box) noexcept
{
    Helix helix;
    const float cx = box.getCentreX(), top = box.getY() + 0.1f, height = box.getHeight() - 0.2f;
    const float amplitude = 0.34f * box.getWidth();
    for (int i = 0; i < Helix::pointsPerStrand; ++i)
    {
        // Dividing by one less than the point count puts the first point at exactly 0 and the last
        // at exactly 1.
        const float t = (float)i / (float)(Helix::pointsPerStrand - 1);
        const float dx = helixOffset (t, amplitude), y = top + t * height;
        helix.strand[(size_t)i] = {cx + dx, y};
        helix.mirroredStrand[(size_t)i] = {cx - dx, y};
    }
    // The rungs use the strands' own offset function, so their ends lie on both curves. In a box
    // 10.2 px wide the outer two are about 3.1 px long and the middle one 6.9 px; below a width of
    // about 3.8 px the outer two are left out. rungCount packs the kept ones at the front of the
    // array, so readers must stop there.
    for (const float t : {0.18f, 0.5f, 0.82f})
    {
        const float dx = helixOffset (t, amplitude), y = top + t * height;
        if (std::abs (2.0f * dx) >= 1.15f)
            helix.rungs[(size_t)helix.rungCount++] = {cx + dx, y, cx - dx, y};
    }
    return helix;
}

juce::Rectangle<float> velmiraIconBox (juce::Rectangle<float> r, bool hover, bool pressed) noexcept
{
    return iconBox (r, juce::jmin (0.56f * r.getWidth(), 11.6f), juce::jmin (0.46f * r.getHeight(), 9.6f), hover,
                    pressed);
}

juce::Path velmiraLens (juce::Rectangle<float> box)
{
    const float iw = box.getWidth(), ih = box.getHeight(), cy = box.getCentreY();
    const float left = box.getX() + 0.1f, right = box.getX() + iw - 0.1f;
    // A cubic reaches three quarters of its control points' height: in an 11.6 x 9.6 box the bulge
    // is 2.09 px and the lens opens about 1.57 px either side of its centre line.
    const float bulge = juce::jmin (0.18f * iw, 0.25f * ih), pull = 0.245f * iw;
    juce::Path lens;
    lens.startNewSubPath (left, cy);
    lens.cubicTo (left + pull, cy - bulge, right - pull, cy - bulge, right, cy);
    lens.cubicTo (right - pull, cy + bulge, left + pull, cy + bulge, left, cy);
    return lens;
}

juce::Line<float> velmiraStem (juce::Rectangle<float> box) noexcept
{
    return {box.getCentreX(), box.getY() + 0.2f, box.getCentreX(), box.getBottom() - 0.2f};
}

float velmiraIrisRadius (juce::Rectangle<float> box) noexcept
{
    return 0.19f * juce::jmin (box.getWidth(), box.getHeight());
}

WriteState writeStateOf (bool armed, bool noteSelected, bool capturing) noexcept
{
    if (!armed)
        return WriteState::off;
    // Capturing counts only once a note is selected; armed and capturing without a note still
    // gives waiting.
    if (!noteSelected)
        return WriteState::waiting;
    return capturing ? WriteState::capturing : WriteState::noteSelected;
}

WriteNote writeNoteFor (juce::Rectangle<float> r, bool pressed)
{
    const float iw = juce::jmin (0.6f * r.getWidth(), 10.2f), ih = juce::jmin (0.68f * r.getHeight(), 11.8f);
    // For an inner rectangle of 20.5 x 21.2 the note takes the full 10.2 x 11.8 and starts 5.0 px
    // in and 4.7 px down.
    const auto origin = r.getTopLeft()
                        + juce::Point<float> ((r.getWidth() - iw) * 0.5f - 0.15f,
                                              (r.getHeight() - ih) * 0.5f + (pressed ? 0.34f : 0.0f));
    const auto at = [&origin, iw, ih] (float u, float v) { return origin + juce::Point<float> (u * iw, v * ih); };

    WriteNote note;
    note.head = {origin.x + 0.1f * iw, origin.y + 0.62f * ih, 0.46f * iw, 0.29f * ih};
    const float stemWidth = juce::jmax (1.0f, 0.115f * iw);
    const float stemTop = origin.y + 0.11f * ih;
    // The stem ends 55 % of the way down the head and stands within its right edge, so the two
    // overlap and no gap shows between them.
    note.stem = sized (note.head.getX() + 0.73f * note.head.getWidth(), stemTop, stemWidth,
                       note.head.getY() + 0.55f * note.head.getHeight() - stemTop);

    const auto& stem = note.stem;
    note.flag.startNewSubPath (stem.getX() + 0.18f * stemWidth, stem.getY());
    note.flag.lineTo (stem.getRight(), stem.getY());
    note.flag.cubicTo (at (0.8f, 0.13f), at (0.94f, 0.27f), at (0.86f, 0.43f));
    // The flag's last curve ends inside the stem for the same reason.
    note.flag.cubicTo (at (0.79f, 0.35f), at (0.69f, 0.31f), {stem.getX() + 0.4f * stemWidth, origin.y + 0.29f * ih});
    note.flag.closeSubPath();
    return note;
}

WriteNoteLook writeNoteLookFor (WriteState state, bool hover, bool pressed) noexcept
{
    struct Row
    {
        juce::uint32 rgb;
        float alpha, haloRadius, haloAlpha;
    };
    // Hover brightens the note only in the off state; the armed states have fixed strengths.
    const auto row = [state, hover]() -> Row
    {
        switch (state)
        {
            case WriteState::capturing:
                return {0xF4BA62u, 1.0f, 3.25f, 0.18f};
            case WriteState::noteSelected:
                return {0xF2B24Eu, 0.97f, 2.85f, 0.12f};
            case WriteState::waiting:
                return {0xF2AC40u, 0.92f, 2.55f, 0.075f};
            case WriteState::off:
                break;
        }
        return {0xFFFFFFu, hover ? 0.8f : 0.6f, 0.0f, 0.0f};
    }();

    WriteNoteLook look;
    // The table holds plain RGB, so opaque bits are added before the alpha is set. A press dims
    // note and halo separately: capturing goes from 1.0 to 0.78 and its halo from 0.18 to about
    // 0.13.
    look.colour = juce::Colour (0xFF000000u | row.rgb).withAlpha (row.alpha * (pressed ? 0.78f : 1.0f));
    look.haloRadius = row.haloRadius;
    look.haloColour = juce::Colour (0xFFF2AC40u).withAlpha (row.haloAlpha * (pressed ? 0.72f : 1.0f));
    return look;
}

UndoRedoGlyph undoRedoGlyphFor (juce::Rectangle<float> area, bool isRedo, bool pressed)
{
    UndoRedoGlyph glyph;
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return glyph;

    // Every horizontal offset is multiplied by d, which makes undo the mirror image of redo;
    // vertical offsets are shared.
    const float d = isRedo ? 1.0f : -1.0f;
    const float gw = juce::jmin (0.76f * area.getWidth(), 9.2f), gh = juce::jmin (0.52f * area.getHeight(), 8.2f);
    const auto c = area.getCentre().translated (0.0f, pressed ? 0.34f : 0.0f);

    glyph.arc.startNewSubPath (c.x - 0.31f * d * gw, c.y + 0.29f * gh);
    glyph.arc.cubicTo (c.x - 0.39f * d * gw, c.y - 0.24f * gh, c.x - 0.06f * d * gw, c.y - 0.39f * gh,
                       c.x + 0.29f * d * gw, c.y - 0.11f * gh);

    const juce::Point<float> tip (c.x + 0.43f * d * gw, c.y - 0.12f * gh);
    // The arrowhead's base lies at 0.21 of the width and the arc ends at 0.29, so the stroke's end
    // is tucked inside the triangle.
    const float baseX = tip.x - 0.22f * d * gw;
    glyph.arrowHead.addTriangle (tip, {baseX, tip.y - 0.19f * gh}, {baseX, tip.y + 0.19f * gh});
    return glyph;
}

HelpGlyph helpGlyphFor (juce::Rectangle<float> r, bool pressed)
{
    const float gw = juce::jmin (0.5f * r.getWidth(), 6.1f), gh = juce::jmin (0.56f * r.getHeight(), 8.6f);
    const auto box = juce::Rectangle<float> (gw, gh).withCentre (r.getCentre()).translated (0.0f, pressed ? 0.34f : 0.0f);
    // Maps fractions of the glyph box to pixels; the press offset is already in the box, so hook
    // and dot move together.
    const auto at = [&box, gw, gh] (float u, float v) { return box.getTopLeft() + juce::Point<float> (u * gw, v * gh); };

    HelpGlyph glyph;
    glyph.hook.startNewSubPath (at (0.18f, 0.27f));
    glyph.hook.cubicTo (at (0.24f, 0.05f), at (0.73f, 0.03f), at (0.82f, 0.28f));
    glyph.hook.cubicTo (at (0.88f, 0.47f), at (0.65f, 0.54f), at (0.54f, 0.62f));
    glyph.hook.cubicTo (at (0.48f, 0.67f), at (0.48f, 0.70f), at (0.48f, 0.73f));
    glyph.dot = at (0.49f, 0.9f);
    return glyph;
}

juce::Rectangle<float> menuGlyphBox (juce::Rectangle<float> m, bool pressed) noexcept
{
    // A button 40 x 36 gives a 22 x 20 box; one 18 px wide or less gives an empty box and so no
    // bars.
    return sized (m.getX() + 9.0f, m.getY() + 8.0f + (pressed ? 0.7f : 0.0f), m.getWidth() - 18.0f,
                  m.getHeight() - 16.0f);
}

std::array<juce::Rectangle<float>, 3> menuGlyphBars (juce::Rectangle<float> box) noexcept
{
    std::array<juce::Rectangle<float>, 3> bars;
    if (box.isEmpty())
        return bars;
    // The stack is 2 x 4.6 + 1.45 = 10.65 px high and 5.325 is half of it. The spacing does not
    // shrink with the box.
    const float first = box.getY() + box.getHeight() * 0.5f - 5.325f;
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i] = {box.getX(), first + 4.6f * (float)i, box.getWidth(), 1.45f};
    return bars;
}

juce::Rectangle<float> nameDisplayArea (juce::Rectangle<float> nameButton, bool pressed) noexcept
{
    return nameButton.reduced (1.0f).translated (0.0f, pressed ? 0.55f : 0.0f);
}

float nameFontHeight (float displayHeight) noexcept
{
    // A 24 px display gives 13.92; below about 20.7 px the lower limit holds, above about 27.6 px
    // the upper one.
    return juce::jlimit (12.0f, 16.0f, 0.58f * displayHeight);
}
} // namespace HeaderHeroGeometry
