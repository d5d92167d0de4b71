/*
 * Exercises the updater's state file: tolerant reading, merging of partial changes, the written
 * format, and writers that run at the same time. A write takes a change whose fields may be absent
 * and combines it with what the file holds, so one writer's field has to survive another's write.
 * Both concurrency tests rely on writeRepeatedly to notice a lost field early, and then compare
 * the file with the last version of each writer. The process test runs this same executable again
 * as two children, which get their folder and field from the environment and wait for a "go" file.
 */
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"
#include "updater/PersistedStateFile.h"

#include <gtest/gtest.h>

#include <thread>

using plinkhaus::updater::PersistedState;
using plinkhaus::updater::PersistenceChange;
using plinkhaus::updater::readPersistedState;
using plinkhaus::updater::writePersistedState;

namespace
{
juce::String uniqueToken()
{
    return juce::Uuid().toString();
}

// The braces initialise by position, so the parameters have to keep the order check time, skipped
// version, notified version.
PersistedState stateOf (int64_t check, std::string skipped, std::string notified)
{
    return {check, std::move (skipped), std::move (notified)};
}

// The variables through which the parent test tells a child process what to write.
constexpr const char* kChildFolder = "ORLUNE_TEST_UPDATER_STATE_FOLDER";
constexpr const char* kChildField = "ORLUNE_TEST_UPDATER_STATE_FIELD";
constexpr int kWritesPerWriter = 25;

// Writes `field` ("skipped" or "notified") kWritesPerWriter times, as version <major>.0.<i>.
// Before each write it reads the file: its own last version must still be there. A writer
// that read the file before this one's write and wrote after it would have put back the
// version before, losing this writer's field, whether or not a later write hides it again.
void writeRepeatedly (const juce::File& folder, const std::string& field, int major)
{
    const bool skipped = field == "skipped";
    // Starts empty because a missing file reads as the defaults, so the folder must not hold an
    // earlier version for this field.
    std::string previous;
    for (int i = 0; i < kWritesPerWriter; ++i)
    {
        const auto found = readPersistedState (folder.getChildFile ("updater-state-v1.json"));
        // A fatal assertion returns from this helper only: this writer stops, while the calling
        // test still goes on to join its threads and compare the file.
        ASSERT_EQ (skipped ? found.skippedVersion : found.notifiedVersion, previous) << field << " lost before write " << i;

        // Only this writer's own field is filled in below; the others stay absent, which makes the
        // write keep the values already in the file.
        PersistenceChange change;
        previous = std::to_string (major) + ".0." + std::to_string (i);
        (skipped ? change.skipped : change.notified) = previous;
        ASSERT_TRUE (writePersistedState (folder, "orlune-test", change, uniqueToken)) << field << " " << i;
    }
}
} // namespace

