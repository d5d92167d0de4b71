/*
 * Runs the master panel from one timer tick: it reads the meters, feeds the swarm, applies the
 * level fall, moves the shield and then repaints what differs from the state remembered at the
 * previous tick. Mouse handlers, buttons and menu actions mostly set targets or flags such as
 * shieldClosed, and later ticks carry them out. A payload change closes the shield first and swaps
 * the content after a delay. The tick stops its own timer when timerHasWork finds nothing left to
 * do, so that test has to cover each state the tick animates.
 */
#include "ui/master/MasterReactorPanel.h"

#include "processor/audio/AudioBlockReadoutCalls.h"
#include "processor/audio/LevelMeters.h"
#include "processor/feeds/VisualizerFeedCalls.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/lookandfeel/NearestThemeMaterials.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeManager.h"

#include <cmath>

namespace
{
constexpr float kMeterFloorDb = -60.0f;
constexpr float kSilenceDb = -100.0f;
constexpr float kFallPerTickDb = 2.0f;
// Spreads 64 thresholds evenly with 63 gaps: segment 0 sits at -60 dB and segment 63 at 0 dB.
constexpr float kSegmentStepDb = 60.0f / 63.0f;
// Wider than one segment step, so a peak usually lights one or two neighbouring segments and never
// falls into a gap between them.
constexpr float kPeakMarkerDb = 1.4285715f;
// Below this distance from its target the shield stands still, so a resting panel repaints
// nothing; the difference is far below one step of any colour it draws.
constexpr float kShieldRestDistance = 0.0005f;

const ThemeDescriptor& rowOrFirst (const juce::String& key)
{
    const auto* row = ThemeManager::findThemeByKey (key);
    // An unknown key falls back to the first row, which needs a registry that is not empty.
    return row != nullptr ? *row : registry().front();
}

float linearOrSilence (float db) noexcept
{
    // The silence level maps to exactly 0 instead of a tiny remainder; -20 dB gives 0.1.
    return db > kSilenceDb ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
} // namespace

MasterReactorPanel::MasterReactorPanel (ProcessorFeeds owner, juce::AudioProcessorValueTreeState& parameters,
                                        SliderAttachments& sliders, ComboBoxAttachments& comboBoxes,
                                        ButtonAttachments& buttons)
    : PanelBase (parameters, sliders, comboBoxes, buttons)
    , processorFeeds (owner)
{
    // The capture binds to the readouts object itself, not to the by-value `owner`, so it stays
    // valid after the constructor returns as long as that object outlives the panel.
    readMeters = [&readouts = owner.readouts]
    {
        const auto& meters = readouts.getLevelMeters();
        MeterReading reading;
        for (int channel = 0; channel < 2; ++channel)
        {
            reading.rmsDb[(size_t)channel] = meters.getRmsDb (channel);
            reading.peakDb[(size_t)channel] = meters.getPeakDb (channel);
        }
        reading.clipped = meters.hasClipped();
        return reading;
    };
    clearMeterClip = [&readouts = owner.readouts] { readouts.clearClipIndicator(); };

    masterKnob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    masterKnob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    masterKnob.setLookAndFeel (&knobLookAndFeel);
    // The readout over the knob follows the mouse there too.
    masterKnob.addMouseListener (this, false);
    addAndMakeVisible (masterKnob);
    // The attachment gives the knob the parameter's range and current value, which is why no range
    // is set here.
    sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        parameters, "MASTER_LEVEL", masterKnob));

    masterLabel.setText ("MASTER", juce::dontSendNotification);
    masterLabel.setJustificationType (juce::Justification::centred);
    masterLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.7f));
    masterLabel.setFont (OrluneFonts::bold (11.0f, 0.18f)); // at 10 px its S read as a B
    // Lets the mouse through to the panel, so the settings menu also opens from a right click on
    // the caption.
    masterLabel.setInterceptsMouseClicks (false, false);
    // The themed look draws every label in the theme's text colour; the caption keeps its own.
    masterLabel.setLookAndFeel (&knobLookAndFeel);
    addAndMakeVisible (masterLabel);

    macroExpandButton.setTooltip ("Expand Macro Matrix");
    macroExpandButton.setLookAndFeel (&stealthLookAndFeel);
    macroExpandButton.onClick = [this]
    {
        if (onExpandMacroMatrix)
            onExpandMacroMatrix();
    };
    addAndMakeVisible (macroExpandButton);

    // Over the Plasma Meter the shield button opens and closes the shield; over the
    // Hyper-Flux Core it goes back to the meter.
    shieldButton.setTooltip ("Toggle Shield");
    shieldButton.setLookAndFeel (&stealthLookAndFeel);
    // Over the meter this flips only the target; timerCallback then moves shieldLevel towards it.
    shieldButton.onClick = [this]
    {
        if (payload == HyperFluxCore)
            setPayload (PlasmaMeter);
        else
            shieldClosed = !shieldClosed;
    };
    addAndMakeVisible (shieldButton);

    // A valid theme from the start, so the menu can be built before setCurrentThemeKey is called.
    currentThemeKey = registry().front().key;
    menuLookAndFeel.loadTheme (registry().front());
    // The meter's background covers the whole panel.
    setOpaque (true);
    startPolling (timerIntervalMs);
}

