#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Corvane as a screen reader sees it, over the real accessibility bus.

Starts the program, then through accessibility alone: every focusable control of
every window has a role and a name; the splash's "press" goes on; the multi mode is
switched on, every file gathered with ">", and Create List answered in the Save As
dialog; the written list is checked; "Close" ends the program.

Usage: walk.py PROGRAM. Run it inside a private D-Bus session with the
accessibility bus and a display (run.sh does both).
"""
import os
import socket
import subprocess
import sys
import tempfile
import time

import pyatspi

TIMEOUT = 30.0


class Failed(Exception):
    pass


def wait_for(what, find, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            found = find()
        except Exception as error:  # the tree changes under us while windows come and go
            found, last = None, error
        if found:
            return found
        time.sleep(0.1)
    raise Failed(f"timed out waiting for {what}" + (f" (last: {last!r})" if last else ""))


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def has(node, state):
    return node.getState().contains(state)


def application(pid):
    for app in children(pyatspi.Registry.getDesktop(0)):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def windows(app):
    return [w for w in children(app) if w is not None and has(w, pyatspi.STATE_SHOWING)]


def find(root, role=None, name=None, showing=True):
    for node in walk(root):
        if role is not None and node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if showing and not has(node, pyatspi.STATE_SHOWING):
            continue
        return node
    return None


def find_in(app, **kw):
    for window in windows(app):
        node = find(window, **kw)
        if node is not None:
            return node
    return None


def act(node, *names):
    """Does the first of the named actions the node offers."""
    action = node.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        for i, name in enumerate(offered):
            if name.lower() == wanted.lower():
                action.doAction(i)
                return
    raise Failed(f"{node.name!r} ({node.getRoleName()}) offers {offered}, none of {names}")


def select_all(view, rows):
    """Selects every row of a list the ways a screen reader may: the Selection
    interface, else the Table interface's rows, else each row's own action."""
    interfaces = view.get_interfaces()
    if "Selection" in interfaces:
        selection = view.querySelection()
        for i in range(len(rows)):
            selection.selectChild(i)
    elif "Table" in interfaces:
        table = view.queryTable()
        for i in range(len(rows)):
            table.addRowSelection(i)
    else:
        for row in rows:
            act(row, "Toggle", "Select", "Press", "Click")


def check_named(app, seen):
    """Every focusable control of the windows shown has a role and a name."""
    for window in windows(app):
        for node in walk(window):
            if not has(node, pyatspi.STATE_FOCUSABLE) or not has(node, pyatspi.STATE_SHOWING):
                continue
            role = node.getRole()
            # The rows of a list are named by their text; an empty row has none.
            if role in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL):
                continue
            label = f"{node.getRoleName()} {node.name!r} in {window.name!r}"
            if role in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID):
                raise Failed(f"no role: {label}")
            if not node.name.strip():
                raise Failed(f"no name: {label}")
            seen.add((window.name, node.getRoleName(), node.name))


def wait_for_display():
    """The virtual X server may still be starting when the command runs."""
    number = os.environ.get("DISPLAY", "").lstrip(":").split(".")[0]
    path = f"/tmp/.X11-unix/X{number}"

    def accepts():
        with socket.socket(socket.AF_UNIX) as probe:
            probe.connect(path)
        return True
    wait_for(f"the display :{number}", accepts)


def main():
    program = sys.argv[1]
    wait_for_display()
    work = tempfile.mkdtemp(prefix="corvane-a11y-")
    home = os.path.join(work, "home")
    # A Wine prefix whose c: is a folder of three files: the program opens there.
    prefix = os.path.join(work, "prefix")
    drive_c = os.path.join(work, "drive_c")
    for folder in (home, os.path.join(prefix, "dosdevices"), drive_c):
        os.makedirs(folder)
    os.symlink(drive_c, os.path.join(prefix, "dosdevices", "c:"))
    for name in ("b.unr", "a.unr", "c.unr"):
        open(os.path.join(drive_c, name), "wb").close()
    target = os.path.join(work, "chosen.txt")
    env = dict(os.environ, HOME=home, WINEPREFIX=prefix, QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    # A virtual X server that has only just started sometimes turns the first
    # clients away; a program that could not open the display is started again.
    for attempt in range(3):
        child = subprocess.Popen([program], cwd=drive_c, env=env)
        try:
            child.wait(timeout=2)
        except subprocess.TimeoutExpired:
            break
        print(f"the program ended at start with {child.returncode}; again", file=sys.stderr)
    try:
        def started():
            if child.poll() is not None:
                raise SystemExit(f"FAIL: the program ended at start with {child.returncode}")
            return application(child.pid)
        app = wait_for("the program on the accessibility bus", started)
        seen = set()

        splash = wait_for("the splash", lambda: windows(app) and windows(app)[0])
        if "Enter" not in splash.name:
            raise Failed(f"the splash's name {splash.name!r} does not say how to go on")
        check_named(app, seen)
        act(splash, "Press")

        box = wait_for("the main window", lambda: find_in(
            app, role=pyatspi.ROLE_CHECK_BOX, name="Multi File Selection"))
        check_named(app, seen)
        for name in ("Close", "Minimise", "Choose Extension", "Create List", "Help"):
            if find_in(app, role=pyatspi.ROLE_PUSH_BUTTON, name=name) is None:
                raise Failed(f"no button named {name!r}")
        # The two other windows are read too: Help, and the extension dialog, whose
        # "Cancel" brings the main window back.
        act(find_in(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Help"), "Press")
        wait_for("the help window", lambda: find_in(app, name="Help text"))
        act(find_in(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Choose Extension"), "Press")
        cancel = wait_for("the extension dialog", lambda: find_in(
            app, role=pyatspi.ROLE_PUSH_BUTTON, name="Cancel"))
        wait_for("the extension box", lambda: find_in(app, name="Extension", role=pyatspi.ROLE_TEXT))
        check_named(app, seen)
        act(cancel, "Press")
        wait_for("the dialog gone", lambda: find_in(
            app, role=pyatspi.ROLE_PUSH_BUTTON, name="Cancel") is None)
        act(box, "Toggle", "Press", "Click")
        wait_for("the multi mode", lambda: has(box, pyatspi.STATE_CHECKED))
        gather = wait_for("the > button", lambda: find_in(
            app, role=pyatspi.ROLE_PUSH_BUTTON, name="Add selected files to the chosen list"))
        check_named(app, seen)

        # The file list of the multi mode: the shown list named "Files".
        files = wait_for("the file list", lambda: find_in(app, role=pyatspi.ROLE_LIST, name="Files"))
        rows = [c for c in children(files) if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM]
        if sorted(r.name for r in rows) != ["a.unr", "b.unr", "c.unr"]:
            raise Failed(f"the file list reads {[r.name for r in rows]}")
        select_all(files, rows)
        wait_for("the files selected",
                 lambda: all(has(r, pyatspi.STATE_SELECTED) for r in rows))
        act(gather, "Press")
        chosen = wait_for("the chosen list filled", lambda: (lambda l: l if l and len(
            [c for c in children(l) if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM]) == 3 else None)(
            find_in(app, role=pyatspi.ROLE_LIST, name="Chosen files")))
        del chosen

        act(find_in(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Create List"), "Press")
        dialog = wait_for("the Save As dialog", lambda: next(
            (w for w in windows(app) if find(w, role=pyatspi.ROLE_PUSH_BUTTON, name="Save")), None))
        name_box = wait_for("the file name box", lambda: next(
            (n for n in walk(dialog) if n.getRole() == pyatspi.ROLE_TEXT
             and has(n, pyatspi.STATE_EDITABLE) and has(n, pyatspi.STATE_SHOWING)
             and has(n, pyatspi.STATE_FOCUSED)), None))
        check_named(app, seen)
        name_box.queryEditableText().setTextContents(target)
        act(find(dialog, role=pyatspi.ROLE_PUSH_BUTTON, name="Save"), "Press")
        wait_for("the list written", lambda: os.path.exists(target) and os.path.getsize(target) > 0)
        with open(target, "rb") as written:
            content = written.read()
        if content != b"a.unr\r\nb.unr\r\nc.unr\r\n":
            raise Failed(f"the list reads {content!r}")

        act(find_in(app, role=pyatspi.ROLE_PUSH_BUTTON, name="Close"), "Press")
        try:
            child.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failed("Close did not end the program")
        print(f"{len(seen)} focusable controls, each with a role and a name; "
              "the main path through accessibility actions wrote the list")
        return 0
    except Failed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        for app_ in [application(child.pid)]:
            if app_ is not None:
                for window in windows(app_):
                    for node in walk(window):
                        marks = "".join(m for m, st in (("S", pyatspi.STATE_SHOWING), ("V", pyatspi.STATE_VISIBLE), ("F", pyatspi.STATE_FOCUSABLE)) if has(node, st))
                        print(f"  {node.getRoleName()} {node.name!r} [{marks}]", file=sys.stderr)
        return 1
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()


if __name__ == "__main__":
    sys.exit(main())
