// What the modulatable knob's floating readout says, when it shows and which knob owns it;
// the names and value texts it is written with.

#include "ui/panels/ModulatableKnob.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "core/OrluneModRouting.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/readouts/OrluneParameterReadouts.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/panels/OrluneModAmount.h"

#include <cmath>

namespace
{
using Domain = OrluneModAmount::Domain;
using Kind = ModulatableKnob::ActiveReadoutKind;
using OrluneModAmount::formatNumber;
using OrluneParameterReadouts::formatSignedPercent; // "+25%", "0%", "-50%" of a fraction

// With ticks every 33 ms a text lives for about three of them: at 33 and 66 ms the cached one is
// shown, at 99 ms it is built again.
constexpr double kReadoutRebuildMs = 1000.0 / 12.0;
constexpr juce::uint32 kValueDragAccent = 0xffff9a2e;

//==============================================================================
// Target values by domain.

bool nearWhole (float value) noexcept
{
    // The tolerance hides float noise: 2.004 counts as whole, 2.01 does not.
    return std::abs (value - std::round (value)) <= 0.005f;
}

// 0 decimals for a value within 0.005 of a whole number, else `places`.
juce::String byWholeness (float value, int places)
{
    return formatNumber (value, nearWhole (value) ? 0 : places);
}

// A zeroed value with "+" before it when above 0.
juce::String signedByWholeness (float value)
{
    // Values within 0.0005 of zero become a true zero, so a trace such as -0.0003 shows no minus
    // sign.
    const float v = std::abs (value) < 0.0005f ? 0.0f : value;
    return (v > 0.0f ? "+" : "") + byWholeness (v, 1);
}

// A value of 7 reads "+7 st" when signed and "7 st" otherwise; a negative value keeps its minus
// sign either way.
juce::String formatSemitones (float semitones, bool signedDisplay)
{
    return (signedDisplay ? signedByWholeness (semitones) : byWholeness (semitones, 1)) + " st";
}

juce::String formatTimeMs (float milliseconds)
{
    // Precision falls as the number grows: 1500 becomes 1.5 s, and from 10000 on seconds are
    // whole. Below a second, one decimal is kept only under 100 ms.
    if (milliseconds >= 1000.0f)
        return formatNumber (milliseconds / 1000.0f, milliseconds < 10000.0f ? 1 : 0) + " s";
    return formatNumber (milliseconds, milliseconds < 100.0f ? 1 : 0) + " ms";
}

// Writes a value that is already in the destination's units. The range matters only to the domains
// shown as a percentage, and signedDisplay only to semitones, cents and decibels.
juce::String formatMusicalTargetValue (Domain domain, float value, const juce::NormalisableRange<float>& range,
                                       bool signedDisplay)
{
    switch (domain)
    {
    case Domain::RouteDepth:
        return formatSignedPercent (value, 0);
    case Domain::Linear:
    case Domain::LinearAlt:
    case Domain::NormalisedTravel:
    case Domain::FmAmount:
    {
        const float extent = range.end - range.start;
        // The percentage is the position within the range, so 0 in a range of -1..1 reads 50%. A
        // range with no extent would divide by zero, so the value itself is then taken as the
        // fraction. Nothing is limited here: a value past the end reads above 100%.
        float p = std::abs (extent) > 0.000001f ? (value - range.start) / extent : value;
        if (std::abs (p) < 0.0005f)
            p = 0.0f;
        return formatNumber (p * 100.0f, 0) + "%";
    }
    case Domain::Semitones:
    case Domain::SemitoneTravel:
        return formatSemitones (value, signedDisplay);
    case Domain::Cents:
        return (signedDisplay ? signedByWholeness (value) : byWholeness (value, 1)) + " ct";
    case Domain::Decibels:
        return (signedDisplay ? signedByWholeness (value) : byWholeness (value, 1)) + " dB";
    case Domain::CutoffTravel:
    case Domain::RateHz:
    case Domain::SweepHz:
        // The decimals drop with size: two up to 10 kHz and one above it, and in Hz one below 100
        // and none from there on.
        if (value >= 1000.0f)
            return formatNumber (value / 1000.0f, value < 10000.0f ? 2 : 1) + " kHz";
        return formatNumber (value, value < 100.0f ? 1 : 0) + " Hz";
    case Domain::Milliseconds:
        return formatTimeMs (value);
    case Domain::Seconds:
        // Short times change unit: 0.25 is written as 250 ms.
        if (value < 1.0f)
            return formatTimeMs (value * 1000.0f);
        return formatNumber (value, value < 10.0f ? 1 : 0) + " s";
    case Domain::Ratio:
    case Domain::RatioTravel:
        return byWholeness (value, 2) + ":1";
    case Domain::None:
        break;
    }
    return juce::String (value, 2); // no contract, or a domain beyond the table
}

// Target values whose text carries a sign.
bool writesSigned (Domain domain) noexcept
{
    return domain == Domain::Semitones || domain == Domain::Cents || domain == Domain::Decibels;
}

// Domains whose depth moves the value by a plain offset; the others travel along a scale.
bool isOffsetDomain (Domain domain) noexcept
{
    return domain != Domain::None && domain != Domain::RouteDepth && domain != Domain::SemitoneTravel &&
           domain != Domain::CutoffTravel && domain != Domain::NormalisedTravel && domain != Domain::RatioTravel;
}

//==============================================================================
// Names that say nothing: empty, "parameter" or "target".
bool isGenericReadoutName (const juce::String& name)
{
    // Trimming and lower case serve the comparison only; callers go on to use the name as it was
    // written.
    const auto n = name.trim().toLowerCase();
    return n.isEmpty() || n == "parameter" || n == "target";
}

// The parameter id's display name, or the id itself when that name says nothing.
juce::String parameterReadoutName (const juce::String& parameterId)
{
    const auto name = OrluneParameterReadouts::displayNameForParameterId (parameterId);
    return isGenericReadoutName (name) ? parameterId : name;
}

// The catalog's name of the destination, or "Mod Target".
juce::String catalogReadoutName (int destinationId)
{
    const auto name = OrluneModRouting::getDestinationName (destinationId);
    return isGenericReadoutName (name) ? juce::String ("Mod Target") : name;
}

OrluneNativeReadoutOverlay::Trigger triggerOf (Kind kind) noexcept
{
    using Trigger = OrluneNativeReadoutOverlay::Trigger;
    // There is no default case, so a compiler that checks enum switches can point at a kind added
    // later. The kinds that break out count as a press.
    switch (kind)
    {
    case Kind::ValueDrag:
    case Kind::DepthDrag:
        return Trigger::drag;
    case Kind::DropPreview:
        return Trigger::dragOver;
    case Kind::RouteHover:
        return Trigger::hover;
    case Kind::None:
    case Kind::MidiLearn:
    case Kind::KeySeal:
        break;
    }
    return Trigger::press;
}

// A range that may be degenerate (start equal to end), without the range's own checks.
juce::NormalisableRange<float> plainRange (float start, float end)
{
    // Only start and end are set. The interval and skew keep their defaults, so the range is
    // linear and unstepped.
    juce::NormalisableRange<float> range;
    range.start = start;
    range.end = end;
    return range;
}
} // namespace

