#include "online/PresetPreviewEngine.h"
#include "support/PreviewReply.h"
#include "support/PreviewWavBytes.h"
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"
#include "ui/presets/OnlinePreviewButton.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace community_preview_test
{
using Engine = orlune::online::PresetPreviewEngine;
using Snapshot = Engine::Snapshot;
using orlune::OnlineCatalogDetailsPane;
using orlune::OnlinePreviewButton;
using orlune::test::ScriptedHttpServer;
using orlune::test::pumpMessagesFor;
using orlune::test::pumpMessagesUntil;

const juce::String previewUrl ("https://community.test/previews/deep-bass.mp3");

orlune::online::DetailResponse detailWithPreview (orlune::online::PreviewStatus status, const juce::String& url)
{
    orlune::online::DetailResponse detail;
    detail.item.id = 42;
    detail.item.slug = "deep-bass";
    detail.item.title = "Deep Bass";
    detail.item.creator = "Night Owl";
    detail.item.source = "community";
    detail.item.preview.status = status;
    detail.item.preview.url = url;
    detail.description = "A deep, warm bass with a slow filter.";
    return detail;
}

orlune::OnlineAccessResolution installAccess()
{
    auto access = orlune::makeOnlineAccess (orlune::OnlineAccessState::InstallAvailable,
                                            "Community package is available for controlled local install.", "deep-bass",
                                            false);
    access.canInstall = true;
    access.actionLabel = "Install";
    return access;
}

// A detail pane whose preview callbacks answer from `snapshot` and record the calls. The
// pane comes last: going, it stops its preview, which is still recorded.
struct PaneWithFakeEngine
{
    Snapshot snapshot;
    juce::StringArray calls;
    OnlineCatalogDetailsPane pane;

    PaneWithFakeEngine()
    {
        pane.setBounds (0, 0, 286, 700);
        pane.setVisible (true);
        pane.onPlayPreview = [this] (const juce::String& url) { calls.add ("play " + url); };
        pane.onStopPreview = [this] { calls.add ("stop"); };
        pane.getPreviewSnapshot = [this] { return snapshot; };
    }
};

// The pane shows the engine's state only for its own URL: a busy engine elsewhere is the play
// form, and a click stops only a load or a playback of this item's preview.
TEST (CommunityPreview, TheButtonShowsTheSnapshotOfItsOwnUrlOnly)
{
    struct Case
    {
        const char* name;
        juce::String url;
        int state;
        double progress;
        juce::String error;
        int shown;
        double shownProgress;
        juce::String label;
        const char* click;
    };
    const auto other = previewUrl + "?other";
    const Case cases[] = {
        { "another URL playing", other, Engine::Playing, 0.5, {}, 0, 0.0, "Preview", "play" },
        { "another URL failing", other, Engine::Failed, 0.0, "boom", 0, 0.0, "Preview", "play" },
        { "loading", previewUrl, Engine::Loading, 0.0, {}, 1, 0.0, "Loading preview", "stop" },
        { "playing", previewUrl, Engine::Playing, 0.4, {}, 2, 0.4, "Playing preview", "stop" },
        { "playing past the end", previewUrl, Engine::Playing, 1.7, {}, 2, 1.0, "Playing preview", "stop" },
        { "played to its end", previewUrl, Engine::Stopped, 0.5, {}, 0, 0.0, "Preview", "play" },
        { "failed", previewUrl, Engine::Failed, 0.3, "Preview download failed (HTTP 404).", 3, 0.0,
          "Preview download failed (HTTP 404).", "play" },
        { "failed without a message", previewUrl, Engine::Failed, 0.0, {}, 3, 0.0, "Preview unavailable", "play" },
        { "idle", {}, Engine::Idle, 0.0, {}, 0, 0.0, "Preview", "play" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PaneWithFakeEngine rig;
        // The catalog's address with blanks around it names the same preview.
        rig.pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, "  " + previewUrl + " "),
                            installAccess());
        rig.calls.clear();
        rig.snapshot = { c.state, 7, c.progress, c.url, c.error };
        rig.pane.syncPreviewUi();
        EXPECT_EQ (rig.pane.previewButton.previewState, c.shown);
        EXPECT_DOUBLE_EQ (rig.pane.previewButton.progress, c.shownProgress);
        EXPECT_EQ (rig.pane.previewLabel.getText(), c.label);

        rig.pane.previewButton.onClick();
        EXPECT_EQ (rig.calls.joinIntoString ("|"),
                   juce::String (c.click) == "stop" ? juce::String ("stop") : "play   " + previewUrl + " ");
    }

    // Without a snapshot callback the engine reads as idle.
    OnlineCatalogDetailsPane pane;
    pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl), installAccess());
    pane.previewButton.previewState = OnlinePreviewButton::playing;
    pane.syncPreviewUi();
    EXPECT_EQ (pane.previewButton.previewState, OnlinePreviewButton::play);
}

