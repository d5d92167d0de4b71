/*
 * Builds archives with one fault or another, verifies them and compares the code, message and
 * state that come back. Entry specs become a ZIP file in a temporary folder, and the verifier
 * checks that file against a catalog detail and, if one is given, a digest. The result names a
 * single fault, so the order of the checks matters wherever a package has two. Faults that an
 * archive cannot carry go straight to the entry walk with records made by hand. The later tests
 * pin the exact limits on file size, expansion, JSON size and nesting.
 */
#include "online/OrlSharePackageVerifier.h"

#include "online/SharePackageFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using orlune::online::CommunityInstallState;
using orlune::online::DetailResponse;
using orlune::online::OrlSharePackageVerifier;
using orlune::online::OrlShareVerificationResult;
using namespace orlune::test;

using Entries = std::vector<ZipEntrySpec>;

// Writes the entries as an archive and verifies it. With no digest given the hash check is
// skipped, so a case reaches the part of the package it breaks. Calls to verify share one file
// name, so an earlier package is not kept.
struct Verifier
{
    OrlShareVerificationResult verify (const Entries& entries, const DetailResponse& detail = fixtureDetail(),
                                       const juce::String& sha = {}, juce::int64 totalSize = 0)
    {
        return verifyFile (writeBytes (folder / "package.orlshare", makeZip (entries, totalSize)), detail, sha);
    }

    OrlShareVerificationResult verifyFile (const juce::File& file, const DetailResponse& detail = fixtureDetail(),
                                           const juce::String& sha = {})
    {
        return OrlSharePackageVerifier().verify (file, detail, sha);
    }

    TempFolder folder;
};

// Takes the list by value, so the caller's stays whole. The order of the fixture's list matters: 0
// is the manifest, 1 the preset, 2 the sidecar.
Entries with (Entries entries, size_t index, ZipEntrySpec replacement)
{
    entries[index] = std::move (replacement);
    return entries;
}

// The members are pasted in as raw JSON, unescaped, so callers can also write broken text. They
// follow a comma, so at least one is needed. Schema and asset class come from the catalog unless
// given here.
juce::String manifestWith (const juce::String& members)
{
    return R"({"package_id": ")" + fixturePackageId + R"(", "preset_id": ")" + fixturePresetId + "\", " + members + "}";
}

