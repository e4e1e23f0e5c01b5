"""The interface: the dialogue box and its name plate and choices, buttons, the journal (book, tabs, pages,
the 24 entries' objects), the object popup, the logo, the menu's backdrop and the loading screen's walkers."""

import math

import cast
import faces
import figures
import look
import props
from svg import circle, d, ellipse, g, line, path, polygon, rect, translate

D, R = look.DREAM, look.REAL
A = D.accents
INK = D.ink
PAPER, PAPER_DARK, LEATHER, LEATHER_DARK = "#f4ecd8", "#e3d5b5", "#7a4f5e", "#5a3545"


def o(w=look.LINE_UI, colour=INK):
    return dict(stroke=colour, stroke_width=w, stroke_linejoin="round", stroke_linecap="round")


def corner_stars(w, h, m, r, colour):
    return [props.star(m, m, r, colour), props.star(w - m, m, r, colour), props.star(m, h - m, r, colour),
            props.star(w - m, h - m, r, colour)]


# ---- Panels (sliced) ---------------------------------------------------------------------------------------

def dialogue_box():
    return [rect(2, 2, 116, 116, rx=26, fill="#1d1830", fill_opacity=0.9, **o(4)),
            rect(12, 12, 96, 96, rx=18, fill="none", stroke=A["cream"], stroke_width=2, opacity=0.7),
            *corner_stars(120, 120, 12, 6, A["butter"])]


def name_plate():
    return [rect(2, 2, 96, 46, rx=16, fill=A["cream"], **o(3)), rect(8, 8, 84, 34, rx=11, fill="none",
                                                                     stroke=A["lilac"], stroke_width=2)]


def choice(selected):
    fill = A["butter"] if selected else A["cream"]
    return [rect(2, 2, 116, 56, rx=22, fill=fill, **o(3)),
            rect(8, 8, 104, 44, rx=16, fill="none", stroke=A["lilac"] if not selected else A["peach"], stroke_width=2.5)]


def button(pressed):
    top = A["lilac"] if not pressed else "#a18ccf"
    lift = 0 if pressed else 5
    return [rect(2, 8, 136, 50, rx=20, fill="#6e58a8", **o(3)), rect(2, 8 - lift, 136, 50, rx=20, fill=top, **o(3)),
            rect(12, 14 - lift, 116, 10, rx=5, fill="#ffffff", opacity=0.3)]


def panel():
    return [rect(2, 2, 116, 116, rx=20, fill=PAPER, **o(4)), rect(10, 10, 100, 100, rx=14, fill="none",
                                                                 stroke=PAPER_DARK, stroke_width=3)]


def next_arrow(frame):
    y = 4 + frame * 4
    return [polygon([(6, y), (26, y), (16, y + 14)], fill=A["butter"], **o(2.5))]


# ---- Journal ------------------------------------------------------------------------------------------------

TAB_COLOURS = ["#c9564b", "#d9874a", "#d8b84a", "#7fa86a", "#5fa8a0", "#5a8fc8", "#8a6fb8", "#b0587c"]


def book():
    """The open journal, 700 x 450 (drawn 1400 x 900): a leather cover and two paper pages."""
    parts = [rect(6, 10, 688, 434, rx=26, fill=LEATHER, **o(5)),
             rect(22, 22, 656, 410, rx=12, fill=PAPER_DARK, **o(3)),
             path(d("M", 30, 28, "Q", 190, 16, 346, 34, "L", 346, 420, "Q", 190, 404, 30, 420, "Z"), fill=PAPER, **o(3)),
             path(d("M", 354, 34, "Q", 510, 16, 670, 28, "L", 670, 420, "Q", 510, 404, 354, 420, "Z"), fill=PAPER, **o(3)),
             path(d("M", 350, 30, "L", 350, 424), stroke=LEATHER_DARK, stroke_width=6)]
    for y in range(80, 400, 28):
        parts.append(line(380, y, 650, y, stroke="#c9b68f", stroke_width=1.2, opacity=0.6))
    parts += [path(d("M", 334, 40, "Q", 300, 200, 334, 410), fill="none", stroke=LEATHER, stroke_width=6, opacity=0.15),
              path(d("M", 366, 40, "Q", 400, 200, 366, 410), fill="none", stroke=LEATHER, stroke_width=6, opacity=0.15)]
    return parts


