// SPDX-License-Identifier: MIT
#include "output/create_list.h"

#include <string>

#include "controls/failure_styles.h"
#include "output/mdl_list.h"

namespace corvane {

namespace {

constexpr int kSaveFlags = CommonDialog::cdlOFNOverwritePrompt | CommonDialog::cdlOFNNoChangeDir;

std::string AskForFile(CommonDialog& Com1) {
  Com1.setCancelError(true);
  Com1.setFlags(kSaveFlags);
  Com1.ShowSave();
  return Com1.FileName();
}

}  // namespace

void cmdCreate_Click(MainControls& c, Services& s, ViewMode mode) {
  SilentEnd(s.Log, [&] {
    const std::string path = AskForFile(c.Com1);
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
