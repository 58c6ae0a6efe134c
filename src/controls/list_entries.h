// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace corvane {

// Names in order, as the list file writer reads them. Positions count from 0;
// counts are plain ints, so a list is not limited to 16-bit positions. A name
// returned by List() stays valid until the names next change.
class ListNames {
 public:
  virtual ~ListNames() = default;
  virtual int ListCount() const = 0;
  virtual std::string_view List(int index) const = 0;
};

// What every list control offers for reading.
class ListEntries : public ListNames {
 public:
  // O(1) for any index, whatever the shape of the selection.
  virtual bool Selected(int index) const = 0;
  virtual bool Visible() const = 0;
  virtual void setVisible(bool visible) = 0;
};

}  // namespace corvane
