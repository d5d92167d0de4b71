#pragma once

#include "core/StateAuthorityToken.h"
#include "core/StateAuthorityTransactionKind.h"
#include "core/UndoSnapshot.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

class ZuzorudivEngine;

namespace ORLUNE::KeySeal
{
class Controller;
}

namespace orlune
{
// What the preset manager asks of the processor whose parameter tree it edits: a preset load
// and the init patch run as state-authority transactions that record one undo step, end an
// open prompt-to-patch preview first, and reach the FX rack and the Key Seal locks; a save
// reads the canonical sound. A manager whose tree belongs to another processor has no host
// and edits the tree alone. Message thread only.
class PresetHost
{
public:
    using Token = orlune::state::StateAuthorityToken;
    using TransactionKind = orlune::state::StateAuthorityTransactionKind;

    virtual ~PresetHost() = default;

    // Transactions: a refused begin gives a token that is not granted; a newer transaction
    // takes over from an older one, which then is no longer final.
    virtual Token beginStateAuthorityTransaction (TransactionKind kind) = 0;
    virtual bool isStateAuthorityStillFinal (Token token) const = 0;
    virtual void finishStateAuthorityTransaction (Token token) = 0;

    // Restores a canonical sound blob inside `token`'s transaction; the last failure as
    // "STAGE: message".
    virtual bool applyCanonicalStateRestoreSubstep (const void* data, int sizeInBytes, Token token,
                                                    bool* liveStateReplaced = nullptr) = 0;
    virtual juce::String describeLastCanonicalRestoreFailure() const = 0;
    virtual juce::ValueTree createCanonicalFullSoundState() = 0;

    // Undo: the sound before a change is captured, staged, and committed as one step.
    virtual orlune::state::UndoSnapshot captureUndoSnapshot() = 0;
    virtual void flushPendingUndoCommit() = 0;
    virtual void commitStagedUndoSnapshot (orlune::state::StagedUndoSnapshot&& staged) = 0;
    virtual void setAsideOpenUndoEdits() = 0;
    virtual bool isStateLoadInProgress() const noexcept = 0;
    virtual bool isUndoRedoInProgress() const noexcept = 0;

    // The prompt-to-patch preview.
    virtual bool isIntentPreviewActive() const noexcept = 0;
    virtual bool acceptIntentPreviewOnMessageThread (juce::String* report = nullptr) = 0;

    // The FX rack (nullptr before it exists) and the step that brings its module trees into it.
    virtual ZuzorudivEngine* getZuzorudivEngine() noexcept = 0;
    virtual void syncZuzorudivModuleStateTreeToEngine() = 0;

    virtual ORLUNE::KeySeal::Controller& getKeySealController() noexcept = 0;
};
} // namespace orlune
