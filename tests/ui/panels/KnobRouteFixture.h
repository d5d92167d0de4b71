#pragma once

#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/readouts/OrluneReadouts.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/modulation/ModulationManager.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RouteSlotEditing.h"
#include "ui/support/UiTestSupport.h"

#include <memory>
#include <vector>

// Knobs with routes on the editor of the suite's processor. Each test starts with every route
// slot empty, every LFO unipolar, no MIDI learn and the Native readout mode. The knobs sit in
// a window on the desktop (so they count as showing), drawn by the themed look-and-feel of
// the registry's first row over a grey backdrop. Message thread.
class KnobRouteFixture : public EditorTestFixture
{
protected:
    static constexpr juce::uint32 backdrop = 0xff808080;

    // The knobs' window; it paints the backdrop under them.
    class Window : public orlune::test::ui::HeadlessWindow
    {
    public:
        Window()
        {
            setLookAndFeel (&look);
            setBounds (0, 0, 720, 240);
            addToDesktop (0);
            setVisible (true);
        }
        ~Window() override { setLookAndFeel (nullptr); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (backdrop)); }

        CustomLookAndFeel look; // before the knobs that use it
    };

    void SetUp() override
    {
        EditorTestFixture::SetUp();
        for (int slot = 0; slot < 32; ++slot)
            processor->clearModulationRoute (slot);
        for (int lfo = 1; lfo <= 8; ++lfo)
            setBipolar (lfo, false);
        processor->removeMidiLearnForParameter ("FILTER1_CUTOFF");
        processor->cancelMidiLearn();
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        PluginEditorTestAccess::modulationManager (*editor)->rebuildNowForUi();
        window = std::make_unique<Window>();
    }

    void TearDown() override
    {
        knobs.clear();
        window.reset();
        editor.reset();
        OrluneReadouts::modeStorage() = OrluneReadouts::native;
    }

    // A knob in the window, its slider 0..1 at 0.5 unless the caller changes it.
    ModulatableKnob& addKnob (int destination, const juce::String& parameterId = {},
                              juce::Rectangle<int> bounds = {10, 10, 54, 54}, const juce::String& name = "Reso",
                              int grain = 0)
    {
        auto knob = std::make_unique<ModulatableKnob> (*editor, destination, -1, parameterId, name, grain);
        knob->setRange (0.0, 1.0);
        knob->setValue (0.5, juce::dontSendNotification);
        knob->setBounds (bounds);
        window->addAndMakeVisible (*knob);
        knobs.push_back (std::move (knob));
        return *knobs.back();
    }

    // Slot `slot` routes `source` to the plain destination at `depth`; the knobs see it at once.
    void route (int slot, int source, int destination, float depth)
    {
        orlune::test::ui::setRoute (*processor, slot, source, destination, 0, 0, depth);
        refreshRoutes();
    }

    // The manager's rebuild, and its change message delivered to every knob now.
    void refreshRoutes()
    {
        auto& manager = *PluginEditorTestAccess::modulationManager (*editor);
        manager.rebuildNowForUi();
        for (auto& knob : knobs)
            knob->changeListenerCallback (&manager);
    }

    void setBipolar (int lfo, bool bipolar)
    {
        auto* parameter = processor->getValueTreeState().getParameter ("LFO" + juce::String (lfo) + "_BIPOLAR");
        parameter->setValueNotifyingHost (bipolar ? 1.0f : 0.0f);
    }

    // The point of ring `ring` at the knob's proportion p, in the knob's coordinates.
    static juce::Point<float> ringPoint (ModulatableKnob& knob, int ring, float p)
    {
        const auto rotary = knob.getRotaryParameters();
        return knob.getModulationAdornmentGeometry().getPointOnRing (
            rotary.startAngleRadians + p * (rotary.endAngleRadians - rotary.startAngleRadians), ring);
    }

    // Where route `index`'s depth handle sits.
    juce::Point<float> handleOf (ModulatableKnob& knob, int index)
    {
        const auto& r = knob.activeModulations.at ((size_t)index);
        const float depth = orlune::test::ui::routeValue (*processor, r.slotIndex, "_DEPTH");
        return ringPoint (knob, index, knob.getEndpointProportionForModulation (r, depth));
    }

    // The window's picture of the knob, in the knob's coordinates.
    juce::Image paintKnob (ModulatableKnob& knob)
    {
        return orlune::test::ui::paintToImage (*window).getClippedImage (knob.getBounds());
    }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
    std::vector<std::unique_ptr<ModulatableKnob>> knobs;
};
