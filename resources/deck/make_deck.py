#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# make_deck.py: composes Pavinto's deck, pavinto-deck.svg, from the pieces below.
#
#   python3 make_deck.py            writes pavinto-deck.svg beside this script
#   python3 make_deck.py --check    fails when the SVG there is not what it would write
#   python3 make_deck.py -o FILE    writes FILE instead
#
# One card is 72 x 96 units, the card's size in pixels at 15 twips a pixel,
# so at that size a unit is a pixel: straight edges of the pips' boxes, the
# frames and the index lie on whole units, and no line is thinner than one.
# The cards lie on a sheet of 13 x 5 places; each face and the back is one
# group, named as KDE's card decks name theirs ("queen_heart", "back").
# Shapes keep to SVG Tiny 1.2 (no arcs, no text): every letter is an outline.
import re
import sys
from pathlib import Path

W, H = 72, 96
CX, CY = W / 2, H / 2

SUITS = ["diamond", "heart", "club", "spade"]  # the game's suit codes 0..3
RANKS = {1: "1", 11: "jack", 12: "queen", 13: "king"}

RED = "#c8102e"
BLACK = "#17171c"
EDGE = "#5a5a64"
PAPER = "#ffffff"
GOLD = "#e2a82b"
GOLD_DARK = "#8a5a10"
SKIN = "#f6d3b0"
INK = "#2a1c18"
CREAM = "#fbf5e6"

# Each suit's second colour, worn by its court under the suit's own.
ACCENT = {"diamond": "#17858c", "heart": "#2850a8", "club": "#2a8a4a", "spade": "#6a3aa0"}


def colour(suit):
    return RED if suit in ("diamond", "heart") else BLACK


# ---- path pieces ---------------------------------------------------------
# Pieces are written as absolute path data (M L H V C Z) and moved and
# scaled here, so every number in the file is where it is drawn.

TOKEN = re.compile(r"[MLHVCZ]|-?\d*\.?\d+(?:e-?\d+)?")


def fmt(v):
    v = round(v, 3)
    if v == int(v):
        return str(int(v))
    return ("%.3f" % v).rstrip("0").lstrip("0") if 0 < v < 1 else ("%.3f" % v).rstrip("0")


def transform(d, sx=1.0, sy=None, dx=0.0, dy=0.0):
    """Path data d scaled by (sx, sy) about the origin, then moved by (dx, dy)."""
    sy = sx if sy is None else sy
    out, cmd, nums, x, y = [], None, [], 0.0, 0.0
    tokens = TOKEN.findall(d)

    def pt(px, py):
        return fmt(px * sx + dx) + "," + fmt(py * sy + dy)

    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t in "MLHVCZ":
            cmd = t
            i += 1
            if cmd == "Z":
                out.append("Z")
            continue
        if cmd in "ML":
            x, y = float(tokens[i]), float(tokens[i + 1])
            out.append(cmd + pt(x, y))
            i += 2
        elif cmd == "H":
            x = float(t)
            out.append("L" + pt(x, y))
            i += 1
        elif cmd == "V":
            y = float(t)
            out.append("L" + pt(x, y))
            i += 1
        elif cmd == "C":
            v = [float(n) for n in tokens[i:i + 6]]
            out.append("C" + " ".join(pt(v[k], v[k + 1]) for k in (0, 2, 4)))
            x, y = v[4], v[5]
            i += 6
        else:
            raise ValueError("path data must start with M: " + d)
    return "".join(out)


def circle(cx, cy, r):
    k = 0.5523 * r
    return (f"M{cx},{cy - r} C{cx + k},{cy - r} {cx + r},{cy - k} {cx + r},{cy} "
            f"C{cx + r},{cy + k} {cx + k},{cy + r} {cx},{cy + r} "
            f"C{cx - k},{cy + r} {cx - r},{cy + k} {cx - r},{cy} "
            f"C{cx - r},{cy - k} {cx - k},{cy - r} {cx},{cy - r} Z")


def ellipse(cx, cy, rx, ry):
    kx, ky = 0.5523 * rx, 0.5523 * ry
    return (f"M{cx},{cy - ry} C{cx + kx},{cy - ry} {cx + rx},{cy - ky} {cx + rx},{cy} "
            f"C{cx + rx},{cy + ky} {cx + kx},{cy + ry} {cx},{cy + ry} "
            f"C{cx - kx},{cy + ry} {cx - rx},{cy + ky} {cx - rx},{cy} "
            f"C{cx - rx},{cy - ky} {cx - kx},{cy - ry} {cx},{cy - ry} Z")


def rounded(x, y, w, h, r):
    """A rectangle with corners of radius r, clockwise."""
    k = 0.5523 * r
    x2, y2 = x + w, y + h
    return (f"M{x + r},{y} H{x2 - r} C{x2 - r + k},{y} {x2},{y + r - k} {x2},{y + r} "
            f"V{y2 - r} C{x2},{y2 - r + k} {x2 - r + k},{y2} {x2 - r},{y2} "
            f"H{x + r} C{x + r - k},{y2} {x},{y2 - r + k} {x},{y2 - r} "
            f"V{y + r} C{x},{y + r - k} {x + r - k},{y} {x + r},{y} Z")


