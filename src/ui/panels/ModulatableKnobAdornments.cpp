// The modulatable knob's route rings: their layout, the depth handles' hit test and where a
// route takes the knob's parameter, and the knob's paint.

#include "ui/panels/ModulatableKnob.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/drawing/DiamondPath.h"
#include "ui/foundation/lookandfeel/LookAndFeelGeometry.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/panels/GrainUiTargets.h"
#include "ui/panels/ModulationVisualState.h"
#include "ui/panels/OrluneModAmount.h"

#include <array>
#include <cmath>

namespace
{
constexpr float kHandleHitRadius = 10.0f;
constexpr juce::uint8 kTrackAlpha = 0x2e;
// In proportions of the rotary travel: a band spanning 0.2% of it or less is marked not visible,
// so a route at zero depth shows none.
constexpr float kBandVisibleExtent = 0.002f;

// The table has nine rows and both halves of the selector range share them: selector 3 and
// selector 12 each read row 2. A selector outside 1..18 gives a span of 0, so its travel moves
// nothing.
float grainSpan (int selector) noexcept
{
    if (selector < 1 || selector > 18)
        return 0.0f;
    return ORLUNE::UI::kGrainUiTargets[(size_t)((selector - 1) % 9)].span;
}

// One field of a dynamic-EQ band: its range and its normalised scale.
struct EqField
{
    float lo, hi;
    float (*normalise) (float);
    float (*denormalise) (float);
};

// The 30 selectors run through the same five fields in turn, so selector 7 takes row 1, the 0.1 to
// 18 field. The caller must have checked for 1..30, since 0 or less would index outside the table.
const EqField& eqField (int selector)
{
    // The first two rows are logarithmic: half way along 20..20000 is 20 * sqrt (1000), about 632,
    // not 10010. Their jmax keeps zero and negative values away from the logarithm. The ends in lo
    // and hi must agree with the constants inside the functions of the same row.
    static const std::array<EqField, 5> fields{{
        {20.0f, 20000.0f, [] (float x) { return std::log (juce::jmax (x, 20.0f) / 20.0f) / std::log (1000.0f); },
         [] (float m) { return 20.0f * std::pow (1000.0f, m); }},
        {0.1f, 18.0f, [] (float x) { return std::log (juce::jmax (x, 0.1f) / 0.1f) / std::log (180.0f); },
         [] (float m) { return 0.1f * std::pow (180.0f, m); }},
        {-24.0f, 24.0f, [] (float x) { return (x + 24.0f) / 48.0f; }, [] (float m) { return 48.0f * m - 24.0f; }},
        {-60.0f, 0.0f, [] (float x) { return (x + 60.0f) / 60.0f; }, [] (float m) { return 60.0f * m - 60.0f; }},
        {-1.0f, 1.0f, [] (float x) { return (x + 1.0f) / 2.0f; }, [] (float m) { return 2.0f * m - 1.0f; }},
    }};
    return fields[(size_t)((selector - 1) % 5)];
}

// Takes a zero-based LFO index 0..7 and does not check it. The strings are built once and returned
// by reference, as paint asks for them for every LFO route.
const juce::String& bipolarParameterId (int lfo)
{
    static const std::array<juce::String, 8> ids{"LFO1_BIPOLAR", "LFO2_BIPOLAR", "LFO3_BIPOLAR", "LFO4_BIPOLAR",
                                                 "LFO5_BIPOLAR", "LFO6_BIPOLAR", "LFO7_BIPOLAR", "LFO8_BIPOLAR"};
    return ids[(size_t)lfo];
}
} // namespace

//==============================================================================
ModulationAdornmentGeometry ModulatableKnob::getModulationAdornmentGeometry() const
{
    return ModulationAdornmentGeometry::forKnob ((float)getWidth(), (float)getHeight(),
                                                 getTextBoxPosition() == TextBoxBelow, (float)getTextBoxHeight());
}

bool ModulatableKnob::isPlainRoute (const ModulationInfo& route) noexcept
{
    return route.grainDestination == 0 && !(route.eqSelector >= 1 && route.eqSelector <= 30);
}

float ModulatableKnob::rawRouteDepth (const ModulationInfo& route) const
{
    // The raw value is in the parameter's own units, not normalised, and is read atomically
    // because the audio thread may read the same parameter.
    const auto* depth = processor().getValueTreeState().getRawParameterValue (route.depthParamId);
    return depth != nullptr ? depth->load() : 0.0f;
}

