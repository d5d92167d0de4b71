/*
 * Checks the submitter's static helpers directly, with no server and no thread. One test saves a
 * state, inspects the raw JSON on disk and then loads it back, so that a mistake made alike in
 * writing and reading can't cancel itself out. Another loads hand-written records, and the last
 * runs a small session log through the line reader and the metadata update. The tests share no
 * state, since each makes its own temporary folder first and keeps its files there.
 */
#include "core/OrluneDataPaths.h"
#include "intent/DataLogTestSupport.h"
#include "intent/VelmiraDataSubmitter.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using Submitter = orlune::intent::VelmiraDataSubmitter;

// Lists the names in the order the object holds them, which for parsed JSON is the order in the
// text, so a joined list checks presence and order in one comparison. Anything but an object gives
// an empty list.
juce::StringArray memberNames (const juce::var& object)
{
    juce::StringArray names;
    if (auto* dynamicObject = object.getDynamicObject())
        for (const auto& member : dynamicObject->getProperties())
            names.add (member.name.toString());
    return names;
}

TEST (VelmiraDataSubmitterStateTest, TheStateFileKeepsItsOrderAndLeavesOutEmptyCodes)
{
    orlune::test::TempFolder folder;
    Submitter::SubmitState state;
    // Both texts are emptied so that the save has to fill in "idle_no_files" and "none". The two
    // codes left at their defaults are meant to be missing from the record instead.
    state.lastStatus.clear();
    state.pendingQueueAction.clear();
    state.filesSeen = 2;
    auto& checkpoint = state.files["intent_session_b.jsonl"];
    checkpoint.lastSeqUploaded = 7;
    // The cast comes before the shift because 5 << 32 doesn't fit an int. The value, 21474836480,
    // shows whether the size survives the trip through JSON in 64 bits.
    checkpoint.lastSeenSize = (juce::int64) 5 << 32;
    checkpoint.skippedLines = 2;
    // Differs from the first key by case alone and must stay a separate entry. Upper case sorts
    // before lower case, so this one leads the list of files expected below.
    state.files["Intent_session_B.jsonl"].lastSeenSeq = 1;
    state.files["intent_session_a.jsonl"].completed = true;

    Submitter::saveSubmitState (folder.get(), state);

    const auto text = Submitter::getStateFile (folder.get()).loadFileAsString();
    EXPECT_TRUE (text.endsWith ("}\r\n"));
    EXPECT_EQ (text.indexOfChar ('\n'), text.length() - 1) << "one line";
    // Nothing is left beside it, and only its owner may read it.
    EXPECT_EQ (folder.get().findChildFiles (juce::File::findFilesAndDirectories, false).size(), 1);
    EXPECT_EQ (orlune::test::permissionsOf (Submitter::getStateFile (folder.get())), 0600);

    const auto parsed = juce::JSON::parse (text);
    EXPECT_EQ (memberNames (parsed).joinIntoString (","),
               "schema,schemaVersion,updatedAt,lastAttemptAt,lastStatus,endpoint,filesSeen,nextRetryMs,"
               "participationEnabled,pendingQueuePurged,pendingQueueAction,files");
    EXPECT_EQ (parsed["schema"].toString(), "orlune.velmira.submitter.state");
    EXPECT_EQ (parsed["schemaVersion"].toString(), "1.0.0");
    EXPECT_EQ (parsed["lastStatus"].toString(), "idle_no_files");
    EXPECT_EQ (parsed["pendingQueueAction"].toString(), "none");
    EXPECT_TRUE (juce::Time::fromISO8601 (parsed["updatedAt"].toString()).toMilliseconds() > 0);
    EXPECT_EQ (memberNames (parsed["files"]).joinIntoString (","),
               "Intent_session_B.jsonl,intent_session_a.jsonl,intent_session_b.jsonl");
    const auto fileObject = parsed["files"]["intent_session_b.jsonl"];
    EXPECT_EQ (memberNames (fileObject).joinIntoString (","),
               "lastSeqUploaded,completed,lastUploadedOffset,lastSeenSize,lastSeenMtimeMs,lastSeenSeq,"
               "lastSuccessfulBatchId,skippedLines");

    // With values set, the two codes must now appear, right after pendingQueueAction, while the
    // members around them keep their places.
    state.lastResponseCode = "http_503";
    state.lastFailureStatus = "transport_error";
    Submitter::saveSubmitState (folder.get(), state);
    const auto names = memberNames (juce::JSON::parse (Submitter::getStateFile (folder.get()).loadFileAsString()));
    EXPECT_EQ (names.indexOf ("lastResponseCode"), names.indexOf ("pendingQueueAction") + 1);
    EXPECT_EQ (names.indexOf ("lastFailureStatus"), names.indexOf ("lastResponseCode") + 1);

    const auto back = Submitter::loadSubmitState (folder.get());
    ASSERT_EQ (back.files.size(), 3u);
    const auto& readBack = back.files.at ("intent_session_b.jsonl");
    EXPECT_EQ (readBack.lastSeqUploaded, 7);
    EXPECT_EQ (readBack.lastSeenSize, (juce::int64) 5 << 32);
    EXPECT_EQ (readBack.skippedLines, 2);
    EXPECT_TRUE (back.files.at ("intent_session_a.jsonl").completed);
    EXPECT_EQ (back.lastResponseCode, "http_503");
    EXPECT_EQ (back.filesSeen, 2);
}

