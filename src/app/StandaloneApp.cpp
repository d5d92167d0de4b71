// The standalone application: JUCE's standalone window around the processor, as JUCE's own
// standalone app sets it up (audio and MIDI settings, the sound saved at quit, the window's
// place), except that its settings file is checked before anything reads it, so a damaged
// file is set aside instead of keeping the app from starting; that a lost or missing audio
// device is announced in the window and opened again (StandaloneWindow); and that an
// unexpected end leaves a line in the log.
#include "app/FatalEndLog.h"
#include "app/JackLibraryMessages.h"
#include "app/StandaloneWindow.h"
#include "core/StandaloneSettings.h"
#include "ui/foundation/desktop/DesktopPointerPoll.h"
#include "ui/foundation/desktop/WindowBlitsWithoutAnswers.h"

namespace
{
class OrluneStandaloneApp final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return juce::CharPointer_UTF8 (JucePlugin_Name); }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        orlune::app::logFatalEnds();
        orlune::app::quietJackLibraryMessages();
        // JUCE's app opens the same file a second time as the all-users fallback (on Linux both
        // lead to ~/.config); one checked object is all it holds.
        settings = orlune::openStandaloneSettings();
        // The window's drawing wakes the message thread with its frames alone.
        OrluneUI::sendWindowBlitsWithoutAnswers();
        mainWindow = std::make_unique<orlune::app::StandaloneWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.get());
        mainWindow->setVisible (true);
        pointerPoll = std::make_unique<OrluneUI::DesktopPointerPoll> (*mainWindow);
    }

    void shutdown() override
    {
        orlune::app::noteCleanQuit();
        // JUCE's holder stores its device manager's setup as it goes away; the watcher's replaces it,
        // so that a lost device never leaves "<< none >>" or a forgotten buffer size behind.
        auto audioSetup = mainWindow != nullptr ? mainWindow->audioSetupToSave() : nullptr;
        pointerPoll = nullptr;
        mainWindow = nullptr;
        if (settings != nullptr)
        {
            if (audioSetup != nullptr)
                settings->setValue ("audioSetup", audioSetup.get());
            else
                settings->removeValue ("audioSetup");
            settings->saveIfNeeded();
        }
        settings = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // A modal box still open is cancelled first; the quit is asked again once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
        }
        else
        {
            quit();
        }
    }

private:
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<orlune::app::StandaloneWindow> mainWindow;
    std::unique_ptr<OrluneUI::DesktopPointerPoll> pointerPoll; // the framework's pointer poll rests while it is away
};
} // namespace

JUCE_CREATE_APPLICATION_DEFINE (OrluneStandaloneApp)
