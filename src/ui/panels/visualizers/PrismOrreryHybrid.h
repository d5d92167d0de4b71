#pragma once

#include "processor/atlas/AtlasClock.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasPresentation.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE::Visualization
{
struct VisualizerTelemetry;
}
namespace OrluneUI
{
struct ThemeMaterials;
}
namespace orlune::ui
{
class WavetableAtlasVisualizer;
}

// One oscillator's picture frame: a hexagon with a slow star field, an orbit ring and a short
// engine caption behind the pictures that fit the oscillator's engine (the orrery and the hex
// mandala for virtual analog, the hex mandala and the mandala for wavetable, or the wavetable
// atlas when its switch is on; nothing but the frame for the sample engine). It feeds them
// the oscillator's telemetry, gives them one colour pair and animates from its own 16 ms timer
// while it shows something that moves. It also keeps the display context it is shown in (0
// the synth page, 1 the mutation page). Message thread.
class PrismOrreryHybrid : public juce::Component
{
public:
    enum class HostMode : int32_t
    {
        Wavetable = 0,
        VirtualAnalog = 1,
        Sample = 2
    };

    class Impl;

    // The clock gives milliseconds (the high-resolution counter when empty).
    explicit PrismOrreryHybrid (orlune::ui::AtlasMillisecondClock clock = {});
    // Another clock from now on, for the display and its visualizers (empty: the
    // high-resolution counter): a still one draws every repaint alike.
    void setClock (const orlune::ui::AtlasMillisecondClock& clock);
    ~PrismOrreryHybrid() override;

    void paint (juce::Graphics&) override {}
    // Where each paint of the host, while it shows, covers its bounds with opaque pixels (its
    // coordinates; empty where none does): what lies under it there is hidden.
    juce::Rectangle<int> getOpaqueArea() const;
    void resized() override;

    // The context the host is shown in; a change repaints.
    void setDisplayContext (int context);
    int getDisplayContext() const noexcept { return displayContext; }

    // Same mode: nothing. Otherwise the pictures of the mode, its colours, its engine caption
    // (none for Sample) and the layout.
    void setHostMode (HostMode);
    HostMode getHostMode() const noexcept;
    // Switches the animation (the host's and the atlas's timers) on or off; on at start.
    void setRuntimeEnabled (bool);
    bool isRuntimeEnabled() const noexcept;
    void setWavetableAtlasEnabled (bool);
    bool isWavetableAtlasEnabled() const noexcept;
    void setWavetableAtlasPresentationMode (orlune::ui::WavetableAtlasPresentationMode);
    // Called on an Alt-click released on the shown atlas.
    void setWavetableAtlasAltClickHandler (std::function<void()> handler);
    // The owner skipped this tick's telemetry because the atlas owns it.
    void noteWavetableAtlasHostTelemetrySkipped();
    void updateTelemetry (const ORLUNE::Visualization::VisualizerTelemetry&, const juce::AudioBuffer<float>& waveform);
    // The oscillator's Dedav mode (meaningful in Wavetable); a change replays the caption.
    void setForgeActive (bool);
    void applyThemeMaterials (const OrluneUI::ThemeMaterials&);
    void applyDefaultPaletteForCurrentMode();
    void triggerEngineGhost();

    orlune::ui::WavetableAtlasVisualizer& getWavetableAtlas() noexcept;
    const orlune::ui::WavetableAtlasVisualizer& getWavetableAtlas() const noexcept;
    // The atlas is shown and feeds itself: the host's own pictures are not fed meanwhile.
    bool isAtlasTelemetryOwner() const;

    Impl& getImpl() noexcept { return *impl; }
    const Impl& getImpl() const noexcept { return *impl; }

private:
    std::unique_ptr<Impl> impl;
    int displayContext = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrismOrreryHybrid)
};
