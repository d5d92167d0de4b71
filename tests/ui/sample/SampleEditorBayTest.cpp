/*
 * Checks a sample bay against a processor: which parameters it binds, how it lays itself out, and
 * how its controls, peak cache and waveform views react. The tests build a bay with makeBay, act
 * through a button, a callback, a parameter or the processor, and then read the bay's members
 * directly. A sample or error set on the processor behind an existing bay shows in its slot state
 * after refreshFromProcessor, so tests call that before reading. File loads and peak tables finish
 * on other threads, so tests that need them pump messages first, through settle or
 * pumpMessagesUntil.
 */
#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/sample/SampleBayFixture.h"

#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_editor_bay_test
{
using orlune::test::ui::RecordedBayChoosers;

// Adds nothing to the fixture. TEST_F takes the suite name from the class, so this gives the tests
// a name of their own.
class SampleEditorBayTest : public orlune::test::ui::SampleBayFixture
{
};

TEST_F (SampleEditorBayTest, BindsTheSlotsParametersAndStartsItsPeakThread)
{
    struct Case
    {
        int slot;
        const char* prefix;
    };
    // Slots other than 1 and 2 still bind to a whole family: 0 goes to OSC1_ and -1 to OSC2_.
    // Clamping to 1..2 would send -1 to OSC1_ and fail here.
    for (const auto& c : {Case{2, "OSC2_"}, Case{1, "OSC1_"}, Case{0, "OSC1_"}, Case{-1, "OSC2_"}})
    {
        SCOPED_TRACE (c.slot);
        auto bay = makeBay (c.slot);
        const juce::String prefix (c.prefix);
        EXPECT_EQ (bay->modeDropdown.parameterId, prefix + "SAMPLE_MODE");
        EXPECT_EQ (bay->modeDropdown.bridge.parameterId, prefix + "SAMPLE_MODE");
        // Compares addresses: the bridge must write to this very processor.
        EXPECT_EQ (bay->modeDropdown.bridge.processor, processor.get());
        EXPECT_EQ (bay->directionToggle.bridge.parameterId, prefix + "SAMPLE_REVERSE");
        EXPECT_TRUE (bay->directionToggle.keysealEnabled);
        EXPECT_EQ (bay->rootNoteSlider.parameterId, prefix + "SAMPLE_ROOT_NOTE");
        EXPECT_EQ (bay->rootNoteSlider.parameters, &tree());

        // The attachments follow the parameters of that family only.
        setPlain (prefix + "SAMPLE_MODE", 2.0f);
        setPlain (prefix + "SAMPLE_ROOT_NOTE", 64.0f);
        setPlain (prefix + "SAMPLE_REVERSE", 1.0f);
        // Item IDs are the parameter value plus one, as a JUCE ComboBox keeps ID 0 for "nothing
        // selected". Value 2 is therefore ID 3, the third entry, LOOP.
        EXPECT_EQ (bay->modeDropdown.getSelectedId(), 3);
        EXPECT_EQ (bay->modeDropdown.getText(), "LOOP");
        EXPECT_EQ (bay->rootNoteSlider.getValue(), 64.0);
        EXPECT_TRUE (bay->directionToggle.getToggleState());
        // The bay is still alive here, so its attachment must also follow the way back: the mode
        // leaves LOOP and reads GATE, and the next case starts from there.
        resetSlots();
        EXPECT_EQ (bay->modeDropdown.getText(), "GATE");

        EXPECT_EQ (bay->peakCache.getThreadName(), "ORLUNE Sample Peak Cache");
        // The test puts no sample in a slot, so the thread has to run from the bay's construction
        // and not from a first load.
        EXPECT_TRUE (bay->peakCache.isThreadRunning());
    }

    auto bay = makeBay();
    // Stops the test on a wrong count, since the loop below reads entries 0 to 2 by index.
    ASSERT_EQ (bay->modeDropdown.getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (bay->modeDropdown.getItemId (i), i + 1);
        EXPECT_EQ (bay->modeDropdown.getItemText (i), juce::StringArray ({"SHOT", "GATE", "LOOP"})[i]);
    }
    EXPECT_EQ (bay->classicButton.getTooltip(), "Classic Sample playback");
    EXPECT_EQ (bay->grainButton.getTooltip(), "GRAINFIELD granular playback");
    // A new bay starts in the classic presentation: the waveform editor is visible and both grain
    // views are hidden.
    EXPECT_FALSE (bay->grainFieldView.isVisible());
    EXPECT_FALSE (bay->grainDeck.isVisible());
    EXPECT_TRUE (bay->waveformEditor.isVisible());
}

// The box shows note names and reads them back, so retyping what it shows keeps the note.
TEST_F (SampleEditorBayTest, TheRootBoxShowsAndReadsNoteNames)
{
    auto bay = makeBay();
    auto& box = bay->rootNoteSlider;
    // The name is the note modulo 12 and the octave is note / 12 - 2, so 60 gives 5 - 2 = 3 and
    // "C3", and 23 gives 1 - 2 = -1 with remainder 11, "B-1". Values are rounded and held to
    // 0..127 first: 59.6 reads as 60, -4 as 0 and 300 as 127.
    for (const auto& [value, text] : {std::pair{60.0, "C3"}, std::pair{0.0, "C-2"}, std::pair{23.0, "B-1"},
                                      std::pair{24.0, "C0"}, std::pair{127.0, "G8"}, std::pair{61.0, "C#3"},
                                      std::pair{59.6, "C3"}, std::pair{-4.0, "C-2"}, std::pair{300.0, "G8"}})
    {
        SCOPED_TRACE (value);
        EXPECT_EQ (box.getTextFromValue (value), text);
    }
    // Reading runs the other way: "D#4" is (4 + 2) * 12 + 3 = 75. Case and outer spaces don't
    // matter, and a bare number is taken as the note itself. Text that is no complete note gives
    // 0, while "G9", which would be 139, is held to 127.
    for (const auto& [text, value] :
         {std::pair{"E3", 64.0}, std::pair{"D#4", 75.0}, std::pair{"C-2", 0.0}, std::pair{"g8", 127.0},
          std::pair{" B-1 ", 23.0}, std::pair{"64", 64.0}, std::pair{"E", 0.0}, std::pair{"H3", 0.0},
          std::pair{"E3x", 0.0}, std::pair{"", 0.0}, std::pair{"G9", 127.0}})
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (box.getValueFromText (text), value);
    }

    // Typing into the box: what it shows sets the same note again.
    setPlain ("OSC1_SAMPLE_ROOT_NOTE", 64.0f);
    // A JUCE slider keeps its text box as a child Label without a public accessor, so the test
    // looks for it by type.
    juce::Label* editor = nullptr;
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            editor = label;
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "E3");
    // "E3" comes first because the box already shows it: a reader that failed on its own text
    // would move the parameter from 64 to 0.
    for (const auto& [typed, expected] : {std::pair{"E3", 64.0f}, std::pair{"D#4", 75.0f}, std::pair{"40", 40.0f}})
    {
        SCOPED_TRACE (typed);
        // The synchronous notification runs the slider's listener before setText returns, so the
        // parameter can be read on the next line without pumping messages.
        editor->setText (typed, juce::sendNotificationSync);
        EXPECT_EQ (tree().getRawParameterValue ("OSC1_SAMPLE_ROOT_NOTE")->load(), expected);
    }
}

