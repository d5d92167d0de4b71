#pragma once

#include "online/CatalogRecords.h"
#include "online/OrlShareVerificationResult.h"

#include <vector>

namespace orlune::online
{
// Decides whether a downloaded ".orlshare" package may be installed for one catalog entry:
// bounded file size, the expected digest, a clean ZIP of exactly the three package files,
// sound JSON entries, the identity of the chosen catalog row, a schema this client reads and
// a supported asset class. The first failed check names the failure. It only reads the file;
// the preset entry itself is never decompressed. Holds no state. Any thread.
class OrlSharePackageVerifier
{
public:
    static constexpr juce::int64 maxPackageBytes = 52'428'800;
    static constexpr int requiredEntryCount = 3;
    static constexpr juce::int64 maxExpandedBytes = 104'857'600;
    static constexpr juce::int64 maxExpansionRatio = 20;
    static constexpr juce::int64 maxJsonEntryBytes = 1'048'576;
    static constexpr int maxJsonDepth = 32;
    static constexpr int firstUnsupportedSchema = 3;

    // `expectedSha256` may be empty (no digest compared). Never throws.
    OrlShareVerificationResult verify (const juce::File& file, const DetailResponse& detail,
                                       const juce::String& expectedSha256) const;

    // The file's SHA-256 as 64 lower-case hex digits; empty when it cannot be read.
    static juce::String computeFileSha256 (const juce::File& file);

    // Reads one entry as a JSON object: at most `maxBytes` bytes (declared and read), nested
    // at most 32 levels, no key repeated within an object. False for anything else.
    static bool parseZipJson (juce::ZipFile& zip, int entryIndex, juce::var& out, juce::int64 maxBytes);

    // "pure_synth" or "factory_reference", trimmed, any case.
    static bool isSupportedAssetClass (const juce::String& assetClass);

    // Marks `working` failed with the code and message and returns a copy of it.
    static OrlShareVerificationResult fail (OrlShareVerificationResult& working, const juce::String& errorCode,
                                            const juce::String& message);

    // The stored name with backslashes as "/" and surrounding white space trimmed.
    static juce::String normaliseEntryName (const juce::String& storedName);

    // Not a link, and a Unix file type of none or regular file in the external attributes.
    static bool isPlainFileEntry (const juce::ZipFile::ZipEntry& entry);

    // Where the walk over the entries found the three package files; -1 when absent.
    struct RequiredEntries
    {
        int manifest = -1;
        int preset = -1;
        int meta = -1;
    };

    // The walk over the archive's entry records in central-directory order (a null record
    // is an unreadable entry): types, paths, duplicates, sizes and the expansion bound
    // against `packageBytes`, then the three required names. False with `working` failed at
    // the first fault.
    static bool checkEntries (const std::vector<const juce::ZipFile::ZipEntry*>& entries, juce::int64 packageBytes,
                              RequiredEntries& found, OrlShareVerificationResult& working);
};
} // namespace orlune::online
