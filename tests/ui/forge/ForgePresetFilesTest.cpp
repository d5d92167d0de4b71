#include "core/OrluneDataPaths.h"
#include "dsp/generators/ForgeTableRenderer.h"
#include "dsp/generators/IGenerator.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableLibrary.h"
#include "ui/forge/ForgePanel.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>
#include <vector>

namespace forge_preset_files_test
{
// One recorded message box; the icon type is not kept.
struct ShownBox
{
    juce::String title, text;
};

// A panel whose message boxes are recorded, over a scratch folder inside the test's own home.
class ForgePresetFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = std::make_unique<ForgePanel> (*processor);
        panel->setSize (1000, 600);
        // Lets messages posted while the panel was built and sized run before the hooks are
        // replaced.
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        // Delayed callbacks are dropped, so nothing scheduled through this hook runs in the middle
        // of a later check.
        ForgePanelTestAccess::callAfterDelay (*panel) = [] (int, std::function<void()>) {};
        // Recording in place of showing keeps the test from waiting on a dialog, and keeps the
        // boxes in the order they were raised.
        ForgePanelTestAccess::showMessageBox (*panel) = [this] (juce::MessageBoxIconType, const juce::String& title,
                                                                const juce::String& text) {
            boxes.push_back ({title, text});
        };
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("dedav-files-" + juce::String (::getpid()) + "-"
                                    + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers from an earlier run are cleared before
        // the folder is made.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
    void TearDown() override
    {
        // Write permission has to come back first: the failed save test leaves this folder
        // read-only, and its contents could not be deleted otherwise.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
        // The library folder is shared by the tests in this fixture, so files left here would show
        // up in the next one.
        libraryFolder().deleteRecursively();
    }

    static juce::File libraryFolder() { return orlune::OrluneDataPaths::getUserLibraryDir().getChildFile ("Dedav"); }

    // Takes the panel's state at the moment of the call, on one line. Tests use it both as the
    // text to save and as a before and after snapshot.
    juce::String designJson() const
    {
        return juce::JSON::toString (ForgePanelTestAccess::captureCurrentForgePreset (*panel).toVar(), true);
    }

    // Declared before the panel because the panel is built on a reference to it: members are
    // destroyed in reverse order, so the processor outlives the panel.
    std::unique_ptr<MirewhelpAudioProcessor> processor = std::make_unique<MirewhelpAudioProcessor>();
    std::unique_ptr<ForgePanel> panel;
    std::vector<ShownBox> boxes;
    juce::File folder;
};

TEST_F (ForgePresetFiles, SaveNamesTheFileAndWritesOneLineOfUtf8WithCrLf)
{
    // A missing extension is added, a different one is replaced, and a matching one is kept as
    // typed whatever its case.
    const struct
    {
        const char* chosen;
        const char* written;
    } names[] = {{"Bass", "Bass.orluneforge"}, {"Bass.ORLUNEFORGE", "Bass.ORLUNEFORGE"}, {"Pad.txt", "Pad.orluneforge"}};
    for (const auto& name : names)
    {
        // The fake dialog answers at once, but moves the pad first. A save that read the design
        // only when the file was chosen would write 0.9 and 0.1 in place of 0.25 and 0.75.
        ForgePanelTestAccess::showFileDialog (*panel) =
            [&] (const ForgePanel::FileDialogRequest&, std::function<void (const juce::File&)> done)
        {
            // The design at the press is what is written, whatever changes meanwhile.
            ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.9f, 0.1f);
            done (folder.getChildFile (name.chosen));
        };
        ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.25f, 0.75f);
        // Must be taken before the dialog is launched, because the fake dialog moves the pad.
        const auto expected = designJson();
        ForgePanelTestAccess::launchSaveDialog (*panel);

        const auto file = folder.getChildFile (name.written);
        SCOPED_TRACE (name.chosen);
        ASSERT_TRUE (file.existsAsFile());
        // Raw bytes are read because a text load could hide a byte order mark or a changed line
        // ending.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto text = bytes.toString();
        EXPECT_EQ (text, expected);
        EXPECT_FALSE (text.containsChar ('\n'));
        // 0xEF is the first byte of a UTF-8 byte order mark, so the file must start directly with
        // the JSON text.
        EXPECT_NE ((unsigned char)bytes[0], 0xEF);
        // The list is not cleared between names, so this covers the saves made so far: a
        // successful save to a chosen file shows no box.
        EXPECT_TRUE (boxes.empty());
    }
}

