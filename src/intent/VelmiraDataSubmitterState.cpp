// The uploader's state file ".submit_state.json" and its reader of session files.

#include "intent/VelmiraDataSubmitter.h"

#include "core/FileModificationTime.h"
#include "core/JsonValue.h"
#include "core/OneLineJson.h"
#include "core/OwnerOnlyFiles.h"
#include "core/ShallowParsing.h"

namespace orlune::intent
{
namespace
{
constexpr const char* kStateFileName = ".submit_state.json";

// The events an upload can carry; every other line (a "restore", say) never leaves.
bool isUploadableEvent (const juce::String& event)
{
    // The comparison is exact and case-sensitive, so "Generate" or an empty event name does not
    // match and the line stays local.
    for (const char* name : { "generate", "preview", "accept", "refinement_delta", "save_dialog", "save_outcome", "feedback" })
        if (event == name)
            return true;
    return false;
}

// A 64-bit count read back from the state file: its text's leading sign and digits, so
// "123" and 123 read alike and a text without digits reads 0.
juce::int64 int64DynamicProperty (juce::DynamicObject* object, const char* name)
{
    const auto& value = object->getProperty (name);
    // A property the file does not have comes back as a void var, so a count missing from the file
    // reads as 0.
    if (value.isVoid() || value.isUndefined())
        return 0;
    // Going through text keeps all 64 bits whether the JSON held a number or a string. A cast to
    // int would break a millisecond time such as 1700000000000, which is far above the int range.
    return value.toString().getLargeIntValue();
}

// The keys must stay the same as those checkpointFromJson reads. A key renamed on one side only
// would load as 0, false or empty text, and the file's progress would be lost.
juce::var checkpointToJson (const VelmiraDataSubmitter::FileCheckpoint& checkpoint)
{
    // The raw pointer has no owner until the var returned at the end takes a counted reference to
    // it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("lastSeqUploaded", checkpoint.lastSeqUploaded);
    object->setProperty ("completed", checkpoint.completed);
    object->setProperty ("lastUploadedOffset", checkpoint.lastUploadedOffset);
    object->setProperty ("lastSeenSize", checkpoint.lastSeenSize);
    object->setProperty ("lastSeenMtimeMs", checkpoint.lastSeenMtimeMs);
    object->setProperty ("lastSeenSeq", checkpoint.lastSeenSeq);
    object->setProperty ("lastSuccessfulBatchId", checkpoint.lastSuccessfulBatchId);
    object->setProperty ("skippedLines", checkpoint.skippedLines);
    return juce::var (object);
}

// The caller passes a non-null object. Missing int and bool fields cast from a void var to 0 and
// false, so a partial entry still loads; the three 64-bit fields go through int64DynamicProperty
// because an int could not hold them.
VelmiraDataSubmitter::FileCheckpoint checkpointFromJson (juce::DynamicObject* object)
{
    VelmiraDataSubmitter::FileCheckpoint checkpoint;
    checkpoint.lastSeqUploaded = (int) object->getProperty ("lastSeqUploaded");
    checkpoint.completed = (bool) object->getProperty ("completed");
    checkpoint.lastUploadedOffset = int64DynamicProperty (object, "lastUploadedOffset");
    checkpoint.lastSeenSize = int64DynamicProperty (object, "lastSeenSize");
    checkpoint.lastSeenMtimeMs = int64DynamicProperty (object, "lastSeenMtimeMs");
    checkpoint.lastSeenSeq = (int) object->getProperty ("lastSeenSeq");
    checkpoint.lastSuccessfulBatchId = object->getProperty ("lastSuccessfulBatchId").toString();
    checkpoint.skippedLines = (int) object->getProperty ("skippedLines");
    return checkpoint;
}

juce::String nowIso8601()
{
    return juce::Time::getCurrentTime().toISO8601 (true);
}
} // namespace

juce::File VelmiraDataSubmitter::getStateFile (const juce::File& datasetFolder)
{
    return datasetFolder.getChildFile (kStateFileName);
}

// Writes the state as a whole and merges nothing from the old file, so the caller has to pass
// every checkpoint it wants to keep. The defaults filled in for blank fields go to the file only,
// not back into the state.
void VelmiraDataSubmitter::saveSubmitState (const juce::File& datasetFolder, const SubmitState& state)
{
    auto* object = new juce::DynamicObject();
    // This var holds the reference that keeps the object alive, so the raw pointer may be used
    // only as long as root exists.
    juce::var root (object);
    object->setProperty ("schema", "orlune.velmira.submitter.state");
    object->setProperty ("schemaVersion", "1.0.0");
    // loadSubmitState does not restore updatedAt, so a state that is loaded and saved without
    // setSubmitStatus in between gets the time of the save.
    object->setProperty ("updatedAt", state.updatedAt.isNotEmpty() ? state.updatedAt : nowIso8601());
    object->setProperty ("lastAttemptAt", state.lastAttemptAt);
    object->setProperty ("lastStatus", state.lastStatus.isNotEmpty() ? state.lastStatus : juce::String ("idle_no_files"));
    object->setProperty ("endpoint", state.endpoint);
    object->setProperty ("filesSeen", state.filesSeen);
    object->setProperty ("nextRetryMs", state.nextRetryMs);
    object->setProperty ("participationEnabled", state.participationEnabled);
    object->setProperty ("pendingQueuePurged", state.pendingQueuePurged);
    object->setProperty ("pendingQueueAction", state.pendingQueueAction.isNotEmpty() ? state.pendingQueueAction : juce::String ("none"));
    // The two failure fields are left out when blank; the reader turns a missing key back into
    // empty text, so the round trip is the same.
    if (state.lastResponseCode.isNotEmpty())
        object->setProperty ("lastResponseCode", state.lastResponseCode);
    if (state.lastFailureStatus.isNotEmpty())
        object->setProperty ("lastFailureStatus", state.lastFailureStatus);

    auto* files = new juce::DynamicObject();
    // The var shares the object by reference, so checkpoints added through the files pointer after
    // this line still end up under root.
    object->setProperty ("files", juce::var (files));
    for (const auto& [name, checkpoint] : state.files)
        files->setProperty (name, checkpointToJson (checkpoint));

    // Written beside the old file and renamed over it, so a crash leaves one whole file.
    replaceOwnerOnlyFileWithText (getStateFile (datasetFolder), toOneLineJson (root) + "\r\n");
}

// Falls back to a default SubmitState when the file is absent or holds no JSON object. The schema
// and schemaVersion keys are not consulted, and keys that are absent become blanks, zeros or false
// except where a default is set below.
VelmiraDataSubmitter::SubmitState VelmiraDataSubmitter::loadSubmitState (const juce::File& datasetFolder)
{
    SubmitState state;
    const auto stateFile = getStateFile (datasetFolder);
    if (! stateFile.existsAsFile())
        return state;

    const auto parsed = parsing::parseJson (stateFile.loadFileAsString());
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return state;

    state.lastAttemptAt = object->getProperty ("lastAttemptAt").toString();
    state.lastStatus = object->getProperty ("lastStatus").toString();
    state.endpoint = object->getProperty ("endpoint").toString();
    state.lastResponseCode = object->getProperty ("lastResponseCode").toString();
    state.lastFailureStatus = object->getProperty ("lastFailureStatus").toString();
    state.filesSeen = (int) object->getProperty ("filesSeen");
    state.nextRetryMs = (int) object->getProperty ("nextRetryMs");
    // A missing key must mean true here, and a plain cast of the void var would give false, hence
    // the hasProperty test.
    state.participationEnabled = object->hasProperty ("participationEnabled") ? (bool) object->getProperty ("participationEnabled") : true;
    state.pendingQueuePurged = (bool) object->getProperty ("pendingQueuePurged");
    state.pendingQueueAction = object->getProperty ("pendingQueueAction").toString();
    if (state.lastStatus.isEmpty())
        state.lastStatus = "idle_no_files";

    // Without a "files" object the loop is skipped, and a member that is not itself an object is
    // passed over without losing the others.
    if (auto* files = object->getProperty ("files").getDynamicObject())
        for (const auto& member : files->getProperties())
            if (auto* checkpoint = member.value.getDynamicObject())
                state.files[member.name.toString()] = checkpointFromJson (checkpoint);

    return state;
}

// Records what the file looks like now and leaves the upload progress fields alone. It reads and
// parses the whole file to find the highest seq.
void VelmiraDataSubmitter::updateSeenMetadata (FileCheckpoint& checkpoint, const juce::File& file)
{
    checkpoint.lastSeenSize = file.getFullPathName().isEmpty() ? 0 : file.getSize();
    checkpoint.lastSeenMtimeMs = getModificationTimeMs (file);

    int highestSeq = 0;
    // An afterSeq of 0 affects only the uploadable flag, not which lines come back, so events that
    // are not uploadable count too. Lines with seq 3, 7 and 5 give 7, and a file without events
    // gives 0.
    for (const auto& line : readLocalEventLines (file, 0))
        highestSeq = juce::jmax (highestSeq, line.seq);
    checkpoint.lastSeenSeq = highestSeq;
}

// Changes the state in memory only; saveSubmitState has to follow for it to reach the disk. Both
// failure texts are overwritten, so passing them empty clears an earlier failure, while the
// checkpoints, participation and pending queue fields stay as they are.
void VelmiraDataSubmitter::setSubmitStatus (SubmitState& state, const juce::String& status, const juce::String& endpoint,
                                            int filesSeen, int nextRetryMs, const juce::String& lastResponseCode,
                                            const juce::String& lastFailureStatus)
{
    const auto now = nowIso8601();
    state.updatedAt = now;
    state.lastAttemptAt = now;
    state.lastStatus = status;
    state.endpoint = endpoint;
    state.filesSeen = filesSeen;
    state.nextRetryMs = nextRetryMs;
    state.lastResponseCode = lastResponseCode;
    state.lastFailureStatus = lastFailureStatus;
}

// Loads the whole file into memory. A file that cannot be read gives empty text and so no lines.
juce::StringArray VelmiraDataSubmitter::loadAllLines (const juce::File& file)
{
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    return lines;
}

juce::Array<VelmiraDataSubmitter::LocalEventLine> VelmiraDataSubmitter::readLocalEventLines (const juce::File& file, int afterSeq)
{
    return parseLocalEventLines (loadAllLines (file), afterSeq);
}

// Returns an entry for each line that holds a JSON object, in file order, including those not to
// be uploaded; callers must test the uploadable flag.
juce::Array<VelmiraDataSubmitter::LocalEventLine> VelmiraDataSubmitter::parseLocalEventLines (const juce::StringArray& lines,
                                                                                              int afterSeq)
{
    juce::Array<LocalEventLine> events;
    juce::int64 offset = 0;

    for (const auto& rawLine : lines)
    {
        const auto text = rawLine.trim();
        if (text.isEmpty())
            continue;

        // A line cut off by an append in progress does not parse and waits for a later pass.
        const auto parsed = parsing::parseJson (text);
        if (! isJsonObject (parsed))
            continue;

        LocalEventLine line;
        line.text = text;
        // A line without a seq reads as 0 and so is not uploadable for an afterSeq of 0 or more.
        line.seq = (int) parsed.getProperty ("seq", {});
        line.byteCount = (juce::int64) text.getNumBytesAsUTF8() + 1;
        // The running offset counts kept lines only, each as its trimmed UTF-8 text plus one byte
        // for the line end. Texts of 40 and 60 bytes end at 41 and 102.
        offset += line.byteCount;
        line.endOffset = offset;
        // With an afterSeq of 5, an "accept" with seq 5 is already done, one with seq 6 is
        // uploadable, and a "restore" with seq 6 is not.
        line.uploadable = line.seq > afterSeq && isUploadableEvent (parsed.getProperty ("event", {}).toString());
        events.add (std::move (line));
    }

    return events;
}
} // namespace orlune::intent
