// SPDX-License-Identifier: MIT
// The controls' contract against the Qt controls, as the windows build them, driven
// with the mouse as a user works them.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "contract/contract.h"
#include "listing/lister.h"
#include "listing/listing.h"
#include "paths/drive_map.h"
#include "paths/native_path.h"
#include "platform/system_lister.h"
#include "qt/form1_window.h"
#include "qt/frm_ext_window.h"
#include "qt/frm_main_window.h"
#include "qt/helpers/guards.h"
#include "qt/helpers/model_tester.h"
#include "qt/helpers/widgets.h"
#include "qt/qt_drive_list.h"
#include "qt/qt_windows.h"

using namespace corvane;
using namespace corvane::contract;

namespace {

// The Qt windows over a fresh folder, which is drive c: and the current folder.
// Every item model of a window made here is under Qt's model tester for the row.
struct QtProgram {
  // root is worked out once and then serves as the current folder and as drive c. It depends on
  // the member order: dir, root, folder, drives, lister, windows.
  QtProgram()
      : root(QDir(dir.path()).canonicalPath()),
        folder(root),
        drives({{'c', root.toStdString()}}),
        lister(platform::MakeSystemLister()),
        windows(drives, *lister) {}

  // The models go under the tester before the window shows, so the changes made by the first show
  // are checked as well.
  MainControls& Main() {
    MainControls& controls = windows.CreateMain();
    qttest::TestModelsOf(windows.main());
    windows.main()->show();
    return controls;
  }
  // The extension and help windows are made and watched but not shown here.
  ExtControls& Ext() {
    ExtControls& controls = windows.CreateExt();
    qttest::TestModelsOf(windows.ext());
    return controls;
  }
  HelpControls& Help() {
    HelpControls& controls = windows.CreateHelp();
    qttest::TestModelsOf(windows.help());
    return controls;
  }
  // A list of the main window, shown, so that it takes clicks.
  QAbstractItemView* View(const char* name) const {
    // Shows the view itself too, since a hidden view takes no clicks.
    auto* view = qttest::Find<QAbstractItemView>(windows.main(), name);
    view->show();
    return view;
  }

  QTemporaryDir dir;
  QString root;
  qttest::CurrentFolderGuard folder;
  paths::DriveMap drives;
  std::unique_ptr<listing::Lister> lister;
  qt::QtWindows windows;
};

// Scrolls first so that the row's visual rect lies inside the viewport; a row out of sight would
// give a point the click misses.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = {}) {
  view->scrollTo(view->model()->index(row, 0));
  qttest::ClickRow(view, row, modifiers);
}

// The single click brings the row into view and makes it current; the double click then goes to
// the same centre point.
void DoubleClickRow(QAbstractItemView* view, int row) {
  ClickRow(view, row);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                     view->visualRect(view->model()->index(row, 0)).center());
}

// Each click holds Ctrl, so each row toggles into the selection in the order given, and no click
// replaces the rows already chosen.
void CtrlClickRows(QAbstractItemView* view, const std::vector<int>& rows) {
  for (int row : rows) ClickRow(view, row, Qt::ControlModifier);
}

// Folders under the program's drive c:, with native paths.
template <class Base>
class QtFolders : public Base {
 public:
  // Folders the contract builds all lie under drive c's canonical root.
  std::string Root() override { return program.root.toStdString(); }
  std::string Join(const std::string& folder, const std::string& name) override {
    return folder + "/" + name;
  }
  // mkpath also makes every missing parent; its result is not checked.
  void AddFolder(const std::string& path) override { QDir().mkpath(QString::fromStdString(path)); }
  // The files are empty. One that cannot be made throws, which fails the row.
  void AddFiles(const std::string& folder, const std::vector<std::string>& names) override {
    AddFolder(folder);
    for (const std::string& name : names) {
      QFile file(QString::fromStdString(Join(folder, name)));
      if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot make " + name);
    }
  }
  // Deletes the folder and everything under it.
  void RemoveFolder(const std::string& path) override {
    QDir(QString::fromStdString(path)).removeRecursively();
  }

