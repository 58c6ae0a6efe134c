// SPDX-License-Identifier: MIT
// The renderings shipped beside the SVG art must show the same picture: a PNG left
// behind by an edit of its SVG would show stale art at one device pixel a point, and
// a bitmap left behind by an edit of its PNG stale art in the Windows program.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "qt/art.h"

class TestArt : public QObject {
  Q_OBJECT

 private slots:
  void renderingsMatchTheirSvg_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash") << "splash" << QSize(357, 308);
    QTest::newRow("background") << "background" << QSize(576, 360);
  }
  void renderingsMatchTheirSvg() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    corvane::qt::RenderArt(":/" + name + ".svg", size, 2.0);  // registers the resources
    const QImage png = QImage(":/" + name + ".png").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), size);
    QImage svg(size, QImage::Format_RGB32);
    svg.fill(Qt::black);
    QSvgRenderer renderer(":/" + name + ".svg");
    QVERIFY(renderer.isValid());
    {
      QPainter painter(&svg);
      renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Two renderers antialias edges a little differently; a changed picture has
    // pixels that differ outright.
    int differing = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const QRgb a = png.pixel(x, y);
        const QRgb b = svg.pixel(x, y);
        const int most = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))});
        if (most > 96) ++differing;
      }
    }
    qInfo("%s: %d pixels differ outright", qPrintable(name), differing);
    QVERIFY2(differing < 40, qPrintable(QString::number(differing)));
  }

  void bitmapsMatchTheirPng_data() { renderingsMatchTheirSvg_data(); }
  // Pixel for pixel: scripts/make-win32-art writes them again.
  void bitmapsMatchTheirPng() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    corvane::qt::RenderArt(":/" + name + ".svg", size, 2.0);  // registers the resources
    const QImage png = QImage(":/" + name + ".png").convertToFormat(QImage::Format_RGB32);
    const QImage bmp = QImage(QStringLiteral(CORVANE_RESOURCES "/") + name + ".bmp")
                           .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(bmp.size(), size);
    QVERIFY2(bmp == png, "run scripts/make-win32-art");
  }
};

QTEST_MAIN(TestArt)
#include "test_art.moc"
