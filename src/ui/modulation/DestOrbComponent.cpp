/*
 * Draws one modulation destination as a round gem, starts drags that carry its id, and turns a
 * dropped source into a route. The mouse and drag callbacks keep dragStarted and isDragOver up to
 * date and ask for repaints; paint() then settles visualState and, with two slow sine pulses,
 * derives the Look from which the parts take their strengths. Inside an OrbCluster the parts go
 * through the cluster's shared image cache with the pulses rounded to steps, while a routed orb's
 * spokes are drawn live. Without a cluster, paintOrb() draws everything directly.
 */
#include "ui/modulation/DestOrbComponent.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/modulation/OrbCluster.h"

#include <cmath>

namespace
{
// The name rules in order: the first whose words the lower-case "code label" contains.
struct DestOrbGlyphRule
{
    // Must be lower case, because the text is lowered before the search. They match anywhere in
    // it, also inside longer words.
    std::initializer_list<const char*> words;
    OrluneIconography::GlyphArchetype glyph;
};

using Glyph = OrluneIconography::GlyphArchetype;

// Order decides when several rules match: "LFO Freq" contains both "freq" and "lfo" and gets the
// wave glyph, as that rule comes first.
const DestOrbGlyphRule kDestOrbGlyphRules[] = {
    {{"osc", "pitch", "freq"}, Glyph::wave},     {{"cut", "res", "filter"}, Glyph::curve},
    {{"attack", "decay"}, Glyph::time},          {{"release", "time"}, Glyph::time},
    {{"feedback", "fb", "repeat"}, Glyph::fbk}, {{"level", "gain", "amp"}, Glyph::level},
    {{"mix", "sustain"}, Glyph::level},          {{"macro"}, Glyph::macro},
    {{"lfo", "mod"}, Glyph::mod},
};

// One clock for all orbs, so their pulses and spokes run in step.
double destOrbSeconds()
{
    return juce::Time::getMillisecondCounterHiRes() * 0.001;
}
} // namespace

// The glyph is chosen from the parameters and not from the members code and label, so it does not
// depend on the order in which members are initialised.
DestOrbComponent::DestOrbComponent (MirewhelpAudioProcessor& owner, int destination, const juce::String& codeText,
                                    const juce::String& labelText, juce::Colour orbColour)
    : processor (owner)
    , destId (destination)
    , code (codeText)
    , label (labelText)
    , colour (orbColour)
    , glyph (chooseGlyph (codeText, labelText))
    , codeFont (OrluneFonts::bold (11.0f))
{
}

DestOrbComponent::~DestOrbComponent() = default;

OrluneIconography::GlyphArchetype DestOrbComponent::chooseGlyph (const juce::String& codeText,
                                                                 const juce::String& labelText)
{
    // The space keeps a word from matching across the end of the code and the start of the label.
    const auto key = (codeText + " " + labelText).toLowerCase();
    for (const auto& rule : kDestOrbGlyphRules)
        for (const auto* word : rule.words)
            if (key.contains (word))
                return rule.glyph;
    return Glyph::generic;
}

juce::Rectangle<float> DestOrbComponent::gemArea (int w, int h) noexcept
{
    // The 3 px margin leaves room for the shadow disc, which reaches 2.5 px past the gem. A 40 px
    // orb has a 34 px gem; a tiny one gets size 0, not a negative size.
    return {3.0f, 3.0f, (float)juce::jmax (0, w - 6), (float)juce::jmax (0, h - 6)};
}

juce::Rectangle<float> DestOrbComponent::glyphArea (juce::Rectangle<float> gem) noexcept
{
    // Taken from the width for both axes: a 34 px gem gives an inset of 7.48 and leaves 19.04 px
    // for the glyph.
    const float inset = 0.22f * gem.getWidth();
    return {gem.getX() + inset, gem.getY() + inset, juce::jmax (0.0f, gem.getWidth() - 2.0f * inset),
            juce::jmax (0.0f, gem.getHeight() - 2.0f * inset)};
}

