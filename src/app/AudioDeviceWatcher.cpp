/*
 * Finds out whether a device is really asking for sound, and opens one again when none is. A probe
 * callback counts blocks on the audio thread, and a check that finds the count unchanged takes it
 * that nothing plays. It then brings `saved`, the last chosen setup that names a device, up to
 * date, reports a text through onProblem and at intervals retries. Choices also arrive as change
 * messages from the manager, through the same takeChosenSetup. A new choice without a device sets
 * pausedByUser, which holds the retries back until a device is chosen.
 */
#include "app/AudioDeviceWatcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace orlune::app
{
namespace
{
// The output and input a stored setup names, read as JUCE's device manager reads them (an
// older file names both by "audioDeviceName").
struct NamedDevices
{
    juce::String output, input;
};

NamedDevices namedDevices (const juce::XmlElement& setup)
{
    if (const auto both = setup.getStringAttribute ("audioDeviceName"); both.isNotEmpty())
        return {both, both};
    return {setup.getStringAttribute ("audioOutputDeviceName"), setup.getStringAttribute ("audioInputDeviceName")};
}

bool namesADevice (const juce::XmlElement& setup)
{
    const auto named = namedDevices (setup);
    return named.output.isNotEmpty() || named.input.isNotEmpty();
}

// The name JUCE gives a device opened for the setup: its output's, else its input's.
juce::String deviceName (const juce::XmlElement& setup)
{
    const auto named = namedDevices (setup);
    return named.output.isNotEmpty() ? named.output : named.input;
}

// deviceName prefers the output, so two setups with the same type and output but different inputs
// count as the same device.
bool sameDevice (const juce::XmlElement& a, const juce::XmlElement& b)
{
    return a.getStringAttribute ("deviceType") == b.getStringAttribute ("deviceType")
           && deviceName (a) == deviceName (b);
}

// The MIDI choices of a setup: its enabled inputs and its default output.
void takeMidiChoices (const juce::XmlElement& from, juce::XmlElement& into)
{
    // Old entries go first, so repeated calls do not pile up inputs. The default output is
    // likewise removed when the source has none, which carries over a choice of no MIDI output.
    into.deleteAllChildElementsWithTagName ("MIDIINPUT");
    for (auto* input : from.getChildWithTagNameIterator ("MIDIINPUT"))
        into.addChildElement (new juce::XmlElement (*input));
    for (const auto* attribute : {"defaultMidiOutput", "defaultMidiOutputDevice"})
    {
        if (from.hasAttribute (attribute))
            into.setAttribute (attribute, from.getStringAttribute (attribute));
        else
            into.removeAttribute (attribute);
    }
}

bool isListed (juce::AudioIODeviceType& type, bool isInput, const juce::String& name)
{
    // An empty name passes, so a setup that names only an output is not rejected for its missing
    // input. Names match trimmed and without regard to case.
    return name.isEmpty() || type.getDeviceNames (isInput).contains (name.trim(), true);
}

void logLine (const juce::String& line)
{
    std::cerr << "ORLUNE audio: " << line << std::endl;
}
} // namespace

void AudioDeviceWatcher::PlaybackProbe::audioDeviceIOCallbackWithContext (const float* const*, int,
                                                                          float* const* outputs, int numOutputs,
                                                                          int numSamples,
                                                                          const juce::AudioIODeviceCallbackContext&)
{
    // The manager adds what a second callback writes to the first one's sound.
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
    // Relaxed order is enough, as the count publishes no other data: the check only asks whether
    // it moved.
    count.fetch_add (1, std::memory_order_relaxed);
}

AudioDeviceWatcher::AudioDeviceWatcher (juce::AudioDeviceManager& deviceManager,
                                        std::unique_ptr<juce::XmlElement> savedSetup, ProblemCallback callback)
    : devices (deviceManager)
    , saved (std::move (savedSetup))
    , onProblem (std::move (callback))
{
    // A stored setup that names no device gives a retry nothing to open. Dropping it here lets
    // non-null `saved` mean that there is a device name.
    if (saved != nullptr && (!saved->hasTagName ("DEVICESETUP") || !namesADevice (*saved)))
        saved = nullptr;
    // A setup the manager already has replaces the stored one if it names a device. Passing false
    // keeps a deviceless one from counting as the user's pause; it is still remembered in
    // lastChosen, so the same setup arriving later is not new either.
    takeChosenSetup (false);
    nameATypeIfNoneIsCurrent();
    devices.addAudioCallback (&probe);
    devices.addChangeListener (this);
    startTimer (checkIntervalMs);
}

AudioDeviceWatcher::~AudioDeviceWatcher()
{
    stopTimer();
    devices.removeChangeListener (this);
    // The probe must leave the manager before it is destroyed, or the audio thread would call into
    // a dead object.
    devices.removeAudioCallback (&probe);
}

std::unique_ptr<juce::XmlElement> AudioDeviceWatcher::setupToSave() const
{
    // A copy for the caller to own, or null if no device was ever named. During a pause it still
    // holds the last setup with a device.
    return saved != nullptr ? std::make_unique<juce::XmlElement> (*saved) : nullptr;
}

void AudioDeviceWatcher::changeListenerCallback (juce::ChangeBroadcaster*)
{
    takeChosenSetup (true);
}

void AudioDeviceWatcher::takeChosenSetup (bool byTheUser)
{
    auto chosen = devices.createStateXml();
    if (chosen == nullptr)
        return;
    // The manager says it changed for many reasons; a choice is a chosen setup that differs.
    const bool isNew = lastChosen == nullptr || !lastChosen->isEquivalentTo (chosen.get(), false);
    // Copied before the buffer size is filled in below, so that the manager's next unchanged state
    // still compares as equal.
    lastChosen = std::make_unique<juce::XmlElement> (*chosen);
    if (!namesADevice (*chosen))
    {
        if (byTheUser && isNew && !pausedByUser)
        {
            pausedByUser = true;
            logLine ("no output chosen in the audio settings: nothing plays until one is chosen");
        }
        // The device in `saved` stays, so a pause does not forget it, but MIDI choices made
        // meanwhile are kept.
        if (saved != nullptr)
            takeMidiChoices (*chosen, *saved);
        return;
    }
    pausedByUser = false;
    // JUCE leaves this attribute out when the device runs at its default size, and openSavedSetup
    // would read that as 0. The size comes from the running device if it is the chosen one, else
    // from the earlier setup for the same device. For example, 512 noted while playing survives
    // after the device is gone.
    if (!chosen->hasAttribute ("audioDeviceBufferSize"))
    {
        auto* device = devices.getCurrentAudioDevice();
        if (device != nullptr && device->isOpen() && device->getTypeName() == chosen->getStringAttribute ("deviceType")
            && device->getName() == deviceName (*chosen))
            chosen->setAttribute ("audioDeviceBufferSize", device->getCurrentBufferSizeSamples());
        else if (saved != nullptr && sameDevice (*saved, *chosen) && saved->hasAttribute ("audioDeviceBufferSize"))
            chosen->setAttribute ("audioDeviceBufferSize", saved->getIntAttribute ("audioDeviceBufferSize"));
    }
    saved = std::move (chosen);
}

void AudioDeviceWatcher::nameATypeIfNoneIsCurrent()
{
    if (devices.getCurrentAudioDeviceType().isNotEmpty())
        return;
    const auto& types = devices.getAvailableDeviceTypes();
    if (types.isEmpty())
        return;
    auto name = types.getFirst()->getTypeName();
    // The saved setup's type wins over the first in the list. With types A and B and a setup saved
    // for B, B becomes current; a type that is not listed leaves A.
    if (saved != nullptr)
        for (auto* type : types)
            if (type->getTypeName() == saved->getStringAttribute ("deviceType"))
                name = type->getTypeName();
    // False means this is not recorded as the user's choice.
    devices.setCurrentAudioDeviceType (name, false);
}

void AudioDeviceWatcher::check()
{
    const auto callbacks = probe.callbacks();
    const bool playing = callbacks != callbacksAtLastCheck;
    callbacksAtLastCheck = callbacks;

    if (playing)
    {
        // Starting again at 0 makes the first silent check of the next outage retry at once.
        // Clearing the error below lets that outage log the same message anew.
        silentChecks = 0;
        lastRetryError.clear();
        if (problem.isNotEmpty())
        {
            problem.clear();
            if (auto* device = devices.getCurrentAudioDevice())
                logLine ("playing again through the " + device->getTypeName() + " output \"" + device->getName()
                         + "\"");
            onProblem (problem);
        }
        return;
    }

    // A choice the manager made since its last change message (which is still on its way when
    // this tick comes first) is the setup to retry, not the one it replaced: the same choice
    // the change message brings.
    takeChosenSetup (true);
    nameATypeIfNoneIsCurrent();
    const auto text = describeProblem();
    if (text != problem)
        logLine (text);
    problem = text;
    // Called at every silent check, even with the same text, so the receiver must cope with
    // repeats.
    onProblem (problem);
    // With 4 checks between retries, attempts would fall on silent checks 0, 4, 8 and so on. The
    // count also advances during a pause, so the first retry after one waits for the next
    // multiple.
    if (silentChecks++ % checksBetweenRetries == 0 && !pausedByUser)
        retry();
}

juce::String AudioDeviceWatcher::describeProblem() const
{
    // The order matters: a pause outranks the other causes, and a running device with no connected
    // outputs outranks the saved setup, which would promise a retry that does not come.
    if (pausedByUser)
        return "No sound: no audio output is chosen in the audio settings. Choose one there to play.";
    // A JACK client whose outputs someone disconnected: the server is there and the patchbay is
    // the user's, so nothing is opened again.
    if (auto* device = devices.getCurrentAudioDevice();
        device != nullptr && device->isOpen() && device->isPlaying() && device->getActiveOutputChannels().isZero())
        return "No sound: the " + device->getTypeName() + " outputs of ORLUNE are connected to nothing.";
    if (saved != nullptr)
        return "No sound: the " + saved->getStringAttribute ("deviceType") + " output \"" + deviceName (*saved)
               + "\" is not playing. Trying it again every few seconds.";
    return "No sound: no audio output was found. Looking again every few seconds.";
}

void AudioDeviceWatcher::retry()
{
    // A dialog or menu is open (the audio settings among them): the user may be choosing.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;
    // The same test as in describeProblem. The two must agree, or the text would not match what is
    // done.
    if (auto* device = devices.getCurrentAudioDevice();
        device != nullptr && device->isOpen() && device->isPlaying() && device->getActiveOutputChannels().isZero())
        return;

    juce::String error;
    if (saved != nullptr)
        error = openSavedSetup();
    else
        error = openAnyOutput();
    if (error.isNotEmpty() && error != lastRetryError)
        logLine ("cannot open it yet: " + error);
    // Stored even when empty, so each distinct error is logged once in a row. A successful opening
    // does not end the problem by itself; the next check does when the probe has counted blocks.
    lastRetryError = error;
}

juce::String AudioDeviceWatcher::openSavedSetup()
{
    // Needs a non-null `saved`, which retry has tested.
    const auto typeName = saved->getStringAttribute ("deviceType");
    juce::AudioIODeviceType* type = nullptr;
    for (auto* candidate : devices.getAvailableDeviceTypes())
        if (candidate->getTypeName() == typeName)
            type = candidate;
    if (type == nullptr)
        return "this build has no " + typeName + " devices";

    // The device that stopped goes first: a JACK client whose server went away stays open
    // otherwise, and the manager would keep it for the same setup.
    devices.closeAudioDevice();
    // JUCE wants a scan before names are asked for, and only a fresh one sees a device plugged in
    // since. If the name is still missing, the method returns with the device closed and a later
    // retry starts over.
    type->scanForDevices();
    const auto named = namedDevices (*saved);
    if (!isListed (*type, false, named.output) || !isListed (*type, true, named.input))
        return typeName + " lists no device \"" + deviceName (*saved) + "\"";

    if (devices.getCurrentAudioDeviceType() != typeName)
        devices.setCurrentAudioDeviceType (typeName, false);
    // Read after the type switch, because switching changes the setup the manager holds.
    auto setup = devices.getAudioDeviceSetup();
    setup.outputDeviceName = named.output;
    setup.inputDeviceName = named.input;
    // A size or rate of 0 leaves the choice to the manager.
    setup.bufferSize = saved->getIntAttribute ("audioDeviceBufferSize", 0);
    setup.sampleRate = saved->getDoubleAttribute ("audioDeviceRate", 0.0);
    // Channel masks are binary text: "11" sets bits 0 and 1, the first two channels. It is a
    // fallback only, as a missing attribute also turns on the default channels below.
    setup.inputChannels.parseString (saved->getStringAttribute ("audioDeviceInChans", "11"), 2);
    setup.outputChannels.parseString (saved->getStringAttribute ("audioDeviceOutChans", "11"), 2);
    setup.useDefaultInputChannels = !saved->hasAttribute ("audioDeviceInChans");
    setup.useDefaultOutputChannels = !saved->hasAttribute ("audioDeviceOutChans");
    return devices.setAudioDeviceSetup (setup, true);
}

juce::String AudioDeviceWatcher::openAnyOutput()
{
    devices.closeAudioDevice();
    for (auto* type : devices.getAvailableDeviceTypes())
    {
        type->scanForDevices();
        const auto outputs = type->getDeviceNames (false);
        if (outputs.isEmpty())
            continue;
        if (devices.getCurrentAudioDeviceType() != type->getTypeName())
            devices.setCurrentAudioDeviceType (type->getTypeName(), false);
        auto setup = devices.getAudioDeviceSetup();
        // The default index is clamped into the list: with three outputs, -1 becomes 0 and 7
        // becomes 2. The empty-list test above keeps the upper limit from going below 0.
        setup.outputDeviceName = outputs[juce::jlimit (0, outputs.size() - 1, type->getDefaultDeviceIndex (false))];
        setup.inputDeviceName.clear();
        setup.useDefaultInputChannels = true;
        setup.useDefaultOutputChannels = true;
        // Not treated as chosen, so this stopgap does not become the user's setup. The first type
        // that lists an output decides: if its device fails to open, the error is returned and no
        // further type is tried.
        return devices.setAudioDeviceSetup (setup, false);
    }
    return "no device type lists an output";
}
} // namespace orlune::app
