/*
 * Turns the prompt-to-patch enums into the fixed names that are stored and shown. Each public
 * function casts its value to an int and looks it up in a table laid out in the enum's declared
 * order. Two tables leave out value 0 and are read at the value minus one, so that 0 lands outside
 * and gets the fallback name. Position is the only link between value and name, so a new
 * enumerator needs its name at the matching place.
 */
#include "intent/OrluneIntentTypes.h"

#include <array>

namespace orlune::intent
{
namespace
{
// The array size comes from kNumSoundTypes. A surplus name would not compile, but a missing one
// would leave a null pointer at the end, which nameAt would return in place of the fallback.
constexpr std::array<const char*, kNumSoundTypes> kSoundTypeNames{"bass",  "lead", "pad",   "pluck",   "keys", "arp",
                                                                  "drone", "fx",   "riser", "texture", "stab"};
constexpr std::array<const char*, 3> kPolyphonyNames{"mono", "poly", "chordal"};
constexpr std::array<const char*, 3> kCpuBudgetNames{"eco", "normal", "high"};
// Axis 0 is the fallback, so the table starts at axis 1.
constexpr std::array<const char*, 5> kVariationAxisNames{"HarmonicBody", "MotionMatrix", "FXDepth", "PerformanceShape",
                                                         "ExperimentalEdge"};
constexpr std::array<const char*, 4> kValidationSeverityNames{"HardReject", "RepairAndRevalidate", "AcceptWithWarning",
                                                              "DiagnosticOnly"};
constexpr std::array<const char*, 7> kUserOutcomeKindNames{"Success",       "PartialSuccess", "CleanupSuccess",
                                                           "SafeNoMutation", "SuggestCreate", "PreviewRestored",
                                                           "HardSafetyFailure"};
// Task type 0 is the fallback, so the table starts at type 1.
constexpr std::array<const char*, 6> kTransformTaskTypeNames{"AtomicCleanup",     "ParameterDelta",
                                                             "FxDelta",           "CreativeBroad",
                                                             "UnknownNoMutation", "NewSoundInTransform"};
constexpr std::array<const char*, 3> kSeedModeNames{"CreateFromInit", "VariationOfCurrent", "RetrievalSeed"};

// The sign test must come before the cast to size_t, where -1 would become a huge index.
template <std::size_t N>
const char* nameAt (const std::array<const char*, N>& names, int index, const char* fallback) noexcept
{
    return index >= 0 && index < static_cast<int> (N) ? names[static_cast<std::size_t> (index)] : fallback;
}
} // namespace

const char* soundTypeName (SoundType type) noexcept
{
    return nameAt (kSoundTypeNames, static_cast<int> (type), "texture");
}

const char* polyphonyName (IntentPolyphony polyphony) noexcept
{
    return nameAt (kPolyphonyNames, static_cast<int> (polyphony), "mono");
}

const char* cpuBudgetName (IntentCpuBudget budget) noexcept
{
    return nameAt (kCpuBudgetNames, static_cast<int> (budget), "normal");
}

const char* variationAxisName (VelmiraVariationAxis axis) noexcept
{
    // Value 0 gives index -1 and so "SafeCore"; value 5 gives index 4, "ExperimentalEdge".
    return nameAt (kVariationAxisNames, static_cast<int> (axis) - 1, "SafeCore");
}

// An unknown severity is named as the strictest one, in step with addValidationIssue, which files
// it as a hard rejection.
const char* validationSeverityName (VelmiraValidationSeverity severity) noexcept
{
    return nameAt (kValidationSeverityNames, static_cast<int> (severity), "HardReject");
}

// Every value outside the table, negative ones included, reads as the hard failure.
const char* userOutcomeKindName (VelmiraUserOutcomeKind kind) noexcept
{
    return nameAt (kUserOutcomeKindNames, static_cast<int> (kind), "HardSafetyFailure");
}

const char* transformTaskTypeName (OrluneTransformTaskType type) noexcept
{
    return nameAt (kTransformTaskTypeNames, static_cast<int> (type) - 1, "None");
}

const char* seedModeName (OrluneSeedMode mode) noexcept
{
    return nameAt (kSeedModeNames, static_cast<int> (mode), "CreateFromInit");
}
} // namespace orlune::intent
