/*
 * Runs the prompt panel against a scripted engine: a test sets the result to hand back, a prompt
 * and sometimes a mode, starts a run or a preview through the access class, then reads the status
 * line, the last result, the data log and the requests the engine recorded. Mode index 0 is
 * Create, 1 is Transform and 2 is Library Seed, and a choice made as the user is spent by the run
 * that follows. Requests, log lines and a live preview carry over from step to step within a test,
 * so the order of the steps matters.
 */
#include "ui/intent/IntentPanelTestFixture.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

namespace
{
// Each stage opens the gate of the stage before and closes another, so one gate at a time can be
// what stops the run. The empty request list is the proof that the engine was not reached; a
// status line alone could also have been written after a call.
TEST_F (OrluneDevIntentPanelGenerateTest, GatesStopARunBeforeTheEngine)
{
    // Sharing off: a red status, no engine, no line.
    settings().setValue ("velmiraParticipationEnabled", false);
    // A usable prompt, so that the refusal below can come from the sharing setting and not from
    // missing text.
    setPrompt ("dark psy bass");
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Velmira Learning is turned off.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (engine->requests.empty());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq(), 0);

    // The welcome not yet acknowledged: nothing at all.
    settings().setValue ("velmiraParticipationEnabled", true);
    settings().setValue ("velmiraWelcomeSeen", false);
    // The panel keeps its own flag beside the stored setting; both are lowered here so that they
    // agree.
    OrluneDevIntentPanelTestAccess::welcomeSeen (*panel) = false;
    // A known text is planted because this gate is silent: the line still reading "before" is what
    // shows that generate wrote nothing.
    OrluneDevIntentPanelTestAccess::setStatus (*panel, "before", false, false);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "before");
    EXPECT_TRUE (engine->requests.empty());

    // A prompt of spaces only: Generate is disabled and says why.
    OrluneDevIntentPanelTestAccess::welcomeSeen (*panel) = true;
    // Blanks and a tab make a string that is not empty, so a plain emptiness test would let it
    // through; the text has to count as empty once trimmed.
    setPrompt ("   \t ");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::generateButton (*panel).isEnabled());
    // Called directly, which goes round the disabled button: generate has to refuse a blank prompt
    // by itself.
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Enter a sound description first.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (engine->requests.empty());
    // Still zero after all three refusals, so a refused run leaves no line in the data log.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq(), 0);
}

// Four runs on one panel. The engine appends each request, so requests[n] belongs to run n + 1,
// and the size is asserted before an index is read.
TEST_F (OrluneDevIntentPanelGenerateTest, TheRequestCarriesThePromptAndTheModeOfThisRunOnly)
{
    // Words for which the lexicon suggests no mode. With a suggestion, the automatic runs could
    // settle on something other than Create and the checks on them would mean nothing.
    const juce::String prompt = "zebra umbrella kite";
    ASSERT_FALSE (orlune::intent::IntentLexicon::suggestSeedMode (prompt).has_value()) << "the fixture needs no suggestion";
    // No candidates, so no run leaves a live preview behind. With one live, the Transform further
    // down would wait for the user's answer instead of reaching the engine.
    engine->result = scriptedCandidates (0);
    engine->result.passed = false;

    // No suggestion and no context: Create, even with Library Seed shown.
    OrluneDevIntentPanelTestAccess::applyModeIndex (*panel, 2, {}, false);
    setPrompt ("  " + prompt + "  ");
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_EQ (engine->requests.size(), 1u);
    // A reference into a container that grows with each run, so it is read only before the next
    // generate.
    const auto& first = engine->requests[0];
    // The prompt was typed with two spaces on either side; the request carries it trimmed.
    EXPECT_EQ (first.prompt, prompt);
    EXPECT_EQ (first.candidateCount, 4);
    EXPECT_EQ (engine->requestedCount, 4);
    EXPECT_TRUE (first.constraints.allowSamples);
    EXPECT_EQ (first.constraints.maxCpu, orlune::intent::IntentCpuBudget::Normal);
    // Index 2 was applied with applyModeIndex, not as a user's choice, so it does not count as
    // manual: the run is Create although Library Seed is on show.
    EXPECT_EQ (first.seedMode, OrluneSeedMode::CreateFromInit);
    EXPECT_FALSE (first.refineCurrent);
    EXPECT_FALSE (first.manuallySelectedMode);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (*panel), "Context: Create");
    EXPECT_TRUE (engine->lastFlags.engineEnabled && engine->lastFlags.intentPanelEnabled && engine->lastFlags.dataLogEnabled);
    EXPECT_FALSE (engine->lastFlags.renderValidationWarnings);
    EXPECT_TRUE (engine->hadAccess);
    EXPECT_TRUE (engine->hadResolver);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::dataLog (*panel).enabled);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::dataLog (*panel).includeRawPrompt);

    // A manual Transform seeds from the live sound and is the only mode with refineCurrent.
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_EQ (engine->requests.size(), 2u);
    EXPECT_EQ (engine->requests[1].seedMode, OrluneSeedMode::VariationOfCurrent);
    EXPECT_TRUE (engine->requests[1].refineCurrent);
    EXPECT_TRUE (engine->requests[1].manuallySelectedMode);
    // Seeds are recorded in step with the requests, so seeds[1] is the seed of this Transform. It
    // is tied to the loaded sound, whereas library and init seeds report themselves independent of
    // it.
    EXPECT_EQ (engine->seeds[1].sourceName, "current_loaded_patch");
    EXPECT_FALSE (engine->seeds[1].loadedPatchIndependent);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::modeReasonText (*panel), "Manual: Transform");

    // A manual Library Seed holds for one run; the next is automatic again.
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 2);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    // The same call again with no mode chosen in between: requests[2] still carries the manual
    // Library Seed, requests[3] is back to automatic Create.
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_EQ (engine->requests.size(), 4u);
    EXPECT_TRUE (engine->requests[2].manuallySelectedMode);
    EXPECT_FALSE (engine->requests[2].refineCurrent);
    EXPECT_EQ (engine->seedLimit, 8);
    EXPECT_FALSE (engine->requests[3].manuallySelectedMode);
    EXPECT_EQ (engine->requests[3].seedMode, OrluneSeedMode::CreateFromInit);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::modeManuallySelected (*panel));
}