//==============================================================================
juce::Component::SafePointer<ModulatableKnob>& ModulatableKnob::activeReadoutOwnerStorage()
{
    // One pointer for the whole process, so knobs in different open editors share it too. A
    // SafePointer turns null when its knob is deleted, so a stale owner cannot be reached.
    static juce::Component::SafePointer<ModulatableKnob> owner;
    return owner;
}

// Picks the first state that applies, in the order MIDI learn, drop, depth drag, value drag, route
// hover, and shows only that one. Each branch must return, otherwise a later one would replace the
// readout just shown.
void ModulatableKnob::updateActiveNativeReadout (bool force)
{
    if (!OrluneUI::isShowingOnScreen (*this) || !isVisible())
    {
        hideReadout();
        return;
    }

    const auto bounds = getLocalBounds().toFloat();
    const auto geometry = getModulationAdornmentGeometry();
    // In the knob's own coordinates. A knob too small for rings falls back to the middle of its
    // bounds.
    auto anchor = geometry.isUsable() ? geometry.centre : bounds.getCentre();

    // The kind must already be MidiLearn, so a readout of another kind is not replaced by a learn
    // still pending. Once the learn is over and its hold time has passed, control falls through to
    // the states below.
    if (activeReadoutKind == Kind::MidiLearn &&
        (midiLearnArmed || learnedHoldUntilMs > OrluneNativeReadoutOverlay::nowMs()))
    {
        // Not cached and always forced, so the change from waiting to the captured controller
        // shows on the next update.
        showNativeReadout (Kind::MidiLearn, buildMidiLearnPayload(), anchor, bounds, true);
        return;
    }

    if (dragHoverActive)
    {
        // The point (0, 0) stands for no position yet, and the readout then stays at the knob's
        // centre.
        if (dragHoverPosition != juce::Point<float>())
            anchor = dragHoverPosition;
        const auto payload =
            getThrottledReadoutPayload (Kind::DropPreview, [this] { return buildDropPreviewPayload(); }, force);
        showNativeReadout (Kind::DropPreview, payload, anchor, bounds, force);
        return;
    }

    // The upper bound matters because the route list can be replaced while the index is kept; an
    // index left from a longer list must not read past the end.
    if (grabbedHandle >= 0 && grabbedHandle < (int)activeModulations.size())
    {
        const auto& route = activeModulations[(size_t)grabbedHandle];
        if (geometry.isUsable())
        {
            // Moves the anchor to the handle on its own ring, so the readout travels with the
            // handle as the depth changes. The route's index is its ring number.
            const auto rotary = getRotaryParameters();
            const float p = getEndpointProportionForModulation (route, rawRouteDepth (route));
            anchor = geometry.getPointOnRing (
                rotary.startAngleRadians + p * (rotary.endAngleRadians - rotary.startAngleRadians), grabbedHandle);
        }
        const auto payload = getThrottledReadoutPayload (
            Kind::DepthDrag, [this, &route] { return buildDepthDragPayload (route); }, force);
        showNativeReadout (Kind::DepthDrag, payload, anchor, bounds, force);
        return;
    }

    // A value drag other than the cutoff's has no flag tested here: the kind itself marks it as
    // running. It has to be set when the drag begins and cleared when it ends, or the readout
    // would stay up.
    if (cutoffGestureActive || activeReadoutKind == Kind::ValueDrag)
    {
        const auto payload =
            getThrottledReadoutPayload (Kind::ValueDrag, [this] { return buildValueDragPayload(); }, force);
        showNativeReadout (Kind::ValueDrag, payload, anchor, bounds, force);
        return;
    }

    // With false, both mouse tests ignore child components, so resting on the slider's text box
    // does not count as hovering over the knob.
    if (!activeModulations.empty() && !contextMenuOpen && isMouseOver (false) && !isMouseButtonDown (false))
    {
        const auto payload =
            getThrottledReadoutPayload (Kind::RouteHover, [this] { return buildRouteHoverPayload(); }, force);
        showNativeReadout (Kind::RouteHover, payload, anchor, bounds, force);
        return;
    }

    // Only the owner has a readout to take down here, so an idle knob leaves another knob's
    // readout alone.
    if (activeReadoutOwnerStorage() == this)
        hideReadout();
}

