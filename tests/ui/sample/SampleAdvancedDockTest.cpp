/*
 * Checks the advanced sample dock by building it directly, setting its slot state and asset by
 * hand, and reading back its texts, bounds, callbacks and painted pixels. Each test declares its
 * parameter tree before the dock, so the tree is destroyed after the dock that was built over it.
 * Layout and text are compared exactly. Drawing is checked through recorded fills, through the ink
 * colour of each glyph, or by comparing two rendered images pixel by pixel with a tolerance.
 */
#include "ui/sample/SampleEditorFixture.h"

#include "ui/foundation/colour/ColourAlpha.h"
#include "ui/sample/SampleAdvancedDock.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/FillRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sample_advanced_dock_test
{
using SlotStatus = MirewhelpAudioProcessor::SampleSlotUIState::Status;

// A software renderer that notes the colour of every glyph of drawn text.
class DockTextInkRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    // The inks go into the caller's vector by reference, so that vector must outlive the renderer
    // and can be read after the renderer is gone.
    DockTextInkRecorder (const juce::Image& image, std::vector<juce::Colour>& inks)
        : LowLevelGraphicsSoftwareRenderer (image)
        , glyphInks (inks)
    {
    }
    void setFill (const juce::FillType& fill) override
    {
        // A glyph call carries no colour of its own, so the last fill is kept here for drawGlyph
        // to read.
        current = fill;
        LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }
    void drawGlyph (int glyph, const juce::AffineTransform& transform) override
    {
        // Gradient and image fills have no single colour, so glyphs drawn with them add no entry.
        if (current.isColour())
            glyphInks.push_back (current.colour);
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, transform);
    }

private:
    std::vector<juce::Colour>& glyphInks;
    juce::FillType current;
};

class SampleAdvancedDockTest : public orlune::test::ui::SampleEditorFixture
{
protected:
    // A dock over a parameter tree of its own, its slot state then set by hand.
    std::unique_ptr<SampleAdvancedDock> makeDock (juce::AudioProcessorValueTreeState& parameters, int width = 252,
                                                  int height = 562)
    {
        // The defaults of 252 x 562 suit the open layout; tests of the closed strip pass a width
        // of 34.
        auto dock = std::make_unique<SampleAdvancedDock> (*processor, parameters);
        dock->setSize (width, height);
        return dock;
    }

    static void giveLoadedSample (SampleAdvancedDock& dock, double seconds, double rate, int channels)
    {
        // The asset comes first because the slot's length is copied from it below. State and asset
        // then agree: 0.5 s at 96000 Hz gives 48000 samples in both.
        dock.currentAsset = orlune::test::ui::makeSineSampleAsset ("kick.wav", seconds, rate, channels);
        // Clears whatever an earlier call or test step left in the state, so only the fields set
        // below differ from their defaults.
        dock.slotState = {};
        dock.slotState.status = SlotStatus::Loaded;
        dock.slotState.displayName = "kick.wav";
        dock.slotState.lengthSamples = dock.currentAsset->lengthSamples;
        dock.slotState.sourceSampleRate = rate;
        dock.slotState.numChannels = channels;
    }
};

TEST_F (SampleAdvancedDockTest, ClickOpensAfterSelectingAndTheCloseButtonCloses)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters, 34, 562);
    std::vector<juce::String> calls;
    // Both callbacks write to one list, so the test can check the order between selecting and
    // opening as well as the calls themselves.
    dock->onSlotSelected = [&calls] (int slot) { calls.push_back ("select " + juce::String (slot)); };
    dock->onCollapsedChanged = [&calls] (bool c) { calls.push_back (c ? "closed" : "opened"); };

    EXPECT_FALSE (dock->closeDockButton.isVisible());
    // The dock starts collapsed, so collapsing it again is no change and must not notify.
    dock->setCollapsed (true);
    EXPECT_TRUE (calls.empty());

    // Slot numbers are limited to 1 and 2: 7 becomes 2 here, and 0 becomes 1 at the end of the
    // test.
    dock->setSlot (7);
    EXPECT_EQ (dock->slot, 2);
    // Selection has to be reported before opening, so a listener already knows the slot when it
    // hears that the dock has opened.
    dock->mouseDown (orlune::test::ui::mouseEventAt (*dock, {17.0f, 300.0f}));
    EXPECT_EQ (calls, (std::vector<juce::String>{"select 2", "opened"}));
    EXPECT_FALSE (dock->collapsed);

    // A click on the open dock's background only selects.
    dock->setSize (252, 562);
    dock->mouseDown (orlune::test::ui::mouseEventAt (*dock, {100.0f, 300.0f}));
    EXPECT_EQ (calls.back(), "select 2");
    EXPECT_FALSE (dock->collapsed);

    EXPECT_TRUE (dock->closeDockButton.isVisible());
    // The button is centred in the 34 px left beside the header: 210 + (34 - 28) / 2 = 213 across,
    // and 8 + (46 - 28) / 2 = 17 down.
    EXPECT_EQ (dock->closeDockButton.getBounds(), juce::Rectangle<int> (213, 17, 28, 28));
    EXPECT_EQ (dock->closeDockButton.getTooltip(), "Close advanced dock");
    EXPECT_TRUE (dock->closeDockButton.getButtonText().isEmpty());
    // Calls the click handler directly, so the result can be checked at once without running the
    // message loop.
    dock->buttonClicked (&dock->closeDockButton);
    EXPECT_TRUE (dock->collapsed);
    EXPECT_EQ (calls.back(), "closed");
    EXPECT_FALSE (dock->closeDockButton.isVisible());
    EXPECT_TRUE (dock->closeDockButton.getBounds().isEmpty());

    dock->setSlot (0);
    EXPECT_EQ (dock->slot, 1);
}

