#pragma once

#include "online/CatalogRecords.h"
#include "presets/PresetInfo.h"

#include <vector>

namespace orlune::online
{
// The local cache of installed Community packages: one folder per package under
// "Community Presets" in the data root, named by the package key, holding the package's
// three files and its install record. Keeps no state between calls.
struct CommunityPresetCache
{
    // One entry of source Installed per complete Community package, sorted by name
    // ignoring case. Each rejected package folder adds one line "key: reason" to
    // `errors` when given. Message thread only.
    static std::vector<PresetInfo> scanInstalledPresetInfos (std::vector<juce::String>* errors = nullptr);

    // The same scan over an explicit cache folder.
    static std::vector<PresetInfo> scanInstalledPresetInfosIn (const juce::File& cacheFolder,
                                                               std::vector<juce::String>* errors = nullptr);

    // The library's data root. Computes the path only. Any thread.
    static juce::File getOrluneDataRoot();

    // The folder key of a package folder name: trimmed, every character other than an
    // ASCII letter, digit, "-", "." or "_" replaced by "_", no "..", no dot at either
    // end. Applying it to its own result changes nothing. Any thread.
    static juce::String sanitizeKey (juce::String name);

    // The key of a catalog entry's package folder: the first non-empty of the delivery's
    // package id, the package block's id, the delivery's preset id, the slug and a positive
    // item id, passed through sanitizeKey. Empty when there is none, and for "_staging", the
    // name of the folder installs are staged in. Any thread.
    static juce::String makePackageKey (const DetailResponse& detail);

    // "Community Presets"/sanitizeKey (key) under the data root; an empty File for a blank
    // key. Computes the path only. Any thread.
    static juce::File getPackageDirForKey (const juce::String& key);

    // Writes the install record "install_state.json" into `folder` (which must exist) on one
    // line, replacing any earlier one whole. On failure sets `error` when given. Any thread.
    static bool writeInstallState (const juce::File& folder, const DetailResponse& detail,
                                   const juce::String& packageKey, const juce::String& sha256,
                                   juce::String* error = nullptr);

    // The file's JSON when it parses to an object; a void value otherwise. Any thread.
    static juce::var parseJsonFile (const juce::File& file);

    // Appends a manifest property given as an array of strings or as one string.
    static void addManifestStringArray (const juce::var& manifest, const juce::Identifier& property,
                                        std::vector<juce::String>& target);
};
} // namespace orlune::online