// Only a ready preview at an address shows the preview row and runs the 83 ms refresh; the
// row sits above the action button, the label beside the button.
TEST (CommunityPreview, OnlyAReadyPreviewAtAnAddressOffersTheButton)
{
    struct Case
    {
        orlune::online::PreviewStatus status;
        juce::String url;
        bool offered;
    };
    const Case cases[] = {
        { orlune::online::PreviewStatus::Ready, previewUrl, true },
        { orlune::online::PreviewStatus::Pending, previewUrl, false },
        { orlune::online::PreviewStatus::Missing, previewUrl, false },
        { orlune::online::PreviewStatus::Unknown, previewUrl, false },
        { orlune::online::PreviewStatus::Ready, "   ", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.status);
        PaneWithFakeEngine rig;
        rig.pane.setDetail (detailWithPreview (c.status, c.url), installAccess());
        auto& pane = rig.pane;
        EXPECT_EQ (pane.previewButton.isVisible(), c.offered);
        EXPECT_EQ (pane.previewLabel.isVisible(), c.offered);
        EXPECT_EQ (pane.isTimerRunning(), c.offered);
        // Inner area 262 x 676; the bottom block is 58 for the action button, 40 more with
        // the preview row.
        const int block = c.offered ? 98 : 58;
        EXPECT_EQ (pane.actionButton.getBounds(), juce::Rectangle<int> (12, 12 + 676 - block + (c.offered ? 40 : 0), 262, 32));
        EXPECT_EQ (pane.descriptionEditor.getBottom(), 12 + 676 - block);
        if (c.offered)
        {
            EXPECT_EQ (pane.getTimerInterval(), 83);
            EXPECT_EQ (pane.previewButton.getBounds(), juce::Rectangle<int> (12, 590, 38, 34));
            EXPECT_EQ (pane.previewLabel.getBounds(), juce::Rectangle<int> (58, 590, 216, 34));
            EXPECT_EQ (pane.previewLabel.getText(), "Preview");
        }
        else
        {
            EXPECT_TRUE (pane.previewButton.getBounds().isEmpty());
        }
    }

    // A new preview address stops the old preview, the same one keeps it; loading another
    // item or an error hides the row and stops its refresh.
    PaneWithFakeEngine rig;
    auto& pane = rig.pane;
    pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl), installAccess());
    rig.calls.clear();
    pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl), installAccess());
    EXPECT_TRUE (rig.calls.isEmpty());
    pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl + "2"), installAccess());
    EXPECT_EQ (rig.calls.joinIntoString ("|"), "stop");
    EXPECT_TRUE (pane.isTimerRunning());

    pane.setVisible (false);
    EXPECT_FALSE (pane.isTimerRunning()) << "no refresh while the pane is hidden";
    pane.setVisible (true);
    EXPECT_TRUE (pane.isTimerRunning());

    pane.showLoading (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl).item);
    EXPECT_FALSE (pane.previewButton.isVisible());
    EXPECT_FALSE (pane.isTimerRunning());
    pane.setDetail (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl), installAccess());
    pane.setError (detailWithPreview (orlune::online::PreviewStatus::Ready, previewUrl).item, "Online Library returned HTTP 500.",
                   false);
    EXPECT_FALSE (pane.previewButton.isVisible());
    EXPECT_FALSE (pane.previewLabel.isVisible());
    EXPECT_FALSE (pane.isTimerRunning());
}

