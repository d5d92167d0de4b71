#pragma once

#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/widgets/PanelBase.h"
#include "ui/synth/DeltaCoreComponent.h"
#include "ui/synth/DeltaRoutingComponent.h"

#include <memory>

// The Delta sections built alone over an editor of the suite's processor, with the
// attachment lists the synth page will hand them. Teardown runs in the owners' order: the
// attachments, then the sections, then the editor. Every test starts with the default theme,
// Delta Wave at "Sine" and amount and feedback at 0.
class DeltaSectionTest : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        for (const char* id : {"DELTA_WAVE", "DELTA_AMOUNT", "DELTA_FEEDBACK"})
            setParameter (id, 0.0f);
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
    }

    void TearDown() override
    {
        sliderAttachments.clear();
        core.reset();
        routing.reset();
        editor.reset();
    }

    DeltaCoreComponent& makeCore (int size = 120)
    {
        core = std::make_unique<DeltaCoreComponent> (*processor, *editor, processor->getValueTreeState(),
                                                     sliderAttachments, comboAttachments);
        core->setSize (size, size);
        return *core;
    }

    DeltaRoutingComponent& makeRouting (int width = 120, int height = 120)
    {
        routing = std::make_unique<DeltaRoutingComponent> (*editor, processor->getValueTreeState(), sliderAttachments);
        routing->setSize (width, height);
        return *routing;
    }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    PanelBase::SliderAttachments sliderAttachments;
    PanelBase::ComboBoxAttachments comboAttachments;
    std::unique_ptr<DeltaCoreComponent> core;
    std::unique_ptr<DeltaRoutingComponent> routing;
};
