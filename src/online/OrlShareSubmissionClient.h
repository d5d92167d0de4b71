#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace orlune::online
{
// Uploads one share submission to the Community library: the share package, the required
// MP3 preview, an optional artwork image and a metadata document, authorised by the user's
// one-time share token. A request is checked on the calling thread first; one that passes
// is sent as one multipart POST to "<base>/submissions" on a worker thread of its own, which
// follows no redirect (the token goes to the configured address only). Every outcome comes
// back as one `Result` on the message thread; a newer submission or the client's end drops
// the result of an older one.
//
// The share token travels only as the upload's "wp_claim_token" field: no result, log line,
// file or metadata holds it.
//
// Message thread only.
class OrlShareSubmissionClient
{
public:
    static constexpr int connectionTimeoutMs = 15000;
    // A connection that failed after this long counts as a time-out.
    static constexpr double timeoutAfterMs = 14750.0;
    // The longest the upload and its answer may take.
    static constexpr int requestDeadlineMs = 5 * 60 * 1000;
    static constexpr int stopTimeoutMs = 3000;
    static constexpr size_t maxAnswerBytes = 1024 * 1024;

    struct SubmitRequest
    {
        juce::File packageFile;
        juce::File previewFile;
        juce::File artworkFile; // optional
        juce::String title;
        juce::String creator;
        juce::String genres; // comma-separated, as typed
        juce::String tags;   // comma-separated, as typed
        juce::String description;
        bool rightsConfirmed = false;
        juce::String shareToken;
        juce::String packageId; // sent only when not blank
        juce::String presetId;
    };

    struct Result
    {
        bool ok = false;
        bool transportFailure = false; // no usable answer: no connection, a time-out, no JSON object
        int httpStatus = 0;            // 0 for the client's own checks
        juce::String code;             // "ok", or the failure's code
        juce::String message;          // technical: the client's own or the server's
        juce::String userMessage;      // the sentence the user reads
        juce::String status;           // "published", "pending_review" ...
        juce::String slug;
        int serverPresetId = 0;
        bool deliveryEnabled = false;
        juce::String previewStatus;
    };

    // `baseUrl`: the Community API base address (trimmed, without trailing "/").
    explicit OrlShareSubmissionClient (const juce::String& baseUrl);
    // Stops a running upload (waiting up to 3 s); no result arrives afterwards.
    ~OrlShareSubmissionClient();

    // Stops a running upload, whose result then never arrives, checks the request (package,
    // preview MP3, rights, token, metadata, artwork type: the first failure is the result)
    // and uploads it. The result is always posted, never delivered inside this call.
    void submit (SubmitRequest request, std::function<void (const Result&)> onComplete);

    // The sentence the user reads for a result code; an unknown code gives the trimmed
    // message, or a general sentence without one. Any thread.
    static juce::String userMessageForCode (const juce::String& code, const juce::String& message);
    // A failed result with its code, message and sentence. Any thread.
    static Result makeClientFailure (const juce::String& code, const juce::String& message);
    // The failure a server's error object describes (its first "errors" entry, else its own
    // "code" and "message"); a void value gives an empty failure. Any thread.
    static Result parseErrorObject (const juce::var& object);
    // Comma-separated entries (a comma inside double quotes does not split), trimmed, blanks
    // and exact repeats dropped. Any thread.
    static juce::StringArray splitCsv (const juce::String& text);
    // The metadata document of a request: title, creator, description, genres, tags, the
    // rights flag, the client version and the package and preset ids when given. Any thread.
    static juce::String makeMetadataJson (const SubmitRequest& request);
    // The outcome of one answer: its status and body. Any thread.
    static Result classifyAnswer (int status, const juce::MemoryBlock& body, bool bodyComplete);

    const juce::String& getBaseUrl() const noexcept { return baseUrl; }

    class Worker;
    struct SharedState;

private:
    void stopWorker();

    const juce::String baseUrl;
    std::shared_ptr<SharedState> sharedState;
    std::unique_ptr<Worker> worker;

    JUCE_DECLARE_NON_COPYABLE (OrlShareSubmissionClient)
};
} // namespace orlune::online
