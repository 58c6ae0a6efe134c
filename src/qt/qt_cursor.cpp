// SPDX-License-Identifier: MIT
#include "qt/qt_cursor.h"

#include <QCursor>

namespace corvane::qt {

bool QtCursor::GetCursorPos(CursorPoint& point) {
  // Reads Qt's global cursor position; nothing here can fail, so the result is always true.
  const QPoint at = QCursor::pos();
  point.x = at.x();
  point.y = at.y();
  return true;
}

}  // namespace corvane::qt
