#pragma once

#include "core/DisplayText.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace orlune::online
{
// The records the Community catalog's JSON answers are read into. Plain values; reading
// never fails: a missing, null or ill-typed member gives the field's default, and a value
// that is not a JSON object gives a record of defaults. Any thread.

// The most characters a text field (a title, a description, a tag, ...) keeps; the rest is
// cut off as it is read, as the texts of local presets are (kMaxDisplayTextLength).
inline constexpr int kMaxCatalogTextLength = kMaxDisplayTextLength;

// The state of an entry's audio preview.
enum class PreviewStatus
{
    Missing = 0,
    Pending = 1,
    Ready = 2,
    Unknown = 3
};

// "missing", "pending", "ready" or "attached" (trimmed, any case); anything else is Unknown.
PreviewStatus previewStatusFromText (const juce::String& text);

// One catalog entry.
struct PresetItem
{
    struct Preview
    {
        PreviewStatus status = PreviewStatus::Unknown;
        juce::String url;  // the address of the audio preview
        int lengthMs = 0;
    };

    // What an entry needs and offers, as lists of names; the catalog does not send them yet.
    struct Capabilities
    {
        juce::StringArray runtime;
        juce::StringArray authoring;
        juce::StringArray presentation;
    };

    int id = 0;
    juce::String slug;
    juce::String title;
    juce::String excerpt;
    juce::String source;
    juce::String creator; // with `author`: when only one is sent, both hold it
    juce::String author;
    juce::String assetClass;
    juce::StringArray genres;
    juce::StringArray tags;
    Capabilities capabilities;
    Preview preview;
    juce::String linkSelf;
    juce::String linkWeb;
    juce::String updatedAt; // the server's text (cleaned for display, not parsed)
};

// One page of the catalog list. The paging facts are brought into range: a page from 1 to
// kMaxPage (so the next page's number is never out of range), a page size from 1 to
// kMaxPerPage, totals of 0 or more.
struct ListResponse
{
    static constexpr int kMaxPage = 1000000;
    static constexpr int kMaxPerPage = 100;

    std::vector<PresetItem> items;
    int page = 1;
    int perPage = 12;
    int total = 0;
    int totalPages = 0;
    juce::String next;
    juce::String prev;
};

// What is needed to download and check an entry's share package.
struct DeliveryInfo
{
    bool available = false;
    bool availableKnown = false; // the server sent a non-null "available"
    juce::String reason;
    juce::String packageId;
    juce::String presetId;
    juce::String sha256;         // as sent; checked by the verifier
    juce::int64 sizeBytes = 0;   // 0 or less: not stated
    juce::String version;
};

// The detail of one catalog entry.
struct DetailResponse
{
    PresetItem item;
    juce::String description;   // the item's excerpt when the server sends none
    DeliveryInfo delivery;
    juce::String packageId;     // the package block's id, else the delivery's
    int packageSchemaVersion = 0;
    juce::String validationStatus;
    juce::String policyVersion;
    juce::String orluneVersionMin;
};

PresetItem parsePresetItem (const juce::var& value);

// The root of a list answer: "data" entries, "meta" paging, "links" next and previous.
ListResponse parseListResponse (const juce::var& root);

// The root of a detail answer, with the "package" block filling in what the delivery lacks.
DetailResponse parseDetailResponse (const juce::var& root);
} // namespace orlune::online
