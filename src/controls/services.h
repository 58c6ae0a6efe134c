// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "controls/cursor.h"
#include "controls/diagnostics.h"
#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/message_box.h"
#include "controls/registry_reader.h"
#include "controls/screen.h"

namespace corvane {

// The services a platform layer makes, one of each.
struct PlatformServices {
  std::unique_ptr<RegistryReader> registry;
  std::unique_ptr<DriveTypeQuery> driveTypes;
  std::unique_ptr<ListFileSystem> files;
};

// The system services the handlers use, handed in so every test can script them.
struct Services {
  MessageBox& Messages;
  RegistryReader& Registry;
  DriveTypeQuery& DriveTypes;
  Cursor& Pointer;
  Screen& Display;
  ListFileSystem& Files;
  Diagnostics& Log;
};

}  // namespace corvane