TEST (PersistedStateFileTest, ReadingToleratesEveryFaultWithTheDefaults)
{
    struct Case
    {
        const char* name;
        juce::String text; // the file's content
        PersistedState expected;
    };
    // Faults come in two sizes. Unless the text is an object whose schemaVersion is the integer 1,
    // everything falls back to the defaults, even a good check time beside it. A bad field falls
    // back alone: "latest" is dropped as the skipped version, while the "2.4.0" next to it is
    // kept. Unknown members are ignored. The 1 << 20 opening brackets could exhaust the stack of a
    // parser that recurses at each level.
    const Case cases[] = {
        {"empty file", "", {}},
        {"an array", "[]", {}},
        {"a number", "1", {}},
        {"not JSON", "{schemaVersion: 1", {}},
        {"no schema", R"({"lastSuccessfulAutomaticCheck": 5})", {}},
        {"schema 2", R"({"schemaVersion": 2, "lastSuccessfulAutomaticCheck": 5, "skippedVersion": "2.4.0"})", {}},
        {"schema as text", R"({"schemaVersion": "1", "lastSuccessfulAutomaticCheck": 5})", {}},
        {"schema 1.0", R"({"schemaVersion": 1.0, "lastSuccessfulAutomaticCheck": 5})", {}},
        {"nested a million deep", juce::String::repeatedString ("[", 1 << 20), {}},
        {"all fields",
         R"({"schemaVersion": 1, "lastSuccessfulAutomaticCheck": 1700000000, "skippedVersion": "2.4.0", "notifiedVersion": "2.5.0-rc.1", "other": [1]})",
         stateOf (1'700'000'000, "2.4.0", "2.5.0-rc.1")},
        {"check time 0", R"({"schemaVersion": 1, "lastSuccessfulAutomaticCheck": 0, "notifiedVersion": "2.4.0"})",
         stateOf (0, "", "2.4.0")},
        {"check time -5", R"({"schemaVersion": 1, "lastSuccessfulAutomaticCheck": -5})", {}},
        {"check time 1.5", R"({"schemaVersion": 1, "lastSuccessfulAutomaticCheck": 1.5})", {}},
        {"check time as text", R"({"schemaVersion": 1, "lastSuccessfulAutomaticCheck": "7"})", {}},
        {"a word for the skipped version",
         R"({"schemaVersion": 1, "skippedVersion": "latest", "notifiedVersion": "2.4.0"})", stateOf (0, "", "2.4.0")},
        {"a number for the skipped version", R"({"schemaVersion": 1, "skippedVersion": 2, "notifiedVersion": "2.4.0"})",
         stateOf (0, "", "2.4.0")},
    };

    orlune::test::TempFolder folder;
    const auto file = folder / "updater-state-v1.json";
    EXPECT_EQ (readPersistedState (file), PersistedState{}); // missing
    ASSERT_TRUE (file.createDirectory());
    EXPECT_EQ (readPersistedState (file), PersistedState{}); // a folder
    // The folder has to go before the loop, which writes a regular file at the same path.
    ASSERT_TRUE (file.deleteRecursively());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_EQ (readPersistedState (file), c.expected);
    }
}

TEST (PersistedStateFileTest, MergingKeepsTheLaterCheckAndTakesPresentVersions)
{
    const auto base = stateOf (200, "2.4.0", "2.4.0");
    // Check time 100 is earlier than the stored 200, so the merge leaves the state as it was; 300
    // below does replace it.
    EXPECT_EQ (mergePersistence (base, {100, std::nullopt, std::nullopt}), base);
    EXPECT_EQ (mergePersistence (base, {300, std::nullopt, std::nullopt}), stateOf (300, "2.4.0", "2.4.0"));
    // An empty string is a present value and clears the skipped version, whereas std::nullopt
    // leaves the stored one alone.
    EXPECT_EQ (mergePersistence (base, {std::nullopt, std::string(), std::nullopt}), stateOf (200, "", "2.4.0"));
    EXPECT_EQ (mergePersistence (base, {std::nullopt, std::nullopt, std::string ("2.5.0")}),
               stateOf (200, "2.4.0", "2.5.0"));
}

TEST (PersistedStateFileTest, AWrittenStateIsOneLineThatReadsBackEqual)
{
    orlune::test::TempFolder root;
    // Neither level has been created here, so a successful write also shows that it makes the
    // folders it needs.
    const auto folder = root / "Plinkhaus/orlune";
    const auto written = writePersistedState (
        folder, "orlune-test", {1'700'000'123, std::string ("2.4.0"), std::string ("2.5.0")}, uniqueToken);
    ASSERT_TRUE (written);
    // The write returns the merged state, which equals the change here because there was no
    // earlier file to merge with.
    EXPECT_EQ (*written, stateOf (1'700'000'123, "2.4.0", "2.5.0"));

    const auto file = folder.getChildFile ("updater-state-v1.json");
    EXPECT_EQ (readPersistedState (file), *written);
    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    const auto json = juce::JSON::parse (text);
    ASSERT_NE (json.getDynamicObject(), nullptr);
    const auto& members = json.getDynamicObject()->getProperties();
    ASSERT_EQ (members.size(), 4);
    // JUCE keeps parsed properties in the order of the text, so the index of a member is its place
    // in the file.
    const char* const order[] = {"schemaVersion", "lastSuccessfulAutomaticCheck", "skippedVersion", "notifiedVersion"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (members.getName (i).toString(), order[i]);
    // The reader refuses a schemaVersion of 1.0, so the number has to be written as an integer.
    EXPECT_TRUE (json["schemaVersion"].isInt());
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.tmp").size(), 0); // no temporary left

    // Present and empty clears; the later check time stays.
    ASSERT_TRUE (writePersistedState (folder, "orlune-test", {5, std::string(), std::nullopt}, uniqueToken));
    EXPECT_EQ (readPersistedState (file), stateOf (1'700'000'123, "", "2.5.0"));
}

TEST (PersistedStateFileTest, NothingIsWrittenWhereNoFolderCanBe)
{
    orlune::test::TempFolder root;
    // A regular file takes the place of the parent folder, so "orlune" cannot be created beneath
    // it. The failed write must also leave that file's text as it was.
    const auto blocker = root / "Plinkhaus";
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder goes"));
    EXPECT_FALSE (writePersistedState (blocker.getChildFile ("orlune"), "orlune-test", {7, {}, {}}, uniqueToken));
    EXPECT_FALSE (writePersistedState (juce::File(), "orlune-test", {7, {}, {}}, uniqueToken));
    EXPECT_EQ (blocker.loadFileAsString(), "a file where the folder goes");
}

TEST (PersistedStateFileTest, ConcurrentWritersOfOneProcessLoseNoField)
{
    // 50 writes, alternating between a skip writer and a notification writer.
    orlune::test::TempFolder folder;
    // Each writer has its own field and its own major version, 1 or 2, so a lost or swapped value
    // shows up in the comparison at the end.
    std::thread skipper ([&] { writeRepeatedly (folder.get(), "skipped", 1); });
    std::thread notifier ([&] { writeRepeatedly (folder.get(), "notified", 2); });
    // Both threads use the folder by reference, so they have to end before it goes out of scope.
    skipper.join();
    notifier.join();

    // Counting starts at 0, so 25 writes end at "1.0.24" and "2.0.24". The check time stays 0
    // because neither writer supplies one.
    const auto last = std::to_string (kWritesPerWriter - 1);
    EXPECT_EQ (readPersistedState (folder / "updater-state-v1.json"), stateOf (0, "1.0." + last, "2.0." + last));
}

TEST (PersistedStateFileTest, TwoProcessesWritingAtOnceKeepBothFields)
{
    orlune::test::TempFolder folder;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const juce::StringArray command{self, "--gtest_filter=PersistedStateFileChildProcess.WritesItsField"};
    const orlune::test::ScopedEnvironmentVariable sharedFolder (kChildFolder,
                                                                folder.get().getFullPathName().toRawUTF8());
    // Each child runs the one test it is named: the shard of the tests this process runs in
    // (which GoogleTest reads from the environment) would leave it out of most.
    const orlune::test::ScopedEnvironmentVariable allShards ("GTEST_TOTAL_SHARDS", nullptr);
    const orlune::test::ScopedEnvironmentVariable firstShard ("GTEST_SHARD_INDEX", nullptr);

    juce::ChildProcess skipper, notifier;
    {
        // A child takes its copy of the environment when it starts, so the variable is needed only
        // around the start and can then be set differently for the second child.
        const orlune::test::ScopedEnvironmentVariable field (kChildField, "skipped");
        ASSERT_TRUE (skipper.start (command));
    }
    {
        const orlune::test::ScopedEnvironmentVariable field (kChildField, "notified");
        ASSERT_TRUE (notifier.start (command));
    }
    // Both wait for this file, so their writes overlap.
    ASSERT_TRUE ((folder / "go").create());

    // The output is read to its end before the wait, because a child that has filled its pipe
    // blocks until somebody reads from it.
    const auto skipperOutput = skipper.readAllProcessOutput();
    const auto notifierOutput = notifier.readAllProcessOutput();
    ASSERT_TRUE (skipper.waitForProcessToFinish (60000));
    ASSERT_TRUE (notifier.waitForProcessToFinish (60000));
    EXPECT_EQ (skipper.getExitCode(), 0u) << skipperOutput;
    EXPECT_EQ (notifier.getExitCode(), 0u) << notifierOutput;
    // The exit code alone is not enough: a run in which the child test was skipped also exits with
    // 0, but reports no passed test.
    EXPECT_TRUE (skipperOutput.contains ("[  PASSED  ] 1 test")) << skipperOutput;

    const auto last = std::to_string (kWritesPerWriter - 1);
    EXPECT_EQ (readPersistedState (folder / "updater-state-v1.json"), stateOf (0, "1.0." + last, "2.0." + last));
}

// The child side of the test above, which starts it twice; it does nothing when run on its
// own, and ctest does not list it.
TEST (PersistedStateFileChildProcess, WritesItsField)
{
    const char* folderPath = std::getenv (kChildFolder);
    const char* field = std::getenv (kChildField);
    if (folderPath == nullptr || field == nullptr)
        GTEST_SKIP() << "run by TwoProcessesWritingAtOnceKeepBothFields";

    const juce::File folder (folderPath);
    // The unsigned difference stays right even if the millisecond counter wraps around during the
    // wait. After 30 seconds without a "go" file the child gives up, so it does not outlive a
    // parent that failed.
    const auto waitedSince = juce::Time::getMillisecondCounter();
    while (!folder.getChildFile ("go").exists())
    {
        ASSERT_LT (juce::Time::getMillisecondCounter() - waitedSince, 30000u);
        juce::Thread::sleep (1);
    }
    // The major versions have to match what the parent expects: 1 for the skipped version and 2
    // for the notified one.
    writeRepeatedly (folder, field, std::string (field) == "skipped" ? 1 : 2);
}
