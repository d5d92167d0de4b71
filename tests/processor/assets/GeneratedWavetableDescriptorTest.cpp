#include "processor/assets/GeneratedWavetableDescriptor.h"

#include <gtest/gtest.h>

#include <limits>

using ORLUNE::GeneratedWT::GeneratedWavetableDescriptor;

// Numbers a "metadata.json" (or a state) holds beyond a field's range saturate at its limits,
// where converting them as they are would be undefined; in-range numbers read as they are.
TEST (GeneratedWavetableDescriptor, OutsizedNumbersSaturate)
{
    const auto parsed = juce::JSON::parse (R"({"generatedId": "g", "frameCount": 1e300, "frameSize": -1e300,
        "sourceChannels": 4294967296, "sourceLengthSamples": 1e300, "regionStart01": -1e300,
        "regionEnd01": 0.75, "sourceSampleRate": 1e300, "schemaVersion": 3})");
    ASSERT_TRUE (parsed.isObject());

    juce::ValueTree record ("GeneratedWavetable");
    for (const auto& property : parsed.getDynamicObject()->getProperties())
        record.setProperty (property.name, property.value, nullptr);

    for (const auto& d : {GeneratedWavetableDescriptor::fromJson (parsed), GeneratedWavetableDescriptor::fromTree (record)})
    {
        EXPECT_EQ (d.generatedId, "g");
        EXPECT_EQ (d.frameCount, std::numeric_limits<int32_t>::max());
        EXPECT_EQ (d.frameSize, std::numeric_limits<int32_t>::min());
        EXPECT_EQ (d.sourceChannels, std::numeric_limits<int32_t>::max());
        EXPECT_GT (d.sourceLengthSamples, int64_t{9'000'000'000'000'000'000});
        EXPECT_EQ (d.regionStart01, std::numeric_limits<float>::lowest());
        EXPECT_EQ (d.regionEnd01, 0.75f);
        EXPECT_EQ (d.sourceSampleRate, 1e300);
        EXPECT_EQ (d.schemaVersion, 3);
    }
}
