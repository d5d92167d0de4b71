#include "ui/modulation/OrbCluster.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/ModulationFooter.h"

#include <cmath>

OrbCluster::OrbCluster (MirewhelpAudioProcessor& owner, const juce::String& titleText, juce::Colour clusterColour,
                        GlyphType glyph)
    : processor (owner)
    , title (titleText)
    , colour (clusterColour)
    , glyphType (glyph)
    , titleFont (OrluneFonts::bold (11.0f))
{
    // Below the orbs, which are added later.
    addChildComponent (bodyPane);
    addChildComponent (bottomPane);
    startTimer (timerIntervalMs);
}

void OrbCluster::placePanes()
{
    const int w = getWidth(), h = getHeight();
    const bool fits = w > 2 * corner && h > titleBand + corner;
    const bool opaque = fits && cardColours().fill.isOpaque();
    const juce::Rectangle<int> body (0, titleBand, w, h - titleBand - corner), bottom (corner, h - corner, w - 2 * corner, corner);
    if (fits && bodyPane.getBounds() != body)
        bodyPane.setBounds (body);
    if (fits && bottomPane.getBounds() != bottom)
        bottomPane.setBounds (bottom);
    bodyPane.setVisible (opaque);
    bottomPane.setVisible (opaque);
}

OrbCluster::~OrbCluster()
{
    stopTimer();
    orbs.clear();
}

void OrbCluster::addOrb (int destId, const juce::String& code, const juce::String& label)
{
    auto* orb = orbs.add (new DestOrbComponent (processor, destId, code, label, colour));
    addAndMakeVisible (orb);
    resized();
}

OrbCluster::HoverInfo OrbCluster::getActiveHoverInfo() const
{
    for (auto* orb : orbs)
        if (orb->isVisible() && orb->isMouseOverOrDragging())
            return {true, orb->label, orb->getBounds()};
    return {};
}

//==============================================================================
int OrbCluster::columnCount() const noexcept
{
    const float cell = 46.0f * zoom;
    const int k = (int)(((float)getWidth() - 12.0f) / cell);
    return k < 2 ? 1 : k;
}

void OrbCluster::clampScroll()
{
    if (scrollOffset < 0.0f || scrollOffset > maxScroll)
    {
        scrollOffset = juce::jlimit (0.0f, maxScroll, scrollOffset);
        scrollVelocity = 0.0f;
    }
}

void OrbCluster::resized()
{
    const float cell = 46.0f * zoom;
    const int k = columnCount();
    const int rows = (orbs.size() + k - 1) / k;
    maxScroll = juce::jmax (0.0f, (float)rows * cell + 6.0f - ((float)getHeight() - 24.0f));
    clampScroll();
    updateLayout();
    placePanes();
    shownWatermarkBounds = {}; // the glyph's place on the old size is not known
}

void OrbCluster::updateLayout()
{
    if (orbs.isEmpty())
        return;
    const float size = 40.0f * zoom, cell = 46.0f * zoom;
    const int k = columnCount();
    const float inset = ((float)getWidth() - ((float)k * cell - 6.0f * zoom)) / 2.0f;
    for (int i = 0; i < orbs.size(); ++i)
    {
        auto& orb = *orbs[i];
        const float y = (float)(i / k) * cell + 30.0f - scrollOffset;
        orb.setBounds ((int)((float)(i % k) * cell + inset), (int)y, (int)size, (int)size);
        const float alpha = y >= 44.0f ? 1.0f : juce::jlimit (0.6f, 1.0f, (y - 24.0f) / 20.0f * 0.4f + 0.6f);
        orb.setAlpha (alpha); // changes and repaints only when the 8-bit alpha does
        orb.setVisible (y >= 24.0f - 20.0f * zoom && y < (float)getHeight());
    }
}

//==============================================================================
void OrbCluster::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        if (auto* footer = findParentComponentOfClass<ModulationFooter>())
        {
            footer->showLabelMenu (*this);
            return;
        }
    isDragging = true;
    lastDragPosition = event.position;
    scrollVelocity = 0.0f;
}

