// The keyboard's layout and drawing: the control column, the keys in their idle, out-of-scale,
// pressed, held, arpeggiator and expression states, the Key Seal overlays and the strips.
#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/foundation/drawing/DiamondPath.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/synth/OrluneKeyboard.h"

#include <cmath>

namespace
{
using OrluneUI::withAlphaAmount;

// A vertical gradient from `colour` at `alpha` at `bottom` to transparent at `top`.
juce::ColourGradient fadeUp (juce::Colour colour, float alpha, float x, float bottom, float top)
{
    // Both ends share one colour and one x, so only the alpha changes, straight up the y axis; the
    // final false makes the gradient linear rather than radial.
    return juce::ColourGradient (withAlphaAmount (colour, alpha), x, bottom, withAlphaAmount (colour, 0.0f), x, top,
                                 false);
}

juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
{
    return {x, y, juce::jmax (w, 0.0f), juce::jmax (h, 0.0f)};
}

// The Key Seal pulse's amber on black keys, in either variant.
constexpr juce::uint32 kPulseAmber = 0xf6ae3e;
} // namespace

//==============================================================================
void OrluneKeyboard::resized()
{
    const float width = (float)getWidth(), height = (float)getHeight();
    const float column = juce::jmin (width, (float)controlColumnWidth);

    const juce::Rectangle<float> inner (4.0f, 8.0f, juce::jmax (column - 8.0f, 0.0f),
                                        juce::jmax (height - 16.0f, 0.0f));
    // The areas are cut off rest one after another, so the order of the calls is the layout: 28 px
    // for glide, a 3 px gap, then the two strips side by side. A column of 60 px leaves 52 inside
    // the margins, exactly 24 + 4 + 24.
    auto rest = inner;
    const auto glideArea = rest.removeFromTop (juce::jmin (28.0f, rest.getHeight()));
    const float labelHeight = juce::jmin (10.0f, glideArea.getHeight());
    glideLabelArea = {inner.getX(), inner.getY(), inner.getWidth(), labelHeight};
    // The 20 px slider is centred on what the label leaves of the glide area. At full height that
    // is 18 px, so y = 8 + 10 + (28 - 10 - 20) / 2 = 17.
    glideSlider.setBounds (juce::roundToInt (4.0f + (inner.getWidth() - 20.0f) / 2.0f),
                           juce::roundToInt (8.0f + labelHeight + (glideArea.getHeight() - labelHeight - 20.0f) / 2.0f),
                           20, 20);

    rest.removeFromTop (juce::jmin (3.0f, rest.getHeight()));
    pitchStripArea = rest.removeFromLeft (juce::jmin (24.0f, rest.getWidth()));
    rest.removeFromLeft (juce::jmin (4.0f, rest.getWidth()));
    modStripArea = rest.removeFromLeft (juce::jmin (24.0f, rest.getWidth()));

    // Too small for keys: they keep their last layout.
    if (height > 0.0f && width - column > 0.0f)
        layoutKeys ((width - column) / (float)numWhiteKeys, height);
}

void OrluneKeyboard::layoutKeys (float w, float h)
{
    // resized() calls this only when the component is wider than the column, so the full
    // controlColumnWidth used here equals the column it subtracted.
    const float column = (float)controlColumnWidth;
    // Counts the white keys passed so far, so the keys must be sorted by pitch. With w = 20, a
    // black key after one white key starts 20 - 6.5 = 13.5 past the column and is 13 wide, centred
    // on the border at 20.
    int whitesToTheLeft = 0;
    for (auto& key : keys)
    {
        // Paths append, so a new layout must drop the old outline first.
        key.shape.clear();
        if (key.isBlack)
        {
            // Centred on the border of the white keys around it; a little wider to hit.
            const float x = column + (float)whitesToTheLeft * w - 0.325f * w;
            key.bounds = {x, 0.0f, 0.65f * w, 0.58f * h};
            key.hitBounds = {x - 2.0f, 0.0f, 0.65f * w + 4.0f, 0.58f * h};
            key.shape.addRoundedRectangle (key.bounds, 2.0f);
            continue;
        }

        const float x = column + (float)whitesToTheLeft++ * w;
        key.bounds = key.hitBounds = {x, 0.0f, w, h};
        // 1 px in from each side, the bottom corners cut at 45 degrees by 3 px.
        const float d = juce::jmax (w - 2.0f, 0.0f), left = x + 1.0f, right = x + 1.0f + d;
        key.shape.startNewSubPath (left, 0.0f);
        key.shape.lineTo (right, 0.0f);
        key.shape.lineTo (right, h - 3.0f);
        key.shape.lineTo (right - 3.0f, h);
        key.shape.lineTo (left + 3.0f, h);
        key.shape.lineTo (left, h - 3.0f);
        key.shape.closeSubPath();
    }
}