void ModulatableKnob::showNativeReadout (ActiveReadoutKind kind, const NativeReadoutPayload& payload,
                                         juce::Point<float> anchor, juce::Rectangle<float> bounds, bool force)
{
    // A badge alone does not count as text. Builders with nothing to say return an empty payload
    // and rely on this test to take the readout down.
    if (OrluneReadouts::modeStorage() != OrluneReadouts::native ||
        (payload.titleLine.isEmpty() && payload.valueLine.isEmpty() && payload.detailLine.isEmpty()))
    {
        hideReadout();
        return;
    }

    // Comes before any change of owner or kind, so a knob that is turned away keeps its state and
    // does not disturb the knob now showing.
    if (auto* dragOwner = OrluneNativeReadoutOverlay::dragOwnerStorage().getComponent();
        dragOwner != nullptr && dragOwner != this)
        return; // another control holds the readout for its gesture

    auto& owner = activeReadoutOwnerStorage();
    // The previous owner is hidden before the pointer moves on, because hiding also ends that
    // knob's ownership; this keeps a single readout afloat.
    if (auto* previous = owner.getComponent(); previous != nullptr && previous != this)
        previous->hideReadout();

    owner = this;
    // The kind is remembered as state: updateActiveNativeReadout reads it at the next call to
    // carry on a value drag or a MIDI learn.
    activeReadoutKind = kind;
    if (readoutOverlay == nullptr)
        readoutOverlay = std::make_unique<OrluneNativeReadoutOverlay>();
    // Position and bounds are passed on at every call while the texts may come from the cache, so
    // the readout can follow the pointer more often than its text is rebuilt.
    readoutOverlay->showFor (*this, editor, anchor, bounds, payload.titleLine, payload.valueLine, payload.detailLine,
                             payload.badgeLine, payload.accentColour, payload.isPreview, triggerOf (kind), force);
}

