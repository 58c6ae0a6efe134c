// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "win32ui/system_program.h"

int main(int argc, char** argv) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  corvane::win32ui::SetUpProcess();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
