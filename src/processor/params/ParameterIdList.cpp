/*
 * Builds one flat list of parameter IDs by appending group after group to a vector. Small helpers
 * spell out the families that repeat per oscillator, envelope, LFO or modulation slot, while FX,
 * grain and dynamic EQ IDs come from the shared layout and schema tables and follow changes made
 * there. The other IDs are literals that have to match the layout's spelling exactly. Nothing here
 * consults the parameter tree or removes duplicates, so a misspelt or repeated ID goes into the
 * list as it is.
 */
#include "processor/PluginProcessor.h"

#include "core/OrluneEQSchema.h"
#include "core/ZuzorudivParams.h"
#include "processor/layout/FxFields.h"
#include "processor/layout/GrainParameterIds.h"

// The parameters the processor listens to: an enumeration of its own beside the layout.
// The oscillators' mutation and ZOZ-flux settings, the per-step arpeggiator lane fields, the
// global delay's rhythm, spread, character and taps, the voice count, the master level, the
// visualisation settings and the Delta, FM-routing and sync block are not in it.

namespace
{
void appendAll (std::vector<juce::String>& ids, std::initializer_list<const char*> literal)
{
    for (const auto* id : literal)
        ids.emplace_back (id);
}

// The oscillator number counts from 1 because it goes straight into the ID text; each call adds 26
// IDs.
void appendOscillator (std::vector<juce::String>& ids, int oscillator)
{
    const auto upper = "OSC" + juce::String (oscillator) + "_";
    for (const auto* field : {"WAVE",
                              "SEMITONE",
                              "FINE",
                              "PW",
                              "LEVEL",
                              "UNISON_VOICES",
                              "UNISON_DETUNE",
                              "UNISON_SPREAD",
                              "UNISON_BLEND",
                              "UNISON_DRIFT",
                              "UNISON_PHASE_RAND",
                              "UNISON_MODE",
                              "ENGINE_TYPE",
                              "SAMPLE_MODE",
                              "SAMPLE_START",
                              "SAMPLE_END",
                              "SAMPLE_LOOP_START",
                              "SAMPLE_LOOP_END",
                              "SAMPLE_LOOP_XFADE_MS",
                              "SAMPLE_ROOT_NOTE",
                              "SAMPLE_REVERSE",
                              "SAMPLE_START_RANDOM",
                              "SAMPLE_GAIN"})
        ids.push_back (upper + field);

    // This ID has a lower-case prefix, unlike its neighbours, so it cannot use the shared one; IDs
    // are compared case-sensitively.
    ids.push_back ("osc" + juce::String (oscillator) + "_forge_mode");
    ids.push_back (upper + "WT_TABLE");
    ids.push_back (upper + "WT_POSITION");
}

// The amplitude envelope's stages carry no prefix, its other fields "AMP_".
void appendEnvelope (std::vector<juce::String>& ids, const juce::String& stagePrefix, const juce::String& prefix)
{
    // Two prefixes are needed because the amplitude envelope gives "ATTACK" here but "AMP_DELAY"
    // below, while the filter envelope gives "FILTER_ATTACK" and "FILTER_DELAY".
    for (const auto* stage : {"ATTACK", "DECAY", "SUSTAIN", "RELEASE"})
        ids.push_back (stagePrefix + stage);
    for (const auto* field :
         {"DELAY", "HOLD", "CURVE", "MODE_SWITCH", "MSEG_PLAY_MODE", "MSEG_LOOP_ENABLE", "MSEG_RATE_SYNC"})
        ids.push_back (prefix + field);
}

void appendLfo (std::vector<juce::String>& ids, int lfo)
{
    for (const auto* field : {"SHAPE", "RATE", "SYNC", "RATE_SYNC", "BIPOLAR", "ENVELOPE"})
        ids.push_back ("LFO" + juce::String (lfo) + "_" + field);
}

// Suffixes carry their own leading underscore. The slot is the outer loop, so a slot's IDs stay
// together: MOD1_SRC, MOD1_DST, MOD1_DEPTH, then MOD2_SRC.
void appendSlots (std::vector<juce::String>& ids, std::initializer_list<const char*> suffixes)
{
    for (int slot = 1; slot <= 32; ++slot)
        for (const auto* suffix : suffixes)
            ids.push_back ("MOD" + juce::String (slot) + suffix);
}
} // namespace

