// The standalone app's audio device watcher over a device manager whose device types the test
// owns: devices appear, play, die and come back when the test says so, as a sound card or a
// JACK server does.
#include "app/WindowNotice.h"
#include "app/AudioDeviceWatcher.h"
#include "support/MessagePump.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class FakeDevice final : public juce::AudioIODevice
{
public:
    FakeDevice (const juce::String& deviceName, const juce::String& deviceType)
        : juce::AudioIODevice (deviceName, deviceType)
    {
    }

    juce::StringArray getOutputChannelNames() override { return {"Left", "Right"}; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return {48000.0}; }
    // As for a JACK client, the size it runs at is its default, which JUCE's stored setup
    // leaves out.
    juce::Array<int> getAvailableBufferSizes() override { return {256}; }
    int getDefaultBufferSize() override { return 256; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double, int) override
    {
        opened = true;
        activeOutputs = outputs;
        return {};
    }
    void close() override
    {
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback != nullptr)
            newCallback->audioDeviceAboutToStart (this);
        callback = newCallback;
    }
    void stop() override
    {
        if (auto* old = std::exchange (callback, nullptr))
            old->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return 256; }
    double getCurrentSampleRate() override { return 48000.0; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    // One block through the callback, as the device's audio thread would call it.
    void playOneBlock()
    {
        if (callback == nullptr)
            return;
        juce::AudioBuffer<float> buffer (2, 256);
        callback->audioDeviceIOCallbackWithContext (nullptr, 0, buffer.getArrayOfWritePointers(), 2, 256, {});
    }

    // Stops and closes itself, as JUCE's JACK device does when its server goes away.
    void die() { close(); }

private:
    bool opened = false;
    juce::BigInteger activeOutputs;
    juce::AudioIODeviceCallback* callback = nullptr;
};

// A device type whose outputs are what `present` lists when it scans.
class FakeDeviceType final : public juce::AudioIODeviceType
{
public:
    explicit FakeDeviceType (const juce::String& name)
        : juce::AudioIODeviceType (name)
    {
    }

    void scanForDevices() override { scanned = present; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : scanned;
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device == nullptr || asInput ? -1 : scanned.indexOf (device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        if (!scanned.contains (outputName))
            return nullptr;
        ++devicesCreated;
        last = new FakeDevice (outputName, getTypeName());
        return last;
    }

    juce::StringArray present;
    int devicesCreated = 0;
    FakeDevice* last = nullptr; // owned by the device manager

private:
    juce::StringArray scanned;
};

class AudioDeviceWatcherTest : public ::testing::Test
{
protected:
    AudioDeviceWatcherTest()
    {
        auto a = std::make_unique<FakeDeviceType> ("Cards");
        auto b = std::make_unique<FakeDeviceType> ("Server");
        cards = a.get();
        server = b.get();
        devices.addAudioDeviceType (std::move (a));
        devices.addAudioDeviceType (std::move (b));
    }

    // The setup as the app stores it after the user chose the server's "system" output at
    // 256 samples.
    static std::unique_ptr<juce::XmlElement> serverSetup()
    {
        return juce::parseXML (R"(<DEVICESETUP deviceType="Server" audioOutputDeviceName="system"
                                  audioInputDeviceName="" audioDeviceRate="48000.0"
                                  audioDeviceBufferSize="256"/>)");
    }

    void startWatching (std::unique_ptr<juce::XmlElement> saved)
    {
        devices.initialise (0, 2, saved.get(), true);
        watcher = std::make_unique<orlune::app::AudioDeviceWatcher> (
            devices, std::move (saved), [this] (const juce::String& problem) { notice.setText (problem); });
    }

    FakeDevice* playing() { return dynamic_cast<FakeDevice*> (devices.getCurrentAudioDevice()); }

    // The saved server output opens at the start and plays a block.
    void startPlayingThroughTheServer()
    {
        server->present = {"system"};
        startWatching (serverSetup());
        ASSERT_NE (playing(), nullptr);
        playing()->playOneBlock();
        watcher->check();
    }

