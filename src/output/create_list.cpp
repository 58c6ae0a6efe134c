// SPDX-License-Identifier: MIT
#include "output/create_list.h"

#include <string>

#include "controls/failure_styles.h"
#include "output/mdl_list.h"

namespace corvane {

namespace {

constexpr int kSaveFlags = CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNNoChangeDir;

// The dialog is set to fail on cancel rather than hand back an empty name; that failure ends
// cmdCreate_Click silently, so nothing is written.
std::string AskForFile(CommonDialog& Com1, ViewMode mode) {
  Com1.setCancelError(true);
  Com1.setFlags(kSaveFlags);
  // The overwrite prompt asks this text, which differs by mode: the single mode appends to the
  // existing file, while the multi mode replaces it.
  Com1.ExistingFileQuestion = [mode](const std::string& name) {
    return ExistingFileQuestion(mode, name);
  };
  Com1.ShowSave();
  return Com1.FileName();
}

}  // namespace

std::string ExistingFileQuestion(ViewMode mode, const std::string& name) {
  switch (mode) {
    case ViewMode::Single:
      return name + " already exists.\nDo you want to add the names to the end of it?";
    case ViewMode::Multi:
      return name + " already exists.\nDo you want to replace it with the chosen names?";
  }
  return {};
}

void cmdCreate_Click(MainControls& c, Services& s, ViewMode mode) {
  // A failed write never reaches SilentEnd: the mdlList writers report it in their own message box
  // and keep the file as it was.
  SilentEnd(s.Log, [&] {
    const std::string path = AskForFile(c.Com1, mode);
    switch (mode) {
      case ViewMode::Single:
        mdlList::SaveFileBoxList(path, c.lstdata, s.Files, s.Messages);
        break;
      case ViewMode::Multi:
        mdlList::SaveListBoxList(path, c.List1, s.Files, s.Messages);
        break;
    }
  });
}

}  // namespace corvane
