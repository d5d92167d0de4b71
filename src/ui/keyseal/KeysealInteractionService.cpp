#include "ui/keyseal/KeysealInteractionService.h"

#include "ui/editor/PlaceholderCallLog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using Registration = std::pair<MirewhelpAudioProcessor*, KeysealInteractionService*>;

std::vector<Registration>& serviceRegistry()
{
    static std::vector<Registration> registrations;
    return registrations;
}
} // namespace

KeysealInteractionService::KeysealInteractionService (MirewhelpAudioProcessor& owner,
                                                      MirewhelpAudioProcessorEditor& hostEditor)
    : processor (owner)
    , editor (hostEditor)
{
    serviceRegistry().emplace_back (&processor, this);
}

KeysealInteractionService::~KeysealInteractionService()
{
    auto& registrations = serviceRegistry();
    registrations.erase (std::remove_if (registrations.begin(), registrations.end(),
                                         [this] (const Registration& entry) { return entry.second == this; }),
                         registrations.end());
}

KeysealInteractionService* KeysealInteractionService::findFor (MirewhelpAudioProcessor& processor)
{
    for (const auto& [owner, service] : serviceRegistry())
        if (owner == &processor)
            return service;
    return nullptr;
}

void KeysealInteractionService::exitWriteBeforeMidiLearn (MirewhelpAudioProcessor& processor)
{
    if (auto* service = findFor (processor); service != nullptr && service->writeState != Off)
        service->disarm();
}

void KeysealInteractionService::toggleWrite (juce::Component*)
{
    if (writeState != Off)
    {
        disarm();
        return;
    }

    if (!pageActive)
        selectedNote = -1;
    writeState = selectedNote >= 0 ? NoteSelected : Armed;
    if (onStateChanged)
        onStateChanged();
}

void KeysealInteractionService::disarm()
{
    writeState = Off;
    if (!pageActive)
        selectedNote = -1;
    if (onStateChanged)
        onStateChanged();
}

void KeysealInteractionService::cancelUserGesture()
{
    if (writeState != Capturing)
        return;
    writeState = selectedNote >= 0 ? NoteSelected : Armed;
    if (onStateChanged)
        onStateChanged();
}

bool KeysealInteractionService::getTargetVisualState (const juce::String& parameterId, TargetVisualState& out) const
{
    const auto found = targetVisualStates.find (parameterId);
    if (found == targetVisualStates.end())
        return false;
    out = found->second;
    return true;
}

void KeysealInteractionService::showReadout (juce::Component&, juce::Point<float>, juce::Rectangle<float>,
                                             const ReadoutPayload& payload, int trigger, bool force)
{
    const juce::StringArray parts{payload.title,
                                  payload.primary,
                                  payload.secondary,
                                  payload.footer,
                                  payload.accent.toDisplayString (true),
                                  "trigger " + juce::String (trigger),
                                  "force " + juce::String ((int)force)};
    orlune::ui::PlaceholderCallLog::record ("keysealService.showReadout " + parts.joinIntoString (" | "));
}

void KeysealInteractionService::hideReadout()
{
    orlune::ui::PlaceholderCallLog::record ("keysealService.hideReadout");
}
