#pragma once

#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"

#include <juce_core/juce_core.h>

namespace orlune::state
{
class SoundState;

// The opening and closing every prompt-to-patch call on the sound shares. The call answers
// through the text its caller may have passed (say); it runs only on the message thread and
// on an input it can use (accepts); its state-authority transaction (begin) is finished on
// every exit, and while it runs the undo history may be asked to record nothing (recording
// resumes before the finish). Message thread only.
class ScopedIntentTransaction
{
public:
    ScopedIntentTransaction (SoundState& soundState, juce::String* answer) noexcept
        : sound (soundState),
          answerText (answer)
    {
    }
    ~ScopedIntentTransaction();

    // Writes the caller's text, when it asked for one.
    void say (juce::String text) const
    {
        if (answerText != nullptr)
            *answerText = std::move (text);
    }

    // False, having said why, off the message thread or (asked only on the message thread)
    // when `inputIsUsable()` is false.
    template <typename InputCheck>
    bool accepts (InputCheck&& inputIsUsable, const char* offMessageThread, const char* unusableInput) const
    {
        if (!isOnMessageThread())
        {
            say (offMessageThread);
            return false;
        }
        if (!inputIsUsable())
        {
            say (unusableInput);
            return false;
        }
        return true;
    }

    // Begins the transaction, pausing undo recording when asked; false, having said
    // `noAuthority`, when the begin is refused. Once per call.
    bool begin (StateAuthorityTransactionKind kind, const char* noAuthority, bool pauseUndoRecording);

    StateAuthorityToken token() const noexcept { return granted; }

    ScopedIntentTransaction (const ScopedIntentTransaction&) = delete;
    ScopedIntentTransaction& operator= (const ScopedIntentTransaction&) = delete;

private:
    static bool isOnMessageThread();

    SoundState& sound;
    juce::String* answerText;
    StateAuthorityToken granted;
    bool recordingPaused = false;
};
} // namespace orlune::state