// A browser over the local server whose previews play through a real engine, prepared at
// 48 kHz and allowed to load from the server.
struct PreviewBrowserRig : orlune::test::ui::CommunityBrowserRig
{
    Engine engine { juce::StringArray { "127.0.0.1" } };

    PreviewBrowserRig()
    {
        engine.prepare (48000.0);
        browser->onPreviewRequest = [this] (const juce::String& url) { engine.requestPreview (url); };
        browser->onPreviewStop = [this] { engine.stopPreview(); };
        browser->onPreviewSnapshot = [this] { return engine.previewSnapshot(); };
    }

    // The pane goes before the engine it calls.
    ~PreviewBrowserRig() { browser.reset(); }

    OnlinePreviewButton& button() { return pane().previewButton; }

    bool showsState (int state, int timeoutMs = 20000)
    {
        return pumpMessagesUntil ([&] { return button().previewState == state; }, timeoutMs);
    }

    // The audio block plays `samples` of the preview.
    void play (int samples)
    {
        juce::AudioBuffer<float> block (2, 480);
        for (int done = 0; done < samples && engine.playing.load(); done += 480)
            engine.mixInto (block);
    }
};

juce::String detailJsonWithPreview (const juce::String& url)
{
    const auto json = orlune::test::ui::communityDetailJson (orlune::test::ui::offeredDelivery());
    return json.dropLastCharacters (1) + R"(, "preview": {"status": "ready", "url": ")" + url + R"("}})";
}

ScriptedHttpServer::Reply previewReply (double seconds)
{
    return orlune::test::makePreviewReply (orlune::test::makePreviewWav (8000, 1, (std::int64_t) (seconds * 8000)));
}

