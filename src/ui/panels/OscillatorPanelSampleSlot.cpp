// The oscillator panel's sample slot: its front panel, commands, choosers and file drops.

#include "ui/panels/OscillatorPanel.h"

#include "processor/samples/SampleSlotCalls.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "ui/foundation/desktop/DialogPresenter.h"
#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/desktop/OpenUrlInBrowser.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/desktop/PlainTextClipboard.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"
#include "ui/sample/SampleHexWaveformComponent.h"

namespace
{
using SlotUIState = MirewhelpAudioProcessor::SampleSlotUIState;

// The same four extensions as in isSupportedSampleFile, here as a filter for the choosers. A new
// format has to be added in both places.
constexpr const char* sampleFilePatterns = "*.wav;*.aif;*.aiff;*.flac";
// In characters, applied at the end of slotCaption.
constexpr int sampleCaptionLength = 18;

bool isSupportedSampleFile (const juce::File& file)
{
    // Judges by the extension alone, in upper or lower case; the contents are not read.
    return file.hasFileExtension ("wav;aif;aiff;flac");
}

bool isConversionBusy (int state)
{
    // States 1 to 3 count as a running conversion. They switch the convert commands off and the
    // cancel command on.
    return state >= 1 && state <= 3;
}

// Only a regular file that is really there is shown in the file manager: a path from a preset
// that names nothing, a folder, a device or a relative path offers nothing.
bool canShowInFileManager (const juce::String& path)
{
    // The order matters: juce::File expects an absolute path, so the file object is built only
    // after the text has passed the first two tests.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path)
           && ORLUNE::Sampling::SampleAssetManager::isRegularFile (juce::File (path));
}

// Which slot commands are on, as the dropdown and the popup menu offer them.
struct SlotCommandAvailability
{
    bool locate, clear, convert, cancel, show, copy;

    // Convert and cancel can't both be on, since one needs an idle converter and the other a busy
    // one. Locate is also offered for a slot that isn't missing, as long as it has a descriptor.
    // Copy needs only a path text, while show needs the file to be there, so a path whose file has
    // gone can still be copied.
    SlotCommandAvailability (const SlotUIState& slot, bool assetPublished, bool busy)
        : locate (slot.status == SlotUIState::Missing || slot.hasDescriptor)
        , clear (slot.hasDescriptor || assetPublished)
        , convert (assetPublished && ! busy)
        , cancel (busy)
        , show (canShowInFileManager (slot.originalPath))
        , copy (slot.originalPath.isNotEmpty())
    {
    }
};

juce::String slotCaption (const SlotUIState& slot)
{
    // Stays empty for a status that none of the cases name.
    juce::String caption;
    switch (slot.status)
    {
        case SlotUIState::Empty: caption = "Load..."; break;
        case SlotUIState::Loading: caption = "Loading"; break;
        // A loaded sample without a name still needs a visible caption.
        case SlotUIState::Loaded: caption = slot.displayName.isNotEmpty() ? slot.displayName : "Sample"; break;
        case SlotUIState::Missing: caption = "Missing"; break;
        case SlotUIState::Error: caption = "Error"; break;
        default: break;
    }
    // Applies to every caption but matters for long sample names: "Deep Analogue Bass 01" is cut
    // to "Deep Analogue Bass", 18 characters. Shorter text passes unchanged.
    return caption.substring (0, sampleCaptionLength);
}

juce::String slotTooltip (const SlotUIState& slot)
{
    // Each part is added only if the slot has it, in the order name, path, format, message, so an
    // empty slot ends with an empty text and gets the fallback below.
    juce::String tip;
    if (slot.displayName.isNotEmpty())
        tip << slot.displayName << "\n";
    if (slot.originalPath.isNotEmpty())
        tip << slot.originalPath << "\n";
    // Both values must be positive, otherwise there is no duration to state. 96000 samples at
    // 48000 Hz give "2.00 s"; the lower bound of 1 keeps the divisor away from zero.
    if (slot.sourceSampleRate > 0.0 && slot.lengthSamples > 0)
        tip << juce::String (slot.numChannels) << " ch / " << juce::String (slot.sourceSampleRate) << " Hz / "
            << juce::String ((double)slot.lengthSamples / juce::jmax (slot.sourceSampleRate, 1.0), 2) << " s\n";
    if (slot.message.isNotEmpty())
        tip << slot.message;
    return tip.isEmpty() ? juce::String ("Load or manage sample slot") : tip;
}
} // namespace

// ---- Front panel ---------------------------------------------------------------------

