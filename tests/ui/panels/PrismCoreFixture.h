#pragma once

#include "ui/editor/EditorTestFixture.h"
#include "ui/support/HeadlessWindow.h"

#include "ui/panels/PrismCoreComponent.h"

// Prism core editors over the suite's processor and an open editor, bound as the synth page
// binds them, and a desktop window to show one in (its timer then runs its steps).
class PrismCoreFixture : public OpenEditorTestFixture
{
protected:
    std::unique_ptr<PrismCoreComponent> makeCore (int osc = 1, bool bind = true)
    {
        auto core = std::make_unique<PrismCoreComponent> (*processor, *editor, osc);
        if (bind)
        {
            const juce::String n = osc == 1 ? "OSC1_" : "OSC2_";
            core->setWarpParameters (n + "WARP_AMOUNT", n + "WARP_MODE");
            core->setMutateParameters (n + "MUTATE_AMOUNT", n + "MUTATE_MODE", n + "MUTATE_SMF_DENSITY",
                                       n + "MUTATE_SMF_DECAY", n + "MUTATE_SMF_GAIN");
        }
        core->setSize (300, 260);
        return core;
    }

    void show (PrismCoreComponent& core)
    {
        window.setBounds (0, 0, 300, 260);
        window.addAndMakeVisible (core);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (core.isShowing());
    }

    void TearDown() override
    {
        window.removeAllChildren();
        OpenEditorTestFixture::TearDown();
    }

    orlune::test::ui::HeadlessWindow window;
};
