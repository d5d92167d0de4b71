#pragma once

#include "dsp/voice/sampling/SampleAsset.h"
#include "ui/foundation/theme/ThemeMaterials.h"
#include "ui/sample/GrainFieldView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One oscillator's compact sample display in a hexagonal frame on the oscillator panel: the
// sample as a min/max waveform with its four markers (dragged here), four nano buttons
// (classic sample or grain field; loop mode or grain direction; reverse or grain freeze), file
// drops, and the grain field view in the waveform's place while the oscillator plays the grain
// field. It owns no parameters and never talks to the processor: the panel pushes the slot
// state in and receives every action through the callbacks. Message thread only.
class SampleHexWaveformComponent : public juce::Component,
                                   public juce::FileDragAndDropTarget,
                                   public juce::TooltipClient,
                                   public juce::Timer
{
public:
    enum class MarkerKind
    {
        none,
        start,
        end,
        loopStart,
        loopEnd
    };

    // The slot as the panel reads it from the processor and the parameter tree.
    struct SlotState
    {
        int status = 0; // 0 empty, 1 loading, 2 loaded, 3 missing, 4 error
        juce::String name;
        juce::String message;
        bool reverse = false;
        int mode = 1; // 0 one-shot, 1 gate, 2 loop
        float start = 0.0f, end = 1.0f, loopStart = 0.0f, loopEnd = 1.0f;
        float crossfadeMs = 5.0f;
        int64_t lengthSamples = 0;
        double sampleRate = 0.0;
        uint64_t revision = 0;
    };

    // The eighteen colours of the drawing.
    struct VisualPalette
    {
        juce::Colour shellTop{0xff131B26}, shellUpper{0xff071018}, shellLower{0xff0A1017}, shellBottom{0xff03060A},
            accent{0xff23B8E3}, accentBright{0xff4DD0F4}, accentWash{0x2e23B8E3}, accentHaze{0x1823B8E3},
            startMarker{0xffF48C1A}, endMarker{0xffD16D14}, loopStartMarker{0xff23B8E3}, loopEndMarker{0xff4DD0F4},
            highlight{0xffF48C1A}, spare{0xff23B8E3}, warningAccent{0xffFFB547}, errorAccent{0xffD65B66},
            bubbleFill{0xf5111317}, ink{0xf0cedee6};

        bool operator== (const VisualPalette&) const = default;
    };

    static constexpr int readoutLifetimeMs = 850;
    static constexpr int readoutTickMs = 50;

    explicit SampleHexWaveformComponent (int oscillatorNumber);
    ~SampleHexWaveformComponent() override;

    // Stores the slot (mode clamped to 0..2, markers to 0..1 with non-finite ones 0, a length
    // below 1 as 0, a non-finite or negative rate as 0); repaints when a field but the
    // crossfade changed.
    void setSlotState (const SlotState& state);
    const SlotState& getSlotState() const noexcept { return slot; }
    const std::shared_ptr<const ORLUNE::Sampling::SampleAsset>& getAsset() const noexcept { return asset; }
    // Rebuilds the peak table when the asset or the revision changed.
    void setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset, uint64_t revision);
    // Shows or hides the grain field view; the mode it has already changes nothing.
    void setGrainMode (bool on);
    bool isGrainMode() const noexcept { return grainMode; }
    void applyThemeMaterials (const OrluneUI::ThemeMaterials& theme);
    static VisualPalette legacyDarkPalette();

    // The panel writes these, then repaints.
    int grainDirection = 0; // 0 Forward, 1 Reverse, 2 Alternate, 3 Random
    bool grainFrozen = false;

    std::function<void (const juce::File&)> onSampleFileDropped, onUnsupportedFileDropped;
    std::function<void()> onLoadRequested, onSlotMenuRequested, onOpenEditorRequested, onCycleSampleMode,
        onToggleReverse, onClassicSampleRequested, onGrainFieldRequested, onCycleGrainDirection, onToggleGrainFreeze,
        onGrainPositionGestureStart;
    std::function<void (float)> onGrainPositionChanged;
    std::function<void()> onGrainPositionGestureEnd;
    std::function<void (MarkerKind)> onMarkerDragStarted;
    std::function<void (MarkerKind, float)> onMarkerChanged;
    std::function<void (MarkerKind)> onMarkerDragEnded;

    // Geometry, all from the current size.
    struct Frame
    {
        juce::Rectangle<float> reference, body; // bounding boxes of the two hexagons
        juce::Rectangle<int> referenceRounded;
        juce::Rectangle<float> waveformArea;
        int leftX = 0, rightX = 0, bottomY = 0, topY = 0; // the 28 x 18 nano buttons
    };
    Frame getFrame() const;
    juce::Rectangle<float> getWaveformArea() const { return getFrame().waveformArea; }
    juce::Rectangle<int> getReverseButtonBounds() const;

    static bool isSupportedAudioFile (const juce::File& file);
    MarkerKind hitTestMarker (juce::Point<float> point, juce::Rectangle<float> area) const;
    // The smallest distance the drag keeps between neighbouring markers.
    float minimumMarkerGap() const noexcept;

    const std::vector<std::array<float, 4>>& getPeaks() const noexcept { return peaks; }
    const VisualPalette& getPalette() const noexcept { return palette; }
    bool isReadoutVisible() const noexcept { return readoutVisible; }
    const juce::String& getReadoutText() const noexcept { return readoutText; }
    juce::Colour getReadoutColour() const noexcept { return readoutColour; }
    bool isDraggingMarker() const noexcept { return dragging; }
    // The drag pill's text for the dragged marker (empty when none).
    juce::String makeDragReadoutText() const;

    // Milliseconds for the readout's expiry; the default reads juce::Time::getMillisecondCounter.
    std::function<juce::uint32()> clock;

    GrainFieldView grainView;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void timerCallback() override;
    juce::String getTooltip() override;
    // The tooltip for a point in the component's coordinates.
    juce::String getTooltipAt (juce::Point<int> point) const;

private:
    float markerToValue (MarkerKind kind) const;
    void updateMouseCursorForPosition (juce::Point<float> position);
    void showNanoControlReadout (juce::Rectangle<int> button, const juce::String& text, juce::Colour colour);
    void rebuildPeakCacheIfNeeded();
    void drawNanoControls (juce::Graphics& g);
    void drawDragPill (juce::Graphics& g, juce::Rectangle<float> area);
    juce::uint32 now() const;

    const int oscillatorNumber;
    SlotState slot;
    bool grainMode = false;
    VisualPalette palette;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
    uint64_t assetRevision = 0, cachedRevision = 0;
    const ORLUNE::Sampling::SampleAsset* cachedAsset = nullptr;
    std::vector<std::array<float, 4>> peaks; // leftMin, leftMax, rightMin, rightMax
    bool dragHover = false, dragHasSupportedFile = false;
    MarkerKind hoverMarker = MarkerKind::none, dragMarker = MarkerKind::none;
    bool dragging = false;
    float dragValue = 0.0f;
    juce::String tooltipText{"Drop WAV, AIFF, or FLAC sample"};
    juce::String readoutText;
    juce::Rectangle<int> readoutBounds;
    juce::Colour readoutColour;
    juce::uint32 readoutExpiryMs = 0;
    bool readoutVisible = false;
};
