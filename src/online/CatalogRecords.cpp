#include "online/CatalogRecords.h"

#include "core/DisplayText.h"
#include "core/JsonValue.h"
#include "core/SaturatingVarNumbers.h"
#include "online/LenientJson.h"

#include <cstring>

namespace orlune::online
{
namespace
{
// JUCE's JSON reader decodes each \u escape on its own, so a character beyond the Basic
// Multilingual Plane sent as an escaped pair ("\ud83d\ude00") arrives as its two surrogate
// halves. Each high half followed by a low one becomes the character they encode; any other
// half is left for the cleaning to drop.
juce::String joinSurrogatePairs (const juce::String& text)
{
    const auto isHigh = [] (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; };
    const auto isLow = [] (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; };

    auto p = text.getCharPointer();
    while (! p.isEmpty() && ! isHigh (*p))
        ++p;
    if (p.isEmpty())
        return text;

    // Every pair shrinks from two three-byte halves to one four-byte character.
    juce::HeapBlock<char> joined (text.getNumBytesAsUTF8() + 1);
    const auto* start = text.getCharPointer().getAddress();
    const auto before = (size_t) (p.getAddress() - start);
    std::memcpy (joined.get(), start, before);
    juce::CharPointer_UTF8 out (joined.get() + before);
    while (! p.isEmpty())
    {
        auto c = p.getAndAdvance();
        if (isHigh (c) && isLow (*p))
            c = 0x10000 + ((c - 0xd800) << 10) + (p.getAndAdvance() - 0xdc00);
        out.write (c);
    }
    out.writeNull();
    return juce::String (juce::CharPointer_UTF8 (joined.get()));
}

// Catalog text is cut to its first kMaxCatalogTextLength characters, its escaped surrogate
// pairs joined, and cleaned (sanitizeForDisplay) as it is read, so no control or reordering
// character from the server reaches a list row, the detail, a message or a stored record; ids
// are shown too. Only the addresses are kept as sent: the address rules check them.
juce::String catalogText (const juce::String& sent)
{
    return sanitizeForDisplay (joinSurrogatePairs (boundedForDisplay (sent)));
}

juce::String textOf (const juce::var& object, const juce::Identifier& key)
{
    return catalogText (getStr (object, key));
}

juce::StringArray textsOf (const juce::var& object, const juce::Identifier& key)
{
    juce::StringArray texts;
    for (const auto& sent : getStrArray (object, key))
        texts.add (catalogText (sent));
    return texts;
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
