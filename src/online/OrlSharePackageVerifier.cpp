/*
 * Checks a downloaded package against its catalog entry, going from cheap outer checks to its
 * contents. File size and digest come first, then the ZIP entry records, and only then are the
 * manifest and metadata decompressed and parsed. Identity, schema and asset class are read from
 * the manifest, with the catalog record filling gaps. One result object is passed through these
 * steps and collects what was learned, so a failure also carries the fields read before it. The
 * order matters: JSON parsing relies on the entry indices that the walk over the records has
 * found.
 */
#include "online/OrlSharePackageVerifier.h"

#include "core/JsonValue.h"
#include "core/ShallowParsing.h"
#include "online/LenientJson.h"
#include "online/PackageJsonChecks.h"
#include "online/SharePackageLayout.h"

#include <juce_cryptography/juce_cryptography.h>

#include <set>

namespace orlune::online
{
namespace
{
using namespace sharepackage;

constexpr int jsonReadChunkBytes = 8192;

// The Unix file type in the top four bits of the external attributes: 0 (none recorded)
// and 8 (regular file) are plain files.
constexpr juce::uint32 unixTypeNone = 0;
constexpr juce::uint32 unixTypeRegular = 8;

// An entry path that could leave the package's folder, hide itself or name a device: empty,
// absolute, "..", ":", a leading dot, a "__MACOSX/" folder, or an empty, "." or hidden piece.
bool isUnsafeEntryPath (const juce::String& name)
{
    // The test for ".." covers the whole name, so a harmless looking "a..b" is refused as well.
    if (name.isEmpty() || name.startsWithChar ('/') || name.contains ("..") || name.containsChar (':')
        || name.startsWithChar ('.') || name.startsWith ("__MACOSX/"))
        return true;

    for (int start = 0;;)
    {
        const int slash = name.indexOfChar (start, '/');
        const auto piece = name.substring (start, slash < 0 ? name.length() : slash).trim();
        // An empty piece also refuses folder entries: "presets/" gives "presets" and then an empty
        // piece after the slash. "a//b" fails the same way at its second piece.
        if (piece.isEmpty() || piece == "." || piece == ".." || piece.startsWithChar ('.'))
            return true;
        if (slash < 0)
            return false;
        start = slash + 1;
    }
}
} // namespace

OrlShareVerificationResult OrlSharePackageVerifier::fail (OrlShareVerificationResult& working,
                                                          const juce::String& errorCode, const juce::String& message)
{
    working.ok = false;
    // A state set before the call survives; the schema check uses this to report UnsupportedClient
    // instead of PackageInvalid.
    if (working.state == CommunityInstallState::Idle)
        working.state = CommunityInstallState::PackageInvalid;
    working.errorCode = errorCode;
    working.message = message;
    return working;
}

juce::String OrlSharePackageVerifier::normaliseEntryName (const juce::String& storedName)
{
    return storedName.replaceCharacter ('\\', '/').trim();
}

bool OrlSharePackageVerifier::isPlainFileEntry (const juce::ZipFile::ZipEntry& entry)
{
    // A regular file with Unix mode 0100644 has 0x81A4 in the upper 16 bits, which gives 8 here; a
    // symbolic link has 0xA there and is refused.
    const auto unixType = (entry.externalFileAttributes >> 28) & 0xfu;
    return ! entry.isSymbolicLink && (unixType == unixTypeNone || unixType == unixTypeRegular);
}

bool OrlSharePackageVerifier::checkEntries (const std::vector<const juce::ZipFile::ZipEntry*>& entries,
                                            juce::int64 packageBytes, RequiredEntries& found,
                                            OrlShareVerificationResult& working)
{
    found = {};
    std::set<juce::String> seenNames;
    juce::int64 expandedBytes = 0;
    // The smaller of the fixed cap and 20 times the package size counts. A package of 1000000
    // bytes may expand to 20000000; from 5242880 bytes upwards the fixed cap of 104857600 applies.
    const auto expansionLimit = juce::jmin (maxExpandedBytes, maxExpansionRatio * juce::jmax ((juce::int64) 0, packageBytes));

    for (size_t index = 0; index < entries.size(); ++index)
    {
        const auto* entry = entries[index];
        if (entry == nullptr)
        {
            fail (working, "zip_entry_invalid", "Community package contains an unreadable ZIP entry.");
            return false;
        }
        if (! isPlainFileEntry (*entry))
        {
            fail (working, "zip_entry_type", "Community package contains a link or non-regular file.");
            return false;
        }

        const auto name = normaliseEntryName (entry->filename);
        if (isUnsafeEntryPath (name))
        {
            fail (working, "zip_traversal", "Community package contains an unsafe ZIP path: " + entry->filename);
            return false;
        }
        // Lower-cased because two names that differ only in case are the same file on a
        // case-insensitive file system. Names are compared after normalising, so "a\b" and "a/b"
        // also collide.
        if (! seenNames.insert (name.toLowerCase()).second)
        {
            fail (working, "zip_duplicate_path", "Community package contains duplicate ZIP paths.");
            return false;
        }
        if (entry->uncompressedSize < 0)
        {
            fail (working, "zip_size_invalid", "Community package contains an invalid entry size.");
            return false;
        }
        // Subtracting from the limit instead of adding to the sum avoids overflow with a huge
        // declared size. The sum never passes the limit, so the difference stays at zero or above.
        if (entry->uncompressedSize > expansionLimit - expandedBytes)
        {
            fail (working, "zip_expansion_bound", "Community package exceeds the extraction bound.");
            return false;
        }
        expandedBytes += entry->uncompressedSize;

        // Matching is exact in case, unlike the duplicate test. A required name in other capitals
        // is therefore reported as missing below. The stored index is the position in the archive,
        // which parseZipJson() takes.
        if (name == manifestName)
            found.manifest = (int) index;
        else if (name == presetName)
            found.preset = (int) index;
        else if (name == metaName)
            found.meta = (int) index;
    }

    if (found.manifest < 0)
        fail (working, "missing_manifest", "Community package is missing manifest.json.");
    else if (found.preset < 0)
        fail (working, "missing_preset", "Community package is missing preset.orlpreset.");
    else if (found.meta < 0)
        fail (working, "missing_meta", "Community package is missing preset.orlpreset.meta.json.");
    else
        return true;
    return false;
}

OrlShareVerificationResult OrlSharePackageVerifier::verify (const juce::File& file, const DetailResponse& detail,
                                                            const juce::String& expectedSha256) const
{
    OrlShareVerificationResult working;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return fail (working, "missing_package", "Downloaded Community package is missing.");

    if (const auto size = file.getSize(); size < 1 || size > maxPackageBytes)
        return fail (working, "package_size_out_of_range", "Downloaded package exceeds the supported size bound.");

    // The digest is compared before the archive is opened. An unreadable file gives an empty
    // digest and counts as a mismatch, not as a skipped check.
    if (const auto expected = expectedSha256.trim().toLowerCase(); expected.isNotEmpty())
    {
        const auto actual = computeFileSha256 (file);
        if (actual.isEmpty() || actual != expected)
            return fail (working, "hash_mismatch", "Downloaded Community package failed SHA256 verification.");
    }

    juce::ZipFile zip (file);
    // JUCE reports an archive it cannot read as one with no entries, so zero gets its own error
    // ahead of the count check.
    if (zip.getNumEntries() == 0)
        return fail (working, "zip_open_failed", "Downloaded Community package is not a readable .orlshare ZIP file.");
    // Together with the duplicate test and the three required names, the exact count leaves no
    // room for an additional file.
    if (zip.getNumEntries() != requiredEntryCount)
        return fail (working, "zip_entry_count", "A schema-1 .orlshare package must contain exactly three files.");

    std::vector<const juce::ZipFile::ZipEntry*> entries;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        entries.push_back (zip.getEntry (i));

    RequiredEntries found;
    if (! checkEntries (entries, file.getSize(), found, working))
        return working;

    // Both documents are parsed straight into the result, so the caller gets them along with the
    // verdict.
    if (! parseZipJson (zip, found.manifest, working.manifest, maxJsonEntryBytes))
        return fail (working, "manifest_json_invalid", "Community package manifest.json is not valid JSON.");
    if (! parseZipJson (zip, found.meta, working.meta, maxJsonEntryBytes))
        return fail (working, "meta_json_invalid", "Community package preset metadata JSON is invalid.");

    const auto& delivery = detail.delivery;
    // The manifest's own id wins, then the delivery record's, then the detail's. The result may
    // still end up without an id when none of them has one.
    working.packageId = getStr (working.manifest, "package_id");
    if (working.packageId.isEmpty())
        working.packageId = delivery.packageId;
    if (working.packageId.isEmpty())
        working.packageId = detail.packageId;

    working.presetId = getStr (working.manifest, "preset_id");
    if (working.presetId.isEmpty())
        working.presetId = delivery.presetId;

    // Delivery comes before detail here too. If the manifest names no id, the value taken over
    // above is this same expected id, so only an id stated by the manifest can cause a mismatch.
    const auto expectedPackageId = delivery.packageId.isNotEmpty() ? delivery.packageId : detail.packageId;
    if (expectedPackageId.isNotEmpty() && working.packageId.isNotEmpty()
        && ! expectedPackageId.equalsIgnoreCase (working.packageId))
        return fail (working, "package_id_mismatch",
                     "Downloaded Community package identity does not match the selected catalog row.");

    if (delivery.presetId.isNotEmpty() && working.presetId.isNotEmpty()
        && ! delivery.presetId.equalsIgnoreCase (working.presetId))
        return fail (working, "preset_id_mismatch",
                     "Downloaded Community preset identity does not match the selected catalog row.");

    // Zero stands for a missing number, and then the catalog's schema counts. Values up to 2 pass
    // and 3 is the first one refused.
    working.packageSchemaVersion = getInt (working.manifest, "package_schema_version", 0);
    if (working.packageSchemaVersion <= 0)
        working.packageSchemaVersion = detail.packageSchemaVersion;
    if (working.packageSchemaVersion >= firstUnsupportedSchema)
    {
        // Has to be set before fail(), which would otherwise turn Idle into PackageInvalid.
        working.state = CommunityInstallState::UnsupportedClient;
        return fail (working, "unsupported_schema", "This Community package requires a newer ORLUNE client.");
    }

    auto assetClass = getStr (working.manifest, "asset_class");
    if (assetClass.isEmpty())
        assetClass = detail.item.assetClass;
    if (! isSupportedAssetClass (assetClass))
        return fail (working, "unsupported_asset_class",
                     "This Community package contains unsupported assets for the first install lane.");

    working.ok = true;
    // Success is carried by ok alone; the state goes back to Idle because nothing has been
    // installed yet.
    working.state = CommunityInstallState::Idle;
    working.errorCode = {};
    working.message = "Package verified.";
    return working;
}

juce::String OrlSharePackageVerifier::computeFileSha256 (const juce::File& file)
{
    // Loads the whole file into memory. verify() calls this after its size check, which keeps the
    // load to 52428800 bytes.
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return {};
    return juce::SHA256 (bytes).toHexString();
}

bool OrlSharePackageVerifier::parseZipJson (juce::ZipFile& zip, int entryIndex, juce::var& out, juce::int64 maxBytes)
{
    const auto* entry = zip.getEntry (entryIndex);
    if (entry == nullptr || entry->uncompressedSize > maxBytes)
        return false;

    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (entryIndex));
    if (stream == nullptr)
        return false;

