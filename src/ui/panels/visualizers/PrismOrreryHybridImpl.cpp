/*
 * Chooses which pictures show for the host mode and the atlas switch, feeds them, colours them and
 * decides when the host's timer runs and which pixels a tick repaints. Changes of mode or switch
 * set the state first, then the visibility, and end in refreshRuntime, which starts or stops the
 * timer and passes the outcome to the atlas. Telemetry arrives separately through updateTelemetry,
 * while timerCallback moves the orbit, the sway and the caption. The tick remembers the star time,
 * orbit phase and level it last showed, so that a repaint covers both the old places and the new
 * ones.
 */
#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include "processor/feeds/VisualizerTelemetry.h"

#include <algorithm>
#include <cmath>

namespace
{
using HostMode = PrismOrreryHybrid::HostMode;

constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Host modes outside the three behave as Wavetable.
bool isWavetable (HostMode mode) noexcept
{
    return mode != HostMode::VirtualAnalog && mode != HostMode::Sample;
}
} // namespace

void PrismOrreryHybrid::Impl::setClock (const orlune::ui::AtlasMillisecondClock& newClock)
{
    // The fallback is chosen once, so that an empty clock gives the same counter to everything set
    // below. A new clock may read earlier than the old one: timerCallback then leaves the orbit
    // phase alone for that tick and steps the stars at once.
    const auto chosen = newClock ? newClock : orlune::ui::makeHighResolutionAtlasClock();
    mandala.setClock (chosen);
    orrery.setClock (chosen);
    atlas.setClock (chosen);
    clock = chosen;
}

PrismOrreryHybrid::Impl::Impl (orlune::ui::AtlasMillisecondClock clockToUse)
    : hexMandala (clockToUse)
    , mandala (clockToUse)
    , orrery (clockToUse)
    , atlas (clockToUse)
    , clock (clockToUse ? std::move (clockToUse) : orlune::ui::makeHighResolutionAtlasClock())
{
    for (juce::Component* picture :
         std::initializer_list<juce::Component*>{&mandala, &orrery, &hexMandala, &atlas, &overlay})
    {
        addAndMakeVisible (*picture);
        // Clicks pass through the pictures to this component, so mouseUp gets them in its own
        // coordinates.
        picture->setInterceptsMouseClicks (false, false);
    }
    mandala.setScreenStyle (1);
    mandala.setTurnImagesEnabled (true);
    orrery.setVisible (false);
    atlas.setVisible (false);

    atlas.setQuality (orlune::ui::WavetableAtlasQuality::HighDPI);
    atlas.setViewportShape (1);
    atlas.setViewportMetrics (0.0f, 0.994f, 0.975f);

    // Called for the palette it applies: this gives the pictures their first colour pair. No
    // caption can start yet, because triggerEngineGhost returns until ready is set further down.
    setForgeActive (false);

    mandalaEnabled = true;
    mandala.setVisible (isWavetable (hostMode) && !atlasEnabled);
    refreshRuntime();
    repaint();

    overlayEnabled = false;
    overlay.setVisible (false);
    refreshRuntime();
    repaint();

    layoutChildren();

    stars.reserve ((size_t)numStars);
    for (int i = 0; i < numStars; ++i)
    {
        Star s;
        // The draws come from one generator, so their order decides the star field: changing or
        // adding a draw moves the stars after it. A draw of 0.5 gives a depth of 0.6 and a
        // brightness of 0.25. The outline comes last because it is made from the star itself.
        s.x = starDistribution (starRandom);
        s.y = starDistribution (starRandom);
        s.depth = 0.2f + 0.8f * starDistribution (starRandom);
        s.brightness = 0.14f + 0.22f * starDistribution (starRandom);
        s.outline = starOutline (s);
        stars.push_back (std::move (s));
    }
    // Images and sheet indices are kept per star under the star's own index, so these sizes must
    // follow that of stars.
    starImages.resize (stars.size());
    starSheetIndex.resize (stars.size());
    starPositions.reserve (stars.size());
    for (auto& indices : starSheetIndex)
        indices.fill ({});
    marker.preallocateSpace (16);

    // From here on captions may start. The runtime is then settled from the final visibility, and
    // the watcher is created last, when the object it is given is fully set up.
    ready = true;
    updateHostedAtlasRuntime();
    refreshRuntime();
    updateHostedAtlasRuntime();
    showingWatcher = std::make_unique<ShowingWatcher> (*this);
}

PrismOrreryHybrid::Impl::~Impl()
{
    // The watcher was built on this object, so it goes before the members it could reach; the
    // timer is stopped after it.
    showingWatcher.reset();
    stopTimer();
}

