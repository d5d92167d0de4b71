#pragma once

// Ready prompt-to-patch panels over one processor with a scripted engine, shared by the panel's test files.

#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "core/ParamIDs.h"
#include "intent/IntentLexicon.h"
#include "processor/PluginProcessor.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/intent/CandidateReportNaming.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraGenerationEngine.h"
#include "ui/support/MenuDescription.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"
#include "ui/support/RecordedMenus.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <stdexcept>

namespace
{
using GeneratePanel = orlune::intent::OrluneDevIntentPanel;
using orlune::intent::OrluneSeedMode;
using orlune::intent::VelmiraUserOutcomeKind;

// Records what the panel hands to the engine and answers from a script.
struct ScriptedVelmiraEngine final : orlune::intent::VelmiraGenerationEngine
{
    orlune::intent::OrluneInitStateProvider::Result createInitState (MirewhelpAudioProcessor& processor) override
    {
        auto init = VelmiraGenerationEngine::createInitState (processor);
        if (failInit)
        {
            init.success = false;
            init.error = "no defaults";
        }
        return init;
    }

    std::vector<orlune::intent::IntentPresetSearchResult> findSeeds (const orlune::intent::OrluneIntentSpec&,
                                                                     const orlune::intent::PresetSearchSnapshot&,
                                                                     int limit) override
    {
        seedLimit = limit;
        return seedResults;
    }

    orlune::intent::OrluneIntentResult generateCandidates (const orlune::intent::OrluneIntentRequest& request,
                                                           const orlune::intent::PresetSearchSnapshot&,
                                                           const orlune::intent::OrluneSeedState& seed,
                                                           const orlune::intent::IntentCatalogs&, int count,
                                                           const orlune::intent::IntentFeatureFlags& flags,
                                                           const orlune::intent::WavetableBehaviorAccess* access,
                                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver) override
    {
        requests.push_back (request);
        seeds.push_back (seed);
        requestedCount = count;
        lastFlags = flags;
        hadAccess = access != nullptr;
        hadResolver = resolver != nullptr && resolver->wavetableSetName && resolver->isGeneratedWavetable;
        if (duringGenerate)
            duringGenerate();
        if (throws)
            throw std::runtime_error ("scripted failure");
        auto answer = result;
        answer.seedMode = seed.seedMode;
        answer.seedSource = seed.sourceName;
        return answer;
    }