def rect(x, y, w, h):
    return f"M{x},{y} H{x + w} V{y + h} H{x} Z"


def path(d, fill, extra=""):
    return f'<path fill="{fill}"{extra} d="{transform(d)}"/>'


def holed(d, fill):
    return path(d, fill, ' fill-rule="evenodd"')


# ---- pips ------------------------------------------------------------------
# Each fills a box of 100 x 100, so a pip of s pixels placed on a whole pixel
# has its top, bottom and sides on whole pixels.

PIPS = {
    "heart": "M50,100 C38,86 0,64 0,30 C0,12 12,0 27,0 C38,0 46,6 50,17 "
             "C54,6 62,0 73,0 C88,0 100,12 100,30 C100,64 62,86 50,100 Z",
    "diamond": "M50,0 C59,17 71,35 86,50 C71,65 59,83 50,100 C41,83 29,65 14,50 C29,35 41,17 50,0 Z",
    "spade": "M50,0 C60,16 100,38 100,62 C100,78 89,87 76,87 C66,87 58,82 54,75 "
             "C55,85 59,93 67,100 H33 C41,93 45,85 46,75 C42,82 34,87 24,87 "
             "C11,87 0,78 0,62 C0,38 40,16 50,0 Z",
    "club": circle(50, 24, 24) + " " + circle(24, 61, 24) + " " + circle(76, 61, 24)
            + " M50,40 L62,58 L50,70 L38,58 Z"
            + " M46,60 C46,80 41,92 31,100 H69 C59,92 54,80 54,60 Z",
}


# Pieces drawn on many cards are kept once, in <defs>, and placed with <use>;
# the file is read at every start, and a short one is read sooner.
DEFS = {}


def piece(ident, d):
    """A shared outline, filled by whatever places it."""
    DEFS.setdefault(ident, f'<path id="{ident}" d="{d}"/>')
    return ident


def place(ident, x, y, turned_about=None):
    move = f"translate({fmt(x)} {fmt(y)})"
    if turned_about:
        move = f"rotate(180 {fmt(turned_about[0])} {fmt(turned_about[1])}) " + move
    return f'<use xlink:href="#{ident}" transform="{move}"/>'


def placed_pip(suit, x, y, s, turned=False):
    """A pip whose box is s wide at (x, y), turned on its head when asked."""
    ident = piece(f"pip-{suit}-{s}", transform(PIPS[suit], s / 100))
    return place(ident, x, y, (x + s / 2, y + s / 2) if turned else None)


def pip(suit, x, y, s, turned=False):
    """Path data of a pip whose box is s wide at (x, y), turned on its head when asked."""
    d = transform(PIPS[suit], s / 100, s / 100, x, y)
    if turned:
        d = transform(d, -1, -1, 2 * x + s, 2 * y + s)
    return d


# ---- the index -------------------------------------------------------------
# Bold glyphs 13 units tall drawn on the pixel grid: stems 3 wide, bars 2
# high, curves only where a letter bends.