TEST_F (SampleEditorBayTest, AnUnsupportedDropIsReportedAndKeepsThePublishedSample)
{
    orlune::test::TempFolder folder;
    (folder / "x.mp3").replaceWithText ("not audio");
    // The slot holds a sample before the drop, so the test can tell "kept" from "was empty
    // anyway".
    const auto asset = orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.5, 48000.0, 1);
    processor->setSampleAssetForOsc (1, asset, nullptr);
    auto bay = makeBay();
    ASSERT_EQ (bay->slotState.status, Status::Loaded);

    // The refusal must show at once: the status is read right after the drop, with no refresh or
    // message pump between.
    bay->waveformEditor.filesDropped ({(folder / "x.mp3").getFullPathName()}, 20, 20);
    EXPECT_EQ (bay->slotState.status, Status::Error);
    EXPECT_EQ (bay->slotState.message, "Unsupported sample file: x.mp3");
    // Both comparisons are of pointers: the processor and the bay must still hold the same asset
    // object and not a reloaded copy.
    EXPECT_EQ (processor->sampleSlots().publication (1).snapshot(), asset);
    EXPECT_EQ (bay->currentAsset, asset);
}

TEST_F (SampleEditorBayTest, FileCommandsGoThroughTheirChoosers)
{
    // Takes the place of the file dialogs: launches lists what was opened as title plus patterns,
    // and choose delivers the user's answer when the test wants it.
    RecordedBayChoosers choosers;
    orlune::test::TempFolder folder;
    writeStereoWav (folder / "kick.wav", 0.25, 48000.0);
    (folder / "sub").createDirectory();
    auto bay = makeBay (2);
    std::vector<std::string> calls;
    // Records slot selections in order, so a command that selects twice or picks another slot
    // fails the comparison below.
    bay->onSlotSelected = [&calls] (int slot) { calls.push_back ("select " + std::to_string (slot)); };

    const std::string patterns = " | *.wav;*.aif;*.aiff;*.flac";
    for (auto* button : {&bay->loadButton, &bay->replaceButton, &bay->locateButton})
    {
        SCOPED_TRACE (button->getButtonText());
        // Both records are emptied for each button, since the checks compare the whole list and
        // not just its last entry.
        calls.clear();
        choosers.launches.clear();
        bay->buttonClicked (button);
        ASSERT_EQ (choosers.launches.size(), 1u);
        // Load and Replace share one dialog title; Locate alone has its own. The patterns are the
        // same for the three.
        EXPECT_EQ (choosers.launches[0], (button == &bay->locateButton ? "Locate Missing Sample" : "Select a Sample File")
                                             + patterns);
        EXPECT_EQ (calls, std::vector<std::string> ({"select 2"}));

        // Cancel, a missing file and a folder change nothing.
        const auto revision = processor->getSampleSlotUIState (2).revision;
        // An empty juce::File is what a cancelled dialog hands back; the other two have a path but
        // no file to read behind it.
        for (const auto& ignored : {juce::File(), folder / "gone.wav", folder / "sub"})
        {
            bay->buttonClicked (button);
            choosers.choose (ignored);
            // An unchanged revision shows that no request reached the slot, which the status alone
            // could hide.
            EXPECT_EQ (processor->getSampleSlotUIState (2).revision, revision) << ignored.getFullPathName();
        }
    }

    // A chosen file reaches the processor and the bay shows the request at once.
    bay->buttonClicked (&bay->replaceButton);
    choosers.choose (folder / "kick.wav");
    // Read before any messages are pumped, so the bay must have refreshed itself when the dialog
    // answered and not on a later tick.
    EXPECT_EQ (bay->slotState.status, Status::Loading);
    EXPECT_EQ (bay->slotState.message, "Loading kick.wav");
    ASSERT_TRUE (settle (*bay));
    EXPECT_EQ (bay->slotState.status, Status::Loaded);

    // Choosing the same file through Locate starts a new request over the loaded sample, and only
    // the message tells the two commands apart.
    bay->buttonClicked (&bay->locateButton);
    choosers.choose (folder / "kick.wav");
    EXPECT_EQ (bay->slotState.message, "Locating kick.wav");
    // The load has to finish here. Otherwise its completion could change the revision that the
    // last check expects to stand still.
    ASSERT_TRUE (settle (*bay));

    // A dialog answering after its bay went does nothing.
    bay->buttonClicked (&bay->loadButton);
    // Destroys the bay while its dialog is still open, so the callback must notice that its owner
    // is gone before it touches it.
    bay.reset();
    // Taken after the bay is gone and just before the answer, so only that answer could move it.
    const auto revision = processor->getSampleSlotUIState (2).revision;
    choosers.choose (folder / "kick.wav");
    EXPECT_EQ (processor->getSampleSlotUIState (2).revision, revision);
}

