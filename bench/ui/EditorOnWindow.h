#pragma once

#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/editor/PluginEditor.h"
#include "ui/support/HeadlessWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace orlune::bench
{
// An editor over a fresh processor on a showing window of its size, on the synth page, for
// the benchmarks that drive its panels' ticks themselves, with the guided tours off so that no
// welcome card covers (and repaints over) the page being measured; the tours' setting is put
// back as it was. Note: the editor writes "uiScaleGlobal" to the UI settings of the user
// running the benchmark.
struct EditorOnWindow
{
    EditorOnWindow()
    {
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~EditorOnWindow()
    {
        window.removeChildComponent (editor.get());
        editor.reset();
        tours.restore();
    }

    struct ToursOff
    {
        static constexpr const char* key = "onboarding.enabled.v1";
        juce::var before = orlune::ui::getGlobalUiProps().getValue (key, {});
        ToursOff() { orlune::ui::getGlobalUiProps().setValue (key, false); }
        void restore() const
        {
            auto& props = orlune::ui::getGlobalUiProps();
            if (before.toString().isEmpty())
                props.removeValue (key);
            else
                props.setValue (key, before);
        }
    } tours;
    MirewhelpAudioProcessor processor;
    std::unique_ptr<MirewhelpAudioProcessorEditor> editor = std::make_unique<MirewhelpAudioProcessorEditor> (processor);
    orlune::test::ui::HeadlessWindow window;
};
} // namespace orlune::bench
