/*
 * Checks how OrluneIntentDataLog names, fills, orders and protects its session file, and how it
 * turns a parameter state into a snapshot and a hash. An event gets its sequence number when it is
 * queued, and a writer builds and appends the line later, so tests that read the file of a live
 * log call waitUntilWritten first. Writing needs both the log's own enabled flag and the data
 * sharing setting, which each test that writes turns on for its own scope. The snapshot tests need
 * no log: they compare the JSON text of a state, and the hash is taken over that text.
 */
#include "core/DataSharingConsent.h"
#include "core/OneLineJson.h"
#include "core/OrluneDataPaths.h"
#include "core/Sha256Text.h"
#include "intent/DataLogTestSupport.h"
#include "intent/OrluneIntentDataLog.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using orlune::DataSharingConsent;
using orlune::intent::OrluneIntentDataLog;
using orlune::test::ScopedDataSharing;
using orlune::test::keysOf;
using orlune::test::permissionsOf;
using orlune::test::readLogLines;

// Builds a payload whose members keep the order given here, which the key order checks rely on.
juce::DynamicObject::Ptr payloadOf (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::DynamicObject::Ptr payload (new juce::DynamicObject());
    for (const auto& [name, value] : members)
        payload->setProperty (name, value);
    return payload;
}

// The order matters, because it is compared with the keys of a line as they were written.
const juce::StringArray kEnvelope{"schema", "schemaVersion", "event", "tsUtc", "timestampMs", "sessionId", "seq", "build"};

TEST (OrluneIntentDataLog, TheSessionFileIsNamedAtConstructionAndCreatedByTheFirstWrittenLine)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    const auto file = log.getSessionFile();

    EXPECT_EQ (log.getSessionId().length(), 32);
    EXPECT_TRUE (log.getSessionId().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (file.getParentDirectory(), orlune::OrluneDataPaths::getIntentDatasetsDir());
    const auto name = file.getFileName();
    // The 45 characters are 15 for "intent_session_", 15 for the time stamp, and 15 for an
    // underscore, eight characters of the session id and ".jsonl".
    EXPECT_EQ (name.length(), 45) << name;
    EXPECT_TRUE (name.startsWith ("intent_session_")) << name;
    EXPECT_TRUE (name.endsWith ("_" + log.getSessionId().substring (0, 8) + ".jsonl")) << name;
    // The stamp is eight digits, an underscore and six digits. Turning underscores into zeros
    // allows one digits-only check, and the next line pins the underscore to index 23, which is 15
    // + 8.
    EXPECT_TRUE (name.substring (15, 30).replaceCharacter ('_', '0').containsOnly ("0123456789")) << name;
    EXPECT_EQ (name[23], '_') << name;

    // Disabled, or enabled without data sharing: nothing is written and the sequence stays.
    log.writeEvent ("preview", nullptr);
    log.enabled = true;
    // The log is now enabled, so the sharing setting alone has to stop the next event.
    DataSharingConsent::setOn (false);
    log.writeEvent ("preview", nullptr);
    log.waitUntilWritten();
    EXPECT_EQ (log.getSeq(), 0);
    // Creating a log and having events refused must leave nothing on disk.
    EXPECT_FALSE (file.exists());

    DataSharingConsent::setOn (true);
    log.writeEvent ("preview", nullptr);
    log.waitUntilWritten();
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (readLogLines (file).size(), 1);
    EXPECT_EQ (log.getSeq(), 1);
    file.deleteFile();
}