// The whole road of a load: chooser, the processor's sample thread, the polling bay.
TEST_F (SampleEditorBayTest, ARealWavReachesTheReadyStateWithinThePolling)
{
    RecordedBayChoosers choosers;
    orlune::test::TempFolder folder;
    writeStereoWav (folder / "kick.wav", 2.5, 48000.0);
    auto bay = makeBay();
    bay->buttonClicked (&bay->loadButton);
    // The answer only starts the load; settle below keeps the messages running until the bay has
    // its result.
    choosers.choose (folder / "kick.wav");
    ASSERT_TRUE (settle (*bay));
    // Prints the slot's message on failure, which tells a refused file from a load that ended in
    // another state.
    ASSERT_EQ (bay->slotState.status, Status::Loaded) << bay->slotState.message;
    ASSERT_NE (bay->currentAsset, nullptr);
    EXPECT_EQ (bay->cartridgeFactsText(), "kick.wav / 48.0k / Stereo / 2.50s");
    // Peaks are a second step after the load, built on the cache's own thread, so a Loaded status
    // does not yet mean they are ready.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return bay->peakCache.isReady(); }));
    // Counts frames, not values: 2.5 s * 48000 = 120000, although the file is stereo.
    EXPECT_EQ (bay->peakCache.getNumSamples(), 120000);
}

