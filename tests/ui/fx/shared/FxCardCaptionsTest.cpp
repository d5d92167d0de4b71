// Every card type at the rack's card width: its knob captions fit, none ends in an ellipsis.
#include "ui/fx/rack/FxRackTestSupport.h"
#include "ui/fx/reverb/ZuzorudivReverbPanel.h"
#include "ui/support/ContrastCensus.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Zuzorudiv::ModuleType;

// Adds nothing of its own; the rack used below comes from the base fixture.
class FxCardCaptions : public orlune::test::ui::FxRackFreshEditor
{
};
} // namespace

TEST_F (FxCardCaptions, NoCaptionIsCutShortAtTheRacksCardWidth)
{
    // The rack holds eight modules: the eleven types in two fillings.
    const std::vector<ModuleType> fillings[] = {
        {Zuzorudiv::Distortion, Zuzorudiv::EQ, Zuzorudiv::Delay, Zuzorudiv::Reverb, Zuzorudiv::Chorus,
         Zuzorudiv::Phaser, Zuzorudiv::Parallax, Zuzorudiv::Rerarera},
        {Zuzorudiv::Prism, Zuzorudiv::Dynamics, Zuzorudiv::OrluneEQ}};
    const juce::String ellipsis = juce::String::charToString ((juce::juce_wchar)0x2026);
    for (const auto& types : fillings)
    {
        // Empties the rack from the end, so that the second filling does not add to the first.
        while (!rack->cards.isEmpty())
            rack->removeModule (rack->cards.getLast());
        for (const auto type : types)
            rack->createModuleAt (type, rack->cards.size());
        // The immediate mode gives the cards their final bounds without waiting for an animation,
        // so widths can be measured straight away.
        rack->layoutChainContainer (Zuzorudiv::ZuzorudivPanel::ChainLayoutMode::immediate);
        // Stops here if a module was not added, since its captions would otherwise go unchecked.
        ASSERT_EQ (rack->cards.size(), (int)types.size());

        for (auto* card : rack->cards)
        {
            SCOPED_TRACE (card->moduleId);
            EXPECT_EQ (card->getWidth(), 220);
            // The reverb's captions follow its algorithm: every algorithm's.
            auto* reverb = dynamic_cast<Zuzorudiv::ZuzorudivReverbPanel*> (card->modulePanel.get());
            // A card without algorithms still needs one pass through the loop.
            const int algorithms = reverb != nullptr ? reverb->algorithmBox.getNumItems() : 1;
            for (int algorithm = 0; algorithm < algorithms; ++algorithm)
            {
                // The synchronous notification lets the panel update its captions before they are
                // measured.
                if (reverb != nullptr)
                    reverb->algorithmBox.setSelectedItemIndex (algorithm, juce::sendNotificationSync);
                // Looks for three dots as well as the single ellipsis character, as a shortened
                // text may end in either.
                for (const auto& text : orlune::test::ui::measureTexts (*card))
                    EXPECT_FALSE (text.text.contains ("...") || text.text.contains (ellipsis))
                        << "\"" << text.text << "\", algorithm " << algorithm;
            }
        }
    }
}
