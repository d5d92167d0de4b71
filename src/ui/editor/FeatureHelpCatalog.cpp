/*
 * Holds the wording of twelve help topics as one constant table and hands it out in two ways: the
 * whole array, or one record looked up by its id. A record carries the topic's texts, its bullets,
 * its manual link and up to three tabs, and each tab repeats the pattern of key, caption,
 * paragraph and bullets. Nothing is copied on the way out, so a FeatureHelpCallout built from a
 * record reads the strings of this table for as long as it is shown. Bullet and tab counts are
 * typed by hand beside the lists, so a list and its count have to change together.
 */
#include "ui/editor/FeatureHelpCatalog.h"

#include "ui/editor/FeatureHelpManualUrls.h"

#include <juce_core/juce_core.h>

namespace orlune::help
{
namespace
{
// Every topic text verbatim; bullets past a count stay null, tabs past a count stay empty.
const std::array<FeatureHelpRecord, 12> kRecords{
    // synth
    FeatureHelpRecord{
        "help.synth",
        "SYNTH",
        "Build and route the playable voice",
        "SYNTH is the main voice-routing page. Each oscillator slot can run Virtual Analog, Wavetable, Dedav, or "
        "Sample. The upper controls shape the selected source and its unison stack; Delta creates phase-modulation "
        "paths between Delta, OSC A and OSC B; Prism transforms each oscillator before the voice continues through "
        "filtering and modulation.",
        {"Each oscillator chooses its source engine independently.",
         "The upper oscillator controls shape pitch, level and the unison voice stack.",
         "The centre Delta section controls phase-modulation relationships between the sources.",
         "Prism, Filter, envelopes and LFOs each have their own deeper workflow."},
        4,
        ORLUNE_MANUAL_URL_SYNTH,
        "Open Manual",
        {{
            FeatureHelpState{
                "engines",
                "Engines",
                "The four engine buttons above each oscillator choose the source architecture. VA uses classic "
                "algorithmic waveforms. Wavetable scans wavetable material. Dedav performs material authored in ORLUNE "
                "FORGE through the oscillator's wavetable path. Sample switches the slot to sample-domain playback, "
                "with GRAINFIELD available as the granular submode inside Sample.",
                {"VA: classic oscillator waveforms.", "Wavetable: scan and perform wavetable material.",
                 "Dedav: create or mutate material on the FORGE page, then send it to a live oscillator.",
                 "Sample: classic sample playback; switch to GRAINFIELD for granular playback."},
                4},
            FeatureHelpState{"unison",
                             "Unison",
                             "The upper voice-stack controls determine how many copies of the oscillator are played "
                             "and how they are distributed. Voices sets the stack size. Detune, Spread, Blend, phase "
                             "randomization and Drift shape that stack. The Unison mode changes the layout algorithm "
                             "itself, so it is more than another amount control.",
                             {"Classic / Hyper: balanced linear detune versus a wider super-saw-style spread.",
                              "Diffused / Binaural: a centre-weighted cloud versus paired wide stereo voices.",
                              "Chaos / Shadow: randomized detune/pan versus octave-layered voices.",
                              "Fifth: distributes voices around root, fifth and octave relationships.",
                              "Classic (Linear), Hyper (Super-Saw), Diffused (Gaussian), Binaural (Wide).",
                              "Chaos (Random), Shadow (Octaves), Fifth (Power)."},
                             6},
            FeatureHelpState{
                "delta",
                "Delta",
                "Delta is ORLUNE's dedicated modulation oscillator. Ratio sets its pitch relationship, Wave selects "
                "the modulator shape, Amount controls how strongly Delta is used as a modulation source, and Feedback "
                "changes Delta's own feedback character. The lower router then sends phase modulation between Delta, "
                "OSC A and OSC B.",
                {"D-A and D-B inject the Delta modulator into OSC A or OSC B.",
                 "A-B sends OSC A into OSC B's phase-modulation path.",
                 "B-A feeds OSC B back into OSC A, creating the cross-source feedback path.",
                 "These routing knobs control phase-modulation depth even where legacy UI wording still says FM."},
                4},
        }},
        3,
    },
    // prism
    FeatureHelpRecord{
        "help.prism_core",
        "PRISM CORE",
        "Transform one oscillator in three different ways",
        "Each oscillator has its own Prism Core. Prism changes the identity of the current source through three "
        "different workflows: WARP is the live, modulatable transformation path; MUTATE creates or rebakes related "
        "source material; ZOZ FLUX adds an alternate generated state that can participate in live performance.",
        {"WARP changes the current source continuously.", "MUTATE changes the generated source material itself.",
         "ZOZ FLUX introduces an alternate state for live evolution.",
         "The three modes solve different jobs; they are not interchangeable amount controls."},
        4,
        ORLUNE_MANUAL_URL_PRISM_CORE,
        "Open Manual",
        {{
            FeatureHelpState{
                "warp",
                "Warp",
                "WARP is the performance-oriented Prism path. Choose a Warp mode, then use the Warp amount to bend the "
                "current oscillator source in real time. The amount is a live modulation target, so Warp is "
                "appropriate when the transformation should move while the sound is playing.",
                {"Live and modulatable.", "Works on the current source rather than generating a replacement.",
                 "Use the mode selector for the transformation family and the amount control for depth."},
                3},
            FeatureHelpState{
                "mutate",
                "Mutate",
                "MUTATE is a generation workflow rather than a normal live modulation control. Its controls define how "
                "related source material is created or rebaked. Reforge / reroll creates another related result, and "
                "AUTO can update the generated result as mutation settings change.",
                {"Mutation controls are generation / rebake controls, not live modulation targets.",
                 "Reforge / reroll creates another related source result.",
                 "AUTO is for automatic rebake behavior while editing mutation settings."},
                3},
            FeatureHelpState{"zoz_flux",
                             "ZOZ Flux",
                             "ZOZ FLUX adds an alternate generated state to the oscillator and lets that state "
                             "participate in live performance. Use its mode and amount controls to move toward the "
                             "alternate identity without replacing the main source workflow.",
                             {"Adds an alternate generated state.",
                              "Designed for live evolution rather than one-shot rebaking.",
                              "Complements WARP and MUTATE instead of replacing them."},
                             3},
        }},
        3,
    },
    // lfo
    FeatureHelpRecord{
        "help.lfo",
        "LFO",
        "Eight repeating modulation sources",
        "ORLUNE provides eight LFOs, shown as four pages of two modules on the SYNTH page. Each LFO repeats a selected "
        "shape and can run at a free rate or in host-synced musical divisions. BIP changes the polarity behavior, "
        "while ENV changes the source toward envelope-style operation.",
        {"Use the LFO 1-2 / 3-4 / 5-6 / 7-8 tabs to reach all eight LFOs.",
         "SYNC switches Rate from free-running speed to musical divisions.",
         "BIP changes the modulation between bipolar and non-bipolar behavior.",
         "The screen shows the current shape and motion; ENV changes how the modulation behaves over time."},
        4,
        ORLUNE_MANUAL_URL_SYNTH,
        "Open Manual",
        {{}},
        0,
    },
    // filter
    FeatureHelpRecord{
        "help.filter_core",
        "FILTER CORE",
        "Route the voice through two filter stages",
        "Filter Core contains two independent filter stages, A and B. Choose a model for each stage, then decide "
        "whether the pair runs in series or in parallel. Link coordinates the pair, Balance changes their "
        "relationship, and the full FILTER page adds the interactive response graph and modulation Source Orbs.",
        {"Filter A and Filter B can use different models and settings.", "Serial sends one stage into the next.",
         "Parallel processes both stages side by side before recombination.",
         "Link coordinates the pair; Balance changes the combined relationship.",
         "The full FILTER page exposes the interactive graph and modulation context."},
        5,
        ORLUNE_MANUAL_URL_SYNTH,
        "Open Manual",
        {{
            FeatureHelpState{"dual_filters",
                             "Dual Filters",
                             "Filter A and Filter B are separate processing stages. Each has its own model, Cutoff, "
                             "Resonance, Drive and supporting tone controls. Combining two different stages can create "
                             "responses that one filter alone cannot.",
                             {},
                             0},
            FeatureHelpState{
                "routing_graph",
                "Routing + Graph",
                "Serial and Parallel change the signal architecture. In Serial, one stage feeds the next. In Parallel, "
                "both stages process the source independently before recombination. The full FILTER graph shows A, B "
                "and the combined response and provides an interactive working surface rather than a passive meter.",
                {},
                0},
            FeatureHelpState{
                "character_modulation",
                "Character + Mod",
                "Beyond Cutoff and Resonance, filter models expose Drive, model-dependent Character controls and voice "
                "modulation. Env and Key connect the stages to envelope and keyboard behavior, while the Source Orbs "
                "on the full FILTER page connect Filter Core to ORLUNE's wider modulation system.",
                {},
                0},
        }},
        3,
    },
    // forge
    FeatureHelpRecord{
        "help.forge",
        "ORLUNE FORGE",
        "Build and blend wavetable material",
        "FORGE is ORLUNE's wavetable-building workspace. Four Parent ZOZ slots generate source material, the Incubator "
        "blends those four corners into the current result, and the ZOZ Inspector edits the selected parent. The "
        "finished Dedav state can be saved, exported, or sent directly to one or both live oscillators.",
        {"Choose four Parent ZOZ sources, then blend them in the Incubator.",
         "The XY puck controls the four-corner blend; the Z domain moves through each parent's internal evolution.",
         "The ZOZ Inspector edits the currently selected parent rather than the final oscillator voice.",
         "Send to Live Oscillator transfers the Dedav result into OSC 1, OSC 2, or both.",
         "Save, Save to Library and Export are different workflows."},
        5,
        ORLUNE_MANUAL_URL_DEDAV,
        "Open Manual",
        {{
            FeatureHelpState{
                "parent_zoz",
                "Parent ZOZ",
                "The Parent ZOZ Bank supplies the four ingredients used by the Incubator. Each corner has its own "
                "recipe selector and visualizer. Select a parent to make it the active ZOZ Inspector target. Mutation "
                "creates related variations of the parent material without changing the four-corner role of that slot.",
                {"Each of the four slots contributes one corner of the Incubator.",
                 "Selecting a parent changes which source the ZOZ Inspector edits.",
                 "Mutation Amount controls how strongly related variations are generated.",
                 "MUTATE ALL refreshes the four parents as a set."},
                4},
            FeatureHelpState{
                "incubator",
                "Incubator",
                "The Incubator is the main Dedav blend surface. Moving the puck changes the weighting of the four "
                "Parent ZOZ corners. The Z-domain control moves through the internal evolution of the selected recipe "
                "material, giving the blend a second dimension beyond the XY position.",
                {"X blends left versus right parents.", "Y blends upper versus lower parents.",
                 "The puck represents the current four-corner result.",
                 "Use the Z domain to explore evolution inside the parent material before committing the result."},
                4},
            FeatureHelpState{
                "inspector_output",
                "Inspector + Output",
                "The ZOZ Inspector exposes controls for the selected Parent ZOZ and shows its current generated "
                "material. The output section then decides what to do with the Dedav state: save the Dedav recipe, "
                "store it in the internal library, export a wavetable sweep, or send the result to a live oscillator.",
                {"Inspector controls change with the selected parent recipe.",
                 "OSC 1 / OSC 2 choose the live oscillator targets.",
                 "Finish controls the final Dedav output treatment at a user level.",
                 "Auto Send can commit recent puck or edit changes where that workflow is available.",
                 "Send to Live Oscillator is the direct bridge from FORGE to the SYNTH oscillator."},
                5},
        }},
        3,
    },
    // envelopes
    FeatureHelpRecord{
        "help.envelopes",
        "ENVELOPES",
        "Shape notes with DAHDSR or MSEG",
        "ORLUNE has four envelope lanes: Amp Env, Filter Env, Mod Env 1 and Mod Env 2. The compact panels keep fast "
        "shaping on the SYNTH page, while the full editor exposes the deeper MSEG workflow. D selects the classic "
        "staged DAHDSR envelope; M switches the lane to the editable multi-segment engine.",
        {"Amp Env shapes amplitude; Filter Env is the dedicated filter envelope source.",
         "Mod Env 1 and Mod Env 2 are general-purpose modulation sources.", "D = DAHDSR; M = MSEG.",
         "Double-click / full-editor navigation opens the precision editor.",
         "MSEG can also operate as repeating LFO-style or step-based modulation."},
        5,
        ORLUNE_MANUAL_URL_ENVELOPES,
        "Open Manual",
        {{
            FeatureHelpState{"dahdsr",
                             "DAHDSR",
                             "DAHDSR is the fast staged envelope mode. Delay waits before the envelope begins, Attack "
                             "rises to the peak, Hold keeps the peak, Decay falls to Sustain, Sustain remains while "
                             "the note is held, and Release falls after note-off. Curve changes the response shape "
                             "where supported by the current envelope behavior.",
                             {"Delay adds a wait before Attack.", "Hold creates a plateau before Decay.",
                              "Sustain is a level, not a time.", "Release begins when the note is released.",
                              "Use DAHDSR for conventional amplitude, pluck, pad and filter-envelope shapes."},
                             5},
            FeatureHelpState{
                "mseg",
                "MSEG",
                "MSEG replaces the fixed staged shape with editable points and segment curves. The full editor adds "
                "timing, release, playback, loop and sync controls plus graph tools. In LFO/step workflows the MSEG "
                "can become a repeating modulation pattern rather than a one-shot envelope.",
                {"Edit points and segment curves directly in the graph.",
                 "Time and Release control the overall MSEG timing behavior.",
                 "Playback, Rate and Loop determine whether the shape behaves like an envelope or repeating "
                 "modulation.",
                 "The context menu contains deeper editing operations, including step-sequencer conversion.",
                 "Step Sequencer remains an MSEG shape; it is not a separate sequencer module."},
                5},
        }},
        2,
    },
    // macroBay
    FeatureHelpRecord{
        "help.macro_bay",
        "MACRO BAY",
        "Eight performance controls and modulation nodes",
        "The Macro Bay keeps eight patch-level controls available beside ORLUNE's main pages. A Macro can be played "
        "directly, assigned through MIDI Learn, used as a modulation source, and targeted by modulation. Macro names "
        "and values are part of the patch-facing performance layer; routing itself is edited in the Zadezo Dudodo.",
        {"Macro 1-8 are performance controls, not fixed DSP functions.",
         "Each Macro can act as a modulation source in the Zadezo Dudodo.",
         "Macros can also be modulation destinations.",
         "Rename a Macro to describe its musical role in the current patch.",
         "Open the Zadezo Dudodo when you need to inspect or edit the routes behind a Macro."},
        5,
        ORLUNE_MANUAL_URL_INDEX,
        "Open Manual",
        {{}},
        0,
    },
    // sample
    FeatureHelpRecord{
        "help.sample",
        "SAMPLE",
        "Edit two sample lanes and their playback",
        "The Sample Editor gives OSC A and OSC B their own sample lanes while keeping them inside ORLUNE's normal "
        "voice path. Focus chooses which lane the advanced controls describe. Use the waveform bays to load and trim "
        "audio, set playback and loop behavior, then use the Advanced Dock for precise marker and file-state "
        "information.",
        {"OSC A and OSC B keep separate sample states.", "Focus A / B chooses which lane the Advanced Dock follows.",
         "Markers define the playable and loop regions.",
         "Root sets the MIDI note that represents the sample's original pitch.",
         "The Sample engine remains part of the normal ORLUNE oscillator, filter and modulation path."},
        5,
        ORLUNE_MANUAL_URL_SAMPLE,
        "Open Manual",
        {{
            FeatureHelpState{"playback",
                             "Playback",
                             "Sample playback can be configured for one-shot, gated or looping behavior. Root "
                             "establishes keyboard pitch mapping, Direction selects forward or reverse playback, and "
                             "the normal oscillator Semi/Fine controls can transpose the result around that mapping.",
                             {"SHOT plays the sample as a one-shot event.", "GATE follows note-gate behavior.",
                              "LOOP repeats the selected loop region.",
                              "Root is the sample's original MIDI pitch reference.",
                              "Direction can run the source forward or in reverse."},
                             5},
            FeatureHelpState{"editing",
                             "Editing",
                             "The waveform editor is where start, end and loop markers are placed. Snap Zero helps "
                             "move markers toward zero crossings, while XFade smooths the loop transition. Fit returns "
                             "the waveform view to its full range, and the Advanced Dock exposes marker, navigation "
                             "and file information for the focused lane.",
                             {"Move Start / End / loop markers to choose the playable region.",
                              "Snap Zero helps reduce discontinuities at marker boundaries.",
                              "XFade smooths the loop transition.",
                              "Fit restores the full waveform view after zooming or navigating.",
                              "Marker edits are most reliable when auditioned from a fresh note trigger."},
                             5},
            FeatureHelpState{"grainfield",
                             "GRAINFIELD",
                             "GRAINFIELD is the granular submode inside the Sample engine. It does not create a "
                             "separate top-level oscillator engine: it takes the loaded Sample source and plays it as "
                             "overlapping grains. Use the granular controls when you want position, scan, density and "
                             "grain variation instead of conventional sample playback.",
                             {"GRAINFIELD lives inside Sample.", "The loaded sample remains the source material.",
                              "Granular position and scan determine where grains are taken from.",
                              "Density, size, spray and pitch variation shape the grain cloud.",
                              "Switch back to classic Sample playback when granular processing is not needed."},
                             5},
        }},
        3,
    },
    // livingMatrix
    FeatureHelpRecord{
        "help.living_matrix",
        "ZADEZO DUDODO",
        "Build and inspect modulation routes",
        "The Zadezo Dudodo is ORLUNE's main modulation-routing workspace. Active routes appear as Synapse cards. Each "
        "Synapse connects one source to one destination and gives that route a bipolar Depth. The Sources strip, "
        "destination bays, Living Cables and Macro Bay are different views of the same modulation network.",
        {"ORLUNE provides up to 32 modulation route slots.",
         "Active routes appear as Synapse cards; unused slots stay out of the way.",
         "Depth can move a destination positively or negatively.",
         "Drag & Drop can create routes directly from sources to destinations or modulatable controls.",
         "Macro 1-8 participate in the same routing system."},
        5,
        ORLUNE_MANUAL_URL_INDEX,
        "Open Manual",
        {{
            FeatureHelpState{
                "sources_destinations",
                "Sources + Destinations",
                "The Sources strip exposes modulation generators such as LFOs, envelopes, performance inputs and "
                "internal motion sources. The destination bays represent parameters that can receive modulation. "
                "Macros can also originate from the Macro Bay and join the same routing system.",
                {},
                0},
            FeatureHelpState{
                "synapses",
                "Synapses",
                "A Synapse is one modulation route. It stores the source, destination and bipolar Depth. Routes can be "
                "reordered, replaced and removed without changing the underlying sound source itself.",
                {"Depth runs from negative through zero to positive modulation.",
                 "Dragging a new source onto a Synapse can replace that route's source.",
                 "Route-depth modulation lets another source modulate the amount of an existing route.",
                 "The Matrix warns when all 32 route slots are occupied."},
                4},
            FeatureHelpState{"cables_macros",
                             "Cables + Macros",
                             "Living Cables visualize the relationship between sources, Synapses and destinations. The "
                             "Macro Bay sits beside the Matrix as an eight-control performance layer: a Macro can be "
                             "played directly, used as a source, or receive modulation from another route.",
                             {},
                             0},
        }},
        3,
    },
    // arp
    FeatureHelpRecord{
        "help.arp",
        "ARP CORE",
        "Turn held notes into a timed note sequence",
        "ARP CORE takes held input notes and generates a repeating note sequence. The top deck controls the global "
        "arpeggiator behavior - power, Mode, Rate, Octaves, Gate and Swing - while the large Hero Sequencer below is "
        "the step-editing surface. The quick ARP control on the main instrument is the fast entry point; this page is "
        "the full editor.",
        {"ARP ON enables or bypasses the arpeggiator.", "Mode chooses how held notes are ordered.",
         "Rate sets the step timing against the host tempo.",
         "Octaves expands the played note set across octave ranges.",
         "Gate and Swing change note length and rhythmic feel."},
        5,
        ORLUNE_MANUAL_URL_INDEX,
        "Open Manual",
        {{
            FeatureHelpState{
                "timing_direction",
                "Timing + Direction",
                "Mode determines the order in which held notes are traversed. Rate chooses the synced step duration. "
                "Octaves extends that traversal into additional octave ranges. Gate changes how long each generated "
                "note stays active, while Swing offsets the rhythmic feel away from an even grid.",
                {},
                0},
            FeatureHelpState{"hero_sequencer",
                             "Hero Sequencer",
                             "The Hero Sequencer is the detailed step surface inside ARP CORE. Step selection is "
                             "shared with ORLUNE's step-edit bus, allowing the page to edit selected-step behavior "
                             "without replacing the global Rate, Gate or Mode controls above it.",
                             {},
                             0},
            FeatureHelpState{"advanced_editing",
                             "Advanced Editing",
                             "Where the UI exposes pitch, velocity, gate or related per-step functions, those edits "
                             "operate on the selected steps rather than globally changing every generated note.",
                             {},
                             0},
        }},
        3,
    },
    // zuzorudiv
    FeatureHelpRecord{
        "help.zuzorudiv",
        "ZUZORUDIV FX",
        "Build and edit the ordered effects chain",
        "Zuzorudiv is ORLUNE's modular effects workspace. Add processors from the module bay, arrange them in the "
        "chain, and use each compact card for fast control. Focus expands one processor into the central workspace for "
        "detailed editing; return to overview before changing the chain structure.",
        {"The rack is an ordered serial effects chain.", "Add processors from the module bay.",
         "Drag compact cards to change processing order.", "B bypasses a module, F focuses it, and X removes it.",
         "The bottom Sources strip connects Zuzorudiv to ORLUNE's modulation workflow."},
        5,
        ORLUNE_MANUAL_URL_FX,
        "Open Manual",
        {{
            FeatureHelpState{
                "fx_chain",
                "FX Chain",
                "The chain order matters because audio passes through the inserted processors in sequence. Compact "
                "module cards show the rack structure and give fast access to the most important controls. Reordering "
                "a card changes where that processor sits in the serial path.",
                {},
                0},
            FeatureHelpState{
                "module_cards",
                "Module Cards",
                "Every Zuzorudiv processor uses the same compact-card idea even though the DSP differs. The card is "
                "for fast balancing and chain management; module-specific depth belongs in the focused editor.",
                {"B = bypass.", "F = focus / expand.", "X = remove.",
                 "Module-specific controls and visualizers vary by processor."},
                4},
            FeatureHelpState{
                "focus_modulation",
                "Focus + Modulation",
                "Focus hides the other rack cards and gives the selected processor the central workspace. This is "
                "where deeper module-specific controls and visualizers live. Zuzorudiv destinations also participate "
                "in ORLUNE's modulation system, with the Zadezo Dudodo providing the clearest overview of routes.",
                {},
                0},
        }},
        3,
    },
    // global
    FeatureHelpRecord{
        "help.global",
        "GLOBAL",
        "Set instrument-wide quality and motion",
        "GLOBAL contains controls that apply at instrument level rather than to one oscillator or one effect. The "
        "current page combines ORLUNE's global quality / oversampling selector with the QuadGrid LFO view.",
        {"Quality changes the instrument-wide oversampling mode.",
         "Higher oversampling can reduce aliasing in nonlinear or high-frequency synthesis at additional CPU cost.",
         "The global LFO area gives access to the wider LFO set from one page.",
         "These controls are broader than a single SYNTH oscillator or FX module."},
        4,
        ORLUNE_MANUAL_URL_INDEX,
        "Open Manual",
        {{
            FeatureHelpState{"quality",
                             "Quality",
                             "Quality selects the current oversampling mode: 1x Off, 2x High or 4x Ultra. Higher "
                             "settings process more intermediate samples, which can reduce aliasing in demanding "
                             "synthesis and nonlinear processing, but they also use more CPU. Choose the lowest mode "
                             "that sounds clean enough for the current patch and system.",
                             {},
                             0},
            FeatureHelpState{"global_lfos",
                             "Global LFOs",
                             "The QuadGrid LFO view presents the LFO system in a larger all-at-once layout. It uses "
                             "the same underlying LFO architecture as the SYNTH LFO hub; changing an LFO here changes "
                             "that same modulation source throughout the patch.",
                             {},
                             0},
        }},
        2,
    },
};
} // namespace

// Gives access to the whole table in the order it is written, from "help.synth" at index 0 to
// "help.global" at index 11. The length is part of the return type, so the 12 here, the 12 on the
// table and the one in the class declaration have to agree; a different number in one place does
// not compile. A topic added beyond the twelfth therefore means raising all of them together,
// while moving a topic changes its index for whoever walks the array but not the result of a
// lookup by id.
const std::array<FeatureHelpRecord, 12>& FeatureHelpCatalog::records()
{
    // Binds the caller to the table itself, not to a copy. The table has static storage duration,
    // so references and pointers to its records hold until static objects are destroyed at exit,
    // and two calls yield the same record addresses. A caller that stores the result in a plain
    // `auto` copies the array, and pointers taken into that copy end with it.
    return kRecords;
}

// Looks a topic up by its id and returns a pointer into the table, or null when no id matches. The
// match is on the full id, prefix included and case-sensitive: "help.sample" finds the eighth
// record, while "sample" and "help.Sample" find nothing. The title plays no part, which matters
// where the two differ: the topic titled "ZADEZO DUDODO" is reached only through
// "help.living_matrix". The caller does not own the record and must not delete it, and has to test
// for null before it dereferences the pointer, for example to build a card from it.
const FeatureHelpRecord* FeatureHelpCatalog::find (const juce::String& helpId)
{
    // Walks the table from the front and stops at the first match, so "help.lfo" takes three
    // comparisons and an unknown id takes twelve. The twelve ids are distinct; if a new topic
    // reused one, the later record could no longer be reached from here, with no error to show it.
    // The loop variable has to stay a reference, because its address is what gets returned: with a
    // plain `auto` it would be a local copy, and the pointer would dangle as soon as the function
    // returned. Each step decodes the id into a temporary juce::String, so the comparison is
    // between characters and not between pointers.
    for (const auto& record : kRecords)
        if (helpId == juce::String::fromUTF8 (record.id))
            return &record;
    // An unknown id ends here as an ordinary result, with no assertion and no fallback topic. A
    // misspelt id, or one renamed in the table but not at its callers, therefore shows up only as
    // null at run time; the compiler cannot catch it, since ids are plain strings.
    return nullptr;
}
} // namespace orlune::help
