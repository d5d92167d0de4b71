#pragma once

#include "updater/ReleaseFeed.h"
#include "updater/UpdaterRecords.h"

#include <optional>
#include <string>

// What a parsed release feed means for this installation: which release, if any, is offered
// and what the check publishes. Pure functions; any thread.
namespace plinkhaus::updater
{
struct CatalogDecision
{
    UpdatePhase phase = UpdatePhase::noUpdateAvailable;
    UpdateFailure failureCode = UpdateFailure::none; // none unless phase is checkFailed
    std::optional<Artifact> offeredRelease;
};

// The architecture text fits the configured one: the same text, or "universal" on macOS.
bool sameArch (const ProductConfiguration& configuration, const std::string& arch);

// Decides the check's result. `configuration` is the check's copy with `runningOsVersion`
// filled in; of `persisted` only the skipped version is read. A feed with any invalid record,
// even one for another platform, is refused whole. A Linux installation finds no selection
// for its platform in a feed of macOS and Windows releases, so it is offered nothing.
CatalogDecision evaluateCatalog (const Catalog& catalog, const ProductConfiguration& configuration,
                                 const PersistedState& persisted);
} // namespace plinkhaus::updater
