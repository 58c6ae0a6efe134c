// SPDX-License-Identifier: MIT
// Renders an SVG of resources/ to a PNG of a size in pixels, with Qt's SVG renderer
// (the one the Linux program draws its art with). scripts/make-win32-art builds and
// runs it; it is no part of the program.
// Usage: render-art SVG WIDTH HEIGHT OUT.png [alpha]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: render-art SVG WIDTH HEIGHT OUT.png [alpha]\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "render-art: cannot read %s\n", argv[1]);
    return 1;
  }
  const bool alpha = argc > 5 && QByteArray(argv[5]) == "alpha";
  const QSize size(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(alpha ? Qt::transparent : Qt::black);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  // Opaque art as 8-bit RGB, as the bitmaps take it; the icon with its alpha.
  const QImage out = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (!out.save(QString::fromLocal8Bit(argv[4]), "PNG", 9)) {
    std::fprintf(stderr, "render-art: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
