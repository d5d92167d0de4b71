/*
 * Sends the panel's design to the live oscillators and shows how far each send has got.
 * dispatchForgePresetToLiveOscillator gets a request id from the processor and enters the sending
 * state; checkForgeSendCompletion compares that id with the last completed one, while a delayed
 * watch ends an unanswered send as failed. Automatic sends are debounced by generation counters,
 * and one that arrives during a send waits in a single slot which completion empties. The target
 * mask and the design together form a text signature, by which repeated automatic sends are
 * dropped.
 */
#include "processor/forge/ForgeTables.h"
#include "ui/forge/ForgePanel.h"

#include "processor/PluginProcessor.h"
#include "ui/foundation/edit/SoundEdit.h"

namespace
{
// The values double as indices into the rows table of updateSendStatusUI, which clamps to 0..4, so
// a new state needs a row at the same position and a wider clamp.
enum SendState
{
    idle = 0,
    sending = 1,
    applied = 2,
    sendFailed = 3,
    resetting = 4
};

// How long a request may stay incomplete before its watch gives up on it.
constexpr int sendWatchMs = 7000;
constexpr int appliedShownMs = 1200;
constexpr int failedShownMs = 1600;
constexpr int puckDebounceMs = 85;
} // namespace

// The mask is part of the text, so one design for different targets counts as different sends:
// mask 1 gives "1|" and the JSON, mask 3 gives "3|" and the same JSON.
juce::String ForgePanel::buildForgeSendSignature (const ORLUNE::OrluneForgePreset& preset, int targetMask)
{
    return juce::String (targetMask) + "|" + juce::JSON::toString (preset.toVar(), false);
}

// True only when the processor accepted the request and it is now the pending one. A different
// design may be dispatched while one is still sending: the new id then replaces the old, and
// completion is judged by the new one alone.
bool ForgePanel::dispatchForgePresetToLiveOscillator (const ORLUNE::OrluneForgePreset& preset, int targetMask,
                                                      const juce::String& reason)
{
    // Bit 0 stands for oscillator 1 and bit 1 for oscillator 2, so 3 addresses both and 0 none.
    if (targetMask == 0)
        return false;
    const auto signature = buildForgeSendSignature (preset, targetMask);
    // Only the send in flight is compared, not the last applied one, so a manual send can repeat a
    // design that has already been applied.
    if (sendState == sending && signature == pendingSendSignature)
        return false;

    // Opened before the request and cancelled when the processor refuses it, which it signals with
    // id 0.
    orlune::ui::SoundEdit edit (processor.getValueTreeState(), reason);
    const auto id = processor.requestForgeWavetableUpdateFromPreset (preset, targetMask);
    if (id == 0)
    {
        edit.cancel();
        return false;
    }
    // The recipe a target's recipe box loaded plays there no more: the box names the sent
    // design instead. Part of the same step, so an undo brings the recipe's name back with it.
    for (int osc = 1; osc <= 2; ++osc)
        if ((targetMask & (1 << (osc - 1))) != 0)
            processor.getValueTreeState().state.removeProperty ("lastForgePresetFile_Osc" + juce::String (osc), nullptr);
    // Recorded only after acceptance, so a refused request leaves an earlier pending send and its
    // watch as they were.
    pendingSendRequestId = id;
    pendingSendSignature = signature;
    pendingSendCorner = juce::jlimit (0, 3, selectedCorner);
    setSendState (sending);
    // The watch carries its own id and acts only while that id is still pending: if request 5 was
    // replaced by 6, the watch of 5 finds 6 and returns. The SafePointer covers a panel deleted
    // within the seven seconds.
    callAfterDelay (sendWatchMs,
                    [safe = juce::Component::SafePointer<ForgePanel> (this), id]
                    {
                        if (safe == nullptr || safe->pendingSendRequestId != id || safe->sendState != sending)
                            return;
                        safe->pendingSendRequestId = 0;
                        safe->pendingSendSignature.clear();
                        // A design queued behind the failed send is dropped with it, not tried
                        // next.
                        safe->clearQueuedAutoSendRequest();
                        safe->reselectSentCorner();
                        safe->setSendState (sendFailed, failedShownMs);
                    });
    return true;
}

// Ids are compared by order, so a pending 7 is done once the last completed id is 7 or higher. A
// pending id of 0 means nothing is awaited, which makes repeated calls harmless.
void ForgePanel::checkForgeSendCompletion()
{
    if (pendingSendRequestId == 0 || pendingSendRequestId > processor.forgeTables().getLastCompletedForgeRequestId())
        return;
    pendingSendRequestId = 0;
    // Must be copied before the clear below: queueOrDispatchAutoSend drops a design that matches
    // the last applied signature.
    lastAppliedSendSignature = pendingSendSignature;
    pendingSendSignature.clear();
    reselectSentCorner();
    setSendState (applied);

    if (hasQueuedAutoSend && queuedAutoSendMask != 0)
    {
        // Copied out because clearing the slot resets these members, and dispatch takes its preset
        // by reference.
        const auto preset = queuedAutoSendPreset;
        const auto mask = queuedAutoSendMask;
        const auto signature = queuedAutoSendSignature;
        clearQueuedAutoSendRequest();
        // If the queued design goes out, the state is already sending again, and the return keeps
        // the timed applied display below from overwriting it.
        if (signature.isNotEmpty() && signature != lastAppliedSendSignature && signature != pendingSendSignature
            && dispatchForgePresetToLiveOscillator (preset, mask, "Dedav AutoSend"))
            return;
    }
    // The first applied call had no timer; this one, reached only when no follow-up send started,
    // adds the return to idle.
    setSendState (applied, appliedShownMs);
}

