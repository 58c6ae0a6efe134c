#pragma once

#include <string>
#include <string_view>

namespace corvane {

// What every list control offers for reading. Positions count from 0; counts are
// plain ints, so a list is not limited to 16-bit positions. A name returned by
// List() stays valid until the list's entries next change.
class ListEntries {
 public:
  virtual ~ListEntries() = default;
  virtual int ListCount() const = 0;
  virtual std::string_view List(int index) const = 0;
  // O(1) for any index, whatever the shape of the selection.
  virtual bool Selected(int index) const = 0;
  virtual bool Visible() const = 0;
  virtual void setVisible(bool visible) = 0;
};

}  // namespace corvane
