// SPDX-License-Identifier: MIT
#include "controls/failure.h"
#include "platform/posix/drive_sources.h"
#include "platform/system_services.h"
#include "platform/wine_registry.h"

namespace corvane::platform {
namespace {

// Without a Wine prefix there is no registry: every value is missing.
class NoRegistry final : public RegistryReader {
 public:
  std::string RegRead(const std::string& name) override {
    throw Failure("No Wine prefix (WINEPREFIX or ~/.wine) holds a registry to read " + name);
  }
};

}  // namespace

std::unique_ptr<RegistryReader> MakeSystemRegistry() {
  if (const auto prefix = WinePrefix()) {
    return std::make_unique<WineRegistry>(*prefix + "/system.reg");
  }
  return std::make_unique<NoRegistry>();
}

}  // namespace corvane::platform
