"""What assistive technology reads from the running vornel over AT-SPI, for desktop_session_test.sh.

Each command looks at the program whose process ID is in VORNEL_PID, waits up to ten seconds
for what it checks (the program answers over D-Bus, so its state arrives a little late), and
either exits 0, printing what the caller asked for, or prints one line saying what is wrong
and exits 1.

  ready                    the main window "Vornel" is on the bus
  rows IP...               the list has a row for each IP; prints the rows, tab-separated
  list-name                the list has an accessible name
  descriptions BUTTON...   each button has a description (its tooltip)
  focus list|BUTTON        presses Tab until the list or that button has the keyboard focus
  selected                 prints the selected rows of the list, their first row's cells last
  fields TITLE LABEL...    in the window TITLE each edit field is named after its label
  field-text TITLE TEXT    in the window TITLE some edit field holds TEXT
  label TITLE START        in the window TITLE a label's name starts with START; prints it
  menu ITEM -- COMMAND...  runs COMMAND; a popup menu with an item ITEM shows (exit 2: a menu
                           without it)
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

TIMEOUT = 10.0
LIST_ROLES = {Atspi.Role.TREE, Atspi.Role.TABLE, Atspi.Role.TREE_TABLE, Atspi.Role.LIST}
FIELD_ROLES = {Atspi.Role.TEXT, Atspi.Role.PASSWORD_TEXT, Atspi.Role.ENTRY, Atspi.Role.SPIN_BUTTON}
MENU_ROLES = {Atspi.Role.POPUP_MENU, Atspi.Role.MENU}


class Problem(Exception):
    """What is wrong, in one line for the test's log."""


def desktop():
    root = Atspi.get_desktop(0)
    # Nothing cached: every question goes to the program, which changes under the test.
    root.set_cache_mask(Atspi.Cache.NONE)
    return root


def application():
    pid = int(os.environ["VORNEL_PID"])
    root = desktop()
    for i in range(root.get_child_count()):
        app = root.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    raise Problem(f"process {pid} is not on the accessibility bus")


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def has_state(node, state):
    return node.get_state_set().contains(state)


def plain(name):
    """A name as a person reads it: without mnemonic marks and without a closing colon."""
    return (name or "").replace("&", "").strip().rstrip(":：").strip()


def window(title):
    app = application()
    for i in range(app.get_child_count()):
        top = app.get_child_at_index(i)
        if top is not None and top.get_name() == title and has_state(top, Atspi.StateType.SHOWING):
            return top
    raise Problem(f"no window {title!r} on the accessibility bus")


def the_list():
    for node in descendants(window("Vornel")):
        if node.get_role() in LIST_ROLES and "Table" in node.get_interfaces():
            return node
    raise Problem("the main window has no list with a table of rows and columns")


def table_rows(table):
    rows = []
    for r in range(Atspi.Table.get_n_rows(table)):
        cells = []
        for c in range(Atspi.Table.get_n_columns(table)):
            cell = Atspi.Table.get_accessible_at(table, r, c)
            cells.append(cell.get_name() if cell is not None else "")
        rows.append(cells)
    return rows


def button(name):
    for node in descendants(window("Vornel")):
        if node.get_role() == Atspi.Role.PUSH_BUTTON and plain(node.get_name()).startswith(name):
            return node
    raise Problem(f"the main window has no button {name!r}")


def fields(top):
    found = []
    for node in descendants(top):
        if node.get_role() in FIELD_ROLES and has_state(node, Atspi.StateType.EDITABLE):
            # A spin box's own line edit is part of it, not a field of its own.
            parent = node.get_parent()
            if parent is None or parent.get_role() != Atspi.Role.SPIN_BUTTON:
                found.append(node)
    return found


def text_of(node):
    try:
        return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    except GLib.Error:
        return ""


def waiting(check):
    """check() until it passes or the time is up; its last problem is the answer."""
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            return check()
        except (Problem, GLib.Error) as problem:
            if time.monotonic() > deadline:
                raise Problem(str(problem)) from None
        time.sleep(0.1)


def ready():
    waiting(lambda: window("Vornel"))


