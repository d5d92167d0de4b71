#pragma once

namespace orlune
{
// What the browser shows: presets on this computer (every source but the online catalog) or
// the Community catalog.
enum class BrowserMode
{
    Local,
    Community
};
} // namespace orlune
