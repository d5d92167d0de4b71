/*
 * Puts fixture packages through verification and then installation, and checks what is left on
 * disk and what is reported. Packages are written to a temporary folder, while installs go to the
 * one Community cache directory that the data paths give, so tests sharing that directory must not
 * run at the same time. An install ends in a folder named by the package key, and a later install
 * under that key is judged by the record and the files found there. The rules for the key itself
 * are tested apart, without installing.
 */
#include "online/OrlSharePackageImporter.h"

#include "core/OrluneDataPaths.h"
#include "online/CommunityPresetCache.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>

namespace
{
using orlune::OrluneDataPaths;
using orlune::online::CommunityInstallResult;
using orlune::online::CommunityInstallState;
using orlune::online::CommunityPresetCache;
using orlune::online::DetailResponse;
using orlune::online::OrlSharePackageImporter;
using orlune::online::OrlSharePackageVerifier;
using namespace orlune::test;

using Entries = std::vector<ZipEntrySpec>;
using Strings = std::vector<juce::String>;

// A repeated install reports the same success and state as a first one, so the message is what
// tells them apart.
const char* const alreadyInstalled = "Community preset is already installed.";
const char* const differentPackage =
    "A different Community package is already installed for this package id. Automatic replacement is deferred.";

// Installs packages into the test home's Community cache, which starts and ends empty.
class CommunityInstall : public ::testing::Test
{
protected:
    // The whole directory goes, staging included, so a test can also check that nothing created
    // it.
    void SetUp() override { cache().deleteRecursively(); }
    // Runs after a failed ASSERT too, so a broken test leaves no package for the next.
    void TearDown() override { cache().deleteRecursively(); }

    static juce::File cache() { return OrluneDataPaths::getCommunityPresetsDir(); }
    static juce::File staging() { return cache().getChildFile ("_staging"); }
    static juce::File packageFolder() { return cache().getChildFile (fixturePackageId); }

    juce::File writePackage (const Entries& entries)
    {
        return writeBytes (folder / "download.orlshare", makeZip (entries));
    }

    CommunityInstallResult install (const Entries& entries, const DetailResponse& detail = fixtureDetail())
    {
        return install (writePackage (entries), detail);
    }

    // Installs `file` with its own digest unless `sha256` names another.
    CommunityInstallResult install (const juce::File& file, const DetailResponse& detail,
                                    std::optional<juce::String> sha256 = std::nullopt)
    {
        // Absent and empty differ here: without an argument the file's own digest is used, while
        // an empty string is passed on as it is.
        const auto digest = sha256.value_or (OrlSharePackageVerifier::computeFileSha256 (file));
        // The result is handed on even when verification failed, which lets a test reach the
        // importer's own checks with a package that verification refuses.
        const auto verification = OrlSharePackageVerifier().verify (file, detail, digest);
        return OrlSharePackageImporter().installVerifiedPackage (file, detail, verification, digest);
    }

