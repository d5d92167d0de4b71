#pragma once

#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The right-hand column of the sample editor popup: it describes the selected slot (status,
// marker times, file and playback facts, an energy trace) and edits nothing. Closed it is a
// narrow strip that opens on a click; open it shows six sections under a header with a round
// close button. The popup gives it 34 px closed and 252 px open. Message thread only.
class SampleAdvancedDock : public juce::Component, public juce::Button::Listener
{
public:
    SampleAdvancedDock (MirewhelpAudioProcessor&, juce::AudioProcessorValueTreeState&);
    ~SampleAdvancedDock() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Opens (false) or closes (true) the dock; a change relays it out, repaints it and calls
    // onCollapsedChanged.
    void setCollapsed (bool shouldBeCollapsed);
    // The slot shown (clamped to 1..2); a change refreshes from the processor.
    void setSlot (int newSlot)
    {
        const int clamped = juce::jlimit (1, 2, newSlot);
        if (clamped == slot)
            return;
        slot = clamped;
        refreshFromProcessor();
        repaint();
    }
    // The popup's SNAP ZERO state, shown as ON or OFF.
    void setSnapToZero (bool shouldSnap)
    {
        if (shouldSnap == snapToZero)
            return;
        snapToZero = shouldSnap;
        repaint();
    }
    // Re-reads the slot state and the published sample, then repaints.
    void refreshFromProcessor();

    // The status word of the slot state ("Empty" ... "Error"; empty for an unknown status).
    juce::String statusText() const;

    // The open column.
    void drawOpenDock (juce::Graphics&);

    std::function<void (bool)> onCollapsedChanged;
    std::function<void (int)> onSlotSelected;

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    int slot = 1;
    bool collapsed = true;
    bool snapToZero = true;
    orlune::samples::SampleSlotUIState slotState;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> currentAsset;

    // Draws the close button as a glyph on a disc that shows while hovered or pressed.
    class DockLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                                   bool down) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };

    DockLookAndFeel dockLookAndFeel;
    juce::TextButton closeDockButton;
    juce::Rectangle<int> headerArea, viewStatusArea, navReadoutArea, editStateArea, markersArea, infoArea,
        analyzerArea;

    // The values the open view shows, from the slot state with the asset as fallback.
    struct EffectiveFacts
    {
        juce::int64 length = 0;
        double sampleRate = 0.0;
        int channels = 0;
        bool hasAudio = false;
        bool hasTrace = false;
    };
    EffectiveFacts effectiveFacts() const;

    // The text of the INFO rows that come from the slot and its parameters.
    juce::String fileText() const;
    juce::String lengthText() const;
    juce::String formatText() const;
    juce::String gainText() const;
    juce::String crossfadeText() const;
    juce::String varianceText() const;
    // A marker position (0..1) as a time: "--" without audio.
    juce::String markerTimeText (float position) const;
    // How many points the energy trace has on a grid this wide.
    static int tracePointCount (float gridWidth) noexcept;

private:
    void drawSection (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title);
    void drawValueRow (juce::Graphics&, juce::Rectangle<float> row, const juce::String& label,
                       const juce::String& value, juce::Colour colour);
    void drawMarkerTable (juce::Graphics&, juce::Rectangle<float> area);
    void drawMarkerRow (juce::Graphics&, juce::Rectangle<float>& table, const juce::String& id, float value,
                        const juce::String& name, juce::Colour colour);
    void drawWaveAnalysis (juce::Graphics&, juce::Rectangle<float> area);
    void drawMeterBar (juce::Graphics&, juce::Rectangle<float> bar, const juce::String& label, float value,
                       juce::Colour colour);
    void drawIndicatorLed (juce::Graphics&, juce::Point<float> topLeft, float size);
    void drawClosedStrip (juce::Graphics&);

    // The raw value of this slot's parameter with the suffix ("SAMPLE_START" ...), or null.
    const std::atomic<float>* slotParameter (const char* suffix) const;
    // The marker value with the fallback of a missing parameter, clamped to 0..1.
    float markerValue (const char* suffix, float fallback) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleAdvancedDock)
};
