#pragma once

#include "keyseal/Controller.h"
#include "keyseal/TargetRegistry.h"
#include "processor/PluginProcessor.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/foundation/readouts/OrluneNativeReadoutOverlay.h"
#include "ui/keyseal/KeysealInteractionService.h"
#include "support/MessagePump.h"
#include "ui/support/PluginEditorTestAccess.h"

#include <memory>

// The editor of the suite's processor with its Key Seal service, every note's locks cleared,
// WRITE off, no MIDI learn waiting, the remembered note at 60 and oscillator 1 on the
// virtual-analogue engine at the start of each test.
class KeysealFixture : public EditorTestFixture
{
protected:
    using Service = KeysealInteractionService;
    using Adapter = KeysealGestureAdapter;

    void SetUp() override
    {
        EditorTestFixture::SetUp();
        // An earlier restore (undo, preset load) records no undo step until its notifications ran.
        orlune::test::pumpMessagesUntil ([] { return !processor->isStateLoadInProgress(); });
        // An earlier test's parameter gesture becomes its step now, not inside this test.
        processor->flushPendingUndoCommit();
        controller().setPublishFaultInjector (nullptr);
        ASSERT_TRUE (controller().clearAllLocks());
        controller().setSelectedNote (60);
        // Oscillator 1 on the virtual-analogue engine, where its wave is a lockable target.
        setPlainValue ("OSC1_ENGINE_TYPE", 0.0f);
        processor->cancelMidiLearn();
        editor = makeEditor();
        ASSERT_NE (editor, nullptr);
        service = PluginEditorTestAccess::keysealService (*editor).get();
        control.setBounds (0, 0, 80, 40);
        otherControl.setBounds (0, 0, 80, 40);
    }

    void TearDown() override
    {
        editor.reset();
        controller().setPublishFaultInjector (nullptr);
    }

    static ORLUNE::KeySeal::Controller& controller() { return processor->getKeySealController(); }

    static ORLUNE::KeySeal::TargetId target (const char* id)
    {
        return ORLUNE::KeySeal::TargetRegistry::findByPersistentId (id)->id;
    }

    static juce::RangedAudioParameter& parameter (const char* id)
    {
        return *processor->getValueTreeState().getParameter (id);
    }

    static float plainValue (const char* id) { return processor->getValueTreeState().getRawParameterValue (id)->load(); }

    static void setPlainValue (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // A note-on from the host's MIDI, as the audio block reports it.
    static void playNote (int note)
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        processor->processBlock (buffer, midi);
    }

    // WRITE on, the page hidden, with the note chosen in the interface.
    void armWithNote (int note)
    {
        if (service->writeState == Service::Off)
            service->toggleWrite (nullptr);
        service->selectNoteFromUi (note);
    }

    // The lock of the note on the target, if any: a pointer into `locks`.
    static const ORLUNE::KeySeal::LockInfo* lockOf (const std::vector<ORLUNE::KeySeal::LockInfo>& locks,
                                                    const char* id)
    {
        for (const auto& lock : locks)
            if (lock.persistentTargetId == id)
                return &lock;
        return nullptr;
    }

    static std::size_t undoSteps() { return processor->soundState().undoHistory().getUndoStack().size(); }

    // The texts the service's readout shows (title, value, note, badge).
    const OrluneNativeReadoutOverlay::Payload& shownReadout() const { return service->readoutOverlay->getPayload(); }

    std::unique_ptr<MirewhelpAudioProcessorEditor> editor;
    Service* service = nullptr;
    juce::Component control, otherControl;
};
