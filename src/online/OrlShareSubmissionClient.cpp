/*
 * Uploads a preset package with its preview, optional artwork and metadata, and reports the
 * outcome through a callback on the message loop. A request is checked locally first; one that
 * passes goes to a background thread, which posts the form and turns the answer into a result with
 * a code and a sentence for the user. One upload counts at a time: a new submission or the
 * client's destruction raises a shared generation number and stops the running thread. A worker's
 * result is delivered only if its generation is still the current one.
 */
#include "online/OrlShareSubmissionClient.h"

#include "core/ClientVersion.h"
#include "core/RetiredThreads.h"
#include "core/ShallowParsing.h"
#include "online/CommunityApi.h"
#include "online/CommunityHttpGet.h"
#include "online/LenientJson.h"
#include "online/OrlShareExporter.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace orlune::online
{
// Owned by the client and only weakly referenced by workers, so a queued delivery can tell that
// the client is gone without touching it. Atomic because it is shared beyond a single call;
// deliveries compare it with the number they were given.
struct OrlShareSubmissionClient::SharedState
{
    std::atomic<juce::uint64> generation { 0 };
};

namespace
{
using Result = OrlShareSubmissionClient::Result;
using Callback = std::function<void (const Result&)>;

// Always through the message loop, never inside submit().
void postImmediate (Result result, Callback onComplete)
{
    juce::MessageManager::callAsync ([result = std::move (result), onComplete = std::move (onComplete)]
                                     {
                                         if (onComplete)
                                             onComplete (result);
                                     });
}

bool isUsablePreview (const juce::File& file)
{
    // Looks at the extension only; the content of the file is not opened here.
    return file.existsAsFile() && file.getFileExtension().equalsIgnoreCase (".mp3");
}

juce::String artworkType (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    // JPEG is the fallback because checkRequest() lets only PNG, WebP, JPG and JPEG through.
    return extension == ".png" ? "image/png" : extension == ".webp" ? "image/webp" : "image/jpeg";
}

juce::var stringArray (const juce::StringArray& values)
{
    return OrlShareExporter::makeStringArrayVar (std::vector<juce::String> (values.begin(), values.end()));
}

// Maps codes to the sentences shown to the user, for codes set by this client as well as those
// sent by the server. A code without a row falls back to the message that came with it, so a new
// code needs a row to get its own wording.
const char* const sentences[][2] = {
    { "auth_required", "Community Share requires a fresh Plinkhaus Share token. Generate a share_submission token from "
                       "your Plinkhaus account page, paste it into the Share dialog, then try again." },
    { "token_invalid", "The Plinkhaus Share token is not valid. Generate a fresh Share token and try again." },
    { "token_expired", "The Plinkhaus Share token has expired. Generate a fresh Share token and try again." },
    { "token_replayed", "This Plinkhaus Share token has already been used. Generate a fresh Share token and try again." },
    { "invalid_scope", "This is not a ORLUNE Share token. Generate a share_submission token and try again." },
    { "invalid_subject", "This Share token does not resolve to a valid Plinkhaus account. Generate a fresh token while "
                         "logged in and try again." },
    { "rate_limited", "Community Share is rate-limited right now. Try again later." },
    { "package_required", "The .orlshare package could not be attached." },
    { "preview_required", "A preview MP3 is required to share a preset." },
    { "metadata_required", "Complete the required Share metadata before submitting." },
    { "rights_required", "Confirm that you own the rights to share this preset." },
    { "invalid_package", "The generated .orlshare package did not pass validation." },
    { "unsupported_schema", "This .orlshare package schema is not supported by the server." },
    { "unsupported_asset_class", "This preset contains an asset class that Community Share does not currently accept." },
    { "duplicate_package_id", "This package has already been submitted." },
    { "duplicate_preset_id", "This preset has already been submitted." },
    { "preview_invalid", "The selected preview file is not a valid MP3 preview." },
    { "artwork_invalid", "The selected artwork file is not supported." },
    { "offline", "Share submission is offline. Check your internet connection and try again." },
    { "timeout", "Share submission timed out. Try again later." },
    { "connection_failed", "Could not connect to the Community Share server." },
    { "unexpected_response", "The Community Share server returned an unexpected response." },
    { "network_error", "Share submission failed because of a network error." },
    { "server_error", "The Community Share server could not process the submission right now." },
};

// The first failing check of a request, or an empty code.
Result checkRequest (const OrlShareSubmissionClient::SubmitRequest& request)
{
    using Client = OrlShareSubmissionClient;
    // The order of the checks decides which problem the user hears about first, as only one is
    // reported per attempt.
    if (! request.packageFile.existsAsFile())
        return Client::makeClientFailure ("package_required", "The generated .orlshare package is missing.");
    // An empty path means no preview was chosen; a path that is missing on disk or has another
    // extension counts as invalid instead.
    if (! isUsablePreview (request.previewFile))
        return Client::makeClientFailure (request.previewFile.getFullPathName().isEmpty() ? "preview_required"
                                                                                          : "preview_invalid",
                                          "A valid preview MP3 is required.");
    if (! request.rightsConfirmed)
        return Client::makeClientFailure ("rights_required", "Rights confirmation is required.");
    if (request.shareToken.trim().isEmpty())
        return Client::makeClientFailure ("auth_required", "A fresh Plinkhaus Share token is required.");
    // Lists are judged after splitting, so a field such as " , ," counts as empty although it
    // contains text.
    if (request.title.trim().isEmpty() || request.creator.trim().isEmpty() || request.description.trim().isEmpty()
        || Client::splitCsv (request.genres).isEmpty() || Client::splitCsv (request.tags).isEmpty())
        return Client::makeClientFailure ("metadata_required", "Required Share metadata is incomplete.");
    // Artwork is optional. A path that does not exist passes here, and the upload leaves it out by
    // the same existence test.
    if (request.artworkFile.existsAsFile() && ! request.artworkFile.hasFileExtension ("png;jpg;jpeg;webp"))
        return Client::makeClientFailure ("artwork_invalid", "Artwork must be PNG, JPG, JPEG, or WebP.");
    return {};
}
} // namespace

//==============================================================================
class OrlShareSubmissionClient::Worker : public juce::Thread
{
public:
    // Takes its own copies of everything it needs and no pointer to the client, so the thread can
    // finish its work without reaching into an object that may be gone.
    Worker (juce::String address, SubmitRequest sent, juce::String metadata, juce::uint64 generationOfUpload,
            std::weak_ptr<SharedState> ownerState, Callback completion)
        : juce::Thread ("OrluneShareSubmission")
        , url (std::move (address))
        , request (std::move (sent))
        , metadataJson (std::move (metadata))
        , generation (generationOfUpload)
        , owner (std::move (ownerState))
        , onComplete (std::move (completion))
    {
    }

    // The thread uses this object's members, so it has to end before they are destroyed.
    ~Worker() override { stopThread (5000); }

    void run() override
    {
        auto result = performPost();
        // A stop that arrives just after this test is still covered: the client raises the
        // generation before it stops the thread, and dispatch() compares it on delivery.
        if (! threadShouldExit())
            dispatch (std::move (result));
    }

private:
    Result performPost()
    {
        // URL methods return a changed copy, hence the reassignment for artwork. The token travels
        // as a form field of its own and is not part of the metadata JSON.
        auto address = juce::URL (url)
                           .withParameter ("metadata", metadataJson)
                           .withParameter ("wp_claim_token", request.shareToken.trim())
                           .withFileToUpload ("package_file", request.packageFile, "application/vnd.plinkhaus.orlune-share")
                           .withFileToUpload ("preview_file", request.previewFile, "audio/mpeg");
        if (request.artworkFile.existsAsFile())
            address = address.withFileToUpload ("artwork_file", request.artworkFile, artworkType (request.artworkFile));

        // No redirect is followed: a 3xx is an answer like any other non-2xx one.
        CommunityHttpGet http (*this, "Accept: application/json\r\nUser-Agent: " + makeCommunityUserAgent ("share-submission")
                                          + "\r\n",
                               connectionTimeoutMs, requestDeadlineMs, 0);
        const auto started = juce::Time::getMillisecondCounterHiRes();
        if (! http.post (address))
        {
            // A failed post is reported only as false, so the elapsed time decides the code: at or
            // above timeoutAfterMs it is a timeout, below that a connection failure.
            auto failed = juce::Time::getMillisecondCounterHiRes() - started >= timeoutAfterMs
                              ? makeClientFailure ("timeout", "Community Share request timed out.")
                              : makeClientFailure ("connection_failed", "Could not connect to the Community Share server.");
            failed.transportFailure = true;
            failed.httpStatus = http.getStatusCode();
            return failed;
        }

        juce::MemoryBlock body;
        // A body that was cut off or too long is still handed on with its status; classifyAnswer()
        // refuses it as unexpected.
        const bool complete = http.readBody (body, maxAnswerBytes) == CommunityHttpGet::BodyRead::whole;
        return classifyAnswer (http.getStatusCode(), body, complete);
    }

    void dispatch (Result result)
    {
        // The generation is compared when the message loop runs this, not when it is queued, so a
        // submission made in between still silences the older result. The callback is moved out of
        // the worker, which makes this a one-time call.
        juce::MessageManager::callAsync (
            [result = std::move (result), expected = generation, state = owner, callback = std::move (onComplete)]
            {
                const auto alive = state.lock();
                if (alive != nullptr && alive->generation.load() == expected && callback)
                    callback (result);
            });
    }

    const juce::String url;
    const SubmitRequest request;
    const juce::String metadataJson;
    const juce::uint64 generation;
    const std::weak_ptr<SharedState> owner;
    Callback onComplete;
};

//==============================================================================
OrlShareSubmissionClient::OrlShareSubmissionClient (const juce::String& base)
    : baseUrl (normaliseApiBaseUrl (base))
    , sharedState (std::make_shared<SharedState>())
{
}

OrlShareSubmissionClient::~OrlShareSubmissionClient()
{
    // Raised before stopping, so a result already waiting in the message loop is dropped too.
    // Releasing the state afterwards makes the weak references of remaining deliveries fail to
    // lock.
    ++sharedState->generation;
    stopWorker();
    sharedState.reset();
}

void OrlShareSubmissionClient::stopWorker()
{
    if (worker != nullptr)
        stopOrRetireThread (std::unique_ptr<juce::Thread> (worker.release()), stopTimeoutMs);
}

void OrlShareSubmissionClient::submit (SubmitRequest request, std::function<void (const Result&)> onComplete)
{
    // The earlier upload is given up even if the new request is then refused. On a fresh client
    // the first submission moves the number from 0 to 1 and, once accepted, to 2, which its worker
    // carries. The next submission raises it to 3 at once, so the result stamped 2 no longer
    // matches.
    ++sharedState->generation;
    stopWorker();

    // An empty code means the request passed; the ok flag is not consulted, since it tells of an
    // accepted upload. Refusals take the message loop as well, so the callback does not run inside
    // this call.
    if (auto refused = checkRequest (request); refused.code.isNotEmpty())
        return postImmediate (std::move (refused), std::move (onComplete));
    const auto metadata = makeMetadataJson (request);
    if (metadata.trim().isEmpty())
        return postImmediate (makeClientFailure ("metadata_required", "Share metadata could not be prepared."),
                              std::move (onComplete));

    // The number has to be taken before the thread starts, because the worker compares exactly
    // this value on delivery.
    const auto generation = ++sharedState->generation;
    worker = std::make_unique<Worker> (baseUrl + "/submissions", std::move (request), metadata, generation, sharedState,
                                       std::move (onComplete));
    worker->startThread();
}

juce::String OrlShareSubmissionClient::makeMetadataJson (const SubmitRequest& request)
{
    // The raw pointer is reference-counted and is taken over by the var at the end, which frees it
    // after the text is made.
    auto* metadata = new juce::DynamicObject();
    metadata->setProperty ("title", request.title.trim());
    metadata->setProperty ("creator", request.creator.trim());
    metadata->setProperty ("description", request.description.trim());
    metadata->setProperty ("genres", stringArray (splitCsv (request.genres)));
    metadata->setProperty ("tags", stringArray (splitCsv (request.tags)));
    metadata->setProperty ("rights_confirmed", request.rightsConfirmed);
    metadata->setProperty ("client_version", build::getClientVersionString());
    // Blank ids are left out altogether instead of being sent as empty strings.
    if (request.packageId.trim().isNotEmpty())
        metadata->setProperty ("package_id", request.packageId.trim());
    if (request.presetId.trim().isNotEmpty())
        metadata->setProperty ("preset_id", request.presetId.trim());
    return juce::JSON::toString (juce::var (metadata), false);
}

// Goes from the outside in: a complete and readable body, then the HTTP status, then a JSON
// object, then its "ok" flag. An answer that cannot be read is marked as a transport failure,
// while a refusal by the server keeps the code it gave.
OrlShareSubmissionClient::Result OrlShareSubmissionClient::classifyAnswer (int status, const juce::MemoryBlock& body,
                                                                           bool bodyComplete)
{
    const auto text = body.toString();
    // An answer too long or nested too deeply is not read as JSON at all.
    if (! bodyComplete || ! parsing::jsonNestsWithin (text))
    {
        auto refused = makeClientFailure ("unexpected_response", "Community Share returned an unexpected response.");
        refused.transportFailure = true;
        refused.httpStatus = status;
        return refused;
    }
    const auto parsed = parsing::parseJson (text);
    const bool isObject = parsed.getDynamicObject() != nullptr;

    if (status < 200 || status > 299)
    {
        // A body that is not an object yields empty fields, which the lines below fill. A 503 with
        // an HTML page becomes server_error with the message "Community Share returned HTTP 503.";
        // a 404 with such a page becomes unexpected_response.
        auto failed = parseErrorObject (isObject ? parsed : juce::var());
        failed.httpStatus = status;
        if (failed.code.trim().isEmpty())
            failed.code = status >= 500 ? "server_error" : "unexpected_response";
        if (failed.message.trim().isEmpty())
            failed.message = "Community Share returned HTTP " + juce::String (status) + ".";
        // Worked out again because parseErrorObject() chose its sentence before the fallback code
        // and message were set.
        failed.userMessage = userMessageForCode (failed.code, failed.message);
        return failed;
    }
    if (! isObject)
    {
        auto refused = makeClientFailure ("unexpected_response", "Community Share returned an unexpected response.");
        refused.transportFailure = true;
        refused.httpStatus = status;
        return refused;
    }
    // Only a real boolean true counts as accepted. A missing flag, the number 1 or the text "true"
    // leads to the error path despite the 2xx status.
    const auto ok = parsed.getProperty ("ok", false);
    if (! (ok.isBool() && (bool) ok))
    {
        auto failed = parseErrorObject (parsed);
        failed.httpStatus = status;
        if (failed.code.trim().isEmpty())
            failed.code = "server_error";
        failed.userMessage = userMessageForCode (failed.code, failed.message);
        return failed;
    }

    Result accepted;
    accepted.ok = true;
    accepted.httpStatus = status;
    accepted.code = "ok";
    accepted.status = getStr (parsed, "status");
    // The nested objects are optional; when one is missing or has another type, its fields keep
    // their defaults and the submission still counts as accepted.
    if (const auto preset = parsed.getProperty ("preset", {}); preset.getDynamicObject() != nullptr)
    {
        accepted.serverPresetId = getInt (preset, "id", 0);
        accepted.slug = getStr (preset, "slug");
    }
    if (const auto delivery = parsed.getProperty ("delivery", {}); delivery.getDynamicObject() != nullptr)
        accepted.deliveryEnabled = (bool) delivery.getProperty ("enabled", false);
    if (const auto preview = parsed.getProperty ("preview", {}); preview.getDynamicObject() != nullptr)
        accepted.previewStatus = getStr (preview, "status");
    // A status other than the two known ones, including an empty one, gets the neutral sentence,
    // so it does not turn an accepted upload into an error.
    accepted.userMessage = accepted.status == "published"        ? "Preset published to the ORLUNE Community."
                           : accepted.status == "pending_review" ? "Preset submitted and pending review."
                                                                 : "Preset submitted to the ORLUNE Community.";
    return accepted;
}

juce::String OrlShareSubmissionClient::userMessageForCode (const juce::String& code, const juce::String& message)
{
    // A known code wins over the accompanying message. Codes are matched exactly apart from
    // surrounding white space, and the last fallback ensures that the result is never empty.
    const auto key = code.trim();
    for (const auto& [known, sentence] : sentences)
        if (key == known)
            return sentence;
    return message.trim().isNotEmpty() ? message.trim()
                                       : juce::String ("Community Share could not complete the submission.");
}

// Keeps the technical text in message, while userMessage gets the sentence from the table. For
// "timeout" the two therefore differ.
OrlShareSubmissionClient::Result OrlShareSubmissionClient::makeClientFailure (const juce::String& code,
                                                                              const juce::String& message)
{
    Result result;
    result.code = code;
    result.message = message;
    result.userMessage = userMessageForCode (code, message);
    return result;
}

// Reads the first element of "errors" and fills what is still blank from the top level, each field
// on its own. {"errors":[{"code":"rate_limited"}],"message":"Slow down"} gives the code from the
// list and the message from outside it. Anything but an object leaves both empty.
OrlShareSubmissionClient::Result OrlShareSubmissionClient::parseErrorObject (const juce::var& object)
{
    Result result;
    if (object.getDynamicObject() != nullptr)
    {
        if (const auto* errors = object.getProperty ("errors", {}).getArray();
            errors != nullptr && ! errors->isEmpty() && errors->getReference (0).getDynamicObject() != nullptr)
        {
            result.code = getStr (errors->getReference (0), "code");
            result.message = getStr (errors->getReference (0), "message");
        }
        if (result.code.trim().isEmpty())
            result.code = getStr (object, "code");
        if (result.message.trim().isEmpty())
            result.message = getStr (object, "message");
    }
    result.userMessage = userMessageForCode (result.code, result.message);
    return result;
}

juce::StringArray OrlShareSubmissionClient::splitCsv (const juce::String& text)
{
    juce::StringArray entries;
    // A comma inside double quotes does not split, and the quotes stay in the entry.
    entries.addTokens (text, ",", "\"");
    // Trimming comes first so that blanks and repeats are recognised: "Bass, lead,, Bass" becomes
    // "Bass" and "lead". Duplicates are compared with case, so "Bass" and "bass" both stay.
    entries.trim();
    entries.removeEmptyStrings (true);
    entries.removeDuplicates (false);
    return entries;
}
} // namespace orlune::online
