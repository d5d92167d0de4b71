#pragma once

// The live response graph of the dual filter view. For now it only keeps whether its live
// work (timer, analyzer feed, response requests) is switched on. Message thread.
class AdvancedFilterGraph
{
public:
    // Starts or stops the live work; the current state again is harmless.
    void setRuntimeActive (bool active) noexcept { runtimeActive = active; }
    bool isRuntimeActive() const noexcept { return runtimeActive; }

private:
    bool runtimeActive = false;
};