    // Direct children, files and folders, hidden ones included, so a leftover under another name
    // shows up. Sorted, because the directory search promises no order.
    static Strings namesIn (const juce::File& dir)
    {
        Strings names;
        for (const auto& child : dir.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.push_back (child.getFileName());
        std::sort (names.begin(), names.end());
        return names;
    }

    // Maps name to text for the files directly inside. Comparing two of these finds a file added,
    // removed or edited, but not one rewritten with the same contents.
    static std::map<juce::String, juce::String> snapshot (const juce::File& dir)
    {
        std::map<juce::String, juce::String> files;
        for (const auto& child : dir.findChildFiles (juce::File::findFiles, false))
            files[child.getFileName()] = child.loadFileAsString();
        return files;
    }

    TempFolder folder;
};

TEST (CommunityPresetCache, PackageKeyIsTheFirstIdentityTheCatalogGives)
{
    struct Case
    {
        const char* what;
        std::function<void (DetailResponse&)> fill;
        const char* key;
    };
    // The first identity that is filled in decides, and it is cleaned afterwards. If cleaning
    // leaves nothing usable the key is empty and later fields are not tried: four dots give no key
    // although a slug is set. Cleaning puts one underscore for each unsuitable character, not for
    // each byte or run, so the accented letter and the space in the slug give two. The item id
    // comes last and must be positive.
    const Case cases[] = {
        { "only the item id", [] (auto& d) { d.item.id = 42; }, "42" },
        { "no positive id", [] (auto& d) { d.item.id = -3; }, "" },
        { "a delivery package id with a slash and a space", [] (auto& d) { d.delivery.packageId = "a/b c"; }, "a_b_c" },
        { "dots only win over the slug",
          [] (auto& d) {
              d.delivery.packageId = "....";
              d.item.slug = "warm-pad";
          },
          "" },
        { "the package block before the preset id",
          [] (auto& d) {
              d.packageId = "block";
              d.delivery.presetId = "preset-1";
              d.item.slug = "slug";
          },
          "block" },
        { "the preset id before the slug",
          [] (auto& d) {
              d.delivery.presetId = "preset-1";
              d.item.slug = "slug";
              d.item.id = 7;
          },
          "preset-1" },
        { "the slug before the id",
          [] (auto& d) {
              d.item.slug = juce::String::fromUTF8 ("Caf\xc3\xa9 Pad");
              d.item.id = 7;
          },
          "Caf__Pad" },
        // The folder installs are staged in is never a package's.
        { "the staging folder's name", [] (auto& d) { d.delivery.packageId = "_staging"; }, "" },
        { "a name that becomes the staging folder's",
          [] (auto& d) {
              d.delivery.packageId = "/staging";
              d.item.slug = "warm-pad";
          },
          "" },
        { "the staging name inside a longer one", [] (auto& d) { d.item.slug = "_staging2"; }, "_staging2" },
    };
    for (const auto& c : cases)
    {
        // A fresh response each time, so the fields one case fills cannot decide the next.
        DetailResponse detail;
        c.fill (detail);
        EXPECT_EQ (CommunityPresetCache::makePackageKey (detail), juce::String::fromUTF8 (c.key)) << c.what;
    }

    // A blank key gives a File without a path, which callers must tell from a real folder. Other
    // keys are cleaned here as well, so "x y" and "x_y" lead to the same folder.
    EXPECT_EQ (CommunityPresetCache::getPackageDirForKey (" "), juce::File());
    EXPECT_EQ (CommunityPresetCache::getPackageDirForKey ("x y"), OrluneDataPaths::getCommunityPresetsDir().getChildFile ("x_y"));
}

TEST_F (CommunityInstall, InstallLeavesTheThreeFilesAndOneLineRecord)
{
    const auto file = writePackage (packageEntries());
    const auto digest = OrlSharePackageVerifier::computeFileSha256 (file);
    const auto installedAt = juce::Time::getCurrentTime();
    const auto result = install (file, fixtureDetail(), digest);

    EXPECT_TRUE (result.success);
    EXPECT_EQ (result.state, CommunityInstallState::Installed);
    EXPECT_EQ (result.message, "Community preset installed.");
    EXPECT_EQ (result.packageKey, fixturePackageId);
    EXPECT_EQ (result.packageFolder, packageFolder());
    EXPECT_EQ (result.presetFile, packageFolder().getChildFile ("preset.orlpreset"));
    EXPECT_EQ (result.metaFile, packageFolder().getChildFile ("preset.orlpreset.meta.json"));
    EXPECT_EQ (result.sha256, digest);
    EXPECT_TRUE (file.existsAsFile()) << "the caller deletes the download";

    EXPECT_EQ (namesIn (cache()), (Strings { "_staging", fixturePackageId }));
    EXPECT_EQ (namesIn (staging()), Strings {});
    // Compared for equality, so a single permission bit for the group or for others would fail.
    EXPECT_EQ (std::filesystem::status (staging().getFullPathName().toStdString()).permissions(),
               std::filesystem::perms::owner_all)
        << "staging is private to the user";
    EXPECT_EQ (namesIn (packageFolder()),
               (Strings { "install_state.json", "manifest.json", "preset.orlpreset", "preset.orlpreset.meta.json" }));
    EXPECT_EQ (result.presetFile.loadFileAsString(), fixturePresetXml());
    EXPECT_EQ (packageFolder().getChildFile ("manifest.json").loadFileAsString(), fixtureManifest());
    // The files carry the install's time, not the archive's (1 January 2024 in the fixture),
    // which the Installed list would show as the install date.
    for (const auto* name : { "manifest.json", "preset.orlpreset", "preset.orlpreset.meta.json" })
    {
        const auto modified = packageFolder().getChildFile (name).getLastModificationTime();
        // A minute of slack covers slow disks and rounded file times, and the archive's date lies
        // far outside it.
        EXPECT_LT (std::abs ((modified - installedAt).inSeconds()), 60.0) << name << ": " << modified.toISO8601 (true);
    }

    const auto text = packageFolder().getChildFile ("install_state.json").loadFileAsString();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    const auto record = juce::JSON::parse (text);
    ASSERT_NE (record.getDynamicObject(), nullptr);

    Strings keys;
    for (const auto& property : record.getDynamicObject()->getProperties())
        keys.push_back (property.name.toString());
    EXPECT_EQ (keys, (Strings { "schemaVersion", "installedUtc", "packageKey", "package_id", "preset_id", "slug", "title",
                                "sha256", "version", "source" }));
    // The text is compared as well as the parsed values, since parsing would hide a change in
    // layout.
    EXPECT_TRUE (text.startsWith ("{\"schemaVersion\": 1, \"installedUtc\": \"")) << text;
    EXPECT_TRUE (text.endsWith ("\"source\": \"community\"}")) << text;
    EXPECT_TRUE (std::regex_match (record["installedUtc"].toString().toStdString(),
                                   std::regex (R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}(Z|[+-]\d\d:\d\d))")))
        << record["installedUtc"].toString();
    // Key and id are the same here because the fixture's id comes through cleaning unchanged.
    EXPECT_EQ (record["packageKey"].toString(), fixturePackageId);
    EXPECT_EQ (record["package_id"].toString(), fixturePackageId);
    EXPECT_EQ (record["preset_id"].toString(), fixturePresetId);
    EXPECT_EQ (record["slug"].toString(), "deep-bass");
    EXPECT_EQ (record["title"].toString(), "Deep Bass");
    EXPECT_EQ (record["sha256"].toString(), digest);
    EXPECT_EQ (record["version"].toString(), "1.0.0");

    // The preset library lists it.
    Strings errors;
    // The staging folder lies in the same cache, and the scan neither lists it nor reports it as
    // an error.
    const auto installed = CommunityPresetCache::scanInstalledPresetInfos (&errors);
    ASSERT_EQ (installed.size(), 1u);
    EXPECT_EQ (installed[0].name, "Deep Bass");
    EXPECT_EQ (installed[0].author, "Night Owl");
    EXPECT_EQ (errors, Strings {});
}

TEST_F (CommunityInstall, InstallStateStaysValidJsonWhateverTheTitleHolds)
{
    auto detail = fixtureDetail();
    // Letters outside ASCII, quotes, a control character and a backslash must all survive the
    // round trip. The package's manifest keeps its own title, so this also shows that the record
    // takes the title from the catalog's detail.
    detail.item.title = juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \"A\"\x07\\");
    ASSERT_TRUE (install (packageEntries(), detail).success);
    const auto record = CommunityPresetCache::parseJsonFile (packageFolder().getChildFile ("install_state.json"));
    EXPECT_EQ (record["title"].toString(), detail.item.title);
}

TEST_F (CommunityInstall, AnInstalledPackageIsNeverReplaced)
{
    const auto file = writePackage (packageEntries());
    ASSERT_TRUE (install (file, fixtureDetail()).success);

    // Installing the same package again extracts nothing: an edit in the folder stays.
    packageFolder().getChildFile ("preset.orlpreset").replaceWithText ("edited");
    // Taken after the edit, so a fresh extraction would differ from it.
    const auto before = snapshot (packageFolder());

    auto again = install (file, fixtureDetail());
    EXPECT_TRUE (again.success);
    EXPECT_EQ (again.state, CommunityInstallState::Installed);
    EXPECT_EQ (again.message, alreadyInstalled);
    EXPECT_EQ (snapshot (packageFolder()), before);

    // An empty digest never conflicts with the recorded one.
    EXPECT_EQ (install (file, fixtureDetail(), juce::String()).message, alreadyInstalled);

    // Another package under the same key is refused and changes nothing.
    const auto other = writeBytes (folder / "other.orlshare", makeZip (packageEntries (fixtureManifest(), fixtureSidecar ("Other"))));
    // The catalog detail is the same, so the key is too. The other sidecar changes the file's
    // digest, which no longer matches the recorded one.
    const auto refused = install (other, fixtureDetail());
    EXPECT_FALSE (refused.success);
    EXPECT_EQ (refused.state, CommunityInstallState::InstallFailed);
    EXPECT_EQ (refused.message, differentPackage);
    EXPECT_EQ (snapshot (packageFolder()), before);
    EXPECT_EQ (namesIn (staging()), Strings {});

    // So is any package while the folder lacks its sidecar.
    packageFolder().getChildFile ("preset.orlpreset.meta.json").deleteFile();
    // The digest still matches the record, but the missing file outweighs it.
    EXPECT_EQ (install (file, fixtureDetail()).message, differentPackage);
}

TEST_F (CommunityInstall, ACompleteFolderWithoutRecordGetsOne)
{
    const auto file = writePackage (packageEntries());
    ASSERT_TRUE (install (file, fixtureDetail()).success);
    const auto record = packageFolder().getChildFile ("install_state.json");

    // With the record gone there is no digest to compare, so a complete set of files is enough.
    // The new record takes the digest of the package just offered.
    record.deleteFile();
    EXPECT_EQ (install (file, fixtureDetail()).message, alreadyInstalled);
    EXPECT_EQ (CommunityPresetCache::parseJsonFile (record)["sha256"].toString(),
               OrlSharePackageVerifier::computeFileSha256 (file));

    // A record that does not parse is left as it is, and the folder counts as the same package.
    record.replaceWithText ("{broken");
    // "ab" is not the digest of this file and verification fails on it, yet a record that cannot
    // be parsed gives no digest to conflict with.
    EXPECT_EQ (install (file, fixtureDetail(), "ab").message, alreadyInstalled);
    EXPECT_EQ (record.loadFileAsString(), "{broken");
}

// No usable key, the staging folder's name included: refused before anything is written.
TEST_F (CommunityInstall, NoIdentityInstallsNothing)
{
    for (const auto* id : { "....", "_staging" })
    {
        SCOPED_TRACE (id);
        // The other identities in the detail stay as they are, and none of them steps in for the
        // unusable one.
        auto detail = fixtureDetail();
        detail.delivery.packageId = id;
        const auto result = install (packageEntries(), detail);
        EXPECT_FALSE (result.success);
        EXPECT_EQ (result.state, CommunityInstallState::InstallFailed);
        EXPECT_EQ (result.message, "Community package has no stable package identity.");
        EXPECT_EQ (result.packageKey, "");
        // Not even staging was set up: the cache directory is still absent, as SetUp left it.
        EXPECT_FALSE (cache().exists());
    }
}

juce::MemoryBlock zeros (size_t bytes)
{
    // The flag asks for cleared memory. Zeros deflate to very little, so megabytes of content make
    // a small package.
    juce::MemoryBlock block (bytes, true);
    return block;
}

TEST_F (CommunityInstall, ExtractionWritesNoMoreThanEachEntryDeclares)
{
    struct Case
    {
        const char* what;
        Entries entries;
        // Whether verification lets the package through. It goes by the declared sizes, so the two
        // size cases come to light during extraction.
        bool passesVerification;
        const char* message;
    };

    auto bomb = packageEntries();
    // 8,388,608 bytes of content against 1,000 declared.
    bomb[1].content = zeros (8 << 20);
    bomb[1].declaredSize = 1000;

    auto truncated = packageEntries();
    // One byte more than the content can supply.
    truncated[1].declaredSize = (juce::int64) truncated[1].content.getSize() + 1;

    auto link = packageEntries();
    link[1].externalAttributes = linkMode;

    auto twoFiles = packageEntries();
    // The sidecar is the last of the three entries.
    twoFiles.pop_back();

    const Case cases[] = {
        { "an entry inflating past its declared size", bomb, true, "Could not extract the verified Community package." },
        { "an entry yielding less than it declares", truncated, true, "Could not extract the verified Community package." },
        { "a link entry", link, false, "Could not extract the verified Community package." },
        { "no sidecar", twoFiles, false, "Verified package extraction did not produce the required files." },
    };

    for (const auto& c : cases)
    {
        const auto file = writePackage (c.entries);
        EXPECT_EQ (OrlSharePackageVerifier().verify (file, fixtureDetail(), {}).ok, c.passesVerification) << c.what;

        const auto result = install (file, fixtureDetail());
        EXPECT_FALSE (result.success) << c.what;
        EXPECT_EQ (result.state, CommunityInstallState::InstallFailed) << c.what;
        EXPECT_EQ (result.message, c.message) << c.what;
        // Staging exists, so the install got past its first checks. Whatever was unpacked there is
        // gone again, and no half-filled package folder is left to block a later install.
        EXPECT_TRUE (staging().isDirectory()) << c.what;
        EXPECT_EQ (namesIn (staging()), Strings {}) << c.what;
        EXPECT_FALSE (packageFolder().exists()) << c.what;
    }
}
} // namespace
