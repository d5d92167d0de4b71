/*
 * Drives a preset browser through sharing a preset, by exporting a package and by uploading it,
 * with everything outside the browser replaced by hooks. ShareRig fills the hooks: message boxes
 * are recorded, the file chooser and the upload keep their callbacks until the test answers them,
 * and the package build writes a small real file. A test therefore decides when each answer
 * arrives, also after the browser has been destroyed. The recorded boxes, builds and uploads pile
 * up over a whole test, so later counts include the earlier steps.
 */
#include "core/OrluneDataPaths.h"
#include "ui/presets/BrowserOverlayRig.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/stat.h>

namespace browser_share_test
{
using orlune::OrlShareBuildResult;
using orlune::PresetInfo;
using orlune::PresetSourceType;
using Client = orlune::online::OrlShareSubmissionClient;

// Holds copies of the three values checked, since the options are only a reference passed to the
// hook.
struct ShownBox
{
    juce::MessageBoxIconType icon;
    juce::String title, message;
};

// A browser over a library with the User preset "Lead 2.5", whose boxes, chooser, exporter
// and uploads are the test's own.
struct ShareRig
{
    // Must stay declared before the reference below, which is initialised from it.
    orlune::test::ui::BrowserOverlayRig rig { { "Presets/Lead 2.5.orlpreset" } };
    // Refers to the object inside the rig, so it must not be used once a test has called
    // rig.browser.reset().
    orlune::PresetBrowserOverlay& browser = *rig.browser;
    std::vector<ShownBox> boxes;
    juce::File offered;
    // Empty until a chooser is first opened, which lets a test prove that none was. It stays
    // callable after an answer, so one opened chooser can be answered several times.
    std::function<void (const juce::File&)> answerChooser;
    std::vector<juce::File> builds;
    // The outcome of the next builds. A test assigns {} to make them fail, and may add a message.
    OrlShareBuildResult buildResult;
    std::vector<Client::SubmitRequest> uploads;
    std::function<void (const Client::Result&)> answerUpload;

    // The hooks capture this, so a rig must stay where it was built and not be copied or moved.
    ShareRig()
    {
        browser.showResultBox = [this] (const juce::MessageBoxOptions& options)
        { boxes.push_back ({ options.getIconType(), options.getTitle(), options.getMessage() }); };
        browser.chooseExportFile = [this] (const juce::File& file, std::function<void (const juce::File&)> chosen)
        {
            offered = file;
            answerChooser = std::move (chosen);
        };
        browser.buildSharePackage = [this] (const PresetInfo&, const juce::File& output)
        {
            builds.push_back (output);
            // Works on a copy, so that the path of one build doesn't stay behind in the outcome
            // prepared for the next.
            auto result = buildResult;
            if (result.ok)
            {
                // A real file is needed because the tests check that the browser deletes it after
                // an upload.
                output.replaceWithText ("package");
                result.packageFile = output;
            }
            return result;
        };
        browser.submitShare = [this] (Client::SubmitRequest request, std::function<void (const Client::Result&)> done)
        {
            uploads.push_back (std::move (request));
            answerUpload = std::move (done);
        };
        buildResult.ok = true;
        buildResult.packageId = "community-user-lead-2-5-0123456789abcdef";
        buildResult.presetId = "preset-0123456789abcdef";
    }

