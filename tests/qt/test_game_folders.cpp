// SPDX-License-Identifier: MIT
// The windows open at the game wherever a Linux player keeps it: the real windows
// and platform services over a fixture home of each kind of install.
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "platform/game_homes.h"
#include "qt/frm_main_window.h"
#include "qt/frm_splash_window.h"
#include "qt/helpers/guards.h"
#include "qt/system_program.h"

using namespace corvane;
using corvane::testing::GameHome;
using corvane::testing::GameHomeKind;

Q_DECLARE_METATYPE(corvane::testing::GameHomeKind)

class TestGameFolders : public QObject {
  Q_OBJECT

 private slots:
  void startFolderIsTheGame_data() {
    QTest::addColumn<GameHomeKind>("kind");
    // The system folders (/usr/local/games/ut, /opt/ut) need root to plant; the
    // platform tests cover them through stand-ins.
    for (const GameHomeKind kind : corvane::testing::HomeKinds()) {
      QTest::newRow(corvane::testing::NameOf(kind)) << kind;
    }
  }

  void startFolderIsTheGame() {
    QFETCH(GameHomeKind, kind);
    QTemporaryDir root;
    const std::string canonicalRoot = std::filesystem::canonical(root.path().toStdString());
    const GameHome home = corvane::testing::MakeGameHome(kind, canonicalRoot);
    const qttest::EnvironmentGuard homeGuard("HOME", QByteArray::fromStdString(home.home));
    const qttest::EnvironmentGuard prefixGuard("WINEPREFIX", "");
    const qttest::EnvironmentGuard dataGuard("XDG_DATA_HOME", "");
    const qttest::EnvironmentGuard configGuard("XDG_CONFIG_HOME", "");
    // A player starting from the prefix's C: (a hard disk, as its registry says), or
    // from the home for a native install (on the machine's c:).
    const std::string start = home.prefix ? *home.prefix + "/drive_c" : home.home;
    const qttest::CurrentFolderGuard folder(QString::fromStdString(start));

    // Without the game, the windows open at C:\ of ~/.wine, as before.
    const std::string expected =
        kind == GameHomeKind::Nothing
            ? std::filesystem::canonical(home.home + "/.wine/drive_c").string()
            : home.game;

    qt::SystemProgram program;
    program.app.Start();
    QTest::mousePress(program.windows.splash(), Qt::LeftButton);
    qt::FrmMainWindow* main = program.windows.main();
    QVERIFY(main && main->isVisible());
    QCOMPARE(QString::fromStdString(main->controls().Dir1.Path()),
             QString::fromStdString(expected));
  }
};

QTEST_MAIN(TestGameFolders)
#include "test_game_folders.moc"
