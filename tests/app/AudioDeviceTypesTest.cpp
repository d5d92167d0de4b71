#include "support/ScopedEnvironmentVariable.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace
{
std::string typeNames (juce::AudioDeviceManager& manager)
{
    juce::StringArray names;
    for (auto* type : manager.getAvailableDeviceTypes())
        names.add (type->getTypeName());
    return names.joinIntoString (", ").toStdString();
}
} // namespace

// The standalone app's audio settings list the device types of the app's audio device manager:
// ALSA first, as before, and JACK beside it. With no JACK server to join (a server name nobody
// runs), the JACK type lists no device, so a default setup never lands on it. No device is
// opened here.
TEST (AudioDeviceTypes, TheAppOffersAlsaAndJack)
{
    const auto absentServer = "orlune-absent-" + std::to_string (::getpid());
    const orlune::test::ScopedEnvironmentVariable serverName ("JACK_DEFAULT_SERVER", absentServer.c_str());

    juce::AudioDeviceManager manager;
    ASSERT_EQ (typeNames (manager), "ALSA, JACK");

    auto* jack = manager.getAvailableDeviceTypes()[1];
    jack->scanForDevices();
    EXPECT_TRUE (jack->getDeviceNames (false).isEmpty());
    EXPECT_TRUE (jack->getDeviceNames (true).isEmpty());
}