float ModulatableKnob::proportionOfValue (double value)
{
    const auto p = valueToProportionOfLength (value);
    // jlimit passes a NaN through unchanged, so the finite test has to come first.
    return std::isfinite (p) ? juce::jlimit (0.0f, 1.0f, (float)p) : 0.0f;
}

float ModulatableKnob::getEndpointProportionForModulation (const ModulationInfo& route, float depth)
{
    return endpointProportion (route, OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId),
                               depth);
}

float ModulatableKnob::endpointProportion (const ModulationInfo& route, const OrluneModAmount::Contract& contract,
                                           float depth)
{
    const float base = proportionOfValue (getValue());
    if (isPlainRoute (route) && contract.domain == OrluneModAmount::Domain::None)
        return base;
    const float d = OrluneModAmount::snapDepth (depth);
    // The depth is a share of the room left on its side of the value. From a base of 0.6 a depth
    // of 0.5 ends at 0.8 and a depth of -0.5 at 0.3, so a handle reaches the end of the travel
    // only at full depth. This places the handle; where the source really takes the value is
    // routeTargetValue's answer.
    return juce::jlimit (0.0f, 1.0f, d >= 0.0f ? base + d * (1.0f - base) : base + d * base);
}

float ModulatableKnob::applyOrluneEQTargetTravel (int eqSelector, float baseValue, float travel)
{
    // This test also guards the table index in eqField.
    if (eqSelector < 1 || eqSelector > 30)
        return baseValue;

    const auto& field = eqField (eqSelector);
    // Without travel the base skips the trip through the scale and back, so it picks up no
    // rounding from log and pow. It is still limited to the field, and a base that is not finite
    // gives the field's low end.
    if (travel == 0.0f || !std::isfinite (travel))
        return std::isfinite (baseValue) ? juce::jlimit (field.lo, field.hi, baseValue) : field.lo;

    const float n = std::isfinite (baseValue)
                        ? juce::jlimit (0.0f, 1.0f, field.normalise (juce::jmin (baseValue, field.hi)))
                        : 0.0f;
    const float t = juce::jmin (travel, 1.0f);
    // Upward travel takes a share of the room above, downward a share of the room below. On the
    // -24..24 field a base of 0 sits at 0.5: travel 0.5 gives 0.75, which is 12, and travel -0.5
    // gives 0.25, which is -12. Travel beyond 1 or -1 stops at the end of the field.
    const float m = t >= 0.0f ? n + t * (1.0f - n) : (t >= -1.0f ? n + t * n : 0.0f);
    return field.denormalise (juce::jlimit (0.0f, 1.0f, m));
}

float ModulatableKnob::routeTargetValue (const ModulationInfo& route, const OrluneModAmount::Contract& contract,
                                         float base, float travel)
{
    // The EQ field is tested first, then the grain target, and the contract serves what remains.
    // The callers sort out plain routes whose contract has no domain before they come here.
    if (route.eqSelector >= 1 && route.eqSelector <= 30)
        return applyOrluneEQTargetTravel (route.eqSelector, base, travel);
    if (route.grainDestination >= 1)
        return juce::jlimit ((float)getMinimum(), (float)juce::jmax (getMinimum(), getMaximum()),
                             base + travel * grainSpan (route.grainDestination));
    return contract.depthToTargetValue (base, travel, *this);
}

juce::Range<float> ModulatableKnob::getSourceSwing (int sourceId) const
{
    // The LFO ids come in two blocks: sources 1..4 are indices 0..3 and sources 9..12 are indices
    // 4..7, so source 9 reads LFO5_BIPOLAR.
    int lfo = -1;
    if (sourceId >= 1 && sourceId <= 4)
        lfo = sourceId - 1;
    else if (sourceId >= 9 && sourceId <= 12)
        lfo = sourceId - 5;
    if (lfo >= 0)
        if (const auto* bipolar = processor().getValueTreeState().getRawParameterValue (bipolarParameterId (lfo));
            bipolar != nullptr && bipolar->load() >= 0.5f)
            return {-1.0f, 1.0f};
    return {0.0f, 1.0f};
}

