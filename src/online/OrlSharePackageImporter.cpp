/*
 * Installs a downloaded share package into the preset cache as one complete folder. Data goes from
 * the archive into a staging folder made for this call, the install record is added there, and a
 * single move then puts the folder in place under its package key. A package folder that already
 * exists ends the call before anything is extracted, with success or a refusal, and its preset
 * files stay as they are. Size limits are enforced on the bytes actually read, and a failure up to
 * the move removes the staging folder.
 */
#include "online/OrlSharePackageImporter.h"

#include "core/OwnerOnlyFiles.h"
#include "online/CommunityPresetCache.h"
#include "online/LenientJson.h"
#include "online/OrlSharePackageVerifier.h"
#include "online/SharePackageLayout.h"

namespace orlune::online
{
namespace
{
using namespace sharepackage;

constexpr int extractChunkBytes = 65536;

// Touches only the verdict fields, so a key, path or digest filled in earlier stays in the failed
// result.
CommunityInstallResult& failed (CommunityInstallResult& result, const juce::String& message)
{
    result.state = CommunityInstallState::InstallFailed;
    result.success = false;
    result.message = message;
    return result;
}

// The first entry whose normalised name is exactly `name`; -1 when there is none.
int findEntry (const juce::ZipFile& zip, const juce::String& name)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i);
            entry != nullptr && OrlSharePackageVerifier::normaliseEntryName (entry->filename) == name)
            return i;
    return -1;
}

// Writes one entry's bytes to `target`, streaming them: fails at the first byte past the
// entry's declared size or past `budget` (what the whole extraction may still write), and
// when the entry yields fewer bytes than it declares. An inflater keeps going past the
// declared size, so the declared sizes the verifier checked bound nothing by themselves.
bool extractEntry (juce::ZipFile& zip, int index, const juce::File& target, juce::int64& budget)
{
    const auto* entry = zip.getEntry (index);
    if (entry == nullptr || ! OrlSharePackageVerifier::isPlainFileEntry (*entry))
        return false;

    const auto declared = entry->uncompressedSize;
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    // The declared size is held against the budget once, up front; the loop then only has to hold
    // the output to the declared size to keep both limits.
    if (in == nullptr || declared < 0 || declared > budget)
        return false;

    // A FileOutputStream on an existing file continues at its end, so the target must not exist
    // yet. The freshly created staging folder ensures that.
    juce::FileOutputStream out (target);
    if (out.failedToOpen())
        return false;

    juce::HeapBlock<char> chunk (extractChunkBytes);
    juce::int64 written = 0;
    for (;;)
    {
        const int numRead = in->read (chunk.get(), extractChunkBytes);
        if (numRead <= 0)
            break;
        // Tested before the write. With 70000 bytes declared, the first read may bring 65536 and
        // leaves 4464; a second read of 4465 bytes fails without being written.
        if (numRead > declared - written || ! out.write (chunk.get(), (size_t) numRead))
            return false;
        written += numRead;
    }

    // The stream buffers its output, so a full disk may only show in the status after the flush.
    // The size comparison catches a stream that ended early.
    out.flush();
    if (written != declared || ! out.getStatus().wasOk())
        return false;

    // The file keeps the time of its install (the archive's own dates are often 1980): the
    // Installed list shows it as the install date.
    budget -= written;
    return true;
}

// The three package files under their own names in `folder`; no name from the archive is used.
bool extractPackageFiles (const juce::File& file, const juce::File& folder)
{
    juce::ZipFile zip (file);
    // One budget for the three files together: each extraction lowers it by what it wrote, so a
    // large first file leaves less for the next.
    auto budget = OrlSharePackageImporter::maxExtractedBytes;
    for (const auto* name : { manifestName, presetName, metaName })
    {
        // A missing entry is passed over here and still returns true; the caller's hasFiles()
        // check turns it into a failure.
        const int index = findEntry (zip, name);
        if (index >= 0 && ! extractEntry (zip, index, folder.getChildFile (name), budget))
            return false;
    }
    return true;
}

bool hasFiles (const juce::File& folder, std::initializer_list<const char*> names)
{
    for (const auto* name : names)
        if (! folder.getChildFile (name).existsAsFile())
            return false;
    return true;
}
} // namespace

