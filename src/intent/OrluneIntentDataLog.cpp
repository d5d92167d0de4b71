#include "intent/OrluneIntentDataLog.h"

#include "core/DataSharingConsent.h"
#include "core/OneLineJson.h"
#include "core/OrluneDataPaths.h"
#include "core/Sha256Text.h"
#include "core/StateParams.h"
#include "intent/DataLogWriter.h"

namespace orlune::intent
{
namespace
{
juce::File makeSessionFile (const juce::String& sessionId)
{
    const auto name = "intent_session_" + juce::Time::getCurrentTime().formatted ("%Y%m%d_%H%M%S") + "_" +
                      sessionId.substring (0, 8) + ".jsonl";
    return OrluneDataPaths::getIntentDatasetsDir().getChildFile (name);
}

juce::var buildInfo()
{
    auto* build = new juce::DynamicObject();
    build->setProperty ("intentEngine", "intent-engine-0.5.0");
    build->setProperty ("compiler", "patch-compiler-0.5.0");
    return juce::var (build);
}
} // namespace

OrluneIntentDataLog::OrluneIntentDataLog()
    : sessionId (juce::Uuid().toString()), sessionFile (makeSessionFile (sessionId)),
      writer (std::make_unique<DataLogWriter> (sessionFile))
{
}

OrluneIntentDataLog::~OrluneIntentDataLog() = default;

bool OrluneIntentDataLog::isLogging() const
{
    return enabled && DataSharingConsent::isOn();
}

void OrluneIntentDataLog::writeEvent (const juce::String& eventName, juce::DynamicObject::Ptr payload)
{
    queueEvent (eventName, [payload] { return payload; });
}

void OrluneIntentDataLog::queueEvent (const juce::String& eventName, PayloadBuilder buildPayload)
{
    const juce::ScopedLock guard (lock);
    if (!isLogging())
        return;

    juce::DynamicObject::Ptr event (new juce::DynamicObject());
    event->setProperty ("schema", "orlune.intent.datalog");
    event->setProperty ("schemaVersion", "1.0.0");
    event->setProperty ("event", eventName);
    event->setProperty ("tsUtc", juce::Time::getCurrentTime().toISO8601 (true));
    event->setProperty ("timestampMs", juce::Time::currentTimeMillis());
    event->setProperty ("sessionId", sessionId);
    event->setProperty ("seq", ++seq);
    if (eventName == "generate")
        lastGenerateSeq = seq;
    event->setProperty ("build", buildInfo());

    writer->queue (eventName, [event, build = std::move (buildPayload)]() -> juce::var {
        if (build != nullptr)
            if (const auto payload = build())
                for (const auto& member : payload->getProperties())
                    event->setProperty (member.name, member.value); // an envelope name keeps its place
        return juce::var (event.get());
    });
}

int OrluneIntentDataLog::getSeq() const
{
    const juce::ScopedLock guard (lock);
    return seq;
}

int OrluneIntentDataLog::getLastGenerateSeq() const
{
    const juce::ScopedLock guard (lock);
    return lastGenerateSeq;
}

void OrluneIntentDataLog::setOnLineWritten (std::function<void (const juce::String&)> callback)
{
    writer->onLineWritten = std::move (callback);
}

void OrluneIntentDataLog::waitUntilWritten()
{
    writer->waitUntilIdle();
}

juce::var OrluneIntentDataLog::stateSnapshotToVar (const juce::ValueTree& state)
{
    StateParamMap params;
    collectStateParams (state, params);
    return snapshotToVar (params);
}

juce::var OrluneIntentDataLog::snapshotToVar (const StateParamMap& params)
{
    static const juce::Identifier idKey ("id"), valueKey ("value");

    juce::Array<juce::var> entries;
    entries.ensureStorageAllocated ((int) params.size());
    for (const auto& [id, value] : params)
    {
        auto* entry = new juce::DynamicObject();
        entry->setProperty (idKey, id);
        entry->setProperty (valueKey, value);
        entries.add (juce::var (entry));
    }
    return entries;
}

juce::String OrluneIntentDataLog::stateHash (const juce::ValueTree& state)
{
    return sha256String (toOneLineJson (stateSnapshotToVar (state)));
}
} // namespace orlune::intent
