// SPDX-License-Identifier: MIT
// The text boxes' rows: text read back, line breaks, a user's click.
#include <array>

#include "contract/contract.h"
#include "contract/row_helpers.h"

namespace corvane::contract {

namespace {

void TextReadsBackWhatWasWritten(TextBoxDriver& d, Check& check) {
  // A long text checks that nothing is cut short.
  const std::string longText(5000, 'x');
  const std::vector<std::string> texts{"*.unr", "",
                                       "\xc3\x9c"
                                       "ber \xd0\x96\xd0\xb8\xd0\xb7\xd0\xbd\xd1\x8c",
                                       longText, " lead and trail "};
  // The box's label is found by comparing pointers with the box singleLine() returns.
  for (TextBox* box : {&d.singleLine(), &d.multiLine()}) {
    const std::string which = box == &d.singleLine() ? "single line: " : "multi-line: ";
    for (const std::string& text : texts) {
      box->setText(text);
      // The label shows only the first 20 characters, which keeps a report on the 5000-character
      // text short.
      check.Equal(box->Text(), text, which + "Text of " + Quoted(text.substr(0, 20)));
    }
  }
  // CR LF breaks and a tab come back unchanged from a multi-line box.
  d.multiLine().setText("Corvane\r\n\r\n1.\tOne\r\n");
  check.Equal(d.multiLine().Text(), "Corvane\r\n\r\n1.\tOne\r\n", "multi-line: CR LF lines");
}

void AMultiLineBoxReadsLineBreaksAsCrLf(TextBoxDriver& d, Check& check) {
  TextBox& box = d.multiLine();
  // A lone LF, including a trailing one, comes back as CR LF, while an existing CR LF is not
  // doubled.
  box.setText("one\ntwo\r\nthree\n");
  check.Equal(box.Text(), "one\r\ntwo\r\nthree\r\n", "Text");
}

void AUserClickRaisesClick(TextBoxDriver& d, Check& check) {
  for (TextBox* box : {&d.singleLine(), &d.multiLine()}) {
    const std::string which = box == &d.singleLine() ? "single line: " : "multi-line: ";
    int clicks = 0;
    box->Click = [&] { ++clicks; };
    // Writing the text must not raise Click, and a click must not change the text.
    box->setText("*.unr");
    check.Equal(clicks, 0, which + "Click events for setText");
    d.UserClicks(*box);
    check.Equal(clicks, 1, which + "Click events for a click");
    check.Equal(box->Text(), "*.unr", which + "Text after the click");
    // The handler is cleared because it refers to this iteration's counter, which goes out of
    // scope at the end of the loop body.
    box->Click = nullptr;
  }
}

// Raise the array's size with each row added to the list.
constexpr std::array<Row<TextBoxDriver>, 3> kTextBoxRows{{
    {"TextReadsBackWhatWasWritten", TextReadsBackWhatWasWritten},
    {"AMultiLineBoxReadsLineBreaksAsCrLf", AMultiLineBoxReadsLineBreaksAsCrLf},
    {"AUserClickRaisesClick", AUserClickRaisesClick},
}};

}  // namespace

// Returns a view of the array declared above, which stays in place for the whole program.
std::span<const Row<TextBoxDriver>> TextBoxRows() {
  return kTextBoxRows;
}

}  // namespace corvane::contract
