// What a user does with the chosen list and the extension dialog, on the real
// widgets: rows picked with the mouse, the real buttons pressed, the real message box
// answered.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/app.h"
#include "model/model_services.h"
#include "platform/drive_map.h"
#include "platform/listing.h"
#include "qt/ext_window.h"
#include "qt/helpers/modal.h"
#include "qt/main_window.h"
#include "qt/qt_message_box.h"
#include "qt/qt_windows.h"
#include "qt/splash_window.h"

using namespace corvane;

namespace {

// The program on drive c: over a temporary folder, with the real message box.
struct Fixture {
  Fixture()
      : root(QDir(dir.path()).canonicalPath()),
        previous(QDir::currentPath()),
        drives({platform::Drive{'c', root.toStdString()}}),
        lister(platform::MakeSystemLister()),
        windows(drives, *lister),
        app(windows, services) {
    for (const char* name : {"a.txt", "b.doc", "c.txt", "d.txt"}) {
      QFile file(root + "/" + name);
      if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create a test file");
    }
    QDir::setCurrent(root);
    svc.driveTypes.codes["c:\\"] = DriveTypeQuery::kDriveFixed;
    app.Start();
    QTest::mousePress(windows.splash(), Qt::LeftButton);
  }
  ~Fixture() { QDir::setCurrent(previous); }

  qt::MainWindow& main() { return *windows.main(); }
  QAbstractItemView* view(const char* name) { return main().findChild<QAbstractItemView*>(name); }
  QStringList Rows(const char* name) {
    QStringList rows;
    auto* model = view(name)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      rows << model->data(model->index(row, 0)).toString();
    }
    return rows;
  }
  void ClickRow(const char* list, int row, Qt::KeyboardModifiers mods = {}) {
    auto* v = view(list);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, mods,
                      v->visualRect(v->model()->index(row, 0)).center());
  }
  void Click(QWidget* window, const char* name) {
    QTest::mouseClick(window->findChild<QWidget*>(name), Qt::LeftButton);
  }

  QTemporaryDir dir;
  QString root;
  QString previous;
  platform::DriveMap drives;
  std::unique_ptr<platform::Lister> lister;
  model::ModelServices svc;
  qt::QtMessageBox messages;
  Services services{messages, svc.registry, svc.driveTypes, svc.cursor, svc.screen, svc.files};
  qt::QtWindows windows;
  App app;
};

}  // namespace

class TestUserFlows : public QObject {
  Q_OBJECT

 private slots:
  void gatherAndRemoveWithTheRealButtons() {
    Fixture f;
    auto* box = f.main().findChild<QCheckBox*>("Check1");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(f.view("filData")->isVisible());
    QCOMPARE(f.Rows("filData"), (QStringList{"a.txt", "b.doc", "c.txt", "d.txt"}));

    f.ClickRow("filData", 0);
    f.ClickRow("filData", 2, Qt::ControlModifier);
    f.Click(&f.main(), "KewlButtons4");  // ">"
    QCOMPARE(f.Rows("List1"), (QStringList{"a.txt", "c.txt"}));
    f.Click(&f.main(), "KewlButtons4");  // again: nothing new
    f.ClickRow("filData", 3, Qt::ControlModifier);
    f.Click(&f.main(), "KewlButtons4");
    QCOMPARE(f.Rows("List1"), (QStringList{"a.txt", "c.txt", "d.txt"}));

    f.ClickRow("List1", 0);
    f.ClickRow("List1", 2, Qt::ControlModifier);
    f.Click(&f.main(), "KewlButtons5");  // "<"
    QCOMPARE(f.Rows("List1"), (QStringList{"c.txt"}));
    QVERIFY(!f.main().controls().List1.Selected(0));
  }

  void emptyExtensionIsRefusedThenTypedOneTaken() {
    Fixture f;
    f.Click(&f.main(), "cmdAdd");
    QWidget* ext = f.windows.ext();
    QVERIFY(ext && ext->isVisible());

    bool answered = false;
    qttest::WhenModal(
        [&](QWidget* modal) {
          auto* message = qobject_cast<QMessageBox*>(modal);
          QVERIFY(message);
          QCOMPARE(message->text(), QStringLiteral("No extension!"));
          QCOMPARE(message->windowTitle(), QStringLiteral("Error!"));
          QCOMPARE(message->icon(), QMessageBox::NoIcon);
          QCOMPARE(message->buttons().size(), 1);
          answered = true;
          qttest::ClickButton(message, QMessageBox::Ok);
        },
        "QMessageBox");
    f.Click(ext, "KewlButtons2");  // "OK" with nothing typed
    QVERIFY(answered);
    QCOMPARE(f.windows.ext(), ext);  // still open
    QCOMPARE(QString::fromStdString(f.main().controls().lblExt.Caption()), QStringLiteral("*.*"));

    QTest::keyClicks(ext->findChild<QLineEdit*>("txtExtExt"), "txt");
    f.Click(ext, "KewlButtons2");
    QTRY_VERIFY(!f.windows.ext());
    QCOMPARE(QString::fromStdString(f.main().controls().lblExt.Caption()), QStringLiteral("*.txt"));
    QCOMPARE(f.Rows("lstdata"), (QStringList{"a.txt", "c.txt", "d.txt"}));
    QCOMPARE(f.main().controls().filData.ListCount(), 3);  // the hidden one too
  }
};

QTEST_MAIN(TestUserFlows)
#include "test_user_flows.moc"
