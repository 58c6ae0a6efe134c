// SPDX-License-Identifier: MIT
// The Check that keeps a row's failed expectations, and Judge, which gives a row its
// verdict.
#include <exception>

#include "contract/contract.h"
#include "contract/row_helpers.h"
#include "controls/failure.h"

namespace corvane::contract {

// Where a check failed, by the file's name alone: the rows' files are named by kind.
void Check::Fail(std::string_view what, const std::string& detail, std::source_location where) {
  // where.file_name() gives the path as the build spelled it. Only the part after the last slash
  // or backslash is kept, so "tests/contract/check_box_rows.cpp" is reported as
  // "check_box_rows.cpp" whichever separator was used.
  std::string_view file = where.file_name();
  if (const std::size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  // Each failure becomes one line, "what: detail (file:line)", with the line taken from the
  // caller's source_location.
  failures_.push_back(std::string(what) + ": " + detail + " (" + std::string(file) + ":" +
                      std::to_string(where.line()) + ")");
}

void Check::Expect(bool holds, std::string_view what, std::source_location where) {
  // Every check is counted whether it holds or not, so Judge can tell a row that checked and
  // passed from one that checked nothing.
  ++checks_;
  if (!holds) Fail(what, "does not hold", where);
}

void Check::Equal(const std::vector<std::string>& got, const std::vector<std::string>& wanted,
                  std::string_view what, std::source_location where) {
  ++checks_;
  if (got != wanted) Fail(what, Shown(got) + ", wanted " + Shown(wanted), where);
}

void Check::Equal(const std::vector<int>& got, const std::vector<int>& wanted,
                  std::string_view what, std::source_location where) {
  ++checks_;
  if (got != wanted) Fail(what, Shown(got) + ", wanted " + Shown(wanted), where);
}

void Check::Equal(std::string_view got, std::string_view wanted, std::string_view what,
                  std::source_location where) {
  ++checks_;
  if (got != wanted) Fail(what, Quoted(got) + ", wanted " + Quoted(wanted), where);
}

void Check::Equal(int got, int wanted, std::string_view what, std::source_location where) {
  ++checks_;
  if (got != wanted) Fail(what, std::to_string(got) + ", wanted " + std::to_string(wanted), where);
}

void Check::Escaped(std::string_view what) {
  // This adds no count to checks_; a non-empty failures_ alone is enough to make Judge fail the
  // row.
  failures_.push_back(std::string(what));
}

void Check::Skip(std::string_view reason) {
  // An empty reason is replaced because Judge reads an empty skipReason as no skip at all.
  skipReason_ = reason.empty() ? "skipped without a reason" : std::string(reason);
}

std::string Check::RefusalOf(void (*run)(void*), void* act, std::string_view description,
                             std::string_view what, std::source_location where) {
  // run is a plain function called with an opaque act, so any callable can be passed through. An
  // empty description accepts whatever Failure is thrown. The result is the Failure's description,
  // or empty when the act threw something else or nothing.
  ++checks_;
  try {
    run(act);
  } catch (const Failure& failure) {
    // The Failure is still returned when its description differs, so callers can inspect it after
    // the recorded failure.
    if (!description.empty() && failure.description() != description) {
      Fail(what,
           "refused with " + Quoted(failure.description()) + ", wanted " + Quoted(description),
           where);
    }
    return failure.description();
  } catch (const std::exception& other) {
    Fail(what, std::string("threw another exception than Failure: ") + other.what(), where);
    return {};
  }
  Fail(what, "threw no Failure", where);
  return {};
}

Verdict Judge(const std::function<void(Check&)>& body) {
  Check check;
  try {
    // Each call to Judge builds a fresh Check, so no counts or failures carry over from one row to
    // the next.
    body(check);
  } catch (const Failure& failure) {
    check.Escaped("a Failure escaped the row: " + Quoted(failure.description()));
  } catch (const std::exception& other) {
    check.Escaped("an exception escaped the row: " + Quoted(other.what()));
  }
  // Failures are tested first, so a row that failed and then called Skip still fails. A skipped
  // row with no checks is reported as Skip, not as having checked nothing.
  if (!check.failures().empty()) return {Verdict::Outcome::Fail, check.failures(), {}};
  if (!check.skipReason().empty()) return {Verdict::Outcome::Skip, {}, check.skipReason()};
  if (check.checks() == 0) {
    return {Verdict::Outcome::Fail, {"the row checked nothing: it cannot fail"}, {}};
  }
  return {};
}

}  // namespace corvane::contract
