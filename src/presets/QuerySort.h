#pragma once

#include <cstdint>

namespace orlune
{
// Sort order of a preset query. Descending orders put the largest value first; equal
// keys may come out in any order. The value 5 sorts like NameAscending; any other
// value leaves the matches in index order.
enum class QuerySort : std::int32_t
{
    NameAscending = 0,
    NameDescending = 1,
    Newest = 2,    // modification time, newest first
    MostUsed = 3,  // usage count, highest first
    Rating = 4     // rating, highest first; equal ratings by usage count
};
} // namespace orlune
