/*
 * Draws the step-engine display of an effect from the latest telemetry record. setTelemetry only
 * stores the record; the timer eases its fields into smoothed copies and runs the lock and hold
 * flashes, and paint reads mostly those copies, so the picture glides between records. Paint first
 * sets the fade factor and draws a cached backdrop, then stacks header, step bars, capture strip
 * and, in the expanded view, metrics. Chip and notice texts are picked from the smoothed values by
 * fixed thresholds. The drawing helpers rely on paint having set the fade factor before they run.
 */
#include "ui/fx/rerarera/RerareraVisualizer.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "ui/fx/shared/ActiveMaterials.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
using Rect = juce::Rectangle<float>;

const juce::Colour kAmber (0xffffd24a);
const juce::Colour kAmberHot (0xffffe78a);
const juce::Colour kCarbon (0xff0b0d10);
const juce::Colour kGraphite (0xff14171c);
const juce::Colour kGlass (0xff1a1408);

// Turns NaN and infinity into 0. The smoothed values feed back into themselves, so a single NaN
// let through would stay in them for good.
float finiteOrZero (float value)
{
    return std::isfinite (value) ? value : 0.0f;
}

// The finite check comes before the clamp because a NaN compares false with both limits and would
// pass through jlimit. A non-finite input therefore ends as 0 pulled into the range.
float limited (float value, float low, float high)
{
    return juce::jlimit (low, high, finiteOrZero (value));
}

void approach (float& value, float target, float coefficient)
{
    value += (target - value) * coefficient;
}

juce::Font orbitron (float height, bool bold)
{
    return juce::Font ("Orbitron", height, bold ? juce::Font::bold : juce::Font::plain);
}

// The text's own strings, made once.
const juce::String& text (int index)
{
    // The order must match TextIndex entry for entry. The index is not checked, so a string added
    // here needs its enumerator at the same place.
    static const juce::String texts[] = {"SYNC",        "FREE",         "HOLD",         "LOCK",        "LIVE",
                                         "DRY",         "FREE-RUN",     "LOCAL CLOCK",  "HOST LOCKED", "HOST ACQUIRE",
                                         "HOST STOPPED", "TAIL HOLD",   "LOW CONF",     "LOCKED",      "CAPTURE OK",
                                         "REVERSE",     "FORWARD",      "STEP ENGINE",  "RERARERA MONITOR"};
    return texts[index];
}

enum TextIndex
{
    tSync,
    tFree,
    tHold,
    tLock,
    tLive,
    tDry,
    tFreeRun,
    tLocalClock,
    tHostLocked,
    tHostAcquire,
    tHostStopped,
    tTailHold,
    tLowConf,
    tLocked,
    tCaptureOk,
    tReverse,
    tForward,
    tStepEngine,
    tMonitorTitle
};
} // namespace

RerareraVisualizer::RerareraVisualizer()
    : titleCompact (orbitron (10.5f, true))
    , titleExpanded (orbitron (11.0f, true))
    , chipFont (orbitron (9.2f, true))
    , noticeFont (orbitron (9.5f, true))
    , cellLabelFont (orbitron (8.5f, false))
    , cellValueFont (orbitron (11.0f, true))
    , windowFont (orbitron (8.0f, false))
    , veilCompact (orbitron (11.0f, true))
    , veilExpanded (orbitron (13.0f, true))
{
    // A move or line takes three floats in a juce::Path (marker, x, y), hence three per shape
    // point with a little spare. The paths are members that are cleared and refilled while
    // painting, so the reserved space spares regrowing them.
    shapePath.preallocateSpace (3 * numShapePoints + 8);
    // The reverse arrow has five path elements, 15 floats, which fits in 16.
    arrowPath.preallocateSpace (16);
    startTimer (timerIntervalMs);
}

RerareraVisualizer::~RerareraVisualizer()
{
    stopTimer();
}

void RerareraVisualizer::setViewMode (int mode)
{
    // Only mode 1 is drawn as the expanded view; any other value gives the compact one.
    if (mode == viewMode)
        return;
    viewMode = mode;
    repaint();
}

void RerareraVisualizer::setBypassed (bool shouldBeBypassed)
{
    if (shouldBeBypassed == bypassed)
        return;
    bypassed = shouldBeBypassed;
    repaint();
}

void RerareraVisualizer::setTelemetry (const Telemetry& record)
{
    // Keeps a copy, so the caller's record need not outlive the call. The repaint that follows
    // still shows the old smoothed values; the new ones start to move in on the next timer tick.
    telemetry = record;
    repaint();
}

const OrluneUI::ThemeMaterials& RerareraVisualizer::getActiveThemeMaterials() const
{
    return activeMaterialsFor (*this);
}