    // Returns a copy, so a test can change names, tags or the source without touching the
    // library's entry. The preset must already be in the library, as the lookup is dereferenced
    // unchecked.
    PresetInfo lead() { return *rig.entry ("Lead 2.5"); }
};

TEST (BrowserShare, ExportOffersTheWholeNameBesideThePresetAndReportsTheOutcome)
{
    ShareRig share;
    auto& browser = share.browser;
    auto preset = share.lead();
    ASSERT_EQ (preset.source, PresetSourceType::User);

    // The same preset with only its source changed, so nothing but the source can be the cause of
    // the refusal.
    auto factory = preset;
    factory.source = PresetSourceType::Factory;
    browser.beginOrlShareExport (factory);
    EXPECT_FALSE (share.answerChooser) << "only User presets leave";

    // The offered file keeps the whole name; a missing state file offers the documents folder;
    // names are trimmed and a name of illegal characters only becomes ORLUNE_Preset.
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    struct Case
    {
        juce::String name;
        bool missing;
        juce::File expected;
    };
    // The dot in "Lead 2.5" matters: taking ".5" for a file extension would offer "Lead
    // 2.orlshare". The second case combines padding with a missing state file, so it expects the
    // trimmed name in the documents folder.
    for (const auto& c : { Case { "Lead 2.5", false, preset.stateFile.getSiblingFile ("Lead 2.5.orlshare") },
                           Case { "  Lead 2.5  ", true, documents.getChildFile ("Lead 2.5.orlshare") },
                           Case { "<>:*?", false, preset.stateFile.getSiblingFile ("ORLUNE_Preset.orlshare") } })
    {
        auto asked = preset;
        asked.name = c.name;
        if (c.missing)
            asked.stateFile = preset.stateFile.getSiblingFile ("gone.orlpreset");
        browser.beginOrlShareExport (asked);
        EXPECT_EQ (share.offered, c.expected) << c.name;
    }

    // A cancel builds nothing; a choice builds there and reports the package's path.
    browser.beginOrlShareExport (preset);
    // An empty file is the chooser's answer for a cancel.
    share.answerChooser ({});
    EXPECT_TRUE (share.builds.empty());
    EXPECT_TRUE (share.boxes.empty());
    const auto target = share.rig.library / "out.orlshare";
    share.answerChooser (target);
    ASSERT_EQ (share.boxes.size(), 1u);
    EXPECT_EQ (share.boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (share.boxes[0].title, "Export Complete");
    EXPECT_EQ (share.boxes[0].message, "Created .orlshare package:\n" + target.getFullPathName());

    // Two failures follow, one with a message and one without. The first message is shown
    // unchanged, the second box falls back to a general sentence.
    share.buildResult = {};
    share.buildResult.message = "External user audio is not exportable in C2 V1: kick.wav";
    share.answerChooser (target);
    share.buildResult.message = {};
    share.answerChooser (target);
    ASSERT_EQ (share.boxes.size(), 3u);
    EXPECT_EQ (share.boxes[1].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (share.boxes[1].title, "Export Failed");
    EXPECT_EQ (share.boxes[1].message, "External user audio is not exportable in C2 V1: kick.wav");
    EXPECT_EQ (share.boxes[2].message, "Could not export this preset.");

    // A chooser answered after the browser is gone does nothing.
    browser.beginOrlShareExport (preset);
    // The callback is held by the test and so outlives the browser. The count stays at 3, from the
    // one good and two failed builds above.
    auto late = share.answerChooser;
    share.rig.browser.reset();
    late (target);
    EXPECT_EQ (share.builds.size(), 3u);
}

TEST (BrowserShare, TheDialogOpensFilledInFromThePresetAndClosesAtOnce)
{
    ShareRig share;
    auto& browser = share.browser;
    share.rig.open();
    auto preset = share.lead();
    preset.author = {};
    preset.name = {};
    preset.description = "Bright lead.";
    // The expected tags text follows from these lists: entries are trimmed, blanks dropped and
    // exact repeats removed, while case still counts. So "bass", " Bass", "bass", "bass", " " and
    // "Dark" become "bass, Bass, Dark".
    preset.tags.type = { "bass", " Bass", "bass" };
    preset.tags.genre = { "bass", " " };
    preset.tags.freeform = { "Dark" };

    auto factory = preset;
    factory.source = PresetSourceType::Factory;
    browser.presentOrlShareDialog (factory);
    EXPECT_EQ (browser.shareDialog, nullptr);

    browser.presentOrlShareDialog (share.lead());
    // A SafePointer turns null when its component is deleted, so it shows the dialog's end without
    // touching freed memory.
    juce::Component::SafePointer<juce::Component> first (browser.shareDialog.get());
    browser.presentOrlShareDialog (preset);
    EXPECT_EQ (first, nullptr) << "the earlier dialog is gone";
    ASSERT_NE (browser.shareDialog, nullptr);
    auto& dialog = *browser.shareDialog;
    EXPECT_EQ (dialog.getParentComponent(), &browser);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.isAlwaysOnTop());
    EXPECT_EQ (dialog.getBounds(), browser.panelArea);
    EXPECT_EQ (dialog.titleEditor.getText(), "");
    // An empty author is filled in as "User" here, although the summary line below calls the same
    // author unknown. The empty title likewise stays empty in its editor but reads "Untitled
    // preset" in the summary.
    EXPECT_EQ (dialog.creatorEditor.getText(), "User");
    EXPECT_EQ (dialog.genreEditor.getText(), "bass");
    EXPECT_EQ (dialog.tagsEditor.getText(), "bass, Bass, Dark");
    EXPECT_EQ (dialog.descriptionEditor.getText(), "Bright lead.");
    EXPECT_FALSE (dialog.rightsToggle.getToggleState());
    EXPECT_EQ (dialog.previewFileLabel.getText(), "No MP3 selected");
    EXPECT_EQ (dialog.artworkFileLabel.getText(), "No artwork selected");
    EXPECT_EQ (dialog.summaryLabel.getText(), "Selected preset: Untitled preset  |  Unknown creator");
    EXPECT_EQ (dialog.submission.preset.description, "Bright lead.");

    // Cancel: hidden at once, deleted on the next turn of the message loop.
    juce::Component::SafePointer<juce::Component> dismissed (&dialog);
    // The dialog owns the function being called, so deleting it inside the call would destroy
    // running code. That is why the pointer is still set afterwards and clears only once messages
    // are pumped.
    dialog.onClose();
    EXPECT_EQ (browser.shareDialog, nullptr);
    ASSERT_NE (dismissed, nullptr);
    EXPECT_FALSE (dismissed->isVisible());
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([&dismissed] { return dismissed == nullptr; }));

    // Closing the browser deletes an open dialog; so does the browser's end, also one waiting.
    browser.presentOrlShareDialog (preset);
    juce::Component::SafePointer<juce::Component> open (browser.shareDialog.get());
    browser.hide();
    EXPECT_EQ (open, nullptr);
    browser.show();
    browser.presentOrlShareDialog (preset);
    juce::Component::SafePointer<juce::Component> waiting (browser.shareDialog.get());
    // No messages are pumped between this and the reset, so the closed dialog is still waiting for
    // its deletion and the browser's destructor has to do it.
    browser.shareDialog->onClose();
    share.rig.browser.reset();
    EXPECT_EQ (waiting, nullptr);
}

TEST (BrowserShare, ASubmissionSendsAPrivatePackageAndReportsTheAnswer)
{
    ShareRig share;
    auto& browser = share.browser;
    share.rig.open();
    orlune::OrlShareDialogSubmission entries;
    entries.preset = share.lead();
    entries.title = "Lead";
    entries.creator = "Me";
    entries.genres = "Trance";
    entries.tags = "lead, bright";
    entries.description = "A lead.";
    entries.previewFile = share.rig.library / "p.mp3";
    entries.artworkFile = share.rig.library / "a.png";
    entries.shareToken = "tok-SECRET-123";
    entries.rightsConfirmed = true;

    // Capturing starts before the first dialog and is read at the very end, so it covers what
    // every step in between writes to stderr.
    testing::internal::CaptureStderr();
    browser.presentOrlShareDialog (entries.preset);
    browser.shareDialog->onSubmit (entries);
    EXPECT_EQ (browser.shareDialog, nullptr) << "the dialog closes first";

    // The package lies in the private per-user folder, named after the whole preset name with
    // its stamp.
    ASSERT_EQ (share.builds.size(), 1u);
    const auto package = share.builds[0];
    const auto folder = orlune::OrluneDataPaths::getShareSubmissionDir();
    EXPECT_EQ (package.getParentDirectory(), folder);
    // A name such as "Lead 2.5-1700000000000-1.orlshare" matches. The whole preset name must come
    // first, including its dot.
    EXPECT_TRUE (std::regex_match (package.getFileName().toStdString(), std::regex (R"(Lead 2\.5-\d{13}-\d+\.orlshare)")))
        << package.getFileName();
    struct stat facts {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &facts), 0);
    // Masking with 0777 leaves the permission bits alone; 0700 means that the owner has full
    // access and nobody else has any.
    EXPECT_EQ (facts.st_mode & 0777, 0700u);