// ---- Modes and visibility ----------------------------------------------------------------

void PrismOrreryHybrid::Impl::applyVisibility (bool atlasSwitchOnly)
{
    // With atlasSwitchOnly the orrery and the overlay keep their state, since the atlas switch has
    // no say in them; a change of mode sets them too.
    switch (hostMode)
    {
        case HostMode::VirtualAnalog:
            mandala.setVisible (false);
            // The atlas stays hidden here even with its switch on. The switch keeps its value and
            // takes effect again when the mode returns to Wavetable.
            atlas.setVisible (false);
            hexMandala.setVisible (true);
            if (!atlasSwitchOnly)
            {
                orrery.setVisible (true);
                overlay.setVisible (overlayEnabled);
            }
            break;
        case HostMode::Sample:
            mandala.setVisible (false);
            atlas.setVisible (false);
            orrery.setVisible (false);
            hexMandala.setVisible (false);
            if (!atlasSwitchOnly)
                overlay.setVisible (false);
            break;
        case HostMode::Wavetable:
        default: // a value outside the enumeration shows as a wavetable
            mandala.setVisible (mandalaEnabled && !atlasEnabled);
            atlas.setVisible (atlasEnabled);
            hexMandala.setVisible (!atlasEnabled);
            if (!atlasSwitchOnly)
            {
                orrery.setVisible (false);
                overlay.setVisible (overlayEnabled);
            }
            break;
    }
}

void PrismOrreryHybrid::Impl::setHostMode (HostMode mode)
{
    if (mode == hostMode)
        return;
    // Set before the calls below, as visibility, palette and caption all read it.
    hostMode = mode;
    applyVisibility (false);
    // Sample has no caption and triggerEngineGhost is not called for it, so a caption still
    // running from the mode before has to be ended here.
    if (mode == HostMode::Sample)
        ghostActive = false;
    applyDefaultPaletteForCurrentMode();
    if (mode != HostMode::Sample)
        triggerEngineGhost();
    layoutChildren();
    // Needed although triggerEngineGhost refreshes too: Sample skips that call, and this is where
    // its timer stops.
    refreshRuntime();
    repaint();
}

void PrismOrreryHybrid::Impl::setRuntimeEnabled (bool enabled)
{
    if (enabled == runtimeEnabled)
        return;
    runtimeEnabled = enabled;
    hexMandala.setAnimationRunning (enabled);
    if (!enabled)
        mandala.stopTimer();
    else if (!mandala.isTimerRunning())
        mandala.startTimer (MandalaVisualizer::frameIntervalMs);
    // The picture timers have just been stopped or started on their own, so the next host tick
    // lines them up with its own again.
    pictureTimersInStep = false;
    refreshRuntime();
}

void PrismOrreryHybrid::Impl::setWavetableAtlasEnabled (bool enabled)
{
    // The atlas adapter gives the switch on every tick of the owner: the same value again
    // repaints nothing (the host's whole box takes the labels and knobs around its corners
    // with it).
    const bool changed = enabled != atlasEnabled;
    atlasEnabled = enabled;
    // Runs for a repeated value too, which puts the visibility right without a repaint of the
    // whole box.
    applyVisibility (true);
    refreshRuntime();
    if (changed)
        repaint();
}

void PrismOrreryHybrid::Impl::setWavetableAtlasPresentationMode (orlune::ui::WavetableAtlasPresentationMode mode)
{
    presentationMode = mode;
    // The flags decide whether the atlas may feed itself, so the runtime is worked out again after
    // they change.
    presentationFlags = orlune::ui::makePresentationFlags (mode);
    atlas.setPresentationMode (mode);
    refreshRuntime();
}

// ---- Runtime -----------------------------------------------------------------------------

bool PrismOrreryHybrid::Impl::isAtlasTelemetryOwner() const
{
    // Worked out afresh on each call from the current state. While it holds, updateTelemetry
    // leaves the hex mandala unfed, and the host's timer needs a caption or an overlay to keep
    // running.
    return presentationFlags.runtimeOwnership && runtimeEnabled && OrluneUI::isShowingOnScreen (*this) && isWavetable (hostMode) &&
           atlasEnabled && atlas.isVisible();
}

