#include "ui/panels/visualizers/PrismOrreryHybridImpl.h"

#include <algorithm>
#include <array>
#include <cstring>

bool PrismOrreryHybrid::Impl::layStarsIntoBox (juce::Rectangle<int> device)
{
    const auto size = starBox.getBounds();
    const auto corner = device.getPosition();
    // The stars across the edge are cut by the frame's cover in the copy's pixels.
    makeEdgeCoverage();
    edgeCoverage.moveTo (edgeCoverageDevice.getPosition() - corner);

    // A star goes into the copy only where all its pixels lie over opaque ones of the plain
    // frame: laying it there is then laying it over the frame's copy. The stars inside the
    // frame lie over its opaque fill, so all do but where a translucent screen reaches past the
    // hexagon; then they are laid on every paint instead. An edge star whose glyph reaches the
    // frame's smoothed rim, or that overlaps one left out before it, is left out too (laid on
    // every paint after the copy, in the same order).
    const auto boundsOverOpaque = [this] (juce::Rectangle<int> area)
    {
        if (area.getY() < 0 || area.getBottom() > (int)opaqueRows.size())
            return false;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (area.getX() < opaqueRows[(size_t)y].first || area.getRight() > opaqueRows[(size_t)y].second)
                return false;
        return true;
    };
    nextBoxStars.resize (starPlacements.size());
    edgeStarsLeftOut.clear();
    edgeStarsInBoxCopy = 0;
    const bool known = starBoxBySquares && boxStars.size() == starPlacements.size();
    for (size_t i = 0; i < starPlacements.size(); ++i)
    {
        const auto& p = starPlacements[i];
        auto& star = nextBoxStars[i];
        star.at = p.box.getPosition() - corner;
        star.opacity = p.opacity;
        star.image = p.image;
        star.laid = star.edge = false;
        star.sprite = -1;
        if (p.alpha <= 0.0f || (!p.insideFrame && p.outsideFrame))
            continue;
        // The plain frame stays as it is while the copy is brought on: a star whose image lies
        // where it lay fits as it did, and its pixels are found without reading the sheet.
        const auto& was = known ? boxStars[i] : star;
        if (known && was.image == star.image && was.at == star.at && was.sprite >= 0)
        {
            star.sprite = was.sprite;
            star.inked = was.inked;
            star.fits = was.fits;
        }
        else
        {
            const auto& entry = starSheetEntry (i, p.image);
            star.sprite = entry.sprite;
            star.inked = entry.inked + star.at;
            // Its pixels' bounds over opaque rows hold all of them there; else row by row.
            star.fits = boundsOverOpaque (star.inked) || starSheet.liesWithin (star.sprite, star.at, opaqueRows);
        }
        if (p.insideFrame)
        {
            if (!star.fits)
                return false;
            star.laid = true;
            continue;
        }
        star.edge = true;
        const auto overlapsLeftOut = [&]
        {
            for (const auto& out : edgeStarsLeftOut)
                if (out.intersects (star.inked))
                    return true;
            return false;
        };
        if (star.fits && !overlapsLeftOut())
        {
            star.laid = true;
            ++edgeStarsInBoxCopy;
        }
        else
            edgeStarsLeftOut.push_back (star.inked);
    }

    // The squares to lay anew: all of the copy at first, else each changed star's pixels where
    // it was and where it is (one square over both where they overlap).
    const bool fresh = !known;
    boxSquares.clear();
    if (fresh)
        boxSquares.push_back (size);
    else
        for (size_t i = 0; i < nextBoxStars.size(); ++i)
        {
            const auto &was = boxStars[i], &is = nextBoxStars[i];
            if (was == is)
                continue;
            if (was.laid && is.laid && was.inked.intersects (is.inked))
                boxSquares.push_back (was.inked.getUnion (is.inked).getIntersection (size));
            else
                for (const auto* star : {&was, &is})
                    if (star->laid)
                        boxSquares.push_back (star->inked.getIntersection (size));
        }

    // The laid stars by the top rows of their pixels, to find those over a square without
    // going through them all; none reaches further down than its image's side.
    starsByTop.clear();
    for (size_t i = 0; i < nextBoxStars.size(); ++i)
        if (nextBoxStars[i].laid)
            starsByTop.push_back ({nextBoxStars[i].inked.getY(), (int)i});
    std::sort (starsByTop.begin(), starsByTop.end());
    const int side = 2 * starPad + 1;

    const juce::Image::BitmapData from (plainBox, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData pixels (starBox, juce::Image::BitmapData::readWrite);
    // Each square in turn holds the plain frame and, over it, every star that reaches it in
    // the order a paint lays them (those inside the frame, then those across its edge): what
    // an earlier square left where they overlap is laid again.
    for (const auto& square : boxSquares)
    {
        if (square.isEmpty())
            continue;
        ++starBoxSquares;
        for (int y = square.getY(); y < square.getBottom(); ++y)
            std::memcpy (pixels.getPixelPointer (square.getX(), y), from.getPixelPointer (square.getX(), y),
                         (size_t)(square.getWidth() * pixels.pixelStride));
        starsOverSquare.clear();
        for (auto it = std::lower_bound (starsByTop.begin(), starsByTop.end(), std::pair<int, int> (square.getY() - side + 1, -1));
             it != starsByTop.end() && it->first < square.getBottom(); ++it)
            if (nextBoxStars[(size_t)it->second].inked.intersects (square))
                starsOverSquare.push_back (it->second);
        std::sort (starsOverSquare.begin(), starsOverSquare.end());
        const std::array<juce::Rectangle<int>, 1> clip{square};
        for (const bool edge : {false, true})
            for (const int i : starsOverSquare)
            {
                const auto& star = nextBoxStars[(size_t)i];
                if (star.edge == edge)
                    starSheet.lay<juce::PixelARGB> (pixels, clip, star.sprite,
                                                    star.at, star.opacity, {},
                                                    edge ? &edgeCoverage : nullptr);
            }
    }
    boxStars.swap (nextBoxStars);
    return true;
}