    orlune::intent::OrluneIntentResult result;
    std::vector<orlune::intent::IntentPresetSearchResult> seedResults;
    std::vector<orlune::intent::OrluneIntentRequest> requests;
    std::vector<orlune::intent::OrluneSeedState> seeds;
    orlune::intent::IntentFeatureFlags lastFlags;
    std::function<void()> duringGenerate;
    int requestedCount = 0, seedLimit = 0;
    bool hadAccess = false, hadResolver = false, throws = false, failInit = false;
};

// What a panel test leaves behind, undone: the panel's session file, a preview, the sound it
// changed, the panel's settings and the sharing consent.
inline void endPanelSession (GeneratePanel& panel, MirewhelpAudioProcessor& processor, const juce::ValueTree& initialState)
{
    OrluneDevIntentPanelTestAccess::dataLog (panel).waitUntilWritten();
    OrluneDevIntentPanelTestAccess::dataLog (panel).getSessionFile().deleteFile();
    if (processor.isIntentPreviewActive())
        processor.restoreIntentPreviewStateOnMessageThread();
    processor.restoreIntentStateSnapshotOnMessageThread (initialState);
    for (const char* key : {"velmiraParticipationEnabled", "velmiraWelcomeSeen", "velmiraStarterPromptCursor"})
        orlune::ui::getGlobalUiProps().removeValue (key);
    orlune::DataSharingConsent::setOn (false);
}

// Ready panels (sharing on, welcome seen), each over a processor of its own and driving a
// scripted engine; every test leaves the sound and preview as it found them. A processor per
// test, because the sharing switched off after a test asks the processor's uploader to move the
// waiting session files away: on a shared processor that move could take the next test's file.
class OrluneDevIntentPanelGenerateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<MirewhelpAudioProcessor>();
        settings().setValue ("velmiraParticipationEnabled", true);
        settings().setValue ("velmiraWelcomeSeen", true);
        orlune::DataSharingConsent::setOn (true);
        initialState = processor->getValueTreeState().copyState();
        panel = std::make_unique<GeneratePanel> (*processor);
        panel->setSize (480, 270);
        panel->refreshVelmiraParticipationState();
        auto scripted = std::make_unique<ScriptedVelmiraEngine>();
        engine = scripted.get();
        OrluneDevIntentPanelTestAccess::generationEngine (*panel) = std::move (scripted);
    }
    void TearDown() override
    {
        endPanelSession (*panel, *processor, initialState);
        panel.reset();
        processor.reset();
    }

    static juce::PropertiesFile& settings() { return orlune::ui::getGlobalUiProps(); }

    void setPrompt (const juce::String& text)
    {
        OrluneDevIntentPanelTestAccess::promptEditor (*panel).setText (text, false);
        OrluneDevIntentPanelTestAccess::updateGenerateButtonState (*panel);
    }

    // Distinct candidates of the live sound (each moves the cutoff), each named by its own
    // report, as the engine writes it. The result's recipes are one per attempt: the second and
    // the fourth attempt were rejected, so no recipe after the first is its slot's.
    static orlune::intent::OrluneIntentResult scriptedCandidates (int count)
    {
        orlune::intent::OrluneIntentResult result;
        result.passed = result.resolved = true;
        result.userMessage = "Four candidates ready.";
        const char* const names[] = {"Safe Core", "Richer Body", "Living Motion", "Polished Space"};
        const auto addRecipe = [&result] (int axis, const juce::String& name)
        {
            orlune::intent::OrlunePatchRecipe recipe;
            recipe.variationAxis = (orlune::intent::VelmiraVariationAxis) axis;
            recipe.variationName = name;
            result.recipes.add (recipe);
        };
        for (int i = 0; i < count; ++i)
        {
            const auto axis = (orlune::intent::VelmiraVariationAxis) i;
            orlune::intent::OrluneCandidate candidate;
            candidate.id = "candidate_" + juce::String (i + 1);
            candidate.state = processor->getValueTreeState().copyState();
            orlune::state::writeIntentNativeValueToState (candidate.state, ParamIDs::FILTER1_CUTOFF, 900.0f + 700.0f * (float) i);
            candidate.presetInfo.name = juce::String ("Velmira ") + names[i];
            candidate.reportJson =
                orlune::test::reportNaming (axis, juce::String (names[i]) + " / slot " + juce::String (i + 1));
            result.candidates.add (candidate);
            addRecipe (i, names[i]);
            if (i == 0 || i == 1)
                addRecipe (5, "Rejected Edge");
        }
        return result;
    }

    // The events of the session file, in order, once every line is on disk.
    std::vector<juce::var> loggedEvents()
    {
        OrluneDevIntentPanelTestAccess::dataLog (*panel).waitUntilWritten();
        std::vector<juce::var> events;
        for (const auto& line : juce::StringArray::fromLines (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSessionFile().loadFileAsString()))
            if (line.trim().isNotEmpty())
                events.push_back (juce::JSON::parse (line));
        return events;
    }
    juce::StringArray loggedEventNames()
    {
        juce::StringArray names;
        for (const auto& event : loggedEvents())
            names.add (event["event"].toString());
        return names;
    }

    juce::String liveHash() const
    {
        return orlune::state::hashIntentValueTree (processor->getValueTreeState().copyState());
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
    juce::ValueTree initialState;
    std::unique_ptr<GeneratePanel> panel;
    ScriptedVelmiraEngine* engine = nullptr;
};
} // namespace
