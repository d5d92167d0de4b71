/*
 * Holds the state of one oscillator's hexagon sample display and turns clicks, marker drags and
 * file drops into callbacks. Mouse events never write to the slot: the owner is told through a
 * callback, and new state comes in through setSlotState, which limits the values the other methods
 * rely on. getFrame is the one source of geometry for the buttons, the waveform area, hit tests
 * and tooltips. A marker drag runs from mouseDown through mouseDrag to mouseUp and keeps its value
 * in dragValue. setAsset supplies the samples, which rebuildPeakCacheIfNeeded reduces to a minimum
 * and maximum per channel and column.
 */
#include "ui/sample/SampleHexWaveformComponent.h"

#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SampleFileDrop.h"
#include "ui/sample/SamplerColourRoles.h"

#include <cmath>

using juce::Colour;
using MarkerKind = SampleHexWaveformComponent::MarkerKind;

namespace
{
float finiteUnit (float v) noexcept
{
    // The finite test comes first because jlimit lets NaN through. NaN and the infinities become
    // 0, and 1.7 becomes 1.
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}

// Each channel moved toward white: 255 - (255 - c) x factor, truncated; alpha kept.
Colour towardWhite (Colour c, float factor) noexcept
{
    // factor has to lie in 0 to 1 for the result to fit a byte: with 0.862069 a channel at 0
    // becomes 35 and one at 255 stays there.
    const auto lift = [factor] (juce::uint8 v) { return (juce::uint8)(255.0f - (255.0f - (float)v) * factor); };
    return Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}

juce::Rectangle<int> nanoButton (int x, int y)
{
    return {x, y, 28, 18};
}
} // namespace

SampleHexWaveformComponent::SampleHexWaveformComponent (int number)
    : oscillatorNumber (number)
{
    setWantsKeyboardFocus (false);
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    addAndMakeVisible (grainView);
    grainView.setVisible (false);
    grainView.displayMode = 1;
    using Self = SampleHexWaveformComponent;
    // Takes a pointer to the member rather than a copy of the callback, so each one is looked up
    // when it fires. The owner can therefore set or replace callbacks after construction, and an
    // empty one is ignored.
    const auto forward = [this] (std::function<void()> Self::*callback)
    {
        return [this, callback]
        {
            if (this->*callback)
                (this->*callback)();
        };
    };
    grainView.onPositionGestureStart = forward (&Self::onGrainPositionGestureStart);
    grainView.onPositionChanged = [this] (float position)
    {
        if (onGrainPositionChanged)
            onGrainPositionChanged (position);
    };
    grainView.onPositionGestureEnd = forward (&Self::onGrainPositionGestureEnd);
    grainView.onDoubleClick = forward (&Self::onOpenEditorRequested);
    grainView.onClickWithoutSample = forward (&Self::onLoadRequested);
    grainView.onPopupMenuClick = forward (&Self::onSlotMenuRequested);
    palette = legacyDarkPalette();
}

SampleHexWaveformComponent::~SampleHexWaveformComponent()
{
    stopTimer();
}

juce::uint32 SampleHexWaveformComponent::now() const
{
    return clock ? clock() : juce::Time::getMillisecondCounter();
}

void SampleHexWaveformComponent::setSlotState (const SlotState& incoming)
{
    // The values are limited before the comparison. A raw NaN is unequal even to itself and would
    // cause a repaint on every call.
    SlotState s = incoming;
    // mouseDown indexes a three-entry table with this mode and has no check of its own, so the
    // limit here must stay.
    s.mode = juce::jlimit (0, 2, s.mode);
    s.start = finiteUnit (s.start);
    s.end = finiteUnit (s.end);
    s.loopStart = finiteUnit (s.loopStart);
    s.loopEnd = finiteUnit (s.loopEnd);
    s.lengthSamples = s.lengthSamples < 1 ? 0 : s.lengthSamples;
    s.sampleRate = std::isfinite (s.sampleRate) && s.sampleRate >= 0.0 ? s.sampleRate : 0.0;
    const bool changed = s.status != slot.status || s.name != slot.name || s.message != slot.message ||
                         s.reverse != slot.reverse || s.mode != slot.mode || s.start != slot.start ||
                         s.end != slot.end || s.loopStart != slot.loopStart || s.loopEnd != slot.loopEnd ||
                         s.lengthSamples != slot.lengthSamples || s.sampleRate != slot.sampleRate ||
                         s.revision != slot.revision;
    slot = s;
    if (changed)
        repaint();
}

