/*
 * Builds a share package in stages, each of which can end the build with an error code. The
 * caller's entry is first merged with the stored sidecar into one record, from which the ids and
 * the manifest are made. Manifest, state file and sidecar are then staged in a private folder and
 * zipped to a temporary file beside the target. Only after that file has passed the verifier and
 * the audio name scan does it replace the target, so the order of these steps is what protects an
 * existing package.
 */
#include "online/OrlShareExporter.h"

#include "core/OneLineJson.h"
#include "core/OrluneDataPaths.h"
#include "core/OwnerOnlyFiles.h"
#include "core/ShallowParsing.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageLayout.h"
#include "presets/PresetStorage.h"

namespace orlune
{
namespace
{
namespace layout = online::sharepackage;

// Fills in the caller's result and hands it back, so a failing step is a single return statement.
// The package file and ids stay empty, because buildPackageFromPreset sets them only after its
// last step.
OrlShareBuildResult fail (OrlShareBuildResult& result, const juce::String& code, const juce::String& message)
{
    result.ok = false;
    result.errorCode = code;
    result.message = message;
    return result;
}

// Removes the staging folder on every way out.
struct ScopedTempDir
{
    juce::File folder;
    ~ScopedTempDir()
    {
        if (folder.exists())
            folder.deleteRecursively();
    }
};

// The label of the first sample the state takes from outside the package, or empty.
juce::String findExternalAudio (const juce::ValueTree& state)
{
    // A state without this child gives an invalid tree, over which the loop runs zero times, so a
    // preset without samples passes.
    const auto assets = state.getChildWithName ("SampleAssets");
    for (const auto& asset : assets)
    {
        juce::String path;
        // The first property with text wins, in this order. An asset for which all three are blank
        // does not count as external.
        for (const auto* property : { "originalPath", "sourcePath", "originalSourcePath" })
            if (path.isEmpty())
                path = asset.getProperty (property).toString().trim();
        if (path.isEmpty())
            continue;
        if (const auto shown = asset.getProperty ("displayName").toString().trim(); shown.isNotEmpty())
            return shown;
        // Backslashes are turned first so that paths from either kind of system split alike:
        // "C:\Kits\kick.wav" gives "kick.wav". A path ending in a separator leaves nothing, and
        // the fixed text stands in, because an empty label would mean that no external sample was
        // found.
        const auto last = path.replaceCharacter ('\\', '/').fromLastOccurrenceOf ("/", false, false);
        return last.isNotEmpty() ? last : juce::String ("external sample path");
    }
    return {};
}

// The record the package describes: the stored sidecar's entry (when it names an existing
// preset) under what the caller's entry states.
PresetInfo makeExportRecord (const PresetInfo& caller)
{
    const auto stored = PresetStorage::loadMeta (caller.stateFile);
    // Both conditions must hold, or the caller's entry is the base and the merging below changes
    // little.
    auto record = stored.stateFile.existsAsFile() && stored.name.isNotEmpty() ? stored : caller;

    record.stateFile = caller.stateFile;
    // Chosen by the same rule as the source in stageMetadataSidecar, so the sidecar that is hashed
    // for the ids is also the one that is packed.
    record.metaFile = caller.metaFile.existsAsFile() ? caller.metaFile : PresetStorage::metaFileFor (caller.stateFile);
    // An empty field of the caller does not erase a stored one: with stored author "Ana" and an
    // empty caller author, "Ana" stays.
    for (auto [field, given] : { std::pair { &record.name, &caller.name }, { &record.author, &caller.author },
                                 { &record.description, &caller.description }, { &record.packId, &caller.packId } })
        if (given->isNotEmpty())
            *field = *given;
    // These four are taken from the caller even at their default values, unlike the fields around
    // them, so a cleared favorite or a rating of zero overrides the stored one.
    record.source = caller.source;
    record.favorite = caller.favorite;
    record.rating = caller.rating;
    record.usageCount = caller.usageCount;
    if (! (caller.tags == TagSet {}))
        record.tags = caller.tags;
    if (! caller.analysis.isAllDefault())
        record.analysis = caller.analysis;
    if (! caller.macroSnapshot.empty())
        record.macroSnapshot = caller.macroSnapshot;

    // Defaults come last, so they apply only where both the caller and the sidecar left a field
    // empty. Without a sidecar they also enter the content hash, so changing one changes ids.
    if (record.name.isEmpty())
        record.name = caller.stateFile.getFileNameWithoutExtension();
    if (record.author.isEmpty())
        record.author = "Unknown";
    if (record.packId.isEmpty())
        record.packId = "User";
    // Stands in for missing dates, with a time of 0 counting as missing. Using the file's own time
    // rather than the current one keeps the record the same from one export to the next.
    const juce::Time fileTime (caller.stateFile.existsAsFile() ? caller.stateFile.getLastModificationTime().toMilliseconds() : 0);
    if (record.createdUtc.toMilliseconds() == 0)
        record.createdUtc = fileTime;
    if (record.modifiedUtc.toMilliseconds() == 0)
        record.modifiedUtc = fileTime;
    return record;
}

bool writeExportMetadataFile (const juce::File& file, const juce::var& object, juce::String& error)
{
    const auto text = toOneLineJson (object);
    if (text.isEmpty())
    {
        error = "Export metadata JSON could not be serialized.";
        return false;
    }
    // The flags ask for UTF-8 without a byte order mark, and the null line ending leaves the
    // text's own line breaks as they are.
    if (! file.replaceWithText (text, false, false, nullptr))
    {
        error = "Could not write preset.orlpreset.meta.json into export staging folder.";
        return false;
    }
    return true;
}

juce::var readJsonObject (const juce::File& file)
{
    auto parsed = parsing::parseJson (file.loadFileAsString());
    // Unreadable text, arrays and plain values all come back as void, so callers need a single
    // isVoid test.
    return parsed.getDynamicObject() != nullptr ? parsed : juce::var();
}

// The package's sidecar entry: the stored sidecar as it is when it holds a JSON object, else
// one written from the export record.
bool stageMetadataSidecar (const PresetInfo& caller, const PresetInfo& record, const juce::File& stagedPreset,
                           const juce::File& stagedMeta, juce::var& meta, juce::String& error)
{
    const auto source = caller.metaFile.existsAsFile() ? caller.metaFile : PresetStorage::metaFileFor (caller.stateFile);
    if (source.existsAsFile())
        if (auto stored = readJsonObject (source); ! stored.isVoid())
        {
            // The same value goes into the staged file here and into the manifest later, so the
            // two copies of the metadata agree. The file is written anew on one line, so its bytes
            // may differ from the stored sidecar's.
            meta = stored;
            return writeExportMetadataFile (stagedMeta, meta, error);
        }

    auto generated = record;
    // Both paths are pointed into the staging folder, so the generated entry belongs to the staged
    // copy and not to the user's own preset files.
    generated.stateFile = stagedPreset;
    generated.metaFile = stagedMeta;
    if (! PresetStorage::saveMeta (generated))
    {
        error = "Could not generate preset.orlpreset.meta.json for export.";
        return false;
    }
    // Read back from disk so that the manifest carries what was actually saved, not what the
    // record was meant to hold. The rewrite below then gives it the same one-line form as a stored
    // sidecar.
    meta = readJsonObject (stagedMeta);
    if (meta.isVoid())
    {
        error = "Generated preset metadata JSON is invalid.";
        return false;
    }
    if (! writeExportMetadataFile (stagedMeta, meta, error))
        return false;
    error.clear();
    return true;
}

// Checks the finished file against a detail record filled in by hand, with the ids this build has
// just generated. The values must match those makeManifest writes. On failure `error` gets the
// verifier's message, or its code when the message is empty.
bool verifyLocalPackage (const juce::File& package, const juce::String& packageId, const juce::String& presetId,
                         juce::String& error)
{
    if (! package.existsAsFile())
    {
        error = "Built package file is missing.";
        return false;
    }
    online::DetailResponse expected;
    expected.item.assetClass = "pure_synth";
    expected.delivery.packageId = packageId;
    expected.delivery.presetId = presetId;
    expected.packageId = packageId;
    expected.packageSchemaVersion = 2;
    const auto verified = online::OrlSharePackageVerifier().verify (package, expected, {});
    if (! verified.ok)
    {
        error = verified.message.isNotEmpty() ? verified.message : verified.errorCode;
        return false;
    }
    // The ids are checked again as the verifier read them from the package, not as they were
    // generated. A missing preset id is accepted, a missing package id is not.
    if (! OrlShareExporter::isServerSafeId (verified.packageId))
    {
        error = "Built package manifest contains an invalid package_id.";
        return false;
    }
    if (verified.presetId.isNotEmpty() && ! OrlShareExporter::isServerSafeId (verified.presetId))
    {
        error = "Built package manifest contains an invalid preset_id.";
        return false;
    }
    return true;
}

// Returns true when the package has to be refused, which includes an archive that cannot be read
// or has no entries. A scan that could not be done therefore never counts as passed; `error` tells
// the cases apart.
bool containsDisallowedAudioPayload (const juce::File& package, juce::String& error)
{
    juce::ZipFile zip (package);
    if (zip.getNumEntries() == 0)
    {
        error = "Built .orlshare ZIP could not be scanned.";
        return true;
    }
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr)
        {
            error = "Built .orlshare ZIP contains an unreadable entry.";
            return true;
        }
        // Normalized before the test so that the name in the error message reads the same
        // whichever separator the entry uses.
        const auto name = entry->filename.replaceCharacter ('\\', '/').trim();
        if (OrlShareExporter::hasDisallowedAudioExtension (name))
        {
            error = "Built .orlshare ZIP contains a disallowed audio payload: " + name;
            return true;
        }
    }
    return false;
}
} // namespace

