/*
 * Draws the step matrix in two layers and decides which columns need drawing again. paint resolves
 * the theme's colours, takes the background from a cached image that is rebuilt when its key
 * changes, and draws the steps' live state over it. On each visible tick repaintChangedColumns
 * compares a key per column with the one last seen and invalidates the columns that differ. The
 * tick and the paint both latch the engine's newest trigger, which starts the flash. Background
 * and state code use the same offsets from the geometry, so changes to one must be matched in the
 * other.
 */
#include "ui/arp/HeliosArpComponent.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "ui/arp/ArpCorePainters.h"
#include "ui/arp/StepFocusLanes.h"
#include "ui/arp/StepMatrixGeometry.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/text/OrluneFonts.h"

#include <cmath>

namespace
{
using OrluneUI::ArpCoreMaterial;
using OrluneUI::ArpCore::chamferedOctagon;
using OrluneUI::ArpCore::drawMachinedPanel;
using OrluneUI::ArpCore::drawRecessedWell;

constexpr float pi = juce::MathConstants<float>::pi;

// Replaces the colour's alpha with a value from 0 to 255; 0x1C, for example, is 28 / 255, about 11
// percent. The cast picks the byte overload instead of the one taking a float from 0 to 1.
juce::Colour alpha (juce::Colour c, int value) noexcept
{
    return c.withAlpha ((juce::uint8)value);
}

// Scales the alpha the colour already has, so a translucent theme colour stays proportionally
// translucent.
juce::Colour alphaTimes (juce::Colour c, float factor) noexcept
{
    return c.withMultipliedAlpha (factor);
}

// The stroke is centred on the area's edge, which is why callers often place a one pixel outline
// on half pixels.
void outline (juce::Graphics& g, juce::Rectangle<float> area, float corner, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawRoundedRectangle (area, corner, thickness);
}

void fill (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (area, corner);
}

// Clamps negative sizes to zero, so columns narrower than the insets draw nothing: a width of 20
// less 22 gives 0 and not -2.
juce::Rectangle<float> box (float x, float y, float w, float h) noexcept
{
    return {x, y, juce::jmax (0.0f, w), juce::jmax (0.0f, h)};
}

void text (juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area, float size, float kerning,
           juce::Colour colour, juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (OrluneFonts::bold (size, kerning));
    g.drawFittedText (s, area.toNearestInt(), justification, 1);
}

// The values a step shows when there is no engine: on, full velocity, half gate.
struct ShownStep
{
    bool on = true;
    float velocity = 1.0f, gate = 0.5f;
    double engineFocusValue = 0.0; // the focus lane's value in the engine's copy
    // Zero means that no trigger has been seen; the pulse and the flash both require a time above
    // it.
    double triggerTime = 0.0;
    int note = 0;
};

ShownStep shownStep (const HeliosController* controller, int step, int lane)
{
    // The neutral focus value is 1 for ratchet and probability and 0 for the other lanes. It is
    // set before the null check, so it also serves when there is no engine.
    ShownStep s;
    if (lane == StepFocusLanes::ratchet || lane == StepFocusLanes::probability)
        s.engineFocusValue = 1.0;
    if (controller == nullptr)
        return s;
    constexpr auto relaxed = std::memory_order_relaxed;
    // Each field is a separate atomic load, so one frame may mix old and new values of a step; the
    // next tick's key picks up the difference.
    const auto& d = controller->getDisplayStep (step);
    s.on = d.on.load (relaxed);
    s.velocity = d.velocity.load (relaxed);
    s.gate = d.gate.load (relaxed);
    switch (lane)
    {
        case StepFocusLanes::pitch:
            s.engineFocusValue = d.pitchOffset.load (relaxed);
            break;
        case StepFocusLanes::ratchet:
            s.engineFocusValue = d.ratchet.load (relaxed);
            break;
        case StepFocusLanes::probability:
            s.engineFocusValue = d.probability.load (relaxed);
            break;
        case StepFocusLanes::humanizeTiming:
            s.engineFocusValue = d.humanizeTiming.load (relaxed);
            break;
        // Covers the humanised-velocity lane and also a lane number outside the known ones.
        default:
            s.engineFocusValue = d.humanizeVelocity.load (relaxed);
            break;
    }
    s.triggerTime = controller->getLastTriggerTimeOfStep (step);
    s.note = controller->getLastNoteOfStep (step);
    return s;
}
} // namespace

