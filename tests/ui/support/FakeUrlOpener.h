#pragma once

#include "support/MessagePump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace orlune::test::ui
{
// Stands in for the desktop's `xdg-open` for one scope: an executable of that name, first on
// PATH, that writes its arguments (one a line) to a file and exits. Message thread.
class FakeUrlOpener
{
public:
    FakeUrlOpener()
    {
        auto script = folder / "xdg-open";
        script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + record.getFullPathName() + ".part\"\nmv \"" +
                                    record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        const auto path = folder.get().getFullPathName() + ":" + juce::SystemStats::getEnvironmentVariable ("PATH", {});
        pathVariable = std::make_unique<ScopedEnvironmentVariable> ("PATH", path.toRawUTF8());
    }

    // The arguments of the opener's last run, waiting up to `timeoutMs` for it; empty when
    // it did not run.
    juce::StringArray waitForArguments (int timeoutMs = 60000) const
    {
        pumpMessagesUntil ([this] { return record.existsAsFile(); }, timeoutMs);
        juce::StringArray lines;
        if (record.existsAsFile())
            lines.addLines (record.loadFileAsString().trimEnd());
        return lines;
    }

    bool ran() const { return record.existsAsFile(); }

private:
    TempFolder folder;
    juce::File record = folder / "arguments.txt";
    std::unique_ptr<ScopedEnvironmentVariable> pathVariable;
};

// True while some child of this process has ended without being reaped (a zombie).
inline bool hasDefunctChildren()
{
    const auto self = (int)::getpid();
    bool found = false;
    if (auto* proc = ::opendir ("/proc"))
    {
        while (auto* entry = ::readdir (proc))
        {
            const juce::String name (entry->d_name);
            if (!name.containsOnly ("0123456789"))
                continue;
            const auto stat = juce::File ("/proc/" + name + "/stat").loadFileAsString();
            // "pid (comm) state ppid ...": the fields after the last ')'.
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), true);
            if (fields.size() >= 2 && fields[0] == "Z" && fields[1].getIntValue() == self)
                found = true;
        }
        ::closedir (proc);
    }
    return found;
}
} // namespace orlune::test::ui