def rows(*ips):
    def listed():
        got = table_rows(the_list())
        missing = [ip for ip in ips if not any(ip in row for row in got)]
        if missing:
            raise Problem(f"no row of the list shows {', '.join(missing)}; its rows: {got}")
        return got

    for row in waiting(listed):
        print("\t".join(row))


def list_name():
    name = waiting(the_list).get_name()
    if not name:
        raise Problem("its accessible name is empty")


def descriptions(*names):
    waiting(lambda: window("Vornel"))
    bare = [name for name in names if not button(name).get_description()]
    if bare:
        raise Problem(f"none on {', '.join(bare)}")


def focused(target):
    if target == "list":
        table = the_list()
        # An item view gives the focus state to its current cell as well as to itself.
        return has_state(table, Atspi.StateType.FOCUSED) or any(
            has_state(cell, Atspi.StateType.FOCUSED) for cell in descendants(table))
    return has_state(button(target), Atspi.StateType.FOCUSED)


def focus_holder():
    """Where the keyboard focus is in the main window, as a role and name to compare."""
    for node in descendants(window("Vornel")):
        if has_state(node, Atspi.StateType.FOCUSED):
            return node.get_role(), node.get_name()
    return None


def focus(target):
    for _ in range(12):
        if focused(target):
            return
        holder = focus_holder()
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        deadline = time.monotonic() + 1.0
        while focus_holder() == holder and time.monotonic() < deadline:
            time.sleep(0.02)
    raise Problem(f"12 presses of Tab did not bring the focus to {target}")


def selected():
    def chosen():
        table = the_list()
        rows = list(Atspi.Table.get_selected_rows(table))
        if not rows:
            raise Problem("no row of the list is selected")
        return rows, table_rows(table)[rows[0]]

    rows, cells = waiting(chosen)
    print(" ".join(str(row) for row in rows))
    print("\t".join(cells))


def named_fields(title, *labels):
    top = waiting(lambda: window(title))
    names = [plain(field.get_name()) for field in fields(top)]
    wanted = [plain(label) for label in labels]
    if sorted(names) != sorted(wanted):
        raise Problem(f"the edit fields are named {names}, the labels say {wanted}")


def field_text(title, text):
    def check():
        texts = [text_of(field) for field in fields(window(title))]
        if text not in texts:
            raise Problem(f"no edit field holds {text!r}; they hold {texts}")

    waiting(check)


def label(title, start):
    def check():
        names = [node.get_name() for node in descendants(window(title)) if node.get_role() == Atspi.Role.LABEL]
        found = [name for name in names if name.startswith(start)]
        if not found:
            raise Problem(f"no label's name starts with {start!r}; the labels are named {names}")
        return found[0]

    print(waiting(check))


def menu(item, _dashes, *command):
    seen = []

    def on_event(event):
        if event.source.get_role() in MENU_ROLES and event.detail1:
            seen.append(event.source)

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:state-changed:showing")
    subprocess.run(command, check=True)
    deadline = time.monotonic() + TIMEOUT

    def shown():
        for source in seen:
            items = [plain(node.get_name()) for node in descendants(source)
                     if node.get_role() in {Atspi.Role.MENU_ITEM, Atspi.Role.MENU}]
            if any(item in name for name in items):
                return 0
            print(f"a menu without {item!r} opened; its items: {items}")
            return 2
        if time.monotonic() > deadline:
            print("no popup menu showed")
            return 1
        return None

    answer = None

    def poll():
        nonlocal answer
        answer = shown()
        if answer is None:
            return True
        Atspi.event_quit()
        return False

    GLib.timeout_add(50, poll)
    Atspi.event_main()
    listener.deregister("object:state-changed:showing")
    return answer


COMMANDS = {"ready": ready, "rows": rows, "list-name": list_name, "descriptions": descriptions, "focus": focus,
            "selected": selected, "fields": named_fields, "field-text": field_text, "label": label,
            "menu": menu}


def main():
    try:
        return COMMANDS[sys.argv[1]](*sys.argv[2:]) or 0
    except Problem as problem:
        print(problem)
        return 1
    except subprocess.CalledProcessError as error:
        print(f"{' '.join(error.cmd)} failed with status {error.returncode}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