const juce::String& RerareraVisualizer::syncDivisionLabelForIndex (int index)
{
    // Sixteen labels, indices 0 to 15. An index outside is clamped, so -1 reads "4 Bars" and 20
    // reads "1/32". The returned reference is to a static string and stays valid.
    static const juce::String kLabels[] = {"4 Bars", "2 Bars", "1 Bar", "1/2",    "1/2 D",  "1/2 T",
                                           "1/4",    "1/4 D",  "1/4 T", "1/8",    "1/8 D",  "1/8 T",
                                           "1/16",   "1/16 D", "1/16 T", "1/32"};
    return kLabels[juce::jlimit (0, 15, index)];
}

// Width of the capture window for a slice length. 10 ms and less give the minimum share of the
// width, 220 ms and more the maximum, and the exponent below 1 widens short slices faster than a
// straight line would. Expanded at 200 px, 115 ms gives 0.5 to the power 0.82, about 0.566, so 36
// + 156 * 0.566 is about 124 px.
float RerareraVisualizer::captureWindowWidth (float sliceMs, float width, bool expanded)
{
    const float t = std::pow (limited ((sliceMs - 10.0f) / 210.0f, 0.0f, 1.0f), 0.82f);
    const float minW = (expanded ? 0.18f : 0.2f) * width, maxW = (expanded ? 0.96f : 0.94f) * width;
    return juce::jlimit (minW, maxW, minW + (maxW - minW) * t);
}

void RerareraVisualizer::timerCallback()
{
    // The phase stays in 0 to 1 and takes about 143 ticks for one turn; breathe follows it as a
    // sine between 0 and 1 and drives the glow of the newest step.
    breathePhase += 0.007f;
    breathePhase -= std::floor (breathePhase);
    breathe = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * breathePhase);

    const auto& t = telemetry;
    const auto flag = [] (uint8_t value) { return value != 0 ? 1.0f : 0.0f; };
    auto& s = smoothed;
    // The record's flags become 0 or 1 and are eased like the continuous values, so they also work
    // as opacity and brightness weights. The texts treat them as set above 0.5.
    approach (s.active, flag (t.eventActive), 0.17f);
    approach (s.reversed, flag (t.eventReversed), 0.17f);
    approach (s.sync, flag (t.syncEnabled), 0.119f);
    approach (s.locked, flag (t.hostLocked), 0.119f);
    approach (s.playing, flag (t.hostRunning), 0.0935f);
    approach (s.tailHold, flag (t.weakCapture), 0.0765f);
    approach (s.gate, limited (t.gate, 0.0f, 1.0f), 0.17f);
    // The 220 ms ceiling is the length at which captureWindowWidth reaches its maximum.
    approach (s.slice, limited (t.sliceMs, 0.0f, 220.0f), 0.17f);
    approach (s.confidence, limited (t.captureQuality, 0.0f, 1.0f), 0.119f);
    // A repeat count below 2 plays the slice once.
    approach (s.repeats, t.repeats < 2 ? 1.0f : (float)juce::jmin (t.repeats, 8), 0.1445f);
    approach (s.spread, limited (t.spread, 0.0f, 1.0f), 0.17f);
    approach (s.mix, limited (t.mix, 0.0f, 1.0f), 0.17f);
    // Steps are eased by position, not by event: when the history shifts by one, every bar glides
    // towards the values of its new entry.
    for (int i = 0; i < numSteps; ++i)
    {
        const auto& entry = t.history[(size_t)i];
        auto& step = smoothedSteps[(size_t)i];
        approach (step.active, flag (entry.fired), 0.17f);
        approach (step.reversed, flag (entry.reversed), 0.17f);
        approach (step.gate, limited (entry.gate, 0.0f, 1.0f), 0.17f);
        approach (step.level, limited (entry.intensity, 0.0f, 1.0f), 0.17f);
    }
    for (int i = 0; i < numShapePoints; ++i)
        approach (smoothedShape[(size_t)i], limited (t.slicePicture[(size_t)i], -1.0f, 1.0f), 0.22f);

    // The index is not eased, since a value between two divisions has no label. Clamping it here
    // is what lets gridChipText index its array without a check.
    divisionIndex = juce::jlimit (0, 15, (int)t.divisionIndex);

    // The flashes use the raw flags rather than the eased ones, so they start on the tick that
    // first sees the change. A lock needs sync on, the host running and the host locked, all at
    // once.
    const bool locked = t.syncEnabled != 0 && t.hostRunning != 0 && t.hostLocked != 0;
    const bool holding = t.weakCapture != 0;
    // Fires on the rising edge only; a lock that persists does not flash again until it has been
    // lost for at least one tick.
    if (locked && !wasLocked)
        lockFlash = 1.0f;
    if (holding && !wasHolding)
        holdFlash = 1.0f;
    // The decay also runs on the tick that starts a flash, so paint sees at most 0.888 for a lock
    // and 0.866 for a hold. The subtracted constant brings the flash down to exactly 0. It stays
    // above the texts' 0.08 threshold for 16 ticks after a lock and 13 after a hold.
    lockFlash = juce::jmax (lockFlash * 0.9f - 0.012f, 0.0f);
    holdFlash = juce::jmax (holdFlash * 0.88f - 0.014f, 0.0f);
    wasLocked = locked;
    wasHolding = holding;

    // Only the repaint is skipped while the component is not showing. The smoothing above keeps
    // running, so the display is up to date when it appears again.
    if (OrluneUI::isShowingOnScreen (*this))
        repaint();
}