TEST_F (ForgePresetFiles, AFailedSaveReportsThePathAndKeepsTheOldFile)
{
    // A folder in the way of the target: the move fails after the temporary file is written.
    const auto blocked = folder.getChildFile ("Blocked.orluneforge");
    ASSERT_TRUE (blocked.createDirectory().wasOk());
    ASSERT_TRUE (blocked.getChildFile ("inside").replaceWithText ("old"));
    ForgePanelTestAccess::saveDesignToFile (*panel, blocked, designJson());
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Save Error");
    EXPECT_EQ (boxes[0].text, "Could not save preset to file: " + blocked.getFullPathName());
    EXPECT_EQ (blocked.getChildFile ("inside").loadFileAsString(), "old");
    // The blocking folder is the single entry expected; a temporary file left behind would make it
    // two.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    if (::geteuid() == 0)
        return; // permissions do not hold back root
    const auto old = folder.getChildFile ("Old.orluneforge");
    ASSERT_TRUE (old.replaceWithText ("older design"));
    // The flag is set on the folder and not on the file in it. The old file stays writable, so
    // what fails is creating a new file beside it.
    ASSERT_TRUE (folder.setReadOnly (true));
    ForgePanelTestAccess::saveDesignToFile (*panel, old, designJson());
    EXPECT_EQ (old.loadFileAsString(), "older design");
    // The box from the blocked save is still in the list, so the newest one is checked.
    EXPECT_EQ (boxes.back().text, "Could not save preset to file: " + old.getFullPathName());
}

TEST_F (ForgePresetFiles, LoadRefusesWhatIsNotADesignAndLoadsBothFormats)
{
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.2f, 0.3f);
    // Snapshot that each refused file is compared with, to show that a failed load changes
    // nothing.
    const auto before = designJson();
    // The first text does not parse at all. The other two are valid JSON, an object without the
    // preset and an array, and get the second message.
    const struct
    {
        const char* text;
        const char* message;
    } bad[] = {{"{", "Invalid JSON in preset file."}, {"{\"other\": 1}", "The file holds no Dedav preset."},
               {"[1, 2]", "The file holds no Dedav preset."}};
    for (const auto& file : bad)
    {
        const auto f = folder.getChildFile ("bad.orluneforge");
        ASSERT_TRUE (f.replaceWithText (file.text));
        boxes.clear();
        ForgePanelTestAccess::loadDesignFromFile (*panel, f);
        ASSERT_EQ (boxes.size(), 1u) << file.text;
        EXPECT_EQ (boxes[0].title, "Load Error");
        EXPECT_EQ (boxes[0].text, file.message);
        EXPECT_EQ (designJson(), before);
    }

    // A single-line file and a library file of the same design load alike.
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.8f, 0.6f);
    // The name is given without an extension; the save adds it, which is why the loop below looks
    // for one.orluneforge.
    ForgePanelTestAccess::saveDesignToFile (*panel, folder.getChildFile ("one"), designJson());
    ForgePanelTestAccess::saveDesignToLibrary (*panel, "Multi");
    const auto saved = designJson();
    for (const auto& file : {folder.getChildFile ("one.orluneforge"), libraryFolder().getChildFile ("Multi.orluneforge")})
    {
        // Moves the pad away first, so 0.8 and 0.6 can only come back through the load.
        ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.1f, 0.1f);
        ForgePanelTestAccess::loadDesignFromFile (*panel, file);
        EXPECT_FLOAT_EQ (ForgePanelTestAccess::captureCurrentForgePreset (*panel).xyPadX, 0.8f) << file.getFileName();
        EXPECT_FLOAT_EQ (ForgePanelTestAccess::captureCurrentForgePreset (*panel).xyPadY, 0.6f);
    }
}