ModulatableKnob::NativeReadoutPayload
    ModulatableKnob::getThrottledReadoutPayload (ActiveReadoutKind kind,
                                                 const std::function<NativeReadoutPayload()>& build, bool force)
{
    const double now = OrluneNativeReadoutOverlay::nowMs();
    // There is one cache slot and its key is the kind alone. Another route or source within the
    // same kind goes unnoticed until the interval has passed, so a caller that needs the new text
    // at once must force it.
    if (force || !readoutCacheValid || kind != cachedReadoutKind || now - lastReadoutBuildMs >= kReadoutRebuildMs)
    {
        cachedReadoutPayload = build();
        cachedReadoutKind = kind;
        lastReadoutBuildMs = now;
        readoutCacheValid = true;
    }
    return cachedReadoutPayload;
}

//==============================================================================
ModulatableKnob::NativeReadoutPayload ModulatableKnob::buildValueDragPayload() const
{
    NativeReadoutPayload payload;
    payload.titleLine = getBaseDestinationReadoutName();
    // The knob's own value without modulation, which is what the badge says too.
    payload.valueLine = formatBaseValueReadout ((float)getValue());
    payload.badgeLine = "BASE";
    payload.accentColour = juce::Colour (kValueDragAccent);
    return payload;
}

ModulatableKnob::NativeReadoutPayload ModulatableKnob::buildDepthDragPayload (const ModulationInfo& route)
{
    const float liveDepth = rawRouteDepth (route);
    // The snapped depth goes into the percentage and the offsets worked out here, while the
    // contract's own functions are given the raw depth.
    const float d = OrluneModAmount::snapDepth (liveDepth);
    const auto value = (float)getValue();
    const auto percent = formatSignedPercent (d, 0);

    NativeReadoutPayload payload;
    payload.titleLine = getSourceDisplayName (route.sourceId) + " -> " + getDestinationReadoutName (route);
    payload.badgeLine = percent;
    payload.accentColour = getSourceColour (route.sourceId);

    const auto contract = OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId);
    if (!isPlainRoute (route))
    {
        // Uses the depth as the whole travel, which is the value reached when the source stands at
        // 1.
        payload.valueLine = percent + " / " + formatBaseValueReadout (routeTargetValue (route, contract, value, d));
    }
    else if (contract.domain == Domain::None)
    {
        payload.valueLine = "No route";
    }
    else
    {
        auto* gesture = dynamic_cast<juce::RangedAudioParameter*> (getGestureControlledParameter());
        // The parameter's range is preferred. The slider's ends stand in when there is no such
        // parameter, and they may coincide, so they go through plainRange.
        const auto range = gesture != nullptr
                               ? gesture->getNormalisableRange()
                               : plainRange ((float)getMinimum(), (float)juce::jmax (getMinimum(), getMaximum()));
        // The route's parameter decides the units, and the knob's own is used only when the route
        // names none.
        const auto& formattingId = route.paramId.isNotEmpty() ? route.paramId : parameterId;
        // The second test relies on the order of the Domain enumerators: those after FmAmount
        // leave their text to the contract. Inserting or moving one changes which branch it takes.
        if (contract.domain == Domain::RouteDepth || (int)contract.domain > (int)Domain::FmAmount)
        {
            payload.valueLine = contract.formatDepthWithBase (liveDepth, value, range);
        }
        else
        {
            // An offset is worked out here: from 0 with a span of 24, a depth of 0.25 gives 6. The
            // value is limited before the offset as well as after, so one that lies outside the
            // range starts from its edge. Travel domains ask the contract, which needs the slider
            // to follow its scale.
            const float target = isOffsetDomain (contract.domain)
                                     ? juce::jlimit (range.start, range.end,
                                                     juce::jlimit (range.start, range.end, value) + d * contract.span)
                                     : contract.depthToTargetValue (value, liveDepth, *this);
            auto text = formattingId.isNotEmpty()
                            ? OrluneParameterReadouts::formatParameterValue (formattingId, target, gesture, this)
                            : std::pair<bool, juce::String>();
            payload.valueLine =
                percent + " / " +
                (text.first ? text.second
                            : formatMusicalTargetValue (contract.domain, target, range, writesSigned (contract.domain)));
        }
    }

    if (!sourceHasLiveValue (route.sourceId))
    {
        payload.detailLine = "PREVIEW RANGE";
        payload.isPreview = true;
    }
    else if (const float live = getLiveModValue (route.sourceId); std::abs (live) > 0.005f)
    {
        payload.detailLine = "SOURCE " + formatSignedPercent (live, 0);
    }
    return payload;
}

