#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

class WavetableLibrary;

namespace orlune::assets
{
// Each oscillator's choice of a catalog table: its table parameter (OSCn_WT_TABLE) and the
// stable id the sound state keeps beside it ("OSCn_WT_STABLE_ID"), which a restore prefers
// while the catalog can still serve it. "osc" is 1 or 2; any value other than 1 means
// oscillator 2. The processor owns one and forwards its WavetableCatalogCalls to it. Message
// thread only.
class OscillatorTableChoice
{
public:
    // What the choice works on, all the processor's: its parameters and sound state, the
    // wavetable library (made with the processor's members) and the table parameters' raw values.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        std::unique_ptr<WavetableLibrary>& library;
        const std::array<const std::atomic<float>*, 2>& tableParameters;
    };

    explicit OscillatorTableChoice (Host hostToUse) : host (hostToUse) {}

    juce::String stableIdForOsc (int osc) const;
    // An empty id removes the oscillator's stable id.
    void setStableIdForOsc (int osc, const juce::String& stableId);
    // Each oscillator's stable id in `state` (the live state or a copy) brought in line with its
    // table choice, when the chosen slot has a stable id.
    void writeStableIdsInto (juce::ValueTree& state) const;
    // Loads catalog slot `slot` (at most the catalog's size) for the oscillator and chooses it: the
    // table parameter in one host gesture, then the slot's stable id. The slot chosen, or 0, with
    // nothing changed, when it cannot be loaded.
    int choose (int osc, int slot);
    // The restore step: each oscillator's choice follows its stored stable id when the catalog
    // can still serve it, else its stored slot, whose stable id it then takes.
    void followStoredStableIds();

private:
    Host host;

    JUCE_DECLARE_NON_COPYABLE (OscillatorTableChoice)
};
} // namespace orlune::assets
