/*
 * Builds small package folders on disk and checks what a scan of them returns: the preset entries,
 * and one line of text for a rejected folder. Most tests work in a temporary folder through the
 * Cache helper, which writes a complete valid package that the test then damages or fills with
 * other JSON. The last test uses the real Community folder under the data root instead, so it
 * clears that folder before and after. Key clean-up is tested on its own, because a scan also
 * applies it to folder names.
 */
#include "online/CommunityPresetCache.h"

#include "core/OrluneDataPaths.h"
#include "presets/PresetFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using orlune::PresetInfo;
using orlune::online::CommunityPresetCache;
using orlune::test::TempFolder;
using orlune::test::namesOf;
using Strings = std::vector<juce::String>;

TEST (CommunityPresetCache, SanitizeKey)
{
    // Outer blanks and dots go, runs of dots shrink to one, and other characters outside the
    // accepted set become underscores. The accented letter is two bytes in UTF-8 but one
    // character, so with the slash after it "Caf__x" has two underscores, not three.
    const std::pair<const char*, const char*> cases[] = {
        { " My Pack.v2 ", "My_Pack.v2" },
        { "..hidden...", "hidden" },
        { "a..b", "a.b" },
        { "a....b", "a.b" },
        { "_staging", "_staging" },
        { "   ", "" },
        { "Caf\xc3\xa9/x", "Caf__x" },
        { "ok-Name_1", "ok-Name_1" },
    };
    for (const auto& [name, key] : cases)
    {
        const auto once = CommunityPresetCache::sanitizeKey (juce::String::fromUTF8 (name));
        EXPECT_EQ (once, key) << name;
        // A key may be cleaned again by a later caller, so a second pass must not change it;
        // otherwise one package could end up under two folder names.
        EXPECT_EQ (CommunityPresetCache::sanitizeKey (once), once) << "idempotent for " << name;
    }
}

TEST (CommunityPresetCache, DataRootIsTheSharedLibraryRoot)
{
    EXPECT_EQ (CommunityPresetCache::getOrluneDataRoot(), orlune::OrluneDataPaths::getDataRoot());
}

// Builds package folders in a cache folder.
struct Cache
{
    // The defaults make a package that the scan accepts under the name "Pkg". A test passes just
    // the JSON it wants to vary, or deletes a file from the returned folder afterwards.
    juce::File package (const juce::String& folderName, const juce::String& sidecar = R"({"name": "Pkg"})",
                        const juce::String& manifest = "{}", const juce::String& installState = R"({"source": "community"})")
    {
        const auto dir = folder.get().getChildFile (folderName);
        orlune::test::writeStateFile (dir.getChildFile ("preset.orlpreset"));
        orlune::test::writeSidecar (dir.getChildFile ("preset.orlpreset"), sidecar);
        dir.getChildFile ("manifest.json").replaceWithText (manifest);
        dir.getChildFile ("install_state.json").replaceWithText (installState);
        return dir;
    }

    std::vector<PresetInfo> scan (Strings* errors = nullptr) const
    {
        return CommunityPresetCache::scanInstalledPresetInfosIn (folder.get(), errors);
    }

    TempFolder folder;
};

