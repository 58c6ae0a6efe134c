// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/system_services.h"

#include <windows.h>

namespace corvane::platform {
namespace {

TEST(CursorTest, ReadsWhereTheSystemPutTheCursor) {
  const auto cursor = MakeSystemCursor();
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(SetCursorPos(12, 34));
  CursorPoint point;
  ASSERT_TRUE(cursor->GetCursorPos(point));
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, 34);
}

}  // namespace
}  // namespace corvane::platform
