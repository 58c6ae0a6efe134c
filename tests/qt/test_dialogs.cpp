// SPDX-License-Identifier: MIT
// The modal dialogs: Save As (Com1) and the message box, answered as a user would.
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "controls/failure.h"
#include "qt/helpers/guards.h"
#include "qt/helpers/modal.h"
#include "qt/qt_common_dialog.h"
#include "qt/qt_message_box.h"

using namespace corvane;
using qttest::ClickButton;
using qttest::WhenModal;

namespace {

// The filter text alternates descriptions and patterns separated by "|", so it holds two pairs;
// NameFilters turns each pair into one Qt name filter, and the "txt" passed with it in init
// becomes the default suffix.
constexpr const char* kFilter = "Text Files *.txt | *.txt|All Files *.* | *.*";

// findChild searches the dialog's children by object name, so this only finds the field when the
// dialog is Qt's own widget dialog rather than a native one, and it returns null when there is no
// such child.
QLineEdit* NameEdit(QWidget* dialog) {
  return dialog->findChild<QLineEdit*>("fileNameEdit");
}

// Types a name and presses Save.
void SaveAs(QWidget* dialog, const QString& name) {
  // The text is set on the field directly instead of being typed key by key, so the answer does
  // not depend on which widget holds the keyboard focus.
  NameEdit(dialog)->setText(name);
  ClickButton(dialog, QDialogButtonBox::Save);
}

}  // namespace