bool PrismOrreryHybrid::Impl::shouldRuntimeBeActive() const
{
    if (!runtimeEnabled || !OrluneUI::isShowingOnScreen (*this) || hostMode == HostMode::Sample)
        return false;
    if (hostMode == HostMode::VirtualAnalog)
        return orrery.isVisible() || hexMandala.isVisible() || ghostActive;
    // Has to come before the last test, which a visible atlas would satisfy: an atlas that feeds
    // itself does not need the host's ticks.
    if (isAtlasTelemetryOwner())
        return ghostActive || overlayShown();
    return (atlasEnabled && atlas.isVisible()) || (mandalaEnabled && mandala.isVisible()) || hexMandala.isVisible() ||
           ghostActive;
}

void PrismOrreryHybrid::Impl::refreshRuntime()
{
    // Timer and repaint are touched only when the answer changes, so this can be called after any
    // change of state, however small.
    const bool active = shouldRuntimeBeActive();
    if (active != runtimeActive)
    {
        runtimeActive = active;
        // Zero stands for no earlier tick: the next one takes a time step of 0, so a pause does
        // not turn the orbit.
        lastTickSeconds = 0.0;
        if (active)
        {
            startTimer (timerIntervalMs);
            pictureTimersInStep = false;
            // The stars last drawn may be long out of date, so the first tick repaints the whole
            // frame instead of a step from the old places.
            wholeFrameNext = true;
            repaint();
        }
        else
        {
            stopTimer();
        }
    }
    // Outside the test above, because the atlas's own conditions can change while the host's timer
    // stays as it is.
    updateHostedAtlasRuntime();
}

void PrismOrreryHybrid::Impl::updateHostedAtlasRuntime()
{
    // Reads runtimeActive, so refreshRuntime updates that first. An atlas that owns its runtime
    // may run while the host's timer is stopped; without ownership it runs only along with the
    // host.
    atlas.setRuntimeEnabled (runtimeEnabled && isWavetable (hostMode) && atlasEnabled && atlas.isVisible() &&
                             (runtimeActive || (presentationFlags.runtimeOwnership && OrluneUI::isShowingOnScreen (*this))));
    writeHostRecord();
}

void PrismOrreryHybrid::Impl::writeHostRecord()
{
    // Starts from the atlas's current record and replaces the host's fields, so that the other
    // fields survive. The atlas timer's state is read here, after setRuntimeEnabled has had its
    // effect.
    auto record = atlas.getHostRecord();
    record.hostOwnsAtlas = isAtlasTelemetryOwner();
    record.hostRuntimeActive = runtimeActive;
    record.atlasRuntimeActive = atlas.isTimerActive();
    record.hostSkipped = skippedSinceUpdate;
    record.hiddenOrreryFrames = hiddenOrreryFrames;
    record.hiddenMandalaFrames = hiddenMandalaFrames;
    record.hostSkipCount = hostSkipCount;
    atlas.setHostRecord (record);
}

void PrismOrreryHybrid::Impl::visibilityChanged()
{
    // Showing or hiding changes the answer of isShowingOnScreen, on which both the host's timer
    // and the atlas's ownership depend.
    refreshRuntime();
}

void PrismOrreryHybrid::Impl::parentHierarchyChanged()
{
    refreshRuntime();
}

// ---- Telemetry ---------------------------------------------------------------------------

void PrismOrreryHybrid::Impl::noteWavetableAtlasHostTelemetrySkipped()
{
    // The count keeps growing, while the flag lasts only until the next updateTelemetry clears it.
    ++hostSkipCount;
    skippedSinceUpdate = true;
    writeHostRecord();
}

void PrismOrreryHybrid::Impl::updateTelemetry (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                                               const juce::AudioBuffer<float>& waveform)
{
    // Taken once at the start, so that one feed is handled under one answer throughout.
    const bool owner = isAtlasTelemetryOwner();
    skippedSinceUpdate = false;
    // Stamped in milliseconds, the unit in which timerCallback asks restSteps about the tick.
    restSteps.fed (clock());

    if (hostMode == HostMode::Sample)
    {
        // No picture shows in this mode; the feed is only counted as a frame that both hidden
        // pictures missed.
        ++hiddenOrreryFrames;
        ++hiddenMandalaFrames;
        writeHostRecord();
        return;
    }

    // Ownership implies a wavetable mode, so in VirtualAnalog the hex mandala is fed on every
    // call, and the orrery after it.
    if (owner)
        ++hiddenOrreryFrames;
    else
        hexMandala.updateWith (telemetry, waveform);

    if (hostMode == HostMode::VirtualAnalog)
        orrery.pushTelemetry (telemetry, waveform);
    else if (!atlasEnabled)
        mandala.setWaveformToDisplay (waveform);
    else if (mandalaEnabled)
        ++hiddenMandalaFrames;

    if (overlayShown())
    {
        overlay.takeTelemetry (telemetry);
    }

    // While the atlas feeds itself with neither caption nor overlay, the last level stays.
    // Otherwise it is held to 0..1: 1.7 becomes 1. A non-finite level becomes 0, as a NaN would
    // pass through jlimit and reach the marker's alpha.
    if (!owner || ghostActive || overlayShown())
        orbitLevel = std::isfinite (telemetry.level) ? juce::jlimit (0.0f, 1.0f, telemetry.level) : 0.0f;

    writeHostRecord();
}

