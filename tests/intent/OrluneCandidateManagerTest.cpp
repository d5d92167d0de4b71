#include "intent/OrluneCandidateManager.h"

#include <gtest/gtest.h>

namespace orlune::intent
{
namespace
{
OrluneCandidate candidateWith (const juce::String& id)
{
    OrluneCandidate candidate;
    candidate.id = id;
    candidate.state = juce::ValueTree ("PARAMS_V2");
    return candidate;
}

// The panel's preview of one candidate: the live sound saved, the candidate copied.
void preview (OrluneCandidateManager& manager, int index, const juce::ValueTree& live)
{
    manager.previousState = live.createCopy();
    manager.previewedCandidate = manager.candidates[index];
}

TEST (CandidateManager, RestoreHandsBackTheSavedSoundOnceAndKeepsTheSetAndTheAcceptedCandidate)
{
    OrluneCandidateManager manager;
    EXPECT_FALSE (manager.restorePreviousState().isValid()) << "nothing saved yet";

    manager.setCandidates ({candidateWith ("candidate_a"), candidateWith ("candidate_b")});
    juce::ValueTree live ("PARAMS_V2");
    live.setProperty ("marker", 1, nullptr);
    preview (manager, 0, live);
    manager.acceptedCandidate = manager.candidates[0];

    const auto first = manager.restorePreviousState();
    ASSERT_TRUE (first.isValid());
    EXPECT_TRUE (first.isEquivalentTo (live));
    EXPECT_FALSE (first == live) << "the saved sound is a copy, not the live tree";
    EXPECT_FALSE (manager.previewedCandidate.has_value());
    EXPECT_FALSE (manager.restorePreviousState().isValid()) << "a second restore has nothing left";

    ASSERT_TRUE (manager.acceptedCandidate.has_value());
    EXPECT_EQ (manager.acceptedCandidate->id, "candidate_a");
    EXPECT_EQ (manager.candidates.size(), 2);
}

TEST (CandidateManager, ANewSetDropsThePreviewTheAcceptanceAndTheSavedSound)
{
    OrluneCandidateManager manager;
    juce::Array<OrluneCandidate> first{candidateWith ("candidate_a")};
    manager.setCandidates (first);
    preview (manager, 0, juce::ValueTree ("PARAMS_V2"));
    manager.acceptedCandidate = manager.candidates[0];

    juce::Array<OrluneCandidate> second{candidateWith ("candidate_c"), candidateWith ("candidate_d")};
    manager.setCandidates (second);

    EXPECT_FALSE (manager.previewedCandidate.has_value());
    EXPECT_FALSE (manager.acceptedCandidate.has_value());
    EXPECT_FALSE (manager.restorePreviousState().isValid());
    ASSERT_EQ (manager.candidates.size(), 2);

    // The set is the manager's own copy; the candidates' trees are shared with the caller's.
    const auto callersTree = second[1].state;
    second.clear();
    ASSERT_EQ (manager.candidates.size(), 2);
    EXPECT_EQ (manager.candidates[1].id, "candidate_d");
    EXPECT_TRUE (manager.candidates[1].state == callersTree);

    manager.setCandidates ({});
    EXPECT_TRUE (manager.candidates.isEmpty());
}
} // namespace
} // namespace orlune::intent
