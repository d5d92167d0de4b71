#pragma once

#include "processor/atlas/AtlasClock.h"
#include "processor/feeds/VisualizerTelemetry.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include "ui/foundation/timing/ShowingTimer.h"

// The hex mandala: an animated, telemetry-driven picture in a pointy-top hexagon. The waveform
// is wound into a six-rayed flower whose size follows the oscillator's energy; around it sit
// unison satellites, a breathing ring, sparks, a pulsing outer hexagon, a core glow with
// spokes, a filter ring of 24 ticks, a transient flash, peak arms and a constellation of the
// four LFO phases. It smooths its inputs on its own 16 ms timer; a tick repaints only when the
// picture would change visibly (something moved by half a pixel, an input, colour or shape
// changed), and paint draws the snapshot that tick took. Message thread, except updateWith
// (any thread).
class Rozevorozu_V2 : public juce::Component
{
public:
    // What paint draws, written by each tick.
    struct RenderState
    {
        float time = 0.0f;      // seconds since the first tick
        float phase = 0.0f;     // turns, 0 <= phase < 1
        float warpMix = 0.0f;   // w
        float energy = 0.0f;    // E
        float bloom = 0.0f;     // B
        float peak = 0.0f;      // P
        float tone = 0.0f;      // T
        float spread = 0.0f;    // S
        float voices = 0.0f;    // V, 1 .. 8 once ticked
        float intensity = 0.0f; // I; nothing is drawn at or below 0.001
        float pulse = 0.0f;     // U
        float lastTransient = 0.0f;
    };

    // The clock gives milliseconds; empty means the high-resolution counter.
    explicit Rozevorozu_V2 (orlune::ui::AtlasMillisecondClock clock = {});
    ~Rozevorozu_V2() override;

    // Copies the telemetry and, for a buffer of at least one channel and 2 samples, channel 0
    // resampled to 256 points. Never waits: while another thread holds the input lock the
    // whole update is dropped. Non-finite inputs count as their initial values (samples as 0).
    // Any thread.
    void updateWith (const ORLUNE::Visualization::VisualizerTelemetry& telemetry,
                     const juce::AudioBuffer<float>& waveform);

    // Guards the inputs updateWith writes.
    juce::CriticalSection& getInputLock() noexcept;
    bool hasWaveform() const noexcept;
    RenderState getRenderState() const noexcept;
    // The 16 ms animation timer; its callback runs one tick.
    OrluneUI::ShowingTimer& getAnimationTimer() noexcept;
    // Stops or restarts the animation timer (a host stops it while a view covers the picture);
    // a restarted animation takes one frame's step on its first tick.
    void setAnimationRunning (bool running);

    // While the flower's shape and colours stay, paint copies it from an image of it turned to
    // where it stood when the image was made, made again each time its rim turned on by half
    // a pixel (on by default); off draws it directly on every paint.
    void setFlowerCopiesEnabled (bool enabled) noexcept;

    void paint (juce::Graphics&) override;
    // Rebuilds the hexagon (and scatters the star field at the first real size).
    void resized() override;

    // The cool and the warm colour; hosts write them directly and repaint.
    juce::Colour colourA{0xFF1CA3F7u};
    juce::Colour colourB{0xFFE39A28u};

private:
    struct Impl;
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Rozevorozu_V2)
};