ModulatableKnob::NativeReadoutPayload ModulatableKnob::buildDropPreviewPayload() const
{
    NativeReadoutPayload payload;
    const int source = dragHoverSourceId;
    // Without a source the payload stays empty, and showNativeReadout then hides the readout.
    if (source <= 0)
        return payload;

    payload.titleLine = getSourceDisplayName (source) + " -> " + getBaseDestinationReadoutName();
    payload.accentColour = getSourceColour (source);
    payload.badgeLine = "DROP";
    payload.isPreview = true;
    // Only a plain knob needs a contract to have a target; grain and EQ field knobs are targets
    // through their selectors. This is the knob's counterpart of the isPlainRoute test made on
    // routes.
    if (grainDestination == 0 && eqSelector == 0 &&
        OrluneModAmount::resolve (destinationId, lane, parameterId).domain == Domain::None)
    {
        payload.valueLine = "No modulation target";
        payload.detailLine = "Choose another destination";
    }
    else
    {
        payload.valueLine = "Assign modulation";
        payload.detailLine = "+0% initial amount";
    }
    return payload;
}

ModulatableKnob::NativeReadoutPayload ModulatableKnob::buildRouteHoverPayload()
{
    NativeReadoutPayload payload;
    if (activeModulations.empty())
        return payload;

    // The first route supplies the name, the colour and the values. Further routes only raise the
    // count in the badge, and their effect is not added to the target shown.
    const auto& route = activeModulations.front();
    const auto count = activeModulations.size();
    payload.titleLine = getDestinationReadoutName (route);
    payload.accentColour = getSourceColour (route.sourceId);
    payload.badgeLine = count >= 2 ? juce::String ((int)count) + " ROUTES" : getSourceDisplayName (route.sourceId);

    const float liveDepth = rawRouteDepth (route);
    const float d = OrluneModAmount::snapDepth (liveDepth);
    const float live = getLiveModValue (route.sourceId);
    const auto swing = getSourceSwing (route.sourceId);
    const auto b = (float)getValue();
    const bool plain = isPlainRoute (route);
    const auto contract = OrluneModAmount::resolve (route.destinationId, route.lane, route.paramId);

    // Without a contract there is no target to work out, so only the knob's value is given.
    // Returning here also keeps such a route away from routeTargetValue below.
    if (plain && contract.domain == Domain::None)
    {
        payload.valueLine = formatBaseValueReadout (b);
        payload.detailLine = "No mapped route";
        payload.isPreview = true;
        return payload;
    }

    auto* gesture = dynamic_cast<juce::RangedAudioParameter*> (getGestureControlledParameter());
    const auto range = gesture != nullptr
                           ? gesture->getNormalisableRange()
                           : plainRange ((float)getMinimum(), (float)juce::jmax (getMinimum(), getMaximum()));
    const auto& formattingId = route.paramId.isNotEmpty() ? route.paramId : parameterId;
    // Asks the panel's formatter first, then the parameter's readout rule, then falls back to the
    // units. An empty text or a false flag means no answer and passes the value on to the next.
    const auto text = [&] (float v)
    {
        if (readoutValueFormatter)
            if (auto formatted = readoutValueFormatter (v); formatted.isNotEmpty())
                return formatted;
        if (formattingId.isNotEmpty())
            if (auto formatted = OrluneParameterReadouts::formatParameterValue (formattingId, v, gesture, this);
                formatted.first)
                return formatted.second;
        // Grain and EQ field routes act on the knob's own value, so they fall back to its format
        // and not to a contract's domain.
        if (!plain)
            return formatBaseValueReadout (v);
        return formatMusicalTargetValue (contract.domain, v, range, writesSigned (contract.domain));
    };

    // A plain route's range comes from its raw depth, as its contract snaps it.
    const float rangeDepth = plain ? liveDepth : d;
    // A 0..1 source has no travel at its low end, while a bipolar one at depth 0.5 travels from
    // -0.5 to 0.5. With a negative depth "low" may come out above "high", which is why the two are
    // sorted when written.
    const float low = routeTargetValue (route, contract, b, rangeDepth * swing.getStart());
    const float high = routeTargetValue (route, contract, b, rangeDepth * swing.getEnd());
    // Per-voice sources report a live value of 0, so for them this is the value without travel,
    // and the line is marked as a preview below.
    const float now = routeTargetValue (route, contract, b, live * d);

    payload.valueLine = formatBaseValueReadout (b) + " -> " + text (now);
    payload.detailLine = "RANGE " + text (juce::jmin (low, high)) + " -> " + text (juce::jmax (low, high));
    if (!sourceHasLiveValue (route.sourceId))
    {
        payload.detailLine << " PREVIEW";
        payload.isPreview = true;
    }
    return payload;
}

