#pragma once

#include "presets/PresetFixtures.h"
#include "presets/PresetManager.h"
#include "support/MessagePump.h"
#include "support/TempFolder.h"
#include "ui/presets/BrowserFadeSupport.h"
#include "ui/presets/PresetBrowserOverlay.h"
#include "ui/support/SmallParameterTree.h"

#include <optional>

namespace orlune::test::ui
{
// A browser of 1340 x 832 over a preset library of its own (state files written before the
// library's first scan, given relative to its root: "Presets/...", "Packs/<id>/..."), the
// scan finished and heard by the browser. Its Community host is a closed local port.
struct BrowserOverlayRig
{
    explicit BrowserOverlayRig (std::initializer_list<const char*> files = {},
                                std::initializer_list<std::pair<const char*, const char*>> sidecars = {})
    {
        for (const auto* file : files)
            writeStateFile (library / file);
        // Sidecars by state file: each writes its state file too.
        for (const auto& [file, json] : sidecars)
            writeSidecar (writeStateFile (library / file), json);
        manager.emplace (tree.parameters, library.get());
        browser.emplace (*manager, "http://127.0.0.1:9/community");
        browser->setBounds (0, 0, 1340, 832);
        // The browser hears the manager's message of the first scan in the same dispatch.
        manager->addChangeListener (&firstScan);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return firstScan.heard > 0; }));
        manager->removeChangeListener (&firstScan);
    }

    ~BrowserOverlayRig()
    {
        browser.reset();
        manager.reset();
    }

    struct ScanHeard : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++heard; }
        int heard = 0;
    };

    const PresetInfo* entry (const juce::String& name)
    {
        for (const auto& e : manager->getIndex().getEntries())
            if (e.name == name)
                return &e;
        return nullptr;
    }

    // Opens the browser and runs its fade to the end.
    void open()
    {
        browser->show();
        finishBrowserFade (*browser);
    }

    SmallParameterTree tree;
    TempFolder library;
    ScanHeard firstScan;
    std::optional<PresetManager> manager;
    std::optional<PresetBrowserOverlay> browser;
};
} // namespace orlune::test::ui
