#pragma once

#include "online/CatalogRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace orlune
{
// The values trimmed, blanks dropped, the rest joined with `separator`.
juce::String joinOnlineStrings (const juce::StringArray& values, const juce::String& separator);

// The browser's list of Community catalog items: one row per item (title, byline, class and
// genres, "DETAIL"), a state card while nothing is listed (idle, loading, empty, unavailable,
// failed) and a "Load More" button below the rows while the catalog has more pages. The
// browser fills it; choosing a row (selection, double click, Return) reports the item.
// Message thread.
class OnlineCatalogListPane : public juce::Component, public juce::ListBoxModel
{
public:
    enum class OnlineListState
    {
        Idle,
        Loading,
        Ready,
        Empty,
        Unavailable,
        Failed
    };

    static constexpr int rowHeight = 46;

    OnlineCatalogListPane();
    ~OnlineCatalogListPane() override;

    // "slug:" + the slug trimmed and lower-cased, else "id:" + the id above 0, else "title:" +
    // the title trimmed and lower-cased: how a later page recognises an item already listed.
    static juce::String makeStableItemKey (const online::PresetItem& item);

    // Applies `state`, `hasMore` and `loadingMore` to the Load More button: shown only for a
    // Ready list with more to come or a page on its way, enabled only when more can be asked
    // for, "Loading..." while a page is on its way.
    void updateLoadMoreButton();

    // The text of the state card for the current state; empty for Ready.
    juce::String stateText() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int lastRowSelected) override;

    std::vector<online::PresetItem> items;
    OnlineListState state = OnlineListState::Idle;
    juce::String errorText;
    bool hasMore = false;
    bool loadingMore = false;

    juce::ListBox listBox;
    juce::TextButton loadMoreButton { "Load More" };

    std::function<void (const online::PresetItem&)> onItemChosen;
    std::function<void()> onLoadMore;

private:
    void choose (int row);

    JUCE_DECLARE_NON_COPYABLE (OnlineCatalogListPane)
};
} // namespace orlune