MasterReactorPanel::~MasterReactorPanel()
{
    // The components must let go of the look-and-feel members before those are destroyed.
    masterKnob.setLookAndFeel (nullptr);
    masterLabel.setLookAndFeel (nullptr);
    macroExpandButton.setLookAndFeel (nullptr);
    shieldButton.setLookAndFeel (nullptr);
    // Stopped here so that no tick runs once this class's members are being torn down.
    stopPolling();
    stopTimer();
}

void MasterReactorPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    contentArea = {0, 0, width, height};
    if (visualizer != nullptr)
    {
        visualizer->setBounds (contentArea);
        visualizer->toBack();
    }

    // Rows are taken from the bottom up: macro strip, knob row, then the header, and the meter
    // gets what is left. The clamps keep sizes from going negative in a tiny panel. At 80 x 300
    // the strip covers y 276..294, the knob row starts at column 206, and the meter covers y
    // 40..210.
    int column = juce::jmax (height - 12, 0);
    const int strip = juce::jmin (column, 18);
    column -= strip;
    macroStripArea = {6, column + 6, juce::jmax (width - 12, 0), strip};
    macroExpandButton.setBounds (10, column + 6, juce::jmax (width - 20, 0), strip);

    const int knobRow = juce::jmin (column, 64);
    column -= knobRow;
    const int header = juce::jmin (column, 30);
    meterArea = {6, header + 10, juce::jmax (width - 12, 0), juce::jmax (column - header - 6, 0)};

    shieldButtonArea = {width / 2 - 12, silkGrainSkin ? 6 : 5, 24, 24};
    shieldButton.setBounds (shieldButtonArea);

    // The label takes its 16 px first and the knob shares the rest. A full 64 px row leaves 56, so
    // the knob gets at most 40, centred in the track.
    const int room = juce::jmax (knobRow, 8) - 8;
    const int labelHeight = juce::jmin (room, 16);
    const int knobRoom = room - labelHeight;
    const int track = juce::jmax (width - 24, 0);
    const int knobSize = juce::jmin (knobRoom, track, 52);
    knobArea = {12 + track / 2 - knobSize / 2, column + 10 + knobRoom / 2 - knobSize / 2, knobSize, knobSize};
    masterKnob.setBounds (knobArea);
    masterLabel.setBounds (12, column + knobRoom + 10, track, labelHeight);
}

//==============================================================================
std::uint64_t MasterReactorPanel::litSegments (float displayDb, float peak, bool latched) noexcept
{
    std::uint64_t lit = 0;
    for (int i = 0; i < segmentsPerColumn; ++i)
    {
        // Thresholds rise with i, so a level lights an unbroken run from the bottom: -30 dB lights
        // segments 0 to 31.
        const float threshold = kMeterFloorDb + (float)i * kSegmentStepDb;
        // A peak of -12 dB lights segments 49 and 50, whose thresholds are about -13.3 and -12.4.
        const bool peakMarker = threshold <= peak && peak < threshold + kPeakMarkerDb;
        const bool top = i == segmentsPerColumn - 1;
        // The displayed level never lights the top segment, even at 0 dB. The 64-bit one matters,
        // as shifting a plain int that far is undefined.
        if (peakMarker || (top ? latched : displayDb >= threshold))
            lit |= std::uint64_t{1} << i;
    }
    return lit;
}

