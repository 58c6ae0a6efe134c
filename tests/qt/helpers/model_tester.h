// SPDX-License-Identifier: MIT
#pragma once

class QAbstractItemModel;
class QWidget;

namespace corvane::qttest {

// Puts Qt's model tester on a model for as long as the model lives. Every change the
// model announces is checked against what it then holds: a begin call without its
// end, a row count that does not match the rows announced, data that changes
// without dataChanged. A fault fails the running test function, so a contract row
// that drives a list into a broken change fails even when the control reads right.
void TestModel(QAbstractItemModel* model);

// The same for every item model under a window: its list views' and combo boxes'.
// Call it once the window's controls exist.
void TestModelsOf(const QWidget* window);

}  // namespace corvane::qttest
