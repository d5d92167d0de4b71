#pragma once

#include "updater/UpdaterRecords.h"

#include <string>

// The updater's rules for texts that name things: whether a text is blank, and which
// installer file names a release record may carry and the Downloads folder may receive.
// Texts are UTF-8 bytes; every comparison is byte-wise. Pure functions; any thread.
namespace plinkhaus::updater
{
// True at the first code point that is not Unicode white space; false for an empty or blank
// text, or one whose UTF-8 breaks before any other code point.
bool hasNonWhitespace (const std::string& text);

// One path segment: non-empty, not "." or "..", and no "/", backslash or NUL.
bool isC7InstallerFilename (const std::string& name);

// A portable installer name: 1 to 200 bytes of ASCII letters, digits, space and "()+-._",
// beginning and ending with a letter or digit; on Windows also none of the reserved device
// names (CON, PRN, AUX, NUL, COM1-9, LPT1-9) as its stem.
bool isExactInstallerFilenameLegal (const std::string& name, Platform platform);

// Usable as it is as a file name here: non-empty, not "." or "..", no "/" and no NUL.
bool isVerbatimBasenameLegalForTarget (const std::string& name);
} // namespace plinkhaus::updater
