#pragma once

#include "ui/performance/StaticPatchGenomeSnapshot.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace juce
{
class AudioProcessorValueTreeState;
class RangedAudioParameter;
} // namespace juce

namespace orlune::performance
{
// The live value of one visible rung as the page shows it.
struct ParameterValueCell
{
    juce::Identifier handle;
    float normalised = 0.0f; // 0..1
    float value = 0.0f;      // parameter units
    juce::String text;
};

// The live values of the visible window, republished on every tick.
struct VisibleValueSnapshot
{
    std::int32_t version = 1;
    std::uint64_t staticRevision = 0; // the snapshot's revision at the last publication
    std::uint64_t sequence = 0;       // publications since the last reset
    std::vector<ParameterValueCell> cells;
};

// The performance page's model of the patch genome. From the parameter catalog
// (ADDRESSING_MAP.json, embedded or named by ORLUNE_ADDRESSING_MAP_JSON or
// ORLUNE_LIVING_GENOME_DIR) and the live parameter tree it builds, once per reset, the static
// snapshot: a descriptor per catalogued parameter, the engaged strand (the parameters the
// current sound uses, in region order, then the FX rack's modules), its region runs, and a
// window of at most 48 rungs with their live values. Every refresh recomputes the strand and
// adopts it only when its signature changed.
//
// Message thread only; no locks.
class GenomeSemanticModelBridge
{
public:
    // One catalog row.
    struct AddressingMetadata
    {
        juce::String display, region, controlType, rangeOrChoices, defaultText;
    };

    // The strand as computed: handles in strand order and a text naming every rung, route
    // slot and rack module ("H:<id>;", "MODROUTE:<slot>;", "|ZUZORUDIV:<n>:",
    // "M:<index>:<raw type>:<type>:<lane>:<module id>;"). Built into reused storage.
    struct EngagedTopology
    {
        std::vector<juce::Identifier> handles;
        std::string signature;
    };

    struct RegionColour
    {
        float r = 0.0f, g = 0.0f, b = 0.0f;
    };

    static constexpr int maxWindowSize = 48;
    static constexpr int numSparseRegions = 12;
    // The order of the strand's regions; "ZUZORUDIV" joins only through the FX rack, "UI" never.
    static constexpr const char* sparseRegionOrder[numSparseRegions] = {
        "OSC", "FILTER", "ENV_MSEG", "LFO", "ARP", "MOD_MATRIX", "FX", "DELAY", "MIXER", "DELTA_FM", "GLOBAL", "MACRO"};
    static constexpr int modMatrixRegion = 5; // its place in sparseRegionOrder
    // What the catalog source reads when the embedded catalog is used.
    static constexpr const char* embeddedSourceLabel = "BinaryData::ADDRESSING_MAP_json";
    // A replacement catalog larger than this, or anything but a regular file, counts as absent.
    static constexpr std::int64_t maxReplacementBytes = 8 * 1024 * 1024;

    explicit GenomeSemanticModelBridge (juce::AudioProcessorValueTreeState&);

    // (Re)reads the catalog into `addressing`; false, with the bridge failed, when the chosen
    // text is empty, no object, fails its validation or yields no row.
    bool loadAddressingMap();
    // The colour of a region (case-insensitive; unknown names the default cyan).
    static RegionColour regionColorFor (const juce::String& region);

    // The name of a selector value whose parameter text is a bare number (the unison modes,
    // the delay rhythms), or "".
    static juce::String staticSelectorDisplayName (const juce::String& id, float value);

    // Builds the snapshot once per reset: true when ready.
    bool ensureStaticSnapshot();
    // Clamps the window and rebuilds its handles and entries.
    void updateVisibleWindowSnapshot();
    // Refreshes the value cells and the entries' values from the live parameters.
    void publishVisibleValueSnapshot();
    // Moves the window so that the strand index sits in its middle: true when it moved.
    bool centerWindowOnIndex (int index);
    // Recomputes the strand and adopts it when its signature changed.
    void refreshEngagedTopologyIfNeeded();
    // Builds when needed and publishes the values: true when a snapshot is available.
    bool capture();
    // After a preset load: a new revision and nothing built until the next capture.
    void reset();
    // Leaving performance mode: disabled, the strand to be reapplied, no value cells.
    void disable();

    // The strand of the current sound (may append header descriptors for rack modules).
    const EngagedTopology& computeEngagedTopology();
    void rebuildRegionRunsForCurrentTopology();

    bool isEngaged (const GenomeParameterDescriptor&) const;
    bool isEnvelopeParamEngaged (const juce::String& id) const;
    bool isEnvelopeFamilyParamEngaged (const juce::String& id, const char* modeSwitchId, const char* const* dahdsrIds,
                                       int dahdsrCount, const char* const* msegIds, int msegCount) const;
    bool isModRoutingSlotPopulated (int slot) const;
    bool isFxParamEngaged (const juce::String& id) const;
    bool isDelayRegionParamEngaged (const juce::String& id) const;
    bool isLfoParamEngaged (const juce::String& id) const;
    bool isArpParamEngaged (const juce::String& id) const;
    bool isMixerParamEngaged (const juce::String& id) const;
    bool isDeltaFmParamEngaged (const juce::String& id) const;
    bool fxMixGate (const juce::String& id) const;
    bool isOscEngine (int oscillator, int engine) const;
    bool isOscZozFluxEnabled (int oscillator) const;

