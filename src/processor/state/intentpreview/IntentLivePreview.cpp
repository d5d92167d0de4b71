// The live candidate preview: a compiled candidate sound is heard on the running processor by
// writing only its approved parameters that differ from the live ones (as host gestures),
// projecting its classic FX values into the rack's lanes and reading every write back. A
// preview that does not verify goes back exactly to the sound from before it.

#include "processor/PluginProcessor.h"

#include "core/ZuzorudivParams.h"
#include "dsp/fx/ZuzorudivEngine.h"
#include "intent/IntentParameterCatalog.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/FxRackStateTrees.h"
#include "processor/state/intentpreview/IntentFxRackLanes.h"
#include "processor/state/intentpreview/IntentStateTree.h"
#include "processor/state/intentpreview/ScopedIntentTransaction.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <cmath>
#include <map>

namespace
{
namespace Lanes = Orlune::ZuzorudivParams;

const char* const offMessageThread = "Intent candidate preview must run on the message thread.";
const char* const invalidCandidate = "Intent candidate state is invalid.";
const char* const noAuthority = "Intent candidate preview could not acquire state authority.";
const char* const supersededError = "Intent candidate preview superseded by newer session state.";
const char* const supersededFailure = "Superseded by newer session state.";

// The preferred lane of a classic module the preview inserts.
int fixedLayoutLane (const juce::String& type)
{
    for (const auto& [name, lane] : orlune::state::kClassicZuzorudivLayout)
        if (type == name)
            return lane;
    return -1;
}

// The FX module field a global parameter drives: the first binding naming it, over the
// module types in this order and each type's bindings in table order.
struct IntentZuzorudivBinding
{
    juce::String type;
    juce::String suffix;
};

const IntentZuzorudivBinding* findIntentZuzorudivBinding (const juce::String& id)
{
    static const auto bindings = []
    {
        std::map<juce::String, IntentZuzorudivBinding> byId;
        for (const auto* type : {"Distortion", "EQ", "Delay", "Reverb", "Chorus", "Phaser", "Parallax", "Rerarera",
                                 "Prism", "Dynamics"})
            for (const auto& binding : Lanes::getBindingsForType (type))
                byId.try_emplace (binding.legacyId, IntentZuzorudivBinding{type, binding.suffix});
        return byId;
    }();
    const auto found = bindings.find (id);
    return found != bindings.end() ? &found->second : nullptr;
}

juce::String sixDecimals (float value)
{
    return juce::String (value, 6);
}

float plainValueOf (const juce::RangedAudioParameter& parameter)
{
    return orlune::state::getNativeValue (parameter);
}

// What one preview call wrote and how it read back.
struct IntentLiveWriteStats
{
    int attempted = 0;
    int verified = 0;
    juce::StringArray liveValues;
    juce::StringArray changedIds;
    juce::StringArray materialisedChecks;
    juce::StringArray failedIds;
    bool projectionApplied = false;
    bool delayCleared = false;
    bool reverbCleared = false;
    juce::String firstFailure;
    juce::StringArray skipped;

    void fail (const juce::String& id, const juce::String& text)
    {
        failedIds.addIfNotAlreadyThere (id);
        if (firstFailure.isEmpty())
            firstFailure = text;
    }
};

juce::String missingParameterText (const juce::String& id)
{
    return "APVTS parameter is missing or is not a RangedAudioParameter: " + id;
}

// The one verified write of the preview: a host-visible gesture to the value the parameter
// can hold, read back within a tolerance of its range.
bool writeIntentLiveNativeValueForId (juce::AudioProcessorValueTreeState& parameters, const juce::String& id,
                                      float nativeValue, IntentLiveWriteStats& stats)
{
    ++stats.attempted;
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
    {
        stats.fail (id, missingParameterText (id));
        return false;
    }

    const auto before = plainValueOf (*parameter);
    const auto& range = parameter->getNormalisableRange();
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (juce::jlimit (range.start, range.end, nativeValue)));
    const auto expected = parameter->convertFrom0to1 (normalised);

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();

