/*
 * Builds a row of orb clusters from a table once, at construction, and from then on lays them out,
 * relabels them and draws a tooltip over them. The table's order sets both the clusters' order
 * from left to right and the order in which each gets its orbs. The label switch lives in the
 * footer, but every orb holds its own copy, so a change has to be pushed down through the
 * clusters. The tooltip has no state here: painting asks the clusters which orb is hovered and
 * places the bubble from the answer.
 */
#include "ui/modulation/ModulationFooter.h"

#include "ui/foundation/menus/MenuPresenter.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/modulation/DestOrbComponent.h"
#include "ui/modulation/OrbCluster.h"

#include <cmath>
#include <vector>

namespace
{
// One orb to be made; the constructor passes these fields to its cluster's addOrb in this order.
struct FooterOrbRow
{
    // The id tells the orbs apart. Codes repeat between clusters: "D1" is both Osc1 Uni Detune and
    // Filter1 Drive.
    int destId;
    juce::String code, label;
};

struct FooterClusterRow
{
    const char* title;
    // Packed as alpha, red, green, blue; the table's rows all give ff as alpha, so the colours are
    // opaque.
    juce::uint32 colour;
    OrbCluster::GlyphType glyph;
    std::vector<FooterOrbRow> orbs;
};

// The five clusters and their fixed-FX destination ids; routes to the rack's lane
// destinations count on these orbs through their old ids.
std::vector<FooterClusterRow> makeFooterClusterTable()
{
    using Glyph = OrbCluster::GlyphType;
    // The macro loop below reaches SHAPE / MIX by its index, 2. A cluster inserted ahead of it
    // would make the macros land in another cluster unless that index changes too.
    std::vector<FooterClusterRow> table{
        {"OSCILLATOR",
         0xff00bfff,
         Glyph::Wave,
         {{1, "PT", "Global Pitch"},
          {4, "FN", "Fine Tune"},
          {15, "MX", "Osc Mix"},
          {21, "L1", "Osc1 Level"},
          {2, "P1", "Osc1 Pitch"},
          {5, "F1", "Osc1 Fine"},
          {16, "W1", "Osc1 PWM"},
          {33, "T1", "Osc1 Wavetable"},
          {35, "G1", "Osc1 Dedav"},
          {37, "A1", "Osc1 Warp"},
          {23, "D1", "Osc1 Uni Detune"},
          {24, "S1", "Osc1 Uni Spread"},
          {22, "L2", "Osc2 Level"},
          {3, "P2", "Osc2 Pitch"},
          {6, "F2", "Osc2 Fine"},
          {17, "W2", "Osc2 PWM"},
          {34, "T2", "Osc2 Wavetable"},
          {36, "G2", "Osc2 Dedav"},
          {38, "A2", "Osc2 Warp"},
          {25, "D2", "Osc2 Uni Detune"},
          {26, "S2", "Osc2 Uni Spread"}}},
        {"FILTER",
         0xffff8800,
         Glyph::Ring,
         {{14, "BL", "Filter Balance"},
          {8, "C1", "Cutoff 1"},
          {9, "R1", "Resonance 1"},
          {10, "D1", "Filter1 Drive"},
          {73, "P1", "Phase Filter1 Sweep"},
          {11, "C2", "Cutoff 2"},
          {12, "R2", "Resonance 2"},
          {13, "D2", "Filter2 Drive"},
          {74, "P2", "Phase Filter2 Sweep"}}},
        {"SHAPE / MIX",
         0xffaa00ff,
         Glyph::Triangle,
         {{7, "FM", "FM Amount"},
          {41, "DD", "Dist Drive"},
          {42, "DX", "Dist Mix"},
          {43, "DT", "Dist Tone"},
          {44, "LO", "EQ Low"},
          {45, "MF", "EQ Mid Freq"},
          {46, "MG", "EQ Mid Gain"},
          {47, "HI", "EQ High"}}},
        {"SPACE",
         0xff3399ff,
         Glyph::Ripples,
         {{48, "DT", "Delay Time"},
          {49, "DF", "Delay Feedback"},
          {50, "DX", "Delay Mix"},
          {65, "RS", "Reverb Size"},
          {66, "RX", "Reverb Mix"}}},
        {"MOD FX",
         0xffff00aa,
         Glyph::Triangle,
         {{67, "CR", "Chorus Rate"},
          {68, "CD", "Chorus Depth"},
          {69, "CM", "Chorus Mix"},
          {70, "PR", "Phaser Rate"},
          {71, "PD", "Phaser Depth"},
          {72, "PM", "Phaser Mix"},
          {75, "TS", "Time Scale"},
          {85, "AA", "Amp Attack"},
          {87, "AD", "Amp Decay"},
          {88, "AS", "Amp Sustain"},
          {89, "AR", "Amp Release"},
          {92, "FA", "Filter Attack"},
          {94, "FD", "Filter Decay"},
          {95, "FS", "Filter Sustain"},
          {96, "FR", "Filter Release"}}},
    };
    // The eight macro values close the shape / mix cluster.
    for (int k = 0; k < 8; ++k)
        table[2].orbs.push_back ({112 + k, "M" + juce::String (k + 1), "Macro " + juce::String (k + 1)});
    // The third cluster now holds 16 orbs: its 8 fixed rows, then ids 112 to 119, from "M1" for k
    // = 0 to "M8" for k = 7.
    return table;
}
} // namespace

