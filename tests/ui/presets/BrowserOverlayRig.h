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
    explicit BrowserOverlayRig (std::initializer_list<const char*> files = {})
    {
        for (const auto* file : files)
            writeStateFile (library / file);
        manager.emplace (tree.parameters, library.get());
        browser.emplace (*manager, "http://127.0.0.1:9/community");
        browser->setBounds (0, 0, 1340, 832);
        const auto expected = files.size();
        EXPECT_TRUE (pumpMessagesUntil ([this, expected] { return manager->getIndex().getEntries().size() >= expected; }));
        EXPECT_TRUE (pumpPostedMessages());
    }

    ~BrowserOverlayRig()
    {
        browser.reset();
        manager.reset();
    }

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
    std::optional<PresetManager> manager;
    std::optional<PresetBrowserOverlay> browser;
};
} // namespace orlune::test::ui
