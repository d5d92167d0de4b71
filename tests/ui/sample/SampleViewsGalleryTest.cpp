/*
 * Paints the sample views under two themes, one row each, onto a single sheet and checks by pixel
 * colour that the tabs, letters and cards really appear. The asset, its peaks and the loaded slot
 * state are prepared once and shared by both rows, while the look and feel and the views are made
 * anew for each. Each view is brought into its state, the mouse presses included, before the row
 * is painted, and the pixel checks read that one picture.
 */
#include "support/MessagePump.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SampleEditorFixture.h"
#include "ui/sample/SampleHexWaveformComponent.h"
#include "ui/sample/SampleOverviewStrip.h"
#include "ui/sample/SampleWaveformEditor.h"
#include "ui/sample/SamplerColourRoles.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/support/SyntheticMouseEvent.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_views_gallery_test
{
class SampleViewsGallery : public orlune::test::ui::SampleEditorFixture
{
protected:
    // Takes plain values and normalises them, since setValueNotifyingHost expects 0 to 1. The
    // std::pair written out in the first entry fixes the element type for the braced entries after
    // it.
    static void setMarkers (float s, float e, float ls, float le)
    {
        for (auto [id, v] : {std::pair{"OSC1_SAMPLE_START", s}, {"OSC1_SAMPLE_END", e}, {"OSC1_SAMPLE_LOOP_START", ls},
                             {"OSC1_SAMPLE_LOOP_END", le}})
        {
            auto* p = tree().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (v));
        }
    }
    // The parameters live in a tree shared beyond this test object, so the whole range is put back
    // for whatever runs next.
    void TearDown() override { setMarkers (0.0f, 1.0f, 0.0f, 1.0f); }
};