void OrbCluster::mouseDrag (const juce::MouseEvent& event)
{
    if (!isDragging)
        return;
    const float dy = event.position.y - lastDragPosition.y;
    scrollOffset -= dy;
    scrollVelocity = dy;
    clampScroll();
    updateLayout();
    lastDragPosition = event.position;
    repaint();
}

void OrbCluster::mouseUp (const juce::MouseEvent&)
{
    isDragging = false; // the fling goes on in the timer
}

void OrbCluster::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.mods.isCtrlDown())
    {
        const float zoomed = juce::jlimit (0.8f, 1.6f, zoom + 0.2f * wheel.deltaY);
        if (zoomed != zoom)
        {
            zoom = zoomed;
            resized();
        }
    }
    else
    {
        scrollOffset += -150.0f * wheel.deltaY;
        scrollVelocity = 0.0f;
        clampScroll();
        updateLayout();
    }
    repaint();
}

void OrbCluster::timerCallback()
{
    // The animation and the fling only matter while the page shows.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    placePanes(); // the theme may have changed the card's fill
    animationPhase = std::fmod (animationPhase + 0.012f, juce::MathConstants<float>::twoPi);
    if (!isDragging && std::abs (scrollVelocity) > 0.1f)
    {
        scrollOffset -= scrollVelocity;
        scrollVelocity *= 0.92f;
        clampScroll();
        updateLayout();
        repaint(); // the scroll thumb moves
    }
    else if (const auto step = watermarkStep(); step != shownWatermarkStep)
    {
        // The turning watermark is all that moves by itself: where the glyph was and is.
        const auto glyph = watermarkGlyphBounds();
        repaint (shownWatermarkBounds.isEmpty() ? watermarkArea() : shownWatermarkBounds.getUnion (glyph));
        shownWatermarkStep = step;
        shownWatermarkBounds = glyph;
    }
    if (!isMouseOverOrDragging (true)) // one question for the card and all its orbs
        return;
    for (auto* orb : orbs)
        if (orb->isVisible() && orb->isMouseOverOrDragging())
        {
            // The footer's tooltip follows the hovered orb.
            if (auto* parent = getParentComponent())
                parent->repaint();
            return;
        }
}

//==============================================================================
OrbCluster::CardColours OrbCluster::cardColours() const
{
    const auto& shell = OrluneUI::nearestThemeMaterials (*this).shell;
    if (shell.tone == 1)
        return {shell.voidColour, shell.highlightStrong, shell.textSecondary.withMultipliedAlpha (0.95f), shell.highlight};
    const auto background = getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    return {background.darker (0.7f), background.brighter (0.35f).withAlpha ((juce::uint8)0xd9),
            getLookAndFeel().findColour (juce::Label::textColourId).withAlpha ((juce::uint8)0xe6),
            juce::Colours::white.withAlpha ((juce::uint8)0x1a)};
}

