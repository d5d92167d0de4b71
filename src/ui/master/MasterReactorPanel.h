#pragma once

#include "ui/foundation/menus/AccentMenuLookAndFeel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/timing/DelayedCalls.h"
#include "ui/foundation/pixels/LayerImageCache.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/foundation/theme/ThemePalette.h"
#include "ui/panels/visualizers/HyperUnisonViz.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>
#include "ui/foundation/timing/ShowingTimer.h"

class AudioBlockReadoutCalls;
class VisualizerFeedCalls;

// The master section at the right edge of the editor: the output level as a stereo segment
// meter with peak hold and a clip light (the "Plasma Meter"), or the unison swarm of the
// oscillators (the "Hyper-Flux Core") as the payload behind an animated hexagonal shield; the
// master level knob; the MACROS strip whose invisible button toggles the macro dock; a small
// readout that follows the mouse; and, on a right click, the settings menu for the payload,
// the theme, the skin, the readout and the interface scale.
//
// Its 16 ms timer reads the meters (atomics published by the audio block), feeds the swarm,
// moves the shield and repaints only what changed: a meter column whose lit segments differ,
// the readout when its text or place changes, and everything while the shield moves. In
// silence, with the shield at rest, the meter shown and the pointer away, it sleeps, and every
// frame of the window reads the meters for sound. It stops while the performance page covers
// the editor. Message thread only.
class MasterReactorPanel : public PanelBase, public OrluneUI::ShowingTimer
{
public:
    enum ReactorPayload
    {
        PlasmaMeter = 0,
        HyperFluxCore = 1,
    };

    // The master level knob: a track arc, the value arc, a shaded body and a pointer, in the
    // macro material's colours (light theme) or the knob's own ramp from green over cyan to
    // orange (dark themes). The panel copies the active materials in before every paint.
    struct ReactorKnobLookAndFeel : juce::LookAndFeel_V4
    {
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
        // The value arc's and the pointer's colour at slider position p (0..1).
        juce::Colour valueColour (float p) const;

        OrluneUI::MacroReactorMaterial palette;
        bool isLightTheme = false;
    };

