/*
 * Turns folders on disk into file-backed catalog entries, handing over names, categories and paths
 * without reading any audio. For factory packs, each manifest's listed items go first, and the WAV
 * files they did not claim are then added from the pack folder. User WAV files come from a single
 * folder level, and recipe files are merely listed. Stable ids are built from pack ids, item ids
 * and paths, so a repeated scan refreshes the same entries instead of adding new ones.
 */
#include "processor/assets/WavetableLibraryScan.h"

#include "core/FolderContainment.h"
#include "core/RelativeContentPath.h"
#include "core/ShallowParsing.h"

namespace ORLUNE::WavetableLibraryScan
{
namespace
{
using Entry = WavetableCatalog::Entry;

const juce::String kFactory ("Factory");
const juce::String kNativeFactory ("Native Factory");
const juce::String kUncategorised ("Uncategorised");

// A JSON object; JUCE also reports arrays as objects.
bool isJsonObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

// A marker counts anywhere in the text and in any letter case, so "My Dummy Pad" matches; an empty
// text does not.
bool looksLikeNativeFactoryFixturePlaceholder (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();
    return lower.contains ("replace with") || lower.contains ("wavetable name") || lower.contains ("dummy") ||
           lower.contains ("placeholder");
}

// The folders of the path become the categories below the two fixed ones: "Bass/Growl/a.wav" gives
// Factory, Native Factory, Bass, Growl. Blank pieces are dropped.
juce::StringArray makeNativeFactoryCategoryPathFromRelativeWavPath (const juce::String& relativePath)
{
    juce::StringArray path (kFactory, kNativeFactory);
    const auto normalised = orlune::normaliseRelativeContentPath (relativePath);
    const int lastSlash = normalised.lastIndexOfChar ('/');
    if (lastSlash >= 0)
        for (const auto& piece : juce::StringArray::fromTokens (normalised.substring (0, lastSlash), "/", {}))
            if (piece.trim().isNotEmpty())
                path.add (piece.trim());

    // Still just the two fixed levels means the file lies directly in the pack folder, as "a.wav"
    // does.
    if (path.size() < 3)
        path.add (kUncategorised);
    return path;
}

// The caller must have checked isArray(), since the array pointer is used without a test. Elements
// that are not strings are converted to text.
juce::StringArray textsOf (const juce::var& array)
{
    juce::StringArray texts;
    for (const auto& element : *array.getArray())
        texts.add (element.toString());
    return texts;
}

// An array in "categoryPath" wins over one in "category". A "category" given as a plain string is
// not an array, so the folders of the file decide instead.
juce::StringArray makeItemCategoryPath (const juce::var& item, const juce::String& relativePath)
{
    juce::StringArray raw;
    if (const auto& categoryPath = item["categoryPath"]; categoryPath.isArray())
        raw = textsOf (categoryPath);
    else if (const auto& category = item["category"]; category.isArray())
        raw = textsOf (category);
    else
        raw = makeNativeFactoryCategoryPathFromRelativeWavPath (relativePath);

    juce::StringArray path;
    for (const auto& element : raw)
        if (element.trim().isNotEmpty())
            path.add (element.trim());
    // An array that is empty or holds only blanks ends here, and becomes Factory, Native Factory,
    // Uncategorised once the prefix is added.
    if (path.isEmpty())
        path.add (kUncategorised);

    // A manifest may write the prefix itself, in any letter case, and it is then kept as written;
    // ["Bass"] lacks it and becomes Factory, Native Factory, Bass.
    const bool hasPrefix = path.size() >= 2 && path[0].equalsIgnoreCase (kFactory) &&
                           path[1].equalsIgnoreCase (kNativeFactory);
    if (!hasPrefix)
    {
        // Both go in at index 0, so the second level has to be inserted first.
        path.insert (0, kNativeFactory);
        path.insert (0, kFactory);
    }
    return path;
}

// File paths carry the platform's separators. Every relative path compared in usedPaths or put
// into a "file:" id comes through here, so that both passes of scanManifest spell a file alike.
juce::String relativePathInPack (const juce::File& file, const juce::File& packFolder)
{
    return orlune::normaliseRelativeContentPath (file.getRelativePathFrom (packFolder));
}

// Sets no slot; that is left to the catalog when the entry is added or refreshed.
Entry makeFactoryEntry (const juce::String& stableId, const juce::String& name, juce::StringArray categoryPath,
                        const juce::File& file, const juce::String& version)
{
    Entry entry;
    entry.stableId = stableId;
    entry.name = name;
    entry.kind = WavetableCatalog::NativeFactory;
    entry.categoryPath = std::move (categoryPath);
    entry.file = file;
    entry.sourceVersion = version;
    return entry;
}

// A manifest that is not a JSON object or has no packId contributes nothing, not even discovered
// files. Faults in single items cost only those items.
void scanManifest (WavetableCatalog& catalog, const juce::File& manifest)
{
    const auto manifestPath = manifest.getFullPathName();
    const auto packFolder = manifest.getParentDirectory();

    const auto json = orlune::parsing::parseJson (manifest.loadFileAsString());
    if (!isJsonObject (json))
    {
        catalog.addDiagnostic ("Invalid Native Factory manifest JSON: " + manifestPath);
        return;
    }

    const auto packId = json["packId"].toString().trim();
    const auto packVersion = json["version"].toString().trim();
    // The packId is part of each stable id made below and keeps equal item ids in two packs apart.
    if (packId.isEmpty())
    {
        catalog.addDiagnostic ("Native Factory manifest missing packId: " + manifestPath);
        return;
    }

    // Relative paths of the files that listed items claimed, compared without regard to case. The
    // discovery pass skips them, so a listed file does not get a second entry under another id.
    juce::StringArray usedPaths;
    if (const auto& items = json["items"]; !items.isArray())
    {
        catalog.addDiagnostic ("Native Factory manifest has no items array; auto-discovering WAV files in: " +
                               manifestPath);
    }
    else
    {
        for (const auto& item : *items.getArray())
        {
            if (!isJsonObject (item))
                continue;

            const auto fileText = orlune::normaliseRelativeContentPath (item["file"].toString());
            auto id = item["id"].toString().trim();
            auto name = item["name"].toString().trim();

            if (looksLikeNativeFactoryFixturePlaceholder (fileText) || looksLikeNativeFactoryFixturePlaceholder (id) ||
                looksLikeNativeFactoryFixturePlaceholder (name))
            {
                catalog.addDiagnostic ("Skipping Native Factory scaffold placeholder item in: " + manifestPath);
                continue;
            }
            if (fileText.isEmpty())
            {
                catalog.addDiagnostic ("Skipping Native Factory manifest item without file path in: " + manifestPath);
                continue;
            }

            // A manifest written where names ignore case may name the file in other letters.
            const auto wav = orlune::childFileMatchingCase (packFolder, fileText);
            // A listed item may only name a file that resolves inside its own pack folder. Items
            // skipped up to here have not entered usedPaths, so a WAV file of theirs within the
            // pack is still open to discovery.
            if (!orlune::pathResolvesInsideFolder (wav, packFolder))
            {
                catalog.addDiagnostic ("Skipping Native Factory manifest item whose file lies outside its pack folder ("
                                       + fileText + ") in: " + manifestPath);
                continue;
            }

            const auto relativePath = relativePathInPack (wav, packFolder);
            usedPaths.addIfNotAlreadyThere (relativePath, true);

            // Gives the same id as the discovery pass: in pack "core", "Bass/a.wav" becomes
            // "native:core:file:Bass/a.wav" either way. Listing a file without an id therefore
            // keeps the stable id it had when discovered.
            if (id.isEmpty())
                id = "file:" + relativePath;
            if (name.isEmpty())
                name = wav.getFileNameWithoutExtension();

            // An item's own version wins as soon as the property exists, even when it is blank;
            // otherwise the pack's version applies. It ends up in the entry's source signature.
            const auto version = item.getDynamicObject()->hasProperty ("version") ? item["version"].toString().trim() : packVersion;

            catalog.addOrRefreshFileBackedEntry (makeFactoryEntry ("native:" + packId + ":" + id, name,
                                                                   makeItemCategoryPath (item, relativePath), wav,
                                                                   version));
        }
    }

    // Runs with or without an items array, through all subfolders; noCycles keeps linked folders
    // from looping the search.
    for (const auto& wav : packFolder.findChildFiles (juce::File::findFiles, true, "*.wav",
                                                      juce::File::FollowSymlinks::noCycles))
    {
        const auto relativePath = relativePathInPack (wav, packFolder);
        if (usedPaths.contains (relativePath, true))
            continue;
        catalog.addOrRefreshFileBackedEntry (makeFactoryEntry (
            "native:" + packId + ":file:" + relativePath, wav.getFileNameWithoutExtension(),
            makeNativeFactoryCategoryPathFromRelativeWavPath (relativePath), wav, packVersion));
    }
}
} // namespace

// Diagnostics are cleared first, so those left afterwards stem from this scan or later. Of the
// existing entries, only factory ones that are both missing and placeholder-like are removed;
// others stay and are refreshed when their stable id turns up again.
void scanNativeFactoryManifests (WavetableCatalog& catalog, const juce::File& catalogFolder)
{
    catalog.clearDiagnostics();
    catalog.removeEntries (
        [] (const Entry& e)
        {
            return e.kind == WavetableCatalog::NativeFactory && e.missing &&
                   (looksLikeNativeFactoryFixturePlaceholder (e.name) ||
                    looksLikeNativeFactoryFixturePlaceholder (e.file.getFileName()));
        });

    if (!catalogFolder.isDirectory())
        catalogFolder.createDirectory();

    // Each manifest.json, at any depth, makes the folder it lies in a pack of its own.
    for (const auto& manifest : catalogFolder.findChildFiles (juce::File::findFiles, true, "manifest.json",
                                                              juce::File::FollowSymlinks::noCycles))
        scanManifest (catalog, manifest);
}

// The stable id holds the full path, so a moved or renamed file counts as a different wavetable.
Entry makeUserWavetableEntry (const juce::File& wav)
{
    Entry entry;
    entry.stableId = "user:wavetable:" + wav.getFullPathName();
    entry.name = wav.getFileNameWithoutExtension();
    entry.kind = WavetableCatalog::UserWavetable;
    entry.categoryPath = juce::StringArray ("User", "Wavetables");
    entry.file = wav;
    return entry;
}

// Subfolders are not searched. A file is listed whatever slot the catalog returns for it,
// including 0.
std::vector<juce::File> scanUserWavetables (WavetableCatalog& catalog, const juce::File& wavetablesFolder)
{
    std::vector<juce::File> files;
    for (const auto& wav : wavetablesFolder.findChildFiles (juce::File::findFiles, false, "*.wav"))
    {
        files.push_back (wav);
        catalog.addOrRefreshFileBackedEntry (makeUserWavetableEntry (wav));
    }
    return files;
}

// Leaves the catalog alone, since recipe files get no slot here; subfolders are not searched.
std::vector<juce::File> listForgePresetFiles (const juce::File& forgeFolder)
{
    std::vector<juce::File> files;
    for (const auto& file : forgeFolder.findChildFiles (juce::File::findFiles, false, "*.orluneforge"))
        files.push_back (file);
    return files;
}
} // namespace ORLUNE::WavetableLibraryScan