//==============================================================================
void OrluneKeyboard::paint (juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();
    g.fillAll (colours.background);
    if (width >= 1)
    {
        g.setColour (colours.gridLine);
        for (int x = 0; x < width; x += 20)
            g.fillRect (x, 0, 1, height);
        g.setColour (colours.topLine);
        g.fillRect (0, 0, width, 1);
    }

    // A tick repaints only the keys that changed: the others are skipped here.
    const auto reaches = [&g] (const KeyState& key)
    { return g.clipRegionIntersects (paintArea (key).getSmallestIntegerContainer()); };
    // Two passes over the same list, since a black key overlaps the white keys on both sides and
    // must be drawn after the second of them.
    for (const auto& key : keys)
        if (!key.isBlack && reaches (key))
            paintWhiteKey (g, key);
    for (const auto& key : keys)
        if (key.isBlack && reaches (key))
            paintBlackKey (g, key);

    // The pulse needs an armed write; the markers show in every state but Off, and also while the
    // page is active. Both tests check for null because paintKeysealMarkers() uses the service
    // without checking.
    if (keysealService != nullptr && keysealService->writeState == KeysealInteractionService::Armed)
        paintKeysealPulse (g);
    if (keysealService != nullptr &&
        (keysealService->writeState != KeysealInteractionService::Off || keysealService->pageActive))
        paintKeysealMarkers (g);

    g.setColour (colours.label);
    g.setFont (captionFont);
    g.drawFittedText ("GLIDE", glideLabelArea.toNearestInt(), juce::Justification::centred, 1, 0.0f);

    drawTouchStrip (g, pitchStripArea, pitchStripValue, true);
    drawTouchStrip (g, modStripArea, modStripValue, false);
}

// Glows of 0.01 or less are not drawn by the key painters, so they collapse to 0 here: 0.008 and 0
// give the same look, 0.02 a different one.
OrluneKeyboard::KeyLook OrluneKeyboard::lookOf (const KeyState& key) noexcept
{
    const auto shown = [] (float glow) { return glow > 0.01f ? glow : 0.0f; };
    return {shown (key.pressGlow), shown (key.arpGlow), shown (key.heldGlow)};
}

// paint() skips a key whose area misses the clip, so this must enclose all that the key painters
// draw. A wider halo in paintBlackKey() needs a wider area here.
juce::Rectangle<float> OrluneKeyboard::paintArea (const KeyState& key) noexcept
{
    // The halo reaches 4 px out and 3 px up and down, the shadow 2 px right and down.
    return key.isBlack ? key.bounds.expanded (4.0f, 3.0f) : key.bounds;
}