    // The look of the two invisible buttons: they draw nothing; the panel paints what lies
    // under them.
    struct StealthButtonLookAndFeel : juce::LookAndFeel_V4
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override {}
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
    };

    // The settings menu's look: the accent menus', a long row text ending in an ellipsis.
    struct ReactorMenuLookAndFeel : orlune::ui::AccentMenuLookAndFeel
    {
        ReactorMenuLookAndFeel() : AccentMenuLookAndFeel (true) {}
    };

    // One reading of the output meters, left then right.
    struct MeterReading
    {
        std::array<float, 2> rmsDb{-100.0f, -100.0f};
        std::array<float, 2> peakDb{-100.0f, -100.0f};
        bool clipped = false;
    };

    // The floating readout as it would be drawn now.
    struct HudReadout
    {
        juce::String text;
        juce::Colour border;
        juce::Rectangle<int> box;
        bool operator== (const HudReadout&) const = default;
    };

    static constexpr int timerIntervalMs = 16;
    static constexpr int payloadSwitchDelayMs = 300;
    static constexpr int segmentsPerColumn = 64;

    // The processor's two features the panel reads, each through its own calls: the audio
    // block's meters and the oscillators' feeds. Made from the processor where the panel is built.
    struct ProcessorFeeds
    {
        template <typename Processor>
            requires (!std::is_same_v<std::remove_const_t<Processor>, ProcessorFeeds>)
        ProcessorFeeds (Processor& processor)
            : readouts (processor)
            , visualizers (processor)
        {
        }

        AudioBlockReadoutCalls& readouts;
        const VisualizerFeedCalls& visualizers;
    };

    MasterReactorPanel (ProcessorFeeds, juce::AudioProcessorValueTreeState&, PanelBase::SliderAttachments&,
                        PanelBase::ComboBoxAttachments&, PanelBase::ButtonAttachments&);
    ~MasterReactorPanel() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    // One tick: swarm feed, meters, fall ballistics, shield, and the repaints they need.
    void timerCallback() override;
    // Whether a tick would change anything: sound on the meters or a level still falling, a
    // new clip or peak reading, the shield moving, the swarm showing, or the pointer over the
    // panel (its readout follows the knob and the peak).
    bool timerHasWork() const;

    // Closes the shield; 300 ms later shows `payload` behind it (hosting the swarm for the
    // Hyper-Flux Core) and opens the shield again. The switch waiting is dropped with the panel.
    void setPayload (ReactorPayload payload);

    // Stores the applied theme's key (its settings menu ticks that theme), loads that theme
    // (the registry's first row when no row has the key) into the menu look and repaints.
    void setCurrentThemeKey (const juce::String& key);
    // The one road of a theme choice, from this panel's menu and from the header's: keys
    // that name no registry row, or an overlay skin, are ignored; otherwise the row's own key
    // goes to onThemeKeySelected, or, when that is empty, its id to onThemeIdSelected.
    void requestThemeKeySelection (const juce::String& key);
    // Flips the Silk-Grain skin, lays the panel out again (the shield button moves) and
    // repaints.
    void requestSilkGrainSkinToggle();

    // The settings menu a right click shows, drawn with menuLookAndFeel, which it first
    // reloads from currentThemeKey. Every item carries its own action.
    juce::PopupMenu buildSettingsMenu();

    // The materials of the panel's look-and-feel when it is themed, else those of the
    // registry's first row, built once.
    const OrluneUI::ThemeMaterials& getActiveThemeMaterials() const;
    // The "ORLUNE" wordmark centred in the area, at the opacity (nothing at 0.01 or less).
    void drawOrluneText (juce::Graphics&, juce::Rectangle<float> area, float opacity) const;
    // One meter segment of index 0 (bottom) .. 63 in the active materials; nothing unless lit.
    void drawSegment (juce::Graphics&, juce::Rectangle<float> area, int index, bool lit, bool clipSegment) const;

    // Bit i set: segment i of a column lights with this displayed level, peak-hold level and
    // clip latch. The top segment lights by the latch or its peak marker only.
    static std::uint64_t litSegments (float displayDb, float peakDb, bool clipLatched) noexcept;
    // What the swarm is fed from the two oscillators' telemetry and the RMS levels (dB).
    static HyperUnisonViz::Input visualizerFeed (const ORLUNE::Visualization::VisualizerTelemetry& oscillator1,
                                                 const ORLUNE::Visualization::VisualizerTelemetry& oscillator2,
                                                 float rmsLeftDb, float rmsRightDb);

    // The readout for the current mouse position, or none (switched off, mouse away, shield
    // not fully open, or nothing under the mouse to read).
    std::optional<HudReadout> currentHud() const;
    // The area a meter column (0 left, 1 right) paints into, its segments' glow included.
    juce::Rectangle<int> meterColumnArea (int channel) const;

    // Callback slots; an empty slot does nothing.
    std::function<void()> onExpandMacroMatrix;                        // the invisible MACROS button
    std::function<void (float scale)> onInterfaceScaleSelected;       // the menu's scale items
    std::function<void (bool enabled)> onScaleToMonitorChanged;       // "Scale to Monitor Size"
    std::function<void (ThemeID id)> onThemeIdSelected;               // a theme chosen by id
    std::function<void (const juce::String& key)> onThemeKeySelected; // a theme chosen by key

    ProcessorFeeds processorFeeds;

    // Where a tick reads the output meters and where a click in the meter clears the clip
    // latch: the processor's meters; tests put readings of their own in.
    std::function<MeterReading()> readMeters;
    std::function<void()> clearMeterClip;

    // Declared before the components that use them, so they outlive them.
    ReactorKnobLookAndFeel knobLookAndFeel;
    StealthButtonLookAndFeel stealthLookAndFeel;
    ReactorMenuLookAndFeel menuLookAndFeel; // the settings menu's look, loaded from currentThemeKey

    std::array<float, 2> displayLevelDb{-100.0f, -100.0f}; // RMS after the fall ballistics
    std::array<float, 2> peakDb{-100.0f, -100.0f};         // peak hold as the processor reports it
    bool clipLatched = false;                              // until a click in the meter clears it

    ReactorPayload payload = PlasmaMeter;
    std::unique_ptr<juce::Component> visualizer; // the hosted payload, behind every other child
    HyperUnisonViz* hyperUnisonViz = nullptr;    // the same, while the Hyper-Flux Core shows

    bool shieldClosed = true;   // the shield's target; the shield button toggles it
    float shieldLevel = 1.0f;   // 0 open .. 1 closed, following the target tick by tick
    bool silkGrainSkin = false; // the panel's alternative skin; not stored
    bool floatingHud = true;    // the readout that follows the mouse; not stored

    juce::Point<int> mousePosition;
    bool mouseInside = false;

    juce::Slider masterKnob;
    juce::Label masterLabel;
    juce::TextButton macroExpandButton;
    juce::TextButton shieldButton;
    juce::Rectangle<int> contentArea, meterArea, knobArea, macroStripArea, shieldButtonArea;

    float interfaceScale = 1.0f; // mirror of the editor's interface scale
    bool scaleToMonitor = false; // mirror of the editor's scale-to-monitor mode
    juce::String currentThemeKey;

protected:
    bool workArrived() override { return timerHasWork(); }

private:
    struct ShieldPlate
    {
        juce::Point<float> centre;
        float size = 0.0f; // of the full plate, 0..1
    };
    // Hexagons the painting keeps between paints, with their stroked outlines, rebuilt only
    // when what they depend on (the key) changes.
    struct CachedPath
    {
        juce::Path path, outline, highlight;
        std::vector<ShieldPlate> plates;
        std::array<float, 4> key{-1.0f, -1.0f, -1.0f, -1.0f};
    };

    static const juce::Font& hudFont();
    // A colour of what is drawn over the payload: in the light theme the swarm is a dark
    // screen, and text and glyphs over it take the screen's label colour (at their own alpha).
    juce::Colour overPayload (const OrluneUI::ThemeMaterials&, juce::Colour) const;

    void completePayloadSwitch (ReactorPayload);
    void repaintHudChange();
    void paintPlasmaBackground (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void paintMeters (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void paintShield (juce::Graphics&, const OrluneUI::ThemeMaterials&);
    void paintEdgeGlow (juce::Graphics&, const OrluneUI::ThemeMaterials&) const;
    void paintShieldGlyph (juce::Graphics&, const OrluneUI::ThemeMaterials&) const;
    void paintMacroStrip (juce::Graphics&, const OrluneUI::ThemeMaterials&) const;
    void paintHud (juce::Graphics&, const OrluneUI::ThemeMaterials&) const;

    std::array<std::uint64_t, 2> shownSegments{}; // what each meter column showed at the last tick
    std::optional<HudReadout> shownHud;           // the readout as last drawn or asked for
    CachedPath plasmaHoneycomb, shieldPlates;
    OrluneUI::LayerImageCache plasmaLayer; // the light theme's meter background at rest
    orlune::ui::DelayedCalls payloadSwitches;
};