TEST (OrluneIntentDataLog, EveryLineStartsWithTheEnvelopeAndEndsWithCrLf)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    // Taken before the first event, as the lower bound for the time stamps on all four lines.
    const auto before = juce::Time::currentTimeMillis();

    log.writeEvent ("preview", nullptr);
    // The line breaks in this text must be escaped in the JSON. Written raw, they would split one
    // record over several lines.
    log.writeEvent ("Generate", payloadOf ({{"note", "two\nlines\r\nhere"}}));
    EXPECT_EQ (log.getLastGenerateSeq(), 0) << "only \"generate\" exactly moves it";
    log.writeEvent ("generate", payloadOf ({{"a", 1}, {"b", juce::Array<juce::var>{1, 2}}}));
    // Read before waitUntilWritten, so the number has to be set by the writeEvent call itself and
    // not once the line is written.
    EXPECT_EQ (log.getLastGenerateSeq(), 3);
    log.writeEvent ("accept", payloadOf ({{"first", true}, {"seq", 99}, {"event", "renamed"}}));
    EXPECT_EQ (log.getLastGenerateSeq(), 3);
    log.waitUntilWritten();

    const auto bytes = log.getSessionFile().loadFileAsString();
    // Removing four line ends of two characters each shortens the text by 8. The next check finds
    // no single CR or LF left over either.
    EXPECT_EQ (bytes.length(), bytes.replace ("\r\n", "").length() + 8) << "CR LF only as the four line ends";
    EXPECT_FALSE (bytes.replace ("\r\n", "").containsAnyOf ("\r\n"));
    EXPECT_TRUE (bytes.endsWith ("}\r\n"));

    const auto lines = readLogLines (log.getSessionFile());
    ASSERT_EQ (lines.size(), 4);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto& line = lines.getReference (i);
        EXPECT_EQ (line["schema"].toString(), "orlune.intent.datalog");
        EXPECT_EQ (line["schemaVersion"].toString(), "1.0.0");
        EXPECT_EQ (line["sessionId"].toString(), log.getSessionId());
        EXPECT_TRUE (line["timestampMs"].isInt64());
        EXPECT_GE ((juce::int64) line["timestampMs"], before);
        // The text stamp must lie between the start of the test and timestampMs. That needs
        // milliseconds in the text: a stamp cut to whole seconds would usually fall before the
        // start.
        const auto stamped = juce::Time::fromISO8601 (line["tsUtc"].toString()).toMilliseconds();
        EXPECT_LE (stamped, (juce::int64) line["timestampMs"]);
        EXPECT_GE (stamped, before);
        EXPECT_EQ (keysOf (line["build"]), juce::StringArray ({"intentEngine", "compiler"}));
        EXPECT_EQ (line["build"]["intentEngine"].toString(), "intent-engine-0.5.0");
        EXPECT_EQ (line["build"]["compiler"].toString(), "patch-compiler-0.5.0");
        // The last line is left out because its payload replaces seq with 99.
        if (i < 3)
        {
            EXPECT_EQ ((int) line["seq"], i + 1);
        }
    }
    EXPECT_EQ (keysOf (lines[0]), kEnvelope) << "a null payload gives the envelope alone";
    EXPECT_EQ (lines[1]["note"].toString(), "two\nlines\r\nhere");

    auto generateKeys = kEnvelope;
    generateKeys.addArray ({"a", "b"});
    EXPECT_EQ (keysOf (lines[2]), generateKeys);
    EXPECT_EQ (lines[2]["event"].toString(), "generate");

    // Payload members named like envelope members replace their values in place.
    auto acceptKeys = kEnvelope;
    // Only "first" is a new name. The payload's seq and event take over the envelope's values
    // without moving or repeating the members.
    acceptKeys.add ("first");
    EXPECT_EQ (keysOf (lines[3]), acceptKeys);
    EXPECT_EQ ((int) lines[3]["seq"], 99);
    EXPECT_EQ (lines[3]["event"].toString(), "renamed");
    log.getSessionFile().deleteFile();
}

TEST (OrluneIntentDataLog, ALineThatCannotBeWrittenIsLostButCountsInTheSequence)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    const auto file = log.getSessionFile();

    // A folder where the file should be: the append cannot open it.
    ASSERT_TRUE (file.createDirectory());
    log.writeEvent ("generate", nullptr);
    log.waitUntilWritten();
    // The event was numbered when it was queued, so the failed append does not undo it.
    EXPECT_EQ (log.getLastGenerateSeq(), 1);
    // Clears the path so that the next append can create the file.
    ASSERT_TRUE (file.deleteRecursively());

    log.writeEvent ("preview", nullptr);
    log.waitUntilWritten();
    const auto lines = readLogLines (file);
    ASSERT_EQ (lines.size(), 1);
    // Number 1 is not used again, so the gap in the file shows that a line was lost.
    EXPECT_EQ ((int) lines[0]["seq"], 2);
    file.deleteFile();
}