// An off step is dim whatever the other settings. With coloured steps, the note picks the hue and
// the velocity the brightness, from 0.72 to 1.
juce::Colour HeliosArpComponent::stepColour (int step, bool on, const ArpCoreMaterial& m) const
{
    if (! on)
        return m.textDim;
    if (! colourSteps || controller == nullptr)
        return m.accent;
    const auto note = controller->getLastNoteOfStep (step);
    const auto velocity = juce::jlimit (0.0f, 1.0f, controller->getDisplayStep (step).velocity.load (std::memory_order_relaxed));
    // Multiplying by 7 modulo 12 sends neighbouring semitones to distant hues, while octaves share
    // one. Note 60 gives 0 and hue 0.58; note 61 gives 7 and hue about 0.81. The largest
    // remainder, 11, stays below 1, so the hue does not wrap round to the start.
    const auto hue = 0.58f + 0.4f * (float)((7 * note) % 12) / 12.0f;
    return juce::Colour::fromHSV (hue, 0.78f, 0.72f + 0.28f * velocity, 1.0f);
}

juce::Colour HeliosArpComponent::accentInk (juce::Colour accent) const noexcept
{
    // lightTheme is set at the start of paint, so the answer fits the theme being drawn.
    return lightTheme ? accent.darker (1.0f) : accent;
}

float HeliosArpComponent::pulseStrength (double ageMs) noexcept
{
    if (ageMs < 0.0 || ageMs >= 260.0)
        return 0.0f;
    const auto a = (float)(0.72 * (1.0 - ageMs / 260.0));
    return a > 0.02f ? a : 0.0f;
}

void HeliosArpComponent::paint (juce::Graphics& g)
{
    // The default material stands in when the current look is not the themed one.
    auto material = ArpCoreMaterial{};
    lightTheme = false;
    if (auto* themed = dynamic_cast<CustomLookAndFeel*> (&getLookAndFeel()))
    {
        material = OrluneUI::ArpCore::resolveMaterial (themed->materials);
        lightTheme = themed->materials.shell.tone == 1;
    }
    const auto& m = material;

    // The parent paints before its children, so the buttons are drawn with this frame's colours.
    buttonLookAndFeel.material = m;
    buttonLookAndFeel.setColour (juce::Slider::textBoxTextColourId, m.textPrimary);
    buttonLookAndFeel.setColour (juce::Slider::textBoxBackgroundColourId, m.recessFill);
    buttonLookAndFeel.setColour (juce::Slider::textBoxOutlineColourId, m.hazeLine);

    const auto geo = geometry();

    // Everything that only changes with the size, the theme or the focus lane is kept as one
    // image; the steps' values, selection, pulses and flash are drawn over it every frame.
    OrluneUI::LayerKey key;
    // The key must hold everything paintBackground reads. A new input that is left out here would
    // leave the old image on screen until one of the others changed.
    key.add (geo.width).add (geo.height).add ((std::uint32_t)focusLane).add ((std::uint32_t)geo.numSteps);
    key.add ((std::uint32_t)(lightTheme ? 1 : 0)).add (materialFingerprint (m));
    background.draw (g, key, getLocalBounds().toFloat(),
                     [&] (juce::Graphics& layer) { paintBackground (layer, geo, m); });

    drawStepMatrix (g, geo, m);
}

