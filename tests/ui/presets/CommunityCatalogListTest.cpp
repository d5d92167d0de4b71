/*
 * Drives the Community list of the preset browser and checks the request it sends, the rows it
 * shows and the state of its paging button. In the tests with a CommunityBrowserRig a reply is
 * queued on the scripted server first, then a browser or button callback sends the request, and
 * waitForList lets the answer arrive before anything is compared. The browser holds the paging
 * facts (page, sequence number, more to come) while the list pane holds the items and the text
 * shown, so many steps look at both. The OnlineCatalogListPane tests need no server: they set the
 * pane's fields directly and read back its keys, bounds and drawn text.
 */
#include "ui/presets/BrowserPalette.h"
#include "ui/presets/CommunityBrowserRig.h"

#include "ui/support/GlyphRecorder.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace community_catalog_list_test
{
using orlune::OnlineCatalogListPane;
using orlune::PresetBrowserOverlay;
using orlune::QuerySort;
using orlune::QuerySpec;
using orlune::online::CatalogService;
using orlune::test::pumpMessagesUntil;
using orlune::test::ui::CommunityBrowserRig;
using orlune::test::ui::jsonReply;
using ListState = OnlineCatalogListPane::OnlineListState;

// A list answer with one item per slug (titled after it), and its paging facts.
juce::String listJson (const juce::StringArray& slugs, int page, int totalPages, int total, const juce::String& next = {})
{
    // Slugs go into the JSON unescaped, so a quote or backslash in one would break the answer. The
    // slug keeps its spaces while the title is trimmed: " B " gives slug " B " and title "Title
    // B". Every item has id 0, which leaves the slug to tell the items apart.
    juce::StringArray items;
    for (const auto& slug : slugs)
        items.add (R"({"id": 0, "slug": ")" + slug + R"(", "title": "Title )" + slug.trim()
                   + R"(", "creator": "Night Owl", "source": "community", "asset_class": "pure_synth", "genres": ["Bass", " ", "Techno"]})");
    return R"({"data": [)" + items.joinIntoString (", ") + R"(], "meta": {"page": )" + juce::String (page)
           + R"(, "per_page": 48, "total": )" + juce::String (total) + R"(, "total_pages": )" + juce::String (totalPages)
           + R"(}, "links": {"next": ")" + next + R"("}})";
}

// Gives the slugs in list order and without removing repeats, so a comparison with it checks order
// and duplicates as well as content.
juce::StringArray listedSlugs (const OnlineCatalogListPane& list)
{
    juce::StringArray slugs;
    for (const auto& item : list.items)
        slugs.add (item.slug);
    return slugs;
}

// Checks count and path in one comparison: no request and two requests both give "(none)". The
// part up to and including "/v1" is cut off, which leaves the path with its query. Requests add up
// until forgetRequests is called, so a test must call that before it looks at a second request.
juce::String onlyTarget (const CommunityBrowserRig& rig)
{
    const auto requests = rig.server.getRequests();
    return requests.size() == 1 ? requests[0].target.fromFirstOccurrenceOf ("/v1", false, false) : juce::String ("(none)");
}

