// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/registry_reader.h"
#include "game/game_location.h"

// Defined by posix/registry.cpp and win32/registry.cpp.

namespace corvane::platform {

// HKEY_LOCAL_MACHINE as the game's installer left it. Windows: the system's registry.
// Linux: the system.reg of the Wine prefix the lookup chose; for a native install
// only the game's folder; without either, a registry where every value is missing.
std::unique_ptr<RegistryReader> MakeSystemRegistry(const game::GameLookup& game);
std::unique_ptr<RegistryReader> MakeSystemRegistry();

}  // namespace corvane::platform
