#include "intent/compiler/RefinementRules.h"

#include "core/PerceptualCutoff.h"
#include "intent/ReverbWords.h"
#include "intent/VelmiraCandidatePlan.h"
#include "intent/compiler/RefinementWriter.h"
#include "intent/compiler/VibratoWords.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace orlune::intent
{
namespace
{
// How a rule moves a parameter (see RefinementWriter); a route places a modulation route and
// a support write adds one change when the rule changed nothing.
enum class Form
{
    set,
    nudge,
    scale,
    cap,
    raise,
    clear,
    toggle,
    route,
    support,
    scaleLfoRoutes, // scale the depth of every LFO route
    reverbShare,    // move the reverb's wet against its dry by a number of decibels
    scaleWithin,    // scale from at most `b`: a cutoff far above what plays moves from there
    lengthen,       // a nudge, or at least a scale by `b` (a long time grows in proportion)
    openCutoff,     // a scale, or at least `b` up the perceptual cutoff scale
    centreImage,    // the pan and the routes moving the stereo image × min(`b`, max(0, 1 + `a` × strength))
    shrink,         // current × min(`b`, max(0, 1 + `a` × strength)): at least that far down on every lane
    scaleEnvelopeBrightness, // scale the depth of every envelope route opening the cutoff or the FM
    vibrato,                 // the vibrato the words ask for (VibratoWords.h), on a free LFO
    fitToDecay,              // raise to `a` ÷ the decay's seconds, at most `b`: a cycle within the note
};

// A condition on a single write, read when the write's turn comes.
enum class Gate
{
    always,
    notHarshOrBright,         // the prompt says not harsh or not bright
    harshOrBrightAllowed,     // it does not
    monoPhrase,               // the prompt says "mono"
    attackToShorten,          // the attack lasts longer than the ear hears as at once
    attackChanged,            // the attack has changed in this compile
    distortionRaised,         // DIST_MIX has changed in this compile
    distortionKept,           // ... it has not
    tubeKept,                 // ... and the distortion the sound plays is the tube
    clipperKept,              // ... and it is another kind
    driveUnnamed,             // the prompt does not name drive itself: its own rule drives the sound
    spaceSuppressed,          // delay or reverb is suppressed
    spaceAllowed,             // neither is
    unchanged,                // the parameter has not changed in this compile
    unchangedAtMostOneChange, // ... and the compile has changed at most one parameter
    diesAway,                 // the note dies away while held: a sustain under 0.3
    diesWithinASecond,        // ... and its decay is shorter than a second
    heardLonger,              // ... or it is not
    effectPlays,              // the rack plays the effect the parameter belongs to
    plays,                    // the parameter is above zero: the part it sets is heard
    presencePeak,             // the second filter lifts the presence band: it has begun to in this
                              // compile, or the first filter is open, no FM, distortion or EQ
                              // plays after it and the second filter, in series, limits nothing
    detunedStack,             // both oscillators are heard and one is a unison stack
    fmPlays,                  // the FM from operator A into B is above zero
    fmSilent,                 // ... it is not
    resonantLowPass,          // the first filter is a low-pass closed under 6 kHz, its envelope
                              // opening it at least as far again on each note and its resonance
                              // (0.1 or more) peaking at the cutoff: that peak is the presence
    plainFilter,              // ... it is not
};

// One value per lane; a single value serves all four.
struct Lanes
{
    Lanes (float all)
        : v{all, all, all, all}
    {
    }
    Lanes (float lane0, float lane1, float lane2, float lane3)
        : v{lane0, lane1, lane2, lane3}
    {
    }
    std::array<float, 4> v;
};

struct TransformRoute
{
    std::array<int, 4> slot;
    int source;
    std::array<int, 4> destination;
    std::array<const char*, 4> label;
    std::array<float, 4> depth;
    // For a route to filter 1's cutoff: the lowest frequency a sweep down should at least
    // reach, so that a filter open far above the harmonics is heard to move (0 for none).
    std::array<float, 4> cutoffTroughHz{};
    // A cutoff above `openAboveHz` leaves the highs to the oscillators (an organ's drawbars, an
    // FM piano): even the deepest route would turn back above their harmonics. The sweep then
    // starts from `openStartHz` and reaches down to `openTroughHz` (0: no such limit).
    float openAboveHz = 0.0f;
    std::array<float, 4> openStartHz{};
    std::array<float, 4> openTroughHz{};
    // The depth the route plays at least on every lane, whatever the lane's strength (0 for
    // none): the gentlest candidates' sweep still heard.
    float leastDepth = 0.0f;
};

constexpr unsigned L0 = 1, L1 = 2, L2 = 4, L3 = 8, kAllLanes = 15;

// A support write keeps its label in `id` and its salt in `a`.
struct Write
{
    Form form;
    const char* id;
    Lanes a;
    Lanes b;
    unsigned lanes = kAllLanes;
    Gate gate = Gate::always;
    const TransformRoute* route = nullptr;
    Gate alsoGate = Gate::always; // a second condition: when (a, when (b, w)) needs both
};

Write set (const char* id, Lanes v)
{
    return {Form::set, id, v, 0.0f};
}
Write nudge (const char* id, Lanes d)
{
    return {Form::nudge, id, d, 0.0f};
}
Write scale (const char* id, Lanes k)
{
    return {Form::scale, id, k, 0.0f};
}
Write cap (const char* id, Lanes x)
{
    return {Form::cap, id, x, 0.0f};
}
Write raise (const char* id, Lanes x)
{
    return {Form::raise, id, x, 0.0f};
}
Write fitToDecay (const char* id, float perDecay, float most)
{
    return {Form::fitToDecay, id, perDecay, most};
}
// Every LFO route's depth × max(0, 1 + k × strength), and at most × `most` whatever the strength:
// calmer words are heard on every candidate.
Write scaleLfoRoutes (Lanes k, Lanes most = 1.0f)
{
    return {Form::scaleLfoRoutes, "transform_less_lfo_movement", k, most};
}
Write reverbShare (Lanes dB)
{
    return {Form::reverbShare, "REVERB_MIX", dB, 0.0f};
}
Write scaleWithin (const char* id, Lanes k, float from)
{
    return {Form::scaleWithin, id, k, from};
}
Write lengthen (const char* id, Lanes d, float k)
{
    return {Form::lengthen, id, d, k};
}
// A low cutoff opened by a share of itself stays low: a brighter sound moves at least this
// far up the scale knobs and modulation move along.
Write openCutoff (Lanes k, float leastStep = 0.12f)
{
    return {Form::openCutoff, "FILTER1_CUTOFF", k, leastStep};
}
Write scaleEnvelopeBrightness (Lanes k)
{
    return {Form::scaleEnvelopeBrightness, "transform_darker_envelope", k, 0.0f};
}
Write centreImage()
{
    return {Form::centreImage, "transform_mono_image", 0.0f, 0.0f};
}
Write drawImageIn (Lanes k, Lanes most)
{
    return {Form::centreImage, "transform_narrow_image", k, most};
}
Write shrink (const char* id, Lanes k, Lanes most)
{
    return {Form::shrink, id, k, most};
}
Write clear (const char* id)
{
    return {Form::clear, id, 0.0f, 0.0f};
}
Write toggle (const char* id, Lanes a, Lanes b)
{
    return {Form::toggle, id, a, b};
}
// `sign` -1 turns the route's depths over: the modulation moves the other way first.
Write route (const TransformRoute& r, float sign = 1.0f)
{
    return {Form::route, r.label[0], sign, 0.0f, kAllLanes, Gate::always, &r};
}
Write support (const char* label, int salt)
{
    return {Form::support, label, (float)salt, 0.0f};
}
Write vibrato()
{
    return {Form::vibrato, "transform_vibrato_fine_tune", 0.0f, 0.0f};
}

Write onLanes (unsigned lanes, Write w)
{
    w.lanes = lanes;
    return w;
}

Write when (Gate gate, Write w)
{
    if (w.gate != Gate::always)
        w.alsoGate = w.gate;
    w.gate = gate;
    return w;
}

// Holds when any of its tests holds; an empty match always holds.
struct Match
{
    std::vector<const char*> descriptors{};
    std::vector<const char*> words{};
    std::vector<const char*> phrases{};
    std::vector<const char*> reduces{};
    std::vector<const char*> negated{};
    unsigned intents = 0;
    std::vector<const char*> shorter{}; // subjects the prompt asks to be shorter or faster
    std::vector<const char*> longer{};  // ... to be longer or slower
};

struct Branch
{
    Match condition;
    std::vector<Write> writes;
    const char* line = nullptr; // appended to appliedActions after the writes
    Gate lineGate = Gate::always;
};

// A rule runs when its trigger holds: the first branch whose condition holds, then `then`.
struct Rule
{
    Match trigger;
    std::vector<Branch> branches;
    std::vector<Write> then{};
};

struct TargetRule
{
    float OrluneIntentSpec::*target;
    bool above;
    float threshold;
    std::vector<const char*> unlessDescriptors;
    std::vector<Write> writes;
};

const char* const kFmModelDescriptor = lexicon::roles::kFmModelTerm.data();

const TransformRoute kAlienRoute{{4, 4, 4, 4},
                                 4,
                                 {33, 33, 33, 33},
                                 {"transform_alien_wavetable_motion", "transform_alien_wavetable_motion",
                                  "transform_alien_wavetable_motion", "transform_alien_wavetable_motion"},
                                 {0.16f, 0.16f, 0.16f, 0.16f}};
const TransformRoute kPitchRoute{{1, 1, 3, 1},
                                 3,
                                 {5, 2, 5, 5},
                                 {"transform_pitch_lfo_osc_fine", "transform_pitch_lfo_osc_pitch",
                                  "transform_pitch_lfo_osc_fine", "transform_pitch_lfo_osc_fine"},
                                 {0.026f, 0.032f, 0.026f, 0.018f}};
const TransformRoute kWavetableRoute{{2, 2, 2, 2},
                                     4,
                                     {33, 33, 33, 33},
                                     {"transform_wavetable_movement", "transform_wavetable_movement",
                                      "transform_wavetable_movement", "transform_wavetable_movement"},
                                     {0.22f, 0.22f, 0.22f, 0.22f}};

// A slow sweep of the filter: motion that plays on any sound, whatever its oscillators are.
// Every lane sweeps at a depth of 0.6 or more: scaled by the gentlest lanes' strength, a
// stab closed at 1 kHz that dies within half a second was swept too little to be heard as
// swept at all.
const TransformRoute kMovementRoute{{5, 5, 5, 5},
                                    2,
                                    {8, 8, 8, 8},
                                    {"transform_movement_lfo_cutoff", "transform_movement_lfo_cutoff",
                                     "transform_movement_lfo_cutoff", "transform_movement_lfo_cutoff"},
                                    {0.5f, 0.45f, 0.55f, 0.5f},
                                    {1600.0f, 1900.0f, 1500.0f, 1700.0f},
                                    5000.0f,
                                    {2000.0f, 2400.0f, 1800.0f, 2200.0f},
                                    {300.0f, 360.0f, 280.0f, 330.0f},
                                    0.6f};

// The reverb's words and "wet", which is the delay's as well.
std::vector<const char*> reverbAndWetWords()
{
    auto words = reverbWordTerms();
    words.push_back ("wet");
    return words;
}

// The reverb's words but "reverb" and "space", which reach the rules as the lexicon's
// descriptors of the same names.
std::vector<const char*> reverbWordsBeyondDescriptors()
{
    auto words = reverbWordTerms();
    std::erase_if (words, [] (const char* word) { return juce::String (word) == "reverb" || juce::String (word) == "space"; });
    return words;
}

// More or less reverb steps the reverb's share of the sound by 8 dB, whichever of its words
// says so ("more shimmer", "a bigger hall", "put it in a cathedral"); a sound asked to be
// drenched in it ("drown it in reverb") steps 6 dB further, as a new sound drenched plays its
// wet 6 dB louder than its space.
constexpr float kReverbStepDb = 8.0f;
constexpr float kDrenchedStepDb = kReverbStepDb + 6.0f;

const std::vector<Rule>& reverbAmountRules()
{
    static const std::vector<Rule> rules{
        {{.descriptors = {"reverb", "wet", "space", "no-reverb", "less-wet"}, .words = reverbWordsBeyondDescriptors()},
         {{{.descriptors = {"no-reverb"}}, {scale ("REVERB_MIX", -1.0f)}},
          {{.descriptors = {"less-wet", "dry"}, .reduces = reverbAndWetWords()}, {reverbShare (-kReverbStepDb)}},
          {{.words = reverbWordTermsOf (lexicon::SpaceKind::drenched)}, {reverbShare (kDrenchedStepDb)}},
          {{}, {reverbShare (kReverbStepDb)}}}},
        // Drier by a degree steps the share as less reverb does, once.
        {{.descriptors = {"dry"}},
         {{{.intents = drierIntent}, {when (Gate::unchanged, reverbShare (-kReverbStepDb))}},
          {{}, {scale ("REVERB_MIX", -0.6f)}}}},
    };
    return rules;
}

const std::vector<Rule>& delayAmountRules()
{
    static const std::vector<Rule> rules{
        {{.descriptors = {"delay", "echo", "no-delay"}},
         {{{.descriptors = {"no-delay"}}, {scale ("DELAY_MIX", -1.0f)}},
          {{.descriptors = {"dry"}, .reduces = {"delay", "echo"}}, {scale ("DELAY_MIX", -0.55f)}},
          {{}, {nudge ("DELAY_MIX", 0.15f)}}}},
        {{.descriptors = {"dry"}}, {{{}, {scale ("DELAY_MIX", -0.5f)}}}},
    };
    return rules;
}

// Less of a modulation effect keeps it, quieter on every lane by a different share.
const std::vector<Rule>& modulationAmountRules()
{
    static const std::vector<Rule> rules{
        {{.descriptors = {"chorus", "ensemble"}},
         {{{.reduces = {"chorus", "ensemble"}}, {scale ("CHORUS_MIX", {-0.5f, -0.4f, -0.6f, -0.3f})}}}},
        {{.descriptors = {"phaser"}},
         {{{.reduces = {"phaser"}}, {scale ("PHASER_MIX", {-0.5f, -0.4f, -0.6f, -0.3f})}}}},
    };
    return rules;
}

const std::vector<Rule>& sharpnessRules()
{
    static const std::vector<Rule> rules{
        {{.intents = sharpIntent},
         {{{.intents = notHarshOrBright},
           {nudge ("FILTER1_RESONANCE", {0.1f, 0.1f, 0.1f, 0.05f}), cap ("DIST_MIX", 0.14f),
            cap ("FILTER1_DRIVE", 0.18f), cap ("DIST_TONE", 0.56f)}},
          {{},
           {scale ("FILTER1_CUTOFF", {0.30f, 0.18f, 0.30f, 0.12f}),
            nudge ("FILTER1_RESONANCE", {0.12f, 0.12f, 0.12f, 0.06f}), onLanes (L1, nudge ("DIST_TONE", 0.08f)),
            onLanes (L2, nudge ("FILTER1_DRIVE", 0.08f)), onLanes (L3, nudge ("FILTER1_ENV_AMOUNT", 260.0f))}}},
         {support ("sharp/crisp", 1)}},
    };
    return rules;
}

const std::vector<Rule>& alienRules()
{
    static const std::vector<Rule> rules{
        {{.intents = alienIntent},
         {{{},
           {nudge ("OSC1_MUTATE_AMOUNT", {0.16f, 0.16f, 0.16f, 0.07f}),
            nudge ("OSC1_WT_POSITION", {0.12f, -0.08f, 0.12f, 0.12f}),
            onLanes (L0 | L1 | L2, nudge ("FM_DEPTH_A_B", {0.42f, 0.25f, 0.42f, 0.0f})),
            onLanes (L2, set ("LFO4_SHAPE", 3.0f)), onLanes (L2, set ("LFO4_SYNC", 1.0f)),
            onLanes (L2, set ("LFO4_RATE_SYNC", 10.0f)), onLanes (L2, set ("LFO4_BIPOLAR", 1.0f)),
            onLanes (L2, set ("LFO4_ENVELOPE", 0.0f)), onLanes (L2, route (kAlienRoute)),
            onLanes (L3, nudge ("OSC1_WARP_AMOUNT", 0.05f)), support ("alien", 2)}}}},
    };
    return rules;
}

// The attack named as the way the note comes in.
const std::vector<const char*> kFadeInPhrases{"fade in", "fades in", "fading in", "swell in", "swells in", "fade it in"};
// A softener that says how a movement goes rather than how the sound is.
const std::vector<const char*> kGentleMotionPhrases{"gentle sweep",  "gentle filter sweep", "soft sweep",
                                                    "smooth sweep",  "smooth filter sweep", "gentle wobble",
                                                    "smooth wobble", "soft wobble",         "gentle movement"};
// The note coming in, timed: "come in quicker", "kick in sooner", "notes come in more slowly".
const std::vector<const char*> kComeInPhrases{"come in", "comes in", "coming in", "kick in", "kicks in", "kicking in"};

// A slower attack is heard as one on a sound whose level already wavers by a tenth from
// moment to moment (a tremolo, a chorus): a fast attack becomes a fifth of a second at least.
std::vector<Write> lengthenAttack()
{
    return {scale ("ATTACK", {1.5f, 1.46f, 3.2f, 0.85f}), raise ("ATTACK", {0.22f, 0.2f, 0.28f, 0.2f}),
            scale ("DECAY", 0.3f)};
}

// The loudest moment of a faster attack is the note's start: a detuned stack starts in phase
// and beats apart within a few tenths of a second, and a chorus and a reverb build up, so an
// attack that lasts longer than about a tenth of a second peaks again wherever the layers
// next meet, up to a second later. A faster attack therefore ends within a tenth of a second.
constexpr float kAttackAtOnce[4]{0.08f, 0.12f, 0.06f, 0.1f};
constexpr float kAttackHeardAtOnce = 0.012f;
Write attackAtOnce()
{
    return cap ("ATTACK", {kAttackAtOnce[0], kAttackAtOnce[1], kAttackAtOnce[2], kAttackAtOnce[3]});
}

// An attack of a few milliseconds already speaks at once: a faster one is nothing heard, so
// the attack rows leave it, and the decay with it.
std::vector<Write> shortenAttack()
{
    return {when (Gate::attackToShorten, scale ("ATTACK", {-0.7f, -0.73f, -1.2f, -0.55f})),
            when (Gate::attackToShorten, attackAtOnce()), when (Gate::attackChanged, scale ("DECAY", -0.15f)),
            // A stack of voices at random phases is loudest wherever they next meet, a second
            // in: started in phase, its loudest moment is the note's start.
            when (Gate::attackChanged, cap ("OSC1_UNISON_PHASE_RAND", 0.0f)),
            when (Gate::attackChanged, cap ("OSC2_UNISON_PHASE_RAND", 0.0f))};
}

// Words that ask the note to speak at once ("hit right away", "come in instantly", "an
// instant attack"): an attack of a hundredth of a second or two, which the note reaches 90 %
// of its level within a few hundredths of a second after, whatever a faster attack would.
std::vector<Write> attackAtOnceNow()
{
    auto writes = shortenAttack();
    writes.insert (writes.begin() + 2, when (Gate::attackToShorten, cap ("ATTACK", {0.012f, 0.02f, 0.008f, 0.016f})));
    return writes;
}

// A low-pass far above a sound's harmonics changes nothing heard when it comes down by half:
// darker words close it from here, where most sounds' upper harmonics begin to fall.
constexpr float kHeardCutoff = 4000.0f;

// A low-pass this high passes what a sound's oscillators make: opening it further is not heard.
constexpr float kOpenLowPass = 12000.0f;
constexpr float kPeakFilter = 5.0f; // the filter type "Peak"
constexpr long kTubeDistortion = 1;  // the distortion kind "Tube"
// How far warmer closes the filter, lane by lane: enough on the gentlest lane to be heard.
const Lanes kWarming{-0.3f, -0.35f, -0.45f, -0.3f};

// Darker closes the filter and what opens the highs on each note: the filter envelope, the
// FM and the envelopes that drive either (a pluck or a bell is brightest where it is
// loudest), the distortion's tone and the EQ's high shelf. A filter open over FM closes from
// higher up: the FM's partials are most of what the sound plays, and a low-pass under them
// would take its level with them; the FM comes down instead.
std::vector<Write> darkening()
{
    const Lanes closing{-0.45f, -0.5f, -0.6f, -0.45f};
    return {when (Gate::fmSilent, scaleWithin ("FILTER1_CUTOFF", closing, kHeardCutoff)),
            when (Gate::fmPlays, scaleWithin ("FILTER1_CUTOFF", closing, 2.0f * kHeardCutoff)),
            when (Gate::plays, scale ("FILTER1_ENV_AMOUNT", {-0.5f, -0.55f, -0.7f, -0.45f})),
            // The resonance of a filter closed onto the lowest harmonics would make them louder.
            scale ("FILTER1_RESONANCE", -0.4f),
            when (Gate::plays, scale ("FM_DEPTH_A_B", {-0.55f, -0.6f, -0.75f, -0.5f})),
            scaleEnvelopeBrightness ({-0.5f, -0.55f, -0.7f, -0.45f}),
            when (Gate::effectPlays, cap ("DIST_TONE", 0.2f)), when (Gate::effectPlays, cap ("EQ_HIGH_GAIN", 0.4f))};
}

// Notes asked to be tighter or briefer: shorter notes.
const std::vector<const char*> kTighterNotePhrases{"tighter notes", "tight notes", "notes tighter", "snappier notes",
                                                   "briefer notes", "notes briefer", "clipped notes", "choppier notes"};

// "Take the edge off", "less edgy": the highs, whatever drive the sound has.
const std::vector<const char*> kEdgeOffPhrases{"edge off", "less edge", "less edgy", "less of an edge"};

// The words of brightness, darkness, drive, motion, body and noise that the lexicon has no
// descriptor for, or that qualify one: each rule below reads them as its own descriptor.
const std::vector<const char*> kBrightWords{"bright", "brighten", "brightens", "brightness", "treble", "highs", "high end", "top end", "sparkle",
                                            "shine", "shinier", "presence"};
const std::vector<const char*> kDarkWords{"dark", "darken", "darkens", "darkness", "dull", "duller", "dullness", "muffled", "muffle"};
const std::vector<const char*> kDriveWords{"aggressive", "aggression", "drive", "distortion", "distorted", "dirt", "dirty", "edge",
                                           "grit", "gritty", "crunch", "crunchy", "saturation", "saturated", "fuzz",
                                           "fuzzy", "harsh", "harshness", "overdrive", "overdriven", "bite",
                                           "biting", "rough", "rougher", "roughness", "edgier"};
const std::vector<const char*> kMotionWords{"movement", "motion", "modulation", "animation", "evolving", "moving",
                                            "animated", "pulsing", "wobble", "wobbly", "wobbling", "evolve",
                                            "vibrato", "sweep", "sweeping"};
// "Make it move more": "move" alone also moves a cutoff or a knob, so only these phrases count.
const std::vector<const char*> kMovePhrases{"move more", "moves more", "moving more", "make it move", "more alive",
                                            "come alive", "move a bit more", "move a lot more", "move around",
                                            "let it move", "and move", "and moves", "move and", "moves and", "some life",
                                            "more life", "bit of life", "give it life", "bring it to life",
                                            "breathe life"};
const std::vector<const char*> kBodyWords{"deep", "thick", "bass", "sub", "weight", "low end", "lowend", "lows",
                                          "bottom end", "body", "boomy", "boom", "muddy", "mud"};
const std::vector<const char*> kNoiseWords{"noise", "noisy", "noisier", "hiss", "hissy", "breath", "breathy"};

// More and less of everything that makes the sound wide where it plays. Narrower takes each
// at least 35 % down on every candidate, the pan and the routes moving the image with them,
// and keeps some of each. A sound that has no unison stack gets a small one to be wider with;
// the chorus's wet, whose two sides move against each other, widens a sound already spread.
std::vector<Write> narrowing()
{
    return {shrink ("OSC1_UNISON_SPREAD", -0.6f, 0.6f), shrink ("OSC2_UNISON_SPREAD", -0.6f, 0.6f),
            shrink ("CHORUS_MIX", -0.6f, 0.6f),         shrink ("DELAY_SPREAD", -0.6f, 0.6f),
            shrink ("REVERB_WIDTH", -0.5f, 0.65f),      drawImageIn (-0.5f, 0.6f)};
}

// More movement: the tables' mutation and warp, the chorus's depth, and LFO 2 sweeping the
// filter at `rate` Hz, free-running through a held note. A note that dies away while held (a
// stab, a pluck) sweeps at 1.2 Hz or faster. One that has died within a second is heard for
// less than a cycle: a free-running LFO stands wherever it happens to be when the note starts,
// so that one note hears the filter open and close and the next hears it stand still. There
// LFO 2 plays one-shot instead, started at every note-on, so that every note hears the same
// sweep from its start: from the cutoff the note starts at, down while the note's own filter
// envelope is still open, then up past it while the note is still heard and back. Its cycle
// fits the note: the opening, three quarters in, comes before the decay ends (2.2 Hz at most,
// over the shortest stabs).
std::vector<Write> moving (Lanes rate)
{
    return {nudge ("OSC1_MUTATE_AMOUNT", 0.15f),
            nudge ("OSC1_WARP_AMOUNT", 0.1f),
            nudge ("CHORUS_DEPTH", 0.12f),
            set ("LFO2_SHAPE", 0.0f),
            set ("LFO2_SYNC", 0.0f),
            set ("LFO2_RATE", rate),
            when (Gate::diesAway, raise ("LFO2_RATE", {1.3f, 1.2f, 1.6f, 1.4f})),
            set ("LFO2_BIPOLAR", 1.0f),
            when (Gate::heardLonger, set ("LFO2_ENVELOPE", 0.0f)),
            when (Gate::heardLonger, route (kMovementRoute)),
            when (Gate::diesWithinASecond, fitToDecay ("LFO2_RATE", 0.75f, 2.2f)),
            when (Gate::diesWithinASecond, set ("LFO2_ENVELOPE", 1.0f)),
            when (Gate::diesWithinASecond, route (kMovementRoute, -1.0f))};
}

// What moves a held sound besides its LFO routes, each taken down by `k` with the strength and
// to `most` of itself at the most: the tables' mutation and warp, the beating of the detuned
// unison voices and of the two oscillators a few cents apart, the chorus and the phaser; and
// the LFO routes as `lfoRoutes` scales them.
std::vector<Write> stilling (float k, Lanes most, Write lfoRoutes)
{
    return {shrink ("OSC1_MUTATE_AMOUNT", k, most), shrink ("OSC1_WARP_AMOUNT", k, most),
            shrink ("OSC1_UNISON_DETUNE", k, most), shrink ("OSC2_UNISON_DETUNE", k, most),
            when (Gate::detunedStack, shrink ("OSC1_FINE", k, most)),
            when (Gate::detunedStack, shrink ("OSC2_FINE", k, most)),
            shrink ("CHORUS_DEPTH", k, most),       shrink ("PHASER_DEPTH", k, most),
            lfoRoutes};
}

// Everything in the middle: no spread stack, chorus, phaser (its two sides sweep apart),
// ping-pong or delay spread, no reverb width, the pan centred and nothing moving the image.
// The candidates differ in what a mono image is heard with: a little less reverb (a centred
// reverb sits on top of the dry), a tighter unison stack.
std::vector<Write> collapsingToMono()
{
    return {cap ("OSC1_UNISON_SPREAD", 0.0f),
            cap ("OSC2_UNISON_SPREAD", 0.0f),
            scale ("CHORUS_MIX", -3.0f),
            scale ("PHASER_MIX", -3.0f),
            when (Gate::effectPlays, clear ("CHORUS_MIX")),
            when (Gate::effectPlays, clear ("PHASER_MIX")),
            cap ("DELAY_SPREAD", 0.0f),
            cap ("DELAY_PING_PONG", 0.0f),
            cap ("REVERB_WIDTH", 0.0f),
            centreImage(),
            onLanes (L1 | L3, when (Gate::spaceAllowed, reverbShare (-2.0f))),
            onLanes (L2 | L3, scale ("OSC1_UNISON_DETUNE", -0.3f)),
            onLanes (L2 | L3, scale ("OSC2_UNISON_DETUNE", -0.3f))};
}

// "Mono" said plainly: the image in the middle on every candidate, and on two of them one
// voice at a time as well.
std::vector<Write> plainMono()
{
    auto writes = collapsingToMono();
    writes.push_back (onLanes (L2 | L3, set ("VOICES", 1.0f)));
    return writes;
}

std::vector<Write> widening()
{
    // A sound already wide widens by a dB only with four voices and the chorus at about half.
    return {raise ("OSC1_UNISON_VOICES", 4.0f),
            nudge ("OSC1_UNISON_SPREAD", 0.3f),
            nudge ("OSC2_UNISON_SPREAD", 0.3f),
            nudge ("OSC1_UNISON_DETUNE", 0.06f),
            nudge ("CHORUS_MIX", 0.25f),
            raise ("CHORUS_MIX", {0.45f, 0.5f, 0.5f, 0.48f}),
            raise ("CHORUS_DEPTH", 0.4f),
            nudge ("DELAY_SPREAD", 0.25f),
            nudge ("REVERB_WIDTH", 0.2f)};
}

// The image put in the middle by the centre: "centre it", "dead center", "everything in the
// middle". "More centred" or "a bit more centred" only narrows.
const std::vector<const char*> kCentrePhrases{
    "centre it", "center it", "centre everything", "center everything", "centre the image", "center the image",
    "centre the sound", "center the sound", "centre the stereo", "center the stereo", "dead centre", "dead center",
    "in the centre", "in the center", "in the middle", "centre the whole", "center the whole"};

const std::vector<Rule>& descriptorRules()
{
    static const std::vector<Rule> rules{
        // 1-3: brightness, and "too bright" or "less treble" as a reduction
        {{.descriptors = {"bright"}, .words = kBrightWords, .phrases = kEdgeOffPhrases},
         {{{.phrases = kEdgeOffPhrases, .reduces = kBrightWords}, darkening()},
          // An open low-pass limits nothing: the highs the sound makes after it, in the FM
          // of its oscillators, the distortion's tone and the EQ's shelf, move as well.
          // Where none of those plays, the second filter, when it limits nothing, lifts the
          // presence band as an EQ would: a broad peak of a few kHz after the first, higher by
          // the degree asked for, the rest of the sound passing as it was, so the level stays.
          {{}, {when (Gate::presencePeak, set ("FILTER2_TYPE", kPeakFilter)), when (Gate::presencePeak, set ("FILTER_BALANCE", 1.0f)),
                when (Gate::presencePeak, set ("FILTER2_CUTOFF", {4500.0f, 5500.0f, 4000.0f, 5000.0f})),
                when (Gate::presencePeak, nudge ("FILTER2_RESONANCE", {0.12f, 0.1f, 0.14f, 0.1f})),
                when (Gate::presencePeak, cap ("FILTER2_RESONANCE", 0.25f)),
                // A resonant low-pass closed low that its envelope opens on each note (a
                // pluck's) is heard by its peak: opened far, the peak leaves the harmonics the
                // sound has and the sound dulls. It opens less, its peak a little higher.
                when (Gate::resonantLowPass, openCutoff ({0.3f, 0.35f, 0.4f, 0.3f}, 0.04f)),
                when (Gate::plainFilter, openCutoff (0.7f)),
                when (Gate::resonantLowPass, nudge ("FILTER1_RESONANCE", {0.18f, 0.18f, 0.2f, 0.16f})),
                when (Gate::resonantLowPass, cap ("FILTER1_RESONANCE", 0.35f)),
                when (Gate::plays, nudge ("FM_DEPTH_A_B", 0.06f)), when (Gate::effectPlays, raise ("DIST_TONE", 0.8f)),
                when (Gate::effectPlays, raise ("EQ_HIGH_GAIN", 0.65f))}}}},
        {{.descriptors = {"dark"}, .words = kDarkWords},
         {{{.reduces = kDarkWords}, {scale ("FILTER1_CUTOFF", 0.6f)}},
          {{}, darkening()}}},
        // "Warm it up with some saturation": the warmth is the saturation's, not a closed filter.
        {{.descriptors = {"warm"}},
         {{{.reduces = {"warm"}}, {scale ("FILTER1_CUTOFF", 0.25f)}},
          {{},
           {when (Gate::driveUnnamed, scaleWithin ("FILTER1_CUTOFF", kWarming, kHeardCutoff)),
            when (Gate::driveUnnamed, when (Gate::plays, scale ("FILTER1_ENV_AMOUNT", -0.3f)))}}}},
        // Colder is the other way from warmer.
        {{.descriptors = {"cold"}},
         {{{.reduces = {"cold"}}, {scaleWithin ("FILTER1_CUTOFF", -0.2f, kHeardCutoff)}},
          {{}, {scale ("FILTER1_CUTOFF", 0.25f)}}}},
        // 4: FM
        {{.descriptors = {"fm", "bell", "clang", "metallic", "operator", kFmModelDescriptor}},
         {{{.reduces = {"fm", "metallic", "bell", "clang", "bite"}}, {scale ("FM_DEPTH_A_B", -0.5f)}},
          {{}, {nudge ("FM_DEPTH_A_B", 0.7f)}}}},
        // 5-7: width, moved where this sound's width plays: the unison spread of both
        // oscillators, the chorus, the delay's spread and the reverb's width. "More mono" and
        // "less stereo" narrow the sound; "mono" alone plays one voice at a time.
        {{.descriptors = {"wide", "stereo"}, .words = {"width", "widen", "stereo", "spread", "broader"},
          .intents = narrowerIntent},
         {// "No stereo", "kill the stereo width": none of it.
          {{.negated = {"stereo", "stereo image", "stereo width", "stereo field", "stereo spread", "width"}},
           collapsingToMono()},
          {{.reduces = {"wide", "width", "stereo", "spread", "broad"}, .intents = narrowerIntent}, narrowing()},
          // "Narrow the stereo image", "make the stereo image mono": the rows below decide.
          {{.descriptors = {"narrow", "mono"}, .words = {"narrow", "narrower", "narrowing", "mono"}}, {}},
          {{}, widening()}}},
        {{.descriptors = {"narrow"}}, {{{.reduces = {"narrow"}}, widening()}, {{}, narrowing()}}},
        {{.descriptors = {"mono"}},
         {{{.phrases = {"more mono", "closer to mono", "towards mono", "toward mono", "monoish", "mono ish",
                        "nearly mono", "almost mono", "a bit mono", "more in mono"}},
           narrowing()},
          // "Collapse it to mono", "sum it to mono", "in mono": the stereo image, not one voice.
          // "Fully mono", "mono it", "dead mono": all of the image, said outright.
          {{.words = {"collapse", "collapsed", "sum", "summed", "image", "field"},
            .phrases = {"to mono", "into mono", "in mono", "mono width", "mono stereo", "fully mono", "completely mono",
                        "totally mono", "entirely mono", "all mono", "full mono", "pure mono", "purely mono",
                        "dead mono", "strictly mono", "true mono", "mono it", "mono this", "mono the sound",
                        "mono sum", "mono summed", "mono compatible"}},
           collapsingToMono()},
          {{.reduces = {"mono"}}, widening()},
          {{}, plainMono()}}},
        {{.phrases = kCentrePhrases},
         {{{.phrases = {"more centred", "more centered", "a bit", "a little", "slightly", "somewhat"}}, narrowing()},
          {{}, collapsingToMono()}}},
        // 8-11: drive. Drive named outright ("dirty it up", "distort it") is the distortion
        // rule's alone: added on top of it, the wet would be louder than the sound.
        {{.descriptors = {"aggressive", "harsh", "dirty", "distorted"}},
         {{{.reduces = kDriveWords},
           {scale ("DIST_MIX", -0.6f), scale ("DIST_DRIVE", -0.5f), scale ("FILTER1_DRIVE", -0.5f)}},
          {{},
           {when (Gate::driveUnnamed, nudge ("DIST_MIX", 0.22f)), when (Gate::driveUnnamed, nudge ("DIST_DRIVE", 8.0f)),
            when (Gate::driveUnnamed, nudge ("FILTER1_DRIVE", 0.15f))}}}},
        // Harshness is in the highs as much as in the drive.
        {{.words = {"harsh", "harshness", "harsher", "shrill", "fizzy", "fizz", "abrasive"}},
         {{{.reduces = {"harsh", "harshness", "shrill", "fizzy", "fizz", "abrasive"}},
           {scaleWithin ("FILTER1_CUTOFF", -0.3f, kHeardCutoff), scale ("FILTER1_RESONANCE", -0.4f)}}}},
        // Less soft or muffled is not softer.
        {{.descriptors = {"soft", "gentle", "smooth"}},
         {// "Calm the movement", "calm the reverb down": the verb names what to calm.
          {{.phrases = {"calm the", "calm down", "calm it", "calm my", "calm that", "calm this", "calm some"},
            .reduces = {"soft", "softer", "gentle", "smooth", "muffled", "muted"}},
           {}},
          // "A gentle sweep on the filter", "a smooth wobble": the word says how the movement
          // goes; the sound itself keeps its attack, drive and brightness.
          {{.phrases = kGentleMotionPhrases}, {}},
          {{},
           {scale ("DIST_MIX", -0.6f), scale ("DIST_DRIVE", -0.5f), scale ("FILTER1_DRIVE", -0.5f),
            scale ("FILTER1_CUTOFF", -0.2f), nudge ("ATTACK", 0.05f), scale ("FILTER1_RESONANCE", -0.4f)}}}},
        {{.descriptors = {"clean"}}, {{{}, {scale ("DIST_MIX", -0.7f), scale ("DIST_DRIVE", -0.6f)}}}},
        // "Make it harder" is drive (the distortion rule's); a harder attack or hit is not.
        {{.descriptors = {"hard"}},
         {{{},
           {when (Gate::driveUnnamed, nudge ("FILTER1_DRIVE", 0.12f)),
            when (Gate::driveUnnamed, scale ("FILTER1_CUTOFF", 0.2f)),
            when (Gate::driveUnnamed, nudge ("FILTER1_RESONANCE", 0.08f))}}}},
        // 12-13: movement
        {{.descriptors = {"evolving", "moving", "animated", "pulsing", "movement", "breathing"},
          .words = kMotionWords,
          .phrases = kMovePhrases},
         {// "Stop the filter moving", "get rid of the wobble": the LFOs stop moving anything.
          {{.negated = kMotionWords}, stilling (-0.5f, 0.1f, scaleLfoRoutes (-3.0f))},
          {{.phrases = {"move less", "moves less", "moving less"}, .reduces = kMotionWords},
           stilling (-0.6f, 0.2f, scaleLfoRoutes (-0.5f, {0.15f, 0.12f, 0.15f, 0.18f}))},
          // A vibrato moves the pitch (its own row), not the filter.
          {{.intents = vibratoIntent}, {}},
          // "A slow filter sweep", "sweep the filter slowly": some 30 % slower, still a whole
          // sweep within a held note of a second or so (0.9 Hz or faster, as a new sound's slow
          // sweep), wherever the free-running LFO stands.
          {{.longer = {"sweep", "filter", "cutoff", "movement", "motion", "modulation", "wobble"}},
           moving ({0.9f, 0.95f, 1.0f, 0.92f})},
          {{}, moving ({1.3f, 1.2f, 1.6f, 1.4f})}}},
        {{.descriptors = {"static", "stable"},
          .words = {"steady", "steadier", "stiller", "calmer"},
          .phrases = {"keep it still", "hold still", "stay still", "sit still", "more still", "less busy"}},
         {{{}, stilling (-0.6f, 0.2f, scaleLfoRoutes (-0.6f, {0.15f, 0.12f, 0.15f, 0.18f}))}}},
        // 14-16: envelope
        {{.descriptors = {"punchy", "snappy"}, .words = {"punch"}},
         {{{.reduces = {"punchy", "punch", "snappy"}},
           {raise ("ATTACK", {0.03f, 0.025f, 0.04f, 0.02f}), scale ("DECAY", 0.3f)}},
          {{},
           {when (Gate::attackToShorten, scale ("ATTACK", -0.6f)), when (Gate::attackToShorten, attackAtOnce()),
            when (Gate::attackChanged, scale ("DECAY", -0.3f))}}}},
        // "Long" next to an envelope stage or an effect ("a long reverb", "a long tail") is that
        // stage's or effect's: their rows read it, and the notes keep their own release.
        {{.descriptors = {"long", "sustained"}},
         {{{.reduces = {"long", "release", "sustain"}}, {scale ("RELEASE", -0.45f)}},
          {{.words = {"attack", "release", "tail", "tails", "decay", "sustain", "reverb", "delay", "echo"}}, {}},
          {{}, {nudge ("RELEASE", 1.0f), nudge ("SUSTAIN", 0.1f)}}}},
        // "Shorter" alone shortens the notes; next to an envelope stage or an effect the rows of
        // that stage or effect read it. The decay shortens enough on every candidate to be heard
        // on a note that dies away while held, where the release plays nothing.
        {{.descriptors = {"short"}, .words = {"short", "shorter", "shorten"}, .phrases = kTighterNotePhrases},
         {{{.words = {"attack", "release", "tail", "tails", "decay", "sustain", "reverb", "delay", "echo"}}, {}},
          {{}, {scale ("RELEASE", -0.5f), scale ("DECAY", {-0.4f, -0.45f, -0.6f, -0.35f})}}}},
        // 17-19: body and noise
        {{.descriptors = {"deep", "thick", "fat", "sub"},
          .phrases = {"more bass", "more sub", "more low end", "more lows", "more bottom end", "more weight", "more body",
                      "bass boost", "boost the bass", "boost bass", "add bass", "add sub", "add some bass",
                      "add some sub", "heavier bass", "bigger bass"},
          .reduces = kBodyWords},
         {{{.reduces = kBodyWords}, {scale ("SUB_LEVEL", -0.5f)}},
          {{}, {nudge ("SUB_LEVEL", 0.3f), nudge ("OSC2_LEVEL", 0.1f)}}}},
        {{.descriptors = {"airy", "thin"}, .words = {"air"}},
         {{{.reduces = {"airy", "thin", "air"}}, {nudge ("SUB_LEVEL", 0.2f), scale ("FILTER1_CUTOFF", -0.15f)}},
          {{}, {scale ("SUB_LEVEL", -0.6f), scale ("FILTER1_CUTOFF", 0.3f)}}}},
        {{.descriptors = {"noisy", "noise", "breathy", "hiss"}, .words = kNoiseWords},
         {{{.descriptors = {"clean"}, .reduces = kNoiseWords}, {scale ("NOISE_LEVEL", -0.6f)}},
          {{}, {nudge ("NOISE_LEVEL", 0.14f)}}}},
        // The filter named: opened or closed.
        {{.words = {"cutoff", "filter"}},
         {{{.words = {"resonance", "reso", "drive", "envelope", "moving", "movement", "move", "moves", "wobble",
                      "wobbling", "sweep", "sweeping", "lfo", "modulation", "motion"}},
           {}},
          {{.phrases = {"close the filter", "close filter", "close down the filter", "filter down", "cutoff down",
                        "darker filter"},
            .reduces = {"cutoff", "filter"}},
           {scaleWithin ("FILTER1_CUTOFF", -0.4f, kHeardCutoff)}},
          {{.phrases = {"open the filter", "open filter", "open up the filter", "filter up", "cutoff up", "higher cutoff",
                        "raise the cutoff", "raise cutoff", "increase the cutoff", "increase cutoff", "more cutoff",
                        "brighter filter"}},
           {openCutoff (0.7f)}}}},
    };
    return rules;
}

const std::vector<Rule>& wordAndIntentRules()
{
    static const std::vector<Rule> rules{
        // 1-4: envelope words
        {{.words = {"sustain"}},
         {{{.reduces = {"sustain"}}, {scale ("SUSTAIN", -0.45f)}},
          {{}, {nudge ("SUSTAIN", {0.22f, 0.22f, 0.22f, 0.12f})}}}},
        // The time words by "release" or "tail" decide its way ("faster release", "the tail is
        // too long"); without one it lengthens.
        {{.words = {"release", "releases", "tail", "tails", "ringing"},
          .phrases = {"ring out", "let it ring", "fade out", "fades out", "fading out", "notes ring", "let them ring",
                      "ring on", "ring longer", "die away", "dies away", "die out", "dies out", "die off", "dies off",
                      "fade away", "fades away"}},
         {{{.phrases = {"release shorter", "shorter release", "tail shorter", "shorter tail"},
            .reduces = {"release", "tail", "fade out", "ringing"},
            .shorter = {"release", "tail", "fade out", "ring out", "die away", "dies away", "die out", "dies out",
                        "die off", "dies off", "fade away", "fades away"}},
           // What rings on after the note is the reverb's tail too: its room shrinks with the release.
           {scale ("RELEASE", {-0.55f, -0.4f, -0.55f, -0.28f}), onLanes (L1, scale ("DECAY", -0.14f)),
            onLanes (L2, nudge ("SUSTAIN", -0.06f)), scale ("REVERB_SIZE", {-0.45f, -0.45f, -0.6f, -0.35f})}},
          {{}, {lengthen ("RELEASE", {0.7f, 0.7f, 0.7f, 0.35f}, 0.4f), onLanes (L2, nudge ("SUSTAIN", 0.08f))}}}},
        // A slower or softer attack is about two and a half times as long (at least a heard
        // swell), a faster, snappier or sharper one under half as long; the decay goes along, so
        // that the two-write floor never reaches for a sustain that would collapse the swell.
        // The words right by "attack" decide first, then the prompt's other direction words.
        {{.words = {"attack", "swell"},
          .phrases = kFadeInPhrases,
          .intents = atOnceIntent,
          .shorter = kComeInPhrases,
          .longer = kComeInPhrases},
         {{{.phrases = {"slower attack", "softer attack", "longer attack", "slow attack", "soft attack",
                        "gentler attack", "gentle attack", "smoother attack", "smooth attack", "less attack",
                        "attack slower", "attack longer", "attack softer", "too much attack", "not so much attack",
                        "not as much attack", "soften the attack", "soften attack"},
            .longer = {"attack", "fade in", "swell in", "come in", "comes in", "coming in", "kick in", "kicks in",
                       "kicking in"}},
           lengthenAttack()},
          {{.intents = atOnceIntent}, attackAtOnceNow()},
          {{.phrases = {"shorter attack", "faster attack", "quicker attack", "snappier attack", "sharper attack",
                        "punchier attack", "harder attack", "tighter attack", "more attack", "fast attack",
                        "quick attack", "snappy attack", "sharp attack", "short attack", "punchy attack",
                        "instant attack", "attack faster", "attack shorter", "attack quicker", "attack snappier",
                        "speed up", "less of a swell", "less swell", "not so much of a swell", "no swell"},
            .reduces = {"attack", "swell"},
            .shorter = {"attack", "fade in", "swell in", "come in", "comes in", "coming in", "kick in", "kicks in",
                        "kicking in"}},
           shortenAttack()},
          {{.words = {"faster", "fast", "quicker", "quick", "snappier", "snappy", "sharper", "sharp", "punchier",
                      "punchy", "harder", "tighter", "shorter", "short", "instant", "immediate", "shorten"}},
           shortenAttack()},
          // "Let it fade in": a fade-in is slower than what it has.
          {{.words = {"slower", "slow", "softer", "soft", "longer", "long", "gentler", "gentle", "smoother", "smooth",
                      "lengthen", "swell", "swelling"},
            .phrases = kFadeInPhrases},
           lengthenAttack()},
          {{}, {nudge ("ATTACK", 0.025f)}}}},
        // Notes that die away sooner fade while held too: the decay shortens with the release.
        {{.shorter = {"die away", "dies away", "die out", "dies out", "die off", "dies off", "fade away", "fades away"}},
         {{{}, {scale ("DECAY", {-0.5f, -0.45f, -0.55f, -0.4f})}}}},
        // The time words by "decay" decide its way too ("a faster decay", "the decay is too long").
        {{.words = {"decay", "decays"}},
         {{{.phrases = {"shorter decay"}, .reduces = {"decay"}, .shorter = {"decay"}}, {scale ("DECAY", -0.4f)}},
          {{}, {nudge ("DECAY", {0.18f, 0.18f, 0.18f, 0.09f})}}}},
        // 5-7: filter and voice words
        {{.words = {"resonance", "reso"}},
         {{{.reduces = {"resonance", "reso"}}, {scale ("FILTER1_RESONANCE", -0.5f)}},
          {{},
           {nudge ("FILTER1_RESONANCE", {0.18f, 0.18f, 0.18f, 0.1f}),
            when (Gate::notHarshOrBright, cap ("DIST_MIX", 0.16f)),
            when (Gate::notHarshOrBright, cap ("FILTER1_DRIVE", 0.2f)),
            when (Gate::notHarshOrBright, onLanes (L1, scale ("FILTER1_CUTOFF", -0.12f))),
            when (Gate::notHarshOrBright, onLanes (L2, cap ("DIST_TONE", 0.52f)))},
           "R2-c negative constraint honored: resonance increase constrained by not-harsh/not-bright language.",
           Gate::notHarshOrBright}}},
        {{.words = {"detune"}},
         {{{.reduces = {"detune"}}, {nudge ("OSC1_UNISON_DETUNE", -0.1f)}},
          {{}, {nudge ("OSC1_UNISON_DETUNE", 0.12f)}}}},
        {{.words = {"glide", "portamento"}},
         {{{.reduces = {"glide", "portamento"}}, {scale ("GLIDE_TIME", -0.6f)}}, {{}, {nudge ("GLIDE_TIME", 30.0f)}}}},
        // 8: distortion
        {{.intents = distortionIntent},
         {// "Take the distortion off", "get rid of the drive": it goes.
          {{.negated = kDriveWords}, {clear ("DIST_MIX"), scale ("FILTER1_DRIVE", -3.0f)}},
          {{.phrases = {"less distorted"}, .reduces = kDriveWords, .negated = {"distorted"}},
           {scale ("DIST_MIX", -0.65f), scale ("DIST_DRIVE", -0.55f), scale ("FILTER1_DRIVE", -0.45f)}},
          {{},
           // The rack's distortion has no make-up gain: driven gently, its wet is the sound
           // made louder by the drive, with few harmonics. A distortion the sound gains is
           // driven through saturation instead, where its wet stays at about one level, and
           // mixed in low under the dry: the harmonics are heard and the level barely moves
           // (about +3 dB over the quietest pads of the library, less over louder sounds). The
           // diode gives the most harmonics for its level; the hard clip and the tape are a dB
           // or more louder. One the sound already plays keeps its kind, is driven 8 dB harder
           // and mixed 0.14 higher (at full strength): its wet saturated already, that adds
           // harmonics for a dB or two. The tube's knee is soft: driven harder it is mostly
           // louder, so the sources feeding it are halved while it is driven 14 dB harder and
           // mixed 0.25 lower (at full strength): its harmonics grow and the held level stays
           // within a dB or so.
           {raise ("DIST_MIX", {0.06f, 0.07f, 0.05f, 0.05f}),
            when (Gate::distortionRaised, set ("DIST_ALGO", 2.0f)),
            when (Gate::distortionRaised, raise ("DIST_DRIVE", {30.0f, 27.0f, 30.0f, 30.0f})),
            when (Gate::clipperKept, nudge ("DIST_DRIVE", 8.0f)), when (Gate::clipperKept, nudge ("DIST_MIX", 0.14f)),
            when (Gate::tubeKept, nudge ("DIST_DRIVE", 14.0f)), when (Gate::tubeKept, scale ("OSC1_LEVEL", -0.5f)),
            when (Gate::tubeKept, scale ("OSC2_LEVEL", -0.5f)), when (Gate::tubeKept, scale ("SUB_LEVEL", -0.5f)),
            when (Gate::tubeKept, scale ("NOISE_LEVEL", -0.5f)), when (Gate::tubeKept, nudge ("DIST_MIX", -0.25f)),
            onLanes (L1, cap ("DIST_TONE", 0.5f)),
            onLanes (L2, nudge ("OSC1_MUTATE_AMOUNT", 0.08f)), onLanes (L3, cap ("DIST_TONE", 0.58f))}}}},
        // 9-10: pitch and wavetable motion. A vibrato asked for is one the ear hears as such.
        {{.intents = vibratoIntent}, {{{}, {vibrato()}}}},
        {{.intents = pitchLfoIntent},
         {{{.phrases = {"sync", "tempo"}},
           {set ("LFO3_SHAPE", {0.0f, 0.0f, 3.0f, 0.0f}), set ("LFO3_SYNC", 1.0f),
            set ("LFO3_RATE_SYNC", {9.0f, 9.0f, 12.0f, 9.0f})}},
          {{},
           {set ("LFO3_SHAPE", {0.0f, 0.0f, 3.0f, 0.0f}), set ("LFO3_SYNC", {0.0f, 0.0f, 1.0f, 0.0f}),
            onLanes (L2, set ("LFO3_RATE_SYNC", 12.0f)),
            onLanes (L0 | L1 | L3, set ("LFO3_RATE", {0.28f, 0.42f, 0.0f, 0.16f}))}}},
         {set ("LFO3_BIPOLAR", 1.0f), set ("LFO3_ENVELOPE", 0.0f), route (kPitchRoute),
          onLanes (L2, nudge ("OSC1_MUTATE_AMOUNT", 0.06f))}},
        // Less vibrato turns the LFO routes down; it never adds one.
        {{.words = {"vibrato"}}, {{{.reduces = {"vibrato"}}, {scaleLfoRoutes (-0.6f)}}}},
        {{.intents = wavetableMotionIntent},
         {{{},
           {nudge ("OSC1_WT_POSITION", {0.12f, -0.1f, 0.12f, 0.06f}),
            nudge ("OSC1_MUTATE_AMOUNT", {0.14f, 0.14f, 0.14f, 0.06f}),
            onLanes (L1, raise ("OSC1_MUTATE_AMOUNT", 0.18f)), onLanes (L2, set ("LFO4_SHAPE", 3.0f)),
            onLanes (L2, set ("LFO4_SYNC", 1.0f)), onLanes (L2, set ("LFO4_RATE_SYNC", 12.0f)),
            onLanes (L2, set ("LFO4_BIPOLAR", 1.0f)), onLanes (L2, set ("LFO4_ENVELOPE", 0.0f)),
            onLanes (L2, route (kWavetableRoute))}}}},
        // 11-13: clean-up of space and modulation effects
        {{.intents = dryIntent},
         {{{},
           {cap ("OSC1_UNISON_SPREAD", {0.1f, 0.1f, 0.1f, 0.22f}), clear ("CHORUS_MIX"), clear ("PHASER_MIX"),
            when (Gate::monoPhrase, set ("VOICES", 1.0f)), onLanes (L1, scale ("FILTER1_CUTOFF", -0.08f)),
            onLanes (L2, scale ("RELEASE", -0.28f)), onLanes (L2, scale ("DECAY", -0.12f)),
            onLanes (L3, nudge ("ATTACK", 0.008f))}}}},
        {{.intents = noChorusIntent},
         {{{},
           {clear ("CHORUS_MIX"), clear ("PHASER_MIX"), onLanes (L1, cap ("OSC1_UNISON_SPREAD", 0.28f)),
            onLanes (L2, scale ("FILTER1_CUTOFF", -0.06f)), onLanes (L3, cap ("OSC1_UNISON_DETUNE", 0.06f))}}}},
        {{.intents = noPhaserIntent},
         {{{},
           {clear ("PHASER_MIX"), onLanes (L1, cap ("OSC1_UNISON_SPREAD", 0.24f)),
            onLanes (L2, scale ("FILTER1_CUTOFF", -0.04f)), onLanes (L3, nudge ("ATTACK", 0.004f))}}}},
        // 14-15: acid and plucks
        {{.phrases = {"acid", "acid bass"}},
         {{{},
           {nudge ("FILTER1_RESONANCE", {0.15f, 0.15f, 0.15f, 0.08f}),
            nudge ("FILTER1_ENV_AMOUNT", {650.0f, 650.0f, 650.0f, 250.0f}),
            when (Gate::harshOrBrightAllowed, nudge ("FILTER1_DRIVE", {0.1f, 0.1f, 0.1f, 0.05f}))}}}},
        {{.words = {"pluck", "plucky", "plucked", "pluckier", "percussive", "stab", "staccato"}},
         {{{.reduces = {"pluck", "plucky", "plucked", "percussive"}},
           {nudge ("DECAY", 0.15f), nudge ("SUSTAIN", 0.12f), nudge ("RELEASE", 0.1f)}},
          {{}, {scale ("ATTACK", -0.65f), cap ("ATTACK", 0.02f), scale ("DECAY", -0.35f), scale ("SUSTAIN", -0.45f)}}}},
    };
    return rules;
}

const std::vector<TargetRule>& targetFallbacks()
{
    using S = OrluneIntentSpec;
    static const std::vector<TargetRule> rules{
        {&S::movement,
         true,
         0.35f,
         {"evolving", "moving", "animated", "pulsing", "movement", "static", "stable"},
         {nudge ("OSC1_MUTATE_AMOUNT", 0.12f), nudge ("OSC1_WARP_AMOUNT", 0.08f), nudge ("CHORUS_DEPTH", 0.1f)}},
        {&S::noisiness,
         true,
         0.32f,
         {"noisy", "noise", "breathy", "hiss", "clean", "airy"},
         {nudge ("NOISE_LEVEL", 0.12f)}},
        {&S::bassEnergy, true, 0.38f, {"deep", "thick", "fat", "sub", "airy", "thin"}, {nudge ("SUB_LEVEL", 0.16f)}},
        {&S::aggression,
         true,
         0.38f,
         {"aggressive", "harsh", "dirty", "distorted", "soft", "gentle", "clean", "hard"},
         {when (Gate::driveUnnamed, nudge ("DIST_MIX", 0.14f)), when (Gate::driveUnnamed, nudge ("DIST_DRIVE", 5.0f)),
          when (Gate::driveUnnamed, nudge ("FILTER1_DRIVE", 0.1f))}},
        {&S::pluckiness,
         true,
         0.35f,
         {"pluck", "plucky", "percussive", "long", "sustained", "short", "punchy", "snappy"},
         {scale ("ATTACK", -0.5f), scale ("DECAY", -0.2f)}},
        {&S::metallic,
         true,
         0.35f,
         {"fm", "metallic", "bell", "clang", "operator", kFmModelDescriptor},
         {nudge ("FM_DEPTH_A_B", 0.5f)}},
        {&S::formant,
         true,
         0.3f,
         {"vowel", "formant", "nasal"},
         {set ("OSC1_WARP_MODE", 6.0f), nudge ("OSC1_WARP_AMOUNT", 0.16f)}},
        {&S::width,
         true,
         0.62f,
         {"wide", "narrow", "mono", "stereo"},
         {nudge ("OSC1_UNISON_SPREAD", 0.16f), nudge ("CHORUS_MIX", 0.1f)}},
        {&S::width, false, 0.38f, {"wide", "narrow", "mono", "stereo"}, {nudge ("OSC1_UNISON_SPREAD", -0.16f)}},
        {&S::warmth, true, 0.63f, {"warm", "cold", "bright", "dark"}, {scale ("FILTER1_CUTOFF", -0.15f)}},
        {&S::warmth, false, 0.37f, {"warm", "cold", "bright", "dark"}, {scale ("FILTER1_CUTOFF", 0.18f)}},
        {&S::brightness, true, 0.66f, {"bright", "dark", "warm"}, {scale ("FILTER1_CUTOFF", 0.22f)}},
        {&S::brightness, false, 0.34f, {"bright", "dark", "warm"}, {scale ("FILTER1_CUTOFF", -0.22f)}},
    };
    return rules;
}

const std::vector<Write>& psychedelicFallback()
{
    static const std::vector<Write> writes{
        onLanes (L0, toggle ("OSC1_MUTATE_AMOUNT", 0.24f, 0.12f)),
        onLanes (L0, toggle ("OSC1_WARP_AMOUNT", 0.18f, 0.08f)),
        onLanes (L0, toggle ("OSC1_WT_POSITION", 0.64f, 0.38f)),
        onLanes (L1, toggle ("CHORUS_DEPTH", 0.58f, 0.38f)),
        onLanes (L1, toggle ("CHORUS_MIX", 0.24f, 0.12f)),
        onLanes (L1, toggle ("OSC1_UNISON_SPREAD", 0.78f, 0.58f)),
        onLanes (L2, toggle ("OSC1_WARP_MODE", 6.0f, 3.0f)),
        onLanes (L2, toggle ("OSC1_WARP_AMOUNT", 0.22f, 0.1f)),
        onLanes (L2, toggle ("FILTER1_RESONANCE", 0.32f, 0.2f)),
        when (Gate::spaceSuppressed, onLanes (L3, toggle ("OSC1_MUTATE_AMOUNT", 0.16f, 0.08f))),
        when (Gate::spaceSuppressed, onLanes (L3, toggle ("CHORUS_DEPTH", 0.48f, 0.32f))),
        when (Gate::spaceAllowed, onLanes (L3, toggle ("DELAY_MIX", 0.14f, 0.08f))),
        when (Gate::spaceAllowed, onLanes (L3, toggle ("DELAY_FEEDBACK", 0.28f, 0.18f))),
        when (Gate::spaceAllowed, onLanes (L3, toggle ("REVERB_MIX", 0.1f, 0.06f))),
    };
    return writes;
}

const std::vector<Write>& powerfulFallback()
{
    static const std::vector<Write> writes{
        onLanes (L0, toggle ("SUB_LEVEL", 0.34f, 0.18f)),
        onLanes (L0, toggle ("OSC2_LEVEL", 0.92f, 0.78f)),
        onLanes (L0, toggle ("FILTER1_DRIVE", 0.18f, 0.1f)),
        onLanes (L1, toggle ("OSC1_UNISON_VOICES", 5.0f, 3.0f)),
        onLanes (L1, toggle ("OSC1_UNISON_DETUNE", 0.24f, 0.14f)),
        onLanes (L1, toggle ("OSC1_UNISON_SPREAD", 0.72f, 0.58f)),
        onLanes (L2, toggle ("DIST_MIX", 0.24f, 0.14f)),
        onLanes (L2, toggle ("DIST_DRIVE", 10.0f, 6.0f)),
        onLanes (L2, toggle ("FILTER1_DRIVE", 0.22f, 0.12f)),
        onLanes (L3, toggle ("FILTER1_RESONANCE", 0.28f, 0.18f)),
        onLanes (L3, toggle ("FILTER1_DRIVE", 0.16f, 0.08f)),
        onLanes (L3, toggle ("SUB_LEVEL", 0.28f, 0.14f)),
    };
    return writes;
}

// The first row whose trigger holds runs.
const std::vector<Rule>& repairRules()
{
    static const std::vector<Rule> rules{
        {{.intents = pitchLfoIntent | wavetableMotionIntent | alienIntent},
         {{{},
           {toggle ("OSC1_MUTATE_AMOUNT", {0.2f, 0.2f, 0.2f, 0.08f}, 0.12f),
            toggle ("OSC1_WT_POSITION", {0.62f, 0.35f, 0.62f, 0.62f}, 0.48f)}}}},
        {{.intents = dryIntent | noChorusIntent},
         {{{},
           {toggle ("OSC1_UNISON_SPREAD", {0.06f, 0.06f, 0.06f, 0.18f}, 0.12f),
            toggle ("RELEASE", {0.16f, 0.16f, 0.16f, 0.22f}, 0.28f)}}}},
        // Less drive on a clean sound is nothing to do: the floor never adds what was turned down.
        {{.intents = distortionIntent},
         {{{.phrases = {"less distorted"}, .reduces = kDriveWords, .negated = {"distorted"}}, {}},
          {{},
           {toggle ("DIST_TONE", {0.62f, 0.44f, 0.62f, 0.62f}, 0.52f),
            toggle ("FILTER1_DRIVE", {0.22f, 0.22f, 0.22f, 0.1f}, 0.16f)}}}},
        {{.words = {"resonance", "reso"}},
         {{{.reduces = {"resonance", "reso"}}, {}},
          {{},
           {toggle ("FILTER1_ENV_AMOUNT", {1320.0f, 1320.0f, 1320.0f, 720.0f}, 980.0f),
            when (Gate::notHarshOrBright, toggle ("DIST_TONE", 0.46f, 0.52f)),
            when (Gate::harshOrBrightAllowed, toggle ("DIST_TONE", 0.58f, 0.52f))}}}},
        // What the envelope rows moved keeps its way: the floor adds, it does not overwrite, and
        // it moves no stage the words did not name (a longer release keeps its sustain).
        {{.words = {"release", "tail", "attack", "decay", "sustain"}},
         {{{.words = {"release", "tail", "tails", "attack"}, .phrases = kFadeInPhrases}, {}},
          {{},
           {when (Gate::unchanged, toggle ("DECAY", {0.44f, 0.44f, 0.44f, 0.25f}, 0.34f)),
            when (Gate::unchanged, toggle ("SUSTAIN", {0.58f, 0.58f, 0.42f, 0.58f}, 0.5f))}}}},
        // A brighter or crisper sound never gets its filter closed to make up the floor.
        {{.descriptors = {"bright"}, .words = kBrightWords, .intents = sharpIntent},
         {{{.reduces = kBrightWords},
           {support ("direct Transform fill", 5),
            toggle ("FILTER1_CUTOFF", {3200.0f, 3200.0f, 3200.0f, 1800.0f}, 2400.0f)}},
          {{}, {support ("direct Transform fill", 5)}}}},
        {{},
         {{{},
           {support ("direct Transform fill", 5),
            toggle ("FILTER1_CUTOFF", {3200.0f, 3200.0f, 3200.0f, 1800.0f}, 2400.0f)}}}},
    };
    return rules;
}

const std::vector<Rule>& fxRepairRules()
{
    static const std::vector<Rule> rules{
        {{.phrases = {"more fx", "room effects"}, .intents = wantDelay},
         {{{},
           {when (Gate::unchanged, toggle ("DELAY_FEEDBACK", {0.32f, 0.32f, 0.32f, 0.18f}, 0.24f)),
            when (Gate::unchangedAtMostOneChange, toggle ("DELAY_SPREAD", {0.48f, 0.48f, 0.48f, 0.22f}, 0.34f))}}}},
        {{.phrases = {"more fx", "room effects", "room ambience"}, .intents = wantReverb},
         {{{},
           {when (Gate::unchanged, toggle ("REVERB_SIZE", {0.48f, 0.48f, 0.48f, 0.32f}, 0.4f)),
            when (Gate::unchangedAtMostOneChange, toggle ("REVERB_PRE_DELAY", {18.0f, 18.0f, 18.0f, 8.0f}, 12.0f))}}}},
    };
    return rules;
}

bool anyHolds (const std::vector<const char*>& terms, bool (*test) (const OrluneIntentSpec&, const juce::String&),
               const OrluneIntentSpec& spec)
{
    for (const auto* term : terms)
        if (test (spec, term))
            return true;
    return false;
}

bool asksShorter (const OrluneIntentSpec& spec, const juce::String& subject)
{
    return promptMovesTime (spec, subject) == TimeDirection::shorter;
}

bool asksLonger (const OrluneIntentSpec& spec, const juce::String& subject)
{
    return promptMovesTime (spec, subject) == TimeDirection::longer;
}

bool holds (const Match& match, const RefinementContext& context)
{
    const auto& spec = context.spec;
    const bool empty = match.descriptors.empty() && match.words.empty() && match.phrases.empty() &&
                       match.reduces.empty() && match.negated.empty() && match.intents == 0 && match.shorter.empty() &&
                       match.longer.empty();
    return empty || context.intents.has (match.intents) || anyHolds (match.descriptors, hasDescriptor, spec) ||
           anyHolds (match.words, promptContainsWhole, spec) || anyHolds (match.phrases, promptContainsPhrase, spec) ||
           anyHolds (match.reduces, promptReduces, spec) || anyHolds (match.negated, promptNegates, spec) ||
           anyHolds (match.shorter, asksShorter, spec) || anyHolds (match.longer, asksLonger, spec);
}

// The route depth (before the lane's strength) that sweeps the cutoff down to `troughHz` at
// least: modulation moves the perceptual position, down in proportion to it. 0 when the
// cutoff is below the trough already or no trough is asked for.
float depthToReach (std::optional<float> cutoffHz, float troughHz, float strength)
{
    if (!cutoffHz.has_value() || troughHz <= 0.0f || *cutoffHz <= troughHz)
        return 0.0f;
    const float position = PerceptualCutoff::toPosition (*cutoffHz);
    return (1.0f - PerceptualCutoff::toPosition (troughHz) / position) / std::max (strength, 0.45f);
}

bool passes (Gate gate, const char* id, const RefinementContext& context)
{
    switch (gate)
    {
    case Gate::always:
        return true;
    case Gate::detunedStack:
    {
        // The few cents between two oscillators beat along with a stack of detuned voices; beside
        // one voice each they are the sound's thickness. MIX 0 plays oscillator 1 alone, 1
        // oscillator 2 alone.
        const auto value = [&] (const char* param) { return context.out.currentValue (param).value_or (0.0f); };
        const auto mix = value ("MIX");
        return mix > 0.02f && mix < 0.98f && value ("OSC1_LEVEL") > 0.01f && value ("OSC2_LEVEL") > 0.01f &&
               std::max (value ("OSC1_UNISON_VOICES"), value ("OSC2_UNISON_VOICES")) >= 1.5f;
    }
    case Gate::notHarshOrBright:
        return context.intents.has (notHarshOrBright);
    case Gate::harshOrBrightAllowed:
        return !context.intents.has (notHarshOrBright);
    case Gate::attackToShorten:
        return context.out.currentValue ("ATTACK").value_or (0.0f) > kAttackHeardAtOnce;
    case Gate::attackChanged:
        return context.out.paramAlreadyChanged ("ATTACK");
    case Gate::distortionRaised:
        return context.out.paramAlreadyChanged ("DIST_MIX");
    case Gate::distortionKept:
        return !context.out.paramAlreadyChanged ("DIST_MIX");
    case Gate::tubeKept:
    case Gate::clipperKept:
    {
        const bool tube = std::lround (context.out.currentValue ("DIST_ALGO").value_or (-1.0f)) == kTubeDistortion;
        return !context.out.paramAlreadyChanged ("DIST_MIX") && tube == (gate == Gate::tubeKept);
    }
    case Gate::driveUnnamed:
        return !context.intents.has (distortionIntent);
    case Gate::monoPhrase:
        return promptContainsPhrase (context.spec, "mono");
    case Gate::spaceSuppressed:
        return context.suppressed.suppressDelay || context.suppressed.suppressReverb;
    case Gate::spaceAllowed:
        return !context.suppressed.suppressDelay && !context.suppressed.suppressReverb;
    case Gate::unchanged:
        return !context.out.paramAlreadyChanged (id);
    case Gate::diesAway:
        return context.out.currentValue ("SUSTAIN").value_or (1.0f) < 0.3f;
    case Gate::diesWithinASecond:
    case Gate::heardLonger:
    {
        const bool dies = passes (Gate::diesAway, id, context) && context.out.currentValue ("DECAY").value_or (1.0f) < 1.0f;
        return dies == (gate == Gate::diesWithinASecond);
    }
    case Gate::effectPlays:
    {
        const juce::String param (id);
        return context.out.soundPlaysModule (param.startsWith ("CHORUS_") ? "Chorus"
                                             : param.startsWith ("DIST_") ? "Distortion"
                                             : param.startsWith ("EQ_")   ? "EQ"
                                                                          : "Phaser");
    }
    case Gate::plays:
        return context.out.currentValue (id).value_or (0.0f) > 0.00001f;
    case Gate::presencePeak:
    {
        const auto& out = context.out;
        if (out.paramAlreadyChanged ("FILTER2_TYPE"))
            return out.currentValue ("FILTER2_TYPE").value_or (0.0f) == kPeakFilter;
        const auto read = [&out] (const char* param, float otherwise) { return out.currentValue (param).value_or (otherwise); };
        const auto secondType = (int)std::lround (read ("FILTER2_TYPE", -1.0f));
        const bool secondLowPass = secondType == 0 || secondType == 1 || secondType == 11 || secondType == 12;
        return read ("FILTER1_CUTOFF", 0.0f) >= kOpenLowPass && read ("FM_DEPTH_A_B", 0.0f) <= 0.00001f &&
               !out.soundPlaysModule ("Distortion") && !out.soundPlaysModule ("EQ") && secondLowPass &&
               read ("FILTER2_CUTOFF", 0.0f) >= kOpenLowPass && read ("FILTER_ROUTING", 1.0f) < 0.5f &&
               read ("FILTER_LINK", 1.0f) < 0.5f;
    }
    case Gate::resonantLowPass:
    case Gate::plainFilter:
    {
        const auto& out = context.out;
        const auto type = (int)std::lround (out.currentValue ("FILTER1_TYPE").value_or (-1.0f));
        const bool lowPass = type == 0 || type == 1 || type == 11 || type == 12;
        const auto cutoff = out.currentValue ("FILTER1_CUTOFF").value_or (20000.0f);
        const bool resonant = lowPass && cutoff < 6000.0f && out.currentValue ("FILTER1_RESONANCE").value_or (0.0f) >= 0.1f &&
                              out.currentValue ("FILTER1_ENV_AMOUNT").value_or (0.0f) >= cutoff;
        return resonant == (gate == Gate::resonantLowPass);
    }
    case Gate::fmPlays:
        return context.out.currentValue ("FM_DEPTH_A_B").value_or (0.0f) > 0.00001f;
    case Gate::fmSilent:
        return context.out.currentValue ("FM_DEPTH_A_B").value_or (0.0f) <= 0.00001f;
    case Gate::unchangedAtMostOneChange:
        return context.out.changeCount() <= 1 && !context.out.paramAlreadyChanged (id);
    }
    return false;
}

// The vibrato of the candidate's lane on the first LFO no route reads, routed to the fine tune
// in the pitch row's slot or the first free one, at the depth in cents whatever the lane's
// strength. A vibrato the sound plays already is moved instead (deeper, gentler, slower or
// faster as the words say): a second one beside it would beat against it. Nothing when no
// LFO or route slot is free.
void applyVibrato (const RefinementContext& context, const char* label)
{
    auto& out = context.out;
    const auto lane = out.lane().lane;
    const auto read = [&out] (const juce::String& id) { return out.currentValue (id); };
    const auto asked = vibratoFor (context.spec, lane);
    if (const auto played = vibratoPlayed (read))
    {
        const auto cents = vibratoCentsOver (*played, asked);
        out.rewriteRoute (played->slot, (float)played->fineDestination, std::copysign (cents / 100.0f, played->depth),
                          label, "vibrato words");
        if (asked.rateNamed && played->lfo <= 4)
            out.setParam ("LFO" + juce::String (played->lfo) + "_RATE", asked.rateHz);
        return;
    }
    const auto lfo = lfoFreeForVibrato (read);
    bool slotFree = false;
    for (int slot = 1; slot <= 8 && !slotFree; ++slot)
        slotFree = out.isModSlotEmpty (slot);
    if (lfo == 0 || !slotFree)
    {
        out.addSkippedAction (juce::String ("transformModRouteSkippedNoFreeLfoOrSlot: ") + label);
        return;
    }
    for (const auto& [id, value] : vibratoLfoSettings (lfo, asked))
        out.setParam (id, value);
    out.applyTransformModRoute (kPitchRoute.slot[(size_t)lane], lfo, kVibratoDestination,
                                asked.depthCents / 100.0f / out.lane().strength, label);
}

// `floor` is the change count before the rule began; a support write adds a change only when
// the rule made none.
void runWrites (const std::vector<Write>& writes, const RefinementContext& context, int floor)
{
    auto& out = context.out;
    const int lane = out.lane().lane;
    for (const auto& w : writes)
    {
        if ((w.lanes & (1u << lane)) == 0 || !passes (w.gate, w.id, context) || !passes (w.alsoGate, w.id, context))
            continue;
        const float a = w.a.v[(size_t)lane];
        switch (w.form)
        {
        case Form::set:
            out.setParam (w.id, a);
            break;
        case Form::nudge:
            out.nudgeParam (w.id, a);
            break;
        case Form::scale:
            out.scaleParam (w.id, a);
            break;
        case Form::cap:
            out.capParamAt (w.id, a);
            break;
        case Form::raise:
            out.raiseParamTo (w.id, a);
            break;
        case Form::clear:
            out.clearParam (w.id);
            break;
        case Form::toggle:
            out.writeDistinctParam (w.id, a, w.b.v[(size_t)lane]);
            break;
        case Form::scaleLfoRoutes:
            out.scaleLfoRouteDepths (a, w.id, w.b.v[(size_t)lane]);
            break;
        case Form::scaleEnvelopeBrightness:
            out.scaleEnvelopeBrightnessRouteDepths (a, w.id);
            break;
        case Form::centreImage:
            out.centreImage (w.id, std::min (w.b.v[(size_t)lane], std::max (0.0f, 1.0f + a * out.lane().strength)));
            break;
        case Form::shrink:
            if (const auto current = out.currentValue (w.id))
                out.setParam (w.id, *current * std::min (w.b.v[(size_t)lane],
                                                         std::max (0.0f, 1.0f + a * out.lane().strength)));
            break;
        case Form::reverbShare:
            stepReverbShare (context, a);
            break;
        case Form::lengthen:
            if (const auto current = out.currentValue (w.id))
                out.setParam (w.id, std::max (*current + a * out.lane().strength,
                                              *current * (1.0f + w.b.v[(size_t)lane] * out.lane().strength)));
            break;
        case Form::openCutoff:
            if (const auto current = out.currentValue (w.id))
            {
                const float s = out.lane().strength;
                const float up = PerceptualCutoff::toHz (PerceptualCutoff::toPosition (*current) + w.b.v[(size_t)lane] * s);
                out.setParam (w.id, std::max (*current * std::max (0.0f, 1.0f + a * s), up));
            }
            break;
        case Form::scaleWithin:
            if (const auto current = out.currentValue (w.id))
                out.setParam (w.id, std::min (*current, w.b.v[(size_t)lane]) *
                                        std::max (0.0f, 1.0f + a * out.lane().strength));
            break;
        case Form::support:
            out.writeSaturationSupport (floor, w.id, (int)a);
            break;
        case Form::vibrato:
            applyVibrato (context, w.id);
            break;
        case Form::fitToDecay:
            if (const auto decay = out.currentValue ("DECAY"); decay.has_value() && *decay > 0.0f)
                out.raiseParamTo (w.id, std::min (w.b.v[(size_t)lane], a / *decay));
            break;
        case Form::route:
        {
            const auto& r = *w.route;
            const auto i = (size_t)lane;
            auto cutoff = out.currentValue ("FILTER1_CUTOFF");
            auto trough = r.cutoffTroughHz[i];
            if (r.openAboveHz > 0.0f && cutoff.has_value() && *cutoff > r.openAboveHz)
            {
                out.setParam ("FILTER1_CUTOFF", r.openStartHz[i]);
                cutoff = r.openStartHz[i];
                trough = r.openTroughHz[i];
            }
            const float strength = out.lane().strength;
            out.applyTransformModRoute (r.slot[i], r.source, r.destination[i],
                                        std::copysign (std::max ({r.depth[i], depthToReach (cutoff, trough, strength),
                                                                  r.leastDepth / strength}),
                                                       a),
                                        r.label[i]);
            break;
        }
        }
    }
}

// The branch a rule runs: the first whose condition holds. A rule whose trigger holds only
// because the prompt turns one of its descriptors down ("less bright" gives no "bright"
// descriptor) runs its reducing branch, and does not run at all without one.
const Branch* branchToRun (const Rule& rule, const RefinementContext& context)
{
    if (holds (rule.trigger, context))
    {
        for (const auto& branch : rule.branches)
            if (holds (branch.condition, context))
                return &branch;
        return nullptr;
    }
    if (!anyHolds (rule.trigger.descriptors, promptReduces, context.spec))
        return nullptr;
    for (const auto& branch : rule.branches)
        if (!branch.condition.reduces.empty())
            return &branch;
    return nullptr;
}

// Runs every rule whose trigger holds, or only the first of them.
void runRules (const std::vector<Rule>& rules, const RefinementContext& context, bool firstOnly)
{
    for (const auto& rule : rules)
    {
        const bool triggered = holds (rule.trigger, context);
        const auto* branch = branchToRun (rule, context);
        if (!triggered && branch == nullptr)
            continue;
        const int floor = context.out.changeCount();
        if (branch != nullptr)
        {
            runWrites (branch->writes, context, floor);
            if (branch->line != nullptr && passes (branch->lineGate, nullptr, context))
                context.out.addAppliedAction (branch->line);
        }
        runWrites (rule.then, context, floor);
        if (firstOnly)
            return;
    }
}

void runTargetFallbacks (const RefinementContext& context)
{
    for (const auto& rule : targetFallbacks())
    {
        const float value = context.spec.*rule.target;
        const bool passesThreshold = rule.above ? value > rule.threshold : value < rule.threshold;
        if (passesThreshold && !anyHolds (rule.unlessDescriptors, hasDescriptor, context.spec))
            runWrites (rule.writes, context, context.out.changeCount());
    }
}
} // namespace

void applyRefinementRules (RefinementRuleGroup group, const RefinementContext& context)
{
    switch (group)
    {
    case RefinementRuleGroup::reverbAmount:
        runRules (reverbAmountRules(), context, true);
        break;
    case RefinementRuleGroup::delayAmount:
        runRules (delayAmountRules(), context, true);
        break;
    case RefinementRuleGroup::modulationAmount:
        runRules (modulationAmountRules(), context, false);
        break;
    case RefinementRuleGroup::sharpness:
        runRules (sharpnessRules(), context, false);
        break;
    case RefinementRuleGroup::alienCharacter:
        runRules (alienRules(), context, false);
        break;
    case RefinementRuleGroup::descriptors:
        runRules (descriptorRules(), context, false);
        break;
    case RefinementRuleGroup::wordsAndIntents:
        runRules (wordAndIntentRules(), context, false);
        break;
    case RefinementRuleGroup::targetFallbacks:
        runTargetFallbacks (context);
        break;
    case RefinementRuleGroup::psychedelicFallback:
        runWrites (psychedelicFallback(), context, context.out.changeCount());
        break;
    case RefinementRuleGroup::powerfulFallback:
        runWrites (powerfulFallback(), context, context.out.changeCount());
        break;
    case RefinementRuleGroup::repair:
        runRules (repairRules(), context, true);
        break;
    case RefinementRuleGroup::fxRepair:
        runRules (fxRepairRules(), context, false);
        break;
    }
}

bool refinementRulesRecognise (const OrluneIntentSpec& spec)
{
    const auto intents = detectRefinementIntents (spec, detectVelmiraSuppressors (spec), VelmiraFxPlan{});
    if (intents.has (sharpIntent | alienIntent | distortionIntent | pitchLfoIntent | wavetableMotionIntent | dryIntent |
                     noChorusIntent | noPhaserIntent | wantDelay | wantReverb | psychedelicCue | powerfulCue |
                     narrowerIntent | vibratoIntent | atOnceIntent))
        return true;
    const auto named = [&spec] (const Match& m)
    {
        return anyHolds (m.words, promptContainsWhole, spec) || anyHolds (m.phrases, promptContainsPhrase, spec) ||
               anyHolds (m.reduces, promptReduces, spec) || anyHolds (m.shorter, asksShorter, spec) ||
               anyHolds (m.longer, asksLonger, spec);
    };
    for (const auto* rules : {&reverbAmountRules(), &delayAmountRules(), &modulationAmountRules(), &descriptorRules(),
                              &wordAndIntentRules()})
        for (const auto& rule : *rules)
            if (named (rule.trigger))
                return true;
    return false;
}
} // namespace orlune::intent
