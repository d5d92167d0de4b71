/*
 * Tests SampleHexWaveformComponent through hand-made mouse events and a clock that the test sets,
 * so no result depends on real time. The fixture's state is the model: a test edits it and must
 * push it with setSlotState before the view knows of it. The view answers through callbacks for
 * marker drags, menus, buttons and dropped files, and the tests count or store those calls.
 * Positions are worked out from the view's own waveform area, which keeps presses on the markers.
 * The palette test at the end uses a separate view.
 */
#include "support/TempFolder.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_hex_waveform_test
{
using Marker = SampleHexWaveformComponent::MarkerKind;

// A mono sine with an amplitude of 0.5, which is why peak is set to the same figure by hand.
std::shared_ptr<const ORLUNE::Sampling::SampleAsset> makeHexAsset (int frames)
{
    auto asset = std::make_shared<ORLUNE::Sampling::SampleAsset>();
    asset->numChannels = 1;
    asset->lengthSamples = frames;
    asset->sampleRate = 48000.0;
    asset->buffer.setSize (1, frames);
    for (int i = 0; i < frames; ++i)
        asset->buffer.setSample (0, i, 0.5f * std::sin ((float)i * 0.05f));
    asset->peak = 0.5f;
    return asset;
}

// A loaded compact view at 200 x 200 (waveform area from x 42.6, 114.8 px wide).
class SampleHexWaveformTest : public ::testing::Test
{
protected:
    // Status 2 is a loaded slot, and 96000 samples at 48 kHz make 2 seconds, the length behind the
    // seconds in the drag readout. The clock lambda reads nowMs on each call, so assigning that
    // member moves time for the view.
    void SetUp() override
    {
        view.setSize (200, 200);
        view.clock = [this] { return nowMs; };
        state.status = 2;
        state.lengthSamples = 96000;
        state.sampleRate = 48000.0;
        state.revision = 1;
        view.setSlotState (state);
        view.setAsset (makeHexAsset (96000), 1);
    }

    // A negative x in pressed means the press was at p itself. A drag or release has to pass its
    // original press point, or it would look like a new press.
    juce::MouseEvent at (juce::Point<float> p, juce::ModifierKeys mods = {}, juce::Point<float> pressed = {-1, -1})
    {
        return orlune::test::ui::syntheticMouseEvent (view, p, pressed.x < 0 ? p : pressed, mods);
    }
    // Turns a marker value from 0 to 1 into a pixel: 0.5 gives 42.6 + 0.5 x 114.8 = 100.
    float xOf (float v) const { return view.getWaveformArea().getX() + v * view.getWaveformArea().getWidth(); }
    juce::Point<float> centreOf (juce::Rectangle<int> r) const { return r.getCentre().toFloat(); }
    // The left button's rectangle, derived from the reverse button: 28 px wide plus a gap of 6
    // makes the shift of 34.
    juce::Rectangle<int> bottomLeft() const { return view.getReverseButtonBounds().translated (-34, 0); }

    juce::uint32 nowMs = 1000;
    SampleHexWaveformComponent view{1};
    SampleHexWaveformComponent::SlotState state;
};

TEST_F (SampleHexWaveformTest, GeometryAtTwoHundredSquare)
{
    EXPECT_EQ (view.getReverseButtonBounds(), juce::Rectangle<int> (103, 148, 28, 18));
    const auto frame = view.getFrame();
    EXPECT_EQ (frame.topY, 34);
    EXPECT_EQ (frame.leftX, 69);
    // The grain view lies exactly over the waveform, with the fractional area rounded to whole
    // pixels.
    EXPECT_EQ (view.grainView.getBounds(), view.getWaveformArea().toNearestInt());
}

TEST_F (SampleHexWaveformTest, PeakColumnsFollowTheWidthAtRebuildOnly)
{
    // The column count is the view's width held between 96 and 256: 50 is raised to 96, 400 is cut
    // to 256, and 180 is used as it is.
    for (const auto& [width, columns] : {std::pair{50, 96u}, {400, 256u}, {180, 180u}})
    {
        SampleHexWaveformComponent sized (1);
        sized.setSize (width, 120);
        sized.setAsset (makeHexAsset (5000), 3);
        EXPECT_EQ (sized.getPeaks().size(), columns) << width;
        // At 50 + 60 = 110 and 180 + 60 = 240 the width would call for other counts, so an
        // unchanged size shows that the peaks were kept.
        sized.setSize (width + 60, 120);
        EXPECT_EQ (sized.getPeaks().size(), columns) << "a resize alone never rebuilds";
    }
    SampleHexWaveformComponent single (1);
    single.setSize (120, 120);
    single.setAsset (makeHexAsset (1), 1);
    ASSERT_EQ (single.getPeaks().size(), 120u);
    // With a single frame, all 120 columns have just that sample to read; the last must equal the
    // first and not run past the buffer.
    EXPECT_EQ (single.getPeaks()[119], single.getPeaks()[0]);
}

TEST_F (SampleHexWaveformTest, MarkerGapFollowsTheLength)
{
    // For 2000 frames the gap is 64 / 2000 = 0.032. The result is held between 0.002 and 0.05:
    // 1000 frames would give 0.064 and 100000 would give 0.00064. A length of 0 falls back to the
    // lower limit instead of dividing.
    for (const auto& [frames, gap] : {std::pair{int64_t (100000), 0.002f}, {int64_t (1000), 0.05f},
                                      {int64_t (2000), 0.032f}, {int64_t (0), 0.002f}})
    {
        state.lengthSamples = frames;
        view.setSlotState (state);
        EXPECT_FLOAT_EQ (view.minimumMarkerGap(), gap) << frames;
    }
}

TEST_F (SampleHexWaveformTest, DragKeepsTheGapAndReportsThePill)
{
    std::vector<std::pair<Marker, float>> changes;
    int started = 0, ended = 0;
    view.onMarkerDragStarted = [&] (Marker) { ++started; };
    view.onMarkerChanged = [&] (Marker k, float v) { changes.emplace_back (k, v); };
    view.onMarkerDragEnded = [&] (Marker) { ++ended; };
    state.start = 0.1f;
    state.end = 0.6f;
    view.setSlotState (state);

    const juce::Point<float> press (xOf (0.1f), 100.0f);
    view.mouseDown (at (press));
    ASSERT_TRUE (view.isDraggingMarker());
    view.mouseDrag (at ({xOf (0.125f), 100.0f}, {}, press));
    // 12.5% of 2 seconds is 0.25 s.
    EXPECT_EQ (view.makeDragReadoutText(), "START 12.5%  0.25s");
    // The pull goes well beyond the end marker at 0.6, so start has to stop one gap before it, at
    // 0.598, and may not cross.
    view.mouseDrag (at ({xOf (0.9f), 100.0f}, {}, press));
    ASSERT_FALSE (changes.empty());
    EXPECT_NEAR (changes.back().second, 0.6f - 0.002f, 1.0e-6f);
    const auto count = changes.size();
    // This position is also limited to 0.598, so the value is the same as before and the callback
    // must stay silent.
    view.mouseDrag (at ({xOf (0.9f) + 0.001f, 100.0f}, {}, press));
    EXPECT_EQ (changes.size(), count); // no change of 5e-5 or more: nothing sent
    view.mouseUp (at ({xOf (0.9f), 100.0f}, {}, press));
    EXPECT_EQ (started, 1);
    EXPECT_EQ (ended, 1);

    // Pushing the state again puts start back to 0.1, whatever the drag reported. With no length
    // there is no time to show, so the readout keeps the percentage and drops the seconds.
    state.lengthSamples = 0;
    view.setSlotState (state);
    view.mouseDown (at (press));
    EXPECT_EQ (view.makeDragReadoutText(), "START 10.0%");
    view.mouseUp (at (press));
}

TEST_F (SampleHexWaveformTest, PopupClicksAnywhereAskForTheSlotMenuAndNeverDrag)
{
    int menus = 0, starts = 0, reverses = 0;
    view.onSlotMenuRequested = [&] { ++menus; };
    view.onMarkerDragStarted = [&] (Marker) { ++starts; };
    view.onToggleReverse = [&] { ++reverses; };
    // Two kinds of popup click at three places make the 6 menus: on the start marker, on the
    // reverse button and in the corner. Ctrl with the left button counts like a right click, and
    // the popup check must come before marker and button handling, or a drag or a reverse would
    // start.
    for (const auto mods : {juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                            juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier)})
        for (const auto p : {juce::Point<float> (xOf (0.0f), 100.0f), centreOf (view.getReverseButtonBounds()),
                             juce::Point<float> (5.0f, 5.0f)})
            view.mouseDown (at (p, mods));
    EXPECT_EQ (menus, 6);
    EXPECT_EQ (starts + reverses, 0);
    EXPECT_FALSE (view.isDraggingMarker());

    // The grain field view's popup click and double-click reach the same callbacks.
    int editors = 0;
    view.onOpenEditorRequested = [&] { ++editors; };
    view.grainView.onPopupMenuClick();
    view.grainView.onDoubleClick();
    EXPECT_EQ (menus, 7);
    EXPECT_EQ (editors, 1);
    view.onOpenEditorRequested = nullptr;
    view.mouseDoubleClick (at ({100.0f, 170.0f}));
    EXPECT_EQ (menus, 8); // a double-click without an editor callback asks for the menu
}