// Covers how a library preset is picked from the search results: the score has to reach 2.5 and
// the file has to load, else the run falls back to Create. The request, the seed and the note
// shown to the user have to agree in each case.
TEST_F (OrluneDevIntentPanelGenerateTest, ALibrarySeedNeedsAScoreOf2Point5AndAFileThatLoads)
{
    orlune::test::TempFolder folder;
    const auto seedFile = folder / "Warm Pad.orlpreset";
    // The live state written as XML gives a preset file that loads. A failed write would make the
    // rows fail for the wrong reason, hence the assertion.
    ASSERT_TRUE (processor->getValueTreeState().copyState().createXml()->writeTo (seedFile));
    // Only a path: nothing is written there, so a result that points to it cannot be loaded.
    const auto deletedFile = folder / "Gone.orlpreset";

    // Fills in the three fields these rows depend on: file, name and score.
    const auto seedResult = [] (const juce::File& file, const juce::String& name, float score)
    {
        orlune::intent::IntentPresetSearchResult result;
        result.entry.stateFile = file;
        result.entry.name = name;
        result.score = score;
        return result;
    };
    engine->result = scriptedCandidates (0);
    engine->result.passed = false;
    setPrompt ("dark psy bass");

    struct Row
    {
        std::vector<orlune::intent::IntentPresetSearchResult> results;
        OrluneSeedMode mode;
        const char* source; // nullptr: the init sound's
        const char* note;
    };
    // The first row scores exactly 2.5, so the limit itself is accepted. In the second, 2.49 comes
    // first and the run falls back although a 3.0 follows: a low score ends the search, so the
    // results are relied on to come best first. In the third, the 4.0 has no file and is passed
    // over, and the 2.75 behind it is taken. A missing file therefore means "try the next", a low
    // score means "stop".
    const Row rows[] = {
        {{seedResult (seedFile, "Warm Pad", 2.5f)},
         OrluneSeedMode::RetrievalSeed,
         "library:Warm Pad",
         "Seeded from library preset 'Warm Pad' with match score 2.50."},
        {{seedResult (seedFile, "Warm Pad", 2.49f), seedResult (seedFile, "Later", 3.0f)},
         OrluneSeedMode::CreateFromInit,
         nullptr,
         "No matching library seed found; fell back to Create."},
        {{seedResult (deletedFile, "Gone", 4.0f), seedResult (seedFile, "Warm Pad", 2.75f)},
         OrluneSeedMode::RetrievalSeed,
         "library:Warm Pad",
         "Seeded from library preset 'Warm Pad' with match score 2.75."},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.note);
        engine->seedResults = row.results;
        // Chosen again for each row, because the run before has used the choice up.
        OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 2);
        OrluneDevIntentPanelTestAccess::generate (*panel);
        // back() on an empty container is undefined, so the row stops here if the engine was never
        // called.
        ASSERT_FALSE (engine->requests.empty());
        EXPECT_EQ (engine->requests.back().seedMode, row.mode);
        EXPECT_EQ (engine->seeds.back().seedMode, row.mode);
        // Holds for the fallback row too: Create also hands the engine a valid state to start
        // from.
        EXPECT_TRUE (engine->seeds.back().state.isValid());
        EXPECT_TRUE (engine->seeds.back().loadedPatchIndependent);
        // For the fallback only the "library:" prefix is ruled out, so the name of the init sound
        // can change without touching this table.
        if (row.source != nullptr)
            EXPECT_EQ (engine->seeds.back().sourceName, row.source);
        else
            EXPECT_FALSE (engine->seeds.back().sourceName.startsWith ("library:"));
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::seedNotes (*panel), juce::StringArray (row.note)) << "skipped files leave no note";
    }
}