HyperUnisonViz::Input MasterReactorPanel::visualizerFeed (const ORLUNE::Visualization::VisualizerTelemetry& osc1,
                                                          const ORLUNE::Visualization::VisualizerTelemetry& osc2,
                                                          float rmsLeftDb, float rmsRightDb)
{
    HyperUnisonViz::Input in;
    // Spread takes the wider oscillator, while voices, warp and motion come from the first one
    // alone.
    in.spread = juce::jmax (osc1.unisonSpread, osc2.unisonSpread);
    in.swarmSpread = 0.0f;
    in.swarmDrive = 0.0f;
    in.voices = osc1.unisonVoices;
    // Two channels at -6 dB give about 0.75; louder sums are capped at 1.
    in.level = juce::jmin (1.0f, 0.75f * (linearOrSilence (rmsLeftDb) + linearOrSilence (rmsRightDb)));
    in.warp = osc1.warpAmount;
    // Magnitudes are added, so a negative amount still counts as motion: FM 0.6 with warp -0.4
    // gives 0.8. The warp passed on above keeps its sign.
    in.motion = juce::jlimit (0.0f, 1.0f, std::abs (osc1.fmAmount) + 0.5f * std::abs (osc1.warpAmount));
    return in;
}

void MasterReactorPanel::timerCallback()
{
    // One reading serves the whole tick, so swarm, levels and clip latch agree with each other.
    const auto reading = readMeters ? readMeters() : MeterReading{};

    if (hyperUnisonViz != nullptr && payload == HyperFluxCore)
        hyperUnisonViz->pushInput (visualizerFeed (processorFeeds.visualizers.getVisualizerFeeds().readTelemetry (1),
                                                   processorFeeds.visualizers.getVisualizerFeeds().readTelemetry (2), reading.rmsDb[0],
                                                   reading.rmsDb[1]));

    // Only ever sets the latch; mouseDown clears it.
    if (reading.clipped)
        clipLatched = true;
    for (size_t channel = 0; channel < 2; ++channel)
    {
        // Rises at once but falls 2 dB per tick. After sound at -10 dB stops, 25 ticks reach -60,
        // and the next one drops below the floor and snaps to -100. That exact value is what
        // timerHasWork compares with.
        float shown = std::max (reading.rmsDb[channel], displayLevelDb[channel] - kFallPerTickDb);
        if (shown < kMeterFloorDb)
            shown = kSilenceDb;
        displayLevelDb[channel] = shown;
        peakDb[channel] = reading.peakDb[channel];
    }

    // Closed aims at 1 and the open meter at 0. Over the swarm the open shield keeps drifting
    // between 0.04 and 0.06, about once in 7.4 seconds.
    float target = 1.0f;
    if (!shieldClosed)
        target = payload == HyperFluxCore
                     ? 0.05f + 0.01f * std::sin (0.85f * (float)(juce::Time::getMillisecondCounterHiRes() / 1000.0))
                     : 0.0f;
    const float before = shieldLevel;
    // Covers a fixed share of the remaining distance, quicker when closing. A full close takes 39
    // ticks and a full opening to 0 takes 73. The snap below is needed because the steps alone
    // would only creep towards the target, while timerHasWork tests for equality.
    shieldLevel += (target - shieldLevel) * (target > shieldLevel ? 0.18f : 0.10f);
    if (std::abs (target - shieldLevel) < kShieldRestDistance)
        shieldLevel = target;

    std::array<std::uint64_t, 2> segments{};
    for (size_t channel = 0; channel < 2; ++channel)
        segments[channel] = litSegments (displayLevelDb[channel], peakDb[channel], clipLatched);

    // A moving shield repaints everything, so the new segments and readout are recorded as shown
    // and the finer checks are skipped. Returning here also leaves the timer running; a later tick
    // decides whether to stop.
    if (shieldLevel != before)
    {
        shownSegments = segments;
        shownHud = currentHud();
        repaint();
        return;
    }

    // The meter shows while the shield is less than half closed.
    if (payload == PlasmaMeter && 1.0f - 2.0f * shieldLevel > 0.0f)
        for (size_t channel = 0; channel < 2; ++channel)
            if (segments[channel] != shownSegments[channel])
                repaint (meterColumnArea ((int)channel));
    // Recorded even while the columns are hidden. They can't reappear stale, because the shield's
    // movement repaints the whole panel.
    shownSegments = segments;
    // Checked each tick as well as on mouse moves, since the knob value or the peak can change
    // under a resting pointer.
    repaintHudChange();

    // Asked last, after levels, peaks and shield are updated; asked earlier, it would compare
    // against the previous tick's state.
    if (!timerHasWork())
        stopTimer();
}