TEST_F (SampleEditorBayTest, ClearEndsTheMarkerDragThenEmptiesTheSlot)
{
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.5, 48000.0, 1), nullptr);
    auto bay = makeBay();
    ASSERT_TRUE (bay->clearButton.isEnabled());
    auto& editor = bay->waveformEditor;
    const auto area = editor.getWaveformArea();
    // The left edge of the waveform is where the start marker can be grabbed while the sample
    // starts at 0 and is shown whole.
    const juce::Point<float> press (area.getX(), area.getCentreY());
    editor.mouseDown (orlune::test::ui::syntheticMouseEvent (editor, press, press, {}));
    // Without a live drag the checks after the click would prove nothing, so the test stops here
    // if the press missed the marker.
    ASSERT_EQ (editor.getDraggedMarker(), SampleWaveformEditor::SampleStart);

    // The counter may already have moved, so only its growth is compared: the click must cancel
    // exactly one gesture.
    const int cancelled = bay->cancelledGestures;
    bay->buttonClicked (&bay->clearButton);
    // No mouseUp was sent, so the drag can only have ended through the clear. Left alive, it would
    // go on editing a marker of a slot that is now empty.
    EXPECT_EQ (editor.getDraggedMarker(), SampleWaveformEditor::None);
    EXPECT_EQ (bay->cancelledGestures, cancelled + 1);
    // The processor's slot and the bay's own copy of the state are both empty as soon as the click
    // returns, without a refresh.
    EXPECT_EQ (processor->sampleSlots().publication (1).snapshot(), nullptr);
    EXPECT_EQ (bay->slotState.status, Status::Empty);
    EXPECT_EQ (bay->currentAsset, nullptr);
    EXPECT_FALSE (bay->clearButton.isEnabled());
}

