// A Transform keeps how a sound that comes in within a quarter of a second and holds while the
// key is down (AmpGateEnvelope.h) starts, whatever its width, stack and chorus words add: a
// bass or a lead that speaks at once still does, strings that swell in for a fifth of a second
// still do that. Once such a note has come in it is heard at a steady level, and whatever
// wanders that level outgrows its start: a stack of voices a few cents apart crests wherever
// its voices next meet, up to a second and a half in; a stack on an oscillator that
// frequency-modulates the other makes the modulation beat; a chorus sweeping slower than twice
// a second combs the sound's low partials (a sub above all) in and out once over the note, so
// that it swells for most of a second. Therefore:
// - a stack the Transform brings in is a pair of voices in the classic layout, one on each
//   side: each side plays one voice, whose level never beats, and the beat between the two is
//   heard as width. On an oscillator that modulates the other, the pair goes to the other one
//   (the one heard) instead;
// - a chorus the sound did not play sweeps twice a second or faster: its comb passes the
//   partials by within a quarter of a second, again and again, instead of drifting through
//   them once over the note;
// - over a sound of one or two voices per oscillator the chorus rises by 0.08 at most (about
//   the step chorus words take), at the rate it has: mixed in further it combs the few
//   partials there are, a sub's or a sine carrier's above all, a dB or more in and out however
//   fast it sweeps, while the sound's own layers beating against each other set where its
//   level crests. Under a stack of four voices or more it rises as far as the words take it,
//   sweeping twice a second or faster.
// A sound that swells in (an attack longer than a quarter of a second) rides its swell to the
// crest its own layers beat to: a choir of two three-voice stacks reaches 90 % of its peak at
// 1.17 s, and given a fourth voice and more detune, at 1.41 s. Its stacks keep their voices
// and their detune, a chorus it plays keeps its rate, and a chorus brought in sweeps twice a
// second or faster, mixed as far as the words take it: its width comes from the chorus and the
// spread.

#include "intent/compiler/AmpGateEnvelope.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/SlotBoundWriter.h"

#include <algorithm>
#include <iterator>

namespace orlune::intent
{
namespace
{
// Far enough apart that each side hears the other voice 28 dB down: its beat moves the side's
// level by a third of a dB.
constexpr float kPairSpread = 0.95f;
constexpr float kClassicLayout = 0.0f;
constexpr float kChorusStep = 0.08f;
constexpr float kSilentChorus = 0.005f;
constexpr float kChorusSweepHz = 2.0f;
constexpr float kDenseStack = 4.0f;
constexpr float kSameAttack = 0.0005f;
// An attack this long or shorter is the start of the note; a longer one is a swell the
// sound's own level movements ride on.
constexpr float kComesInSeconds = 0.25f;

SlotBoundWriter::SlotValues all (float value)
{
    return {value, value, value, value};
}

struct Oscillator
{
    juce::String prefix;    // "OSC1"
    const char* modulation; // the FM depth from this oscillator into the other

    // MIX 0 plays oscillator 1 alone, 1 oscillator 2 alone.
    template <typename Read> bool heardIn (const Read& value) const
    {
        const auto mix = value ("MIX", 0.5f);
        return value (prefix + "_LEVEL", 1.0f) > 0.01f && (prefix == "OSC1" ? mix < 0.98f : mix > 0.02f);
    }
};

const Oscillator kOscillators[]{{"OSC1", "FM_DEPTH_A_B"}, {"OSC2", "FM_DEPTH_B_A"}};
} // namespace

void OrlunePatchCompiler::applyTransformOnsetHold (juce::ValueTree& state, const juce::ValueTree& seed,
                                                   const IntentParameterCatalog& catalog,
                                                   OrluneCompileReport& report) const
{
    // Words that slow the attack down (or take the sustain away) want another start.
    const ParamTreeIndex before (seed);
    // The start-up gate rises at once, whatever its DAHDSR's attack would be.
    const auto attack = [] (const juce::ValueTree& tree, const auto& read)
    { return ampFollowsStartupGate (tree) ? 0.0f : read ("ATTACK").value_or (0.0f); };
    const auto seedAttack = attack (seed, [&before] (const char* id) { return before.read (id); });
    const auto attackNow = attack (state, [&] (const char* id) { return readParam (state, id); });
    if (!ampHoldsWhileKeyDown (seed) || !ampHoldsWhileKeyDown (state) || attackNow > seedAttack + kSameAttack)
        return;
    const bool swells = seedAttack > kComesInSeconds;

    SlotBoundWriter slot (*this, state, catalog, report, 0);
    const auto now = [&slot] (const juce::String& id, float absent) { return slot.read (id).value_or (absent); };
    const auto hadStack = [&before] (const Oscillator& osc)
    { return before.read (osc.prefix + "_UNISON_VOICES").value_or (1.0f) >= 1.5f; };
    const auto pair = [&] (const Oscillator& osc, float detune)
    {
        slot.set (osc.prefix + "_UNISON_VOICES", 2.0f);
        slot.set (osc.prefix + "_UNISON_MODE", kClassicLayout);
        slot.atLeast (osc.prefix + "_UNISON_SPREAD", all (kPairSpread));
        slot.atLeast (osc.prefix + "_UNISON_DETUNE", all (detune));
    };

    for (size_t i = 0; i < 2; ++i)
    {
        const auto& osc = kOscillators[i];
        const auto& other = kOscillators[1 - i];
        const auto voices = osc.prefix + "_UNISON_VOICES";
        if (swells && hadStack (osc))
        {
            slot.atMost (voices, all (before.read (voices).value_or (1.0f)));
            const auto detune = osc.prefix + "_UNISON_DETUNE";
            slot.atMost (detune, all (before.read (detune).value_or (0.0f)));
            continue;
        }
        if (hadStack (osc) || now (voices, 1.0f) < 1.5f)
            continue;
        const auto detune = now (osc.prefix + "_UNISON_DETUNE", 0.0f);
        if (now (osc.modulation, 0.0f) <= 0.0f)
        {
            pair (osc, detune);
            continue;
        }
        slot.set (voices, 1.0f);
        if (!hadStack (other) && now (other.prefix + "_UNISON_VOICES", 1.0f) < 1.5f && other.heardIn (now) &&
            now (other.modulation, 0.0f) <= 0.0f)
            pair (other, detune);
    }

    const bool dense = std::any_of (
        std::begin (kOscillators), std::end (kOscillators),
        [&] (const Oscillator& osc)
        { return osc.heardIn (now) && before.read (osc.prefix + "_UNISON_VOICES").value_or (1.0f) >= kDenseStack; });
    const auto chorusBefore = before.read ("CHORUS_MIX").value_or (0.0f);
    if (!dense && !swells)
        slot.atMost ("CHORUS_MIX", all (chorusBefore + kChorusStep));
    const auto chorusNow = now ("CHORUS_MIX", 0.0f);
    if (chorusNow > chorusBefore + kSilentChorus && ((dense && !swells) || chorusBefore <= kSilentChorus))
        slot.atLeast ("CHORUS_RATE", all (kChorusSweepHz));
    slot.addReportLine ("Onset kept of a sound that holds");
}
} // namespace orlune::intent