    // The server goes away (its client stops) and the next check sees it.
    void loseTheServer()
    {
        server->present.clear();
        playing()->die();
        watcher->check();
    }

    // Checks until a retry opened a device, at most until the next retry is due.
    void checkUntilARetryOpens()
    {
        for (int i = 0; i < orlune::app::AudioDeviceWatcher::checksBetweenRetries && playing() == nullptr; ++i)
            watcher->check();
    }

    // The audio settings' type box, as the app's dialog shows it.
    juce::String typeBoxText()
    {
        juce::AudioDeviceSelectorComponent selector (devices, 0, 0, 0, 2, false, false, true, false);
        for (auto* child : selector.getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->getNumItems() == 2)
                return box->getText();
        ADD_FAILURE() << "the selector shows no type box";
        return {};
    }

    juce::AudioDeviceManager devices;
    FakeDeviceType* cards = nullptr;
    FakeDeviceType* server = nullptr;
    orlune::app::WindowNotice notice {"Audio Settings...", [] {}};
    std::unique_ptr<orlune::app::AudioDeviceWatcher> watcher;
};

// No sound card and no server: JUCE leaves the type unset, so its type box is empty and
// nothing says why nothing plays.
TEST_F (AudioDeviceWatcherTest, WithNoDeviceTheNoticeIsUpAndTheTypeBoxNamesAType)
{
    devices.initialise (0, 2, nullptr, true);
    ASSERT_EQ (typeBoxText(), "") << "JUCE alone names a type now";

    startWatching (nullptr);
    watcher->check();
    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getText(), "No sound: no audio output was found. Looking again every few seconds.");
    EXPECT_EQ (typeBoxText(), "Cards");
    EXPECT_EQ (watcher->setupToSave(), nullptr);

    // A card plugged in is found at the next retry, and the notice goes once it plays.
    cards->present = {"USB"};
    checkUntilARetryOpens();
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (playing()->getName(), "USB");
    playing()->playOneBlock();
    watcher->check();
    EXPECT_FALSE (notice.isVisible());
    EXPECT_EQ (watcher->setupToSave(), nullptr) << "a default device is not a choice to store";
}

// The server goes away and comes back.
TEST_F (AudioDeviceWatcherTest, ALostOutputIsAnnouncedRetriedAndKeptWithItsBufferSize)
{
    ASSERT_NO_FATAL_FAILURE (startPlayingThroughTheServer());
    EXPECT_FALSE (notice.isVisible());

    loseTheServer();
    EXPECT_TRUE (notice.isVisible());
    EXPECT_EQ (notice.getText(),
               "No sound: the Server output \"system\" is not playing. Trying it again every few seconds.");

    // Back: the next retry opens it again, and the stored setup is the one chosen.
    server->present = {"system"};
    const int created = server->devicesCreated;
    checkUntilARetryOpens();
    ASSERT_NE (playing(), nullptr);
    EXPECT_EQ (server->devicesCreated, created + 1);
    playing()->playOneBlock();
    watcher->check();
    EXPECT_FALSE (notice.isVisible());
    EXPECT_EQ (watcher->getProblem(), "");

    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    const auto stored = watcher->setupToSave();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "Server");
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "system");
    EXPECT_EQ (stored->getIntAttribute ("audioDeviceBufferSize"), 256);
    EXPECT_FALSE (devices.createStateXml()->hasAttribute ("audioDeviceBufferSize")) << "JUCE drops it";
}

