// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "annotations.h"
#include "win32ui/system_program.h"

int main(int argc, char** argv) {
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  corvane::win32ui::SetUpProcess();
  // Before the first window: the program takes the annotation service once.
  corvane::uitest::RecordAnnotations();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
