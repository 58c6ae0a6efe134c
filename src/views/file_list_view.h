// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "listing/listing.h"
#include "views/folder_source.h"
#include "views/rows_view.h"

namespace corvane::views {

// A file list's folder, pattern and entries: the files of Path whose bare names
// match Pattern, from a shared Listing. Each write of Path or Pattern lists the
// folder before anything changes, so a failure leaves the entries as they were; a
// new listing starts with nothing selected and no current entry.
class FileListView final : public RowsView {
 public:
  explicit FileListView(const FolderSource& folders) : folders_(folders) {}

  int ListCount() const override { return listing_->count(); }
  std::string_view List(int index) const override {
    if (index < 0 || index >= listing_->count()) return {};
    return listing_->name(index);
  }

  // Stands in the folder the process stands in, without a Change: an unreadable one
  // leaves the list empty until the program opens another.
  void Start();

  const std::string& Path() const { return path_; }
  // Throws Failure, leaving everything as it was, when the folder cannot be read.
  void setPath(const std::string& path);
  const std::string& Pattern() const { return pattern_; }
  // Before any folder was shown, only keeps the pattern.
  void setPattern(const std::string& pattern);
  // The bare name of the current entry; empty without one.
  std::string FileName() const { return std::string(List(rows_.current())); }

 private:
  void Show(std::shared_ptr<const listing::Listing> listing);

  const FolderSource& folders_;
  std::shared_ptr<const listing::Listing> listing_ = std::make_shared<listing::Listing>();
  std::string path_;
  std::string pattern_ = "*.*";
};

}  // namespace corvane::views