    ASSERT_EQ (share.uploads.size(), 1u);
    // Refers into the vector, so it is valid only until the next submission adds an element.
    const auto& sent = share.uploads[0];
    EXPECT_EQ (sent.packageFile, package);
    EXPECT_EQ (sent.previewFile, entries.previewFile);
    EXPECT_EQ (sent.artworkFile, entries.artworkFile);
    EXPECT_EQ (sent.title + "|" + sent.creator + "|" + sent.genres + "|" + sent.tags + "|" + sent.description,
               "Lead|Me|Trance|lead, bright|A lead.");
    EXPECT_TRUE (sent.rightsConfirmed);
    EXPECT_EQ (sent.shareToken, "tok-SECRET-123");
    EXPECT_EQ (sent.packageId, share.buildResult.packageId);
    EXPECT_EQ (sent.presetId, share.buildResult.presetId);

    // Accepted for review: the package goes, the box says so; the User source loads no list.
    const auto sequence = browser.onlineListSequence;
    Client::Result accepted;
    accepted.ok = true;
    accepted.code = "ok";
    accepted.status = "pending_review";
    accepted.slug = "my-sound";
    accepted.userMessage = "Preset submitted and pending review.";
    share.answerUpload (accepted);
    EXPECT_FALSE (package.exists());
    ASSERT_EQ (share.boxes.size(), 1u);
    EXPECT_EQ (share.boxes[0].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ (share.boxes[0].title, "Share Pending Review");
    EXPECT_EQ (share.boxes[0].message, "Preset submitted and pending review.\n\nPreset: my-sound\n\n"
                                       "Refresh the Online Library to pull the latest Community catalog state.");
    EXPECT_EQ (browser.onlineListSequence, sequence);

    // Under the Community source a share reloads the first page; the other titles.
    browser.sourceTree.selectSource (PresetSourceType::OnlineCatalog, {}, juce::sendNotification);
    for (const auto& [status, title] : { std::pair { "published", "Share Published" }, { "queued", "Share Submitted" } })
    {
        browser.presentOrlShareDialog (entries.preset);
        browser.shareDialog->onSubmit (entries);
        const auto before = browser.onlineListSequence;
        accepted.status = status;
        // Without a slug the box must leave out its "Preset:" line, which the first answer had.
        accepted.slug = {};
        share.answerUpload (accepted);
        EXPECT_EQ (share.boxes.back().title, title);
        EXPECT_FALSE (share.boxes.back().message.contains ("Preset:"));
        EXPECT_EQ (browser.onlineListSequence, before + 1) << "page 1 again";
        EXPECT_EQ (browser.onlineList.state, orlune::OnlineCatalogListPane::OnlineListState::Loading);
    }

    // Refused: the package goes, the code's sentence is shown, nothing reloads.
    browser.presentOrlShareDialog (entries.preset);
    browser.shareDialog->onSubmit (entries);
    const auto refusedPackage = share.builds.back();
    // Proves that the file was there, without which its absence after the answer would mean
    // nothing.
    ASSERT_TRUE (refusedPackage.existsAsFile());
    Client::Result refused;
    // No user message is set, so the box has to take its sentence from the code.
    refused.code = "auth_required";
    const auto before = browser.onlineListSequence;
    share.answerUpload (refused);
    EXPECT_FALSE (refusedPackage.exists());
    EXPECT_EQ (share.boxes.back().icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (share.boxes.back().title, "Share Not Submitted");
    EXPECT_EQ (share.boxes.back().message, Client::userMessageForCode ("auth_required", {}));
    EXPECT_EQ (browser.onlineListSequence, before);

    // A failed build uploads nothing.
    share.buildResult = {};
    browser.presentOrlShareDialog (entries.preset);
    browser.shareDialog->onSubmit (entries);
    EXPECT_EQ (share.boxes.back().title, "Share Package Failed");
    EXPECT_EQ (share.boxes.back().message, "Could not prepare the .orlshare package for submission.");
    // One upload from the first submission, two from the loop and one refused make 4; the failed
    // build adds none.
    EXPECT_EQ (share.uploads.size(), 4u);

    // An answer after the browser is gone still removes the package, and shows nothing.
    share.buildResult.ok = true;
    browser.presentOrlShareDialog (entries.preset);
    browser.shareDialog->onSubmit (entries);
    // The build has succeeded and the upload is unanswered, so at this point the package file is
    // still on disk.
    const auto orphan = share.builds.back();
    const auto boxesBefore = share.boxes.size();
    auto lateAnswer = share.answerUpload;
    ASSERT_TRUE (orphan.existsAsFile());
    share.rig.browser.reset();
    EXPECT_FALSE (orphan.exists()) << "no answer can reach a browser that is gone";
    // Destroying the browser has already removed the file, so it is written again to show that the
    // late answer removes it on its own as well.
    orphan.replaceWithText ("package");
    // Passes an accepted result, which would have shown a box had the browser still been there.
    lateAnswer (accepted);
    EXPECT_FALSE (orphan.exists());
    EXPECT_EQ (share.boxes.size(), boxesBefore);

    // The token went to the upload only.
    EXPECT_EQ (testing::internal::GetCapturedStderr().find ("SECRET"), std::string::npos);
    for (const auto& box : share.boxes)
        EXPECT_FALSE (box.message.contains ("SECRET") || box.title.contains ("SECRET"));
}
} // namespace browser_share_test
