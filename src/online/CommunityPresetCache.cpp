#include "online/CommunityPresetCache.h"

#include "core/FolderContainment.h"
#include "core/JsonValue.h"
#include "core/OrluneDataPaths.h"
#include "core/ShallowParsing.h"
#include "online/LenientJson.h"
#include "presets/PresetStorage.h"
#include "presets/PresetQueryEngine.h"
#include "presets/TagNormalization.h"

namespace orlune::online
{
namespace
{
const char* const stateFileName = "preset.orlpreset";
const char* const metaFileName = "preset.orlpreset.meta.json";
const char* const manifestFileName = "manifest.json";
const char* const installStateFileName = "install_state.json";

const juce::Identifier titleKey ("title");

// Builds the entry of one package folder, or returns the reason it is rejected.
std::optional<PresetInfo> readPackage (const juce::File& folder, const juce::String& key, juce::String& reason)
{
    for (const auto* required : { stateFileName, metaFileName, manifestFileName, installStateFileName })
    {
        if (! folder.getChildFile (required).existsAsFile())
        {
            reason = juce::String ("missing ") + required;
            return std::nullopt;
        }
    }

    const auto installState = CommunityPresetCache::parseJsonFile (folder.getChildFile (installStateFileName));
    if (! isJsonObject (installState))
    {
        reason = "invalid install_state.json";
        return std::nullopt;
    }

    const auto installSource = getStr (installState, "source").trim().toLowerCase();
    if (installSource.isNotEmpty() && installSource != "community")
    {
        reason = "install_state.json is not a Community install";
        return std::nullopt;
    }

    const auto manifest = CommunityPresetCache::parseJsonFile (folder.getChildFile (manifestFileName));
    if (! isJsonObject (manifest))
    {
        reason = "invalid manifest.json";
        return std::nullopt;
    }

    auto entry = PresetStorage::loadMeta (folder.getChildFile (stateFileName));
    entry.stateFile = folder.getChildFile (stateFileName);
    entry.metaFile = folder.getChildFile (metaFileName);
    entry.source = PresetSourceType::Installed;
    entry.packId = "Installed";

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

    CommunityPresetCache::addManifestStringArray (manifest, "tags", entry.tags.freeform);
    CommunityPresetCache::addManifestStringArray (manifest, "genres", entry.tags.genre);
    for (auto* list : { &entry.tags.type, &entry.tags.genre, &entry.tags.character, &entry.tags.engine,
                        &entry.tags.freeform })
        normalizeTags (*list);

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
    const auto root = getOrluneDataRoot();
    return scanInstalledPresetInfosIn (root.getFullPathName().isEmpty() ? juce::File()
                                                                         : root.getChildFile ("Community Presets"),
                                       errors);
}

std::vector<PresetInfo> CommunityPresetCache::scanInstalledPresetInfosIn (const juce::File& cacheFolder,
                                                                          std::vector<juce::String>* errors)
{
    std::vector<PresetInfo> results;
    if (cacheFolder.getFullPathName().isEmpty() || ! cacheFolder.isDirectory())
        return results;

    for (const auto& folder : cacheFolder.findChildFiles (juce::File::findDirectories, false, "*",
                                                          juce::File::FollowSymlinks::yes))
    {
        const auto key = sanitizeKey (folder.getFileName());
        if (key.isEmpty() || key == "_staging")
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

    PresetQueryEngine::applySort (results, QuerySort::NameAscending);
    return results;
}

juce::File CommunityPresetCache::getOrluneDataRoot()
{
    return OrluneDataPaths::getDataRoot();
}

juce::String CommunityPresetCache::sanitizeKey (juce::String name)
{
    name = name.trim();
    if (name.isEmpty())
        return {};

    juce::String key;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
                          || c == '.' || c == '_';
        key += keep ? c : static_cast<juce::juce_wchar> ('_');
    }

    while (key.contains (".."))
        key = key.replace ("..", ".");

    while (key.startsWithChar ('.'))
        key = key.substring (1);
    while (key.endsWithChar ('.'))
        key = key.dropLastCharacters (1);
    return key;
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
    for (const auto& text : getStrArray (manifest, property))
        target.push_back (text);

    if (const auto single = getStr (manifest, property); single.isNotEmpty())
        target.push_back (single);
}
} // namespace orlune::online