const juce::String& RerareraVisualizer::modeChipText() const
{
    return text (smoothed.sync > 0.5f ? tSync : tFree);
}

// Hold wins over lock, and lock over the live or dry state. The flash matters for short events:
// one tick of weak capture lifts tailHold to just 0.0765, far below 0.5, yet the hold flash shows
// HOLD for 13 ticks.
const juce::String& RerareraVisualizer::stateChipText() const
{
    if (smoothed.tailHold > 0.5f || holdFlash > 0.08f)
        return text (tHold);
    if (lockFlash > 0.08f)
        return text (tLock);
    return text (smoothed.active > 0.5f ? tLive : tDry);
}

const juce::String& RerareraVisualizer::gridChipText() const
{
    if (smoothed.sync <= 0.5f)
        return text (tFreeRun);
    // The sixteen labels are built on first use, so painting joins no strings. Index 7, for
    // example, gives "GRID 1/4 D", and index 0 gives "GRID 4 BARS".
    static const auto grids = []
    {
        std::array<juce::String, 16> labels;
        for (int i = 0; i < 16; ++i)
            labels[(size_t)i] = "GRID " + syncDivisionLabelForIndex (i).toUpperCase();
        return labels;
    }();
    return grids[(size_t)divisionIndex];
}

const juce::String& RerareraVisualizer::hostChipText() const
{
    if (smoothed.sync <= 0.5f)
        return text (tLocalClock);
    // Running is tested before locked, so a stopped host reads HOST STOPPED even while its lock
    // flag is still set.
    if (smoothed.playing > 0.5f)
        return text (smoothed.locked > 0.5f ? tHostLocked : tHostAcquire);
    return text (tHostStopped);
}

// Hold comes first, then low confidence, then the lock flash. noticeText and the notice opacity in
// drawCapture use the same order and thresholds; changing one means changing all three.
const juce::String& RerareraVisualizer::statusChipText() const
{
    if (smoothed.tailHold > 0.5f || holdFlash > 0.08f)
        return text (tTailHold);
    if (smoothed.confidence < 0.35f)
        return text (tLowConf);
    return text (lockFlash > 0.08f ? tLocked : tCaptureOk);
}

const juce::String& RerareraVisualizer::directionChipText() const
{
    return text (smoothed.reversed > 0.5f ? tReverse : tForward);
}

// Empty when there is nothing to report, which is the same case in which drawCapture leaves the
// notice opacity at 0. Low confidence carries its figure, so 0.2 reads "LOW CONF 20%".
juce::String RerareraVisualizer::noticeText() const
{
    if (smoothed.tailHold > 0.5f || holdFlash > 0.08f)
        return text (tTailHold);
    if (smoothed.confidence < 0.35f)
        return "LOW CONF " + juce::String (juce::roundToInt (smoothed.confidence * 100.0f)) + "%";
    if (lockFlash > 0.08f)
        return text (tLocked);
    return {};
}

juce::String RerareraVisualizer::loopsText() const
{
    // Rounds the eased count, so a change from 1 to 4 repeats passes through 2x and 3x on the way.
    return juce::String (juce::roundToInt (smoothed.repeats)) + "x";
}

// Applies an opacity multiplied by the fade factor that paint sets, replacing the colour's own
// alpha. The product is clamped to 0 to 255, so callers may pass sums above 1. While bypassed,
// 0.92 becomes 0.368, which is byte 94.
juce::Colour RerareraVisualizer::faded (juce::Colour colour, float alpha) const
{
    const float f = alpha * k;
    const int byte = f <= 0.0f ? 0 : (f >= 1.0f ? 255 : juce::roundToInt (255.0f * f));
    return colour.withAlpha ((juce::uint8)byte);
}