ModulatableKnob::NativeReadoutPayload ModulatableKnob::buildMidiLearnPayload() const
{
    NativeReadoutPayload payload;
    payload.accentColour = findColour (juce::Slider::thumbColourId);
    // Armed comes first, so a new learn shows as waiting even while an earlier result is still
    // stored. With neither a learn nor a result the texts stay empty and the readout is hidden.
    if (midiLearnArmed)
    {
        payload.titleLine = "MIDI LEARN";
        payload.valueLine = getBaseDestinationReadoutName().toUpperCase();
        // The ellipsis is written as UTF-8 bytes, and a plain juce::String built from a char
        // literal expects ASCII, so fromUTF8 is needed. The dot in the captured text is made the
        // same way.
        payload.detailLine = juce::String::fromUTF8 ("MOVE A MIDI CONTROL\xe2\x80\xa6");
        payload.badgeLine = "WAITING";
    }
    else if (learnedController >= 0 && learnedChannel > 0)
    {
        payload.titleLine = "MIDI ASSIGNED";
        payload.valueLine = "CC " + juce::String (learnedController) + juce::String::fromUTF8 (" \xc2\xb7 CH ") +
                            juce::String (learnedChannel);
        payload.detailLine = getBaseDestinationReadoutName().toUpperCase();
        payload.badgeLine = "MIDI";
    }
    return payload;
}