// A run with candidates previews the first one by itself. A run without any shows a message and
// leaves no preview selected.
TEST_F (OrluneDevIntentPanelGenerateTest, FourCandidatesPublishLogAndPreviewTheFirst)
{
    engine->result = scriptedCandidates (4);
    setPrompt ("dark psy bass");
    OrluneDevIntentPanelTestAccess::generate (*panel);

    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview 1: Safe Core - not Current");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_TRUE (processor->isIntentPreviewActive());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateId (*panel), "candidate_1");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::candidateManager (*panel).candidates.size(), 4);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).transformBasePreserved);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).uiExitedWaitingState);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).velmiraBaseState, "none");
    // The hash is taken before the run, so it matches the fixture's initial state and not the
    // candidate that is being previewed by now.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).baseSnapshotHashBeforeGenerate, orlune::state::hashIntentValueTree (initialState));
    // The automatic preview is logged as an event of its own, after the generate line.
    EXPECT_EQ (loggedEventNames(), juce::StringArray ({"generate", "preview"}));

    // No candidate: the engine's message, else the plain one, and no preview.
    for (const juce::String message : {"Nothing fit the prompt.", ""})
    {
        SCOPED_TRACE (message);
        engine->result = scriptedCandidates (0);
        engine->result.userMessage = message;
        // On the first pass candidate 1 of the run above is still selected, so the -1 below shows
        // that a run without candidates clears the selection and the old candidates.
        OrluneDevIntentPanelTestAccess::generate (*panel);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), message.isNotEmpty() ? message : "Velmira finished without changing your patch.");
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), -1);
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::candidateManager (*panel).candidates.isEmpty());
    }
}

// The same failing Transform is run twice, once with the sound left alone and once with it changed
// in mid-run. Both have to end on the hash taken before the first.
TEST_F (OrluneDevIntentPanelGenerateTest, AFailedTransformKeepsOrRestoresTheSoundItStartedFrom)
{
    engine->result = scriptedCandidates (0);
    engine->result.passed = false;
    engine->result.userMessage = "That Transform found nothing to change.";
    // This outcome is what separates a Transform that merely found nothing to do from a failure:
    // the status line is not red.
    engine->result.userOutcomeKind = VelmiraUserOutcomeKind::SafeNoMutation;
    setPrompt ("dark psy bass");

    // The sound did not move: nothing to roll back.
    const auto before = liveHash();
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::lastResult (*panel).liveStateMutatedDuringFailedGenerate);
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::lastResult (*panel).restoreAppliedOnFailure);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).failureWasSafeNoMutation);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).preTransformSnapshotHash, before);
    // The engine's own message comes first; the panel adds the sentence about the preserved base.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "That Transform found nothing to change. Base preserved: Current sound.");
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::detailsText (*panel).contains ("R2-f"));

    // The sound moved during the run: back to the pre-Transform state, said in the details.
    engine->duringGenerate = []
    {
        // Called while the engine is generating, after the panel has taken its snapshot of the
        // sound.
        auto* cutoff = processor->getValueTreeState().getParameter (ParamIDs::FILTER1_CUTOFF);
        // Jumps to the far side of the range so that the hash has to change: 0.7 goes to 0.1 and
        // 0.3 goes to 0.9, a move of at least 0.4 from wherever the cutoff stands.
        cutoff->setValueNotifyingHost (cutoff->getValue() > 0.5f ? 0.1f : 0.9f);
    };
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).liveStateMutatedDuringFailedGenerate);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).restoreAppliedOnFailure);
    // Compared with the hash from before the first run, so a restore to any other state would
    // show.
    EXPECT_EQ (liveHash(), before);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).postFailureSnapshotHash, before);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).contains ("\nThe sound was put back as it was before this Transform.\n"));
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusText (*panel).endsWith (" Base preserved: Current sound."));
    // Both failed runs are logged, and neither adds a preview line.
    EXPECT_EQ (loggedEventNames(), juce::StringArray ({"generate", "generate"}));
}

