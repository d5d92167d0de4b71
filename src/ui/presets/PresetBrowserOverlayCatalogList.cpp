/*
 * Turns the browser query into catalog requests and applies their answers to the Community list. A
 * request for the first page wipes rows, paging and details before it is sent, while a further
 * page keeps them and only raises the loading flags. Each request takes a new sequence number, and
 * an answer that carries an older one is dropped. The paging state lives in the overlay and is
 * copied to the list pane, whose button is updated after each change.
 */
#include "ui/presets/PresetBrowserOverlay.h"

#include <iostream>
#include <set>

namespace orlune
{
namespace
{
constexpr int onlinePageSize = 48;

// Copies the text after a token's first ':' into `field` when the token starts with `prefix`
// (ignoring case).
bool takePrefixed (const juce::String& token, const char* prefix, juce::String& field)
{
    // A match with nothing after the colon still counts and empties the field. Only the first
    // colon splits, so "genre:a:b" gives "a:b".
    if (! token.startsWithIgnoreCase (prefix))
        return false;
    field = token.fromFirstOccurrenceOf (":", false, false);
    return true;
}
} // namespace

online::CatalogService::ListQuery PresetBrowserOverlay::makeOnlineListQuery (const QuerySpec& query,
                                                                             const juce::String& packId, int page)
{
    online::CatalogService::ListQuery list;
    list.page = page;
    list.perPage = onlinePageSize;
    list.q = query.text;
    // Set before the tokens are read, so that a "source:" token can replace it.
    list.source = packId.isEmpty() ? juce::String ("community") : juce::String();
    list.packId = packId;

    for (const auto& raw : query.tags.freeform)
    {
        const auto token = raw.trim();
        if (takePrefixed (token, "source:", list.source) || takePrefixed (token, "class:", list.assetClass)
            || takePrefixed (token, "genre:", list.genre) || takePrefixed (token, "preview:", list.hasPreview))
            continue;
        // Only the first plain token fits the request: "class:kit", "warm", "dark" gives the class
        // "kit" and the tag "warm", and "dark" is dropped.
        if (list.tag.isEmpty())
            list.tag = token;
    }

    switch (query.sort)
    {
        case QuerySort::NameAscending:
            list.orderBy = "title";
            list.order = "asc";
            break;
        case QuerySort::NameDescending:
            list.orderBy = "title";
            list.order = "desc";
            break;
        case QuerySort::Newest:
            list.orderBy = "updated_at";
            list.order = "desc";
            break;
        case QuerySort::MostUsed:
        case QuerySort::Rating: // the server's own order
            break;
    }
    return list;
}

void PresetBrowserOverlay::resetOnlinePaging()
{
    onlinePage = 1;
    // A placeholder until an answer reports its own value; requests send onlinePageSize instead.
    onlinePerPage = 12;
    onlineTotal = 0;
    onlineTotalPages = 0;
    onlineHasMore = false;
    // Must be released here: when a first page overtakes a running Load More, that older answer is
    // dropped and would never clear the flag.
    onlineLoadingMore = false;
}

// Leaves the pane's state and error text alone; the callers set them afterwards.
void PresetBrowserOverlay::clearOnlineList()
{
    onlineList.items.clear();
    onlineList.listBox.deselectAllRows();
    onlineList.listBox.updateContent();
    onlineList.hasMore = false;
    onlineList.loadingMore = false;
}

void PresetBrowserOverlay::requestOnlineCatalogList (bool loadMore)
{
    if (! showsCommunity())
        return;

    int page = 1;
    if (loadMore)
    {
        if (onlineLoadingMore || ! onlineHasMore)
            return;
        onlineLoadingMore = true;
        onlineList.hasMore = true;
        onlineList.loadingMore = true;
        onlineList.updateLoadMoreButton();
        // Counts on from the page the last answer reported, so 2 asks for 3; a negative value is
        // raised to 0 and asks for 1.
        page = juce::jmax (0, onlinePage) + 1;
    }
    else
    {
        resetOnlinePaging();
        clearOnlineList();
        onlineList.state = OnlineCatalogListPane::OnlineListState::Loading;
        onlineList.errorText.clear();
        onlineList.updateLoadMoreButton();
        onlineDetails.setIdle();
    }

    // Raised before the fetch, which makes every earlier request stale at once.
    const auto sequence = ++onlineListSequence;
    catalogService.fetchList (makeOnlineListQuery (currentQuery, onlinePackId, page),
                              [safe = juce::Component::SafePointer<PresetBrowserOverlay> (this), sequence,
                               loadMore] (const online::CatalogService::ListResult& result)
                              {
                                  // The answer may arrive after the browser is gone; the safe
                                  // pointer is then null.
                                  if (safe != nullptr)
                                      safe->applyOnlineListResult (sequence, loadMore, result);
                              });
}

void PresetBrowserOverlay::applyOnlineListResult (juce::uint64 sequence, bool loadMore,
                                                  const online::CatalogService::ListResult& result)
{
    using State = OnlineCatalogListPane::OnlineListState;
    if (! showsCommunity() || sequence != onlineListSequence)
        return;

    if (! result.error.ok)
    {
        if (loadMore)
        {
            // onlinePage is untouched, so another Load More asks for the same page again.
            onlineLoadingMore = false;
            onlineList.hasMore = onlineHasMore;
            onlineList.loadingMore = false;
            onlineList.updateLoadMoreButton();
            std::cerr << "Community catalog Load More failed: " << result.error.message << std::endl;
            return;
        }
        resetOnlinePaging();
        clearOnlineList();
        onlineList.state = result.error.unavailable ? State::Unavailable : State::Failed;
        onlineList.errorText = result.error.message.isNotEmpty() ? result.error.message
                                                                 : juce::String ("Could not load Community presets.");
        onlineList.updateLoadMoreButton();
        onlineDetails.setIdle();
        return;
    }

    const auto& page = result.response;
    if (loadMore)
    {
        // The set also grows with each appended item, so a repeat inside the new page is skipped
        // too.
        std::set<juce::String> listed;
        for (const auto& item : onlineList.items)
            listed.insert (OnlineCatalogListPane::makeStableItemKey (item));
        for (const auto& item : page.items)
            if (listed.insert (OnlineCatalogListPane::makeStableItemKey (item)).second)
                onlineList.items.push_back (item);
    }
    else
    {
        onlineList.items = page.items;
        onlineList.listBox.deselectAllRows();
    }
    onlineList.listBox.updateContent();
    onlineList.state = onlineList.items.empty() ? State::Empty : State::Ready;
    onlineList.errorText.clear();

    onlinePage = page.page;
    onlinePerPage = page.perPage;
    onlineTotal = page.total;
    onlineTotalPages = page.totalPages;
    onlineLoadingMore = false;
    // Any one sign is enough, and zero totals count as no sign. With 48 rows listed and a total of
    // 100 there is more. The rows must be updated first, as their number is compared here.
    onlineHasMore = page.next.isNotEmpty() || (page.totalPages > 0 && page.page < page.totalPages)
                    || (page.total > 0 && (int) onlineList.items.size() < page.total);
    onlineList.hasMore = onlineHasMore;
    onlineList.loadingMore = false;
    onlineList.updateLoadMoreButton();
    // A further page leaves the item being viewed in place.
    if (! loadMore)
        onlineDetails.setIdle();
}
} // namespace orlune
