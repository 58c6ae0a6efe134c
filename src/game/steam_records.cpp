// SPDX-License-Identifier: MIT
#include "game/steam_records.h"

#include <algorithm>

#include "controls/failure.h"
#include "paths/ascii.h"

namespace corvane::game::steam {

using paths::EqualsNoCase;

namespace {

// A recursive-descent reader over the text. at_ is its one cursor, and every error goes through
// Fail so that it carries the line where reading stopped.
class Parser {
 public:
  Parser(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  // Reads entries until the text ends or a brace closes. depth counts the open blocks, so the end
  // of the text is accepted only at depth 0, and '}' only above it. For example, `"a" { "b" "1" }`
  // reads key a at depth 0, recurses to read b=1 at depth 1, consumes the '}' there and returns.
  std::vector<Node> Entries(int depth) {
    // Checked before anything is read, so nesting can never take the recursion more than one level
    // past kMaxDepth.
    if (depth > kMaxDepth) Fail("blocks nested deeper than " + std::to_string(kMaxDepth));
    std::vector<Node> nodes;
    for (;;) {
      SkipBlanks();
      if (at_ == text_.size()) {
        if (depth > 0) Fail("a block is not closed");
        return nodes;
      }
      if (text_[at_] == '}') {
        if (depth == 0) Fail("a \"}\" closes no block");
        ++at_;
        return nodes;
      }
      Node node;
      node.key = Token();
      SkipBlanks();
      if (at_ == text_.size()) Fail("the key \"" + node.key + "\" has no value");
      // The nested call consumes the block's own closing brace.
      if (text_[at_] == '{') {
        ++at_;
        node.block = true;
        node.children = Entries(depth + 1);
      } else if (text_[at_] == '}') {
        Fail("the key \"" + node.key + "\" has no value");
      } else {
        node.value = Token();
        SkipConditional();
      }
      nodes.push_back(std::move(node));
    }
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    // Lines are counted from the start of the text up to the cursor at the moment of failure.
    const auto line = 1 + std::count(text_.begin(), text_.begin() + static_cast<long>(at_), '\n');
    throw Failure(source_ + " is damaged at line " + std::to_string(line) + ": " + why);
  }

  void SkipBlanks() {
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        ++at_;
      } else if (text_.substr(at_).starts_with("//")) {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  // A platform condition after a value ("[$WIN32]"), which Steam's files may carry:
  // passed over.
  void SkipConditional() {
    std::size_t look = at_;
    while (look < text_.size() && (text_[look] == ' ' || text_[look] == '\t')) ++look;
    if (look < text_.size() && text_[look] == '[') {
      const std::size_t end = text_.find(']', look);
      const std::size_t line = text_.find('\n', look);
      // The bracket is passed over only when its ']' comes before the next newline (or before the
      // end of the text when no newline follows); otherwise the cursor stays, and '[' is read as
      // the next token.
      if (end != std::string_view::npos && end < line) at_ = end + 1;
    }
  }

  // A quoted string with \\, \" (and \n, \t) escapes, or an unquoted word.
  std::string Token() {
    std::string token;
    // In a quoted string, a backslash takes the next character literally, except n and t. A
    // backslash as the very last character is kept as it is, and the unclosed quote then fails.
    if (text_[at_] == '"') {
      for (++at_;; ++at_) {
        if (at_ >= text_.size()) Fail("a quoted string is not closed");
        const char c = text_[at_];
        if (c == '"') break;
        if (c == '\\' && at_ + 1 < text_.size()) {
          const char next = text_[++at_];
          token += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
          token += c;
        }
      }
      ++at_;
      return token;
    }
    // An unquoted word stops at whitespace, a brace or a quote, so `key"value"` reads as two
    // tokens.
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' || c == '"') {
        break;
      }
      token += c;
      ++at_;
    }
    // Only a '{' in the place of a key can leave the word empty, since blanks, '}' and quotes are
    // dealt with before Token is called.
    if (token.empty()) Fail("a \"{\" stands where a key belongs");
    return token;
  }

  std::string_view text_;
  // A reference: the caller's source string must outlive the Parser, which holds within Parse,
  // where the Parser is a temporary.
  const std::string& source_;
  std::size_t at_ = 0;
};

// Keys compare without regard to case, and the first match of the wanted kind wins; block keeps a
// value and a block of the same name apart.
const Node* Find(const std::vector<Node>& nodes, std::string_view key, bool block) {
  for (const Node& node : nodes) {
    if (node.block == block && EqualsNoCase(node.key, key)) return &node;
  }
  return nullptr;
}

bool IsNumber(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<Node> Parse(std::string_view text, const std::string& source) {
  // A byte-order mark, as an editor may leave.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return Parser(text, source).Entries(0);
}

std::vector<std::string> LibraryFolders(std::string_view text, const std::string& source) {
  const std::vector<Node> top = Parse(text, source);
  std::vector<std::string> folders;
  // Only the numbered entries of top-level blocks count, whatever a block is named. For example,
  // `"libraryfolders" { "0" { "path" "/a" } "1" "/b" }` gives /a, then /b.
  for (const Node& root : top) {
    if (!root.block) continue;
    for (const Node& entry : root.children) {
      if (!IsNumber(entry.key)) continue;
      if (!entry.block) {
        folders.push_back(entry.value);  // the older layout: "1" "/path"
      } else if (const Node* path = Find(entry.children, "path", false)) {
        folders.push_back(path->value);
      }
    }
  }
  return folders;
}

std::optional<std::string> InstallDir(std::string_view text, const std::string& source) {
  const std::vector<Node> top = Parse(text, source);
  const Node* state = Find(top, "AppState", true);
  if (!state) return std::nullopt;
  const Node* dir = Find(state->children, "installdir", false);
  // These refusals keep steamapps/common/<installdir> inside the library: "..", "a/b" and "a\b"
  // all give nullopt.
  if (!dir || dir->value.empty() || dir->value == "." || dir->value == ".." ||
      dir->value.find_first_of("/\\") != std::string::npos) {
    return std::nullopt;
  }
  return dir->value;
}

}  // namespace corvane::game::steam