  QtProgram program;
};

// The members initialise in order: the program first, then the main window's controls, then the
// list view, which needs the main window to exist.
class QtListBoxDriver : public ListBoxDriver {
 public:
  ListBox& list() override { return controls_.List1; }
  void UserSelects(const std::vector<int>& rows) override { CtrlClickRows(view_, rows); }
  // -1 when the view has no current row.
  int CurrentRow() override {
    return view_->currentIndex().isValid() ? view_->currentIndex().row() : -1;
  }

 private:
  QtProgram program_;
  MainControls& controls_ = program_.Main();
  QAbstractItemView* view_ = program_.View("List1");
};

// The QtFolders base builds program before these members, so program.Main() is valid here.
class QtFileListDriver : public QtFolders<FileListDriver> {
 public:
  FileList& list() override { return controls_.filData; }
  void UserSelects(const std::vector<int>& rows) override { CtrlClickRows(view_, rows); }
  void UserActivates(int row) override { DoubleClickRow(view_, row); }

 private:
  MainControls& controls_ = program.Main();
  QAbstractItemView* view_ = program.View("filData");
};

class QtFolderListDriver : public QtFolders<FolderListDriver> {
 public:
  FolderList& list() override { return controls_.Dir1; }
  // ".." opens the row above the current one: current row 3 opens row 2. Any other name is found
  // by its shown text. An unknown name, ".." on row 0, or ".." with no current row (row -1, giving
  // -2) all give a negative row and throw.
  void UserOpens(const std::string& name) override {
    const int row = name == ".." ? view_->currentIndex().row() - 1
                                 : qttest::Rows(view_).indexOf(QString::fromStdString(name));
    if (row < 0) throw std::runtime_error("no row " + name + " in the folder list");
    DoubleClickRow(view_, row);
  }

 private:
  MainControls& controls_ = program.Main();
  QAbstractItemView* view_ = program.View("Dir1");
};

// The drive list over a combo box of its own, since the row names the drives; the
// user picks from the dropped list with the mouse.
class QtDriveListDriver : public DriveListDriver {
 public:
  std::string CurrentFolder() override { return paths::CurrentFolder(); }
  // The old drive list is destroyed while its combo box still exists, then a fresh box replaces
  // the old one.
  DriveList& Make(const std::vector<paths::Drive>& drives) override {
    list_.reset();
    box_ = std::make_unique<QComboBox>();
    // Watched from before the list fills it.
    qttest::TestModel(box_->model());
    // The tester was put on the box's model before this, so the list's first fill is checked too.
    list_ = std::make_unique<qt::QtDriveList>(box_.get(), paths::DriveMap(drives));
    box_->show();
    return *list_;
  }
  // The scan keeps the last row whose text starts with the letter; no such row throws.
  void UserPicks(char letter) override {
    int row = -1;
    for (int i = 0; i < box_->count(); ++i) {
      if (box_->itemText(i).startsWith(QChar(letter))) row = i;
    }
    if (row < 0) throw std::runtime_error(std::string("no drive ") + letter + " in the list");
    // Drops the list, then waits until its popup window is exposed, so the click reaches a visible
    // view.
    box_->showPopup();
    QAbstractItemView* view = box_->view();
    if (!QTest::qWaitForWindowExposed(view->window())) {
      throw std::runtime_error("the drive list did not drop");
    }
    // The dropped list ignores a release that comes at once after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // A pick closes the popup; waits up to 2000 ms for it to hide.
    if (!QTest::qWaitFor([this] { return !box_->view()->isVisible(); }, 2000)) {
      throw std::runtime_error("the drive list stayed dropped");
    }
  }

 private:
  std::unique_ptr<QComboBox> box_;
  std::unique_ptr<qt::QtDriveList> list_;
};

