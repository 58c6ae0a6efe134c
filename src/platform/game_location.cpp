/*
 * Maps each way the game can be installed to a short readable name.
 */
#include "platform/game_location.h"

namespace corvane::platform {

std::string_view NameOf(GameLocation::Install install) {
  switch (install) {
    case GameLocation::Install::WindowsRegistry:
      return "the registry";
    case GameLocation::Install::WinePrefix:
      return "Wine prefix";
    case GameLocation::Install::Lutris:
      return "Lutris";
    case GameLocation::Install::Heroic:
      return "Heroic";
    case GameLocation::Install::Bottles:
      return "Bottles";
    case GameLocation::Install::SteamProton:
      return "Steam with Proton";
    case GameLocation::Install::Native:
      return "native install";
  }
  // Reached only for a value outside the listed enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace corvane::platform