// Two ways for a run to break: the engine throws, or the init sound that Create starts from cannot
// be made. Either way the panel has to leave its waiting state with a red status.
TEST_F (OrluneDevIntentPanelGenerateTest, AThrowingEngineOrAFailedInitEndsTheRunSafely)
{
    setPrompt ("dark psy bass");
    engine->throws = true;
    // The message depends on the mode: only the Transform row says outright that the patch is
    // unchanged.
    struct Row
    {
        int mode;
        const char* message;
    };
    for (const auto& row : {Row{0, "Velmira could not finish safely. Please try again."},
                            Row{1, "Velmira could not run this Transform safely. Your patch is unchanged."}})
    {
        SCOPED_TRACE (row.message);
        OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, row.mode);
        // Counted per row, since the assertion is that a throwing run adds nothing to the log.
        const int linesBefore = OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq();
        // The exception has to be caught inside the panel and must not reach the caller.
        EXPECT_NO_THROW (OrluneDevIntentPanelTestAccess::generate (*panel));
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), row.message);
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).userOutcomeKind, VelmiraUserOutcomeKind::HardSafetyFailure);
        // The reason the result carries when the engine never got as far as giving an outcome.
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).developerFailureReason, "Generation left without an explicit engine outcome.");
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::lastResult (*panel).uiExitedWaitingState);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::heardTerms (*panel), juce::StringArray ("Unchanged")) << "the chips were rebuilt";
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq(), linesBefore) << "nothing is logged for the run";
    }

    // Switched off so that the failing init is the only thing that can stop the next run.
    engine->throws = false;
    engine->failInit = true;
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 0);
    const auto calls = engine->requests.size();
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_EQ (engine->requests.size(), calls) << "the engine is not called";
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Velmira could not start Create safely. Your current patch is unchanged.");
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).developerFailureReason, "Create init failed: no defaults");
    // This is the whole log of the test: the two throwing runs left no line, while the failed init
    // leaves its generate line.
    EXPECT_EQ (loggedEventNames(), juce::StringArray ("generate"));
}