TEST (OrluneIntentDataLog, AppendingAfterACutLineStartsANewLine)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    const auto file = log.getSessionFile();
    log.writeEvent ("preview", payloadOf ({{"n", 1}}));
    log.writeEvent ("preview", payloadOf ({{"n", 2}}));
    log.waitUntilWritten();

    // The second line cut short, as by a crash or a full disk in the middle of a write; and a
    // cut between its CR and LF.
    const auto whole = file.loadFileAsString();
    // The index just after the first CR LF. The first cut keeps that line whole plus 40 characters
    // of the second.
    const auto firstEnd = whole.indexOf ("\r\n") + 2;
    // The second cut drops only the final LF, so the file ends in a lone CR after a complete
    // record.
    for (const auto& cut : {whole.substring (0, firstEnd + 40), whole.dropLastCharacters (1)})
    {
        SCOPED_TRACE (cut.length());
        ASSERT_TRUE (file.replaceWithText (cut));
        auto lines = readLogLines (file);
        // Counted anew for each cut, so the check below does not depend on how many lines the
        // reader finds in a file with a damaged end.
        const int before = lines.size();
        EXPECT_EQ ((int) lines[0]["n"], 1);

        log.writeEvent ("preview", payloadOf ({{"n", 3}}));
        log.waitUntilWritten();
        lines = readLogLines (file);
        // If the new record were joined to the cut one, the count would not rise by one and the
        // last line would not carry n = 3.
        ASSERT_EQ (lines.size(), before + 1) << file.loadFileAsString();
        EXPECT_EQ ((int) lines.getLast()["n"], 3);
        EXPECT_TRUE (file.loadFileAsString().endsWith ("}\r\n"));
    }
    file.deleteFile();
}

TEST (OrluneIntentDataLog, OptingOutDropsTheLinesStillQueued)
{
    ScopedDataSharing sharing (true);
    OrluneIntentDataLog log;
    log.enabled = true;
    juce::WaitableEvent building, release;
    // Atomic because the callback that raises it belongs to the writer, while the test reads it
    // here.
    std::atomic<int> written{0};
    log.setOnLineWritten ([&written] (const juce::String&) { ++written; });

    // The builder runs when the writer reaches this event. It reports that it has started and then
    // waits, which holds the writer inside the first line. The time limits of 60000 ms keep a
    // failure from hanging the run.
    log.queueEvent ("preview", [&]
    {
        building.signal();
        release.wait (60000);
        return juce::DynamicObject::Ptr();
    });
    // Stays queued behind the event that is being built, so the opt-out meets one line in the
    // making and one still waiting.
    log.writeEvent ("preview", nullptr);
    ASSERT_TRUE (building.wait (60000));
    DataSharingConsent::setOn (false); // while the writer builds the first line
    // Must come after the opt-out. Released earlier, the writer could finish the first line while
    // sharing was still on.
    release.signal();
    log.waitUntilWritten();

    EXPECT_FALSE (log.getSessionFile().exists());
    // The callback reports written lines only, so dropped ones must not reach it.
    EXPECT_EQ (written.load(), 0);
    EXPECT_EQ (log.getSeq(), 2) << "both were numbered before the opt-out";
}