// Against the local server: a click plays, a click while loading or playing stops (and the
// next one downloads again), the button follows the engine on its 83 ms refresh, and once the
// preview has played to its end a click replays it without a download.
TEST (CommunityPreview, AClickPlaysStopsAndReplaysThroughTheEngine)
{
    PreviewBrowserRig rig;
    const auto url = rig.server.urlFor ("/previews/deep-bass.mp3");
    rig.server.queueReply (orlune::test::ui::jsonReply (detailJsonWithPreview (url)));
    rig.server.setDefaultReply (previewReply (1.0));
    ASSERT_TRUE (rig.choose (orlune::test::ui::communityEntry()));
    ASSERT_TRUE (rig.button().isVisible());
    EXPECT_EQ (rig.pane().previewLabel.getText(), "Preview");

    rig.button().onClick();
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::loading);
    EXPECT_EQ (rig.pane().previewLabel.getText(), "Loading preview");
    ASSERT_TRUE (rig.showsState (OnlinePreviewButton::playing));
    EXPECT_EQ (rig.pane().previewLabel.getText(), "Playing preview");
    EXPECT_EQ (rig.server.getRequestCount(), 2);

    rig.play (12000); // a quarter of the second at 48 kHz
    ASSERT_TRUE (pumpMessagesUntil ([&] { return rig.button().progress > 0.2; }));
    EXPECT_NEAR (rig.button().progress, 0.25, 0.02);
    {
        // The label's text reads on the dark palette and on a light one.
        const auto dark = orlune::activeBrowserPalette();
        auto light = dark;
        light.panelFill = light.cardFill = light.inputFill = juce::Colour (0xfff3f5f7);
        light.textPrimary = juce::Colour (0xff17202a);
        light.textSecondary = juce::Colour (0xff4b5866);
        for (const auto& [palette, file] : { std::pair { dark, "community-detail-preview-playing.png" },
                                             std::pair { light, "community-detail-preview-playing-light.png" } })
        {
            SCOPED_TRACE (file);
            orlune::activeBrowserPalette() = palette;
            rig.pane().applyPalette();
            const auto image = orlune::test::ui::paintToImage (rig.pane());
            orlune::test::ui::writeToGallery (image, file);
            const auto label = rig.pane().previewLabel.getBounds();
            const auto background = image.getPixelAt (label.getRight() - 2, label.getY() + 2);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (image, label, background), 30) << "the label's text";
            EXPECT_GT (std::abs (palette.textSecondary.getPerceivedBrightness() - background.getPerceivedBrightness()), 0.35f)
                << "the text stands out from the card";
        }
        orlune::activeBrowserPalette() = dark;
        rig.pane().applyPalette();
    }

    // Playing: a click stops; the next click downloads again.
    rig.button().onClick();
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle);
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::play);
    EXPECT_EQ (rig.button().progress, 0.0);
    rig.button().onClick();
    ASSERT_TRUE (rig.showsState (OnlinePreviewButton::playing));
    EXPECT_EQ (rig.server.getRequestCount(), 3);

    // Played to its end: the play form without a bar; a click replays without a download.
    rig.play (60000);
    ASSERT_TRUE (rig.showsState (OnlinePreviewButton::play));
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Stopped);
    EXPECT_EQ (rig.button().progress, 0.0);
    rig.button().onClick();
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::playing);
    EXPECT_EQ (rig.engine.playPosition.load(), 0);
    EXPECT_EQ (rig.server.getRequestCount(), 3);

    // Loading: a click stops and cancels the stalled download.
    rig.button().onClick();
    auto stalled = previewReply (1.0);
    stalled.stallAfterBodyBytes = 2000;
    rig.server.queueReply (stalled);
    rig.button().onClick();
    ASSERT_TRUE (rig.server.waitForRequests (4, 20000));
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::loading);
    rig.button().onClick();
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle);
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::play);
    pumpMessagesFor (300);
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle) << "the cancelled download publishes nothing";

    // Hiding the browser stops the preview and its refresh.
    rig.button().onClick();
    ASSERT_TRUE (rig.showsState (OnlinePreviewButton::playing));
    rig.browser->hide();
    EXPECT_EQ (rig.engine.previewSnapshot().state, Engine::Idle);
    EXPECT_FALSE (rig.pane().isTimerRunning());
    rig.browser->show();
    EXPECT_TRUE (rig.pane().isTimerRunning());
    EXPECT_EQ (rig.button().previewState, OnlinePreviewButton::play);
}

// The button's progress bar shows only strictly between 0 and 1, on a track that never gets
// narrower than 0.
TEST (OnlinePreviewButton, TheProgressBarShowsOnlyStrictlyBetweenZeroAndOne)
{
    EXPECT_EQ (OnlinePreviewButton::progressTrackFor (40, 32), juce::Rectangle<float> (5.0f, 29.0f, 30.0f, 2.0f));
    EXPECT_EQ (OnlinePreviewButton::progressTrackFor (9, 32).getWidth(), 0.0f);
    EXPECT_EQ (OnlinePreviewButton::progressTrackFor (40, 2).getHeight(), 0.0f);

    const auto paintAt = [] (int width, double progress)
    {
        OnlinePreviewButton button;
        button.setBounds (0, 0, width, 32);
        button.previewState = OnlinePreviewButton::playing;
        button.progress = progress;
        return orlune::test::ui::paintToImage (button);
    };
    const auto withoutBar = paintAt (40, 0.0);
    for (const double progress : { 1.0, 1.5, -0.25 })
        EXPECT_TRUE (orlune::test::ui::sameImages (paintAt (40, progress), withoutBar)) << progress;
    const auto half = paintAt (40, 0.5);
    EXPECT_FALSE (orlune::test::ui::sameImages (half, withoutBar));
    // Filled to 20, the rest of the track dimmer; above the track nothing changed.
    EXPECT_GT (half.getPixelAt (8, 29).getAlpha(), half.getPixelAt (30, 29).getAlpha() + 0x40);
    EXPECT_GT (half.getPixelAt (30, 29).getAlpha(), withoutBar.getPixelAt (30, 29).getAlpha());
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ (half.getPixelAt (x, 27), withoutBar.getPixelAt (x, 27)) << x;

    EXPECT_TRUE (orlune::test::ui::sameImages (paintAt (9, 0.5), paintAt (9, 0.0))) << "a track of width 0";
}