// One long sequence in which each stage starts from the preview state left by the one before.
// Where a stage needs a clean start, the preview is ended by hand first, on the processor and on
// the panel.
TEST_F (OrluneDevIntentPanelGenerateTest, PreviewsTakeTheirPathLogTheirDiagnosticsAndRecoverFromFailures)
{
    // A Create candidate with child trees is loaded whole.
    engine->result = scriptedCandidates (4);
    setPrompt ("dark psy bass");
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_TRUE (processor->soundState().intentPreview().fullPresetPreviewActive);

    // A Transform asked for while that preview is live waits for the user: no run.
    const auto runs = engine->requests.size();
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    EXPECT_EQ (engine->requests.size(), runs);
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel));
    // The prompt is kept so that the Transform can go on once the user has answered.
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::pendingTransformPrompt (*panel), "dark psy bass");
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0) << "the preview stays";
    // Lowers the question by hand without answering it, so that the next stage is not held up by
    // it.
    OrluneDevIntentPanelTestAccess::transformBaseInterlockVisible (*panel) = false;

    // A Transform's candidate goes the live way; the line lists the diagnostics in its order.
    processor->restoreIntentPreviewStateOnMessageThread();
    // The restore above was made on the processor directly, so the panel's own record of the
    // active preview is cleared to match.
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (*panel).clear();
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = -1;
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 1);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    // Checked before the preview flags, since they say something about the live way only if this
    // run really was a Transform.
    ASSERT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).seedMode, OrluneSeedMode::VariationOfCurrent);
    EXPECT_TRUE (processor->isIntentPreviewActive());
    EXPECT_FALSE (processor->soundState().intentPreview().fullPresetPreviewActive);
    // Kept in a local because the raw pointer taken from its last element is valid only as long as
    // that element holds the object.
    const auto events = loggedEvents();
    ASSERT_FALSE (events.empty());
    auto* preview = events.back().getDynamicObject();
    ASSERT_NE (preview, nullptr);
    juce::StringArray keys;
    // A JUCE object lists its properties in the order they were first set, so the names collected
    // here show the order of writing.
    for (const auto& property : preview->getProperties())
        keys.add (property.name.toString());
    const juce::StringArray expectedOrder{"previewApplyAttempted", "previewApplyPassed", "previewApplyVerified",
                                          "previewApplyTouchedParamCount", "previewApplyVerifiedParamCount",
                                          "previewApplyFirstFailure", "previewApplyFailedParamIds",
                                          "verifiedLiveParamValues", "zuzorudivProjectionApplied",
                                          "zuzorudivDelayCleared", "zuzorudivReverbCleared",
                                          "postPreviewSnapshotHash", "restoreAppliedOnFailure",
                                          "candidatePreviewStateCleared", "candidateMaterializedLiveValueChecks",
                                          "postPreviewLiveParamValues", "failureWasSafeNoMutation",
                                          "uiExitedWaitingState"};
    // Fields ahead of the first diagnostic are not compared. From there to the end of the line the
    // match is exact, so a diagnostic that is added, dropped or moved has to be changed in the
    // table above as well.
    const int first = keys.indexOf (expectedOrder[0]);
    // indexOf gives -1 for a missing key, which would put the start of the range below before the
    // array.
    ASSERT_GE (first, 0);
    EXPECT_EQ (juce::StringArray (keys.begin() + first, keys.size() - first), expectedOrder);
    EXPECT_EQ (preview->getProperty ("event").toString(), "preview");
    EXPECT_TRUE ((bool) preview->getProperty ("success"));
    EXPECT_TRUE ((bool) preview->getProperty ("uiExitedWaitingState"));

    // Candidate 2 cannot be applied: the sound stays, the slot is marked, the line says so.
    processor->restoreIntentPreviewStateOnMessageThread();
    OrluneDevIntentPanelTestAccess::activePreviewCandidateId (*panel).clear();
    OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel) = -1;
    auto broken = scriptedCandidates (4);
    // A state with the wrong root type, which cannot be applied as a sound. The child is there
    // because candidates with child trees are the ones loaded whole.
    juce::ValueTree wrongRoot ("NOT_A_SOUND");
    wrongRoot.appendChild (juce::ValueTree ("PARAM"), nullptr);
    broken.candidates.getReference (1).state = wrongRoot;
    broken.candidates.getReference (2).state = wrongRoot;
    engine->result = broken;
    OrluneDevIntentPanelTestAccess::setModeIndexFromUser (*panel, 0);
    OrluneDevIntentPanelTestAccess::generate (*panel);
    // Taken after the run, which has already previewed candidate 1, and not before it.
    const auto soundBefore = liveHash();
    // Two failures in a row, so the second begins with the result already marked PreviewRestored.
    // The result's own outcome has to outlast both, which the good preview further down checks.
    for (int slot : {1, 2})
    {
        OrluneDevIntentPanelTestAccess::previewCandidate (*panel, slot);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview could not be applied safely. Your patch was restored.");
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::statusIsError (*panel));
        EXPECT_TRUE (OrluneDevIntentPanelTestAccess::candidatePreviewFailed (*panel)[(size_t) slot]);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), -1);
        EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).userOutcomeKind, VelmiraUserOutcomeKind::PreviewRestored);
    }
    // Slots count from 0 and the text from 1, so this is slot 1. Slot 2 has failed since, and the
    // earlier note is still in the details.
    EXPECT_TRUE (OrluneDevIntentPanelTestAccess::detailsText (*panel).contains ("Preview apply failed for candidate 2."));
    EXPECT_EQ (liveHash(), soundBefore);
    // A failed preview is logged like a good one, with success set to false.
    const auto failed = loggedEvents().back();
    EXPECT_EQ (failed["event"].toString(), "preview");
    EXPECT_FALSE ((bool) failed["success"]);

    // A good preview after two failures gives the result its own outcome back.
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 3);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::lastResult (*panel).userOutcomeKind, VelmiraUserOutcomeKind::Success);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), "Preview 4: Polished Space - not Current");

    // With sharing off a click changes nothing.
    settings().setValue ("velmiraParticipationEnabled", false);
    panel->refreshVelmiraParticipationState();
    // Count and status are read after the refresh, so a change made by the refresh itself is not
    // put down to the click.
    const int lines = OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq();
    const auto status = OrluneDevIntentPanelTestAccess::statusText (*panel);
    OrluneDevIntentPanelTestAccess::previewCandidate (*panel, 0);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::statusText (*panel), status);
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::dataLog (*panel).getSeq(), lines);
}

