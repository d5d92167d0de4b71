#include "intent/ReverbWords.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/RefinementRules.h"
#include "intent/compiler/RefinementWriter.h"
#include "intent/compiler/ReverbShare.h"
#include "intent/compiler/ReverbStyleTable.h"

#include "core/BeatSync.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace orlune::intent
{
namespace
{
using LaneValues = std::array<float, 4>;

// The mix of an effect the prompt wants, per lane.
struct MixContract
{
    const char* id;
    LaneValues step;    // added below 0.94
    LaneValues floor;   // the least the mix becomes below 0.94
    LaneValues ceiling; // the mix at 0.94 or more
    LaneValues toggleA; // when the rule above left the mix as it was
    LaneValues toggleB;
};

const MixContract kDelayMix{"DELAY_MIX",
                            {0.065f, 0.065f, 0.065f, 0.035f},
                            {0.25f, 0.2f, 0.3f, 0.12f},
                            {0.96f, 0.92f, 0.98f, 0.9f},
                            {0.25f, 0.2f, 0.3f, 0.12f},
                            {0.31f, 0.16f, 0.36f, 0.09f}};
const MixContract kReverbMix{"REVERB_MIX",
                             {0.065f, 0.065f, 0.065f, 0.035f},
                             {0.23f, 0.18f, 0.28f, 0.11f},
                             {0.96f, 0.92f, 0.98f, 0.9f},
                             {0.23f, 0.18f, 0.28f, 0.11f},
                             {0.3f, 0.14f, 0.34f, 0.08f}};

void writeContractMix (RefinementWriter& out, const MixContract& mix, float current)
{
    const auto lane = (size_t)out.lane().lane;
    const float value = current < 0.94f ? std::max (current + mix.step[lane], mix.floor[lane]) : mix.ceiling[lane];
    out.setParam (mix.id, std::clamp (value, 0.0f, 1.0f));
    if (!out.paramAlreadyChanged (mix.id))
        out.writeDistinctParam (mix.id, mix.toggleA[lane], mix.toggleB[lane]);
}

// The hall, cathedral or ambient space the prompt names, which rings long: nothing for a room or
// a plate, nor when no space is named.
std::optional<juce::String> largeSpaceNamed (const OrluneIntentSpec& spec)
{
    auto style = namedSpaceStyle (spec);
    if (style.has_value() && *style != "hall" && *style != "cathedral" && *style != "ambient")
        style.reset();
    return style;
}

bool noneChanged (const RefinementWriter& out, std::initializer_list<const char*> ids)
{
    return std::none_of (ids.begin(), ids.end(), [&] (const char* id) { return out.paramAlreadyChanged (id); });
}

// The reverb at least as large as the space the words name ("throw it in a cathedral", "in a
// huge hall") and its low end decaying as long, within what the engine plays; on Legacy its
// highs damped no more than that space damps them.
void raiseToLargeSpace (const RefinementContext& context, const juce::String& space, int engine)
{
    auto& out = context.out;
    const auto values = largeSpaceOnEngine (space, context.spec.brightness > context.spec.warmth,
                                            spaceSizeMeantForStyle (context.spec, space), engine);
    out.raiseParamTo ("REVERB_SIZE", values.size);
    if (out.currentValue ("REVERB_LOW_DECAY").has_value())
        out.raiseParamTo ("REVERB_LOW_DECAY", values.lowDecay);
    if (engine == 0 && out.currentValue ("REVERB_TONE").has_value())
        out.capParamAt ("REVERB_TONE", values.tone);
}

// A lane's distinct feedback, left out over a delay that plays when it would be lower: more
// delay never makes the echoes it asks more of die sooner.
void writeNoWeakerFeedback (RefinementWriter& out, bool delayPlays, float target, float alternate)
{
    const auto current = out.currentValue ("DELAY_FEEDBACK");
    const auto feedback = out.distinctValue ("DELAY_FEEDBACK", target, alternate);
    if (!delayPlays || !current.has_value() || feedback > *current)
        out.setParam ("DELAY_FEEDBACK", feedback);
}

// Whether the lane's division would make a synced delay that plays echo sooner.
bool divisionShortens (const RefinementWriter& out, bool delayPlays, float division)
{
    const auto current = out.currentValue ("DELAY_RATE_SYNC");
    if (!delayPlays || out.currentValue ("DELAY_SYNC").value_or (0.0f) < 0.5f || !current.has_value())
        return false;
    const auto length = [] (float index)
    { return BeatSync::kDurations[(size_t)std::clamp ((int)std::lround (index), 0, (int)BeatSync::kDurations.size() - 1)]; };
    return length (division) < length (*current);
}

void applyDelayContract (RefinementWriter& out, const juce::String& label)
{
    const bool delayPlays = out.currentValue ("DELAY_MIX").value_or (0.0f) > 0.001f;
    writeContractMix (out, kDelayMix, out.currentValue ("DELAY_MIX").value_or (0.0f));
    switch (out.lane().lane)
    {
    case 2:
        if (divisionShortens (out, delayPlays, out.distinctValue ("DELAY_RATE_SYNC", 12.0f, 9.0f)))
        {
            writeNoWeakerFeedback (out, delayPlays, 0.42f, 0.5f);
            break;
        }
        out.setParam ("DELAY_SYNC", 1.0f);
        out.writeDistinctParam ("DELAY_RATE_SYNC", 12.0f, 9.0f);
        if (const auto pingPong = out.currentValue ("DELAY_PING_PONG"); !out.paramAlreadyChanged ("DELAY_RATE_SYNC"))
            out.setParam ("DELAY_PING_PONG",
                          !pingPong.has_value() || std::abs (*pingPong - 1.0f) <= 0.000001f ? 0.0f : 1.0f);
        break;
    case 1:
        out.writeDistinctParam ("DELAY_SPREAD", 0.56f, 0.32f);
        if (!out.paramAlreadyChanged ("DELAY_SPREAD"))
            out.writeDistinctParam ("DELAY_TONE", 0.58f, 0.44f);
        break;
    case 3:
        writeNoWeakerFeedback (out, delayPlays, 0.2f, 0.14f);
        out.writeDistinctParam ("DELAY_SPREAD", 0.24f, 0.12f);
        break;
    default:
        writeNoWeakerFeedback (out, delayPlays, 0.34f, 0.24f);
        if (!out.paramAlreadyChanged ("DELAY_FEEDBACK"))
            out.writeDistinctParam ("DELAY_SPREAD", 0.42f, 0.26f);
        break;
    }
    if (noneChanged (out, {"DELAY_FEEDBACK", "DELAY_SPREAD", "DELAY_RATE_SYNC", "DELAY_TIME", "DELAY_SYNC",
                           "DELAY_TONE", "DELAY_PING_PONG", "DELAY_CHARACTER"}))
        out.writeDistinctParam ("DELAY_CHARACTER", out.lane().lane == 2 ? 0.42f : 0.24f, 0.12f);
    out.addAppliedAction ("R2-g positive delay Transform contract materialized DELAY_MIX plus secondary control for " +
                          label + ".");
}

// A lane's distinct value of a reverb control, left out when it would lower it: more reverb
// never shortens the tail nor narrows the wet it asks more of.
void writeRaisedReverb (RefinementWriter& out, const char* id, float target, float alternate)
{
    const auto current = out.currentValue (id);
    const auto value = out.distinctValue (id, target, alternate);
    if (!current.has_value() || value > *current)
        out.setParam (id, value);
}

void writeLargerRoom (RefinementWriter& out, float target, float alternate)
{
    writeRaisedReverb (out, "REVERB_SIZE", target, alternate);
}

int reverbEngine (const RefinementWriter& out)
{
    return (int)std::lround (out.currentValue ("REVERB_ALGORITHM").value_or (0.0f));
}

// A reverb whose network already rings this long plays a held note mostly as its wet: more of
// it is its share, and moving its size or pre-delay retunes the network's resonances against
// the note by several dB either way.
constexpr float kLongRingSeconds = 3.0f;

bool ringsLong (const RefinementWriter& out)
{
    const auto size = out.currentValue ("REVERB_SIZE");
    return size.has_value() && out.currentValue ("REVERB_MIX").value_or (0.0f) > 0.001f &&
           reverbTailSeconds (reverbEngine (out), *size) >= kLongRingSeconds;
}

// Over a reverb that rings long, the lane's second control is a longer low end, within what the
// engine plays for a long tail; nothing when it is there already.
void lengthenLowEnd (RefinementWriter& out)
{
    ReverbStyleValues limits{1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    limitReverbStyleForEngine (limits, reverbEngine (out), true, false);
    static constexpr std::array<float, 4> kBelowLimit{0.0f, 0.04f, 0.02f, 0.06f};
    const float target = limits.lowDecay - kBelowLimit[(size_t)out.lane().lane];
    writeRaisedReverb (out, "REVERB_LOW_DECAY", target, target - 0.03f);
}

// `largeSpace`: the prompt names a hall, a cathedral or an ambient space, which keeps its width.
void applyReverbContract (RefinementWriter& out, const juce::String& label, bool largeSpace)
{
    // A share the amount rule already moved stays where it put it.
    if (!out.paramAlreadyChanged ("REVERB_MIX"))
        writeContractMix (out, kReverbMix, out.currentValue ("REVERB_MIX").value_or (0.0f));
    out.setParam ("REVERB_BYPASS", 0.0f);
    // A large space named plays Legacy's dense network at its size; the others' long rooms are
    // not retuned either way.
    if ((!largeSpace || reverbEngine (out) != 0) && ringsLong (out))
    {
        lengthenLowEnd (out);
        out.addAppliedAction ("R2-g positive reverb Transform contract materialized REVERB_MIX over a long tail for " +
                              label + ".");
        return;
    }
    switch (out.lane().lane)
    {
    case 2:
        writeRaisedReverb (out, "REVERB_WIDTH", 0.88f, 0.64f);
        if (!out.paramAlreadyChanged ("REVERB_WIDTH"))
            out.writeDistinctParam ("REVERB_PRE_DELAY", 28.0f, 14.0f);
        break;
    case 1:
        // A large space's highs ring on: Legacy's tone is its damping, the other engines' the
        // time their highs ring.
        if (largeSpace && reverbEngine (out) == 0)
            out.writeDistinctParam ("REVERB_TONE", 0.34f, 0.4f);
        else
            out.writeDistinctParam ("REVERB_TONE", 0.58f, 0.44f);
        if (!out.paramAlreadyChanged ("REVERB_TONE"))
            out.writeDistinctParam ("REVERB_LOW_DECAY", 0.62f, 0.46f);
        break;
    case 3:
        writeLargerRoom (out, 0.36f, 0.48f);
        if (largeSpace)
            out.writeDistinctParam ("REVERB_PRE_DELAY", 24.0f, 12.0f);
        else
            writeRaisedReverb (out, "REVERB_WIDTH", 0.54f, 0.72f);
        break;
    default:
        writeLargerRoom (out, 0.58f, 0.42f);
        if (!out.paramAlreadyChanged ("REVERB_SIZE"))
            out.writeDistinctParam ("REVERB_PRE_DELAY", 18.0f, 8.0f);
        break;
    }
    if (noneChanged (out, {"REVERB_SIZE", "REVERB_WIDTH", "REVERB_PRE_DELAY", "REVERB_TONE", "REVERB_LOW_DECAY",
                           "REVERB_CHARACTER", "REVERB_ALGORITHM", "REVERB_DUCKING"}))
        out.writeDistinctParam ("REVERB_CHARACTER", out.lane().lane == 2 ? 0.36f : 0.2f, 0.08f);
    out.addAppliedAction (
        "R2-g positive reverb Transform contract materialized REVERB_MIX plus secondary control for " + label + ".");
}
} // namespace

void applyPositiveFxContract (const RefinementContext& context, const VelmiraFxPlan& fxPlan)
{
    auto& out = context.out;
    const auto& spec = context.spec;
    const int base = out.changeCount();

    if (context.intents.has (wantDelay) || promptContainsAnyOf (spec, {"more fx", "room effects"}))
        applyDelayContract (out, fxPlan.delayStyle != "none" ? "plan-positive-delay" : "prompt-positive-delay");

    if (context.intents.has (wantReverb) || promptContainsAnyOf (spec, {"more fx", "room effects", "room ambience"}))
        applyReverbContract (out, fxPlan.reverbStyle != "none" ? "plan-positive-reverb" : "prompt-positive-reverb",
                             largeSpaceNamed (spec).has_value());
    out.writeSaturationSupport (base, "room/delay/reverb", 3);
}

void stepReverbShare (const RefinementContext& context, float dB)
{
    auto& out = context.out;
    const auto mix = out.currentValue ("REVERB_MIX");
    if (!mix.has_value())
        return;
    if (*mix <= 0.001f)
    {
        if (dB > 0.0f)
            out.nudgeParam ("REVERB_MIX", 0.2f);
        return;
    }
    const int engine = (int)std::lround (out.currentValue ("REVERB_ALGORITHM").value_or (0.0f));
    // The lane's strength, but never under three quarters of the step: a weaker share is not
    // heard over a held note that the reverb already fills in part.
    const float step = std::copysign (std::max (0.75f, out.lane().strength) * std::abs (dB), dB);
    const float moved = reverbMixForWetOverDryDb (engine, reverbWetOverDryDb (engine, *mix) + step);
    out.setParam ("REVERB_MIX", moved);

    if (moved < *mix)
    {
        const float keep = (1.0f - *mix) / (1.0f - moved);
        for (const auto* level : {"OSC1_LEVEL", "OSC2_LEVEL", "SUB_LEVEL", "NOISE_LEVEL"})
            if (const auto current = out.currentValue (level); current.has_value() && *current > 0.0f)
                out.setParam (level, *current * keep);
    }
    // A room the words size is that room ("put it in a tiny room", "a huge room").
    if (const auto room = roomSizeSaid (context.spec); room.has_value() && out.currentValue ("REVERB_SIZE").has_value())
        out.setParam ("REVERB_SIZE", *room);
    // A large space named is that space ("throw it in a cathedral", "in a big hall"): the room
    // at least its size, its low end decaying as long, within what the engine plays.
    else if (const auto space = largeSpaceNamed (context.spec); dB > 0.0f && space.has_value() &&
                                                                out.currentValue ("REVERB_SIZE").has_value())
        raiseToLargeSpace (context, *space, engine);
    // More reverb is a larger room too: a small room's tail is soon gone, and past about half
    // the held note is mostly wet already. A room that already rings long keeps its size.
    else if (const auto size = out.currentValue ("REVERB_SIZE");
             moved >= *mix && size.has_value() && *size < 0.8f && reverbTailSeconds (engine, *size) < kLongRingSeconds)
        out.setParam ("REVERB_SIZE",
                      std::min (0.8f, *size + (moved >= 0.5f ? 0.15f : 0.1f) * std::max (0.75f, out.lane().strength)));
}

void voiceInsertedReverb (const RefinementContext& context, const VelmiraFxPlan& fxPlan, float seedMix)
{
    auto& out = context.out;
    const auto mix = out.currentValue ("REVERB_MIX");
    if (out.soundPlaysModule ("Reverb") || !mix.has_value() || *mix <= seedMix + 0.001f ||
        out.currentValue ("REVERB_BYPASS").value_or (0.0f) >= 0.5f ||
        std::lround (out.currentValue ("REVERB_ALGORITHM").value_or (0.0f)) != 0)
        return;

    const auto& planned = fxPlan.reverbStyle;
    const juce::String style = planned == "none" ? juce::String ("generic_reverb") : planned;
    const auto roomSize = style == "room" ? roomSizeSaid (context.spec) : std::nullopt;
    auto values = reverbStyleBase (style, context.spec.brightness > context.spec.warmth, roomSize);
    limitReverbStyleForEngine (values, 0, false, false);
    const float heard =
        std::max (*mix, reverbStyleMix (values, style, std::clamp (context.spec.wetness, 0.0f, 1.0f), out.lane().lane));
    out.setParam ("REVERB_MIX", legacyReverbMixHeardAt (heard));
    if (roomSize.has_value())
        out.setParam ("REVERB_SIZE", values.size);
    else if (const auto space = largeSpaceNamed (context.spec); space.has_value())
        raiseToLargeSpace (context, *space, 0);
    else
        out.raiseParamTo ("REVERB_SIZE", values.size);
    out.addAppliedAction ("Inserted reverb voiced as " + style + ": Legacy mix " +
                          juce::String (legacyReverbMixHeardAt (heard), 3) + " plays its wet at " + juce::String (heard, 3) +
                          ".");
}
} // namespace orlune::intent
