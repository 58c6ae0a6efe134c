// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

namespace corvane::qt {

// The rows of a list box: texts held as the program gives them (file names are the
// file system's bytes), converted for display only when a view asks for a row.
class ChosenListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  const std::vector<std::string>& entries() const { return entries_; }
  void append(const std::string& text);
  // Removes rows first..last in one step.
  void removeRange(int first, int last);
  // Removes the rows at the given ascending positions in one pass and one reset.
  void removeScattered(const std::vector<int>& ascending);
  // Replaces every row in one reset.
  void reset(std::vector<std::string> entries);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<std::string> entries_;
};

}  // namespace corvane::qt
