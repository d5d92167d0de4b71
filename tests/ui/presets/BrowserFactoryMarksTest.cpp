#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
using orlune::PresetInfo;
using orlune::PresetSourceType;

// Every file below a folder, hidden ones included, with its bytes and modification time.
std::map<juce::String, std::pair<juce::MemoryBlock, juce::int64>> snapshot (const juce::File& folder)
{
    std::map<juce::String, std::pair<juce::MemoryBlock, juce::int64>> files;
    files["."].second = folder.getLastModificationTime().toMilliseconds();
    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
    {
        auto& [bytes, modified] = files[file.getRelativePathFrom (folder)];
        if (file.existsAsFile())
            file.loadFileAsData (bytes);
        modified = file.getLastModificationTime().toMilliseconds();
    }
    return files;
}

// A copy of the build's factory library installed read-only, as a system-wide install is, and
// what it held when installed.
struct ReadOnlyFactoryLibrary
{
    ReadOnlyFactoryLibrary()
    {
        EXPECT_TRUE (folder.createDirectory());
        EXPECT_TRUE (juce::File (ORLUNE_FACTORY_PRESETS_DIR).copyDirectoryTo (folder));
        EXPECT_TRUE (folder.setReadOnly (true, true));
        asInstalled = snapshot (folder);
    }
    ~ReadOnlyFactoryLibrary() { folder.setReadOnly (false, true); }

    bool untouched() const { return snapshot (folder) == asInstalled; }

    orlune::test::TempFolder installed;
    juce::File folder = installed / "share/orlune/FactoryPresets";
    std::map<juce::String, std::pair<juce::MemoryBlock, juce::int64>> asInstalled;
};

// The app's processor with its browser, its library pointed at the user's data folder and an
// installed factory library, scanned; a restart is a new session over the same folders.
struct Session
{
    Session (const juce::File& dataRoot, const juce::File& factory)
    {
        browser.setBounds (0, 0, 1340, 832);
        browser.showResultBox = [this] (const juce::MessageBoxOptions& options)
        { boxes.push_back (options.getTitle() + ": " + options.getMessage()); };
        processor.getPresetManager().getIndex().useLibraryFolders (dataRoot, factory);
        EXPECT_TRUE (orlune::test::runFullScan (processor.getPresetManager().getIndex(), 60000));
        browser.sourceTree.onSourceSelected (PresetSourceType::Factory, "FactoryCore");
        EXPECT_TRUE (orlune::test::pumpMessagesUntil ([this] { return browser.presetList.results.size() > 50; }));
    }

    const PresetInfo& row (const juce::String& name) const
    {
        for (const auto& r : browser.presetList.results)
            if (r.name == name)
                return r;
        throw std::runtime_error ("no row " + name.toStdString());
    }

    std::vector<juce::String> listedNames() const { return orlune::test::namesOf (browser.presetList.results); }

    MirewhelpAudioProcessor processor;
    orlune::PresetBrowserOverlay browser{processor.getPresetManager(), "http://127.0.0.1:9/community"};
    std::vector<juce::String> boxes;
};
} // namespace

// Installed system-wide the factory library cannot be written, and every install replaces it:
// a heart, a rating and a tag on factory presets are kept in the user's data folder, shown on
// the rows, in Favorites and in the rating order, and are there again after a restart, while
// the factory folder is left exactly as installed.
TEST (BrowserFactoryMarks, MarksOnAReadOnlyFactoryLibraryAreKeptShownAndSurviveARestart)
{
    orlune::test::TempFolder data;
    const ReadOnlyFactoryLibrary library;
    const auto& factory = library.folder;

    orlune::TagSet taggedTags;
    {
        Session session (data.get(), factory);
        auto& browser = session.browser;
        ASSERT_FALSE (session.row ("Acid Line").favorite);
        const auto ratedBefore = session.row ("Bell Cascade").rating;
        ASSERT_LT (ratedBefore, 5.0);

        browser.presetList.onToggleFavorite (session.row ("Acid Line"));
        EXPECT_TRUE (session.row ("Acid Line").favorite) << "shown at once";

        browser.detailsPane.setPreset (session.row ("Bell Cascade"));
        browser.detailsPane.starRating.onRatingChanged (5);

        browser.detailsPane.setPreset (session.row ("Crystal Keys"));
        const auto typesBefore = session.row ("Crystal Keys").tags.type.size();
        auto menu = browser.detailsPane.makeTagMenu();
        bool toggled = false;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next() && ! toggled;)
            if (it.getItem().text == "Type")
                for (juce::PopupMenu::MenuItemIterator word (*it.getItem().subMenu); word.next() && ! toggled;)
                    if (! word.getItem().isTicked)
                    {
                        word.getItem().action();
                        toggled = true;
                    }
        ASSERT_TRUE (toggled);
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_EQ (session.row ("Crystal Keys").tags.type.size(), typesBefore + 1);
        taggedTags = session.row ("Crystal Keys").tags;

        EXPECT_TRUE (session.boxes.empty()) << session.boxes.front();
        browser.topBar.onSortChanged (orlune::QuerySort::Rating);
        EXPECT_EQ (session.listedNames().front(), "Bell Cascade");
        browser.sourceTree.onSourceSelected (PresetSourceType::Favorites, {});
        EXPECT_EQ (session.listedNames(), std::vector<juce::String>{"Acid Line"});

        EXPECT_TRUE ((data / "FactoryPresetMarks.json").existsAsFile());
        EXPECT_TRUE (library.untouched()) << "nothing was written into the factory folder";
    }

    Session restarted (data.get(), factory);
    EXPECT_TRUE (restarted.row ("Acid Line").favorite);
    EXPECT_DOUBLE_EQ (restarted.row ("Bell Cascade").rating, 5.0);
    EXPECT_TRUE (restarted.row ("Crystal Keys").tags == taggedTags);
    EXPECT_FALSE (restarted.row ("Dark Matter").favorite) << "an unmarked preset shows the factory's own";
    restarted.browser.sourceTree.onSourceSelected (PresetSourceType::Favorites, {});
    EXPECT_EQ (restarted.listedNames(), std::vector<juce::String>{"Acid Line"});

    // The header's arrows and menu see the same library: the heart on the loaded preset's entry.
    ASSERT_TRUE (restarted.processor.getPresetManager().tryLoadPreset (restarted.row ("Acid Line"), orlune::ABSlot::A,
                                                                       nullptr));
    EXPECT_TRUE (restarted.processor.getPresetManager().getCurrentPreset().favorite);
    EXPECT_TRUE (restarted.boxes.empty());
    EXPECT_TRUE (library.untouched());
}

