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
ACCENT = {"diamond": "#2a8a4a", "heart": "#2850a8", "club": "#2a8a4a", "spade": "#6a3aa0"}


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
    """Rank and pip side by side in the top left, within the top 18 units."""
    glyphs, width = rank_glyphs(rank, 3, 3)
    d = " ".join(glyphs) + " " + pip(suit, 3 + width + 2, 4, 11)
    return d


# ---- pip faces -----------------------------------------------------------

COLS = {0: 21, 0.5: 36, 1: 51}  # pip centres across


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
    ds = []
    for fx, fy in LAYOUTS[rank]:
        cx, cy = COLS[fx], row_y(fy)
        ds.append(pip(suit, cx - s / 2, cy - s / 2, s, turned=cy > CY))
    return [path(" ".join(ds), colour(suit))]


def ace(suit):
    if suit == "spade":
        # The Ace of Spades carries the great pip, ringed in white, by tradition.
        s = 40
        big = pip(suit, CX - s / 2, CY - s / 2 - 1, s)
        inner = pip(suit, CX - 14, CY - 14 - 1 + 0.5, 28)
        ring = pip(suit, CX - 13, CY - 13 - 1 + 0.5, 26)
        return [path(big, BLACK), holed(inner + " " + ring, PAPER)]
    s = 30
    return [path(pip(suit, CX - s / 2, CY - s / 2, s), colour(suit))]


# ---- court cards ---------------------------------------------------------
# A double-headed bust in a framed panel: the upper half is drawn here, the
# lower is the same turned about the card's middle. Panel 8..64 x 19..77.

PANEL = (8, 19, 56, 58)


def court_frame(suit):
    x, y, w, h = PANEL
    c = colour(suit)
    return [
        path(rect(x, y, w, h), c),
        path(rect(x + 1, y + 1, w - 2, h - 2), GOLD),
        path(rect(x + 2, y + 2, w - 4, h - 4), c),
        path(rect(x + 3, y + 3, w - 6, h - 6), CREAM),
    ]


def face_features(beard=False, young=False):
    """Eyes, brows, nose and mouth on the face at x 31.5..40.5, y 28..39."""
    out = [
        # brows
        path(rect(32.5, 30, 2.5, 0.8) + " " + rect(37, 30, 2.5, 0.8), INK),
        # eyes: a dark pupil on a white, so they read at twice the size
        path(rect(32.8, 31.2, 2.2, 1.4) + " " + rect(37, 31.2, 2.2, 1.4), PAPER),
        path(rect(33.6, 31.2, 1.2, 1.4) + " " + rect(37.2, 31.2, 1.2, 1.4), INK),
        # nose
        path("M36,31.5 L36.9,34.6 L35.6,35 L35.4,34.4 L36.1,34.2 Z", "#c99778"),
    ]
    if not beard:
        out.append(path("M34.6,36.4 C35.5,37.1 36.5,37.1 37.4,36.4 L37.4,37 C36.5,37.7 35.5,37.7 34.6,37 Z",
                        "#b8323a"))
    if young:
        out.append(path(ellipse(33.3, 34.8, 0.9, 0.6) + " " + ellipse(38.7, 34.8, 0.9, 0.6), "#f0a8a0"))
    return out


FACE = "M31.6,29 C31.6,27.5 33.6,26.8 36,26.8 C38.4,26.8 40.4,27.5 40.4,29 V34.5 " \
       "C40.4,37.6 38.4,39.4 36,39.4 C33.6,39.4 31.6,37.6 31.6,34.5 Z"