// ---- Colours -----------------------------------------------------------------------------

void PrismOrreryHybrid::Impl::setForgeActive (bool active)
{
    // The palette is applied on every call, but the caption and the repaint wait for a change.
    // forgeActive is stored before the caption starts, because the label is chosen from it.
    const bool changed = active != forgeActive;
    forgeActive = active;
    if (changed)
        triggerEngineGhost();
    applyDefaultPaletteForCurrentMode();
    if (changed) // the forge ring of the backdrop
        repaint();
}

void PrismOrreryHybrid::Impl::applyThemeMaterials (const OrluneUI::ThemeMaterials& m)
{
    themeMaterials = m;
    hasThemeMaterials = true;
    // Only this tone makes the displays take the theme's trace colours; with another tone the host
    // keeps its built-in pairs. It must be set before the palette is applied below, which reads
    // it.
    themedDisplays = m.shell.tone == 1;
    mandala.setDisplayPalette (m.display, MandalaVisualizer::accentsOf (m.oscillatorVisuals), themedDisplays);
    if (themedDisplays)
        orrery.setThemeColours (m.oscillatorVisuals.analogTrace, m.oscillatorVisuals.analogTraceAlt);
    atlas.applyThemeMaterials (m);
    applyDefaultPaletteForCurrentMode();
    repaint(); // the backdrop's colours may change with the pair kept
}

void PrismOrreryHybrid::Impl::applyDefaultPaletteForCurrentMode()
{
    const bool themed = hasThemeMaterials && themedDisplays;
    const auto& v = themeMaterials.oscillatorVisuals;
    const juce::Colour warm (0xFFE39A28u), cool (0xFF1CA3F7u);
    // Kept to compare at the end, so that a call which arrives at the same pair costs no repaint.
    const auto shownPrimary = primaryColour, shownSecondary = secondaryColour;
    switch (hostMode)
    {
        case HostMode::VirtualAnalog:
            primaryColour = themed ? v.analogTrace : juce::Colour (0xFF37C9B1u);
            secondaryColour = themed ? v.analogTraceAlt : juce::Colour (0xFF8F7BFFu);
            break;
        case HostMode::Sample:
            primaryColour = themed ? v.sampleTrace : warm;
            secondaryColour = themed ? v.sampleTraceAlt : cool;
            break;
        case HostMode::Wavetable:
        default: // a value outside the enumeration shows as a wavetable
            // The forge state swaps the roles of the built-in pair: warm leads without it, cool
            // leads with it.
            if (forgeActive)
            {
                primaryColour = themed ? v.forgeTrace : cool;
                secondaryColour = themed ? v.forgeTraceAlt : warm;
            }
            else
            {
                primaryColour = themed ? v.atlasTrace : warm;
                secondaryColour = themed ? v.atlasTraceAlt : cool;
            }
            break;
    }

    // Passed on even when the pair is unchanged, so that pictures given other colours in between
    // return to the host's pair.
    hexMandala.colourA = primaryColour;
    hexMandala.colourB = secondaryColour;
    mandala.setThemeColours (primaryColour, secondaryColour);
    orrery.setThemeColours (primaryColour, secondaryColour);
    atlas.setAccentColours (primaryColour, secondaryColour);
    overlay.baseColour = primaryColour;
    overlay.accentColour = secondaryColour;
    // The owner's tick asks for the pair on every tick: the same pair again repaints nothing
    // (the host's whole box would take the labels and knobs around its corners with it).
    if (primaryColour != shownPrimary || secondaryColour != shownSecondary)
        repaint();
}

// ---- Engine caption ----------------------------------------------------------------------

