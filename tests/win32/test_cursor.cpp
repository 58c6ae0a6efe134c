// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/system_cursor.h"
#include "platform/system_services.h"

#include <windows.h>

namespace corvane::platform {
namespace {

// Under Wine on a loaded machine the read-back came as 0,0 now and then: the desktop
// process that keeps the cursor may still be starting when SetCursorPos runs. So the
// position is put again until it holds; a reader that reads the wrong place still fails.
TEST(CursorTest, ReadsWhereTheSystemPutTheCursor) {
  const auto cursor = MakeSystemCursor();
  ASSERT_NE(cursor, nullptr);
  CursorPoint point;
  for (int attempt = 0; attempt < 50; ++attempt) {
    ASSERT_TRUE(SetCursorPos(12, 34));
    ASSERT_TRUE(cursor->GetCursorPos(point));
    if (point.x == 12 && point.y == 34) break;
    Sleep(100);
  }
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, 34);
}

}  // namespace
}  // namespace corvane::platform