TEST_F (SampleEditorBayTest, EnablementFollowsTheSlotsState)
{
    auto bay = makeBay();
    const auto asset = orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.1, 48000.0, 1);
    struct Case
    {
        const char* name;
        Status::Status status;
        // The first two flags are the input, whether a descriptor and a decoded asset exist; the
        // three below are the enablement expected from them.
        bool descriptor, withAsset;
        bool locate, clear, rail;
    };
    // The rows come down to three rules. Locate needs a descriptor or the Missing status, Clear
    // needs a descriptor or an asset, and the rail needs Loaded together with an asset. So a
    // sample that is being replaced (Loading with an asset) can be cleared while its rail is
    // locked.
    for (const auto& c : {Case{"empty", Status::Empty, false, false, false, false, false},
                          Case{"missing without descriptor", Status::Missing, false, false, true, false, false},
                          Case{"missing", Status::Missing, true, false, true, true, false},
                          Case{"ready", Status::Loaded, true, true, true, true, true},
                          Case{"ready without asset", Status::Loaded, true, false, true, true, false},
                          Case{"loading over a sample", Status::Loading, true, true, true, true, false},
                          Case{"error without descriptor", Status::Error, false, true, false, true, false}})
    {
        SCOPED_TRACE (c.name);
        // The state is written by hand to reach each combination directly. A refresh between here
        // and the checks would overwrite it with the processor's.
        bay->slotState = {};
        bay->slotState.status = c.status;
        bay->slotState.hasDescriptor = c.descriptor;
        bay->currentAsset = c.withAsset ? asset : nullptr;
        bay->updateControlEnablement();
        EXPECT_TRUE (bay->loadButton.isEnabled());
        EXPECT_TRUE (bay->replaceButton.isEnabled());
        EXPECT_EQ (bay->locateButton.isEnabled(), c.locate);
        // A property that was not set reads as false, so this holds whether the bay clears the
        // flag or leaves it out. Only a missing sample makes Locate the primary button.
        EXPECT_EQ ((bool)bay->locateButton.getProperties()["orlunePrimary"], c.status == Status::Missing);
        EXPECT_EQ (bay->clearButton.isEnabled(), c.clear);
        EXPECT_EQ (bay->modeDropdown.isEnabled(), c.rail);
        EXPECT_EQ (bay->directionToggle.isEnabled(), c.rail);
        EXPECT_EQ (bay->rootNoteSlider.isEnabled(), c.rail);
    }

    // From the processor: a published sample enables everything.
    processor->setSampleAssetForOsc (1, asset, nullptr);
    // Replaces the hand-written state left by the last row, in which Locate and the rail were
    // disabled.
    bay->refreshFromProcessor();
    for (juce::Component* control : {(juce::Component*)&bay->locateButton, (juce::Component*)&bay->clearButton,
                                     (juce::Component*)&bay->modeDropdown, (juce::Component*)&bay->rootNoteSlider})
        EXPECT_TRUE (control->isEnabled());
}

// Per tick only a new revision, status or asset asks for peaks. A request empties the cache's
// tables at once and is answered by one more publication.
TEST_F (SampleEditorBayTest, ARefreshAsksForPeaksOnlyOnAChange)
{
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.5, 48000.0, 1), nullptr);
    auto bay = makeBay(); // its one refresh asks once
    auto& cache = bay->peakCache;
    // Waits for the count as well as for readiness, so the first publication is over before the
    // quiet ticks begin.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.getPublishCount() == 1 && cache.isReady(); }));

    for (int tick = 0; tick < 5; ++tick)
        bay->refreshFromProcessor();
    // Checked before pumping: an extra request would have emptied the tables at once, and pumping
    // first could let its answer fill them again.
    EXPECT_TRUE (cache.isReady());
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    // Catches what the check above could miss, a publication that was posted late.
    EXPECT_EQ (cache.getPublishCount(), 1);

    processor->reportSampleSlotErrorForOsc (1, "refused"); // a new revision and status, the same asset
    bay->refreshFromProcessor();
    // The asset is the same object as before, yet the request is answered: the count goes from 1
    // to 2.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.getPublishCount() == 2; }));
}