// One record seen through the entry walk, for the faults a real archive cannot carry.
OrlShareVerificationResult walk (const std::vector<const juce::ZipFile::ZipEntry*>& records)
{
    OrlShareVerificationResult working;
    OrlSharePackageVerifier::RequiredEntries found;
    EXPECT_FALSE (OrlSharePackageVerifier::checkEntries (records, 10'000, found, working));
    return working;
}

juce::ZipFile::ZipEntry record (const juce::String& name, juce::int64 size)
{
    // No link and no recorded mode, so the name and the size are what the walk can object to.
    return { name, size, {}, false, 0 };
}

TEST (OrlSharePackageVerifier, EveryFailureInOrderWithItsMessageAndState)
{
    Verifier v;
    // The walk gets pointers to these two, so they must live until the loop over the cases has
    // run.
    const auto manifest = record ("manifest.json", 10);
    const auto negative = record ("preset.orlpreset", -1);

    struct Case
    {
        const char* code;
        const char* message;
        std::function<OrlShareVerificationResult()> run;
    };
    // Some packages would fail a later check too. With Manifest.json in the sidecar's place a path
    // is repeated and the sidecar is missing, and the repeated path is reported. The same name in
    // the manifest's place gives missing_manifest, because required names are matched with case
    // although repeats are found without it. A folder passed as the package counts as missing.
    const Case cases[] = {
        { "missing_package", "Downloaded Community package is missing.",
          [&] { return v.verifyFile (v.folder.get()); } },
        { "package_size_out_of_range", "Downloaded package exceeds the supported size bound.",
          [&] { return v.verifyFile (writeBytes (v.folder / "empty.orlshare", {})); } },
        { "hash_mismatch", "Downloaded Community package failed SHA256 verification.",
          [&] { return v.verify (packageEntries(), fixtureDetail(), juce::String::repeatedString ("0", 64)); } },
        { "zip_open_failed", "Downloaded Community package is not a readable .orlshare ZIP file.",
          [&] { return v.verifyFile (writeBytes (v.folder / "text.orlshare", bytesOf ("not an archive"))); } },
        { "zip_entry_count", "A schema-1 .orlshare package must contain exactly three files.",
          [&] {
              // Folder entries count as well: with presets/ there are four.
              auto entries = packageEntries();
              entries.insert (entries.begin(), ZipEntrySpec { "presets/", {}, false, {}, folderMode });
              return v.verify (entries);
          } },
        { "zip_entry_invalid", "Community package contains an unreadable ZIP entry.",
          [&] { return walk ({ &manifest, nullptr }); } },
        { "zip_entry_type", "Community package contains a link or non-regular file.",
          [&] {
              // The name is the expected one, so the recorded link mode is what fails.
              return v.verify (with (packageEntries(), 1, { "preset.orlpreset", bytesOf ("/etc/passwd"), false, {}, linkMode }));
          } },
        { "zip_traversal", "Community package contains an unsafe ZIP path: ../preset.orlpreset",
          [&] { return v.verify (with (packageEntries(), 1, entry ("../preset.orlpreset", fixturePresetXml()))); } },
        { "zip_duplicate_path", "Community package contains duplicate ZIP paths.",
          [&] { return v.verify (with (packageEntries(), 2, entry ("Manifest.json", "{}"))); } },
        { "zip_size_invalid", "Community package contains an invalid entry size.",
          [&] { return walk ({ &manifest, &negative }); } },
        { "zip_expansion_bound", "Community package exceeds the extraction bound.",
          [&] {
              auto entries = packageEntries();
              // The content stays small. The bound is held against the size the archive declares,
              // so nothing has to be unpacked to refuse it.
              entries[1].declaredSize = 104'857'601;
              return v.verify (entries);
          } },
        { "missing_manifest", "Community package is missing manifest.json.",
          [&] { return v.verify (with (packageEntries(), 0, entry ("Manifest.json", fixtureManifest()))); } },
        { "missing_preset", "Community package is missing preset.orlpreset.",
          [&] { return v.verify (with (packageEntries(), 1, entry ("preset.xml", fixturePresetXml()))); } },
        { "missing_meta", "Community package is missing preset.orlpreset.meta.json.",
          [&] { return v.verify (with (packageEntries(), 2, entry ("meta.json", fixtureSidecar()))); } },
        { "manifest_json_invalid", "Community package manifest.json is not valid JSON.",
          [&] { return v.verify (packageEntries ("{\"a\": ")); } },
        { "meta_json_invalid", "Community package preset metadata JSON is invalid.",
          [&] { return v.verify (packageEntries (fixtureManifest(), "[1]")); } },
        { "package_id_mismatch",
          "Downloaded Community package identity does not match the selected catalog row.",
          [&] {
              auto detail = fixtureDetail();
              detail.delivery.packageId = "community-someone-else-0000000000000000";
              return v.verify (packageEntries(), detail);
          } },
        { "preset_id_mismatch", "Downloaded Community preset identity does not match the selected catalog row.",
          [&] {
              auto detail = fixtureDetail();
              detail.delivery.presetId = "preset-ffffffffffffffff";
              return v.verify (packageEntries(), detail);
          } },
        { "unsupported_schema", "This Community package requires a newer ORLUNE client.",
          [&] { return v.verify (packageEntries (manifestWith (R"("package_schema_version": 3)"))); } },
        { "unsupported_asset_class",
          "This Community package contains unsupported assets for the first install lane.",
          [&] { return v.verify (packageEntries (manifestWith (R"("asset_class": "sampler")"))); } },
    };

    for (const auto& c : cases)
    {
        const auto result = c.run();
        EXPECT_FALSE (result.ok) << c.code;
        EXPECT_EQ (result.errorCode, c.code);
        EXPECT_EQ (result.message, c.message) << c.code;
        // A newer schema calls for a newer client and does not mean a damaged package, so it has a
        // state of its own.
        EXPECT_EQ (result.state, juce::String (c.code) == "unsupported_schema" ? CommunityInstallState::UnsupportedClient
                                                                              : CommunityInstallState::PackageInvalid)
            << c.code;
    }
}

TEST (OrlSharePackageVerifier, AVerifiedPackageCarriesItsJsonAndIdentity)
{
    Verifier v;
    const auto file = writeBytes (v.folder / "ok.orlshare", makeZip (packageEntries()));
    const auto digest = OrlSharePackageVerifier::computeFileSha256 (file);
    ASSERT_EQ (digest.length(), 64);
    EXPECT_EQ (digest, digest.toLowerCase());

    // The digest is compared without regard to case or surrounding blanks; a blank one is skipped.
    for (const auto& expected : { digest, "  " + digest.toUpperCase() + " ", juce::String ("   ") })
    {
        const auto result = v.verifyFile (file, fixtureDetail(), expected);
        EXPECT_TRUE (result.ok) << result.errorCode;
        // Verifying alone leaves the install state at Idle.
        EXPECT_EQ (result.state, CommunityInstallState::Idle);
        EXPECT_EQ (result.errorCode, "");
        EXPECT_EQ (result.message, "Package verified.");
        EXPECT_EQ (result.packageId, fixturePackageId);
        EXPECT_EQ (result.presetId, fixturePresetId);
        EXPECT_EQ (result.packageSchemaVersion, 2);
        EXPECT_EQ (result.manifest["title"].toString(), "Deep Bass");
        EXPECT_EQ (result.meta["author"].toString(), "Night Owl");
    }

    // An absent file gives an empty string and no error.
    EXPECT_EQ (OrlSharePackageVerifier::computeFileSha256 (v.folder / "absent"), "");
}

TEST (OrlSharePackageVerifier, FileSizeBoundsAtTheSecondStep)
{
    Verifier v;
    const auto sized = [&] (juce::int64 bytes)
    {
        const auto file = v.folder / ("sized-" + juce::String (bytes));
        // Resizing needs an existing file. Growing it fills it with zeros, so 50 MiB need not be
        // built in memory.
        file.create();
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) bytes);
        return v.verifyFile (file).errorCode;
    };

    // The accepted range is 1 to 52,428,800 bytes (50 times 1,048,576), both ends included. An
    // accepted size shows as the error of a later step, opening the archive.
    EXPECT_EQ (sized (0), "package_size_out_of_range");
    EXPECT_EQ (sized (52'428'801), "package_size_out_of_range");
    EXPECT_EQ (sized (52'428'800), "zip_open_failed"); // past the size check: zeros are no archive
    EXPECT_EQ (sized (1), "zip_open_failed");
}

