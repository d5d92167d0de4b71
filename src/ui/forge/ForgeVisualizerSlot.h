#pragma once

#include "ui/foundation/widgets/WaveformComponent.h"
#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// The hexagonal switch in the slot's top-right corner: the atlas glyph while the ATLAS view
// shows, the wave glyph in the classic view.
class ForgeVisualizerSlotNanoButton : public juce::Button
{
public:
    ForgeVisualizerSlotNanoButton();

    bool atlasShown = true;
    juce::Colour glyphColour{0xffbee6ffu}, fillColour{0xffbee6ffu}, outlineColour{0xffbee6ffu};

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

// The Dedav page's large preview of the finished blend, in one of two views: the classic
// waveform or the ATLAS view, a one-frame wavetable atlas. The switch, a double-click, the
// right-click (or Control-click) menu and an Alt-click change the view or the atlas camera;
// every slot starts in the ATLAS view with the front camera and keeps no choice. Message
// thread.
class ForgeVisualizerSlot : public juce::Component
{
public:
    enum VisualizerMode
    {
        Classic = 0,
        Atlas = 1
    };
    enum AtlasView
    {
        Isometric = 0,
        Front = 1
    };

    ForgeVisualizerSlot();
    // Turns the atlas's live work off before the children go.
    ~ForgeVisualizerSlot() override;

    // A finished blend and its revision (1, 2, ... one per blend): copied for both views; the
    // atlas receives it while the ATLAS view shows, else the next time it is shown.
    void setBlendBuffer (const juce::AudioBuffer<float>& buffer, std::uint64_t revision);
    // Classic to ATLAS (front camera) and back.
    void toggleMode();
    // Shows the current view, switches the atlas's runtime with it and updates the switch.
    void applyMode();
    void applyFrontConfiguration();
    void applyIsometricConfiguration();
    // A one-frame atlas preview of the buffer; "No valid Dedav final blend buffer" without a
    // channel or with fewer than 2 samples.
    ORLUNE::Visualization::Atlas::WavetableAtlasPreview makePreviewFromBuffer (const juce::AudioBuffer<float>& buffer,
                                                                             std::uint64_t revision) const;
    // The view menu: ATLAS: 2 classic, 4 front, 3 isometric (the camera ticked); classic: 1
    // ATLAS and a sub-menu "ATLAS View" with 4 and 3.
    juce::PopupMenu buildContextMenu() const;
    void showContextMenu();
    void handleMenuResult (int itemId);
    // The switch's colours; it repaints when they changed.
    void setSwitchColours (juce::Colour glyph, juce::Colour fill, juce::Colour outline);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void resized() override;

    WaveformComponent classicView;
    orlune::ui::WavetableAtlasVisualizer atlasView;
    ForgeVisualizerSlotNanoButton modeButton;
    juce::AudioBuffer<float> previewBuffer; // the latest blend
    std::uint64_t previewRevision = 0;      // 0: no blend yet
    std::uint64_t pushedRevision = 0;       // the revision the atlas last received
    VisualizerMode viewMode = Atlas;
    AtlasView atlasViewPreset = Front;
    bool atlasConfigured = false;
    bool optionClickArmed = false; // a plain Alt-press with the left button

private:
    void pushPreviewIfNew();
    void configureCamera (AtlasView view);
};
