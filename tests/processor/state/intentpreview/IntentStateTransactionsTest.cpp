/*
 * Checks how a parameter tree is hashed, read, previewed and restored, first on hand-built trees
 * and then on a live processor. The hash links the parts: a restore reports the hash of the tree
 * it was given beside the hash of what it finds afterwards, so later tests build the expected
 * reports with the function the first test pins down. Refusals are judged by the transaction
 * generation, which must read the same before and after the call. The processor calls run on the
 * test's own thread, which counts as the message thread; a second thread is started just to
 * provoke a refusal.
 */
#include <gtest/gtest.h>

#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/StateTestSupport.h"
#include "processor/state/undo/UndoHistory.h"

#include <juce_cryptography/juce_cryptography.h>

#include <functional>
#include <thread>

using namespace orlune::test;
using Kind = MirewhelpAudioProcessor::StateAuthorityTransactionKind;
using orlune::state::hashIntentValueTree;

namespace
{
// Tail of a restore report whose two hashes match; the semicolon and the full stop belong to the
// compared text.
const juce::String passedLineEnd = "; passed=true.";
// One text covers both an invalid tree and a valid tree of another root type, so the report does
// not tell the two apart.
const juce::String badSnapshot = "Intent transaction snapshot is invalid or has an unexpected root type.";

// Takes the value in the parameter's own units and normalises it, because setValueNotifyingHost
// expects 0 to 1. The id must name an existing parameter, as the pointer is used without a check.
void setNative (MirewhelpAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Reads the atomic that the parameter tree keeps in native units, so nothing has to be converted
// back. The id must exist here too.
float nativeOf (MirewhelpAudioProcessor& processor, const juce::String& id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}
} // namespace

TEST (IntentStateTree, HashIsInvalidForNoTreeAndFollowsTheXmlTextExactly)
{
    // A default-constructed tree is invalid and gives a fixed word in place of a digest, without
    // the sha256 prefix.
    EXPECT_EQ (hashIntentValueTree ({}), "invalid");

    juce::ValueTree tree ("PARAMS_V2");
    tree.setProperty ("a", 1, nullptr);
    tree.setProperty ("b", 2, nullptr);
    juce::ValueTree child ("PARAM");
    child.setProperty ("id", "ATTACK", nullptr);
    child.setProperty ("value", 0.25, nullptr);
    tree.appendChild (child, nullptr);

    const auto hash = hashIntentValueTree (tree);
    ASSERT_TRUE (hash.startsWith ("sha256:"));
    // Seven characters of prefix, then 64 for a SHA-256 digest: 32 bytes at two hex digits each.
    EXPECT_EQ (hash.length(), 7 + 64);
    EXPECT_TRUE (hash.substring (7).containsOnly ("0123456789abcdef"));
    // The copy is a separate object with equal content, so the hash depends on content and not on
    // identity.
    EXPECT_EQ (hashIntentValueTree (tree.createCopy()), hash);

    // The digest of the one-line text: declaration, one space, the element.
    const juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMS_V2 a=\"1\" b=\"2\"><PARAM id=\"ATTACK\" value=\"0.25\"/></PARAMS_V2>";
    // The digest is computed here from a literal, independently of the function under test. A
    // change in the declaration, the spacing or the way 0.25 is printed would therefore fail here,
    // even if the function still agreed with itself.
    EXPECT_EQ (hash, "sha256:" + juce::SHA256 (text.toRawUTF8(), text.getNumBytesAsUTF8()).toHexString());

    // Same root type, values and child as above; b is merely inserted before a, so it also comes
    // first in the XML text.
    juce::ValueTree swapped ("PARAMS_V2");
    swapped.setProperty ("b", 2, nullptr);
    swapped.setProperty ("a", 1, nullptr);
    swapped.appendChild (child.createCopy(), nullptr);
    EXPECT_NE (hashIntentValueTree (swapped), hash) << "property order counts";
}

TEST (IntentStateTree, ValuesAreReadFromTheRootFirstThenTheFirstDescendantNamingTheId)
{
    // X is named twice: by a node nested inside Group with 3.0, and by a later direct child of the
    // root with 4.0. The expected 3.0 shows a depth-first search in document order, since a search
    // level by level would meet 4.0 first. The nested node also shows that the spellings ID and
    // Value are accepted.
    juce::ValueTree tree ("PARAMS_V2");
    juce::ValueTree group ("Group");
    juce::ValueTree upper ("Node");
    upper.setProperty ("ID", "X", nullptr);
    upper.setProperty ("Value", 3.0, nullptr);
    group.appendChild (upper, nullptr);
    tree.appendChild (group, nullptr);
    juce::ValueTree later ("PARAM");
    later.setProperty ("id", "X", nullptr);
    later.setProperty ("value", 4.0, nullptr);
    tree.appendChild (later, nullptr);
    // This node has no id property, so its type name Y serves as the id. It carries both spellings
    // of the value, and the expected 5.0 is the lower-case one, which was also set first.
    juce::ValueTree typed ("Y");
    typed.setProperty ("value", 5.0, nullptr);
    typed.setProperty ("Value", 6.0, nullptr);
    tree.appendChild (typed, nullptr);
    // Z is found but has no value, which must read as no result and not as zero, just like an id
    // that is absent.
    juce::ValueTree bare ("PARAM");
    bare.setProperty ("id", "Z", nullptr);
    tree.appendChild (bare, nullptr);

    // Every id is asked of the reader and of the free function, so the two ways of looking up a
    // value cannot drift apart unnoticed.
    const orlune::state::IntentStateReader reader (tree);
    for (const auto& [id, expected] : std::vector<std::pair<juce::String, std::optional<float>>> {
             {"X", 3.0f}, {"Y", 5.0f}, {"Z", std::nullopt}, {"missing", std::nullopt}})
    {
        EXPECT_EQ (orlune::state::readIntentNativeValueFromState (tree, id), expected) << id;
        EXPECT_EQ (reader.read (id), expected) << id;
    }

    // The nested X with 3.0 is still in the tree, so reading 7.0 means the root's own property is
    // consulted before the descendants.
    tree.setProperty ("X", 7.0, nullptr);
    EXPECT_EQ (orlune::state::readIntentNativeValueFromState (tree, "X"), 7.0f) << "the root property wins";
    EXPECT_FALSE (orlune::state::readIntentNativeValueFromState ({}, "X").has_value());
}

TEST (IntentSnapshotRestore, RefusesOtherThreadsAndOtherRootsBeforeAnyBegin)
{
    MirewhelpAudioProcessor processor;
    const auto generation = processor.soundState().getGeneration();
    juce::String report;

    EXPECT_FALSE (processor.restoreIntentStateSnapshotOnMessageThread ({}, &report));
    EXPECT_EQ (report, badSnapshot);
    EXPECT_FALSE (processor.restoreIntentStateSnapshotOnMessageThread (juce::ValueTree ("PRESET"), &report));
    EXPECT_EQ (report, badSnapshot);

    // The snapshot is usable this time, which leaves the calling thread as the sole reason for the
    // refusal.
    const auto snapshot = processor.getValueTreeState().copyState();
    std::thread other ([&] { processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report); });
    // The other thread writes the report, so it may be read here only after the join.
    other.join();
    EXPECT_EQ (report, "Intent transaction restore must run on the message thread.");
    EXPECT_EQ (processor.soundState().getGeneration(), generation) << "no transaction was begun";
}

