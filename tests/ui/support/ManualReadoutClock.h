#pragma once

#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"

// Replaces the readout overlay's clock with one the test steps by hand, for the scope of the
// test; the overlay's timer is then driven by calling timerCallback. Message thread.
namespace orlune::test::ui
{
class ManualReadoutClock
{
public:
    explicit ManualReadoutClock (double startMs = 10000.0)
        : previous (OrluneNativeReadoutOverlay::clockStorage())
    {
        time() = startMs;
        OrluneNativeReadoutOverlay::clockStorage() = &read;
    }

    ~ManualReadoutClock() { OrluneNativeReadoutOverlay::clockStorage() = previous; }

    ManualReadoutClock (const ManualReadoutClock&) = delete;
    ManualReadoutClock& operator= (const ManualReadoutClock&) = delete;

    void set (double ms) { time() = ms; }
    void advance (double ms) { time() += ms; }
    double now() const { return time(); }

private:
    static double& time()
    {
        static double ms = 0.0;
        return ms;
    }
    static double read() { return time(); }

    OrluneNativeReadoutOverlay::Clock previous;
};
} // namespace orlune::test::ui
