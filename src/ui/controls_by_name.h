// SPDX-License-Identifier: MIT
#pragma once

#include "controls/windows.h"

namespace corvane {

// The control structs of the windows, each control looked up by its design name.
// A toolkit passes its own lookup: anything with get<T>(name) that fails loudly on a
// missing name. One list a window, so no toolkit can swap two controls.

template <class Lookup>
MainControls MainControlsByName(const Lookup& c, CommonDialog& Com1, MovableWindow& Window) {
  return MainControls{
      .drvList = c.template get<DriveList>("drvList"),
      .Dir1 = c.template get<FolderList>("Dir1"),
      .lstdata = c.template get<FileList>("lstdata"),
      .filData = c.template get<FileList>("filData"),
      .List1 = c.template get<ListBox>("List1"),
      .Check1 = c.template get<CheckBox>("Check1"),
      .lblExt = c.template get<Label>("lblExt"),
      .lblMove = c.template get<Label>("lblMove"),
      .Label2 = c.template get<Label>("Label2"),
      .cmdAdd = c.template get<Button>("cmdAdd"),
      .cmdCreate = c.template get<Button>("cmdCreate"),
      .KewlButtons1 = c.template get<Button>("KewlButtons1"),
      .KewlButtons2 = c.template get<Button>("KewlButtons2"),
      .KewlButtons3 = c.template get<Button>("KewlButtons3"),
      .KewlButtons4 = c.template get<Button>("KewlButtons4"),
      .KewlButtons5 = c.template get<Button>("KewlButtons5"),
      .KewlButtons6 = c.template get<Button>("KewlButtons6"),
      .KewlButtons7 = c.template get<Button>("KewlButtons7"),
      .Com1 = Com1,
      .Window = Window,
  };
}

template <class Lookup>
ExtControls ExtControlsByName(const Lookup& c) {
  return ExtControls{
      .Label1 = c.template get<Label>("Label1"),
      .txtExtExt = c.template get<TextBox>("txtExtExt"),
      .KewlButtons1 = c.template get<Button>("KewlButtons1"),
      .KewlButtons2 = c.template get<Button>("KewlButtons2"),
      .Label2 = c.template get<Label>("Label2"),
  };
}

}  // namespace corvane
