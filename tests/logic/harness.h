// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "app/program.h"
#include "model/model_fs.h"
#include "model/model_services.h"
#include "model/model_windows.h"

namespace corvane::testing {

// The whole program over models: a file system, the services and the four windows.
// Start() shows the splash; Open() also presses it, which loads the main window.
struct Harness {
  explicit Harness(std::string startFolder = "C:\\", std::string startDrive = "c: [/]")
      : program(svc.services,
                [&] { return std::make_unique<model::ModelWindows>(fs, std::move(startDrive)); }) {
    fs.currentFolder = std::move(startFolder);
    fs.AddFolder("C:\\");
    svc.driveTypes.codes["c:\\"] = DriveTypeQuery::kDriveFixed;
    svc.driveTypes.codes["C:\\"] = DriveTypeQuery::kDriveFixed;
  }

  model::ModelMain& Open() {
    app.Start();
    windows.PressSplash();
    return *windows.main();
  }
  model::ModelMain& main() { return *windows.main(); }

  model::ModelFs fs;
  model::ModelServices svc;
  Program program;
  model::ModelWindows& windows = static_cast<model::ModelWindows&>(program.windows());
  App& app = program.app();
};

inline std::vector<std::string> Names(std::initializer_list<const char*> names) {
  return {names.begin(), names.end()};
}

}  // namespace corvane::testing
