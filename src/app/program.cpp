// SPDX-License-Identifier: MIT
#include "app/program.h"

#include <utility>

namespace corvane {

// Members initialize in declaration order: platform_ is moved in before services_ binds references
// to the services it owns, and windows_ exists before app_ wires its events.
Program::Program(PlatformServices platform, const ToolkitServices& toolkit,
                 const WindowFactory& makeWindows)
    : platform_(std::move(platform)),
      services_{.Messages = toolkit.messages,
                .Registry = *platform_.registry,
                .DriveTypes = *platform_.driveTypes,
                .Pointer = toolkit.cursor,
                .Display = toolkit.screen,
                .Files = *platform_.files,
                .Log = toolkit.log},
      windows_(makeWindows()),
      app_(*windows_, services_) {}

// platform_ stays default here; services_ copies the caller's references, so those services must
// outlive the program.
Program::Program(const Services& services, const WindowFactory& makeWindows)
    : services_(services), windows_(makeWindows()), app_(*windows_, services_) {}

// app_ is destroyed before windows_, the reverse of declaration order.
Program::~Program() = default;

}  // namespace corvane