GLYPH_H = 13
GLYPHS = {
    "A": (10, "M3,0 H7 L10,13 H7 L6.31,10 H3.69 L3,13 H0 Z M4.15,8 H5.85 L5,4.33 Z"),
    "2": (9, "M0,4.5 C0,1.7 2,0 4.5,0 C7,0 9,1.7 9,4.2 C9,6 8,7.2 6.5,8.4 L4,11 H9 V13 H0 V11 "
             "L4.8,6.9 C5.7,6.1 6,5.3 6,4.4 C6,3 5.4,2.2 4.5,2.2 C3.5,2.2 3,3 3,4.5 Z"),
    "3": (9, "M0.3,0.9 C1.4,0.3 2.8,0 4.3,0 C7.1,0 8.7,1.5 8.7,3.6 C8.7,5 7.9,6 6.6,6.4 "
             "C8.1,6.8 9,8 9,9.5 C9,11.8 7.2,13 4.3,13 C2.8,13 1.3,12.7 0,12 L0.6,9.9 "
             "C1.7,10.5 2.9,10.8 4,10.8 C5.3,10.8 6,10.2 6,9.3 C6,8.3 5.2,7.6 3.8,7.6 H2.6 V5.5 "
             "H3.8 C5,5.5 5.7,4.9 5.7,4 C5.7,3.1 5.1,2.2 4.1,2.2 C3,2.2 2,2.6 1,3.1 Z"),
    "4": (10, "M5.5,0 H8.5 V8 H10 V10 H8.5 V13 H5.5 V10 H0 V8 Z M5.5,3.4 L2.6,8 H5.5 Z"),
    "5": (9, "M1,0 H8.5 V2.2 H3.6 L3.3,4.9 C3.8,4.7 4.4,4.6 5,4.6 C7.4,4.6 9,6.2 9,8.7 "
             "C9,11.4 7.1,13 4.2,13 C2.7,13 1.2,12.7 0,12.1 L0.6,9.9 C1.7,10.5 2.8,10.8 3.9,10.8 "
             "C5.3,10.8 6,10 6,8.8 C6,7.6 5.2,6.8 3.8,6.8 C2.8,6.8 1.9,7 0.9,7.5 H0.3 Z"),
    "6": (9, "M8.4,2.6 C7.4,2.3 6.5,2.2 5.5,2.2 C3.9,2.2 3.1,3.4 3,5.5 C3.6,5 4.4,4.7 5.3,4.7 "
             "C7.6,4.7 9,6.3 9,8.8 C9,11.4 7.2,13 4.6,13 C1.6,13 0,10.8 0,6.7 C0,2.4 1.9,0 5.6,0 "
             "C6.7,0 7.7,0.2 8.6,0.5 Z M4.5,6.8 C3.6,6.8 3,7.5 3,8.6 C3,10 3.6,10.8 4.6,10.8 "
             "C5.5,10.8 6,10.1 6,8.9 C6,7.6 5.4,6.8 4.5,6.8 Z"),
    "7": (9, "M0,0 H9 V2 L4.9,13 H1.7 L5.7,2.2 H0 Z"),
    "8": (9, "M4.5,0 C7.1,0 8.7,1.3 8.7,3.3 C8.7,4.7 7.9,5.7 6.6,6.3 C8.1,6.9 9,8 9,9.5 "
             "C9,11.7 7.2,13 4.5,13 C1.8,13 0,11.7 0,9.5 C0,8 0.9,6.9 2.4,6.3 C1.1,5.7 0.3,4.7 0.3,3.3 "
             "C0.3,1.3 1.9,0 4.5,0 Z M4.5,2.1 C3.7,2.1 3.2,2.6 3.2,3.4 C3.2,4.2 3.7,4.8 4.5,5.2 "
             "C5.3,4.8 5.8,4.2 5.8,3.4 C5.8,2.6 5.3,2.1 4.5,2.1 Z M4.5,7.4 C3.5,7.8 2.9,8.5 2.9,9.4 "
             "C2.9,10.3 3.5,10.9 4.5,10.9 C5.5,10.9 6.1,10.3 6.1,9.4 C6.1,8.5 5.5,7.8 4.5,7.4 Z"),
    "1": (6, "M0.4,2.3 L3.6,0 H6 V13 H3 V3.4 L1.2,4.5 Z"),
    "0": (8, "M4,0 C6.5,0 8,2 8,4.5 V8.5 C8,11 6.5,13 4,13 C1.5,13 0,11 0,8.5 V4.5 C0,2 1.5,0 4,0 Z "
             "M4,2.2 C3.3,2.2 3,3 3,4.5 V8.5 C3,10 3.3,10.8 4,10.8 C4.7,10.8 5,10 5,8.5 V4.5 "
             "C5,3 4.7,2.2 4,2.2 Z"),
    "J": (8, "M2,0 H8 V9 C8,11.5 6.5,13 4,13 C1.5,13 0,11.5 0,9 V8 H3 V9 C3,10.2 3.3,10.8 4,10.8 "
             "C4.7,10.8 5,10.2 5,9 V2 H2 Z"),
    "Q": (11, "M5,0 C8.2,0 10,2.4 10,6.5 C10,10.6 8.2,13 5,13 C1.8,13 0,10.6 0,6.5 C0,2.4 1.8,0 5,0 Z "
              "M5,2.2 C3.7,2.2 3,3.6 3,6.5 C3,9.4 3.7,10.8 5,10.8 C6.3,10.8 7,9.4 7,6.5 "
              "C7,3.6 6.3,2.2 5,2.2 Z"),
    "K": (10, "M0,0 H3 V5.2 L6.8,0 H10.2 L5.6,6 L10.4,13 H6.9 L3.6,7.9 L3,8.7 V13 H0 Z"),
}
# A 9 is a 6 on its head.
GLYPHS["9"] = (9, transform(GLYPHS["6"][1], -1, -1, 9, GLYPH_H))
# The Queen's tail, a stroke of its own so that the ring's counter stays open.
Q_TAIL = "M5.2,9.4 L7.2,8.2 L11,12.2 V13 H9 Z"

RANK_TEXT = {1: "A", 10: "10", 11: "J", 12: "Q", 13: "K"}


def rank_glyphs(rank, x, y):
    """The rank's glyphs from (x, y), as path data, and the width they take."""
    text = RANK_TEXT.get(rank, str(rank))
    pieces, at = [], x
    for ch in text:
        w, d = GLYPHS[ch]
        pieces.append(transform(d, 1, 1, at, y))
        if ch == "Q":
            pieces.append(transform(Q_TAIL, 1, 1, at, y))
        at += w + 1
    return pieces, at - 1 - x


