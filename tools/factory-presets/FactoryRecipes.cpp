/*
 * Holds the book of factory sounds and the notes that each category is played with. A recipe pairs
 * its name, description, category and tag lists with a function that drives a Patch; the small
 * helpers at the top add the effects many recipes share. The category string ties the two halves
 * together, since the functions at the end choose notes, hold times and phrases by comparing it.
 * The book is built once and handed out by reference, and its order is the recipe index that a
 * run's table uses. Macros stand at 0 throughout, ready to be turned.
 */
#include "FactoryRecipes.h"

#include <utility>

namespace orlune::factory
{
namespace
{
// Note values of the synced rates (the index of the arpeggiator's, delay's and LFOs' choice lists).
constexpr float kQuarter = 6.0f, kQuarterDotted = 7.0f, kEighth = 9.0f, kEighthDotted = 10.0f,
                kEighthTriplet = 11.0f, kSixteenth = 12.0f;

// Common FX: a reverb, a tempo delay, a stereo widener.
void hall (Patch& p, float mix, float size, float preDelayMs = 20.0f)
{
    // Differs from room() by algorithm 1, a size chosen by the caller and a pre-delay, which keeps
    // the dry attack clear of the tail. As it appends to the rack, a macro on "Mx Reverb Mix" has
    // to come after this call.
    p.fx ("Reverb", {{"REVERB_ALGORITHM", 1.0f}, {"REVERB_MIX", mix}, {"REVERB_SIZE", size},
                     {"REVERB_PRE_DELAY", preDelayMs}, {"REVERB_TONE", 0.45f}});
}

// Size is fixed at 0.35 and the pre-delay isn't written, so the module's own value stays.
void room (Patch& p, float mix)
{
    p.fx ("Reverb", {{"REVERB_ALGORITHM", 0.0f}, {"REVERB_MIX", mix}, {"REVERB_SIZE", 0.35f}, {"REVERB_TONE", 0.5f}});
}

// `noteValue` is an index into the delay's rate list, passed as a float: kEighthDotted writes 10.
// It goes through set(), not choose(), so if the list were reordered the echoes would change their
// rate without any problem being recorded.
void echo (Patch& p, float noteValue, float mix, float feedback, bool pingPong = false)
{
    p.fx ("Delay", {{"DELAY_SYNC", 1.0f}, {"DELAY_RATE_SYNC", noteValue}, {"DELAY_MIX", mix}, {"DELAY_FEEDBACK", feedback},
                    {"DELAY_PING_PONG", pingPong ? 1.0f : 0.0f}, {"DELAY_TONE", 0.45f}});
}

// Called ahead of hall() wherever both are used, so the widener stands before the reverb in the
// rack.
void widen (Patch& p, float mix)
{
    p.fx ("Parallax", {{"PARALLAX_MIX", mix}, {"PARALLAX_WIDTH", 1.5f}, {"PARALLAX_DEPTH", 0.35f}});
}

// A function-local static is built on the first call, and that initialisation is thread-safe.
// Recipes are known by their index here, both in the lines of a run's table and when a run takes
// every `parts`-th one, so inserting a recipe shifts the index of those after it.
const std::vector<Recipe>& recipeBook()
{
    // INIT has an empty category and an empty function in the last place, so code that walks the
    // book must test that function before calling it.
    static const std::vector<Recipe> recipes{
        {"INIT", "The init patch: two wavetable oscillators, plain envelopes, no effects. A blank page.", "",
         {}, {}, {"Wavetable"}, {"init"}, {}},

        //==========================================================================================
        // Bass: played at C2, mono unless it is a chord bass.
        {"Round Sub", "A round analog sub bass with a short filter thump; glides between legato notes.", "Bass",
         {"House", "Techno"}, {"Warm", "Deep"}, {"VA"}, {"sub", "mono"},
         [] (Patch& p)
         {
             // OSC2_FINE is written as 0 because any offset between the two oscillators would make
             // the low note beat slowly, and a sub has to stay steady.
             p.analog (1, "Saw").analog (2, "Square").set ({{"OSC2_LEVEL", 0.4f}, {"OSC2_FINE", 0.0f}, {"MIX", 0.35f}});
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.35f);
             // The envelope amount is in hertz. Added to the cutoff it takes the filter from 260
             // to about 3760 Hz at the peak, and the sustain of 0.15 then leaves about 785 Hz,
             // before key tracking. That brief opening is the thump.
             p.filter (1, "SEM", 260.0f, 0.15f, 3500.0f).set ("KEYTRACK", 0.6f);
             p.filterEnvelope (0.001f, 0.22f, 0.15f, 0.15f).amp (0.002f, 0.4f, 0.85f, 0.12f);
             p.set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 45.0f}});
             p.macro (1, "TONE", 0.0f, {{"Cutoff 1", 0.35f}});
             p.macro (2, "THUMP", 0.0f, {{"Filt Dec", 0.3f}});
         }},
        {"Acid Line", "A squelchy resonant acid line; harder notes open the filter further, with tube drive.", "Bass",
         {"Techno", "Psytrance"}, {"Aggressive", "Vintage"}, {"VA"}, {"acid", "mono"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             // filter() doesn't touch FILTER1_CHARACTER, so the recipes that use "Varislope LPF"
             // choose the mode themselves right after it.
             p.filter (1, "Varislope LPF", 500.0f, 0.75f, 6500.0f).choose ("FILTER1_CHARACTER", "Mode 4").set ("KEYTRACK", 0.4f);
             // The filter envelope has no sustain while the amplitude keeps 0.75. A held note
             // therefore goes on sounding after the filter has closed, and the squelch stays in
             // its first 0.18 s.
             p.filterEnvelope (0.001f, 0.18f, 0.0f, 0.1f).amp (0.001f, 0.3f, 0.75f, 0.06f);
             p.set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 70.0f}});
             p.route ("Velocity", "Cutoff 1", 0.3f);
             p.fx ("Distortion", {{"DIST_ALGO", 1.0f}, {"DIST_DRIVE", 14.0f}, {"DIST_MIX", 0.6f}, {"DIST_TONE", 0.55f}});
             p.macro (1, "CUTOFF", 0.0f, {{"Cutoff 1", 0.4f}});
             p.macro (2, "RESONANCE", 0.0f, {{"Reso 1", 0.5f}});
             p.macro (3, "DECAY", 0.0f, {{"Filt Dec", 0.4f}});
         }},
        {"Reese Growl", "Two detuned saw stacks beating against each other under a slowly moving filter.", "Bass",
         {"DnB"}, {"Dark", "Aggressive"}, {"VA"}, {"reese"},
         [] (Patch& p)
         {
             // Equal parts of both oscillators let the beating between them go deep; with MIX near
             // either end one stack would cover the other.
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 14.0f}, {"MIX", 0.5f}});
             p.unison (1, 3, 0.18f, 0.3f).unison (2, 3, 0.22f, 0.3f);
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.3f);
             p.filter (1, "LP24 Ladder", 520.0f, 0.3f).set ("KEYTRACK", 0.3f);
             p.amp (0.004f, 0.5f, 1.0f, 0.18f).set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 30.0f}});
             // One cycle at 0.35 Hz lasts about 2.9 s, a little longer than the 2.5 s for which a
             // bass is held in heldPerformanceFor(), so that take hears most of one sweep.
             p.lfo (1, "Triangle", 0.35f).route ("LFO1", "Cutoff 1", 0.22f);
             p.fx ("Distortion", {{"DIST_ALGO", 0.0f}, {"DIST_DRIVE", 9.0f}, {"DIST_MIX", 0.5f}});
             p.macro (1, "GROWL", 0.0f, {{"Cutoff 1", 0.3f}, {"Uni1 Detune", 0.4f}});
             p.macro (2, "MOTION", 0.0f, {{"LFO1 Rate", 0.4f}, {"Uni2 Detune", 0.6f}, {"Reso 1", 0.3f}});
         }},
        {"Rolling Psy", "A tight rolling bass: a short filter snap and no sustain, made for off-beat sixteenths.", "Bass",
         {"Psytrance", "fullon"}, {"Punchy", "Dark"}, {"VA"}, {"rolling", "mono"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Square").set ({{"OSC2_LEVEL", 0.6f}, {"OSC2_FINE", -5.0f}, {"MIX", 0.4f}});
             p.filter (1, "SEM", 180.0f, 0.3f, 3200.0f).set ("KEYTRACK", 0.5f);
             // With a sustain of 0 the note dies after its 0.2 s decay even if the key stays down.
             // The decay is thus the length of the note, which is why LENGTH is routed to "Amp
             // Dec".
             p.filterEnvelope (0.0005f, 0.09f, 0.0f, 0.05f).amp (0.0005f, 0.2f, 0.0f, 0.05f);
             p.choose ("SUB_WAVE", "Sine").set ({{"SUB_LEVEL", 0.5f}, {"VOICES", 1.0f}});
             p.macro (1, "SNAP", 0.0f, {{"Filt Dec", 0.5f}, {"Cutoff 1", 0.3f}});
             p.macro (2, "LENGTH", 0.0f, {{"Amp Dec", 0.5f}});
         }},
        {"FM Knock", "A punchy FM bass: a sine carrier struck by a decaying modulator, clean and deep.", "Bass",
         {"House", "DnB"}, {"Punchy", "Clean"}, {"FM"}, {"mono"},
         [] (Patch& p)
         {
             // Oscillator 1 is the modulator (A) and oscillator 2 the carrier (B). MIX at 1.0
             // keeps the modulator itself out of the sound, and its 12 semitones put it at twice
             // the carrier's frequency. The other FM recipes are built on the same pair.
             p.analog (1, "Sine").analog (2, "Sine").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}, {"OSC1_SEMITONE", 12.0f}});
             p.set ({{"FM_ALGO", 1.0f}, {"FM_DEPTH_A_B", 0.06f}});
             // The envelope adds to the constant FM depth of 0.06 and is gone after 0.18 s, so the
             // knock is bright while the body of the note keeps a little colour.
             p.modEnvelope (1, 0.0005f, 0.18f, 0.0f, 0.1f).route ("Mod Env 1", "FM A->B", 0.1f);
             p.amp (0.001f, 0.6f, 0.8f, 0.1f).set ("VOICES", 1.0f);
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.35f);
             p.macro (1, "BITE", 0.0f, {{"FM A->B", 0.15f}});
         }},
        {"Wobble Table", "A wavetable bass whose table and filter wobble in eighths; turn WOBBLE for a faster wub.", "Bass",
         {"DnB", "dubstep"}, {"Aggressive", "Gritty"}, {"Wavetable"}, {"wobble"},
         [] (Patch& p)
         {
             // A sound with one oscillator sets both OSC2_LEVEL and MIX to 0, so that nothing of
             // oscillator 2 is left and oscillator 1 isn't turned down by the mix.
             p.wavetable (1, "Deep Bass Morph", 0.2f).set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.35f);
             p.filter (1, "LP24 Ladder", 300.0f, 0.4f).set ("KEYTRACK", 0.3f);
             p.amp (0.003f, 0.3f, 1.0f, 0.12f).set ("VOICES", 1.0f);
             // One LFO drives both the filter and the table, so the two wobble in step. At 120 BPM
             // an eighth is 0.25 s, which makes four wobbles a second.
             p.lfoSynced (1, "Sine", "1/8").route ("LFO1", "Cutoff 1", 0.45f).route ("LFO1", "WT Pos 1", 0.5f);
             p.fx ("Distortion", {{"DIST_ALGO", 2.0f}, {"DIST_DRIVE", 12.0f}, {"DIST_MIX", 0.45f}});
             p.macro (1, "WOBBLE", 0.0f, {{"LFO1 Rate", 0.5f}, {"WT Pos 1", 0.5f}});
             // "Mx Dist Mix" is resolved to a lane when the macro is made, so the Distortion
             // module must already be in the rack.
             p.macro (2, "GRIT", 0.0f, {{"Mx Dist Mix", 0.8f}, {"Drive 1", 0.6f}});
         }},
        {"Dedav Neuro", "A Dedav bass designed from growl, reed and sub recipes; the table sweeps as you hold.", "Bass",
         {"DnB"}, {"Metallic", "Aggressive"}, {"Dedav"}, {"neuro"},
         [] (Patch& p)
         {
             p.dedav (1, "Neuro", {"FM Growl", "Dirty Sub", "Buzzy Reed", "Digital Aggression"}, 0.35f, 0.4f);
             p.set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.3f);
             p.filter (1, "LP24 Ladder", 900.0f, 0.25f).set ("KEYTRACK", 0.4f);
             p.amp (0.002f, 0.4f, 1.0f, 0.15f).set ("VOICES", 1.0f);
             // An oscillator in Dedav mode is swept through "Forge1 Pos"; the recipes that use a
             // plain wavetable use "WT Pos 1" for the same movement.
             p.lfo (1, "Triangle", 0.8f).route ("LFO1", "Forge1 Pos", 0.4f);
             p.fx ("Distortion", {{"DIST_ALGO", 3.0f}, {"DIST_DRIVE", 8.0f}, {"DIST_MIX", 0.35f}});
             p.macro (1, "SWEEP", 0.0f, {{"Forge1 Pos", 0.5f}, {"Cutoff 1", 0.25f}});
         }},

        //==========================================================================================
        // Lead
        {"Trance Saw Lead", "Seven-voice detuned saws, bright and wide, with a dotted-eighth echo and a hall.", "Lead",
         {"Psytrance", "trance"}, {"Bright"}, {"VA"}, {"supersaw"},
         [] (Patch& p)
         {
             // Oscillator 2 is an octave up and MIX leans towards oscillator 1, so the upper stack
             // brightens the lead without taking over its pitch.
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 9.0f}, {"OSC2_SEMITONE", 12.0f}, {"MIX", 0.35f}});
             p.unison (1, 7, 0.32f, 0.9f).unison (2, 3, 0.2f, 0.7f);
             p.filter (1, "LP12", 6500.0f, 0.1f);
             p.amp (0.004f, 0.4f, 0.9f, 0.3f).set ({{"VOICES", 4.0f}, {"GLIDE_TIME", 20.0f}});
             // The echo goes into the rack ahead of the hall. A dotted eighth is three sixteenths,
             // 0.375 s at 120 BPM, so the repeats fall between the beats.
             echo (p, kEighthDotted, 0.22f, 0.35f, true);
             hall (p, 0.2f, 0.6f);
             p.macro (1, "BRIGHTNESS", 0.0f, {{"Cutoff 1", 0.4f}});
             p.macro (2, "DETUNE", 0.0f, {{"Uni1 Detune", 0.4f}});
         }},
        {"Vintage Mono", "A warm mono lead: square and saw through a gentle ladder, with a light vibrato and glide.", "Lead",
         {"synthwave"}, {"Vintage", "Warm"}, {"VA"}, {"mono"},
         [] (Patch& p)
         {
             p.analog (1, "Square").analog (2, "Saw").set ({{"OSC2_FINE", 4.0f}, {"MIX", 0.45f}});
             p.filter (1, "LP24 Ladder", 1400.0f, 0.3f, 2500.0f);
             p.filterEnvelope (0.01f, 0.5f, 0.4f, 0.3f).amp (0.01f, 0.3f, 0.9f, 0.25f);
             p.set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 90.0f}});
             // lfo() doesn't write the bipolar flag. A vibrato needs it: a one-sided LFO would
             // push the pitch to one side of the note, and the lead would sound out of tune.
             p.lfo (1, "Sine", 5.2f).set ("LFO1_BIPOLAR", 1.0f);
             p.route ("LFO1", "Pitch", 0.012f).route ("Mod Wheel", "Cutoff 1", 0.3f);
             p.fx ("Chorus", {{"CHORUS_MIX", 0.25f}, {"CHORUS_RATE", 0.6f}, {"CHORUS_DEPTH", 0.3f}});
             room (p, 0.18f);
             p.macro (1, "VIBRATO", 0.0f, {{"Pitch", 0.01f}});
             p.macro (2, "TONE", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Sync Scream", "A hard-synced lead whose slave sweeps down on every note; distorted and cutting.", "Lead",
         {"Techno", "Psytrance"}, {"Aggressive", "Bright"}, {"VA"}, {"sync"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_SEMITONE", 12.0f}, {"OSC2_FINE", 0.0f}, {"MIX", 0.75f}});
             p.choose ("SYNC_MODE", "Hard");
             // The route goes to "Osc2 Pitch" and not to "Pitch". Under hard sync the slave
             // restarts with oscillator 1, so moving its pitch alters the timbre while the note
             // stays put. The sustain of 0.25 keeps part of the sweep in a held note.
             p.modEnvelope (1, 0.0005f, 0.35f, 0.25f, 0.2f).route ("Mod Env 1", "Osc2 Pitch", 0.35f);
             p.filter (1, "LP12", 5200.0f, 0.2f);
             p.amp (0.002f, 0.3f, 0.9f, 0.2f).set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 25.0f}});
             p.fx ("Distortion", {{"DIST_ALGO", 1.0f}, {"DIST_DRIVE", 10.0f}, {"DIST_MIX", 0.45f}});
             echo (p, kEighth, 0.15f, 0.3f);
             p.macro (1, "SYNC", 0.0f, {{"Osc2 Pitch", 0.3f}});
             p.macro (2, "DIRT", 0.0f, {{"Mx Dist Drive", 0.4f}});
         }},
        {"Hi-Tech Lead", "A fast wavetable lead with soft sync in the table, ping-pong echoes and a tight filter.", "Lead",
         {"Psytrance", "hitech"}, {"Bright", "Metallic"}, {"Wavetable"}, {"fast"},
         [] (Patch& p)
         {
             p.wavetable (1, "Soft Sync Lead", 0.4f).set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.filter (1, "LP12", 3800.0f, 0.35f, 4000.0f);
             p.filterEnvelope (0.001f, 0.25f, 0.3f, 0.15f).amp (0.001f, 0.25f, 0.8f, 0.15f);
             // The envelope has no sustain, so the table starts away from its position of 0.4 and
             // is back there after 0.3 s.
             p.modEnvelope (1, 0.001f, 0.3f, 0.0f, 0.1f).route ("Mod Env 1", "WT Pos 1", 0.4f);
             p.set ("VOICES", 1.0f);
             echo (p, kSixteenth, 0.25f, 0.45f, true);
             p.macro (1, "TABLE", 0.0f, {{"WT Pos 1", 0.5f}});
             p.macro (2, "ECHO", 0.0f, {{"Mx Delay Mix", 0.4f}});
         }},
        {"Glass Whistle", "A pure Dedav whistle lead with a gentle vibrato, floating in a long hall.", "Lead",
         {"Ambient"}, {"Soft", "Airy"}, {"Dedav"}, {"flute"},
         [] (Patch& p)
         {
             p.dedav (1, "Whistle", {"Glassy Pad", "Crystalline Formant", "Glassy Pad", "Aetheric Glass"}, 0.2f, 0.3f);
             // Each oscillator has a design of its own, so the same corners and puck are given
             // twice; dedav (1, ...) alone would leave oscillator 2 as it was. The octave between
             // them is set on the next line.
             p.dedav (2, "Whistle", {"Glassy Pad", "Crystalline Formant", "Glassy Pad", "Aetheric Glass"}, 0.2f, 0.3f);
             p.set ({{"OSC2_SEMITONE", 12.0f}, {"OSC2_LEVEL", 1.0f}, {"MIX", 0.4f}, {"NOISE_LEVEL", 0.03f}, {"NOISE_COLOR", 0.6f}});
             p.unison (1, 2, 0.05f, 0.4f).filter (1, "LP12", 6000.0f, 0.1f);
             p.amp (0.06f, 0.4f, 0.9f, 0.5f).set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 60.0f}});
             p.lfo (1, "Sine", 4.6f).set ("LFO1_BIPOLAR", 1.0f).route ("LFO1", "Pitch", 0.008f);
                          hall (p, 0.3f, 0.75f, 40.0f);
             p.macro (1, "BREATH", 0.0f, {{"Noise Lvl", 0.2f}});
         }},
        {"Vowel Lead", "A talking lead: a choir wavetable and a saw through a vowel filter that moves its mouth as you hold.", "Lead",
         {"House"}, {"Vocal", "Warm"}, {"Wavetable", "Hybrid"}, {"formant"},
         [] (Patch& p)
         {
             p.wavetable (1, "Human Choir", 0.5f).analog (2, "Saw").set ({{"OSC2_LEVEL", 0.8f}, {"MIX", 0.4f}});
             // With this filter type the cutoff picks the vowel, so the LFO route and the VOWEL
             // macro both move the mouth through "Cutoff 1".
             p.filter (1, "Vowel", 700.0f, 0.5f).set ("FILTER1_DRIVE", 0.3f);
             p.amp (0.01f, 0.3f, 0.9f, 0.25f).set ({{"VOICES", 1.0f}, {"GLIDE_TIME", 40.0f}});
             p.lfo (1, "Triangle", 0.6f).route ("LFO1", "Cutoff 1", 0.2f);
             room (p, 0.2f);
             p.macro (1, "VOWEL", 0.0f, {{"Cutoff 1", 0.5f}});
             p.macro (2, "TALK", 0.0f, {{"LFO1 Rate", 0.4f}, {"Reso 1", 0.45f}});
         }},

        //==========================================================================================
        // Pad: slow, wide, long.
        {"Velvet Pad", "A slow, wide wavetable pad that breathes as its table drifts under a long hall.", "Pad",
         {"Ambient"}, {"Warm", "Lush"}, {"Wavetable"}, {},
         [] (Patch& p)
         {
             p.wavetable (1, "Warm Chorus Pad", 0.3f).wavetable (2, "Evolving Analog", 0.55f);
             p.unison (1, 4, 0.25f, 0.9f).unison (2, 3, 0.2f, 0.8f).set ({{"OSC2_FINE", 5.0f}, {"OSC2_LEVEL", 0.7f}});
             p.filter (1, "LP24 Ladder", 2200.0f, 0.15f);
             p.amp (1.4f, 1.0f, 0.9f, 2.8f);
             // Periods of about 8.3 s and 14.3 s drift against each other, and the pair lines up
             // again only after 100 s. The pad's 3.5 s take hears less than half a cycle of
             // either.
             p.lfo (1, "Sine", 0.12f).lfo (2, "Sine", 0.07f);
             p.route ("LFO1", "WT Pos 1", 0.25f).route ("LFO2", "Cutoff 1", 0.12f);
             p.fx ("Chorus", {{"CHORUS_MIX", 0.35f}, {"CHORUS_DEPTH", 0.4f}, {"CHORUS_RATE", 0.3f}});
             hall (p, 0.35f, 0.8f);
             p.macro (1, "BLOOM", 0.0f, {{"WT Pos 1", 0.4f}, {"Cutoff 1", 0.3f}});
             p.macro (2, "SPACE", 0.0f, {{"Mx Reverb Mix", 0.4f}});
         }},
        {"Analog Strings", "An ensemble of detuned saws with a soft attack, chorus and a wide room: string machine.", "Pad",
         {"synthwave"}, {"Vintage", "Warm"}, {"VA"}, {"strings"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", -8.0f}, {"MIX", 0.5f}});
             p.unison (1, 5, 0.22f, 0.8f).unison (2, 5, 0.25f, 0.8f);
             // Setting filter 2 moves FILTER_BALANCE to 1, so the high-pass follows the low-pass
             // in series and about 180 to 3200 Hz is left.
             p.filter (1, "LP12", 3200.0f, 0.05f).filter (2, "HP12", 180.0f, 0.0f);
             p.amp (0.6f, 0.8f, 0.85f, 1.6f);
             p.lfo (1, "Triangle", 5.5f).set ("LFO1_BIPOLAR", 1.0f).route ("LFO1", "Pitch", 0.003f);
             p.fx ("Chorus", {{"CHORUS_MIX", 0.5f}, {"CHORUS_DEPTH", 0.55f}, {"CHORUS_RATE", 0.45f}});
             hall (p, 0.3f, 0.65f);
             p.macro (1, "ENSEMBLE", 0.0f, {{"Uni1 Detune", 0.3f}, {"Uni2 Detune", 0.3f}});
             p.macro (2, "BRIGHT", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Golden Choir", "A choir wavetable sung by two stacks, slowly shifting vowels in a big hall.", "Pad",
         {"Ambient", "cinematic"}, {"Airy", "Vocal"}, {"Wavetable"}, {"choir"},
         [] (Patch& p)
         {
             p.wavetable (1, "Golden Choir", 0.4f).wavetable (2, "Human Choir", 0.6f);
             p.unison (1, 3, 0.15f, 0.9f).unison (2, 3, 0.15f, 0.9f).set ({{"OSC2_FINE", 6.0f}, {"OSC2_LEVEL", 0.8f}});
             p.filter (1, "LP12", 5000.0f, 0.0f);
             p.amp (0.9f, 1.0f, 0.9f, 2.5f);
             // Opposite signs let a single LFO move the two choir tables against each other, so
             // the vowels shift without the whole sound leaning one way.
             p.lfo (1, "Sine", 0.09f).route ("LFO1", "WT Pos 1", 0.3f).route ("LFO1", "WT Pos 2", -0.3f);
             hall (p, 0.4f, 0.85f, 30.0f);
             p.macro (1, "VOWELS", 0.0f, {{"WT Pos 1", 0.4f}, {"WT Pos 2", 0.4f}});
         }},
        {"Aurora Dedav", "A glassy Dedav pad drawn from four shimmering recipes; the puck drifts and the stereo blooms.", "Pad",
         {"Ambient"}, {"Bright", "Glassy"}, {"Dedav"}, {"evolving"},
         [] (Patch& p)
         {
             p.dedav (1, "Aurora", {"Aetheric Glass", "Harmonic Manifold Engine", "Spectral Modal", "Glassy Pad"}, 0.4f, 0.5f);
             p.dedav (2, "Aurora", {"Aetheric Glass", "Harmonic Manifold Engine", "Spectral Modal", "Glassy Pad"}, 0.4f, 0.5f);
             p.unison (1, 4, 0.2f, 1.0f).unison (2, 2, 0.12f, 1.0f).set ({{"OSC2_SEMITONE", 12.0f}, {"OSC2_LEVEL", 0.5f}, {"MIX", 0.35f}});
             p.filter (1, "LP12", 7000.0f, 0.1f);
             p.amp (1.2f, 1.0f, 0.9f, 3.0f);
             // Both oscillators have the same design and puck, so these opposite routes, with the
             // octave and unison above, are what sets them apart.
             p.lfo (1, "Sine", 0.08f).route ("LFO1", "Forge1 Pos", 0.35f).route ("LFO1", "Forge2 Pos", -0.3f);
             widen (p, 0.4f);
             hall (p, 0.4f, 0.9f, 40.0f);
             p.macro (1, "SHIMMER", 0.0f, {{"Forge1 Pos", 0.4f}, {"Cutoff 1", 0.2f}});
             p.macro (2, "SPACE", 0.0f, {{"Mx Reverb Mix", 0.35f}});
         }},
        {"Dark Matter", "A low, slow pad of chaotic tables behind a closed filter: distant and uneasy.", "Pad",
         {"cinematic", "Ambient"}, {"Dark", "Evolving"}, {"Wavetable"}, {},
         [] (Patch& p)
         {
             p.wavetable (1, "Tamed Chaos", 0.3f).wavetable (2, "Void Texture Scramble", 0.2f);
             p.unison (1, 3, 0.2f, 0.9f).set ({{"OSC2_LEVEL", 0.5f}, {"OSC2_SEMITONE", -12.0f}, {"MIX", 0.4f}});
             p.filter (1, "LP24 Ladder", 900.0f, 0.25f);
             p.amp (2.0f, 1.0f, 0.9f, 3.5f);
             p.lfo (1, "Sine", 0.05f).lfo (2, "Triangle", 0.11f);
             p.route ("LFO1", "WT Pos 1", 0.4f).route ("LFO2", "Cutoff 1", 0.2f);
             hall (p, 0.45f, 0.9f, 60.0f);
             p.macro (1, "OPEN", 0.0f, {{"Cutoff 1", 0.75f}});
             // Oscillator 2 is at half level and an octave down. The macro therefore raises "Mix"
             // along with its table position, or the change would be hard to hear.
             p.macro (2, "CHAOS", 0.0f, {{"WT Pos 2", 0.9f}, {"Mix", 0.5f}});
         }},
        {"Phase Drift", "Saw and pulse pad swept by a slow phaser, as on the polysynths of old.", "Pad",
         {"synthwave", "House"}, {"Vintage", "Warm"}, {"VA"}, {},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Square").set ({{"OSC2_FINE", 7.0f}, {"MIX", 0.45f}});
             p.unison (1, 2, 0.12f, 0.7f).unison (2, 2, 0.12f, 0.7f);
             p.filter (1, "SEM", 2600.0f, 0.2f);
             p.amp (0.45f, 0.8f, 0.85f, 1.4f);
             // A rate of 0.15 Hz is a sweep of about 6.7 s, longer than the 3.5 s for which a pad
             // is held in its take.
             p.fx ("Phaser", {{"PHASER_MIX", 0.5f}, {"PHASER_RATE", 0.15f}, {"PHASER_DEPTH", 0.7f}, {"PHASER_FEEDBACK", 0.5f}});
             hall (p, 0.25f, 0.6f);
             p.macro (1, "SWEEP", 0.0f, {{"Mx Phaser Rate", 0.4f}});
             p.macro (2, "TONE", 0.0f, {{"Cutoff 1", 0.35f}});
         }},

        //==========================================================================================
        // Pluck: short, struck.
        {"Glass Pluck", "A bright Dedav glass pluck ringing into a dotted-eighth delay.", "Pluck",
         {"House"}, {"Bright", "Glassy"}, {"Dedav"}, {"bell"},
         [] (Patch& p)
         {
             p.dedav (1, "Glass", {"Glassy Pad", "Metallic Bell", "Classic Saw", "Aetheric Glass"}, 0.3f, 0.6f);
             // The corners are those of oscillator 1 but the puck is mirrored, (0.6, 0.3) against
             // (0.3, 0.6). The two oscillators are thus different blends of the same recipes.
             p.dedav (2, "Glass", {"Glassy Pad", "Metallic Bell", "Classic Saw", "Aetheric Glass"}, 0.6f, 0.3f);
             p.set ({{"OSC2_SEMITONE", 12.0f}, {"OSC2_LEVEL", 1.0f}, {"MIX", 0.5f}});
             p.filter (1, "LP12", 3000.0f, 0.15f, 6000.0f);
             p.filterEnvelope (0.001f, 0.35f, 0.0f, 0.3f).amp (0.001f, 0.7f, 0.0f, 0.5f);
                          echo (p, kEighthDotted, 0.25f, 0.35f, true);
             // A held note fades by its decay and a short one by its release, so RING has to move
             // both to lengthen either kind of note.
             p.macro (1, "RING", 0.0f, {{"Amp Dec", 0.35f}, {"Amp Rel", 0.3f}});
             p.macro (2, "BRIGHT", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"House Pluck", "Two saws snapped shut by a quick filter envelope; chords sit well in a room.", "Pluck",
         {"House"}, {"Warm", "Punchy"}, {"VA"}, {"chord"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 10.0f}, {"MIX", 0.5f}});
             p.unison (1, 2, 0.1f, 0.6f).unison (2, 2, 0.1f, 0.6f);
             p.filter (1, "SEM", 600.0f, 0.2f, 7000.0f);
             p.filterEnvelope (0.0005f, 0.2f, 0.0f, 0.15f).amp (0.0005f, 0.45f, 0.0f, 0.25f);
             room (p, 0.25f);
             p.macro (1, "SNAP", 0.0f, {{"Filt Dec", 0.35f}});
             p.macro (2, "CUTOFF", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Psy Drop", "A resonant pluck with a ping-pong sixteenth echo, for psychedelic call-and-response lines.", "Pluck",
         {"Psytrance", "darkpsy"}, {"Bright", "Aggressive"}, {"VA"}, {},
         [] (Patch& p)
         {
             // Seven semitones are a ratio of about 1.5, a fifth. At a low level and with MIX at
             // 0.3 it colours the note more than it sounds as a second one.
             p.analog (1, "Saw").analog (2, "Square").set ({{"OSC2_SEMITONE", 7.0f}, {"OSC2_LEVEL", 0.35f}, {"MIX", 0.3f}});
             p.filter (1, "SEM", 800.0f, 0.55f, 6000.0f);
             p.filterEnvelope (0.0005f, 0.14f, 0.0f, 0.12f).amp (0.0005f, 0.3f, 0.0f, 0.2f);
             echo (p, kSixteenth, 0.3f, 0.5f, true);
             p.macro (1, "RESONANCE", 0.0f, {{"Reso 1", 0.4f}});
             p.macro (2, "FEEDBACK", 0.0f, {{"Mx Delay Fdbk", 0.35f}});
         }},
        {"Marimba", "A wooden FM mallet: a sine struck by its fourth harmonic, fading fast.", "Pluck",
         {"Ambient"}, {"Soft", "Warm"}, {"FM"}, {"mallet"},
         [] (Patch& p)
         {
             // 24 semitones are two octaves, a ratio of 4, so the modulator stands on the
             // carrier's fourth harmonic.
             p.analog (1, "Sine").analog (2, "Sine").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}, {"OSC1_SEMITONE", 24.0f}});
             // The constant depth is 0, so all the FM comes from the envelope. After 0.08 s a
             // plain sine remains, and it fades over the 0.55 s decay as the bar of a mallet
             // instrument would.
             p.set ("FM_DEPTH_A_B", 0.0f).modEnvelope (1, 0.0005f, 0.08f, 0.0f, 0.05f).route ("Mod Env 1", "FM A->B", 0.1f);
             p.amp (0.0005f, 0.55f, 0.0f, 0.35f);
             room (p, 0.2f);
             p.macro (1, "HARDNESS", 0.0f, {{"FM A->B", 0.08f}});
         }},
        {"Harp Strings", "A plucked wavetable string with a soft body and a long ring in a warm hall.", "Pluck",
         {"cinematic"}, {"Warm", "Soft"}, {"Wavetable"}, {"strings", "harp"},
         [] (Patch& p)
         {
             p.wavetable (1, "Acoustic Hybrids", 0.25f).wavetable (2, "Basic Shapes", 0.1f);
             p.set ({{"OSC2_LEVEL", 0.4f}, {"OSC2_FINE", 3.0f}, {"MIX", 0.3f}});
             p.filter (1, "LP12", 1800.0f, 0.05f, 5000.0f);
             // The filter closes in 0.5 s while the string rings for 1.3 s, so the tone darkens
             // before it fades. The long release lets a note ring on after its key is let go.
             p.filterEnvelope (0.001f, 0.5f, 0.0f, 0.6f).amp (0.001f, 1.3f, 0.0f, 1.0f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "BODY", 0.0f, {{"Cutoff 1", 0.3f}});
         }},
        {"Digital Pluck", "A hard digital pluck: the table scans from bright to dull on every hit.", "Pluck",
         {"Techno"}, {"Metallic", "Bright"}, {"Wavetable"}, {"digital"},
         [] (Patch& p)
         {
             p.wavetable (1, "Digital Aggression", 0.0f).set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             // The table rests at position 0.0 and the envelope throws it up by 0.7, then lets it
             // fall back within 0.25 s. Without a base of 0 the scan would end somewhere inside
             // the table.
             p.modEnvelope (1, 0.0005f, 0.25f, 0.0f, 0.1f).route ("Mod Env 1", "WT Pos 1", 0.7f);
             p.filter (1, "LP12", 5000.0f, 0.2f);
             p.amp (0.0005f, 0.35f, 0.0f, 0.2f);
             echo (p, kEighth, 0.18f, 0.3f);
             p.macro (1, "SCAN", 0.0f, {{"WT Pos 1", 0.5f}});
             // The depth is negative because the filter already stands open at 5000 Hz: turning
             // TONE up darkens the sound.
             p.macro (2, "TONE", 0.0f, {{"Cutoff 1", -0.3f}});
         }},

        //==========================================================================================
        // Keys: struck, playable chords.
        {"Tine Piano", "An FM electric piano: bell-like tines on a soft body, with a gentle stereo tremolo.", "Keys",
         {"House", "lofi"}, {"Vintage", "Warm"}, {"FM"}, {"piano", "electric piano"},
         [] (Patch& p)
         {
             p.analog (1, "Sine").analog (2, "Sine").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}});
             p.set ({{"DELTA_WAVE", 0.0f}, {"DELTA_RATIO", 14.0f}, {"FM_DEPTH_D_B", 0.0f}, {"FM_DEPTH_A_B", 0.05f}});
             // FM_DEPTH_D_B starts at 0, so the tine of ratio 14 is heard just while Mod Env 1
             // falls, for 0.3 s. Velocity adds to the separate A->B depth, so harder notes also
             // have a brighter body.
             p.modEnvelope (1, 0.0005f, 0.3f, 0.0f, 0.2f).route ("Mod Env 1", "FM D->B", 0.05f).route ("Velocity", "FM A->B", 0.04f);
             p.amp (0.001f, 1.8f, 0.25f, 0.5f);
             // The tremolo is a movement in the stereo field. The bipolar flag makes it swing to
             // both sides of the centre.
             p.lfo (1, "Sine", 4.0f).set ("LFO1_BIPOLAR", 1.0f).route ("LFO1", "Pan", 0.3f);
             p.fx ("Chorus", {{"CHORUS_MIX", 0.2f}, {"CHORUS_RATE", 0.5f}});
             room (p, 0.2f);
             p.macro (1, "TINE", 0.0f, {{"FM D->B", 0.06f}});
             p.macro (2, "TREMOLO", 0.0f, {{"Pan", 0.4f}});
         }},
        {"FM Bells", "Inharmonic FM bells with a long shimmering decay.", "Keys",
         {"Ambient"}, {"Metallic", "Bright"}, {"FM"}, {"bell"},
         [] (Patch& p)
         {
             // 21 semitones are a ratio of about 3.36, between the third and fourth harmonics, and
             // the fine tuning moves it further off. Such a ratio gives partials that fit no
             // harmonic series, as in a bell.
             p.analog (1, "Sine").analog (2, "Sine").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}, {"OSC1_SEMITONE", 21.0f}, {"OSC1_FINE", 30.0f}});
             p.set ("FM_DEPTH_A_B", 0.1f).modEnvelope (1, 0.0005f, 1.2f, 0.0f, 1.0f).route ("Mod Env 1", "FM A->B", 0.15f);
             p.amp (0.0005f, 3.0f, 0.0f, 2.5f);
             hall (p, 0.3f, 0.8f);
             p.macro (1, "STRIKE", 0.0f, {{"FM A->B", 0.12f}});
             p.macro (2, "SPACE", 0.0f, {{"Mx Reverb Mix", 0.3f}});
         }},
        {"Metal Bell Keys", "The metallic-bell wavetable played as keys, its table turning as the note rings.", "Keys",
         {"cinematic"}, {"Metallic"}, {"Wavetable"}, {"bell"},
         [] (Patch& p)
         {
             p.wavetable (1, "Metallic Bell", 0.3f).wavetable (2, "Crystal Spires", 0.5f);
             p.set ({{"OSC2_LEVEL", 0.5f}, {"OSC2_SEMITONE", 12.0f}, {"MIX", 0.3f}});
             // The table turns for 2.0 s and the amplitude decays over 2.4 s, so the colour is
             // still moving for most of the audible ring.
             p.modEnvelope (1, 0.0005f, 2.0f, 0.0f, 1.0f).route ("Mod Env 1", "WT Pos 1", 0.4f);
             p.filter (1, "LP12", 8000.0f, 0.0f);
             p.amp (0.0005f, 2.4f, 0.1f, 1.8f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "COLOUR", 0.0f, {{"WT Pos 1", 0.4f}, {"WT Pos 2", 0.4f}});
         }},
        {"Drawbar Organ", "Sine drawbars at the octave and twelfth with a spinning chorus: a tonewheel organ.", "Keys",
         {"House"}, {"Vintage", "Warm"}, {"VA"}, {"organ"},
         [] (Patch& p)
         {
             // 19 semitones are a ratio of about 3, the twelfth, and DELTA_RATIO 2 below adds the
             // octave. The fine tuning has to be 0, or the drawbars would beat against each other.
             p.analog (1, "Sine").analog (2, "Sine").set ({{"OSC2_SEMITONE", 19.0f}, {"OSC2_FINE", 0.0f}, {"MIX", 0.35f}});
             p.choose ("SUB_WAVE", "Sine").set ("SUB_LEVEL", 0.5f);
             p.set ({{"DELTA_WAVE", 0.0f}, {"DELTA_RATIO", 2.0f}, {"DELTA_LEVEL", 0.35f}});
             // A sustain of 1.0 keeps a held key at full level, as an organ does; the short attack
             // and release only take off the clicks.
             p.amp (0.005f, 0.1f, 1.0f, 0.08f);
             p.fx ("Distortion", {{"DIST_ALGO", 1.0f}, {"DIST_DRIVE", 6.0f}, {"DIST_MIX", 0.3f}});
             p.fx ("Chorus", {{"CHORUS_MIX", 0.45f}, {"CHORUS_RATE", 6.5f}, {"CHORUS_DEPTH", 0.25f}});
             room (p, 0.2f);
             p.macro (1, "ROTOR", 0.0f, {{"Mx Chorus Depth", 0.7f}, {"Mx Chorus Mix", 0.5f}});
             p.macro (2, "DRAWBAR", 0.0f, {{"Delta Level", 0.4f}});
         }},
        {"Funk Clav", "A thin pulse through a band-pass with a quick decay; velocity makes it bark.", "Keys",
         {"House"}, {"Bright", "Punchy"}, {"VA"}, {"clav"},
         [] (Patch& p)
         {
             // A pulse width of 0.12 is high for about an eighth of the cycle, which thins the
             // fundamental and leaves a nasal, string-like tone.
             p.analog (1, "Square").set ({{"OSC1_PW", 0.12f}, {"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.filter (1, "BP12", 1100.0f, 0.35f, 4000.0f);
             p.filterEnvelope (0.0005f, 0.15f, 0.2f, 0.1f).amp (0.0005f, 0.5f, 0.2f, 0.08f);
             p.route ("Velocity", "Cutoff 1", 0.3f);
             p.fx ("Phaser", {{"PHASER_MIX", 0.25f}, {"PHASER_RATE", 0.8f}, {"PHASER_DEPTH", 0.5f}});
             p.macro (1, "BARK", 0.0f, {{"Reso 1", 0.35f}});
         }},
        {"Crystal Keys", "Dedav keys cut from bell and glass recipes, struck bright and fading into a hall.", "Keys",
         {"Ambient", "House"}, {"Glassy", "Bright"}, {"Dedav", "Hybrid"}, {"bell"},
         [] (Patch& p)
         {
             p.dedav (1, "Crystal", {"Metallic Bell", "Glassy Pad", "Harmonic Drone", "Crystalline Formant"}, 0.5f, 0.5f);
             p.analog (2, "Sine").set ({{"OSC2_LEVEL", 0.6f}, {"MIX", 0.4f}});
             p.filter (1, "LP12", 2500.0f, 0.1f, 5000.0f);
             // Both envelopes keep a sustain of 0.2, so a held chord settles to a quiet, darker
             // body and doesn't fall silent.
             p.filterEnvelope (0.001f, 0.8f, 0.2f, 0.6f).amp (0.001f, 1.5f, 0.2f, 1.2f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "GLASS", 0.0f, {{"Forge1 Pos", 0.5f}});
             p.macro (2, "BRIGHT", 0.0f, {{"Cutoff 1", 0.35f}});
         }},

        //==========================================================================================
        // Arp: hold a chord.
        {"Pulse Arp", "A square-wave arpeggio over two octaves in sixteenths; the accents open the filter.", "Arp",
         {"Techno"}, {"Vintage"}, {"VA"}, {"sequence"},
         [] (Patch& p)
         {
             p.analog (1, "Square").analog (2, "Saw").set ({{"OSC2_LEVEL", 0.4f}, {"OSC2_FINE", 8.0f}, {"MIX", 0.3f}});
             p.filter (1, "Varislope LPF", 1000.0f, 0.35f, 5000.0f).choose ("FILTER1_CHARACTER", "Mode 3");
             p.filterEnvelope (0.001f, 0.18f, 0.0f, 0.1f).amp (0.001f, 0.25f, 0.3f, 0.1f);
             // "Xxox" plays at velocities 1.0, 0.8, 0.55 and 0.8, and the last step of the pattern
             // is struck twice. With a gate of 0.5 a sixteenth at 120 BPM is held for about 0.06
             // s, so the amplitude is released long before its 0.25 s decay ends.
             p.arp ("Up", "1/16", 2, 0.5f, "Xxox Xxox Xxox Xxo2");
             // This route is what makes the arpeggio's accents audible as tone: without it the
             // step velocities wouldn't reach the filter.
             p.route ("Velocity", "Cutoff 1", 0.25f);
             echo (p, kEighthDotted, 0.15f, 0.3f);
             p.macro (1, "CUTOFF", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Trance Gate", "A supersaw arpeggio up and down three octaves, echoing in eighths.", "Arp",
         {"trance", "Psytrance"}, {"Bright"}, {"VA"}, {"supersaw"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 12.0f}, {"MIX", 0.5f}});
             p.unison (1, 5, 0.25f, 0.9f).unison (2, 3, 0.2f, 0.8f);
             p.filter (1, "LP12", 4500.0f, 0.15f);
             p.amp (0.001f, 0.2f, 0.6f, 0.12f);
             // Sixteen equal steps at velocity 0.8, with no rests or accents; the movement is left
             // to the three octaves and the echo.
             p.arp ("Up/Down", "1/16", 3, 0.6f, "xxxx xxxx xxxx xxxx");
             echo (p, kEighth, 0.2f, 0.4f, true);
             hall (p, 0.2f, 0.6f);
             // GATE lowers the sustain of 0.6 and leaves the arpeggiator's gate alone, so the
             // steps become more plucked while their timing stays the same.
             p.macro (1, "GATE", 0.0f, {{"Amp Sus", -0.5f}});
             p.macro (2, "BRIGHT", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Acid Steps", "A resonant acid arpeggio in random order, accented and driven through a tube.", "Arp",
         {"Techno"}, {"Aggressive", "Vintage"}, {"VA"}, {"acid"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.filter (1, "Varislope LPF", 600.0f, 0.7f, 6000.0f).choose ("FILTER1_CHARACTER", "Mode 4");
             p.filterEnvelope (0.001f, 0.16f, 0.0f, 0.1f).amp (0.001f, 0.2f, 0.5f, 0.06f);
             // Rests fall on steps 3, 8 and 11 and accents on 1, 6, 9 and 14. The pattern is
             // uneven on purpose of its groups, so steps can't be added or dropped without
             // breaking the 16 that arp() asks for.
             p.arp ("Random", "1/16", 2, 0.45f, "Xx.x xXx. Xx.x xXxx");
             p.route ("Velocity", "Cutoff 1", 0.35f);
             p.fx ("Distortion", {{"DIST_ALGO", 1.0f}, {"DIST_DRIVE", 12.0f}, {"DIST_MIX", 0.5f}});
             echo (p, kEighthDotted, 0.15f, 0.3f);
             p.macro (1, "CUTOFF", 0.0f, {{"Cutoff 1", 0.4f}});
             p.macro (2, "RESONANCE", 0.0f, {{"Reso 1", 0.6f}, {"Drive 1", 0.4f}});
         }},
        {"Bell Cascade", "FM bells arpeggiated in eighths over two octaves, each ringing into the next.", "Arp",
         {"Ambient"}, {"Metallic", "Soft"}, {"FM"}, {"bell"},
         [] (Patch& p)
         {
             p.analog (1, "Sine").analog (2, "Sine").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}, {"OSC1_SEMITONE", 19.0f}});
             p.set ("FM_DEPTH_A_B", 0.06f).modEnvelope (1, 0.0005f, 0.6f, 0.0f, 0.5f).route ("Mod Env 1", "FM A->B", 0.1f);
             p.amp (0.0005f, 1.2f, 0.0f, 1.0f);
             // A gate of 0.8 holds an eighth for 0.2 s at 120 BPM, but the release lasts 1.0 s.
             // Each bell therefore rings on under the next few, and enough voices must be free for
             // that.
             p.arp ("Up", "1/8", 2, 0.8f, "xoxo xoxo xoxo xoxo");
             hall (p, 0.35f, 0.8f);
             p.macro (1, "STRIKE", 0.0f, {{"FM A->B", 0.1f}});
         }},
        {"Dedav Sequencer", "A Dedav sequence that jumps fifths and octaves by step while its table sweeps.", "Arp",
         {"Techno", "idm"}, {"Metallic", "Bright"}, {"Dedav"}, {"sequence"},
         [] (Patch& p)
         {
             p.dedav (1, "Sequence", {"Digital Aggression", "Metallic Bell", "Gritty PWM", "Phase Scatter"}, 0.5f, 0.5f);
             p.set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             p.filter (1, "LP12", 2500.0f, 0.3f, 4000.0f);
             p.filterEnvelope (0.001f, 0.12f, 0.0f, 0.08f).amp (0.001f, 0.18f, 0.3f, 0.08f);
             // The octave range is 1, so the jumps come from the list, which has one pitch for
             // each of the 16 steps. With C3 (48) held, the 13th step adds 24 and plays 72.
             p.arp ("Up", "1/16", 1, 0.5f, "Xxxx Xxxx Xxxx Xxxx", {0, 12, 7, 0, 12, 19, 7, 12, 0, 12, 7, 0, 24, 19, 12, 7});
             // At 0.25 Hz a sweep takes 4 s, exactly as long as the chord of an Arp take is held,
             // so that take hears one whole cycle.
             p.lfo (1, "Triangle", 0.25f).route ("LFO1", "Forge1 Pos", 0.5f);
             echo (p, kEighthDotted, 0.2f, 0.35f, true);
             p.macro (1, "TABLE", 0.0f, {{"Forge1 Pos", 0.5f}});
         }},
        {"Ratchet Run", "A square arpeggio with ratcheted steps and rests, bouncing over two octaves.", "Arp",
         {"Techno", "House"}, {"Punchy", "Vintage"}, {"VA"}, {"ratchet"},
         [] (Patch& p)
         {
             p.analog (1, "Square").analog (2, "Square").set ({{"OSC2_SEMITONE", -12.0f}, {"OSC2_LEVEL", 0.5f}, {"MIX", 0.3f}});
             p.filter (1, "LP12", 1200.0f, 0.3f, 5000.0f);
             p.filterEnvelope (0.0005f, 0.1f, 0.0f, 0.08f).amp (0.0005f, 0.15f, 0.2f, 0.06f);
             // The marks '2' stand on steps 2, 6, 10, 13 and 15. At 120 BPM an eighth lasts 0.25
             // s, so their two strikes come 0.125 s apart.
             p.arp ("Up/Down", "1/8", 2, 0.5f, "X2.x x2x. X2.x 2x2x");
             room (p, 0.15f);
             p.macro (1, "CUTOFF", 0.0f, {{"Cutoff 1", 0.35f}});
         }},

        //==========================================================================================
        // Drone: held for a long time.
        {"Deep Space", "A harmonic wavetable drone turning very slowly in a vast hall.", "Drone",
         {"Ambient"}, {"Dark", "Evolving"}, {"Wavetable"}, {"space"},
         [] (Patch& p)
         {
             p.wavetable (1, "Harmonic Manifold", 0.2f).wavetable (2, "Shepard-Risset Spiral", 0.4f);
             p.unison (1, 3, 0.1f, 1.0f).set ({{"OSC2_LEVEL", 0.5f}, {"OSC2_SEMITONE", 12.0f}, {"MIX", 0.35f}});
             p.filter (1, "LP24 Ladder", 1500.0f, 0.2f);
             p.amp (2.5f, 1.0f, 1.0f, 4.0f);
             // The cycles last about 33 s and 22 s and meet again after some 67 s. A drone's 4.5 s
             // take shows a small part of that, so a change to these rates is best judged by a
             // longer hold.
             p.lfo (1, "Sine", 0.03f).lfo (2, "Sine", 0.045f);
             p.route ("LFO1", "WT Pos 1", 0.5f).route ("LFO2", "WT Pos 2", 0.4f).route ("LFO2", "Cutoff 1", 0.15f);
             hall (p, 0.5f, 0.95f, 80.0f);
             // With three routes above, three here and one for OPEN, this sound takes seven matrix
             // slots, the most in the book. A route that finds no free slot becomes a problem.
             p.macro (1, "DRIFT", 0.0f, {{"LFO1 Rate", 0.4f}, {"LFO2 Rate", 0.4f}, {"WT Pos 1", 0.5f}});
             p.macro (2, "OPEN", 0.0f, {{"Cutoff 1", 0.4f}});
         }},
        {"Analog Hum", "Detuned saws under a resonant filter that breathes: a warm, dark analog drone.", "Drone",
         {"Ambient", "Techno"}, {"Warm", "Dark"}, {"VA"}, {},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", -6.0f}, {"OSC2_SEMITONE", 7.0f}, {"MIX", 0.45f}});
             p.unison (1, 3, 0.15f, 0.8f).unison (2, 3, 0.15f, 0.8f);
             // Key tracking moves the resonant peak with the note, so it stays in a similar
             // relation to the harmonics across the keyboard.
             p.filter (1, "LP24 Ladder", 450.0f, 0.5f).set ("KEYTRACK", 0.5f);
             p.amp (1.5f, 1.0f, 1.0f, 3.0f);
             p.lfo (1, "Sine", 0.07f).route ("LFO1", "Cutoff 1", 0.3f);
             hall (p, 0.35f, 0.8f);
             p.macro (1, "BREATH", 0.0f, {{"LFO1 Rate", 0.5f}, {"Cutoff 1", 0.45f}});
             p.macro (2, "RESONANCE", 0.0f, {{"Reso 1", 0.4f}});
         }},
        {"Organism", "A living Dedav drone grown from chaos, formant and field recipes; the puck wanders by itself.", "Drone",
         {"Ambient", "idm"}, {"Evolving", "Metallic"}, {"Dedav"}, {},
         [] (Patch& p)
         {
             p.dedav (1, "Organism", {"Harmonic Drone", "Chaos Core", "Bioformant Tensor Organism", "AION Morphogenetic Field"}, 0.5f, 0.5f);
             // The same four corners with another puck position, and oscillator 2 an octave down,
             // so the two layers are related but not copies.
             p.dedav (2, "Organism", {"Harmonic Drone", "Chaos Core", "Bioformant Tensor Organism", "AION Morphogenetic Field"}, 0.3f, 0.7f);
             p.unison (1, 2, 0.08f, 1.0f).set ({{"OSC2_LEVEL", 0.6f}, {"OSC2_SEMITONE", -12.0f}, {"MIX", 0.4f}});
             p.filter (1, "LP12", 3000.0f, 0.15f);
             p.amp (2.0f, 1.0f, 1.0f, 3.5f);
             p.lfo (1, "S&G", 0.2f).lfo (2, "Sine", 0.06f);
             p.route ("LFO1", "Forge1 Pos", 0.35f).route ("LFO2", "Forge2 Pos", 0.4f);
             hall (p, 0.4f, 0.85f);
             p.macro (1, "GROWTH", 0.0f, {{"Forge1 Pos", 0.8f}, {"Forge2 Pos", 0.8f}, {"Cutoff 1", 0.3f}});
             p.macro (2, "SPACE", 0.0f, {{"Mx Reverb Mix", 0.35f}});
         }},
        {"Iron Resonance", "Noise and a low saw ringing through a comb filter: a metallic, industrial hum.", "Drone",
         {"Techno", "cinematic"}, {"Metallic", "Dark"}, {"Hybrid"}, {"industrial"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").wavetable (2, "Resonant Feedback", 0.5f).set ({{"OSC2_LEVEL", 0.6f}, {"MIX", 0.4f}});
             p.set ({{"NOISE_LEVEL", 0.15f}, {"NOISE_COLOR", 0.4f}});
             // Filter 2 comes after the comb in series and rounds off its upper peaks. The IRON
             // macro opens "Cutoff 2" to let them through again.
             p.filter (1, "Comb", 220.0f, 0.6f).filter (2, "LP24 Ladder", 2500.0f, 0.1f);
             p.amp (1.0f, 1.0f, 1.0f, 2.5f);
             p.lfo (1, "Triangle", 0.09f).route ("LFO1", "Cutoff 1", 0.15f).route ("LFO1", "WT Pos 2", 0.3f);
             hall (p, 0.3f, 0.75f);
             p.macro (1, "RING", 0.0f, {{"Reso 1", 0.8f}});
             p.macro (2, "IRON", 0.0f, {{"Cutoff 2", 0.7f}, {"Noise Lvl", 0.3f}});
         }},
        {"Choir Drone", "Choir tables in open fifths, their vowels drifting apart in a cathedral hall.", "Drone",
         {"Ambient", "cinematic"}, {"Airy", "Vocal"}, {"Wavetable"}, {"choir"},
         [] (Patch& p)
         {
             // One table stands at two positions, 0.2 and 0.7, so that the two voices sing
             // different vowels. Oscillator 2 is then set a fifth up.
             p.wavetable (1, "Golden Choir", 0.2f).wavetable (2, "Golden Choir", 0.7f);
             p.unison (1, 4, 0.12f, 1.0f).unison (2, 4, 0.12f, 1.0f).set ({{"OSC2_SEMITONE", 7.0f}, {"OSC2_LEVEL", 0.8f}, {"MIX", 0.45f}});
             p.filter (1, "LP12", 3500.0f, 0.1f);
             // The attack of 2.5 s must stay well inside the 4.5 s for which a drone is held, or
             // the take would never reach full level.
             p.amp (2.5f, 1.0f, 1.0f, 4.0f);
             p.lfo (1, "Sine", 0.05f).route ("LFO1", "WT Pos 1", 0.35f).route ("LFO1", "WT Pos 2", -0.3f);
             hall (p, 0.5f, 0.95f, 50.0f);
             p.macro (1, "VOWEL", 0.0f, {{"WT Pos 1", 0.4f}, {"WT Pos 2", 0.4f}});
         }},

        //==========================================================================================
        // FX
        {"Laser Zap", "A sine shot down two octaves in a blink: the classic zap.", "FX",
         {"Psytrance", "Techno"}, {"Bright"}, {"VA"}, {"zap"},
         [] (Patch& p)
         {
             p.analog (1, "Sine").analog (2, "Square").set ({{"OSC2_LEVEL", 0.3f}, {"MIX", 0.2f}});
             // The envelope ends at 0, so the sweep lands on the played note after 0.18 s. The
             // depths on "Pitch" should agree with the descriptions: 1.0 is called two octaves
             // here, and 0.5 an octave in "Impact Boom" and "Supersaw Rise".
             p.modEnvelope (1, 0.0005f, 0.18f, 0.0f, 0.1f).route ("Mod Env 1", "Pitch", 1.0f);
             p.amp (0.0005f, 0.35f, 0.0f, 0.2f);
             echo (p, kEighthTriplet, 0.3f, 0.45f, true);
             p.macro (1, "DROP", 0.0f, {{"Mod1 Dec", 0.35f}});
         }},
        {"Downlifter", "Filtered noise falling away over three seconds: the end of a build.", "FX",
         {"Techno", "House"}, {"Airy"}, {"VA"}, {"downlifter", "noise"},
         [] (Patch& p)
         {
             // Both oscillators are silent, so the noise alone feeds the filter, and with KEYTRACK
             // at 0 below the sweep is the same on any key.
             p.set ({{"OSC1_LEVEL", 0.0f}, {"OSC2_LEVEL", 0.0f}, {"NOISE_LEVEL", 0.8f}, {"NOISE_COLOR", 0.1f}});
             p.filter (1, "BP12", 300.0f, 0.4f).set ("KEYTRACK", 0.0f);
             // The sweep lasts 3.0 s, as long as the note of an FX take, and the amplitude decays
             // over 3.2 s, so the sound doesn't vanish before the fall is complete.
             p.modEnvelope (1, 0.0005f, 3.0f, 0.0f, 1.0f).route ("Mod Env 1", "Cutoff 1", 0.85f);
             p.amp (0.005f, 3.2f, 0.0f, 1.0f);
             hall (p, 0.35f, 0.8f);
             p.macro (1, "WHISTLE", 0.0f, {{"Reso 1", 0.6f}});
         }},
        {"Alien Chatter", "Random steps of pitch and filter chatter through a stutter: a machine talking to itself.", "FX",
         {"idm", "Techno"}, {"Metallic"}, {"Hybrid"}, {"random"},
         [] (Patch& p)
         {
             p.wavetable (1, "Bio-Mechanical Voice", 0.4f).analog (2, "Square").set ({{"OSC2_LEVEL", 0.3f}, {"MIX", 0.3f}});
             p.filter (1, "BP12", 1500.0f, 0.45f).set ("FILTER1_DRIVE", 0.3f);
             p.amp (0.005f, 0.5f, 1.0f, 0.4f);
             // A single LFO feeds all three destinations, so pitch, filter and table jump at the
             // same moment, about every 0.11 s. Separate LFOs would blur the steps.
             p.lfo (1, "S&H", 9.0f).route ("LFO1", "Pitch", 0.3f).route ("LFO1", "Cutoff 1", 0.4f).route ("LFO1", "WT Pos 1", 0.5f);
             p.fx ("Rerarera", {{"RERARERA_MIX", 0.5f}, {"RERARERA_CHANCE", 0.6f}});
             echo (p, kSixteenth, 0.2f, 0.4f, true);
             p.macro (1, "CHATTER", 0.0f, {{"LFO1 Rate", 0.5f}, {"Reso 1", 0.7f}, {"Cutoff 1", 0.4f}});
         }},
        {"Glitch Burst", "A glitching table stuttered and reversed in sixteenths; every hit is different.", "FX",
         {"Techno", "idm"}, {"Aggressive", "Metallic"}, {"Wavetable"}, {"glitch"},
         [] (Patch& p)
         {
             p.wavetable (1, "Glitch & Stutter", 0.5f).set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}});
             // The synced rate gives a new random value on each sixteenth, so the jumps of table
             // and filter keep to the beat.
             p.lfoSynced (1, "S&H", "1/16").route ("LFO1", "WT Pos 1", 0.6f).route ("LFO1", "Cutoff 1", 0.3f);
             p.filter (1, "LP12", 3000.0f, 0.3f);
             p.amp (0.001f, 0.6f, 0.6f, 0.3f);
             p.fx ("Rerarera", {{"RERARERA_MIX", 0.7f}, {"RERARERA_CHANCE", 0.8f}, {"RERARERA_REVERSE", 0.4f}});
             // The recipes that use algorithm 5 give DIST_RATEREDUCE where the others give
             // DIST_DRIVE.
             p.fx ("Distortion", {{"DIST_ALGO", 5.0f}, {"DIST_RATEREDUCE", 0.5f}, {"DIST_MIX", 0.3f}});
             p.macro (1, "STUTTER", 0.0f, {{"Mx Rerarera Mix", 0.3f}});
             p.macro (2, "CRUSH", 0.0f, {{"Mx Dist Mix", 0.9f}});
         }},
        {"Impact Boom", "A sub that drops an octave under a noise burst and a huge hall: a cinematic hit.", "FX",
         {"cinematic"}, {"Dark", "Aggressive"}, {"VA"}, {"impact"},
         [] (Patch& p)
         {
             p.analog (1, "Sine").analog (2, "Triangle").set ({{"OSC2_LEVEL", 0.4f}, {"MIX", 0.3f}, {"NOISE_LEVEL", 0.35f}, {"NOISE_COLOR", 0.3f}});
             p.modEnvelope (1, 0.0005f, 0.6f, 0.0f, 0.3f).route ("Mod Env 1", "Pitch", 0.5f);
             p.modEnvelope (2, 0.0005f, 0.12f, 0.0f, 0.1f).route ("Mod Env 2", "Noise Lvl", 0.6f);
             // This overrides the 0.35 written above, since the last write wins. The base level is
             // then 0 and the noise comes from Mod Env 2 alone, as a burst of 0.12 s.
             p.set ("NOISE_LEVEL", 0.0f);
             p.filter (1, "LP24 Ladder", 2500.0f, 0.1f).set ("KEYTRACK", 0.0f);
             p.amp (0.0005f, 2.0f, 0.0f, 1.5f);
             hall (p, 0.4f, 0.9f);
             p.macro (1, "SIZE", 0.0f, {{"Mx Reverb Size", 0.6f}, {"Mx Reverb Mix", 0.4f}});
         }},

        //==========================================================================================
        // Riser: rising over a few bars.
        {"Night Rise", "Noise and detuned saws climb for two bars; the filter and the pitch rise together.", "Riser",
         {"Techno"}, {"Bright"}, {"VA"}, {"build", "sweep"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 12.0f}, {"NOISE_LEVEL", 0.5f}});
             p.filter (1, "BP12", 300.0f, 0.4f);
             // The level is full after 2 s, but Mod Env 1 climbs for 4 s, which is two bars at 120
             // BPM. The take holds a riser for 4.5 s, so the climb reaches its top before the key
             // is released.
             p.amp (2.0f, 0.1f, 1.0f, 1.0f).modEnvelope (1, 4.0f, 0.1f, 1.0f, 1.0f);
             p.route ("Mod Env 1", "Cutoff 1", 0.7f).route ("Mod Env 1", "Pitch", 0.2f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "HEIGHT", 0.0f, {{"Pitch", 0.2f}});
         }},
        {"White Noise Riser", "White noise through a rising high-pass and a growing hall: the build-up.", "Riser",
         {"House", "trance"}, {"Airy", "Bright"}, {"VA"}, {"noise", "build"},
         [] (Patch& p)
         {
             p.set ({{"OSC1_LEVEL", 0.0f}, {"OSC2_LEVEL", 0.0f}, {"NOISE_LEVEL", 0.8f}, {"NOISE_COLOR", 0.0f}});
             // Without key tracking the high-pass starts from 200 Hz whatever note is played,
             // which suits a sound that has no pitch.
             p.filter (1, "HP12", 200.0f, 0.3f).set ("KEYTRACK", 0.0f);
             p.amp (3.0f, 0.1f, 1.0f, 1.0f).modEnvelope (1, 4.0f, 0.1f, 1.0f, 1.0f);
             p.route ("Mod Env 1", "Cutoff 1", 0.65f);
             widen (p, 0.5f);
             hall (p, 0.35f, 0.8f);
             p.macro (1, "WASH", 0.0f, {{"Mx Reverb Mix", 0.35f}});
         }},
        {"Supersaw Rise", "A saw stack whose pitch climbs an octave while the filter opens over two bars.", "Riser",
         {"trance", "Psytrance"}, {"Bright", "Aggressive"}, {"VA"}, {"supersaw", "build"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", 15.0f}, {"MIX", 0.5f}});
             p.unison (1, 7, 0.35f, 1.0f).unison (2, 5, 0.3f, 1.0f);
             p.filter (1, "LP24 Ladder", 500.0f, 0.25f);
             p.amp (1.5f, 0.1f, 1.0f, 1.0f).modEnvelope (1, 4.0f, 0.1f, 1.0f, 1.0f);
             // Pitch and cutoff share one envelope and so arrive together. The filter starts as
             // low as 500 Hz, which leaves it room to open.
             p.route ("Mod Env 1", "Pitch", 0.5f).route ("Mod Env 1", "Cutoff 1", 0.6f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "CLIMB", 0.0f, {{"Pitch", 0.25f}});
         }},
        {"Dedav Ascent", "A Dedav design swept across its whole table while the pitch rises: a shimmering ascent.", "Riser",
         {"Ambient", "cinematic"}, {"Metallic", "Bright"}, {"Dedav"}, {"build"},
         [] (Patch& p)
         {
             p.dedav (1, "Ascent", {"Spectral Lattice Resonator", "Aetheric Glass", "Fractal FM", "Spectral Modal"}, 0.3f, 0.3f);
             p.dedav (2, "Ascent", {"Spectral Lattice Resonator", "Aetheric Glass", "Fractal FM", "Spectral Modal"}, 0.7f, 0.7f);
             p.set ({{"OSC2_SEMITONE", 7.0f}, {"OSC2_LEVEL", 0.6f}, {"MIX", 0.4f}});
             p.amp (2.5f, 0.1f, 1.0f, 1.5f).modEnvelope (1, 4.0f, 0.1f, 1.0f, 1.0f);
             // Both positions rise by the same depth from different pucks, (0.3, 0.3) and (0.7,
             // 0.7), so the layers travel together without sounding alike.
             p.route ("Mod Env 1", "Forge1 Pos", 0.8f).route ("Mod Env 1", "Forge2 Pos", 0.8f).route ("Mod Env 1", "Pitch", 0.3f);
             p.filter (1, "LP12", 1500.0f, 0.2f).route ("Mod Env 1", "Cutoff 1", 0.5f);
             hall (p, 0.4f, 0.85f);
             p.macro (1, "SHINE", 0.0f, {{"Cutoff 1", 0.3f}});
         }},
        {"Endless Stair", "The Shepard-Risset table climbs while its filter opens: a rise that never seems to end.", "Riser",
         {"cinematic"}, {"Dark", "Evolving"}, {"Wavetable"}, {"shepard"},
         [] (Patch& p)
         {
             p.wavetable (1, "Shepard-Risset Spiral", 0.0f).wavetable (2, "Shepard-Risset Spiral", 0.5f);
             p.set ({{"OSC2_LEVEL", 0.7f}, {"MIX", 0.5f}});
             p.amp (2.0f, 0.1f, 1.0f, 1.5f).modEnvelope (1, 4.0f, 0.1f, 1.0f, 1.0f);
             // Oscillator 1 starts at position 0.0 with depth 1.0 and oscillator 2 at 0.5 with
             // depth 0.5, so both come to the end of the table when the envelope peaks. A greater
             // depth for oscillator 2 would run past the end.
             p.route ("Mod Env 1", "WT Pos 1", 1.0f).route ("Mod Env 1", "WT Pos 2", 0.5f);
             p.filter (1, "LP24 Ladder", 600.0f, 0.2f).route ("Mod Env 1", "Cutoff 1", 0.6f);
             hall (p, 0.4f, 0.85f);
             // The depth is negative because a shorter attack is a faster climb: turning SPEED up
             // shortens the rise.
             p.macro (1, "SPEED", 0.0f, {{"Mod1 Atk", -0.3f}});
         }},

        //==========================================================================================
        // Texture: moving beds.
        {"Glass Rain", "Glassy Dedav droplets scattered by random steps over soft noise, wide and wet.", "Texture",
         {"Ambient"}, {"Glassy", "Airy"}, {"Dedav"}, {"rain"},
         [] (Patch& p)
         {
             p.dedav (1, "Rain", {"Glassy Pad", "Metallic Bell", "Phase Scatter", "Aetheric Glass"}, 0.6f, 0.6f);
             p.set ({{"OSC2_LEVEL", 0.0f}, {"MIX", 0.0f}, {"NOISE_LEVEL", 0.12f}, {"NOISE_COLOR", 0.3f}});
             p.filter (1, "HP12", 400.0f, 0.1f);
             p.amp (0.8f, 1.0f, 1.0f, 2.5f);
             p.lfo (1, "S&H", 7.0f).route ("LFO1", "Pitch", 0.25f).route ("LFO1", "Forge1 Pos", 0.5f);
             // Panning has a random LFO of its own at 5 Hz against 7 Hz for pitch and table. The
             // two coincide about once a second, so the droplets don't seem tied to one place in
             // the stereo field.
             p.lfo (2, "S&H", 5.0f).route ("LFO2", "Pan", 0.8f);
             echo (p, kSixteenth, 0.3f, 0.45f, true);
             hall (p, 0.45f, 0.85f);
             p.macro (1, "DENSITY", 0.0f, {{"LFO1 Rate", 0.4f}, {"Noise Lvl", 0.2f}, {"Mx Delay Mix", 0.3f}});
         }},
        {"Tape Dust", "A worn tape loop: warbling saw and triangle, hiss, a wandering tone and a low-fi crush.", "Texture",
         {"lofi", "Ambient"}, {"Vintage", "Warm"}, {"VA"}, {"tape"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Triangle").set ({{"OSC2_SEMITONE", 12.0f}, {"MIX", 0.4f}, {"NOISE_LEVEL", 0.1f}, {"NOISE_COLOR", 0.5f}});
             p.filter (1, "LP12", 1400.0f, 0.1f);
             p.amp (0.6f, 1.0f, 1.0f, 2.0f);
             // A slow, bipolar movement of very small depth: the pitch wavers to both sides of the
             // note, as with an uneven tape speed.
             p.lfo (1, "Sine", 0.7f).set ("LFO1_BIPOLAR", 1.0f).route ("LFO1", "Pitch", 0.006f);
             p.lfo (2, "S&G", 3.0f).route ("LFO2", "Cutoff 1", 0.15f);
             p.fx ("Distortion", {{"DIST_ALGO", 5.0f}, {"DIST_RATEREDUCE", 0.35f}, {"DIST_MIX", 0.35f}});
             p.fx ("Chorus", {{"CHORUS_MIX", 0.3f}, {"CHORUS_RATE", 0.4f}, {"CHORUS_DEPTH", 0.6f}});
             room (p, 0.3f);
             p.macro (1, "WEAR", 0.0f, {{"Noise Lvl", 0.3f}, {"Mx Dist Mix", 0.6f}, {"Cutoff 1", -0.35f}});
         }},
        {"Prism Shimmer", "A spires table split into shimmering bands by the spectral prism, then lifted by a hall.", "Texture",
         {"Ambient"}, {"Bright", "Glassy"}, {"Wavetable"}, {"shimmer"},
         [] (Patch& p)
         {
             p.wavetable (1, "Crystal Spires", 0.5f).wavetable (2, "Glassy Wavescanner", 0.5f);
             p.unison (1, 3, 0.15f, 1.0f).set ({{"OSC2_LEVEL", 0.6f}, {"OSC2_SEMITONE", 12.0f}, {"MIX", 0.4f}});
             p.amp (1.0f, 1.0f, 1.0f, 3.0f);
             // The signs differ, so the two tables move apart and together again over a cycle of
             // about 6.7 s.
             p.lfo (1, "Triangle", 0.15f).route ("LFO1", "WT Pos 1", 0.5f).route ("LFO1", "WT Pos 2", -0.4f);
             p.fx ("Prism", {{"PRISM_MIX", 0.5f}, {"PRISM_SPAN", 3.0f}, {"PRISM_DIFFUSE", 0.5f}, {"PRISM_MEMORY", 0.5f}});
             hall (p, 0.4f, 0.85f);
             p.macro (1, "PRISM", 0.0f, {{"Mx Prism Mix", 0.4f}});
         }},
        {"Machine Room", "Chaotic plasma and attractor tables pulsing behind a resonant filter: machinery at night.", "Texture",
         {"Techno", "idm"}, {"Dark", "Metallic"}, {"Wavetable"}, {"industrial"},
         [] (Patch& p)
         {
             p.wavetable (1, "Plasma Interaction", 0.3f).wavetable (2, "Lorenz Attractor Trace", 0.4f);
             p.set ({{"OSC2_LEVEL", 0.7f}, {"OSC2_SEMITONE", -12.0f}, {"MIX", 0.5f}});
             p.filter (1, "LP24 Ladder", 800.0f, 0.55f);
             p.amp (0.5f, 1.0f, 1.0f, 2.0f);
             // A square wave switches the filter between two settings, so each eighth has an open
             // and a closed half, 0.125 s each at 120 BPM. A smooth shape would lose the
             // mechanical pulse.
             p.lfoSynced (1, "Square", "1/8").route ("LFO1", "Cutoff 1", 0.3f);
             p.lfo (2, "S&G", 0.4f).route ("LFO2", "WT Pos 1", 0.5f).route ("LFO2", "WT Pos 2", 0.5f);
             echo (p, kEighthDotted, 0.25f, 0.5f);
             room (p, 0.3f);
             p.macro (1, "PULSE", 0.0f, {{"LFO1 Rate", 0.3f}, {"Cutoff 1", 0.45f}});
             p.macro (2, "GRIND", 0.0f, {{"Reso 1", 0.3f}});
         }},
        {"Wind Through", "Noise through a band-pass that wanders slowly across the stereo field: wind.", "Texture",
         {"Ambient", "cinematic"}, {"Airy", "Soft"}, {"VA"}, {"wind", "noise"},
         [] (Patch& p)
         {
             p.set ({{"OSC1_LEVEL", 0.0f}, {"OSC2_LEVEL", 0.0f}, {"NOISE_LEVEL", 0.9f}, {"NOISE_COLOR", 0.2f}});
             // The centre frequency must not follow the keys here, since the LFO alone moves the
             // band, so KEYTRACK is set to 0.
             p.filter (1, "BP12", 700.0f, 0.55f).set ("KEYTRACK", 0.0f);
             p.amp (1.5f, 1.0f, 1.0f, 3.0f);
             p.lfo (1, "S&G", 0.3f).route ("LFO1", "Cutoff 1", 0.45f);
             // The bipolar flag lets the wind cross to both sides of the centre; one crossing and
             // back takes about 7.7 s.
             p.lfo (2, "Sine", 0.13f).set ("LFO2_BIPOLAR", 1.0f).route ("LFO2", "Pan", 0.7f);
             widen (p, 0.5f);
             hall (p, 0.4f, 0.8f);
             p.macro (1, "GUST", 0.0f, {{"LFO1 Rate", 0.4f}, {"Reso 1", 0.5f}, {"Cutoff 1", 0.4f}});
         }},

        //==========================================================================================
        // Stab: short chords.
        {"House Chord", "A short saw chord stab with a filter snap and a room: the classic house stab.", "Stab",
         {"House"}, {"Warm", "Punchy"}, {"VA"}, {"chord"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Square").set ({{"OSC2_FINE", 8.0f}, {"MIX", 0.4f}});
             p.filter (1, "SEM", 1000.0f, 0.25f, 6000.0f);
             // Neither envelope has a sustain, so the stab ends by itself after 0.35 s although
             // its take holds the chord for 1.0 s. LENGTH therefore works on the decay.
             p.filterEnvelope (0.0005f, 0.25f, 0.0f, 0.2f).amp (0.0005f, 0.35f, 0.0f, 0.2f);
             room (p, 0.25f);
             p.macro (1, "CUTOFF", 0.0f, {{"Cutoff 1", 0.35f}});
             p.macro (2, "LENGTH", 0.0f, {{"Amp Dec", 0.3f}});
         }},
        {"Rave Hoover", "A detuned pulse stack that bends into each stab, gritty and huge.", "Stab",
         {"DnB", "Techno"}, {"Aggressive", "Vintage"}, {"VA"}, {"rave"},
         [] (Patch& p)
         {
             p.analog (1, "Square").analog (2, "Saw").set ({{"OSC1_PW", 0.3f}, {"OSC2_FINE", 20.0f}, {"MIX", 0.5f}});
             p.unison (1, 5, 0.4f, 1.0f).unison (2, 3, 0.35f, 1.0f);
             // A negative depth starts the pitch below the note and lets it bend up to the right
             // pitch in 0.15 s. With a sustain above 0 the chord would stay flat.
             p.modEnvelope (1, 0.0005f, 0.15f, 0.0f, 0.1f).route ("Mod Env 1", "Pitch", -0.3f);
             p.filter (1, "LP12", 3500.0f, 0.2f);
             p.amp (0.001f, 0.5f, 0.0f, 0.3f);
             p.fx ("Chorus", {{"CHORUS_MIX", 0.4f}, {"CHORUS_DEPTH", 0.6f}});
             p.fx ("Distortion", {{"DIST_ALGO", 0.0f}, {"DIST_DRIVE", 8.0f}, {"DIST_MIX", 0.4f}});
             p.macro (1, "BEND", 0.0f, {{"Pitch", -0.2f}});
         }},
        {"Brass Hit", "A brass wavetable chord with a swelling filter blat: a short orchestral stab.", "Stab",
         {"cinematic"}, {"Bright", "Punchy"}, {"Wavetable", "Hybrid"}, {"brass"},
         [] (Patch& p)
         {
             p.wavetable (1, "Polyphonic Brass", 0.4f).analog (2, "Saw").set ({{"OSC2_LEVEL", 0.5f}, {"OSC2_FINE", 6.0f}, {"MIX", 0.35f}});
             p.unison (1, 3, 0.15f, 0.8f);
             p.filter (1, "LP24 Ladder", 900.0f, 0.15f, 5500.0f);
             // The filter opens in 0.03 s while the level is up after 0.005 s. This lag is the
             // blat of the brass; BLAT lengthens it through "Filt Atk".
             p.filterEnvelope (0.03f, 0.3f, 0.1f, 0.2f).amp (0.005f, 0.6f, 0.0f, 0.35f);
             hall (p, 0.3f, 0.7f);
             p.macro (1, "BLAT", 0.0f, {{"Filt Atk", 0.2f}, {"Cutoff 1", 0.25f}});
         }},
        {"Dub Chord", "A soft chord stab that echoes away in dotted eighths: dub techno.", "Stab",
         {"Techno"}, {"Warm", "Dark"}, {"VA"}, {"dub", "chord"},
         [] (Patch& p)
         {
             p.analog (1, "Saw").analog (2, "Saw").set ({{"OSC2_FINE", -7.0f}, {"MIX", 0.5f}});
             // As filter 2 is set, the high-pass follows in series and takes the weight below 150
             // Hz out of the chord before it reaches the echo.
             p.filter (1, "SEM", 700.0f, 0.35f, 3000.0f).filter (2, "HP12", 150.0f, 0.0f);
             p.filterEnvelope (0.001f, 0.2f, 0.0f, 0.2f).amp (0.001f, 0.3f, 0.0f, 0.25f);
             echo (p, kEighthDotted, 0.3f, 0.45f, true);
             hall (p, 0.25f, 0.7f);
             p.macro (1, "ECHO", 0.0f, {{"Mx Delay Fdbk", 0.4f}});
             p.macro (2, "CUTOFF", 0.0f, {{"Cutoff 1", 0.35f}});
         }},
        {"Metal Stab", "A clangorous FM chord stab, driven hard: industrial punctuation.", "Stab",
         {"Techno", "darkpsy"}, {"Metallic", "Aggressive"}, {"FM"}, {},
         [] (Patch& p)
         {
             // 17 semitones are a ratio of about 2.67, which is no whole number, so the partials
             // clash and the saw carrier makes the clash denser.
             p.analog (1, "Sine").analog (2, "Saw").set ({{"MIX", 1.0f}, {"OSC2_FINE", 0.0f}, {"OSC1_SEMITONE", 17.0f}});
             p.set ("FM_DEPTH_A_B", 0.2f).modEnvelope (1, 0.0005f, 0.2f, 0.0f, 0.1f).route ("Mod Env 1", "FM A->B", 0.2f);
             p.filter (1, "LP12", 4000.0f, 0.2f);
             p.amp (0.0005f, 0.3f, 0.0f, 0.2f);
             p.fx ("Distortion", {{"DIST_ALGO", 3.0f}, {"DIST_DRIVE", 12.0f}, {"DIST_MIX", 0.5f}});
             room (p, 0.2f);
             p.macro (1, "CLANG", 0.0f, {{"FM A->B", 0.15f}});
         }},
    };
    return recipes;
}
} // namespace

