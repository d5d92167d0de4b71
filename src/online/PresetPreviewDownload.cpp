/*
 * Fetches one preview over HTTP on a pool job, checks the answer, decodes it and hands the audio
 * to the engine. Control runs straight through run(): set up the address rules, register the
 * download for cancelling, fetch, check status and headers, read the body, decode, publish.
 * Another thread may make the job obsolete at any moment, so it asks isSuperseded() again after
 * each slow step and then ends without a message. Failures go through failUnlessSuperseded(), so
 * an outdated job does not report an error over a newer request.
 */
#include "online/PresetPreviewDownload.h"

#include "core/OutgoingAddress.h"
#include "online/CommunityHttpGet.h"
#include "online/PresetPreviewDecoding.h"

namespace orlune::online
{
namespace
{
constexpr int connectionTimeoutMs = 15000;
constexpr int downloadDeadlineMs = 120000; // redirects and body
constexpr int maxRedirects = 3;
constexpr size_t maxBodyBytes = 20971520; // 20 MiB

// Registers the job's download with the engine for as long as it runs, so that a newer
// request, a stop or an invalidation can cancel it.
class ActiveStreamScope
{
public:
    ActiveStreamScope (PresetPreviewEngine& owner, CommunityHttpGet& download)
        : engine (owner)
        , stream (download)
    {
        // The engine holds a plain pointer to the download from here until the destructor, so the
        // download must outlive this scope.
        engine.setActiveStream (&stream);
    }

    ~ActiveStreamScope() { engine.clearActiveStream (&stream); }

private:
    PresetPreviewEngine& engine;
    CommunityHttpGet& stream;

    JUCE_DECLARE_NON_COPYABLE (ActiveStreamScope)
};

bool isMpegAudioType (const juce::String& contentType)
{
    // Parameters and letter case do not matter: "Audio/MPEG; x=1" becomes "audio/mpeg". A missing
    // header gives an empty type, which is refused.
    const auto type = contentType.upToFirstOccurrenceOf (";", false, false).trim().toLowerCase();
    return type == "audio/mpeg" || type == "audio/mp3" || type == "audio/x-mp3";
}

class PresetPreviewDownload final : public PresetPreviewEngine::LoadJob
{
public:
    using LoadJob::LoadJob;

    JobStatus runJob() override
    {
        run();
        // Reported for failures and superseded runs too, so the pool does not run the same job
        // again.
        return jobHasFinished;
    }

private:
    void run();

    // A failure counts only for a request that is still the newest.
    void failUnlessSuperseded (const juce::String& message)
    {
        if (! isSuperseded())
            fail (message);
    }

