#include "online/CatalogRecords.h"

#include "core/JsonValue.h"
#include "core/SaturatingVarNumbers.h"
#include "online/LenientJson.h"

namespace orlune::online
{
namespace
{
// The delivery's "available" member read as a flag.
bool availabilityFlag (const juce::var& member)
{
    if (member.isBool())
        return static_cast<bool> (member);
    if (member.isInt() || member.isInt64() || member.isDouble())
        return saturatingInt32 (member) != 0; // 0.5 reads false
    if (member.isString())
    {
        const auto text = member.toString().trim().toLowerCase();
        return text == "true" || text == "1" || text == "yes" || text == "enabled";
    }
    return false;
}
} // namespace

PreviewStatus previewStatusFromText (const juce::String& text)
{
    const auto status = text.trim().toLowerCase();
    if (status == "ready" || status == "attached")
        return PreviewStatus::Ready;
    if (status == "pending")
        return PreviewStatus::Pending;
    if (status == "missing")
        return PreviewStatus::Missing;
    return PreviewStatus::Unknown;
}

PresetItem parsePresetItem (const juce::var& value)
{
    PresetItem item;
    if (! isJsonObject (value))
        return item;

    item.id = getInt (value, "id", 0);
    item.slug = getStr (value, "slug");
    item.title = getStr (value, "title");
    item.excerpt = getStr (value, "excerpt");
    item.source = getStr (value, "source");
    item.creator = getStr (value, "creator");
    item.author = getStr (value, "author");
    if (item.author.isEmpty())
        item.author = item.creator;
    if (item.creator.isEmpty())
        item.creator = item.author;

    item.assetClass = getStr (value, "asset_class");
    item.genres = getStrArray (value, "genres");
    item.tags = getStrArray (value, "tags");

    const auto& preview = value["preview"];
    item.preview.status = previewStatusFromText (getStr (preview, "status"));
    item.preview.url = getStr (preview, "url");
    item.preview.lengthMs = getInt (preview, "length_ms", 0);

    const auto& links = value["links"];
    item.linkSelf = getStr (links, "self");
    item.linkWeb = getStr (links, "web");

    item.updatedAt = getStr (value, "updated_at");
    return item;
}

ListResponse parseListResponse (const juce::var& root)
{
    ListResponse response;
    if (! isJsonObject (root))
        return response;

    if (const auto* data = root["data"].getArray())
    {
        response.items.reserve ((size_t) data->size());
        for (const auto& element : *data)
            response.items.push_back (parsePresetItem (element));
    }

    const auto& meta = root["meta"];
    response.page = getInt (meta, "page", 1);
    response.perPage = getInt (meta, "per_page", 12);
    response.total = getInt (meta, "total", 0);
    response.totalPages = getInt (meta, "total_pages", 0);

    const auto& links = root["links"];
    response.next = getStr (links, "next");
    response.prev = getStr (links, "prev");
    return response;
}

DetailResponse parseDetailResponse (const juce::var& root)
{
    DetailResponse detail;
    if (! isJsonObject (root))
        return detail;

    detail.item = parsePresetItem (root);
    detail.description = getStr (root, "description");
    if (detail.description.isEmpty())
        detail.description = detail.item.excerpt;

    auto& delivery = detail.delivery;
    if (const auto& block = root["delivery"]; isJsonObject (block))
    {
        if (const auto& available = block["available"]; ! available.isVoid() && ! available.isUndefined())
        {
            delivery.availableKnown = true;
            delivery.available = availabilityFlag (available);
        }
        delivery.reason = getStr (block, "reason");
        delivery.packageId = getStr (block, "package_id");
        delivery.presetId = getStr (block, "preset_id");
        delivery.sha256 = getStr (block, "sha256");
        delivery.version = getStr (block, "version");
        delivery.sizeBytes = getInt64 (block, "size_bytes", 0);
    }

    const auto& package = root["package"];
    if (delivery.packageId.isEmpty())
        delivery.packageId = getStr (package, "package_id");
    if (delivery.version.isEmpty())
        delivery.version = getStr (package, "version");
    if (delivery.sha256.isEmpty())
        delivery.sha256 = getStr (package, "sha256");
    if (delivery.sizeBytes < 1)
        delivery.sizeBytes = getInt64 (package, "size_bytes", 0);

    detail.packageId = getStr (package, "package_id");
    if (detail.packageId.isEmpty())
        detail.packageId = delivery.packageId;
    detail.packageSchemaVersion = getInt (package, "package_schema_version", 0);
    detail.validationStatus = getStr (package, "validation_status");

    const auto& compatibility = root["compatibility"];
    detail.policyVersion = getStr (compatibility, "policy_version");
    detail.orluneVersionMin = getStr (compatibility, "orlune_version_min");
    return detail;
}
} // namespace orlune::online