TEST (OrluneIntentDataLog, TheWriterWakesItsOwnerAfterTheLineIsOnDiskAndDrainsOnDestruction)
{
    ScopedDataSharing sharing (true);
    juce::File file;
    juce::StringArray seen;
    std::mutex seenLock;
    {
        OrluneIntentDataLog log;
        log.enabled = true;
        file = log.getSessionFile();
        log.setOnLineWritten ([&] (const juce::String& eventName)
        {
            const std::lock_guard<std::mutex> guard (seenLock);
            // Adds the number of lines in the file at that moment. "save_dialog:1" for the first
            // event shows that its line can already be read when the callback runs.
            seen.add (eventName + ":" + juce::String (readLogLines (file).size()));
        });
        for (int i = 0; i < 20; ++i)
            log.writeEvent (i % 2 == 0 ? "save_dialog" : "feedback", payloadOf ({{"i", i}}));
    }
    // Nothing waited for the writer, so twenty entries mean that destroying the log finishes the
    // queue instead of dropping it.
    EXPECT_EQ (seen.size(), 20);
    EXPECT_EQ (seen[0], "save_dialog:1");
    EXPECT_EQ (seen[19], "feedback:20");
    const auto lines = readLogLines (file);
    ASSERT_EQ (lines.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ ((int) lines[i]["i"], i) << "lines keep their order";
    file.deleteFile();
}

TEST (OrluneIntentDataLog, TheDatasetsFolderAndTheSessionFileAreOwnerOnly)
{
    ScopedDataSharing sharing (true);
    const auto folder = orlune::OrluneDataPaths::getIntentDatasetsDir();
    for (const bool existedOpen : {false, true})
    {
        SCOPED_TRACE (existedOpen ? "found at 0755 and 0644" : "made by the log");
        // Each round starts without the folder, so the first one tests what the log creates by
        // itself.
        folder.deleteRecursively();
        OrluneIntentDataLog log;
        log.enabled = true;
        if (existedOpen)
        {
            ASSERT_TRUE (folder.createDirectory());
            // Opens the folder and the file to other users beforehand. The log has to narrow
            // permissions it finds, not only set them on what it creates.
            ASSERT_EQ (::chmod (folder.getFullPathName().toRawUTF8(), 0755), 0);
            ASSERT_TRUE (log.getSessionFile().create());
            ASSERT_EQ (::chmod (log.getSessionFile().getFullPathName().toRawUTF8(), 0644), 0);
        }
        log.writeEvent ("preview", nullptr);
        log.waitUntilWritten();
        EXPECT_EQ (readLogLines (log.getSessionFile()).size(), 1);
        EXPECT_EQ (permissionsOf (folder), 0700);
        EXPECT_EQ (permissionsOf (log.getSessionFile()), 0600);
    }
    folder.deleteRecursively();
}

// The key names can be changed to test other spellings, and a null valueKey gives a node with no
// value property at all.
juce::ValueTree param (const juce::String& id, const juce::var& value, const char* idKey = "id",
                       const char* valueKey = "value")
{
    juce::ValueTree node ("PARAM");
    node.setProperty (idKey, id, nullptr);
    if (valueKey != nullptr)
        node.setProperty (valueKey, value, nullptr);
    return node;
}

TEST (OrluneIntentDataLog, SnapshotsTakeEveryNodeWithAnIdAndAValueInCodePointOrder)
{
    struct Case
    {
        const char* what;
        std::vector<juce::ValueTree> children;
        const char* json;
    };
    auto nested = param ("outer", {}, "id", nullptr); // no value: no entry, children still visited
    nested.appendChild (param ("inner", 0.25), nullptr);
    // A group with neither id nor value, whose child must still be found one level down.
    auto deep = juce::ValueTree ("GROUP");
    deep.appendChild (param ("x", 1), nullptr);
    auto capitalised = param ("", {}, "id", nullptr);
    capitalised.setProperty ("ID", "Cap", nullptr);
    capitalised.setProperty ("Value", 3, nullptr);

    // Values are written as doubles whatever their type: true becomes 1.0 and 2 becomes 2.0. Upper
    // case sorts before lower case. In the last row x is first 5 and then 1 inside the group, so
    // 1.0 stays, and "7.5dB" counts as 7.5.
    const Case cases[] = {
        {"empty", {}, "[]"},
        {"code-point order", {param ("osc1_forge_mode", 2), param ("OSC1_LEVEL", 0.5), param ("OSC1_ENGINE_TYPE", true)},
         R"([{"id": "OSC1_ENGINE_TYPE", "value": 1.0}, {"id": "OSC1_LEVEL", "value": 0.5}, {"id": "osc1_forge_mode", "value": 2.0}])"},
        {"ID and Value", {capitalised}, R"([{"id": "Cap", "value": 3.0}])"},
        {"id without value", {nested}, R"([{"id": "inner", "value": 0.25}])"},
        {"later wins, depth first", {param ("x", 5), deep, param ("y", "7.5dB")},
         R"([{"id": "x", "value": 1.0}, {"id": "y", "value": 7.5}])"},
    };
    for (const auto& c : cases)
    {
        juce::ValueTree state ("Parameters");
        state.setProperty ("id", "root", nullptr); // the tree itself is never examined
        state.setProperty ("value", 1, nullptr);
        // Appends copies because a tree node can have only one parent, which leaves the nodes in
        // the table unattached.
        for (const auto& child : c.children)
            state.appendChild (child.createCopy(), nullptr);
        const auto text = orlune::toOneLineJson (OrluneIntentDataLog::stateSnapshotToVar (state));
        EXPECT_EQ (text, c.json) << c.what;
        // The hash is taken over exactly this JSON text, so a change in spacing or number format
        // alone would change each hash.
        EXPECT_EQ (OrluneIntentDataLog::stateHash (state), orlune::sha256String (c.json)) << c.what;
    }
    // The 71 characters are "sha256:" with 7 and the digest with 64 hex digits. An empty state has
    // a hash too.
    EXPECT_EQ (OrluneIntentDataLog::stateHash (juce::ValueTree ("Empty")).length(), 71);
}

TEST (OrluneIntentDataLog, TheHashFollowsValuesNotNodeOrder)
{
    MirewhelpAudioProcessor processor;
    const auto state = processor.createCanonicalFullSoundState();
    const auto snapshot = OrluneIntentDataLog::stateSnapshotToVar (state);
    // One entry for each distinct id in the processor's full state, so the number has to be
    // updated when ids are added or removed.
    ASSERT_EQ (snapshot.size(), 2139);
    juce::StringArray ids;
    for (const auto& entry : *snapshot.getArray())
        ids.add (entry["id"].toString());
    // Strictly rising order also proves that no id appears twice.
    for (int i = 1; i < ids.size(); ++i)
        ASSERT_LT (ids[i - 1].compare (ids[i]), 0) << ids[i - 1] << " " << ids[i];
    EXPECT_LT (ids.indexOf ("OSC1_ENGINE_TYPE"), ids.indexOf ("osc1_forge_mode"));
    ASSERT_GE (ids.indexOf ("osc1_forge_mode"), 0);

    const auto hash = OrluneIntentDataLog::stateHash (state);
    EXPECT_EQ (hash.length(), 71);
    EXPECT_TRUE (hash.startsWith ("sha256:"));

    auto reordered = state.createCopy();
    // Swaps neighbours, so a b c d becomes b a d c, both at the top level and inside the first
    // child. The loop variable is a handle to the same nodes, so the moves take effect in
    // reordered, while state is untouched because createCopy is deep.
    for (auto tree : {reordered, reordered.getChild (0)})
        for (int i = 0; i + 1 < tree.getNumChildren(); i += 2)
            tree.moveChild (i, i + 1, nullptr);
    EXPECT_EQ (OrluneIntentDataLog::stateHash (reordered), hash);

    auto changed = state.createCopy();
    auto target = changed.getChildWithProperty ("id", ids[ids.size() / 2]);
    ASSERT_TRUE (target.isValid());
    // A step of 1.0e-9 is far below the one millionth that counts as a refinement edit, but it
    // must still change the hash, which therefore may not round values that coarsely.
    target.setProperty ("value", (double) target["value"] + 1.0e-9, nullptr);
    EXPECT_NE (OrluneIntentDataLog::stateHash (changed), hash);
}
} // namespace
