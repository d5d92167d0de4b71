/*
 * Exports a User preset as a package file, or sends it to the Community through a dialog. Export
 * asks for a target file and builds the package there. Sharing fills a dialog from the preset, and
 * on submit retires that dialog, builds a package in a private folder, sends it, deletes it when
 * the answer comes and shows the outcome. A closed dialog moves from shareDialog to
 * closedShareDialogs and is destroyed in a later message, because its own callback may still be on
 * the stack.
 */
#include "ui/presets/PresetBrowserOverlay.h"

#include "core/OrluneDataPaths.h"
#include "core/OwnerOnlyFiles.h"
#include "online/SharePackageLayout.h"

namespace orlune
{
namespace
{
using SubmissionClient = online::OrlShareSubmissionClient;

using online::sharepackage::shareExtension;

// The values trimmed, blanks dropped, exact repeats dropped (the first kept), joined with ", ".
juce::String joinDistinct (const std::vector<juce::String>& values)
{
    juce::StringArray kept;
    // The comparison is case-sensitive: " Pad ", "Pad", "" and "pad" give "Pad, pad".
    for (const auto& value : values)
        if (const auto trimmed = value.trim(); trimmed.isNotEmpty() && ! kept.contains (trimmed))
            kept.add (trimmed);
    return kept.joinIntoString (", ");
}
} // namespace

juce::MessageBoxOptions PresetBrowserOverlay::makeResultBox (bool success, const juce::String& title,
                                                             const juce::String& message)
{
    return juce::MessageBoxOptions()
        .withIconType (success ? juce::MessageBoxIconType::InfoIcon : juce::MessageBoxIconType::WarningIcon)
        .withTitle (title)
        .withMessage (message)
        .withButton ("OK");
}

juce::String PresetBrowserOverlay::safeShareFileName (const PresetInfo& preset)
{
    const auto legal = juce::File::createLegalFileName (preset.name.trim());
    return legal.isNotEmpty() ? legal : juce::String ("ORLUNE_Preset");
}

void PresetBrowserOverlay::beginOrlShareExport (const PresetInfo& preset)
{
    // Factory and Installed presets are turned away here too, whatever the buttons allow.
    if (preset.source != PresetSourceType::User)
        return;

    // Starts next to the preset itself, or in the documents folder when its file no longer exists.
    const auto folder = preset.stateFile.existsAsFile()
                            ? preset.stateFile.getParentDirectory()
                            : juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    // The extension goes after the whole name: "Lead 2.5" is offered as "Lead 2.5.orlshare".
    const auto offered = folder.getChildFile (safeShareFileName (preset) + shareExtension);
    // The answer comes through a callback, so the preset is copied into it: the selection may be
    // another one by then.
    chooseExportFile (offered,
                      [safe = juce::Component::SafePointer<PresetBrowserOverlay> (this), preset] (const juce::File& chosen)
                      {
                          // A default-constructed File stands for no choice, and nothing is
                          // written or reported in that case.
                          if (safe != nullptr && chosen != juce::File())
                              safe->exportTo (preset, chosen);
                      });
}

// Reports the path the builder returns rather than the one chosen, and uses a general text when a
// failure brings no message.
void PresetBrowserOverlay::exportTo (const PresetInfo& preset, const juce::File& chosen)
{
    const auto result = buildSharePackage (preset, chosen);
    if (result.ok)
        showResultBox (makeResultBox (true, "Export Complete",
                                  "Created .orlshare package:\n" + result.packageFile.getFullPathName()));
    else
        showResultBox (makeResultBox (false, "Export Failed",
                                  result.message.isNotEmpty() ? result.message
                                                              : juce::String ("Could not export this preset.")));
}

void PresetBrowserOverlay::presentOrlShareDialog (const PresetInfo& preset)
{
    if (preset.source != PresetSourceType::User)
        return;

    // Built anew for each share, so nothing typed for an earlier preset carries over.
    shareDialog = std::make_unique<OrlShareDialogOverlay>();
    auto& dialog = *shareDialog;
    dialog.submission = {};
    dialog.submission.preset = preset;

    // The false here and below sets the text without sending a change notification.
    dialog.titleEditor.setText (preset.name, false);
    dialog.creatorEditor.setText (preset.author.isNotEmpty() ? preset.author : juce::String ("User"), false);
    dialog.genreEditor.setText (joinDistinct (preset.tags.genre), false);
    // One word can occur in several tag lists; joinDistinct shows it once.
    dialog.tagsEditor.setText (joinDistinct (preset.tags.flattenAll()), false);
    dialog.descriptionEditor.setText (preset.description, false);
    // Starts unticked, so the rights have to be confirmed for each submission.
    dialog.rightsToggle.setToggleState (false, juce::dontSendNotification);
    dialog.previewFileLabel.setText ("No MP3 selected", juce::dontSendNotification);
    dialog.artworkFileLabel.setText ("No artwork selected", juce::dontSendNotification);
    dialog.tokenEditor.setText ({}, false); // also clears its undo history
    dialog.summaryLabel.setText ("Selected preset: "
                                     + (preset.name.isNotEmpty() ? preset.name : juce::String ("Untitled preset"))
                                     + "  |  "
                                     + (preset.author.isNotEmpty() ? preset.author : juce::String ("Unknown creator")),
                                 juce::dontSendNotification);

    // Asked for explicitly once all fields are filled, since they were set silently.
    dialog.updateShareState();
    dialog.resized();
    dialog.repaint();
    dialog.applyPalette();

    // Capturing the plain this is enough: the browser owns the dialog, whether it is open or
    // retired, so these callbacks go when the browser does.
    dialog.onClose = [this] { dismissOrlShareDialog(); };
    dialog.onSubmit = [this] (OrlShareDialogSubmission submission) { beginOrlShareSubmission (std::move (submission)); };

    addAndMakeVisible (dialog);
    dialog.setAlwaysOnTop (true);
    dialog.setBounds (panelArea);
    // Brought to the front without taking focus; the next call asks for it, which in JUCE needs a
    // component that is already showing.
    dialog.toFront (false);
    dialog.grabKeyboardFocus();
}

void PresetBrowserOverlay::retireShareDialog()
{
    // Submitting and closing both come through here, and a second call finds nothing left to do.
    if (shareDialog == nullptr)
        return;
    // The dialog's own callback is still running: it goes once that has returned.
    shareDialog->setVisible (false);
    // The move leaves shareDialog null, so a new dialog can open at once while the old one still
    // finishes its callback.
    closedShareDialogs.push_back (std::move (shareDialog));
    // callAsync runs from the message loop, after the present callback has returned. It clears
    // every dialog retired until then, and does nothing if the browser has gone.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<PresetBrowserOverlay> (this)]
                                     {
                                         if (safe != nullptr)
                                             safe->closedShareDialogs.clear();
                                     });
}

