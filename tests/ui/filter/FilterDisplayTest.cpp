#include "core/ParamIDs.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/FilterDisplay.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/SyntheticMouseEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Curve displays over the suite's processor, prepared at 48 kHz, with an editor open (its Key
// Seal service is the one the displays find). Each test starts with both filters LP24 at
// 1 kHz, no resonance, the link off.
class FilterDisplayTest : public OpenEditorTestFixture
{
protected:
    void SetUp() override
    {
        OpenEditorTestFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        for (const char* id : {"FILTER1_TYPE", "FILTER2_TYPE", "FILTER1_RESONANCE", "FILTER2_RESONANCE", "FILTER_LINK"})
            setParameter (id, 0.0f);
        setParameter ("FILTER1_CUTOFF", 1000.0f);
        setParameter ("FILTER2_CUTOFF", 1000.0f);
    }

    static std::unique_ptr<FilterDisplay> makeDisplay (int filter, int size = 200)
    {
        auto display = std::make_unique<FilterDisplay> (*processor, filter);
        display->setSize (size, size);
        return display;
    }

    static void press (FilterDisplay& d, juce::Point<float> at, int clicks = 1)
    {
        d.mouseDown (orlune::test::ui::syntheticMouseEvent (d, at, at, juce::ModifierKeys::leftButtonModifier, clicks));
    }
    static void drag (FilterDisplay& d, juce::Point<float> from, juce::Point<float> to)
    {
        d.mouseDrag (orlune::test::ui::syntheticMouseEvent (d, to, from, juce::ModifierKeys::leftButtonModifier));
    }
    static void release (FilterDisplay& d, juce::Point<float> from, juce::Point<float> to)
    {
        d.mouseUp (orlune::test::ui::syntheticMouseEvent (d, to, from, {}));
    }
};

std::vector<juce::Point<float>> filterDisplayPointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);
    return points;
}

// Counts the host gestures a parameter opens and closes.
struct FilterDisplayGestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit FilterDisplayGestureCounter (juce::AudioProcessorParameter& p)
        : watched (p)
    {
        watched.addListener (this);
    }
    ~FilterDisplayGestureCounter() override { watched.removeListener (this); }
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& watched;
    int begins = 0, ends = 0, changes = 0;
};

// The y a curve point of a magnitude lands on.
float filterDisplayYFor (const FilterDisplay::Geometry& g, double magnitude)
{
    const float db = magnitude > 0.0 ? std::max (-60.0f, (float)(20.0 * std::log10 (magnitude))) : -60.0f;
    return std::max (g.top, g.bottom - (db + 24.0f) / 48.0f * g.plotHeight);
}
} // namespace

TEST_F (FilterDisplayTest, DragScaleRunsFrom20HzTo20kHz)
{
    EXPECT_EQ (FilterDisplay::frequencyToPosition (10.0f), 0.0f) << "below 20 Hz";
    EXPECT_EQ (FilterDisplay::frequencyToPosition (20.0f), 0.0f);
    EXPECT_EQ (FilterDisplay::frequencyToPosition (25000.0f), 1.0f);
    EXPECT_EQ (FilterDisplay::positionToFrequency (-0.5f), 20.0f);
    EXPECT_EQ (FilterDisplay::positionToFrequency (1.5f), 20000.0f);
    for (const float hz : {20.0f, 100.0f, 1000.0f, 12345.0f, 20000.0f})
        EXPECT_NEAR (FilterDisplay::positionToFrequency (FilterDisplay::frequencyToPosition (hz)), hz, hz * 1.0e-4f);
    EXPECT_NEAR (FilterDisplay::frequencyToPosition (10010.0f), std::pow (0.5f, 0.45f), 1.0e-6f);
}

