/*
 * Checks an EQ card panel and its response display against live parameters on lanes 0 and 3. A
 * test builds the panel through the fixture, writes plain parameter values with setEq(), then
 * reads back knob values, the curve's path points or painted pixels. The display keeps its curve
 * until a resize or a timer tick drops it, so a test that changes a value makes one of these calls
 * before it asks for the curve again. Parameter values outlive a test, so the fixture puts them
 * back to their defaults afterwards.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "ui/fx/eq/EQResponseDisplay.h"
#include "ui/fx/rack/FXModuleComponent.h"
#include "ui/fx/eq/ZuzorudivEQPanel.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The static eqParameter() reaches the processor, so that object belongs to the suite and not to
// one test; the attachment containers are new for each test.
class EQCard : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        // Lanes 0 and 3 are the ones the tests here write. Without the reset, the flat-curve check
        // would depend on which test ran before it.
        for (const int lane : {0, 3})
            for (const char* field : {"low_gain", "mid_freq", "mid_gain", "high_gain", "mid_q"})
                if (auto* p = eqParameter (lane, field))
                    p->setValueNotifyingHost (p->getDefaultValue());
    }

    std::unique_ptr<Zuzorudiv::ZuzorudivEQPanel> makePanel (int lane)
    {
        return std::make_unique<Zuzorudiv::ZuzorudivEQPanel> (*editor, processor->getValueTreeState(), lane, sliders,
                                                              combos, buttons);
    }

    static juce::RangedAudioParameter* eqParameter (int lane, const char* field)
    {
        return processor->getValueTreeState().getParameter ("zuzorudiv_" + juce::String (lane) + "_eq_" + field);
    }

    static void setEq (int lane, const char* field, float plainValue)
    {
        // A failed ASSERT_NE leaves only this function, which is why it must return void; the
        // calling test runs on. The host setter takes a value from 0 to 1, so a plain one, such as
        // a Q of 4, is first converted by the parameter's own range.
        auto* p = eqParameter (lane, field);
        ASSERT_NE (p, nullptr) << field;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    PanelBase::SliderAttachments sliders;
    PanelBase::ComboBoxAttachments combos;
    PanelBase::ButtonAttachments buttons;
};

juce::Rectangle<int> eqRect (int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// The level in dB a curve point's y stands for in the display's plot.
float eqLevelAtY (juce::Rectangle<float> plot, float y)
{
    // The plot spans 36 dB, from -18 at its bottom to +18 at its top. With top 6 and height 236, y
    // = 124 gives (242 - 124) / 236 * 36 - 18 = 0 dB.
    return (plot.getBottom() - y) / plot.getHeight() * 36.0f - 18.0f;
}

std::vector<juce::Point<float>> eqCurvePoints (const juce::Path& path)
{
    // x1, y1 is the end point of a start or line element, so this suits a path of one start and
    // straight lines; a curve element would yield its first control point instead.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}
} // namespace

TEST_F (EQCard, BindsFiveKnobsToTheLane)
{
    auto panel = makePanel (3);
    EXPECT_EQ (panel->titleLabel.getText(), "EQ");
    EXPECT_EQ (panel->moduleTypeName, "EQ");
    struct Case
    {
        const char* field;
        const char* name;
        const char* caption;
        int destination;
    };
    // The order has to match the panel's knob indexes, since row i is compared with knobs[i] and
    // captions[i].
    const Case cases[] = {{"low_gain", "Low Gain", "Low", 162},
                          {"mid_freq", "Mid Freq", "Mid Freq", 163},
                          {"mid_gain", "Mid Gain", "Mid Gain", 164},
                          {"high_gain", "High Gain", "High", 165},
                          {"mid_q", "Mid Q", "Mid Q", 234}};
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto& knob = *panel->knobs[i];
        EXPECT_EQ (knob.getParameterId(), juce::String ("zuzorudiv_3_eq_") + c.field);
        // Names count lanes from one and ids from zero, so lane 3 reads as EQ 4.
        EXPECT_EQ (knob.getDisplayName(), "EQ 4" + juce::String::fromUTF8 (" \xc2\xb7 ") + c.name);
        EXPECT_EQ (knob.destinationId, c.destination);
        EXPECT_EQ (knob.lane, 3);
        EXPECT_EQ (panel->captions[i].getText(), c.caption);
        EXPECT_FLOAT_EQ (panel->captions[i].getFont().getHeight(), 11.0f);
        EXPECT_EQ (knob.isTextBoxEditable(), i != Zuzorudiv::ZuzorudivEQPanel::midQKnob);
    }

    // The attachments carry values both ways.
    setEq (3, "mid_q", 4.0f);
    EXPECT_NEAR (panel->knobs[Zuzorudiv::ZuzorudivEQPanel::midQKnob]->getValue(), 4.0, 1.0e-4);
    // The synchronous notification makes the slider's listeners run before the next line reads the
    // raw parameter; with an asynchronous one the old value could still be there.
    panel->knobs[Zuzorudiv::ZuzorudivEQPanel::lowGainKnob]->setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getValueTreeState().getRawParameterValue ("zuzorudiv_3_eq_low_gain")->load(), 0.75f);

    // The card builds this panel for the three-band EQ.
    Zuzorudiv::FXModuleComponent card (*PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel, *editor, *processor,
                                       processor->getValueTreeState(), nullptr, 3, Zuzorudiv::EQ);
    EXPECT_NE (dynamic_cast<Zuzorudiv::ZuzorudivEQPanel*> (card.modulePanel.get()), nullptr);
}

TEST_F (EQCard, CurveFollowsTheParameters)
{
    using D = Zuzorudiv::EQResponseDisplay;
    auto panel = makePanel (0);
    panel->setSize (600, 300);
    panel->setExpandedView (true);
    auto& display = *panel->display;
    const auto plot = display.getPlotArea();
    // The expanded display is 309 by 248; margins of 8 at the sides and 6 above and below leave
    // 293 by 236.
    ASSERT_EQ (plot, juce::Rectangle<float> (8.0f, 6.0f, 293.0f, 236.0f));

    // Flat: every point on the 0 dB line.
    auto points = eqCurvePoints (display.getCurve());
    ASSERT_EQ (points.size(), (size_t)D::curvePoints);
    for (const auto& p : points)
        EXPECT_NEAR (eqLevelAtY (plot, p.y), 0.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (points.front().x, plot.getX());
    EXPECT_FLOAT_EQ (points.back().x, plot.getRight());

    // Low gain up: +11.76 dB at 20 Hz, +6 dB at 150 Hz, 0 dB at the top; the handle on +12 dB at 150 Hz.
    setEq (0, "low_gain", 1.0f);
    // The panel is in no shown window, where a timer tick leaves the curve alone, so resized() is
    // called by hand to have getCurve() sample the new value.
    display.resized();
    points = eqCurvePoints (display.getCurve());
    EXPECT_NEAR (eqLevelAtY (plot, points.front().y), 0.9799478f * 12.0f, 1.0e-3f);
    EXPECT_NEAR (eqLevelAtY (plot, points.back().y), 0.0f, 0.01f);
    // The first argument is the base 10 logarithm of the frequency. At 150 Hz the shelf has
    // reached half of its 12 dB, while the handle sits at the full 12.
    EXPECT_NEAR (D::levelAt (std::log10 (150.0f), 12.0f, 0.0f, 0.0f, 3.0f, 1.3f), 6.0f, 1.0e-3f);
    const auto lowHandle = display.handleCentre (plot, D::low);
    // Frequencies lie on a logarithmic axis from 20 Hz to 20 kHz: ln(150 / 20) / ln(1000) = 0.2917
    // of the width, or about x = 93.5.
    EXPECT_NEAR ((lowHandle.x - plot.getX()) / plot.getWidth(), 0.291687f, 1.0e-6f);
    EXPECT_NEAR (D::xForFrequency (plot, 150.0f), lowHandle.x, 1.0e-3f);
    EXPECT_FLOAT_EQ (lowHandle.y, D::yForLevel (plot, 12.0f));

    // Mid frequency 0.5 and mid gain up: the bell's top and its handle at 1 kHz.
    setEq (0, "low_gain", 0.5f);
    setEq (0, "mid_gain", 1.0f);
    setEq (0, "mid_freq", 0.5f);
    display.resized();
    points = eqCurvePoints (display.getCurve());
    // y grows downwards, so the smallest y is the highest level. The bell's top may fall between
    // samples, hence a tolerance of a 159th of the width, about 1.8 px.
    const auto top = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; });
    const float oneKilohertz = plot.getX() + 0.56632334f * plot.getWidth();
    EXPECT_NEAR (top->x, oneKilohertz, plot.getWidth() / 159.0f);
    const auto midHandle = display.handleCentre (plot, D::mid);
    EXPECT_NEAR (midHandle.x, oneKilohertz, 1.0e-3f);
    EXPECT_FLOAT_EQ (midHandle.y, D::yForLevel (plot, 12.0f));

    // Q sets the bell's width: the widest below 0.1, the narrowest from 8 on.
    struct QCase
    {
        float q, width;
    };
    // The width is 1.3 divided by Q, with Q held between 0.1 and 8: 1.3 / 0.1 = 13 and 1.3 / 8 =
    // 0.1625.
    for (const auto& c :
         {QCase{0.05f, 13.0f}, QCase{0.1f, 13.0f}, QCase{1.0f, 1.3f}, QCase{8.0f, 0.1625f}, QCase{18.0f, 0.1625f}})
        EXPECT_FLOAT_EQ (D::bellWidthFor (c.q), c.width) << c.q;

    // Levels beyond the range sit on the plot's edges.
    EXPECT_FLOAT_EQ (D::yForLevel (plot, 30.0f), plot.getY());
    EXPECT_FLOAT_EQ (D::yForLevel (plot, -30.0f), plot.getBottom());
}

// Shown, the display rebuilds only after a value moved; hidden it idles.
TEST_F (EQCard, DisplayRedrawsWhenAValueMoves)
{
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    // The window comes before the first tick because the display acts on ticks only while it is
    // showing.
    orlune::test::ui::ShownInWindow shown (*panel);
    auto& display = *panel->display;
    // getCurve() builds the path on demand and leaves it in curve, so an empty curve means that a
    // rebuild is due.
    display.getCurve();
    ASSERT_FALSE (display.curve.isEmpty());
    display.timerCallback();
    EXPECT_FALSE (display.curve.isEmpty()) << "nothing moved";
    setEq (0, "high_gain", 0.8f);
    display.timerCallback();
    EXPECT_TRUE (display.curve.isEmpty());
    // Refills the curve before hiding; otherwise the last check would find it empty even if the
    // hidden tick did nothing.
    display.getCurve();
    shown.window.setVisible (false);
    setEq (0, "high_gain", 0.2f);
    display.timerCallback();
    EXPECT_FALSE (display.curve.isEmpty()) << "hidden";
}

// A parameter that does not exist leaves the background and the grid: no curve, no handles.
TEST_F (EQCard, MissingParameterDrawsOnlyTheGrid)
{
    using D = Zuzorudiv::EQResponseDisplay;
    // The ids stand in the order of the display's value indexes, so missing[D::midQ] replaces just
    // the last one.
    const std::array<juce::String, D::numValues> complete{"zuzorudiv_0_eq_low_gain", "zuzorudiv_0_eq_mid_freq",
                                                          "zuzorudiv_0_eq_mid_gain", "zuzorudiv_0_eq_high_gain",
                                                          "zuzorudiv_0_eq_mid_q"};
    setEq (0, "low_gain", 0.9f);
    auto missing = complete;
    missing[D::midQ] = "zuzorudiv_0_eq_no_such";
    D whole (processor->getValueTreeState(), complete), partial (processor->getValueTreeState(), missing);
    for (auto* d : {&whole, &partial})
        d->setSize (276, 85);
    EXPECT_TRUE (whole.hasAllValues());
    EXPECT_FALSE (partial.hasAllValues());
    EXPECT_TRUE (partial.getCurve().isEmpty());

    const auto withCurve = orlune::test::ui::paintToImage (whole);
    const auto gridOnly = orlune::test::ui::paintToImage (partial);
    const auto plotArea = whole.getPlotArea().toNearestInt();
    // The smaller the distance, the closer some pixel comes to the curve's colour. The gap between
    // 60 and 120 leaves room for antialiased edges and blending.
    EXPECT_LT (orlune::test::ui::nearestDistance (withCurve, plotArea, D::curveColour), 60);
    EXPECT_GT (orlune::test::ui::nearestDistance (gridOnly, plotArea, D::curveColour), 120);
    // The 0 dB line is drawn in both.
    const int zeroY = juce::roundToInt (D::yForLevel (whole.getPlotArea(), 0.0f));
    EXPECT_GT (gridOnly.getPixelAt (20, zeroY).getBrightness(), gridOnly.getPixelAt (20, zeroY + 6).getBrightness());
}

TEST_F (EQCard, LaysOutCompactAndExpanded)
{
    using P = Zuzorudiv::ZuzorudivEQPanel;
    auto panel = makePanel (0);
    panel->setSize (300, 200);
    EXPECT_EQ (panel->display->getBounds(), eqRect (12, 38, 276, 85));
    // Three columns share 272 px as 90, 90 and 92, the last one taking the remainder. The caption
    // starts where its knob ends, at 127 + 53 = 180.
    EXPECT_EQ (panel->knobs[P::lowGainKnob]->getBounds(), eqRect (14, 127, 90, 53));
    EXPECT_EQ (panel->captions[P::lowGainKnob].getBounds(), eqRect (14, 180, 90, 14));
    EXPECT_EQ (panel->knobs[P::midGainKnob]->getBounds(), eqRect (104, 127, 90, 53));
    EXPECT_EQ (panel->knobs[P::highGainKnob]->getBounds(), eqRect (194, 127, 92, 53));
    for (const auto k : {P::midFreqKnob, P::midQKnob})
        EXPECT_FALSE (panel->knobs[(size_t)k]->isVisible() || panel->captions[(size_t)k].isVisible());

    panel->setSize (600, 300);
    panel->setExpandedView (true);
    EXPECT_EQ (panel->display->getBounds(), eqRect (14, 40, 309, 248));
    // 251 px in three columns give 83, 83 and 85; the lower row splits the same width into 125 and
    // 126.
    EXPECT_EQ (panel->knobs[P::lowGainKnob]->getBounds(), eqRect (335, 34, 83, 116));
    EXPECT_EQ (panel->knobs[P::midFreqKnob]->getBounds(), eqRect (418, 34, 83, 116));
    EXPECT_EQ (panel->knobs[P::highGainKnob]->getBounds(), eqRect (501, 34, 85, 116));
    EXPECT_EQ (panel->knobs[P::midGainKnob]->getBounds(), eqRect (335, 164, 125, 116));
    // This knob is inset by 2 px on each side of its 126 by 116 cell, while its caption keeps the
    // full cell width.
    EXPECT_EQ (panel->knobs[P::midQKnob]->getBounds(), eqRect (462, 166, 122, 112));
    EXPECT_EQ (panel->captions[P::midQKnob].getBounds(), eqRect (460, 280, 126, 14));
    for (const auto k : {P::midFreqKnob, P::midQKnob})
        EXPECT_TRUE (panel->knobs[(size_t)k]->isVisible() && panel->captions[(size_t)k].isVisible());

    // Too small: nothing moves.
    const auto before = panel->display->getBounds();
    // One side at a time becomes too small: a width of 16, then a height of 40. The old bounds
    // must survive both.
    panel->setSize (16, 300);
    EXPECT_EQ (panel->display->getBounds(), before);
    panel->setSize (300, 40);
    EXPECT_EQ (panel->display->getBounds(), before);
}