// With a delay of zero or less the state stays until the next call changes it.
void ForgePanel::setSendState (int state, int idleAfterMs)
{
    sendState = state;
    updateSendStatusUI();
    if (idleAfterMs <= 0)
        return;
    // Falls back to idle only if the state is still the one set here, so an applied timer that
    // runs out during a new send leaves the sending display alone.
    callAfterDelay (idleAfterMs,
                    [safe = juce::Component::SafePointer<ForgePanel> (this), state]
                    {
                        if (safe != nullptr && safe->sendState == state)
                            safe->setSendState (idle);
                    });
}

// Brings the selection back to the corner chosen at dispatch. The reset to -1 makes a second call
// do nothing.
void ForgePanel::reselectSentCorner()
{
    if (pendingSendCorner >= 0 && pendingSendCorner <= 3)
        setSelectedCorner (pendingSendCorner);
    pendingSendCorner = -1;
}

void ForgePanel::clearQueuedAutoSendRequest()
{
    hasQueuedAutoSend = false;
    queuedAutoSendMask = 0;
    queuedAutoSendSignature.clear();
    queuedAutoSendPreset = ORLUNE::OrluneForgePreset();
}

// An explicit send discards the queued automatic one, which would otherwise go out afterwards and
// replace this design with an older one.
void ForgePanel::sendToLiveOscillator()
{
    const auto mask = resolveSendTargetMask();
    if (mask == 0)
        return;
    clearQueuedAutoSendRequest();
    dispatchForgePresetToLiveOscillator (captureCurrentForgePreset(), mask, "Dedav Send to Oscillator");
}

void ForgePanel::queueOrDispatchAutoSend (const ORLUNE::OrluneForgePreset& preset, int targetMask)
{
    const auto signature = buildForgeSendSignature (preset, targetMask);
    if (signature == lastAppliedSendSignature || signature == pendingSendSignature
        || signature == queuedAutoSendSignature)
        return;
    // There is one slot and the latest design wins: if B and then C arrive while A is sending,
    // only C follows A.
    if (sendState == sending)
    {
        hasQueuedAutoSend = true;
        queuedAutoSendPreset = preset;
        queuedAutoSendMask = targetMask;
        queuedAutoSendSignature = signature;
        return;
    }
    dispatchForgePresetToLiveOscillator (preset, targetMask, "Dedav AutoSend");
}

// Each call advances the generation, so only the timer of the latest edit still matches: three
// edits 20 ms apart with a delay of 100 ms cause one request. The design is captured when that
// timer fires, not here.
void ForgePanel::scheduleAutoSendLastEdit (int delayMs)
{
    if (isRefreshingSelectors.load() || !autoSendLastEditButton.getToggleState() || resolveSendTargetMask() == 0)
        return;
    const auto generation = ++autoSendEditGeneration;
    callAfterDelay (delayMs,
                    [safe = juce::Component::SafePointer<ForgePanel> (this), generation]
                    {
                        if (safe != nullptr && safe->autoSendEditGeneration.load() == generation)
                            safe->requestAutoSendLastEdit();
                    });
}

void ForgePanel::requestAutoSendLastEdit()
{
    // Checked again because the button or the refresh flag may have changed during the delay.
    if (isRefreshingSelectors.load() || !autoSendLastEditButton.getToggleState())
        return;
    const auto mask = resolveSendTargetMask();
    if (mask != 0)
        queueOrDispatchAutoSend (captureCurrentForgePreset(), mask);
}

void ForgePanel::scheduleAutoSendLastPuck()
{
    if (isRefreshingSelectors.load() || !autoSendLastPuckButton.getToggleState())
        return;
    const auto mask = resolveSendTargetMask();
    if (mask == 0)
        return;
    // The design of this release is what goes out, whatever happens in the next 85 ms.
    const auto preset = captureCurrentForgePreset();
    const auto generation = ++autoSendPuckGeneration;
    callAfterDelay (puckDebounceMs,
                    [safe = juce::Component::SafePointer<ForgePanel> (this), preset, mask, generation]
                    {
                        // The generation also differs after a reset, which advances it so that a
                        // release still waiting is not sent.
                        if (safe == nullptr || safe->isRefreshingSelectors.load()
                            || !safe->autoSendLastPuckButton.getToggleState()
                            || safe->autoSendPuckGeneration.load() != generation)
                            return;
                        safe->requestAutoSendLastPuck (preset, mask);
                    });
}