def tab(n, side, selected):
    c = TAB_COLOURS[n]
    w, h = (110, 76) if selected else (90, 70)
    k = INK
    if side == "Left":
        shape = d("M", w - 2, 6, "L", 18, 6, "Q", 4, 6, 4, 20, "L", 4, h - 14, "Q", 4, h - 6, 18, h - 6, "L", w - 2, h - 6)
    else:
        shape = d("M", 2, 6, "L", w - 18, 6, "Q", w - 4, 6, w - 4, 20, "L", w - 4, h - 14, "Q", w - 4, h - 6, w - 18, h - 6,
                  "L", 2, h - 6)
    parts = [path(shape + " Z", fill=c, **o(3 if not selected else 4, k if not selected else "#ffffff"))]
    parts.append(circle(w / 2, h / 2, 15, fill="#ffffff", opacity=0.85))
    parts += numeral(n + 1, w / 2, h / 2, 10, k)
    return w, h, parts


DIGITS = {1: "M0 -8 L0 8 M-3 -5 L0 -8", 2: "M-5 -4 Q-4 -9 1 -8 Q6 -6 3 -1 L-5 8 L5 8", 3: "M-5 -7 L4 -7 L-1 -1 Q6 0 4 5 Q1 9 -5 6",
          4: "M3 8 L3 -8 L-5 3 L6 3", 5: "M5 -8 L-4 -8 L-5 -1 Q5 -3 5 3 Q4 9 -5 7", 6: "M4 -8 Q-6 -4 -5 4 Q-3 9 2 8 Q6 6 5 1 Q3 -3 -4 1",
          7: "M-5 -8 L5 -8 L-1 8", 8: "M0 0 Q-6 -2 -4 -6 Q0 -10 4 -6 Q6 -2 0 0 Q-6 2 -5 6 Q0 10 5 6 Q6 2 0 0"}


def numeral(n, x, y, size, k, weight=2.6):
    s = size / 10
    return [g(path(DIGITS[n], fill="none", stroke=k, stroke_width=weight, stroke_linecap="round", stroke_linejoin="round"),
              transform=f"translate({x} {y}) scale({s})")]


def tab_panel(n):
    c = TAB_COLOURS[n]
    return [rect(4, 4, 642, 402, rx=20, fill=c, fill_opacity=0.1, stroke=c, stroke_width=5),
            rect(14, 14, 622, 382, rx=14, fill="none", stroke=c, stroke_width=2, opacity=0.5)]


def page_frame(x, y, w, h):
    return [rect(x, y, w, h, rx=6, fill="#ffffff", **o(3)),
            polygon([(x - 4, y + 14), (x + 14, y - 4), (x + 26, y + 8), (x + 8, y + 26)], fill="#e8d9a8", opacity=0.85),
            polygon([(x + w + 4, y + h - 14), (x + w - 14, y + h + 4), (x + w - 26, y + h - 8), (x + w - 8, y + h - 26)],
                    fill="#e8d9a8", opacity=0.85)]


def entry(draw_object):
    """A journal entry's page, 600 x 350 (drawn 1200 x 700): its object pinned on the left page."""
    return [*page_frame(40, 50, 220, 240), translate(150, 170, *draw_object())]


def question():
    return [rect(-90, -100, 180, 200, rx=10, fill="none", stroke="#b0a384", stroke_width=3, stroke_dasharray=None),
            path(d("M", -22, -26, "Q", -22, -54, 2, -54, "Q", 26, -54, 26, -32, "Q", 26, -14, 6, -6, "L", 4, 14), fill="none",
                 stroke="#b0a384", stroke_width=12, stroke_linecap="round"),
            circle(4, 38, 8, fill="#b0a384")]


