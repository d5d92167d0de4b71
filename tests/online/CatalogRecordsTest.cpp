/*
 * Feeds JSON to the readers of catalog items, lists and details and checks the records that come
 * out. The readers are expected to be lenient: wrong types, absent members and values out of range
 * lead to defaults or clamped numbers, not to an error. Further tests cover what happens to text
 * on the way in, namely dropped characters, joined surrogate pairs and the length bound. Items are
 * read by parsePresetItem, and the same text rules are checked again through parseDetailResponse.
 */
#include "online/CatalogRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
using namespace orlune::online;

// Fails on a literal that does not parse. Without this a typing error would pass unnoticed
// wherever defaults are expected, because the readers accept a value that is no object.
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
        // Receives the parsed JSON and picks the reader itself, so items, lists and details can
        // share one table.
        std::function<void (const juce::var&)> check;
    };

    // Parses afresh on every call, so a check that calls it twice compares two separate records.
    const auto item = [] (const juce::var& v) { return parsePresetItem (v); };
    const auto detail = [] (const juce::var& v) { return parseDetailResponse (v); };

    // The checks capture item and detail by reference, which holds because the table is run within
    // this function. In the genres case five entries become three: an object gives its name, the
    // number 7 becomes text, and null adds nothing.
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
              // The status is compared without its surrounding blanks and without regard to case,
              // and attached is one of the words that mean Ready.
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
              // Joining the three texts checks them in one comparison; a missing or swapped one
              // changes the result.
              EXPECT_EQ (i.linkSelf + i.linkWeb + i.updatedAt, "sw2024");
          } },
        { "list without meta", R"({"data": [{"id": 1}, "text", {"id": 3}], "links": {"next": "n"}})",
          [&] (auto& v) {
              const auto list = parseListResponse (v);
              EXPECT_EQ (list.page, 1);
              EXPECT_EQ (list.perPage, 12);
              EXPECT_EQ (list.total, 0);
              // An entry that is no object still takes its place as an item with default values,
              // so the positions of the others do not move. The assertion stops here on a wrong
              // size, before the indexing below.
              ASSERT_EQ (list.items.size(), 3u);
              EXPECT_EQ (list.items[1].id, 0);
              EXPECT_EQ (list.items[2].id, 3);
              EXPECT_EQ (list.next, "n");
          } },
        { "list paging in range kept as sent", R"({"meta": {"page": "3", "per_page": 48, "total": 7, "total_pages": 2}})",
          [&] (auto& v) {
              const auto list = parseListResponse (v);
              EXPECT_EQ (list.page, 3);
              EXPECT_EQ (list.perPage, 48);
              EXPECT_EQ (list.total, 7);
              // Page 3 of 2 stays as it is: each number is held to its own range and not compared
              // with the others.
              EXPECT_EQ (list.totalPages, 2);
          } },
        { "available Enabled", R"({"delivery": {"available": "Enabled"}})",
          [&] (auto& v) {
              // Two flags are kept: available is the answer, availableKnown tells whether the
              // server gave one. Off and 0.5 both count as a known no, whereas null leaves the
              // answer unknown.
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
              // Without a delivery block, id, digest, size and version are taken from the package
              // block. The size arrives as a string and is still read as a number.
              const auto d = detail (v);
              EXPECT_EQ (d.delivery.packageId, "p1");
              EXPECT_EQ (d.delivery.sha256, "ab");
              EXPECT_EQ (d.delivery.sizeBytes, 2048);
              EXPECT_EQ (d.delivery.version, "1.2");
              EXPECT_EQ (d.packageId, "p1");
              EXPECT_EQ (d.packageSchemaVersion, 2);
              EXPECT_EQ (d.validationStatus, "valid");
              // Both compatibility blocks name a policy; the outer one wins over the one inside
              // the package.
              EXPECT_EQ (d.policyVersion, "c1");
              EXPECT_EQ (d.orluneVersionMin, "2.3.0");
              // No description was sent, so the excerpt takes its place.
              EXPECT_EQ (d.description, "Short");
          } },
        { "a delivery size of 0 takes the package's, a delivery digest stays",
          R"({"delivery": {"size_bytes": 0, "sha256": "mine", "package_id": "d1"}, "package": {"size_bytes": 99, "sha256": "theirs"}})",
          [&] (auto& v) {
              const auto d = detail (v);
              // A size of 0 counts as not given, so the package's 99 is used. The digest is
              // present in both blocks, and the delivery's own is kept.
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

// Paging facts out of range are brought into it: taken as sent, a page of -5 made Load More
// ask for page 1 again, and INT_MAX left no number for the next page.
TEST (CatalogRecords, PagingOutOfRangeIsClamped)
{
    struct Case
    {
        const char* meta;
        int page, perPage, total, totalPages;
    };
    // An out-of-range number goes to the nearest limit, not to the default: per_page -7 gives 1,
    // while an absent one gives 12. The total has no upper cap below INT_MAX, unlike the page
    // numbers. The last row sends its page as a string, which is clamped in the same way.
    const Case cases[] = {
        { R"({"page": -5, "per_page": 48, "total": 100, "total_pages": 3})", 1, 48, 100, 3 },
        { R"({"page": 0, "per_page": 0, "total": -1, "total_pages": -2})", 1, 1, 0, 0 },
        { R"({"page": 2147483647, "per_page": 2147483647, "total": 2147483647, "total_pages": 2147483647})",
          ListResponse::kMaxPage, ListResponse::kMaxPerPage, 2147483647, ListResponse::kMaxPage },
        { R"({"page": "-2147483648", "per_page": -7})", 1, 1, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.meta);
        // The row holds only the meta object, so it is wrapped in an outer one here. The temporary
        // string lives until the end of the statement, long enough for json to read its
        // characters.
        const auto list = parseListResponse (json (("{\"meta\": " + std::string (c.meta) + "}").c_str()));
        EXPECT_EQ (list.page, c.page);
        EXPECT_EQ (list.perPage, c.perPage);
        EXPECT_EQ (list.total, c.total);
        EXPECT_EQ (list.totalPages, c.totalPages);
    }
}

// Every catalog text but the addresses arrives without the control and reordering characters a
// server could spoof a title with; every other character stays.
TEST (CatalogRecords, CatalogTextDropsControlAndBidiCharacters)
{
    // "Pad" with BEL, ESC, RIGHT-TO-LEFT OVERRIDE, LEFT-TO-RIGHT ISOLATE and RIGHT-TO-LEFT MARK
    // spread through it, then text in other scripts with an emoji sequence (a joiner inside).
    const auto hostile = juce::String::fromUTF8 ("P" "\x07" "a" "\x1b" "\xe2\x80\xae" "d" "\xe2\x81\xa6" "\xe2\x80\x8f");
    // The literal is split before ber because a hex escape runs on over every hex digit that
    // follows, and b and e are hex digits. The emoji holds a zero-width joiner, an invisible
    // character that must survive or the sequence falls apart into two pictures.
    const auto kept = juce::String::fromUTF8 (" \xc3\x9c" "ber \xe9\x9f\xb3 \xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x8e\xa4");
    // As the server writes it: the controls escaped, everything else as UTF-8.
    const auto text = juce::String ("\"P\\u0007a\\u001b\\u202ed\\u2066\\u200f") + kept + "\"";
    // Puts the same text under any key, so each field below is expected to read alike.
    const auto member = [&] (const char* key) { return juce::String ("\"") + key + "\": " + text; };

    const auto item = parsePresetItem (juce::JSON::parse (
        "{" + member ("title") + "," + member ("slug") + "," + member ("excerpt") + "," + member ("source") + ","
        + member ("creator") + "," + member ("asset_class") + ", \"tags\": [" + text + "], \"genres\": [" + text
        + "], \"preview\": {\"url\": " + text + "}}"));
    // No author was sent, so item.author is the creator's text and has to be just as clean.
    const auto clean = "Pad" + kept;
    for (const auto& field : { item.title, item.slug, item.excerpt, item.source, item.creator, item.author,
                               item.assetClass, item.tags[0], item.genres[0] })
        EXPECT_EQ (field, clean);
    EXPECT_EQ (item.preview.url, hostile + kept) << "addresses are left to the address rules";

    const auto detail = parseDetailResponse (juce::JSON::parse (
        "{" + member ("description") + ", \"delivery\": {" + member ("reason") + "," + member ("package_id") + ","
        + member ("preset_id") + "," + member ("version") + "}, \"package\": {" + member ("validation_status")
        + "}, \"compatibility\": {" + member ("orlune_version_min") + "}}"));
    // detail.packageId was sent only inside the delivery block, so this also covers the copy into
    // the record's own field.
    for (const auto& field : { detail.description, detail.delivery.reason, detail.delivery.packageId,
                               detail.delivery.presetId, detail.delivery.version, detail.packageId,
                               detail.validationStatus, detail.orluneVersionMin })
        EXPECT_EQ (field, clean);
}

// JUCE's JSON reader decodes each \u escape alone: a character beyond the Basic Multilingual
// Plane sent as an escaped pair is joined again; a half without its partner stays dropped.
TEST (CatalogRecords, EscapedSurrogatePairsBecomeTheirCharacter)
{
    // U+1F600 travels as D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A first half lies in
    // D800..DBFF, a second in DC00..DFFF.
    const auto grinning = juce::String::charToString ((juce::juce_wchar) 0x1f600);
    const auto guitar = juce::String::charToString ((juce::juce_wchar) 0x1f3b8);
    const struct
    {
        // Raw literals keep the backslashes, so the JSON reader decodes the escapes and not the
        // compiler. An escape takes exactly four hex digits, which is why the b after d83d is an
        // ordinary letter. After two first halves in a row, only the second finds its partner.
        const char* sent;
        juce::String read;
    } cases[] = {
        { R"(\ud83d\ude00)", grinning },
        { R"(Pad \uD83D\uDE00!)", "Pad " + grinning + "!" },
        { R"(\ud83d\ude00\ud83c\udfb8)", grinning + guitar },
        { R"(\ud83d)", "" },
        { R"(a\ud83db)", "ab" },
        { R"(\ude00)", "" },
        { R"(\ude00\ud83d)", "" },
        { R"(\ud83d\ud83d\ude00)", grinning },
        { "\xf0\x9f\x98\x80", grinning }, // sent as UTF-8
    };
    for (const auto& c : cases)
    {
        // The same text goes into a plain member and a list entry, so both ways of reading text
        // have to join the pairs.
        const auto text = std::string ("{\"title\": \"") + c.sent + "\", \"tags\": [\"" + c.sent + "\"]}";
        const auto item = parsePresetItem (json (text.c_str()));
        EXPECT_EQ (item.title, c.read) << c.sent;
        // A tag that loses a lone half still counts as an entry.
        ASSERT_EQ (item.tags.size(), 1) << c.sent;
        EXPECT_EQ (item.tags[0], c.read) << c.sent;
    }
}

// A server's text of megabytes is cut to the field's bound as it is read.
TEST (CatalogRecords, TextFieldsAreCutToTheirBound)
{
    // Two characters repeated 2 * 1024 * 1024 times, about four million in all.
    const auto longText = juce::String::repeatedString ("Ab", 2 * 1024 * 1024);
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("title", longText);
    object->setProperty ("description", longText);
    object->setProperty ("tags", juce::Array<juce::var> { longText });
    // The var takes over the object released by the unique_ptr and keeps it alive by reference
    // counting; root has to outlive the parsing.
    const juce::var root (object.release());

    // Only the parsing is timed; building the long text happens before. The one second is a
    // generous limit that work growing with the square of the length would exceed.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto detail = parseDetailResponse (root);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 1000.0);
    for (const auto& field : { detail.item.title, detail.description, detail.item.tags[0] })
        EXPECT_EQ (field, longText.substring (0, kMaxCatalogTextLength));

    auto shortObject = std::make_unique<juce::DynamicObject>();
    // A text of exactly the permitted length must come through whole, which pins the bound as
    // inclusive.
    shortObject->setProperty ("title", longText.substring (0, kMaxCatalogTextLength));
    EXPECT_EQ (parsePresetItem (juce::var (shortObject.release())).title.length(), kMaxCatalogTextLength);
}

TEST (CatalogRecords, ValuesThatAreNoObjectGiveDefaults)
{
    // Nothing at all, a bare string and an array: three values without members to look up. Each
    // reader has to return a complete record of defaults for them.
    for (const auto& value : { juce::var(), juce::var ("text"), juce::JSON::parse ("[1, 2]") })
    {
        const auto item = parsePresetItem (value);
        EXPECT_EQ (item.id, 0);
        EXPECT_EQ (item.preview.status, PreviewStatus::Unknown);

        const auto list = parseListResponse (value);
        EXPECT_TRUE (list.items.empty());
        EXPECT_EQ (list.page, 1);
        // The same defaults as for an object without meta, so a caller can page on from either.
        EXPECT_EQ (list.perPage, 12);

        const auto detail = parseDetailResponse (value);
        EXPECT_EQ (detail.packageSchemaVersion, 0);
        // An unusable answer leaves availability unknown, which is distinct from a server that
        // said no.
        EXPECT_FALSE (detail.delivery.availableKnown);
    }
}
} // namespace