TEST (CommunityPresetCache, RejectedPackagesGiveOneExactLineEach)
{
    // Eleven folders are made: eight are rejected with a line, "good" is listed, and "_staging"
    // and the blank name are passed over without a line.
    Cache cache;
    cache.package ("no-state").getChildFile ("preset.orlpreset").deleteFile();
    cache.package ("no-meta").getChildFile ("preset.orlpreset.meta.json").deleteFile();
    cache.package ("no-manifest").getChildFile ("manifest.json").deleteFile();
    cache.package ("no-install").getChildFile ("install_state.json").deleteFile();
    // A directory with the state file's name must count as missing, so the check has to ask for a
    // file and not merely for something that exists.
    const auto stateIsFolder = cache.package ("state-folder").getChildFile ("preset.orlpreset");
    stateIsFolder.deleteFile();
    stateIsFolder.createDirectory();
    // Valid JSON of the wrong shape: an array where an object is needed is reported as invalid,
    // the same for the manifest two lines below.
    cache.package ("bad-install", R"({"name": "X"})", "{}", "[1]");
    cache.package ("foreign", R"({"name": "X"})", "{}", R"({"source": "marketplace"})");
    cache.package ("bad-manifest", R"({"name": "X"})", "[\"array\"]");
    cache.package ("good");
    cache.package ("_staging");
    cache.package ("   ");

    Strings errors;
    const auto entries = cache.scan (&errors);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "Pkg");

    // Folders come back from the disk in no fixed order, so the lines are sorted before the exact
    // comparison.
    std::sort (errors.begin(), errors.end());
    EXPECT_EQ (errors, (Strings { "bad-install: invalid install_state.json",
                                  "bad-manifest: invalid manifest.json",
                                  "foreign: install_state.json is not a Community install",
                                  "no-install: missing install_state.json",
                                  "no-manifest: missing manifest.json",
                                  "no-meta: missing preset.orlpreset.meta.json",
                                  "no-state: missing preset.orlpreset",
                                  "state-folder: missing preset.orlpreset" }));

    // Without a list the same scan leaves no trace.
    EXPECT_EQ (cache.scan().size(), 1u);
}

TEST (CommunityPresetCache, InstallSourceIsEmptyOrCommunity)
{
    Cache cache;
    // An install state without a source is accepted. A source that is present must read
    // "community" once trimmed and with case ignored, so the number 7 is refused.
    cache.package ("absent", R"({"name": "A"})", "{}", "{}");
    cache.package ("spaced", R"({"name": "B"})", "{}", R"({"source": "  Community "})");
    cache.package ("numeric", R"({"name": "C"})", "{}", R"({"source": 7})");

    Strings errors;
    EXPECT_EQ (namesOf (cache.scan (&errors)), (Strings { "A", "B" }));
    EXPECT_EQ (errors, (Strings { "numeric: install_state.json is not a Community install" }));
}

TEST (CommunityPresetCache, EntryFieldsAndFallbacks)
{
    Cache cache;
    // The sidecar's empty name falls through to the install state's title, which wins over the
    // manifest's title.
    cache.package ("from-install", R"({"name": ""})", R"({"title": "Manifest Title"})",
                   R"({"source": "community", "title": "Install Title"})");
    // The sidecar's author and description are present but empty, which lets the manifest fill
    // them. Its creator is empty too, so the manifest's author is taken next.
    cache.package ("from-manifest", R"({"name": "", "author": "", "description": ""})",
                   R"({"title": "Manifest Title", "creator": "", "author": "Writer", "description": "From manifest"})");
    // No file gives a title here, so the name comes from the folder in its cleaned form: "Key
    // Only" becomes "Key_Only".
    cache.package ("Key Only", R"({"name": ""})", R"({"creator": "Maker"})");
    // The sidecar claims to be a User preset of pack "Mine"; the scan must override both, since a
    // package in this cache is an installed one whatever its sidecar says.
    cache.package ("tags",
                   R"({"name": "Tagged", "author": "Sidecar Author", "source": "User", "packId": "Mine",
                       "tags": {"freeform": ["Warm"], "genre": ["Ambient"]}})",
                   R"({"tags": ["warm", "glassy"], "genres": "ambient"})");

    // Entries arrive sorted by name, so they are looked up by folder name instead. The size is
    // asserted first because operator[] would quietly add an empty entry for a folder that was not
    // listed.
    std::map<juce::String, PresetInfo> byKey;
    for (const auto& entry : cache.scan())
        byKey[entry.stateFile.getParentDirectory().getFileName()] = entry;
    ASSERT_EQ (byKey.size(), 4u);

    EXPECT_EQ (byKey["from-install"].name, "Install Title");
    EXPECT_EQ (byKey["from-install"].author, "Unknown") << "the sidecar's author stands when present";

    const auto& manifestOnly = byKey["from-manifest"];
    EXPECT_EQ (manifestOnly.name, "Manifest Title");
    EXPECT_EQ (manifestOnly.author, "Writer");
    EXPECT_EQ (manifestOnly.description, "From manifest");

    const auto& keyOnly = byKey["Key Only"];
    EXPECT_EQ (keyOnly.name, "Key_Only");
    EXPECT_EQ (keyOnly.description, "Installed locally from the ORLUNE Community library.");

    const auto& tagged = byKey["tags"];
    EXPECT_EQ (tagged.source, orlune::PresetSourceType::Installed);
    EXPECT_EQ (tagged.packId, "Installed");
    EXPECT_EQ (tagged.author, "Sidecar Author");
    EXPECT_EQ (tagged.stateFile.getFileName(), "preset.orlpreset");
    EXPECT_EQ (tagged.metaFile.getFileName(), "preset.orlpreset.meta.json");
    // Manifest tags are merged with case ignored and the first spelling kept: "warm" adds nothing
    // to "Warm", while "glassy" is new.
    EXPECT_EQ (tagged.tags.freeform, (Strings { "Warm", "glassy" }));
    EXPECT_EQ (tagged.tags.genre, (Strings { "Ambient" }));
}