# The 24 objects of the journal, in its order (a line each: what it is).
def obj_bell():
    return [path(d("M", -40, 30, "Q", -40, -40, 0, -46, "Q", 40, -40, 40, 30, "L", 50, 40, "L", -50, 40, "Z"), fill="#c8a14c",
                 **o(4)), circle(0, 50, 10, fill="#8a6a2a", **o(3)), rect(-8, -62, 16, 18, rx=4, fill="#8a6a2a", **o(3)),
            path(d("M", -20, -20, "Q", -26, 10, -22, 26), fill="none", stroke="#ffffff", stroke_width=5, opacity=0.5)]


def obj_photo(torn=False):
    parts = [rect(-70, -50, 140, 100, fill="#efe9da", **o(3)), rect(-60, -40, 120, 70, fill="#b9ae98")]
    for n, x in enumerate((-40, -14, 12, 38)):
        parts += [circle(x, -14, 9, fill="#8f8470"), path(d("M", x - 12, 30, "Q", x, 2, x + 12, 30), fill="#8f8470")]
    if torn:
        parts = [g(*parts, transform="translate(-10 6) rotate(-6)"),
                 path(d("M", 2, -60, "L", 10, -30, "L", -4, 0, "L", 8, 30, "L", -2, 60), fill="none", stroke="#ffffff",
                      stroke_width=10)]
    return parts


def obj_diary():
    parts = [path(d("M", -56, -70, "L", 50, -70, "L", 56, 70, "L", -50, 70, "Z"), fill="#efe2c0", **o(3))]
    for y in range(-50, 60, 16):
        parts.append(path(d("M", -40, y, "Q", 0, y - 4, 40, y + 2), fill="none", stroke="#8a6a4a", stroke_width=2))
    parts.append(path(d("M", 50, -70, "L", 56, -40, "L", 38, -56, "Z"), fill="#d8c9a0", **o(2)))
    return parts


def obj_matches():
    return [rect(-56, -30, 112, 60, rx=4, fill="#a4533f", **o(4)), rect(-46, -20, 92, 40, rx=3, fill="#efe9da", **o(2)),
            props.star(0, 0, 12, "#c8a14c"), line(20, -60, 60, -20, **o(6, "#c8a14c")), circle(62, -62, 8, fill="#a4533f",
                                                                                                  **o(2))]


def obj_star_drawing():
    return [rect(-66, -56, 132, 112, fill="#ffffff", **o(3)), props.star(0, -4, 36, A["butter"], w=3),
            path(d("M", -56, 44, "Q", 0, 20, 56, 44), fill="none", stroke=A["sky"], stroke_width=5, stroke_linecap="round")]


def obj_candle():
    return [rect(-16, -10, 32, 64, rx=4, fill="#f4ecd8", **o(3)), path(d("M", 0, -14, "L", 0, -26), **o(3)),
            path(d("M", 0, -60, "Q", 14, -40, 0, -28, "Q", -14, -40, 0, -60, "Z"), fill=A["butter"], **o(2)),
            path(d("M", -16, 0, "Q", -4, 8, -8, 20), fill="none", stroke="#e3d5b5", stroke_width=4)]


def obj_crane():
    return [polygon([(-70, 10), (0, -20), (70, -40), (20, 10), (0, 40)], fill="#efe9da", **o(3)),
            polygon([(0, -20), (-20, -60), (20, 10)], fill="#e3d5b5", **o(3)),
            line(0, -20, 0, 40, **o(2))]


def obj_ruler(broken=True):
    parts = [g(rect(-70, -12, 66, 24, fill="#d8b84a", **o(3)), transform="rotate(-12)"),
             g(rect(6, -12, 66, 24, fill="#d8b84a", **o(3)), transform="translate(4 10) rotate(18)")]
    for x in range(-62, -6, 10):
        parts.append(g(line(x, -12, x, -4, **o(2)), transform="rotate(-12)"))
    return parts


