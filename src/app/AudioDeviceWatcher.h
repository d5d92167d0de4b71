#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace orlune::app
{
// Keeps the standalone app playing through the audio device manager JUCE's standalone wrapper
// owns. Once a second it checks that the device's callbacks still arrive; while none do (no
// device, a device that failed, a JACK server that went away) it reports a problem text for the
// window to show, and every few seconds it opens the saved setup again (type, output, buffer
// size and rate; the default output of the first type that has one when nothing was saved).
// Once sound flows it reports an empty text. A retry waits while a dialog or menu is open, so a
// choice the user is making in the audio settings is not overridden.
//
// The saved setup is the one read from the settings at start, replaced by every setup the
// device manager records as chosen that names a device, with the buffer size the device plays
// at filled in where JUCE leaves it out (it does whenever that size is the device's default, as
// a JACK client's always is). A setup naming no device ("<< none >>") never replaces it; only
// its MIDI inputs are taken. Chosen in the audio settings while the app runs, such a setup is
// the user's pause: nothing is opened again and the problem text says that no output is
// chosen, until a device is chosen again (the next start opens the saved setup).
//
// With no type current (no device of any type was found), the first type, or the saved one,
// is made current, so the audio settings' type box names a type.
//
// Message thread, but for the probe, which the device's audio thread calls.
class AudioDeviceWatcher final : private juce::ChangeListener, private juce::Timer
{
public:
    using ProblemCallback = std::function<void (const juce::String& problem)>;

    static constexpr int checkIntervalMs = 1000;
    // A retry on the first silent check, then on every third.
    static constexpr int checksBetweenRetries = 3;

    // Starts watching; `savedSetup` is the settings' "audioSetup" (null when none). The callback
    // is called at every check while nothing plays, and once when sound flows again.
    AudioDeviceWatcher (juce::AudioDeviceManager& devices, std::unique_ptr<juce::XmlElement> savedSetup,
                        ProblemCallback onProblem);
    ~AudioDeviceWatcher() override;

    // One check now, as the timer makes them.
    void check();

    // The text shown now; empty while sound flows (and before the first check).
    const juce::String& getProblem() const noexcept { return problem; }

    // The setup to store as the settings' "audioSetup": the saved one, never one naming no
    // device. Null when no setup naming a device was ever saved or chosen.
    std::unique_ptr<juce::XmlElement> setupToSave() const;

private:
    // The manager's second callback: it counts the device's callbacks and adds silence.
    class PlaybackProbe final : public juce::AudioIODeviceCallback
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                               int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override;
        void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
        void audioDeviceStopped() override {}

        std::uint64_t callbacks() const noexcept { return count.load (std::memory_order_relaxed); }

    private:
        std::atomic<std::uint64_t> count {0};
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override { check(); }

    // Takes the manager's chosen setup; `byTheUser` for one recorded while the app runs.
    void takeChosenSetup (bool byTheUser);
    void nameATypeIfNoneIsCurrent();
    void retry();
    // Each gives JUCE's error text, empty once the device opened.
    juce::String openSavedSetup();
    juce::String openAnyOutput();
    juce::String describeProblem() const;

    juce::AudioDeviceManager& devices;
    std::unique_ptr<juce::XmlElement> saved;
    ProblemCallback onProblem;
    PlaybackProbe probe;
    std::uint64_t callbacksAtLastCheck = 0;
    int silentChecks = 0;
    juce::String problem;
    juce::String lastRetryError;
    // The chosen setup last seen, and whether the user chose to play through no device.
    std::unique_ptr<juce::XmlElement> lastChosen;
    bool pausedByUser = false;
};
} // namespace orlune::app
