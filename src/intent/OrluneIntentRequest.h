#pragma once

#include "intent/OrluneIntentTypes.h"

#include <juce_data_structures/juce_data_structures.h>

// What the prompt-to-patch panel hands to one generation: the request, the seed sound and the
// feature switches. Plain value records; the seed's state tree is shared on copy. Message thread.
namespace orlune::intent
{
// The switches the panel sets before every Generate.
struct IntentFeatureFlags
{
    bool engineEnabled = false;            // false ends a generation at its first gate
    bool intentPanelEnabled = false;       // read by the panel, not by the candidate engine
    bool dataLogEnabled = false;           // read by the panel's data log, not by the candidate engine
    bool renderValidationWarnings = false; // asks for the render-validation warning; no audio is rendered
};

// One Generate request. A request with refineCurrent set, or with the VariationOfCurrent seed
// mode, is a Transform of the current sound.
struct OrluneIntentRequest
{
    juce::String prompt; // raw text as typed
    std::int32_t candidateCount = 0;
    OrluneSeedMode seedMode = OrluneSeedMode::CreateFromInit;
    OrluneIntentConstraints constraints;
    bool refineCurrent = false;
    bool manuallySelectedMode = false; // the user chose the mode rather than the detection
};

// The seed sound of a generation; its seed mode must equal the request's.
struct OrluneSeedState
{
    OrluneSeedMode seedMode = OrluneSeedMode::CreateFromInit;
    juce::ValueTree state; // invalid fails the generation
    // The init sound's source, "current_loaded_patch" or "library:" + the preset name.
    juce::String sourceName = "unset";
    bool loadedPatchIndependent = true; // false only for a copy of the live sound
};
} // namespace orlune::intent