def index(rank, suit):
    """Rank and pip side by side in the top left, within the top 18 units,
    and the same turned into the bottom right."""
    glyphs, width = rank_glyphs(rank, 0, 0)
    rank_id = piece(f"rank-{rank}", " ".join(glyphs))
    shapes = place(rank_id, 3, 3) + placed_pip(suit, 3 + width + 2, 4, 11)
    turn = f"rotate(180 {fmt(CX)} {fmt(CY)})"
    return [f'<g fill="{colour(suit)}">{shapes}</g>', f'<g fill="{colour(suit)}" transform="{turn}">{shapes}</g>']


# ---- pip faces -----------------------------------------------------------

COLS = {0: 20, 0.5: 36, 1: 52}  # pip centres across


def row_y(f):
    # Top row centre 26, bottom 70; centres on whole units so 12-unit pips
    # have whole-unit boxes, and symmetric about the card's middle.
    table = {0: 26, 1 / 6: 33, 0.25: 37, 1 / 3: 41, 0.5: 48, 2 / 3: 55, 0.75: 59, 5 / 6: 63, 1: 70}
    for k, v in table.items():
        if abs(k - f) < 1e-6:
            return v
    raise KeyError(f)


LAYOUTS = {
    2: [(0.5, 0), (0.5, 1)],
    3: [(0.5, 0), (0.5, 0.5), (0.5, 1)],
    4: [(0, 0), (1, 0), (0, 1), (1, 1)],
    5: [(0, 0), (1, 0), (0.5, 0.5), (0, 1), (1, 1)],
    6: [(0, 0), (1, 0), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    7: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0, 1), (1, 1)],
    8: [(0, 0), (1, 0), (0.5, 0.25), (0, 0.5), (1, 0.5), (0.5, 0.75), (0, 1), (1, 1)],
    9: [(0, 0), (1, 0), (0, 1 / 3), (1, 1 / 3), (0.5, 0.5), (0, 2 / 3), (1, 2 / 3), (0, 1), (1, 1)],
    10: [(0, 0), (1, 0), (0.5, 1 / 6), (0, 1 / 3), (1, 1 / 3), (0, 2 / 3), (1, 2 / 3), (0.5, 5 / 6),
         (0, 1), (1, 1)],
}


def pip_field(rank, suit):
    s = 12
    uses = []
    for fx, fy in LAYOUTS[rank]:
        cx, cy = COLS[fx], row_y(fy)
        uses.append(placed_pip(suit, cx - s / 2, cy - s / 2, s, turned=cy > CY))
    return [f'<g fill="{colour(suit)}">' + "".join(uses) + "</g>"]


def ace(suit):
    if suit == "spade":
        # The Ace of Spades carries the great pip, ringed in white, by tradition.
        s = 40
        big = pip(suit, CX - s / 2, CY - s / 2 - 1, s)
        inner = pip(suit, CX - 14, CY - 14 - 1 + 0.5, 28)
        ring = pip(suit, CX - 13, CY - 13 - 1 + 0.5, 26)
        # A gold ring about it ties it to the courts' frames.
        return [holed(circle(CX, CY - 1, 26) + " " + circle(CX, CY - 1, 25), GOLD),
                path(big, BLACK), holed(inner + " " + ring, PAPER)]
    s = 30
    return [path(pip(suit, CX - s / 2, CY - s / 2, s), colour(suit))]


# ---- court cards ---------------------------------------------------------
# A double-headed bust in a framed panel: the upper half is drawn here, the
# lower is the same turned about the card's middle. The panel's frame lies
# on whole units; inside it the figures are drawn freely, outlined in ink as
# a printed court is, and kept within the half they belong to.

PANEL = (7, 18, 58, 60)  # x, y, width, height
HX = 34                  # the upper head's middle, left of the card's so the two heads stagger
LINE = 0.5               # the ink line about the figures' shapes
SKIN_SHADE = "#d9a27e"
VELVET = "#b3122b"


def inked(d, fill, width=LINE):
    return f'<path fill="{fill}" stroke="{INK}" stroke-width="{fmt(width)}" stroke-linejoin="round" d="{transform(d)}"/>'


def line(d, colour_, width):
    return (f'<path fill="none" stroke="{colour_}" stroke-width="{fmt(width)}" stroke-linecap="round" '
            f'stroke-linejoin="round" d="{transform(d)}"/>')


def court_frame(suit):
    x, y, w, h = PANEL
    c = colour(suit)
    return [
        path(rect(x, y, w, h), c),
        path(rect(x + 1, y + 1, w - 2, h - 2), GOLD),
        path(rect(x + 2, y + 2, w - 4, h - 4), CREAM),
    ]