void OscillatorPanel::updateSampleFrontPanelState()
{
    // The front panel is rebuilt from the slot, the converter and the parameters on each call,
    // with nothing kept in between, so whatever changes one of them has to call this afterwards.
    if (sampleWaveform == nullptr)
        return;
    const int number = oscillatorNumber();
    const auto slot = sampleSlotCalls.getSampleSlotUIState (number);
    // The snapshot is held in a local so that the availability test and the waveform below work on
    // the same asset. Null means that none is published.
    auto asset = sampleSlotCalls.sampleSlots().publication (number).snapshot();
    const auto conversion = sampleSlotCalls.sampleConversions().getUIState (number);

    const juce::String prefix = "OSC" + juce::String (number) + "_";
    // Reads the parameter's current value in its own units. The fallback stands in when no
    // parameter has that id.
    const auto raw = [&] (const char* name, float fallback)
    {
        const auto* value = valueTreeState.getRawParameterValue (prefix + name);
        return value != nullptr ? value->load() : fallback;
    };
    SampleHexWaveformComponent::SlotState shown;
    // The waveform gets a plain int; a status outside 1 to 4 is shown as 0.
    shown.status = slot.status >= 1 && slot.status <= 4 ? (int)slot.status : 0;
    shown.name = slot.displayName;
    // A conversion message takes the place of the slot's own message, except in states 0 and 6 or
    // when the text is empty.
    const bool conversionSpeaks = conversion.state != 0 && conversion.state != 6 && conversion.message.isNotEmpty();
    shown.message = conversionSpeaks ? conversion.message : slot.message;
    shown.reverse = raw ("SAMPLE_REVERSE", 0.0f) > 0.5f;
    shown.mode = (int)raw ("SAMPLE_MODE", 1.0f);
    shown.start = raw ("SAMPLE_START", 0.0f);
    shown.end = raw ("SAMPLE_END", 1.0f);
    shown.loopStart = raw ("SAMPLE_LOOP_START", 0.0f);
    shown.loopEnd = raw ("SAMPLE_LOOP_END", 1.0f);
    shown.crossfadeMs = raw ("SAMPLE_LOOP_XFADE_MS", 5.0f);
    shown.lengthSamples = slot.lengthSamples;
    shown.sampleRate = slot.sourceSampleRate;
    shown.revision = slot.revision;

    // Has to come before the asset is moved into the waveform on the next line, because after the
    // move the local pointer no longer tells whether one was published.
    const SlotCommandAvailability available (slot, asset != nullptr, isConversionBusy (conversion.state));
    sampleWaveform->setAsset (std::move (asset), slot.revision);
    // The asset goes in first and the state second, both with the same slot revision.
    sampleWaveform->setSlotState (shown);

    auto& box = *sampleSlotDropdown;
    // The list is refilled on each refresh. Clearing it without a notification keeps the refill
    // from looking like a choice by the user.
    box.clear (juce::dontSendNotification);
    box.addSectionHeading (oscIndex == 0 ? "OSC A SAMPLE" : "OSC B SAMPLE");
    box.addItem ("Open Sample Bay...", openSampleBayCommand);
    box.addSeparator();
    box.addItem ("Load Sample...", loadSampleCommand);
    box.addItem ("Locate Missing Sample...", locateSampleCommand);
    box.addItem ("Clear Sample", clearSampleCommand);
    box.addSeparator();
    box.addItem ("Convert WT: Single Cycle", convertSingleCycleCommand);
    box.addItem ("Convert WT: Texture 64", convertTexture64Command);
    box.addItem ("Cancel Conversion", cancelConversionCommand);
    box.addSeparator();
    box.addItem ("Show in File Manager", showInFileManagerCommand);
    box.addItem ("Copy Path", copyPathCommand);
    // Items are enabled when added, so only the commands that depend on the slot are set here. The
    // Sample Bay and load commands stay on.
    box.setItemEnabled (locateSampleCommand, available.locate);
    box.setItemEnabled (clearSampleCommand, available.clear);
    box.setItemEnabled (convertSingleCycleCommand, available.convert);
    box.setItemEnabled (convertTexture64Command, available.convert);
    box.setItemEnabled (cancelConversionCommand, available.cancel);
    box.setItemEnabled (showInFileManagerCommand, available.show);
    box.setItemEnabled (copyPathCommand, available.copy);

    // The box serves as a menu of commands: with nothing selected it shows the slot's caption, and
    // id 0 leaves it in that state, so the same command can be chosen again.
    box.setTextWhenNothingSelected (slotCaption (slot));
    box.setSelectedId (0, juce::dontSendNotification);
    const auto tooltip = slotTooltip (slot);
    // The refresh may run often, so an unchanged tooltip is left alone.
    if (box.getTooltip() != tooltip)
        box.setTooltip (tooltip);
}

