#pragma once

#include "keyseal/Controller.h"
#include "processor/PluginProcessor.h"
#include "ui/keyseal/KeysealInteractionService.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orlune::test::ui
{
// A Key Seal gesture adapter that answers as told and records what controls ask of it. A
// gesture that begins belongs to the asking component until it is ended or cancelled.
class RecordingGestureAdapter final : public KeysealGestureAdapter
{
public:
    using KeysealGestureAdapter::KeysealGestureAdapter;

    // Puts a new recording adapter into the service in place of its adapter.
    static RecordingGestureAdapter& installOn (KeysealInteractionService& service)
    {
        auto adapter =
            std::make_unique<RecordingGestureAdapter> (service, service.processor.getKeySealController());
        auto& recording = *adapter;
        service.gestureAdapter = std::move (adapter);
        return recording;
    }

    int beginGesture (juce::Component& asker, const juce::StringArray& ids, const juce::String& name) override
    {
        begun.push_back ((ids.joinIntoString (",") + " / " + name).toStdString());
        if (beginAnswer == Began)
            owner = &asker;
        return beginAnswer;
    }
    float getInitialNativeValue (const juce::String&) const override { return initialValue; }
    float getCurrentNativeValue (const juce::String&) const override { return currentValue; }
    int getCurrentDiscreteIndex (const juce::String&) const override { return currentIndex; }
    bool updateNativeValue (const juce::String& id, float value) override
    {
        updates.emplace_back (id.toStdString(), value);
        currentValue = value;
        return true;
    }
    // A batch is recorded as one call, its updates in order.
    bool updateNativeValues (const std::vector<NativeUpdate>& batch) override
    {
        ++nativeBatches;
        for (const auto& update : batch)
            updateNativeValue (update.parameterId, update.value);
        return true;
    }
    bool updateDiscreteIndex (const juce::String& id, int index) override
    {
        discreteWrites.emplace_back (id.toStdString(), index);
        return discreteAnswer;
    }
    // A batch is recorded as one call, its updates in order.
    bool updateDiscreteIndices (const std::vector<DiscreteUpdate>& batch) override
    {
        ++discreteBatches;
        for (const auto& update : batch)
            discreteWrites.emplace_back (update.parameterId.toStdString(), update.index);
        return discreteAnswer;
    }
    void endGesture() override
    {
        ++ends;
        owner = nullptr;
    }
    void cancelUserGesture() override
    {
        ++cancels;
        if (cancelTally != nullptr)
            ++*cancelTally;
        owner = nullptr;
    }
    int removeSelectedLock (juce::Component&, const juce::String& id) override
    {
        removed.push_back (id.toStdString());
        return removeAnswer;
    }
    bool isGestureActive() const override { return owner != nullptr; }
    juce::Component* getGestureOwner() const override { return owner; }

    int beginAnswer = NotHandled, removeAnswer = 0;
    int discreteBatches = 0;
    bool discreteAnswer = true;
    // For a discrete target, currentValue is the index the gesture holds.
    float initialValue = 0.0f, currentValue = 0.0f;
    // The index a discrete gesture holds for the note (what a bridge's latestIndex reads).
    int currentIndex = 0;
    std::vector<std::string> begun, removed;
    std::vector<std::pair<std::string, float>> updates;
    std::vector<std::pair<std::string, int>> discreteWrites;
    int ends = 0, cancels = 0, nativeBatches = 0;
    // Also counts cancels, for a test that outlives the adapter (the service owns it).
    int* cancelTally = nullptr;
    juce::Component* owner = nullptr;
};
} // namespace orlune::test::ui
