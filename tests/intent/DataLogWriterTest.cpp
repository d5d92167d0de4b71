#include "intent/DataLogWriter.h"

#include "intent/DataLogTestSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using orlune::intent::DataLogWriter;

juce::var eventNamed (const char* name)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject());
    object->setProperty ("event", name);
    return object.get();
}

// What waited when sharing was turned off never lands: a line queued before an opt-out is
// dropped although sharing is on again (here or in another instance) by the time the writer
// gets to it, and a line queued after the opt-in is written.
TEST (DataLogWriter, ALineQueuedBeforeAnOptOutIsDroppedAlsoAfterAnOptIn)
{
    orlune::test::ScopedDataSharing sharing (true);
    orlune::test::TempFolder temp;
    const auto file = temp / "intent_session_x.jsonl";
    juce::WaitableEvent building, release;
    {
        DataLogWriter writer (file);
        writer.queue ("before", [&]
        {
            building.signal();
            release.wait (10000);
            return eventNamed ("before");
        });
        writer.queue ("queued too", [] { return eventNamed ("queued too"); });
        ASSERT_TRUE (building.wait (10000));
        orlune::DataSharingConsent::setOn (false);
        orlune::DataSharingConsent::setOn (true);
        writer.queue ("after", [] { return eventNamed ("after"); });
        release.signal();
        writer.waitUntilIdle();
    }

    juce::StringArray events;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        if (line.isNotEmpty())
            events.add (juce::JSON::parse (line)["event"].toString());
    EXPECT_EQ (events, juce::StringArray{"after"});
}
} // namespace
