#pragma once

class MirewhelpAudioProcessor;

namespace ORLUNE
{
class ZOZFlux;
struct ZOZFluxSettings;

// The processor's calls of ZOZ flux (ZOZFlux.h, which says what each call does).
// MirewhelpAudioProcessor inherits it; the calls forward to ZOZFlux (ZOZFluxCalls.cpp).
// Message thread unless ZOZFlux says otherwise.
class ZOZFluxCalls
{
public:
    ZOZFlux& zozFlux() noexcept;
    const ZOZFlux& zozFlux() const noexcept;
    using ZOZFluxSettings = ORLUNE::ZOZFluxSettings;
    int ensureZOZFluxReadyForOsc (int osc, bool forceNewSeed);
    void requestZOZFluxRegenerate (int osc, ZOZFluxSettings settings);
    void clearZOZFlux (int osc);
    static int resolveZOZFluxModeChoiceIndex (int mode) noexcept;

private:
    // Only the processor derives from and builds a feature's calls, and nothing copies them
    // (FeatureCalls.h casts them to it).
    friend class ::MirewhelpAudioProcessor;
    ZOZFluxCalls() = default;
    ~ZOZFluxCalls() = default;
    ZOZFluxCalls (const ZOZFluxCalls&) = delete;
    ZOZFluxCalls& operator= (const ZOZFluxCalls&) = delete;
};
} // namespace ORLUNE
