/*
 * Checks that the startup camera setting reads and stores as "free" or "overview", with spaces and
 * case ignored and "overview" for the rest. It works on the global settings, so the key is removed
 * at the end.
 */
#include "core/GlobalUiProps.h"
#include "ui/performance/GenomeStartupCamera.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

TEST (GenomeStartupCamera, ReadsFreeOrOverviewAndStoresTheNormalisedText)
{
    auto& settings = orlune::ui::getGlobalUiProps();
    struct Case
    {
        std::optional<const char*> stored;
        const char* read;
    };
    const Case cases[] = {
        {std::nullopt, "overview"}, {" FREE ", "free"}, {"Overview", "overview"},
        {"orbit", "overview"},      {"", "overview"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.value_or ("<absent>"));
        // Removed first, so that the absent case does not read the previous case's value.
        settings.removeValue ("genomeStartupCamera");
        if (c.stored)
            settings.setValue ("genomeStartupCamera", *c.stored);
        EXPECT_EQ (orlune::ui::getGenomeStartupCamera(), c.read);
    }

    orlune::ui::setGenomeStartupCamera (" Free ");
    // Read from the settings directly, because the getter would normalise the text itself.
    EXPECT_EQ (settings.getValue ("genomeStartupCamera"), "free");
    orlune::ui::setGenomeStartupCamera ("sideways");
    EXPECT_EQ (settings.getValue ("genomeStartupCamera"), "overview");
    settings.removeValue ("genomeStartupCamera");
}
