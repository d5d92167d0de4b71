/*
 * Checks how a bay looks, from the cartridge's texts and geometry to the painted pixels. Texts and
 * layouts are compared exactly, as they come straight from functions of the bay. Painted results
 * go into images and are judged by colour distance, alpha or sums over a row, with thresholds that
 * leave room for blending. SamplerStyle::material() is shared state, so syncFromComponent runs
 * before a test reads its accents or draws through the rail's look-and-feel directly.
 */
#include "ui/sample/SampleBayFixture.h"

#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace sample_bay_look_test
{
class SampleBayLookTest : public orlune::test::ui::SampleBayFixture
{
protected:
    // The facts come from these numbers: 120000 samples at 48000 Hz make 2.50s, and the rate
    // prints as 48.0k.
    static MirewhelpAudioProcessor::SampleSlotUIState kickState (Status::Status status)
    {
        MirewhelpAudioProcessor::SampleSlotUIState s;
        s.status = status;
        s.displayName = "kick.wav";
        s.sourceSampleRate = 48000.0;
        s.numChannels = 2;
        s.lengthSamples = 120000;
        return s;
    }
};

TEST_F (SampleBayLookTest, TheCartridgeTellsWhatTheSlotHolds)
{
    auto bay = makeBay();
    struct Case
    {
        const char* name;
        MirewhelpAudioProcessor::SampleSlotUIState state;
        const char* chip;
        const char* title;
        const char* facts;
    };
    auto missing = kickState (Status::Missing);
    missing.originalPath = "/samples/kick.wav";
    // Copied after the path was set, so it keeps the path. A length of 0 drops the rate and
    // channel facts along with the duration.
    auto missingUnknown = missing;
    missingUnknown.lengthSamples = 0;
    auto mono = kickState (Status::Loaded);
    mono.numChannels = 1;
    auto noRate = kickState (Status::Error);
    // No duration can be worked out with a rate of 0, and the facts shrink to the name alone.
    noRate.sourceSampleRate = 0.0;
    auto odd = kickState (Status::Loading);
    // A value outside the handled states gives an empty chip, while name and facts still come from
    // the other fields.
    odd.status = (Status::Status)7;
    for (const auto& c :
         {Case{"empty", {}, "EMPTY", "No sample loaded", "No sample"},
          Case{"loaded", kickState (Status::Loaded), "LOADED", "kick.wav", "kick.wav / 48.0k / Stereo / 2.50s"},
          Case{"loading", kickState (Status::Loading), "LOADING", "kick.wav", "kick.wav / 48.0k / Stereo / 2.50s"},
          Case{"missing", missing, "MISSING", "kick.wav", "kick.wav / /samples/kick.wav / 48.0k / Stereo / 2.50s"},
          Case{"missing, no facts", missingUnknown, "MISSING", "kick.wav", "kick.wav / /samples/kick.wav"},
          Case{"mono", mono, "LOADED", "kick.wav", "kick.wav / 48.0k / Mono / 2.50s"},
          Case{"error without a rate", noRate, "ERROR", "kick.wav", "kick.wav"},
          Case{"unknown status", odd, "", "kick.wav", "kick.wav / 48.0k / Stereo / 2.50s"}})
    {
        SCOPED_TRACE (c.name);
        // Assigned directly without a refresh: the three texts are worked out from slotState on
        // each call.
        bay->slotState = c.state;
        EXPECT_EQ (bay->cartridgeChipText(), c.chip);
        EXPECT_EQ (bay->cartridgeNameText(), c.title);
        EXPECT_EQ (bay->cartridgeFactsText(), c.facts);
    }
}

TEST_F (SampleBayLookTest, TheCartridgeStacksItsPartsAndFitsTheThumbnailAboveTheSwitch)
{
    // The second argument is the y of the switch. The content is the plate inset by 10.5 at the
    // sides and 9.5 at top and bottom: 122 - 21 = 101 wide and 260 - 19 = 241 high.
    const auto layout = SampleEditorBay::layoutCartridge ({8.0f, 8.0f, 122.0f, 260.0f}, 238.0f);
    EXPECT_EQ (layout.content, juce::Rectangle<float> (18.5f, 17.5f, 101.0f, 241.0f));
    EXPECT_EQ (layout.badge, juce::Rectangle<float> (18.5f, 17.5f, 42.0f, 48.0f));
    EXPECT_EQ (layout.modeLine, juce::Rectangle<float> (18.5f, 71.5f, 101.0f, 14.0f));
    EXPECT_EQ (layout.chip, juce::Rectangle<float> (18.5f, 87.5f, 101.0f, 16.0f));
    // Halves go to the even integer: x 18.5 becomes 18 and y 111.5 becomes 112.
    EXPECT_EQ (layout.name, juce::Rectangle<int> (18, 112, 101, 30));
    EXPECT_EQ (layout.facts, juce::Rectangle<int> (18, 142, 101, 33));
    // Ends at 214 + 16 = 230, 8 above the switch at 238.
    EXPECT_EQ (layout.thumbnail, juce::Rectangle<float> (18.5f, 214.0f, 101.0f, 16.0f));
    EXPECT_EQ (layout.thumbnailPeakWidth, 48);

    // The facts end at 174.5: a switch 18 below leaves no band, 26 below a 16-high chamber
    // ending 8 above it.
    EXPECT_TRUE (SampleEditorBay::layoutCartridge ({8.0f, 8.0f, 122.0f, 260.0f}, 192.5f).thumbnail.isEmpty());
    EXPECT_EQ (SampleEditorBay::layoutCartridge ({8.0f, 8.0f, 122.0f, 260.0f}, 200.5f).thumbnail,
               juce::Rectangle<float> (18.5f, 176.5f, 101.0f, 16.0f));
    // A narrow plate asks for at least 12 bins, a tiny one has no content at all.
    EXPECT_EQ (SampleEditorBay::layoutCartridge ({0.0f, 0.0f, 26.0f, 400.0f}, 390.0f).thumbnailPeakWidth, 12);
    // Both insets exceed the plate, 21 against 19 and 19 against 17, so the content is empty and
    // its parts must be empty too, not negative.
    const auto tiny = SampleEditorBay::layoutCartridge ({0.0f, 0.0f, 19.0f, 17.0f}, 17.0f);
    EXPECT_TRUE (tiny.content.isEmpty());
    EXPECT_TRUE (tiny.badge.isEmpty());
    EXPECT_TRUE (tiny.name.isEmpty());
}

TEST_F (SampleBayLookTest, TheThumbnailDrawsTheBinsTheCacheGives)
{
    processor->setSampleAssetForOsc (1, orlune::test::ui::makeSineSampleAsset ("kick.wav", 1.0, 48000.0, 2), nullptr);
    auto bay = makeBay();
    bay->setActive (true);
    // The peaks become ready asynchronously, so messages are pumped before painting.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return bay->peakCache.isReady(); }));
    const auto picture = orlune::test::ui::paintToImage (*bay);
    // Read after the paint, as is the empty check below: painting is the step between a change of
    // sample and the bins looked at here.
    EXPECT_EQ (bay->getThumbnailPeaks().size(), 256u);
    SamplerStyle::syncFromComponent (*bay);
    const auto bars = juce::Rectangle<int> (20, 216, 96, 12);
    // The nearest pixel in the area is what counts, so a single bar close to the accent is enough;
    // 90 allows for bars blended with the chamber behind them.
    EXPECT_LT (orlune::test::ui::nearestDistance (picture, bars, SamplerStyle::material().coolAccent), 90);

    // Empty: the chamber stays, without bars.
    processor->clearSampleForOsc (1);
    bay->refreshFromProcessor();
    orlune::test::ui::paintToImage (*bay);
    EXPECT_TRUE (bay->getThumbnailPeaks().empty());
}

// The selected bay is drawn in the warm accent, the other in the cool one: the badge's rim
// shows it strongest.
TEST_F (SampleBayLookTest, TheSelectedBayTakesTheWarmAccent)
{
    auto bay = makeBay();
    // The badge spans 18.5 to 60.5 across and 17.5 to 65.5 down; this whole-pixel box encloses it
    // with a small margin.
    const auto badge = juce::Rectangle<int> (18, 17, 44, 50);
    SamplerStyle::syncFromComponent (*bay);
    const auto warm = SamplerStyle::material().warmAccent, cool = SamplerStyle::material().coolAccent;

    // Painted before setActive, so the two pictures differ by the selection alone.
    const auto standby = orlune::test::ui::paintToImage (*bay);
    bay->setActive (true);
    const auto selected = orlune::test::ui::paintToImage (*bay);
    using orlune::test::ui::nearestDistance;
    EXPECT_LT (nearestDistance (selected, badge, warm), 40);
    EXPECT_LT (nearestDistance (selected, badge, warm), nearestDistance (selected, badge, cool));
    EXPECT_LT (nearestDistance (standby, badge, cool), nearestDistance (standby, badge, warm));
    // The stronger shell: the selected bay's edge is more opaque.
    EXPECT_GT (selected.getPixelAt (2, 138).getAlpha(), standby.getPixelAt (2, 138).getAlpha());
}

TEST_F (SampleBayLookTest, TheHexTextureMarksOnlyEmptyOrMissingSlotsWhereBandsFit)
{
    auto bay = makeBay();
    // Filled by collectTextureBands, which returns how many entries are valid. Entries past that
    // count may be left over from an earlier call.
    std::array<SampleEditorBay::TextureBand, 6> bands;
    // The classic layout leaves no band of 10 px anywhere.
    ASSERT_EQ (bay->slotState.status, Status::Empty);
    EXPECT_EQ (bay->collectTextureBands (false, bands), 0);
    EXPECT_EQ (bay->collectTextureBands (true, bands), 0);

    // A layout with room above the editor and between the wells.
    bay->editorArea = {140, 40, 832, 100};
    bay->overviewArea = {140, 160, 832, 28};
    EXPECT_EQ (bay->collectTextureBands (false, bands), 3);
    // Bands keep 3 px from the wells. The editor spans y 40 to 140 and the overview 160 to 188, so
    // the bands run from 11 to 37, 143 to 157 and 191 to 206.
    EXPECT_EQ (bands[0].area, juce::Rectangle<float> (143.0f, 11.0f, 826.0f, 26.0f));
    EXPECT_FLOAT_EQ (bands[0].strength, 0.66f * 0.72f);
    EXPECT_EQ (bands[1].area, juce::Rectangle<float> (143.0f, 143.0f, 826.0f, 14.0f));
    EXPECT_EQ (bands[2].area, juce::Rectangle<float> (143.0f, 191.0f, 826.0f, 15.0f));
    bay->setActive (true);
    EXPECT_EQ (bay->collectTextureBands (false, bands), 3);
    EXPECT_FLOAT_EQ (bands[2].strength, 0.92f * 0.82f);
    ASSERT_EQ (bay->collectTextureBands (true, bands), 3);
    // With true the side inset is 1 instead of 3, and the top moves up from 11 to 9; the bottom
    // stays at 37.
    EXPECT_EQ (bands[0].area, juce::Rectangle<float> (141.0f, 9.0f, 830.0f, 28.0f));
    EXPECT_FLOAT_EQ (bands[0].strength, 0.62f);

    for (const auto status : {Status::Missing, Status::Loading, Status::Loaded, Status::Error})
    {
        SCOPED_TRACE ((int)status);
        bay->slotState.status = status;
        // Empty was covered above, so this loop takes the other four states. Missing is the one
        // that keeps the three bands.
        const int expected = status == Status::Missing ? 3 : 0;
        EXPECT_EQ (bay->collectTextureBands (false, bands), expected);
        EXPECT_EQ (bay->collectTextureBands (true, bands), expected);
    }

    // Bays smaller than the chassis paint without failing.
    for (const int side : {1, 6, 7, 8})
    {
        // At these sizes inner areas can shrink to nothing, and painting has to cope with that.
        auto small = makeBay (2, side, side);
        EXPECT_EQ (orlune::test::ui::paintToImage (*small).getWidth(), side);
    }
}

TEST_F (SampleBayLookTest, RailFontsFollowTheButtonHeight)
{
    // The sizes fit 0.44 and 0.40 of the height within limits. At 26 they give 11.44 and 10.4; at
    // 20 the products 8.8 and 8 are raised to 10.5 and 9.5; at 40 the products 17.6 and 16 are cut
    // to 12.5 and 11.5.
    for (const auto& [height, font, text] :
         {std::tuple{20, 10.5f, 9.5f}, std::tuple{26, 11.44f, 10.4f}, std::tuple{40, 12.5f, 11.5f}})
    {
        SCOPED_TRACE (height);
        EXPECT_NEAR (SampleEditorBay::RailLookAndFeel::textButtonFontHeight (height), font, 1.0e-4f);
        EXPECT_NEAR (SampleEditorBay::RailLookAndFeel::buttonTextHeight (height), text, 1.0e-4f);
        auto bay = makeBay();
        EXPECT_NEAR (bay->railLookAndFeel.getTextButtonFont (bay->loadButton, height).getHeight(), font, 1.0e-3f);
    }
}

// CLEAR is tiled in the danger colour, the other commands in the cool accent.
TEST_F (SampleBayLookTest, ClearIsTiledInTheDangerColour)
{
    auto bay = makeBay();
    SamplerStyle::syncFromComponent (*bay);
    // Sums red minus blue over 40 pixels of one row near the bottom edge, so a warm bar gives a
    // positive total and a cool one a negative total. A limit of 200 means 5 per pixel on average.
    const auto barRedness = [&bay] (juce::TextButton& button)
    {
        button.setSize (60, 36);
        auto image = orlune::test::ui::blankImage (60, 36);
        juce::Graphics g (image);
        // The two flags are highlighted and down, so the button is drawn as hovered but not
        // pressed.
        bay->railLookAndFeel.drawButtonBackground (g, button, {}, true, false);
        int redness = 0;
        for (int x = 10; x < 50; ++x)
        {
            const auto pixel = image.getPixelAt (x, 33);
            redness += pixel.getRed() - pixel.getBlue();
        }
        return redness;
    };
    bay->clearButton.setEnabled (true);
    bay->locateButton.setEnabled (true);
    EXPECT_GT (barRedness (bay->clearButton), 200);
    EXPECT_LT (barRedness (bay->locateButton), -200);
}

// A disabled LOAD keeps its engaged tile at 0.34 of the alphas and draws its text at 0x61.
TEST_F (SampleBayLookTest, ADisabledPrimaryLoadIsDimmed)
{
    auto bay = makeBay();
    auto& load = bay->loadButton;
    load.setSize (52, 36);
    SamplerStyle::syncFromComponent (*bay);
    // Without the black fill the image stays transparent, so its alpha shows the tile's cover.
    // With it, text is compared over an opaque ground.
    const auto draw = [&] (bool enabled, bool withText, bool onBlack)
    {
        load.setEnabled (enabled);
        load.setButtonText (withText ? "LOAD" : "");
        auto image = orlune::test::ui::blankImage (52, 36);
        juce::Graphics g (image);
        if (onBlack)
            g.fillAll (juce::Colours::black);
        bay->railLookAndFeel.drawButtonBackground (g, load, {}, false, false);
        bay->railLookAndFeel.drawButtonText (g, load, false, false);
        return image;
    };
    // The two images differ in the text alone, so the largest colour distance between matching
    // pixels measures how strong the text is.
    const auto textInk = [] (const juce::Image& with, const juce::Image& without)
    {
        int most = 0;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                most = juce::jmax (most, orlune::test::ui::colourDistance (with.getPixelAt (x, y), without.getPixelAt (x, y)));
        return most;
    };
    // Mid-tile: shadow 0.54, body 0.81 and the engaged wash 0.06 over each other, all times
    // 0.34 when disabled: about 0.42 of full cover against 0.92.
    EXPECT_GT (draw (true, false, false).getPixelAt (26, 18).getAlpha(), 225);
    // Enabled: 1 - 0.46 * 0.19 * 0.94 = 0.918, about 234 of 255. Disabled, each alpha times 0.34:
    // 1 - 0.816 * 0.725 * 0.980 = 0.42, about 107.
    EXPECT_NEAR (draw (false, false, false).getPixelAt (26, 18).getAlpha(), 107, 6);
    const int dimText = textInk (draw (false, true, true), draw (false, false, true));
    // The lower limit shows that disabled text is still drawn; the upper one is its alpha, 97 of
    // 255.
    EXPECT_GT (dimText, 60);
    EXPECT_LE (dimText, 0x61);
    EXPECT_GT (textInk (draw (true, true, true), draw (true, false, true)), 150);
    load.setButtonText ("LOAD");
}
} // namespace sample_bay_look_test