void OrbCluster::paint (juce::Graphics& g)
{
    const auto [fill, border, titleColour, thumb] = cardColours();

    const float w = (float)getWidth(), h = (float)getHeight();
    const int iw = getWidth(), ih = getHeight();
    // The turning watermark repaints a part of the body many times a second: what its area
    // does not reach is not drawn, and the parts it does reach are drawn the cheap way where
    // that gives the same pixels (the fill's straight rows and columns are whole rectangles).
    const auto clip = g.getClipBounds();
    const auto within = [&clip] (juce::Rectangle<int> r) { return r.contains (clip); };
    g.setColour (fill);
    // (The rounded fill leaves the last column a step short of opaque, so that column keeps it.)
    if (within ({0, corner, iw - 1, ih - 2 * corner}) || within ({corner, 0, iw - 2 * corner, ih}))
        g.fillRect (clip);
    else if (within ({0, corner, iw, ih - 2 * corner}))
    {
        // Rows between the corners across the whole card (the wave's watermark): the last
        // column alone from the rounded fill.
        g.fillRect (clip.withRight (iw - 1));
        const juce::Graphics::ScopedSaveState lastColumn (g);
        if (g.reduceClipRegion (clip.withLeft (iw - 1)))
            g.fillRoundedRectangle (0.0f, 0.0f, w, h, (float)corner);
    }
    else
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, (float)corner);
    // The 1 px border touches only the outer rows and columns and the corner squares.
    if (!within ({1, corner + 1, iw - 2, ih - 2 * corner - 2}) && !within ({corner + 1, 1, iw - 2 * corner - 2, ih - 2}))
    {
        g.setColour (border);
        g.fillPath (borderStroke (g));
    }

    if (clip.getY() < titleBand)
    {
        g.setFont (titleFont);
        g.setColour (titleColour);
        g.drawFittedText (title, juce::Rectangle<int> (10, 4, juce::jmax (0, getWidth() - 20), 16),
                          juce::Justification::centredLeft, 1);
        g.setColour (colour);
        g.fillEllipse (titleFont.getStringWidthFloat (title) + 18.0f, 10.0f, 4.0f, 4.0f);
    }

    if (clip.intersects (watermarkArea()))
        paintWatermark (g, w, h);

    if (maxScroll > 0.0f)
    {
        const float thumbHeight = juce::jmax (20.0f, h / (maxScroll + h) * h);
        const float y = (h - 24.0f - 8.0f - thumbHeight) * (scrollOffset / maxScroll) + 28.0f;
        const juce::Rectangle<float> bar (w - 5.0f, y, 3.0f, thumbHeight);
        if (clip.intersects (bar.getSmallestIntegerContainer()))
        {
            g.setColour (thumb);
            g.fillRoundedRectangle (bar, 1.5f);
        }
    }
}

const juce::Path& OrbCluster::borderStroke (juce::Graphics& g)
{
    // What drawRoundedRectangle would stroke, made once per size and pixel scale.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (borderStrokeSize != getLocalBounds().getBottomRight() || borderStrokeScale != scale)
    {
        juce::Path outline;
        outline.addRoundedRectangle (getLocalBounds().toFloat(), (float)corner);
        borderStrokePath.clear();
        juce::PathStrokeType (1.0f).createStrokedPath (borderStrokePath, outline, {}, scale);
        borderStrokeSize = getLocalBounds().getBottomRight();
        borderStrokeScale = scale;
    }
    return borderStrokePath;
}

juce::Rectangle<int> OrbCluster::watermarkArea() const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float body = juce::jmax (0.0f, h - 24.0f);
    if (w <= 0.0f || body <= 0.0f)
        return {};
    const float cx = w / 2.0f, cy = 24.0f + body / 2.0f;
    const float radius = 0.4f * juce::jmin (body, w);
    // The widest reach of each glyph (ripples grow to 1.5 radii), with room for the stroke.
    const float reachX = glyphType == GlyphType::Wave ? w : (glyphType == GlyphType::Ripples ? 1.5f : 1.0f) * radius;
    const float reachY = glyphType == GlyphType::Wave ? 0.6f * radius : (glyphType == GlyphType::Ripples ? 1.5f : 1.0f) * radius;
    return juce::Rectangle<float>::leftTopRightBottom (cx - reachX - 2.0f, cy - reachY - 2.0f, cx + reachX + 2.0f,
                                                       cy + reachY + 2.0f)
        .getSmallestIntegerContainer()
        .getIntersection ({0, 24, getWidth(), (int)std::ceil (24.0f + body) - 24});
}