void RerareraVisualizer::paint (juce::Graphics& g)
{
    const float W = (float)getWidth(), H = (float)getHeight();
    // At one pixel or less in either direction the card has no area, so nothing is drawn and no
    // backdrop is made.
    if (W - 1.0f <= 0.0f || H - 1.0f <= 0.0f)
        return;
    // Must be set before the first call of faded, including those inside the backdrop's drawing
    // function.
    k = bypassed ? 0.4f : 1.0f;
    const bool expanded = viewMode == 1;
    const auto& m = getActiveThemeMaterials();
    const bool light = m.shell.tone == 1;
    const auto& d = m.display;

    const Rect card (0.5f, 0.5f, W - 1.0f, H - 1.0f);
    // The card, its screen, outline and gloss change only with the size, the look and the bypass.
    OrluneUI::LayerKey key;
    // The key has to hold every value the drawing function below reads; one left out would leave a
    // stale picture when it changes. The view mode is not in it because the backdrop does not
    // depend on it.
    key.add (W).add (H).add (k).add ((std::uint32_t)(light ? 1 : 0)).add (d.bezel).add (d.screenDeep)
        .add (d.screenTintTop).add (d.screenTintBottom).add (d.screenRim);
    backdrop.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        const Rect screen (2.0f, 2.0f, juce::jmax (0.0f, W - 4.0f), juce::jmax (0.0f, H - 4.0f));
        const auto scheme = [this] (juce::Colour c) { return c.withMultipliedAlpha (k); };
        layer.setGradientFill (juce::ColourGradient (scheme (light ? d.bezel : kGraphite), 0.5f, 0.5f,
                                                     scheme (light ? d.screenDeep : kCarbon), W - 0.5f, H - 0.5f, false));
        layer.fillRoundedRectangle (card, 8.0f);
        layer.setGradientFill (juce::ColourGradient (scheme (light ? d.screenTintTop : kGlass), 2.0f, 2.0f,
                                                     scheme (light ? d.screenTintBottom : kCarbon), W - 2.0f, H - 2.0f,
                                                     false));
        layer.fillRoundedRectangle (screen, 7.0f);
        layer.setColour (light ? faded (d.screenRim, 0.58f) : faded (juce::Colours::white, 0.05f));
        layer.drawRoundedRectangle (card, 8.0f, 1.0f);

        // The gloss covers the top 24 percent of the card and fades to fully transparent white at
        // its lower edge.
        const float gh = juce::jmin (H - 4.0f, 0.24f * (H - 1.0f));
        layer.setGradientFill (juce::ColourGradient (faded (juce::Colours::white, 0.07f), 0.0f, 2.0f,
                                                     juce::Colours::white.withAlpha ((juce::uint8)0), 0.0f, 2.0f + gh,
                                                     false));
        layer.fillRoundedRectangle ({2.0f, 2.0f, juce::jmax (0.0f, W - 4.0f), juce::jmax (0.0f, gh)}, 7.0f);
    });

    const float pad = expanded ? 10.0f : 8.0f;
    const float x0 = pad + 0.5f, y0 = pad + 0.5f;
    const float cw = juce::jmax (W - 1.0f - 2.0f * pad, 0.0f), ch = juce::jmax (H - 1.0f - 2.0f * pad, 0.0f);
    const float hh = juce::jmin (ch, expanded ? 22.0f : 12.0f);
    if (expanded)
        drawExpandedHeader (g, {x0, y0, cw, hh});
    else
        drawCompactHeader (g, {x0, y0, cw, hh});

    // Shares out the height under the header; each jmin keeps a part within what is left, so a low
    // component gives zero heights instead of negative ones. Expanded at 200 px high, 179 px of
    // content less a 22 px header leaves 157: 34 for metrics, 4 gap and 119 for the body, of which
    // the capture takes 42.84 and the steps 72.16 after another 4 px gap.
    const float rest = ch - hh;
    // The compact view also keeps this strip, 16 px high, but leaves it empty, since the metrics
    // are drawn only when expanded.
    const float mh = juce::jmin (rest, expanded ? 34.0f : 16.0f);
    const float gap = juce::jmin (rest - mh, expanded ? 4.0f : 2.0f);
    const float bh = rest - mh - gap;
    const float chh = juce::jmin (bh, (expanded ? 0.36f : 0.34f) * bh);
    const float sh = bh - chh - juce::jmin (bh - chh, expanded ? 4.0f : 3.0f);
    const float bodyTop = y0 + hh + gap, bodyBottom = bodyTop + bh;
    if (cw > 0.0f)
    {
        if (sh > 0.0f)
        {
            drawSteps (g, {x0, bodyTop, cw, sh});
            if (expanded)
            {
                // A thin bar near the bottom of the step area, its length the smoothed gate as a
                // share of the full width.
                g.setColour (faded (kAmber, 0.08f));
                g.fillRoundedRectangle ({x0, bodyTop + sh - 8.0f, smoothed.gate * cw, 4.0f}, 2.0f);
            }
        }
        if (chh > 0.0f)
            drawCapture (g, {x0, bodyBottom - chh, cw, chh});
        if (expanded && mh > 0.0f)
            drawMetrics (g, {x0, y0 + ch - mh, cw, mh});
    }

    // The veil and its text use fixed alpha bytes instead of faded, so the word keeps its strength
    // while the rest is dimmed to 0.4. Drawn last, it lies over everything.
    if (bypassed)
    {
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0x75));
        g.fillRoundedRectangle (card, 8.0f);
        g.setColour (kAmberHot.withAlpha ((juce::uint8)0xe0));
        g.setFont (expanded ? veilExpanded : veilCompact);
        g.drawText ("BYPASSED", Rect (0.0f, 0.0f, W - 1.0f, H - 1.0f).toNearestInt(), juce::Justification::centred,
                    false);
    }
}