bool MasterReactorPanel::timerHasWork() const
{
    // Both cases need ticks without any sound: the swarm and its shield keep moving, and the
    // readout's value may change.
    if (payload == HyperFluxCore || mouseInside)
        return true;
    if (shieldLevel != (shieldClosed ? 1.0f : 0.0f))
        return true;
    const auto reading = readMeters ? readMeters() : MeterReading{};
    // A clip that is already latched is no news, so a lit clip light doesn't keep the timer awake.
    if (reading.clipped && !clipLatched)
        return true;
    // The displayed level has to reach exact silence before sleep, so a falling column is never
    // frozen halfway. Peaks count only when they differ from the copy of the last tick.
    for (size_t channel = 0; channel < 2; ++channel)
        if (reading.rmsDb[channel] >= kMeterFloorDb || displayLevelDb[channel] != kSilenceDb ||
            reading.peakDb[channel] != peakDb[channel])
            return true;
    return false;
}

//==============================================================================
void MasterReactorPanel::setPayload (ReactorPayload next)
{
    // `payload` keeps its old value during the delay, so the old content stays behind the closing
    // shield. From fully open, the shield is about 97% closed after the 18 ticks that fit into 300
    // ms.
    shieldClosed = true;
    payloadSwitches.callAfterDelay (payloadSwitchDelayMs, [this, next] { completePayloadSwitch (next); });
}

void MasterReactorPanel::completePayloadSwitch (ReactorPayload next)
{
    payload = next;
    // Cleared before the owner below destroys the component, so the plain pointer never dangles.
    hyperUnisonViz = nullptr;
    visualizer.reset();

    if (next == HyperFluxCore)
    {
        auto swarm = std::make_unique<HyperUnisonViz>();
        // Colours are picked once, when the swarm is created: tone 1 uses the theme's own, other
        // tones a fixed blue and orange.
        const auto& materials = getActiveThemeMaterials();
        if (materials.shell.tone == 1)
            swarm->setColours (materials.macroReactor.orbValue, materials.macroReactor.accent);
        else
            swarm->setColours (juce::Colour (0xFF1CA3F7u), juce::Colour (0xFFFF8C00u));
        swarm->setLayoutMode (1);
        // Clicks pass through to the panel, whose mouseDown opens the settings menu.
        swarm->setInterceptsMouseClicks (false, false);
        // Taken before the move, since `visualizer` holds only the base type and pushInput needs
        // the concrete one.
        hyperUnisonViz = swarm.get();
        visualizer = std::move (swarm);
    }

    if (visualizer != nullptr)
    {
        addAndMakeVisible (*visualizer);
        visualizer->setBounds (getLocalBounds());
        // Adding a child puts it in front, where it would cover the knob and buttons.
        visualizer->toBack();
    }
    // Only the meter's background covers the whole panel; the swarm has rounded corners.
    setOpaque (payload == PlasmaMeter);
    shieldClosed = false;
    repaint();
}