// Judges the name alone, not the content: " Kick.WAV " matches after trimming and lower-casing,
// "kick.wav.txt" does not. ".aif" and ".aiff" are both listed because neither is an ending of the
// other.
bool OrlShareExporter::hasDisallowedAudioExtension (juce::String path)
{
    path = path.replaceCharacter ('\\', '/').trim().toLowerCase();
    for (const auto* extension : { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".m4a", ".aac", ".mp3" })
        if (path.endsWith (extension))
            return true;
    return false;
}

juce::File OrlShareExporter::getExportStagingRoot()
{
    return OrluneDataPaths::getUserCacheRoot().getChildFile ("OrluneC2Export");
}

OrlShareBuildResult OrlShareExporter::buildPackageFromPreset (const PresetInfo& preset, const juce::File& output) const
{
    OrlShareBuildResult result;
    // The checks down to the id tests only read, so a refusal there has created no folder or file.
    if (! preset.stateFile.existsAsFile())
        return fail (result, "missing_preset", "Selected preset file is missing.");
    const auto state = PresetStorage::loadStateTree (preset.stateFile);
    if (! state.isValid())
        return fail (result, "invalid_preset_state", "Selected preset state could not be read.");
    if (const auto label = findExternalAudio (state); label.isNotEmpty())
        return fail (result, "external_audio_dependency", "External user audio is not exportable in C2 V1: " + label);
    if (output.getFullPathName().isEmpty())
        return fail (result, "missing_output", "No output file was selected.");
    // "Lead.ORLSHARE" is kept as typed, while "Lead.zip" becomes "Lead.orlshare".
    const auto target = output.getFileName().endsWithIgnoreCase (layout::shareExtension)
                            ? output
                            : output.withFileExtension (layout::shareExtension);

    // The merge has to come before the ids, since they are built from the record's author and name
    // and, without a sidecar, hash its fields as well.
    const auto record = makeExportRecord (preset);
    const auto ids = makeIdentifiers (record);
    if (! isServerSafeId (ids.packageId))
        return fail (result, "invalid_package_id", "Generated package_id is not server-safe.");
    if (! isServerSafeId (ids.presetId))
        return fail (result, "invalid_preset_id", "Generated preset_id is not server-safe.");

    // Staged in the user's own cache, never in the shared temporary folder.
    const auto root = getExportStagingRoot();
    // The id has passed isServerSafeId, so it holds no separator and names one folder directly
    // under the root. The counter keeps exports of the same preset at different moments apart.
    const auto staging = root.getChildFile (ids.packageId + "_" + juce::String (juce::Time::getMillisecondCounter()));
    if (! createPrivateFolder (root, OrluneDataPaths::getXdgCacheHome()))
        return fail (result, "temp_create_failed",
                     "Could not create temporary export folder: " + root.getFullPathName() + " is not a private folder.");
    // Clears a leftover folder of the same name, whose files could otherwise mix with the new
    // ones.
    staging.deleteRecursively();
    if (const auto created = staging.createDirectory(); created.failed())
        return fail (result, "temp_create_failed", "Could not create temporary export folder: " + created.getErrorMessage());
    // Lives until the function returns, so the staged files are still there when the archive is
    // written, and the returns below need no cleanup of their own for them.
    const ScopedTempDir guard { staging };

    const auto stagedManifest = staging.getChildFile (layout::manifestName);
    const auto stagedPreset = staging.getChildFile (layout::presetName);
    const auto stagedMeta = staging.getChildFile (layout::metaName);
    if (! preset.stateFile.copyFileTo (stagedPreset))
        return fail (result, "preset_copy_failed", "Could not stage preset.orlpreset for export.");

    juce::var meta;
    juce::String error;
    // Has to run before the manifest is made, because it fills `meta`, which the manifest embeds.
    if (! stageMetadataSidecar (preset, record, stagedPreset, stagedMeta, meta, error))
        return fail (result, "meta_stage_failed", error.isNotEmpty() ? error : juce::String ("Could not stage preset metadata for export."));

    const auto manifestText = toOneLineJson (makeManifest (record, meta, ids.packageId, ids.presetId));
    if (manifestText.isEmpty())
        return fail (result, "manifest_failed", "Could not build .orlshare manifest.");
    if (! stagedManifest.replaceWithText (manifestText, false, false, nullptr))
        return fail (result, "manifest_write_failed", "Could not write manifest.json into export staging folder.");

    if (const auto made = target.getParentDirectory().createDirectory(); made.failed())
        return fail (result, "output_dir_failed", "Could not create export folder: " + made.getErrorMessage());

    // The package is written beside its place and renamed over it only once it has passed
    // both checks, so an existing file stays whole until then.
    const auto temporary =
        target.getSiblingFile (target.getFileNameWithoutExtension() + ".tmp-" +
                               juce::String (juce::Time::getMillisecondCounter()) + layout::shareExtension);
    // FileOutputStream appends to an existing file, so a leftover of the same name has to go
    // first.
    temporary.deleteFile();
    {
        juce::ZipFile::Builder zip;
        // The builder only notes the files here and reads them in writeToStream. Passing the bare
        // file name puts the entries at the top level of the archive, without the staging path; 9
        // is the strongest compression level.
        for (const auto& entry : { stagedManifest, stagedPreset, stagedMeta })
            zip.addFile (entry, 9, entry.getFileName());
        juce::FileOutputStream out (temporary);
        if (out.failedToOpen() || out.getStatus().failed())
            return fail (result, "zip_open_failed", "Could not open .orlshare output stream.");
        const bool written = zip.writeToStream (out, nullptr);
        out.flush();
        // Checked after the flush, so that a failure while writing out buffered data, such as a
        // full disk, is noticed too.
        if (! written || out.getStatus().failed())
        {
            temporary.deleteFile();
            return fail (result, "zip_write_failed", "Could not write .orlshare ZIP archive.");
        }
    }

    // The block above has ended by now, so the stream is closed and the whole archive is on disk
    // for the checks and the rename.
    if (! verifyLocalPackage (temporary, ids.packageId, ids.presetId, error))
    {
        temporary.deleteFile();
        return fail (result, "local_validation_failed", error.isNotEmpty() ? error : juce::String ("Local .orlshare validation failed."));
    }
    if (containsDisallowedAudioPayload (temporary, error))
    {
        temporary.deleteFile();
        return fail (result, "disallowed_audio_payload",
                     error.isNotEmpty() ? error : juce::String ("Exported package contains a disallowed audio payload."));
    }
    // One rename over the old file: it is replaced whole or not at all.
    if (! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return fail (result, "output_commit_failed", "Could not commit final .orlshare file.");
    }

    // Reached only once the target is in place, so `ok` and a set package file mean that the
    // package exists at that path. The path may differ from `output` by its extension.
    result.ok = true;
    result.packageFile = target;
    result.packageId = ids.packageId;
    result.presetId = ids.presetId;
    result.message = "Exported .orlshare package.";
    return result;
}
} // namespace orlune