// The reference stays valid until the program ends, so callers may keep references to recipes and
// needn't copy the book.
const std::vector<Recipe>& factoryRecipes()
{
    return recipeBook();
}

// INIT's empty category isn't listed. The spelling has to match the recipes and the comparisons
// below exactly, as a category they don't know falls through to their defaults without a message.
const std::vector<juce::String>& factoryCategories()
{
    static const std::vector<juce::String> categories{"Bass", "Lead", "Pad", "Pluck", "Keys", "Arp",
                                                      "Drone", "FX", "Riser", "Texture", "Stab"};
    return categories;
}

// "Arp" is not among them although its take holds a chord, because the arpeggiator plays the held
// keys one after another. An unknown or empty category gives false.
bool isPlayedInChords (const juce::String& category)
{
    return category == "Pad" || category == "Keys" || category == "Stab" || category == "Texture" || category == "Drone";
}

Performance heldPerformanceFor (const juce::String& category)
{
    if (category == "Bass")
        return heldNotes ({36}, 2.5, 2.5);
    if (category == "Pad" || category == "Texture")
        return heldNotes ({48, 55, 60, 64}, 3.5, 4.5);
    if (category == "Keys")
        return heldNotes ({48, 60, 64, 67}, 2.5, 3.0);
    // At 120 BPM, 4 s hold 32 sixteenths, two rounds of a 16-step pattern, or 16 eighths, one
    // round, so rests and ratchets are all heard.
    if (category == "Arp")
        return heldNotes ({48, 55, 60}, 4.0, 2.5);
    if (category == "Drone")
        return heldNotes ({36, 43}, 4.5, 4.5);
    // Risers climb for 4.0 s, so a hold of 4.5 s leaves half a second at the top. A shorter one
    // would release the note before the peak.
    if (category == "Riser")
        return heldNotes ({60}, 4.5, 3.0);
    if (category == "Stab")
        return heldNotes ({48, 55, 60, 63}, 1.0, 3.0);
    if (category == "Pluck")
        return heldNotes ({60}, 2.0, 2.5);
    // Lead, FX, INIT's empty category and unknown names end here with one C4 held for 3 s.
    return heldNotes ({60}, 3.0, 3.0);
}

