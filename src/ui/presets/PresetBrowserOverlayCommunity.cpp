/*
 * Drives the Community side of the preset browser: choosing an online entry fetches its detail,
 * the detail is turned into an access state for the pane, and from there a package is installed or
 * an installed preset is loaded. resolveOnlineAccess decides what the pane offers, but an entry in
 * onlineInstallAccess, keyed by package, overrides it with running progress or the last failure.
 * Code that changes this map does so before it refreshes the pane. onlineDetailSequence drops late
 * detail replies, and runningInstall holds the one install that a cancel must still report on.
 */
#include "ui/presets/PresetBrowserOverlay.h"

#include "online/CommunityPresetCache.h"
#include "online/LenientJson.h"
#include "presets/PresetManager.h"
#include "presets/PresetStorage.h"
#include "ui/presets/PresetDiscoveryCallout.h"

namespace orlune
{
namespace
{
using online::CommunityInstallState;
using online::CommunityPresetCache;

const juce::String cancelledMessage ("Community install cancelled.");

OnlineAccessState accessStateFor (CommunityInstallState state)
{
    switch (state)
    {
        case CommunityInstallState::Idle: return OnlineAccessState::BrowseOnly;
        case CommunityInstallState::Downloading: return OnlineAccessState::Downloading;
        case CommunityInstallState::Verifying: return OnlineAccessState::Verifying;
        case CommunityInstallState::Installing: return OnlineAccessState::Installing;
        case CommunityInstallState::Installed: return OnlineAccessState::Installed;
        case CommunityInstallState::DeliveryDisabled: return OnlineAccessState::DeliveryDisabled;
        case CommunityInstallState::DownloadFailed: return OnlineAccessState::DownloadFailed;
        case CommunityInstallState::PackageInvalid: return OnlineAccessState::PackageInvalid;
        case CommunityInstallState::UnsupportedClient: return OnlineAccessState::UnsupportedClient;
        case CommunityInstallState::InstallFailed: return OnlineAccessState::InstallFailed;
        // A cancelled install has no access state of its own: it shares InstallFailed, and its
        // message tells the two apart.
        case CommunityInstallState::Cancelled: return OnlineAccessState::InstallFailed;
    }
    // Reached only by a value outside the listed states. The switch has no default, so a compiler
    // that checks enum switches can point out a newly added state.
    return OnlineAccessState::BrowseOnly;
}

juce::String messageOr (const juce::String& message, CommunityInstallState state)
{
    return message.isNotEmpty() ? message : online::getCommunityInstallStateLabel (state);
}

// The package's cache folder holds its preset, its sidecar and its install record.
bool isInstalledInCache (const juce::String& packageKey)
{
    const auto folder = CommunityPresetCache::getPackageDirForKey (packageKey);
    // An empty key is refused whatever folder it maps to.
    if (packageKey.isEmpty() || ! folder.isDirectory())
        return false;
    // One absent file is enough to say no: a folder with the preset and sidecar but without the
    // install record does not count as installed.
    for (const auto* name : { "preset.orlpreset", "preset.orlpreset.meta.json", "install_state.json" })
        if (! folder.getChildFile (name).existsAsFile())
            return false;
    return true;
}

// The detail completed from the list entry it was chosen from, for what the server left out.
online::DetailResponse completedFromEntry (online::DetailResponse detail, const online::PresetItem& entry)
{
    auto& item = detail.item;
    // An id of zero or below counts as left out by the server.
    if (item.id <= 0)
        item.id = entry.id;
    // Pairs of field and fallback, held as pointers so that the loop writes into the detail
    // itself. Text the server did send wins: an empty title becomes the entry's "Glass Pad", while
    // a title that differs from the entry's stays.
    for (auto [field, fallback] : { std::pair { &item.slug, &entry.slug }, { &item.title, &entry.title },
                                    { &item.excerpt, &entry.excerpt }, { &item.source, &entry.source },
                                    { &item.creator, &entry.creator }, { &item.author, &entry.author },
                                    { &item.assetClass, &entry.assetClass } })
        if (field->isEmpty())
            *field = *fallback;
    // Lists are taken over whole or not at all, so the server's genres are never mixed with those
    // of the entry.
    if (item.genres.isEmpty())
        item.genres = entry.genres;
    if (item.tags.isEmpty())
        item.tags = entry.tags;
    if (item.preview.status == online::PreviewStatus::Unknown)
        item.preview = entry.preview;
    return detail;
}
} // namespace

// Called when a list entry is chosen. The reply arrives through a callback and is finished in
// showDetailResult, which needs the entry again to fill gaps or to show an error.
void PresetBrowserOverlay::showOnlinePresetDetail (const online::PresetItem& entry)
{
    PresetDiscoveryCallout::dismissCurrentNow();
    if (! showsCommunity())
        return;

    // The slug is preferred for the request; the numeric id, as text, serves only when there is
    // none.
    const auto id = entry.slug.isNotEmpty() ? entry.slug : juce::String (entry.id);
    selectedOnlineItem = entry;
    // Each choice gets a new number, and only the reply with the newest is shown. If A is chosen
    // as 5 and then B as 6, A's reply still carries 5 and is dropped, however late it comes.
    const auto sequence = ++onlineDetailSequence;
    // Shown before the fetch starts, so that the loading view cannot replace a reply that is
    // delivered at once.
    onlineDetails.showLoading (entry);

    catalogService.fetchDetail (id,
                                [safe = juce::Component::SafePointer<PresetBrowserOverlay> (this), sequence, entry] (
                                    const online::CatalogService::DetailResult& result)
                                {
                                    // The SafePointer turns null when the browser is deleted,
                                    // which may happen before the reply.
                                    if (safe != nullptr)
                                        safe->showDetailResult (sequence, entry, result);
                                });
}

void PresetBrowserOverlay::showDetailResult (juce::uint64 sequence, const online::PresetItem& entry,
                                             const online::CatalogService::DetailResult& result)
{
    // The view may have changed since the request, so it is tested again here and not only when
    // the fetch began.
    if (! showsCommunity() || sequence != onlineDetailSequence)
        return;

    if (! result.error.ok)
    {
        onlineDetails.setError (entry, result.error.message, result.error.unavailable);
        return;
    }

    const auto detail = completedFromEntry (result.detail, entry);
    onlineDetails.setDetail (detail, resolveOnlineAccess (detail));
}

// The checks run from the most specific answer to the most general, and the first that applies
// wins: a stored install state, the schema version, the local cache, and then what the server says
// about delivery.
OnlineAccessResolution PresetBrowserOverlay::resolveOnlineAccess (const online::DetailResponse& detail) const
{
    const auto key = CommunityPresetCache::makePackageKey (detail);
    // A running or failed install outranks cache and server. Entries under the empty key are
    // passed over, since all details without a key would share them.
    if (const auto kept = onlineInstallAccess.find (key); key.isNotEmpty() && kept != onlineInstallAccess.end())
        return kept->second;

    // Tested before the cache, so a package with schema 3 is refused even when its files are
    // already there.
    if (detail.packageSchemaVersion > 2)
        return makeOnlineAccess (OnlineAccessState::UnsupportedClient,
                                 "This Community package uses a newer package schema than this client understands.",
                                 key, true);

    // Tested before delivery, so an installed preset stays loadable while the server has delivery
    // switched off.
    if (isInstalledInCache (key))
    {
        auto installed = makeOnlineAccess (OnlineAccessState::Installed,
                                           "Community preset is installed in the local Community cache.", key, false);
        installed.canLoad = true;
        installed.actionLabel = "Load";
        return installed;
    }

    const auto& delivery = detail.delivery;
    const bool hasPackage =
        delivery.packageId.isNotEmpty() || delivery.presetId.isNotEmpty() || detail.packageId.isNotEmpty();
    // Lower-cased because contains() is case-sensitive and the words below are in lower case.
    const auto reason = delivery.reason.trim().toLowerCase();

    // Availability has three readings: stated as yes, stated as no, or not stated. This branch
    // takes only the stated no; the unstated case is handled further down.
    if (delivery.availableKnown && ! delivery.available)
    {
        if (reason.contains ("disabled") || reason.contains ("package_delivery") || reason.contains ("global"))
            return makeOnlineAccess (OnlineAccessState::DeliveryDisabled,
                                     hasPackage ? "Community package is registered, but the server delivery flag is "
                                                  "disabled. Install stays inactive until the server operator "
                                                  "enables delivery."
                                                : "Community package delivery is disabled by the server.",
                                     key, false);
        if (hasPackage)
            return makeOnlineAccess (OnlineAccessState::DeliveryDisabled,
                                     "Community package is registered, but delivery is not active.", key, false);
        return makeOnlineAccess (OnlineAccessState::PackageUnavailable,
                                 "No installable Community package is currently available for this preset.", key, true);
    }

    // From here on the server has either offered the package or said nothing about it; without any
    // package or preset id there is nothing to install.
    if (! hasPackage)
        return makeOnlineAccess (OnlineAccessState::BrowseOnly,
                                 "This Community preset can be inspected online. No package installation metadata "
                                 "is available.",
                                 key, false);

    if (! delivery.available && ! delivery.availableKnown)
        return makeOnlineAccess (OnlineAccessState::DeliveryDisabled,
                                 "Community package is registered, but the server did not mark delivery as available.",
                                 key, false);

    // Reached only with an id present and delivery marked available. Together with the retry case
    // in finishInstall, this is where canInstall is switched on.
    auto available = makeOnlineAccess (OnlineAccessState::InstallAvailable,
                                       "Community package is available for controlled local install.", key, false);
    available.canInstall = true;
    available.actionLabel = "Install";
    return available;
}

// Resolves the access afresh, so callers must update onlineInstallAccess first or the pane would
// show the former state.
void PresetBrowserOverlay::updateOnlineDetailPaneWithAccess (const online::DetailResponse& detail)
{
    if (showsCommunity())
        onlineDetails.setDetail (detail, resolveOnlineAccess (detail));
}

// Works without an instance: the progress callback calls it directly and uses its SafePointer only
// to store the result.
OnlineAccessResolution PresetBrowserOverlay::makeInstallProgressAccess (const online::CommunityInstallProgress& progress)
{
    auto access = makeOnlineAccess (accessStateFor (progress.state), messageOr (progress.message, progress.state),
                                    progress.packageKey, false);
    access.busy = true;
    access.actionLabel = access.label;
    return access;
}

void PresetBrowserOverlay::beginOnlineCommunityInstall (const online::DetailResponse& detail)
{
    if (! showsCommunity())
        return;
    // Resolved again at the click, because the state may have changed since the button was drawn.
    const auto offered = resolveOnlineAccess (detail);
    if (! offered.canInstall && ! offered.canRetry)
        return;

    const auto key = CommunityPresetCache::makePackageKey (detail);
    if (key.isEmpty())
    {
        // Handed straight to the pane and not stored, as resolveOnlineAccess ignores entries under
        // an empty key.
        onlineDetails.setDetail (detail, makeOnlineAccess (OnlineAccessState::InstallFailed,
                                                           "Cannot install Community preset without a stable package id.",
                                                           {}, true));
        return;
    }

    // Another item's install ends here; its entry must not stay "Downloading".
    cancelCommunityInstall();

    online::CommunityInstallProgress starting;
    starting.state = CommunityInstallState::Downloading;
    starting.packageKey = key;
    starting.message = "Starting Community package download...";
    // Stored before the installer runs, so the pane reads as busy even before the first progress
    // report.
    onlineInstallAccess[key] = makeInstallProgressAccess (starting);
    updateOnlineDetailPaneWithAccess (detail);

    // Set before install() is called: if the result came back inside that call, a later assignment
    // would leave a finished install marked as running.
    runningInstall = detail;
    const juce::Component::SafePointer<PresetBrowserOverlay> safe (this);
    communityInstaller.install (
        detail, catalogService.getBaseUrl(),
        [safe, detail] (const online::CommunityInstallProgress& progress)
        {
            if (safe == nullptr)
                return;
            // Filed under the key the installer reports. The pane looks it up by makePackageKey
            // (detail), so the two have to agree.
            safe->onlineInstallAccess[progress.packageKey] = makeInstallProgressAccess (progress);
            safe->updateOnlineDetailPaneWithAccess (detail);
        },
        [safe, detail] (const online::CommunityInstallResult& result)
        {
            if (safe == nullptr)
                return;
            // Cleared first, so a cancel from here on finds no install left to report on.
            safe->runningInstall.reset();
            safe->finishInstall (result, detail);
        });
}

void PresetBrowserOverlay::finishInstall (const online::CommunityInstallResult& result,
                                          const online::DetailResponse& detail)
{
    if (result.success)
    {
        // With no stored entry, resolveOnlineAccess falls through to the cache check and can offer
        // "Load".
        onlineInstallAccess.erase (result.packageKey);
    }
    else
    {
        auto failed = makeOnlineAccess (accessStateFor (result.state), messageOr (result.message, result.state),
                                        result.packageKey, true);
        // An invalid package, an unsupported client or disabled delivery is not in this list and
        // gets no retry button.
        const bool retryable = result.state == CommunityInstallState::DownloadFailed
                               || result.state == CommunityInstallState::InstallFailed
                               || result.state == CommunityInstallState::Cancelled;
        if (retryable && detail.delivery.available)
        {
            failed.blocked = false;
            // canRetry is what lets beginOnlineCommunityInstall accept the next click while this
            // failure is still stored.
            failed.canInstall = failed.canRetry = true;
            failed.actionLabel = "Retry Install";
        }
        onlineInstallAccess[result.packageKey] = failed;
    }
    updateOnlineDetailPaneWithAccess (detail);
}

void PresetBrowserOverlay::cancelCommunityInstall()
{
    // Runs even when runningInstall is empty; only the report below depends on it.
    communityInstaller.cancel();
    if (! runningInstall.has_value())
        return;

    // The cancelled install never reports again: its item reads as cancelled, or as installed
    // when it got that far.
    const auto detail = *runningInstall;
    // The detail was copied out first, since reset() destroys the stored one.
    runningInstall.reset();
    const auto key = CommunityPresetCache::makePackageKey (detail);
    if (isInstalledInCache (key))
    {
        onlineInstallAccess.erase (key);
        updateOnlineDetailPaneWithAccess (detail);
        return;
    }

    // A made-up result sends the cancel down the same path as a reported failure, so it also gets
    // "Retry Install" when delivery is available.
    online::CommunityInstallResult cancelled;
    cancelled.state = CommunityInstallState::Cancelled;
    cancelled.packageKey = key;
    cancelled.message = cancelledMessage;
    finishInstall (cancelled, detail);
}

void PresetBrowserOverlay::loadInstalledOnlineCommunityPreset (const online::DetailResponse& detail)
{
    const auto key = CommunityPresetCache::makePackageKey (detail);
    const auto presetFile = CommunityPresetCache::getPackageDirForKey (key).getChildFile ("preset.orlpreset");

    // Stores the failure under the key, where it outranks the "Installed" answer the cache would
    // give. With offerLoad the user can try again; without it the preset is not offered for
    // loading.
    const auto fail = [this, &key, &detail] (const juce::String& message, bool offerLoad)
    {
        auto failed = makeOnlineAccess (OnlineAccessState::InstallFailed, message, key, true);
        if (offerLoad)
        {
            failed.canLoad = true;
            failed.actionLabel = "Load";
        }
        onlineInstallAccess[key] = failed;
        updateOnlineDetailPaneWithAccess (detail);
    };

    if (key.isEmpty() || ! presetFile.existsAsFile())
        return fail ("Installed Community preset file is missing.", false);

    auto info = PresetStorage::loadMeta (presetFile);
    info.stateFile = presetFile;
    // withFileExtension replaces only the last extension: "preset.orlpreset" becomes
    // "preset.orlpreset.meta.json", the sidecar name that isInstalledInCache looks for.
    info.metaFile = presetFile.withFileExtension (".orlpreset.meta.json");
    info.source = PresetSourceType::Installed;
    info.packId = key;
    // A sidecar without a name leaves the file's own name ("preset"): the item names it.
    const bool sidecarNamesIt =
        online::getStr (CommunityPresetCache::parseJsonFile (info.metaFile), "name").trim().isNotEmpty();
    if (info.name.isEmpty() || ! sidecarNamesIt)
    {
        const auto itemName = detail.item.title.isNotEmpty() ? detail.item.title : detail.item.slug;
        // With neither title nor slug the name from the file is kept, unless that is empty too.
        if (itemName.isNotEmpty() || info.name.isEmpty())
            info.name = itemName;
    }
    if (info.author.isEmpty())
        info.author = detail.item.creator.isNotEmpty() ? detail.item.creator : detail.item.author;
    if (info.description.isEmpty())
        info.description = detail.description.isNotEmpty() ? detail.description : detail.item.excerpt;

    // The name can still be empty here when sidecar, title and slug all lack one.
    if (! info.stateFile.existsAsFile() || info.name.isEmpty())
        return fail ("Installed Community preset metadata is invalid.", false);

    juce::String error;
    if (! presetManager.tryLoadPreset (info, presetManager.getCurrentSlot(), &error))
        return fail (error.isNotEmpty() ? error : juce::String ("Installed Community preset could not be loaded."), true);

    // Done only after a successful load, so a failed one leaves the navigation context as it was.
    syncNavigationContext();
    if (onPresetLoaded)
        onPresetLoaded();
    hide();
}

void PresetBrowserOverlay::syncNavigationContext()
{
    // In the Community view the context is cleared, so no earlier local query or pack stays in
    // force.
    if (showsCommunity())
        presetManager.clearNavigationContext();
    else
        presetManager.setNavigationContext (currentQuery, currentPackId);
}
} // namespace orlune