    // "MOD<1..32>_<SRC|DST|DEPTH>" (the prefix in capitals, the field in any case).
    static bool parseModMatrixRoutingId (const juce::String& id, int& slot, juce::String& field);
    static bool idStartsWith (const juce::String& id, const char* prefix);
    // "__zuzorudiv_header_<index>_<module id with anything but letters, digits and _ as _>".
    static juce::Identifier makeZuzorudivHeaderHandle (const juce::String& moduleId, int index);
    void ensureZuzorudivHeaderDescriptor (const juce::Identifier& handle, const juce::String& type,
                                          const juce::String& moduleId);

    // Lookups by handle identity: null, or -1, when absent.
    const GenomeParameterDescriptor* findDescriptor (const juce::Identifier& handle) const;
    int strandIndexOf (const juce::Identifier& handle) const;
    const ParameterValueCell* findValueCell (const juce::Identifier& handle) const;

    // One module of the FX rack as the strand reads it: its type as the rack holds it, its
    // id and its lane (-1 none).
    struct RackModule
    {
        juce::String type, id;
        int lane = -1;
    };
    // The rack the strand reads: its module count and the module at a chain position. By
    // default the FX rack engine of the processor that owns the tree (none for any other).
    std::function<int()> rackModuleCount;
    std::function<RackModule (int)> rackModuleAt;

    juce::AudioProcessorValueTreeState& apvts;
    std::unordered_map<std::string, AddressingMetadata> addressing;
    juce::String addressingPath, addressingSource;
    // Text for wavetable-slot values; installed by the page, may be empty.
    std::function<juce::String (const juce::String&, float)> valueLabelResolver;
    StaticPatchGenomeSnapshot snapshot;
    VisibleValueSnapshot valueSnapshot;
    juce::String lastError;
    std::uint64_t revisionSeed = 0;
    bool enabled = false, ready = false, failed = false, buildAttempted = false;
    juce::String topologySignature;

private:
    // How one rung's engagement is decided, worked out once from its id and region; the
    // parameters it reads are held by pointer (null: missing, which engages).
    struct Rule
    {
        enum class Kind : std::uint8_t
        {
            never,
            always,
            routeSlot,     // arg: the slot
            oscEngine,     // first: the engine switch, arg: the engine
            oscEngineFlux, // and second: the flux switch
            dahdsrStage,   // first: the mode switch
            msegStage,
            mixGate,       // first: the mix
            eq,
            below,         // first below 0.5
            atLeast,       // first at least 0.5
            nearestNotZero,
            delta,
        };
        Kind kind = Kind::always;
        juce::RangedAudioParameter* first = nullptr;
        juce::RangedAudioParameter* second = nullptr;
        int arg = 0;
    };

    // What several rules share, read once per evaluation.
    struct Context
    {
        std::array<bool, 33> slotPopulated{};
        bool eqEngaged = true, deltaEngaged = true;
    };

    struct RouteSlot
    {
        juce::RangedAudioParameter* destination = nullptr;
        int emptyChoice = 0;
    };

    // A rack module's lane rungs for one lane and type: whether the type names any lane ID,
    // and the descriptors of those IDs the snapshot holds, in binding order.
    struct LaneRungs
    {
        bool anyId = false;
        std::vector<int> descriptors;
    };

    juce::RangedAudioParameter* parameter (juce::StringRef id) const;
    float realValue (const juce::RangedAudioParameter*) const;
    bool gate (const juce::RangedAudioParameter*) const;
    Rule ruleFor (const juce::String& id, const juce::String& region) const;
    Rule envelopeRule (const juce::String& id) const;
    Rule oscRule (const juce::String& id) const;
    Rule fxRule (const juce::String& id) const;
    Rule lfoRule (const juce::String& id) const;
    Rule arpRule (const juce::String& id) const;
    Rule mixerRule (const juce::String& id) const;
    Rule deltaRule (const juce::String& id) const;
    RouteSlot routeSlot (int slot) const;
    bool populated (const RouteSlot&) const;
    Context makeContext() const;
    bool evaluate (const Rule&, const Context&) const;
    bool evaluateAlone (const Rule& rule) const { return evaluate (rule, makeContext()); }

    // The per-snapshot tables of the strand computation, made after each static build.
    void compileStrandTables();
    const LaneRungs& laneRungs (int lane, const juce::String& type);
    void appendHandle (const juce::Identifier&);
    void fail (const juce::String& message);

    std::vector<Rule> rules;                                   // by descriptor index
    std::array<std::vector<int>, numSparseRegions> regionMembers; // descriptor indices by region
    std::array<RouteSlot, 33> routeSlots;
    std::array<std::array<int, 3>, 33> routeDescriptors{};     // SRC, DST, DEPTH; -1 none
    std::map<std::pair<int, juce::String>, LaneRungs> laneRungCache;
    std::size_t compiledDescriptorCount = 0;
    EngagedTopology topology;
    std::vector<ParameterValueCell> previousCells; // the last publication's, for unchanged texts
};
} // namespace orlune::performance