TEST (VelmiraDataSubmitterStateTest, ReadingBackConvertsWhatItFindsAndKeepsDefaultsForTheRest)
{
    orlune::test::TempFolder folder;
    const auto stateFile = Submitter::getStateFile (folder.get());

    // Numbers may arrive as text or as a double: "123" reads as 123, "9" as 9 and 4.0 as 4, while
    // "abc" gives 0. The entry g.jsonl is a number instead of an object, so no checkpoint is made
    // for it.
    stateFile.replaceWithText (R"({"lastStatus": "", "files": {"f.jsonl": {"lastSeenSize": "123", "lastSeenMtimeMs": "abc",)"
                               R"( "lastUploadedOffset": 4.0, "lastSeqUploaded": "9"}, "g.jsonl": 5}})");
    auto state = Submitter::loadSubmitState (folder.get());
    EXPECT_TRUE (state.participationEnabled) << "missing reads as on";
    EXPECT_EQ (state.lastStatus, "idle_no_files");
    ASSERT_EQ (state.files.size(), 1u);
    const auto& checkpoint = state.files.at ("f.jsonl");
    EXPECT_EQ (checkpoint.lastSeenSize, 123);
    EXPECT_EQ (checkpoint.lastSeenMtimeMs, 0);
    EXPECT_EQ (checkpoint.lastUploadedOffset, 4);
    EXPECT_EQ (checkpoint.lastSeqUploaded, 9);
    EXPECT_EQ (checkpoint.skippedLines, 0);

    stateFile.replaceWithText (R"({"participationEnabled": false, "files": []})");
    state = Submitter::loadSubmitState (folder.get());
    EXPECT_FALSE (state.participationEnabled);
    EXPECT_TRUE (state.files.empty());

    // An empty file, an array at the top, JSON cut off in the middle and plain text must all load
    // as a default state, without keeping the part that could be read.
    for (const char* broken : { "", "[1, 2]", "{\"files\": {\"f.jsonl\": {", "nonsense" })
    {
        stateFile.replaceWithText (broken);
        state = Submitter::loadSubmitState (folder.get());
        EXPECT_EQ (state.lastStatus, "idle_no_files") << broken;
        EXPECT_TRUE (state.files.empty()) << broken;
    }
}

TEST (VelmiraDataSubmitterStateTest, TheLineReaderSkipsWhatDoesNotParseAndMarksUploadableEvents)
{
    orlune::test::TempFolder folder;
    const auto file = folder / "intent_session_x.jsonl";
    // Of these eight lines four come back: the blank one, the plain text, the array and the last,
    // cut off as if a write had stopped midway, are dropped. Of the four, feedback alone is
    // uploadable; "Preview" with its capital is not.
    file.replaceWithText ("{\"event\": \"generate\", \"seq\": 1}\r\n"
                          "\r\n"
                          "not json\r\n"
                          "[1]\r\n"
                          "  {\"event\": \"restore\", \"seq\": 2}  \r\n"
                          "{\"event\": \"feedback\", \"seq\": \"3\"}\r\n"
                          "{\"event\": \"Preview\", \"seq\": 4}\r\n"
                          "{\"event\": \"accept\", \"se");

    const auto lines = Submitter::readLocalEventLines (file, 1);
    ASSERT_EQ (lines.size(), 4);
    const int seqs[] = {1, 2, 3, 4};
    const bool uploadable[] = {false, false, true, false};
    juce::int64 offset = 0;
    for (int i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ (lines[i].seq, seqs[i]);
        EXPECT_EQ (lines[i].uploadable, uploadable[i]) << i;
        // The count is the trimmed text plus one newline, not the bytes in the file. The first
        // line has 31 bytes, so it counts 32 although "\r\n" makes it 33 on disk; the second adds
        // 30 + 1 and ends at 63, whatever stands between later lines.
        EXPECT_EQ (lines[i].byteCount, (juce::int64) lines[i].text.getNumBytesAsUTF8() + 1);
        offset += lines[i].byteCount;
        EXPECT_EQ (lines[i].endOffset, offset) << "no gap for the lines left out";
    }
    EXPECT_EQ (lines[1].text, "{\"event\": \"restore\", \"seq\": 2}");

    Submitter::FileCheckpoint checkpoint;
    Submitter::updateSeenMetadata (checkpoint, file);
    // The last sequence number seen includes lines that are not uploadable: 4 belongs to
    // "Preview".
    EXPECT_EQ (checkpoint.lastSeenSeq, 4);
    EXPECT_EQ (checkpoint.lastSeenSize, file.getSize());
    EXPECT_NEAR ((double) checkpoint.lastSeenMtimeMs, (double) juce::Time::currentTimeMillis(), 60000.0);

    // The checkpoint still holds the values from the real file, so this shows that a missing file
    // resets them to zero and doesn't leave them as they were.
    Submitter::updateSeenMetadata (checkpoint, folder / "missing.jsonl");
    EXPECT_EQ (checkpoint.lastSeenSeq, 0);
    EXPECT_EQ (checkpoint.lastSeenSize, 0);
    EXPECT_EQ (checkpoint.lastSeenMtimeMs, 0);
}
} // namespace
