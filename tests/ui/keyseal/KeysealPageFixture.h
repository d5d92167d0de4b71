#pragma once

#include "keyseal/Document.h"
#include "keyseal/KeySealIds.h"
#include "processor/state/undo/UndoHistory.h"
#include "ui/keyseal/KeysealFixture.h"
#include "ui/keyseal/KeysealPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

// The Key Seal page of the fixture's editor, showing (page 6) at its design size of
// 1217 x 770 with the remembered note 60.
class KeysealPageFixture : public KeysealFixture
{
protected:
    using Page = KeysealPanel;
    using Region = KeysealPanel::HitRegion;
    using Mode = ORLUNE::KeySeal::LockMode;

    void SetUp() override
    {
        KeysealFixture::SetUp();
        if (HasFatalFailure())
            return;
        editor->setPage (6);
        page().setBounds (0, 0, 1217, 770);
        page().statusText.clear();
    }

    KeysealPanel& page() { return *PluginEditorTestAccess::keysealPanel (*editor); }

    // A design point in the page's pixels.
    juce::Point<float> at (float x, float y) { return page().computeLayout().design (x, y, 0, 0).getPosition(); }

    void press (juce::Point<float> position, juce::ModifierKeys mods = {})
    {
        page().mouseDown (orlune::test::ui::mouseEventAt (page(), position, mods));
    }

    // Locks written behind the page's back, then shown: ABS at the unit position 0.5.
    void lockTargets (int note, std::initializer_list<const char*> ids)
    {
        for (const auto* id : ids)
            ASSERT_TRUE (controller().setLock (note, target (id), Mode::Absolute, 0.5f)) << id;
        showLocks();
    }

    // The first `count` registry targets that do not need the sample or grain engines.
    void lockFirstTargets (int note, int count)
    {
        int written = 0;
        for (const auto& definition : ORLUNE::KeySeal::kDefinitions)
        {
            if (written == count)
                break;
            if (!definition.isDiscrete && controller().isTargetEligible (definition.persistentId, note))
            {
                ASSERT_TRUE (controller().setLock (note, definition.id, Mode::Absolute, 0.5f));
                ++written;
            }
        }
        showLocks();
    }

    // A lock whose target the registry no longer knows, added to the note's stored locks.
    void addLegacyLock (int note, const char* id)
    {
        auto keySeal = processor->getValueTreeState().state.getChildWithName (ORLUNE::KeySeal::Ids::keySeal);
        ASSERT_TRUE (keySeal.isValid());
        auto noteNode = ORLUNE::KeySeal::Document::findNoteNode (keySeal, note);
        ASSERT_TRUE (noteNode.isValid());
        juce::ValueTree lock (ORLUNE::KeySeal::Ids::lock);
        lock.setProperty (ORLUNE::KeySeal::Ids::target, id, nullptr);
        lock.setProperty (ORLUNE::KeySeal::Ids::mode, ORLUNE::KeySeal::Ids::kAbsolute, nullptr);
        lock.setProperty (ORLUNE::KeySeal::Ids::value, 0.5f, nullptr);
        noteNode.appendChild (lock, nullptr);
        showLocks();
    }

    void showLocks()
    {
        service->refreshCaches (true);
        page().refreshFromController (false);
    }

    void selectLock (const char* id)
    {
        for (size_t i = 0; i < page().locks.size(); ++i)
            if (page().locks[i].persistentTargetId == id)
                page().selectRow ((int)i);
        ASSERT_EQ (page().selectedTargetId, id);
    }

    // Undo steps are compared by their snapshots (the history is capped, so its size may stay):
    // an edit made one step when the newest step holds the sound as it was before the edit.
    static juce::String soundKey() { return processor->captureUndoSnapshot().key; }
    static juce::String newestStep()
    {
        const auto& steps = processor->soundState().undoHistory().getUndoStack();
        return steps.empty() ? juce::String() : steps.back().key;
    }

    float storedValue (int note, const char* id)
    {
        const auto listed = controller().listLocks (note);
        const auto* lock = lockOf (listed, id);
        return lock != nullptr ? lock->value : -99.0f;
    }
};
