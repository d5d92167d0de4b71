/*
 * Reads and describes the package folders of the local Community cache. A scan walks the cache
 * folder, derives a key from each folder name, refuses folders that resolve outside the cache, and
 * builds one preset entry from the package's metadata, install record and manifest; a rejected
 * folder yields a reason instead of ending the scan. The other half serves installs: it derives a
 * key from a catalog detail, maps it to a folder and writes the record that a later scan requires.
 * Both halves share the same key rules and file names, so they must change together.
 */
#include "online/CommunityPresetCache.h"

#include "core/FolderContainment.h"
#include "core/JsonValue.h"
#include "core/OneLineJson.h"
#include "core/OrluneDataPaths.h"
#include "core/ShallowParsing.h"
#include "online/LenientJson.h"
#include "online/SharePackageLayout.h"
#include "presets/PresetStorage.h"
#include "presets/PresetQueryEngine.h"
#include "presets/TagNormalization.h"

namespace orlune::online
{
namespace
{
using namespace sharepackage;

// Used both to write the install record and to read it back, so the two sides cannot drift apart.
const juce::Identifier titleKey ("title");

// Builds the entry of one package folder, or returns the reason it is rejected.
std::optional<PresetInfo> readPackage (const juce::File& folder, const juce::String& key, juce::String& reason)
{
    // All four files must be present before any of them is parsed; the reason names the first one
    // missing.
    for (const auto* required : { presetName, metaName, manifestName, installStateName })
    {
        if (! folder.getChildFile (required).existsAsFile())
        {
            reason = juce::String ("missing ") + required;
            return std::nullopt;
        }
    }

    // A file that is unreadable, malformed or not an object comes back as a void value, so the one
    // check below covers all three.
    const auto installState = CommunityPresetCache::parseJsonFile (folder.getChildFile (installStateName));
    if (! isJsonObject (installState))
    {
        reason = "invalid install_state.json";
        return std::nullopt;
    }

    const auto installSource = getStr (installState, "source").trim().toLowerCase();
    // A record without a source is accepted; any other source is rejected. Trimming and
    // lower-casing let " Community " pass, and writeInstallState() itself writes "community".
    if (installSource.isNotEmpty() && installSource != "community")
    {
        reason = "install_state.json is not a Community install";
        return std::nullopt;
    }

    const auto manifest = CommunityPresetCache::parseJsonFile (folder.getChildFile (manifestName));
    if (! isJsonObject (manifest))
    {
        reason = "invalid manifest.json";
        return std::nullopt;
    }

    // Paths, source and pack are set after loading, so whatever the metadata says about them is
    // overridden for an installed package.
    auto entry = PresetStorage::loadMeta (folder.getChildFile (presetName));
    entry.stateFile = folder.getChildFile (presetName);
    entry.metaFile = folder.getChildFile (metaName);
    entry.source = PresetSourceType::Installed;
    entry.packId = "Installed";

    // Each candidate is used only while the name is still empty: the preset's own metadata wins,
    // then the install record, then the manifest, and the folder key last. The scan skips empty
    // keys, so the last one always supplies a name.
    for (const auto& fallback : { getStr (installState, titleKey), getStr (manifest, titleKey), key })
        if (entry.name.isEmpty())
            entry.name = fallback;

    for (const auto& fallback : { getStr (manifest, "creator"), getStr (manifest, "author") })
        if (entry.author.isEmpty())
            entry.author = fallback;

    if (entry.description.isEmpty())
        entry.description = getStr (manifest, "description");
    if (entry.description.isEmpty())
        entry.description = "Installed locally from the ORLUNE Community library.";

    // Manifest tags are added to those from the metadata, not put in their place. Normalising has
    // to come after this, or the added tags would keep their raw spelling.
    CommunityPresetCache::addManifestStringArray (manifest, "tags", entry.tags.freeform);
    CommunityPresetCache::addManifestStringArray (manifest, "genres", entry.tags.genre);
    for (auto* list : { &entry.tags.type, &entry.tags.genre, &entry.tags.character, &entry.tags.engine,
                        &entry.tags.freeform })
        normalizeTags (*list);

    // The preset file is looked up again because it may have been removed since the first check.
    if (! entry.stateFile.existsAsFile() || entry.name.isEmpty())
    {
        reason = "installed preset metadata is invalid";
        return std::nullopt;
    }
    return entry;
}
} // namespace

std::vector<PresetInfo> CommunityPresetCache::scanInstalledPresetInfos (std::vector<juce::String>* errors)
{
    // An empty root is passed on as an empty File, which the scan answers with an empty list, so
    // no child path is built from a root that has no path.
    const auto root = getOrluneDataRoot();
    return scanInstalledPresetInfosIn (root.getFullPathName().isEmpty() ? juce::File()
                                                                         : root.getChildFile (cacheFolderName),
                                       errors);
}

std::vector<PresetInfo> CommunityPresetCache::scanInstalledPresetInfosIn (const juce::File& cacheFolder,
                                                                          std::vector<juce::String>* errors)
{
    std::vector<PresetInfo> results;
    if (cacheFolder.getFullPathName().isEmpty() || ! cacheFolder.isDirectory())
        return results;

    // Only direct subfolders are listed. Linked ones are included on purpose, so that the
    // containment check below can report them.
    for (const auto& folder : cacheFolder.findChildFiles (juce::File::findDirectories, false, "*",
                                                          juce::File::FollowSymlinks::yes))
    {
        // The key serves the error line and the name fallback; files are read from the folder as
        // found, even if its name is not in key form. The staging folder is skipped without an
        // error because it is not a package.
        const auto key = sanitizeKey (folder.getFileName());
        if (key.isEmpty() || key == stagingFolderName)
            continue;

        juce::String reason;
        std::optional<PresetInfo> entry;
        // A package folder that links out of the cache is never read.
        if (resolvesInsideFolder (folder, cacheFolder))
            entry = readPackage (folder, key, reason);
        else
            reason = "package folder links outside the Community Presets folder";

        if (entry.has_value())
            results.push_back (std::move (*entry));
        else if (errors != nullptr)
            errors->push_back (key + ": " + reason);
    }

    // The order in which a directory lists its folders is not defined, so sorting gives callers a
    // steady order.
    PresetQueryEngine::applySort (results, QuerySort::NameAscending);
    return results;
}

juce::File CommunityPresetCache::getOrluneDataRoot()
{
    return OrluneDataPaths::getDataRoot();
}

// Steps run in a fixed order: " ../My Pack..v2. " is trimmed, becomes ".._My_Pack..v2." by
// replacement, "._My_Pack.v2." once double dots collapse, and "_My_Pack.v2" after the ends are
// stripped. Names made only of dots give an empty key, which callers must handle.
juce::String CommunityPresetCache::sanitizeKey (juce::String name)
{
    name = name.trim();
    if (name.isEmpty())
        return {};

    juce::String key;
    // Walks whole Unicode characters rather than bytes, so one non-ASCII character becomes one
    // underscore.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '.' || c == '_';
        key += keep ? c : static_cast<juce::juce_wchar> ('_');
    }