// The popup refreshes each bay 18 times a second: a refresh that changes nothing the bay
// shows repaints nothing; new peak tables or a new slot state repaint it.
TEST_F (SampleEditorBayTest, AnUnchangedRefreshRepaintsNothing)
{
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.5, 48000.0, 1), nullptr);
    auto bay = makeBay();
    // JUCE drops repaints of an invisible component, so a hidden bay would pass the zero check
    // without proving anything.
    bay->setVisible (true);
    auto& cache = bay->peakCache;
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.getPublishCount() == 1 && cache.isReady(); }));
    bay->refreshFromProcessor(); // the tables arrived: one repaint

    int repaints = 0;
    // JUCE tells a component's cached image about its invalidated areas, so this counts repaints
    // without a window. Repaints of children pass up through their parent and count too.
    bay->setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints)); // owned by the bay
    // Installing the image repaints the component by itself, so the tally starts again from zero.
    repaints = 0;
    for (int tick = 0; tick < 10; ++tick)
        bay->refreshFromProcessor();
    EXPECT_EQ (repaints, 0);

    processor->reportSampleSlotErrorForOsc (1, "refused");
    bay->refreshFromProcessor();
    // Only asks for more than none, since how many areas the bay invalidates is its own affair.
    EXPECT_GT (repaints, 0);
}

TEST_F (SampleEditorBayTest, TheDirectionTextFollowsTheToggle)
{
    auto bay = makeBay();
    EXPECT_EQ (bay->directionToggle.getButtonText(), "FWD");
    setPlain ("OSC1_SAMPLE_REVERSE", 1.0f);
    // A parameter change from outside renames the toggle on the next refresh, unlike the click
    // below, which has to do so without one.
    bay->refreshFromProcessor();
    EXPECT_EQ (bay->directionToggle.getButtonText(), "REV");
    setPlain ("OSC1_SAMPLE_REVERSE", 0.0f);
    bay->refreshFromProcessor();
    EXPECT_EQ (bay->directionToggle.getButtonText(), "FWD");

    // A click writes the parameter through the attachment and renames the toggle at once.
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("pad.wav", 0.1, 48000.0, 1), nullptr);
    bay->refreshFromProcessor();
    // Sends the click's notification synchronously, so both the text and the parameter must be
    // right when the call returns.
    bay->directionToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (bay->directionToggle.getButtonText(), "REV");
    EXPECT_EQ (tree().getRawParameterValue ("OSC1_SAMPLE_REVERSE")->load(), 1.0f);
}

