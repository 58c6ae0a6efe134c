// SPDX-License-Identifier: MIT
#include "qt/helpers/model_tester.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
#include <QSet>
#include <QWidget>

namespace corvane::qttest {

void TestModel(QAbstractItemModel* model) {
  // A child of the model: it goes when the model does, which some controls delete
  // before their view.
  new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                               model);
}

void TestModelsOf(const QWidget* window) {
  QSet<QAbstractItemModel*> models;
  for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
    if (view->model()) models.insert(view->model());
  }
  for (const QComboBox* box : window->findChildren<QComboBox*>()) {
    if (box->model()) models.insert(box->model());
  }
  for (QAbstractItemModel* model : models) TestModel(model);
}

}  // namespace corvane::qttest