TEST_F (SampleHexWaveformTest, DeadOnHitsSeparateCoincidentStartAndEnd)
{
    state.start = state.end = 0.5f;
    view.setSlotState (state);
    const auto a = view.getWaveformArea();
    // Two markers on one pixel would otherwise hide each other. On the line itself start is taken,
    // and 0.3 px to its right end is, so both can still be grabbed.
    EXPECT_EQ (view.hitTestMarker ({xOf (0.5f), 100.0f}, a), Marker::start);
    EXPECT_EQ (view.hitTestMarker ({xOf (0.5f) + 0.3f, 100.0f}, a), Marker::end);
    EXPECT_EQ (view.hitTestMarker ({xOf (0.5f) + 3.0f, 100.0f}, a), Marker::start); // not dead on: the earlier one
    // Both markers now share 0.2, but the mode isn't loop yet, so loopStart must not compete for
    // the hit.
    state.start = 0.2f;
    state.loopStart = 0.2f;
    view.setSlotState (state);
    EXPECT_EQ (view.hitTestMarker ({xOf (0.2f) + 1.0f, 100.0f}, a), Marker::start);
    state.mode = 2;
    state.start = 0.1f;
    view.setSlotState (state);
    EXPECT_EQ (view.hitTestMarker ({xOf (0.2f) + 1.0f, 100.0f}, a), Marker::loopStart); // only in loop mode
}