TEST_F (SampleEditorBayTest, LaysOutTheClassicPresentationAtThePopupSize)
{
    // The default size is 980 wide: the main area starts at 140, is 832 wide and leaves a margin
    // of 8.
    auto bay = makeBay();
    const auto& b = *bay;
    EXPECT_EQ (b.identityArea, juce::Rectangle<int> (8, 8, 122, 260));
    // The two buttons share the 108 px inside the identity area's 7 px padding. A gap of 3 leaves
    // 105, split into 52 and 53.
    EXPECT_EQ (b.classicButton.getBounds(), juce::Rectangle<int> (15, 238, 52, 23));
    EXPECT_EQ (b.grainButton.getBounds(), juce::Rectangle<int> (70, 238, 53, 23));
    EXPECT_EQ (b.mainArea, juce::Rectangle<int> (140, 8, 832, 260));
    // The parts stack downwards: the editor ends at 8 + 167 = 175 where the overview starts, which
    // ends at 203, and after a gap of 6 the rail starts at 209.
    EXPECT_EQ (b.editorArea, juce::Rectangle<int> (140, 8, 832, 167));
    EXPECT_EQ (b.overviewArea, juce::Rectangle<int> (140, 175, 832, 28));
    EXPECT_EQ (b.railArea, juce::Rectangle<int> (140, 209, 832, 58));
    // Inset in its area by 5 px at the sides and 4 px above and below: 832 - 10 = 822 and 167 - 8
    // = 159.
    EXPECT_EQ (b.waveformEditor.getBounds(), juce::Rectangle<int> (145, 12, 822, 159));
    EXPECT_EQ (b.overviewStrip.getBounds(), juce::Rectangle<int> (145, 180, 822, 18));
    EXPECT_TRUE (b.grainFieldView.getBounds().isEmpty());

    // Narrow rail: file buttons at y 220, 36 high, then MODE, DIR, ROOT under their titles.
    EXPECT_EQ (b.loadButton.getBounds(), juce::Rectangle<int> (152, 220, 46, 36));
    // Columns are 5 px apart: Load ends at 152 + 46 = 198, so Replace starts at 203. The gap is 9
    // px between Clear and MODE, from 357 to 366.
    EXPECT_EQ (b.replaceButton.getBounds(), juce::Rectangle<int> (203, 220, 54, 36));
    EXPECT_EQ (b.locateButton.getBounds(), juce::Rectangle<int> (262, 220, 48, 36));
    EXPECT_EQ (b.clearButton.getBounds(), juce::Rectangle<int> (315, 220, 42, 36));
    EXPECT_EQ (b.modeLabel.getBounds(), juce::Rectangle<int> (366, 215, 72, 12));
    // Sits one pixel lower and is two pixels less high than its neighbours, which run from 227 to
    // 261.
    EXPECT_EQ (b.modeDropdown.getBounds(), juce::Rectangle<int> (366, 228, 72, 32));
    EXPECT_EQ (b.directionToggle.getBounds(), juce::Rectangle<int> (443, 227, 52, 34));
    EXPECT_EQ (b.rootNoteSlider.getBounds(), juce::Rectangle<int> (500, 227, 70, 34));
    EXPECT_EQ (b.rootLabel.getBounds(), juce::Rectangle<int> (500, 215, 70, 12));
}

// Rail inner width = bay width - 172: the width classes switch at 840 and 880.
TEST_F (SampleEditorBayTest, TheRailWidensAtItsWidthClasses)
{
    struct Case
    {
        int innerWidth, load, mode, direction, root;
    };
    // The widths stand on both sides of each switch, so an off-by-one comparison fails. Load keeps
    // 46 px in the middle class and grows only at 880, while the other three grow at both
    // switches.
    for (const auto& c : {Case{839, 46, 72, 52, 70}, Case{840, 46, 76, 56, 76}, Case{879, 46, 76, 56, 76},
                          Case{880, 52, 82, 66, 88}})
    {
        SCOPED_TRACE (c.innerWidth);
        auto bay = makeBay (1, c.innerWidth + 172);
        // Checks the 172 itself first: 148 px of the bay lie outside the rail and 12 px of padding
        // at each end of it. If that changes, the test stops here and not with misleading column
        // widths.
        ASSERT_EQ (bay->railArea.getWidth() - 24, c.innerWidth);
        EXPECT_EQ (bay->loadButton.getWidth(), c.load);
        EXPECT_EQ (bay->modeDropdown.getWidth(), c.mode);
        EXPECT_EQ (bay->directionToggle.getWidth(), c.direction);
        EXPECT_EQ (bay->rootNoteSlider.getWidth(), c.root);
    }
}