void OrluneKeyboard::paintWhiteKey (juce::Graphics& g, const KeyState& key) const
{
    const auto& b = key.bounds;
    const float x = b.getX(), y = b.getY();
    // A white key outside the scale is a flat block and ends here: glows, expression and the root
    // marker are not drawn on it.
    if (!key.inScale)
    {
        g.setColour (colours.whiteKeyOutOfScale);
        g.fillRect (nonNegative (x + 1.0f, y + 3.0f, b.getWidth() - 2.0f, b.getHeight() - 3.0f));
        return;
    }

    g.setColour (colours.whiteKey);
    g.fillPath (key.shape);
    const float innerWidth = juce::jmax (b.getWidth() - 2.0f, 0.0f), innerHeight = juce::jmax (b.getHeight(), 0.0f);
    const juce::Rectangle<float> inner (x + 1.0f, y, innerWidth, innerHeight);
    const float bottom = y + innerHeight;

    if (key.arpGlow > 0.01f)
    {
        // The gradient is strongest at the key's lower end; a glow of 0.5 starts there at alpha
        // 0.35 (0.7 * 0.5), and values above 1 count as 1.
        g.setGradientFill (fadeUp (colours.arpGlow, 0.7f * juce::jmin (key.arpGlow, 1.0f), x, bottom, y));
        g.fillRect (inner);
    }

    // The stronger of the held and press glows counts, not their sum: 0.6 and 0.4 draw as 0.6.
    const float glow = juce::jmax (key.heldGlow, key.pressGlow), expression = key.expression;
    if (glow > 0.01f || expression > 0.01f)
    {
        // reduceClipRegion() can only narrow the clip, so the saved state has to restore it for
        // the root marker and the keys after this one.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (inner.toNearestInt());
        if (glow > 0.01f)
        {
            const float amount = juce::jmin (glow, 1.0f), middle = y + innerHeight / 2.0f;
            g.setGradientFill (fadeUp (colours.pressGlow, 0.9f * amount, x, bottom, y));
            g.fillRect (inner);
            g.setGradientFill (fadeUp (colours.expression, 0.6f * amount, x, bottom, middle));
            g.fillRect (juce::Rectangle<float> (x + 1.0f, middle, innerWidth, innerHeight / 2.0f));
        }
        if (expression > 0.01f)
        {
            const float bar = juce::jlimit (0.0f, 1.0f, expression) * innerHeight;
            // The cast picks the byte overload of withAlpha(); a plain int would be ambiguous with
            // the float one. The byte replaces the theme colour's own alpha.
            g.setColour (colours.expression.withAlpha ((juce::uint8)0x8c));
            g.fillRect (juce::Rectangle<float> (x + 1.0f, bottom - bar, innerWidth, bar));
            if (innerWidth > 0.0f)
            {
                g.setColour (colours.pressGlow.withAlpha ((juce::uint8)0xe6));
                // An unrounded y would smear the 1 px line over two rows.
                g.fillRect (juce::Rectangle<float> (x + 1.0f, std::round (bottom - bar), innerWidth, 1.0f));
            }
        }
    }

    if (key.isRoot)
    {
        // Drawn after the glows and the expression bar, so the root stays visible on a sounding
        // key.
        const float marker = juce::jmin (innerHeight, 4.0f);
        g.setColour (colours.rootMarker);
        g.fillRect (juce::Rectangle<float> (x + 1.0f, bottom - marker, innerWidth, marker));
    }
}

void OrluneKeyboard::paintBlackKey (juce::Graphics& g, const KeyState& key) const
{
    const auto& b = key.bounds;
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float glow = juce::jmax (key.heldGlow, key.pressGlow), arp = key.arpGlow;

    if (glow > 0.01f || arp > 0.01f)
    {
        // Press and held glow win a tie with the arpeggiator. The halo is drawn before the key,
        // which then covers its middle and leaves a rim; a key without a glow gets the shadow
        // instead.
        const auto halo = glow >= arp ? colours.pressGlow : colours.arpGlow;
        g.setColour (withAlphaAmount (halo, 0.6f * juce::jlimit (0.0f, 1.0f, juce::jmax (glow, arp))));
        g.fillRoundedRectangle (nonNegative (x - 4.0f, y - 3.0f, w + 8.0f, h + 6.0f), 4.0f);
    }
    else
    {
        g.setColour (colours.blackKeyShadow);
        g.fillRoundedRectangle (juce::Rectangle<float> (x + 2.0f, y + 2.0f, w, h), 2.0f);
    }

    // Unlike a white key, a black one outside the scale only changes its fill: halo and expression
    // still show.
    g.setColour (key.inScale ? colours.blackKey : colours.blackKeyOutOfScale);
    g.fillPath (key.shape);
    if (w > 0.0f)
    {
        g.setColour (colours.blackKeyHighlight);
        g.fillRect (juce::Rectangle<float> (x, std::round (y), w, 1.0f));
    }

    if (key.expression > 0.01f)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (b.toNearestInt());
        const float bar = juce::jlimit (0.0f, 1.0f, key.expression) * h;
        g.setColour (colours.expression.withAlpha ((juce::uint8)0x80));
        g.fillRect (nonNegative (x, y + h - bar, w, bar));
    }
}