// A marks file that cannot be read is told when the browser opens, kept aside whole, and the
// marks made afterwards are kept again; the factory folder stays untouched.
TEST (BrowserFactoryMarks, AMarksFileThatCannotBeReadIsToldAndKeptAside)
{
    orlune::test::TempFolder data;
    const ReadOnlyFactoryLibrary library;
    const auto& factory = library.folder;
    const auto marks = data / "FactoryPresetMarks.json";
    ASSERT_TRUE (marks.replaceWithText ("{\"presets\": [{\"file\": \"Acid Line.orlpreset\", \"favorite\": tr"));

    Session session (data.get(), factory);
    session.browser.show();
    finishBrowserFade (session.browser);
    ASSERT_EQ (session.boxes.size(), 1u);
    EXPECT_TRUE (session.boxes[0].startsWith ("Marks Not Read: ")) << session.boxes[0];
    EXPECT_TRUE (session.boxes[0].contains (marks.getFullPathName() + ".damaged")) << session.boxes[0];
    EXPECT_TRUE (juce::File (marks.getFullPathName() + ".damaged").loadFileAsString().endsWith ("tr"));

    session.browser.hide();
    finishBrowserFade (session.browser);
    session.browser.show();
    EXPECT_EQ (session.boxes.size(), 1u) << "told once";

    session.browser.presetList.onToggleFavorite (session.row ("Dark Matter"));
    EXPECT_TRUE (session.row ("Dark Matter").favorite);
    EXPECT_TRUE (marks.existsAsFile());
    EXPECT_TRUE (library.untouched());
}

// Two windows over one data folder (two instances of the app, or of the plugin in a host) each
// mark factory presets: a heart in one and a rating in the other, on the same preset and on
// others, are all there in both windows' later writes and after a restart. A mark keeps the
// preset's own date: the row says when the factory made it, and a sort by date does not move it.
TEST (BrowserFactoryMarks, TwoWindowsOverOneDataFolderKeepEachOthersMarksAndTheDates)
{
    orlune::test::TempFolder data;
    const ReadOnlyFactoryLibrary library;
    const auto& factory = library.folder;

    Session first (data.get(), factory);
    Session second (data.get(), factory);
    const auto dateOf = [] (const Session& s, const char* name) { return s.row (name).modifiedUtc; };
    const auto acidDate = dateOf (first, "Acid Line");
    const auto bellDate = dateOf (first, "Bell Cascade");
    first.browser.topBar.onSortChanged (orlune::QuerySort::Newest);
    const auto newestOrder = first.listedNames();
    first.browser.topBar.onSortChanged (orlune::QuerySort::NameAscending);

    first.browser.presetList.onToggleFavorite (first.row ("Acid Line"));
    second.browser.detailsPane.setPreset (second.row ("Acid Line"));
    second.browser.detailsPane.starRating.onRatingChanged (4);
    first.browser.detailsPane.setPreset (first.row ("Bell Cascade"));
    first.browser.detailsPane.starRating.onRatingChanged (2);
    second.browser.presetList.onToggleFavorite (second.row ("Dark Matter"));
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    EXPECT_TRUE (first.boxes.empty() && second.boxes.empty());

    // Each window shows what it marked, and what the other had marked before its own write.
    EXPECT_TRUE (second.row ("Acid Line").favorite) << "read back with the second window's rating";
    EXPECT_DOUBLE_EQ (second.row ("Acid Line").rating, 4.0);
    EXPECT_DOUBLE_EQ (first.row ("Acid Line").rating, 4.0) << "read back with the first window's second mark";

    for (const auto* session : {&first, &second})
    {
        EXPECT_EQ (dateOf (*session, "Acid Line"), acidDate) << "a heart and a rating keep the factory's date";
        EXPECT_EQ (dateOf (*session, "Bell Cascade"), bellDate);
    }
    first.browser.topBar.onSortChanged (orlune::QuerySort::Newest);
    EXPECT_EQ (first.listedNames(), newestOrder) << "the marked rows stay where their dates put them";

    Session restarted (data.get(), factory);
    EXPECT_TRUE (restarted.row ("Acid Line").favorite);
    EXPECT_DOUBLE_EQ (restarted.row ("Acid Line").rating, 4.0);
    EXPECT_DOUBLE_EQ (restarted.row ("Bell Cascade").rating, 2.0);
    EXPECT_TRUE (restarted.row ("Dark Matter").favorite);
    EXPECT_EQ (dateOf (restarted, "Acid Line"), acidDate);
    EXPECT_EQ (dateOf (restarted, "Dark Matter"), dateOf (first, "Dark Matter"));
    restarted.browser.sourceTree.onSourceSelected (PresetSourceType::Favorites, {});
    EXPECT_EQ (restarted.listedNames(), (std::vector<juce::String>{"Acid Line", "Dark Matter"}));
    EXPECT_TRUE (library.untouched());
}