void SampleHexWaveformComponent::setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset,
                                           uint64_t revision)
{
    if (newAsset == asset && revision == assetRevision)
        return;
    asset = std::move (newAsset);
    assetRevision = revision;
    rebuildPeakCacheIfNeeded();
    repaint();
}

void SampleHexWaveformComponent::setGrainMode (bool on)
{
    if (on == grainMode)
        return;
    grainMode = on;
    grainView.setVisible (on);
    rebuildPeakCacheIfNeeded();
    grainView.setBounds (getWaveformArea().toNearestInt());
    repaint();
}

SampleHexWaveformComponent::VisualPalette SampleHexWaveformComponent::legacyDarkPalette()
{
    // Built once, on the first call, from the registry's first theme, so the registry must not be
    // empty by then. A later theme change doesn't alter it. bubbleFill and ink aren't set here and
    // keep VisualPalette's own defaults.
    static const VisualPalette dark = []
    {
        namespace Roles = SamplerColourRoles;
        const auto m = buildMaterialsForDescriptor (registry().front()).fxDisplays.sampler;
        VisualPalette p;
        p.shellTop = Roles::bezelHigh (m).interpolatedWith (Roles::bezelTint (m), 0.18f).withAlpha ((juce::uint8)0xe6);
        p.shellUpper = Roles::bezelShade (m).interpolatedWith (Roles::bezelTint (m), 0.24f).withAlpha ((juce::uint8)0xe0);
        p.shellLower = Roles::bezelMid (m).interpolatedWith (Roles::bezelTint (m), 0.10f).withAlpha ((juce::uint8)0xe6);
        p.shellBottom = Roles::bezelBase (m).withAlpha ((juce::uint8)0xf9);
        p.accent = p.loopStartMarker = p.spare = Roles::trace (m);
        p.accentBright = p.loopEndMarker = Roles::traceOutline (m);
        p.accentWash = Roles::traceWash (m);
        p.accentHaze = Roles::loopFill (m);
        p.startMarker = p.highlight = Roles::startAccent (m);
        p.endMarker = Roles::endAccent (m);
        p.warningAccent = Roles::warning (m);
        p.errorAccent = Roles::error (m);
        return p;
    }();
    return dark;
}

void SampleHexWaveformComponent::applyThemeMaterials (const OrluneUI::ThemeMaterials& theme)
{
    if (theme.shell.tone != 1)
    {
        palette = legacyDarkPalette();
        repaint();
        return;
    }
    const auto t1 = theme.display.screen, t2 = theme.display.screenTintTop, t3 = theme.display.screenTintBottom,
               t4 = theme.display.label, t5 = theme.oscillatorVisuals.sampleTrace,
               t6 = theme.oscillatorVisuals.sampleTraceAlt, t7 = theme.fxDisplays.signalAmber,
               t8 = theme.fxDisplays.signalRed;
    VisualPalette p;
    p.shellTop = t2;
    p.shellUpper = t2.interpolatedWith (t6, 0.08f).withAlpha ((juce::uint8)0xeb);
    p.shellLower = t1.interpolatedWith (t6, 0.06f).withAlpha ((juce::uint8)0xf0);
    p.shellBottom = t3;
    p.accent = t6.withAlpha ((juce::uint8)0xff);
    p.accentBright = t5.withAlpha ((juce::uint8)0xff);
    p.accentWash = t6.withAlpha ((juce::uint8)0x2e);
    p.accentHaze = t6.withAlpha ((juce::uint8)0x1a);
    // The start marker shares its source colour with the end marker, and the lift toward white
    // makes it the paler one. In the loop pair below it is the end marker that is lifted.
    p.startMarker = towardWhite (t5, 0.862069f);
    p.endMarker = t5;
    p.loopStartMarker = t6;
    p.loopEndMarker = towardWhite (t6, 0.8474576f);
    p.highlight = t5;
    p.spare = t6;
    p.warningAccent = t7;
    p.errorAccent = t8;
    p.bubbleFill = t3.withAlpha ((juce::uint8)0xf5);
    p.ink = t4.withAlpha ((juce::uint8)0xf0);
    palette = p;
    repaint();
}