void RerareraVisualizer::drawCompactHeader (juce::Graphics& g, Rect row)
{
    const float x0 = row.getX(), y0 = row.getY(), cw = row.getWidth(), hh = row.getHeight();
    g.setColour (faded (kAmber, 0.92f));
    g.setFont (titleCompact);
    const float titleW = 0.42f * cw;
    g.drawText (text (tStepEngine), Rect (x0, y0, titleW, hh).toNearestInt(), juce::Justification::centredLeft, false);

    const auto chip = [&] (Rect area, const juce::String& label)
    {
        if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
            return;
        g.setColour (faded (kAmber, 0.1f));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (faded (kAmberHot, 0.75f));
        g.drawRoundedRectangle (area, 5.0f, 1.0f);
        g.setColour (faded (kAmberHot, 0.92f));
        g.setFont (chipFont);
        g.drawText (label, area.toNearestInt(), juce::Justification::centred, false);
    };
    // Chips are placed from the right, so the state chip gets its width first and the mode chip
    // shrinks when room is short. With 150 px the title takes 63, the state chip 54, and the mode
    // chip has the remaining 33 less a 4 px gap.
    float rest = cw - titleW, right = x0 + cw;
    const float stateW = juce::jmin (rest, 54.0f);
    chip ({right - stateW, y0, stateW, hh}, stateChipText());
    rest -= stateW;
    right -= stateW;
    const float modeW = juce::jmin (rest, 60.0f);
    chip ({right - modeW, y0, juce::jmax (0.0f, modeW - 4.0f), hh}, modeChipText());
}

void RerareraVisualizer::drawExpandedHeader (juce::Graphics& g, Rect row)
{
    const float x0 = row.getX(), y0 = row.getY(), cw = row.getWidth(), hh = row.getHeight();
    g.setColour (faded (kAmber, 0.92f));
    g.setFont (titleExpanded);
    const float titleW = 0.32f * cw;
    g.drawText (text (tMonitorTitle), Rect (x0, y0, titleW, hh).toNearestInt(), juce::Justification::centredLeft, false);

    const auto chip = [&] (Rect area, const juce::String& label, float intensity)
    {
        if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
            return;
        // Only the part of the intensity between 0.7 and 1.2 brightens a chip, giving 0 to 0.5. An
        // intensity of 1.0 gives 0.3 and so an outline opacity of 0.748.
        const float e = intensity < 0.7f ? 0.0f : juce::jmin (intensity, 1.2f) - 0.7f;
        g.setColour (faded (kAmber, 0.08f + 0.06f * e));
        g.fillRoundedRectangle (area, 5.0f);
        g.setColour (faded (kAmberHot, 0.64f + 0.36f * e));
        g.drawRoundedRectangle (area, 5.0f, 1.0f);
        g.setColour (faded (kAmberHot, 0.84f + 0.24f * e));
        g.setFont (chipFont);
        g.drawText (label, area.toNearestInt(), juce::Justification::centred, false);
    };

    const bool sync = smoothed.sync > 0.5f;
    const bool holding = smoothed.tailHold > 0.5f || holdFlash > 0.08f;
    // Host chip brightness: 0.82 without sync, 0.92 with the host stopped, 1.0 while acquiring,
    // and from 1.02 when locked, with the lock flash on top.
    float hostIntensity = 0.82f;
    if (sync)
        hostIntensity = smoothed.playing > 0.5f ? (smoothed.locked > 0.5f ? 1.02f + 0.18f * lockFlash : 1.0f) : 0.92f;
    float statusIntensity = 0.78f + 0.22f * lockFlash;
    if (holding)
        statusIntensity = 0.96f + 0.18f * holdFlash;
    else if (smoothed.confidence < 0.35f)
        statusIntensity = 0.86f;

    struct Chip
    {
        float width;
        // A reference is enough because the chip text methods return strings with static lifetime.
        const juce::String& label;
        float intensity;
    };
    // From the right end: direction, status, host, grid.
    const Chip chips[] = {{76.0f, directionChipText(), smoothed.reversed > 0.5f ? 1.0f : 0.84f},
                          {108.0f, statusChipText(), statusIntensity},
                          {108.0f, hostChipText(), hostIntensity},
                          {118.0f, gridChipText(), sync ? 1.0f : 0.82f}};
    // Slots are handed out from the right until the room is used up, so the grid chip is the first
    // to go. With 379 px the title leaves 257.72: direction takes 76, status 108, host the last
    // 73.72, and the grid chip gets zero width and is skipped by the lambda.
    float rest = cw - titleW, right = x0 + cw;
    for (int i = 0; i < 4; ++i)
    {
        const float slot = juce::jmin (rest, chips[i].width);
        const float gapW = i < 3 ? juce::jmin (5.0f, slot) : 0.0f;
        chip ({right - slot + gapW, y0, slot - gapW, hh}, chips[i].label, chips[i].intensity);
        rest -= slot;
        right -= slot;
    }
}