std::uint32_t HeliosArpComponent::materialFingerprint (const ArpCoreMaterial& m) noexcept
{
    // FNV-1a over the colours.
    std::uint32_t hash = 2166136261u;
    // Hashing the raw bytes tells two materials apart as long as the struct holds its colours
    // directly and not through pointers.
    const auto* bytes = reinterpret_cast<const unsigned char*> (&m);
    // The unsigned product wraps modulo 2^32, which the hash relies on.
    for (size_t i = 0; i < sizeof (m); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Paints from back to front: panels, the matrix well and its grid lines, the columns over those
// lines, the lane separators, then the footer.
void HeliosArpComponent::paintBackground (juce::Graphics& g, const StepMatrixGeometry& geo, const ArpCoreMaterial& m)
{
    const auto w = geo.width, h = geo.height, f = geo.footerTop;

    g.setGradientFill (juce::ColourGradient (m.panelTop, w * 0.5f, 0.0f, m.panelBottom, w * 0.5f, h, false));
    g.fillAll();
    drawMachinedPanel (g, box (0.5f, 0.5f, w - 1.0f, h - 1.0f), m, 11.0f, false, false);
    drawMachinedPanel (g, box (12.0f, f, w - 24.0f, 66.0f), m, 7.0f, true, false);

    const auto mw = geo.matrix.getWidth();
    drawRecessedWell (g, geo.matrix, m, 5.0f);
    g.setColour (alphaTimes (m.gridLine, 0.58f));
    for (auto y = 22.0f; y < geo.matrix.getBottom(); y += 8.0f)
        g.fillRect (box (17.0f, y, mw - 2.0f, 1.0f));
    for (int k = 0; k < geo.numSteps; ++k)
        drawColumnBackground (g, geo, m, k);
    // A narrower matrix has no room for the separators, which are 4 pixels shorter than it.
    if (mw > 4.0f)
    {
        g.setColour (alphaTimes (m.frameLine, 0.54f));
        // Rounding puts each separator on whole pixels, so a one pixel line is not smeared over
        // two rows.
        for (auto y : {geo.stepTop, geo.velocityTop, geo.gateTop, geo.pulseTop, geo.plotAreaTop})
            g.fillRect (box (18.0f, std::round (y), mw - 4.0f, 1.0f));
    }

    text (g, "STEP FOCUS", {28.0f, f + 11.0f, 88.0f, 42.0f}, 9.5f, 0.12f, alpha (m.textDim, 0xC7),
          juce::Justification::centredLeft);

    for (int k = 0; k < StepFocusLanes::count; ++k)
    {
        const auto area = geo.focusBoxes[(size_t)k];
        drawRecessedWell (g, area, m, 3.0f);
        const auto focused = k == focusLane;
        const auto x = area.getX(), y = area.getY(), bw = area.getWidth();
        if (focused)
        {
            // The caption's contrast below is worked out against this same 0x1C tint over the
            // well's two colours, so the two places must change together.
            fill (g, box (x + 2.0f, y + 2.0f, bw - 4.0f, 42.0f), 2.2f, alpha (m.accent, 0x1C));
            outline (g, box (x + 1.5f, y + 1.5f, bw - 3.0f, 43.0f), 2.5f, 1.0f, alpha (m.accentLight, 0xD1));
        }
        else
        {
            outline (g, box (x + 1.5f, y + 1.5f, bw - 3.0f, 43.0f), 2.5f, 0.7f, alphaTimes (m.frameLine, 0.68f));
        }
        text (g, StepFocusLanes::caption (k), box (x + 5.0f, y + 2.0f, bw - 10.0f, 42.0f), 9.0f, 0.055f,
              // The focused caption reads on its lit well (bold 9 px is body text).
              focused ? OrluneUI::inkReaching (accentInk (alpha (m.accentLight, 0xF5)),
                                               {m.recessFill.overlaidWith (alpha (m.accent, 0x1C)),
                                                m.recessLow.overlaidWith (alpha (m.accent, 0x1C))},
                                               6.5f)
                      : alpha (m.textSecondary, 0xD1),
              juce::Justification::centred);
    }

    g.setColour (alphaTimes (m.frameLine, 0.82f));
    // The rule at w - 228 and the caption at w - 218 sit just left of the buttons, which resized()
    // starts at w - 207.
    g.fillRect (box (w - 228.0f, f + 10.0f, 1.0f, 46.0f));
    text (g, "UTILITY", {w - 218.0f, f + 1.0f, 198.0f, 11.0f}, 9.0f, 0.1f, alpha (m.textDim, 0xE0),
          juce::Justification::centred);
}

// Draws the fixed frames into which drawColumnState later paints the values. The fills there are
// inset from these outlines, usually by 2 pixels, so the frame stays visible round a full cell or
// bar.
void HeliosArpComponent::drawColumnBackground (juce::Graphics& g, const StepMatrixGeometry& geo,
                                               const ArpCoreMaterial& m, int k)
{
    const auto cw = geo.columnWidth, mh = geo.matrix.getHeight();
    const auto x0 = geo.columnLeft (k);

    drawRecessedWell (g, box (x0 + 4.0f, 17.0f, cw - 8.0f, mh - 6.0f), m, 3.5f);
    outline (g, box (x0 + 9.0f, geo.stepTop + 15.0f, cw - 18.0f, geo.stepHeight - 30.0f), 2.5f, 1.0f,
             alphaTimes (m.hairline, 0.92f));
    outline (g, velocityFrame (geo, k), 2.5f, 1.0f, alphaTimes (m.frameLine, 0.92f));
    outline (g, box (x0 + 9.0f, geo.gateTop + 10.0f, cw - 18.0f, geo.gateHeight - 20.0f), 2.3f, 1.0f,
             alphaTimes (m.frameLine, 0.92f));
    const auto band = box (x0 + 8.0f, geo.pulseTop + 4.0f, cw - 16.0f, geo.pulseHeight - 8.0f);
    fill (g, band, 2.2f, alpha (m.recessFill, 0xC2));
    outline (g, band, 2.2f, 0.8f, alphaTimes (m.frameLine, 0.72f));

    const auto plotCell = plotCellOf (geo, k);
    drawRecessedWell (g, plotCell, m, 3.0f);
    const auto cx = x0 + cw * 0.5f;
    const auto y0 = geo.plotTop, ph = geo.plotHeight;
    fill (g, box (cx - 6.5f, y0 - 2.5f, 13.0f, ph + 5.0f), 4.0f, alphaTimes (m.shadow, 0.82f));
    fill (g, box (cx - 4.5f, y0, 9.0f, ph), 3.2f, m.recessFill.darker (0.34f));
    outline (g, box (cx - 4.0f, y0 + 0.5f, 8.0f, ph - 1.0f), 3.0f, 0.8f, alphaTimes (m.bevelDark, 0.86f));
    // drawColumnState uses the same 4 pixel insets for the handle's travel, so the ticks line up
    // with the values.
    const auto top = y0 + 4.0f, bottom = y0 + ph - 4.0f;
    g.setColour (alpha (m.accent, 0x33));
    g.drawLine (cx, top, cx, bottom, 1.3f);

    const auto bipolar = StepFocusLanes::isBipolar (focusLane);
    // Nine ticks divide the travel into eighths. The ends are long, and so is the middle one on a
    // unipolar lane; on a bipolar lane the middle is shorter and takes the accent colour, because
    // value bars start there.
    for (int i = 0; i <= 8; ++i)
    {
        const auto y = top + (bottom - top) * (float)i / 8.0f;
        float length = 3.5f, thickness = 0.55f;
        auto tickColour = alphaTimes (m.hairline, 0.74f);
        if (i == 0 || i == 8 || (i == 4 && ! bipolar))
        {
            length = 6.5f;
            thickness = 0.85f;
            tickColour = alpha (m.textSecondary, 0xC7);
        }
        else if (i == 4)
        {
            length = 4.5f;
            thickness = 0.85f;
            tickColour = alpha (m.accentLight, 0xE6);
        }
        g.setColour (tickColour);
        g.drawLine (cx - 6.5f, y, cx - 6.5f - length, y, thickness);
        g.drawLine (cx + 6.5f, y, cx + 6.5f + length, y, thickness);
    }
    // The longest ticks reach cx + 13, so labels starting at cx + 13.5 just clear them.
    const auto labelLeft = cx + 4.5f + 9.0f;
    const auto labelWidth = juce::jmax (10.0f, plotCell.getRight() - 2.0f - labelLeft);
    g.setColour (alpha (m.textDim, 0xE0));
    g.setFont (OrluneFonts::bold (9.0f));
    // Pairs each axis label with its tick: label 0 at the top, 1 at the middle and 2 at the
    // bottom.
    for (auto [which, i] : {std::pair{0, 0}, std::pair{1, 4}, std::pair{2, 8}})
    {
        const auto y = top + (bottom - top) * (float)i / 8.0f;
        g.drawFittedText (StepFocusLanes::axisLabel (focusLane, which),
                          juce::Rectangle<float> (labelLeft, y - 5.0f, labelWidth, 10.0f).toNearestInt(),
                          juce::Justification::centredLeft, 1);
    }
}

// Shared by the background outline and the velocity bar, so the bar stands on the frame's real
// bottom edge. The bar's height repeats the 16 pixels taken off here.
juce::Rectangle<float> HeliosArpComponent::velocityFrame (const StepMatrixGeometry& geo, int k) noexcept
{
    return box (geo.columnLeft (k) + 9.0f, geo.velocityTop + 8.0f, geo.columnWidth - 18.0f, geo.velocityHeight - 16.0f);
}

juce::Rectangle<float> HeliosArpComponent::plotCellOf (const StepMatrixGeometry& geo, int k) noexcept
{
    return box (geo.columnLeft (k) + 3.5f, geo.plotAreaTop + 4.0f, geo.columnWidth - 7.0f, geo.plotAreaHeight - 4.0f);
}

void HeliosArpComponent::drawStepMatrix (juce::Graphics& g, const StepMatrixGeometry& geo, const ArpCoreMaterial& m)
{
    // One clock reading serves the whole frame, so all pulses are drawn for the same moment.
    const auto now = juce::Time::getMillisecondCounterHiRes();

    const auto current = controller != nullptr ? controller->getLastTriggeredStep() : -1;
    // Latching here as well as in the tick lets a repaint from another cause show a fresh trigger.
    // It must come before the columns, which read flashLevel.
    latchTriggeredStep (current, geo.numSteps);

    for (int k = 0; k < geo.numSteps; ++k)
        drawColumnState (g, geo, m, k, now, current);

    // Drawn last, so the marquee lies over the columns.
    if (marqueeActive)
    {
        g.setColour (alpha (m.accent, 0x1F));
        g.fillRect (marqueeBounds);
        g.setColour (alpha (m.accentLight, 0xD1));
        g.drawRect (marqueeBounds, 1);
    }
}

// Step and time together identify a trigger. Step 3 at time 1000 lights the flash once, and later
// looks at the same pair change nothing; step 3 at time 3000 lights it again. This is what allows
// both the tick and the paint to call it.
void HeliosArpComponent::latchTriggeredStep (int current, int steps)
{
    if (current < 0 || current >= steps || controller == nullptr)
        return;
    const auto t = controller->getLastTriggerTimeOfStep (current);
    if (t > 0.0 && (current != flashStep || t != flashTriggerTime))
    {
        flashLevel = 1.0f;
        flashStep = current;
        flashTriggerTime = t;
    }
}

double HeliosArpComponent::focusValueOf (int k, double engineFocusValue) const
{
    auto* parameter = focusLane >= 0 && focusLane < StepFocusLanes::count && k < maxSteps
                          ? focusParameters[(size_t)focusLane][(size_t)k]
                          : nullptr;
    // The parameter stores a normalised value, so it is converted to the lane's own units before
    // use, as the engine's copy already is.
    return parameter != nullptr ? (double)parameter->convertFrom0to1 (parameter->getValue()) : engineFocusValue;
}

HeliosArpComponent::ColumnKey HeliosArpComponent::columnKey (int k, double now, int currentStep) const
{
    const auto step = shownStep (controller, k, focusLane);
    // Repeats the conditions under which drawColumnState draws the wave. While they hold, the key
    // carries the time and changes with the clock; when the pulse ends the entry falls to 0, and
    // that last change repaints the column without it.
    const bool pulsing = step.on && visualizerEnabled && step.triggerTime > 0.0 && pulseStrength (now - step.triggerTime) > 0.0f;
    // A value newly drawn in drawColumnState needs an entry here, or the tick would not notice its
    // change. The flash level counts for the current step alone, so when the playhead moves on the
    // old column's entry drops to 0 and its flash is erased.
    return {step.on ? 1.0 : 0.0,
            (double)step.velocity,
            (double)step.gate,
            focusValueOf (k, step.engineFocusValue),
            stepSeconds,
            selectedSteps.contains (k) ? 1.0 : 0.0,
            hoverStep == k ? 1.0 : 0.0,
            dragMode == focusDrag && dragStep == k ? 1.0 : 0.0,
            pulsing ? now : 0.0,
            k == currentStep ? (double)flashLevel : 0.0,
            colourSteps ? 1.0 : 0.0};
}

void HeliosArpComponent::repaintChangedColumns (const StepMatrixGeometry& geo)
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto current = controller != nullptr ? controller->getLastTriggeredStep() : -1;
    latchTriggeredStep (current, geo.numSteps);

    const MatrixKey matrix{focusLane, geo.numSteps, marqueeActive, marqueeBounds, geo.width, geo.height};
    // Compared before the stored key is overwritten on the next line.
    const bool whole = !(matrix == shownMatrixKey);
    shownMatrixKey = matrix;
    juce::Rectangle<int> dirty;
    for (int k = 0; k < geo.numSteps && k < maxSteps; ++k)
    {
        const auto key = columnKey (k, now, current);
        if (key == shownColumnKeys[(size_t)k])
            continue;
        // Stored even when the whole matrix is about to repaint, so the next tick compares with
        // what this one has invalidated.
        shownColumnKeys[(size_t)k] = key;
        // The union with an empty rectangle is the other rectangle, so the first change sets the
        // area. It is one box: changes in columns 2 and 9 also repaint those between.
        dirty = dirty.getUnion (geo.stepRepaintArea (k));
    }
    if (whole)
        dirty = juce::Rectangle<float>::leftTopRightBottom (14.0f, 12.0f, geo.matrix.getRight() + 2.0f,
                                                         geo.matrix.getBottom() + 2.0f)
                    .getSmallestIntegerContainer()
                    .getIntersection (getLocalBounds());
    // With no change nothing is invalidated, so an idle matrix costs no painting from the tick.
    if (!dirty.isEmpty())
        repaint (dirty);
}

// Paints one column's live values over the cached background, from the header down, and then the
// selection outlines and the flash on top. It reads state and changes none, so its result depends
// on what columnKey compares.
void HeliosArpComponent::drawColumnState (juce::Graphics& g, const StepMatrixGeometry& geo, const ArpCoreMaterial& m,
                                          int k, double now, int currentStep)
{
    const auto step = shownStep (controller, k, focusLane);
    const auto colour = stepColour (k, step.on, m);
    const auto selected = selectedSteps.contains (k);
    const auto cw = geo.columnWidth, mh = geo.matrix.getHeight();
    const auto x0 = geo.columnLeft (k);
    const auto hh = geo.headerHeight, sh = geo.stepHeight, vh = geo.velocityHeight, gh = geo.gateHeight,
               bh = geo.pulseHeight;
    // vb is the gate lane's top and gb the pulse lane's, so the offsets from them further down
    // belong to those lanes.
    const auto hb = geo.stepTop, vb = geo.gateTop, gb = geo.pulseTop;

    // Header and step number.
    const auto header = box (x0 + 4.5f, 17.5f, cw - 9.0f, hh - 7.0f);
    fill (g, header, 2.3f, selected ? alpha (m.accentWarm, 0x21) : alpha (m.recessFill, 0x94));
    if (selected)
        outline (g, header, 2.3f, 1.35f, alpha (m.accentWarm, 0xEB));
    else
        outline (g, header, 2.3f, 0.8f, alphaTimes (m.hairline, 0.82f));
    // Selection outranks the on state, so a selected step that is off still has a bright number.
    const auto numberColour = selected ? alpha (m.accentWarm, 0xFA) : step.on ? m.textSecondary : alpha (m.textDim, 0x9E);
    // Numbers count from 1 and are padded to two digits, so index 0 reads "01" and index 9 reads
    // "10".
    text (g, juce::String (k + 1).paddedLeft ('0', 2), {x0, 14.0f, cw, hh}, 9.8f, 0.04f, numberColour,
          juce::Justification::centred);

    // Step cell.
    const auto cell = box (x0 + 11.0f, hb + 17.0f, cw - 22.0f, sh - 34.0f);
    if (step.on)
    {
        fill (g, cell, 1.8f, alpha (colour, 0xB8));
        g.setColour (alpha (colour.brighter (0.4f), 0x94));
        g.fillRect (box (x0 + 12.0f, cell.getY(), cw - 24.0f, 1.0f));
    }
    else
    {
        fill (g, cell, 1.8f, alpha (m.textDim, 0x14));
    }

    // Velocity and gate.
    const auto barHeight = step.velocity * (vh - 16.0f) - 4.0f;
    // With a lane 60 high and velocity 0.5, the bar is 0.5 * 44 - 4 = 18 pixels. Full velocity
    // gives 40, which leaves 2 pixels above and below inside the frame, and very low velocities
    // draw no bar.
    if (step.on && barHeight > 0.5f)
    {
        const auto base = velocityFrame (geo, k).getBottom() - 2.0f;
        const juce::Rectangle<float> bar (x0 + 11.0f, base - barHeight, juce::jmax (0.0f, cw - 22.0f), barHeight);
        g.setGradientFill (juce::ColourGradient (alpha (colour, 0x6B), bar.getX(), bar.getBottom(),
                                                 alpha (colour.brighter (0.35f), 0xEB), bar.getX(), bar.getY(), false));
        g.fillRoundedRectangle (bar, 1.8f);
    }
    // Works like the velocity bar but sideways: a column 60 wide at gate 0.5 gives 0.5 * 42 - 4 =
    // 17 pixels. At the lowest gates the result is negative and the bar is left out.
    const auto gateWidth = juce::jlimit (0.01f, 1.0f, step.gate) * (cw - 18.0f) - 4.0f;
    if (step.on && gateWidth > 0.5f)
        fill (g, box (x0 + 11.0f, vb + 12.0f, gateWidth, gh - 24.0f), 1.5f, alpha (colour, 0xD1));

    // Pulse.
    if (step.on && visualizerEnabled && step.triggerTime > 0.0)
    {
        const auto a = pulseStrength (now - step.triggerTime);
        if (a > 0.0f)
        {
            const auto yc = gb + 7.0f + (bh - 14.0f) * 0.5f;
            // Dividing by 0.72 turns the strength back into a share of a fresh pulse, whose swing
            // is 30 percent of the band's inner height. With 20 pixels inside and an age of 130 ms
            // that is 0.5 * 0.3 * 20 = 3 pixels; the swing never drops below 1.
            const auto amplitude = juce::jmax (1.0f, juce::jmin (1.0f, a / 0.72f) * 0.3f * (bh - 14.0f));
            // The wave travels with the clock, one full turn in about 314 ms, and each column is
            // shifted by 0.41 radians from the one before.
            const auto phase = 0.41f * (float)k + (float)(0.02 * now);
            juce::Path wave;
            for (int i = 0; i <= 18; ++i)
            {
                // Nineteen points trace two cycles. The factor sin(pi * u) is zero at both ends,
                // so the wave starts and stops on the band's centre line whatever its phase.
                const auto u = (float)i / 18.0f;
                const juce::Point<float> p (x0 + 11.0f + u * (cw - 22.0f),
                                            yc + std::sin (pi * u) * std::sin (4.0f * pi * u + phase) * amplitude);
                if (i == 0)
                    wave.startNewSubPath (p);
                else
                    wave.lineTo (p);
            }
            g.setColour (colour.brighter (0.32f).withAlpha (a));
            g.strokePath (wave, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }
    }

    // Value bar.
    const auto cx = x0 + cw * 0.5f;
    const auto top = geo.plotTop + 4.0f, bottom = geo.plotTop + geo.plotHeight - 4.0f;
    const auto value = focusValueOf (k, step.engineFocusValue);
    // The clamp keeps the handle on the rail when a value lies outside the lane's range, while the
    // value box still prints the value itself.
    const auto fraction = juce::jlimit (0.0f, 1.0f, (float)StepFocusLanes::fractionFromValue (focusLane, value, stepSeconds));
    const auto vy = bottom - (bottom - top) * fraction;
    // A bipolar lane grows its bar from the middle, others from the bottom. With top 100, bottom
    // 200 and fraction 0.75, the handle is at 125 and the bar runs from there to 150 or to 200.
    const auto barFrom = StepFocusLanes::isBipolar (focusLane) ? (top + bottom) * 0.5f : bottom;
    auto barTop = juce::jmin (barFrom, vy), barBottom = juce::jmax (barFrom, vy);
    // Keeps a mark of 1 pixel when the handle sits on the bar's origin and the bar would have no
    // height.
    if (barBottom - barTop < 1.0f)
        barBottom = barTop + 1.0f;
    const auto valueColour = selected ? m.accentWarm : m.accent;
    g.setColour (alpha (valueColour, 0xC7));
    g.fillRect (juce::Rectangle<float>::leftTopRightBottom (cx - 0.9f, barTop, cx + 0.9f, barBottom));

    // Handle.
    const auto dragged = dragMode == 6 && dragStep == k;
    const auto hovered = hoverStep == k;
    g.setColour (alphaTimes (m.shadow, 0.86f));
    // The shadow is a little wider than the handle and reaches 3 pixels below it, so the handle
    // looks raised.
    g.fillPath (chamferedOctagon ({cx - 13.2f, vy - 8.0f, 26.4f, 20.0f}, 3.2f));
    const juce::Rectangle<float> handle (cx - 12.0f, vy - 9.0f, 24.0f, 18.0f);
    const auto handleShape = chamferedOctagon (handle, 3.0f);
    juce::ColourGradient face (m.panelTop.brighter (0.06f), cx, handle.getY(), m.panelBottom.darker (0.08f), cx,
                               handle.getBottom(), false);
    face.addColour (0.46, m.panelTop.interpolatedWith (m.panelBottom, 0.34f));
    g.setGradientFill (face);
    g.fillPath (handleShape);
    // Hover brightens the edge; a drag, dragMode 6 or focusDrag, also thickens it and adds the
    // outer ring below.
    g.setColour (alphaTimes (m.bevelLight, dragged || hovered ? 0.98f : 0.86f));
    g.strokePath (handleShape, juce::PathStrokeType (dragged ? 1.05f : 0.75f));
    g.setColour (alphaTimes (m.edgeGlint, 0.92f));
    g.drawLine (handle.getX() + 5.0f, handle.getY() + 2.0f, handle.getRight() - 5.0f, handle.getY() + 2.0f, 0.75f);
    const auto indicator = alpha (valueColour, selected || dragged ? 0xFA : hovered ? 0xF2 : 0xE6);
    fill (g, {cx - 8.0f, vy - 1.4f, 16.0f, 2.8f}, 1.2f, indicator);
    if (dragged)
        outline (g, {cx - 14.0f, vy - 10.5f, 28.0f, 21.0f}, 3.5f, 1.0f, alpha (valueColour, 0x38));

    // Value box.
    const auto plotCell = plotCellOf (geo, k);
    // The box is 23 pixels high at most and shrinks with a low plot area. It is drawn after the
    // handle, so where the two meet the number stays on top.
    const auto boxHeight = juce::jmin (geo.plotAreaHeight - 8.0f, 23.0f);
    const auto boxTop = plotCell.getBottom() - 4.0f - boxHeight;
    fill (g, box (x0 + 4.0f, boxTop + 0.5f, cw - 8.0f, boxHeight - 1.0f), 2.5f, alphaTimes (m.shadow, 0.78f));
    const auto faceArea = box (x0 + 5.0f, boxTop + 1.5f, cw - 10.0f, boxHeight - 3.0f);
    // Kept in a variable because the text colour below is chosen for contrast against this exact
    // fill.
    const auto faceFill = m.recessFill.darker (0.2f);
    fill (g, faceArea, 2.2f, faceFill);
    if (selected)
        outline (g, faceArea, 2.2f, 0.95f, alpha (m.accentWarm, 0xD1));
    else
        outline (g, faceArea, 2.2f, 0.65f, alphaTimes (m.frameLine, 0.88f));
    text (g, StepFocusLanes::valueText (focusLane, value, stepSeconds), faceArea.reduced (2.0f, 0.0f), 9.5f, 0.015f,
          selected ? alpha (m.accentWarm, 0xFA)
                   : OrluneUI::inkReaching (accentInk (alpha (m.accentLight, 0xF0)), faceFill,
                                            OrluneUI::inkContrastFor (9.5f, false)),
          juce::Justification::centred);

    // Two faint outlines, one round the plot cell and one round the whole column, tie the selected
    // header to the value under it.
    if (selected)
    {
        outline (g, plotCell.reduced (0.5f), 3.0f, 0.8f, alpha (m.accentWarm, 0x57));
        outline (g, box (x0 + 1.5f, 15.5f, cw - 3.0f, mh - 3.0f), 4.0f, 1.0f, alpha (m.accentWarm, 0x57));
    }

    if (k == currentStep && flashLevel > 0.0f)
    {
        // Scales the fading level to a peak alpha of 0.82; five ticks after a trigger the level is
        // 0.6 and the alpha about 0.49.
        const auto flash = m.accentLight.withAlpha (flashLevel * 0.82f);
        outline (g, box (x0 + 3.0f, 17.0f, cw - 6.0f, mh - 6.0f), 3.0f, 1.3f, flash);
        g.setColour (flash);
        g.fillRect (box (x0 + 3.0f, 17.0f, cw - 6.0f, 2.0f));
    }
}
