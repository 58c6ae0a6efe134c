// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::game::steam {

// Steam's own text format (libraryfolders.vdf, appmanifest_<appid>.acf): quoted keys,
// each followed by a quoted value or a block in braces; "//" starts a comment. The
// same reader serves Linux and Windows.

// The game's application number in Steam, which names its manifest and its Proton
// prefix (compatdata/13240).
inline constexpr std::string_view kAppId = "13240";

struct Node {
  std::string key;
  std::string value;           // for a value
  std::vector<Node> children;  // for a block
  bool block = false;
};

// Blocks deeper than this are no Steam file: refused, so that no input runs the
// reader out of stack.
inline constexpr int kMaxDepth = 32;

// The file's top-level entries. Throws Failure naming `source` and the line for text
// that is not in the format: an unclosed quote or block, a key without a value, a
// brace out of place, nesting deeper than kMaxDepth.
std::vector<Node> Parse(std::string_view text, const std::string& source);

// The libraries a libraryfolders.vdf lists: each block's "path" (and, in the older
// layout, each numbered value), as written.
std::vector<std::string> LibraryFolders(std::string_view text, const std::string& source);

// The "installdir" of an appmanifest's AppState, when it names one folder name (no
// separator, not "." or ".."): the game then lies in steamapps/common/<installdir>.
std::optional<std::string> InstallDir(std::string_view text, const std::string& source);

}  // namespace corvane::game::steam
