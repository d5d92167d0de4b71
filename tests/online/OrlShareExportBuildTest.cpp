/*
 * Exports a preset to a package file and checks the result, the entries inside and what remains on
 * disk. ExportFixture writes the preset into a temporary folder; the test then builds a package
 * from it and reads entries back through the zip helpers. Refusals are told apart by their error
 * code. Staging happens in one folder shared by the exports, so the tests also check that it is
 * empty afterwards.
 */
#include "core/OrluneDataPaths.h"
#include "online/OrlShareExporter.h"
#include "online/OrlSharePackageVerifier.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace orlshare_export_build_test
{
using orlune::OrlShareExporter;
using orlune::PresetInfo;
using orlune::test::TempFolder;

// A User preset file in a folder of its own; `sidecar` is the text of its sidecar (none when
// empty), `state` its state XML.
struct ExportFixture
{
    explicit ExportFixture (const juce::String& sidecar = {}, const juce::String& state = "<PARAMS_V2><PARAM id=\"PAN\" value=\"0.25\"/></PARAMS_V2>")
    {
        // State and sidecar share one folder, and the tests write their packages there too, so
        // leftovers beside the output are easy to find.
        preset.stateFile = folder / "Lead.orlpreset";
        preset.stateFile.replaceWithText (state);
        preset.metaFile = folder / "Lead.orlpreset.meta.json";
        // Without text the path is still set but no file exists, which is the case where the
        // exporter must generate a sidecar.
        if (sidecar.isNotEmpty())
            preset.metaFile.replaceWithText (sidecar);
        preset.name = "Lead";
        // Author and pack are cleared so that the manifest's defaults show.
        preset.author = {};
        preset.packId = {};
    }

    TempFolder folder;
    PresetInfo preset;
};

juce::StringArray entryNames (const juce::File& package)
{
    juce::ZipFile zip (package);
    juce::StringArray names;
    // Names are kept in the order of the zip's directory, so comparing the list also checks the
    // order in which entries are stored.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

juce::var entryJson (const juce::File& package, const juce::String& name)
{
    juce::ZipFile zip (package);
    // An unknown name gives index -1 and a null stream, which becomes a void value below. The
    // caller owns the stream, and it is declared after the zip so that it is destroyed first.
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (zip.getIndexOfFileName (name)));
    return in != nullptr ? juce::JSON::parse (in->readEntireStreamAsString()) : juce::var();
}

bool stagingIsEmpty()
{
    const auto root = OrlShareExporter::getExportStagingRoot();
    // A root that was never made counts as empty, as a refusal may come before staging starts.
    return ! root.exists() || root.findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty();
}

// A User preset becomes a verified package of its three entries, its manifest filled in from
// the defaults, beside no staging leftovers; the output's extension is made ".orlshare".
TEST (OrlShareExportBuild, AUserPresetBecomesAVerifiedPackage)
{
    ExportFixture fixture;
    // The requested name ends in ".zip" to show that the extension is replaced and not added to:
    // the package is "p.orlshare".
    const auto result = OrlShareExporter().buildPackageFromPreset (fixture.preset, fixture.folder / "p.zip");
    ASSERT_TRUE (result.ok) << result.errorCode << ": " << result.message;
    EXPECT_EQ (result.message, "Exported .orlshare package.");
    EXPECT_EQ (result.packageFile, fixture.folder / "p.orlshare");
    EXPECT_FALSE ((fixture.folder / "p.zip").exists());
    EXPECT_EQ (entryNames (result.packageFile),
               juce::StringArray ({ "manifest.json", "preset.orlpreset", "preset.orlpreset.meta.json" }));

    // The expected ids come from the export's own result, so the verifier compares the package
    // with what the caller was told.
    orlune::online::DetailResponse expected;
    expected.item.assetClass = "pure_synth";
    expected.packageId = expected.delivery.packageId = result.packageId;
    expected.delivery.presetId = result.presetId;
    EXPECT_TRUE (orlune::online::OrlSharePackageVerifier().verify (result.packageFile, expected, {}).ok);

    const auto manifest = entryJson (result.packageFile, "manifest.json");
    EXPECT_EQ (manifest["author"].toString(), "Unknown");
    EXPECT_EQ (manifest["creator"].toString(), "Unknown");
    EXPECT_EQ (manifest["original_pack_id"].toString(), "User");
    // The empty author became "Unknown", and its lower-case form is part of the id. The rest of
    // the id is left open, so the test checks the prefix and then that the manifest agrees.
    EXPECT_TRUE (result.packageId.startsWith ("community-unknown-")) << result.packageId;
    EXPECT_EQ (manifest["package_id"].toString(), result.packageId);
    // The sidecar was generated (there was none), and the manifest carries it as it is.
    const auto meta = entryJson (result.packageFile, "preset.orlpreset.meta.json");
    ASSERT_TRUE (meta.getDynamicObject() != nullptr);
    // Two parsed objects are separate instances and would not compare equal as values, so their
    // one-line texts are compared.
    EXPECT_EQ (juce::JSON::toString (manifest["meta"], true), juce::JSON::toString (meta, true));
    EXPECT_TRUE (stagingIsEmpty());

    struct stat facts {};
    // The root itself stays after an export while its contents go, so its permissions can still be
    // read here.
    ASSERT_EQ (::stat (OrlShareExporter::getExportStagingRoot().getFullPathName().toRawUTF8(), &facts), 0);
    EXPECT_EQ (facts.st_mode & 0777, 0700u) << "staging lives in a private folder";
    // Temporary packages are looked for beside the output, under the name pattern they would have
    // there.
    EXPECT_EQ (fixture.folder.get().findChildFiles (juce::File::findFiles, false, "*.tmp-*").size(), 0);

    // An upper-case extension is kept.
    const auto upper = OrlShareExporter().buildPackageFromPreset (fixture.preset, fixture.folder / "Q.ORLSHARE");
    EXPECT_EQ (upper.packageFile, fixture.folder / "Q.ORLSHARE");
}

// The sidecar entry: the stored one when it holds a JSON object, generated otherwise.
TEST (OrlShareExportBuild, AStoredSidecarTravelsAsItIsAndAnythingElseIsGenerated)
{
    {
        ExportFixture fixture (R"({"name": "Stored Lead", "author": "Ada", "rating": 4})");
        const auto result = OrlShareExporter().buildPackageFromPreset (fixture.preset, fixture.folder / "a.orlshare");
        ASSERT_TRUE (result.ok) << result.message;
        const auto meta = entryJson (result.packageFile, "preset.orlpreset.meta.json");
        // The exact text shows that key order is kept and that "rating" and the stored name
        // survive, although the preset itself is called "Lead".
        EXPECT_EQ (juce::JSON::toString (meta, true), R"({"name": "Stored Lead", "author": "Ada", "rating": 4})");
        EXPECT_EQ (juce::JSON::toString (entryJson (result.packageFile, "manifest.json")["meta"], true),
                   juce::JSON::toString (meta, true));
    }
    // One text is valid JSON but an array, the other breaks off in the middle; neither gives an
    // object to carry.
    for (const auto* stored : { "[1, 2]", "{\"name\": " })
    {
        SCOPED_TRACE (stored);
        ExportFixture fixture (stored);
        const auto result = OrlShareExporter().buildPackageFromPreset (fixture.preset, fixture.folder / "a.orlshare");
        ASSERT_TRUE (result.ok) << result.message;
        const auto meta = entryJson (result.packageFile, "preset.orlpreset.meta.json");
        ASSERT_TRUE (meta.getDynamicObject() != nullptr);
        // The name in a generated sidecar comes from the preset's own fields, as nothing in the
        // stored text could supply it.
        EXPECT_EQ (meta["name"].toString(), "Lead");
        EXPECT_EQ (fixture.preset.metaFile.loadFileAsString(), stored) << "the library's sidecar is only read";
    }
}

// Samples from outside the package stop the export before anything is written, an empty
// output included; blank paths do not.
TEST (OrlShareExportBuild, ExternalSamplesAreRefusedAndBlankPathsAreNot)
{
    // The blank originalPath must not end the search: the next path attribute holds a real file,
    // and its last part, "kick.wav", goes into the message.
    const juce::String external (R"(<PARAMS_V2><SampleAssets><Asset originalPath="  " originalSourcePath="/home/a/drums/kick.wav"/></SampleAssets></PARAMS_V2>)");
    ExportFixture fixture ({}, external);
    // An empty output would fail with "missing_output" by itself, so getting the sample error for
    // it proves which check runs first.
    for (const auto& output : { fixture.folder / "x.orlshare", juce::File() })
    {
        const auto result = OrlShareExporter().buildPackageFromPreset (fixture.preset, output);
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.errorCode, "external_audio_dependency");
        EXPECT_EQ (result.message, "External user audio is not exportable in C2 V1: kick.wav");
    }
    EXPECT_FALSE ((fixture.folder / "x.orlshare").exists());

    // A display name is trimmed and preferred to the file name, so the message says "Snare" and
    // not "snare.wav".
    ExportFixture named ({}, R"(<PARAMS_V2><SampleAssets><Asset sourcePath="C:\kits\snare.wav" displayName=" Snare "/></SampleAssets></PARAMS_V2>)");
    EXPECT_EQ (OrlShareExporter().buildPackageFromPreset (named.preset, named.folder / "x").message,
               "External user audio is not exportable in C2 V1: Snare");

    // A display name without a path is not a dependency, so this preset exports.
    ExportFixture blank ({}, R"(<PARAMS_V2><SampleAssets><Asset originalPath=" " sourcePath="" displayName="Kick"/></SampleAssets></PARAMS_V2>)");
    EXPECT_TRUE (OrlShareExporter().buildPackageFromPreset (blank.preset, blank.folder / "x").ok);

    ExportFixture noOutput;
    EXPECT_EQ (OrlShareExporter().buildPackageFromPreset (noOutput.preset, {}).errorCode, "missing_output");
    // A copy, so that the fixture's own preset keeps its valid state file.
    auto missing = noOutput.preset;
    missing.stateFile = noOutput.folder / "gone.orlpreset";
    EXPECT_EQ (OrlShareExporter().buildPackageFromPreset (missing, noOutput.folder / "x").errorCode, "missing_preset");
}

