#pragma once

#include "ui/foundation/ThemeMaterials.h"
#include "ui/sample/GrainFieldView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace ORLUNE::Sampling
{
struct SampleAsset;
}

// One oscillator's compact sample waveform in a hexagonal frame, with the grain field view
// inside it while the oscillator plays the grain field. So far it keeps its theme, grain
// mode, slot state and asset, places the grain field view and carries the callbacks its
// panel installs; the waveform, markers and controls come with the sample slot's own work.
// Message thread.
class SampleHexWaveformComponent : public juce::Component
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

    // What the panel mirrors of its slot: status (0 empty, 1 loading, 2 ready, 3 missing,
    // 4 error), the sample's name, the message line, the playback parameters and the source's
    // facts.
    struct SlotState
    {
        int status = 0;
        juce::String name, message;
        bool reverse = false;
        int mode = 1;
        float start = 0.0f, end = 1.0f, loopStart = 0.0f, loopEnd = 1.0f, crossfadeMs = 5.0f;
        std::int64_t lengthSamples = 0;
        double sampleRate = 0.0;
        std::uint64_t revision = 0;

        // Equal in everything the picture shows (all but the crossfade).
        bool looksLike (const SlotState& o) const
        {
            return status == o.status && name == o.name && message == o.message && reverse == o.reverse
                   && mode == o.mode && start == o.start && end == o.end && loopStart == o.loopStart
                   && loopEnd == o.loopEnd && lengthSamples == o.lengthSamples && sampleRate == o.sampleRate
                   && revision == o.revision;
        }
    };

    explicit SampleHexWaveformComponent (int oscillatorNumber)
        : oscillator (oscillatorNumber)
    {
        addChildComponent (grainView);
    }

    // Shows or hides the grain field view; the mode it has already changes nothing.
    void setGrainMode (bool on)
    {
        if (on == grainMode)
            return;
        grainMode = on;
        grainView.setVisible (on);
        resized();
        repaint();
    }
    bool isGrainMode() const noexcept { return grainMode; }

    // Repaints only when something the picture shows changed.
    void setSlotState (const SlotState& state)
    {
        const bool changed = ! state.looksLike (slotState);
        slotState = state;
        if (changed)
            repaint();
    }
    const SlotState& getSlotState() const noexcept { return slotState; }

    // The slot's published sample (null: none); a new pointer or revision repaints.
    void setAsset (std::shared_ptr<const ORLUNE::Sampling::SampleAsset> newAsset, std::uint64_t revision)
    {
        if (newAsset == asset && revision == assetRevision)
            return;
        asset = std::move (newAsset);
        assetRevision = revision;
        repaint();
    }
    const std::shared_ptr<const ORLUNE::Sampling::SampleAsset>& getAsset() const noexcept { return asset; }

    void applyThemeMaterials (const OrluneUI::ThemeMaterials& theme)
    {
        materials = theme;
        repaint();
    }

    // The grain field view fills the middle of the hexagon (radius 0.41 x the smaller side).
    void resized() override
    {
        const float radius = 0.41f * (float)juce::jmin (getWidth(), getHeight());
        const float w = 2.0f * radius, h = std::sqrt (3.0f) * radius;
        const float x = (float)getWidth() * 0.5f - radius, y = (float)getHeight() * 0.5f - h * 0.5f;
        grainView.setBounds (juce::roundToInt (x + 0.15f * w), juce::roundToInt (y + 0.24f * h),
                             juce::roundToInt (0.7f * w), juce::roundToInt (juce::jmax (0.52f * h - 3.0f, 32.0f)));
    }

    const int oscillator;
    GrainFieldView grainView;
    OrluneUI::ThemeMaterials materials;

    std::function<void (const juce::File&)> onSampleFileDropped, onUnsupportedFileDropped;
    std::function<void()> onLoadRequested, onMenuRequested, onOpenBayRequested, onModeClicked, onReverseClicked,
        onClassicClicked, onGrainfieldClicked, onDirectionClicked, onFreezeClicked, onGrainPositionDragStarted,
        onGrainPositionDragEnded;
    std::function<void (float)> onGrainPositionMoved;
    std::function<void (MarkerKind)> onMarkerDragStarted, onMarkerDragEnded;
    std::function<void (MarkerKind, float)> onMarkerMoved;

private:
    bool grainMode = false;
    SlotState slotState;
    std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset;
    std::uint64_t assetRevision = 0;
};