TEST_F (FilterDisplayTest, CurveHasOnePointPerPlotColumnFrom20Hz)
{
    auto display = makeDisplay (0);
    const auto geometry = FilterDisplay::geometryFor (200.0f, 200.0f);
    EXPECT_NEAR (geometry.left, 21.28f, 1.0e-3f);
    EXPECT_NEAR (geometry.plotWidth, 157.44f, 1.0e-3f);

    const auto points = filterDisplayPointsOf (display->curvePath);
    ASSERT_EQ (points.size(), 157u);
    EXPECT_NEAR (points.front().x, 21.28f, 1.0e-3f);
    EXPECT_NEAR (points.back().x, 21.28f + 156.0f, 1.0e-3f);

    // Each column at its frequency on the log axis up to Nyquist, drawn at the live cutoff.
    const float live = processor->getGlobalModulation().getModulatedCutoff (1);
    for (const int i : {0, 40, 100, 156})
    {
        const double f = std::pow (10.0, std::log10 (20.0) + i / 157.0 * (std::log10 (24000.0) - std::log10 (20.0)));
        EXPECT_NEAR (points[(size_t)i].y, filterDisplayYFor (geometry, processor->getFilterMagnitudeResponse (0, f, live)),
                     1.0e-3f)
            << "column " << i;
    }
    // A low-pass passes 20 Hz: at the ladder's pre-drive gain, 1 + 0.5 x (log10 (1000) - log10 (20)) / 3
    // with the cutoff at 1 kHz, between 0 and +3 dB.
    EXPECT_LT (points.front().y, filterDisplayYFor (geometry, 1.0)) << "above 0 dB at 20 Hz";
    EXPECT_GT (points.front().y, filterDisplayYFor (geometry, std::pow (10.0, 3.0 / 20.0))) << "below +3 dB at 20 Hz";
    EXPECT_TRUE (display->linkedCurvePath.isEmpty());

    // No size or no sample rate: empty curves.
    display->setSize (0, 0);
    EXPECT_TRUE (display->curvePath.isEmpty());
    processor->setRateAndBufferSizeDetails (0.0, 256);
    display->setSize (200, 200);
    EXPECT_TRUE (display->curvePath.isEmpty());
    processor->prepareToPlay (48000.0, 256);
}

TEST_F (FilterDisplayTest, EachDisplayDrawsItsOwnFiltersModulatedCutoff)
{
    setParameter ("FILTER1_CUTOFF", 400.0f);
    setParameter ("FILTER2_CUTOFF", 6000.0f);
    juce::AudioBuffer<float> audio (2, 256);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi);
    const auto& modulation = processor->getGlobalModulation();
    const float published[2] = {modulation.getModulatedCutoff (1), modulation.getModulatedCutoff (2)};
    ASSERT_NEAR (published[0], 400.0f, 1.0f);
    ASSERT_NEAR (published[1], 6000.0f, 5.0f);

    // The parameters move on; the curves stay at what the audio thread published.
    setParameter ("FILTER1_CUTOFF", 12000.0f);
    setParameter ("FILTER2_CUTOFF", 12000.0f);
    const auto geometry = FilterDisplay::geometryFor (200.0f, 200.0f);
    for (int filter = 0; filter < 2; ++filter)
    {
        SCOPED_TRACE (filter);
        auto display = makeDisplay (filter);
        const auto points = filterDisplayPointsOf (display->curvePath);
        ASSERT_EQ (points.size(), 157u);
        const double f = std::pow (10.0, std::log10 (20.0) + 120 / 157.0 * (std::log10 (24000.0) - std::log10 (20.0)));
        EXPECT_NEAR (points[120].y,
                     filterDisplayYFor (geometry, processor->getFilterMagnitudeResponse (filter, f, published[filter])),
                     1.0e-3f);
    }
    EXPECT_GT (filterDisplayPointsOf (makeDisplay (0)->curvePath)[120].y,
               filterDisplayPointsOf (makeDisplay (1)->curvePath)[120].y + 20.0f)
        << "filter 1 at 400 Hz lies far below filter 2 at 6 kHz there";
}

TEST_F (FilterDisplayTest, DragMovesCutoffAndResonanceInOneGestureEach)
{
    auto& cutoff = parameter ("FILTER1_CUTOFF");
    auto& resonance = parameter ("FILTER1_RESONANCE");
    struct Case
    {
        const char* name;
        float startHz;
        juce::Point<float> travel;
        float endHz, endResonance;
    };
    for (const auto& c : {Case{"right by the width", 1000.0f, {200.0f, 0.0f}, 20000.0f, 0.0f},
                          Case{"further right stays", 20.0f, {260.0f, 0.0f}, 20000.0f, 0.0f},
                          Case{"left by the width", 5000.0f, {-200.0f, 0.0f}, 20.0f, 0.0f},
                          Case{"up by the height", 1000.0f, {0.0f, -200.0f}, 1000.0f, 1.0f}})
    {
        SCOPED_TRACE (c.name);
        setParameter ("FILTER1_CUTOFF", c.startHz);
        setParameter ("FILTER1_RESONANCE", 0.0f);
        auto display = makeDisplay (0);
        FilterDisplayGestureCounter cutoffGestures (cutoff), resonanceGestures (resonance);

        const juce::Point<float> from (100.0f, 100.0f);
        press (*display, from);
        EXPECT_TRUE (display->parameterGestureActive);
        drag (*display, from, from + c.travel * 0.5f);
        drag (*display, from, from + c.travel);
        release (*display, from, from + c.travel);

        EXPECT_NEAR (valueOf ("FILTER1_CUTOFF"), c.endHz, c.endHz * 2.0e-3f);
        EXPECT_NEAR (valueOf ("FILTER1_RESONANCE"), c.endResonance, 1.0e-4f);
        EXPECT_EQ (cutoffGestures.begins, 1);
        EXPECT_EQ (cutoffGestures.ends, 1);
        EXPECT_EQ (resonanceGestures.begins, 1);
        EXPECT_EQ (resonanceGestures.ends, 1);
        EXPECT_FALSE (display->parameterGestureActive);
    }

    // A drag without a press changes nothing; the other filter's parameters never move.
    auto display = makeDisplay (0);
    FilterDisplayGestureCounter cutoffGestures (cutoff);
    drag (*display, {10.0f, 10.0f}, {150.0f, 10.0f});
    EXPECT_EQ (cutoffGestures.changes, 0);
    EXPECT_NEAR (valueOf ("FILTER2_CUTOFF"), 1000.0f, 1.0f);

    // A display that goes mid-drag closes its host gestures.
    press (*display, {50.0f, 50.0f});
    display.reset();
    EXPECT_EQ (cutoffGestures.begins, 1);
    EXPECT_EQ (cutoffGestures.ends, 1);
}

