#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

// The parsed form of one typed prompt and the enums of prompt-to-patch that are stored or
// shown by name. Plain values: copied freely and used on the message thread only.
namespace orlune::intent
{
// The primary kind of sound a prompt asks for. Values are stored and logged; never renumber.
enum class SoundType : std::int32_t
{
    bass = 0,
    lead,
    pad,
    pluck,
    keys,
    arp,
    drone,
    fx,
    riser,
    texture,
    stab
};
inline constexpr int kNumSoundTypes = 11;

enum class IntentPolyphony : std::int32_t
{
    Mono = 0,
    Poly,
    Chordal
};

enum class IntentCpuBudget : std::int32_t
{
    Eco = 0,
    Normal,
    High
};

// The axis along which one candidate of a set differs from the others.
enum class VelmiraVariationAxis : std::int32_t
{
    SafeCore = 0,
    HarmonicBody,
    MotionMatrix,
    FXDepth,
    PerformanceShape,
    ExperimentalEdge
};

// How seriously a validation finding counts; each severity fills its own report list.
enum class VelmiraValidationSeverity : std::int32_t
{
    HardReject = 0,
    RepairAndRevalidate,
    AcceptWithWarning,
    DiagnosticOnly
};

// How a generation ended, as the user sees it.
enum class VelmiraUserOutcomeKind : std::int32_t
{
    Success = 0,
    PartialSuccess,
    CleanupSuccess,
    SafeNoMutation,
    SuggestCreate,
    PreviewRestored,
    HardSafetyFailure
};

// What kind of change a Transform request asks for.
enum class OrluneTransformTaskType : std::int32_t
{
    None = 0,
    AtomicCleanup,
    ParameterDelta,
    FxDelta,
    CreativeBroad,
    UnknownNoMutation,
    NewSoundInTransform
};

// Where the seed sound of a generation comes from: the init sound, a copy of the live sound
// or a library preset.
enum class OrluneSeedMode : std::int32_t
{
    CreateFromInit = 0,
    VariationOfCurrent,
    RetrievalSeed
};

// Names as stored and shown. A value outside its table gets the fallback name: "texture",
// "mono", "normal", "SafeCore", "HardReject", "HardSafetyFailure", "None" and "CreateFromInit".
const char* soundTypeName (SoundType type) noexcept;
const char* polyphonyName (IntentPolyphony polyphony) noexcept;
const char* cpuBudgetName (IntentCpuBudget budget) noexcept;
const char* variationAxisName (VelmiraVariationAxis axis) noexcept;
const char* validationSeverityName (VelmiraValidationSeverity severity) noexcept;
const char* userOutcomeKindName (VelmiraUserOutcomeKind kind) noexcept;
const char* transformTaskTypeName (OrluneTransformTaskType type) noexcept;
const char* seedModeName (OrluneSeedMode mode) noexcept;

// The caller's generation limits. Recorded with every generation; no analysis stage
// changes its output by them.
struct OrluneIntentConstraints
{
    bool allowSamples = true;
    IntentCpuBudget maxCpu = IntentCpuBudget::Normal;
};

// One prompt as the lexicon and parser understood it. The fourteen targets (brightness to
// formant) are amounts 0..1 of one audible quality each; their field order is the order in
// which they are listed and serialised everywhere.
struct OrluneIntentSpec
{
    juce::String schemaVersion = "1.0.0";
    SoundType soundType = SoundType::texture;
    juce::StringArray genreContext;
    juce::StringArray descriptors;
    juce::StringArray performanceDescriptors;
    juce::StringArray fxDescriptors;
    juce::StringArray fallbackNotes;
    juce::StringArray canonicalIntents;

    float brightness = 0.5f;
    float movement = 0.5f;
    float bassEnergy = 0.5f;
    float noisiness = 0.5f;
    float width = 0.5f;
    float aggression = 0.5f;
    float warmth = 0.5f;
    float wetness = 0.2f;
    float pluckiness = 0.0f;
    float sustain = 0.5f;
    float analog = 0.0f;
    float digital = 0.0f;
    float metallic = 0.0f;
    float formant = 0.0f;

    IntentPolyphony polyphony = IntentPolyphony::Mono;
    juce::StringArray macroLabels;
    OrluneIntentConstraints constraints;
    // The trimmed, capped and redacted prompt the compiler's word tests read.
    juce::String redactedPrompt;
    // "sha256:" and the lower-case hex digest of the raw prompt's UTF-8 bytes.
    juce::String promptHash;
};
} // namespace orlune::intent