def shifted(d):
    """Path data drawn about x 0 moved to the head's place."""
    return transform(d, 1, 1, HX, 0)


# The face, 11 wide and 11.6 tall, about x 0.
FACE = "M-5.5,28 C-5.5,26.6 -3,26 0,26 C3,26 5.5,26.6 5.5,28 V32.4 C5.5,35.6 3.2,37.6 0,37.6 " \
       "C-3.2,37.6 -5.5,35.6 -5.5,32.4 Z"


def face(young=False, beard=False, brows=INK):
    out = [inked(shifted(FACE), SKIN)]
    # Brows, eyes with a dark pupil on white, a shaded nose, and a mouth.
    out.append(path(shifted("M-4,29.2 C-3.2,28.6 -2.2,28.6 -1.4,29 L-1.5,29.7 C-2.3,29.4 -3.1,29.4 -3.9,29.9 Z "
                            "M4,29.2 C3.2,28.6 2.2,28.6 1.4,29 L1.5,29.7 C2.3,29.4 3.1,29.4 3.9,29.9 Z"), brows))
    out.append(path(shifted(ellipse(-2.6, 31.1, 1.25, 0.8) + " " + ellipse(2.6, 31.1, 1.25, 0.8)), PAPER))
    out.append(path(shifted(circle(-2.2, 31.1, 0.72) + " " + circle(2.2, 31.1, 0.72)), "#3a2a60" if young else INK))
    out.append(path(shifted("M0.1,31.2 L1,33.9 C0.6,34.4 -0.4,34.4 -0.9,34 L-0.5,33.6 C-0.2,33.8 0.2,33.8 0.4,33.6 "
                            "L-0.4,31.4 Z"), SKIN_SHADE))
    if young:
        out.append(path(shifted(ellipse(-3.3, 33.6, 1, 0.6) + " " + ellipse(3.3, 33.6, 1, 0.6)), "#f2a49a"))
    if not beard:
        out.append(path(shifted("M-1.6,35.2 C-0.6,35.8 0.6,35.8 1.6,35.2 C1,36.3 -1,36.3 -1.6,35.2 Z"), "#b02a36"))
    return out


def hand(x, y):
    return inked(ellipse(x, y, 1.7, 1.5), SKIN, 0.4)


def raised_arm(sleeve):
    """The figure's left arm out to the staff it holds upright at x 55."""
    return [inked("M44,38.8 C47,39.2 50.6,39.8 53.4,41.2 L52.6,43.8 C50,43 47,42.6 44.6,42.4 Z", sleeve, 0.4),
            hand(54.6, 41.6)]


def cloth(suit):
    """The colour a court wears: the suit's red, or a charcoal that lets the ink lines show."""
    return "#2b2b36" if colour(suit) == BLACK else RED