    const auto actual = plainValueOf (*parameter);
    const auto tolerance = std::max (0.0001f, std::max (std::max (std::abs (range.end - range.start), 1.0e-9f) * 0.0001f,
                                                        range.interval > 0.0f ? 0.5f * range.interval : 0.0f));
    if (std::abs (actual - expected) > tolerance)
    {
        stats.fail (id, id + " expected " + sixDecimals (expected) + ", actual " + sixDecimals (actual));
        return false;
    }

    ++stats.verified;
    if (std::abs (before - actual) > std::max (std::max (std::abs (actual), std::abs (before)) * 0.00001f, 0.0001f))
    {
        stats.liveValues.add (id + ": " + sixDecimals (before) + " -> " + sixDecimals (actual));
        stats.changedIds.addIfNotAlreadyThere (id);
    }
    else
    {
        stats.liveValues.add (id + ": already " + sixDecimals (actual));
    }
    return true;
}

void appendIntentLiveWriteStats (juce::String& report, const juce::String& header, const IntentLiveWriteStats& stats)
{
    report << header << "\n";
    report << "attempted parameter writes: " << stats.attempted << "\n";
    report << "verified parameter writes: " << stats.verified << "\n";
    if (!stats.liveValues.isEmpty())
    {
        report << "first verified changes:\n";
        for (int i = 0; i < std::min (stats.liveValues.size(), 10); ++i)
            report << "  " << stats.liveValues[i] << "\n";
    }
    if (stats.firstFailure.isNotEmpty())
        report << "first failed parameter: " << stats.firstFailure << "\n";
    if (!stats.failedIds.isEmpty())
        report << "failed parameter ids: " << stats.failedIds.joinIntoString (", ") << "\n";
    if (stats.projectionApplied)
        report << "zuzorudiv projection applied: true; delayCleared=" << (stats.delayCleared ? "true" : "false")
               << "; reverbCleared=" << (stats.reverbCleared ? "true" : "false") << "\n";
    if (!stats.skipped.isEmpty())
        report << "skipped: " << stats.skipped.joinIntoString (" | ") << "\n";
}

bool isClearedDelayId (const juce::String& id)
{
    return id == "DELAY_MIX" || id == "DELAY_FEEDBACK" || id == "DELAY_SPREAD" || id == "DELAY_TONE" ||
           id == "DELAY_CHARACTER";
}

bool isClearedReverbId (const juce::String& id)
{
    return id == "REVERB_MIX" || id == "REVERB_BYPASS" || id == "REVERB_FREEZE" || id == "REVERB_SIZE" ||
           id == "REVERB_WIDTH";
}
} // namespace