TEST_F (SampleHexWaveformTest, DropsLoadTheFirstSupportedFile)
{
    // The upper-case extension of B.WAV is deliberate: the match must ignore case.
    orlune::test::TempFolder folder;
    const auto text = folder / "a.txt", wav = folder / "B.WAV", sub = folder / "kit";
    ASSERT_TRUE (text.create().wasOk());
    ASSERT_TRUE (wav.create().wasOk());
    ASSERT_TRUE (sub.createDirectory().wasOk());
    juce::File loaded, refused;
    view.onSampleFileDropped = [&] (const juce::File& f) { loaded = f; };
    view.onUnsupportedFileDropped = [&] (const juce::File& f) { refused = f; };

    // The only loadable file comes last. The folder and the text file before it are passed over,
    // and the text file isn't reported as refused, because something could be loaded.
    const juce::StringArray all{sub.getFullPathName(), text.getFullPathName(), wav.getFullPathName()};
    EXPECT_TRUE (view.isInterestedInFileDrag (all));
    view.filesDropped (all, 10, 10);
    EXPECT_EQ (loaded, wav);
    EXPECT_EQ (refused, juce::File());

    // Only when nothing in the drop can be loaded is the unsupported file reported.
    view.filesDropped ({text.getFullPathName()}, 10, 10);
    EXPECT_EQ (refused, text);
    loaded = refused = juce::File();
    // A folder is neither accepted nor refused, so dropping it alone calls nothing.
    EXPECT_FALSE (view.isInterestedInFileDrag ({sub.getFullPathName()}));
    view.filesDropped ({sub.getFullPathName()}, 10, 10);
    EXPECT_EQ (loaded, juce::File());
    EXPECT_EQ (refused, juce::File());
}

TEST_F (SampleHexWaveformTest, NanoButtonsShowTheNextStateForTheirLifetime)
{
    int cycles = 0, reverses = 0;
    // The callbacks only count, and state is not pushed again. The readout therefore has to work
    // out the coming state from the current one: mode 2 leads to ONE SHOT, reverse to FORWARD.
    view.onCycleSampleMode = [&] { ++cycles; };
    view.onToggleReverse = [&] { ++reverses; };
    state.mode = 2;
    state.reverse = true;
    view.setSlotState (state);

    view.mouseDown (at (centreOf (bottomLeft())));
    EXPECT_EQ (cycles, 1);
    EXPECT_EQ (view.getReadoutText(), "ONE SHOT");
    EXPECT_EQ (view.getReadoutColour(), view.getPalette().highlight);

    view.mouseDown (at (centreOf (view.getReverseButtonBounds())));
    EXPECT_EQ (reverses, 1);
    EXPECT_EQ (view.getReadoutText(), "FORWARD");
    EXPECT_EQ (view.getReadoutColour(), view.getPalette().accent);
    EXPECT_TRUE (view.isTimerRunning());

    // The 50 ms ticks hide it once 850 ms have passed since the last click.
    for (juce::uint32 step = 50; step < 850; step += 50)
    {
        // The last of these steps is at 800 ms and must still show the readout. Both clicks
        // happened at 1000, as the clock had not moved between them.
        nowMs = 1000 + step;
        view.timerCallback();
        ASSERT_TRUE (view.isReadoutVisible()) << step;
    }
    // Exactly 850 ms counts as expired. The timer must stop as well, or the view would go on
    // ticking with nothing to hide.
    nowMs = 1850;
    view.timerCallback();
    EXPECT_FALSE (view.isReadoutVisible());
    EXPECT_FALSE (view.isTimerRunning());
}

