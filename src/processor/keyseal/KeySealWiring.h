#pragma once

#include "keyseal/Controller.h"
#include "keyseal/RuntimePublication.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class KeySealTargetResolvers;
class MsegPointSets;

// The processor's Key Seal: the per-note lock controller, the only path that changes locks,
// with its hooks and target resolvers, and the compiled runtime it publishes to the audio
// thread, which reads it once per block (acquireReader / releaseReader) around the
// synthesiser's render. The publication exists from construction and outlives the controller
// that writes to it. Message thread only, except the publication's reader.
class KeySealWiring
{
public:
    // What the controller needs of the processor: the parameters and the sound state, the
    // point sets and ZOZ-flux flags its resolvers read, the undo bracket of a lock edit and
    // the note that a lock edit changed the sound.
    struct Host
    {
        juce::AudioProcessorValueTreeState& apvts;
        const MsegPointSets& msegPointSets;
        const std::array<std::atomic<bool>, 2>& zozFluxActive;
        std::function<void (const juce::String& name)> beginUndoTransaction;
        std::function<void()> endUndoTransaction;
        std::function<void()> cancelUndoTransaction;
        std::function<void()> stateChanged;
    };

    KeySealWiring();
    ~KeySealWiring();

    // Creates the controller with its hooks and resolvers and publishes the locks of the
    // current state; a state whose locks do not compile publishes nothing (voices then play
    // without locks). Called once.
    void start (Host host);

    // The controller; only after start.
    ORLUNE::KeySeal::Controller& getController() noexcept { return *controller; }
    // The controller, or null before start.
    ORLUNE::KeySeal::Controller* controllerIfStarted() noexcept { return controller.get(); }
    // Any thread; the audio thread reads it.
    ORLUNE::KeySeal::RuntimePublication& getPublication() noexcept { return publication; }

private:
    ORLUNE::KeySeal::RuntimePublication publication;
    std::unique_ptr<KeySealTargetResolvers> resolvers;
    std::unique_ptr<ORLUNE::KeySeal::Controller> controller;

    JUCE_DECLARE_NON_COPYABLE (KeySealWiring)
};