TEST (CommunityPresetCache, SortedByNameIgnoringCase)
{
    Cache cache;
    cache.package ("p1", R"({"name": "mellow"})");
    cache.package ("p2", R"({"name": "Keys"})");
    cache.package ("p3", R"({"name": "airy"})");

    // A case-sensitive sort would put "Keys" first, as capitals come before small letters.
    EXPECT_EQ (namesOf (cache.scan()), (Strings { "airy", "Keys", "mellow" }));
}

TEST (CommunityPresetCache, PackageFoldersLinkedOutOfTheCacheAreRefused)
{
    Cache cache;
    const auto real = cache.package ("real", R"({"name": "Real"})");
    // This link stays inside the cache, so it is followed and the same package is listed twice,
    // once for each folder name.
    ASSERT_TRUE (real.createSymbolicLink (cache.folder / "alias", true));

    const TempFolder outside;
    Cache elsewhere;
    // The stray package is complete and valid, so its location is the one reason left to refuse
    // it.
    const auto stray = elsewhere.package ("stray", R"({"name": "Stray"})");
    ASSERT_TRUE (stray.createSymbolicLink (cache.folder / "linked-out", true));

    Strings errors;
    EXPECT_EQ (namesOf (cache.scan (&errors)), (Strings { "Real", "Real" }));
    EXPECT_EQ (errors, (Strings { "linked-out: package folder links outside the Community Presets folder" }));
}

TEST (CommunityPresetCache, ReadsTheCommunityFolderUnderTheDataRoot)
{
    const auto cacheFolder = orlune::OrluneDataPaths::getCommunityPresetsDir();
    // This is the real cache path and not a temporary folder, so an earlier run's packages must go
    // before the missing-folder case can be tested.
    cacheFolder.deleteRecursively();
    EXPECT_TRUE (CommunityPresetCache::scanInstalledPresetInfos().empty()) << "a missing cache is an empty list";

    const auto dir = cacheFolder.getChildFile ("pkg");
    orlune::test::writeStateFile (dir.getChildFile ("preset.orlpreset"));
    orlune::test::writeSidecar (dir.getChildFile ("preset.orlpreset"), R"({"name": "Rooted"})");
    dir.getChildFile ("manifest.json").replaceWithText ("{}");
    dir.getChildFile ("install_state.json").replaceWithText ("{}");

    const auto entries = CommunityPresetCache::scanInstalledPresetInfos();
    // The folder is removed before the assertions, because a failed ASSERT returns at once and
    // would leave the package for later tests.
    cacheFolder.deleteRecursively();
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].name, "Rooted");
}
} // namespace
