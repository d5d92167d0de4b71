#pragma once

// The editor's pages by number (each the page's index in the editor's `pages`), and the two
// relative codes `setPage` also takes: the second-last and the last page, whatever the count.
struct EditorPage
{
    enum Number : int
    {
        none = -1, // no page: the header page of a relative code, a button that opens no page
        synth = 0,
        matrix = 1,
        arp = 2,
        fx = 3, // `rdPanel2`, holding the FX rack
        global = 4,
        dedav = 5, // `forgePanel`
        keySeal = 6,
        mutation = 7,  // `rdPanel`
        envelopes = 8, // `envelopePage`, the four envelopes
        secondLast = 1000,
        last = 1001,
    };

    // The pages with a page button of their own in the header: synth to Dedav.
    static constexpr bool hasButton (int page) noexcept { return page >= synth && page <= dedav; }

    // The header's page button lit while `page` shows: its own, or none (`none`) on the Key
    // Seal, mutation and envelope pages, which have no button.
    static constexpr int litButton (int page) noexcept { return hasButton (page) ? page : none; }
};
