#include "presets/PresetIndex.h"

#include "core/FolderContainment.h"
#include "presets/PresetStorage.h"

#include <functional>

namespace orlune
{
// Scans the folders of one job and hands the results, moved, to its completion.
class PresetIndex::ScanThread : public juce::Thread
{
public:
    using Completion = std::function<void (std::vector<PresetInfo>)>;

    ScanThread (ScanJob jobToRun, Completion completionToCall)
        : juce::Thread ("ORLUNE Preset Scan Thread")
        , job (std::move (jobToRun))
        , completion (std::move (completionToCall))
    {
    }

    // The scan looks for the exit request between folders and files, so it stops after the
    // file it is reading. It is waited for, never killed: a thread killed in the middle of a
    // read can leave the file system's or the allocator's locks held.
    ~ScanThread() override
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    void run() override
    {
        std::vector<PresetInfo> results;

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
                  std::vector<PresetInfo>& results)
    {
        if (threadShouldExit() || folder.getFullPathName().isEmpty() || ! folder.isDirectory())
            return;

        // Hidden files are skipped: they are the staging files of a save in progress.
        const auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                  juce::String ("*") + PresetStorage::stateFileExtension);
        for (const auto& file : files)
        {
            if (threadShouldExit())
                return;

            auto entry = PresetStorage::loadMeta (file);
            entry.source = source;
            entry.packId = packId;

            if (const auto state = PresetStorage::loadStateTree (file); state.isValid())
            {
                const auto check = PresetStorage::validateStateTree (state);
                entry.scanStatus = check.isValid() ? PresetScanStatus::Ok : PresetScanStatus::ValidationFailed;
                entry.scanMessage = check.message;
            }
            else
            {
                entry.scanStatus = PresetScanStatus::XmlUnreadable;
                entry.scanMessage = "Preset XML could not be parsed.";
            }

            results.push_back (std::move (entry));
        }
    }

    const ScanJob job;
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
    factoryDir = dataRoot.getChildFile ("FactoryPresets");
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
    auto completion = [weakIndex, job, scanGeneration] (std::vector<PresetInfo> results)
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
    scanThread = std::make_unique<ScanThread> (job, std::move (completion));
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

void PresetIndex::acceptResults (const ScanJob& job, int scanGeneration, std::vector<PresetInfo> results)
{
    if (generation.load() != scanGeneration)
        return; // a newer scan has been requested

    const juce::ScopedLock sl (lock);

    if (job.singleSource == 0)
    {
        entries = std::move (results);
    }
    else
    {
        std::erase_if (entries, [&job] (const PresetInfo& entry)
                       {
                           if (entry.source != job.source)
                               return false;
                           return job.source != PresetSourceType::Pack || entry.packId == job.packId;
                       });
        entries.insert (entries.end(), std::make_move_iterator (results.begin()),
                        std::make_move_iterator (results.end()));
    }

    sendChangeMessage();

    if (generation.load() == scanGeneration)
        scanThread.reset();
}
} // namespace orlune
