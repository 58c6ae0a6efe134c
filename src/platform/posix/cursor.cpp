// SPDX-License-Identifier: MIT
#include "platform/os.h"

namespace corvane::platform {

std::unique_ptr<Cursor> MakeSystemCursor() {
  return nullptr;
}

}  // namespace corvane::platform