    // One pass can leave new pairs: "...." turns into ".." and needs a second pass to become ".".
    while (key.contains (".."))
        key = key.replace ("..", ".");

    while (key.startsWithChar ('.'))
        key = key.substring (1);
    while (key.endsWithChar ('.'))
        key = key.dropLastCharacters (1);
    return key;
}

juce::String CommunityPresetCache::makePackageKey (const DetailResponse& detail)
{
    const juce::String candidates[] = { detail.delivery.packageId, detail.packageId, detail.delivery.presetId,
                                        detail.item.slug,
                                        detail.item.id > 0 ? juce::String (detail.item.id) : juce::String() };
    // The first non-empty candidate decides alone. If it sanitizes to nothing, as "..." does, the
    // result is empty and later candidates are not tried.
    for (const auto& candidate : candidates)
        if (candidate.isNotEmpty())
        {
            // The staging folder's own name would make the package folder the staging folder.
            const auto key = sanitizeKey (candidate);
            return key == stagingFolderName ? juce::String() : key;
        }
    return {};
}

juce::File CommunityPresetCache::getPackageDirForKey (const juce::String& key)
{
    // A blank key would give an empty child name, and that names the cache folder itself instead
    // of a package.
    if (key.trim().isEmpty())
        return {};
    return getOrluneDataRoot().getChildFile (cacheFolderName).getChildFile (sanitizeKey (key));
}

bool CommunityPresetCache::writeInstallState (const juce::File& folder, const DetailResponse& detail,
                                              const juce::String& packageKey, const juce::String& sha256,
                                              juce::String* error)
{
    juce::DynamicObject::Ptr record = new juce::DynamicObject();
    record->setProperty ("schemaVersion", 1);
    record->setProperty ("installedUtc", juce::Time::getCurrentTime().toISO8601 (true));
    record->setProperty ("packageKey", packageKey);
    record->setProperty ("package_id", detail.delivery.packageId.isNotEmpty() ? detail.delivery.packageId
                                                                              : detail.packageId);
    record->setProperty ("preset_id", detail.delivery.presetId);
    record->setProperty ("slug", detail.item.slug);
    record->setProperty (titleKey, detail.item.title);
    record->setProperty ("sha256", sha256);
    record->setProperty ("version", detail.delivery.version);
    record->setProperty ("source", "community");

    // The project's writer keeps the record valid JSON whatever a server puts in a title.
    const bool written = folder.isDirectory()
                         && folder.getChildFile (installStateName).replaceWithText (toOneLineJson (juce::var (record.get())));
    // A missing folder and a failed write both end here; the folder is tested first, so no write
    // is attempted without it.
    if (! written && error != nullptr)
        *error = "Could not write Community install_state.json.";
    return written;
}

juce::var CommunityPresetCache::parseJsonFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    const auto parsed = parsing::parseJson (file.loadFileAsString());
    return isJsonObject (parsed) ? parsed : juce::var();
}

void CommunityPresetCache::addManifestStringArray (const juce::var& manifest, const juce::Identifier& property,
                                                   std::vector<juce::String>& target)
{
    // Nothing is compared with what `target` already holds, so a tag found in both the metadata
    // and the manifest is in the list twice when readPackage() normalises it.
    for (const auto& text : getStrArray (manifest, property))
        target.push_back (text);

    if (const auto single = getStr (manifest, property); single.isNotEmpty())
        target.push_back (single);
}
} // namespace orlune::online