//==============================================================================
std::optional<MasterReactorPanel::HudReadout> MasterReactorPanel::currentHud() const
{
    // shieldClosed hides the readout as soon as closing begins, and the level test holds it back
    // until opening is nearly finished.
    if (!floatingHud || !mouseInside || shieldClosed || shieldLevel >= 0.01f)
        return std::nullopt;

    HudReadout hud;
    const auto& materials = getActiveThemeMaterials();
    const auto neutralRing = materials.macroReactor.accent;
    if (knobArea.contains (mousePosition))
    {
        // The knob is tested first and works with either payload; the peak readout needs the
        // meter.
        const double value = masterKnob.getValue();
        hud.text = value <= -60.0 ? juce::String ("-INF dB") : juce::String (value, 1) + " dB";
        hud.border = materials.shell.tone == 1 ? neutralRing : juce::Colour (0xFF00E0FFu);
    }
    else if (meterArea.contains (mousePosition) && payload == PlasmaMeter)
    {
        // One number stands for both channels, the louder one. Its border turns red above -0.1 dB
        // and stays red while the clip latch is set.
        const float peak = juce::jmax (peakDb[0], peakDb[1]);
        hud.text = "PK " + (peak <= -60.0f ? juce::String ("-INF") : juce::String (peak, 1));
        hud.border = peak > -0.1f || clipLatched ? juce::Colour (0xFFFF2020u) : neutralRing;
    }
    else
    {
        return std::nullopt;
    }

    const int textWidth = juce::roundToInt (hudFont().getStringWidthFloat (hud.text));
    // The 26 is the 14 px gap plus the box's 12 px of padding. With 40 px of text in a 120 px
    // panel and the pointer at 60, the right side would need 126, so the box goes left, spanning 4
    // to 56.
    const int x =
        mousePosition.x + textWidth + 26 <= getWidth() ? mousePosition.x + 14 : mousePosition.x - textWidth - 16;
    // Centres the 20 px box on the pointer, or drops it below when it would cross the top edge.
    const int y = mousePosition.y >= 10 ? mousePosition.y - 10 : mousePosition.y + 14;
    hud.box = {x, y, textWidth + 12, 20};
    return hud;
}

void MasterReactorPanel::repaintHudChange()
{
    // Text, border and box are all compared, so a pointer resting on an unchanged value repaints
    // nothing. After a change the old box needs erasing as well as the new one drawing.
    const auto hud = currentHud();
    if (hud == shownHud)
        return;
    // The outline is stroked on the box's edge, half a pixel outside it.
    if (shownHud)
        repaint (shownHud->box.expanded (1));
    if (hud)
        repaint (hud->box.expanded (1));
    shownHud = hud;
}

juce::Rectangle<int> MasterReactorPanel::meterColumnArea (int channel) const
{
    const auto inner = meterArea.reduced (2);
    // The columns start 14 px apart. With the glow, the left area spans centre -13 to -1 and the
    // right +1 to +13, so repainting one never touches the other.
    const int left = inner.getCentreX() - 12 + (channel == 0 ? 0 : 14);
    // A lit segment's glow reaches a pixel past the column on either side.
    return {left - 1, inner.getY(), 12, inner.getHeight()};
}

//==============================================================================
void MasterReactorPanel::mouseMove (const juce::MouseEvent& e)
{
    // Events may come from the knob in its own coordinates, because the panel listens to it, so
    // they are converted first.
    mousePosition = e.getEventRelativeTo (this).getPosition();
    mouseInside = true;
    repaintHudChange();
}

void MasterReactorPanel::mouseExit (const juce::MouseEvent&)
{
    // Crossing between panel and knob can also send an exit; the next mouseMove sets the flag
    // again.
    mouseInside = false;
    repaintHudChange();
}

void MasterReactorPanel::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the knob are the knob's.
    if (e.eventComponent != this)
        return;

    // Handled before the meter test, so a right click over the meter leaves the clip latch alone.
    if (e.mods.isRightButtonDown())
    {
        orlune::ui::showMenu (buildSettingsMenu(), *this);
        return;
    }

    if (meterArea.contains (e.getPosition()) && payload == PlasmaMeter && clipLatched)
    {
        // Both the panel's latch and the source's indicator are cleared; if the source still
        // reported a clip, the next tick would latch it again.
        clipLatched = false;
        if (clearMeterClip)
            clearMeterClip();
        // The latch is shared, so the top segment of both columns may change.
        for (int channel = 0; channel < 2; ++channel)
            repaint (meterColumnArea (channel));
        repaintHudChange();
    }
}