def king_half(suit):
    c, a = colour(suit), ACCENT[suit]
    robe = cloth(suit)
    out = []
    # Robe: shoulders falling from the neck, down to the middle of the card.
    out.append(inked("M31,37 H37 L44,38.6 C48.6,39.2 51,40.6 51.6,43.4 L52,48 H16 L16.4,43.4 "
                     "C17,40.6 19.4,39.2 24,38.6 Z", robe))
    # The under-robe showing down the front, and a gold chain across it.
    out.append(inked("M30.5,39 H37.5 L38.6,48 H29.4 Z", a, 0.4))
    links = [(x, 44.4 + 1.6 * (1 - ((x - 34) / 12) ** 2)) for x in range(22, 47, 2)]
    out.append(path(" ".join(circle(x, round(y, 2), 0.62) for x, y in links), GOLD))
    # Ermine cape over the shoulders: white, with black tails.
    out.append(inked("M24,38.8 C27,38 30,37.6 31,37.6 L33,41.6 C29,41.8 23.6,42.4 18.2,43.6 C18.6,40.8 21,39.4 24,38.8 Z "
                     "M44,38.8 C41,38 38,37.6 37,37.6 L35,41.6 C39,41.8 44.4,42.4 49.8,43.6 C49.4,40.8 47,39.4 44,38.8 Z",
                     PAPER, 0.4))
    out.append(path(rect(21.5, 40.6, 0.9, 1.3) + rect(25.5, 39.6, 0.9, 1.3) + rect(29.2, 39.4, 0.9, 1.3)
                    + rect(45.6, 40.6, 0.9, 1.3) + rect(41.6, 39.6, 0.9, 1.3) + rect(37.9, 39.4, 0.9, 1.3), BLACK))
    # Long hair behind the face.
    out.append(inked(shifted("M-6.6,27.6 C-7.4,31 -7.4,35 -6.4,38 L-3,38.4 L-3,29 Z "
                             "M6.6,27.6 C7.4,31 7.4,35 6.4,38 L3,38.4 L3,29 Z"), "#8a6a4a", 0.4))
    out.extend(face(beard=True, brows="#4a3222"))
    # A full beard and a moustache.
    out.append(inked(shifted("M-5.5,32 C-5,34 -3.4,34.6 0,34.4 C3.4,34.6 5,34 5.5,32 C6,36 4.4,39.4 2.2,40.6 "
                             "L0,41.8 L-2.2,40.6 C-4.4,39.4 -6,36 -5.5,32 Z "
                             "M-1.4,35.7 C-0.5,36.2 0.5,36.2 1.4,35.7 C1,36.8 -1,36.8 -1.4,35.7 Z"), "#8a6a4a", 0.4))
    out.append(path(shifted("M-2.8,34.6 C-1.6,33.9 -0.6,34 0,34.7 C0.6,34 1.6,33.9 2.8,34.6 L2.6,35.4 "
                            "C1.6,34.9 0.6,35 0,35.5 C-0.6,35 -1.6,34.9 -2.6,35.4 Z"), "#5e4430"))
    out.append(path(shifted("M-1.4,35.7 C-0.5,36.2 0.5,36.2 1.4,35.7 C1,36.6 -1,36.6 -1.4,35.7 Z"), "#b02a36"))
    # Crown: a velvet cap inside a gold band of five points, with pearls.
    out.append(inked(shifted("M-5,25 C-5,22.6 -2.6,21.6 0,21.6 C2.6,21.6 5,22.6 5,25 Z"), VELVET, 0.4))
    out.append(inked(shifted("M-6,26.8 L-6.4,21.8 L-3.8,24 L-2.4,20.9 L0,23.2 L2.4,20.9 L3.8,24 L6.4,21.8 L6,26.8 Z"),
                     GOLD, 0.4))
    out.append(path(shifted(rect(-6, 25, 12, 1.8)), GOLD_DARK))
    out.append(path(shifted(circle(-6.4, 21.5, 0.6) + circle(-2.4, 20.8, 0.6) + circle(2.4, 20.8, 0.6)
                            + circle(6.4, 21.5, 0.6)), PAPER))
    out.append(path(shifted(rect(-0.8, 25.3, 1.6, 1.2)), "#2850a8" if c == RED else RED))
    if suit in ("heart", "spade"):
        # A sword held upright at his left, a hand about its grip.
        out.append(inked("M54.2,22.6 L55,20.6 L55.8,22.6 V38.6 H54.2 Z", "#d4d8e2", 0.4))
        out.append(inked("M51.8,38.4 H58.2 V39.6 H51.8 Z", GOLD, 0.3))
        out.append(inked("M54.4,39.6 H55.6 V46 H54.4 Z", GOLD_DARK, 0.3))
    else:
        # A sceptre held upright at his left, a hand about it.
        out.append(inked("M54.4,25 H55.6 V48 H54.4 Z", GOLD, 0.3))
        out.append(inked("M55,20.6 C56.4,22 57.2,23.2 57.2,24.2 C57.2,25.4 56.2,26.2 55,26.2 "
                         "C53.8,26.2 52.8,25.4 52.8,24.2 C52.8,23.2 53.6,22 55,20.6 Z", GOLD, 0.4))
    out += raised_arm(robe)
    return out


