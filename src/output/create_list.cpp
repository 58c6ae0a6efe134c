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

void cmdCreate_Click(MainControls& c, Services& s) {
  SilentEnd([&] {
    if (c.Check1.Value() == 0) {
      const std::string path = AskForFile(c.Com1);
      mdlList::SaveFileBoxList(path, c.lstdata, s.Files, s.Messages);
    }
    if (c.Check1.Value() == 1) {
      const std::string path = AskForFile(c.Com1);
      mdlList::SaveListBoxList(path, c.List1, s.Files, s.Messages);
    }
  });
}

}  // namespace corvane
