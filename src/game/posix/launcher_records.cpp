// SPDX-License-Identifier: MIT
#include "game/posix/launcher_records.h"

#include <yaml-cpp/yaml.h>

#include <nlohmann/json.hpp>

#include "controls/failure.h"

namespace corvane::game::posix {
namespace {

using nlohmann::json;

// Runs a reading of YAML text; yaml-cpp's own failures (damaged text, and a look
// into a node of another shape) come out as the file's failure.
template <class Read>
auto WithYaml(std::string_view text, const std::string& source, Read read) {
  // The whole reading runs inside the try, not only the parse, so a YAML::Exception thrown while
  // the lambda looks into nodes also becomes a Failure naming the source.
  try {
    return read(YAML::Load(std::string(text)));
  } catch (const YAML::Exception& error) {
    throw Failure(source + " is damaged: " + error.what());
  }
}

// Parses the text whole; any json::exception from the parse becomes a Failure naming the source,
// just as WithYaml does for YAML.
json LoadJson(std::string_view text, const std::string& source) {
  try {
    return json::parse(text);
  } catch (const json::exception& error) {
    throw Failure(source + " is damaged: " + error.what());
  }
}

// A scalar's text; nullopt for anything else (a list, a map, null, missing).
std::optional<std::string> ScalarText(const YAML::Node& map, const char* key) {
  // Checked first, so that a section of another shape, such as a list or a scalar, yields nullopt
  // instead of being looked into.
  if (!map.IsDefined() || !map.IsMap()) return std::nullopt;
  const YAML::Node value = map[key];
  // An empty scalar counts as absent, so `exe: ""` gives nullopt just as a missing key does.
  if (!value || !value.IsScalar() || value.Scalar().empty()) return std::nullopt;
  return value.Scalar();
}

std::optional<std::string> StringOf(const json& object, const char* key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  std::string text = it->get<std::string>();
  // As in ScalarText, an empty string is treated as not set.
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

LutrisGame ReadLutrisGame(std::string_view text, const std::string& source) {
  return WithYaml(text, source, [](const YAML::Node& root) {
    LutrisGame game;
    // A top level that is not a map, or that has no game section, yields a LutrisGame with both
    // fields empty rather than a failure.
    if (!root.IsDefined() || !root.IsMap()) return game;
    const YAML::Node section = root["game"];
    if (!section) return game;
    game.exe = ScalarText(section, "exe");
    game.prefix = ScalarText(section, "prefix");
    return game;
  });
}

std::vector<HeroicInstall> ReadHeroicInstalled(std::string_view text, const std::string& source) {
  const json root = LoadJson(text, source);
  // {"installed": [...]}; older versions kept the list at the top.
  const json* list = &root;
  // An object must hold "installed", or there are no installs; any other top level is taken as the
  // list itself. For example, {"installed":[{"appName":"x","install_path":"/g"}]} and
  // [{"appName":"x","install_path":"/g"}] each give one install.
  if (root.is_object()) {
    const auto it = root.find("installed");
    if (it == root.end()) return {};
    list = &*it;
  }
  std::vector<HeroicInstall> installs;
  // A list that is not an array gives nothing. Entries without a non-empty string install_path are
  // skipped, and a missing appName becomes the empty string.
  if (!list->is_array()) return installs;
  for (const json& entry : *list) {
    const auto path = StringOf(entry, "install_path");
    if (!path) continue;
    installs.push_back({StringOf(entry, "appName").value_or(""), *path});
  }
  return installs;
}

std::optional<std::string> ReadHeroicWinePrefix(std::string_view text, const std::string& appName,
                                                const std::string& source) {
  const json root = LoadJson(text, source);
  if (!root.is_object()) return std::nullopt;
  // The game's settings sit under its appName, as a key of the top-level object.
  const auto it = root.find(appName);
  if (it == root.end()) return std::nullopt;
  return StringOf(*it, "winePrefix");
}

std::optional<std::string> ReadBottlesCustomPath(std::string_view text, const std::string& source) {
  return WithYaml(text, source,
                  [](const YAML::Node& root) { return ScalarText(root, "custom_bottles_path"); });
}

std::optional<std::string> ReadBottlesPlaceholder(std::string_view text,
                                                  const std::string& source) {
  return WithYaml(text, source, [](const YAML::Node& root) { return ScalarText(root, "Path"); });
}

}  // namespace corvane::game::posix