    // Read in chunks and give up as soon as the entry yields more than it may, whatever it declares.
    juce::MemoryOutputStream bytes;
    juce::HeapBlock<char> chunk (jsonReadChunkBytes);
    for (;;)
    {
        const int numRead = stream->read (chunk.get(), jsonReadChunkBytes);
        if (numRead <= 0)
            break;
        // With the limit of 1048576 bytes, 128 full chunks of 8192 just fit and one more byte
        // fails. The limit also keeps the size within the int that fromUTF8() takes below.
        if ((juce::int64) bytes.getDataSize() + numRead > maxBytes)
            return false;
        bytes.write (chunk.get(), (size_t) numRead);
    }

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto text = juce::String::fromUTF8 (data, (int) bytes.getDataSize());
    // Nesting and repeated keys are checked on the raw text before parsing, since a parsed object
    // no longer shows that a key occurred twice.
    if (text.isEmpty() || ! jsonNestingWithin (text, maxJsonDepth) || ! jsonKeysUnique (data, bytes.getDataSize()))
        return false;

    // JUCE also reads single-quoted strings, which the scans above do not follow; the shared
    // parser measures the nesting its own way before recursing.
    const auto parsed = parsing::parseJson (text);
    if (! isJsonObject (parsed))
        return false;
    // Assigned only on success, so the caller's value is untouched by a failed read.
    out = parsed;
    return true;
}

bool OrlSharePackageVerifier::isSupportedAssetClass (const juce::String& assetClass)
{
    const auto normalised = assetClass.trim().toLowerCase();
    return normalised == "pure_synth" || normalised == "factory_reference";
}
} // namespace orlune::online