TEST_F (ForgePresetFiles, LibraryNamesFilesSafelyAndRescans)
{
    // The typed name is trimmed, and characters a file name cannot hold become underscores: A/B:
    // test? is stored as A_B_ test_. The dot in Lead 1.2 is part of the name, so .2 is not
    // replaced as if it were an extension.
    const struct
    {
        const char* typed;
        const char* file;
        const char* name;
    } names[] = {{"  Warm Pad  ", "Warm Pad.orluneforge", "Warm Pad"},
                 {"A/B: test?", "A_B_ test_.orluneforge", "A/B: test?"},
                 {"   ", "Untitled_Forge.orluneforge", "Untitled_Forge"},
                 {"Lead 1.2", "Lead 1.2.orluneforge", "Lead 1.2"},
                 {"..", "...orluneforge", ".."}};
    for (const auto& entry : names)
    {
        SCOPED_TRACE (entry.typed);
        boxes.clear();
        libraryFolder().deleteRecursively(); // created when missing
        ForgePanelTestAccess::saveDesignToLibrary (*panel, entry.typed);
        const auto file = libraryFolder().getChildFile (entry.file);
        ASSERT_TRUE (file.existsAsFile());
        // The editor shows the trimmed name with its slashes and colons intact; just the file name
        // is altered.
        EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), entry.name);
        // Library files are written over several lines, unlike the one-line files saved through
        // the dialog.
        EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
        // The preset name inside the file is the readable one, so it survives even where the file
        // name had to differ.
        EXPECT_EQ (ORLUNE::OrluneForgePreset::fromVar (juce::JSON::parse (file)).presetName, entry.name);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "Saved");
        // The box names the file's stem, so for A/B: test? it says A_B_ test_.
        EXPECT_EQ (boxes[0].text, "Saved to Dedav Library: " + file.getFileNameWithoutExtension());
        // The list is read straight after the save with no rescan requested here, so the save
        // itself must have refreshed it.
        const auto& listed = processor->getWavetableLibrary().getUserForgePresetFiles();
        EXPECT_NE (std::find (listed.begin(), listed.end(), file), listed.end());
    }
    // With the slashes turned into underscores the dots no longer climb to a parent folder, and
    // the file stays directly inside the given one.
    EXPECT_EQ (ForgePanelTestAccess::libraryFileForName (folder, "a/../../b"),
               folder.getChildFile ("a_.._.._b.orluneforge"));
}

TEST_F (ForgePresetFiles, AFailedLibraryWriteIsReported)
{
    // This is the parent of the library folder. It must exist so that a plain file can take the
    // library folder's place, which makes creating that folder fail.
    const auto blocker = orlune::OrluneDataPaths::getUserLibraryDir();
    libraryFolder().deleteRecursively();
    blocker.createDirectory();
    ASSERT_TRUE (libraryFolder().replaceWithText ("a file where the folder belongs"));
    ForgePanelTestAccess::saveDesignToLibrary (*panel, "Keys");
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Save Error");
    // The message gives the full path of the intended preset, not of the file that stands in the
    // way.
    EXPECT_EQ (boxes[0].text, "Could not save preset to file: " + libraryFolder().getChildFile ("Keys.orluneforge").getFullPathName());
    libraryFolder().deleteFile();
}

// The exported table read back as 256 frames of 2048 samples.
struct ReadTable
{
    double rate = 0;
    int channels = 0, bits = 0;
    juce::int64 frames = 0;
    juce::AudioBuffer<float> samples;
};

// Reads a WAV file into memory with its format details. If no reader can be made, the zeros of a
// default table come back, and the checks on rate and frame count fail.
ReadTable readDedavExport (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The stream's ownership passes to the format call; true makes it delete the stream when no
    // reader can be opened.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    ReadTable table;
    if (reader == nullptr)
        return table;
    table.rate = reader->sampleRate;
    table.channels = (int)reader->numChannels;
    table.bits = (int)reader->bitsPerSample;
    table.frames = reader->lengthInSamples;
    table.samples.setSize (1, (int)reader->lengthInSamples);
    // Just the left channel is filled, which is all a mono export has; the reader converts the
    // 24-bit integers to floats.
    reader->read (&table.samples, 0, (int)reader->lengthInSamples, 0, true, false);
    return table;
}

