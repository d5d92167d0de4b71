/*
 * Keeps the updater's small state in a JSON file that several threads and processes may change.
 * writePersistedState takes a process-wide mutex, then an inter-process lock, reads the file,
 * merges the requested change and replaces the file by a rename. readPersistedState itself takes
 * no lock: because of the rename it finds either the old file or the new one. Content that is not
 * a JSON object of the expected schema reads as the default state.
 */
#include "updater/PersistedStateFile.h"

#include "core/JsonValue.h"
#include "core/OneLineJson.h"
#include "core/ShallowParsing.h"
#include "updater/ReleaseFeed.h"
#include "updater/SemanticVersion.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace plinkhaus::updater
{
namespace
{
constexpr int kLockWaitMs = 1000;

// One mutex per lock name for the whole process: JUCE's inter-process lock rests on fcntl
// locks, which a second thread of the same process obtains at once.
std::timed_mutex& processWideMutexFor (const juce::String& lockName)
{
    static std::mutex registryMutex;
    static std::map<juce::String, std::unique_ptr<std::timed_mutex>> mutexes;
    const std::lock_guard lock (registryMutex);
    // The map owns the mutexes through pointers and never drops one, so the returned reference
    // stays valid after the registry lock is released.
    auto& entry = mutexes[lockName];
    if (entry == nullptr)
        entry = std::make_unique<std::timed_mutex>();
    return *entry;
}

// A version field: a string that is a semantic version, taken verbatim; anything else empty.
std::string versionField (const juce::var& root, const char* key)
{
    auto text = stringProperty (root, key);
    return text.empty() || parseSemVer (text) ? text : std::string();
}
} // namespace

PersistedState mergePersistence (PersistedState base, const PersistenceChange& change)
{
    // The later time wins, so a change that arrives out of order cannot move the check back: 500
    // merged with 300 stays 500.
    if (change.check)
        base.lastSuccessfulAutomaticCheck = std::max (base.lastSuccessfulAutomaticCheck, *change.check);
    // An absent value leaves the field alone, while a present but empty one clears it.
    if (change.skipped)
        base.skippedVersion = *change.skipped;
    if (change.notified)
        base.notifiedVersion = *change.notified;
    return base;
}

PersistedState readPersistedState (const juce::File& file)
{
    PersistedState state;
    if (file == juce::File() || !file.existsAsFile())
        return state;

    const auto root = orlune::parsing::parseJson (file.loadFileAsString());
    int64_t schema = 0;
    if (!orlune::isJsonObject (root) || !intProperty (root, "schemaVersion", schema) || schema != 1)
        return state;

    int64_t check = 0;
    if (intProperty (root, "lastSuccessfulAutomaticCheck", check) && check > 0)
        state.lastSuccessfulAutomaticCheck = check;
    state.skippedVersion = versionField (root, "skippedVersion");
    state.notifiedVersion = versionField (root, "notifiedVersion");
    return state;
}

juce::String persistedStateText (const PersistedState& state)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("schemaVersion", 1);
    object->setProperty ("lastSuccessfulAutomaticCheck", (juce::int64)state.lastSuccessfulAutomaticCheck);
    object->setProperty ("skippedVersion", juce::String::fromUTF8 (state.skippedVersion.c_str()));
    object->setProperty ("notifiedVersion", juce::String::fromUTF8 (state.notifiedVersion.c_str()));
    return orlune::toOneLineJson (juce::var (object.release()));
}

juce::String stateLockName (const std::string& storageKey)
{
    return "plinkhaus-" + juce::String::fromUTF8 (storageKey.c_str()) + "-updater-state-v1";
}

std::optional<PersistedState> writePersistedState (const juce::File& folder, const std::string& storageKey,
                                                   const PersistenceChange& change,
                                                   const std::function<juce::String()>& makeUniqueToken)
{
    if (folder == juce::File() || !folder.createDirectory())
        return std::nullopt;

    const auto lockName = stateLockName (storageKey);
    // One deadline serves both locks: after 300 ms spent on the mutex, 700 ms are left for the
    // inter-process lock.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds (kLockWaitMs);
    std::unique_lock processLock (processWideMutexFor (lockName), giveUpAt);
    if (!processLock.owns_lock())
        return std::nullopt;

    const auto leftMs =
        std::chrono::duration_cast<std::chrono::milliseconds> (giveUpAt - std::chrono::steady_clock::now());
    juce::InterProcessLock machineLock (lockName);
    // A negative timeout would make JUCE wait without limit, hence the floor of 0, which does not
    // wait.
    if (!machineLock.enter (juce::jmax (0, (int)leftMs.count())))
        return std::nullopt;
    // Declared after both locks and so destroyed first: the inter-process lock is left before the
    // mutex lets another thread in.
    const struct Leave
    {
        juce::InterProcessLock& lock;
        ~Leave() { lock.exit(); }
    } leave{machineLock};

    const auto target = folder.getChildFile (kStateFileName);
    // The file is read under the locks, so that a change another process has just written is
    // merged and not lost.
    const auto merged = mergePersistence (readPersistedState (target), change);
    // The temporary file lies in the target's folder, so the rename stays within one file system.
    const auto temporary = folder.getChildFile (".updater-state-v1-" + makeUniqueToken() + ".tmp");
    // replaceFileIn renames over an existing file in one step (moveFileTo would delete it
    // first, leaving a moment without a file).
    if (!temporary.replaceWithText (persistedStateText (merged), false, false, "\r\n") ||
        !temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return std::nullopt;
    }
    return merged;
}
} // namespace plinkhaus::updater
