#pragma once

// The names a share package and an installed Community package are made of. Any thread.
namespace orlune::online::sharepackage
{
// The extension of a share package's file.
inline constexpr const char* shareExtension = ".orlshare";

// The package's three entries, which an installed package keeps under the same names.
inline constexpr const char* manifestName = "manifest.json";
inline constexpr const char* presetName = "preset.orlpreset";
inline constexpr const char* metaName = "preset.orlpreset.meta.json";

// The record an installed package's folder holds beside them.
inline constexpr const char* installStateName = "install_state.json";

// The cache folder under the data root, and the staging folders' parent inside it.
inline constexpr const char* cacheFolderName = "Community Presets";
inline constexpr const char* stagingFolderName = "_staging";
} // namespace orlune::online::sharepackage