void RerareraVisualizer::drawSteps (juce::Graphics& g, Rect area)
{
    const bool expanded = viewMode == 1;
    const float x0 = area.getX(), top = area.getY(), cw = area.getWidth(), sh = area.getHeight();
    g.setColour (faded (juce::Colours::white, 0.035f));
    g.fillRoundedRectangle (area, 6.0f);

    const float gap = expanded ? 4.0f : 3.0f;
    // Sixteen bars share the width left by fifteen gaps, so both numbers must follow numSteps.
    // Expanded, 379 px gives bars of about 19.9 px.
    const float bw = juce::jmax (3.0f, (cw - 15.0f * gap) / 16.0f);
    const float hmax = sh - (expanded ? 16.0f : 10.0f);
    const float baseline = top + sh - (expanded ? 6.0f : 4.0f);
    // Accent strength of the newest step: 0.18 when idle and 1 while an event is active, so the
    // accent never vanishes entirely.
    const float L = juce::jlimit (0.0f, 1.0f, smoothed.active * 0.82f + 0.18f);
    const auto white = juce::Colours::white;

    for (int i = 0; i < numSteps; ++i)
    {
        // The most recent step, on the left, carries the accent.
        const bool accented = i == 0;
        const auto& step = smoothedSteps[(size_t)i];
        const float a = step.active, r = step.reversed;
        // The floors on level and height keep a silent step visible as a short bar, and cover an
        // area so low that hmax is negative.
        const float level = juce::jmax (step.level, 0.1f);
        const float h = juce::jmax (5.0f, hmax * level);
        const float x = x0 + (float)i * (bw + gap);
        const float y = baseline - h;
        const Rect bar (x, y, bw, h);
        const float extra = accented ? 0.1f * L : 0.0f;

        auto body = faded (kAmber, a * 0.12f + level * 0.14f + 0.05f);
        if (r > 0.5f)
            body = body.interpolatedWith (faded (white, 1.0f), 0.1f);
        if (accented)
            body = body.interpolatedWith (faded (kAmberHot, 0.18f), 0.18f * L);
        g.setColour (body);
        g.fillRoundedRectangle (bar, 2.5f);
        g.setColour (faded (kAmberHot, a * 0.18f + level * 0.16f + 0.1f + extra));
        g.drawRoundedRectangle (bar, 2.5f, accented ? 1.05f : 0.85f);

        // The filled part shows the gate from the left. Any gate above 0.001 gets a minimum width,
        // so in a 19.9 px bar a gate of 0.1 fills 7 px instead of 2. The cutoff is there because
        // easing towards 0 gets ever closer without arriving soon.
        const float f = juce::jlimit (0.0f, 1.0f, step.gate);
        const float w = f > 0.001f
                            ? juce::jlimit (0.0f, bw, juce::jmax (f * bw, juce::jmin (expanded ? 7.0f : 5.0f, 0.36f * bw)))
                            : 0.0f;
        if (w > 0.0f)
        {
            auto fill = faded (kAmber, a * 0.7f + 0.18f);
            if (r > 0.5f)
                fill = fill.interpolatedWith (faded (white, 1.0f), 0.18f);
            if (accented)
                fill = fill.interpolatedWith (faded (kAmberHot, 0.16f), 0.22f * L);
            g.setColour (fill);
            g.fillRoundedRectangle ({x, y, w, h}, 2.5f);
            g.setColour (faded (kAmberHot, a * 0.55f + 0.3f + extra));
            g.fillRoundedRectangle ({x, y, w, juce::jmax (2.2f, 0.26f * h)}, 2.0f);

            if (accented)
            {
                const float gw = juce::jmax (1.0f, 0.12f * h);
                const Rect glow (x + 1.2f, y + gw, juce::jmax (w - 2.4f, 0.0f), juce::jmax (h - 2.0f * gw, 0.0f));
                if (glow.getWidth() > 0.0f && glow.getHeight() > 0.0f)
                {
                    g.setGradientFill (juce::ColourGradient (faded (kAmberHot, (0.08f + 0.08f * breathe) * L), glow.getX(),
                                                             glow.getY(), juce::Colours::transparentBlack,
                                                             glow.getRight(), glow.getBottom(), false));
                    g.fillRoundedRectangle (glow, 2.0f);
                }
            }
            // Marks where the gate ends, but only if more than a pixel of the bar is left beyond
            // it.
            if (expanded && bw - 1.0f > w)
            {
                g.setColour (faded (kAmberHot, a * 0.3f + 0.34f));
                g.fillRect ((float)juce::roundToInt (x + w), y + 1.0f, 1.0f, juce::jmax (0.0f, h - 2.0f));
            }
        }

        // A reversed step gets an arrow pointing left, at a fixed distance from the bar's top
        // whatever the bar's height.
        if (r > 0.5f)
        {
            arrowPath.clear();
            arrowPath.startNewSubPath (x + bw - 3.0f, y + 7.0f);
            arrowPath.lineTo (x + 3.0f, y + 7.0f);
            arrowPath.lineTo (x + 6.0f, y + 4.0f);
            arrowPath.startNewSubPath (x + 3.0f, y + 7.0f);
            arrowPath.lineTo (x + 6.0f, y + 10.0f);
            g.setColour (faded (white, 0.8f));
            g.strokePath (arrowPath, juce::PathStrokeType (1.2f));
        }
    }
}