def obj_report():
    return [g(rect(-50, -64, 100, 128, fill="#efe9da", **o(3)), *[line(-36, y, 36, y, stroke="#8a8a8a", stroke_width=3) for y in
                                                                  range(-44, 50, 16)],
              circle(24, 40, 12, fill="none", stroke="#c9564b", stroke_width=4), transform="rotate(-4)"),
            path(d("M", 40, -70, "L", 20, -30, "L", 44, 0, "L", 26, 40), fill="none", stroke="#ffffff", stroke_width=8)]


def obj_brooch():
    return [circle(0, 0, 40, fill="#c8a14c", **o(4)), circle(0, 0, 26, fill="#e8c97a", **o(3)), props.star(0, 0, 14, "#ffffff"),
            path(d("M", -20, 36, "L", -28, 66, "L", -10, 56, "L", 0, 70, "L", 4, 40), fill="#c9564b", **o(3))]


def obj_mask():
    return [path(d("M", -60, -30, "Q", 0, -70, 60, -30, "Q", 70, 30, 0, 60, "Q", -70, 30, -60, -30, "Z"), fill="#ffffff", **o(4)),
            path(d("M", -36, -8, "Q", -24, -22, -12, -8), fill="none", **o(5)),
            path(d("M", 12, -8, "Q", 24, -22, 36, -8), fill="none", **o(5)),
            path(d("M", -30, 22, "Q", 0, 48, 30, 22), fill="none", **o(5)),
            ellipse(-40, 14, 8, 5, fill=A["rose"], opacity=0.7), ellipse(40, 14, 8, 5, fill=A["rose"], opacity=0.7)]


def obj_notebook():
    return [rect(-50, -64, 100, 128, rx=6, fill="#5a6e8a", **o(4)), rect(-50, -64, 16, 128, fill="#46556c", **o(3)),
            rect(10, -10, 40, 30, rx=4, fill="#c8a14c", **o(3)), path(d("M", 18, -10, "Q", 18, -30, 30, -30, "Q", 42, -30, 42, -10),
                                                                fill="none", **o(4)),
            circle(30, 6, 4, fill=INK)]


def obj_punish_sheet():
    parts = [rect(-56, -66, 112, 132, fill="#ffffff", **o(3))]
    for y in range(-50, 56, 12):
        parts.append(path(d("M", -42, y, "q", 10, -4, 20, 0, "t", 20, 0, "t", 20, 0, "t", 20, 0), fill="none", stroke="#7a7a90",
                          stroke_width=2))
    parts.append(path(d("M", 30, -60, "L", 50, -40), **o(4, "#c9564b")))
    return parts


def obj_chalk():
    return [g(rect(-60, -12, 56, 24, rx=6, fill="#ffffff", **o(3)), transform="rotate(-20)"),
            g(rect(4, -12, 56, 24, rx=6, fill="#ffffff", **o(3)), transform="translate(6 14) rotate(10)"),
            circle(-20, 40, 4, fill="#ffffff", **o(1.5)), circle(30, -30, 3, fill="#ffffff", **o(1.5))]


def obj_whistle():
    return [path(d("M", -50, -10, "L", 20, -10, "Q", 60, -10, 60, 20, "Q", 60, 50, 30, 50, "Q", 0, 50, 0, 20, "L", -50, 14, "Z"),
                 fill="#8c97a3", **o(4)), circle(30, 20, 12, fill=INK), path(d("M", -46, -10, "Q", -70, -50, -30, -60), fill="none",
                                                                              stroke="#c9564b", stroke_width=5)]


def obj_armband():
    return [path(d("M", -66, -24, "Q", 0, -44, 66, -24, "L", 66, 24, "Q", 0, 4, -66, 24, "Z"), fill="#c9564b", **o(4)),
            rect(-18, -24, 36, 32, rx=3, fill="#efe9da", **o(2)), props.star(0, -8, 9, "#c8a14c")]


def obj_crown():
    return [path(d("M", -60, 40, "L", -64, -30, "L", -30, 0, "L", 0, -50, "L", 30, 0, "L", 64, -30, "L", 60, 40, "Z"),
                 fill="#f6df8a", **o(4)), circle(0, 20, 8, fill=A["candy"], **o(2)), circle(-36, 24, 6, fill=A["sky"], **o(2)),
            circle(36, 24, 6, fill=A["mint"], **o(2))]


