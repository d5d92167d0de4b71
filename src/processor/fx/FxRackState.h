#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>
#include <vector>

class ZuzorudivEngine;

namespace orlune::fx
{
// The FX rack in the sound state: the rack's chain ("ZuzorudivChain") and its module states
// ("ZuzorudivModuleStates"), written from the running rack and turned back into a running rack
// after a restore, and the focus that picks the instance of a type the single-instance editor
// panels show. Message thread only.
class FxRackState
{
public:
    // What the rack state needs of the processor: its parameters and sound state, the running
    // rack, and the request for a parameter push after lane values were written.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        ZuzorudivEngine& rack;
        std::function<void()> requestParameterPush;
        // Whether a change of the whole sound runs: a rebuild then starts every module afresh.
        std::function<bool()> soundChanges;
    };

    explicit FxRackState (Host hostToUse) : host (std::move (hostToUse)) {}

    // Rewrites the sound state's "ZuzorudivModuleStates" from the running rack: each module's
    // lane values under their global IDs, and the instance of each type the editor shows.
    void syncZuzorudivModuleStateTreeToEngine();
    // Rewrites the sound state's "ZuzorudivChain" from the running rack (type, id, bypass and
    // lane of every module in chain order; a dynamic EQ keeps its owner's "oeqInstanceId"),
    // then its module states. The rack editor calls it after its edits; every save writes the
    // same chain into the saved copy, whoever edited the rack.
    void syncZuzorudivChainTreeToEngine();
    // Makes `moduleId` the instance of `moduleType` the editor shows and copies its stored
    // values into that type's global FX parameters. Empty arguments do nothing.
    void focusZuzorudivModule (const juce::String& moduleId, const juce::String& moduleType);

    // Turns the state's chain (or, for a sound from before the rack, the classic layout) into
    // the running rack, then applies the module states; a rack that runs the stored chain
    // already keeps its modules and follows only their bypass and settings.
    void rebuildZuzorudivChainFromState();
    // Replaces every module of the running rack by a fresh one of its type, with the same id,
    // lane and bypass: what the old ones held of the sound before (a reverb's tail, a delay's
    // echoes, a compressor's envelope, smoothed values) goes with them.
    void renewModules();
    // Whether the modules were replaced since the last call: by renewModules, or by a rebuild
    // that did not keep them.
    bool takeModulesRenewed() noexcept { return std::exchange (modulesRenewed, false); }
    // Applies "ZuzorudivModuleStates" to a freshly rebuilt rack (the last step of the rebuild).
    void restoreZuzorudivModuleStatesFromState();
    // A new "ZuzorudivModuleStates" tree of the running rack.
    juce::ValueTree createZuzorudivModuleStateTree() const;
    // Replaces every "ZuzorudivChain" of `state` (the live tree or a copy) by the running
    // rack's, appended as the last child.
    void writeZuzorudivChainStateInto (juce::ValueTree& state) const;

private:
    // One module of a chain: its type, id, lane and bypass.
    struct Slot
    {
        juce::String type, id;
        int lane = -1;
        bool bypass = false;
    };
    // Removes every module of the rack and inserts `slots` in order, each made afresh.
    void replaceModules (const std::vector<Slot>& slots);

    Host host;
    bool modulesRenewed = false;

    JUCE_DECLARE_NON_COPYABLE (FxRackState)
};
} // namespace orlune::fx
