// SPDX-License-Identifier: MIT
#include "qt/native_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace corvane::qt {

// On Windows the bytes are read as UTF-8; elsewhere QFile::decodeName decodes them as Qt decodes
// file names, the reverse of ToNative.
QString FromNative(std::string_view bytes) {
  const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
#ifdef Q_OS_WIN
  return QString::fromUtf8(raw);
#else
  return QFile::decodeName(raw);
#endif
}

std::string ToNative(const QString& text) {
#ifdef Q_OS_WIN
  // Slashes become backslashes, and toStdString writes UTF-8.
  return QDir::toNativeSeparators(text).toStdString();
#else
  return QFile::encodeName(text).toStdString();
#endif
}

}  // namespace corvane::qt
