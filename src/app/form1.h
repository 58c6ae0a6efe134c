// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>

#include "controls/windows.h"

namespace corvane {

// The help window's logic. Made with its window, it fills the text box with the help
// text; its one handler, a click in the text, hides the window, keeping the text, any
// edits and the scroll position for the next "Help".
class Form1 {
 public:
  Form1(HelpControls& controls, const std::string& helpText, std::function<void()> hide);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

 private:
  HelpControls& c_;
};

}  // namespace corvane