// The browser query as the catalog receives it.
TEST (CommunityCatalogQuery, SearchChipsAndSortBecomeTheListRequest)
{
    // The paths are compared as whole strings, so the order of the parameters counts too.
    const juce::String head ("/presets?page=1&per_page=48");
    struct Case
    {
        const char* what;
        juce::String text;
        std::vector<juce::String> tokens;
        QuerySort sort;
        juce::String packId;
        juce::String path;
    };
    // MostUsed and Rating send no orderby, which is why the filter cases use MostUsed: their paths
    // then show the filter alone. Prefixed tokens and plain ones follow opposite rules. Of
    // "class:hybrid" and "CLASS:pure_synth" the later one is sent, but of " warm " and "dark" the
    // first one is, trimmed, as the single tag. A source token replaces the default
    // source=community, and a pack id leaves the source out altogether.
    const Case cases[] = {
        { "default", {}, {}, QuerySort::NameAscending, {}, head + "&source=community&orderby=title&order=asc" },
        { "Name Z-A", {}, {}, QuerySort::NameDescending, {}, head + "&source=community&orderby=title&order=desc" },
        { "Newest", {}, {}, QuerySort::Newest, {}, head + "&source=community&orderby=updated_at&order=desc" },
        { "Most used", {}, {}, QuerySort::MostUsed, {}, head + "&source=community" },
        { "Rating", {}, {}, QuerySort::Rating, {}, head + "&source=community" },
        { "search", "warm pad", {}, QuerySort::MostUsed, {}, head + "&q=warm%20pad&source=community" },
        { "prefix in any case", {}, { "Genre:Techno" }, QuerySort::MostUsed, {}, head + "&source=community&genre=Techno" },
        { "two plain tokens", {}, { " warm ", "dark" }, QuerySort::MostUsed, {}, head + "&source=community&tag=warm" },
        { "every kind, the last of a kind wins", {},
          { "preview:1", "class:hybrid", "CLASS:pure_synth", "source:factory", "plain", "genre:Dark Psy" },
          QuerySort::MostUsed, {}, head + "&source=factory&asset_class=pure_synth&genre=Dark%20Psy&tag=plain&has_preview=1" },
        { "a pack id", {}, {}, QuerySort::MostUsed, "pack-7", head + "&pack_id=pack-7" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QuerySpec query;
        query.source = orlune::PresetSourceType::OnlineCatalog;
        query.text = c.text;
        query.tags.freeform = c.tokens;
        query.sort = c.sort;
        EXPECT_EQ (CatalogService::buildListPath (PresetBrowserOverlay::makeOnlineListQuery (query, c.packId, 1)), c.path);
    }
    // The table passes page 1 throughout, so this shows that the page argument is carried over,
    // even with an empty query and no pack id.
    EXPECT_EQ (PresetBrowserOverlay::makeOnlineListQuery ({}, {}, 3).page, 3);
}

// Each change of the query asks for page 1 again; the list reads "Loading..." until it is
// answered, and only the newest request's answer, under the Community source, is applied.
TEST (CommunityCatalogList, TheQueryAsksForTheFirstPageAndOnlyTheNewestAnswerCounts)
{
    CommunityBrowserRig rig;
    auto& browser = *rig.browser;
    // The test starts from Empty, so the change to Loading further down can be seen.
    ASSERT_EQ (rig.list().state, ListState::Empty);
    EXPECT_EQ (rig.list().stateText(), "No Community presets matched the current search or filters.");

    // The reply has to be queued before the search callback runs, because that callback is what
    // starts the request.
    rig.server.queueReply (jsonReply (listJson ({ "a", "b" }, 1, 1, 2)));
    browser.topBar.onSearchTextChanged ("warm pad");
    // No messages have been pumped since the callback, so the Loading state must be set within the
    // call itself and not when the answer comes.
    EXPECT_EQ (rig.list().state, ListState::Loading);
    EXPECT_EQ (rig.list().stateText(), "Loading Community presets...");
    EXPECT_EQ (rig.pane().state, orlune::OnlineCatalogDetailsPane::OnlineDetailsState::Idle);
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (onlyTarget (rig), "/presets?page=1&per_page=48&q=warm%20pad&source=community&orderby=title&order=asc");
    EXPECT_EQ (listedSlugs (rig.list()), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (rig.list().state, ListState::Ready);
    EXPECT_FALSE (rig.list().loadMoreButton.isVisible()) << "one page in all";

    // An answer to an older request, and one that finds another source, change nothing.
    CatalogService::ListResult other;
    // This result is handed to the browser directly, without the server, so the test can choose
    // the sequence number it arrives with.
    other.response.items.resize (1);
    other.response.items[0].slug = "late";
    // The second argument tells whether the items are appended. It is false here, so if the old
    // sequence number were accepted the list would shrink to "late" alone, which the next check
    // would notice.
    browser.applyOnlineListResult (browser.onlineListSequence - 1, false, other);
    EXPECT_EQ (listedSlugs (rig.list()), juce::StringArray ({ "a", "b" }));
    // The same result with the current number is taken. With append set, "late" goes behind the
    // two items already listed.
    browser.applyOnlineListResult (browser.onlineListSequence, true, other);
    EXPECT_EQ (listedSlugs (rig.list()), juce::StringArray ({ "a", "b", "late" })) << "the newest one is applied";

    // The sequence number is read again after the source has changed, so the result below counts
    // as the newest one and the source is the sole reason left to drop it. The listed items
    // themselves survive the change of source.
    browser.sourceTree.selectSource (orlune::PresetSourceType::User, "User", juce::sendNotification);
    other.response.items[0].slug = "gone";
    browser.applyOnlineListResult (browser.onlineListSequence, true, other);
    EXPECT_EQ (listedSlugs (rig.list()), juce::StringArray ({ "a", "b", "late" }));
    // A failed first page with no message of its own.
    browser.sourceTree.selectSource (orlune::PresetSourceType::OnlineCatalog, {}, juce::sendNotification);
    // Only the ok flag is changed, so the pane has to fall back on its own text. The number is
    // read after the return to Community, which makes this the current request. Unlike a failed
    // later page, a failed first page empties the list.
    CatalogService::ListResult failed;
    failed.error.ok = false;
    browser.applyOnlineListResult (browser.onlineListSequence, false, failed);
    EXPECT_EQ (rig.list().state, ListState::Failed);
    EXPECT_EQ (rig.list().stateText(), "Could not load Community presets.");
    EXPECT_TRUE (rig.list().items.empty());
}

// Load More asks once for the page after the last one listed, appends only items not listed
// yet (by their stable key) and disappears when the catalog has no more; a failed page keeps
// the list and is reported on the standard error stream.
TEST (CommunityCatalogList, LoadMoreAppendsTheNextPageUntilTheCatalogEnds)
{
    // The first page lists 2 of 6 items and is page 1 of 3, so there is more to load from the
    // start.
    CommunityBrowserRig rig ({}, listJson ({ "a", "b" }, 1, 3, 6));
    auto& browser = *rig.browser;
    auto& list = rig.list();
    ASSERT_EQ (list.state, ListState::Ready);
    ASSERT_TRUE (list.loadMoreButton.isVisible());
    EXPECT_TRUE (list.loadMoreButton.isEnabled());
    EXPECT_EQ (list.loadMoreButton.getButtonText(), "Load More");
    // selectRow fires this callback. A detail request would be a second request on the server, and
    // onlyTarget would then give "(none)".
    list.onItemChosen = nullptr; // no detail request
    list.listBox.selectRow (1);

    // Twice: one request for page 2, the button "Loading..." and disabled meanwhile.
    rig.server.queueReply (jsonReply (listJson ({ " B ", "c" }, 2, 3, 6)));
    // Calling onClick directly runs the handler even when the button is disabled. The second press
    // therefore tests that the loading state itself holds back a second request, not just the
    // greyed button.
    list.loadMoreButton.onClick();
    list.loadMoreButton.onClick();
    EXPECT_EQ (list.loadMoreButton.getButtonText(), "Loading...");
    EXPECT_FALSE (list.loadMoreButton.isEnabled());
    EXPECT_TRUE (list.loadMoreButton.isVisible());
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (onlyTarget (rig), "/presets?page=2&per_page=48&source=community&orderby=title&order=asc");
    // The trimmed, lower-case key of " B " equals that of "b", so the item already listed stays
    // and the new one is dropped: 2 listed + 2 received - 1 repeated = 3.
    EXPECT_EQ (listedSlugs (list), juce::StringArray ({ "a", "b", "c" })) << "\" B \" is \"b\" by its key";
    EXPECT_EQ (list.listBox.getSelectedRow(), 1) << "the selection stays";
    EXPECT_EQ (list.loadMoreButton.getButtonText(), "Load More");

    // A failed page keeps the list; Load More can be pressed again.
    rig.server.forgetRequests();
    rig.server.queueReply (jsonReply ("{}", 500));
    // The capture must start before the click and be read after the wait, because the message is
    // written when the failed answer is handled.
    testing::internal::CaptureStderr();
    list.loadMoreButton.onClick();
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "Community catalog Load More failed: Online Library returned HTTP 500.\n");
    EXPECT_EQ (listedSlugs (list), juce::StringArray ({ "a", "b", "c" }));
    EXPECT_EQ (list.state, ListState::Ready);
    EXPECT_TRUE (list.loadMoreButton.isEnabled());
    // The page number moves on with a successful answer, not with the request. It is still 2 after
    // the failure, so the next press asks for page 3 again instead of skipping it.
    EXPECT_EQ (browser.onlinePage, 2);

    // Page 3 of 3, all listed already, no next link and no total: the list stays Ready and
    // paging ends.
    rig.server.forgetRequests();
    // The total has to be 0 here. With the 6 of the earlier pages, 3 listed items would be fewer
    // than the total, and that alone would keep paging open.
    rig.server.queueReply (jsonReply (listJson ({ "a", "C" }, 3, 3, 0)));
    list.loadMoreButton.onClick();
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (onlyTarget (rig), "/presets?page=3&per_page=48&source=community&orderby=title&order=asc");
    EXPECT_EQ (listedSlugs (list), juce::StringArray ({ "a", "b", "c" }));
    EXPECT_EQ (list.state, ListState::Ready);
    EXPECT_FALSE (browser.onlineHasMore);
    EXPECT_FALSE (list.loadMoreButton.isVisible());

    // Nothing more to ask for; and nothing while a first page is on its way.
    rig.server.forgetRequests();
    // The first call finds nothing more to load and sends nothing. refreshQueryResults then starts
    // a first page, and the last call must be ignored while that is under way, or its page would
    // be added to a list about to be replaced.
    browser.requestOnlineCatalogList (true);
    browser.refreshQueryResults();
    browser.requestOnlineCatalogList (true);
    EXPECT_FALSE (browser.onlineLoadingMore);
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (rig.server.getRequestCount(), 1) << "the first page only";
}

// A first page the server numbers -5 counts as page 1, so Load More asks for page 2; it used
// to ask for page 1 again.
TEST (CommunityCatalogList, APageNumberOutOfRangeIsFollowedByTheNextPage)
{
    CommunityBrowserRig rig ({}, listJson ({ "a", "b" }, -5, 3, 6));
    auto& list = rig.list();
    ASSERT_EQ (list.state, ListState::Ready);
    // The number is corrected as it is stored, so the next page is worked out as 1 + 1 = 2.
    EXPECT_EQ (rig.browser->onlinePage, 1);
    ASSERT_TRUE (list.loadMoreButton.isVisible());
    list.onItemChosen = nullptr;

    rig.server.queueReply (jsonReply (listJson ({ "c" }, 2, 3, 6)));
    list.loadMoreButton.onClick();
    ASSERT_TRUE (rig.waitForList());
    EXPECT_EQ (onlyTarget (rig), "/presets?page=2&per_page=48&source=community&orderby=title&order=asc");
    EXPECT_EQ (listedSlugs (list), juce::StringArray ({ "a", "b", "c" }));
}

// Paging goes on while the catalog says there is more: a next link, a page below the page
// count, or fewer items listed than its total.
TEST (CommunityCatalogList, TheCatalogHasMoreByItsLinkItsPagesOrItsTotal)
{
    struct Case
    {
        const char* what;
        juce::String answer;
        bool more;
    };
    // Each of the first three cases leaves one reason to go on. The link case is on page 3 of 3
    // with 1 of 1 listed, so just the link speaks for more; the second has no total, and the third
    // has no page count but 1 item of 5. The last two give no reason at all.
    const Case cases[] = {
        { "next link", listJson ({ "a" }, 3, 3, 1, "https://x/next"), true },
        { "page 1 of 2", listJson ({ "a" }, 1, 2, 0), true },
        { "1 of 5 listed", listJson ({ "a" }, 1, 0, 5), true },
        { "all listed", listJson ({ "a" }, 1, 1, 1), false },
        { "nothing", listJson ({}, 1, 0, 0), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new rig for each case keeps the paging facts of one answer from reaching the next.
        CommunityBrowserRig rig ({}, c.answer);
        EXPECT_EQ (rig.browser->onlineHasMore, c.more);
        EXPECT_EQ (rig.list().loadMoreButton.isVisible(), c.more);
    }
}

// The pane: the key a later page is matched by, the button's three conditions, the state
// card's texts and colours, the rows' choice and the layout with and without the button.
TEST (OnlineCatalogListPane, KeysButtonStateCardAndChoices)
{
    // The key is taken from the slug, then the id, then the title, whichever is the first to be
    // present, and an id of 0 counts as absent. Text is trimmed and put in lower case. The prefix
    // keeps the kinds apart, so an id of 42 cannot match an item whose slug is "42".
    orlune::online::PresetItem item;
    item.slug = " Warm Pad ";
    item.id = 42;
    item.title = " Mixed Case ";
    EXPECT_EQ (OnlineCatalogListPane::makeStableItemKey (item), "slug:warm pad");
    item.slug = {};
    EXPECT_EQ (OnlineCatalogListPane::makeStableItemKey (item), "id:42");
    item.id = 0;
    EXPECT_EQ (OnlineCatalogListPane::makeStableItemKey (item), "title:mixed case");
    EXPECT_EQ (orlune::joinOnlineStrings ({ " a ", "", "  ", "b" }, ", "), "a, b");

    OnlineCatalogListPane pane;
    pane.setBounds (0, 0, 500, 400);
    struct ButtonCase
    {
        ListState state;
        bool hasMore, loadingMore, visible, enabled;
        const char* text;
    };
    // The button is visible when the state is Ready and there is more or a page is loading. It is
    // enabled when there is more and nothing is loading, whatever the state, so the Empty and
    // Loading rows expect a hidden button that is still enabled. The text depends on loadingMore
    // alone.
    for (const auto& c : { ButtonCase { ListState::Ready, true, false, true, true, "Load More" },
                           ButtonCase { ListState::Ready, true, true, true, false, "Loading..." },
                           ButtonCase { ListState::Ready, false, true, true, false, "Loading..." },
                           ButtonCase { ListState::Ready, false, false, false, false, "Load More" },
                           ButtonCase { ListState::Empty, true, false, false, true, "Load More" },
                           ButtonCase { ListState::Loading, true, false, false, true, "Load More" } })
    {
        pane.state = c.state;
        pane.hasMore = c.hasMore;
        pane.loadingMore = c.loadingMore;
        // Setting the fields changes nothing on screen; this call updates the button and also lays
        // out the list around it.
        pane.updateLoadMoreButton();
        EXPECT_EQ (pane.loadMoreButton.isVisible(), c.visible);
        EXPECT_EQ (pane.loadMoreButton.isEnabled(), c.enabled);
        EXPECT_EQ (pane.loadMoreButton.getButtonText(), c.text);
        if (c.visible)
        {
            // In a pane of 500 by 400 the list ends at 6 + 348 = 354, 8 px above the button, which
            // ends at 362 + 30 = 392. Without the button the list grows by 40 px and ends at 394,
            // 6 px from the edge.
            EXPECT_EQ (pane.loadMoreButton.getBounds(), juce::Rectangle<int> (14, 362, 472, 30));
            EXPECT_EQ (pane.listBox.getBounds(), juce::Rectangle<int> (6, 6, 488, 348));
        }
        else
        {
            EXPECT_EQ (pane.listBox.getBounds(), juce::Rectangle<int> (6, 6, 488, 388));
        }
    }

    // The state card: its text, in orange for a failure.
    const auto orange = juce::Colours::orange.withAlpha ((juce::uint8) 0xeb);
    const auto secondary = orlune::activeBrowserPalette().textSecondary;
    struct CardCase
    {
        ListState state;
        juce::String error, text;
        juce::Colour colour;
    };
    // Unavailable appears twice to show that an error text given to the pane is preferred and that
    // the state's own text fills in when there is none. Idle is no failure and keeps the secondary
    // colour.
    for (const auto& c : { CardCase { ListState::Idle, {}, "Select Community to browse online presets.", secondary },
                           CardCase { ListState::Unavailable, "Online Library unavailable.", "Online Library unavailable.", orange },
                           CardCase { ListState::Unavailable, {}, "Community presets are unavailable. Check your connection and retry.", orange },
                           CardCase { ListState::Failed, {}, "Could not load Community presets.", orange } })
    {
        SCOPED_TRACE (c.text);
        pane.state = c.state;
        pane.errorText = c.error;
        const auto text = orlune::test::ui::recordText (500, 400, [&pane] (juce::Graphics& g) { pane.paintEntireComponent (g, false); });
        // Looking for the first and last word makes the check independent of where the lines
        // break. The first word gives the colour, and the last one shows that the text was not cut
        // short.
        const auto words = juce::StringArray::fromTokens (c.text, " ", "");
        const auto* glyph = text.find (words[0]);
        ASSERT_NE (glyph, nullptr);
        EXPECT_EQ (glyph->colour, c.colour);
        EXPECT_TRUE (text.contains (words[words.size() - 1]));
    }

    // Selection, double click and Return choose a row; rows outside the list choose nothing.
    pane.items.resize (2);
    pane.items[0].slug = "first";
    pane.items[1].slug = "second";
    pane.state = ListState::Ready;
    // The list box keeps its own row count, so without this call it would still have no row 1 to
    // select.
    pane.listBox.updateContent();
    juce::StringArray chosen;
    pane.onItemChosen = [&chosen] (const orlune::online::PresetItem& i) { chosen.add (i.slug); };
    // The expected order is "second" from the selection, "first" from Return on row 0 and "second"
    // from the double click on row 1. Row 2, one past the end, and row -1 must add nothing.
    pane.listBox.selectRow (1);
    pane.returnKeyPressed (0);
    pane.listBoxItemDoubleClicked (1, orlune::test::ui::mouseEventAt (pane, { 10.0f, 10.0f }));
    pane.returnKeyPressed (2);
    pane.listBoxItemDoubleClicked (-1, orlune::test::ui::mouseEventAt (pane, { 10.0f, 10.0f }));
    EXPECT_EQ (chosen, juce::StringArray ({ "second", "first", "second" }));
}

// A row: title (the slug without one), byline, class and genres, "DETAIL".
TEST (OnlineCatalogListPane, ARowShowsTitleBylineFactsAndDetail)
{
    OnlineCatalogListPane pane;
    pane.items.resize (1);
    auto& item = pane.items[0];
    item.slug = "deep-bass";
    item.creator = "Night Owl";
    item.source = "community";
    item.assetClass = "pure_synth";
    item.genres = { "Bass", " ", "Techno" };
    // The lambda refers to the pane and paints it afresh at each call, so changes made to the item
    // between two calls show up in the second.
    const auto row = [&pane] (bool selected)
    {
        return orlune::test::ui::recordText (600, 46, [&pane, selected] (juce::Graphics& g)
                                             { pane.paintListBoxItem (0, g, 600, 46, selected); });
    };
    // There is no title yet, so the slug stands in for it. The underscore of "pure_synth" is drawn
    // as a space, and the blank genre leaves no empty place between the commas.
    const auto text = row (false);
    EXPECT_TRUE (text.contains ("deep-bass"));
    EXPECT_TRUE (text.contains ("By Night Owl | community"));
    EXPECT_TRUE (text.contains ("pure synth | Bass, Techno"));
    ASSERT_NE (text.find ("DETAIL"), nullptr);
    EXPECT_GT (text.find ("DETAIL")->origin.x, 500.0f) << "at the right";
    EXPECT_GT (text.find ("pure")->origin.x, 324.0f) << "the middle column starts after 0.54 of the width";
    // A title now takes precedence over the slug, and without a creator the byline must lose its
    // "By" too.
    item.title = "Deep Bass";
    item.creator = {};
    const auto titled = row (true);
    EXPECT_TRUE (titled.contains ("DeepBass"));
    EXPECT_FALSE (titled.contains ("By"));
    // The row is drawn as selected this time, where "DETAIL" has an alpha of 0xf2, or 242 of 255.
    EXPECT_EQ (titled.find ("DETAIL")->colour.getAlpha(), 0xf2);
}
} // namespace community_catalog_list_test