class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  // Every test gets a fresh temporary folder, which the guard makes the process's current folder,
  // and a fresh dialog that starts on the name "List". A cancel raises Failure, and the flags are
  // 10. canonicalPath resolves links in the temporary path, so it compares equal to the canonical
  // folder the dialog reports.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = QDir(dir_->path()).canonicalPath();
    folder_ = std::make_unique<qttest::CurrentFolderGuard>(root_);
    dialog_ = std::make_unique<qt::QtCommonDialog>(nullptr, kFilter, "txt", "List");
    dialog_->setCancelError(true);
    dialog_->setFlags(10);
  }
  void cleanup() {
    // The order is the reverse of init: the dialog goes first, then the guard restores the earlier
    // current folder, and only then is the temporary folder that the guard pointed into removed.
    dialog_.reset();
    folder_.reset();
    dir_.reset();
  }

  // With "Text Files *.txt | *.txt", the description keeps its text and the pattern is appended in
  // parentheses; the pattern "*.*" comes out as "*".
  void filterBecomesTwoNameFiltersKeepingTheDescriptions() {
    QCOMPARE(qt::QtCommonDialog::NameFilters(kFilter),
             (QStringList{"Text Files *.txt (*.txt)", "All Files *.* (*)"}));
  }

  void acceptedNameGetsTheDefaultExtension() {
    // What the dialog showed, read before it is answered and checked after.
    struct Shown {
      QFileDialog::AcceptMode mode;
      bool ownDialog, confirmsOverwrite;
      QStringList filters;
      QString suffix, name, folder;
    };
    // The optional stays empty if the handler never ran, so QVERIFY(shown) fails instead of
    // comparing unset fields.
    std::optional<Shown> shown;
    WhenModal(
        [&](QWidget* modal) {
          auto* dialog = qobject_cast<QFileDialog*>(modal);
          shown = Shown{dialog->acceptMode(),
                        dialog->testOption(QFileDialog::DontUseNativeDialog),
                        !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                        dialog->nameFilters(),
                        dialog->defaultSuffix(),
                        NameEdit(dialog)->text(),
                        dialog->directory().canonicalPath()};
          // "out" has no extension, so the accepted name gets the default suffix and comes back as
          // root_ + "/out.txt".
          SaveAs(dialog, QStringLiteral("out"));
        },
        "QFileDialog");
    // The handler was registered beforehand; ShowSave shows the dialog modally, and the checks
    // after it expect the dialog already captured and answered.
    dialog_->ShowSave();
    QVERIFY(shown);
    QCOMPARE(shown->mode, QFileDialog::AcceptSave);
    QVERIFY(shown->ownDialog);
    QVERIFY(shown->confirmsOverwrite);
    QCOMPARE(shown->filters, (QStringList{"Text Files *.txt (*.txt)", "All Files *.* (*)"}));
    QCOMPARE(shown->suffix, QStringLiteral("txt"));
    QCOMPARE(shown->name, QStringLiteral("List"));
    // The dialog opens on the process's current folder, which init set to root_ through the guard.
    QCOMPARE(shown->folder, root_);
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/out.txt")).toStdString());
    // The dialog leaves the process's current folder as it was.
    QCOMPARE(QDir::currentPath(), root_);
  }

  void nextDialogStartsFromTheLastName() {
    QDir(root_).mkdir(QStringLiteral("lists"));
    // A full path typed into the name field is taken as given, so the answer lands in the "lists"
    // subfolder even though the dialog showed root_.
    WhenModal([&](QWidget* dialog) { SaveAs(dialog, root_ + QStringLiteral("/lists/mine.txt")); },
              "QFileDialog");
    dialog_->ShowSave();
    QString startName, startFolder;
    WhenModal(
        [&](QWidget* modal) {
          startName = NameEdit(modal)->text();
          startFolder = qobject_cast<QFileDialog*>(modal)->directory().canonicalPath();
          ClickButton(modal, QDialogButtonBox::Cancel);
        },
        "QFileDialog");
    // With the cancel error on, the cancelled second dialog throws Failure. The dialog still
    // opened on the last answer, split into its file name and its folder.
    QVERIFY_THROWS_EXCEPTION(Failure, dialog_->ShowSave());
    QCOMPARE(startName, QStringLiteral("mine.txt"));
    QCOMPARE(startFolder, root_ + QStringLiteral("/lists"));
    // A cancelled dialog leaves FileName at the previous accepted answer.
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/lists/mine.txt")).toStdString());
  }

  void cancelFailsOnlyWithCancelError() {
    WhenModal([](QWidget* dialog) { ClickButton(dialog, QDialogButtonBox::Cancel); },
              "QFileDialog");
    QVERIFY_THROWS_EXCEPTION(Failure, dialog_->ShowSave());
    dialog_->setCancelError(false);
    // reject() closes the dialog without any button and is treated the same as Cancel.
    WhenModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }, "QFileDialog");
    dialog_->ShowSave();
    // With the cancel error off, a cancel returns normally and FileName is still the starting name
    // "List", not a path.
    QCOMPARE(dialog_->FileName(), std::string("List"));
  }

  // Each row pairs a flags value with whether saving over an existing file brings up a question
  // box.
  void existingFileIsConfirmed_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("asked");
    QTest::newRow("flags 10") << 10 << true;
    QTest::newRow("flags 8") << 8 << false;
  }
  void existingFileIsConfirmed() {
    QFETCH(int, flags);
    QFETCH(bool, asked);
    // An empty old.txt in root_ means "old" plus the default suffix names a file that already
    // exists.
    QFile(root_ + QStringLiteral("/old.txt")).open(QIODevice::WriteOnly);
    dialog_->setFlags(flags);
    QStringList questions;
    // First "No": the Save As dialog stays; then cancel it.
    WhenModal(
        [&](QWidget* dialog) {
          // The box handler has to be queued inside the dialog handler before SaveAs, because the
          // Save click raises the box while the dialog is still open. After "No" the same dialog
          // keeps waiting, so another QFileDialog handler is queued to cancel it.
          if (asked) {
            WhenModal(
                [&](QWidget* box) {
                  questions << static_cast<QMessageBox*>(box)->text();
                  ClickButton(box, QMessageBox::No);
                  WhenModal([](QWidget* again) { ClickButton(again, QDialogButtonBox::Cancel); },
                            "QFileDialog");
                },
                "QMessageBox");
          }
          SaveAs(dialog, QStringLiteral("old"));
        },
        "QFileDialog");
    if (asked) {
      // The "No" answer followed by a cancel ends in Failure, because the cancel error is on; the
      // single question named the file it was about.
      QVERIFY_THROWS_EXCEPTION(Failure, dialog_->ShowSave());
      QCOMPARE(questions.size(), 1);
      QVERIFY(questions[0].contains(QStringLiteral("old.txt")));
      // Then "Yes": the existing file is the answer.
      WhenModal(
          [&](QWidget* dialog) {
            WhenModal([](QWidget* box) { ClickButton(box, QMessageBox::Yes); }, "QMessageBox");
            SaveAs(dialog, QStringLiteral("old"));
          },
          "QFileDialog");
    }
    // Without a question this is the only ShowSave and returns the existing file directly; with a
    // question it runs the "Yes" handlers queued above.
    dialog_->ShowSave();
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/old.txt")).toStdString());
  }

  // With the program's question set, that question alone is asked (Qt's own
  // "replace it?" would be wrong before an append), in a Yes/No box with the
  // program's title; "No" keeps the dialog open, flag 8 alone asks nothing.
  void existingFileGetsTheProgramsOwnQuestion() {
    QFile(root_ + QStringLiteral("/old.txt")).open(QIODevice::WriteOnly);
    // The question receives the file's name alone ("old.txt"), not its full path, as the text
    // compared below shows.
    dialog_->ExistingFileQuestion = [](const std::string& name) {
      return "Add to the end of " + name + "?";
    };
    struct Box {
      QString text, title;
      QMessageBox::StandardButtons buttons;
    };
    QList<Box> boxes;
    // Each box answered is recorded with what it showed, so a second, unexpected box would show up
    // in the count.
    const auto answer = [&](QWidget* modal, QMessageBox::StandardButton button) {
      auto* box = static_cast<QMessageBox*>(modal);
      boxes << Box{box->text(), box->windowTitle(), box->standardButtons()};
      ClickButton(box, button);
    };
    // The chain runs like this: Save on "old" brings up the box, "No" keeps the dialog open,
    // "old.txt" is typed into that same dialog, the second box gets "Yes", and the dialog accepts.
    WhenModal(
        [&](QWidget* dialog) {
          WhenModal(
              [&](QWidget* box) {
                answer(box, QMessageBox::No);
                WhenModal(
                    [&](QWidget* again) {
                      WhenModal([&](QWidget* box2) { answer(box2, QMessageBox::Yes); },
                                "QMessageBox");
                      SaveAs(again, QStringLiteral("old.txt"));
                    },
                    "QFileDialog");
              },
              "QMessageBox");
          SaveAs(dialog, QStringLiteral("old"));
        },
        "QFileDialog");
    dialog_->ShowSave();
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/old.txt")).toStdString());
    QCOMPARE(boxes.size(), 2);  // one question each time, never Qt's own as well
    for (const Box& box : boxes) {
      QCOMPARE(box.text, QStringLiteral("Add to the end of old.txt?"));
      QCOMPARE(box.title, QStringLiteral("Corvane"));
      QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    // A new file is returned without a question; so is any file under flag 8 alone.
    // (A fresh dialog each time: one that starts on old.txt keeps it selected in its
    // list when a name is typed without the keyboard focus, as here offscreen.)
    boxes.clear();
    // Rebuilds the dialog with init's settings and a question that is set, so the next two saves
    // show the question being skipped, not merely missing.
    const auto fresh = [&](int flags) {
      dialog_ = std::make_unique<qt::QtCommonDialog>(nullptr, kFilter, "txt", "List");
      dialog_->setCancelError(true);
      dialog_->setFlags(flags);
      dialog_->ExistingFileQuestion = [](const std::string&) { return std::string("asked"); };
    };
    fresh(10);
    WhenModal([&](QWidget* dialog) { SaveAs(dialog, QStringLiteral("new")); }, "QFileDialog");
    dialog_->ShowSave();
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/new.txt")).toStdString());
    fresh(8);
    WhenModal([&](QWidget* dialog) { SaveAs(dialog, QStringLiteral("old")); }, "QFileDialog");
    dialog_->ShowSave();
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/old.txt")).toStdString());
    QCOMPARE(boxes.size(), 0);
  }

  // The runner stands in for the modal loop: it gets the configured QFileDialog, selects a file
  // and reports Accepted, and ShowSave takes the selection as the answer without any WhenModal
  // handler.
  void runnerAnswersWithoutAModalLoop() {
    dialog_->setRunner([&](QFileDialog& dialog) {
      dialog.selectFile(root_ + QStringLiteral("/scripted.txt"));
      return int(QDialog::Accepted);
    });
    dialog_->ShowSave();
    QCOMPARE(dialog_->FileName(), (root_ + QStringLiteral("/scripted.txt")).toStdString());
  }

  void messageBoxHasItsTextTitleAndOnlyOk() {
    // What the box showed, read before it is answered and checked after.
    struct Shown {
      QString text, title;
      QMessageBox::Icon icon;
      QMessageBox::StandardButtons buttons;
      bool modal;
    };
    std::optional<Shown> shown;
    WhenModal(
        [&](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          shown = Shown{box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                        box->isModal()};
          ClickButton(box, QMessageBox::Ok);
        },
        "QMessageBox");
    qt::QtMessageBox messages;
    messages.Show("An error has occured No space left on device", "Corvane");
    QVERIFY(shown);
    QCOMPARE(shown->text, QStringLiteral("An error has occured No space left on device"));
    QCOMPARE(shown->title, QStringLiteral("Corvane"));
    QCOMPARE(shown->icon, QMessageBox::NoIcon);
    QCOMPARE(shown->buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(shown->modal);
  }

 private:
  // Declared in dependency order, so destruction without cleanup also removes the dialog, then the
  // guard, then the folder.
  std::unique_ptr<QTemporaryDir> dir_;
  QString root_;
  std::unique_ptr<qttest::CurrentFolderGuard> folder_;
  std::unique_ptr<qt::QtCommonDialog> dialog_;
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
