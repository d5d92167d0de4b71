/*
 * Drives a RerareraVisualizer by hand, with no window and no running clock. A test fills a
 * telemetry record, hands it over with setTelemetry and steps timerCallback; the ticks ease the
 * shown values towards the record, and the test then reads the chip texts, flashes, smoothed
 * values or a painted image. Texts and values are therefore checked after enough ticks to settle,
 * while flashes are checked right after the tick that starts them.
 */
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/support/RepaintTally.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using RerareraRecord = ORLUNE::Visualization::RerareraTelemetry;

// Calls the timer callback directly, so a tick count stands in for elapsed time and the results
// don't depend on a message loop.
void rerareraTicks (Zuzorudiv::RerareraVisualizer& monitor, int ticks)
{
    for (int i = 0; i < ticks; ++i)
        monitor.timerCallback();
}
} // namespace

// setTelemetry is not called here, so the texts come from the monitor's own starting record.
TEST (RerareraMonitor, DefaultRecordTexts)
{
    Zuzorudiv::RerareraVisualizer monitor;
    rerareraTicks (monitor, 3);
    EXPECT_EQ (monitor.gridChipText(), "FREE-RUN");
    EXPECT_EQ (monitor.hostChipText(), "LOCAL CLOCK");
    EXPECT_EQ (monitor.statusChipText(), "LOW CONF");
    EXPECT_EQ (monitor.directionChipText(), "FORWARD");
    EXPECT_EQ (monitor.modeChipText(), "FREE");
    EXPECT_EQ (monitor.stateChipText(), "DRY");
    EXPECT_EQ (monitor.noticeText(), "LOW CONF 0%");
    EXPECT_EQ (monitor.loopsText(), "1x") << "the default record's 0 repeats read as 1";
    EXPECT_EQ (monitor.lockFlash, 0.0f);
    EXPECT_EQ (monitor.holdFlash, 0.0f);
}

TEST (RerareraMonitor, SyncGridRepeatsAndConfidence)
{
    struct Case
    {
        int division;
        const char* grid;
    };
    // Indexes beyond the table fall back to its end labels: 99 reads as the last one, 1/32, and -3
    // as the first, 4 BARS.
    for (const auto& c : {Case{14, "GRID 1/16 T"}, Case{0, "GRID 4 BARS"}, Case{99, "GRID 1/32"}, Case{-3, "GRID 4 BARS"},
                          Case{10, "GRID 1/8 D"}})
    {
        Zuzorudiv::RerareraVisualizer monitor;
        RerareraRecord record;
        // hostRunning keeps its default, which is why the host chip reads HOST STOPPED although
        // sync is on.
        record.syncEnabled = 1;
        record.divisionIndex = c.division;
        monitor.setTelemetry (record);
        rerareraTicks (monitor, 30);
        EXPECT_EQ (monitor.gridChipText(), c.grid) << c.division;
        EXPECT_EQ (monitor.hostChipText(), "HOST STOPPED");
        EXPECT_EQ (monitor.modeChipText(), "SYNC");
    }

    // The count shown is held to 1 to 8: 0 repeats read as 1x and 12 as 8x.
    for (const auto& [repeats, text] : {std::pair{0, "1x"}, std::pair{1, "1x"}, std::pair{4, "4x"}, std::pair{12, "8x"}})
    {
        Zuzorudiv::RerareraVisualizer monitor;
        RerareraRecord record;
        record.repeats = repeats;
        record.captureQuality = 0.2f;
        monitor.setTelemetry (record);
        rerareraTicks (monitor, 120);
        EXPECT_EQ (monitor.loopsText(), text) << repeats;
        EXPECT_EQ (monitor.noticeText(), "LOW CONF 20%");
    }
}

// The flashes start on rising edges only; the hold flash is gone within 14 ticks.
TEST (RerareraMonitor, FlashesStartOnRisingEdges)
{
    Zuzorudiv::RerareraVisualizer monitor;
    RerareraRecord record;
    // Running but not yet locked: the chip reads ACQUIRE, and no lock flash may start.
    record.syncEnabled = record.hostRunning = 1;
    record.captureQuality = 0.9f;
    monitor.setTelemetry (record);
    rerareraTicks (monitor, 40);
    EXPECT_EQ (monitor.hostChipText(), "HOST ACQUIRE");
    EXPECT_EQ (monitor.lockFlash, 0.0f);

    record.hostLocked = 1;
    monitor.setTelemetry (record);
    // One single tick, since the flash is already down to 0.888 after it and fades further with
    // later ticks.
    monitor.timerCallback();
    EXPECT_NEAR (monitor.lockFlash, 0.888f, 1.0e-5);
    EXPECT_EQ (monitor.stateChipText(), "LOCK");
    rerareraTicks (monitor, 10);
    EXPECT_EQ (monitor.hostChipText(), "HOST LOCKED");
    // hostLocked is still 1 here, so a flash driven by the level instead of the edge would show up
    // as a value above 0.
    rerareraTicks (monitor, 60);
    EXPECT_EQ (monitor.lockFlash, 0.0f) << "a held lock does not flash again";
    EXPECT_EQ (monitor.statusChipText(), "CAPTURE OK");

    // The lock stays on while the capture turns weak, and HOLD takes the state chip over from
    // LOCK.
    record.weakCapture = 1;
    monitor.setTelemetry (record);
    int ticks = 0;
    monitor.timerCallback();
    EXPECT_GT (monitor.holdFlash, 0.8f);
    EXPECT_EQ (monitor.stateChipText(), "HOLD");
    // The limit of 100 ends the loop even if the flash doesn't fade. The tick before the loop
    // isn't counted in it, hence ticks + 1 below.
    while (monitor.holdFlash >= 0.08f && ticks < 100)
    {
        monitor.timerCallback();
        ++ticks;
    }
    EXPECT_LE (ticks + 1, 14);
    rerareraTicks (monitor, 30);
    EXPECT_EQ (monitor.holdFlash, 0.0f);
    EXPECT_EQ (monitor.statusChipText(), "TAIL HOLD") << "the held flag itself";
}

