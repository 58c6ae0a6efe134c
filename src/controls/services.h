#pragma once

#include "controls/drive_type.h"
#include "controls/list_file.h"
#include "controls/message_box.h"
#include "controls/pointer.h"
#include "controls/registry.h"

namespace corvane {

// The system services the handlers use, handed in so every test can script them.
struct Services {
  MessageBox& Messages;
  RegistryReader& Registry;
  DriveTypeQuery& DriveTypes;
  Cursor& Pointer;
  Screen& Display;
  ListFileSystem& Files;
};

}  // namespace corvane