SampleHexWaveformComponent::Frame SampleHexWaveformComponent::getFrame() const
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const auto hexagonBounds = [w, h] (float radius)
    {
        juce::Path hexagon;
        // The angle is 30 degrees in radians, which turns the hexagon flat side up: its bounds are
        // 2 x radius wide and about 1.73 x radius high. In a 200 x 200 component the reference
        // radius is 82 and the rounded bounds are 164 x 142 at (18, 29).
        hexagon.addPolygon ({w * 0.5f, h * 0.5f}, 6, radius, 0.5235988f);
        return hexagon.getBounds();
    };
    Frame f;
    f.reference = hexagonBounds (0.5f * 0.82f * juce::jmin (w, h));
    f.body = hexagonBounds (0.41f * (juce::jmin (w, h) + 18.0f));
    const auto& b = f.reference;
    f.referenceRounded = {juce::roundToInt (b.getX()), juce::roundToInt (b.getY()), juce::roundToInt (b.getWidth()),
                          juce::roundToInt (b.getHeight())};
    const auto& bi = f.referenceRounded;
    // The buttons hang from the rounded bounds. At 200 x 200 innerW is 124 and innerH 120, so the
    // two columns start at x 69 and 103 and the bottom row at y 148. topY is 34, the mirror image:
    // 34 px lie above the top row and, with buttons 18 px high, 34 px below the bottom one.
    const int innerW = juce::jmax (0, bi.getWidth() - 40), innerH = juce::jmax (0, bi.getHeight() - 22);
    f.leftX = bi.getX() + innerW / 2 - 11;
    f.rightX = bi.getX() + innerW / 2 + 23;
    f.bottomY = bi.getY() + innerH - 1;
    f.topY = getHeight() - (bi.getY() + innerH) - 17;
    // 15% is cut from each side and 24% from top and bottom, then 3 px more from the height. The
    // height never drops below 32 px, so in a small component the area can be taller than its
    // share.
    f.waveformArea = {b.getX() + 0.15f * b.getWidth(), b.getY() + 0.24f * b.getHeight(),
                      juce::jmax (0.0f, b.getWidth() - 0.30f * b.getWidth()),
                      juce::jmax (32.0f, juce::jmax (0.0f, b.getHeight() - 0.48f * b.getHeight()) - 3.0f)};
    return f;
}

juce::Rectangle<int> SampleHexWaveformComponent::getReverseButtonBounds() const
{
    const auto f = getFrame();
    return nanoButton (f.rightX, f.bottomY);
}

void SampleHexWaveformComponent::resized()
{
    rebuildPeakCacheIfNeeded();
    grainView.setBounds (getWaveformArea().toNearestInt());
}

