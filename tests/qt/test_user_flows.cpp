// SPDX-License-Identifier: MIT
// What a user does with the chosen list and the extension dialog, on the real
// widgets: rows picked with the mouse, the real buttons pressed, the real message box
// answered.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <optional>

#include "qt/frm_ext_window.h"
#include "qt/helpers/modal.h"
#include "qt/helpers/program.h"
#include "qt/helpers/widgets.h"

using namespace corvane;
using qttest::Click;

namespace {

// The program on drive c: over a temporary folder, with the real message box.
struct Fixture : qttest::Program {
  Fixture() : Program(Messages::Real) {
    MakeFiles(QString(), {"a.txt", "b.doc", "c.txt", "d.txt"});
    Open();
  }
  QStringList Rows(const char* name) { return qttest::Rows(view(name)); }
  void ClickRow(const char* list, int row, Qt::KeyboardModifiers mods = {}) {
    qttest::ClickRow(view(list), row, mods);
  }
};

}  // namespace

class TestUserFlows : public QObject {
  Q_OBJECT

 private slots:
  void gatherAndRemoveWithTheRealButtons() {
    Fixture f;
    auto* box = qttest::Find<QCheckBox>(&f.main(), "Check1");
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(f.view("filData")->isVisible());
    QCOMPARE(f.Rows("filData"), (QStringList{"a.txt", "b.doc", "c.txt", "d.txt"}));

    f.ClickRow("filData", 0);
    f.ClickRow("filData", 2, Qt::ControlModifier);
    Click(&f.main(), "KewlButtons4");  // ">"
    QCOMPARE(f.Rows("List1"), (QStringList{"a.txt", "c.txt"}));
    Click(&f.main(), "KewlButtons4");  // again: nothing new
    f.ClickRow("filData", 3, Qt::ControlModifier);
    Click(&f.main(), "KewlButtons4");
    QCOMPARE(f.Rows("List1"), (QStringList{"a.txt", "c.txt", "d.txt"}));

    f.ClickRow("List1", 0);
    f.ClickRow("List1", 2, Qt::ControlModifier);
    Click(&f.main(), "KewlButtons5");  // "<"
    QCOMPARE(f.Rows("List1"), (QStringList{"c.txt"}));
    QVERIFY(!f.main().controls().List1.Selected(0));
  }

  void emptyExtensionIsRefusedThenTypedOneTaken() {
    Fixture f;
    Click(&f.main(), "cmdAdd");
    QWidget* ext = f.windows.ext();
    QVERIFY(ext && ext->isVisible());

    // What the box showed, read before it is answered and checked after.
    struct Shown {
      QString text, title;
      QMessageBox::Icon icon;
      qsizetype buttons;
    };
    std::optional<Shown> shown;
    qttest::WhenModal(
        [&](QWidget* modal) {
          auto* message = qobject_cast<QMessageBox*>(modal);
          shown = Shown{message->text(), message->windowTitle(), message->icon(),
                        message->buttons().size()};
          qttest::ClickButton(message, QMessageBox::Ok);
        },
        "QMessageBox");
    Click(ext, "KewlButtons2");  // "OK" with nothing typed
    QVERIFY(shown);
    QCOMPARE(shown->text, QStringLiteral("No extension!"));
    QCOMPARE(shown->title, QStringLiteral("Error!"));
    QCOMPARE(shown->icon, QMessageBox::NoIcon);
    QCOMPARE(shown->buttons, 1);
    QCOMPARE(f.windows.ext(), ext);  // still open
    QCOMPARE(QString::fromStdString(f.main().controls().lblExt.Caption()), QStringLiteral("*.*"));

    QTest::keyClicks(qttest::Find<QLineEdit>(ext, "txtExtExt"), "txt");
    Click(ext, "KewlButtons2");
    QTRY_VERIFY(!f.windows.ext());
    QCOMPARE(QString::fromStdString(f.main().controls().lblExt.Caption()), QStringLiteral("*.txt"));
    QCOMPARE(f.Rows("lstdata"), (QStringList{"a.txt", "c.txt", "d.txt"}));
    QCOMPARE(f.main().controls().filData.ListCount(), 3);  // the hidden one too
  }
};

QTEST_MAIN(TestUserFlows)
#include "test_user_flows.moc"