void PrismOrreryHybrid::Impl::triggerEngineGhost()
{
    // Keeps the constructor's own calls from starting a caption before the object is complete.
    if (!ready)
        return;
    switch (hostMode)
    {
        case HostMode::VirtualAnalog: ghostLabel = "VA"; break;
        case HostMode::Sample: ghostLabel = {}; break;
        case HostMode::Wavetable:
        default: ghostLabel = forgeActive ? "OFO" : "WT"; break;
    }
    if (ghostLabel.isEmpty())
        return;
    // A caption already running starts again from its beginning.
    ghostTime = 0.0f;
    ghostActive = true;
    // The caption may be the only thing that needs ticks, as when the atlas feeds itself, so the
    // timer may have to start for it.
    refreshRuntime();
}

float PrismOrreryHybrid::Impl::ghostEnvelope (float t) noexcept
{
    // Rises to 1 over the first 0.1, holds until 0.24 and falls to 0 at 0.69. So t = 0.05 gives
    // 0.5, and t = 0.465 gives 1 - 0.225 / 0.45 = 0.5. Later times would go negative, and the
    // clamp keeps them at 0.
    const float e = t < 0.1f ? t / 0.1f : (t < 0.24f ? 1.0f : 1.0f - (t - 0.24f) / 0.45f);
    return juce::jlimit (0.0f, 1.0f, e);
}

// ---- Layout and timer --------------------------------------------------------------------

void PrismOrreryHybrid::Impl::resized()
{
    layoutChildren();
}

juce::Rectangle<int> PrismOrreryHybrid::Impl::widestBoxInside (const juce::Path& convex)
{
    // Centred boxes of every width and height in steps of a fiftieth of the outline's bounds;
    // a box lies in a convex outline when its corners, a pixel further out, do.
    const auto bounds = convex.getBounds();
    // The centre stays fixed and only the size is searched. For bounds 200 wide, step 25 gives a
    // half width of 50 and so a box 100 wide. An empty outline yields only empty boxes, and the
    // result is empty.
    const auto centre = bounds.getCentre();
    juce::Rectangle<int> best;
    for (int across = 50; across > 0; --across)
        for (int down = 50; down > 0; --down)
        {
            const float halfWidth = 0.01f * (float)across * bounds.getWidth();
            const float halfHeight = 0.01f * (float)down * bounds.getHeight();
            // Rounded inwards, so that whole pixels never reach past the box that was meant.
            const auto box = juce::Rectangle<int>::leftTopRightBottom (
                (int)std::ceil (centre.x - halfWidth), (int)std::ceil (centre.y - halfHeight),
                (int)std::floor (centre.x + halfWidth), (int)std::floor (centre.y + halfHeight));
            // The cheap area test comes first and spares most of the outline tests. An equal area
            // does not replace the best, so among equals the wider box, tried earlier, wins.
            if (box.isEmpty() || box.getWidth() * box.getHeight() <= best.getWidth() * best.getHeight())
                continue;
            const auto clear = box.toFloat().expanded (1.0f);
            if (convex.contains (clear.getTopLeft()) && convex.contains (clear.getTopRight())
                && convex.contains (clear.getBottomLeft()) && convex.contains (clear.getBottomRight()))
                best = box;
        }
    return best;
}

void PrismOrreryHybrid::Impl::layoutChildren()
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const juce::Point<float> c (w * 0.5f, h * 0.5f);
    // The shorter side sets the hexagon: in a box of 200 by 120 the radius is 60 about (100, 60).
    const float r = std::min (w, h) * 0.5f;
    hexPath.clear();
    // The turn by half a side puts flat edges at the top and bottom and corners at the left and
    // right. starStepArea computes its limits from this very shape, so the two must change
    // together.
    hexPath.addPolygon (c, hexSides, r, juce::MathConstants<float>::pi / (float)hexSides);
    hexFramePath = hexPath;
    hexFramePath.applyTransform (juce::AffineTransform::scale (hexInset, hexInset, c.x, c.y));
    // Searched once per layout, since trying up to 2500 boxes would be too much work for every
    // paint.
    opaqueBackdrop = widestBoxInside (hexPath);

    const auto frame = hexFramePath.getBounds();
    const auto padded = frame.reduced (framePadding);
    hexMandala.setBounds (padded.toNearestInt());
    overlay.setBounds (padded.toNearestInt());
    // The fraction is taken of the width and removed from all four sides, so the inner box loses
    // twice that amount in each direction.
    const auto inner = padded.reduced (childPaddingFraction * padded.getWidth()).toNearestInt();
    mandala.setBounds (inner);
    orrery.setBounds (inner);
    // The atlas gets only 8% of the paddings the other pictures have, so it fills nearly the whole
    // frame: a padding of 10 becomes 0.8.
    const auto atlasBox = frame.reduced (std::max (0.0f, 0.08f * framePadding));
    atlas.setBounds (atlasBox.reduced (0.08f * childPaddingFraction * atlasBox.getWidth()).toNearestInt());
}