// Every prompt-to-patch call that changes or ends a preview opens the same way: another
// thread, then an input it cannot use, is refused with the call's own text before any
// transaction begins, and the undo history and the preview record stay as they were.
TEST (IntentCalls, EachRefusesOtherThreadsAndUnusableInputBeforeAnyBegin)
{
    using Call = std::function<bool (MirewhelpAudioProcessor&, juce::String&)>;
    // One row per call. onUsableInput runs on another thread, so the thread is what gets refused;
    // onUnusableInput runs on the message thread, so the input is. The restore and accept rows use
    // the same call for both, and their off-thread text shows that the thread is checked before
    // the preview record.
    struct Case
    {
        const char* name;
        Call onUsableInput;
        Call onUnusableInput;
        const char* offThreadText;
        const char* unusableText;
    };
    // All rows share this processor, so a call that left a preview open would fail its own row and
    // could disturb the rows after it.
    MirewhelpAudioProcessor processor;
    const auto candidate = processor.getValueTreeState().copyState();
    const Case cases[] = {
        {"live candidate",
         [&] (MirewhelpAudioProcessor& p, juce::String& t)
         { return p.applyIntentCandidateStateOnMessageThread (candidate, &t); },
         [] (MirewhelpAudioProcessor& p, juce::String& t)
         { return p.applyIntentCandidateStateOnMessageThread ({}, &t); },
         "Intent candidate preview must run on the message thread.", "Intent candidate state is invalid."},
        {"full candidate",
         [&] (MirewhelpAudioProcessor& p, juce::String& t)
         { return p.applyIntentFullCandidateStateOnMessageThread (candidate, &t); },
         [] (MirewhelpAudioProcessor& p, juce::String& t)
         { return p.applyIntentFullCandidateStateOnMessageThread (juce::ValueTree ("PRESET"), &t); },
         "Intent full-preset preview must run on the message thread.",
         "Intent full candidate state is invalid or has an unexpected root type."},
        // Without an open preview there is nothing to restore or accept.
        {"preview restore",
         [] (MirewhelpAudioProcessor& p, juce::String& t) { return p.restoreIntentPreviewStateOnMessageThread (&t); },
         [] (MirewhelpAudioProcessor& p, juce::String& t) { return p.restoreIntentPreviewStateOnMessageThread (&t); },
         "Intent preview restore must run on the message thread.",
         "No intent preview snapshot is available to restore."},
        {"preview accept",
         [] (MirewhelpAudioProcessor& p, juce::String& t) { return p.acceptIntentPreviewOnMessageThread (&t); },
         [] (MirewhelpAudioProcessor& p, juce::String& t) { return p.acceptIntentPreviewOnMessageThread (&t); },
         "Intent preview accept must run on the message thread.", "No active intent preview can be accepted."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto generation = processor.soundState().getGeneration();
        const auto steps = processor.soundState().undoHistory().getUndoStack().size();
        juce::String text;
        // Starts as true so that the refusal itself has to turn it false.
        bool result = true;

        // The lambda writes result and text by reference; the join puts those writes before the
        // checks that read them.
        std::thread other ([&] { result = c.onUsableInput (processor, text); });
        other.join();
        EXPECT_FALSE (result);
        EXPECT_EQ (text, c.offThreadText);

        text.clear();
        EXPECT_FALSE (c.onUnusableInput (processor, text));
        EXPECT_EQ (text, c.unusableText);

        EXPECT_EQ (processor.soundState().getGeneration(), generation) << "no transaction was begun";
        EXPECT_EQ (processor.soundState().undoHistory().getUndoStack().size(), steps);
        EXPECT_TRUE (processor.soundState().intentPreview().isEmpty());
    }
}

TEST (IntentSnapshotRestore, PutsTheSnapshotBackExactlyAndJoinsAnOpenCandidatePreview)
{
    MirewhelpAudioProcessor processor;
    setNative (processor, "ATTACK", 0.0371f);
    const auto snapshot = processor.getValueTreeState().copyState();
    const auto before = processor.createCanonicalFullSoundBlob();

    juce::String report;
    ASSERT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
    // After an exact restore both hashes equal the snapshot's own, so the full report can be built
    // from this one value.
    const auto expected = hashIntentValueTree (snapshot);
    EXPECT_EQ (report, "Exact APVTS transaction restore expectedHash=" + expected + "; actualHash=" + expected + passedLineEnd);

    // Inside this thread's candidate transaction the restore joins it and leaves it open.
    setNative (processor, "ATTACK", 1.5f);
    // Two parameters now differ from the snapshot, so a restore that did nothing would fail the
    // comparison at the end of the test.
    setNative (processor, "FILTER1_CUTOFF", 333.0f);
    const auto token = processor.beginStateAuthorityTransaction (Kind::IntentCandidate);
    ASSERT_TRUE (token.isGranted());
    EXPECT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
    EXPECT_TRUE (report.endsWith (passedLineEnd));
    EXPECT_TRUE (processor.isStateAuthorityStillFinal (token)) << "the joined restore did not finish it";
    // Whoever began the transaction must finish it; the joined restore leaves that duty with the
    // token's holder.
    processor.finishStateAuthorityTransaction (token);

    EXPECT_EQ (processor.createCanonicalFullSoundBlob(), before);
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (IntentSnapshotRestore, StoredTextsSurviveAndAValueTheRangeCannotHoldFailsTheProof)
{
    MirewhelpAudioProcessor processor;
    // A snapshot as a file holds it: every value a text. Values that skewed ranges cannot
    // reproduce through their normalised form keep their text.
    auto snapshot = fromBlob (toBlob (processor.getValueTreeState().copyState()));
    paramChild (snapshot, "ATTACK").setProperty ("value", "0.123456789", nullptr);
    paramChild (snapshot, "REVERB_MIX").setProperty ("value", "0.3", nullptr);
    paramChild (snapshot, "FILTER1_CUTOFF").setProperty ("value", "1234.5678", nullptr);

    juce::String report;
    EXPECT_TRUE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report)) << report;
    EXPECT_EQ (paramChild (processor.getValueTreeState().copyState(), "REVERB_MIX").getProperty ("value").toString(), "0.3");
    // The stored text has more digits than a float holds, so the live value is compared with the
    // same literal rounded to float.
    EXPECT_FLOAT_EQ (nativeOf (processor, "ATTACK"), 0.123456789f);

    // Half a voice is no value of a whole-number parameter: the parameter tree rounds it and
    // the proof says so, with both hashes; the restored state stays.
    paramChild (snapshot, "OSC1_UNISON_VOICES").setProperty ("value", 2.5, nullptr);
    // False means something different here than in the refusals above: the tree has already been
    // put in place, and it is the comparison afterwards that fails. A caller cannot take it to
    // mean that nothing changed.
    EXPECT_FALSE (processor.restoreIntentStateSnapshotOnMessageThread (snapshot, &report));
    EXPECT_TRUE (report.startsWith ("Exact APVTS transaction restore expectedHash=" + hashIntentValueTree (snapshot)));
    EXPECT_TRUE (report.endsWith ("; passed=false.")) << report;
    EXPECT_FLOAT_EQ (nativeOf (processor, "FILTER1_CUTOFF"), 1234.5678f);
    EXPECT_TRUE (waitForStateLoadClear (processor));
}

