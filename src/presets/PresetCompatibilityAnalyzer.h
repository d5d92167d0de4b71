#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

namespace orlune
{
// The feature inventory of a sound: "orlune.<area>.<feature>" ids, each list trimmed, sorted
// and without case-insensitive duplicates. Every runtime id is also a general id.
struct PresetCompatibilityAnalysis
{
    std::vector<juce::String> requiredCapabilities;             // everything the sound needs
    std::vector<juce::String> requiredRuntimeCapabilities;      // engine features it plays with
    std::vector<juce::String> requiredAuthoringCapabilities;    // editors its stored designs come from
    std::vector<juce::String> requiredPresentationCapabilities; // views it asks for
};

// Derives the feature inventory from a sound state (a preset-style tree of parameter children,
// or a tree holding parameters as root properties), by this table:
//
// | Read in the state                                         | Id                                    | List         |
// |-----------------------------------------------------------|---------------------------------------|--------------|
// | OSCn_ENGINE_TYPE 0 / 1 / 2                                | orlune.engine.virtual_analog /        | runtime      |
// |                                                           | .wavetable / .sample                  |              |
// | oscn_forge_mode on                                        | orlune.engine.forge                   | runtime      |
// | OSCn_GRAINFIELD_ENABLE on, sample engine                  | orlune.engine.granular                | runtime      |
// | OSCn_WT_TABLE of a wavetable engine, set name by resolver | orlune.wt.<set name as a token>       | runtime      |
// | ... a slot the resolver calls generated                   | orlune.wt.generated                   | runtime      |
// | OSCn_WARP_MODE 1..7                                       | orlune.warp.bend / sync / mirror / fm /| runtime      |
// |                                                           | quantize / formant_shift / soft_sync  |              |
// | OSCn_UNISON_VOICES above 1                                | orlune.unison.stack                   | runtime      |
// | OSCn_MUTATE_AMOUNT above 0 or OSCn_IS_MUTATED on          | orlune.mutate.wavetable               | runtime      |
// | OSCn_DNAFLUX_ENABLE on                                    | orlune.mutate.zoz_flux                | runtime      |
// | FILTER1_TYPE, FILTER2_TYPE                                | orlune.filter.<model token>           | runtime      |
// | AMP_, FILTER_, MOD1_ or MOD2_MODE_SWITCH on               | orlune.env.mseg                       | runtime      |
// | a route slot 1..32 with source, destination and depth     | orlune.matrix.routes                  | runtime      |
// | ... whose source is a macro (16..23)                      | orlune.mod.macros                     | runtime      |
// | ARP_ON on                                                 | orlune.arp.sequencer                  | runtime      |
// | OVERSAMPLING above 0                                      | orlune.sys.oversampling               | runtime      |
// | REVERB_MIX above 0, REVERB_BYPASS off: REVERB_ALGORITHM   | orlune.reverb.legacy / event_horizon /| runtime      |
// |                                                           | prism / singularity                   |              |
// | DIST_MIX above 0: DIST_ALGO                               | orlune.dist.tape / tube / diode /     | runtime      |
// |                                                           | hardclip / bitcrush / ratereduce /    |              |
// |                                                           | wavefold                              |              |
// | each "Slot" of "ZuzorudivChain" with a type, not bypassed | orlune.fx.<type as a token>           | runtime      |
// | OSCn_FORGE_JSON not empty                                 | orlune.forge.recipe                   | authoring    |
// | OSCn_PRISM_UI_JSON not empty                              | orlune.mutate.prism_editor            | authoring    |
// | VISUALIZATION_MODE 0..5                                   | orlune.viz.classic / advanced /       | presentation |
// |                                                           | clockwork / orrery / alien_compass /  |              |
// |                                                           | hyper_core                            |              |
//
// "on" is a value of 0.5 or more; n is 1 and 2. A token is the name in lower case with every run
// of other characters than a-z and 0-9 turned into one "_". The general list holds the runtime
// ids and the ids of the other lists. Pure; message thread (the resolver's callbacks are called
// on the caller's thread).
class PresetCompatibilityAnalyzer
{
public:
    // What the analysis cannot read from the state itself; an empty callback resolves nothing.
    struct Resolver
    {
        // The set name of a wavetable slot (the value of OSCn_WT_TABLE); empty when unknown.
        std::function<juce::String (int slot)> wavetableSetName;
        // True when the slot holds a table generated in this session rather than a library set.
        std::function<bool (int slot)> isGeneratedWavetable;
    };

    static PresetCompatibilityAnalysis analyze (const juce::ValueTree& state, const Resolver& resolver);
};
} // namespace orlune
