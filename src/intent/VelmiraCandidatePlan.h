#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The structured plan of one prompt-to-patch candidate: FX styles, modulation routes, the
// dual-filter arrangement and the performance macros. Plain value records; a default record
// holds the neutral plan. Message thread.
namespace orlune::intent
{
struct VelmiraFxPlan
{
    juce::String delayStyle = "none";
    juce::String reverbStyle = "none";
    juce::String modulationStyle = "none";
    juce::String spatialStyle = "none";
    bool explicitFxPrompt = false;          // the prompt names effects itself
    bool secondaryControlsDeferred = true;  // secondary FX controls are left to later stages
    juce::StringArray suppressed;           // effects the prompt forbids

    bool operator== (const VelmiraFxPlan&) const = default;
};

// One planned modulation route: a source ("LFO3", "Velocity", ...) driving a destination name
// ("Cutoff1", "WT1Position", ...) that the compiler's route writer translates.
struct VelmiraModRoutePlan
{
    juce::String role;
    juce::String source;
    juce::String destination;
    juce::String clocking = "source_driven";
    juce::String polarity = "bipolar";
    float depth = 0.0f;
    float rateHz = 0.0f;           // free-running rate; 0 for clocked, envelope and velocity sources
    std::int32_t syncDivision = -1; // tempo division index of a synced source; -1 for none
    std::int32_t preferredSlot = 1;
    std::int32_t shape = 0;

    bool operator== (const VelmiraModRoutePlan&) const = default;
};

// The planner fills the family, clocking, allocation mode, request count and routes; the
// applied and skipped counts stay at their defaults (the compile report holds the outcome).
struct VelmiraModPlan
{
    juce::String routeFamily = "none";
    juce::String clocking = "free_or_deferred";
    juce::String modSlotPolicy = "hybrid";
    juce::String allocationMode = "reserved_slots_phase1";
    std::int32_t routesRequested = 0;
    std::int32_t routesApplied = 0;
    std::int32_t routesSkipped = 0;
    juce::StringArray skippedReasons;
    juce::Array<VelmiraModRoutePlan> routes;

    bool operator== (const VelmiraModPlan&) const = default;
};

// One stage of the dual filter. The model is a filter-model token (FilterCorePlan.h); the cutoff
// is absolute or, for a linked filter B, an offset or spread from filter A in semitones.
struct VelmiraFilterStagePlan
{
    bool active = false;
    juce::String role = "none";
    juce::String model = "lp12";
    juce::String cutoffSemantic = "absolute_hz"; // or "linked_offset_semitones", "linked_spread_semitones"
    float cutoffHz = 20000.0f;                   // 20..20000
    float linkedOffsetSemitones = 0.0f;          // -48..48
    float linkedSpreadSemitones = 0.0f;          // 0..60
    float resonance = 0.0f;                      // 0..1
    float drive = 0.0f;                          // 0..1
    float envAmount = 0.0f;                      // -10000..10000
    std::int32_t character = 0;                  // 0..3

    bool operator== (const VelmiraFilterStagePlan&) const = default;
};

struct VelmiraFilterCorePlan
{
    bool enabled = false;
    juce::String strategyId = "none";
    VelmiraFilterStagePlan filterA;
    VelmiraFilterStagePlan filterB;
    juce::String routing = "serial"; // or "parallel"
    float balance = 0.0f;            // 0..1
    bool link = false;               // filter B follows filter A
    float keytrack = 1.0f;           // 0..2

    bool operator== (const VelmiraFilterCorePlan&) const = default;
};

struct VelmiraMacroRoutePlan
{
    juce::String destination; // a performance destination name such as "Cutoff1"
    float depth = 0.0f;       // -0.7..0.7
    bool applied = false;     // set by the compiler in the plan it reports
    bool reusedExisting = false;
    std::int32_t appliedSlot = 0;

    bool operator== (const VelmiraMacroRoutePlan&) const = default;
};

struct VelmiraMacroPlan
{
    std::int32_t macroIndex = 1; // the planned macro 1..8
    std::int32_t requestedMacroIndex = 1;
    std::int32_t appliedMacroIndex = 0; // the macro actually used, 1..8, set by the compiler
    juce::String ownershipStatus = "free";
    bool macroRemapped = false;
    juce::String role = "none";
    juce::String label;
    juce::Array<VelmiraMacroRoutePlan> routes;

    bool operator== (const VelmiraMacroPlan&) const = default;
};

// The planner sets the strategy, the requested counts and the macros; the compiler fills the
// applied counts and fields in the copy it reports.
struct VelmiraPerformancePlan
{
    juce::String strategyId = "none";
    std::int32_t macrosRequested = 0;
    std::int32_t macrosApplied = 0;
    std::int32_t routesRequested = 0;
    std::int32_t routesApplied = 0;
    std::int32_t routesSkipped = 0;
    juce::StringArray skippedReasons;
    juce::Array<VelmiraMacroPlan> macros;

    bool operator== (const VelmiraPerformancePlan&) const = default;
};

struct VelmiraCandidatePlan
{
    float promptSpecificity01 = 0.0f;     // how specific the prompt is, 0..1
    float adaptiveDiversityTarget = 0.82f; // target distance between the candidates of a set
    juce::StringArray bodyOverlays;        // overlays the compiler layers over the base body
    VelmiraFxPlan fxPlan;
    VelmiraModPlan modPlan;
    VelmiraFilterCorePlan filterCorePlan;
    VelmiraPerformancePlan performancePlan;
    juce::String textureFamily = "general";
    juce::StringArray primaryParamFamilies; // families this candidate's variation mainly changes
    juce::StringArray suppressedFamilies;   // families this candidate must leave alone
    std::int32_t maxMutationPasses = 2;

    bool operator== (const VelmiraCandidatePlan&) const = default;
};
} // namespace orlune::intent