juce::PopupMenu OscillatorPanel::buildSampleSlotMenu()
{
    // Reads the slot afresh and uses the same availability rules and command ids as the dropdown,
    // so both lead to the same cases in handleSampleSlotCommand. A new command belongs in both
    // lists.
    const int number = oscillatorNumber();
    const auto slot = sampleSlotCalls.getSampleSlotUIState (number);
    const bool assetPublished = sampleSlotCalls.sampleSlots().publication (number).snapshot() != nullptr;
    const SlotCommandAvailability available (slot, assetPublished,
                                             isConversionBusy (sampleSlotCalls.sampleConversions().getUIState (number).state));

    juce::PopupMenu menu;
    // The menu does not own the look and feel, a member of the panel that has to outlive the menu.
    menu.setLookAndFeel (&wavetableMenuLookAndFeel);
    menu.addSectionHeader (oscIndex == 0 ? "OSC A SAMPLE" : "OSC B SAMPLE");
    menu.addItem (openSampleBayCommand, "Open Sample Bay...");
    menu.addSeparator();
    menu.addItem (loadSampleCommand, "Load Sample...");
    menu.addItem (locateSampleCommand, "Locate Missing Sample...", available.locate);
    menu.addItem (clearSampleCommand, "Clear Sample", available.clear);
    menu.addSeparator();
    juce::PopupMenu convert;
    convert.addItem (convertSingleCycleCommand, "Single Cycle", available.convert);
    convert.addItem (convertTexture64Command, "Texture 64", available.convert);
    // The submenu opens whenever an asset is published. During a conversion it still opens, but
    // its two entries are off.
    menu.addSubMenu ("Convert to Wavetable", convert, assetPublished);
    menu.addItem (cancelConversionCommand, "Cancel Conversion", available.cancel);
    menu.addSeparator();
    menu.addItem (showInFileManagerCommand, "Show in File Manager", available.show);
    menu.addItem (copyPathCommand, "Copy Path", available.copy);
    return menu;
}

void OscillatorPanel::showSampleSlotMenu()
{
    // The path is read when the menu opens and kept for the callback, so Show and Copy use the
    // file the user saw in the slot even if the slot changes while the menu is up.
    const auto path = sampleSlotCalls.getSampleSlotUIState (oscillatorNumber()).originalPath;
    orlune::ui::showMenu (buildSampleSlotMenu(), *sampleSlotDropdown,
                          [safe = juce::Component::SafePointer<OscillatorPanel> (this), path] (int result)
                          {
                              // The panel may be gone by the time the menu answers; the choice is
                              // then dropped.
                              if (auto* panel = safe.getComponent())
                                  panel->handleSampleSlotCommand (result, path);
                          });
}

void OscillatorPanel::chooseSampleSlotItem()
{
    const int id = sampleSlotDropdown->getSelectedId();
    // Id 0 means nothing is selected, the state this method itself restores below.
    if (id < 1)
        return;
    // Read before the command runs, which may clear or replace the slot and its path.
    const auto slot = sampleSlotCalls.getSampleSlotUIState (oscillatorNumber());
    // Reset before the command, without a notification, so that this method is not set off again
    // and the box returns to its caption.
    sampleSlotDropdown->setSelectedId (0, juce::dontSendNotification);
    handleSampleSlotCommand (id, slot.originalPath);
    // Refreshes after every command, including those that return early in the handler.
    updateSampleFrontPanelState();
}

// ---- Commands ------------------------------------------------------------------------

void OscillatorPanel::handleSampleSlotCommand (int command, const juce::String& path)
{
    // Cases that change the slot or the converter break out of the switch and reach the refresh at
    // the end. The others return: they leave the slot as it is, or open a chooser whose handler
    // does its own refresh once a file is picked.
    const int number = oscillatorNumber();
    switch (command)
    {
        case openSampleBayCommand:
            // The hook may be unset, and then the command does nothing.
            if (openSampleBay)
                openSampleBay();
            return;
        case loadSampleCommand: launchSampleFileChooser(); return;
        case locateSampleCommand: launchLocateMissingSampleChooser(); return;
        case clearSampleCommand: sampleSlotCalls.clearSampleForOsc (number); break;
        case showInFileManagerCommand:
            // Only the folder of a file that is there, handed over as one argument.
            if (canShowInFileManager (path))
                orlune::ui::showFolderInFileManager (juce::File (path).getParentDirectory());
            return;
        case copyPathCommand:
            if (path.isNotEmpty())
                PlainTextClipboard::system().copyText (path);
            return;
        case convertSingleCycleCommand:
            sampleSlotCalls.requestSampleToWavetableConversion (number,
                                                               ORLUNE::Conversion::SampleToWavetableMode::SingleCycle);
            break;
        case convertTexture64Command:
            sampleSlotCalls.requestSampleToWavetableConversion (number,
                                                               ORLUNE::Conversion::SampleToWavetableMode::Texture64);
            break;
        case cancelConversionCommand: sampleSlotCalls.cancelSampleToWavetableConversion (number); break;
        default: return;
    }
    updateSampleFrontPanelState();
}