TEST_F (FilterDisplayTest, DoubleClickOpensNoGestureAndCallsItsCallback)
{
    auto display = makeDisplay (1);
    FilterDisplayGestureCounter gestures (parameter ("FILTER2_CUTOFF"));
    const juce::Point<float> at (60.0f, 60.0f);
    display->mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (*display, at, at, {}, 2)); // nothing set

    int opened = 0;
    display->onDoubleClick = [&] { ++opened; };
    press (*display, at);
    release (*display, at, at);
    press (*display, at, 2);
    EXPECT_FALSE (display->parameterGestureActive);
    release (*display, at, at);
    display->mouseDoubleClick (orlune::test::ui::syntheticMouseEvent (*display, at, at, {}, 2));

    EXPECT_EQ (opened, 1);
    EXPECT_EQ (gestures.begins, 1) << "only the first press";
    EXPECT_EQ (gestures.ends, 1);
}

TEST_F (FilterDisplayTest, KeySealGesturesWriteLocksNotParameters)
{
    auto& adapter =
        orlune::test::ui::RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
    auto display = makeDisplay (1);
    FilterDisplayGestureCounter cutoffGestures (parameter ("FILTER2_CUTOFF")),
        resonanceGestures (parameter ("FILTER2_RESONANCE"));
    const juce::Point<float> from (100.0f, 100.0f);

    // Refused: nothing is written, no host gesture opens.
    adapter.beginAnswer = KeysealGestureAdapter::Blocked;
    press (*display, from);
    drag (*display, from, {180.0f, 20.0f});
    release (*display, from, {180.0f, 20.0f});
    ASSERT_EQ (adapter.begun.size(), 1u);
    EXPECT_EQ (adapter.begun[0], "FILTER2_CUTOFF,FILTER2_RESONANCE / Key Seal Filter Display Gesture");
    EXPECT_TRUE (adapter.updates.empty());
    EXPECT_EQ (adapter.ends, 0);

    // Captured: one batch per drag event, cutoff in Hz first, from the note's own values.
    adapter.beginAnswer = KeysealGestureAdapter::Began;
    adapter.initialValue = 0.0f; // below 20 Hz: the drag starts at position 0, resonance 0
    press (*display, from);
    EXPECT_TRUE (display->keySealGestureActive);
    drag (*display, from, {200.0f, 150.0f});
    drag (*display, from, {200.0f, 50.0f});
    release (*display, from, {200.0f, 50.0f});

    EXPECT_EQ (adapter.nativeBatches, 2);
    ASSERT_EQ (adapter.updates.size(), 4u);
    const auto& resonance = parameter ("FILTER2_RESONANCE");
    const std::pair<const char*, float> expected[] = {
        {"FILTER2_CUTOFF", FilterDisplay::positionToFrequency (0.5f)},
        {"FILTER2_RESONANCE", resonance.convertFrom0to1 (0.0f)},
        {"FILTER2_CUTOFF", FilterDisplay::positionToFrequency (0.5f)},
        {"FILTER2_RESONANCE", resonance.convertFrom0to1 (0.25f)}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (adapter.updates[i].first, expected[i].first);
        EXPECT_NEAR (adapter.updates[i].second, expected[i].second, 1.0e-3f) << i;
    }
    EXPECT_EQ (adapter.ends, 1);
    EXPECT_FALSE (display->keySealGestureActive);
    EXPECT_EQ (cutoffGestures.begins + cutoffGestures.changes + resonanceGestures.begins + resonanceGestures.changes, 0);
    EXPECT_NEAR (valueOf ("FILTER2_CUTOFF"), 1000.0f, 1.0f);

    // A display that goes while its lock gesture runs abandons it.
    press (*display, from);
    display.reset();
    EXPECT_EQ (adapter.cancels, 1);
}

