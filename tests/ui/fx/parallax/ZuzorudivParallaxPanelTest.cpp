/*
 * Checks the Parallax card at three levels: the panel's knob bindings and layout, the field
 * visualizer's numbers and pixels, and the feed that runs from a lane's module through its
 * snapshot rings to the picture. Tests on the ParallaxCard fixture work with a full editor and
 * processor, while the ParallaxField tests build a bare visualizer and often write its smoothed
 * values directly, which skips the timer ticks. Pixel tests paint to an image and compare it with
 * a known colour, with a second field or with another state of the same field. Where telemetry is
 * used, setTelemetry supplies the target and timerCallback moves the smoothed values towards it,
 * so a test must tick before it reads them. The last test also writes a picture sheet for each of
 * two themes.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "dsp/fx/Parallax.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/shared/LaneModule.h"
#include "ui/fx/parallax/ParallaxFieldVisualizer.h"
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/fx/parallax/ZuzorudivParallaxPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Fixture for tests that need the rack. It remembers what a test put into the rack and holds the
// attachment containers that the panels are built with.
class ParallaxCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    // Takes the inserted modules out by id and puts the first registered theme back, because both
    // are state of the processor and editor and not of the panels. The panels are locals of the
    // test body, so they are gone by the time this runs.
    void TearDown() override
    {
        auto& rack = *processor->getZuzorudivEngine();
        for (const auto& id : insertedIds)
            rack.removeModule (id);
        insertedIds.clear();
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }

    // Lanes count from zero here: lane 2 is the one whose knobs read "Parallax 3". Panels made in
    // one test share the fixture's three attachment containers.
    std::unique_ptr<Zuzorudiv::ZuzorudivParallaxPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivParallaxPanel> (*editor, *processor, processor->getValueTreeState(),
                                                                    lane, sliders, combos, buttons);
    }

    // Appends a Parallax at the end of the rack and then looks it up by lane, so the result is the
    // lane's module and not necessarily proof of the insertion. The caller must check for null. A
    // failed insertion is only recorded by EXPECT_TRUE, as the ASSERT macros cannot be used in a
    // function that returns a value.
    Parallax* insertParallax (int lane)
    {
        auto& rack = *processor->getZuzorudivEngine();
        const auto id = rack.insertModuleAtWithLane (rack.getMirrorCount(), "Parallax", lane);
        EXPECT_TRUE (id.isNotEmpty());
        insertedIds.add (id);
        return Zuzorudiv::findLaneModule<Parallax> (&rack, lane);
    }

    // Publishes a telemetry record and a block as the module's audio thread would.
    static void publishRecord (Parallax& module, float width)
    {
        auto& ring = module.getTelemetrySnapshots();
        const int slot = ring.claim();
        // A negative slot means the ring had none to give. The assertion then leaves this helper
        // only; the calling test runs on with the failure noted.
        ASSERT_GE (slot, 0);
        // The slot is reset first, so that a record holds nothing but the width given here,
        // whatever was in the slot before.
        ring.slot (slot) = {};
        ring.slot (slot).width = width;
        // The write must be complete before this call, which hands the slot over to the reading
        // side.
        ring.publish (slot);
    }

    // Fills the left channel with the value and the right with its negative, so a reader that
    // swaps or merges channels is caught: a block published with 0.5 must show -0.5 in channel 1.
    static void publishBlock (Parallax& module, float value)
    {
        auto& ring = module.getAudioSnapshots();
        const int slot = ring.claim();
        ASSERT_GE (slot, 0);
        auto& block = ring.slot (slot);
        block.setSize (2, Parallax::kSnapshotLength);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), c == 0 ? value : -value, block.getNumSamples());
        ring.publish (slot);
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
    // Ids in order of insertion, kept only so that TearDown can remove the modules.
    juce::StringArray insertedIds;
};

juce::Rectangle<int> pxRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// A stereo sine block: left at `level`, right at `level` x `rightGain` a quarter period late.
juce::AudioBuffer<float> parallaxSine (int channels, float level, float rightGain = 1.0f)
{
    juce::AudioBuffer<float> block (channels, 512);
    for (int i = 0; i < 512; ++i)
    {
        const float phase = juce::MathConstants<float>::twoPi * (float)i / 64.0f;
        block.setSample (0, i, level * std::sin (phase));
        if (channels > 1)
            block.setSample (1, i, level * rightGain * std::sin (phase + (rightGain == 1.0f ? 0.0f : 1.2f)));
    }
    return block;
}

// Plain sum of the three colour channels, 0 to 765, with alpha left out. It serves to rank pixels,
// not to measure perceived light.
int parallaxBrightness (juce::Colour c)
{
    return c.getRed() + c.getGreen() + c.getBlue();
}

// A field in the expanded view with the knobs set and a block fed.
void prepareParallaxField (Zuzorudiv::ParallaxFieldVisualizer& field, juce::LookAndFeel& look)
{
    field.setLookAndFeel (&look);
    field.setSize (600, 264);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    field.smoothed.width = 0.8f;
    field.smoothed.depth = 0.6f;
    field.smoothed.mix = 0.7f;
    field.smoothed.precedence = 0.75f;
    field.smoothed.correlation = 0.5f;
    field.smoothed.midEnergy = 0.4f;
    field.smoothedLevel = 0.3f;
    field.pulse = 0.8f;
    field.pushAudioSnapshot (parallaxSine (2, 0.7f, 0.45f));
}

// What live audio changes before the n-th paint: the block and the mid energy.
void feedParallaxField (Zuzorudiv::ParallaxFieldVisualizer& field, int n)
{
    field.smoothed.midEnergy = 0.4f + 0.05f * (float)(n % 5);
    field.pushAudioSnapshot (parallaxSine (2, 0.7f - 0.04f * (float)(n % 5), 0.45f));
}

// The largest difference of two colours' channels.
int parallaxChannelGap (juce::Colour a, juce::Colour b)
{
    return std::max ({std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                      std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha())});
}
} // namespace

TEST_F (ParallaxCard, BindsNineKnobsToTheLaneWithTheirTexts)
{
    auto panel = makePanel (2);
    struct Row
    {
        const char* label;
        const char* suffix;
        int destination;
        const char* tooltipStart;
    };
    // The rows follow the order of the panel's knobs array, which is why the destination numbers
    // are not sorted. The loop below indexes this table with numKnobs as its bound, so a new knob
    // needs a row here as well.
    const Row rows[] = {{"WIDTH", "width", 153, "Stereo span"},      {"DEPTH", "depth", 154, "Front-to-back"},
                        {"MIX", "mix", 158, "Dry/wet balance"},      {"BLOOM", "bloom", 155, "How far"},
                        {"AIR", "air", 157, "Upper-band sheen"},     {"SKEW", "skew", 156, "Left/right field"},
                        {"CENTER LOCK", "center_lock", 239, "Preserve mono"},
                        {"PRECEDENCE", "precedence", 240, "Micro-timing"},
                        {"ANCHOR", "anchor", 241, "Center frequency"}};
    for (int i = 0; i < Zuzorudiv::ZuzorudivParallaxPanel::numKnobs; ++i)
    {
        SCOPED_TRACE (rows[i].label);
        auto& knob = *panel->knobs[(size_t)i];
        auto& label = panel->knobLabels[(size_t)i];
        EXPECT_EQ (knob.getParameterId(), juce::String ("zuzorudiv_2_parallax_") + rows[i].suffix);
        // The display name counts lanes from one, while the parameter id and the lane field count
        // from zero: lane 2 gives "Parallax 3" next to "zuzorudiv_2_parallax_".
        EXPECT_EQ (knob.getDisplayName(), "Parallax 3" + juce::String::fromUTF8 (" \xc2\xb7 ") + rows[i].label);
        EXPECT_EQ (knob.destinationId, rows[i].destination);
        EXPECT_EQ (knob.lane, 2);
        EXPECT_TRUE (knob.getTooltip().startsWith (rows[i].tooltipStart)) << knob.getTooltip();
        EXPECT_EQ (label.getTooltip(), knob.getTooltip());
        EXPECT_EQ (label.getText(), rows[i].label);
        EXPECT_EQ (label.getFont().getTypefaceName(), "Orbitron");
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 10.6f);
        EXPECT_TRUE (label.getFont().isBold());
        EXPECT_EQ (knob.getTextBoxWidth(), 0);

        // The knob moves its lane parameter.
        auto* parameter = processor->getValueTreeState().getParameter (knob.getParameterId());
        ASSERT_NE (parameter, nullptr);
        const auto range = knob.getRange();
        // Three quarters of the way along the knob's own range. The synchronous notification
        // matters: the parameter has to be written before the next line reads it.
        knob.setValue (range.getStart() + range.getLength() * 0.75, juce::sendNotificationSync);
        // The parameter stores a value from 0 to 1, so it is converted to its own units before it
        // is compared with the knob.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), knob.getValue(), 1.0e-3);
        // Back to the default, so that the moved value does not stay behind in the processor.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
    EXPECT_EQ (panel->titleLabel.getText(), "Parallax");
    EXPECT_TRUE (panel->titleLabel.getTooltip().startsWith ("Parallax stereo-field sculptor."));
    EXPECT_EQ (panel->monitorCaption.getFont().getTypefaceName(), "Orbitron");
    EXPECT_FLOAT_EQ (panel->monitorCaption.getFont().getHeight(), 9.2f);
}

TEST_F (ParallaxCard, LaysOutBothViewsAndNarrowCards)
{
    auto panel = makePanel (0);
    auto& field = *panel->fieldVisualizer;
    panel->setSize (300, 250);
    EXPECT_EQ (panel->monitorCaption.getText(), "STEREO FIELD");
    EXPECT_TRUE (panel->monitorCaption.getTooltip().startsWith ("Live stereo-field scope for compact Parallax."));
    EXPECT_EQ (panel->monitorCaption.getBounds(), pxRect (13, 38, 124, 20));
    EXPECT_EQ (field.getBounds(), pxRect (14, 58, 272, 98));
    EXPECT_EQ (field.viewMode, 0);
    // The columns run from 18 to 282 with gaps of 8, which leaves 248 for three cells. Two get 82
    // and the last takes the remaining 84, so the right edge stays exact in spite of rounding.
    const int compactX[] = {18, 108, 198}, compactW[] = {82, 82, 84};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (panel->knobLabels[(size_t)i].getBounds(), pxRect (compactX[i], 162, compactW[i], 15));
        EXPECT_EQ (panel->knobs[(size_t)i]->getBounds(), pxRect (compactX[i], 177, compactW[i], 65));
    }
    // The compact view has room for WIDTH, DEPTH and MIX only; the other six knobs must be hidden
    // together with their labels, or they would lie over the card with stale bounds.
    for (int i = 3; i < 9; ++i)
        EXPECT_FALSE (panel->knobs[(size_t)i]->isVisible() || panel->knobLabels[(size_t)i].isVisible()) << i;

    panel->setSize (600, 520);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->monitorCaption.getText(), "FIELD MONITOR");
    EXPECT_TRUE (panel->monitorCaption.getTooltip().startsWith ("Live field monitor for expanded Parallax."));
    EXPECT_EQ (panel->monitorCaption.getBounds(), pxRect (13, 37, 132, 18));
    EXPECT_EQ (field.getBounds(), pxRect (14, 55, 572, 264));
    EXPECT_EQ (field.viewMode, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE (panel->knobs[(size_t)i]->isVisible() && panel->knobLabels[(size_t)i].isVisible()) << i;
    EXPECT_EQ (panel->knobLabels[0].getBounds(), pxRect (18, 328, 182, 18));
    EXPECT_EQ (panel->knobs[0]->getBounds(), pxRect (18, 346, 182, 49));
    EXPECT_EQ (panel->knobLabels[3].getBounds(), pxRect (18, 403, 182, 18));
    // Again the last column takes the rounding remainder: 564 less two gaps of 8 is 548, split
    // into 182, 182 and 184, so the third cell starts at 398 and ends at 582.
    EXPECT_EQ (panel->knobs[5]->getBounds(), pxRect (398, 421, 184, 33));
    // The third row sits 2 further in on each side, from 20 to 580: 544 is split into 181, 181 and
    // 182.
    const int row3X[] = {20, 209, 398}, row3W[] = {181, 181, 182};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (panel->knobLabels[(size_t)(6 + i)].getBounds(), pxRect (row3X[i], 458, row3W[i], 18));
        const auto knob = panel->knobs[(size_t)(6 + i)]->getBounds();
        EXPECT_EQ (knob.getWidth(), 32);
        EXPECT_EQ (knob.getHeight(), 32);
        EXPECT_EQ (knob.getY(), 478);
        // The small knobs are 32 square and centred in a cell inset by 2. For the first cell that
        // is 20 + 2 + 177 / 2 = 110 in whole numbers.
        EXPECT_EQ (knob.getCentreX(), row3X[i] + 2 + (row3W[i] - 4) / 2) << i;
    }

    // Under 55 wide (B < 27) rows 1 and 2 get zero bounds whole; row 3 keeps its bounds.
    panel->setSize (50, 520);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->knobs[(size_t)i]->getBounds(), pxRect (0, 0, 0, 0)) << i;
    EXPECT_EQ (panel->knobLabels[2].getBounds(), pxRect (0, 0, 0, 0));
    // Passes if the label has an area or at least a row position. At this width a cell may have no
    // usable width, so the check only tells a placed label from one reset to zero bounds.
    EXPECT_FALSE (panel->knobLabels[8].getBounds().isEmpty() && panel->knobLabels[8].getY() == 0);

    // Back to compact: BLOOM .. ANCHOR hide again, the caption returns.
    panel->setSize (300, 250);
    panel->setExpandedView (false);
    EXPECT_EQ (panel->monitorCaption.getText(), "STEREO FIELD");
    for (int i = 3; i < 9; ++i)
        EXPECT_FALSE (panel->knobs[(size_t)i]->isVisible()) << i;
    // Nothing under the header: the layout changes nothing.
    const auto before = field.getBounds();
    // The field takes 14 off each side, so a width of 16 would leave it less than nothing. The
    // layout has to give up before it touches any child, which the unchanged bounds prove.
    panel->setSize (16, 250);
    EXPECT_EQ (field.getBounds(), before);
}

TEST (ParallaxField, DescriptorsSkewAndCorrelationTexts)
{
    using Z = Zuzorudiv::ParallaxFieldVisualizer;
    struct Case
    {
        float width, depth, centerLock, air;
        const char* word;
    };
    for (const auto& c : {Case{0.47f, 0.0f, 0.73f, 0.0f, "FOCUSED"}, Case{0.48f, 0.0f, 0.8f, 0.0f, "BALANCED"},
                          Case{0.79f, 0.57f, 0.0f, 0.0f, "IMMERSIVE"}, Case{0.8f, 0.6f, 0.9f, 0.0f, "IMMERSIVE"},
                          Case{0.69f, 0.1f, 0.0f, 0.0f, "WIDE"}, Case{0.68f, 0.1f, 0.0f, 0.0f, "BALANCED"},
                          Case{0.2f, 0.69f, 0.0f, 0.0f, "DEEP"}, Case{0.2f, 0.2f, 0.0f, 0.61f, "AIRLIT"},
                          Case{0.68f, 0.68f, 0.72f, 0.6f, "BALANCED"}})
    {
        ORLUNE::Visualization::ParallaxTelemetry t;
        t.width = c.width;
        t.depth = c.depth;
        t.centerLock = c.centerLock;
        t.air = c.air;
        EXPECT_EQ (Z::descriptorFor (t), c.word) << c.width << " " << c.depth << " " << c.centerLock << " " << c.air;
    }
    // Skew is shown as a whole percentage with its sign, except that zero has none. Input beyond
    // the range is limited first, so 3.0 reads +100 and not +300.
    EXPECT_EQ (Z::skewText (0.37f), "+37");
    EXPECT_EQ (Z::skewText (-0.12f), "-12");
    EXPECT_EQ (Z::skewText (0.0f), "0");
    EXPECT_EQ (Z::skewText (3.0f), "+100");
    EXPECT_EQ (Z::correlationText (0.53f), juce::String::fromUTF8 ("\xcf\x81 0.53"));
    EXPECT_EQ (Z::correlationText (-0.12f), juce::String::fromUTF8 ("\xcf\x81 -0.12"));
}

TEST (ParallaxField, LevelAndSmoothing)
{
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.pushAudioSnapshot (parallaxSine (2, 1.0f));
    EXPECT_FLOAT_EQ (field.level, 1.0f);
    field.pushAudioSnapshot (parallaxSine (1, 0.5f));
    // A sine of amplitude 0.5 has an RMS of about 0.354, and 0.619 is 1.75 times that. The same
    // factor would take the full-scale sine above to 1.24, yet it reads exactly 1. The level
    // follows each block at once; only smoothedLevel eases.
    EXPECT_NEAR (field.level, 0.619f, 1.0e-3);
    EXPECT_EQ (field.snapshot.getNumChannels(), 1);
    // Two channels without a sample: the level must fall to exactly zero, with no division by the
    // sample count spoiling it.
    field.pushAudioSnapshot (juce::AudioBuffer<float> (2, 0));
    EXPECT_EQ (field.level, 0.0f);

    ORLUNE::Visualization::ParallaxTelemetry ones;
    ones.width = ones.depth = ones.anchor = ones.precedence = ones.correlation = ones.mix = 1.0f;
    ones.skew = -5.0f; // limited to -1
    field.setTelemetry (ones);
    // One tick from zero towards 1 shows each value's step directly. Width and correlation move by
    // 0.17, anchor by three quarters of that (0.1275) and precedence by 0.7 of it (0.119). Skew
    // moves by -0.17 because its target was limited to -1 first; unlimited it would have gone to
    // -0.85.
    field.timerCallback();
    EXPECT_NEAR (field.smoothed.width, 0.17f, 1.0e-6);
    EXPECT_NEAR (field.smoothed.correlation, 0.17f, 1.0e-6);
    EXPECT_NEAR (field.smoothed.anchor, 0.1275f, 1.0e-6);
    EXPECT_NEAR (field.smoothed.precedence, 0.119f, 1.0e-6);
    EXPECT_NEAR (field.smoothed.skew, -0.17f, 1.0e-6);
    EXPECT_NEAR (field.smoothedLevel, 0.0f, 1.0e-6);
}

// One NaN used to keep a smoothed value NaN for good: it counts as 0 now, and the next normal
// record brings the picture back.
TEST (ParallaxField, NonFiniteInputCountsAsZero)
{
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (400, 200);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    ORLUNE::Visualization::ParallaxTelemetry bad;
    bad.width = bad.skew = std::numeric_limits<float>::quiet_NaN();
    bad.mix = std::numeric_limits<float>::infinity();
    auto block = parallaxSine (2, 0.8f, 0.3f);
    // A single bad sample in the right channel. It must be replaced in the stored snapshot and
    // must not leak into the level, which is computed from the whole block.
    block.setSample (1, 7, std::numeric_limits<float>::quiet_NaN());
    field.setTelemetry (bad);
    field.pushAudioSnapshot (block);
    EXPECT_TRUE (std::isfinite (field.level));
    EXPECT_EQ (field.snapshot.getSample (1, 7), 0.0f);
    for (int i = 0; i < 3; ++i)
        field.timerCallback();
    EXPECT_EQ (field.smoothed.width, 0.0f);
    // Infinity counts as 0 as well and is not limited to 1; otherwise the mix would have started
    // to climb during these three ticks.
    EXPECT_EQ (field.smoothed.mix, 0.0f);

    ORLUNE::Visualization::ParallaxTelemetry good;
    good.width = 0.8f;
    good.mix = 1.0f;
    field.setTelemetry (good);
    // With a step of 0.17 the rest shrinks by 0.83 a tick; after 60 ticks about 0.00001 of the
    // distance is left, far inside the tolerance.
    for (int i = 0; i < 60; ++i)
        field.timerCallback();
    EXPECT_NEAR (field.smoothed.width, 0.8f, 1.0e-3);
    EXPECT_NEAR (field.smoothed.mix, 1.0f, 1.0e-3);
    const auto image = orlune::test::ui::paintToImage (field);
    // The trace and its centroid light the plot.
    const auto plot = pxRect (26, 52, 348, 89);
    EXPECT_LT (orlune::test::ui::nearestDistance (image, plot, juce::Colour (0xffa7f2ff)), 60);
}

TEST (ParallaxField, CorrelationChipDrawsItsRho)
{
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (600, 264);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    field.smoothed.correlation = 0.53f;
    const auto image = orlune::test::ui::paintToImage (field);
    // The chip: x0 + cw - right, cw = 577, right = min(577 - 116, 132).
    const float x0 = 11.5f, cw = 577.0f, chipX = x0 + cw - 132.0f, chipW = 66.0f;
    const auto font = juce::Font ("DejaVu Sans", 9.0f, juce::Font::bold);
    const auto text = Zuzorudiv::ParallaxFieldVisualizer::correlationText (0.53f);
    const float textW = font.getStringWidthFloat (text);
    const float rhoW = font.getStringWidthFloat (juce::String::fromUTF8 ("\xcf\x81"));
    const float textX = chipX + chipW * 0.5f - textW * 0.5f;
    // Only the box of the first character is examined. Digits drawn next to it cannot make the
    // test pass when the rho itself is missing.
    const auto rho = juce::Rectangle<float> (textX, 14.0f, rhoW, 14.0f).getSmallestIntegerContainer();
    // A pixel near the chip's left end, halfway down, stands for the empty plate that the
    // character has to differ from.
    const auto plate = image.getPixelAt ((int)chipX + 6, 21);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, rho, plate, 40), 4) << rho.toString();
    // The chip text is the face's: DejaVu Sans has the glyph.
    juce::Path glyph;
    font.getTypefacePtr()->getOutlineForGlyph (0x03C1, glyph);
    EXPECT_FALSE (glyph.isEmpty());
}

TEST (ParallaxField, BypassDimsAndShowsTheBadge)
{
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (400, 200);
    // Set directly and never ticked, so the spine has the same strength in both pictures and the
    // bypass is their only difference.
    field.smoothed.centerLock = 1.0f;
    const auto lit = orlune::test::ui::paintToImage (field);
    field.setBypassed (true);
    const auto dim = orlune::test::ui::paintToImage (field);

    // The spine in the middle of the plot loses most of its light.
    const auto spine = pxRect (196, 90, 8, 20);
    const auto brightest = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int best = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = juce::jmax (best, parallaxBrightness (image.getPixelAt (x, y)));
        return best;
    };
    EXPECT_LT (brightest (dim, spine), brightest (lit, spine) * 0.75);
    // The badge, 86 x 18 centred at the top, with its text.
    const auto badge = pxRect (157, 10, 86, 18);
    // This point is 5 inside the badge's left edge and halfway down, clear of the text, so it
    // shows the plate's colour. The next check uses the same pixel as its background and counts
    // text pixels inside a smaller box, which keeps the badge's border out of the count.
    EXPECT_LT (orlune::test::ui::colourDistance (dim.getPixelAt (162, 19), juce::Colour (0xff0b1319)), 24);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (dim, badge.reduced (12, 3), dim.getPixelAt (162, 19), 60), 20);
}

TEST (ParallaxField, SettersRepaintOnlyOnChange)
{
    Zuzorudiv::ParallaxFieldVisualizer field;
    field.setSize (300, 100);
    // JUCE drops the repaint of a component whose visible flag is off before its cached image
    // hears of it, so without this line nothing would be counted.
    field.setVisible (true);
    int repaints = 0;
    // The component takes ownership of the tally, which counts into the local variable.
    field.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    // Sizing, showing and installing the tally may have counted already; the checks start from
    // zero.
    repaints = 0;
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
    EXPECT_EQ (repaints, 1);
    field.setBypassed (false);
    EXPECT_EQ (repaints, 1);
    field.setBypassed (true);
    EXPECT_EQ (repaints, 2);
    // Hidden, the tick smooths and does not repaint.
    field.timerCallback();
    EXPECT_EQ (repaints, 2);
    // Deletes the tally while its counter still exists. The counter is declared after the field
    // and would otherwise be destroyed first.
    field.setCachedComponentImage (nullptr);
}

// Once its values hold still over three paints, the picture comes from a kept layer and only
// the breathing source images are drawn anew; while only the audio moves, the parts that
// follow the knobs come from a layer of their own. Every change to what a layer shows reaches
// it, and the picture then is the one a fresh field draws directly.
TEST (ParallaxField, SettledLayerFollowsEachChange)
{
    CustomLookAndFeel dark (ThemeID::emberNight), light (ThemeID::paperLantern);
    using Field = Zuzorudiv::ParallaxFieldVisualizer;
    const auto prepare = [&dark] (Field& field) { prepareParallaxField (field, dark); };
    struct Change
    {
        const char* name;
        float scale;
        std::function<void (Field&)> apply;
    };
    // Entries such as precedence, level and pulse write the members directly, with no setter to
    // announce the change. A kept layer therefore has to notice them when it is painted, by what
    // it was drawn from.
    const Change changes[] = {
        {"precedence (a crisp part)", 1.0f, [] (Field& f) { f.smoothed.precedence = 0.2f; }},
        {"level", 1.0f, [] (Field& f) { f.smoothedLevel = 0.9f; }},
        {"correlation (a text)", 1.0f, [] (Field& f) { f.smoothed.correlation = -0.4f; }},
        {"block", 1.0f, [] (Field& f) { f.pushAudioSnapshot (parallaxSine (2, 0.3f, 0.5f)); }},
        {"pulse (drawn on every paint)", 1.0f, [] (Field& f) { f.pulse = 0.1f; }},
        {"bypass", 1.0f, [] (Field& f) { f.setBypassed (true); }},
        {"theme", 1.0f, [&light] (Field& f) { f.setLookAndFeel (&light); }},
        {"size", 1.0f, [] (Field& f) { f.setSize (500, 240); }},
        {"precedence at twice the density", 2.0f, [] (Field& f) { f.smoothed.precedence = 0.2f; }},
    };
    // Live audio changes the block and the energies before every paint while the knobs hold
    // still: then only the parts that follow the knobs come from a layer.
    const auto feed = feedParallaxField;
    for (const bool live : {false, true})
        for (const auto& change : changes)
        {
            SCOPED_TRACE (juce::String (change.name) + (live ? ", the audio moving" : ""));
            Field settled, fresh;
            prepare (settled);
            int fed = 0;
            // Four paints: three with steady values let the layer form, and the fourth can already
            // come from it. Without them the change below would meet no layer and prove nothing.
            for (int i = 0; i < 4; ++i)
            {
                if (live)
                    feed (settled, ++fed);
                orlune::test::ui::paintToImage (settled, change.scale);
            }
            change.apply (settled);
            juce::Image shown;
            // Four more paints give the layers time to form again after the change. Only the last
            // picture is kept, so a layer rebuilt from old values would show up in the comparison.
            for (int i = 0; i < 4; ++i)
            {
                if (live)
                    feed (settled, ++fed);
                shown = orlune::test::ui::paintToImage (settled, change.scale);
            }
            prepare (fresh);
            change.apply (fresh);
            // By now the settled field has been fed eight times. Feeding the fresh one once with
            // the same number gives it the same block and mid energy, as the values depend on n
            // alone. It has to come after the change, as it did for the settled field, since it
            // replaces the block that a change may have pushed.
            if (live)
                feed (fresh, fed);
            // The fresh field is painted just once, so no layer can have formed and everything is
            // drawn directly.
            const auto direct = orlune::test::ui::paintToImage (fresh, change.scale);
            ASSERT_EQ (shown.getBounds(), direct.getBounds());
            // Blending in another order rounds a few steps apart.
            EXPECT_LE (orlune::test::ui::largestChannelDifference (shown, direct), 8);
            settled.setLookAndFeel (nullptr);
            fresh.setLookAndFeel (nullptr);
        }
}

TEST (ParallaxField, LiveFedPictureKeepsToItsContext)
{
    // While the audio moves and the knobs hold still, the picture writes its fixed parts and
    // glows into the context's image itself: they must land where the context's origin puts
    // them and leave every pixel outside its clip as it was.
    CustomLookAndFeel dark (ThemeID::emberNight);
    using Field = Zuzorudiv::ParallaxFieldVisualizer;
    // One way of placing and clipping the picture within a larger canvas.
    struct Context
    {
        const char* name;
        juce::Point<int> origin;
        juce::Rectangle<int> clip, hole; // in the field's units; empty: none
    };
    const Context contexts[] = {
        {"the whole image", {0, 0}, {}, {}},
        {"a moved origin", {37, 21}, {}, {}},
        {"a clip over part of the viewport", {0, 0}, {40, 30, 300, 150}, {}},
        {"a hole in the clip, the origin moved", {12, 5}, {}, {200, 80, 120, 90}},
    };
    // A strong colour to fill the canvas with, so that a pixel the picture should have left alone
    // can be recognised exactly.
    const auto marker = juce::Colour (0xff10ff20);
    // Everything but the frame's rim is opaque, whatever lies under the picture. The renderer's
    // own fills round a step or two apart along a clip's edge.
    const auto interior = juce::Rectangle<int> (600, 264).reduced (11, 2);
    for (const auto& context : contexts)
    {
        SCOPED_TRACE (context.name);
        Field shown, reference;
        prepareParallaxField (shown, dark);
        prepareParallaxField (reference, dark);
        // Larger than the field, so that even the origin (37, 21) keeps the whole picture on the
        // canvas: it ends at 637 by 285. The software image type makes the renderer work on plain
        // pixels in memory.
        juce::Image canvas (juce::Image::ARGB, 660, 300, true, juce::SoftwareImageType()), plain;
        // Five paints with changing audio bring the layer for the knob-driven parts into use. The
        // canvas is filled anew each time, so only the last paint is judged.
        for (int n = 1; n <= 5; ++n)
        {
            feedParallaxField (shown, n);
            feedParallaxField (reference, n);
            canvas.clear (canvas.getBounds(), marker);
            {
                juce::Graphics g (canvas);
                // The origin comes before the clips, so that the clip and the hole are given in
                // the field's own units.
                g.setOrigin (context.origin);
                // paint() is called directly here, without JUCE's own clipping to the component,
                // so the field's bounds have to be set as a clip by hand.
                g.reduceClipRegion (juce::Rectangle<int> (600, 264));
                if (!context.clip.isEmpty())
                    g.reduceClipRegion (context.clip);
                if (!context.hole.isEmpty())
                    g.excludeClipRegion (context.hole);
                shown.paint (g);
            }
            plain = orlune::test::ui::paintToImage (reference);
        }
        // The region the picture may write to, built from the same clip and hole but independently
        // of the renderer.
        juce::RectangleList<int> drawn (context.clip.isEmpty() ? juce::Rectangle<int> (600, 264) : context.clip);
        if (!context.hole.isEmpty())
            drawn.subtract (context.hole);
        int misplaced = 0, overwritten = 0;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
            {
                // From canvas to field coordinates: with the origin at (37, 21), canvas pixel (37,
                // 21) is the field's (0, 0).
                const auto at = juce::Point<int> (x, y) - context.origin;
                const auto pixel = canvas.getPixelAt (x, y);
                // Outside the region the marker must be untouched, with no tolerance. Inside, the
                // pixel is compared with the reference painted whole; the rim is in neither count,
                // because the marker shines through it.
                if (!drawn.containsPoint (at) || !juce::Rectangle<int> (600, 264).contains (at))
                    overwritten += pixel != marker ? 1 : 0;
                else if (interior.contains (at))
                    misplaced += parallaxChannelGap (pixel, plain.getPixelAt (at.x, at.y)) > 2 ? 1 : 0;
            }
        EXPECT_EQ (overwritten, 0);
        EXPECT_EQ (misplaced, 0);
        shown.setLookAndFeel (nullptr);
        reference.setLookAndFeel (nullptr);
    }
}

TEST (ParallaxField, AnchorPlacesTheBeam)
{
    // 400 x 200 expanded: plot (25.5, 51.5, 349, 90); the beam's left cap at x 65.
    for (const auto& [anchor, fraction] : {std::pair{1.0f, 0.18f}, std::pair{0.0f, 0.82f}})
    {
        Zuzorudiv::ParallaxFieldVisualizer field;
        field.setSize (400, 200);
        field.setViewMode (Zuzorudiv::ParallaxFieldVisualizer::ViewMode::expanded);
        field.smoothed.anchor = anchor;
        field.smoothed.precedence = 0.5f;
        const auto image = orlune::test::ui::paintToImage (field);
        int bestY = 0, best = -1;
        // Searches one pixel column through the beam's cap for its brightest row. Of equal rows
        // the first wins, and 0.5 is added below to compare the pixel's centre.
        for (int y = 52; y < 141; ++y)
            if (const int b = parallaxBrightness (image.getPixelAt (65, y)); b > best)
                best = b, bestY = y;
        EXPECT_NEAR ((float)bestY + 0.5f, 51.5f + fraction * 90.0f, 2.0f) << anchor;
    }
}

// Each card reads its own lane's module, one snapshot and one record a tick, only while
// showing; the bypass follows B on the next tick.
TEST_F (ParallaxCard, FeedsFromItsOwnLane)
{
    auto* first = insertParallax (1);
    auto* second = insertParallax (5);
    ASSERT_TRUE (first != nullptr && second != nullptr);
    auto panelA = makePanel (1);
    auto panelB = makePanel (5);
    panelA->setSize (300, 250);
    panelB->setSize (300, 250);
    // The tick reads the rings only while the panel is showing, so both panels need a real window.
    orlune::test::ui::ShownInWindow shownA (*panelA), shownB (*panelB);

    publishRecord (*first, 0.2f);
    publishRecord (*first, 0.3f);
    publishRecord (*second, 0.9f);
    publishBlock (*first, 0.25f);
    publishBlock (*first, 0.5f);
    panelA->timerCallback();
    panelB->timerCallback();
    // Two records were waiting, and the tick took the older one. The second, 0.3, has to be left
    // for the next tick and must not be skipped.
    EXPECT_FLOAT_EQ (panelA->fieldVisualizer->telemetry.width, 0.2f);
    EXPECT_FLOAT_EQ (panelB->fieldVisualizer->telemetry.width, 0.9f);
    EXPECT_FLOAT_EQ (panelA->fieldVisualizer->snapshot.getSample (0, 10), 0.25f);
    EXPECT_EQ (panelB->fieldVisualizer->snapshot.getNumChannels(), 0) << "lane 5 published no block";
    panelA->timerCallback();
    EXPECT_FLOAT_EQ (panelA->fieldVisualizer->telemetry.width, 0.3f);
    EXPECT_FLOAT_EQ (panelA->fieldVisualizer->snapshot.getSample (1, 10), -0.5f);
    // Two ticks have used up both records, so a further read finds nothing.
    EXPECT_FALSE (first->getTelemetrySnapshots().readOldest ([] (const auto&) {}));

    // Bypass reaches the picture on the next tick, with nothing new in the rings.
    panelA->bypassButton.setToggleState (true, juce::dontSendNotification);
    panelA->timerCallback();
    EXPECT_TRUE (panelA->fieldVisualizer->bypassed);

    // Hidden, the tick leaves the rings alone.
    shownA.window.setVisible (false);
    publishRecord (*first, 0.7f);
    panelA->bypassButton.setToggleState (false, juce::dontSendNotification);
    // Neither the waiting record nor the released bypass button may take effect: the width stays
    // at 0.3 and the field stays bypassed. The last check finds the record still in the ring.
    panelA->timerCallback();
    EXPECT_FLOAT_EQ (panelA->fieldVisualizer->telemetry.width, 0.3f);
    EXPECT_TRUE (panelA->fieldVisualizer->bypassed);
    EXPECT_TRUE (first->getTelemetrySnapshots().readOldest ([] (const auto&) {}));
}

// Rows 1 and 9: the Parallax card at both sizes fed a stereo snapshot, and the Rerarera
// monitor in both views.
TEST_F (ParallaxCard, GalleryCardAndStepMonitorInBothThemes)
{
    for (const int row : {0, 8})
    {
        const auto& descriptor = registry()[(size_t)row];
        // The theme has to be applied before anything is painted, since the card, the monitor and
        // the sheet's background all take their colours from the editor's look.
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Holds four pictures with a margin of 10: the compact card and the compact monitor on the
        // left, the expanded card from y = 10 to 530 and the expanded monitor from 540 to 780 on
        // the right.
        juce::Image sheet (juce::Image::ARGB, 940, 800, true);
        juce::Graphics g (sheet);
        g.fillAll (
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));

        auto card = std::make_unique<Zuzorudiv::FXModuleComponent> (
            *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor, processor->getValueTreeState(),
            nullptr, 2, Zuzorudiv::Parallax);
        auto* panel = dynamic_cast<Zuzorudiv::ZuzorudivParallaxPanel*> (card->modulePanel.get());
        ASSERT_NE (panel, nullptr);
        card->setSize (300, 250);
        orlune::test::ui::ShownInWindow shown (*card, PluginEditorTestAccess::lookAndFeel (*editor).get());
        auto& field = *panel->fieldVisualizer;
        ORLUNE::Visualization::ParallaxTelemetry record;
        record.width = 0.8f;
        record.depth = 0.6f;
        record.mix = 0.7f;
        record.bloom = 0.4f;
        record.centerLock = 0.35f;
        record.correlation = 0.53f;
        record.midEnergy = 0.6f;
        record.sideEnergy = 0.4f;
        record.anchor = 0.4f;
        record.precedence = 0.7f;
        record.skew = 0.37f;
        record.air = 0.5f;
        // The record goes straight to the field and not through a module's ring, so the picture
        // does not depend on the rack.
        field.setTelemetry (record);
        field.pushAudioSnapshot (parallaxSine (2, 0.7f, 0.45f));
        // Enough ticks for the slowest step checked above too: at 0.119 a tick, about 0.00004 of
        // the distance remains after 80.
        for (int i = 0; i < 80; ++i)
            field.timerCallback();
        EXPECT_EQ (Zuzorudiv::ParallaxFieldVisualizer::descriptorFor (field.smoothed), "IMMERSIVE");

        const auto compact = orlune::test::ui::paintToImage (*card);
        // A legibility check for each theme: more than ten pixels in the label must stand out from
        // the pixel just inside its corner, which is taken as the background.
        for (auto* label : {&panel->knobLabels[0], &panel->knobLabels[2], &panel->monitorCaption})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           compact, label->getBounds(), compact.getPixelAt (label->getX() + 1, label->getY() + 1), 40),
                       10)
                << descriptor.key << " " << label->getText();
        g.drawImageAt (compact, 10, 10);

        card->setSize (600, 520);
        panel->setExpandedView (true);
        const auto expanded = orlune::test::ui::paintToImage (*card);
        for (auto* label : {&panel->knobLabels[4], &panel->knobLabels[7], &panel->monitorCaption})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           expanded, label->getBounds(), expanded.getPixelAt (label->getX() + 1, label->getY() + 1), 40),
                       10)
                << descriptor.key << " " << label->getText();
        g.drawImageAt (expanded, 330, 10);

        // The step monitor: 16 steps, a capture shape, in sync with the host locked.
        Zuzorudiv::RerareraVisualizer monitor;
        monitor.setLookAndFeel (PluginEditorTestAccess::lookAndFeel (*editor).get());
        ORLUNE::Visualization::RerareraTelemetry steps;
        steps.syncEnabled = steps.hostRunning = steps.hostLocked = steps.eventActive = 1;
        steps.divisionIndex = 10;
        steps.gate = 0.6f;
        steps.sliceMs = 120.0f;
        steps.captureQuality = 0.8f;
        steps.repeats = 4;
        steps.spread = 0.5f;
        steps.mix = 0.65f;
        for (int i = 0; i < 16; ++i)
        {
            auto& entry = steps.history[(size_t)i];
            // Every third step is silent, and steps 1, 6 and 11 are reversed. Step 11 is both, so
            // the picture also covers a reversed step that did not fire.
            entry.fired = i % 3 != 2;
            entry.reversed = i % 5 == 1;
            entry.gate = 0.3f + 0.04f * (float)i;
            // Steps that fired fade from 1.0 at the first to 0.325 at the last; silent ones have
            // no intensity.
            entry.intensity = entry.fired != 0 ? 1.0f - 0.045f * (float)i : 0.0f;
        }
        // A decaying sine of about 21 samples per cycle, so that the capture shape has a
        // recognisable outline.
        for (int i = 0; i < 128; ++i)
            steps.slicePicture[(size_t)i] = std::sin ((float)i * 0.3f) * std::exp (-(float)i / 70.0f);
        monitor.setTelemetry (steps);
        for (int i = 0; i < 120; ++i)
            monitor.timerCallback();
        monitor.setSize (300, 130);
        const auto compactMonitor = orlune::test::ui::paintToImage (monitor);
        EXPECT_EQ (monitor.stateChipText(), "LIVE");
        g.drawImageAt (compactMonitor, 10, 280);
        monitor.setViewMode (1);
        monitor.setSize (600, 240);
        EXPECT_EQ (monitor.gridChipText(), "GRID 1/8 D");
        EXPECT_EQ (monitor.hostChipText(), "HOST LOCKED");
        g.drawImageAt (orlune::test::ui::paintToImage (monitor), 330, 540);
        // The monitor lets go of the editor's look before the next round applies another theme.
        monitor.setLookAndFeel (nullptr);

        // The part of the theme key after its first dot, which keeps the two sheets' file names
        // apart.
        const auto key = descriptor.key.fromFirstOccurrenceOf (".", false, false);
        orlune::test::ui::writeToGallery (sheet, "fx-parallax-rerarera-" + key + ".png");
    }
}
