// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractItemView>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>

namespace corvane::qttest {

// The widget of a design name under a window. A name that is missing, or a widget of
// another class, ends the test program at once with a message naming it, so a
// renamed control never passes as a null pointer.
template <class T = QWidget>
T* Find(const QWidget* window, const QString& name) {
  T* widget = window ? window->findChild<T*>(name) : nullptr;
  if (!widget) {
    qFatal("no %s named %s in %s", T::staticMetaObject.className(), qPrintable(name),
           window ? qPrintable(window->objectName()) : "a missing window");
  }
  return widget;
}

template <class T = QWidget>
T* Find(const QWidget* window, const char* name) {
  return Find<T>(window, QString::fromUtf8(name));
}

// The rows of a list view as it shows them.
QStringList Rows(const QAbstractItemView* view);

// Clicks a row of a list view, as a user does, with modifier keys held.
void ClickRow(QAbstractItemView* view, int row, Qt::KeyboardModifiers modifiers = {});

// Clicks a control of a window by its design name.
void Click(const QWidget* window, const char* name);

}  // namespace corvane::qttest
