/*
 * Plays the analyzer's side of the EQ link for a test: reads are answered from public fields the
 * test sets, and each switch is appended to `calls` in the order it came. For a lookup to succeed,
 * the id given to installOrluneEQInstance has to equal `knownId`. stampOrluneEQPublications copies
 * the fake's rate and clock at the moment it runs, so set those first and stamp again after
 * changing them.
 */
#pragma once

#include "core/ZuzorudivStateIds.h"
#include "ui/fx/orluneeq/OrluneEQAnalyzerLink.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <vector>

namespace orlune::test::ui
{
// An analyzer that answers from its fields and notes every switch it is given.
struct FakeOrluneEQAnalyzerLink final : Zuzorudiv::OrluneEQAnalyzerLink
{
    // `what` is borrowed, not copied. The setters below pass string literals, which live as long
    // as the program.
    struct Call
    {
        const char* what;
        int value;
        bool operator== (const Call& other) const
        {
            // Wrapping one side in a juce::String compares the characters. A plain == on two const
            // char* would compare addresses, which may differ for equal literals.
            return juce::String (what) == other.what && value == other.value;
        }
    };

    bool resolve (const juce::String& id, Identity& out) override
    {
        // Counted before the id is checked, so failed lookups count too. An unknown id leaves
        // `out` untouched.
        ++resolves;
        if (id != knownId)
            return false;
        out = identity;
        return true;
    }
    // The three setters ignore the Identity they are given, so `calls` tells what was switched and
    // in what order, but not for whom.
    void setVisibleCount (const Identity&, int count) override { calls.push_back ({"visible", count}); }
    void setAnalyzerEnabled (const Identity&, bool on) override { calls.push_back ({"enabled", on ? 1 : 0}); }
    void setRackBypassed (const Identity&, bool on) override { calls.push_back ({"bypassed", on ? 1 : 0}); }
    bool isBoundTo (const Identity& id) const override
    {
        // Clearing `bound` refuses every identity; otherwise the lane and both tokens must match,
        // so {0, 11, 23} is not bound to the default {0, 11, 22}.
        return bound && id.lane == identity.lane && id.ownerToken == identity.ownerToken &&
               id.processorToken == identity.processorToken;
    }
    // The lane is ignored here and in the reads below: every lane gets the same answer.
    bool isLaneActive (int) const override { return active; }
    uint64_t laneGeneration (int) const override { return generation; }
    double sampleRate() const override { return rate; }
    double nowMs() const override { return now; }
    bool readLatestResponse (int, ORLUNE::DSP::OrluneEQResponseSnapshot& out) const override
    {
        // Counts attempts, the refused ones included, so a test can tell that a read was tried
        // while `hasResponse` was false.
        ++responseReads;
        if (!hasResponse)
            return false;
        out = response;
        return true;
    }
    bool readLatestSpectrum (int, ORLUNE::DSP::OrluneEQSpectrumFrame& out) const override
    {
        ++spectrumReads;
        if (!hasSpectrum)
            return false;
        out = spectrum;
        return true;
    }

    juce::String knownId{"eq-fake"};
    Identity identity{0, 11, 22};
    bool bound = true, active = true, hasResponse = true, hasSpectrum = true;
    uint64_t generation = 5;
    double rate = 32000.0;
    // Stands still until the test moves it, so ages computed from it are exact.
    double now = 10000.0;
    ORLUNE::DSP::OrluneEQResponseSnapshot response;
    ORLUNE::DSP::OrluneEQSpectrumFrame spectrum;
    std::vector<Call> calls;
    int resolves = 0;
    mutable int responseReads = 0, spectrumReads = 0;
};

// Replaces the rack's chain with one EQ module on lane 0 whose instance id is `id`.
inline void installOrluneEQInstance (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    // Without this a second call would leave two chains in the tree. On a tree that has neither
    // child, getChildWithName gives an invalid tree and nothing is removed.
    for (const auto& type : {orlune::state::zuzorudivChainType, orlune::state::zuzorudivModuleStatesType})
        tree.state.removeChild (tree.state.getChildWithName (type), nullptr);
    juce::ValueTree chain (orlune::state::zuzorudivChainType), states (orlune::state::zuzorudivModuleStatesType);
    for (auto* parent : {&chain, &states})
    {
        // A ValueTree node can have only one parent, so the slot and its module state are separate
        // nodes carrying the same three properties.
        juce::ValueTree node (parent == &chain ? "Slot" : "ModuleState");
        node.setProperty ("type", "OrluneEQ", nullptr);
        node.setProperty ("namespaceLane", 0, nullptr);
        node.setProperty ("oeqInstanceId", id, nullptr);
        parent->appendChild (node, nullptr);
    }
    // Attached only once filled, so a listener on the state never sees a chain without its slot.
    tree.state.appendChild (chain, nullptr);
    tree.state.appendChild (states, nullptr);
}

// Points the fake's response and spectrum at its identity (lane 0, tokens 11 and 22,
// generation 5), the spectrum stamped 100 ms before its clock.
inline void stampOrluneEQPublications (FakeOrluneEQAnalyzerLink& link)
{
    // The keys and the generation are literals, not read from the link: a test that changes
    // `identity` or `generation` has to set the matching fields after this call.
    link.response.lane = 0;
    link.response.ownerKey = 11;
    link.response.instanceKey = 22;
    link.response.sampleRate = link.rate;
    link.spectrum.lane = 0;
    link.spectrum.ownerKey = 11;
    link.spectrum.instanceKey = 22;
    link.spectrum.generation = 5;
    // With the default clock of 10000 ms this gives 9900.
    link.spectrum.timeStampMs = link.now - 100.0;
    link.spectrum.valid = true;
}
} // namespace orlune::test::ui
