#include "qt/native_path.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include "platform/current_folder.h"

namespace corvane::qt {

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
  return QDir::toNativeSeparators(text).toStdString();
#else
  return QFile::encodeName(text).toStdString();
#endif
}

std::filesystem::path ToFsPath(const std::string& native) {
#ifdef Q_OS_WIN
  return std::filesystem::path(std::u8string(native.begin(), native.end()));
#else
  return std::filesystem::path(native);
#endif
}

std::string FromFsPath(const std::filesystem::path& path) {
#ifdef Q_OS_WIN
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.native();
#endif
}

std::string CurrentFolder() {
  return platform::CurrentFolder();
}

}  // namespace corvane::qt