void SampleHexWaveformComponent::rebuildPeakCacheIfNeeded()
{
    // cachedAsset is only compared, never dereferenced; asset is the owning pointer. The key is
    // stored before the playable test, so an unplayable asset is tried once and leaves the peaks
    // empty until the pointer or the revision changes.
    if (asset.get() == cachedAsset && assetRevision == cachedRevision)
        return;
    cachedAsset = asset.get();
    cachedRevision = assetRevision;
    peaks.clear();
    if (asset == nullptr || ! asset->isPlayable())
        return;

    const int64_t n = asset->lengthSamples;
    const int columns = juce::jlimit (96, 256, getWidth());
    // Samples are scaled so that the asset's peak reaches 1: with a peak of 0.5, a sample of 0.25
    // is stored as 0.5. A near-silent asset uses a gain of 1, which avoids dividing by almost 0.
    const float gain = asset->peak > 1.0e-5f ? asset->peak : 1.0f;
    const float* left = asset->buffer.getReadPointer (0);
    const float* right = asset->buffer.getNumChannels() >= 2 ? asset->buffer.getReadPointer (1) : left;
    peaks.resize ((size_t)columns);
    for (int i = 0; i < columns; ++i)
    {
        // Neighbouring columns share their boundary, so no sample is skipped. With 1000 samples in
        // 256 columns, column 0 covers samples 0 to 2 and column 1 covers 3 to 6. With fewer
        // samples than columns, each column still reads one, so samples repeat. The 64-bit product
        // keeps long files from overflowing.
        const int64_t first = n * i / columns;
        const int64_t last = juce::jmin (n, juce::jmax (first + 1, n * (i + 1) / columns));
        if (last <= first)
        {
            peaks[(size_t)i] = {0.0f, 0.0f, 0.0f, 0.0f};
            continue;
        }
        float lMin = 1.0f, lMax = -1.0f, rMin = 1.0f, rMax = -1.0f;
        for (int64_t k = first; k < last; ++k)
        {
            const float l = juce::jlimit (-1.0f, 1.0f, left[k] / gain), r = juce::jlimit (-1.0f, 1.0f, right[k] / gain);
            lMin = juce::jmin (lMin, l);
            lMax = juce::jmax (lMax, l);
            rMin = juce::jmin (rMin, r);
            rMax = juce::jmax (rMax, r);
        }
        peaks[(size_t)i] = {lMin, lMax, rMin, rMax};
    }
}

bool SampleHexWaveformComponent::isSupportedAudioFile (const juce::File& file)
{
    return SampleFileDrop::isSupportedAudioFile (file);
}

float SampleHexWaveformComponent::markerToValue (MarkerKind kind) const
{
    // While dragged, a marker answers with the hand's value, so a slot update that arrives
    // mid-drag doesn't make it jump.
    if (dragging && kind == dragMarker)
        return dragValue;
    switch (kind)
    {
        case MarkerKind::start: return slot.start;
        case MarkerKind::end: return slot.end;
        case MarkerKind::loopStart: return slot.loopStart;
        case MarkerKind::loopEnd: return slot.loopEnd;
        case MarkerKind::none:
        default: return 0.0f;
    }
}

MarkerKind SampleHexWaveformComponent::hitTestMarker (juce::Point<float> p, juce::Rectangle<float> a) const
{
    if (slot.status != 2)
        return MarkerKind::none;
    const juce::Rectangle<float> reach (a.getX() - 10.0f, a.getY() - 8.0f, juce::jmax (a.getWidth() + 20.0f, 0.0f),
                                        juce::jmax (a.getHeight() + 16.0f, 0.0f));
    if (! reach.contains (p))
        return MarkerKind::none;

    MarkerKind best = MarkerKind::none;
    float bestDistance = 0.0f;
    // Start and end are caught within 8 px, loop markers within 6 px and only in mode 2. The
    // nearest wins, and because the comparison is strict, a tie goes to the one earlier in this
    // list: start before end before the loop pair.
    for (auto kind : {MarkerKind::start, MarkerKind::end, MarkerKind::loopStart, MarkerKind::loopEnd})
    {
        const bool loopMarker = kind == MarkerKind::loopStart || kind == MarkerKind::loopEnd;
        if (loopMarker && slot.mode != 2)
            continue;
        const float d = std::abs (p.x - (a.getX() + finiteUnit (markerToValue (kind)) * a.getWidth()));
        if (d <= (loopMarker ? 6.0f : 8.0f) && (best == MarkerKind::none || d < bestDistance))
        {
            best = kind;
            bestDistance = d;
        }
    }
    // A dead-on hit on start or end picks the one on the pointer's side of their midpoint, so
    // coincident start and end markers can both be grabbed.
    if ((best == MarkerKind::start || best == MarkerKind::end) && bestDistance <= 0.5f)
    {
        // With start and end both at 0.5 in a 100 px area, a pointer 0.3 px to the right gives u
        // 0.503 and picks the end. With both at 1, u can't exceed the middle, so the start is
        // picked, the one that still has room to move.
        const float u = a.getWidth() > 0.0f ? juce::jlimit (0.0f, 1.0f, (p.x - a.getX()) / a.getWidth()) : 0.0f;
        const float middle = 0.5f * (finiteUnit (markerToValue (MarkerKind::start)) +
                                     finiteUnit (markerToValue (MarkerKind::end)));
        best = u <= middle ? MarkerKind::start : MarkerKind::end;
    }
    return best;
}