juce::Rectangle<int> DestOrbComponent::codeArea (juce::Rectangle<float> gem) noexcept
{
    // A smaller inset than the glyph's, so text gets more room: 21.76 px of a 34 px gem before
    // rounding.
    const float inset = 0.18f * gem.getWidth();
    return juce::Rectangle<float> (gem.getX() + inset, gem.getY() + inset,
                                   juce::jmax (0.0f, gem.getWidth() - 2.0f * inset),
                                   juce::jmax (0.0f, gem.getHeight() - 2.0f * inset))
        .toNearestInt();
}

//==============================================================================
bool DestOrbComponent::isHighlighted() const
{
    // The second flag covers a source dragged over this orb, when the mouse still belongs to the
    // component where the drag began.
    return isMouseOverOrDragging() || isDragOver;
}

void DestOrbComponent::updateVisualState()
{
    // A drag under way holds its state through repaints until mouseUp() clears dragStarted.
    if (visualState == VisualState::Dragging && dragStarted)
        return;
    // Routes win over hover, so a routed orb under the mouse stays Routed and shows the hover only
    // through isHighlighted().
    if (routeCount > 0)
        visualState = VisualState::Routed;
    else
        visualState = isHighlighted() ? VisualState::Hover : VisualState::Idle;
}

DestOrbComponent::Pulse DestOrbComponent::pulseAt (double seconds) noexcept
{
    // The first value swings between -1 and 1 in about 8.4 s, the second between 0 and 1 in about
    // 4.5 s.
    return {(float)std::sin (0.75 * seconds), (float)(std::sin (1.4 * seconds) * 0.5 + 0.5)};
}

DestOrbComponent::Look DestOrbComponent::computeLook (Pulse pulse) const
{
    const bool highlighted = isHighlighted();
    const bool routed = routeCount >= 1;
    const float q = pulse.q, u = pulse.u;

    Look look;
    look.state = visualState;
    const float k = routed ? (visualState == VisualState::Routed ? 0.98f : 0.78f) : 0.24f;
    const float m = routed ? 0.16f : 0.05f;
    // A routed orb at rest moves around 0.98 by 0.08, so the upper limit cuts its peaks at 1. An
    // unrouted one stays between 0.215 and 0.265.
    look.bodyAlpha = juce::jlimit (0.14f, 1.0f, k + m * 0.5f * q);

    const bool strong = highlighted || visualState == VisualState::Dragging;
    if (visualState == VisualState::Idle)
        look.ringAlpha = 0.35f;
    else
        look.ringAlpha = routeCount > 0 ? 0.98f : (strong ? 0.82f : 0.55f);
    look.ringThickness = strong ? 2.1f : 1.3f;

    float t = 1.0f;
    if (visualState == VisualState::Idle)
        t = routeCount <= 0 ? 0.24f : 0.55f;
    else if (visualState == VisualState::Hover)
        t = 0.88f;
    // With routes the glyph breathes between 85 % and 100 % of t; without them it is steady.
    look.glyphIntensity = routeCount <= 0 ? t : (0.85f + 0.15f * u) * t;

    look.spokes = routed;
    if (routed)
    {
        const bool routedState = visualState == VisualState::Routed;
        look.spokeThickness = routedState ? 1.5f : 1.0f;
        look.spokeAlpha = routedState ? 0x52 : 0x33;
    }
    return look;
}

//==============================================================================
void DestOrbComponent::mouseEnter (const juce::MouseEvent&)
{
    // Only a repaint is needed, as paint() reads the hover again through updateVisualState().
    repaint();
}

void DestOrbComponent::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void DestOrbComponent::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
}

void DestOrbComponent::mouseDrag (const juce::MouseEvent& event)
{
    // A press has to move more than 3 px before it counts as a drag, and it starts at most one.
    if (dragStarted || event.getDistanceFromDragStart() <= 3)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);
    // dragStarted stays false here, so the next drag event looks for a container again.
    if (container == nullptr)
        return;
    // Reference counted: the var made from it below takes over ownership, so it is not deleted
    // here.
    auto* description = new juce::DynamicObject();
    description->setProperty ("kind", "destination");
    description->setProperty ("destId", destId);
    // The description is an object and not an int, so other orbs refuse it in
    // isInterestedInDragSource(). Given an empty image, JUCE uses a snapshot of this component,
    // taken before the state turns to Dragging.
    container->startDragging (juce::var (description), this, juce::ScaledImage(), false, nullptr, nullptr);
    // updateVisualState() holds the drag look only when both this flag and the state are set.
    dragStarted = true;
    visualState = VisualState::Dragging;
    repaint();
}