// ---- File intake ---------------------------------------------------------------------

void OscillatorPanel::launchSampleFileChooser()
{
    // The answer comes through a callback, which looks the panel up again because it may have been
    // deleted while the dialog was open.
    orlune::ui::chooseFileToOpen (fileChooser, "Select a Sample File", sampleFilePatterns,
                                  [safe = juce::Component::SafePointer<OscillatorPanel> (this)] (const juce::File& file)
                                  {
                                      if (auto* panel = safe.getComponent())
                                          panel->handleSampleFileChosen (file);
                                  });
}

void OscillatorPanel::launchLocateMissingSampleChooser()
{
    // Same dialog and filter as for loading; only the handler differs, and that one relinks the
    // slot and does not switch the engine.
    orlune::ui::chooseFileToOpen (fileChooser, "Locate Missing Sample", sampleFilePatterns,
                                  [safe = juce::Component::SafePointer<OscillatorPanel> (this)] (const juce::File& file)
                                  {
                                      if (auto* panel = safe.getComponent())
                                          panel->handleLocateFileChosen (file);
                                  });
}

void OscillatorPanel::handleSampleFileChosen (const juce::File& file)
{
    // A cancelled dialog delivers an empty file, and a chosen one may have been removed since;
    // both leave the panel unchanged.
    if (file != juce::File() && file.existsAsFile())
        switchToSampleAndLoad (file);
}

void OscillatorPanel::handleLocateFileChosen (const juce::File& file)
{
    if (file == juce::File() || ! file.existsAsFile())
        return;
    // Goes to the locate call, not the load call, and leaves the current engine as it is.
    sampleSlotCalls.locateMissingSampleForOsc (oscillatorNumber(), file);
    updateSampleFrontPanelState();
}

void OscillatorPanel::switchToSampleAndLoad (const juce::File& file)
{
    // The engine is switched before the load is requested, and the refresh comes last so that it
    // picks up the slot's new status.
    setCurrentEngineToSample();
    sampleSlotCalls.loadSampleForOsc (oscillatorNumber(), file);
    updateSampleFrontPanelState();
}

void OscillatorPanel::reportUnsupportedSample (const juce::File& file)
{
    // Switches to the sample engine although nothing is loaded. The error is stored in the slot,
    // so the refresh shows it there. The text names the file without its folder.
    setCurrentEngineToSample();
    sampleSlotCalls.reportSampleSlotErrorForOsc (oscillatorNumber(), "Unsupported sample file: " + file.getFileName());
    updateSampleFrontPanelState();
}

bool OscillatorPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One existing file is enough, whatever its type. Unsupported files are let in on purpose:
    // filesDropped can then report them, which it couldn't if the drag were refused.
    for (const auto& path : files)
        if (juce::File (path).existsAsFile())
            return true;
    return false;
}

void OscillatorPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    if (sampleWaveform != nullptr)
        sampleWaveform->repaint();
}

void OscillatorPanel::fileDragExit (const juce::StringArray&)
{
    if (sampleWaveform != nullptr)
        sampleWaveform->repaint();
}

void OscillatorPanel::filesDropped (const juce::StringArray& files, int x, int y)
{
    // A drop counts only on one of the four displays. The point is relative to the panel and
    // getBounds to a display's parent, so the test holds for displays that are direct children of
    // the panel. Displays that don't exist are skipped.
    bool onDisplay = false;
    for (const juce::Component* display : {(const juce::Component*)vaWaveformDisplay.get(),
                                           (const juce::Component*)wavetableVisualizer.get(),
                                           (const juce::Component*)forgeMandala.get(),
                                           (const juce::Component*)sampleWaveform.get()})
        onDisplay = onDisplay || (display != nullptr && display->getBounds().contains (x, y));
    if (! onDisplay)
        return;

    // Remembers the first unsupported file, reported only if no supported one turns up. Dropping
    // a.txt, b.wav and c.wav loads b.wav and reports nothing; dropping a.txt and b.pdf reports
    // a.txt.
    juce::File unsupported;
    for (const auto& path : files)
    {
        const juce::File file (path);
        if (! file.existsAsFile())
            continue;
        // The first supported file ends the search, since the slot holds one sample.
        if (isSupportedSampleFile (file))
            return switchToSampleAndLoad (file);
        if (unsupported == juce::File())
            unsupported = file;
    }
    if (unsupported != juce::File())
        reportUnsupportedSample (unsupported);
}