namespace
{
// Notes held as long as the category's held take holds its own, and half a second after them:
// the level is heard while they sound.
Performance heldAsTheCategoryHolds (const juce::String& category, std::vector<int> notes, float velocity)
{
    // The first note's length stands for the whole take, which works because heldPerformanceFor()
    // has at least one note in each branch and holds them all equally long. For "Stab" this gives
    // 1.0 s and for "Riser" 4.5 s, so slow sounds have time to reach their level.
    return heldNotes (std::move (notes), heldPerformanceFor (category).notes.front().length, 0.5, velocity);
}
} // namespace

Performance levelNoteFor (const juce::String& category)
{
    // The pitch is the same for all categories, even for a bass whose own take is played at 36, so
    // the measured levels can be compared with each other.
    return heldAsTheCategoryHolds (category, {48}, 0.8f);
}

Performance headroomChordFor (const juce::String& category)
{
    // 100 / 127 is about 0.79, nearly the 0.8 of the single note. The chord therefore differs from
    // it mainly by having four notes, C3 E3 G3 B3.
    return heldAsTheCategoryHolds (category, {48, 52, 55, 59}, 100.0f / 127.0f);
}

Performance phraseFor (const juce::String& category)
{
    // Categories without a branch below get this back with no notes, so a caller has to look at
    // `notes` before playing it.
    Performance phrase;
    if (category == "Pluck")
    {
        // Eighth notes at 120 BPM.
        const int melody[] = {60, 63, 67, 70, 72, 67, 63, 65};
        // The last note starts at 0.1 + 0.25 * 7 = 1.85 s and ends at 1.97 s. The 4.5 s in all
        // leave about 2.5 s for releases, echoes and halls.
        for (int i = 0; i < 8; ++i)
            phrase.notes.push_back ({melody[i], 0.1 + 0.25 * i, 0.12});
        phrase.seconds = 4.5;
    }
    else if (category == "Stab")
    {
        // If the beats are counted from 0.1 s as in the melody above, 0.35 s is the off-beat
        // eighth, and the chords follow one beat apart. The fourth is raised by two semitones to
        // 50, 57, 62 and 65, so the stab is heard at a second pitch.
        for (int i = 0; i < 4; ++i)
            for (const int note : {48, 55, 60, 63})
                phrase.notes.push_back ({note + (i == 3 ? 2 : 0), 0.35 + 0.5 * i, 0.15});
        phrase.seconds = 4.5;
    }
    else if (category == "Arp")
        phrase = heldNotes ({48, 55, 60, 63}, 4.0, 2.5);
    return phrase;
}
} // namespace orlune::factory