TEST_F (ForgePresetFiles, ExportWritesTheRenderedTableAsA24BitWav)
{
    // Table and Table.aif both end up as Table.wav, so the third row also writes over the first
    // row's file.
    const struct
    {
        const char* chosen;
        const char* written;
    } names[] = {{"Table", "Table.wav"}, {"Table.WAV", "Table.WAV"}, {"Table.aif", "Table.wav"}};
    // Exports below go straight to a file, so this dialog does nothing and never calls back.
    ForgePanelTestAccess::showFileDialog (*panel) = [] (const ForgePanel::FileDialogRequest&,
                                                        std::function<void (const juce::File&)>) {};
    for (const auto& name : names)
    {
        boxes.clear();
        ForgePanelTestAccess::exportWavetableToFile (*panel, folder.getChildFile (name.chosen));
        const auto file = folder.getChildFile (name.written);
        SCOPED_TRACE (name.chosen);
        const auto table = readDedavExport (file);
        EXPECT_EQ (table.rate, 44100.0);
        EXPECT_EQ (table.channels, 1);
        EXPECT_EQ (table.bits, 24);
        // 256 frames of 2048 samples make 524288.
        EXPECT_EQ (table.frames, 524288);
        ASSERT_EQ (boxes.size(), 1u);
        EXPECT_EQ (boxes[0].title, "Export Successful");
        EXPECT_EQ (boxes[0].text, "Wavetable exported to:\n" + file.getFullPathName());
    }

    // The table is the design's render, finished with its own gain; a second export replaces it.
    ForgePanelTestAccess::xyPad (*panel)->setPadPosition (0.3f, 0.7f);
    const auto target = folder.getChildFile ("Table.wav");
    ForgePanelTestAccess::exportWavetableToFile (*panel, target);
    juce::AudioBuffer<float> expected;
    ORLUNE::DSP::ForgeTableRenderer::render (ForgePanelTestAccess::captureCurrentForgePreset (*panel), expected, false);
    const auto table = readDedavExport (target);
    // The loop below indexes both buffers by the expected length, so a difference has to stop the
    // test here.
    ASSERT_EQ (table.samples.getNumSamples(), expected.getNumSamples());
    float worst = 0.0f;
    for (int i = 0; i < expected.getNumSamples(); ++i)
        worst = std::max (worst, std::abs (table.samples.getSample (0, i) - juce::jlimit (-1.0f, 1.0f, expected.getSample (0, i))));
    // 8388608 is 2 to the power 23, the number of steps from zero to full scale in 24 bits. Two
    // steps, about 0.00000024, leave room for rounding.
    EXPECT_LT (worst, 2.0f / 8388608.0f);
}

// A design held at one Z exports at one level from its first frame in the gentle and the
// standard finish: the export used to start about 7.5 dB above the frames after it.
TEST_F (ForgePresetFiles, AnExportHeldAtOneZHasOneLevelFromItsFirstFrame)
{
    const auto target = folder.getChildFile ("Level.wav");
    // Equal ends hold the whole table at one Z, so a change in level between frames cannot come
    // from the recipe moving.
    ForgePanelTestAccess::zStart (*panel) = ForgePanelTestAccess::zEnd (*panel) = 0.4f;
    for (const int finish : {2, 3}) // GENTLE, STANDARD
    {
        SCOPED_TRACE (finish);
        // Set silently: no change callback runs for this selection.
        ForgePanelTestAccess::finishSelector (*panel).setSelectedId (finish, juce::dontSendNotification);
        ForgePanelTestAccess::exportWavetableToFile (*panel, target);
        const auto table = readDedavExport (target);
        ASSERT_EQ (table.frames, 524288);
        const auto first = table.samples.getRMSLevel (0, 0, 2048);
        // The later frames are divided by this level, so a nearly silent first frame would make
        // the ratio meaningless.
        ASSERT_GT (first, 0.01f);
        // Each ratio must lie between 0.99 and 1.01. A first frame 7.5 dB too loud would put the
        // others near 0.42.
        for (int f = 1; f < 256; ++f)
            ASSERT_NEAR (table.samples.getRMSLevel (0, f * 2048, 2048) / first, 1.0f, 0.01f) << "frame " << f;
    }
}

