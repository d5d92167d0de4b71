/*
 * Pins the built-in catalogs that makeIntentCatalogs returns and the lookups on them. The first
 * test fixes contents and order, the second how a name is matched. Changing an id, an alias or one
 * of the checked numbers has to be matched here.
 */
#include <gtest/gtest.h>

#include "intent/IntentCatalogs.h"

using namespace orlune::intent;

TEST (IntentCatalogs, HoldsTheApprovedCapabilitiesAndAliasesInOrder)
{
    const auto catalogs = makeIntentCatalogs();

    // Joined into one string, the ids are compared for count, order and spelling at once.
    juce::StringArray capabilityIds;
    for (const auto& c : catalogs.capabilities)
        capabilityIds.add (c.id);
    EXPECT_EQ (capabilityIds.joinIntoString (","),
               "forge_basic,lfo_basic,filter_drive,advanced_unison,zuzorudiv_basic,arp_basic");
    EXPECT_EQ (catalogs.capabilities[2].description, "Filter drive and saturation in approved ranges.");

    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ (catalogs.forgeAliases.size(), 2u);
    const auto& growl = catalogs.forgeAliases[0];
    EXPECT_EQ (growl.alias, "neuro_formant_growl");
    EXPECT_EQ (growl.corners[0], "FM Growl");
    EXPECT_EQ (growl.corners[3], "Harmonic Manifold Engine");
    EXPECT_FLOAT_EQ (growl.puckX, 0.62f);
    EXPECT_FLOAT_EQ (growl.puckY, 0.38f);
    EXPECT_FLOAT_EQ (growl.zStart, 0.15f);
    EXPECT_FLOAT_EQ (growl.zEnd, 0.85f);
    EXPECT_EQ (catalogs.forgeAliases[1].alias, "glassy_motion");
    EXPECT_EQ (catalogs.forgeAliases[1].corners[1], "Aetheric Glass");

    ASSERT_EQ (catalogs.modulationRouteAliases.size(), 2u);
    const auto& cutoff = catalogs.modulationRouteAliases[1];
    EXPECT_EQ (cutoff.alias, "motion_to_filter_cutoff");
    EXPECT_EQ (cutoff.source, "lfo1");
    EXPECT_EQ (cutoff.destination, "filter1_cutoff");
    EXPECT_FLOAT_EQ (cutoff.depth, 0.25f);
    EXPECT_EQ (cutoff.capability, "lfo_basic");
}

TEST (IntentCatalogs, NamesCompareTrimmedAndIgnoringCase)
{
    const auto catalogs = makeIntentCatalogs();
    struct Case
    {
        const char* id;
        bool known;
    };
    // The whole name must match after trimming: "forge" is only the start of "forge_basic" and
    // stays unknown, as do empty and blank names.
    for (const auto& c : {Case{" Forge_Basic ", true}, Case{"ARP_BASIC", true}, Case{"forge", false},
                          Case{"unknown_capability", false}, Case{"", false}, Case{"   ", false}})
        EXPECT_EQ (catalogs.isKnownCapability (c.id), c.known) << '"' << c.id << '"';

    // Default-constructed catalogs are empty; the entries come from makeIntentCatalogs.
    EXPECT_FALSE (IntentCatalogs{}.isKnownCapability ("forge_basic"));

    const auto glassy = catalogs.findForgeAlias ("\tGlassy_Motion ");
    // Stops the test before an empty optional is dereferenced.
    ASSERT_TRUE (glassy.has_value());
    EXPECT_FLOAT_EQ (glassy->puckY, 0.65f);
    EXPECT_FALSE (catalogs.findForgeAlias ("glassy").has_value());
    EXPECT_FALSE (catalogs.findForgeAlias ("").has_value());

    const auto route = catalogs.findModulationRouteAlias (" MOTION_TO_WAVETABLE_POSITION");
    ASSERT_TRUE (route.has_value());
    EXPECT_EQ (route->destination, "osc1_wt_position");
    EXPECT_FLOAT_EQ (route->depth, 0.35f);
    // A forge alias is not found among the route aliases: each lookup searches its own list.
    EXPECT_FALSE (catalogs.findModulationRouteAlias ("neuro_formant_growl").has_value());
}