TEST (RerareraMonitor, CaptureWindowRange)
{
    using Z = Zuzorudiv::RerareraVisualizer;
    // For a width of 200 the window stays within 40 to 188, or 36 to 192 with the flag set,
    // however small or large the first argument is.
    EXPECT_FLOAT_EQ (Z::captureWindowWidth (10.0f, 200.0f, false), 40.0f);
    EXPECT_FLOAT_EQ (Z::captureWindowWidth (220.0f, 200.0f, false), 188.0f);
    EXPECT_FLOAT_EQ (Z::captureWindowWidth (0.0f, 200.0f, true), 36.0f);
    EXPECT_FLOAT_EQ (Z::captureWindowWidth (500.0f, 200.0f, true), 192.0f);
    // 115 lies halfway between 10 and 220, so the fraction is 0.5. The 0.82 power lifts it to
    // about 0.566, giving about 123.8 instead of the linear 114.
    const float middle = Z::captureWindowWidth (115.0f, 200.0f, false);
    EXPECT_NEAR (middle, 40.0f + 148.0f * std::pow (0.5f, 0.82f), 1.0e-3);
}

// A NaN in the record counts as 0, so the next normal record shows again.
TEST (RerareraMonitor, NonFiniteRecordDoesNotStick)
{
    Zuzorudiv::RerareraVisualizer monitor;
    RerareraRecord record;
    // Easing from a NaN yields NaN again, so one bad value would stay for good. Scalars, a history
    // step and the slice picture are each given one.
    record.gate = record.sliceMs = std::numeric_limits<float>::quiet_NaN();
    record.history[0].intensity = std::numeric_limits<float>::infinity();
    record.slicePicture[5] = std::numeric_limits<float>::quiet_NaN();
    monitor.setTelemetry (record);
    rerareraTicks (monitor, 2);
    EXPECT_EQ (monitor.smoothed.gate, 0.0f);
    EXPECT_EQ (monitor.smoothed.slice, 0.0f);
    EXPECT_EQ (monitor.smoothedSteps[0].level, 0.0f);
    EXPECT_EQ (monitor.smoothedShape[5], 0.0f);

    record.gate = 0.5f;
    record.sliceMs = 100.0f;
    record.slicePicture[5] = 0.6f;
    monitor.setTelemetry (record);
    // The values ease in from 0, so 80 ticks are run before they are compared with the record.
    rerareraTicks (monitor, 80);
    EXPECT_NEAR (monitor.smoothed.gate, 0.5f, 1.0e-3);
    EXPECT_NEAR (monitor.smoothed.slice, 100.0f, 0.1);
    EXPECT_NEAR (monitor.smoothedShape[5], 0.6f, 1.0e-3);
}

// Bypassed: everything at 40 % of its alpha, then the veil and "BYPASSED".
TEST (RerareraMonitor, BypassDimsThenVeils)
{
    Zuzorudiv::RerareraVisualizer monitor;
    monitor.setSize (600, 240);
    monitor.setViewMode (1);
    RerareraRecord record;
    record.eventActive = 1;
    // Lights the whole history, so the bar under the pixel sampled below is filled.
    for (auto& entry : record.history)
        entry.fired = 1, entry.intensity = 1.0f, entry.gate = 1.0f;
    monitor.setTelemetry (record);
    rerareraTicks (monitor, 60);
    const auto lit = orlune::test::ui::paintToImage (monitor);
    int repaints = 0;
    // JUCE drops repaints of an invisible component, so the tally would stay at 0 without this.
    monitor.setVisible (true);
    // The component takes ownership of the tally, which writes into the local counter.
    monitor.setCachedComponentImage (new orlune::test::ui::RepaintTally (repaints));
    // Cleared after the set-up, so just the repaints from setBypassed count. The second call
    // changes nothing and must add none.
    repaints = 0;
    monitor.setBypassed (true);
    monitor.setBypassed (true);
    EXPECT_EQ (repaints, 1);
    // Takes the tally out again, so the next picture is painted without it.
    monitor.setCachedComponentImage (nullptr);
    const auto dim = orlune::test::ui::paintToImage (monitor);

    // A bar's gate fill, left of the veil's text: amber when live, far darker when bypassed.
    const auto bar = juce::Point<int> (20, 120);
    const auto amber = juce::Colour (0xffffd24a);
    EXPECT_LT (orlune::test::ui::colourDistance (lit.getPixelAt (bar.x, bar.y), amber), 90);
    EXPECT_GT (orlune::test::ui::colourDistance (dim.getPixelAt (bar.x, bar.y), amber), 150);
    // The text is drawn over the middle.
    const auto middle = juce::Rectangle<int> (250, 110, 100, 20);
    EXPECT_LT (orlune::test::ui::nearestDistance (dim, middle, juce::Colour (0xffffe78a)), 60);
    EXPECT_EQ (Zuzorudiv::RerareraVisualizer::syncDivisionLabelForIndex (7), "1/4 D");
}
