// SPDX-License-Identifier: MIT
#include "qt/art.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in this static library; a library's resources are registered
// only when something calls for them, which the functions below do first.
static void RegisterResources() {
  Q_INIT_RESOURCE(resources);
}

namespace corvane::qt {

namespace {

void EnsureResources() {
  static const bool registered = [] {
    RegisterResources();
    return true;
  }();
  (void)registered;
}

}  // namespace

QIcon ProgramIcon() {
  EnsureResources();
  QIcon icon;
  for (const char* png : {":/icon-16.png", ":/icon-32.png", ":/icon-48.png"}) {
    if (QFile::exists(QString::fromLatin1(png))) icon.addFile(QString::fromLatin1(png));
  }
  if (QFile::exists(QStringLiteral(":/icon.svg"))) icon.addFile(QStringLiteral(":/icon.svg"));
  return icon;
}

QPixmap RenderArt(const QString& resource, QSize size, qreal devicePixelRatio) {
  EnsureResources();
  // At one device pixel a point, the rendering shipped beside the SVG is the same
  // picture and much quicker to show: the splash is what a start waits for.
  if (devicePixelRatio == 1.0 && resource.endsWith(QLatin1String(".svg"))) {
    QPixmap rendered(resource.chopped(4) + QLatin1String(".png"));
    if (rendered.size() == size) return rendered;
  }
  QPixmap pixmap(size * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  pixmap.fill(Qt::black);
  QSvgRenderer renderer(resource);
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  return pixmap;
}

QString ReadTextResource(const QString& resource) {
  EnsureResources();
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace corvane::qt
