// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

#include "controls/common_dialog.h"

class QFileDialog;
class QWidget;

namespace corvane::qt {

// corvane::CommonDialog as Qt's own (non-native) Save As dialog.
class QtCommonDialog : public QObject, public CommonDialog {
 public:
  // Runs the prepared dialog and returns its result code; exec() unless a test
  // answers the dialog itself.
  using Runner = std::function<int(QFileDialog&)>;

  // filter: description|pattern pairs separated by bars, as the design stores them.
  QtCommonDialog(QWidget* owner, std::string filter, std::string defaultExt, std::string fileName);

  void setCancelError(bool cancelError) override { cancelError_ = cancelError; }
  void setFlags(int flags) override { flags_ = flags; }
  void ShowSave() override;
  std::string FileName() const override { return fileName_; }

  void setRunner(Runner runner) { runner_ = std::move(runner); }
  bool CancelError() const { return cancelError_; }
  int Flags() const { return flags_; }

  // The filter as Qt name filters: each description kept as written, its pattern in
  // parentheses; "*.*" becomes "*" so it matches names without a dot too.
  static QStringList NameFilters(const std::string& filter);

 private:
  QWidget* owner_;
  std::string filter_;
  std::string defaultExt_;
  std::string fileName_;
  bool cancelError_ = false;
  int flags_ = 0;
  Runner runner_;
};

}  // namespace corvane::qt