//==============================================================================
// WRITE is armed and waits for a note: every key breathes once per 1.85 s, active keys less.
void OrluneKeyboard::paintKeysealPulse (juce::Graphics& g) const
{
    // The sine is mapped from -1..1 to 0..1. It is worked out in double, since a large millisecond
    // count would lose its fine steps in float.
    const float phase =
        0.5f + 0.5f * (float)std::sin (juce::MathConstants<double>::twoPi * millisecondClock() / pulsePeriodMs);
    const float luminance = KeyboardColours::perceivedLuminance (colours.whiteKey);
    const bool lightKeys = luminance >= KeyboardColours::lightKeyLuminance;

    // Light keys take a darkened magenta with a band; dark keys an amber with a line.
    const auto fill = lightKeys ? KeyboardColours::darkenedBelow (juce::Colour (0xff8e1a72), luminance, 0.58f)
                                : juce::Colour (0xfff4ae3a);
    const auto line = lightKeys ? KeyboardColours::darkenedBelow (juce::Colour (0xff4a0c3c), luminance, 0.66f)
                                : juce::Colour (0xffffbe52);
    // The phase moves each alpha between two limits: the fill on light keys runs from 0.145 to
    // 0.285, on dark keys from 0.05 to 0.115.
    const float fillAlpha = lightKeys ? 0.145f + 0.14f * phase : 0.05f + 0.065f * phase;
    const float lineAlpha = lightKeys ? 0.22f + 0.2f * phase : 0.105f + 0.14f * phase;
    const float bandStart = lightKeys ? 0.64f : 0.58f;
    const float blackFillAlpha = 0.06f + (lightKeys ? 0.065f : 0.085f) * phase;
    const float blackLineAlpha = 0.13f + (lightKeys ? 0.155f : 0.2f) * phase;
    // kPulseAmber holds no alpha byte; the OR makes it opaque before the alphas are applied.
    const juce::Colour amber (kPulseAmber | 0xff000000u);

    for (const auto& key : keys)
    {
        const float activity =
            juce::jmax (juce::jmax (key.pressGlow, key.arpGlow), juce::jmax (key.heldGlow, key.expression));
        // An idle key in the scale pulses at 1, a fully active one at 0.3; outside the scale these
        // become 0.42 and 0.126.
        const float q = (key.inScale ? 1.0f : 0.42f) * (1.0f - 0.7f * juce::jlimit (0.0f, 1.0f, activity));
        const auto& b = key.bounds;
        const float top = b.getY() + 0.8f, h = juce::jmax (b.getHeight() - 1.6f, 0.0f), bottom = top + h;

        if (key.isBlack)
        {
            const float x = b.getX() + 1.2f, w = b.getWidth() - 2.4f, middle = top + 0.38f * h;
            {
                const juce::Graphics::ScopedSaveState saved (g);
                g.reduceClipRegion (nonNegative (x, middle, w, bottom - middle).toNearestInt());
                g.setGradientFill (fadeUp (amber, blackFillAlpha * q, x, bottom, middle));
                g.fillPath (key.shape);
            }
            g.setColour (withAlphaAmount (amber, blackLineAlpha * q));
            g.drawLine (x + 1.0f, bottom - 2.0f, x + w - 1.0f, bottom - 2.0f, 1.15f);
            continue;
        }

        const float x = b.getX() + 2.0f, w = b.getWidth() - 4.0f, middle = top + bandStart * h;
        {
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (nonNegative (x, middle, w, bottom - middle).toNearestInt());
            g.setGradientFill (fadeUp (fill, fillAlpha * q, x, bottom, middle));
            g.fillPath (key.shape);
            // This clip cuts further into the band's clip, which works because 0.84 lies below the
            // band's start at 0.64. On light keys this second fade takes the place of the line
            // drawn on dark ones.
            if (lightKeys)
            {
                const float edge = top + 0.84f * h;
                g.reduceClipRegion (nonNegative (x, edge, w, bottom - edge).toNearestInt());
                g.setGradientFill (fadeUp (line, lineAlpha * q, x, bottom, edge));
                g.fillPath (key.shape);
            }
        }
        if (!lightKeys)
        {
            g.setColour (withAlphaAmount (line, lineAlpha * q));
            g.drawLine (x + 1.6f, bottom - 2.4f, x + w - 1.6f, bottom - 2.4f, 1.05f);
        }
    }
}

