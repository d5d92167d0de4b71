/*
 * Ties a state-authority transaction and an optional undo pause to one object's lifetime: begin
 * takes them in that order, and the destructor gives back only what was taken.
 */
#include "processor/state/intentpreview/ScopedIntentTransaction.h"

#include "processor/state/SoundState.h"
#include "processor/state/undo/UndoHistory.h"

#include <juce_events/juce_events.h>

namespace orlune::state
{
ScopedIntentTransaction::~ScopedIntentTransaction()
{
    if (recordingPaused)
        sound.undoHistory().resumeRecording();
    // Finishing a token that joined an open preview does nothing: the preview finishes it.
    if (granted.isGranted())
        sound.finish (granted);
}

bool ScopedIntentTransaction::isOnMessageThread()
{
    return juce::MessageManager::existsAndIsCurrentThread();
}

bool ScopedIntentTransaction::begin (StateAuthorityTransactionKind kind, const char* noAuthority,
                                     bool pauseUndoRecording)
{
    // A second grant would overwrite the first token, which the destructor could then no longer
    // finish.
    jassert (!granted.isGranted());
    granted = sound.begin (kind);
    if (!granted.isGranted())
    {
        say (noAuthority);
        return false;
    }
    // Pausing waits for the grant, so a refused begin leaves undo recording as it was.
    if (pauseUndoRecording)
    {
        sound.undoHistory().pauseRecording();
        recordingPaused = true;
    }
    return true;
}
} // namespace orlune::state