// An existing file is replaced whole by a new package, and left as it was when the export
// fails; no staging folder or temporary package stays behind either way.
TEST (OrlShareExportBuild, AnExistingFileIsReplacedOnlyBySuccess)
{
    ExportFixture fixture;
    const auto target = fixture.folder / "out.orlshare";
    target.replaceWithText ("the user's old file");

    auto broken = fixture.preset;
    // The file exists but does not parse as XML, so the failure is about the content and not a
    // missing preset.
    broken.stateFile = fixture.folder / "broken.orlpreset";
    broken.stateFile.replaceWithText ("not xml at all <");
    EXPECT_EQ (OrlShareExporter().buildPackageFromPreset (broken, target).errorCode, "invalid_preset_state");
    EXPECT_EQ (target.loadFileAsString(), "the user's old file");

    // A failure after staging: the output's folder cannot be made (a file is in its place).
    const auto blocked = fixture.folder / "blocked";
    blocked.replaceWithText ("a file");
    // The preset is valid here, so the export gets as far as creating the output's folder, and its
    // staged files then have to be removed on the way out.
    const auto failed = OrlShareExporter().buildPackageFromPreset (fixture.preset, blocked.getChildFile ("x.orlshare"));
    EXPECT_EQ (failed.errorCode, "output_dir_failed");
    EXPECT_TRUE (failed.message.startsWith ("Could not create export folder: "));
    EXPECT_TRUE (stagingIsEmpty());

    const auto result = OrlShareExporter().buildPackageFromPreset (fixture.preset, target);
    ASSERT_TRUE (result.ok) << result.message;
    // Three readable entries show that the old text is gone and not merely added to.
    EXPECT_EQ (entryNames (target).size(), 3);
    EXPECT_EQ (fixture.folder.get().findChildFiles (juce::File::findFiles, false, "*.tmp-*").size(), 0);
    EXPECT_TRUE (stagingIsEmpty());
}

TEST (OrlShareExportBuild, AudioFileNamesAreRecognised)
{
    // Case is ignored, outer blanks are trimmed, and a backslash path works as well as one with
    // slashes.
    for (const auto* name : { "a.wav", "x/B.AIFF", "c.aif", "d.flac", " e.ogg ", "f.m4a", "g.aac", "dir\\h.MP3" })
        EXPECT_TRUE (OrlShareExporter::hasDisallowedAudioExtension (name)) << name;
    // Just the last extension counts, so "a.wav.txt" passes, and "wav" without a dot has no
    // extension.
    for (const auto* name : { "manifest.json", "preset.orlpreset", "wav", "a.wav.txt" })
        EXPECT_FALSE (OrlShareExporter::hasDisallowedAudioExtension (name)) << name;
}
} // namespace orlshare_export_build_test