void ForgePanel::requestAutoSendLastPuck (const ORLUNE::OrluneForgePreset& preset, int targetMask)
{
    if (isRefreshingSelectors.load() || !autoSendLastPuckButton.getToggleState() || targetMask == 0)
        return;
    queueOrDispatchAutoSend (preset, targetMask);
}

// Keeps at least one target on: switching off the last one turns that same button back on,
// silently so that no second click is handled.
void ForgePanel::handleTargetButtonClicked (int osc)
{
    if (osc != 1 && osc != 2)
        return;
    preferredHydrationTarget = osc;
    if (!osc1TargetButton.getToggleState() && !osc2TargetButton.getToggleState())
        (osc == 1 ? osc1TargetButton : osc2TargetButton).setToggleState (true, juce::dontSendNotification);
    // The range check above keeps osc - 1 at 0 or 1.
    lastForgeJson[osc - 1] =
        processor.getValueTreeState().state.getProperty (osc == 1 ? "OSC1_FORGE_JSON" : "OSC2_FORGE_JSON").toString();
    updateSendStatusUI();
}

// Clears the bookkeeping before the worker restarts. With a pending id of 0, watches and
// completion checks of earlier requests do nothing, and without a last applied signature the same
// design can be sent automatically again.
void ForgePanel::resetForgeEngineFromUI()
{
    resetButton.setEnabled (false);
    pendingSendRequestId = 0;
    pendingSendSignature.clear();
    lastAppliedSendSignature.clear();
    pendingSendCorner = -1;
    clearQueuedAutoSendRequest();
    // Makes delayed puck and edit callbacks that are already scheduled find a newer generation and
    // drop out.
    ++autoSendPuckGeneration;
    ++autoSendEditGeneration;
    setSendState (resetting);

    if (processor.forgeTables().restartForgeGenerationWorker())
        setSendState (idle);
    else
        setSendState (sendFailed, failedShownMs);
    resetButton.setEnabled (true);
}

void ForgePanel::updateSendStatusUI()
{
    struct Row
    {
        const char* text;
        const char* tooltip;
    };
    static const Row rows[] = {
        {"Idle", "Dedav send status. AutoSend commits are reflected here when enabled."},
        {"Sending...", "Committing the current Dedav state to the selected live oscillator."},
        {"Applied", "Committed Dedav state has been applied to the selected live oscillator."},
        {"Send failed", "Dedav send failed. The committed oscillator state was not updated."},
        {"Resetting...", "Resetting committed Dedav state."},
    };
    const auto state = juce::jlimit (0, 4, sendState);
    sendStatusLabel.setText (rows[state].text, juce::dontSendNotification);
    sendStatusLabel.setTooltip (rows[state].tooltip);

    // A shell tone of 1 marks a light theme.
    const auto light = forgeMaterial.shell.tone == 1;
    const auto lightGrey = juce::Colours::lightgrey;
    auto text = juce::Colours::white.withAlpha ((juce::uint8) 0xa6);
    auto background = juce::Colours::transparentBlack;
    auto resetText = forgeMaterial.utilityText;
    // Light themes take the theme's success, warning and error colours.
    const auto accent = [&] (juce::Colour dark, float brighter, juce::Colour signal, juce::uint8 darkAlpha,
                             juce::uint8 lightAlpha)
    {
        text = light ? signal : dark.brighter (brighter);
        background = light ? signal.withAlpha (lightAlpha) : dark.withAlpha (darkAlpha);
    };
    const auto& signals = materials.fxDisplays;
    switch (state)
    {
        case sending:
            accent (juce::Colours::orange, 0.2f, signals.signalAmber, 0x2e, 0x29);
            resetText = light ? forgeMaterial.labelText : lightGrey.withAlpha ((juce::uint8) 0xbf);
            break;
        case applied:
            accent (juce::Colours::limegreen, 0.2f, signals.signalGreen, 0x2e, 0x29);
            resetText = light ? forgeMaterial.labelText : lightGrey.withAlpha ((juce::uint8) 0xa6);
            break;
        case sendFailed:
            accent (juce::Colours::red, 0.2f, signals.signalRed, 0x2e, 0x29);
            resetText = forgeMaterial.utilityTextOn;
            break;
        case resetting:
            accent (juce::Colours::orange, 0.1f, signals.signalAmber, 0x1f, 0x1f);
            resetText = forgeMaterial.utilityTextOn;
            break;
        // Idle keeps the transparent background; its text is white at about 65 % alpha (0xa6 of
        // 255) in a dark theme and the label colour in a light one.
        default:
            if (light)
                text = forgeMaterial.labelText;
            break;
    }
    sendStatusLabel.setColour (juce::Label::textColourId, text);
    sendStatusLabel.setColour (juce::Label::backgroundColourId, background);
    resetButton.setColour (juce::TextButton::textColourOffId, resetText);
    resetButton.repaint();
}
