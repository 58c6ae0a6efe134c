# SPDX-License-Identifier: MIT
# What each folder under src/ may include: the one place that states the layers
# (CONTRIBUTING.md, "Layers"). cmake/check_layers.cmake reads it.
#
# A rule is "FOLDER: ALLOWED...". FOLDER is a path under src/ ("." for the top). Each
# ALLOWED is either a folder of ours, which an include names by its path
# ("listing/lister.h" is of listing; "platform/posix/fd.h" of platform/posix), or, in
# angle brackets, a kind of outside header (see layer_kinds). Every folder may include
# the standard library. Every folder under src/ needs a rule, and every rule a folder.

# The logic: a DAG, lowest first. Folders of one level include none of each other.
set(logic_controls "controls")
set(logic_shared "${logic_controls} shared")
set(logic_all "${logic_shared} ui browse chosen output app")

set(layer_rules
  "controls: controls"
  "shared: ${logic_controls} shared"
  "ui: ${logic_shared} ui"
  "browse: ${logic_shared} browse"
  "chosen: ${logic_shared} chosen"
  "output: ${logic_shared} output"
  "app: ${logic_all}"
  # OS-free, below the operating system and the views.
  "listing: controls listing"
  "paths: controls paths"
  "game: controls paths game"
  "views: controls listing paths views"
  # The operating system; each system's folder reaches only its own.
  "platform: controls listing paths game platform"
  "platform/posix: controls listing paths game platform platform/posix <posix>"
  "platform/win32: controls listing paths game platform platform/win32 <windows>"
  # The look for the game, over what each system and its launchers record.
  "game/posix: controls paths game platform platform/posix <posix> <json> <yaml>"
  "game/win32: controls paths game platform platform/win32 <windows>"
  # No toolkit.
  "cli: ${logic_all} listing paths game platform cli <version>"
  # The toolkits: everything below them, never each other.
  "qt: ${logic_all} listing paths game platform views qt <qt> <windows> <version>"
  "win32ui: ${logic_all} listing paths game platform platform/win32 views cli win32ui <windows> <version>"
  # The two programs' entry points.
  ". : cli platform qt <qt>")

# The kinds of outside header, by the name inside the angle brackets (or, for
# <version>, the quoted name of a generated header).
set(layer_kinds
  "std: ^[a-z_]+$"
  "posix: ^(sys/|linux/)?[a-z_]+[.]h$"
  "windows: ^[a-z_]+[.]h$"
  "qt: ^(Q[A-Za-z]|qt)"
  "json: ^nlohmann/"
  "yaml: ^yaml-cpp/"
  "version: ^corvane_version[.]h$")