// Sends mouse and key events straight to the panel's handlers: hover, click and menu on the slots,
// then Return, then dragging by the header.
TEST_F (OrluneDevIntentPanelGenerateTest, SlotsAndKeysAnswerTheMouseAndTheKeyboard)
{
    using orlune::test::ui::syntheticMouseEvent;
    // Collects the menus the panel opens, so that their entries can be read and an answer given by
    // hand.
    orlune::test::ui::RecordedMenus menus;
    // Two candidates leave slots 2 and 3 empty, which the hover and right-click checks rely on.
    engine->result = scriptedCandidates (2);
    setPrompt ("dark psy bass");
    OrluneDevIntentPanelTestAccess::generate (*panel);
    ASSERT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0);
    // The bounds are looked up at each call, so the point follows the current layout.
    const auto centre = [this] (int slot) { return OrluneDevIntentPanelTestAccess::slotBounds (*panel)[(size_t) slot].getCentre(); };
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);

    // Hover: the tooltip of the slot, and a repaint only when the slot changes.
    int repaints = 0;
    // JUCE passes repaints on to a cached image only while the component is visible, so the tally
    // would stay at zero on a hidden panel.
    panel->setVisible (true);
    panel->setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints)); // owned by the panel
    panel->mouseMove (syntheticMouseEvent (*panel, centre (0), centre (0), {}));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel), 0);
    EXPECT_EQ (panel->getTooltip(), "Candidate 1 - Safe Core (Core)");
    const int afterEntering = repaints;
    EXPECT_GT (afterEntering, 0);
    panel->mouseMove (syntheticMouseEvent (*panel, centre (0) + juce::Point<float> (3.0f, 2.0f), centre (0), {}));
    EXPECT_EQ (repaints, afterEntering) << "moving within the slot repaints nothing";
    panel->setCachedComponentImage (nullptr); // before the counter goes
    panel->mouseMove (syntheticMouseEvent (*panel, centre (3), centre (3), {}));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel), 3) << "an empty slot is hovered too";
    EXPECT_EQ (panel->getTooltip(), "");
    panel->mouseExit (syntheticMouseEvent (*panel, {1.0f, 1.0f}, {1.0f, 1.0f}, {}));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::hoveredCandidateIndex (*panel), -1);

    // A left click previews; a right click on an empty slot does nothing; Ctrl+left on a filled
    // slot opens the menu and previews nothing.
    panel->mouseDown (syntheticMouseEvent (*panel, centre (1), centre (1), left));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 1);
    panel->mouseDown (syntheticMouseEvent (*panel, centre (2), centre (2), juce::ModifierKeys::rightButtonModifier));
    EXPECT_TRUE (menus.menus.empty());
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 1);
    panel->mouseDown (syntheticMouseEvent (*panel, centre (0), centre (0), left.withFlags (juce::ModifierKeys::ctrlModifier)));
    ASSERT_EQ (menus.menus.size(), 1u);
    // Each entry is written as its result id and its text, with dashes for a separator. The ids
    // are what the callback is given.
    EXPECT_EQ (orlune::test::ui::describe (menus.menus[0].menu),
               (std::vector<std::string>{"1 Preview Candidate", "2 Accept as Current", "3 Save This Candidate...", "---",
                                         "4 Show Technical Details"}));
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 1);
    // Plays the user's choice by calling the callback with id 1. The preview moves from slot 1 to
    // slot 0, the slot the menu was opened on.
    menus.menus[0].onResult (1); // "Preview Candidate"
    EXPECT_EQ (OrluneDevIntentPanelTestAccess::activePreviewCandidateIndex (*panel), 0);

    // Return generates when ready and is used up, on the working surface and on a card.
    const auto runs = engine->requests.size();
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (engine->requests.size(), runs + 1);
    OrluneDevIntentPanelTestAccess::welcomeSeen (*panel) = false;
    // On the welcome card Return starts no run but is still reported as used, which keeps JUCE
    // from offering the key to the parent components.
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (engine->requests.size(), runs + 1);
    // Other keys are reported as unused, so they travel on.
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('a')));
    OrluneDevIntentPanelTestAccess::welcomeSeen (*panel) = true;

    // The header band drags the panel through the owner's clamp; its edges start no drag.
    juce::Component parent;
    parent.setSize (1200, 900);
    parent.addAndMakeVisible (*panel);
    panel->setBounds (100, 100, 480, 270);
    // Each point differs from the working grab at (50, 10) in one coordinate: y = 36 tests the
    // lower edge of the band, x = 480 - 72 = 408 its right end.
    for (const auto press : {juce::Point<float> (50.0f, 36.0f), juce::Point<float> (480.0f - 72.0f, 10.0f)})
    {
        panel->mouseDown (syntheticMouseEvent (*panel, press, press, left));
        EXPECT_FALSE (OrluneDevIntentPanelTestAccess::headerDragActive (*panel)) << press.toString();
    }
    int moves = 0;
    panel->onUserMoved = [&moves] { ++moves; };
    // Stands in for the owner's limit: the panel may not go higher than y = 90.
    panel->constrainBounds = [] (juce::Rectangle<int> r) { return r.withY (juce::jmax (r.getY(), 90)); };
    const juce::Point<float> grab (50.0f, 10.0f);
    panel->mouseDown (syntheticMouseEvent (*panel, grab, grab, left));
    ASSERT_TRUE (OrluneDevIntentPanelTestAccess::headerDragActive (*panel));
    // The drag reads the pointer's screen position; the panel's own position moves with it.
    const auto screenGrab = OrluneDevIntentPanelTestAccess::dragStartScreenPos (*panel);
    const auto dragTo = [&] (juce::Point<float> screenOffset)
    {
        // Worked out afresh for each drag: the panel has moved since the last one, so the same
        // screen point has other local coordinates.
        const auto local = panel->getLocalPoint (nullptr, screenGrab + screenOffset);
        panel->mouseDrag (syntheticMouseEvent (*panel, local, grab, left));
    };
    // From (100, 100) the offset gives (130, 120), well within the clamp.
    dragTo ({30.0f, 20.0f});
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (130, 120, 480, 270));
    // Offsets count from where the drag began, not from the last position: x is 100 - 10 = 90,
    // where adding to the previous move would give 120. y would be 60 and is held at 90.
    dragTo ({-10.0f, -40.0f});
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (90, 90, 480, 270)) << "clamped by the owner";
    // One call per drag event, and the clamped move counts too.
    EXPECT_EQ (moves, 2);
    panel->mouseUp (syntheticMouseEvent (*panel, grab, grab, {}));
    EXPECT_FALSE (OrluneDevIntentPanelTestAccess::headerDragActive (*panel));
    // The panel belongs to the fixture and the parent is a local, so the two are parted before the
    // parent goes.
    parent.removeChildComponent (panel.get());
}

TEST_F (OrluneDevIntentPanelGenerateTest, ItsTimerSleepsWhileNoSurfaceShowsAndWakesWithOne)
{
    // Its tick does nothing while no prompt-to-patch surface shows, so it does not tick then.
    EXPECT_TRUE (panel->isTimerRunning()) << "running once made";
    // Ticks are made by hand, so the test does not wait for the 500 ms interval and does not
    // depend on a running message loop.
    panel->timerCallback();
    EXPECT_FALSE (panel->isTimerRunning()) << "no surface shows";
    panel->notifyVelmiraSurfaceVisibility (true);
    EXPECT_TRUE (panel->isTimerRunning()) << "a surface shows";
    EXPECT_EQ (panel->getTimerInterval(), 500);
    panel->timerCallback();
    EXPECT_TRUE (panel->isTimerRunning()) << "still showing";
    panel->notifyVelmiraSurfaceHidden();
    // Hiding is followed by one more tick before the check, since the tick is where the timer was
    // seen to stop itself above.
    panel->timerCallback();
    EXPECT_FALSE (panel->isTimerRunning()) << "hidden again";
}
} // namespace

