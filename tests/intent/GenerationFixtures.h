#pragma once

#include "intent/IntentCatalogs.h"
#include "intent/OrluneIntentEngine.h"
#include "intent/PresetSearchSnapshot.h"
#include "intent/compiler/ParamTreeLookup.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <utility>
#include <vector>

// Generations over a real processor's whole sound with scripted plans and compile results:
// each attempt index gets the writes (or the failure) a test gives it, written onto a copy of
// the seed with the compiler's change-line format, so the real validator, scorer,
// fingerprints, selection and report writer judge them.
namespace orlune::test
{
struct ScriptedCompile
{
    std::vector<std::pair<juce::String, float>> writes; // parameter id, new native value, in write order
    juce::String error;                                 // a compile error: the attempt fails
    juce::StringArray skippedActions{};
};

class ScriptedGeneration
{
public:
    std::map<int, ScriptedCompile> byIndex; // an index without a script fails with a zero-write error
    std::vector<int> plannedIndices;        // every index the plan stage was asked for, in order

    // The script of a distinct valid candidate: the index decides the values.
    static ScriptedCompile distinct (int index)
    {
        return {{{"FILTER1_CUTOFF", 900.0f + 150.0f * (float)index},
                 {"FILTER1_RESONANCE", 0.05f + 0.04f * (float)index},
                 {"SUB_LEVEL", 0.1f + 0.05f * (float)index}},
                {}};
    }

    void scriptValid (std::initializer_list<int> indices)
    {
        for (int index : indices)
            byIndex[index] = distinct (index);
    }

    intent::OrluneGenerationStages stages()
    {
        intent::OrluneGenerationStages s;
        s.plan = [this] (const intent::OrluneIntentSpec&, const intent::IntentCatalogs&, int index) {
            plannedIndices.push_back (index);
            intent::OrlunePatchRecipe recipe;
            recipe.candidateIndex = index;
            recipe.variationAxis = static_cast<intent::VelmiraVariationAxis> (index % 6);
            recipe.variationName = "Scripted " + juce::String (index);
            recipe.candidatePlan.promptSpecificity01 = 0.5f;
            recipe.candidatePlan.primaryParamFamilies.add ("family_" + juce::String (index % 4));
            return recipe;
        };
        s.compile = [this] (const intent::OrlunePatchRecipe& recipe, const juce::ValueTree& seed,
                            const intent::IntentCatalogs&, const intent::OrluneIntentSpec& spec) {
            const auto found = byIndex.find (recipe.candidateIndex);
            const auto script = found != byIndex.end() ? found->second
                                                       : ScriptedCompile{{}, recipe.transformMode
                                                                                 ? "Rejected zero-change Transform candidate: no approved APVTS parameter changed."
                                                                                 : "Rejected no-op Velmira candidate: final write count is zero."};
            return compileScript (script, seed, spec);
        };
        return s;
    }

    static intent::OrluneCompileResult compileScript (const ScriptedCompile& script, const juce::ValueTree& seed,
                                                      const intent::OrluneIntentSpec& spec)
    {
        intent::OrluneCompileResult result;
        result.state = seed.createCopy();
        result.generatedInfo.sourcePromptHash = spec.promptHash;
        for (const auto& [id, value] : script.writes)
        {
            const auto old = intent::readNativeParamValue (result.state, id);
            auto child = intent::findParamChild (result.state, id);
            jassert (child.isValid());
            intent::writeParamChildValue (child, value);
            result.report.parameterChanges.add (id + ": " + juce::String (old.value_or (0.0f), 6) + " -> " +
                                                juce::String (value, 6));
        }
        if (script.error.isNotEmpty())
            result.report.errors.add (script.error);
        result.report.skippedActions = script.skippedActions;
        result.success = result.report.errors.isEmpty();
        result.report.passed = result.success;
        return result;
    }
};

// A processor and its whole sound (2139 parameters), built once per test suite, and the
// requests and seeds around them.
class GenerationRig : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        processorInstance = std::make_unique<MirewhelpAudioProcessor>();
        sound = processorInstance->createCanonicalFullSoundState();
    }
    static void TearDownTestSuite()
    {
        sound = {};
        processorInstance.reset();
    }

    static MirewhelpAudioProcessor& processor() { return *processorInstance; }
    static const juce::ValueTree& wholeSound() { return sound; }

    // The whole sound with some parameters changed, as a new tree.
    static juce::ValueTree wholeSoundWith (std::initializer_list<std::pair<const char*, float>> values)
    {
        auto state = sound.createCopy();
        for (const auto& [id, value] : values)
        {
            auto child = intent::findParamChild (state, id);
            intent::writeParamChildValue (child, value);
        }
        return state;
    }

    static intent::OrluneIntentRequest request (const juce::String& prompt, bool transform)
    {
        intent::OrluneIntentRequest r;
        r.prompt = prompt;
        r.candidateCount = 4;
        r.seedMode = transform ? intent::OrluneSeedMode::VariationOfCurrent : intent::OrluneSeedMode::CreateFromInit;
        return r;
    }

    static intent::OrluneSeedState seed (bool transform, juce::ValueTree state = sound)
    {
        intent::OrluneSeedState s;
        s.seedMode = transform ? intent::OrluneSeedMode::VariationOfCurrent : intent::OrluneSeedMode::CreateFromInit;
        s.state = std::move (state);
        s.sourceName = transform ? "current_loaded_patch" : "processor_parameter_defaults_from_createLayout";
        s.loadedPatchIndependent = !transform;
        return s;
    }

    static intent::IntentFeatureFlags enabled()
    {
        intent::IntentFeatureFlags flags;
        flags.engineEnabled = true;
        return flags;
    }

    intent::OrluneIntentResult generate (const intent::OrluneIntentRequest& r, const intent::OrluneSeedState& s,
                                         const intent::OrluneGenerationStages& stages = {}, int count = 4,
                                         const intent::IntentFeatureFlags& flags = enabled(),
                                         bool withResolver = true) const
    {
        return intent::OrluneIntentEngine().generateCandidates (r, snapshot, s, catalogs, count, flags, nullptr,
                                                                withResolver ? &resolver : nullptr, stages);
    }

    // A published candidate's report, parsed.
    static juce::var reportOf (const intent::OrluneCandidate& candidate)
    {
        return juce::JSON::parse (candidate.reportJson);
    }

    intent::PresetSearchSnapshot snapshot;
    intent::IntentCatalogs catalogs = intent::makeIntentCatalogs();
    orlune::PresetCompatibilityAnalyzer::Resolver resolver;

private:
    static inline std::unique_ptr<MirewhelpAudioProcessor> processorInstance;
    static inline juce::ValueTree sound;
};
} // namespace orlune::test
