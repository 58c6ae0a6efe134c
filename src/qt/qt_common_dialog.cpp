// SPDX-License-Identifier: MIT
#include "qt/qt_common_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "controls/failure.h"
#include "qt/native_path.h"

namespace corvane::qt {

QtCommonDialog::QtCommonDialog(QWidget* owner, std::string filter, std::string defaultExt,
                               std::string fileName)
    : owner_(owner),
      filter_(std::move(filter)),
      defaultExt_(std::move(defaultExt)),
      fileName_(std::move(fileName)),
      runner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

QStringList QtCommonDialog::NameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString pattern = parts[i + 1].trimmed();
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
    filters << parts[i] + QLatin1Char('(') + pattern + QLatin1Char(')');
  }
  return filters;
}

void QtCommonDialog::ShowSave() {
  // Qt's dialog never changes the process's current folder, so flag 8 needs nothing.
  QFileDialog dialog(owner_);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, (flags_ & cdlOFNOverwritePrompt) == 0);
  const QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(defaultExt_));
  // A name without a folder starts in the current folder (Qt would otherwise open
  // the folder some earlier dialog visited).
  const QFileInfo start(FromNative(fileName_));
  dialog.setDirectory(start.isAbsolute() ? start.absolutePath() : QDir::currentPath());
  dialog.selectFile(start.fileName());

  if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    if (cancelError_) throw Failure("Cancel was selected.");
    return;
  }
  fileName_ = ToNative(dialog.selectedFiles().constFirst());
}

}  // namespace corvane::qt