juce::Rectangle<int> OrbCluster::watermarkGlyphBounds() const
{
    const float w = (float)getWidth(), body = juce::jmax (0.0f, (float)getHeight() - 24.0f);
    if (w <= 0.0f || body <= 0.0f)
        return {};
    const float cx = w / 2.0f, cy = 24.0f + body / 2.0f;
    const float radius = 0.4f * juce::jmin (body, w);
    const float phase = animationPhase;
    // Half the stroke, its anti-aliasing and the triangle's mitred corners (1.5 px past the
    // corner), with a pixel to spare for paints later within the step.
    constexpr float room = 4.0f;
    const auto around = [&] (float r)
    {
        return juce::Rectangle<float> (cx - r - room, cy - r - room, 2.0f * (r + room), 2.0f * (r + room));
    };
    juce::Rectangle<float> glyph;
    switch (glyphType)
    {
        case GlyphType::Wave: return watermarkArea(); // the crests move across the whole band
        case GlyphType::Ring: glyph = around (radius * (0.8f + 0.2f * std::sin (phase))); break;
        case GlyphType::Ripples:
        {
            float largest = 0.0f;
            for (const float offset : {0.0f, 0.33f, 0.66f})
                largest = juce::jmax (largest, std::fmod (0.2f * phase + offset, 1.0f) * radius);
            glyph = around (1.5f * largest);
            break;
        }
        case GlyphType::Triangle:
        default:
        {
            const auto turn = juce::AffineTransform::rotation (0.5f * phase, cx, cy);
            juce::Point<float> corners[] = {{cx, cy - radius}, {cx - 0.866f * radius, cy + 0.5f * radius},
                                            {cx + 0.866f * radius, cy + 0.5f * radius}};
            for (auto& point : corners)
                point.applyTransform (turn);
            glyph = juce::Rectangle<float>::findAreaContainingPoints (corners, 3).expanded (room);
            break;
        }
    }
    return glyph.getSmallestIntegerContainer().getIntersection (watermarkArea());
}

std::int64_t OrbCluster::watermarkStep() const
{
    const float w = (float)getWidth(), body = juce::jmax (0.0f, (float)getHeight() - 24.0f);
    const float radius = 0.4f * juce::jmin (body, w);
    const float phase = animationPhase;
    const auto steps = [] (float pixels) { return (std::int64_t)std::floor (pixels); };
    switch (glyphType)
    {
        case GlyphType::Wave: return steps (0.6f * radius * phase); // the crests travel along the wave
        case GlyphType::Ring: return steps (radius * (0.8f + 0.2f * std::sin (phase)));
        case GlyphType::Ripples:
            // The three rings grow together, 1.5 rho each, from different sub-pixel places:
            // stepping on each one's pixels would repaint three times as often while every
            // ring still moves on by a pixel per repaint. (Their alpha falls by less than a
            // step per pixel.)
            return steps (1.5f * 0.2f * phase * radius);
        case GlyphType::Triangle:
        default: return steps (0.5f * phase * radius); // the corners' path as it turns
    }
}

void OrbCluster::paintWatermark (juce::Graphics& g, float w, float h) const
{
    const float body = juce::jmax (0.0f, h - 24.0f);
    if (w <= 0.0f || body <= 0.0f)
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 24, (int)w, (int)std::ceil (24.0f + body) - 24);
    g.setColour (colour.withAlpha ((juce::uint8)0x1a));
    const float cx = w / 2.0f, cy = 24.0f + body / 2.0f;
    const float radius = 0.4f * juce::jmin (body, w);
    const float phase = animationPhase;
    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    switch (glyphType)
    {
        case GlyphType::Wave:
        {
            juce::Path wave;
            wave.startNewSubPath (0.0f, cy);
            for (float x = 0.0f; x <= w; x += 5.0f)
                wave.lineTo (x, cy + std::sin (x / w * 4.0f * juce::MathConstants<float>::pi + phase) * radius * 0.6f);
            g.strokePath (wave, stroke);
            break;
        }
        case GlyphType::Ring:
        {
            const float r = radius * (0.8f + 0.2f * std::sin (phase));
            g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, 1.5f);
            break;
        }
        case GlyphType::Ripples:
            for (const float offset : {0.0f, 0.33f, 0.66f})
            {
                const float rho = std::fmod (0.2f * phase + offset, 1.0f) * radius;
                g.setColour (colour.withAlpha ((1.0f - rho / radius) * 0.1f));
                g.drawEllipse (cx - 1.5f * rho, cy - 1.5f * rho, 3.0f * rho, 3.0f * rho, 1.5f);
            }
            break;
        case GlyphType::Triangle:
        default:
        {
            juce::Path triangle;
            triangle.addTriangle (cx, cy - radius, cx - 0.866f * radius, cy + 0.5f * radius, cx + 0.866f * radius,
                                  cy + 0.5f * radius);
            triangle.applyTransform (juce::AffineTransform::rotation (0.5f * phase, cx, cy));
            g.strokePath (triangle, stroke);
            break;
        }
    }
}