float SampleHexWaveformComponent::minimumMarkerGap() const noexcept
{
    // 64 samples as a share of the sample's length: 6400 samples give 0.01. From 32000 samples up
    // the 0.002 floor holds, and at 1280 or fewer the 0.05 ceiling. An unknown length uses the
    // floor.
    const float gap = slot.lengthSamples < 1 ? 0.002f : (float)(64.0 / (double)slot.lengthSamples);
    return juce::jlimit (0.002f, 0.05f, gap);
}

juce::String SampleHexWaveformComponent::makeDragReadoutText() const
{
    if (! dragging || dragMarker == MarkerKind::none)
        return {};
    const char* label = dragMarker == MarkerKind::start ? "START"
                        : dragMarker == MarkerKind::end ? "END"
                        : dragMarker == MarkerKind::loopStart ? "LOOP IN"
                                                              : "LOOP OUT";
    const float value = markerToValue (dragMarker);
    auto text = juce::String (label) + " " + juce::String (value * 100.0f, 1) + "%";
    if (slot.lengthSamples > 0 && slot.sampleRate > 0.0)
        text << "  " << juce::String ((double)value * (double)slot.lengthSamples / slot.sampleRate, 2) << "s";
    return text;
}

void SampleHexWaveformComponent::updateMouseCursorForPosition (juce::Point<float> position)
{
    if (dragging)
    {
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
        return;
    }
    const auto f = getFrame();
    const auto point = position.toInt();
    if (nanoButton (f.leftX, f.bottomY).contains (point) || nanoButton (f.rightX, f.bottomY).contains (point))
    {
        hoverMarker = MarkerKind::none;
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        return;
    }
    const auto hit = hitTestMarker (position, f.waveformArea);
    if (hit != hoverMarker)
    {
        hoverMarker = hit;
        repaint();
    }
    setMouseCursor (hit != MarkerKind::none ? juce::MouseCursor::LeftRightResizeCursor
                                            : juce::MouseCursor::PointingHandCursor);
}

void SampleHexWaveformComponent::mouseMove (const juce::MouseEvent& e)
{
    updateMouseCursorForPosition (e.position);
}

