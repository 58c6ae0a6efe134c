// SPDX-License-Identifier: MIT
#include "app/form1.h"

#include <utility>

namespace corvane {

Form1::Form1(HelpControls& controls, const std::string& helpText, std::function<void()> hide)
    : c_(controls) {
  c_.Text1.setText(helpText);
  c_.Text1.Click = std::move(hide);
}

// The window may outlive its logic until the toolkit discards it.
Form1::~Form1() {
  c_.Text1.Click = nullptr;
}

}  // namespace corvane
