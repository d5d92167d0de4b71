#pragma once

#include "core/StateParams.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace orlune::intent
{
class DataLogWriter;
struct OrluneIntentConstraints;
struct OrluneIntentRequest;
struct OrluneIntentResult;
struct OrluneIntentSpec;

// The prompt-to-patch panel's generation data log: while it is enabled and data sharing is on,
// every generation and every interaction with its candidates becomes one JSON line (CR LF) in
// this session's file "intent_session_<local start time>_<8 hex>.jsonl" in the IntentDatasets
// folder, the only source of the dataset upload. Each line starts with the same envelope
// (schema, event, times, session id, sequence number, build) and goes on with the record's own
// members. The message thread numbers and stamps a line and queues it; a writer thread builds
// its text and appends it, so the caller never waits on the disk. Nothing is reported: a line
// that cannot be written is lost. Message thread only, unless a member says otherwise.
class OrluneIntentDataLog
{
public:
    OrluneIntentDataLog();
    // Writes what is still queued, then returns.
    ~OrluneIntentDataLog();

    // While false, every logging call returns at once: no line, no sequence number.
    bool enabled = false;
    // When true, the records that can carry the typed prompt carry it unredacted.
    bool includeRawPrompt = false;

    // Builds a record's payload on the writer thread, from copies the caller made.
    using PayloadBuilder = std::function<juce::DynamicObject::Ptr()>;

    // Appends one line: the envelope, then the payload's members in their order (a member named
    // like an envelope member replaces its value in place). A null payload gives the envelope
    // alone. The log takes the payload over: the caller must not change it afterwards.
    void writeEvent (const juce::String& eventName, juce::DynamicObject::Ptr payload);
    // As writeEvent, for a payload too large to build on the message thread: the envelope is
    // made now, the payload later on the writer thread. Nothing is built while logging is off.
    void queueEvent (const juce::String& eventName, PayloadBuilder buildPayload);

    // The parameters of a sound state as [{"id", "value"}, ...], ordered by id in code-point
    // order, each id once. Any thread.
    static juce::var stateSnapshotToVar (const juce::ValueTree& state);
    // "sha256:" and the hex SHA-256 of the snapshot's one-line JSON text (71 characters): equal
    // parameter values hash equal whatever the order of the tree's nodes. Any thread.
    static juce::String stateHash (const juce::ValueTree& state);

    // The "generate" record of one Generate: the prompt (unredacted too when includeRawPrompt
    // is set), the request, the parsed intent, the result's fields and every candidate with its
    // report and full parameter snapshot. The candidates' states are copied now; their snapshots
    // are built on the writer thread. Also for a failed generation.
    void logGeneration (const OrluneIntentRequest& request, const OrluneIntentResult& result);

    static juce::var intentToVar (const OrluneIntentSpec& spec);
    static juce::var constraintsToVar (const OrluneIntentConstraints& constraints);

    // One line for something the user did with a candidate ("preview", "accept", "restore",
    // "transform_base_interlock", "save_dialog"): "candidateId" when not empty, "outcome":
    // "opened" for "save_dialog", "success", "report", then the caller's extra values in their
    // order (an extra named like a member above replaces its value where it stands).
    void logInteraction (const juce::String& eventName, const juce::String& candidateId, bool success,
                         const juce::String& report, const juce::NamedValueSet* extra = nullptr);

    // One "refinement_delta" line with the parameters that moved by more than 1e-6 between the
    // accepted candidate's state and the state saved later, with both state hashes and the
    // saved state's snapshot. Nothing when no parameter moved, when either state holds none,
    // or when this session already logged the same candidate, final state and edits (the last
    // 512 such records are remembered). The checks and hashes run here; the line is written
    // on the writer thread.
    void logRefinementDelta (const juce::ValueTree& acceptedState, const juce::ValueTree& finalState,
                             const juce::String& candidateId, const juce::String& rawPrompt,
                             const juce::String& redactedPrompt, const juce::String& promptHash);

    // What the user sends from the feedback form.
    struct Feedback
    {
        juce::String stage;           // "on_candidate", "after_accept" or "after_save"
        juce::String sentiment;       // "positive", "negative" or "mixed", in any case
        juce::StringArray tags;       // cleaned by takeFeedbackTags
        juce::String text;            // cleaned by redactFeedbackText
        juce::String candidateId;     // the accepted candidate, else the one previewed; may be empty
        juce::ValueTree currentState; // the sound as it is; invalid when it could not be copied
    };

    // One "feedback" line tied to the session's last generation; true when it was queued. Dropped
    // (false) while logging is off, before the first "generate" line, or when the stage or the
    // sentiment is not one of the above.
    bool logFeedback (const Feedback& feedback);

    const juce::String& getSessionId() const noexcept { return sessionId; }
    const juce::File& getSessionFile() const noexcept { return sessionFile; }
    // The sequence number of the last line queued, and of the last "generate" line (0: none).
    int getSeq() const;
    int getLastGenerateSeq() const;

    // Called on the writer thread after a line reached the file, with its event name (the
    // owner wakes the uploader from it). Set it before the first line is logged.
    void setOnLineWritten (std::function<void (const juce::String& eventName)> callback);
    // Blocks until every line logged so far was appended or dropped.
    void waitUntilWritten();

private:
    bool isLogging() const;
    // The snapshot of collected parameters: stateSnapshotToVar without the walk.
    static juce::var snapshotToVar (const StateParamMap& params);

    juce::String sessionId;
    juce::File sessionFile;
    int seq = 0;
    int lastGenerateSeq = 0;
    juce::StringArray recentDeltaKeys; // refinement dedupe keys, oldest first
    juce::CriticalSection lock;
    std::unique_ptr<DataLogWriter> writer;

    JUCE_DECLARE_NON_COPYABLE (OrluneIntentDataLog)
};
} // namespace orlune::intent
