#pragma once

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <vector>

namespace orlune::test::ui
{
// The alert windows on the desktop (dialogs open as windows of their own).
inline std::vector<juce::AlertWindow*> openDialogs()
{
    std::vector<juce::AlertWindow*> dialogs;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            dialogs.push_back (dialog);
    return dialogs;
}

// Ends every modal component with result 0 and waits until no dialog is left.
inline void dismissDialogs()
{
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE (orlune::test::pumpMessagesUntil (
        [] { return openDialogs().empty() && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}
} // namespace orlune::test::ui
