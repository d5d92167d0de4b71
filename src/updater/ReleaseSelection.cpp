/*
 * Decides which release, if any, a parsed catalog offers to this installation. The steps run from
 * the general to the particular: does the feed belong to this product and channel, is every record
 * acceptable, which selection fits the machine, and may its current release be offered. The first
 * step that fails sets the failure code, so the order of the checks is part of the result. A
 * release that merely does not suit this machine gives a result without an offer, not a failure.
 */
#include "updater/ReleaseSelection.h"

#include "updater/NameRules.h"
#include "updater/SemanticVersion.h"
#include "updater/UrlRules.h"

namespace plinkhaus::updater
{
namespace
{
CatalogDecision fail (UpdateFailure code)
{
    return {UpdatePhase::checkFailed, code, std::nullopt};
}

CatalogDecision offer (UpdatePhase phase, const Artifact& release)
{
    return {phase, UpdateFailure::none, release};
}

// Applies the record rules again, so a catalog that was not built by parseCatalog is held to them
// too. It then adds what a record alone cannot show: that it agrees with its catalog and that its
// address lies under the configured prefix.
bool isAcceptedRecord (const Artifact& artifact, const Catalog& catalog, const ProductConfiguration& configuration)
{
    return isValidC7ReleaseRecord (artifact) && artifact.productId == catalog.productId &&
           artifact.channel == catalog.channel &&
           validateTrustedUrl (artifact.url, configuration.trustedUrlPrefix, artifact.installerFilename);
}

// A release a selection may name: absent, or an accepted record of a release version (no
// pre-release) for the selection's own platform and architecture.
bool isAcceptedSelectionEntry (const std::optional<Artifact>& entry, const Selection& selection, const Catalog& catalog,
                               const ProductConfiguration& configuration)
{
    if (!entry)
        return true;
    const auto version = parseSemVer (entry->semver);
    // `version` is tested before it is dereferenced. A pre-release such as "2.0.0-rc.1" may stand
    // among the artifacts, but naming it in a selection refuses the feed.
    return isAcceptedRecord (*entry, catalog, configuration) && version && version->preRelease.empty() &&
           entry->platform == selection.platform && entry->arch == selection.arch;
}

bool isKnownPlatformAndArch (const Selection& selection)
{
    if (selection.platform == "windows")
        return selection.arch == "x64";
    if (selection.platform == "macos")
        return selection.arch == "arm64" || selection.arch == "x86_64" || selection.arch == "universal";
    return false;
}

bool installedVersionWithdrawn (const Catalog& catalog, const ProductConfiguration& configuration)
{
    // Searches the full artifact list, because the installed version may be in no selection any
    // more. Versions are compared as text, build metadata included: an installed "1.2.0+5" does
    // not match a withdrawn "1.2.0".
    for (const auto& artifact : catalog.artifacts)
        if (artifact.productId == configuration.productId && artifact.semver == configuration.currentVersion &&
            artifact.withdrawn && artifact.platform == platformName (configuration.platform) &&
            sameArch (configuration, artifact.arch))
            return true;
    return false;
}

CatalogDecision decide (const Catalog& catalog, const ProductConfiguration& configuration,
                        const PersistedState& persisted)
{
    if (catalog.schemaVersion != 1)
        return fail (UpdateFailure::unsupportedSchema);
    if (!hasNonWhitespace (configuration.productId))
        return fail (UpdateFailure::productMismatch);
    if (!hasNonWhitespace (configuration.channel))
        return fail (UpdateFailure::channelMismatch);
    if (catalog.productId != configuration.productId)
        return fail (UpdateFailure::productMismatch);
    if (catalog.channel != configuration.channel)
        return fail (UpdateFailure::channelMismatch);
    if (!configuration.runningOsVersion)
        return fail (UpdateFailure::osVersionUnknown);
    const auto installed = parseSemVer (configuration.currentVersion);
    if (!installed)
        return fail (UpdateFailure::invalidFeed);

    // Every record is checked before any is chosen, so the result does not depend on which
    // platform's entry is bad.
    for (const auto& artifact : catalog.artifacts)
        if (!isAcceptedRecord (artifact, catalog, configuration))
            return fail (UpdateFailure::invalidFeed);
    for (const auto& selection : catalog.selections)
        if (!isKnownPlatformAndArch (selection) ||
            !isAcceptedSelectionEntry (selection.current, selection, catalog, configuration) ||
            !isAcceptedSelectionEntry (selection.previous, selection, catalog, configuration))
            return fail (UpdateFailure::invalidFeed);

    // Worked out before the selections are looked at, because each later exit without an offer
    // must still tell the user of a withdrawn version. `noOffer` carries that answer to all of
    // them.
    const bool withdrawn = installedVersionWithdrawn (catalog, configuration);
    const CatalogDecision noOffer{withdrawn ? UpdatePhase::withdrawnNoReplacement : UpdatePhase::noUpdateAvailable,
                                  UpdateFailure::none, std::nullopt};
    if (catalog.selections.empty())
        return noOffer;

    // The best-matching selection: an exact architecture beats "universal"; two of the best
    // level make the feed ambiguous.
    const std::string platform = platformName (configuration.platform);
    // Points into the catalog's own list, which stays unchanged during the call. On an arm64 Mac,
    // a "universal" entry is taken at level 1 and a later "arm64" one replaces it at level 2; a
    // second "arm64" entry then fails the feed.
    const Selection* chosen = nullptr;
    int bestLevel = 0;
    for (const auto& selection : catalog.selections)
    {
        if (selection.platform != platform)
            continue;
        int level = 0;
        if (selection.arch == configuration.arch)
            level = 2;
        else if (configuration.platform == Platform::macos && selection.arch == "universal")
            level = 1;
        if (level == 0 || level < bestLevel)
            continue;
        if (level == bestLevel)
            return fail (UpdateFailure::invalidFeed);
        bestLevel = level;
        chosen = &selection;
    }
    // `previous` is not used as a substitute when the selection has no current release.
    if (chosen == nullptr || !chosen->current)
        return noOffer;

    const auto& candidate = *chosen->current;
    if (candidate.productId != configuration.productId || candidate.channel != configuration.channel ||
        candidate.platform != platform || candidate.platform != chosen->platform || candidate.arch != chosen->arch)
        return fail (UpdateFailure::invalidFeed);

    const auto minimum = parseMinOs (configuration.platform, candidate.minOs);
    if (!minimum)
        return fail (UpdateFailure::invalidMinOs);
    // A system that is too old is no error. With 10.15.7 running and a minimum of "11.0", read as
    // 11.0.0, nothing is offered; a system exactly at the minimum goes on.
    if (*configuration.runningOsVersion < *minimum)
        return noOffer;

    if (candidate.schemaVersion != 1)
        return fail (UpdateFailure::releaseNotAcceptable);
    // Only Windows has a setting that waives the signature, and notarization is not asked for
    // there. Every other platform needs both.
    const bool signatureMissing = configuration.platform == Platform::windows
                                      ? !candidate.isSigned && !configuration.allowUnsignedOnWindows
                                      : !candidate.isSigned || !candidate.notarized;
    if (signatureMissing || !isLowercaseSha256 (candidate.sha256))
        return fail (UpdateFailure::releaseNotAcceptable);
    if (!isExactInstallerFilenameLegal (candidate.installerFilename, configuration.platform))
        return fail (UpdateFailure::illegalInstallerName);
    // A withdrawn release, or one whose size is absent or out of range, is passed over without a
    // failure. A size of exactly 4,294,967,296 bytes (4 GiB) is still accepted.
    if (candidate.withdrawn || !candidate.sizeBytes || *candidate.sizeBytes < 1 ||
        *candidate.sizeBytes > 4'294'967'296LL)
        return noOffer;
    if (!validateTrustedUrl (candidate.url, configuration.trustedUrlPrefix, candidate.installerFilename))
        return fail (UpdateFailure::untrustedUrl);
    const auto offered = parseSemVer (candidate.semver);
    if (!offered)
        return fail (UpdateFailure::invalidFeed);

    // Comes before the version comparison, so a withdrawn installation may be offered an older
    // release: with 2.1.0 withdrawn and 2.0.3 current, 2.0.3 is the replacement. A skipped version
    // is not considered here.
    if (withdrawn)
        return offer (UpdatePhase::replacementAvailable, candidate);
    // Skipping matches the exact version text, so any later release is announced again. The
    // skipped release is still passed on, only under another phase.
    if (compare (*installed, *offered) < 0)
        return offer (persisted.skippedVersion == candidate.semver ? UpdatePhase::updateSkipped
                                                                   : UpdatePhase::updateAvailable,
                      candidate);
    // Also reached when the installed version is newer than the current release. The release is
    // attached all the same, so a present `offeredRelease` does not by itself mean an update.
    return offer (UpdatePhase::upToDate, candidate);
}
} // namespace

bool sameArch (const ProductConfiguration& configuration, const std::string& arch)
{
    return arch == configuration.arch || (configuration.platform == Platform::macos && arch == "universal");
}

CatalogDecision evaluateCatalog (const Catalog& catalog, const ProductConfiguration& configuration,
                                 const PersistedState& persisted)
{
    auto decision = decide (catalog, configuration, persisted);
    // Applied to every decision that carries a release, `upToDate` and `updateSkipped` included,
    // so no release leaves here with a file name this target cannot use as it stands.
    if (decision.offeredRelease && !isVerbatimBasenameLegalForTarget (decision.offeredRelease->installerFilename))
        return fail (UpdateFailure::illegalInstallerName);
    return decision;
}
} // namespace plinkhaus::updater