// The selected note's underline and a diamond on every note that holds locks.
void OrluneKeyboard::paintKeysealMarkers (juce::Graphics& g) const
{
    const bool lightKeys = KeyboardColours::perceivedLuminance (colours.whiteKey) >= KeyboardColours::lightKeyLuminance;
    const juce::PathStrokeType::JointStyle curved = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle rounded = juce::PathStrokeType::rounded;

    for (const auto& key : keys)
    {
        // The note number is also the index into notesWithLocks, so every key's number must lie
        // within that table.
        const int note = key.noteNumber;
        const bool selected = note == keysealService->selectedNote;
        const bool locked = keysealService->notesWithLocks[(size_t)note];
        if (!selected && !locked)
            continue;

        const auto& b = key.bounds;
        const float inset = key.isBlack ? 1.5f : 2.0f;
        const float x = b.getX() + inset, w = juce::jmax (b.getWidth() - 2.0f * inset, 0.0f);
        const float bottom = b.getY() + 1.0f + juce::jmax (b.getHeight() - 2.0f, 0.0f);
        // The light colours need an in-scale white key in a light theme; black keys and
        // out-of-scale keys take the amber set for dark ones.
        const bool light = !key.isBlack && key.inScale && lightKeys;

        if (selected)
        {
            const float lift = key.isBlack ? 2.0f : 2.5f;
            g.setColour (juce::Colour (light ? 0xebbe6412 : 0xf5f6b040));
            g.drawLine (x + 2.0f, bottom - lift, x + w - 2.0f, bottom - lift, key.isBlack ? 1.45f : 1.65f);
        }
        if (!locked)
            continue;

        // The diamond sits 10 px above the lower edge on a white key, clear of the underline 2.5
        // px up, so a selected note with locks shows both.
        const float cx = x + w / 2.0f, cy = bottom - (key.isBlack ? 8.8f : 10.0f), s = key.isBlack ? 2.0f : 2.35f;
        const auto diamond = orlune::ui::diamondPath (cx, cy, s, s);

        // The layers go from wide to narrow: a faint halo where the key is dark, then the outline,
        // then the fill, which covers the inner half of the outline's stroke.
        if (!light)
        {
            g.setColour (juce::Colour (selected ? 0x2efab23e : 0x1ffab23e));
            g.strokePath (diamond, juce::PathStrokeType (key.isBlack ? 3.6f : 3.2f, curved, rounded));
        }
        g.setColour (juce::Colour (light ? 0xb84c2a0e : 0x94ffd384));
        g.strokePath (diamond, juce::PathStrokeType (light ? 1.0f : 0.85f, curved, rounded));
        const juce::uint8 fillAlpha = selected ? 0xfa : (light ? 0xf0 : 0xe6);
        g.setColour (juce::Colour (light ? 0xffb85a0a : 0xfffab23e).withAlpha (fillAlpha));
        g.fillPath (diamond);
    }
}

//==============================================================================
void OrluneKeyboard::drawTouchStrip (juce::Graphics& g, juce::Rectangle<float> area, float value, bool bipolar) const
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    g.setColour (colours.stripBackground);
    g.fillRoundedRectangle (area, 3.0f);
    g.setColour (colours.stripOutline);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);

    // Twenty segments from the bottom up; a bipolar strip lights those between the centre
    // and the value.
    const float segment = h / 20.0f;
    for (int i = 0; i < 20; ++i)
    {
        // Segment i stands for i / 19, so the lowest is 0 and the highest 1. No segment falls on
        // 0.5, so a centred bipolar strip lights none, while 0.75 lights the five from 10 to 14. A
        // unipolar value of 0 still lights the lowest.
        const float f = (float)i / 19.0f;
        const bool lit = !bipolar ? f <= value : (value < 0.5f ? value <= f && f <= 0.5f : 0.5f <= f && f <= value);
        g.setColour (lit ? colours.stripLit : colours.stripUnlit);
        g.fillRect (
            juce::Rectangle<float> (x + 4.0f, y + h - (float)(i + 1) * segment + 1.0f, w - 8.0f, segment - 2.0f));
    }

    // The thumb travels h - 8: value 0 puts it at the lower end, 1 at the top. Only the bipolar
    // value is clamped here, so the other must arrive within 0 to 1 for the thumb to stay in the
    // strip.
    const float thumbValue = bipolar ? juce::jlimit (0.0f, 1.0f, value) : value;
    const juce::Rectangle<float> thumb (x + 6.0f, y + h - 8.0f - (h - 8.0f) * thumbValue, w - 12.0f, 8.0f);
    g.setColour (colours.stripLit.withAlpha ((juce::uint8)0xd9));
    g.fillRoundedRectangle (thumb, 3.0f);
    g.setColour (colours.stripHalo);
    g.fillRoundedRectangle (nonNegative (thumb.getX() - 2.0f, thumb.getY() - 3.0f, thumb.getWidth() + 4.0f, 14.0f),
                            4.0f);
}