void SampleHexWaveformComponent::mouseExit (const juce::MouseEvent&)
{
    if (dragging)
        return;
    if (hoverMarker != MarkerKind::none)
    {
        hoverMarker = MarkerKind::none;
        repaint();
    }
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void SampleHexWaveformComponent::mouseDown (const juce::MouseEvent& e)
{
    // JUCE on Linux counts only the right button as a popup click; Ctrl with the left is one too.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
    {
        if (onSlotMenuRequested)
            onSlotMenuRequested();
        return;
    }
    const auto f = getFrame();
    const auto point = e.getPosition();
    const auto call = [] (const std::function<void()>& callback)
    {
        if (callback)
            callback();
    };
    // The order decides where targets overlap: the top buttons, the bottom ones, then the markers,
    // and last the click that loads a sample.
    if (nanoButton (f.leftX, f.topY).contains (point))
        return call (onClassicSampleRequested);
    if (nanoButton (f.rightX, f.topY).contains (point))
        return call (onGrainFieldRequested);

    const auto bottomLeft = nanoButton (f.leftX, f.bottomY), bottomRight = nanoButton (f.rightX, f.bottomY);
    if (grainMode)
    {
        if (bottomLeft.contains (point))
        {
            static const char* names[] = {"FORWARD", "REVERSE", "ALTERNATING", "RANDOM"};
            // The readout names the state the click asks for, while grainDirection still holds the
            // old one: 3 gives (3 + 1) % 4 = 0, FORWARD. The callback then passes the request on.
            showNanoControlReadout (bottomLeft, names[(juce::jlimit (0, 3, grainDirection) + 1) % 4], palette.highlight);
            return call (onCycleGrainDirection);
        }
        if (bottomRight.contains (point))
        {
            showNanoControlReadout (bottomRight, grainFrozen ? "UNFREEZE" : "FREEZE",
                                    grainFrozen ? palette.accent : palette.highlight);
            return call (onToggleGrainFreeze);
        }
    }
    else
    {
        if (bottomLeft.contains (point))
        {
            // Indexed by the current mode but holding the next one's name: mode 0, which
            // getTooltipAt calls One Shot, shows GATE.
            static const char* next[] = {"GATE", "LOOP", "ONE SHOT"};
            showNanoControlReadout (bottomLeft, next[slot.mode], palette.highlight);
            return call (onCycleSampleMode);
        }
        if (bottomRight.contains (point))
        {
            showNanoControlReadout (bottomRight, slot.reverse ? "FORWARD" : "REVERSE",
                                    slot.reverse ? palette.accent : palette.highlight);
            return call (onToggleReverse);
        }
        if (slot.status == 2)
        {
            const auto kind = hitTestMarker (e.position, f.waveformArea);
            if (kind != MarkerKind::none)
            {
                // Read before dragging is set; afterwards markerToValue would return the old
                // dragValue for this marker.
                dragValue = markerToValue (kind);
                dragMarker = hoverMarker = kind;
                dragging = true;
                setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
                if (onMarkerDragStarted)
                    onMarkerDragStarted (kind);
                repaint();
                return;
            }
        }
    }
    if (slot.status == 0 || slot.status == 3)
        call (onLoadRequested);
}

void SampleHexWaveformComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || dragMarker == MarkerKind::none)
        return;
    const auto a = getWaveformArea();
    float u = a.getWidth() > 0.0f ? (e.position.x - a.getX()) / a.getWidth() : 0.0f;
    u = std::isfinite (u) ? juce::jlimit (0.0f, 1.0f, u) : 0.0f;
    // With Alt each event moves the marker a fifth of the way from its held value to the pointer:
    // from 0.40 with the pointer at 0.50 it goes to 0.42.
    if (e.mods.isAltDown())
        u = dragValue + (u - dragValue) * 0.2f;
    const float gap = minimumMarkerGap();
    float v = juce::jlimit (0.0f, 1.0f, u);
    // Each marker stops one gap short of its partner, and loop markers also stay between start and
    // end. Where there is no room, the outer limit wins over the gap: with start 0.5, loop end
    // 0.505 and a gap of 0.01, the loop start is held at 0.5. The limits are read from slot, so
    // they follow updates that arrive during the drag.
    switch (dragMarker)
    {
        case MarkerKind::start: v = juce::jlimit (0.0f, juce::jmax (slot.end - gap, 0.0f), v); break;
        case MarkerKind::end: v = juce::jlimit (juce::jmin (slot.start + gap, 1.0f), 1.0f, v); break;
        case MarkerKind::loopStart:
            v = juce::jlimit (slot.start, juce::jmax (slot.loopEnd - gap, slot.start), v);
            break;
        case MarkerKind::loopEnd:
            v = juce::jlimit (juce::jmin (slot.loopStart + gap, slot.end), slot.end, v);
            break;
        case MarkerKind::none:
        default: break;
    }
    // Steps under 0.00005 raise no callback and leave dragValue as it was.
    if (std::abs (v - dragValue) < 5.0e-5f)
        return;
    dragValue = v;
    if (onMarkerChanged)
        onMarkerChanged (dragMarker, v);
    repaint();
}

void SampleHexWaveformComponent::mouseUp (const juce::MouseEvent& e)
{
    if (! dragging)
        return;
    // The callback runs before the drag state is cleared, so the final value can still be read
    // during it. dragging must be false before the cursor update below, which would otherwise keep
    // the resize cursor and return.
    if (dragMarker != MarkerKind::none && onMarkerDragEnded)
        onMarkerDragEnded (dragMarker);
    dragging = false;
    dragMarker = MarkerKind::none;
    dragValue = 0.0f;
    updateMouseCursorForPosition (e.position);
    repaint();
}

void SampleHexWaveformComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (dragging)
        return;
    // A double click on a marker counts as handling the marker and doesn't open the editor.
    if (! grainMode && slot.status == 2 && hitTestMarker (e.position, getWaveformArea()) != MarkerKind::none)
        return;
    if (onOpenEditorRequested)
        onOpenEditorRequested();
    else if (onSlotMenuRequested)
        onSlotMenuRequested();
}

void SampleHexWaveformComponent::showNanoControlReadout (juce::Rectangle<int> button, const juce::String& text,
                                                         Colour colour)
{
    readoutText = text;
    readoutColour = colour;
    readoutBounds = button;
    // The sum may wrap past the 32-bit limit; timerCallback allows for that. A new readout
    // replaces one still showing and restarts the time.
    readoutExpiryMs = now() + (juce::uint32)readoutLifetimeMs;
    readoutVisible = true;
    startTimer (readoutTickMs);
    repaint();
}

void SampleHexWaveformComponent::timerCallback()
{
    if (! readoutVisible)
    {
        stopTimer();
        return;
    }
    // The signed difference survives the wrap: with expiry 5 and now at 0xFFFFFFF0 it is -21, so
    // the readout stays.
    if ((juce::int32)(now() - readoutExpiryMs) >= 0)
    {
        readoutVisible = false;
        stopTimer();
        repaint();
    }
}

bool SampleHexWaveformComponent::isInterestedInFileDrag (const juce::StringArray& files)
{
    // An existing file is accepted whatever its type, so that filesDropped can report an
    // unsupported one.
    return ! SampleFileDrop::existingFiles (files).isEmpty();
}

void SampleHexWaveformComponent::fileDragEnter (const juce::StringArray& files, int, int)
{
    dragHover = true;
    dragHasSupportedFile = false;
    for (const auto& path : files)
        dragHasSupportedFile = dragHasSupportedFile || isSupportedAudioFile (juce::File::createFileWithoutCheckingPath (path));
    repaint();
}

void SampleHexWaveformComponent::fileDragExit (const juce::StringArray&)
{
    dragHover = dragHasSupportedFile = false;
    repaint();
}

void SampleHexWaveformComponent::filesDropped (const juce::StringArray& files, int, int)
{
    dragHover = dragHasSupportedFile = false;
    const auto existing = SampleFileDrop::existingFiles (files);
    const juce::File* unsupported = nullptr;
    // The first supported file is taken and the rest are ignored: notes.txt, a.wav and b.wav pass
    // on a.wav alone. unsupported points into existing, which must stay unchanged until the end,
    // and is used only if no supported file turns up.
    for (const auto& file : existing)
    {
        if (isSupportedAudioFile (file))
        {
            if (onSampleFileDropped)
                onSampleFileDropped (file);
            repaint();
            return;
        }
        if (unsupported == nullptr)
            unsupported = &file;
    }
    if (unsupported != nullptr && onUnsupportedFileDropped)
        onUnsupportedFileDropped (*unsupported);
    repaint();
}

juce::String SampleHexWaveformComponent::getTooltip()
{
    return getTooltipAt (getMouseXYRelative());
}

juce::String SampleHexWaveformComponent::getTooltipAt (juce::Point<int> point) const
{
    const auto f = getFrame();
    if (nanoButton (f.leftX, f.topY).contains (point))
        return "Classic Sample";
    if (nanoButton (f.rightX, f.topY).contains (point))
        return "GRAINFIELD";
    if (nanoButton (f.leftX, f.bottomY).contains (point))
    {
        // These tables name the current state, unlike the readouts in mouseDown, which name the
        // next one. Both indices are limited to their tables before use.
        static const char* directions[] = {"Forward", "Reverse", "Alternate", "Random"};
        static const char* modes[] = {"One Shot", "Gate", "Loop"};
        return grainMode ? juce::String ("Direction: ") + directions[juce::jlimit (0, 3, grainDirection)]
                         : juce::String ("Playback: ") + modes[juce::jlimit (0, 2, slot.mode)];
    }
    if (nanoButton (f.rightX, f.bottomY).contains (point))
        return grainMode ? (grainFrozen ? "Freeze: On" : "Freeze: Off")
                         : (slot.reverse ? "Playback: Reverse" : "Playback: Forward");
    return tooltipText;
}