void RerareraVisualizer::drawCapture (juce::Graphics& g, Rect area)
{
    const bool expanded = viewMode == 1;
    const float x0 = area.getX(), ct = area.getY(), cw = area.getWidth(), chh = area.getHeight();
    g.setColour (faded (juce::Colours::black, 0.14f));
    g.fillRoundedRectangle (area, 5.0f);

    const float ww = captureWindowWidth (smoothed.slice, cw, expanded);
    const Rect window (x0 + (cw - ww) * 0.5f, ct + 2.0f, ww, chh - 4.0f);
    const float wh = window.getHeight();
    g.setColour (faded (kAmber, expanded ? 0.065f : 0.05f));
    g.fillRoundedRectangle (window, 4.0f);
    g.setColour (faded (kAmberHot, expanded ? 0.34f : 0.26f));
    g.drawRoundedRectangle (window, 4.0f, 1.0f);
    if (wh > 3.0f)
    {
        g.setColour (faded (kAmberHot, expanded ? 0.62f : 0.52f));
        // Rounding the x position keeps these one-pixel lines on whole coordinates instead of
        // smearing them over two columns.
        for (const float edge : {window.getX(), window.getRight()})
            g.fillRect ((float)juce::roundToInt (edge), window.getY() + 1.5f, 1.0f, wh - 3.0f);
    }
    if (expanded)
    {
        g.setColour (faded (kAmberHot, 0.64f));
        g.setFont (windowFont);
        g.drawText ("WINDOW",
                    Rect (window.getX() + 6.0f, window.getY(), juce::jmax (0.0f, ww - 12.0f), juce::jmax (0.0f, juce::jmin (wh, 12.0f)))
                        .toNearestInt(),
                    juce::Justification::centredRight, false);
    }

    const float cy = ct + 0.5f * chh;
    g.setColour (faded (juce::Colours::white, 0.08f));
    g.fillRect (x0, (float)juce::roundToInt (cy), cw, 1.0f);
    g.setColour (faded (kAmber, 0.1f));
    g.fillRoundedRectangle ({window.getX(), cy - 1.0f, ww, 2.0f}, 1.0f);
    shapePath.clear();
    // The points span the strip less 2 px at each end. The samples were limited to -1 to 1, so the
    // curve stays within 36 percent of the height above and below the centre, about 15 px in a
    // 42.84 px strip.
    for (int i = 0; i < numShapePoints; ++i)
    {
        const float x = x0 + 2.0f + (float)i / (float)(numShapePoints - 1) * (cw - 4.0f);
        const float y = cy - smoothedShape[(size_t)i] * 0.36f * chh;
        if (i == 0)
            shapePath.startNewSubPath (x, y);
        else
            shapePath.lineTo (x, y);
    }
    // The same path is stroked twice, a wide faint line under a thin bright one, for a soft halo.
    g.setColour (faded (kAmber, 0.22f));
    g.strokePath (shapePath, juce::PathStrokeType (expanded ? 2.4f : 1.8f));
    g.setColour (faded (kAmberHot, 0.85f));
    g.strokePath (shapePath, juce::PathStrokeType (1.0f));

    // The notice over the slice; the spread markers start below it.
    float markerTop = ct, markerHeight = chh;
    float noticeAlpha = 0.0f;
    if (smoothed.tailHold > 0.5f || holdFlash > 0.08f)
        noticeAlpha = 0.72f + 0.22f * holdFlash;
    else if (smoothed.confidence < 0.35f)
        noticeAlpha = 0.78f;
    else if (lockFlash > 0.08f)
        noticeAlpha = 0.62f + 0.24f * lockFlash;
    if (noticeAlpha > 0.0f)
    {
        const float noticeH = juce::jmin (chh, 14.0f);
        g.setColour (faded (kAmberHot, noticeAlpha));
        g.setFont (noticeFont);
        g.drawText (noticeText(), Rect (x0 + 6.0f, ct, juce::jmax (0.0f, cw - 12.0f), noticeH).toNearestInt(),
                    juce::Justification::centredRight, false);
        markerTop += noticeH;
        markerHeight -= noticeH;
    }

    if (expanded && markerHeight - 4.0f > 0.0f)
    {
        // The two markers sit symmetrically around the centre. At spread 0 they coincide; at
        // spread 1 each is 24 percent of the width away, about 91 px in 379.
        const float off = 0.24f * cw * smoothed.spread, cx = x0 + 0.5f * cw;
        g.setColour (faded (kAmberHot, 0.6f));
        for (const float x : {cx - off, cx + off})
            g.fillRect ((float)juce::roundToInt (x), markerTop + 2.0f, 1.0f, markerHeight - 4.0f);
    }
}

