#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# read_table.py: reads Pavinto's table through AT-SPI, as a screen reader does.
#
#   read_table.py                 one line per card: "name | description | x y w h" (screen pixels)
#   read_table.py --watch SECS    one line per announcement in that time: "name: ...", "description: ...",
#                                 or "focus: NAME | DESCRIPTION" when a card takes the focus
import sys
import time

import pyatspi


def find_app(wait):
    end = time.time() + wait
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name.lower() == "pavinto":
                return app
        time.sleep(0.2)
    return None


def cards_under(node, found):
    for child in node:
        if child is None:
            continue
        if child.getRole() == pyatspi.ROLE_IMAGE:
            found.append(child)
        else:
            cards_under(child, found)
    return found


def read(app, wait):
    # The cards exist once start-up has dealt.
    end = time.time() + wait
    cards = []
    while time.time() < end:
        cards = cards_under(app, [])
        if len(cards) == 52:
            break
        time.sleep(0.2)
    for card in cards:
        box = card.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(f"{card.name} | {card.description} | {box.x} {box.y} {box.width} {box.height}")


def watch(seconds):
    from gi.repository import GLib

    def heard(event):
        if event.source.getRole() != pyatspi.ROLE_IMAGE:
            return
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 == 1:
                print(f"focus: {event.source.name} | {event.source.description}", flush=True)
            return
        kind = "name" if event.type.endswith("accessible-name") else "description"
        value = event.source.name if kind == "name" else event.source.description
        print(f"{kind}: {value}", flush=True)

    pyatspi.Registry.registerEventListener(
        heard, "object:property-change:accessible-name", "object:property-change:accessible-description",
        "object:state-changed:focused")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()


def main():
    app = find_app(20)
    if app is None:
        print("no application 'pavinto' on the accessibility bus", file=sys.stderr)
        return 1
    if "--watch" in sys.argv:
        watch(float(sys.argv[sys.argv.index("--watch") + 1]))
    else:
        read(app, 20)
    return 0


sys.exit(main())
