#include "online/CatalogRecords.h"

#include "core/DisplayText.h"
#include "core/JsonValue.h"
#include "core/SaturatingVarNumbers.h"
#include "online/LenientJson.h"

namespace orlune::online
{
namespace
{
// Catalog text is cleaned as it is read (sanitizeForDisplay), so no control or reordering
// character from the server reaches a list row, the detail, a message or a stored record; ids
// are shown too. Only the addresses are kept as sent: the address rules check them.
juce::String textOf (const juce::var& object, const juce::Identifier& key)
{
    return sanitizeForDisplay (getStr (object, key));
}

juce::StringArray textsOf (const juce::var& object, const juce::Identifier& key)
{
    return sanitizeForDisplay (getStrArray (object, key));
}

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
    item.slug = textOf (value, "slug");
    item.title = textOf (value, "title");
    item.excerpt = textOf (value, "excerpt");
    item.source = textOf (value, "source");
    item.creator = textOf (value, "creator");
    item.author = textOf (value, "author");
    if (item.author.isEmpty())
        item.author = item.creator;
    if (item.creator.isEmpty())
        item.creator = item.author;

    item.assetClass = textOf (value, "asset_class");
    item.genres = textsOf (value, "genres");
    item.tags = textsOf (value, "tags");

    const auto& preview = value["preview"];
    item.preview.status = previewStatusFromText (getStr (preview, "status"));
    item.preview.url = getStr (preview, "url");
    item.preview.lengthMs = getInt (preview, "length_ms", 0);

    const auto& links = value["links"];
    item.linkSelf = getStr (links, "self");
    item.linkWeb = getStr (links, "web");

    item.updatedAt = textOf (value, "updated_at");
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
    // Taken as sent, a page of -5 made Load More ask for page 1 again, and a page of INT_MAX
    // had no next page number.
    response.page = juce::jlimit (1, ListResponse::kMaxPage, getInt (meta, "page", 1));
    response.perPage = juce::jlimit (1, ListResponse::kMaxPerPage, getInt (meta, "per_page", 12));
    response.total = juce::jmax (0, getInt (meta, "total", 0));
    response.totalPages = juce::jlimit (0, ListResponse::kMaxPage, getInt (meta, "total_pages", 0));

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
    detail.description = textOf (root, "description");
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
        delivery.reason = textOf (block, "reason");
        delivery.packageId = textOf (block, "package_id");
        delivery.presetId = textOf (block, "preset_id");
        delivery.sha256 = textOf (block, "sha256");
        delivery.version = textOf (block, "version");
        delivery.sizeBytes = getInt64 (block, "size_bytes", 0);
    }

    const auto& package = root["package"];
    if (delivery.packageId.isEmpty())
        delivery.packageId = textOf (package, "package_id");
    if (delivery.version.isEmpty())
        delivery.version = textOf (package, "version");
    if (delivery.sha256.isEmpty())
        delivery.sha256 = textOf (package, "sha256");
    if (delivery.sizeBytes < 1)
        delivery.sizeBytes = getInt64 (package, "size_bytes", 0);

    detail.packageId = textOf (package, "package_id");
    if (detail.packageId.isEmpty())
        detail.packageId = delivery.packageId;
    detail.packageSchemaVersion = getInt (package, "package_schema_version", 0);
    detail.validationStatus = textOf (package, "validation_status");

    const auto& compatibility = root["compatibility"];
    detail.policyVersion = textOf (compatibility, "policy_version");
    detail.orluneVersionMin = textOf (compatibility, "orlune_version_min");
    return detail;
}
} // namespace orlune::online
