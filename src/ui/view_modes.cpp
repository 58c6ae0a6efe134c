#include "ui/view_modes.h"

#include "controls/failure_styles.h"

namespace corvane {

void Check1_Click(MainControls& c) {
  if (c.Check1.Value() == 1) {
    c.lstdata.setVisible(false);
    c.filData.setVisible(true);
    c.List1.setVisible(true);
    c.KewlButtons3.setVisible(true);
    // The folder may have gone since it was listed; the switch itself does not
    // depend on this refresh, so it goes on and filData keeps what it showed.
    ResumeNext([&] { c.filData.setPath(c.Dir1.Path()); });
    c.KewlButtons4.setVisible(true);
    c.KewlButtons5.setVisible(true);
    c.KewlButtons6.setVisible(true);
  }
  if (c.Check1.Value() == 0) {
    c.lstdata.setVisible(true);
    c.filData.setVisible(false);
    c.List1.setVisible(false);
    c.KewlButtons3.setVisible(false);
    c.KewlButtons4.setVisible(false);
    c.KewlButtons5.setVisible(false);
    c.KewlButtons6.setVisible(false);
  }
}

}  // namespace corvane