ModulationFooter::ModulationFooter (MirewhelpAudioProcessor& owner)
    : processor (&owner)
    , tooltipFont (OrluneFonts::regular (12.0f))
{
    for (const auto& row : makeFooterClusterTable())
    {
        // The array owns the cluster, so the raw pointer stays good until the destructor clears
        // the array.
        auto* cluster = clusters.add (new OrbCluster (owner, row.title, juce::Colour (row.colour), row.glyph));
        for (const auto& orb : row.orbs)
            cluster->addOrb (orb.destId, orb.code, orb.label);
        addAndMakeVisible (cluster);
    }
}

ModulationFooter::~ModulationFooter()
{
    // Deletes the clusters while the footer is still a whole component, so each can detach from
    // its parent before the other members go.
    clusters.clear();
}

// Walks from left to right, taking each width and gap off what is left. At a width of 1000, 976 px
// are available and the share is (976 - 32) / 5 = 188, so the clusters start at 12, 208, 404, 600
// and 796. The division rounds down, which leaves 4 px unused before the right margin.
void ModulationFooter::resized()
{
    const int n = clusters.size();
    // Without clusters the share below would divide by zero.
    if (n == 0)
        return;
    int available = juce::jmax (0, getWidth() - 24);
    const int share = (available - 8 * (n - 1)) / n;
    int x = 12;
    for (int i = 0; i < n; ++i)
    {
        const int w = juce::jmin (available, share);
        clusters[i]->setBounds (x, 12, w, juce::jmax (0, getHeight() - 24));
        x += w;
        available -= w;
        if (i < n - 1)
        {
            const int gap = juce::jmin (available, 8);
            x += gap;
            available -= gap;
        }
    }
}

void ModulationFooter::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        showLabelMenu (*this);
}

// The menu is asynchronous, so the switch can change while it is open. If it was off at opening
// and is turned on meanwhile, the footer's own menu turns it off again, while a cluster's menu
// asks for on and changes nothing.
void ModulationFooter::showLabelMenu (juce::Component& target)
{
    const bool shown = showDestinationLabels;
    juce::PopupMenu menu;
    menu.addItem (1, shown ? "Hide destination labels" : "Show destination labels", true, shown);
    const bool fromFooter = &target == this;
    orlune::ui::showMenu (std::move (menu), orlune::ui::menuOptionsAtPress (target),
                          [safe = juce::Component::SafePointer<ModulationFooter> (this), fromFooter, shown] (int result)
                          {
                              // A dismissed menu gives 0, and the footer may have been deleted
                              // while the menu was open; the safe pointer is null then.
                              if (result != 1 || safe == nullptr)
                                  return;
                              safe->setShowDestinationLabels (fromFooter ? !safe->showDestinationLabels : !shown);
                          });
}

void ModulationFooter::setShowDestinationLabels (bool show)
{
    if (show == showDestinationLabels)
        return;
    showDestinationLabels = show;
    for (auto* cluster : clusters)
    {
        for (auto* orb : cluster->orbs)
        {
            // The orb has its own flag, so setting the footer's switch alone would leave the orbs
            // as they were.
            orb->showLabel = show;
            orb->repaint();
        }
        cluster->repaint();
    }
    repaint();
}

// The orb's bounds are relative to its cluster, so the cluster's position is added. A 60.2 px
// label gives 61 + 14 = 75 px. Over a 20 px wide orb at (10, 40) in a cluster at (208, 12), the
// bubble starts at x = 208 + 10 + 10 - 37 = 191 and y = 12 + 40 - 22 = 30, ending at 50, 2 px
// above the orb.
juce::Rectangle<int> ModulationFooter::tooltipBounds (juce::Point<int> clusterPosition, juce::Rectangle<int> orb,
                                                      float textWidth)
{
    const int width = (int)std::ceil (textWidth) + 14;
    return {clusterPosition.x + orb.getX() + orb.getWidth() / 2 - width / 2, clusterPosition.y + orb.getY() - 22, width,
            20};
}

// Runs after the children have painted, so the bubble can lie across clusters without being
// covered by them.
void ModulationFooter::paintOverChildren (juce::Graphics& g)
{
    for (auto* cluster : clusters)
    {
        const auto hover = cluster->getActiveHoverInfo();
        if (!hover.active)
            continue;
        // Measured with the font that draws the label below; another font there would no longer
        // match the bubble's width.
        const auto bubble =
            tooltipBounds (cluster->getPosition(), hover.orbBounds, tooltipFont.getStringWidthFloat (hover.label))
                .toFloat();
        // The cast selects the overload that takes an alpha byte; a plain int would be ambiguous
        // between it and the float one. 0xf2 is 242 of 255, about 95% opaque.
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8)0xf2));
        g.fillRoundedRectangle (bubble, 4.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x33));
        g.drawRoundedRectangle (bubble, 4.0f, 1.0f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0xe6));
        g.setFont (tooltipFont);
        g.drawText (hover.label, bubble, juce::Justification::centred, false);
        // One bubble at most: the first cluster that reports a hover wins.
        return;
    }
}
