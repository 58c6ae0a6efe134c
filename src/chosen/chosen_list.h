// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "controls/diagnostics.h"
#include "controls/file_list.h"
#include "controls/list_box.h"
#include "controls/windows.h"

namespace corvane {

// Appends to lst every element of str that lst does not hold yet, in str's order;
// names compare byte for byte, case counting. Gives exactly what a linear search of
// lst for each element gives, names appended by this call included, but looks names
// up in a hash set so long lists stay fast.
void AddUnique(ListBox& lst, const std::vector<std::string>& str);

// The texts of the selected entries of a list, in ascending position order.
std::vector<std::string> GetSelected(const ListEntries& list);

// "Add Selection": the chosen list becomes the names selected in filData.
void KewlButtons3_Click(MainControls& c);
// ">": adds the names selected in filData that the chosen list lacks.
void KewlButtons4_Click(MainControls& c, Diagnostics& log);
// "<": removes every entry whose name equals a selected entry's name.
void KewlButtons5_Click(MainControls& c, Diagnostics& log);
// "Clear List".
void KewlButtons6_Click(MainControls& c);
// A double-click in lstdata appends the name without looking for duplicates.
void lstdata_DblClick(MainControls& c);

}  // namespace corvane