void RerareraVisualizer::drawMetrics (juce::Graphics& g, Rect strip)
{
    const float cw = strip.getWidth();
    // Four cells with three gaps of 6 px. With 379 px each cell is 90.25 px wide.
    const float q = (cw - 18.0f) / 4.0f;
    const juce::String values[] = {juce::String (juce::roundToInt (smoothed.slice)) + " ms", loopsText(),
                                   juce::String (juce::roundToInt (smoothed.spread * 100.0f)) + "%",
                                   juce::String (juce::roundToInt (smoothed.mix * 100.0f)) + "%"};
    const char* labels[] = {"SLICE", "LOOPS", "SPREAD", "MIX"};
    float x = strip.getX(), remaining = cw;
    for (int i = 0; i < 4; ++i)
    {
        // The last cell takes whatever is left, so rounding errors cannot leave a gap at the right
        // edge. In a strip too narrow for the gaps q is negative, and the clamped widths of 0 make
        // the loop skip those cells.
        const float width = i == 3 ? juce::jmax (0.0f, remaining) : juce::jmax (0.0f, juce::jmin (remaining, q));
        const Rect cell (x, strip.getY(), width, strip.getHeight());
        remaining -= width;
        x += width;
        const float gap = juce::jmax (0.0f, juce::jmin (remaining, 6.0f));
        remaining -= gap;
        x += gap;
        if (width <= 0.0f)
            continue;

        g.setColour (faded (kAmber, 0.08f));
        g.fillRoundedRectangle (cell, 4.5f);
        g.setColour (faded (kAmber, 0.35f));
        g.drawRoundedRectangle (cell, 4.5f, 1.0f);
        const auto whole = cell.toNearestInt();
        const int innerW = juce::jmax (whole.getWidth() - 12, 0);
        // Text keeps 6 px at the sides and 3 px above and below. In a 34 px cell the label gets 10
        // px and the value the other 18; in lower cells the value loses its height first.
        const int labelH = juce::jmin (juce::jmax (whole.getHeight() - 6, 0), 10);
        g.setColour (faded (juce::Colours::white, 0.58f));
        g.setFont (cellLabelFont);
        g.drawText (labels[i], whole.getX() + 6, whole.getY() + 3, innerW, labelH, juce::Justification::centredLeft,
                    false);
        g.setColour (faded (kAmberHot, 0.95f));
        g.setFont (cellValueFont);
        g.drawText (values[i], whole.getX() + 6, whole.getY() + 3 + labelH, innerW,
                    juce::jmax (whole.getHeight() - 6 - labelH, 0), juce::Justification::centredLeft, false);
    }
}
} // namespace Zuzorudiv