void DestOrbComponent::mouseUp (const juce::MouseEvent&)
{
    // Cleared first; otherwise updateVisualState() would return early and leave the orb in its
    // drag look.
    dragStarted = false;
    updateVisualState();
    repaint();
}

bool DestOrbComponent::isInterestedInDragSource (const SourceDetails& details)
{
    // Sources are described by a plain int, which itemDropped() passes on to the processor.
    return details.description.isInt();
}

void DestOrbComponent::itemDragEnter (const SourceDetails&)
{
    isDragOver = true;
    repaint();
}

void DestOrbComponent::itemDragExit (const SourceDetails&)
{
    isDragOver = false;
    repaint();
}

void DestOrbComponent::itemDropped (const SourceDetails& details)
{
    // JUCE may not call itemDragExit() after a drop, so the highlight has to be ended here.
    isDragOver = false;
    repaint();
    // The processor takes the lowest free slot and does nothing when none is free; its change
    // message brings the new row and, on the next tick, the route count.
    if (details.description.isInt())
        processor.addModulationRoute ((int)details.description, destId, -1, {}, {});
}

//==============================================================================
void DestOrbComponent::paint (juce::Graphics& g)
{
    const double seconds = destOrbSeconds();
    // Comes before any look or cache key is made, since both read visualState.
    updateVisualState();
    const auto pulse = pulseAt (seconds);
    auto* cluster = findParentComponentOfClass<OrbCluster>();
    if (cluster == nullptr)
    {
        paintOrb (g, pulse, seconds);
        return;
    }
    // Apart from a routed orb's turning spokes, an orb changes only with its slow pulses: drawn
    // at 16 steps of the first (which moves the gloss by 3 steps of its alpha byte) and 8 of the
    // second (the glyph's backdrop by 2), once for all orbs of its cluster that share size,
    // glyph and state. The gem follows only the first pulse and the glyph only the second, so
    // each is a layer of its own: an orb's images for every step fit the cluster's cache, and
    // a step of a pulse finds its image made rather than making one.
    const Pulse stepped{std::round (pulse.q * 8.0f) / 8.0f, std::round (pulse.u * 8.0f) / 8.0f};
    // The key must hold whatever a layer's look depends on, or orbs would show each other's
    // images. The first number tells the layers apart: 0 is a whole gem, 1 and 2 are the parts
    // below and above the spokes, 3 is glyph or label.
    const auto keyOf = [&] (std::uint32_t layer, float step)
    {
        OrluneUI::LayerKey key;
        key.add (layer).add ((float)getWidth()).add ((float)getHeight()).add (colour).add ((std::uint32_t)glyph);
        // The drawing asks only whether there are routes, so the count is cut to 1 and orbs with
        // one or five routes share images.
        key.add ((std::uint32_t)visualState).add (isHighlighted() ? 1u : 0u).add ((std::uint32_t)juce::jmin (routeCount, 1));
        key.add (step);
        // The label layer shows this orb's own text, so the text's hash keeps different codes
        // apart.
        if (layer == 3)
            key.add (showLabel ? (std::uint32_t)code.hashCode() : 0u);
        return key;
    };
    const auto bounds = getLocalBounds().toFloat();
    const auto r = gemArea (getWidth(), getHeight());
    // Uses the rounded pulses, so the image matches the step in its key. A pulse of 0.30 becomes
    // round(2.4) / 8 = 0.25.
    const auto look = computeLook (stepped);
    if (routeCount < 1)
        cluster->orbLayers.draw (g, keyOf (0, stepped.q), bounds,
                                 [&] (juce::Graphics& layer) { paintGem (layer, r, look, stepped, seconds); });
    else
    {
        // A routed orb: the layers under and over its spokes, and the spokes drawn live between.
        cluster->orbLayers.draw (g, keyOf (1, stepped.q), bounds, [&] (juce::Graphics& layer) { paintGemBase (layer, r, look); });
        // Depends on the running time and not on a pulse step, so no kept image would fit.
        paintSpokes (g, r, look, seconds);
        cluster->orbLayers.draw (g, keyOf (2, stepped.q), bounds,
                                 [&] (juce::Graphics& layer) { paintGemTop (layer, r, look, stepped); });
    }
    // The label ignores the pulses, so its step is fixed at 0 and one image serves all of them.
    cluster->orbLayers.draw (g, keyOf (3, showLabel ? 0.0f : stepped.u), bounds,
                             [&] (juce::Graphics& layer)
                             {
                                 if (showLabel)
                                     paintLabel (layer, r);
                                 else
                                     paintZOZIcon (layer, r, look, stepped);
                             });
}