TEST_F (SampleAdvancedDockTest, OpenLayoutStacksTheSixSections)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters);
    dock->setCollapsed (false);
    // Sections keep an 8 px margin and 7 px gaps: the header ends at 54, so the next starts at 61.
    // The header is 202 wide instead of 236, leaving 34 px for the close button. The last section
    // ends at 554, which is 562 less the margin.
    EXPECT_EQ (dock->headerArea, juce::Rectangle<int> (8, 8, 202, 46));
    EXPECT_EQ (dock->viewStatusArea, juce::Rectangle<int> (8, 61, 236, 56));
    EXPECT_EQ (dock->navReadoutArea, juce::Rectangle<int> (8, 124, 236, 48));
    EXPECT_EQ (dock->editStateArea, juce::Rectangle<int> (8, 179, 236, 58));
    EXPECT_EQ (dock->markersArea, juce::Rectangle<int> (8, 244, 236, 134));
    EXPECT_EQ (dock->infoArea, juce::Rectangle<int> (8, 385, 236, 142));
    EXPECT_EQ (dock->analyzerArea, juce::Rectangle<int> (8, 534, 236, 20));

    // A narrow open dock keeps its 28 px button, centred with a negative offset.
    dock->setSize (40, 562);
    // Inside the margins only 24 px remain, so centring gives 8 + (24 - 28) / 2 = 6. The button
    // overhangs its space rather than shrinking.
    EXPECT_EQ (dock->closeDockButton.getBounds(), juce::Rectangle<int> (6, 17, 28, 28));
}

TEST_F (SampleAdvancedDockTest, DescribesTheSlotFromItsStateAndParameters)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters);

    // Status 9 stands for a value outside the known ones and must give an empty text.
    const std::pair<int, const char*> words[] = {{0, "Empty"}, {1, "Loading"}, {2, "Loaded"},
                                                 {3, "Missing"}, {4, "Error"}, {9, ""}};
    for (const auto& [status, word] : words)
    {
        dock->slotState.status = (SlotStatus)status;
        EXPECT_EQ (dock->statusText(), word) << status;
    }

    struct Value
    {
        const char* suffix;
        float value;
        juce::String expected;
    };
    // Covers the limits and the rounding of each text: gain stays within 0 and 2, crossfade stops
    // at 200 ms and 12.5 rounds up to 13, and a percentage shows its decimal only when it has one.
    for (const auto& v : {Value{"SAMPLE_GAIN", 2.7f, "2.00x"}, Value{"SAMPLE_GAIN", -1.0f, "0.00x"},
                          Value{"SAMPLE_LOOP_XFADE_MS", 12.5f, "13 ms"}, Value{"SAMPLE_LOOP_XFADE_MS", 300.0f, "200 ms"},
                          Value{"SAMPLE_START_RANDOM", 0.125f, "12.5%"}, Value{"SAMPLE_START_RANDOM", 0.25f, "25%"}})
    {
        SCOPED_TRACE (juce::String (v.suffix) + " " + juce::String (v.value));
        parameters.set (juce::String ("OSC1_") + v.suffix, v.value);
        const auto shown = juce::String (v.suffix) == "SAMPLE_GAIN"            ? dock->gainText()
                           : juce::String (v.suffix) == "SAMPLE_LOOP_XFADE_MS" ? dock->crossfadeText()
                                                                               : dock->varianceText();
        EXPECT_EQ (shown, v.expected);
    }

    // Formats and lengths.
    giveLoadedSample (*dock, 0.5, 96000.0, 3);
    // Channel counts above two are written as a number, while one and two have the words Mono and
    // Stereo.
    EXPECT_EQ (dock->formatText(), "96.0 kHz / 3 ch");
    EXPECT_EQ (dock->lengthText(), "48000 smp / 0.500 s");
    giveLoadedSample (*dock, 1.0, 44100.0, 2);
    EXPECT_EQ (dock->formatText(), "44.1 kHz / Stereo");
    dock->slotState = {};
    dock->currentAsset = nullptr;
    EXPECT_EQ (dock->formatText(), "-- / --");
    EXPECT_EQ (dock->lengthText(), "--");
    EXPECT_FALSE (dock->effectiveFacts().hasAudio);

    // Status 2 with no length anywhere has no audio; the asset fills what the state lacks.
    dock->slotState.status = SlotStatus::Loaded;
    dock->slotState.sourceSampleRate = 48000.0;
    dock->slotState.numChannels = 1;
    EXPECT_FALSE (dock->effectiveFacts().hasAudio);
    // Only the length is missing from the state, so it comes from the asset: 0.1 s at 22050 Hz is
    // 2205 samples. The rate stays the state's 48 kHz, not the asset's.
    dock->currentAsset = orlune::test::ui::makeSineSampleAsset ("a.wav", 0.1, 22050.0, 1);
    EXPECT_TRUE (dock->effectiveFacts().hasTrace);
    EXPECT_EQ (dock->effectiveFacts().length, 2205);
    EXPECT_EQ (dock->formatText(), "48.0 kHz / Mono");
}

