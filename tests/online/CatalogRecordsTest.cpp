#include "online/CatalogRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace orlune::online;

juce::var json (const char* text)
{
    const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (text));
    EXPECT_TRUE (parsed.isObject()) << text;
    return parsed;
}

TEST (CatalogRecords, ItemsListsAndDetailsReadLeniently)
{
    struct Case
    {
        const char* what;
        const char* json;
        std::function<void (const juce::var&)> check;
    };

    const auto item = [] (const juce::var& v) { return parsePresetItem (v); };
    const auto detail = [] (const juce::var& v) { return parseDetailResponse (v); };

    const Case cases[] = {
        { "author without creator fills both", R"({"author": "Night Owl"})",
          [&] (auto& v) {
              EXPECT_EQ (item (v).creator, "Night Owl");
              EXPECT_EQ (item (v).author, "Night Owl");
          } },
        { "creator without author fills both", R"({"creator": "Ada"})",
          [&] (auto& v) { EXPECT_EQ (item (v).author, "Ada"); } },
        { "both kept as sent", R"({"creator": "A", "author": "B"})",
          [&] (auto& v) {
              EXPECT_EQ (item (v).creator, "A");
              EXPECT_EQ (item (v).author, "B");
          } },
        { "id as a numeric string", R"({"id": "42"})", [&] (auto& v) { EXPECT_EQ (item (v).id, 42); } },
        { "id as letters", R"({"id": "abc"})", [&] (auto& v) { EXPECT_EQ (item (v).id, 0); } },
        { "id as a boolean", R"({"id": true})", [&] (auto& v) { EXPECT_EQ (item (v).id, 0); } },
        { "genres of strings, objects, null and a number",
          R"({"genres": ["Ambient", {"slug": "", "name": "Techno"}, {"label": ""}, null, 7]})",
          [&] (auto& v) { EXPECT_EQ (item (v).genres, (juce::StringArray { "Ambient", "Techno", "7" })); } },
        { "preview status with blanks and capitals", R"({"preview": {"status": " Attached ", "url": "u", "length_ms": "1500"}})",
          [&] (auto& v) {
              EXPECT_EQ (item (v).preview.status, PreviewStatus::Ready);
              EXPECT_EQ (item (v).preview.url, "u");
              EXPECT_EQ (item (v).preview.lengthMs, 1500);
          } },
        { "preview status outside the four", R"({"preview": {"status": "soon"}})",
          [&] (auto& v) { EXPECT_EQ (item (v).preview.status, PreviewStatus::Unknown); } },
        { "no preview object", R"({"title": "T", "links": {"self": "s", "web": "w"}, "updated_at": "2024"})",
          [&] (auto& v) {
              const auto i = item (v);
              EXPECT_EQ (i.preview.status, PreviewStatus::Unknown);
              EXPECT_EQ (i.preview.url, "");
              EXPECT_EQ (i.preview.lengthMs, 0);
              EXPECT_EQ (i.linkSelf + i.linkWeb + i.updatedAt, "sw2024");
          } },
        { "list without meta", R"({"data": [{"id": 1}, "text", {"id": 3}], "links": {"next": "n"}})",
          [&] (auto& v) {
              const auto list = parseListResponse (v);
              EXPECT_EQ (list.page, 1);
              EXPECT_EQ (list.perPage, 12);
              EXPECT_EQ (list.total, 0);
              ASSERT_EQ (list.items.size(), 3u);
              EXPECT_EQ (list.items[1].id, 0);
              EXPECT_EQ (list.items[2].id, 3);
              EXPECT_EQ (list.next, "n");
          } },
        { "list paging kept as sent", R"({"meta": {"page": "3", "per_page": 0, "total": 7, "total_pages": 2}})",
          [&] (auto& v) {
              const auto list = parseListResponse (v);
              EXPECT_EQ (list.page, 3);
              EXPECT_EQ (list.perPage, 0);
              EXPECT_EQ (list.totalPages, 2);
          } },
        { "available Enabled", R"({"delivery": {"available": "Enabled"}})",
          [&] (auto& v) {
              EXPECT_TRUE (detail (v).delivery.available);
              EXPECT_TRUE (detail (v).delivery.availableKnown);
          } },
        { "available off", R"({"delivery": {"available": "off"}})",
          [&] (auto& v) {
              EXPECT_FALSE (detail (v).delivery.available);
              EXPECT_TRUE (detail (v).delivery.availableKnown);
          } },
        { "available 0.5", R"({"delivery": {"available": 0.5}})",
          [&] (auto& v) {
              EXPECT_FALSE (detail (v).delivery.available);
              EXPECT_TRUE (detail (v).delivery.availableKnown);
          } },
        { "available null", R"({"delivery": {"available": null}})",
          [&] (auto& v) {
              EXPECT_FALSE (detail (v).delivery.available);
              EXPECT_FALSE (detail (v).delivery.availableKnown);
          } },
        { "a package block alone fills the delivery",
          R"({"excerpt": "Short", "package": {"package_id": "p1", "sha256": "ab", "size_bytes": "2048", "version": "1.2",
              "package_schema_version": 2, "validation_status": "valid", "compatibility": {"policy_version": "x"}},
              "compatibility": {"policy_version": "c1", "orlune_version_min": "2.3.0"}})",
          [&] (auto& v) {
              const auto d = detail (v);
              EXPECT_EQ (d.delivery.packageId, "p1");
              EXPECT_EQ (d.delivery.sha256, "ab");
              EXPECT_EQ (d.delivery.sizeBytes, 2048);
              EXPECT_EQ (d.delivery.version, "1.2");
              EXPECT_EQ (d.packageId, "p1");
              EXPECT_EQ (d.packageSchemaVersion, 2);
              EXPECT_EQ (d.validationStatus, "valid");
              EXPECT_EQ (d.policyVersion, "c1");
              EXPECT_EQ (d.orluneVersionMin, "2.3.0");
              EXPECT_EQ (d.description, "Short");
          } },
        { "a delivery size of 0 takes the package's, a delivery digest stays",
          R"({"delivery": {"size_bytes": 0, "sha256": "mine", "package_id": "d1"}, "package": {"size_bytes": 99, "sha256": "theirs"}})",
          [&] (auto& v) {
              const auto d = detail (v);
              EXPECT_EQ (d.delivery.sizeBytes, 99);
              EXPECT_EQ (d.delivery.sha256, "mine");
              EXPECT_EQ (d.packageId, "d1");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.check (json (c.json));
    }
}

TEST (CatalogRecords, ValuesThatAreNoObjectGiveDefaults)
{
    for (const auto& value : { juce::var(), juce::var ("text"), juce::JSON::parse ("[1, 2]") })
    {
        const auto item = parsePresetItem (value);
        EXPECT_EQ (item.id, 0);
        EXPECT_EQ (item.preview.status, PreviewStatus::Unknown);

        const auto list = parseListResponse (value);
        EXPECT_TRUE (list.items.empty());
        EXPECT_EQ (list.page, 1);
        EXPECT_EQ (list.perPage, 12);

        const auto detail = parseDetailResponse (value);
        EXPECT_EQ (detail.packageSchemaVersion, 0);
        EXPECT_FALSE (detail.delivery.availableKnown);
    }
}
} // namespace