TEST_F (FilterDisplayTest, TicksWhileShowingFollowTheLinkAndRepaintOnlyOnChange)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 400, 300);
    auto display = makeDisplay (0);
    display->setTopLeftPosition (10, 10);
    EXPECT_TRUE (display->isTimerRunning());

    // Hidden: the tick does nothing, not even follow the link.
    setParameter ("FILTER_LINK", 1.0f);
    display->timerCallback();
    EXPECT_TRUE (display->linkedCurvePath.isEmpty());

    window.addAndMakeVisible (*display);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (display->isShowing());
    int repaints = 0;
    display->setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    repaints = 0;

    // Shown: the timer ticked at once and drew filter 2 at its own cutoff (the parameter, not
    // the live one).
    EXPECT_TRUE (display->isTicking());
    const auto geometry = FilterDisplay::geometryFor (200.0f, 200.0f);
    const auto linked = filterDisplayPointsOf (display->linkedCurvePath);
    ASSERT_EQ (linked.size(), 157u);
    const double f = std::pow (10.0, std::log10 (20.0) + 90 / 157.0 * (std::log10 (24000.0) - std::log10 (20.0)));
    EXPECT_NEAR (linked[90].y, filterDisplayYFor (geometry, processor->getFilterMagnitudeResponse (1, f, -1.0f)), 1.0e-3f);

    // Nothing changed: the curves are not even built again, and nothing repaints. The other
    // filter's type changes: the linked curve follows at the next tick.
    const int builds = display->curveBuilds;
    for (int tick = 0; tick < 3; ++tick)
        display->timerCallback();
    EXPECT_EQ (display->curveBuilds, builds);
    EXPECT_EQ (repaints, 0);
    setParameter ("FILTER2_TYPE", 2.0f); // HP12
    display->timerCallback();
    EXPECT_EQ (display->curveBuilds, builds + 1);
    EXPECT_EQ (repaints, 1);
    EXPECT_NE (filterDisplayPointsOf (display->linkedCurvePath)[90].y, linked[90].y);

    // Its own resonance: its own curve, at the next tick.
    const auto own = filterDisplayPointsOf (display->curvePath);
    setParameter ("FILTER1_RESONANCE", 0.8f);
    display->timerCallback();
    EXPECT_EQ (repaints, 2);
    EXPECT_NE (filterDisplayPointsOf (display->curvePath), own);

    // Link off: empty, whatever the other filter does.
    setParameter ("FILTER_LINK", 0.0f);
    display->timerCallback();
    EXPECT_TRUE (display->linkedCurvePath.isEmpty());
    setParameter ("FILTER2_TYPE", 3.0f);
    display->timerCallback();
    EXPECT_TRUE (display->linkedCurvePath.isEmpty());

    display->setCachedComponentImage (nullptr);
    window.removeChildComponent (display.get());
}

// Every setting either curve is measured from, of the display's filter and of the linked one,
// draws the curves again at the next tick, and only then. (Its own cutoff gives way to the
// live one the audio thread publishes, which an earlier test of the suite did.)
TEST_F (FilterDisplayTest, EverySettingOfEitherLinkedFilterRedrawsAtTheNextTick)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 400, 300);
    setParameter ("FILTER_LINK", 1.0f);
    auto display = makeDisplay (0);
    window.addAndMakeVisible (*display);
    window.addToDesktop (0);
    window.setVisible (true);
    display->timerCallback();

    for (const char* id : {"FILTER1_TYPE", ParamIDs::FILTER1_RESONANCE, ParamIDs::FILTER1_DRIVE,
                           ParamIDs::FILTER1_CHARACTER, "FILTER2_TYPE", ParamIDs::FILTER2_CUTOFF,
                           ParamIDs::FILTER2_RESONANCE, ParamIDs::FILTER2_DRIVE, ParamIDs::FILTER2_CHARACTER})
    {
        SCOPED_TRACE (id);
        const int builds = display->curveBuilds;
        display->timerCallback();
        EXPECT_EQ (display->curveBuilds, builds);
        auto& p = parameter (id);
        const float before = p.getValue();
        p.setValueNotifyingHost (before < 0.5f ? before + 0.3f : before - 0.3f);
        display->timerCallback();
        EXPECT_EQ (display->curveBuilds, builds + 1);
    }
    window.removeChildComponent (display.get());
}
