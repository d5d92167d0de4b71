#include "presets/FactoryPresetMarks.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace
{
using orlune::FactoryPresetMarks;
using orlune::PresetInfo;

PresetInfo factoryEntry (const juce::File& stateFile)
{
    PresetInfo entry;
    entry.stateFile = stateFile;
    entry.name = stateFile.getFileNameWithoutExtension();
    entry.source = orlune::PresetSourceType::Factory;
    entry.description = "As shipped.";
    entry.tags.type = {"Bass"};
    entry.favorite = true; // a factory sidecar may ship a heart
    entry.modifiedUtc = juce::Time (2025, 0, 15, 12, 0);
    return entry;
}
} // namespace

// Only what the user changed is kept, so what the factory says of the rest (a description an
// install improves) still shows; the file read again gives the same marks.
TEST (FactoryPresetMarks, KeepsOnlyWhatTheUserChangedAndReadsItBack)
{
    orlune::test::TempFolder data;
    const auto file = data / FactoryPresetMarks::fileName;
    FactoryPresetMarks marks;
    marks.load (file);

    const auto shipped = factoryEntry (data / "Factory/Acid Line.orlpreset");
    auto edited = shipped;
    edited.favorite = false;
    edited.rating = 4.0;
    edited.modifiedUtc = juce::Time (2026, 2, 1, 9, 30);
    ASSERT_TRUE (marks.record (&shipped, edited, nullptr));

    FactoryPresetMarks again;
    again.load (file);
    EXPECT_TRUE (again.takeLoadProblem().isEmpty());

    auto updated = shipped; // a later install rewrote the description and the tags
    updated.description = "Improved.";
    updated.tags.type = {"Lead"};
    again.applyTo (updated);
    EXPECT_FALSE (updated.favorite);
    EXPECT_DOUBLE_EQ (updated.rating, 4.0);
    EXPECT_EQ (updated.modifiedUtc, shipped.modifiedUtc) << "a mark keeps the preset's own date";
    EXPECT_EQ (updated.description, "Improved.");
    EXPECT_EQ (updated.tags.type, std::vector<juce::String>{"Lead"});

    auto other = factoryEntry (data / "Factory/Other.orlpreset");
    const auto before = other;
    again.applyTo (other);
    EXPECT_EQ (other.favorite, before.favorite);
    EXPECT_EQ (other.modifiedUtc, before.modifiedUtc);

    // A write that fails leaves the marks as they were and says why.
    FactoryPresetMarks blocked;
    (data / "not a folder").replaceWithText ("x");
    blocked.load ((data / "not a folder").getChildFile (FactoryPresetMarks::fileName));
    juce::String error;
    EXPECT_FALSE (blocked.record (&shipped, edited, &error));
    EXPECT_TRUE (error.contains ((data / "not a folder").getFullPathName())) << error;
    EXPECT_FALSE (blocked.markFor ("Acid Line.orlpreset").has_value());
}

// A marks file that cannot be read is kept aside byte for byte, said once, and the marks start
// empty; the next mark writes a fresh file and a second damaged file does not replace the first.
TEST (FactoryPresetMarks, AFileThatCannotBeReadIsKeptAsideAndSaid)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };
    const auto text = [] (const char* t) { return juce::MemoryBlock (t, std::strlen (t)); };
    const Case cases[] = {
        {"not JSON", text ("{\"presets\": [")},
        {"a JSON array", text ("[{\"file\": \"A.orlpreset\"}]")},
        {"presets that are no array", text ("{\"presets\": 3}")},
        {"an element without its file", text ("{\"presets\": [{\"favorite\": true}]}")},
        {"bytes that are not UTF-8", text ("{\"presets\": [{\"file\": \"\xff\xfe.orlpreset\"}]}")},
        {"nesting too deep to parse", juce::MemoryBlock (juce::String::repeatedString ("[", 5000).toRawUTF8(), 5000)},
    };

    orlune::test::TempFolder data;
    const auto file = data / FactoryPresetMarks::fileName;
    const auto entry = factoryEntry (data / "Factory/Acid Line.orlpreset");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        for (const auto& old : data.get().findChildFiles (juce::File::findFiles, false, "*.damaged*"))
            old.deleteFile();
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        FactoryPresetMarks marks;
        marks.load (file);
        const auto aside = data / (juce::String (FactoryPresetMarks::fileName) + ".damaged");
        EXPECT_FALSE (file.exists());
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside.loadFileAsData (kept));
        EXPECT_EQ (kept, c.bytes) << "nothing of it is lost";
        const auto problem = marks.takeLoadProblem();
        EXPECT_TRUE (problem.contains (file.getFullPathName()) && problem.contains (aside.getFullPathName())) << problem;
        EXPECT_TRUE (marks.takeLoadProblem().isEmpty()) << "said once";
        EXPECT_FALSE (marks.markFor (entry.stateFile.getFileName()).has_value());

        auto edited = entry;
        edited.rating = 3.0;
        ASSERT_TRUE (marks.record (&entry, edited, nullptr));
        FactoryPresetMarks reread;
        reread.load (file);
        EXPECT_TRUE (reread.takeLoadProblem().isEmpty());
        EXPECT_EQ (reread.markFor (entry.stateFile.getFileName()).value_or (FactoryPresetMarks::Mark{}).rating, 3.0);

        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        FactoryPresetMarks second;
        second.load (file);
        EXPECT_TRUE (aside.existsAsFile());
        EXPECT_TRUE ((data / (aside.getFileName() + ".2")).existsAsFile());
    }
}

