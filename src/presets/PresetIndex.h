#pragma once

#include "presets/FactoryPresetMarks.h"
#include "presets/PresetInfo.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace orlune
{
// The in-memory list of every preset in the factory, user and pack folders. Scans run
// on "ORLUNE Preset Scan Thread", one at a time, reading files on up to four threads; a
// new request stops the running scan and results of an older request are dropped by
// generation number. A file whose state file and sidecar have the size and modification
// time they had at the last scan is not read again. Results replace the entries on the
// message thread, then a change message follows. The user's marks on factory presets (kept
// in the data root, never in the factory folder) are laid over the factory entries.
// Everything here is message thread only.
class PresetIndex : public juce::ChangeBroadcaster
{
public:
    // One scan request: a full scan of every folder, or a rescan of one source (and pack).
    struct ScanJob
    {
        int singleSource = 0;  // 0 full scan, otherwise rescan `source` only
        PresetSourceType source = PresetSourceType::User;
        juce::String packId;   // the pack to rescan when `source` is Pack
        juce::File singleFile; // when set (with `source` and `packId`), rescan this file only
        juce::File factoryDir;
        juce::File userDir;
        std::vector<juce::File> packDirs;
    };

    class ScanThread;

    PresetIndex();
    ~PresetIndex() override;

    // Points the index at the library: the factory presets in `factoryFolder`, and under
    // `dataRoot` the user's "Presets" (created when missing), each sub-folder of "Packs"
    // that resolves inside it and the user's marks on factory presets.
    void useLibraryFolders (const juce::File& dataRoot, const juce::File& factoryFolder);
    // The same for a library laid out under one root, its factory presets in "FactoryPresets".
    void useLibraryFolders (const juce::File& dataRoot);

    // Starts a full scan of the index's folders.
    void startFullScan();

    // Starts a scan of `job` on a new scan thread, stopping any scan still running.
    void startScanInternal (const ScanJob& job);

    // Rescans one source (for Pack: the pack named `packId`); nothing for Favorites and
    // Recents. The entries change later, when the results arrive.
    void rescanSourceAsync (PresetSourceType source, const juce::String& packId);

    // Rescans one preset file of a source (after a save): its entry is replaced, added, or
    // removed when the file is gone. The entries change later, when the result arrives.
    void rescanFileAsync (const juce::File& stateFile, PresetSourceType source, const juce::String& packId);

    // What a scan knows of each file it read: the entry, and the sizes and modification
    // times of the state file and its sidecar it was read from.
    struct ScannedFile
    {
        juce::int64 stateSize = -1, stateModified = 0, metaSize = -1, metaModified = 0;
        PresetInfo entry;
    };
    using ScanCache = std::map<juce::String, ScannedFile>; // by the state file's full path

    // The current entries, in merge order. Valid until the next accepted scan or mark.
    const std::vector<PresetInfo>& getEntries() const noexcept { return entries; }

    // Keeps a metadata edit of a factory preset (favourite, rating, description, tags) as the
    // user's mark on it, shows it on the preset's entry at once (with what other windows over
    // the same data folder marked meanwhile, read back with it) and sends a change message.
    // On failure nothing changes and `*error` (when given) says why.
    bool markFactoryPreset (const PresetInfo& edited, juce::String* error);
    FactoryPresetMarks& getFactoryMarks() noexcept { return factoryMarks; }

    juce::File factoryDir;
    juce::File userDir;
    std::vector<juce::File> packDirs;

private:
    ScanJob makeJob() const;
    void acceptResults (const ScanJob& job, int scanGeneration, std::vector<ScannedFile> results);
    void stopScanThread();

    std::vector<PresetInfo> entries;
    FactoryPresetMarks factoryMarks;
    std::shared_ptr<const ScanCache> scanCache = std::make_shared<ScanCache>();
    std::atomic<int> generation { 0 };
    juce::CriticalSection lock;
    std::unique_ptr<ScanThread> scanThread;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetIndex)
    JUCE_DECLARE_NON_COPYABLE (PresetIndex)
};
} // namespace orlune
