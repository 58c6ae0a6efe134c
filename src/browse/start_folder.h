// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "controls/diagnostics.h"
#include "controls/drive_type.h"
#include "controls/registry_reader.h"
#include "controls/services.h"
#include "controls/windows.h"

namespace corvane {

class FormMove;

inline constexpr const char* kFallbackFolder = "C:\\";

namespace Reg {
// The value as text, or empty text when it cannot be read. Never fails.
std::string ReadRegistry(RegistryReader& shell, const std::string& name, Diagnostics& log);
}  // namespace Reg

// The drive-type code of the drive a drive text names: its first character and
// ":\" ("C:\"; empty text gives ":\"), the system's answer unchanged.
int Drive_Type(DriveTypeQuery& query, const std::string& DriveLetter);

// The folder the main window opens at: the game's folder when the registry names one
// and the drive shown (asked only then) is a fixed disk, else "C:\". A drive that
// cannot be asked counts as fixed. Never fails.
std::string StartFolder(RegistryReader& registry, DriveTypeQuery& driveTypes, Diagnostics& log,
                        const std::function<std::string()>& shownDrive);

// The main window's load handler: the start folder is the game's folder when the
// registry names one and the drive the drive list shows is a fixed disk, else "C:\".
void Form_Load(MainControls& c, Services& s, FormMove& formMove);

}  // namespace corvane