    // A redirect's Location the job may try: https (its scheme in any case, which the
    // address rule then checks exactly), or plain http to an approved loopback host.
    bool mayFollow (const juce::String& location) const
    {
        // A relative target such as "/a.mp3" matches neither prefix and is refused.
        return location.startsWithIgnoreCase ("https://")
               || (location.startsWith ("http://") && engine.isAllowedUrl (juce::URL (location)));
    }
};

void PresetPreviewDownload::run()
{
    HttpClient::Rules rules;
    rules.redirects.mostRedirects = maxRedirects;
    rules.redirects.everyThreeHundredRedirects = true;
    rules.redirects.resolvesRelativeTargets = false;
    rules.redirects.isAllowed = [this] (const juce::String& location) { return mayFollow (location); };
    rules.mayRequest = [this] (const juce::String& address) { return engine.isAllowedUrl (juce::URL (address)); };
    rules.connectionTimeoutMs = connectionTimeoutMs;
    rules.deadlineMs = downloadDeadlineMs;
    rules.extraHeaders = "Accept: audio/mpeg, audio/mp3\r\nUser-Agent: Orlune/preset-preview\r\n";
    // The approved hosts decide; the app's outgoing-address policy still holds beneath them.
    rules.connect = [headers = rules.extraHeaders] (const juce::String& address, int timeoutMs, StreamDeadline& deadline)
    {
        if (! isIngestEndpointAllowed (address))
            return HttpAnswer{};
        return HttpClient::connectWeb (juce::URL::createWithoutParsing (address), false, headers, timeoutMs, &deadline);
    };
    CommunityHttpGet download (*this, std::move (rules));
    // Declared after `download`, so it is destroyed first on every return path, and the engine
    // drops its pointer while the download still exists.
    const ActiveStreamScope registered (engine, download);
    // A request or a stop before the registration could not cancel it.
    if (isSuperseded())
        return;

    using Outcome = HttpClient::Outcome;
    switch (download.fetch (getUrl()))
    {
        case Outcome::answer: break;
        case Outcome::refused:
            return failUnlessSuperseded ("Preview redirect refused: target is not on an approved HTTPS host.");
        case Outcome::redirectOverLimit:
            return failUnlessSuperseded ("Preview redirect refused: redirect limit exceeded.");
        case Outcome::redirectRefused: return failUnlessSuperseded ("Preview redirect refused: target is not HTTPS.");
        case Outcome::cancelled:
            // A job told to exit ends without a message. Any other cancellation is reported as a
            // failed connection, unless a newer request has taken over.
            if (shouldExit())
                return;
            return failUnlessSuperseded ("Preview connection failed.");
        case Outcome::noAnswer:
        case Outcome::timedOut: return failUnlessSuperseded ("Preview connection failed.");
    }

    if (isSuperseded())
        return;
    const int status = download.getStatusCode();
    if (status < 200 || status > 299)
        return failUnlessSuperseded ("Preview download failed (HTTP " + juce::String (status) + ").");

    const auto& headers = download.getResponseHeaders();
    // Refuses a body declared too long before reading any of it: 20971520 bytes pass, 20971521 do
    // not. A missing header reads as 0 and passes, so the limit given to readBody() is still
    // needed.
    if (headers.getValue ("Content-Length", {}).trim().getLargeIntValue() > (juce::int64) maxBodyBytes)
        return failUnlessSuperseded ("Preview exceeds the 20 MiB limit.");
    if (! isMpegAudioType (headers.getValue ("Content-Type", {})))
        return failUnlessSuperseded ("Preview response is not MPEG audio.");

    juce::MemoryBlock body;
    const auto read = download.readBody (body, maxBodyBytes);
    download.close();
    // Asked before the read's outcome is judged, since a cancelled read may look like an
    // interrupted one.
    if (isSuperseded())
        return;
    if (read == CommunityHttpGet::BodyRead::tooLong)
        return failUnlessSuperseded ("Preview exceeds the 20 MiB limit.");
    if (read == CommunityHttpGet::BodyRead::failed)
        return failUnlessSuperseded ("Preview download was interrupted before it was complete.");
    if (body.isEmpty())
        return failUnlessSuperseded ("Preview download was empty.");

    // Read once, so that the rate used for decoding and the rate stored with the preview agree
    // even if the engine's rate changes meanwhile.
    const auto rate = engine.sampleRate.load();
    auto decoded = decodePresetPreview (body, rate, [this] { return isSuperseded(); });
    // Released only now because the decoder reads straight from this block. It can hold up to 20
    // MiB that publishing does not need.
    body.reset();
    // A stopped decode carries no error text, so without this check its partly filled audio would
    // go on to be published.
    if (decoded.superseded)
        return;
    if (decoded.error.isNotEmpty())
        return failUnlessSuperseded (decoded.error);

    auto preview = std::make_unique<PresetPreviewEngine::Preview>();
    preview->audio = std::move (decoded.audio);
    preview->sampleRate = rate;
    publish (std::move (preview));
}
} // namespace

// The job class is local to this file, so other code creates one through this function. The caller
// owns the job, and the download starts only when runJob() is called.
std::unique_ptr<PresetPreviewEngine::LoadJob> makePresetPreviewDownload (PresetPreviewEngine& engine,
                                                                         std::uint64_t requestId,
                                                                         const juce::String& url)
{
    return std::make_unique<PresetPreviewDownload> (engine, requestId, url);
}
} // namespace orlune::online