def king_half(suit):
    c, a = colour(suit), ACCENT[suit]
    out = []
    # Robe over the shoulders, down to the middle of the card.
    out.append(path("M12,48 V45 C12,42 16,40.5 21,40 L31,38.6 H41 L51,40 C56,40.5 60,42 60,45 V48 Z", c))
    # Under-robe in the accent colour, showing in a V below the beard.
    out.append(path("M30,38.6 H42 L39,48 H33 Z", a))
    # Ermine collar: white with black tails.
    out.append(path("M18,40.6 C22,39 27,38.4 31,38.4 L33,43 C28,43 22,43.6 17,45.2 Z "
                    "M54,40.6 C50,39 45,38.4 41,38.4 L39,43 C44,43 50,43.6 55,45.2 Z", PAPER))
    out.append(path(rect(21, 41.6, 1, 1.4) + rect(25.5, 40.6, 1, 1.4) + rect(29.5, 40.2, 1, 1.4)
                    + rect(50, 41.6, 1, 1.4) + rect(45.5, 40.6, 1, 1.4) + rect(41.5, 40.2, 1, 1.4), BLACK))
    # A gold chain across the chest.
    out.append(path("M22,46 C28,44.6 44,44.6 50,46 L50,47 C44,45.6 28,45.6 22,47 Z", GOLD))
    # Hair at the sides of the face.
    out.append(path("M30.6,28 C30,31 30,35 30.8,38 H33 V29 Z M41.4,28 C42,31 42,35 41.2,38 H39 V29 Z", "#6b4a2a"))
    out.append(path(FACE, SKIN))
    out.extend(face_features(beard=True))
    # Full beard and moustache, the King's mark beside his crown.
    out.append(path("M31.6,34 C32,35.6 33.6,35.8 36,35.2 C38.4,35.8 40,35.6 40.4,34 "
                    "C40.8,37 40,40 38.6,41.6 L36,43.2 L33.4,41.6 C32,40 31.2,37 31.6,34 Z "
                    "M34.6,36.6 C35.4,37.2 36.6,37.2 37.4,36.6 L37.4,37.4 C36.6,38 35.4,38 34.6,37.4 Z",
                    "#7a5230"))
    out.append(path("M33.4,35.6 C34.6,35 35.4,35.2 36,35.8 C36.6,35.2 37.4,35 38.6,35.6 "
                    "L38.4,36.4 C37.4,36 36.6,36.2 36,36.6 C35.4,36.2 34.6,36 33.6,36.4 Z", "#5a3a20"))
    # Crown: a band and five points, tipped with pearls, set with stones.
    out.append(path("M30.5,27.8 L30,23.6 L32.6,25.4 L34,23 L36,24.8 L38,23 L39.4,25.4 L42,23.6 "
                    "L41.5,27.8 Z", GOLD))
    out.append(path(rect(30.5, 26, 11, 1.8), GOLD_DARK))
    out.append(path(circle(30, 23.2, 0.8) + circle(34, 22.8, 0.8) + circle(38, 22.8, 0.8)
                    + circle(42, 23.2, 0.8), PAPER))
    out.append(path(rect(35.2, 24.4, 1.6, 1.4), RED if c == BLACK else "#2850a8"))
    # Sceptre on his right, topped with a fleur.
    out.append(path(rect(50.5, 26, 1.6, 14), GOLD_DARK))
    out.append(path("M51.3,22.5 C52.6,23.6 53.4,24.4 53.4,25.4 C53.4,26.4 52.4,27 51.3,27 "
                    "C50.2,27 49.2,26.4 49.2,25.4 C49.2,24.4 50,23.6 51.3,22.5 Z", GOLD))
    out.append(path("M48,39.5 C48,38 49.5,37.5 51.3,37.5 C53,37.5 54.6,38 54.6,39.5 V41.5 H48 Z", SKIN))
    return out


def queen_half(suit):
    c, a = colour(suit), ACCENT[suit]
    out = []
    # The veil, falling from the crown behind the face to the shoulders.
    out.append(path("M29.5,26 C27,30 26,36 23.5,42 L22.5,48 H49.5 L48.5,42 C46,36 45,30 42.5,26 Z", "#eef0f8"))
    out.append(path("M29.5,26 C27,30 26,36 23.5,42 L22.5,48 H24 L25,42.2 C27.4,36.4 28.4,30.4 30.8,26.4 Z "
                    "M42.5,26 C45,30 46,36 48.5,42 L49.5,48 H48 L47,42.2 C44.6,36.4 43.6,30.4 41.2,26.4 Z", a))
    # Gown with a square neckline.
    out.append(path("M13,48 V45.5 C13,42.5 17,41 22,40.6 L28,40 L30,42.8 H42 L44,40 L50,40.6 "
                    "C55,41 59,42.5 59,45.5 V48 Z", c))
    out.append(path("M30,42.8 H42 L41,48 H31 Z", a))
    out.append(path("M30,42.4 H42 V43.4 H30 Z", GOLD))
    # Neck and shoulders' skin above the neckline.
    out.append(path("M33.5,38 H38.5 L42,42.4 H30 Z", SKIN))
    # Golden hair, parted and falling to the shoulders.
    out.append(path("M31,27.5 C29.6,31 29.6,36 30.2,40.5 L33,40.5 L32.6,29 Z "
                    "M41,27.5 C42.4,31 42.4,36 41.8,40.5 L39,40.5 L39.4,29 Z", "#c8862a"))
    out.append(path(FACE, SKIN))
    out.extend(face_features(young=True))
    # A necklace of pearls.
    out.append(path(circle(33, 41.2, 0.6) + circle(34.9, 41.9, 0.6) + circle(37.1, 41.9, 0.6)
                    + circle(39, 41.2, 0.6), PAPER))
    # Coronet: a low band with three rounded points and a jewel.
    out.append(path("M31,27.6 L31,25 C32,25.6 33,25.4 33.6,24 C34.4,24.6 35.3,24 36,22.6 "
                    "C36.7,24 37.6,24.6 38.4,24 C39,25.4 40,25.6 41,25 L41,27.6 Z", GOLD))
    out.append(path(circle(36, 23.2, 0.9), PAPER))
    out.append(path(rect(35.3, 25.6, 1.4, 1.4), RED if c == BLACK else "#2850a8"))
    # A flower held at her side.
    out.append(path("M18.6,40 L19.6,40 L20.4,31 L19.6,31 Z", "#3a7a3a"))
    out.append(path(circle(20, 29.5, 2.2), a))
    out.append(path(circle(20, 29.5, 0.9), GOLD))
    out.append(path("M16.8,41.5 C16.8,40 18,39.4 19.6,39.4 C21.2,39.4 22.4,40 22.4,41.5 V43 H16.8 Z", SKIN))
    return out