void DestOrbComponent::paintOrb (juce::Graphics& g, Pulse pulse, double seconds) const
{
    const auto r = gemArea (getWidth(), getHeight());
    const auto look = computeLook (pulse);
    paintGem (g, r, look, pulse, seconds);
    if (showLabel)
        paintLabel (g, r);
    else
        paintZOZIcon (g, r, look, pulse);
}

void DestOrbComponent::paintGem (juce::Graphics& g, juce::Rectangle<float> r, const Look& look, Pulse pulse,
                                 double seconds) const
{
    // Base, spokes, top: the spokes must cover the body yet stay under rim and gloss. The cached
    // path in paint() keeps the same order.
    paintGemBase (g, r, look);
    if (look.spokes)
        paintSpokes (g, r, look, seconds);
    paintGemTop (g, r, look, pulse);
}

void DestOrbComponent::paintGemBase (juce::Graphics& g, juce::Rectangle<float> r, const Look& look) const
{
    const auto base = colour.interpolatedWith (juce::Colours::black, 0.35f);
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    // Shadow disc.
    const juce::Rectangle<float> o (x - 2.5f, y - 2.5f, juce::jmax (0.0f, w + 5.0f), juce::jmax (0.0f, h + 5.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0xeb));
    g.fillEllipse (o);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0xb2));
    g.drawEllipse (o.getX() + 0.7f, o.getY() + 0.7f, juce::jmax (0.0f, o.getWidth() - 1.4f),
                   juce::jmax (0.0f, o.getHeight() - 1.4f), 1.3f);

    // Body.
    const juce::Rectangle<float> i (x + 2.0f, y + 2.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 4.0f));
    const float alpha = look.bodyAlpha;
    const auto rim = juce::Colours::black.withAlpha ((juce::uint8)0xfa);
    // The radial gradient reaches to the box's corner, farther than the ellipse does. A 30 px body
    // ends at 15 px of 21.2, about 0.71 of the ramp, so the stop at 0.7 sets the tone of the
    // visible edge.
    juce::ColourGradient body (base.withAlpha (alpha), i.getCentre(), rim, i.getBottomRight(), true);
    body.addColour (0.12, base.brighter (0.35f).withAlpha (alpha));
    body.addColour (0.7, base.darker (0.55f).withAlpha (0.85f * alpha));
    body.addColour (0.97, rim);
    g.setGradientFill (body);
    g.fillEllipse (i);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0xcc));
    g.drawEllipse (i.getX() + 0.8f, i.getY() + 0.8f, juce::jmax (0.0f, i.getWidth() - 1.6f),
                   juce::jmax (0.0f, i.getHeight() - 1.6f), 1.1f);
}