def obj_medal():
    return [circle(0, 20, 40, fill="#c8a14c", **o(4)), circle(0, 20, 26, fill="#e8c97a", **o(3)),
            props.star(0, 20, 14, "#ffffff"), path(d("M", -14, -20, "L", -20, -62, "M", 14, -20, "L", 20, -62), fill="none",
                                                   stroke="#8a7a60", stroke_width=3, stroke_dasharray=None)]


def obj_glasses():
    return [circle(-34, 0, 26, fill="#dfe8f4", fill_opacity=0.6, **o(5)), circle(34, 0, 26, fill="#dfe8f4", fill_opacity=0.6, **o(5)),
            path(d("M", -8, 0, "Q", 0, -8, 8, 0), fill="none", **o(5)), path(d("M", 22, -20, "L", 36, 0, "L", 28, 18),
                                                                              fill="none", **o(2.5))]


def obj_cane():
    return [path(d("M", -40, 70, "L", 20, -50, "Q", 30, -70, 46, -58, "Q", 56, -48, 46, -36), fill="none", **o(14)),
            path(d("M", -40, 70, "L", 20, -50, "Q", 30, -70, 46, -58, "Q", 56, -48, 46, -36), fill="none", stroke="#ffffff",
                 stroke_width=8, stroke_linecap="round"),
            path(d("M", -40, 70, "L", -28, 46), fill="none", stroke="#c9564b", stroke_width=8, stroke_linecap="round")]


def obj_braille():
    parts = [path(d("M", -60, -50, "L", 60, -50, "L", 60, 50, "L", -60, 50, "Z"), fill="#efe9da", **o(3)),
             path(d("M", -60, -50, "L", 0, 6, "L", 60, -50), fill="none", **o(3))]
    for n, (x, y) in enumerate(((-40, 16), (-30, 16), (-40, 26), (-10, 20), (0, 20), (0, 30), (30, 16), (40, 26))):
        parts.append(circle(x, y, 3, fill="#8a8a7a"))
    return parts


def obj_flower():
    parts = [path(d("M", 0, 10, "Q", 10, 40, 0, 70), fill="none", stroke="#5f8a4a", stroke_width=6, stroke_linecap="round")]
    for k in range(6):
        a = math.pi * 2 * k / 6
        parts.append(ellipse(math.cos(a) * 20, -10 + math.sin(a) * 20, 16, 10, fill="#c9304a",
                             transform=f"rotate({math.degrees(a):.0f} {math.cos(a) * 20:.1f} {-10 + math.sin(a) * 20:.1f})",
                             **o(3)))
    parts.append(circle(0, -10, 10, fill=A["butter"], **o(3)))
    return parts


def obj_music_box():
    return props.music_box()


OBJECTS = [(obj_bell, "the old school bell"), (obj_photo, "the faded class photo"), (obj_diary, "a page of the founder's diary"),
           (obj_matches, "a box of matches"), (obj_star_drawing, "a crayon drawing of a star"), (obj_candle, "half a candle"),
           (obj_crane, "a paper crane"), (obj_ruler, "a broken ruler"), (obj_report, "a torn report card"),
           (obj_brooch, "the teacher's gold brooch"), (obj_mask, "a smiling mask"), (obj_notebook, "a locked notebook"),
           (obj_punish_sheet, "a punishment sheet"), (obj_chalk, "a cracked chalk"), (obj_whistle, "a whistle that makes no sound"),
           (obj_armband, "a picket's armband"), (obj_crown, "a paper crown"), (obj_medal, "a medal with no ribbon"),
           (obj_glasses, "cracked glasses"), (obj_cane, "a white cane"), (obj_braille, "a braille letter"),
           (obj_flower, "a red spring flower"), (obj_music_box, "a music box"), (lambda: obj_photo(True),
                                                                                 "the family photo torn in two")]


