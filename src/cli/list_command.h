// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "controls/diagnostics.h"
#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/registry_reader.h"
#include "game/game_location.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"

namespace corvane::cli {

// What `corvane list` needs of the system, handed in so tests can point it anywhere.
struct ListServices {
  const paths::DriveMap& drives;
  RegistryReader& registry;
  DriveTypeQuery& driveTypes;
  Diagnostics& log;
  listing::Lister& lister;
  ListFileSystem& files;
  std::function<std::unique_ptr<ListFile>()> standardOutput;
  std::string currentFolder;  // native; decides the drive shown at start
  // Where the game is (looked for once, before the drives were made from it).
  const game::GameLookup& game;
};

// Lists the request's folders and writes the names; failures go to err as
// "corvane: " and the system's description. Without FOLDER, or with --game, the game
// must have been found: else "no game folder found; give a FOLDER" and exit 1, after
// the registry files that could not be read. Gives the exit code.
int RunList(const ListRequest& request, ListServices& services, std::ostream& err);

// `corvane list --installs`: every install of the lookup, one a line, as
// "kind<TAB>folder<TAB>prefix or -<TAB>source"; the registry files that could not be
// read go to err. Exit 1 when there is none.
int PrintInstalls(const game::GameLookup& lookup, std::ostream& out, std::ostream& err);

// The same over this system's own services.
int RunListOnSystem(const ListRequest& request, std::ostream& err);

}  // namespace corvane::cli
