#include "ui/editor/PlaceholderCallLog.h"

namespace orlune::ui
{
namespace
{
PlaceholderCallLog* livingLog = nullptr;
}

PlaceholderCallLog::PlaceholderCallLog()
{
    jassert (livingLog == nullptr);
    livingLog = this;
}

PlaceholderCallLog::~PlaceholderCallLog()
{
    if (livingLog == this)
        livingLog = nullptr;
}

void PlaceholderCallLog::record (const juce::String& call)
{
    if (livingLog != nullptr)
        livingLog->calls.add (call);
}

void PlaceholderCallLog::record (const char* call)
{
    if (livingLog != nullptr)
        livingLog->calls.add (call);
}
} // namespace orlune::ui