def small_note():
    return [rect(14, 8, 92, 104, rx=8, fill=LEATHER, **o(4)), rect(24, 14, 76, 92, rx=4, fill=PAPER, **o(2.5)),
            *[line(34, y, 90, y, stroke="#c9b68f", stroke_width=2) for y in (36, 52, 68, 84)],
            rect(10, 20, 10, 80, rx=3, fill=LEATHER_DARK, **o(2.5)), props.star(84, 28, 8, A["butter"])]


def round_button(kind, colour):
    parts = [circle(40, 42, 34, fill=colour, **o(4)), circle(40, 38, 34, fill=colour, **o(4)),
             ellipse(32, 24, 14, 7, fill="#ffffff", opacity=0.35)]
    if kind == "close":
        parts += [line(26, 24, 54, 52, **o(8, "#ffffff")), line(54, 24, 26, 52, **o(8, "#ffffff"))]
    elif kind == "left":
        parts.append(polygon([(50, 20), (24, 38), (50, 56)], fill="#ffffff", **o(3)))
    elif kind == "right":
        parts.append(polygon([(30, 20), (56, 38), (30, 56)], fill="#ffffff", **o(3)))
    return parts


def wide_button(colour, symbol):
    parts = [rect(4, 8, 172, 68, rx=26, fill=colour, **o(4)), rect(4, 4, 172, 66, rx=26, fill=colour, **o(4)),
             rect(18, 12, 144, 10, rx=5, fill="#ffffff", opacity=0.3)]
    if symbol == "yes":
        parts.append(path(d("M", 70, 38, "L", 84, 52, "L", 112, 22), fill="none", **o(9, "#ffffff")))
    elif symbol == "no":
        parts += [line(74, 22, 106, 54, **o(9, "#ffffff")), line(106, 22, 74, 54, **o(9, "#ffffff"))]
    return parts


def to_menu():
    return [rect(4, 6, 152, 48, rx=18, fill="#7c8fa6", **o(3)), path(d("M", 30, 38, "L", 30, 26, "L", 42, 16, "L", 54, 26, "L", 54, 38,
                                                                         "Z"), fill="#ffffff", **o(2.5))]


def key_hint():
    return [rect(3, 3, 84, 34, rx=8, fill=PAPER, **o(3)), rect(8, 30, 74, 4, rx=2, fill=PAPER_DARK)]


def warning():
    return [rect(4, 4, 692, 352, rx=30, fill=PAPER, **o(5)), rect(20, 20, 660, 320, rx=20, fill="none", stroke=PAPER_DARK,
                                                                 stroke_width=4),
            circle(350, 90, 36, fill=A["butter"], **o(4)), rect(344, 66, 12, 32, rx=5, fill=INK), circle(350, 110, 6, fill=INK)]


def popup():
    return [rect(4, 8, 792, 108, rx=40, fill="#2a2238", fill_opacity=0.94, **o(4, "#d9b26f")),
            rect(16, 20, 768, 84, rx=30, fill="none", stroke="#d9b26f", stroke_width=2, opacity=0.6),
            props.star(56, 62, 16, A["butter"]), props.star(744, 62, 16, A["butter"])]


def marker():
    return [rect(6, 6, 188, 88, rx=30, fill="none", stroke="#e0483e", stroke_width=6),
            path(d("M", 20, 86, "Q", 100, 100, 180, 80), fill="none", stroke="#e0483e", stroke_width=3, opacity=0.5)]


def glow():
    return [rect(0, 0, 700, 450, rx=40, fill="#ffe2a8", opacity=0.25), rect(40, 30, 620, 390, rx=30, fill="#ffe2a8", opacity=0.3),
            rect(90, 70, 520, 310, rx=20, fill="#fff4d8", opacity=0.3)]


def new_mark():
    return [circle(18, 18, 16, fill="#e0483e", **o(3)), rect(15.5, 8, 5, 13, rx=2, fill="#ffffff"), circle(18, 26, 2.6, fill="#ffffff")]


# ---- Logo and backdrop ---------------------------------------------------------------------------------------