void DestOrbComponent::paintSpokes (juce::Graphics& g, juce::Rectangle<float> r, const Look& look, double seconds) const
{
    // Spokes turning in the core while routes reach the orb.
    const juce::Rectangle<float> i (r.getX() + 2.0f, r.getY() + 2.0f, juce::jmax (0.0f, r.getWidth() - 4.0f),
                                    juce::jmax (0.0f, r.getHeight() - 4.0f));
    // Restores the clip on return, so the rim and gloss drawn next are not cut to the core.
    const juce::Graphics::ScopedSaveState saved (g);
    const auto coreBounds = juce::Rectangle<float> (i.getX() + 0.12f * i.getWidth(), i.getY() + 0.16f * i.getHeight(),
                                                    i.getWidth() * 0.76f, i.getHeight() * 0.68f)
                                .toNearestInt();
    g.reduceClipRegion (coreBounds);
    const auto core = coreBounds.toFloat();
    const bool routedState = look.state == VisualState::Routed;
    g.setColour (colour.brighter (1.0f).withAlpha (look.spokeAlpha));
    const auto centre = core.getCentre();
    const float radius = 0.45f * core.getWidth();
    // 1.3 radians a second, a full turn in about 4.8 s.
    const double t1 = 1.3 * seconds;
    for (int k = 0; k < 6; ++k)
    {
        const double theta = t1 + k * juce::MathConstants<double>::pi / 3.0;
        // Each spoke's ends slide in and out at their own phase. The outer end stays between 0.75
        // and 0.95 of the radius and the inner one between 0.15 and 0.35, so they do not cross.
        const auto outer = (float)((0.85 + 0.1 * std::sin (1.3 * t1 + k * 0.3666667)) * radius);
        const auto inner = (float)((0.25 + 0.1 * std::sin (1.7 * t1 + k * 0.5166667)) * radius);
        const auto direction = juce::Point<float> ((float)std::cos (theta), (float)std::sin (theta));
        g.drawLine ({centre + direction * inner, centre + direction * outer}, look.spokeThickness);
    }
    g.setColour (colour.brighter (1.3f).withAlpha ((juce::uint8)(routedState ? 0x4c : 0x2e)));
    g.fillEllipse (core.reduced (0.22f * core.getWidth(), 0.28f * core.getHeight()));
}

void DestOrbComponent::paintGemTop (juce::Graphics& g, juce::Rectangle<float> r, const Look& look, Pulse pulse) const
{
    const float q = pulse.q;
    // Read here and not from the Look, which is why the cache key carries the highlight as well.
    const bool highlighted = isHighlighted();
    const float x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    // Rim.
    const juce::Rectangle<float> e (x + 0.8f, y + 0.8f, juce::jmax (0.0f, w - 1.6f), juce::jmax (0.0f, h - 1.6f));
    g.setColour (colour.withAlpha (look.ringAlpha));
    g.drawEllipse (e, look.ringThickness);
    g.setColour (colour.brighter (0.7f).withAlpha (0.35f * look.ringAlpha));
    g.drawEllipse (e.reduced (2.2f), 1.0f);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x73));
    g.drawEllipse (e.reduced (3.4f), 0.8f);

    // Gloss.
    const float gloss = juce::jlimit (0.05f, 0.38f, 0.18f + 0.1f * q + (highlighted ? 0.07f : 0.0f));
    g.setColour (juce::Colours::white.withAlpha (gloss));
    g.fillEllipse (x + 0.12f * w, y + 0.1f * h, 0.76f * w, 0.4f * h);
}

void DestOrbComponent::paintZOZIcon (juce::Graphics& g, juce::Rectangle<float> r, const Look& look, Pulse pulse) const
{
    const auto a = glyphArea (r);
    const float u = pulse.u;
    const bool routed = routeCount > 0;
    float t = 1.0f;
    if (visualState == VisualState::Idle)
        t = routed ? 0.55f : 0.24f;
    else if (visualState == VisualState::Hover)
        t = 0.88f;
    // A routed glyph is nearly white with a tint of the orb's colour and follows the breathing
    // intensity. An unrouted one is white and capped at 0.8, so a hover's 0.88 is drawn as 0.8.
    const auto glyphColour = routed
                                 ? colour.interpolatedWith (juce::Colours::white, 0.85f)
                                       .withAlpha (juce::jlimit (0.1f, 1.0f, look.glyphIntensity))
                                 : juce::Colours::white.withAlpha (juce::jlimit (0.1f, 0.8f, t));

    g.setColour (colour.withAlpha (routed ? 0.26f + 0.1f * u : 0.14f + 0.06f * u));
    g.fillEllipse (a);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x38));
    g.drawEllipse (a.reduced (1.4f), 0.9f);
    OrluneIconography::drawGlyph (g, a, glyph, glyphColour, look.glyphIntensity, 0.0f);
}

void DestOrbComponent::paintLabel (juce::Graphics& g, juce::Rectangle<float> r) const
{
    // Stays at 0.95 for Routed and Dragging; the branches below dim the other two states.
    float alpha = 0.95f;
    if (visualState == VisualState::Hover)
        alpha = 0.85f;
    else if (visualState == VisualState::Idle)
        alpha = routeCount > 0 ? 0.75f : 0.55f;
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (codeFont);
    g.drawFittedText (code, codeArea (r), juce::Justification::centred, 1);
}
