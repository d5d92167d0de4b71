#pragma once

#include "dsp/voice/SynthVoice.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "ui/sample/SampleEditorBay.h"
#include "ui/sample/SampleEditorFixture.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/RecordingGestureAdapter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

namespace orlune::test::ui
{
// Bays at the popup's size (980 x 276) on the suite's processor and its editor, whose Key Seal
// service answers through a recording adapter (not capturing until a test says so). Each test
// starts with both slots empty, oscillator 1 on the wavetable engine with Dedav mode on and
// GRAINFIELD off, and the grain parameters at their defaults. A bay made `underEditor` sits
// in the editor (so its knobs exist); either way it is not on screen. Message thread.
class SampleBayGrainFixture : public EditorTestFixture
{
protected:
    void SetUp() override
    {
        EditorTestFixture::SetUp();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        adapter = &RecordingGestureAdapter::installOn (*PluginEditorTestAccess::keysealService (*editor));
        for (int osc = 1; osc <= 2; ++osc)
        {
            processor->clearSampleForOsc (osc);
            const juce::String prefix = "OSC" + juce::String (osc);
            setParameter ((prefix + "_ENGINE_TYPE").toRawUTF8(), 1.0f);
            setParameter ((prefix + "_GRAINFIELD_ENABLE").toRawUTF8(), 0.0f);
            setParameter (("osc" + juce::String (osc) + "_forge_mode").toRawUTF8(), osc == 1 ? 1.0f : 0.0f);
            for (auto* p : processor->getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
                    ranged != nullptr && ranged->getParameterID().startsWith (prefix + "_GRAIN_"))
                    ranged->setValueNotifyingHost (ranged->getDefaultValue());
        }
    }

    void TearDown() override
    {
        bays.clear();
        editor.reset();
        for (int osc = 1; osc <= 2; ++osc)
            processor->clearSampleForOsc (osc);
    }

    SampleEditorBay& makeBay (int slot = 1, bool underEditor = false)
    {
        bays.push_back (std::make_unique<SampleEditorBay> (*processor, processor->getValueTreeState(), slot));
        auto& bay = *bays.back();
        if (underEditor)
            editor->addChildComponent (bay);
        bay.setSize (980, 276);
        return bay;
    }

    // Oscillator 1 playing a loaded sample through the grain engine.
    static void playGrainSample (int osc = 1)
    {
        processor->setSampleAssetForOsc (osc, makeSineSampleAsset ("kick.wav", 0.5, 48000.0, 2), nullptr);
        const juce::String prefix = "OSC" + juce::String (osc);
        setParameter ((prefix + "_ENGINE_TYPE").toRawUTF8(), 2.0f);
        setParameter ((prefix + "_GRAINFIELD_ENABLE").toRawUTF8(), 1.0f);
    }

    // A frame of `grains` active grains at load `fill`, as the first voice's engine of slot
    // 1 publishes it.
    static void publishGrains (int grains, float fill)
    {
        ORLUNE::Granular::GrainTelemetryFrame frame;
        frame.grainCount = frame.activeCount = grains;
        frame.fill = fill;
        frame.scanPosition = 0.4f;
        for (int i = 0; i < grains; ++i)
            frame.grains[(size_t)i] = {0.3f + 0.02f * (float)i, 0.1f * (float)(i % 8), 0.12f, (float)(i % 5 - 2) * 0.3f};
        auto& engine = dynamic_cast<SynthVoice*> (processor->getSynth().getVoice (0))->getGranularEngine (0);
        engine.setTelemetryEnabled (true);
        engine.publishFrame (frame);
    }

    // Records begin/value/end of the parameters it watches, as "<id> begin", "<id> 0.5", "<id> end".
    struct GestureLog : juce::AudioProcessorParameter::Listener
    {
        explicit GestureLog (std::initializer_list<const char*> ids)
        {
            for (const char* id : ids)
            {
                auto* p = processor->getValueTreeState().getParameter (id);
                watched.push_back (p);
                p->addListener (this);
            }
        }
        ~GestureLog() override
        {
            for (auto* p : watched)
                p->removeListener (this);
        }
        juce::RangedAudioParameter* find (int index) const
        {
            for (auto* p : watched)
                if (p->getParameterIndex() == index)
                    return p;
            return nullptr;
        }
        void parameterValueChanged (int index, float) override
        {
            auto* p = find (index);
            entries.push_back ((p->getParameterID() + " " + juce::String (p->convertFrom0to1 (p->getValue()), 2)).toStdString());
        }
        void parameterGestureChanged (int index, bool starting) override
        {
            entries.push_back ((find (index)->getParameterID() + (starting ? " begin" : " end")).toStdString());
        }
        std::vector<juce::RangedAudioParameter*> watched;
        std::vector<std::string> entries;
    };

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    RecordingGestureAdapter* adapter = nullptr;
    std::vector<std::unique_ptr<SampleEditorBay>> bays;
};
} // namespace orlune::test::ui