LETTERS = {
    "T": "M0 0 L60 0 M30 0 L30 80",
    "E": "M54 0 L4 0 L4 80 L54 80 M4 40 L44 40",
    "S": "M54 12 Q48 0 30 0 Q6 0 6 20 Q6 38 30 40 Q56 42 56 60 Q56 80 30 80 Q10 80 4 68",
    "A": "M0 80 L30 0 L60 80 M12 52 L48 52",
    "L": "M6 0 L6 80 L56 80",
    "O": "M30 0 Q60 0 60 40 Q60 80 30 80 Q0 80 0 40 Q0 0 30 0 Z",
    "M": "M0 80 L6 0 L32 52 L58 0 L64 80",
}


def logo():
    """The word TESSALOOM in threads, 520 x 160, a needle drawing the thread through it; a lilac rim keeps it
    clear on dark grounds."""
    word = "TESSALOOM"
    widths = {"T": 60, "E": 54, "S": 56, "A": 60, "L": 56, "O": 60, "M": 64}
    gap = 22
    total = sum(widths[c] for c in word) + gap * (len(word) - 1)
    scale = 440 / total
    x0, y0 = (520 - total * scale) / 2, 80 - 40 * scale
    parts = []
    thread = ["M", 18, 104]
    x = 0
    for n, c in enumerate(word):
        t = f"translate({x0 + x * scale:.2f} {y0:.2f}) scale({scale:.4f})"
        parts.append(g(path(LETTERS[c], fill="none", stroke=A["lilac"], stroke_width=34, stroke_linecap="round",
                            stroke_linejoin="round"),
                       path(LETTERS[c], fill="none", stroke=INK, stroke_width=26, stroke_linecap="round",
                            stroke_linejoin="round"),
                       path(LETTERS[c], fill="none", stroke=A["cream"], stroke_width=13, stroke_linecap="round",
                            stroke_linejoin="round"), transform=t))
        cx = x0 + (x + widths[c] / 2) * scale
        thread += ["Q", cx, 132 if n % 2 else 84, cx + (widths[c] / 2 + gap / 2) * scale, 108]
        x += widths[c] + gap
    parts.insert(0, path(d(*thread), fill="none", stroke=A["rose"], stroke_width=5, stroke_linecap="round"))
    parts += [g(path(d("M", 0, 0, "L", 40, -9, "L", 42, -5, "L", 2, 5, "Z"), fill="#d8d8e0", **o(2.5)),
                ellipse(35, -6, 3.5, 1.4, fill=INK), transform="translate(470 112) rotate(-20)"),
              props.star(30, 34, 9, A["butter"]), props.star(494, 36, 7, A["butter"]), props.star(506, 58, 4, A["butter"])]
    return parts


