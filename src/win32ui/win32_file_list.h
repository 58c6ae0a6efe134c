// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "controls/file_list.h"
#include "platform/drive_map.h"
#include "platform/listing.h"
#include "win32ui/virtual_list.h"

namespace corvane::win32ui {

// corvane::FileList over a virtual list view showing a Listing from the program's
// one Lister, so file lists of the same folder share one read of it. Starts on the
// process's current folder under "*.*".
class Win32FileList : public VirtualList, public FileList {
 public:
  Win32FileList(TopWindow& window, const ControlDesign& design, int id, platform::Lister& lister,
                const platform::DriveMap& drives);

  int ListCount() const override { return listing_->count(); }
  std::string_view List(int index) const override;
  bool Selected(int index) const override { return IsSelected(index); }
  bool Visible() const override { return Shown(); }
  void setVisible(bool visible) override { Show(visible); }

  std::string Path() const override { return path_; }
  void setPath(const std::string& path) override;
  std::string Pattern() const override { return pattern_; }
  void setPattern(const std::string& pattern) override;
  std::string FileName() const override;

  void Activated() override;

 protected:
  int RowCount() const override { return listing_->count(); }
  std::string_view RowText(int row) const override { return listing_->name(row); }

 private:
  void ShowListing(const std::string& folder, const std::string& pattern);

  platform::Lister& lister_;
  const platform::DriveMap& drives_;
  std::shared_ptr<const platform::Listing> listing_ = std::make_shared<platform::Listing>();
  std::string path_;
  std::string pattern_ = "*.*";
};

}  // namespace corvane::win32ui
