// SPDX-License-Identifier: MIT
#include "qt/qt_common_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <utility>

#include "controls/failure.h"
#include "qt/native_path.h"
#include "shared/title.h"

namespace corvane::qt {

namespace {

// Qt's Save As dialog, asking the program's own question before it returns an
// existing file in place of Qt's "replace it?"; "No" leaves the dialog open, as
// Qt's own question does.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, std::function<std::string(const std::string&)> question)
      : QFileDialog(owner), question_(std::move(question)) {
    if (question_) setOption(QFileDialog::DontConfirmOverwrite, true);
  }

  void accept() override {
    const QStringList files = selectedFiles();
    if (question_ && !files.isEmpty()) {
      const QFileInfo chosen(files.constFirst());
      if (chosen.exists() && !chosen.isDir()) {
        const QString text = QString::fromStdString(question_(chosen.fileName().toStdString()));
        const QMessageBox::StandardButton answer = QMessageBox::question(
            this, QString::fromUtf8(kAppTitle.data(), static_cast<qsizetype>(kAppTitle.size())),
            text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes) return;
      }
    }
    QFileDialog::accept();
  }

 private:
  std::function<std::string(const std::string&)> question_;
};

}  // namespace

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
  const bool confirm = (flags_ & cdlOFNOverwritePrompt) != 0;
  SaveDialog dialog(owner_, confirm ? ExistingFileQuestion : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (!confirm) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = NameFilters(filter_);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(defaultExt_));
  // A name without a folder starts in the current folder (Qt would otherwise open
  // the folder some earlier dialog visited).
  const QFileInfo start(FromNative(fileName_));
  dialog.setDirectory(start.isAbsolute() ? start.absolutePath() : QDir::currentPath());
  dialog.selectFile(start.fileName());
  // The dialog opens on the name to type, for a user at the keyboard as for one with
  // a mouse.
  if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setFocus();

  if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    if (cancelError_) throw Failure("Cancel was selected.");
    return;
  }
  fileName_ = ToNative(dialog.selectedFiles().constFirst());
}

}  // namespace corvane::qt
