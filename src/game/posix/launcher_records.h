// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::game::posix {

// What the Linux game launchers write down about their games, read from the text of
// their own files. Each reader throws Failure naming `source` and the reason when the
// text is not what the launcher writes; fields of another shape are passed over.

// A Lutris game's .yml: its "game:" section's "exe" and "prefix".
struct LutrisGame {
  std::optional<std::string> exe;
  std::optional<std::string> prefix;
};
LutrisGame ReadLutrisGame(std::string_view text, const std::string& source);

// Heroic's gog_store/installed.json: each installed game's "appName" and
// "install_path".
struct HeroicInstall {
  std::string appName;
  std::string installPath;
};
std::vector<HeroicInstall> ReadHeroicInstalled(std::string_view text, const std::string& source);

// Heroic's GamesConfig/<appName>.json: the game's "winePrefix", when set.
std::optional<std::string> ReadHeroicWinePrefix(std::string_view text, const std::string& appName,
                                                const std::string& source);

// Bottles' data.yml: "custom_bottles_path", the folder of bottles made elsewhere.
std::optional<std::string> ReadBottlesCustomPath(std::string_view text, const std::string& source);

// A bottle's placeholder.yml (a bottle kept on another path): its "Path".
std::optional<std::string> ReadBottlesPlaceholder(std::string_view text, const std::string& source);

}  // namespace corvane::game::posix