TEST_F (SampleHexWaveformTest, TooltipsByButtonAndMode)
{
    state.mode = 2;
    view.setSlotState (state);
    EXPECT_EQ (view.getTooltipAt (bottomLeft().getCentre()), "Playback: Loop");
    EXPECT_EQ (view.getTooltipAt (view.getReverseButtonBounds().getCentre()), "Playback: Forward");
    EXPECT_EQ (view.getTooltipAt ({100, 100}), "Drop WAV, AIFF, or FLAC sample");
    EXPECT_EQ (view.getTooltipAt ({70, 40}), "Classic Sample");
    // The same two button areas now answer for other controls: the left one for the grain
    // direction, the right one for freeze.
    view.setGrainMode (true);
    view.grainDirection = 2;
    EXPECT_EQ (view.getTooltipAt (bottomLeft().getCentre()), "Direction: Alternate");
    EXPECT_EQ (view.getTooltipAt (view.getReverseButtonBounds().getCentre()), "Freeze: Off");
}

// The message band shows the slot's text while loading, missing or failed, and never for a
// loaded slot; every state paints, with or without an asset, in both modes.
TEST_F (SampleHexWaveformTest, MessageBandByStatus)
{
    // Rebuilds the message band from the frame's reference rectangle: 20% in, 23% down, 60% wide,
    // inset by 4 px at each side and 12 px high.
    const auto b = view.getFrame().reference;
    const juce::Rectangle<int> band (juce::roundToInt (b.getX() + 0.2f * b.getWidth()) + 4,
                                     juce::roundToInt (b.getY() + 0.23f * b.getHeight()) + 3,
                                     juce::roundToInt (0.6f * b.getWidth()) - 8, 12);
    for (const int status : {0, 1, 2, 3, 4})
        for (const bool grain : {false, true})
        {
            SCOPED_TRACE (juce::String (status) + (grain ? " grain" : ""));
            // The view is painted once with the message and once without, and nothing else changes
            // in between, so any difference between the pictures is the message.
            state.status = status;
            state.message = "Unsupported sample file: a.txt";
            view.setSlotState (state);
            view.setGrainMode (grain);
            const auto picture = orlune::test::ui::paintToImage (view);
            state.message = {};
            view.setSlotState (state);
            const auto plain = orlune::test::ui::paintToImage (view);
            // This count is used only in the failure text. The verdict below compares the whole
            // pictures, so a message drawn outside the band would be noticed too.
            const int differing = orlune::test::ui::countPixelsDifferingFrom (picture, band, juce::Colours::black, 0) -
                                  orlune::test::ui::countPixelsDifferingFrom (plain, band, juce::Colours::black, 0);
            // Statuses 1, 3 and 4 show the text, 0 and 2 don't, and grain mode shows none for any
            // status.
            const bool banded = ! grain && (status == 1 || status == 3 || status == 4);
            EXPECT_EQ (orlune::test::ui::sameImages (picture, plain), ! banded) << differing;
        }
}

TEST (SampleHexWaveformPalette, LightThemeBuildsFromTheMaterialsAndOthersUseTheDarkPalette)
{
    SampleHexWaveformComponent view (2);
    OrluneUI::ThemeMaterials materials;
    materials.shell.tone = 1;
    materials.oscillatorVisuals.sampleTrace = juce::Colour (0xff60c0ffu);
    view.applyThemeMaterials (materials);
    // The end marker takes the trace colour unchanged, while the start marker is lightened towards
    // white. For red, 0x60 is 96, and 255 - 159 x 0.862069 = 117.9 is cut to 117, which is 0x75.
    EXPECT_EQ (view.getPalette().endMarker, juce::Colour (0xff60c0ffu));
    // 255 - (255 - c) x 0.862069, truncated.
    EXPECT_EQ (view.getPalette().startMarker, juce::Colour (0xff75c8ffu));
    // The trace colour is still set in the materials, but with tone 0 it must have no influence:
    // the fixed dark palette replaces all that the light theme built.
    materials.shell.tone = 0;
    view.applyThemeMaterials (materials);
    EXPECT_TRUE (view.getPalette() == SampleHexWaveformComponent::legacyDarkPalette());
    EXPECT_EQ (view.getPalette().startMarker, juce::Colour (0xfff48c1au));
}
} // namespace sample_hex_waveform_test