void PresetBrowserOverlay::dismissOrlShareDialog()
{
    retireShareDialog();
}

// Takes the submission by value, so it does not depend on the dialog that is retired first.
void PresetBrowserOverlay::beginOrlShareSubmission (OrlShareDialogSubmission submission)
{
    retireShareDialog();

    const auto failBuild = [this] (const juce::String& message)
    {
        showResultBox (makeResultBox (false, "Share Package Failed",
                                  message.isNotEmpty() ? message
                                                       : juce::String ("Could not prepare the .orlshare package for submission.")));
    };

    // A private per-user folder: nobody else can plant or swap the package before it is sent.
    const auto folder = OrluneDataPaths::getShareSubmissionDir();
    // Without the private folder nothing is built; the empty message selects the general text.
    if (! createPrivateFolder (folder, OrluneDataPaths::getXdgCacheHome()))
        return failBuild ({});
    // The stamp keeps two submissions of one preset apart; the extension follows the whole name.
    const auto package = folder.getChildFile (safeShareFileName (submission.preset) + "-"
                                              + juce::String (juce::Time::currentTimeMillis()) + "-"
                                              + juce::String (juce::Time::getMillisecondCounter()) + shareExtension);

    const auto built = buildSharePackage (submission.preset, package);
    if (! built.ok)
        return failBuild (built.message);

    SubmissionClient::SubmitRequest request;
    request.packageFile = built.packageFile;
    // The preview and artwork are the user's own files: they are only named in the request, and
    // the clean-up below leaves them alone.
    request.previewFile = submission.previewFile;
    request.artworkFile = submission.artworkFile;
    request.title = submission.title;
    request.creator = submission.creator;
    request.genres = submission.genres;
    request.tags = submission.tags;
    request.description = submission.description;
    request.rightsConfirmed = submission.rightsConfirmed;
    request.shareToken = submission.shareToken;
    // Both ids come from the package just built, so the request names what the file holds.
    request.packageId = built.packageId;
    request.presetId = built.presetId;

    // Listed before sending, so the callback finds the entry to remove even if it is called at
    // once.
    sharePackagesInFlight.addIfNotAlreadyThere (built.packageFile);
    // The request is moved away, so the callback carries its own copy of the path.
    submitShare (std::move (request),
                 [safe = juce::Component::SafePointer<PresetBrowserOverlay> (this),
                  packagePath = built.packageFile.getFullPathName()] (const SubmissionClient::Result& result)
                 {
                     // The package goes whatever the answer, also when the browser is gone.
                     const juce::File sent (packagePath);
                     if (sent.existsAsFile())
                         sent.deleteFile();
                     // Tested only after the deletion, which needs nothing but the path.
                     if (safe == nullptr)
                         return;
                     safe->sharePackagesInFlight.removeFirstMatchingValue (sent);
                     safe->showShareOutcome (result);
                 });
}

void PresetBrowserOverlay::showShareOutcome (const SubmissionClient::Result& result)
{
    // The client's own wording comes first; otherwise a text is derived from the code and the raw
    // message.
    auto message = result.userMessage.isNotEmpty() ? result.userMessage
                                                   : SubmissionClient::userMessageForCode (result.code, result.message);
    if (! result.ok)
        return showResultBox (makeResultBox (false, "Share Not Submitted", message));

    // The match is exact, and any other status, an empty one included, is reported as plainly
    // submitted.
    const auto title = result.status == "published"        ? "Share Published"
                       : result.status == "pending_review" ? "Share Pending Review"
                                                           : "Share Submitted";
    if (result.slug.isNotEmpty())
        message << "\n\nPreset: " << result.slug;
    message << "\n\nRefresh the Online Library to pull the latest Community catalog state.";
    // Requested only after a successful share, which may have changed the catalogue.
    requestOnlineCatalogList (false);
    showResultBox (makeResultBox (true, title, message));
}
} // namespace orlune