// The four forms of a 40 x 32 button, written as build/ui-gallery/preview-button.png (four
// times enlarged, on the browser's card): the play triangle, the loading ring and the pause
// bars with a half-filled progress bar in the palette accent, the error mark in orange.
TEST (OnlinePreviewButton, FourFormsInThePaletteAccentAndOrange)
{
    const auto accent = orlune::activeBrowserPalette().accent;
    ASSERT_EQ (accent.getARGB(), 0xff3fc6f2u);
    const auto orange = juce::Colour (0xffffa500);

    struct Form
    {
        int state;
        double progress;
        juce::Colour ink;
        std::vector<juce::Point<int>> inked, clear;
    };
    const Form forms[] = {
        // The triangle through (16, 9.5), (27, 16), (16, 22.5).
        { OnlinePreviewButton::play, 0.0, accent, { { 17, 12 }, { 20, 16 }, { 23, 16 }, { 17, 20 } }, { { 14, 16 }, { 27, 12 }, { 20, 23 } } },
        // A ring of radius 7 round (20, 16), open at the bottom.
        { OnlinePreviewButton::loading, 0.0, accent, { { 20, 9 }, { 13, 16 }, { 26, 16 } }, { { 20, 16 }, { 19, 23 } } },
        // Bars at x 14..18 and 22..26, y 9..23, over the track (5, 29, 30, 2) filled to 20.
        { OnlinePreviewButton::playing, 0.5, accent, { { 16, 10 }, { 16, 22 }, { 24, 16 }, { 8, 29 } }, { { 20, 16 }, { 12, 16 } } },
        // A bar from (20, 10) to (20, 20) and a dot round (20, 23).
        { OnlinePreviewButton::error, 0.0, orange, { { 20, 12 }, { 20, 18 }, { 20, 23 } }, { { 17, 16 }, { 23, 16 } } },
    };

    const int scale = 4;
    juce::Image gallery (juce::Image::ARGB, 4 * (40 + 8) * scale + 8 * scale, 48 * scale, true);
    auto g = std::make_unique<juce::Graphics> (gallery);
    g->fillAll (orlune::activeBrowserPalette().inputFill);
    int x = 8 * scale;
    for (const auto& form : forms)
    {
        SCOPED_TRACE (form.state);
        OnlinePreviewButton button;
        button.setBounds (0, 0, 40, 32);
        button.previewState = form.state;
        button.progress = form.progress;

        // On a transparent image the plate shows at alpha 0x1F, the icon far above it.
        const auto image = orlune::test::ui::paintToImage (button);
        for (const auto point : form.inked)
        {
            const auto pixel = image.getPixelAt (point.x, point.y);
            EXPECT_GE (pixel.getAlpha(), 0xa0) << point.toString();
            EXPECT_LE (orlune::test::ui::colourDistance (pixel, form.ink), 12) << point.toString();
        }
        for (const auto point : form.clear)
            EXPECT_LE (image.getPixelAt (point.x, point.y).getAlpha(), 0x30) << point.toString();
        // The frame's outline in the same ink.
        EXPECT_LE (orlune::test::ui::colourDistance (image.getPixelAt (1, 16), form.ink), 12);

        g->drawImageAt (orlune::test::ui::paintToImage (button, (float) scale), x, 8 * scale);
        x += 48 * scale;
    }
    g.reset();
    orlune::test::ui::writeToGallery (gallery, "preview-button.png");
}
} // namespace community_preview_test