// A damaged file that cannot be moved aside stays as it is, and no mark is saved over it.
TEST (FactoryPresetMarks, ADamagedFileThatCannotBeMovedIsNeverOverwritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold back root";

    orlune::test::TempFolder data;
    const auto folder = data / "locked";
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile (FactoryPresetMarks::fileName);
    ASSERT_TRUE (file.replaceWithText ("{ damaged"));
    ASSERT_TRUE (folder.setReadOnly (true));

    FactoryPresetMarks marks;
    marks.load (file);
    EXPECT_TRUE (marks.takeLoadProblem().contains ("left as it is"));
    const auto entry = factoryEntry (folder.getChildFile ("Pad.orlpreset"));
    auto edited = entry;
    edited.favorite = false;
    juce::String error;
    EXPECT_FALSE (marks.record (&entry, edited, &error));
    EXPECT_TRUE (error.contains (file.getFullPathName())) << error;
    EXPECT_EQ (file.loadFileAsString(), "{ damaged");
    folder.setReadOnly (false);
}

// Two writers of one marks file (two windows or instances over one data folder), each with the
// marks it read at its start: every edit is laid over the file as it is just then, so neither
// loses what the other marked, also when both write at the same moment, and a mark on a preset
// the other marked too keeps the other's members.
TEST (FactoryPresetMarks, TwoWritersOfOneFileKeepEachOthersMarks)
{
    orlune::test::TempFolder data;
    const auto file = data / FactoryPresetMarks::fileName;
    FactoryPresetMarks first, second;
    first.load (file);
    second.load (file);

    const auto shared = factoryEntry (data / "Factory/Shared.orlpreset");
    auto hearted = shared;
    hearted.favorite = false;
    ASSERT_TRUE (first.record (&shared, hearted, nullptr));
    auto rated = shared;
    rated.rating = 4.0;
    ASSERT_TRUE (second.record (&shared, rated, nullptr));
    const auto both = second.markFor ("Shared.orlpreset").value_or (FactoryPresetMarks::Mark {});
    EXPECT_EQ (both.favorite, std::optional<bool> (false)) << "the first writer's heart stays";
    EXPECT_EQ (both.rating, std::optional<double> (4.0));

    // Both at once, each on presets of its own.
    constexpr int marksEach = 40;
    const auto markMany = [&data] (FactoryPresetMarks& marks, const juce::String& prefix, bool& allKept)
    {
        for (int i = 0; i < marksEach; ++i)
        {
            const auto entry = factoryEntry (data / ("Factory/" + prefix + juce::String (i) + ".orlpreset"));
            auto edited = entry;
            edited.rating = 1.0 + i % 4;
            juce::String error;
            allKept = marks.record (&entry, edited, &error) && allKept;
            EXPECT_TRUE (error.isEmpty()) << error;
        }
    };
    bool firstKept = true, secondKept = true;
    std::thread other ([&] { markMany (second, "B", secondKept); });
    markMany (first, "A", firstKept);
    other.join();
    EXPECT_TRUE (firstKept && secondKept);

    FactoryPresetMarks restarted;
    restarted.load (file);
    EXPECT_TRUE (restarted.takeLoadProblem().isEmpty());
    int found = 0;
    for (const auto* prefix : {"A", "B"})
        for (int i = 0; i < marksEach; ++i)
            found += restarted.markFor (prefix + juce::String (i) + ".orlpreset").has_value() ? 1 : 0;
    EXPECT_EQ (found, 2 * marksEach);
    EXPECT_EQ (restarted.markFor ("Shared.orlpreset"), std::optional<FactoryPresetMarks::Mark> (both));
    EXPECT_FALSE (data.get().findChildFiles (juce::File::findFiles, false, "*temp*").size() > 0)
        << "no temporary file stays";
}