TEST_F (SampleAdvancedDockTest, FileNameFallsBackInOrder)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters);
    dock->slotState.status = SlotStatus::Missing;
    dock->slotState.displayName = "Slot Name";
    dock->slotState.originalPath = "/home/someone/Samples/snare.wav";
    dock->currentAsset = orlune::test::ui::makeSineSampleAsset ("Asset Name", 0.01, 48000.0, 1);
    // Each step removes the source that won, so the next one shows: display name, asset name, last
    // part of the path, then a text for the status.
    EXPECT_EQ (dock->fileText(), "Slot Name");
    dock->slotState.displayName = {};
    EXPECT_EQ (dock->fileText(), "Asset Name");
    dock->currentAsset = nullptr;
    EXPECT_EQ (dock->fileText(), "snare.wav");
    // A path with backslashes must also be cut to its file name, whatever platform the test runs
    // on.
    dock->slotState.originalPath = "C:\\Samples\\hat.aif";
    EXPECT_EQ (dock->fileText(), "hat.aif");
    dock->slotState.originalPath = {};
    const std::pair<int, const char*> fallbacks[] = {{0, "No sample"}, {1, "Loading..."}, {2, "Loaded sample"},
                                                     {3, "Missing sample"}, {4, "Sample error"}, {7, "No sample"}};
    for (const auto& [status, text] : fallbacks)
    {
        dock->slotState.status = (SlotStatus)status;
        EXPECT_EQ (dock->fileText(), text) << status;
    }
}

TEST_F (SampleAdvancedDockTest, MarkerTimesFollowTheSampleLength)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters);
    EXPECT_EQ (dock->markerTimeText (0.5f), "--");

    giveLoadedSample (*dock, 2.0, 48000.0, 2);
    EXPECT_EQ (dock->markerTimeText (0.0f), "0.000 s");
    EXPECT_EQ (dock->markerTimeText (0.5f), "1.000 s");
    // Positions beyond 1 are held at the end of the sample, so 1.7 of 2 s reads 2 s.
    EXPECT_EQ (dock->markerTimeText (1.7f), "2.000 s");
    // Only the state's length changes while the asset still holds 2 s, so the 12 s result shows
    // that the state takes precedence. The longer time is also written with two decimals instead
    // of three.
    dock->slotState.lengthSamples = 24 * 48000;
    EXPECT_EQ (dock->markerTimeText (0.5f), "12.00 s");

    // About one point for every 3 px: 300 px gives 100, while 600 px would give 200 and is held at
    // 132.
    EXPECT_EQ (SampleAdvancedDock::tracePointCount (143.9f), 48);
    EXPECT_EQ (SampleAdvancedDock::tracePointCount (300.0f), 100);
    EXPECT_EQ (SampleAdvancedDock::tracePointCount (600.0f), 132);
}

