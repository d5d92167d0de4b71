#pragma once

#include "app/AudioDeviceWatcher.h"
#include "app/WindowNotices.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace orlune::app
{
// JUCE's standalone window with the audio device watcher and the notices under the title
// bar (WindowNotices): the watcher's problem while no sound plays, and each settings file set
// aside at start until it is dismissed. The window grows by the strips and shrinks back when
// they go, so the editor keeps its size and place. Message thread.
class StandaloneWindow final : public juce::StandaloneFilterWindow
{
public:
    StandaloneWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings);
    ~StandaloneWindow() override;

    // What the settings' "audioSetup" should hold at quit (see AudioDeviceWatcher::setupToSave).
    std::unique_ptr<juce::XmlElement> audioSetupToSave() const { return watcher->setupToSave(); }

    juce::BorderSize<int> getContentComponentBorder() override;
    void resized() override;

private:
    void noticesHeightChanged (int height);

    WindowNotices notices;
    int noticesHeight = 0;
    std::unique_ptr<AudioDeviceWatcher> watcher;
};
} // namespace orlune::app
