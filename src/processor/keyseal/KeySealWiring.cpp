/*
 * Builds the lock controller and the resolvers that answer its target questions, connects the two
 * through callbacks, and then brings the controller in line with the current parameter state.
 */
#include "processor/keyseal/KeySealWiring.h"

#include "processor/keyseal/KeySealTargetResolvers.h"

KeySealWiring::KeySealWiring() = default;
KeySealWiring::~KeySealWiring() = default;

void KeySealWiring::start (Host host)
{
    jassert (controller == nullptr);
    controller = std::make_unique<ORLUNE::KeySeal::Controller> (host.apvts, publication);
    // The resolvers keep a reference to the controller, so it has to exist first.
    resolvers = std::make_unique<KeySealTargetResolvers> (host.apvts, host.msegPointSets, host.zozFluxActive, *controller);

    ORLUNE::KeySeal::Controller::Callbacks callbacks;
    callbacks.beginUndoTransaction = std::move (host.beginUndoTransaction);
    callbacks.endUndoTransaction = std::move (host.endUndoTransaction);
    callbacks.cancelUndoTransaction = std::move (host.cancelUndoTransaction);
    callbacks.stateChanged = std::move (host.stateChanged);
    callbacks.targetEligible = [this] (auto target) { return resolvers->targetEligible (target); };
    callbacks.targetEligibleForNote = [this] (auto target, int note) { return resolvers->targetEligibleForNote (target, note); };
    callbacks.discreteValueAllowed = [this] (auto target, int note, int index)
    { return resolvers->discreteValueAllowed (target, note, index); };
    controller->setCallbacks (std::move (callbacks));

    // Comes after the callbacks are set, so that eligibility questions raised by the sync can be
    // answered; an invalid sync is dropped uncommitted.
    if (auto sync = controller->prepareStateSync (host.apvts.copyState(), nullptr); sync.isValid())
        sync.commit();
}
