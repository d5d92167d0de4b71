#include "intent/compiler/RefinementRules.h"

#include "intent/compiler/RefinementWriter.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <array>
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
};

// A condition on a single write, read when the write's turn comes.
enum class Gate
{
    always,
    notHarshOrBright,         // the prompt says not harsh or not bright
    harshOrBrightAllowed,     // it does not
    monoPhrase,               // the prompt says "mono"
    spaceSuppressed,          // delay or reverb is suppressed
    spaceAllowed,             // neither is
    unchanged,                // the parameter has not changed in this compile
    unchangedAtMostOneChange, // ... and the compile has changed at most one parameter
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
Write scaleLfoRoutes (Lanes k)
{
    return {Form::scaleLfoRoutes, "transform_less_lfo_movement", k, 0.0f};
}
Write clear (const char* id)
{
    return {Form::clear, id, 0.0f, 0.0f};
}
Write toggle (const char* id, Lanes a, Lanes b)
{
    return {Form::toggle, id, a, b};
}
Write route (const TransformRoute& r)
{
    return {Form::route, r.label[0], 0.0f, 0.0f, kAllLanes, Gate::always, &r};
}
Write support (const char* label, int salt)
{
    return {Form::support, label, (float)salt, 0.0f};
}

Write onLanes (unsigned lanes, Write w)
{
    w.lanes = lanes;
    return w;
}

Write when (Gate gate, Write w)
{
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

const std::vector<Rule>& reverbAmountRules()
{
    static const std::vector<Rule> rules{
        {{.descriptors = {"reverb", "wet", "space", "no-reverb", "less-wet"}},
         {{{.descriptors = {"no-reverb"}}, {scale ("REVERB_MIX", -1.0f)}},
          {{.descriptors = {"less-wet", "dry"}, .reduces = {"reverb", "wet", "space"}}, {scale ("REVERB_MIX", -0.6f)}},
          {{}, {nudge ("REVERB_MIX", 0.2f)}}}},
        {{.descriptors = {"dry"}}, {{{}, {scale ("REVERB_MIX", -0.6f)}}}},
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

std::vector<Write> lengthenAttack()
{
    return {scale ("ATTACK", {1.5f, 1.46f, 3.2f, 0.85f}), raise ("ATTACK", {0.12f, 0.1f, 0.16f, 0.09f}),
            scale ("DECAY", 0.3f)};
}

std::vector<Write> shortenAttack()
{
    return {scale ("ATTACK", {-0.7f, -0.73f, -1.2f, -0.55f}), scale ("DECAY", -0.15f)};
}

// Less of everything that makes the sound wide where it plays.
std::vector<Write> narrowing()
{
    return {scale ("OSC1_UNISON_SPREAD", -0.6f), scale ("OSC2_UNISON_SPREAD", -0.6f), scale ("CHORUS_MIX", -0.6f),
            scale ("DELAY_SPREAD", -0.6f), scale ("REVERB_WIDTH", -0.5f)};
}

const std::vector<Rule>& descriptorRules()
{
    static const std::vector<Rule> rules{
        // 1-3: brightness
        {{.descriptors = {"bright"}},
         {{{.reduces = {"bright"}}, {scale ("FILTER1_CUTOFF", -0.4f)}}, {{}, {scale ("FILTER1_CUTOFF", 0.7f)}}}},
        {{.descriptors = {"dark"}},
         {{{.reduces = {"dark"}}, {scale ("FILTER1_CUTOFF", 0.6f)}}, {{}, {scale ("FILTER1_CUTOFF", -0.45f)}}}},
        {{.descriptors = {"warm"}},
         {{{.reduces = {"warm"}}, {scale ("FILTER1_CUTOFF", 0.25f)}}, {{}, {scale ("FILTER1_CUTOFF", -0.2f)}}}},
        // 4: FM
        {{.descriptors = {"fm", "bell", "clang", "metallic", "operator", kFmModelDescriptor}},
         {{{.reduces = {"fm", "metallic", "bell", "clang", "bite"}}, {scale ("FM_DEPTH_A_B", -0.5f)}},
          {{}, {nudge ("FM_DEPTH_A_B", 0.7f)}}}},
        // 5-7: width, moved where this sound's width plays: the unison spread of both
        // oscillators, the chorus, the delay's spread and the reverb's width. A sound that has
        // no unison stack gets a small one to be wider with.
        {{.descriptors = {"wide"}, .words = {"width", "widen"}},
         {{{.reduces = {"wide", "width", "stereo"}}, narrowing()},
          {{},
           {raise ("OSC1_UNISON_VOICES", {3.0f, 3.0f, 4.0f, 3.0f}), nudge ("OSC1_UNISON_SPREAD", 0.3f),
            nudge ("OSC2_UNISON_SPREAD", 0.3f), nudge ("OSC1_UNISON_DETUNE", 0.06f), nudge ("CHORUS_MIX", 0.25f),
            nudge ("DELAY_SPREAD", 0.25f), nudge ("REVERB_WIDTH", 0.2f)}}}},
        {{.descriptors = {"narrow"}}, {{{}, narrowing()}}},
        {{.descriptors = {"mono"}}, {{{}, {set ("VOICES", 1.0f)}}}},
        // 8-11: drive
        {{.descriptors = {"aggressive", "harsh", "dirty", "distorted"}},
         {{{.reduces = {"aggressive", "drive", "distortion", "dirt"}},
           {scale ("DIST_MIX", -0.6f), scale ("DIST_DRIVE", -0.5f), scale ("FILTER1_DRIVE", -0.5f)}},
          {{}, {nudge ("DIST_DRIVE", 8.0f), nudge ("DIST_MIX", 0.22f), nudge ("FILTER1_DRIVE", 0.15f)}}}},
        {{.descriptors = {"soft", "gentle", "smooth"}},
         {{{},
           {scale ("DIST_MIX", -0.6f), scale ("DIST_DRIVE", -0.5f), scale ("FILTER1_DRIVE", -0.5f),
            scale ("FILTER1_CUTOFF", -0.2f), nudge ("ATTACK", 0.05f), scale ("FILTER1_RESONANCE", -0.4f)}}}},
        {{.descriptors = {"clean"}}, {{{}, {scale ("DIST_MIX", -0.7f), scale ("DIST_DRIVE", -0.6f)}}}},
        {{.descriptors = {"hard"}},
         {{{}, {nudge ("FILTER1_DRIVE", 0.12f), scale ("FILTER1_CUTOFF", 0.2f), nudge ("FILTER1_RESONANCE", 0.08f)}}}},
        // 12-13: movement
        {{.descriptors = {"evolving", "moving", "animated", "pulsing", "movement"}},
         {{{.reduces = {"movement", "evolving", "moving"}},
           {scale ("OSC1_MUTATE_AMOUNT", -0.6f), scale ("OSC1_WARP_AMOUNT", -0.6f), scale ("CHORUS_DEPTH", -0.4f),
            scaleLfoRoutes (-0.5f)}},
          {{},
           {nudge ("OSC1_MUTATE_AMOUNT", 0.15f), nudge ("OSC1_WARP_AMOUNT", 0.1f), nudge ("CHORUS_DEPTH", 0.12f)}}}},
        {{.descriptors = {"static", "stable"}},
         {{{}, {scale ("OSC1_MUTATE_AMOUNT", -0.6f), scale ("OSC1_WARP_AMOUNT", -0.6f)}}}},
        // 14-16: envelope
        {{.descriptors = {"punchy", "snappy"}}, {{{}, {scale ("ATTACK", -0.6f), scale ("DECAY", -0.3f)}}}},
        {{.descriptors = {"long", "sustained"}},
         {{{.reduces = {"long", "release", "sustain"}}, {scale ("RELEASE", -0.45f)}},
          {{}, {nudge ("RELEASE", 1.0f), nudge ("SUSTAIN", 0.1f)}}}},
        {{.descriptors = {"short"}}, {{{}, {scale ("RELEASE", -0.5f), scale ("DECAY", -0.3f)}}}},
        // 17-19: body and noise
        {{.descriptors = {"deep", "thick", "fat", "sub"}},
         {{{.reduces = {"deep", "thick", "bass", "sub", "weight"}}, {scale ("SUB_LEVEL", -0.5f)}},
          {{}, {nudge ("SUB_LEVEL", 0.3f), nudge ("OSC2_LEVEL", 0.1f)}}}},
        {{.descriptors = {"airy", "thin"}}, {{{}, {scale ("SUB_LEVEL", -0.6f), scale ("FILTER1_CUTOFF", 0.3f)}}}},
        {{.descriptors = {"noisy", "noise", "breathy", "hiss"}},
         {{{.descriptors = {"clean"}, .reduces = {"noise", "noisy"}}, {scale ("NOISE_LEVEL", -0.6f)}},
          {{}, {nudge ("NOISE_LEVEL", 0.14f)}}}},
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
        {{.words = {"release", "tail"}},
         {{{.phrases = {"release shorter", "shorter release", "tail shorter", "shorter tail"},
            .reduces = {"release", "tail"}},
           {scale ("RELEASE", {-0.55f, -0.4f, -0.55f, -0.28f}), onLanes (L1, scale ("DECAY", -0.14f)),
            onLanes (L2, nudge ("SUSTAIN", -0.06f))}},
          {{}, {nudge ("RELEASE", {0.7f, 0.7f, 0.7f, 0.35f}), onLanes (L2, nudge ("SUSTAIN", 0.08f))}}}},
        // A slower or softer attack is about two and a half times as long (at least a heard
        // swell), a faster, snappier or sharper one under half as long; the decay goes along, so
        // that the two-write floor never reaches for a sustain that would collapse the swell.
        // The words right by "attack" decide first, then the prompt's other direction words.
        {{.words = {"attack"}},
         {{{.phrases = {"slower attack", "softer attack", "longer attack", "slow attack", "soft attack",
                        "gentler attack", "gentle attack", "smoother attack", "smooth attack", "less attack",
                        "attack slower", "attack longer", "attack softer"}},
           lengthenAttack()},
          {{.phrases = {"shorter attack", "faster attack", "quicker attack", "snappier attack", "sharper attack",
                        "punchier attack", "harder attack", "tighter attack", "more attack", "fast attack",
                        "quick attack", "snappy attack", "sharp attack", "short attack", "punchy attack",
                        "instant attack", "attack faster", "attack shorter", "attack quicker", "attack snappier",
                        "speed up"},
            .reduces = {"attack"}},
           shortenAttack()},
          {{.words = {"faster", "fast", "quicker", "quick", "snappier", "snappy", "sharper", "sharp", "punchier",
                      "punchy", "harder", "tighter", "shorter", "short", "instant", "immediate", "shorten"}},
           shortenAttack()},
          {{.words = {"slower", "slow", "softer", "soft", "longer", "long", "gentler", "gentle", "smoother", "smooth",
                      "lengthen", "swell", "swelling"}},
           lengthenAttack()},
          {{}, {nudge ("ATTACK", 0.025f)}}}},
        {{.words = {"decay"}},
         {{{.phrases = {"shorter decay"}, .reduces = {"decay"}}, {scale ("DECAY", -0.4f)}},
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
         {{{.phrases = {"less distorted"}, .reduces = {"distortion", "drive"}, .negated = {"distorted"}},
           {scale ("DIST_MIX", -0.65f), scale ("DIST_DRIVE", -0.55f), scale ("FILTER1_DRIVE", -0.45f)}},
          {{},
           {toggle ("DIST_ALGO", {2.0f, 1.0f, 3.0f, 2.0f}, 0.0f), raise ("DIST_DRIVE", {13.0f, 16.0f, 13.0f, 10.0f}),
            raise ("DIST_MIX", {0.34f, 0.36f, 0.34f, 0.26f}), onLanes (L1, cap ("DIST_TONE", 0.5f)),
            onLanes (L2, nudge ("FILTER1_DRIVE", 0.12f)),
            onLanes (L2, nudge ("OSC1_MUTATE_AMOUNT", 0.08f)), onLanes (L3, cap ("DIST_TONE", 0.58f))}}}},
        // 9-10: pitch and wavetable motion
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
        {{.words = {"pluck", "percussive", "stab", "staccato"}},
         {{{.reduces = {"pluck", "percussive"}},
           {nudge ("DECAY", 0.15f), nudge ("SUSTAIN", 0.12f), nudge ("RELEASE", 0.1f)}},
          {{}, {scale ("ATTACK", -0.65f), scale ("DECAY", -0.35f), scale ("SUSTAIN", -0.45f)}}}},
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
         {nudge ("DIST_DRIVE", 5.0f), nudge ("DIST_MIX", 0.14f), nudge ("FILTER1_DRIVE", 0.1f)}},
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
        onLanes (L2, toggle ("DIST_DRIVE", 10.0f, 6.0f)),
        onLanes (L2, toggle ("DIST_MIX", 0.24f, 0.14f)),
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
        {{.intents = distortionIntent},
         {{{},
           {toggle ("DIST_TONE", {0.62f, 0.44f, 0.62f, 0.62f}, 0.52f),
            toggle ("FILTER1_DRIVE", {0.22f, 0.22f, 0.22f, 0.1f}, 0.16f)}}}},
        {{.words = {"resonance", "reso"}},
         {{{},
           {toggle ("FILTER1_ENV_AMOUNT", {1320.0f, 1320.0f, 1320.0f, 720.0f}, 980.0f),
            when (Gate::notHarshOrBright, toggle ("DIST_TONE", 0.46f, 0.52f)),
            when (Gate::harshOrBrightAllowed, toggle ("DIST_TONE", 0.58f, 0.52f))}}}},
        {{.words = {"release", "tail", "attack", "decay", "sustain"}},
         {{{},
           {toggle ("DECAY", {0.44f, 0.44f, 0.44f, 0.25f}, 0.34f),
            toggle ("SUSTAIN", {0.58f, 0.58f, 0.42f, 0.58f}, 0.5f)}}}},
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

bool holds (const Match& match, const RefinementContext& context)
{
    const auto& spec = context.spec;
    const bool empty = match.descriptors.empty() && match.words.empty() && match.phrases.empty() &&
                       match.reduces.empty() && match.negated.empty() && match.intents == 0;
    return empty || context.intents.has (match.intents) || anyHolds (match.descriptors, hasDescriptor, spec) ||
           anyHolds (match.words, promptContainsWhole, spec) || anyHolds (match.phrases, promptContainsPhrase, spec) ||
           anyHolds (match.reduces, promptReduces, spec) || anyHolds (match.negated, promptNegates, spec);
}

bool passes (Gate gate, const char* id, const RefinementContext& context)
{
    switch (gate)
    {
    case Gate::always:
        return true;
    case Gate::notHarshOrBright:
        return context.intents.has (notHarshOrBright);
    case Gate::harshOrBrightAllowed:
        return !context.intents.has (notHarshOrBright);
    case Gate::monoPhrase:
        return promptContainsPhrase (context.spec, "mono");
    case Gate::spaceSuppressed:
        return context.suppressed.suppressDelay || context.suppressed.suppressReverb;
    case Gate::spaceAllowed:
        return !context.suppressed.suppressDelay && !context.suppressed.suppressReverb;
    case Gate::unchanged:
        return !context.out.paramAlreadyChanged (id);
    case Gate::unchangedAtMostOneChange:
        return context.out.changeCount() <= 1 && !context.out.paramAlreadyChanged (id);
    }
    return false;
}

// `floor` is the change count before the rule began; a support write adds a change only when
// the rule made none.
void runWrites (const std::vector<Write>& writes, const RefinementContext& context, int floor)
{
    auto& out = context.out;
    const int lane = out.lane().lane;
    for (const auto& w : writes)
    {
        if ((w.lanes & (1u << lane)) == 0 || !passes (w.gate, w.id, context))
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
            out.scaleLfoRouteDepths (a, w.id);
            break;
        case Form::support:
            out.writeSaturationSupport (floor, w.id, (int)a);
            break;
        case Form::route:
        {
            const auto& r = *w.route;
            out.applyTransformModRoute (r.slot[(size_t)lane], r.source, r.destination[(size_t)lane],
                                        r.depth[(size_t)lane], r.label[(size_t)lane]);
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
} // namespace orlune::intent
