#include "ui/panels/GrainTelemetry.h"

#include <juce_core/juce_core.h>

#include <map>
#include <set>
#include <utility>

namespace ORLUNE::UI::GrainTelemetry
{
namespace
{
using Key = std::pair<const MirewhelpAudioProcessor*, int>;

struct Registry
{
    juce::CriticalSection lock;
    std::map<Key, std::set<const void*>> interested; // an entry lives only while its set is not empty
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

int normalisedOscillator (int oscillator)
{
    return oscillator >= 2 ? 2 : 1;
}
} // namespace

void setInterested (MirewhelpAudioProcessor& processor, int oscillator, const void* key, bool interested)
{
    if (key == nullptr)
        return;

    auto& reg = registry();
    const juce::ScopedLock scope (reg.lock);
    auto& keys = reg.interested[{&processor, normalisedOscillator (oscillator)}];
    if (interested)
        keys.insert (key);
    else
        keys.erase (key);
    if (keys.empty())
        reg.interested.erase ({&processor, normalisedOscillator (oscillator)});
}

bool isInterested (const MirewhelpAudioProcessor& processor, int oscillator, const void* key)
{
    auto& reg = registry();
    const juce::ScopedLock scope (reg.lock);
    const auto found = reg.interested.find ({&processor, normalisedOscillator (oscillator)});
    return found != reg.interested.end() && found->second.count (key) != 0;
}
} // namespace ORLUNE::UI::GrainTelemetry
