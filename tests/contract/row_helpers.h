// SPDX-License-Identifier: MIT
#pragma once

// What the rows of every control kind and the Check share: the refusals' texts, the
// way values are shown in a report, and reading a list's entries and selection back.
// Private to the contract's own files.

#include <string>
#include <string_view>
#include <vector>

#include "contract/contract.h"
#include "controls/list_entries.h"

namespace corvane::contract {

inline constexpr std::string_view kBadIndex = "Invalid procedure call or argument";
inline constexpr std::string_view kBadValue = "Invalid property value";

// Line breaks and tabs shown as escapes, so that a report shows where they differ.
inline std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    switch (c) {
      case '\r':
        quoted += "\\r";
        break;
      case '\n':
        quoted += "\\n";
        break;
      case '\t':
        quoted += "\\t";
        break;
      default:
        quoted += c;
    }
  }
  return quoted + "\"";
}

template <class T, class Show>
std::string Listed(const std::vector<T>& values, Show show) {
  std::string text = "{";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += show(values[i]);
  }
  return text + "}";
}

inline std::string Shown(const std::vector<std::string>& values) {
  return Listed(values, [](const std::string& v) { return Quoted(v); });
}

inline std::string Shown(const std::vector<int>& values) {
  return Listed(values, [](int v) { return std::to_string(v); });
}

inline std::vector<std::string> Entries(const ListNames& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.ListCount(); ++i) entries.emplace_back(list.List(i));
  return entries;
}

inline std::vector<int> SelectedRows(const ListEntries& list) {
  std::vector<int> rows;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) rows.push_back(i);
  }
  return rows;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Reads past either end of a list: an empty name, not selected.
inline void PastTheEnds(const ListEntries& list, Check& check) {
  const int count = list.ListCount();
  for (int index : {-1, count, count + 5}) {
    const std::string at = "(" + std::to_string(index) + ")";
    check.Equal(list.List(index), "", "List" + at);
    check.Expect(!list.Selected(index), "Selected" + at + " is false");
  }
}

}  // namespace corvane::contract
