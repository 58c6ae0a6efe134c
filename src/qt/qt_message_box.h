// SPDX-License-Identifier: MIT
#pragma once

#include "controls/message_box.h"

namespace corvane::qt {

// A modal QMessageBox with an OK button only, no icon, the given title.
class QtMessageBox : public MessageBox {
 public:
  void Show(const std::string& text, const std::string& title) override;
};

}  // namespace corvane::qt