//==============================================================================
juce::PopupMenu MasterReactorPanel::buildSettingsMenu()
{
    menuLookAndFeel.loadTheme (rowOrFirst (currentThemeKey));

    // An action may be run after the panel is gone; the SafePointer is then null and the action
    // does nothing.
    const juce::Component::SafePointer<MasterReactorPanel> safe (this);
    const auto act = [safe] (std::function<void (MasterReactorPanel&)> action)
    {
        return [safe, action = std::move (action)]
        {
            if (safe != nullptr)
                action (*safe);
        };
    };
    const auto choosePayload = [act] (ReactorPayload wanted)
    {
        return act (
            [wanted] (MasterReactorPanel& panel)
            {
                // Choosing the payload already shown is ignored, which spares a needless close and
                // reopen of the shield.
                if (panel.payload != wanted)
                    panel.setPayload (wanted);
            });
    };

    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);
    menu.addSectionHeader ("REACTOR CORE");
    menu.addItem ("Plasma Meter", true, payload == PlasmaMeter, choosePayload (PlasmaMeter));
    menu.addItem ("Hyper-Flux Core", true, payload == HyperFluxCore, choosePayload (HyperFluxCore));
    menu.addSeparator();

    juce::PopupMenu themes;
    themes.setLookAndFeel (&menuLookAndFeel);
    // Each action captures its own copy of the key, as `row` refers to a list element that need
    // not outlast this loop.
    for (const auto& row : ThemeManager::getVisibleThemeDescriptors())
        themes.addItem (row.displayName, true, row.key == currentThemeKey,
                        act ([key = row.key] (MasterReactorPanel& panel) { panel.requestThemeKeySelection (key); }));
    menu.addSubMenu ("Themes", themes, true);
    menu.addSeparator();

    menu.addSectionHeader ("REACTOR SETTINGS");
    menu.addItem ("Skin: Silk-Grain", true, silkGrainSkin,
                  act ([] (MasterReactorPanel& panel) { panel.requestSilkGrainSkinToggle(); }));
    menu.addItem ("Floating HUD", true, floatingHud,
                  act (
                      [] (MasterReactorPanel& panel)
                      {
                          panel.floatingHud = !panel.floatingHud;
                          panel.repaint();
                      }));
    menu.addSeparator();

    menu.addSectionHeader ("INTERFACE SCALE");
    menu.addItem ("Scale to Monitor Size", true, scaleToMonitor,
                  act (
                      [] (MasterReactorPanel& panel)
                      {
                          // Sends the wanted state without changing scaleToMonitor, so the tick
                          // moves only when that mirror is updated.
                          if (panel.onScaleToMonitorChanged)
                              panel.onScaleToMonitorChanged (!panel.scaleToMonitor);
                      }));
    menu.addSeparator();
    for (const float scale : {0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f})
        menu.addItem (juce::String (juce::roundToInt (scale * 100.0f)) + "%", true,
                      std::abs (interfaceScale - scale) < 0.01f,
                      act (
                          [scale] (MasterReactorPanel& panel)
                          {
                              if (panel.onInterfaceScaleSelected)
                                  panel.onInterfaceScaleSelected (scale);
                          }));
    return menu;
}

void MasterReactorPanel::setCurrentThemeKey (const juce::String& key)
{
    // The key is kept even when no row has it; the menu look then falls back to the first row and
    // no theme is ticked.
    currentThemeKey = key;
    menuLookAndFeel.loadTheme (rowOrFirst (key));
    repaint();
}

void MasterReactorPanel::requestThemeKeySelection (const juce::String& key)
{
    // Looked up directly and not through rowOrFirst, so an unknown key can't select the first
    // theme by accident.
    const auto* row = ThemeManager::findThemeByKey (key);
    if (row == nullptr || row->overlaySkin)
        return;
    // At most one slot is called, so a choice is never reported twice.
    if (onThemeKeySelected)
        onThemeKeySelected (row->key);
    else if (onThemeIdSelected)
        onThemeIdSelected (row->id);
}

void MasterReactorPanel::requestSilkGrainSkinToggle()
{
    silkGrainSkin = !silkGrainSkin;
    resized();
    repaint();
}

const OrluneUI::ThemeMaterials& MasterReactorPanel::getActiveThemeMaterials() const
{
    return OrluneUI::nearestThemeMaterials (*this);
}