def draw(art):
    U = "Interface"
    art.picture(U, "UI/Dialogue Box", 120, 120, dialogue_box(), "the dialogue box (sliced)", border=(40, 40, 40, 40),
                colour="#1d1830e6")
    art.picture(U, "UI/Name Plate", 100, 50, name_plate(), "the speaker's name plate (sliced)", border=(22, 22, 22, 22),
                colour=A["cream"])
    art.picture(U, "UI/Choice", 120, 60, choice(False), "a choice of a question (sliced)", border=(26, 26, 26, 26),
                colour=A["cream"])
    art.picture(U, "UI/Choice Selected", 120, 60, choice(True), "the choice under the pointer (sliced)",
                border=(26, 26, 26, 26), colour=A["butter"])
    art.picture(U, "UI/Button", 140, 60, button(False), "a menu button (sliced)", border=(28, 28, 28, 28), colour=A["lilac"])
    art.picture(U, "UI/Button Pressed", 140, 60, button(True), "a menu button pressed (sliced)", border=(28, 28, 28, 28),
                colour="#a18ccf")
    art.picture(U, "UI/Panel", 120, 120, panel(), "a paper panel for notices and the tutorial (sliced)",
                border=(36, 36, 36, 36), colour=PAPER)
    art.picture(U, "UI/Next Arrow", 32, 32, [next_arrow(k) for k in range(2)], "the dialogue's next-line arrow (bobs)",
                colour=A["butter"])
    J = "Journal and popup"
    art.picture(J, "Journal/Book", 700, 450, book(), "the open journal (drawn 1400 x 900)", colour=PAPER)
    art.picture(J, "Journal/Glow", 700, 450, glow(), "the glow when the journal brings a new entry", colour="#ffe2a840")
    for n in range(8):
        for side in ("Left", "Right"):
            w, h, parts = tab(n, side, False)
            art.picture(J, f"Journal/Tabs/Tab {n + 1} {side}", w, h, parts, f"journal tab {n + 1} on the {side.lower()} side",
                        colour=TAB_COLOURS[n])
        w, h, parts = tab(n, "Right", True)
        art.picture(J, f"Journal/Tabs/Tab {n + 1} Selected", w, h, parts, f"journal tab {n + 1}, open", colour=TAB_COLOURS[n])
        art.picture(J, f"Journal/Panels/Panel {n + 1}", 650, 410, tab_panel(n), f"the tint of journal tab {n + 1}'s pages",
                    colour=TAB_COLOURS[n] + "30")
    art.picture(J, "Journal/Entry Unfound", 600, 350, entry(question), "a journal entry not found yet", colour="#cfc4ad")
    for n, (fn, what) in enumerate(OBJECTS):
        art.picture(J, f"Journal/Entries/Entry {n + 1:02d}", 600, 350, entry(fn), f"journal entry {n + 1}: {what}",
                    colour="#e8d7b0")
    art.picture(J, "Journal/SmallNote", 120, 120, small_note(), "the journal's icon in the corner", colour=LEATHER)
    art.picture(J, "Journal/NewMark", 36, 36, new_mark(), "the mark of a new entry", colour="#e0483e")
    art.picture(J, "Journal/KeyHint", 90, 40, key_hint(), "the key hint plate under the icon", colour=PAPER)
    art.picture(J, "Journal/Close", 80, 80, round_button("close", "#b9412f"), "the journal's close button", colour="#b9412f")
    art.picture(J, "Journal/Arrow Up", 80, 80, round_button("left", "#8c6a3f"), "the journal's previous-page button",
                colour="#8c6a3f")
    art.picture(J, "Journal/Arrow Down", 80, 80, round_button("right", "#8c6a3f"), "the journal's next-page button",
                colour="#8c6a3f")
    art.picture(J, "Journal/ToMenu", 160, 60, to_menu(), "the journal's back-to-menu button", colour="#7c8fa6")
    art.picture(J, "Journal/Warning", 700, 360, warning(), "the back-to-the-menu question's panel", colour=PAPER)
    art.picture(J, "Journal/Yes", 180, 80, wide_button("#7fa86a", "yes"), "the yes button", colour="#7fa86a")
    art.picture(J, "Journal/No", 180, 80, wide_button("#b7705c", "no"), "the no button", colour="#b7705c")
    art.picture(J, "Journal/Marker", 200, 100, marker(), "the ring around the selected answer", colour="#00000000")
    art.picture(J, "Journal/Popup", 800, 120, popup(), "the object-obtained popup's band", colour="#2a2238")
    F = "Logo and loading"
    art.picture(F, "Boot/Logo", 520, 160, logo(), "the logo, the word drawn in threads", colour="#f2efe6")
    for name, who in (("YuMing_Kindergarten", "CH1 Player"), ("YuMing_MidSchool", "CH2 Player"), ("YuMing_Adult", "CH3 Player")):
        person = cast.PLAYER[who]
        w, h = person.canvas()
        frames = [figures.figure(person, "Right", figures.pose_for("Walk", k, 4)) for k in range(4)]
        rel = f"Loading/{name}"
        sprite = art.picture(F, rel, w, h, frames, f"the loading screen's walker: {who} walking right",
                             pivot=figures.pivot(person), colour=person.top)
        art.clip(f"Loading/{name}", sprite, 4, 8, True, f"the loading screen's walker {who} (4 frames at 8 a second)")
        art.controller(f"Loading/{name}", f"Loading/{name}", f"the loading screen's walker {who}, walking")