void PrismOrreryHybrid::Impl::timerCallback()
{
    if (!pictureTimersInStep)
    {
        // Restarted from inside this callback, their count starts where the host's does.
        if (auto& hexTimer = hexMandala.getAnimationTimer(); hexTimer.isTimerRunning())
            hexTimer.startTimer (timerIntervalMs);
        if (mandala.isTimerRunning())
            mandala.startTimer (MandalaVisualizer::frameIntervalMs);
        pictureTimersInStep = true;
    }

    // The sway is a function of the clock's time alone: hosts on one clock sway in step, and
    // nothing another host did before sets where a host's sway is.
    const double now = nowSeconds();
    // Asked on every tick, ahead of the early returns below, so that restSteps sees each one.
    const auto restTick = restSteps.tick (now * 1000.0);

    // A step counts for at most 0.05 s, so a stalled timer moves the orbit by no more than 1/600
    // of a turn. A clock that went back gives a negative step, which leaves the phase where it is.
    const double dt = lastTickSeconds > 0.0 ? now - lastTickSeconds : 0.0;
    lastTickSeconds = now;
    if (dt >= 0.0)
        orbitPhase = std::fmod (orbitPhase + std::min (dt, 0.05) / 30.0, 1.0);
    orbitPhaseSmoothed = 0.98 * orbitPhaseSmoothed + 0.02 * orbitPhase;
    orbitPhaseSmoothedF = (float)orbitPhaseSmoothed;

    if (isWavetable (hostMode) && mandalaEnabled && mandala.isVisible())
    {
        // A new sway repaints the mandala's picture: it is set again once the sway would move
        // the mandala's corners by a quarter pixel (about every 0.4 s), not on every tick.
        const auto box = mandala.getBounds().toFloat();
        const auto centre = box.getCentre();
        const float sway = (float)(std::sin (now * 0.4) * 0.015);
        // Half the diagonal is the distance from the centre to a corner; times the change of angle
        // it gives the corner's path in pixels. A box of 300 by 400 has a reach of 250, so the
        // sway is set again after a change of 0.001. A moved centre sets it at once.
        const float reach = 0.5f * std::hypot (box.getWidth(), box.getHeight());
        if (!swayShown || centre != swayCentre || (restTick.mayStep && std::abs (sway - shownSway) * reach >= 0.25f))
        {
            mandala.setSway (sway);
            shownSway = sway;
            swayCentre = centre;
            swayShown = true;
        }
    }

    if (ghostActive)
    {
        // Advances by a fixed amount per tick and not by the clock, so the caption's length is a
        // number of ticks.
        ghostTime += ghostStep;
        if (ghostTime >= ghostDuration)
        {
            ghostActive = false;
            wholeFrameNext = true; // its last faint frame lies all over the frame
            // With the caption gone there may be nothing left to animate, and this can stop the
            // timer from inside its own callback.
            refreshRuntime();
        }
    }
    // Only the stars, marker and transition label move, all inside the frame; with the atlas
    // or a sample shown the host draws nothing but its still backdrop.
    if (atlasEnabled || hostMode == HostMode::Sample)
        return;
    const auto frame = hexFramePath.getBounds();
    if (wholeFrameNext || ghostActive)
    {
        // Cleared only here, past the return above, so a request made while the atlas covers the
        // frame waits until the stars show again. What this repaint will show is recorded, and the
        // next step is measured from it.
        wholeFrameNext = false;
        shownStarSeconds = now;
        shownOrbitPhase = orbitPhaseSmoothedF;
        shownOrbitLevel = orbitLevel;
        repaint (frame.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
        return;
    }
    // Negative when the clock was set back; the stars then step at once instead of waiting for the
    // old time to come round.
    const double sinceStars = now - shownStarSeconds;
    if (sinceStars < 0.0 ||
        (restTick.afterFeed ? sinceStars >= fedStarStepSeconds : restTick.mayStep && sinceStars >= starStepSeconds))
    {
        // Needs the old time and phase, so it is called before they are overwritten.
        const auto area = starStepArea (shownStarSeconds, now, shownOrbitPhase, orbitPhaseSmoothedF);
        shownStarSeconds = now;
        shownOrbitPhase = orbitPhaseSmoothedF;
        shownOrbitLevel = orbitLevel;
        // On the tick after a feed the pictures over the frame step with the stars and repaint
        // within their bounds: the step repaints one box that holds them all, since bands cut
        // round their boxes in the window's list would split every paint there into pieces.
        juce::Rectangle<int> together;
        for (const auto& band : area)
            if (!band.isEmpty())
            {
                const auto r = juce::Rectangle<int>::leftTopRightBottom (band.left, band.top, band.right, band.bottom);
                if (restTick.afterFeed)
                    together = together.getUnion (r);
                else
                    repaint (r);
            }
        if (restTick.afterFeed)
        {
            for (const juce::Component* picture : {(juce::Component*)&hexMandala, (juce::Component*)&mandala})
                if (picture->isVisible())
                    together = together.getUnion (picture->getBounds());
            repaint (together.getIntersection (getLocalBounds()));
        }
        // The bands already hold the marker's old and new places, so it needs no repaint of its
        // own.
        return;
    }
    if (restTick.mayStep)
        repaintMovedMarker (frame);
}

juce::Rectangle<int> PrismOrreryHybrid::Impl::markerArea (float phase) const noexcept
{
    // Phase 0 lies to the right of the centre and 0.25 below it, as y grows downwards. In a frame
    // of 200 by 100 the marker circles at a radius of 47. The square of 12 pixels is rounded
    // outwards to whole ones.
    const auto frame = hexFramePath.getBounds();
    const auto c = frame.getCentre();
    const float r2 = 0.47f * std::min (frame.getWidth(), frame.getHeight());
    const float theta = phase * twoPi;
    return juce::Rectangle<float> (12.0f, 12.0f)
        .withCentre ({c.x + r2 * std::cos (theta), c.y + r2 * std::sin (theta)})
        .getSmallestIntegerContainer();
}

void PrismOrreryHybrid::Impl::StarStepBand::unite (const StarStepBand& other) noexcept
{
    // Empty bands are left out on both sides: taking in their zero edges would stretch the result
    // to the origin.
    if (other.isEmpty())
        return;
    if (isEmpty())
    {
        *this = other;
        return;
    }
    left = std::min (left, other.left);
    right = std::max (right, other.right);
    top = std::min (top, other.top);
    bottom = std::max (bottom, other.bottom);
}

// Returns horizontal bands, each the box around what moves within its rows: the stars at both
// times and the marker at both phases. Old places must be included, or glyphs would stay behind
// where they were.
std::array<PrismOrreryHybrid::Impl::StarStepBand, PrismOrreryHybrid::Impl::starStepBands>
PrismOrreryHybrid::Impl::starStepArea (double fromSeconds, double toSeconds, float fromPhase, float toPhase)
{
    const auto frame = hexFramePath.getBounds();
    const auto whole = frame.getSmallestIntegerContainer().getIntersection (getLocalBounds());
    // The limits below hold for a hexagon only; another number of sides gets the whole frame as a
    // single band. An empty frame gives an empty band, which the caller skips.
    if (hexSides != 6 || whole.isEmpty())
    {
        std::array<StarStepBand, starStepBands> all{};
        all[0] = {whole.getX(), whole.getRight(), whole.getY(), whole.getBottom()};
        return all;
    }
    // The frame is where |dy| <= h and sqrt(3) |dx| + |dy| <= sqrt(3) r about the centre: each
    // band reaches as far across as the frame does on its row nearest the centre, and a pixel
    // further for the frame's smoothed edge.
    const auto c = getLocalBounds().toFloat().getCentre();
    const float radius = 0.5f * (float)std::min (getWidth(), getHeight()) * hexInset;
    constexpr float root3 = 1.7320508f;
    // Rounded up so that the bands cover the last rows: 100 rows in 8 bands would make 13 each.
    // The final bands can then be shorter or lie past the frame.
    const int bandHeight = (whole.getHeight() + starStepBands - 1) / starStepBands;
    std::array<StarStepBand, starStepBands> reach;
    for (int band = 0; band < starStepBands; ++band)
    {
        const int top = whole.getY() + band * bandHeight;
        const int bottom = std::min (whole.getBottom(), top + bandHeight);
        const float above = (float)top - c.y, below = (float)bottom - c.y;
        // The frame is widest at the row nearest the centre, and a band that crosses the centre
        // counts as 0. With a radius of 60 and rows 26 to 39 below the centre, half is 60 - 26 /
        // 1.732 + 1, about 46.
        const float nearest = above <= 0.0f && below >= 0.0f ? 0.0f : std::min (std::abs (above), std::abs (below));
        const float half = radius - nearest / root3 + 1.0f;
        reach[(size_t)band] = {std::max (whole.getX(), (int)std::floor (c.x - half)),
                               std::min (whole.getRight(), (int)std::ceil (c.x + half)), top, bottom};
    }
    const auto add = [&] (std::array<StarStepBand, starStepBands>& bands, juce::Rectangle<int> box)
    {
        const int top = std::max (box.getY(), whole.getY()), bottom = std::min (box.getBottom(), whole.getBottom());
        // Clamping top to the frame keeps the first index from going negative, and top < bottom
        // drops a box outside the frame's rows. With bands of 13 rows, a box over rows 20 to 30
        // gives rows 20 to 26 to band 1 and the rest to band 2.
        for (int band = (top - whole.getY()) / bandHeight; top < bottom && band < starStepBands; ++band)
        {
            const auto& limit = reach[(size_t)band];
            if (limit.top >= bottom)
                break;
            const int left = std::max (box.getX(), limit.left), right = std::min (box.getRight(), limit.right);
            bands[(size_t)band].unite ({left, right, std::max (top, limit.top), std::min (bottom, limit.bottom)});
        }
    };
    // A glyph is drawn from an image placed to a quarter device pixel, its edge smoothed over
    // a pixel: a pixel and a half around its outline holds all it touches.
    const auto bandsAt = [&] (double seconds)
    {
        std::array<StarStepBand, starStepBands> bands{};
        const auto& positions = starPositionsAt (frame, seconds);
        for (size_t i = 0; i < stars.size(); ++i)
            add (bands, (stars[i].outline.getBounds() + positions[i]).expanded (1.5f).getSmallestIntegerContainer());
        return bands;
    };
    // The stars where they were are those of the last step, when that was `fromSeconds`.
    if (starStepBandsSeconds != fromSeconds || starStepBandsFrame != frame)
        starStepBandsShown = bandsAt (fromSeconds);
    // Copied before the new bands replace it. Each star step passes in the time of the one before,
    // so the exact comparison above usually holds and only the new positions are computed; after a
    // whole-frame repaint both are.
    auto bands = starStepBandsShown;
    starStepBandsShown = bandsAt (toSeconds);
    starStepBandsSeconds = toSeconds;
    starStepBandsFrame = frame;
    for (size_t band = 0; band < bands.size(); ++band)
        bands[band].unite (starStepBandsShown[band]);
    // Added to the returned copy only: the stored bands hold stars alone, and a marker in them
    // would return in the next step.
    add (bands, markerArea (fromPhase));
    add (bands, markerArea (toPhase));
    return bands;
}

void PrismOrreryHybrid::Impl::repaintMovedMarker (juce::Rectangle<float> frame)
{
    const auto inside = getLocalBounds();
    // The marker turns once in 30 s, about a quarter pixel a tick; its alpha follows the level.
    const float r2 = 0.47f * std::min (frame.getWidth(), frame.getHeight());
    // The remainder takes the short way round the circle: from 0.99 to 0.01 is 0.02 of a turn, not
    // 0.98. At a radius of 47 that is about 5.9 pixels of path.
    const float moved = std::abs (std::remainder (orbitPhaseSmoothedF - shownOrbitPhase, 1.0f)) * twoPi * r2;
    const auto alphaOf = [] (float level)
    { return juce::Colours::black.withAlpha (juce::jlimit (0.10f, 0.26f, 0.16f + 0.06f * level)).getAlpha(); };
    // The alphas are compared as the bytes that get drawn, so a change of level too small to alter
    // the byte repaints nothing. Levels 0 to 1 span alphas from 0.16 to 0.22.
    if (moved >= 0.5f || alphaOf (orbitLevel) != alphaOf (shownOrbitLevel))
    {
        // One rectangle over both places (they overlap): two would split into pieces in the
        // window's list and every paint under them would cut its fills to each.
        const auto shownArea = markerArea (shownOrbitPhase);
        shownOrbitPhase = orbitPhaseSmoothedF;
        shownOrbitLevel = orbitLevel;
        repaint (shownArea.getUnion (markerArea (shownOrbitPhase)).getIntersection (inside));
    }
}

// ---- Mouse -------------------------------------------------------------------------------

void PrismOrreryHybrid::Impl::mouseUp (const juce::MouseEvent& event)
{
    // The place of the release decides, not that of the press. The atlas lets clicks through, so
    // its area is tested here, in the coordinates its bounds are given in.
    if (atlasEnabled && hostMode != HostMode::VirtualAnalog && event.mods.isAltDown() && altClickHandler &&
        atlas.getBounds().toFloat().contains (event.position))
        altClickHandler();
}
