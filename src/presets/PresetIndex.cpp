#include "presets/PresetIndex.h"

#include "core/FolderContainment.h"
#include "presets/PresetStorage.h"

#include <functional>
#include <thread>

namespace orlune
{
namespace
{
// The sizes and modification times a scan compares: a file that still has them is the
// file it read before.
PresetIndex::ScannedFile describeFiles (const juce::File& stateFile)
{
    PresetIndex::ScannedFile scanned;
    const auto metaFile = PresetStorage::metaFileFor (stateFile);
    if (stateFile.existsAsFile())
    {
        scanned.stateSize = stateFile.getSize();
        scanned.stateModified = stateFile.getLastModificationTime().toMilliseconds();
    }
    if (metaFile.existsAsFile())
    {
        scanned.metaSize = metaFile.getSize();
        scanned.metaModified = metaFile.getLastModificationTime().toMilliseconds();
    }
    return scanned;
}

bool describeTheSameFiles (const PresetIndex::ScannedFile& a, const PresetIndex::ScannedFile& b)
{
    return a.stateSize == b.stateSize && a.stateModified == b.stateModified && a.metaSize == b.metaSize
           && a.metaModified == b.metaModified;
}

void readPreset (const juce::File& file, PresetInfo& entry)
{
    entry = PresetStorage::loadMeta (file);
    if (const auto check = PresetStorage::readAndValidateStateFile (file); check.has_value())
    {
        entry.scanStatus = check->isValid() ? PresetScanStatus::Ok : PresetScanStatus::ValidationFailed;
        entry.scanMessage = check->message;
    }
    else
    {
        entry.scanStatus = PresetScanStatus::XmlUnreadable;
        entry.scanMessage = PresetStorage::unparsableStateMessage;
    }
}
} // namespace

// Scans the folders of one job and hands the results, moved, to its completion.
class PresetIndex::ScanThread : public juce::Thread
{
public:
    using Completion = std::function<void (std::vector<ScannedFile>)>;

    ScanThread (ScanJob jobToRun, std::shared_ptr<const ScanCache> knownFiles, Completion completionToCall)
        : juce::Thread ("ORLUNE Preset Scan Thread")
        , job (std::move (jobToRun))
        , known (std::move (knownFiles))
        , completion (std::move (completionToCall))
    {
    }

    // The scan looks for the exit request between folders and files, so it stops after the
    // files it is reading. It is waited for, never killed: a thread killed in the middle of a
    // read can leave the file system's or the allocator's locks held.
    ~ScanThread() override
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    void run() override
    {
        std::vector<ScannedFile> results;

        if (job.singleFile != juce::File())
        {
            if (job.singleFile.existsAsFile())
                scanFiles ({job.singleFile}, job.source, job.packId, results);
            completion (std::move (results));
            return;
        }

        const bool full = job.singleSource == 0;
        if (full || job.source == PresetSourceType::Factory)
            scanDir (job.factoryDir, PresetSourceType::Factory, "FactoryCore", results);
        if (full || job.source == PresetSourceType::User)
            scanDir (job.userDir, PresetSourceType::User, "User", results);
        if (full || job.source == PresetSourceType::Pack)
        {
            for (const auto& packDir : job.packDirs)
            {
                if (threadShouldExit())
                    break;
                if (full || packDir.getFileName() == job.packId)
                    scanDir (packDir, PresetSourceType::Pack, packDir.getFileName(), results);
            }
        }

        completion (std::move (results));
    }

private:
    void scanDir (const juce::File& folder, PresetSourceType source, const juce::String& packId,
                  std::vector<ScannedFile>& results)
    {
        if (threadShouldExit() || folder.getFullPathName().isEmpty() || ! folder.isDirectory())
            return;

        // Hidden files are skipped: they are the staging files of a save in progress.
        scanFiles (folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                          juce::String ("*") + PresetStorage::stateFileExtension),
                   source, packId, results);
    }

    // Reads the files in order into `results`. A file whose state file and sidecar are
    // unchanged since the last scan keeps its entry.
    // On this thread alone: the framework's XML reader takes one lock of the whole process for
    // every name it reads, and so does every identifier the editor makes while it is built.
    // With three helper threads reading beside it, the editor waited on that lock for about 4 s
    // before its window showed at start (0.3 s without a library to read); alone, the scan
    // reads the factory library in about 0.14 s.
    void scanFiles (const juce::Array<juce::File>& files, PresetSourceType source, const juce::String& packId,
                    std::vector<ScannedFile>& results)
    {
        std::vector<ScannedFile> scanned ((size_t) files.size());
        for (int i = 0; i < files.size() && ! threadShouldExit(); ++i)
        {
            const auto& file = files.getReference (i);
            auto& slot = scanned[(size_t) i];
            slot = describeFiles (file);

            const auto before = known->find (file.getFullPathName());
            if (before != known->end() && describeTheSameFiles (before->second, slot))
                slot.entry = before->second.entry;
            else
                readPreset (file, slot.entry);

            slot.entry.source = source;
            slot.entry.packId = packId;
        }

        if (threadShouldExit())
            return;
        results.insert (results.end(), std::make_move_iterator (scanned.begin()), std::make_move_iterator (scanned.end()));
    }

    const ScanJob job;
    const std::shared_ptr<const ScanCache> known;
    const Completion completion;
};

PresetIndex::PresetIndex() = default;

PresetIndex::~PresetIndex()
{
    stopScanThread();
    // Results still queued for the message thread find the index gone and are dropped.
    masterReference.clear();
}