bool MirewhelpAudioProcessor::applyIntentCandidateStateOnMessageThread (const juce::ValueTree& candidate,
                                                                       juce::String* error,
                                                                       IntentPreviewTransactionDiagnostics* diagnostics)
{
    orlune::state::ScopedIntentTransaction call (sound, error);
    if (!call.accepts ([&] { return candidate.isValid(); }, offMessageThread, invalidCandidate))
        return false;
    const auto say = [&call] (juce::String text) { call.say (std::move (text)); };

    IntentPreviewTransactionDiagnostics scratch;
    auto& diag = diagnostics != nullptr ? *diagnostics : scratch;
    diag = {};

    // The preview's writes and its rollback are no steps of the undo history.
    if (!call.begin (StateAuthorityTransactionKind::IntentCandidate, noAuthority, true))
        return false;
    const auto token = call.token();

    // The sound to come back to is the one from before the first preview. Over an open
    // full-candidate preview its engine state comes back only through the record's blob, so
    // the preview stays a full one.
    auto& record = sound.intentPreview();
    const bool overFullPreview = record.snapshotActive && record.fullPresetPreviewActive;
    if (!record.snapshotActive)
    {
        record.snapshot = apvts.copyState();
        record.touchedParamIds.clear();
        record.insertedModuleIds.clear();
        record.stageUndoStep (captureUndoSnapshot());
        // The first live preview keeps the oscillators' mutated tables for the exact restore.
        const juce::ScopedLock lock (wavetableSetsMutex);
        for (size_t k = 0; k < record.mutatedTables.size(); ++k)
            record.mutatedTables[k] = mutationState->getPlayedMutatedWavetable_NoLock ((int)k + 1);
    }

    const orlune::intent::IntentParameterCatalog catalog;
    const orlune::state::IntentStateReader candidateValues (candidate);
    IntentLiveWriteStats stats;
    // A value that is not a finite number counts as missing.
    const auto candidateValue = [&candidateValues] (const juce::String& id) -> std::optional<float>
    {
        const auto value = candidateValues.read (id);
        return value.has_value() && std::isfinite (*value) ? value : std::nullopt;
    };
    const auto above = [&candidateValue] (const char* id, float threshold)
    {
        const auto value = candidateValue (id);
        return value.has_value() && *value > threshold;
    };

    // What the candidate says of its delay and reverb.
    const auto delayMix = candidateValue ("DELAY_MIX");
    const auto delayFeedback = candidateValue ("DELAY_FEEDBACK");
    const auto reverbMix = candidateValue ("REVERB_MIX");
    const auto reverbBypass = candidateValue ("REVERB_BYPASS");
    const bool delayCleared = delayMix.has_value() && *delayMix <= 0.00001f && delayFeedback.has_value() &&
                              *delayFeedback <= 0.00001f;
    const bool reverbCleared = reverbMix.has_value() && *reverbMix <= 0.00001f && reverbBypass.has_value() &&
                               *reverbBypass >= 0.5f;

    juce::StringArray materialisedTypes;
    bool superseded = false;

    // A classic module the candidate asks for and the rack lacks goes into the rack.
    const auto materialiseRequestedModule = [&] (const juce::String& type, bool requested)
    {
        if (!requested || !orlune::state::intentProjectionLanesForType (zuzorudivEngine.get(), type, false).empty())
            return;
        if (zuzorudivEngine == nullptr)
        {
            stats.fail ("Zuzorudiv:" + type, "Cannot materialise requested " + type + ": Zuzorudiv engine is unavailable.");
            return;
        }

        const int position = zuzorudivEngine->getMirrorCount();
        const auto id = zuzorudivEngine->insertModuleAtWithLane (position, type, fixedLayoutLane (type));
        if (id.isEmpty())
        {
            stats.fail ("Zuzorudiv:" + type, "Cannot materialise requested " + type + ": no Zuzorudiv slot is available.");
            return;
        }
        record.insertedModuleIds.addIfNotAlreadyThere (id);
        materialisedTypes.addIfNotAlreadyThere (type);

        auto chain = apvts.state.getChildWithName (orlune::state::zuzorudivChainType);
        if (!chain.isValid())
        {
            orlune::state::replaceStateChild (apvts.state, orlune::state::makeEmptyZuzorudivChainState());
            chain = apvts.state.getChildWithName (orlune::state::zuzorudivChainType);
        }
        juce::ValueTree slot ("Slot");
        slot.setProperty ("type", type, nullptr);
        slot.setProperty ("id", id, nullptr);
        slot.setProperty ("bypass", 0, nullptr);
        slot.setProperty ("namespaceLane",
                          position < zuzorudivEngine->getMirrorCount() ? (int)zuzorudivEngine->getMirrorEntry (position).lane : -1,
                          nullptr);
        chain.appendChild (slot, nullptr);
        stats.materialisedChecks.add ("inserted Zuzorudiv module " + type + "=" + id);
    };

    const std::pair<const char*, bool> requests[] = {
        {"Distortion", above ("DIST_MIX", 0.00001f)},
        {"Delay", above ("DELAY_MIX", 0.00001f)},
        {"Reverb", above ("REVERB_MIX", 0.00001f) && !(reverbBypass.has_value() && *reverbBypass >= 0.5f)},
        {"Chorus", above ("CHORUS_MIX", 0.00001f)},
        {"Phaser", above ("PHASER_MIX", 0.00001f)},
    };
    for (const auto& [type, requested] : requests)
    {
        materialiseRequestedModule (type, requested);
        if ((superseded = stateAuthoritySupersededAtCheckpoint (token)))
            break;
    }

    for (const auto& row : catalog.rows())
    {
        if (superseded)
            break;

        const auto& id = row.id;
        const auto value = candidateValue (id);
        if (!value.has_value())
        {
            stats.skipped.add ("candidate missing " + id);
            continue;
        }
        const auto* parameter = apvts.getParameter (id);
        if (parameter == nullptr)
        {
            stats.fail (id, missingParameterText (id));
            continue;
        }

        const auto live = plainValueOf (*parameter);
        const auto toleranceFor = [live] (float target)
        { return std::max (std::max (std::abs (target), std::abs (live)) * 0.00001f, 0.0001f); };

        // A value the candidate carries unchanged is compared as it is: clamping it into the
        // approved range would change what nobody asked to change (a sample oscillator, a
        // user table, a route to a destination the catalog does not list).
        auto target = *value;
        if (std::abs (live - target) <= toleranceFor (target))
        {
            target = live;
        }
        else
        {
            if (row.toggle)
                target = target >= 0.5f ? 1.0f : 0.0f;
            target = juce::jlimit (row.minValue, row.maxValue, target);
            if (row.discrete)
                target = std::nearbyint (target);
        }

        const auto* binding = findIntentZuzorudivBinding (id);
        const bool clearedFx = binding != nullptr && ((binding->type == "Delay" && delayCleared && isClearedDelayId (id)) ||
                                                      (binding->type == "Reverb" && reverbCleared && isClearedReverbId (id)));
        const bool materialised = binding != nullptr && materialisedTypes.contains (binding->type);

        const bool changed = std::abs (live - target) > toleranceFor (target);
        // A rack module can play another value than the global parameter holds (a preset loaded
        // into the rack leaves the global as it was): the module's lane is what is heard.
        const auto laneDiffers = [&]
        {
            if (binding == nullptr)
                return false;
            for (const int lane : orlune::state::intentProjectionLanesForType (zuzorudivEngine.get(), binding->type, false))
                if (const auto* laneParameter = apvts.getParameter (Lanes::makeLaneParamId (lane, binding->type, binding->suffix)))
                    if (std::abs (plainValueOf (*laneParameter) - target) > toleranceFor (target))
                        return true;
            return false;
        };
        if (!changed && !clearedFx && !materialised && !laneDiffers())
        {
            stats.skipped.add ("unchanged live value " + id);
            continue;
        }
        if (changed)
        {
            const bool ok = writeIntentLiveNativeValueForId (apvts, id, target, stats);
            if ((superseded = stateAuthoritySupersededAtCheckpoint (token)))
                break;
            if (!ok)
                continue;
            record.touchedParamIds.addIfNotAlreadyThere (id);
        }
        if (binding == nullptr)
            continue;

        for (const int lane : orlune::state::intentProjectionLanesForType (zuzorudivEngine.get(), binding->type, clearedFx))
        {
            const auto laneId = Lanes::makeLaneParamId (lane, binding->type, binding->suffix);
            if (laneId.isEmpty())
                continue;
            const bool ok = writeIntentLiveNativeValueForId (apvts, laneId, target, stats);
            if ((superseded = stateAuthoritySupersededAtCheckpoint (token)))
                break;
            if (!ok)
                continue;
            record.touchedParamIds.addIfNotAlreadyThere (laneId);
            const auto* laneParameter = apvts.getParameter (laneId);
            if (laneParameter == nullptr)
                continue;
            const auto readBack = plainValueOf (*laneParameter);
            stats.materialisedChecks.add (id + "=>" + laneId + "=" + sixDecimals (readBack));
            stats.projectionApplied = true;
            if (clearedFx)
            {
                if (binding->type == "Delay" && (id == "DELAY_MIX" || id == "DELAY_FEEDBACK" || id == "DELAY_SPREAD") &&
                    readBack <= 0.0001f)
                    stats.delayCleared = true;
                if (binding->type == "Reverb" &&
                    ((id == "REVERB_MIX" && readBack <= 0.0001f) || (id == "REVERB_BYPASS" && readBack >= 0.5f)))
                    stats.reverbCleared = true;
            }
        }
    }

    // A newer state transaction owns the sound now: stop without touching it further.
    const auto endSuperseded = [&]
    {
        removeIntentPreviewInsertedZuzorudivModules();
        record.clear();
        diag.candidatePreviewStateCleared = true;
        diag.previewApplyFirstFailure = supersededFailure;
        say (supersededError);
        return false;
    };
    if (superseded || !isStateAuthorityStillFinal (token))
        return endSuperseded();

    requestParameterPush();
    if (stats.projectionApplied)
        syncZuzorudivModuleStateTreeToEngine();

    juce::String report;
    appendIntentLiveWriteStats (report, "Intent live APVTS preview report:", stats);
    if (!stats.materialisedChecks.isEmpty())
        report << "candidate materialized live value checks: " << stats.materialisedChecks.joinIntoString (" | ") << "\n";

    const bool passed = stats.attempted > 0 && stats.verified == stats.attempted && stats.firstFailure.isEmpty();
    diag.previewApplyAttempted = stats.attempted > 0;
    diag.previewApplyPassed = diag.previewApplyVerified = passed;
    diag.previewApplyTouchedParamCount = stats.changedIds.size();
    diag.previewApplyVerifiedParamCount = stats.verified;
    diag.previewApplyFirstFailure = stats.firstFailure;
    diag.previewApplyFailedParamIds = stats.failedIds;
    diag.candidateMaterializedLiveValueChecks = stats.materialisedChecks;
    diag.postPreviewLiveParamValues = diag.verifiedLiveParamValues = stats.liveValues;
    diag.zuzorudivProjectionApplied = stats.projectionApplied;
    diag.zuzorudivDelayCleared = stats.delayCleared;
    diag.zuzorudivReverbCleared = stats.reverbCleared;

    if (passed)
    {
        if (!isStateAuthorityStillFinal (token))
            return endSuperseded();
        record.snapshotActive = true;
        record.fullPresetPreviewActive = overFullPreview;
        diag.postPreviewSnapshotHash = orlune::state::hashIntentValueTree (apvts.copyState());
        diag.candidatePreviewStateCleared = false;
        say (report);
        return true;
    }

    // Not verified: back to the sound from before the first preview, inside this transaction.
    // Over a full-candidate preview the parameter snapshot cannot rebuild the engine state the
    // candidate brought, so the record's blob goes back through the canonical restore.
    bool restored = false;
    if (overFullPreview)
    {
        juce::String failure;
        restored = bringBackSoundBeforeFirstPreview (token, failure);
        report << "Intent preview failure full rollback: " << (restored ? juce::String ("restored") : "failed at " + failure)
               << "\n";
    }
    else if (record.snapshot.isValid())
    {
        juce::String rollbackReport;
        restored = restoreIntentStateSnapshotOnMessageThread (record.snapshot, &rollbackReport);
        if (restored)
            putBackIntentPreviewMutatedTables();
        report << "Intent preview failure exact rollback report:\n" << rollbackReport << "\n";
    }

    // A rollback whose restore failed while nothing superseded it keeps the record, so the
    // preview stays open and a restore can try again.
    const bool keepForRetry = !restored && (overFullPreview || record.snapshot.isValid()) &&
                              isStateAuthorityStillFinal (token);
    if (keepForRetry)
    {
        record.snapshotActive = true;
        record.fullPresetPreviewActive = overFullPreview;
    }
    else
    {
        // After a full rollback the rack was rebuilt without the inserted modules already.
        if (!overFullPreview)
            removeIntentPreviewInsertedZuzorudivModules();
        record.clear();
    }

    diag.restoreAppliedOnFailure = restored;
    diag.candidatePreviewStateCleared = !keepForRetry;
    diag.postPreviewSnapshotHash = orlune::state::hashIntentValueTree (apvts.copyState());
    say (report);
    return false;
}