TEST (IntentTransformSeed, GlobalFxValuesComeFromTheModuleTheEditorShows)
{
    MirewhelpAudioProcessor processor;
    auto& rack = *processor.getZuzorudivEngine();
    const auto first = rack.insertModuleAtWithLane (0, "Chorus", 2);
    const auto second = rack.insertModuleAtWithLane (1, "Chorus", 5);
    ASSERT_TRUE (first.isNotEmpty() && second.isNotEmpty());
    // Editor index 1 picks the second Chorus, the one on lane 5. The seed should therefore carry
    // that lane's values, although the module on lane 2 comes first in the rack.
    rack.setEditorTargetIndex (ZuzorudivEngine::typeToEditorTargetIndex ("Chorus"), 1);

    const auto& bindings = Orlune::ZuzorudivParams::getBindingsForType ("Chorus");
    // With no bindings both loops below would run zero times and the test would prove nothing.
    ASSERT_FALSE (bindings.empty());
    auto& parameters = processor.getValueTreeState();
    for (const auto& binding : bindings)
    {
        for (const int lane : {2, 5})
        {
            auto* parameter = parameters.getParameter (Orlune::ZuzorudivParams::makeLaneParamId (lane, "Chorus", binding.suffix));
            ASSERT_NE (parameter, nullptr) << binding.suffix;
            // These are normalised values: 0.75 on the lane the editor shows and 0.25 on the
            // other, so the source of a seeded value can be told.
            parameter->setValueNotifyingHost (lane == 5 ? 0.75f : 0.25f);
        }
    }

    const auto seed = processor.copyCurrentStateForIntentTransformSeed();
    for (const auto& binding : bindings)
    {
        // The seed stores native units under the global legacy id, so the expected number is 0.75
        // passed through the lane parameter's own range.
        const auto* lane = parameters.getParameter (Orlune::ZuzorudivParams::makeLaneParamId (5, "Chorus", binding.suffix));
        const auto seeded = orlune::state::readIntentNativeValueFromState (seed, binding.legacyId);
        ASSERT_TRUE (seeded.has_value()) << binding.legacyId;
        EXPECT_FLOAT_EQ (*seeded, lane->convertFrom0to1 (0.75f)) << binding.legacyId;
    }
    EXPECT_FLOAT_EQ (*orlune::state::readIntentNativeValueFromState (seed, "DELAY_MIX"), nativeOf (processor, "DELAY_MIX"))
        << "no Delay in the rack: the global value stays";
    EXPECT_FLOAT_EQ (nativeOf (processor, "CHORUS_MIX"), 0.0f) << "the live state is not edited";
}