void PresetIndex::stopScanThread()
{
    const juce::ScopedLock sl (lock);
    scanThread.reset(); // asks the thread to exit and waits for it
}

void PresetIndex::useLibraryFolders (const juce::File& dataRoot)
{
    useLibraryFolders (dataRoot, dataRoot.getChildFile ("FactoryPresets"));
}

void PresetIndex::useLibraryFolders (const juce::File& dataRoot, const juce::File& factoryFolder)
{
    factoryDir = factoryFolder;
    factoryMarks.load (dataRoot.getChildFile (FactoryPresetMarks::fileName));
    userDir = dataRoot.getChildFile ("Presets");
    if (! userDir.isDirectory())
        userDir.createDirectory();

    packDirs.clear();
    const auto packsRoot = dataRoot.getChildFile ("Packs");
    if (! packsRoot.isDirectory())
        return;

    for (const auto& packDir : packsRoot.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::yes))
    {
        // A pack folder that links out of "Packs" is not part of the library.
        if (resolvesInsideFolder (packDir, packsRoot))
            packDirs.push_back (packDir);
    }
}

PresetIndex::ScanJob PresetIndex::makeJob() const
{
    ScanJob job;
    job.factoryDir = factoryDir;
    job.userDir = userDir;
    job.packDirs = packDirs;
    return job;
}

void PresetIndex::startFullScan()
{
    startScanInternal (makeJob());
}

void PresetIndex::startScanInternal (const ScanJob& job)
{
    stopScanThread();

    const int scanGeneration = ++generation;

    // The completion runs on the scan thread. It reaches the index only through a weak
    // reference checked on the message thread, so an index destroyed meanwhile is safe.
    juce::WeakReference<PresetIndex> weakIndex (this);
    auto completion = [weakIndex, job, scanGeneration] (std::vector<ScannedFile> results)
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        if (messageManager == nullptr || messageManager->hasStopMessageBeenSent())
            return;

        juce::MessageManager::callAsync (
            [weakIndex, job, scanGeneration, results = std::move (results)]() mutable
            {
                if (auto* index = weakIndex.get())
                    index->acceptResults (job, scanGeneration, std::move (results));
            });
    };

    const juce::ScopedLock sl (lock);
    scanThread = std::make_unique<ScanThread> (job, scanCache, std::move (completion));
    scanThread->startThread();
}

void PresetIndex::rescanSourceAsync (PresetSourceType source, const juce::String& packId)
{
    if (source == PresetSourceType::Favorites || source == PresetSourceType::Recents)
        return;

    auto job = makeJob();
    job.singleSource = 1;
    job.source = source;
    job.packId = packId;
    startScanInternal (job);
}

void PresetIndex::rescanFileAsync (const juce::File& stateFile, PresetSourceType source, const juce::String& packId)
{
    // A scan still running would be stopped and its results lost: scan everything again
    // instead (unchanged files are not read twice).
    if (scanThread != nullptr)
    {
        startFullScan();
        return;
    }

    auto job = makeJob();
    job.singleSource = 1;
    job.source = source;
    job.packId = packId;
    job.singleFile = stateFile;
    startScanInternal (job);
}

bool PresetIndex::markFactoryPreset (const PresetInfo& edited, juce::String* error)
{
    const auto shown = std::find_if (entries.begin(), entries.end(), [&edited] (const PresetInfo& entry)
                                     { return entry.source == PresetSourceType::Factory && entry.stateFile == edited.stateFile; });
    if (! factoryMarks.record (shown != entries.end() ? &*shown : nullptr, edited, error))
        return false;

    // The marks are the file's now, other windows' marks included.
    for (auto& entry : entries)
        if (entry.source == PresetSourceType::Factory)
            factoryMarks.applyTo (entry);
    sendChangeMessage();
    return true;
}

void PresetIndex::acceptResults (const ScanJob& job, int scanGeneration, std::vector<ScannedFile> results)
{
    if (generation.load() != scanGeneration)
        return; // a newer scan has been requested

    const juce::ScopedLock sl (lock);

    auto cache = std::make_shared<ScanCache> (job.singleSource == 0 ? ScanCache() : *scanCache);
    if (job.singleFile != juce::File())
    {
        const auto path = job.singleFile.getFullPathName();
        cache->erase (path);
        const auto existing = std::find_if (entries.begin(), entries.end(),
                                            [&] (const PresetInfo& e) { return e.stateFile == job.singleFile; });
        if (results.empty())
        {
            if (existing != entries.end())
                entries.erase (existing);
        }
        else if (existing != entries.end())
        {
            *existing = results.front().entry;
        }
        else
        {
            entries.push_back (results.front().entry);
        }
    }
    else if (job.singleSource == 0)
    {
        entries.clear();
    }
    else
    {
        const auto rescanned = [&job] (const PresetInfo& entry)
        {
            if (entry.source != job.source)
                return false;
            return job.source != PresetSourceType::Pack || entry.packId == job.packId;
        };
        std::erase_if (entries, rescanned);
        std::erase_if (*cache, [&] (const auto& item) { return rescanned (item.second.entry); });
    }

    for (auto& scanned : results)
    {
        if (job.singleFile == juce::File())
            entries.push_back (scanned.entry);
        (*cache)[scanned.entry.stateFile.getFullPathName()] = std::move (scanned);
    }
    scanCache = std::move (cache);

    // Scans read the factory files as shipped; the user's marks go over them here.
    for (auto& entry : entries)
        if (entry.source == PresetSourceType::Factory)
            factoryMarks.applyTo (entry);

    sendChangeMessage();

    if (generation.load() == scanGeneration)
        scanThread.reset();
}
} // namespace orlune
