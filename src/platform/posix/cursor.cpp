// SPDX-License-Identifier: MIT
#include "platform/system_cursor.h"

namespace corvane::platform {

std::unique_ptr<Cursor> MakeSystemCursor() {
  return nullptr;
}

}  // namespace corvane::platform