TEST_F (ForgePresetFiles, ExportWalksTheZRangeAndCornersShowAtThePadsCorners)
{
    ForgePanelTestAccess::finishSelector (*panel).setSelectedId (1, juce::dontSendNotification); // RAW
    const auto target = folder.getChildFile ("Walk.wav");
    // Gives a pointer into the table's own buffer, valid as long as that table is not replaced.
    // Frame 255 starts at sample 522240.
    const auto frameOf = [] (const ReadTable& t, int frame) { return t.samples.getReadPointer (0) + frame * 2048; };

    // A zero-width range: 256 equal frames.
    ForgePanelTestAccess::zStart (*panel) = ForgePanelTestAccess::zEnd (*panel) = 0.4f;
    ForgePanelTestAccess::exportWavetableToFile (*panel, target);
    auto table = readDedavExport (target);
    ASSERT_EQ (table.frames, 524288);
    // Compared byte for byte: with the Z fixed, even a rounding difference between the first and
    // last frame counts as a failure.
    EXPECT_EQ (std::memcmp (frameOf (table, 0), frameOf (table, 255), 2048 * sizeof (float)), 0);

    // 0..1 at the pad's corners: corner A's frames at Z 0 and Z 1 (then D's), as rendered raw.
    // Raw keeps a frame as its recipe makes it unless it peaks at the 0.98 ceiling (the default
    // Classic Saw always does), so A and D get recipes that stay below it at both ends of the
    // range and whose frames do not depend on the frames made before, and every one of the four
    // frames is compared.
    const auto frameAt = [this] (int recipeId, float z)
    {
        juce::AudioBuffer<float> own (1, 2048);
        // Recipe ids start at 1 and the book's rows at 0, so id 1 is row 0. The factory supplies
        // the generator for each call, and the frame is made directly, without the panel's blend
        // or finish.
        ForgePanelTestAccess::recipeBook (*panel)[(std::size_t)recipeId - 1].factory()->generateFrame (z, own);
        return own;
    };
    for (const auto& [corner, name] : {std::pair{0, "Fractal FM"}, std::pair{3, "Phase Scatter"}})
    {
        // Zero is no valid id, so it marks a recipe name that the book does not hold.
        int id = 0;
        for (size_t row = 0; row < ForgePanelTestAccess::recipeBook (*panel).size(); ++row)
            if (ForgePanelTestAccess::recipeBook (*panel)[row].name == name)
                id = (int)row + 1;
        ASSERT_GT (id, 0) << name;
        // Checks the condition the comparison rests on: a frame that reached the ceiling would be
        // scaled in the export but not here.
        for (const float z : {0.0f, 1.0f})
            ASSERT_LT (frameAt (id, z).getMagnitude (0, 0, 2048), 0.95f) << name << " at Z " << z;
        // Synchronous notification makes the panel take over the choice before the next check
        // reads the selected ids.
        ForgePanelTestAccess::parentSelectors (*panel)[(std::size_t)corner]->setSelectedId (id,
                                                                                            juce::sendNotificationSync);
        ASSERT_EQ (ForgePanelTestAccess::selectedRecipeIds (*panel)[corner], id) << name;
    }

    ForgePanelTestAccess::zStart (*panel) = 0.0f;
    ForgePanelTestAccess::zEnd (*panel) = 1.0f;
    // Counts the comparisons made: two corners by two frames must give four, so an emptied loop
    // cannot pass unnoticed.
    int compared = 0;
    for (const auto corner : {0, 3})
    {
        // Corner 0 sits at pad position 0, 0 and corner 3 at 1, 1; there the blend should be that
        // corner's recipe alone.
        const auto p = corner == 0 ? 0.0f : 1.0f;
        ForgePanelTestAccess::xyPad (*panel)->setPadPosition (p, p);
        ForgePanelTestAccess::exportWavetableToFile (*panel, target);
        table = readDedavExport (target);
        // The range runs from 0 to 1, so frame 0 is made at Z 0 and frame 255 exactly at Z 1.
        for (const auto& [frame, z] : {std::pair{0, 0.0f}, std::pair{255, 1.0f}})
        {
            const auto own = frameAt (ForgePanelTestAccess::selectedRecipeIds (*panel)[corner], z);
            float worst = 0.0f;
            for (int j = 0; j < 2048; ++j)
                worst = std::max (worst, std::abs (frameOf (table, frame)[j] - own.getSample (0, j)));
            EXPECT_LT (worst, 2.0f / 8388608.0f) << "corner " << corner << " frame " << frame;
            ++compared;
        }
    }
    EXPECT_EQ (compared, 4);
}

TEST_F (ForgePresetFiles, AFailedExportReportsThePathAndKeepsTheOldFile)
{
    // A folder that is not empty holds the target's name, so the finished file cannot take its
    // place.
    const auto blocked = folder.getChildFile ("Blocked.wav");
    ASSERT_TRUE (blocked.createDirectory().wasOk());
    ASSERT_TRUE (blocked.getChildFile ("inside").replaceWithText ("old"));
    ForgePanelTestAccess::exportWavetableToFile (*panel, blocked);
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Export Failed");
    EXPECT_EQ (boxes[0].text, "Could not write to file:\n" + blocked.getFullPathName());
    EXPECT_EQ (blocked.getChildFile ("inside").loadFileAsString(), "old");
    // As with a failed save, a leftover temporary file would raise this count to two.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    boxes.clear();
    // The parent folder does not exist, and the export is expected to report that with one box,
    // not to fail silently.
    ForgePanelTestAccess::exportWavetableToFile (*panel, folder.getChildFile ("missing/Table.wav"));
    ASSERT_EQ (boxes.size(), 1u);
    EXPECT_EQ (boxes[0].title, "Export Failed");
}
} // namespace forge_preset_files_test