// Without audio the marker texts are drawn at 0.48 of their alpha; the End row is drawn too,
// and the analyzer asks for a sample.
TEST_F (SampleAdvancedDockTest, OpenViewDrawsAllMarkerRowsAndDimsThemWithoutAudio)
{
    orlune::test::ui::SampleDockParameterTree parameters ({"SAMPLE_LOOP_START"});
    // The extra height gives the analyzer room. At 562 it is only 20 px high, and the chamber area
    // trimmed from it below would be empty.
    auto dock = makeDock (parameters.parameters, 252, 800);
    dock->setCollapsed (false);
    // The style is synced to this dock before the expected colours are read from it.
    SamplerStyle::syncFromComponent (*dock);
    const auto& m = SamplerStyle::material();

    const auto fillsWith = [&dock] (juce::Colour colour)
    {
        int count = 0;
        for (const auto& fill : orlune::test::ui::recordFills (252, 800, [&dock] (juce::Graphics& g) { dock->drawOpenDock (g); }))
            count += fill.isColour (colour);
        return count;
    };
    const auto glyphsIn = [&dock] (juce::Colour colour)
    {
        // Every call redraws the dock into a fresh image and list, so counts never carry over from
        // an earlier state.
        std::vector<juce::Colour> inks;
        auto image = orlune::test::ui::blankImage (252, 800);
        {
            DockTextInkRecorder renderer (image, inks);
            juce::Graphics g (renderer);
            dock->drawOpenDock (g);
        }
        // Colours must match exactly, alpha included, which is what tells dimmed text from full
        // text.
        return (int)std::count (inks.begin(), inks.end(), colour);
    };
    const auto dimTime = SamplerStyle::text().withAlpha (0.78f * 0.48f);
    const auto fullTime = SamplerStyle::text().withAlpha (0.78f);
    EXPECT_GT (glyphsIn (dimTime), 0);
    // Other text may already use the full colour without audio, so this count is the baseline that
    // the loaded dock must exceed.
    const int fullWithoutAudio = glyphsIn (fullTime);
    // The E chip's accent strip.
    EXPECT_EQ (fillsWith (OrluneUI::withAlphaAmount (m.statusWarm, 0.62f)), 1);

    // Painted before the sample is given, as the later pixel comparison needs the dock without
    // audio.
    const auto empty = orlune::test::ui::paintToImage (*dock);
    giveLoadedSample (*dock, 2.0, 48000.0, 2);
    EXPECT_EQ (glyphsIn (dimTime), 0);
    EXPECT_GT (glyphsIn (fullTime), fullWithoutAudio);

    // The trace replaces the load text in the chamber.
    const auto loaded = orlune::test::ui::paintToImage (*dock);
    // The inset keeps the outer edges of the analyzer out of the comparison, leaving the middle
    // where text or trace is drawn.
    const auto chamber = dock->analyzerArea.withTrimmedTop (30).withTrimmedBottom (30).reduced (20, 0);
    int changed = 0;
    for (int y = chamber.getY(); y < chamber.getBottom(); ++y)
        for (int x = chamber.getX(); x < chamber.getRight(); ++x)
            changed += orlune::test::ui::colourDistance (empty.getPixelAt (x, y), loaded.getPixelAt (x, y)) > 30;
    EXPECT_GT (changed, 200);
}

TEST_F (SampleAdvancedDockTest, ClosedStripShowsGlyphSlotLetterAndLabel)
{
    orlune::test::ui::SampleDockParameterTree parameters;
    auto dock = makeDock (parameters.parameters, 34, 562);
    const auto slotA = orlune::test::ui::paintToImage (*dock);
    dock->setSlot (2);
    const auto slotB = orlune::test::ui::paintToImage (*dock);

    const auto differing = [&] (juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += orlune::test::ui::colourDistance (slotA.getPixelAt (x, y), slotB.getPixelAt (x, y)) > 20;
        return n;
    };
    // Changing the slot may only alter the letter's band, from y = 48 to 70. The areas above it
    // and from 72 down to the bottom must stay identical within the tolerance.
    EXPECT_GT (differing ({0, 48, 34, 22}), 5);
    EXPECT_EQ (differing ({0, 0, 34, 48}), 0);
    EXPECT_EQ (differing ({0, 72, 34, 490}), 0);

    // The glyph sits in its 22 px square at (6, 14); the label runs along the middle.
    const auto plate = slotA.getPixelAt (17, 44);
    // The reference pixel at y = 44 lies below the glyph's square, which ends at 36, and above the
    // letter's band, so it shows the bare background.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (slotA, {6, 14, 22, 22}, plate, 40), 10);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (slotA, {10, 220, 14, 120}, slotA.getPixelAt (5, 280), 30), 40);
    // Saves the strip for viewing by eye; nothing is checked against it.
    orlune::test::ui::writeToGallery (slotA, "sample-dock-strip.png");
}
} // namespace sample_advanced_dock_test
