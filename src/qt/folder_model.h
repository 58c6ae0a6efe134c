// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

namespace corvane::qt {

// The rows of a folder list: the folder's ancestors from its drive's root down, the
// folder itself, then its sub-folders, each with its depth for indenting.
class FolderModel : public QAbstractListModel {
  Q_OBJECT

 public:
  static constexpr int kLevelRole = Qt::UserRole + 1;

  struct Entry {
    std::string path;  // native
    QString label;
    int level = 0;
    bool open = false;  // an ancestor or the folder itself
  };

  explicit FolderModel(QObject* parent = nullptr);

  void setEntries(std::vector<Entry> entries);
  const std::vector<Entry>& entries() const { return entries_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::vector<Entry> entries_;
  QIcon open_;
  QIcon closed_;
};

}  // namespace corvane::qt