class QtCheckBoxDriver : public CheckBoxDriver {
 public:
  CheckBox& box() override { return controls_.Check1; }
  void UserClicks() override {
    QWidget* widget = qttest::Find(program_.windows.main(), "Check1");
    widget->show();
    // Clicks near the left edge at mid-height, where the box is drawn, and not over the caption.
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
  }

 private:
  QtProgram program_;
  MainControls& controls_ = program_.Main();
};

// All three windows are made, the main one first, then the extension and help windows the text
// boxes live in.
class QtTextBoxDriver : public TextBoxDriver {
 public:
  TextBox& singleLine() override { return ext_.txtExtExt; }
  TextBox& multiLine() override { return help_.Text1; }
  // Tells the boxes apart by address: the extension window's single-line box, or otherwise the
  // help window's Text1.
  void UserClicks(TextBox& box) override {
    QWidget* widget = &box == &ext_.txtExtExt ? qttest::Find(program_.windows.ext(), "txtExtExt")
                                              : qttest::Find(program_.windows.help(), "Text1");
    // A multi-line box is a scroll area, whose text takes clicks on its viewport; a click on the
    // frame widget would miss it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    QTest::mouseClick(widget, Qt::LeftButton);
  }

 private:
  QtProgram program_;
  MainControls& main_ = program_.Main();
  ExtControls& ext_ = program_.Ext();
  HelpControls& help_ = program_.Help();
};

// Reports a row's verdict as it stands; the judging is Judge's.
void Report(const Verdict& verdict) {
  // QSKIP and QFAIL record the result for the running test function and return from here. Each
  // failure goes on its own indented line of the report.
  if (verdict.outcome == Verdict::Outcome::Skip) QSKIP(verdict.reason.c_str());
  if (verdict.outcome == Verdict::Outcome::Fail) {
    std::string report;
    for (const std::string& failure : verdict.failures) report += "\n  " + failure;
    QFAIL(report.c_str());
  }
}

// The rows of a kind as the test function's data, by their names.
template <class Driver>
void AddRows(std::span<const Row<Driver>> rows) {
  // Each data row carries only the index into the span and is named by the row's name.
  QTest::addColumn<int>("row");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QTest::newRow(rows[i].name) << static_cast<int>(i);
  }
}

}  // namespace

// Each control kind pairs a _data slot, which lists the rows, with a test slot, which runs one of
// them.
class TestContract : public QObject {
  Q_OBJECT

 private slots:
  void listBox_data() { AddRows(ListBoxRows()); }
  void listBox() { RunRow<QtListBoxDriver>(ListBoxRows()); }
  void fileList_data() { AddRows(FileListRows()); }
  void fileList() { RunRow<QtFileListDriver>(FileListRows()); }
  void folderList_data() { AddRows(FolderListRows()); }
  void folderList() { RunRow<QtFolderListDriver>(FolderListRows()); }
  void driveList_data() { AddRows(DriveListRows()); }
  void driveList() { RunRow<QtDriveListDriver>(DriveListRows()); }
  void checkBox_data() { AddRows(CheckBoxRows()); }
  void checkBox() { RunRow<QtCheckBoxDriver>(CheckBoxRows()); }
  void textBox_data() { AddRows(TextBoxRows()); }
  void textBox() { RunRow<QtTextBoxDriver>(TextBoxRows()); }

 private:
  // A fresh driver is built for each row, so each row starts from new windows and a new temporary
  // folder, and both end with the function. QtDriver must derive from Driver.
  template <class QtDriver, class Driver>
  void RunRow(std::span<const Row<Driver>> rows) {
    QFETCH(int, row);
    QtDriver driver;
    // The fetched index picks the row from the same list the _data slot named.
    Report(Judge<Driver>(rows[static_cast<std::size_t>(row)], driver));
  }
};

QTEST_MAIN(TestContract)
#include "test_contract.moc"