def queen_half(suit):
    c, a = colour(suit), ACCENT[suit]
    gown = cloth(suit)
    out = []
    # The veil, falling from the crown behind the head over the shoulders.
    out.append(inked(shifted("M0,21.4 C-4.4,21.4 -7,23.4 -7.6,27 C-8.2,31.4 -9.4,35.6 -12.4,39.4 L-13,41.6 H13 "
                             "L12.4,39.4 C9.4,35.6 8.2,31.4 7.6,27 C7,23.4 4.4,21.4 0,21.4 Z"), "#f4f4fa", 0.4))
    out.append(line(shifted("M-7.6,27 C-8.2,31.4 -9.4,35.6 -12.4,39.4 M7.6,27 C8.2,31.4 9.4,35.6 12.4,39.4"), a, 0.9))
    # Gown with a square neckline and a laced bodice.
    out.append(inked("M28,39.2 L24,39.4 C19.6,39.8 17.4,41 16.8,43.6 L16.4,48 H51.6 L51.2,43.6 "
                     "C50.6,41 48.4,39.8 44,39.4 L40,39.2 L38.6,41.2 H29.4 Z", gown))
    out.append(inked("M29.4,41.2 H38.6 L37.8,48 H30.2 Z", a, 0.4))
    out.append(line("M31,43 L37,44.6 M37,43 L31,44.6 M31,46 L37,47.4 M37,46 L31,47.4", GOLD, 0.5))
    out.append(inked("M31,37 H37 L38.6,41.2 H29.4 Z", SKIN, 0.4))
    # Golden hair framing the face.
    out.append(inked(shifted("M-6,27 C-7,30.6 -7,35 -6,38.6 L-3.2,38.6 L-3,28.4 Z "
                             "M6,27 C7,30.6 7,35 6,38.6 L3.2,38.6 L3,28.4 Z"), "#d8a03a", 0.4))
    out.extend(face(young=True))
    # Pearls at the throat.
    out.append(path(shifted(circle(-2.6, 39.2, 0.5) + circle(-0.9, 39.8, 0.5) + circle(0.9, 39.8, 0.5)
                            + circle(2.6, 39.2, 0.5)), PAPER))
    out.append(line(shifted("M-3.4,38.8 C-1.4,40 1.4,40 3.4,38.8"), GOLD, 0.3))
    # Coronet: a low band of rounded points with a jewel.
    out.append(inked(shifted("M-5,26.6 V24.4 C-4,25 -3.2,24.8 -2.6,23.6 C-1.8,24.2 -0.8,23.8 0,22.4 "
                             "C0.8,23.8 1.8,24.2 2.6,23.6 C3.2,24.8 4,25 5,24.4 V26.6 Z"), GOLD, 0.4))
    out.append(path(shifted(circle(0, 22.3, 0.7)), PAPER))
    out.append(path(shifted(rect(-0.7, 25, 1.4, 1.2)), "#2850a8" if c == RED else RED))
    if suit == "spade":
        # The Queen of Spades holds a sceptre, as the warrior queen of old decks.
        out.append(inked("M14.8,31.6 H15.8 V41 H14.8 Z", GOLD, 0.3))
        out.append(inked(circle(15.3, 30.4, 1.5), GOLD, 0.4))
        out.append(path(rect(14.9, 29, 0.8, 0.8), RED))
    else:
        # A flower held at her right, the stem in her hand.
        out.append(line("M15.4,41 C15.6,37.6 15.2,35 14.4,32.6", "#3a7a3a", 0.8))
        out.append(inked("M14,33.4 C12.8,31.6 13,30 13.6,29.4 C14.2,30.2 14.6,30.2 15,29.2 C15.6,30.2 16,30.2 "
                         "16.6,29.4 C17.2,30 17.2,31.6 16,33.4 Z", a, 0.4))
    out.append(inked("M24,39.4 C20.4,40 17.8,40.6 16.4,42.6 L18,44 C19.8,42.6 22,42 24.4,41.8 Z", gown, 0.4))
    out.append(hand(16, 41.6))
    return out


def jack_half(suit):
    c, a = colour(suit), ACCENT[suit]
    tunic = cloth(suit)
    out = []
    # Tunic with sleeves banded in the accent colour.
    out.append(inked("M31,37.2 H37 L44,38.8 C48.6,39.4 51,40.8 51.6,43.4 L52,48 H16 L16.4,43.4 "
                     "C17,40.8 19.4,39.4 24,38.8 Z", tunic))
    out.append(inked("M21,39.6 L24.4,38.9 L25.6,48 H22.2 Z M47,39.6 L43.6,38.9 L42.4,48 H45.8 Z", a, 0.4))
    out.append(line("M34,40.4 V48", GOLD, 1))
    out.append(path(circle(34, 42.6, 0.5) + circle(34, 45.2, 0.5), GOLD_DARK))
    # A white collar.
    out.append(inked(shifted("M-4.6,37 H4.6 L3.2,40 L0,38.8 L-3.2,40 Z"), PAPER, 0.4))
    # Curls down to the jaw.
    out.append(inked(shifted("M-5.8,27 C-7.4,29.6 -7.8,33.6 -7,37 C-6,37.8 -4.6,37.8 -3.6,37 L-3.2,28.6 Z "
                             "M5.8,27 C7.4,29.6 7.8,33.6 7,37 C6,37.8 4.6,37.8 3.6,37 L3.2,28.6 Z"), "#5a3820", 0.4))
    out.extend(face(young=True))
    # A cap worn aslant, with a feather sweeping back from it.
    out.append(inked(shifted("M5,23.4 C8.6,20.6 13.2,20 17.8,20.6 C14.6,22.4 10.6,24.2 6.8,26 Z"), a, 0.4))
    out.append(line(shifted("M6.6,24 C9.6,22.2 13,21.2 16.4,20.9"), PAPER, 0.5))
    out.append(inked(shifted("M-6.6,27.2 C-7.2,23.6 -4.4,21.4 0.4,21.2 C5.2,21 7.8,22.6 8,25.6 L6.4,27.2 Z"), tunic, 0.4))
    out.append(inked(shifted("M-6.6,25.8 H7.2 L6.6,27.4 H-6.4 Z"), GOLD, 0.4))
    # A halberd held upright at his left.
    out.append(inked("M54.4,27 H55.6 V48 H54.4 Z", GOLD_DARK, 0.3))
    if suit in ("club", "spade"):
        # A pennant in the accent colour below the blade.
        out.append(inked("M55.6,29 L61,30.4 L55.6,31.8 Z", a, 0.3))
    out.append(inked("M55,20.6 L56,24 L59.4,25 L59.4,27.6 L56,27 L55,28 L54,27 L52.4,27.4 L52.4,25.4 L54,24 Z",
                     "#c8ccd8", 0.4))
    out += raised_arm(a)
    return out


