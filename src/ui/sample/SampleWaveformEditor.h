#pragma once

#include "processor/samples/OscillatorSampleSlots.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/foundation/edit/SoundEdit.h"
#include "ui/sample/SamplePeakCache.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class MirewhelpAudioProcessor;

// The large, zoomable waveform of one oscillator's sample slot in the sample editor: peak
// lanes (one for mono, "L" and "R" for stereo) under a time ruler, the range outside start and
// end shaded, the loop tinted, and four draggable markers (sample start and end, loop start and
// end) that are the oscillator's four marker parameters. A drag clamps the marker against the
// others, snaps it to the sample's zero crossings, shows the floating readout and writes the
// parameter inside one host gesture, or into a Key Seal lock while WRITE is armed. The wheel
// zooms (Cmd or Ctrl) and scrolls; dropped audio files go to the owner; a status card tells why
// a slot shows no sample. Its bay pushes the slot state in and owns the peak cache it reads.
// Message thread only.
class SampleWaveformEditor : public juce::Component,
                             public juce::FileDragAndDropTarget,
                             public juce::ChangeListener
{
public:
    enum MarkerKind : int
    {
        None = 0,
        SampleStart = 1,
        SampleEnd = 2,
        LoopStart = 3,
        LoopEnd = 4
    };

    enum KeySealGestureState : int
    {
        NoKeySealGesture = 0,
        KeySealLockGesture = 1,
        KeySealGestureRefused = 2
    };

    // Oscillator numbers below 1 give 1, above 2 give 2. Registers with the cache (may be null).
    SampleWaveformEditor (MirewhelpAudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
                          int oscIndex, SamplePeakCache* peakCache);
    ~SampleWaveformEditor() override;

    // The owner's refresh: the slot's state and asset; repaints when the revision, status,
    // display name or asset changed.
    void setSlotState (const orlune::samples::SampleSlotUIState& state,
                       std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset);
    // The slot plays reversed: the display is mirrored.
    void setReversedDisplay (bool reversed);
    // Sets the visible part of the display axis (clamped; the callback is not called).
    void setViewRange (float start, float end);
    // Shows the whole sample and reports (0, 1).
    void fitView();
    // Ends a marker drag at once, closing or cancelling its gesture; the value written stays.
    void cancelActiveGesture();

    std::function<void (int)> onSlotActivated;
    std::function<void (float, float)> onViewRangeChanged;
    std::function<void (const juce::File&)> onSampleFileDropped, onUnsupportedFileDropped;

    // The bay is the popup's selected one; repaints on a change.
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    // Marker drags snap to the nearest zero crossing while set (the popup's SNAP ZERO).
    bool snapToZeroCrossings = true;

    float getViewStart() const noexcept { return viewStart; }
    float getViewEnd() const noexcept { return viewEnd; }
    MarkerKind getDraggedMarker() const noexcept { return draggedMarker; }
    bool isDragHovering() const noexcept { return dragHover; }
    bool isDragSupported() const noexcept { return dragSupported; }
    juce::Rectangle<float> getWaveformArea() const;

    // The marker under a point (component coordinates), None without a sample.
    MarkerKind hitTestMarker (juce::Point<float> point) const;
    // The marker's value clamped against the current values of the others.
    float clampMarkerValue (MarkerKind kind, float value) const;
    static bool isSupportedAudioFile (const juce::File& file);

    // The status card's title and subtitle (both empty for a loaded slot).
    std::pair<juce::String, juce::String> getStatusCardTexts() const;
    // The inline readout of the legacy readout mode for the dragged marker (empty when none).
    juce::String makeInlineReadoutText() const;
    OrluneNativeReadoutOverlay* getReadoutOverlay() const noexcept { return readoutOverlay.get(); }
    // Where the marker readouts are placed (the sample editor, so a marker at either end keeps
    // its readout on it); the top-level component while null.
    juce::Component::SafePointer<juce::Component> readoutHost;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    bool hasSample() const noexcept;
    float markerToValue (MarkerKind kind) const;
    juce::String getParamIdForMarker (MarkerKind kind) const;
    void setMarkerValue (MarkerKind kind, float value);
    float displayToX (float display) const;
    float xToDisplay (float x) const;
    bool applyViewRange (float start, float end);
    // Where a marker's tab shows at the top of the well, kept inside it; empty while the marker
    // lies too far outside the view to be drawn.
    juce::Rectangle<float> markerTab (MarkerKind kind) const;
    void drawMarker (juce::Graphics& g, MarkerKind kind, juce::Colour colour, bool rangeMarker);
    void drawRuler (juce::Graphics& g, juce::Rectangle<float> area);
    void drawStatusCard (juce::Graphics& g);
    void drawWaveform (juce::Graphics& g, juce::Rectangle<float> area);
    void showNativeMarkerReadout (OrluneNativeReadoutOverlay::Trigger trigger, bool force);
    void hideReadoutNow();
    // Ends the Key Seal gesture this editor owns (commits or cancels its locks) and the host gesture.
    void closeGestures (bool commitLocks);

    MirewhelpAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    const int oscIndex;
    SamplePeakCache* const peakCache;

    orlune::samples::SampleSlotUIState slotState;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
    bool reversedDisplay = false;
    bool active = false;
    bool dragHover = false, dragSupported = false;
    float viewStart = 0.0f, viewEnd = 1.0f;
    MarkerKind hoveredMarker = None, draggedMarker = None;
    bool dragging = false;
    float dragValue = 0.0f;
    juce::AudioProcessorParameter* gestureParameter = nullptr;
    std::optional<orlune::ui::SoundEdit> markerEdit; // a plain marker drag's, holding its gesture
    KeySealGestureState keySealGesture = NoKeySealGesture;
    juce::Rectangle<float> waveformArea;
    std::vector<SamplePeakCache::PeakBin> peakScratch;
    std::unique_ptr<OrluneNativeReadoutOverlay> readoutOverlay;
};
