// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::platform {

struct DeviceNumber {
  unsigned major = 0;
  unsigned minor = 0;
};

// One line of /proc/self/mountinfo, with its escapes (\040 and the like) undone.
struct Mount {
  DeviceNumber device;
  std::string mountPoint;
  std::string fsType;
  std::string source;
};

// The mounts of a process as the kernel lists them, in its order.
class MountTable {
 public:
  // Reads mountinfo text; lines it cannot read are left out.
  static MountTable Parse(std::string_view mountinfo);
  // Reads a mountinfo file ("/proc/self/mountinfo"); empty when it cannot be read.
  static MountTable Load(const std::string& path);

  const std::vector<Mount>& mounts() const { return mounts_; }

  // The mount holding a canonical absolute path: the longest mount point that is a
  // prefix of it at a component boundary; of mounts stacked on one point, the last
  // (the one on top). nullptr when none holds it.
  const Mount* MountOf(std::string_view path) const;

 private:
  std::vector<Mount> mounts_;
};

// Gives the device number of a /dev/ node, for mounts that show an anonymous number.
using DeviceOfNode = std::function<std::optional<DeviceNumber>(const std::string& node)>;

// The drive-type code of the volume of a mount: 4 network, 5 CD-ROM or DVD, 6 RAM,
// 2 a block device on a removable disk or on USB, 3 anything else. `sysfs` is the
// root of the sysfs tree ("/sys").
int DriveTypeOfMount(const Mount& mount, const std::string& sysfs, const DeviceOfNode& deviceOf);

}  // namespace corvane::platform
