# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader finds in the programs' windows, read over AT-SPI.

  atspi_walk.py dump APP TITLE           the window's tree, one line each
  atspi_walk.py check APP TITLE NAME...  every control is named, and each
                                         NAME ("role=name") is among them
  atspi_walk.py strip APP ROWS           the strip's rows: their names, and
                                         a row's press shows its picture
  atspi_walk.py heard APP NAME SECONDS   listens that long and prints how many
                                         children-changed events the control
                                         NAME sent that a client accepts
Exits 1 with the reasons on stderr; waits up to 20 seconds for what it checks.
"""
import sys
import time

import pyatspi

# Roles a user acts on or reads, that must carry a name.
NAMED = {
    "combo box", "list", "list box", "push button", "toggle button", "check box",
    "radio button", "text", "entry", "password text", "slider", "scroll bar",
    "spin button", "image", "menu item", "menu", "page tab", "table", "tree",
    "list item", "canvas", "animation", "label",
}


def role(a):
    return a.getRoleName()


def find_app(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == name.lower():
            return app
    return None


def window(app, title):
    for w in app:
        if w is not None and w.name == title:
            return w
    return None


def walk(a, depth=0):
    yield a, depth
    for i in range(a.childCount):
        c = a.getChildAtIndex(i)
        if c is not None:
            yield from walk(c, depth + 1)


def wait_for(what, timeout=20):
    end = time.time() + timeout
    while True:
        got = what()
        if got or time.time() > end:
            return got
        time.sleep(0.2)


def line(a, depth):
    desc = a.description
    return "%s%s \"%s\"%s%s" % (
        "  " * depth, role(a), a.name, " (%s)" % desc if desc else "",
        " [%d children]" % a.childCount if a.childCount else "")


def showing(a):
    return a.getState().contains(pyatspi.STATE_SHOWING)


def heard(app_name, name, seconds):
    from gi.repository import GLib
    events = []

    def on_event(e):
        try:
            source = e.source
            if source is not None and source.name == name and \
                    source.getApplication().name.lower() == app_name.lower():
                events.append(e.type)
        except Exception:
            pass

    pyatspi.Registry.registerEventListener(on_event, "object:children-changed")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    print(len(events))
    return 0


def main(argv):
    cmd, app_name = argv[1], argv[2]
    if cmd == "heard":
        return heard(app_name, argv[3], float(argv[4]))
    app = wait_for(lambda: find_app(app_name))
    if app is None:
        print("atspi: no application %s on the bus" % app_name, file=sys.stderr)
        return 1
    if cmd in ("dump", "check"):
        title = argv[3]
        w = wait_for(lambda: window(app, title))
        if w is None:
            print("atspi: %s has no window \"%s\": %s" % (
                app_name, title, [c.name for c in app]), file=sys.stderr)
            return 1
        if cmd == "dump":
            for a, depth in walk(w):
                print(line(a, depth))
            return 0
        wanted = argv[4:]
        problems = []
        seen = set()
        for a, depth in walk(w):
            r = role(a)
            seen.add("%s=%s" % (r, a.name))
            if r == "list item" and a.name != a.name.lstrip():
                problems.append("a list item starts with blanks: \"%s\"" % a.name)
            # A menu's entries are named when the menu opens; a label shows its text.
            parent = a.parent
            # A scroll area's own bars are read with the view they move.
            if r == "scroll bar" and role(parent) == "filler" and not parent.name:
                continue
            if r in NAMED and r not in ("menu item", "menu", "label") and showing(a) and not a.name.strip():
                problems.append("an unnamed %s in %s \"%s\"" % (r, role(parent), parent.name))
        for want in wanted:
            if want not in seen:
                problems.append("no %s" % want)
        if problems:
            print("atspi: in \"%s\":\n  %s" % (title, "\n  ".join(problems)), file=sys.stderr)
            return 1
        return 0
    if cmd == "strip":
        rows = int(argv[3])
        main_window = wait_for(lambda: window(app, "Tavrolin Ocellan"))
        strip = picture = None
        for a, _ in walk(main_window):
            if role(a) == "list" and a.name == "Thumbnails":
                strip = a
            if a.name == "Picture" and picture is None:
                picture = a
        if strip is None or picture is None:
            print("atspi: no strip or no picture frame", file=sys.stderr)
            return 1
        if not wait_for(lambda: strip.childCount == rows):
            print("atspi: the strip has %d rows, not %d" % (strip.childCount, rows), file=sys.stderr)
            return 1
        names = [strip.getChildAtIndex(i).name for i in range(rows)]
        for i, n in enumerate(names):
            parts = n.split(", ")
            if len(parts) < 3 or not parts[0].startswith("p%02d." % (i + 1)) or "Bytes" not in n:
                print("atspi: row %d is named \"%s\"" % (i + 1, n), file=sys.stderr)
                return 1
        row = strip.getChildAtIndex(2)
        action = row.queryAction()
        names_of = [action.getName(k) for k in range(action.nActions)]
        if "Press" not in names_of and "press" not in names_of:
            print("atspi: row 3 offers %s" % names_of, file=sys.stderr)
            return 1
        action.doAction(names_of.index("Press") if "Press" in names_of else names_of.index("press"))
        want = names[2].split(", ")[0]
        if not wait_for(lambda: picture.description == want):
            print("atspi: after row 3's press the frame describes \"%s\", not \"%s\"" % (
                picture.description, want), file=sys.stderr)
            return 1
        print("\n".join(names))
        print("pressed row 3: the frame shows %s" % picture.description)
        return 0
    print("atspi: unknown command %s" % cmd, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