//==============================================================================
juce::String ModulatableKnob::formatBaseValueReadout (float value) const
{
    if (readoutValueFormatter)
        if (auto text = readoutValueFormatter (value); text.isNotEmpty())
            return text;

    // This may be a parameter the knob does not name: without an id the gesture can still move a
    // filter cutoff, and its range and text then serve the readout.
    auto* gesture = dynamic_cast<juce::RangedAudioParameter*> (getGestureControlledParameter());
    if (parameterId.isNotEmpty())
        if (auto text = OrluneParameterReadouts::formatParameterValue (parameterId, value, gesture, this); text.first)
            return text.second;

    const auto lo = (float)getMinimum(), hi = (float)juce::jmax (getMinimum(), getMaximum());
    const auto domain = OrluneModAmount::resolve (destinationId, lane, parameterId).domain;
    // Only decibels carry a plus sign in a base value. Route targets also sign semitones and
    // cents, so a 7 written by its domain reads "7 st" as a base and "+7 st" as a target.
    const bool signedDisplay = domain == Domain::Decibels;
    if (gesture != nullptr)
    {
        if (domain != Domain::None)
            return formatMusicalTargetValue (domain, value, gesture->getNormalisableRange(), signedDisplay);
        // getText takes a normalised value, hence the conversion, and the limit covers a value
        // outside the parameter's range. The text is cut at 64 characters.
        if (auto text = gesture->getText (juce::jlimit (0.0f, 1.0f, gesture->convertTo0to1 (value)), 64);
            text.isNotEmpty())
            return text;
    }
    else if (domain != Domain::None)
    {
        return formatMusicalTargetValue (domain, value, plainRange (lo, hi), signedDisplay);
    }

    // Nothing has named a unit by now, so the range has to suggest one. At least -48..48 is read
    // as semitones, a range within 0..1 as a percentage, so 0.25 gives 25%, and the rest stays a
    // bare number.
    if (lo <= -48.0f && hi >= 48.0f)
        return formatSemitones (value, true);
    if (lo >= 0.0f && hi <= 1.0f)
        return formatNumber ((std::abs (value) < 0.0005f ? 0.0f : value) * 100.0f, 0) + "%";
    return byWholeness (value, 2);
}

juce::String ModulatableKnob::getSourceDisplayName (int sourceId) const
{
    // The source id is the index into the choices of MOD1_SRC, so the order of that list must
    // match the ids. If the parameter is missing, is no choice parameter or has too few entries, a
    // numbered name such as "Source 7" is used.
    if (const auto* sources =
            dynamic_cast<juce::AudioParameterChoice*> (processor().getValueTreeState().getParameter ("MOD1_SRC"));
        sources != nullptr && sourceId >= 0 && sourceId < sources->choices.size())
        return sources->choices[sourceId];
    return sourceId < 1 ? juce::String ("Source") : "Source " + juce::String (sourceId);
}

// A parameter id ends the search, since parameterReadoutName falls back to the id itself. The
// component's name and the catalog are therefore reached only by knobs without a parameter.
juce::String ModulatableKnob::getBaseDestinationReadoutName() const
{
    if (!isGenericReadoutName (displayName))
        return displayName;
    if (parameterId.isNotEmpty())
        return parameterReadoutName (parameterId);
    if (!isGenericReadoutName (getName()))
        return getName();
    return catalogReadoutName (destinationId);
}

// The route's own name and parameter matter here because the route may name its target more
// exactly than the knob does. The knob's display name still comes before the name derived from the
// route's parameter id, and the catalog is asked for the route's destination, not the knob's.
juce::String ModulatableKnob::getDestinationReadoutName (const ModulationInfo& route) const
{
    if (!isGenericReadoutName (route.displayName))
        return route.displayName;
    if (!isGenericReadoutName (displayName))
        return displayName;
    if (route.paramId.isNotEmpty())
        return parameterReadoutName (route.paramId);
    if (parameterId.isNotEmpty())
        return parameterReadoutName (parameterId);
    if (!isGenericReadoutName (getName()))
        return getName();
    return catalogReadoutName (route.destinationId);
}
