// SPDX-License-Identifier: MIT
#include "cli/list_command.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "browse/start_folder.h"
#include "chosen/chosen_list.h"
#include "controls/failure.h"
#include "controls/list_box.h"
#include "game/game_location.h"
#include "output/list_writer.h"
#include "paths/native_path.h"
#include "platform/system_drives.h"
#include "platform/system_list_files.h"
#include "platform/system_lister.h"
#include "platform/system_services.h"

namespace corvane::cli {

namespace {

// The names of one folder's listing, as the writer reads them.
class ListingNames : public ListNames {
 public:
  explicit ListingNames(std::shared_ptr<const listing::Listing> listing)
      : listing_(std::move(listing)) {}
  int ListCount() const override { return listing_->count(); }
  std::string_view List(int index) const override { return listing_->name(index); }

 private:
  std::shared_ptr<const listing::Listing> listing_;
};

// A list box with nothing behind it but its names: what ">" gathers into when the
// names of several folders are joined.
class GatheredNames : public ListBox {
 public:
  int ListCount() const override { return static_cast<int>(names_.size()); }
  std::string_view List(int index) const override {
    return names_[static_cast<std::size_t>(index)];
  }
  bool Selected(int) const override { return false; }
  bool Visible() const override { return false; }
  void setVisible(bool) override {}
  void AddItem(const std::string& text) override { names_.push_back(text); }
  void RemoveItem(int index) override { names_.erase(names_.begin() + index); }
  void RemoveItems(const std::vector<int>& ascending) override {
    for (std::size_t k = ascending.size(); k-- > 0;) RemoveItem(ascending[k]);
  }
  void Clear() override { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

// A command line says what went wrong through its exit code and message; the steps
// the start folder skips on purpose leave no trace.
class Quiet : public Diagnostics {
 public:
  void Skipped(std::string_view) override {}
  void Dropped(std::string_view) override {}
};

std::shared_ptr<const listing::Listing> ListFolder(const std::string& folder,
                                                   const std::string& pattern,
                                                   ListServices& services) {
  const std::optional<std::string> native = services.drives.ToNative(folder);
  if (!native) throw Failure(EscapedName(folder) + ": no such drive");
  try {
    return services.lister.List(*native, pattern);
  } catch (const Failure& failure) {
    throw Failure(EscapedName(folder) + ": " + failure.description());
  }
}

// The folders to list. The game's folder is asked for only when the command line
// leaves the choice to it; the registry files passed over on the way are told then.
std::vector<std::string> FoldersOf(const ListRequest& request, ListServices& services,
                                   std::ostream& err) {
  if (!request.folders.empty() && !request.game) return request.folders;
  for (const std::string& unreadable : services.game.unreadable) {
    err << "corvane: " << EscapedName(unreadable) << "\n";
  }
  if (!services.game.game) {
    throw Failure(request.folders.empty() ? "no game folder found; give a FOLDER"
                                          : "no game folder found; give FOLDERs without --game");
  }
  if (request.game) {
    const std::string& game = services.game.game->folder;
    if (request.folders.empty()) return {game};
    std::vector<std::string> inside;
    for (const std::string& folder : request.folders) {
      inside.push_back(paths::FromFsPath(paths::ToFsPath(game) / paths::ToFsPath(folder)));
    }
    return inside;
  }
  return {StartFolder(services.registry, services.driveTypes, services.log, [&] {
    const auto drive = services.drives.StartDrive(services.currentFolder);
    if (!drive) throw Failure("no drives");
    return drive->text();
  })};
}

// Whether a FOLDER names a drive ("C:\Maps"), whose folder only the drives made from
// the game's Wine prefix can give.
bool IsDrivePath(const std::string& folder) {
  return folder.size() >= 2 && folder[1] == ':' &&
         ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
}

// The number after the highest map of the file that a map list is appended to. Only
// a regular file is read: a device or a pipe has no numbering to continue.
int ContinueNumbering(const std::string& path) {
  const std::filesystem::path fsPath = paths::ToFsPath(path);
  std::error_code error;
  const auto status = std::filesystem::status(fsPath, error);
  if (!std::filesystem::is_regular_file(status)) return 0;
  std::ifstream in(fsPath, std::ios::binary);
  if (!in) throw Failure("cannot be read, so its map numbering cannot be continued");
  MapNumbering numbering;
  std::array<char, 64 * 1024> chunk;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    numbering.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) throw Failure("cannot be read, so its map numbering cannot be continued");
  return numbering.next();
}

// The game's map lists hold 32 entries: the rest are written, and the user told.
void WarnOfUnreadMaps(const ListRequest& request, int nextNumber, std::ostream& err) {
  if (request.form != ListForm::Maps || nextNumber <= kGameMapListSize) return;
  err << "corvane: warning: the map list runs to Maps[" << nextNumber - 1
      << "]; the game reads only the first " << kGameMapListSize << ", Maps[0] to Maps["
      << kGameMapListSize - 1 << "]\n";
}

}  // namespace

int PrintInstalls(const game::GameLookup& lookup, std::ostream& out, std::ostream& err) {
  for (const std::string& unreadable : lookup.unreadable) {
    err << "corvane: " << EscapedName(unreadable) << "\n";
  }
  // Escaped as every message's names are: a tab or a line break in a folder's name
  // cannot split an install's four fields, nor can an escape drive the terminal.
  for (const game::GameLocation& install : lookup.installs) {
    out << game::KindName(install.install) << '\t' << EscapedName(install.folder) << '\t'
        << (install.prefix ? EscapedName(*install.prefix) : "-") << '\t'
        << EscapedName(install.source) << '\n';
  }
  out.flush();
  if (!out) {
    err << "corvane: cannot write to standard output\n";
    return kExitFailure;
  }
  if (lookup.installs.empty()) {
    err << "corvane: no game folder found\n";
    return kExitFailure;
  }
  return 0;
}

int RunList(const ListRequest& request, ListServices& services, std::ostream& err) {
  try {
    const std::string pattern = PatternOf(request.extensions);
    const std::vector<std::string> folders = FoldersOf(request, services, err);

    // One folder never holds a name twice: its listing is written as it stands.
    std::unique_ptr<ListNames> names;
    if (folders.size() == 1) {
      names = std::make_unique<ListingNames>(ListFolder(folders.front(), pattern, services));
    } else {
      auto gathered = std::make_unique<GatheredNames>();
      for (const std::string& folder : folders) {
        const auto listing = ListFolder(folder, pattern, services);
        std::vector<std::string> found;
        found.reserve(static_cast<std::size_t>(listing->count()));
        for (int i = 0; i < listing->count(); ++i) found.emplace_back(listing->name(i));
        AddUnique(*gathered, found);
      }
      names = std::move(gathered);
    }

    if (!request.output) {
      WarnOfUnreadMaps(request, WriteNames(*services.standardOutput(), *names, request.form), err);
      return 0;
    }
    const auto mode = request.append ? ListFileSystem::Mode::Append : ListFileSystem::Mode::Output;
    int nextNumber = 0;
    try {
      nextNumber = WriteListFile(services.files, *request.output, *names, mode,
                                 ListFormat{request.form, ContinueNumbering});
    } catch (const Failure& failure) {
      throw Failure(EscapedName(*request.output) + ": " + failure.description());
    }
    WarnOfUnreadMaps(request, nextNumber, err);
    return 0;
  } catch (const Failure& failure) {
    // Shown again as a whole: whatever a message carries reaches no terminal raw.
    err << "corvane: " << EscapedName(failure.description()) << "\n";
    return kExitFailure;
  }
}

int RunListOnSystem(const ListRequest& request, std::ostream& err) {
  if (request.installs) {
    return PrintInstalls(game::FindGameOnSystem(game::GameSearch::Every), std::cout, err);
  }
  // Native folders need no game: its look reads every launcher's files, and the
  // drives of its prefix matter only to a drive path.
  const bool needsGame = request.game || request.folders.empty() ||
                         std::any_of(request.folders.begin(), request.folders.end(), IsDrivePath);
  const game::GameLookup game = needsGame ? game::FindGameOnSystem() : game::GameLookup{};
  const paths::DriveMap drives = platform::MakeSystemDriveMap(game);
  const PlatformServices system = platform::MakeSystemServices(drives, game);
  const auto lister = platform::MakeSystemLister();
  Quiet quiet;
  ListServices services{drives,
                        *system.registry,
                        *system.driveTypes,
                        quiet,
                        *lister,
                        *system.files,
                        [] { return platform::MakeStandardOutputListFile(); },
                        paths::CurrentFolder(),
                        game};
  return RunList(request, services, err);
}

}  // namespace corvane::cli
