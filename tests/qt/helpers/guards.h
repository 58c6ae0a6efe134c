// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace corvane::qttest {

// Puts the process's working folder back when it goes, however the test ends.
class CurrentFolderGuard {
 public:
  CurrentFolderGuard() : previous_(QDir::currentPath()) {}
  // Also moves into folder at once.
  explicit CurrentFolderGuard(const QString& folder) : CurrentFolderGuard() {
    QDir::setCurrent(folder);
  }
  ~CurrentFolderGuard() { QDir::setCurrent(previous_); }
  CurrentFolderGuard(const CurrentFolderGuard&) = delete;
  CurrentFolderGuard& operator=(const CurrentFolderGuard&) = delete;

 private:
  QString previous_;
};

// Sets an environment variable and puts back its former value, or its absence,
// when it goes.
class EnvironmentGuard {
 public:
  EnvironmentGuard(const char* name, const QByteArray& value)
      : name_(name), previous_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~EnvironmentGuard() {
    if (wasSet_) {
      qputenv(name_, previous_);
    } else {
      qunsetenv(name_);
    }
  }
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  const char* name_;
  QByteArray previous_;
  bool wasSet_;
};

}  // namespace corvane::qttest