std::vector<juce::String> MirewhelpAudioProcessor::getAllParameterIDs()
{
    std::vector<juce::String> ids;
    // Only a capacity to avoid regrowth; the list is still correct if it ends up shorter or
    // longer, so nothing may read this number as the count.
    ids.reserve (1986);

    appendOscillator (ids, 1);
    appendOscillator (ids, 2);
    appendAll (ids, {"SUB_WAVE", "SUB_LEVEL", "NOISE_COLOR", "NOISE_LEVEL", "MIX", "PAN", "FM_AMOUNT", "OSC_SYNC",
                     "OSC1_WARP_MODE", "OSC1_WARP_AMOUNT", "OSC1_MUTATE_AMOUNT", "OSC2_WARP_MODE", "OSC2_WARP_AMOUNT",
                     "OSC2_MUTATE_AMOUNT", "GLOBAL_WT_QUALITY"});
    for (int macro = 1; macro <= 8; ++macro)
        ids.push_back ("MACRO" + juce::String (macro));

    appendEnvelope (ids, {}, "AMP_");
    // MOD1_ and MOD2_ also begin the IDs of modulation slots 1 and 2. The two families stay apart
    // only by their suffixes, as in MOD1_ATTACK against MOD1_SRC, so a new envelope field must not
    // reuse a slot suffix.
    for (const auto* prefix : {"FILTER_", "MOD1_", "MOD2_"})
        appendEnvelope (ids, prefix, prefix);
    // The MSEG times are listed by hand because appendEnvelope leaves them out.
    appendAll (ids, {"MSEG_TIME_SCALE", "AMP_MSEG_TIME", "FILTER_MSEG_TIME", "MOD1_MSEG_TIME", "MOD2_MSEG_TIME",
                     "AMP_MSEG_RELEASE_TIME", "FILTER_MSEG_RELEASE_TIME", "MOD1_MSEG_RELEASE_TIME",
                     "MOD2_MSEG_RELEASE_TIME"});

    appendAll (ids, {"FILTER1_TYPE", "FILTER1_CUTOFF", "FILTER1_RESONANCE", "FILTER1_ENV_AMOUNT", "FILTER2_TYPE",
                     "FILTER2_CUTOFF", "FILTER2_RESONANCE", "FILTER2_ENV_AMOUNT", "FILTER_ROUTING", "FILTER_BALANCE",
                     "KEYTRACK", "FILTER_LINK", "FILTER1_DRIVE", "FILTER1_CHARACTER", "FILTER2_DRIVE",
                     "FILTER2_CHARACTER", "OVERSAMPLING", "GLIDE_TIME"});

    // LFO 1 and LFO 2 interleaved field by field, then LFOs 3 to 8 one after the other.
    for (const auto* field : {"SHAPE", "RATE", "SYNC", "RATE_SYNC", "BIPOLAR", "ENVELOPE"})
        for (int lfo = 1; lfo <= 2; ++lfo)
            ids.push_back ("LFO" + juce::String (lfo) + "_" + field);
    for (int lfo = 3; lfo <= 8; ++lfo)
        appendLfo (ids, lfo);

    appendAll (ids, {"ARP_ON", "ARP_MODE", "ARP_OCTAVES", "ARP_RATE_SYNC", "ARP_GATE", "ARP_SWING"});

    // The global FX without the delay's rhythm, spread, character and taps.
    for (const auto type : orlune::layout::legacyModuleTypes())
        for (const auto& field : orlune::layout::fieldsOf (type))
            if (!juce::StringArray{"DELAY_RHYTHM", "DELAY_SPREAD", "DELAY_CHARACTER"}.contains (field.legacyId))
                ids.emplace_back (field.legacyId);

    for (int lane = 0; lane < Orlune::ZuzorudivParams::kNumLanes; ++lane)
        orlune::layout::forEachLaneField (lane, [&ids] (const juce::String& id, const juce::String&, const auto&)
                                          { ids.push_back (id); });

    // The slots' grain and EQ destinations are appended by separate calls further down, so one
    // slot's five IDs do not lie side by side in the list.
    appendSlots (ids, {"_SRC", "_DST", "_DEPTH"});

    // Steps count from 1 in the ID text. ARP_GATE_1 is the gate of a single step and differs from
    // the global ARP_GATE added above.
    for (int step = 1; step <= 16; ++step)
        for (const auto* field : {"ARP_STEP_", "ARP_VEL_", "ARP_GATE_"})
            ids.push_back (field + juce::String (step));

    for (const auto& oscillator : orlune::layout::kGrainParameterIds)
        for (const auto* id : oscillator)
            ids.emplace_back (id);

    appendSlots (ids, {"_GRAIN_DST"});

    // Uses the same field table and ID builder as OrluneEQLanePush's constructor, so a field added
    // to the schema is listed here and bound there without a second edit. Lanes are passed
    // counting from 0.
    for (int lane = 0; lane < Orlune::ZuzorudivParams::kNumLanes; ++lane)
        for (const auto& descriptor : Orlune::OrluneEQSchema::kFields)
            ids.push_back (Orlune::OrluneEQSchema::makeLaneParamId (lane, descriptor.field));

    appendSlots (ids, {"_OEQ_DST"});
    return ids;
}