// One row per theme (the first and the light row): a stereo editor over its strip, an empty
// slot's card, and the compact view loaded, empty and in a marker drag.
TEST_F (SampleViewsGallery, PaintsTheEditorStripAndCompactViews)
{
    // The same four values are repeated for the strip, the compact state and the pixel positions
    // below; change them together.
    setMarkers (0.0f, 0.85f, 0.3f, 0.7f);
    // A decaying tone, the right channel quieter, so the lanes differ.
    auto decaying = std::make_shared<ORLUNE::Sampling::SampleAsset> (
        *orlune::test::ui::makeSineSampleAsset ("pad.wav", 1.5, 48000.0, 2));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < decaying->buffer.getNumSamples(); ++i)
            decaying->buffer.setSample (c, i, decaying->buffer.getSample (c, i) * (c == 0 ? 1.8f : 1.2f) *
                                                  std::exp (-2.5f * (float)i / (float)decaying->buffer.getNumSamples()));
    // Scaling the samples does not touch the stored peak, so it is set by hand.
    decaying->peak = 0.9f;
    const std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset = decaying;
    SamplePeakCache cache;
    cache.startThread();
    cache.setAsset (asset);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return cache.isReady(); }));

    MirewhelpAudioProcessor::SampleSlotUIState loaded;
    loaded.status = MirewhelpAudioProcessor::SampleSlotUIState::Loaded;
    loaded.numChannels = 2;
    loaded.lengthSamples = asset->lengthSamples;
    loaded.sourceSampleRate = 48000.0;
    loaded.revision = 1;

    const int rowHeight = 270;
    juce::Image sheet (juce::Image::ARGB, 1390, 2 * rowHeight, true);
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        // Declared before the board and the views, so it is destroyed after them. The board also
        // lets go of it at the end of the row, because a look and feel must not be deleted while a
        // component still uses it.
        CustomLookAndFeel themed;
        themed.loadTheme (descriptor);
        juce::Component board;
        board.setLookAndFeel (&themed);
        board.setSize (1390, rowHeight);

        SampleWaveformEditor editor (*processor, tree(), 1, &cache);
        editor.setBounds (10, 10, 420, 200);
        editor.setSlotState (loaded, asset);
        SampleOverviewStrip strip (&cache);
        strip.setBounds (10, 215, 420, 40);
        strip.setMarkers (0.0f, 0.85f, 0.3f, 0.7f);
        strip.setViewRange (0.2f, 0.6f);
        SampleWaveformEditor empty (*processor, tree(), 1, nullptr);
        empty.setBounds (440, 10, 300, 200);

        SampleHexWaveformComponent::SlotState compactState;
        compactState.status = 2;
        compactState.mode = 2;
        compactState.start = 0.1f;
        compactState.end = 0.85f;
        compactState.loopStart = 0.3f;
        compactState.loopEnd = 0.7f;
        compactState.lengthSamples = asset->lengthSamples;
        compactState.sampleRate = 48000.0;
        SampleHexWaveformComponent compact (1), compactEmpty (1), compactDrag (1);
        for (auto* view : {&compact, &compactEmpty, &compactDrag})
        {
            view->setSize (200, 200);
            view->applyThemeMaterials (themed.materials);
        }
        compact.setTopLeftPosition (750, 20);
        compactEmpty.setTopLeftPosition (965, 20);
        compactDrag.setTopLeftPosition (1180, 20);
        compact.setSlotState (compactState);
        compact.setAsset (asset, 1);
        // The press is not followed by a release before painting, so that the "REVERSE" bubble is
        // still up in the picture.
        const auto reverse = compact.getReverseButtonBounds().getCentre().toFloat();
        compact.mouseDown (orlune::test::ui::syntheticMouseEvent (compact, reverse, reverse, {}));
        ASSERT_TRUE (compact.isReadoutVisible());
        compactDrag.setSlotState (compactState);
        compactDrag.setAsset (asset, 1);
        const auto a = compactDrag.getWaveformArea();
        // Presses on the end marker at 0.85 of the width and then drags to 0.6 without a release,
        // which leaves the drag pill to be painted.
        const juce::Point<float> press (a.getX() + 0.85f * a.getWidth(), a.getCentreY());
        compactDrag.mouseDown (orlune::test::ui::syntheticMouseEvent (compactDrag, press, press, {}));
        compactDrag.mouseDrag (orlune::test::ui::syntheticMouseEvent (
            compactDrag, {a.getX() + 0.6f * a.getWidth(), a.getCentreY()}, press, {}));
        ASSERT_TRUE (compactDrag.isDraggingMarker());

        for (juce::Component* c : std::initializer_list<juce::Component*>{&editor, &strip, &empty, &compact, &compactEmpty, &compactDrag})
            board.addAndMakeVisible (c);

        const auto picture = orlune::test::ui::paintToImage (board);
        {
            juce::Graphics g (sheet);
            g.drawImageAt (picture, 0, (row == 0 ? 0 : 1) * rowHeight);
        }

        // Comes before material() is read, so that the expected colours are those of this row's
        // theme.
        SamplerStyle::syncFromComponent (editor);
        const auto& m = SamplerStyle::material();
        // The start and end tabs, the lane letters and the empty card's title and subtitle.
        const int startX = 10 + 20, endX = 10 + juce::roundToInt (10.0f + 0.85f * 400.0f);
        // A tab's letter keeps its marker's colour, made stronger where it would not read on its tab.
        EXPECT_LE (orlune::test::ui::nearestDistance (picture, {startX - 8, 18, 16, 20}, SamplerColourRoles::startAccent (m)), 64);
        // The end tab is centred on its marker: the editor's x of 10, the well's inset of 10 and
        // 0.85 * 400 give 360. The start marker stands at the well's left edge, x 20, and its tab
        // is looked for around x 30, further inside.
        EXPECT_LE (orlune::test::ui::nearestDistance (picture, {endX - 8, 18, 16, 20}, SamplerColourRoles::endAccent (m)), 64);
        // Compares the two accents within the start tab, so that swapped tab colours fail even if
        // both lie within the tolerance above.
        EXPECT_GT (orlune::test::ui::nearestDistance (picture, {startX - 8, 18, 16, 20}, SamplerColourRoles::endAccent (m)),
                   orlune::test::ui::nearestDistance (picture, {startX - 8, 18, 16, 20}, SamplerColourRoles::startAccent (m)));
        // Takes the area's top left pixel as the background, so each area below must begin on a
        // spot without ink.
        const auto inkIn = [&picture] (juce::Rectangle<int> area)
        { return orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY()), 30); };
        EXPECT_GT (inkIn ({22, 40, 14, 60}), 4);            // "L"
        EXPECT_GT (inkIn ({470, 100, 240, 24}), 40);        // "DROP OR LOAD SAMPLE"
        EXPECT_GT (inkIn ({500, 130, 180, 40}), 20);        // "OSC A sample slot is empty"
        // Written as the view's position on the board plus an offset inside the view; moving a
        // view means changing the first number.
        EXPECT_GT (inkIn ({965 + 45, 20 + 80, 110, 40}), 20); // "DROP SAMPLE"
        EXPECT_GT (inkIn ({1180 + 30, 20 + 55, 140, 16}), 20); // the drag pill
        EXPECT_GT (inkIn ({750 + 70, 20 + 130, 60, 14}), 20);   // the "REVERSE" bubble
        board.setLookAndFeel (nullptr);
    }
    // An ASSERT that fails in either row returns before this, and then no sheet is written.
    orlune::test::ui::writeToGallery (sheet, "sample-views.png");
}
} // namespace sample_views_gallery_test
