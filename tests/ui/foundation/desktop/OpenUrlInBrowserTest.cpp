/*
 * Checks which addresses count as browsable, that an accepted one reaches the opener process
 * whole, and that a refused one starts no process. A FakeUrlOpener is set up before each call to
 * openUrlInBrowser and reports what it received. The opener runs apart from the test, so results
 * are waited for.
 */
#include "ui/foundation/desktop/OpenUrlInBrowser.h"

#include "support/MessagePump.h"
#include "ui/support/FakeUrlOpener.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::FakeUrlOpener;

TEST (OpenUrlInBrowserTest, OnlyHttpsAddressesWithAHostAreBrowsable)
{
    struct Case
    {
        const char* url;
        bool browsable;
    };
    // A query may follow the host directly, without a slash. The scheme has to stand in lower case
    // at the very start, and an empty host, a space or a line break is refused.
    const Case cases[] = {
        {"https://manual.orlune.test/synth", true},
        {"https://manual.orlune.test", true},
        {"https://manual.orlune.test?page=1#top", true},
        {"", false},
        {"http://manual.orlune.test/synth", false},
        {"file:///etc/passwd", false},
        {"HTTPS://manual.orlune.test", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/a b", false},
        {"https://host/\nrm", false},
        {"-https://host", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (orlune::ui::isBrowsableUrl (c.url), c.browsable) << c.url;
}

TEST (OpenUrlInBrowserTest, HandsTheUrlAsOneArgumentAndReapsTheOpener)
{
    FakeUrlOpener opener;
    // Characters a shell would act on reach the opener untouched, as one argument.
    const juce::String url ("https://manual.orlune.test/page?a=1&b=$(id);y|z'q\"");
    ASSERT_TRUE (orlune::ui::openUrlInBrowser (url));

    const auto arguments = opener.waitForArguments();
    // Ends the test on a wrong count, because the next line reads the first argument.
    ASSERT_EQ (arguments.size(), 1);
    EXPECT_EQ (arguments[0], url);

    // The reaper collects the finished opener; no defunct child stays behind.
    EXPECT_TRUE (orlune::test::pumpMessagesUntil ([] { return !orlune::test::ui::hasDefunctChildren(); }));
}

TEST (OpenUrlInBrowserTest, RefusedAddressesStartNothing)
{
    FakeUrlOpener opener;
    for (const char* url : {"", "http://manual.orlune.test", "file:///etc/passwd"})
        EXPECT_FALSE (orlune::ui::openUrlInBrowser (url)) << url;
    // Gives an opener started by mistake 200 ms to show itself; checked at once, ran() could be
    // false merely because it was too early.
    orlune::test::pumpMessagesFor (200);
    EXPECT_FALSE (opener.ran());
}
} // namespace