def jack_half(suit):
    c, a = colour(suit), ACCENT[suit]
    out = []
    # Tunic, in bands of the suit's colour and its accent.
    out.append(path("M14,48 V45.2 C14,42.4 18,41 23,40.6 L31,39.6 H41 L49,40.6 C54,41 58,42.4 58,45.2 V48 Z", c))
    out.append(path("M22,40.7 L25,40.3 L26,48 H23 Z M50,40.7 L47,40.3 L46,48 H49 Z", a))
    # A white collar.
    out.append(path("M30.5,39.4 H41.5 L39.5,42.6 L36,41.4 L32.5,42.6 Z", PAPER))
    out.append(path(rect(35.4, 42, 1.2, 6), GOLD))
    # Curls down to the collar.
    out.append(path("M31,28 C29.4,31 29.2,35 30,39.6 C30.8,40 32,40 33,39.6 L32.6,29 Z "
                    "M41,28 C42.6,31 42.8,35 42,39.6 C41.2,40 40,40 39,39.6 L39.4,29 Z", "#4a2e18"))
    out.append(path(FACE, SKIN))
    out.extend(face_features(young=True))
    # A cap worn aslant with a feather curling back over it.
    out.append(path("M41.6,23 C45.5,20.5 49,19.8 51.5,21 C48.8,21.2 46.2,22.4 43.4,24.6 Z", PAPER))
    out.append(path("M41.6,23 C45.5,20.5 49,19.8 51.5,21 L51.3,21.6 C48.8,21.5 46.2,22.6 43.2,24.9 Z", a))
    out.append(path("M29.8,28.2 C29.4,25 31.6,22.4 36.4,22.2 C40.6,22 43.4,23.6 43.6,26.4 L42.6,28.2 Z", c))
    out.append(path("M29.8,27 H42.8 V28.6 H29.8 Z", GOLD))
    # A short pike held upright on his left.
    out.append(path(rect(19.4, 28, 1.4, 12.5), GOLD_DARK))
    out.append(path("M20.1,22.6 L22,26.4 L20.9,28.4 H19.3 L18.2,26.4 Z", "#b8c0cc"))
    out.append(path("M17.2,41.2 C17.2,39.8 18.4,39.2 20.1,39.2 C21.8,39.2 23,39.8 23,41.2 V42.6 H17.2 Z", SKIN))
    return out


HALVES = {11: jack_half, 12: queen_half, 13: king_half}


def court(rank, suit):
    out = court_frame(suit)
    half_id = f"half-{RANKS[rank]}-{suit}"
    x, y, w, h = PANEL
    out.append(f'<use xlink:href="#{half_id}"/>')
    out.append(f'<use xlink:href="#{half_id}" transform="rotate(180 {fmt(CX)} {fmt(CY)})"/>')
    # The two heads meet on a band across the middle.
    out.append(path(rect(x + 3, 47.5, w - 6, 1), GOLD))
    # The suit's pip in the panel's corner, and again turned.
    out.append(path(pip(suit, x + 4, y + 4, 8) + " " + pip(suit, x + w - 12, y + h - 12, 8, True),
                    colour(suit)))
    return out


def half_defs():
    out = []
    for rank, draw in HALVES.items():
        for suit in SUITS:
            body = "\n".join(draw(suit))
            # Kept to the upper half of the panel.
            out.append(f'<g id="half-{RANKS[rank]}-{suit}">\n{body}\n</g>')
    return out


# ---- the card -------------------------------------------------------------

def blank():
    """The white card with its 1-unit edge; the first shape spans the whole
    card, so that the group's bounds are the card's."""
    return [path(rounded(0, 0, W, H, 4), EDGE), path(rounded(1, 1, W - 2, H - 2, 3), PAPER)]


def face(rank, suit):
    out = blank()
    if rank == 1:
        out += ace(suit)
    elif rank <= 10:
        out += pip_field(rank, suit)
    else:
        out += court(rank, suit)
    idx = index(rank, suit)
    out.append(path(idx, colour(suit)))
    out.append(f'<path fill="{colour(suit)}" transform="rotate(180 {fmt(CX)} {fmt(CY)})" d="{idx}"/>')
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
            places.append((card_id(rank, suit), face(rank, suit), (rank - 1) * W, row * H))
    places.append(("back", back(), 0, 4 * H))
    groups = []
    for ident, shapes, x, y in places:
        move = f' transform="translate({x} {y})"' if (x or y) else ""
        groups.append(f'<g id="{ident}"{move}>\n' + "\n".join(shapes) + "\n</g>")
    defs = "<defs>\n" + "\n".join(half_defs()) + "\n</defs>"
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
