// The processor's Dedav calls, forwarded to its ForgeTables, and the generation steps of its
// timer.
#include "processor/forge/ForgeCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/ZOZFlux.h"

namespace ORLUNE
{
ForgeTables& ForgeCalls::forgeTables() noexcept
{
    return *FeatureParts::forgeState (*this);
}

const ForgeTables& ForgeCalls::forgeTables() const noexcept
{
    return *FeatureParts::forgeState (*this);
}

int ForgeCalls::requestForgeWavetableUpdateFromPreset (const OrluneForgePreset& preset, int target)
{
    return forgeTables().requestForgeWavetableUpdateFromPreset (preset, target);
}

void ForgeCalls::updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target)
{
    forgeTables().updateForgeWavetable (std::move (table), target);
}

void ForgeCalls::updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target)
{
    forgeTables().updateForgeWavetable (buffer, target);
}

void ForgeCalls::updateForgeJSON (int target, const juce::String& json)
{
    forgeTables().updateForgeJSON (target, json);
}

void ForgeCalls::syncForgeFromStateForOsc (int osc)
{
    forgeTables().syncForgeFromStateForOsc (osc);
}

void ForgeCalls::syncForgeFromState()
{
    forgeTables().syncForgeFromState();
}

bool ForgeCalls::loadUserForgePreset (const juce::File& file, int osc)
{
    return forgeTables().loadUserForgePreset (file, osc);
}

// The generation steps of the processor's 16 ms timer: installs at most one finished Dedav
// render (unless a restore made it stale) and one ZOZ-flux result, then polls ZOZ flux for
// oscillator 1 and 2 at the millisecond clock's time.
void ForgeCalls::runGenerationTimerStep()
{
    auto& processor = processorOf (*this);
    std::optional<ZOZFluxJob> zozFluxJob;
    if (forgeTables().installFinishedRender (zozFluxJob))
        processor.sendChangeMessage();

    if (zozFluxJob.has_value())
        processor.zozFlux().installZOZFluxResult (*zozFluxJob);

    processor.zozFlux().pollBothOscillators();
}
} // namespace ORLUNE
