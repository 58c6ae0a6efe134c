// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/list_entries.h"

namespace corvane {

class ListBox : public ListEntries {
 public:
  // Appends as the last entry; no sorting.
  virtual void AddItem(const std::string& text) = 0;
  // Removes entry i; later entries move up by one.
  virtual void RemoveItem(int index) = 0;
  // The same as RemoveItem on each index from the highest down, in one step, so
  // removing many entries from a long list stays linear. Indices ascend, no repeats.
  virtual void RemoveItems(const std::vector<int>& ascending) = 0;
  virtual void Clear() = 0;
};

}  // namespace corvane
