// SPDX-License-Identifier: MIT
#include "browse/start_folder.h"

#include "controls/failure_styles.h"
#include "shared/form_move.h"

namespace corvane {

namespace {

// The bytes of the first character of UTF-8 text.
std::string FirstCharacter(const std::string& text) {
  // Empty text gives empty text, so Drive_Type then asks about ":\".
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  // The lead byte sets the length: 0xF0 and up is four bytes, 0xE0 to 0xEF three, 0xC0 to 0xDF
  // two, anything else one. For "é:", lead 0xC3 gives two bytes; substr stops at the end of
  // shorter text.
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return text.substr(0, length);
}

}  // namespace

namespace Reg {

std::string ReadRegistry(RegistryReader& shell, const std::string& name, Diagnostics& log) {
  std::string v;
  // A read that fails is logged and leaves v empty.
  ResumeNext(log, [&] { v = shell.RegRead(name); });
  return v;
}

}  // namespace Reg

int Drive_Type(DriveTypeQuery& query, const std::string& DriveLetter) {
  return query.GetDriveTypeA(FirstCharacter(DriveLetter) + ":\\");
}

std::string StartFolder(RegistryReader& registry, DriveTypeQuery& driveTypes, Diagnostics& log,
                        const std::function<std::string()>& shownDrive) {
  // A missing or unreadable value gives the fallback without asking about any drive.
  std::string folder = Reg::ReadRegistry(registry, kGameFolderValue, log);
  if (folder.empty()) return kFallbackFolder;
  // The drive tested is the one the drive list shows, not the drive of the folder.
  const bool fixedDisk = ResumeNextTest(
      log, [&] { return Drive_Type(driveTypes, shownDrive()) == DriveTypeQuery::kDriveFixed; });
  return fixedDisk ? folder : kFallbackFolder;
}

void Form_Load(MainControls& c, Services& s, FormMove& formMove) {
  // Each step runs under ResumeNext, so a failing step is logged and the next still runs; Dir1
  // gets the fallback first so it shows a folder even if the last set fails.
  ResumeNext(s.Log, [&] { formMove.InitTwips(s.Display); });
  ResumeNext(s.Log, [&] { c.Dir1.setPath(kFallbackFolder); });
  const std::string folder =
      StartFolder(s.Registry, s.DriveTypes, s.Log, [&] { return c.drvList.Drive(); });
  ResumeNext(s.Log, [&] { c.Dir1.setPath(folder); });
}

}  // namespace corvane