juce::Colour ModulatableKnob::getSourceColour (int sourceId)
{
    if (const auto* source = OrluneModRouting::findSource (sourceId))
        return juce::Colour (source->colour);
    return juce::Colours::magenta;
}

// A source outside these ids has its arc flagged previewOnly, and its readouts are marked as a
// preview.
bool ModulatableKnob::sourceHasLiveValue (int sourceId)
{
    return (sourceId >= 1 && sourceId <= 12) || (sourceId >= 16 && sourceId <= 23) || sourceId == 25;
}

//==============================================================================
int ModulatableKnob::getModulationHandleAt (juce::Point<float> position)
{
    const auto geometry = getModulationAdornmentGeometry();
    if (activeModulations.empty() || !geometry.isUsable())
        return -1;

    const auto rotary = getRotaryParameters();
    for (int k = 0; k < (int)activeModulations.size(); ++k)
    {
        if (!geometry.isRingDrawn (k))
            return -1; // this ring and every further one are too small to draw
        const auto& route = activeModulations[(size_t)k];
        const auto contract = OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId);
        // Skipped rather than ending the search: the route keeps its ring, so the index k of later
        // routes still names the right one.
        if (isPlainRoute (route) && contract.domain == OrluneModAmount::Domain::None)
            continue;
        // The same proportion buildArcList hands on as the arc's end, so the place that can be
        // grabbed follows the one that is drawn.
        const float p = endpointProportion (route, contract, rawRouteDepth (route));
        const auto handle = geometry.getPointOnRing (
            rotary.startAngleRadians + p * (rotary.endAngleRadians - rotary.startAngleRadians), k);
        if (handle.getDistanceFrom (position) <= kHandleHitRadius)
            return k;
    }
    return -1;
}

//==============================================================================
void ModulatableKnob::buildArcList()
{
    // Both lists get one entry per route in the order of activeModulations, because the index is
    // also the ring number. A route that cannot be drawn still needs its entry.
    arcList.clear();
    arcColours.clear();

    const auto value = (float)getValue();
    const float base = proportionOfValue (value);
    const bool enabled = isEnabled();
    for (size_t i = 0; i < activeModulations.size(); ++i)
    {
        const auto& route = activeModulations[i];
        const float rawDepth = rawRouteDepth (route);
        ModulationArcInfo arc;
        arc.depth = OrluneModAmount::snapDepth (rawDepth);
        arc.liveValue = getLiveModValue (route.sourceId);
        arc.colour = getSourceColour (route.sourceId);
        arc.previewOnly = !sourceHasLiveValue (route.sourceId);
        arc.hovered = (int)i == hoveredHandle;
        arc.active = (int)i == grabbedHandle;
        arc.enabled = enabled;
        arc.proportionsResolved = true;
        // Everything starts collapsed at the knob's value; a route without contract stays that
        // way.
        arc.baseProportion = arc.endpointProportion = arc.liveProportion = base;

        const auto contract = OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId);
        if (isPlainRoute (route) && contract.domain == OrluneModAmount::Domain::None)
        {
            arc.enabled = false; // nothing to draw but the handle at the value
        }
        else
        {
            // Goes through the value in the knob's units and back to a proportion, so a skewed
            // slider shows the band where the value really lands rather than at a linear guess.
            const auto proportionReached = [&] (float travel)
            { return proportionOfValue (routeTargetValue (route, contract, value, travel)); };
            arc.endpointProportion = endpointProportion (route, contract, rawDepth);
            arc.liveProportion = proportionReached (arc.liveValue * arc.depth);

            const auto swing = getSourceSwing (route.sourceId);
            // Not simply the base: an EQ field limits the value to its own range even without
            // travel, and the two bands below must meet where the route really rests.
            const float zero = proportionReached (0.0f);
            const float pLo = proportionReached (arc.depth * swing.getStart());
            const float pHi = proportionReached (arc.depth * swing.getEnd());
            // A negative depth turns the swing round: depth -0.5 on a 0..1 source travels from 0
            // down to -0.5. Sorting the ends keeps start below end.
            arc.rangeStart = juce::jmin (pLo, pHi);
            arc.rangeEnd = juce::jmax (pLo, pHi);
            arc.rangeVisible = std::abs (arc.rangeEnd - arc.rangeStart) > kBandVisibleExtent;
            // Only a source that swings both ways gets its band split at the resting point. The
            // positive band is the part above that point on the dial, whatever the sign of the
            // depth.
            if (swing.getStart() < 0.0f)
            {
                const auto setBand = [] (ModulationArcInfo::Band& band, float a, float b)
                {
                    band.start = juce::jmin (a, b);
                    band.end = juce::jmax (a, b);
                    band.visible = band.end - band.start > kBandVisibleExtent;
                };
                setBand (arc.positiveBand, zero, arc.rangeEnd);
                setBand (arc.negativeBand, arc.rangeStart, zero);
            }
        }
        arcList.push_back (arc);
        arcColours.push_back (arc.colour);
    }
}