CommunityInstallResult OrlSharePackageImporter::installVerifiedPackage (const juce::File& file,
                                                                        const DetailResponse& detail,
                                                                        const OrlShareVerificationResult&,
                                                                        const juce::String& sha256) const
{
    CommunityInstallResult result;
    result.packageKey = CommunityPresetCache::makePackageKey (detail);
    // The key names both the staging and the final folder, so an empty one is refused before any
    // folder is created.
    if (result.packageKey.isEmpty())
        return failed (result, "Community package has no stable package identity.");
    const auto& key = result.packageKey;

    const auto root = CommunityPresetCache::getOrluneDataRoot().getChildFile (cacheFolderName);
    if (const auto created = root.createDirectory(); created.failed())
        return failed (result, "Could not create Community Presets folder: " + created.getErrorMessage());

    const auto packageFolder = CommunityPresetCache::getPackageDirForKey (key);
    result.packageFolder = packageFolder;
    result.presetFile = packageFolder.getChildFile (presetName);
    result.metaFile = packageFolder.getChildFile (metaName);
    result.sha256 = sha256;

    if (packageFolder.isDirectory())
    {
        const bool complete = result.presetFile.existsAsFile() && result.metaFile.existsAsFile();
        const auto installStateFile = packageFolder.getChildFile (installStateName);
        const auto installedDigest = getStr (CommunityPresetCache::parseJsonFile (installStateFile), "sha256");
        // Digests are compared only when both are known, ignoring case: "AB12" matches a recorded
        // "ab12", while "cd34" is refused. A folder without its preset or metadata file is refused
        // whatever its digest.
        if (! complete || (sha256.isNotEmpty() && installedDigest.isNotEmpty()
                           && ! sha256.equalsIgnoreCase (installedDigest)))
            return failed (result, "A different Community package is already installed for this package id. "
                                   "Automatic replacement is deferred.");

        juce::String error;
        // Only a missing install record is written, from this call's detail and digest; an
        // existing one is left alone.
        if (! installStateFile.existsAsFile()
            && ! CommunityPresetCache::writeInstallState (packageFolder, detail, key, sha256, &error))
            return failed (result, error);

        result.state = CommunityInstallState::Installed;
        result.success = true;
        result.message = "Community preset is already installed.";
        return result;
    }

    // Staging is private to the user, like every temporary file of the app.
    const auto staging = root.getChildFile (stagingFolderName);
    if (! createOwnerOnlyFolder (staging))
        return failed (result, "Could not create Community staging folder.");

    // The millisecond counter keeps attempts for one key apart, but it wraps around, so a leftover
    // folder of the same name is deleted first.
    const auto stagingPackage = staging.getChildFile (key + "_" + juce::String (juce::Time::getMillisecondCounter()));
    if ((stagingPackage.exists() && ! stagingPackage.deleteRecursively()) || stagingPackage.createDirectory().failed())
        return failed (result, "Could not create Community staging package folder.");

    // For failures between creating the staging folder and moving it. The outcome of the deletion
    // is ignored, so the message still names the first cause.
    const auto abandon = [&] (const juce::String& message) -> CommunityInstallResult
    {
        stagingPackage.deleteRecursively();
        return failed (result, message);
    };

    if (! extractPackageFiles (file, stagingPackage))
        return abandon ("Could not extract the verified Community package.");
    if (! hasFiles (stagingPackage, { presetName, metaName, manifestName }))
        return abandon ("Verified package extraction did not produce the required files.");

    juce::String error;
    // The record has to be written before the move: once the folder has its final name, later
    // calls treat it as installed.
    if (! CommunityPresetCache::writeInstallState (stagingPackage, detail, key, sha256, &error))
        return abandon (error);
    if (! stagingPackage.moveFileTo (packageFolder))
        return abandon ("Could not commit Community package into the final cache folder.");

    // After the move the staging folder no longer exists, so a failure here has nothing to remove
    // and uses failed() directly.
    if (! hasFiles (packageFolder, { presetName, metaName }))
        return failed (result, "Community preset install completed without required files.");

    result.state = CommunityInstallState::Installed;
    result.success = true;
    result.message = "Community preset installed.";
    return result;
}
} // namespace orlune::online