TEST (OrlSharePackageVerifier, ExpansionIsBoundedByTwentyTimesTheFileSize)
{
    Verifier v;
    // A 10,000-byte package whose three entries declare 200,000 bytes in all passes; one byte more fails.
    for (const auto& [declared, code] : { std::pair { 200'000, "" }, std::pair { 200'001, "zip_expansion_bound" } })
    {
        auto entries = packageEntries();
        // The two JSON entries keep their real sizes, since they are read and parsed, and the
        // preset declares whatever is left of the total. With 1,500 bytes of JSON it would declare
        // 198,500.
        const auto jsonBytes = (int) (entries[0].content.getSize() + entries[2].content.getSize());
        entries[1].deflate = false;
        entries[1].declaredSize = declared - jsonBytes;

        const auto file = writeBytes (v.folder / "expansion.orlshare", makeZip (entries, 10'000));
        ASSERT_EQ (file.getSize(), 10'000);
        EXPECT_EQ (v.verifyFile (file).errorCode, code) << declared;
    }
}

TEST (OrlSharePackageVerifier, UnsafeEntryPathsAreRefusedByTheirStoredName)
{
    Verifier v;
    // Refused are steps to the same or the parent folder, also with blanks around the dot, names
    // starting with a dot, empty steps as in a//b or a/, a leading slash, a colon and __MACOSX.
    // Two dots inside a name are enough, so a..b fails although it leads nowhere else.
    for (const auto* name : { "./manifest.json", "a/../b", "x:y", "a..b", ".hidden", "a/.hidden", "a//b", "/abs",
                              "__MACOSX/x", "a/", " . /x", "a\\..\\b" })
    {
        // The entry takes the sidecar's place, so a missing sidecar would be the next fault. The
        // path is reported because it is checked first.
        const auto result = v.verify (with (packageEntries(), 2, entry (name, "{}")));
        EXPECT_EQ (result.errorCode, "zip_traversal") << name;
        // The message shows the name as stored, backslashes included.
        EXPECT_TRUE (result.message.endsWith (juce::String (": ") + name)) << result.message;
    }

    // A backslash is a folder separator: the manifest then lies in a folder, not at the root.
    EXPECT_EQ (v.verify (with (packageEntries(), 0, entry ("dir\\manifest.json", fixtureManifest()))).errorCode,
               "missing_manifest");
    // Names differing only in case are the same path.
    auto twins = packageEntries();
    // This also removes the preset, yet the repeated path is what gets reported.
    twins[1] = entry ("Manifest.json", "{}");
    EXPECT_EQ (v.verify (twins).errorCode, "zip_duplicate_path");
    // A folder entry with a recorded folder mode is no plain file.
    EXPECT_EQ (v.verify (with (packageEntries(), 2, { "meta", {}, false, {}, folderMode })).errorCode, "zip_entry_type");
    // A regular-file mode is as good as none.
    auto modes = packageEntries();
    for (auto& spec : modes)
        spec.externalAttributes = regularFileMode;
    EXPECT_TRUE (v.verify (modes).ok);
}

juce::String randomLetters (int count)
{
    // The fixed seed gives the same text on each run. The letters must be mixed: 1 MiB of one
    // letter would deflate to about a thousandth and break the twentyfold bound before the JSON is
    // read, while random letters shrink by less than half.
    juce::Random random (7);
    std::string text ((size_t) count, 'a');
    for (auto& c : text)
        c = (char) ('a' + random.nextInt (26));
    return juce::String (text);
}

// An object of exactly `bytes` bytes: {"pad": "..."}.
juce::String manifestOfSize (int bytes)
{
    // The head is 9 characters and the tail 2, so 1,048,576 bytes leave 1,048,565 letters. The
    // text is ASCII, which makes characters and bytes the same count.
    const juce::String head ("{\"pad\": \"");
    return head + randomLetters (bytes - head.length() - 2) + "\"}";
}

juce::String nestedArrays (int depth)
{
    // The enclosing object is a level of its own, so a depth of 31 gives 32 levels, the most that
    // is accepted.
    return manifestWith ("\"deep\": " + juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth));
}

TEST (OrlSharePackageVerifier, ManifestJsonMustBeOneSoundObject)
{
    Verifier v;
    // In the single-quote case, a scan that knows double quotes alone takes the one inside the
    // first value as the start of a string. From there its pairing is shifted, and the 300
    // brackets after x seem to lie inside a string. JUCE's parser does accept single-quoted
    // strings and would see the real nesting, so the text has to be refused in another way.
    const std::pair<const char*, juce::String> refused[] = {
        { "a key twice in one object", manifestWith (R"("title": "a", "title": "b")") },
        { "33 nested arrays", nestedArrays (33) },
        { "32 nested arrays inside the object (33 levels)", nestedArrays (32) },
        { "an unterminated string", manifestWith (R"("title": "open)") },
        { "a top-level array", "[" + fixtureManifest() + "]" },
        { "a closing bracket too many", fixtureManifest() + "]" },
        { "deep nesting hidden from the scans by single-quoted values",
          "{\"a\": '\"', \"x\": " + juce::String::repeatedString ("[", 300) + juce::String::repeatedString ("]", 300)
              + ", \"b\": '\"'}" },
        { "more than 1,048,576 bytes", manifestOfSize (1'048'577) },
        { "blank", "   " },
    };
    for (const auto& [what, manifest] : refused)
        EXPECT_EQ (v.verify (packageEntries (manifest)).errorCode, "manifest_json_invalid") << what;

    // The counterparts that stay within the limits. A key must be unique in its own object, not
    // across nested ones, and brackets or escaped quotes inside a string do not count, be it a key
    // or a value.
    const std::pair<const char*, juce::String> accepted[] = {
        { "the same key in two objects", manifestWith (R"("a": {"k": 1}, "b": {"k": 2}, "k": 3)") },
        { "an escaped quote and brackets inside strings", manifestWith (R"("title": "\"[{", "t\"": "}]")") },
        { "31 nested arrays inside the object", nestedArrays (31) },
        { "exactly 1,048,576 bytes", manifestOfSize (1'048'576) },
    };
    for (const auto& [what, manifest] : accepted)
    {
        const auto result = v.verify (packageEntries (manifest));
        EXPECT_TRUE (result.ok) << what << ": " << result.errorCode;
    }

    // A manifest that declares a small size but yields more than the limit is abandoned while reading.
    auto lying = packageEntries (manifestOfSize (1'100'000));
    // The small figure satisfies the expansion bound, so the size limit has to hold for the bytes
    // actually read.
    lying[0].declaredSize = 100;
    EXPECT_EQ (v.verify (lying).errorCode, "manifest_json_invalid");
}

TEST (OrlSharePackageVerifier, IdentitySchemaAndAssetClassFallBackOnTheCatalog)
{
    Verifier v;
    auto detail = fixtureDetail();

    struct Case
    {
        const char* what;
        juce::String manifest;
        std::function<void (DetailResponse&)> editDetail;
        const char* code;
        int schema;
    };
    // The manifest's values come first and the catalog fills the gaps. A schema of 0 gives way to
    // the catalog's 1, and -4 with the catalog at 0 ends as 0 and passes. A 3 from the catalog is
    // refused just like one in a manifest. Blanks and capitals in an asset class do not matter,
    // but a package for which neither side names one is refused.
    const Case cases[] = {
        { "schema as a string", manifestWith (R"("package_schema_version": "2", "asset_class": "pure_synth")"), {}, "", 2 },
        { "schema 0 takes the catalog's", manifestWith (R"("package_schema_version": 0, "asset_class": "pure_synth")"),
          [] (auto& d) { d.packageSchemaVersion = 1; }, "", 1 },
        { "catalog schema 3", manifestWith (R"("asset_class": "pure_synth")"),
          [] (auto& d) { d.packageSchemaVersion = 3; }, "unsupported_schema", 3 },
        { "negative schema passes", manifestWith (R"("package_schema_version": -4, "asset_class": "pure_synth")"),
          [] (auto& d) { d.packageSchemaVersion = 0; }, "", 0 },
        { "asset class with blanks and capitals", manifestWith (R"("asset_class": " Pure_Synth ")"), {}, "", 2 },
        { "asset class from the catalog", manifestWith (R"("package_schema_version": 2)"),
          [] (auto& d) { d.item.assetClass = "factory_reference"; }, "", 2 },
        { "no asset class anywhere", manifestWith (R"("package_schema_version": 2)"),
          [] (auto& d) { d.item.assetClass = ""; }, "unsupported_asset_class", 2 },
        { "ids differing in case", R"({"package_id": ")" + fixturePackageId.toUpperCase() + R"(", "preset_id": "PRESET-0123456789ABCDEF"})",
          {}, "", 2 },
        { "no ids in the manifest", "{}", {}, "", 2 },
    };

    for (const auto& c : cases)
    {
        // Started afresh, so an edit does not reach the next case.
        detail = fixtureDetail();
        // Calling an empty std::function would throw, and cases that use the fixture's detail
        // unchanged leave it empty.
        if (c.editDetail)
            c.editDetail (detail);
        const auto result = v.verify (packageEntries (c.manifest), detail);
        EXPECT_EQ (result.errorCode, c.code) << c.what;
        // The schema is reported on refusal too: 3 for the unsupported one, 2 where the asset
        // class is missing.
        EXPECT_EQ (result.packageSchemaVersion, c.schema) << c.what;
    }

    // Without a package id in the manifest, the catalog's is the package's.
    const auto result = v.verify (packageEntries ("{}"));
    EXPECT_EQ (result.packageId, fixturePackageId);
    EXPECT_EQ (result.presetId, fixturePresetId);
}
} // namespace