// "<< none >>" picked in the audio settings, while the output plays or after it was lost, is the
// user's pause: it was reopened about 3 s after the dialog closed. Nothing is opened again
// while the device is there, the notice says what to do, the setup to store stays the device
// (so the next start plays), and choosing the device again plays.
TEST_F (AudioDeviceWatcherTest, AnOutputOfNoneChosenInTheSettingsIsAPauseNotAFault)
{
    // The watcher's tick may also come before the manager's change message: the choice is the
    // same pause whichever brings it first.
    for (const bool lostFirst : {false, true})
        for (const bool tickFirst : {false, true})
        {
            SCOPED_TRACE (juce::String (lostFirst ? "after the output was lost" : "while the output plays") +
                          (tickFirst ? ", a tick before the change message" : ""));
            watcher = nullptr;
            devices.closeAudioDevice();
            ASSERT_NO_FATAL_FAILURE (startPlayingThroughTheServer());
            if (lostFirst)
            {
                loseTheServer();
                server->present = {"system"};
            }

            auto none = devices.getAudioDeviceSetup();
            none.outputDeviceName.clear();
            ASSERT_EQ (devices.setAudioDeviceSetup (none, true), "");
            if (tickFirst)
                watcher->check();
            ASSERT_TRUE (orlune::test::pumpPostedMessages());
            ASSERT_EQ (devices.createStateXml()->getStringAttribute ("audioOutputDeviceName"), "")
                << "JUCE stores none";

            const int created = server->devicesCreated;
            for (int i = 0; i < 3 * orlune::app::AudioDeviceWatcher::checksBetweenRetries; ++i)
                watcher->check();
            EXPECT_EQ (server->devicesCreated, created);
            EXPECT_EQ (playing(), nullptr);
            EXPECT_TRUE (notice.isVisible());
            EXPECT_EQ (notice.getText(),
                       "No sound: no audio output is chosen in the audio settings. Choose one there to play.");
            auto stored = watcher->setupToSave();
            ASSERT_NE (stored, nullptr);
            EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "system") << "<< none >> is never stored";

            // The dialog lists the outputs the type finds now.
            server->scanForDevices();
            auto chosen = devices.getAudioDeviceSetup();
            chosen.outputDeviceName = "system";
            ASSERT_EQ (devices.setAudioDeviceSetup (chosen, true), "");
            ASSERT_TRUE (orlune::test::pumpPostedMessages());
            ASSERT_NE (playing(), nullptr);
            playing()->playOneBlock();
            watcher->check();
            EXPECT_FALSE (notice.isVisible());

            // Lost again later, it is a fault once more, retried as before.
            loseTheServer();
            server->present = {"system"};
            checkUntilARetryOpens();
            EXPECT_NE (playing(), nullptr);
        }
}

TEST_F (AudioDeviceWatcherTest, ARetryWaitsWhileADialogIsOpenAndAChoiceReplacesTheStoredSetup)
{
    server->present = {"system"};
    cards->present = {"USB"};
    startWatching (serverSetup());
    playing()->die();

    juce::Component dialog;
    dialog.enterModalState (false);
    const int created = server->devicesCreated;
    for (int i = 0; i < 2 * orlune::app::AudioDeviceWatcher::checksBetweenRetries; ++i)
        watcher->check();
    EXPECT_EQ (server->devicesCreated, created);
    EXPECT_TRUE (notice.isVisible());
    dialog.exitModalState (0);

    // The user picks the card in the dialog: it is the setup stored from now on. The watcher's
    // tick may come before the manager's change message does (its timer ran out while JUCE
    // waited for the old device to settle): that tick, which retries, retries the card.
    devices.setCurrentAudioDeviceType ("Cards", true);
    watcher->check();
    ASSERT_NE (playing(), nullptr);
    ASSERT_EQ (playing()->getName(), "USB");
    ASSERT_TRUE (orlune::test::pumpPostedMessages());
    playing()->playOneBlock();
    watcher->check();
    EXPECT_FALSE (notice.isVisible());
    const auto stored = watcher->setupToSave();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->getStringAttribute ("deviceType"), "Cards");
    EXPECT_EQ (stored->getStringAttribute ("audioOutputDeviceName"), "USB");
}
} // namespace
