#pragma once

#include "intent/OrluneIntentTypes.h"
#include "intent/VelmiraCandidatePlan.h"
#include "presets/TagSet.h"

// The planner's output for one candidate: plain sound-design values, one oscillator recipe,
// the capability and alias names the compiler resolves, tags and the candidate plan. Plain
// value records. Message thread.
namespace orlune::intent
{
struct OrluneOscillatorRecipe
{
    juce::String engine = "wavetable"; // "forge" marks a Dedav oscillator
    juce::String forgeAlias;           // the Dedav alias of a "forge" engine
    juce::String timbre;               // "digital_bright", "analog_dark" or "analog_warm"
    juce::String formantMode;          // "formant_shift" or empty
    juce::String spectralMode;         // "spectral_character" or empty
    float level = 0.8f;

    bool operator== (const OrluneOscillatorRecipe&) const = default;
};

struct OrlunePatchRecipe
{
    juce::String schemaVersion = "1.0.0";
    // The seed fields are set by the candidate engine from the seed it compiles onto.
    juce::String seedMode = "CreateFromInit";
    juce::String seedSourceName = "unset";
    bool loadedPatchIndependent = true;
    juce::String seedReference;

    bool mono = true;
    std::int32_t unisonVoices = 1; // 1..16 after planning
    float unisonDetune = 0.0f;     // 0..1
    float glideTime = 0.0f;        // milliseconds
    juce::Array<OrluneOscillatorRecipe> oscillators;
    // Words for the planned character; carried for traceability, nothing branches on them.
    juce::String ampEnvelopeStyle = "organ_flat";
    juce::String filterEnvelopeStyle = "none";
    float motionAmount = 0.0f;
    juce::StringArray modulationRouteAliases; // resolved against the intent catalogs
    juce::String spaceStyle;
    float driveAmount = 0.0f; // 0..0.55
    float delayMix = 0.0f;
    float reverbMix = 0.0f;
    float stereoWidth = 0.0f;
    juce::StringArray macroLabels;
    juce::StringArray forgeAliases;
    juce::StringArray capabilityIds; // checked against the intent catalogs by the compiler

    std::int32_t candidateIndex = 0; // the attempt index the planner was called with
    bool transformMode = false;      // set by the candidate engine
    VelmiraVariationAxis variationAxis = VelmiraVariationAxis::SafeCore;
    VelmiraCandidatePlan candidatePlan;
    juce::String variationName; // axis label, optionally " / " and a plan detail
    juce::String soundType;     // the planned type's name, after routing
    juce::String routingNote;   // why the prompt's type was planned as another
    juce::String redactedPrompt;
    juce::StringArray descriptors;
    juce::StringArray canonicalIntents;
    juce::String name;
    orlune::TagSet tags;

    bool operator== (const OrlunePatchRecipe&) const = default;
};
} // namespace orlune::intent