void ModulatableKnob::paint (juce::Graphics& g)
{
    // The slider goes first so that the rings and marks lie on top of it. Under a look-and-feel of
    // another type the knob stays a plain slider.
    juce::Slider::paint (g);
    auto* look = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel());
    if (look == nullptr)
        return;

    const auto geometry = getModulationAdornmentGeometry();
    if (!activeModulations.empty())
    {
        buildArcList();
        // All the tracks are laid down before any arc, so no track covers another route's arc. The
        // loop ends at the first ring too small to draw.
        for (int k = 0; k < (int)arcColours.size() && geometry.isRingDrawn (k); ++k)
        {
            // kTrackAlpha must stay a uint8: that selects the 0..255 overload of withAlpha, while
            // a float would be read as 0..1.
            g.setColour (arcColours[(size_t)k].withAlpha (kTrackAlpha));
            g.drawEllipse (geometry.getRing (k), geometry.trackThickness);
        }
        look->drawModulationArc (g, geometry, *this, arcList);
    }
    if (dragHoverActive)
        look->drawModulationDragTarget (g, geometry, *this, ModulationVisualState{true, isEnabled()});
    paintKeysealMarks (g, geometry);
}

// Under the knob face while WRITE is on with a note selected: a faint tick at the global
// value, an amber tick at the note's value (or the running gesture's), and a diamond when the
// note has a lock on the parameter.
void ModulatableKnob::paintKeysealMarks (juce::Graphics& g, const ModulationAdornmentGeometry& geometry)
{
    auto* service = findKeysealService();
    KeysealInteractionService::TargetVisualState state;
    // The order matters: the null test guards the rest, and state is filled only by the last call,
    // so nothing below may read it unless every condition passed.
    if (service == nullptr || service->writeState == KeysealInteractionService::Off || service->selectedNote < 0 ||
        parameterId.isEmpty() || !service->getTargetVisualState (parameterId, state))
        return;

    const auto knob = OrluneUI::computeKnobGeometry ((float)getWidth(), (float)getHeight(),
                                                     getTextBoxPosition() == TextBoxBelow, (float)getTextBoxHeight(),
                                                     true);
    // Without a visible face the marks gather round the ring centre: the empty rectangle gives a
    // width of -8, which the jmax below raises to 1.
    const auto face = knob.visible ? knob.knob : juce::Rectangle<float>().withCentre (geometry.centre);
    const float left = face.getX() + 4.0f;
    const float width = juce::jmax (face.getWidth() - 8.0f, 1.0f);
    const float line = face.getBottom() + 2.0f;
    // Rounded to a whole pixel so that the one-pixel ticks stay sharp. For a face 48 wide at x 10,
    // the ticks run from 14 to 54 and the middle of the range falls on 34.
    const auto tickX = [&] (float v) { return (float)juce::roundToInt (left + width * proportionOfValue (v)); };

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x57));
    g.fillRect (tickX (state.globalValue), line - 2.0f, 1.0f, 4.0f);

    // While a gesture runs its own value is drawn, so the tick follows the drag instead of the
    // state the service reports.
    const float noteValue = keySealGestureActive ? keySealGestureValue : state.effectiveValue;
    g.setColour (juce::Colour (state.eligible ? 0xe0f2ac40 : 0x6bf2ac40));
    g.fillRect (tickX (noteValue), line - 3.0f, 1.0f, 5.5f);

    if (state.lockedOnSelectedNote)
    {
        const juce::Point<float> c (geometry.centre.x, line + 1.0f);
        g.setColour (juce::Colour (0xb8f2ac40));
        g.fillPath (orlune::ui::diamondPath (c.x, c.y, 2.0f, 2.0f));
    }
}