HALVES = {11: jack_half, 12: queen_half, 13: king_half}


def court(rank, suit):
    out = court_frame(suit)
    half_id = f"half-{RANKS[rank]}-{suit}"
    x, y, w, h = PANEL
    # The lower half is the upper turned about the card's middle, which is
    # the panel's: a true half-turn, on whole units at 72 x 96.
    assert (x + w / 2, y + h / 2) == (CX, CY), "the court's panel is not centred on the card"
    out.append(f'<use xlink:href="#{half_id}"/>')
    out.append(f'<use xlink:href="#{half_id}" transform="rotate(180 {fmt(CX)} {fmt(CY)})"/>')
    # The two heads meet on a gold line across the middle.
    out.append(path(rect(x + 2, 47, w - 4, 2), GOLD))
    # The suit's pip in the panel's corner, and again turned.
    out.append(f'<g fill="{colour(suit)}">' + placed_pip(suit, x + 3, y + 3, 8)
               + placed_pip(suit, x + w - 11, y + h - 11, 8, True) + "</g>")
    return out


def half_defs():
    out = []
    for rank, draw in HALVES.items():
        for suit in SUITS:
            body = "\n".join(draw(suit))
            out.append(f'<g id="half-{RANKS[rank]}-{suit}">\n{body}\n</g>')
    return out


# ---- the card -------------------------------------------------------------

def blank():
    """The white card with its 1-unit edge; the first shape spans the whole
    card, so that the group's bounds are the card's."""
    return [path(rounded(0, 0, W, H, 4), EDGE), path(rounded(1, 1, W - 2, H - 2, 3), PAPER)]


def card_face(rank, suit):
    out = blank()
    if rank == 1:
        out += ace(suit)
    elif rank <= 10:
        out += pip_field(rank, suit)
    else:
        out += court(rank, suit)
    out += index(rank, suit)
    return out


def back():
    navy, lattice, line = "#1c3478", "#27448e", "#e8ecf6"
    out = [path(rounded(0, 0, W, H, 4), "#3c3c46"), path(rounded(1, 1, W - 2, H - 2, 3), PAPER),
           path(rounded(2, 2, W - 4, H - 4, 2), navy)]
    # A quiet lattice of small lozenges, tone on tone.
    dots = []
    for j in range(0, 12):
        for i in range(0, 9):
            x = 8 + i * 8 + (4 if j % 2 else 0)
            y = 8 + j * 7.5
            if 6 <= x <= 66 and 6 <= y <= 90:
                dots.append(f"M{x},{y - 2.5} L{x + 2},{y} L{x},{y + 2.5} L{x - 2},{y} Z")
    out.append(path(" ".join(dots), lattice))
    # A fine light line inside the field, as a printed border.
    out.append(holed(rect(5, 5, 62, 86) + " " + rect(6, 6, 60, 84), line))
    # The medallion: the game's red diamond in a light ring.
    out.append(path(circle(CX, CY, 13), line))
    out.append(path(circle(CX, CY, 11.5), navy))
    out.append(path("M36,38 C37.8,41.4 40,44.6 43,48 C40,51.4 37.8,54.6 36,58 "
                    "C34.2,54.6 32,51.4 29,48 C32,44.6 34.2,41.4 36,38 Z", "#d41c30"))
    return out


def card_id(rank, suit):
    return f"{RANKS.get(rank, str(rank))}_{suit}"


def deck():
    places = []
    for row, suit in enumerate(SUITS):
        for rank in range(1, 14):
            places.append((card_id(rank, suit), card_face(rank, suit), (rank - 1) * W, row * H))
    places.append(("back", back(), 0, 4 * H))
    groups = []
    for ident, shapes, x, y in places:
        move = f' transform="translate({x} {y})"' if (x or y) else ""
        groups.append(f'<g id="{ident}"{move}>\n' + "\n".join(shapes) + "\n</g>")
    defs = "<defs>\n" + "\n".join(list(DEFS.values()) + half_defs()) + "\n</defs>"
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        "<!-- SPDX-License-Identifier: MIT -->\n"
        "<!-- Pavinto's deck. Made by make_deck.py; edit that, not this. -->\n"
        '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
        f'version="1.2" baseProfile="tiny" width="{13 * W}" height="{5 * H}" '
        f'viewBox="0 0 {13 * W} {5 * H}">\n'
        + defs + "\n" + "\n".join(groups) + "\n</svg>\n")


def main(argv):
    target = Path(__file__).with_name("pavinto-deck.svg")
    check = "--check" in argv
    if "-o" in argv:
        target = Path(argv[argv.index("-o") + 1])
    text = deck()
    if check:
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            print(f"{target} is not what make_deck.py makes: run it again", file=sys.stderr)
            return 1
        return 0
    target.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