TEST_F (SampleEditorBayTest, AShortRailSqueezesItsRightmostColumnsWithoutOverlap)
{
    for (const int width : {400, 320, 200, 40, 6})
    {
        SCOPED_TRACE (width);
        auto bay = makeBay (1, width, 120);
        std::vector<juce::Component*> rail{&bay->loadButton,    &bay->replaceButton,   &bay->locateButton,
                                           &bay->clearButton,   &bay->modeDropdown,    &bay->directionToggle,
                                           &bay->rootNoteSlider};
        // Follows the right edge of the last column that has a width, so each control is compared
        // with its nearest visible neighbour.
        int right = bay->railArea.getX();
        for (auto* control : rail)
        {
            EXPECT_GE (control->getWidth(), 0);
            EXPECT_GE (control->getHeight(), 0);
            // A column squeezed to nothing covers no pixels, so its position is free.
            if (control->getWidth() == 0)
                continue;
            EXPECT_GE (control->getX(), right) << "overlaps the column before";
            right = control->getRight();
            // The limit is the rail's right edge less its 12 px padding. In a rail narrower than
            // 24 px that would fall left of the padded start, so the start is used.
            EXPECT_LE (right, juce::jmax (bay->railArea.getRight() - 12, bay->railArea.getX() + 12));
        }
        // The root box is the last column and has no room at any of the five widths.
        EXPECT_EQ (bay->rootNoteSlider.getWidth(), 0);
        const auto picture = orlune::test::ui::paintToImage (*bay); // paints at any size
        EXPECT_EQ (picture.getWidth(), width);
    }
    // At 400 the file buttons keep their widths and MODE gets the 14 px left.
    auto bay = makeBay (1, 400, 120);
    EXPECT_EQ (bay->clearButton.getWidth(), 42);
    // The rail ends at 392, or 380 inside its padding, and MODE starts at 366, which leaves 14.
    // The next column would start beyond 380 and gets nothing.
    EXPECT_EQ (bay->modeDropdown.getWidth(), 14);
    EXPECT_EQ (bay->directionToggle.getWidth(), 0);
}

TEST_F (SampleEditorBayTest, FitShowsTheWholeSampleInEditorAndStrip)
{
    auto bay = makeBay();
    int reports = 0;
    // Both views are zoomed first, so the fit has something to undo in each.
    bay->waveformEditor.setViewRange (0.3f, 0.5f);
    bay->overviewStrip.setViewRange (0.3f, 0.5f);
    bay->fitWaveform();
    EXPECT_EQ (bay->waveformEditor.getViewStart(), 0.0f);
    EXPECT_EQ (bay->waveformEditor.getViewEnd(), 1.0f);
    EXPECT_EQ (bay->overviewStrip.getViewStart(), 0.0f);
    EXPECT_EQ (bay->overviewStrip.getViewEnd(), 1.0f);

    // The strip's window follows the editor's (clamped), and the strip moves the editor's.
    bay->waveformEditor.onViewRangeChanged (0.999f, 0.9991f);
    // The window is at least 0.005 wide. 0.999 + 0.005 would end at 1.004, so it is pushed back to
    // 0.995..1.
    EXPECT_FLOAT_EQ (bay->overviewStrip.getViewStart(), 0.995f);
    EXPECT_FLOAT_EQ (bay->overviewStrip.getViewEnd(), 1.0f);
    // Keeps the bay's own callback and calls it from the counting one, so the strip goes on
    // following the editor while reports are counted.
    const auto editorReport = bay->waveformEditor.onViewRangeChanged;
    bay->waveformEditor.onViewRangeChanged = [&] (float s, float e)
    {
        ++reports;
        editorReport (s, e);
    };
    bay->overviewStrip.onViewRangeChanged (0.2f, 0.2001f);
    EXPECT_FLOAT_EQ (bay->waveformEditor.getViewStart(), 0.2f);
    // The same least width with room to spare: the start stays at 0.2 and the end moves from
    // 0.2001 to 0.205.
    EXPECT_FLOAT_EQ (bay->waveformEditor.getViewEnd(), 0.205f);
    // If the editor reported this move back, strip and editor would set each other's range in
    // turn.
    EXPECT_EQ (reports, 0) << "the strip's drag does not report back";
    bay->overviewStrip.onFitRequested();
    EXPECT_EQ (bay->waveformEditor.getViewEnd(), 1.0f);
    // Unlike a drag, a fit does report, once, because the strip's own window still has to be
    // moved.
    EXPECT_EQ (reports, 1);
    bay->overviewStrip.onFitRequested();
    EXPECT_EQ (reports, 1) << "an editor already showing the whole sample stays quiet";
}
} // namespace sample_editor_bay_test
