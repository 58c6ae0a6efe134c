// SPDX-License-Identifier: MIT
// The typical request, end to end, as a user meets it: the real windows, the real
// platform services, a Wine prefix whose registry names the game's folder. Only the
// Save As dialog's answer is scripted; everything else is clicks and keys.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/helpers/guards.h"
#include "qt/helpers/modal.h"
#include "qt/helpers/widgets.h"
#include "qt/system_program.h"

using namespace corvane;
using qttest::Click;
using qttest::ClickButton;
using qttest::WhenModal;

namespace {

// system.reg as Wine writes it after a 32-bit installer in a 64-bit prefix.
constexpr const char* kSystemReg =
    "WINE REGISTRY Version 2\r\n"
    ";; All keys relative to \\\\Machine\r\n"
    "\r\n"
    "#arch=win64\r\n"
    "\r\n"
    "[Software\\\\Wine\\\\Drives] 1733000000\r\n"
    "#time=1db4c2f3a1b2c3d\r\n"
    "\"c:\"=\"hd\"\r\n"
    "\r\n"
    "[Software\\\\Wow6432Node\\\\Unreal Technology\\\\Installed Apps\\\\UnrealTournament] "
    "1733000000\r\n"
    "#time=1db4c2f3a1b2c3d\r\n"
    "\"Folder\"=\"C:\\\\UnrealTournament\"\r\n";

void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QAbstractItemView* View(QWidget* window, const char* name) {
  return qttest::Find<QAbstractItemView>(window, name);
}

QModelIndex Row(QAbstractItemView* view, const QString& text) {
  auto* model = view->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (model->data(index).toString().trimmed() == text) return index;
  }
  return {};
}

void ClickRow(QAbstractItemView* view, const QString& text, Qt::KeyboardModifiers mods = {}) {
  const QModelIndex index = Row(view, text);
  QVERIFY2(index.isValid(), qPrintable(text));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, view->visualRect(index).center());
}

void OpenFolder(QAbstractItemView* folders, const QString& text) {
  const QModelIndex index = Row(folders, text);
  QVERIFY2(index.isValid(), qPrintable(text));
  const QPoint at = folders->visualRect(index).center();
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
}

// Answers the Save As dialog with a path, and Qt's question whether to replace an
// existing file with Yes.
void AnswerSaveAs(const QString& path, bool confirmReplace) {
  WhenModal(
      [=](QWidget* dialog) {
        qttest::Find<QLineEdit>(dialog, "fileNameEdit")->setText(path);
        if (confirmReplace) {
          WhenModal([](QWidget* box) { ClickButton(box, QMessageBox::Yes); }, "QMessageBox");
        }
        ClickButton(dialog, QDialogButtonBox::Save);
      },
      "QFileDialog");
}

}  // namespace

class TestEndToEnd : public QObject {
  Q_OBJECT

 private slots:
  void typicalRequestInBothModes() {
    QTemporaryDir prefix;
    QTemporaryDir out;
    const QString root = QDir(prefix.path()).canonicalPath();
    const QString game = root + "/drive_c/UnrealTournament";
    QDir().mkpath(game + "/Maps");
    QDir().mkpath(game + "/Help");
    QDir().mkpath(root + "/dosdevices");
    QVERIFY(QFile::link("../drive_c", root + "/dosdevices/c:"));
    {
      QFile reg(root + "/system.reg");
      QVERIFY(reg.open(QIODevice::WriteOnly));
      reg.write(kSystemReg);
    }
    for (const char* name :
         {"DM-Deck16.unr", "CTF-Face.unr", "readme.txt", "Map10.txt", "map2.txt"})
      Touch(game + "/Maps/" + name);
    for (const char* name : {"ReadMe.txt", "Manual.txt", "logo.bmp"}) Touch(game + "/Help/" + name);
    Touch(game + "/System.ini");
    // What makes the folder the game's.
    QDir().mkpath(game + "/System");
    Touch(game + "/System/UnrealTournament.ini");

    const qttest::EnvironmentGuard winePrefix("WINEPREFIX", QFile::encodeName(root));
    // The process's current drive is c:.
    const qttest::CurrentFolderGuard folder(root + "/drive_c");

    {
      qt::SystemProgram program;
      auto& windows = program.windows;
      auto& app = program.app;

      // Start: the splash alone, until a press on it.
      app.Start();
      QVERIFY(windows.splash()->isVisible());
      QVERIFY(!windows.main());
      QTest::mousePress(windows.splash(), Qt::LeftButton);
      qt::FrmMainWindow* main = windows.main();
      QVERIFY(main && main->isVisible());
      QVERIFY(!windows.splash()->isVisible());
      QCOMPARE(QString::fromStdString(main->controls().Dir1.Path()), game);
      QCOMPARE(main->controls().lstdata.ListCount(), 1);  // System.ini

      // A subfolder opened in the folder list.
      OpenFolder(View(main, "Dir1"), "Maps");
      QCOMPARE(QString::fromStdString(main->controls().Dir1.Path()), game + "/Maps");
      QCOMPARE(main->controls().lstdata.ListCount(), 5);

      // "Choose Extension", txt typed, "OK".
      Click(main, "cmdAdd");
      QVERIFY(windows.ext() && windows.ext()->isVisible());
      auto* typed = qttest::Find<QLineEdit>(windows.ext(), "txtExtExt");
      QVERIFY(typed);
      QTest::keyClicks(typed, "txt");
      Click(windows.ext(), "KewlButtons2");
      QTRY_VERIFY(!windows.ext());
      QCOMPARE(QString::fromStdString(main->controls().lblExt.Caption()), QStringLiteral("*.txt"));
      QCOMPARE(main->controls().lstdata.ListCount(), 3);

      // The box ticked: the multi mode.
      auto* box = qttest::Find<QCheckBox>(main, "Check1");
      QVERIFY(box);
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      QTRY_VERIFY(View(main, "filData")->isVisible());
      QVERIFY(!View(main, "lstdata")->isVisible());

      // Names selected, ">", another folder, ">" again.
      auto* filData = View(main, "filData");
      ClickRow(filData, "map2.txt");
      ClickRow(filData, "readme.txt", Qt::ControlModifier);
      Click(main, "KewlButtons4");
      OpenFolder(View(main, "Dir1"), "UnrealTournament");
      OpenFolder(View(main, "Dir1"), "Help");
      QCOMPARE(QString::fromStdString(main->controls().Dir1.Path()), game + "/Help");
      ClickRow(filData, "Manual.txt");
      ClickRow(filData, "ReadMe.txt", Qt::ShiftModifier);
      Click(main, "KewlButtons4");
      QCOMPARE(main->controls().List1.ListCount(), 4);

      // "Create List" in the multi mode replaces the file with the chosen names.
      const QString target = QDir(out.path()).filePath("maps.txt");
      AnswerSaveAs(target, false);
      Click(main, "cmdCreate");
      QCOMPARE(Read(target), QByteArray("map2.txt\r\nreadme.txt\r\nManual.txt\r\nReadMe.txt\r\n"));

      // The single mode appends the files shown to the same file.
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      QTRY_VERIFY(View(main, "lstdata")->isVisible());
      AnswerSaveAs(target, true);
      Click(main, "cmdCreate");
      QCOMPARE(Read(target), QByteArray("map2.txt\r\nreadme.txt\r\nManual.txt\r\nReadMe.txt\r\n"
                                        "Manual.txt\r\nReadMe.txt\r\n"));

      // "X" ends the program.
      Click(main, "KewlButtons1");
      QVERIFY(app.Ended());
      QVERIFY(windows.ended());
    }
  }
};

QTEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
