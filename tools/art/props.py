"""Rooms and props: the tiles of the dream kindergarten and of the real rooms, doors, and the props of
chapter 1's puzzles, the spider room, the rope scene and the spider chase's obstacles."""

import math

import creatures
import faces
import figures
import look
from svg import circle, d, ellipse, g, line, path, polygon, rect, translate

D, R = look.DREAM, look.REAL
LW = look.LINE_WORLD
A = D.accents


def o(pal=D, w=LW):
    return dict(stroke=pal.ink, stroke_width=w, stroke_linejoin="round", stroke_linecap="round")


def shade(shape_d, pal=D, opacity=look.SHADE_OPACITY):
    return path(shape_d, fill=pal.shade, opacity=opacity)


def star(x, y, r, colour, pal=D, w=1.5):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts += [x + rr * math.cos(a), y + rr * math.sin(a)]
    return path(d("M", *pts[:2], "L", *pts[2:], "Z"), fill=colour, stroke=pal.ink, stroke_width=w,
                stroke_linejoin="round")


def moon(x, y, r, colour, pal=D):
    return path(d("M", x, y - r, "A", r, r, 0, 1, 0, x, y + r, "A", r * 0.72, r * 0.85, 0, 1, 1, x, y - r, "Z"),
                fill=colour, stroke=pal.ink, stroke_width=1.5)


# ---- Tiles --------------------------------------------------------------------------------------------------

def floor_boards(pal, base, dark, seam, studs=True):
    parts = [rect(0, 0, 100, 100, fill=base)]
    for k in range(4):
        y = k * 25
        if k % 2:
            parts.append(rect(0, y, 100, 25, fill=dark, opacity=0.35))
        parts.append(line(0, y + 25, 100, y + 25, stroke=seam, stroke_width=2))
        x = 30 if k % 2 else 70
        parts.append(line(x, y, x, y + 25, stroke=seam, stroke_width=2))
        if studs:
            parts.append(circle(x - 6, y + 12.5, 1.6, fill=seam))
    return parts


def floor_mat():
    cols = [A["lilac"], A["butter"], A["peach"], "#a7d9c4"]
    parts = []
    for k, (x, y) in enumerate(((0, 0), (50, 0), (0, 50), (50, 50))):
        parts.append(rect(x, y, 50, 50, fill=cols[(k + (k // 2)) % 4]))
        parts.append(rect(x + 1, y + 1, 48, 48, fill="none", stroke=D.ink, stroke_width=1.2, opacity=0.35))
    for x, y in ((50, 18), (50, 68), (18, 50), (68, 50)):
        parts.append(circle(x, y, 5, fill=D.shade, opacity=0.18))
    return parts


def floor_rainbow():
    cols = ["#f29fc0", "#f5b49c", "#f6df8a", "#a7d9c4", "#9ccaf2", "#b9a6de"]
    parts = []
    for k in range(6):
        parts.append(rect(0, k * 100 / 6, 100, 100 / 6 + 0.5, fill=cols[k]))
    parts.append(rect(0, 0, 100, 100, fill=D.shade, opacity=0.12))
    for k in range(7):
        parts.append(line(0, k * 100 / 6, 100, k * 100 / 6, stroke="#ffffff", stroke_width=1, opacity=0.4))
    return parts


def floor_checker(a, b, pal):
    return [rect(0, 0, 100, 100, fill=a), rect(0, 0, 50, 50, fill=b), rect(50, 50, 50, 50, fill=b),
            rect(0, 0, 100, 100, fill="none", stroke=pal.ink, stroke_width=1, opacity=0.15)]


def wall(pal, paper, trim, band, window=False, pattern="stars"):
    """A wall's face, 100 x 150, standing on the floor line at its bottom."""
    k = pal.ink
    parts = [rect(0, 0, 100, 150, fill=paper)]
    if pattern == "stars":
        for x, y in ((16, 20), (62, 14), (40, 48), (86, 52), (14, 76), (66, 86)):
            parts.append(star(x, y, 4, trim, pal, 1))
        parts.append(moon(88, 20, 6, trim, pal))
    elif pattern == "stripes":
        for x in range(0, 100, 20):
            parts.append(rect(x, 0, 10, 104, fill=trim, opacity=0.35))
    if window:
        sky = "#2b2550" if pal is D else "#8fa3b8"
        parts += [rect(18, 18, 64, 60, rx=6, fill=sky, **o(pal)),
                  line(50, 18, 50, 78, **o(pal)), line(18, 48, 82, 48, **o(pal))]
        if pal is D:
            parts += [moon(66, 32, 9, A["glow"], pal), star(30, 30, 3, A["glow"], pal, 1), star(38, 62, 2.5, A["glow"], pal, 1),
                      star(70, 64, 2, A["glow"], pal, 1)]
        else:
            parts += [path(d("M", 22, 74, "L", 40, 56, "L", 48, 66, "L", 60, 50, "L", 78, 74, "Z"), fill="#6d7f92",
                             opacity=0.7)]
        parts += [path(d("M", 12, 14, "Q", 22, 50, 14, 84, "L", 8, 84, "L", 8, 14, "Z"), fill=A["rose"] if pal is D else
                       R.accents["brick"], **o(pal, 2)),
                  path(d("M", 88, 14, "Q", 78, 50, 86, 84, "L", 92, 84, "L", 92, 14, "Z"), fill=A["rose"] if pal is D else
                       R.accents["brick"], **o(pal, 2)),
                  rect(6, 8, 88, 8, rx=3, fill=band, **o(pal, 2))]
    parts += [rect(0, 104, 100, 38, fill=band), line(0, 104, 100, 104, **o(pal, 2))]
    for x in range(12, 100, 25):
        parts.append(line(x, 110, x, 138, stroke=k, stroke_width=1.2, opacity=0.3))
    parts += [rect(0, 142, 100, 8, fill=pal.wall_dark), line(0, 142, 100, 142, **o(pal, 2)),
              rect(0, 0, 100, 3, fill=k, opacity=0.5)]
    return parts


def wall_top(pal):
    """Seamless side by side: the dark top of a wall, lit along its front edge."""
    return [rect(0, 0, 100, 100, fill=pal.ink), rect(0, 0, 100, 88, fill=pal.wall_dark, opacity=0.35),
            rect(0, 88, 100, 12, fill=pal.wall_dark), line(0, 88, 100, 88, stroke=pal.wall_trim, stroke_width=2, opacity=0.6)]


# ---- Doors ----------------------------------------------------------------------------------------------

def door(pal, colour, kind, open_=False):
    """A door in a wall, 100 x 160, its threshold on the bottom edge."""
    k = pal.ink
    parts = [rect(6, 6, 88, 154, rx=8 if kind != "office" else 2, fill=pal.wall_dark, **o(pal))]
    if kind == "rainbow":
        cols = ["#f29fc0", "#f5b49c", "#f6df8a", "#a7d9c4", "#9ccaf2", "#b9a6de"]
        for n, c in enumerate(cols):
            parts.append(path(d("M", 8 + n * 4, 60, "A", 42 - n * 4, 42 - n * 4, 0, 0, 1, 92 - n * 4, 60), fill="none",
                              stroke=c, stroke_width=4.5))
    if open_:
        parts += [path(d("M", 14, 158, "L", 14, 20, "L", 86, 20, "L", 86, 158, "Z"), fill="#1c1830" if pal is D else "#202226"),
                  path(d("M", 14, 158, "L", 14, 20, "L", 0, 30, "L", 0, 158, "Z"), fill=colour, **o(pal)),
                  path(d("M", 14, 158, "L", 86, 158, "L", 96, 160, "L", 4, 160, "Z"), fill=A["glow"] if pal is D else "#e9d9a8",
                       opacity=0.5)]
        return parts
    parts.append(rect(14, 20 if kind != "rainbow" else 62, 72, 138 if kind != "rainbow" else 96, rx=4, fill=colour,
                      **o(pal)))
    if kind == "class":
        parts += [circle(50, 56, 16, fill="#2b2550", **o(pal)), star(50, 56, 6, A["glow"], pal)]
        # the dog's face on the door: ears and a nose
        parts += [ellipse(36, 100, 7, 12, fill="#c9a07a", **o(pal, 2)), ellipse(64, 100, 7, 12, fill="#c9a07a", **o(pal, 2)),
                  circle(50, 104, 13, fill="#e8c9a0", **o(pal, 2)), ellipse(50, 106, 4, 3, fill=k)]
    if kind == "office":
        parts += [rect(30, 40, 40, 14, rx=2, fill="#efe9da" if pal is R else A["cream"], **o(pal, 2)),
                  rect(24, 70, 52, 70, rx=2, fill="none", stroke=k, stroke_width=1.5, opacity=0.4)]
    parts.append(circle(76, 104 if kind != "rainbow" else 112, 4.5, fill=A["butter"] if pal is D else "#c8a14c",
                        **o(pal, 2)))
    parts.append(shade(d("M", 60, 22, "L", 84, 22, "L", 84, 156, "L", 60, 156, "Z"), pal))
    return parts


# ---- Props -------------------------------------------------------------------------------------------------

def key():
    gold, k = "#f2c14e", D.ink
    return [ellipse(20, 56, 12, 3.5, fill=D.shade, opacity=0.25),
            circle(20, 14, 10, fill=gold, **o()), circle(20, 14, 4, fill=D.night),
            rect(17, 22, 6, 30, rx=2, fill=gold, **o()),
            path(d("M", 23, 38, "L", 31, 38, "L", 31, 44, "L", 23, 44, "M", 23, 47, "L", 29, 47), fill=gold, **o(w=2)),
            path(d("M", 14, 6, "Q", 6, -2, 4, 8, "Q", 8, 12, 14, 10), fill=A["rose"], **o(w=2))]


def sparkle(frame):
    s = [0.5, 1.0, 0.7][frame]
    parts = []
    for x, y, r in ((20, 20, 14 * s), (34, 8, 6 * (1.2 - s)), (8, 32, 5 * s)):
        parts.append(path(d("M", x, y - r, "Q", x, y, x + r, y, "Q", x, y, x, y + r, "Q", x, y, x - r, y, "Q", x, y, x,
                            y - r, "Z"), fill=A["glow"], stroke="#ffffff", stroke_width=1))
    return parts


def lectern(doll_pose=None):
    wood, top = "#b98a62", "#d7ab80"
    parts = [ellipse(55, 124, 44, 7, fill=D.shade, opacity=0.25)]
    if doll_pose is not None:
        parts.append(translate(25, 2, *lectern_doll(doll_pose)))
    parts += [path(d("M", 22, 60, "L", 88, 60, "L", 80, 124, "L", 30, 124, "Z"), fill=wood, **o()),
              path(d("M", 12, 46, "L", 98, 46, "L", 92, 62, "L", 18, 62, "Z"), fill=top, **o()),
              rect(44, 78, 22, 30, rx=3, fill="none", **o(w=2)), star(55, 92, 5, A["butter"]),
              shade(d("M", 64, 62, "L", 86, 62, "L", 80, 122, "L", 62, 122, "Z"))]
    return parts


def lectern_doll(pose):
    """The rabbit doll at the lectern: 0 slumped, 1 whip raised, 2 whip cracked, 3 standing up."""
    parts = []
    lift = {0: 10, 1: 2, 2: 2, 3: -8}[pose]
    parts.append(translate(0, lift, *creatures.doll("Rabbit", alive=pose > 0, size=1.0)))
    if pose in (1, 2):
        hand = (52, 14 + lift) if pose == 1 else (54, 34 + lift)
        tip = (70, -10) if pose == 1 else (86, 56)
        parts.append(path(d("M", *hand, "Q", hand[0] + 24, hand[1] - 30 if pose == 1 else hand[1] - 4, *tip), fill="none",
                          stroke="#6a4a30", stroke_width=3, stroke_linecap="round"))
        if pose == 2:
            parts.append(path(d("M", tip[0] - 6, tip[1] - 8, "l", 12, 4, "M", tip[0] - 2, tip[1] + 4, "l", 10, 6),
                              stroke=A["glow"], stroke_width=2.5, stroke_linecap="round"))
    return parts


def clock(state):
    """The woodpecker class's clock: 0 pointer up, 1 half-way, 2 down, 3 broken."""
    wood, face = "#9a6c8e", A["cream"]
    parts = [ellipse(55, 156, 40, 6, fill=D.shade, opacity=0.25),
             path(d("M", 26, 60, "L", 84, 60, "L", 80, 156, "L", 30, 156, "Z"), fill=wood, **o()),
             circle(55, 56, 40, fill=wood, **o()), circle(55, 56, 31, fill=face, **o())]
    for n in range(12):
        a = math.pi * 2 * n / 12
        parts.append(line(55 + math.cos(a) * 25, 56 + math.sin(a) * 25, 55 + math.cos(a) * 28, 56 + math.sin(a) * 28,
                          stroke=D.ink, stroke_width=2))
    angle = {0: -90, 1: 0, 2: 90, 3: 30}[state]
    a = math.radians(angle)
    parts.append(line(55, 56, 55 + math.cos(a) * 24, 56 + math.sin(a) * 24, stroke=A["candy"], stroke_width=4,
                      stroke_linecap="round"))
    parts.append(circle(55, 56, 4, fill=D.ink))
    # the woodpecker on top
    parts += [ellipse(55, 12, 12, 9, fill="#e4606f", **o(w=2)), circle(62, 8, 6, fill="#e4606f", **o(w=2)),
              polygon([(67, 7), (78, 9), (67, 11)], fill=A["butter"], **o(w=1.5)), circle(63, 7, 1.5, fill=D.ink)]
    parts.append(rect(40, 100, 30, 44, rx=4, fill="#2b2550", **o(w=2)))
    parts.append(circle(55, 132 if state != 3 else 140, 7, fill=A["butter"], **o(w=2)))
    if state == 3:
        parts += [path(d("M", 42, 36, "L", 56, 52, "L", 48, 60, "L", 66, 78), fill="none", **o(w=2.5)),
                  path(d("M", 70, 36, "L", 60, 50), fill="none", **o(w=2)),
                  path(d("M", 84, 70, "q", 8, -4, 6, -12, "q", -2, -8, 8, -10), fill="none", stroke="#b0a0a8",
                       stroke_width=2.5, stroke_linecap="round")]
    parts.append(shade(d("M", 68, 62, "L", 84, 62, "L", 80, 154, "L", 68, 154, "Z")))
    return parts


def keyhole(stage):
    """The keyhole pillar: 0 sunk in the floor, 1 rising, 2 risen."""
    height = [0, 26, 52][stage]
    stone, top = "#b7accb", "#d6cde6"
    base = 92
    parts = [ellipse(40, base, 34, 8, fill=D.shade, opacity=0.3)]
    if height:
        parts += [rect(14, base - height, 52, height, fill=stone, **o()),
                  ellipse(40, base - height, 26, 8, fill=top, **o())]
        if stage == 2:
            parts += [circle(40, base - 34, 6, fill=D.night), polygon([(36, base - 32), (44, base - 32), (42, base - 18),
                                                                      (38, base - 18)], fill=D.night),
                      circle(40, base - 34, 12, fill=A["glow"], opacity=0.25)]
    else:
        parts += [ellipse(40, base, 26, 8, fill=top, **o()), circle(40, base, 3, fill=D.night)]
    return parts


def stone_button(stage):
    depth = [10, 5, 1][stage]
    parts = [ellipse(45, 34, 42, 20, fill="#8e7bc2", **o()),
             ellipse(45, 34 - depth, 30, 14, fill="#d6cde6" if stage < 2 else A["glow"], **o()),
             ellipse(45, 34 - depth, 14, 6, fill="#ffffff", opacity=0.35)]
    if depth > 1:
        parts.insert(1, rect(15, 34 - depth, 60, depth, fill="#b7accb"))
    return parts


def blackboard(opened):
    """The woodpecker class's blackboard: 0 shut, chalk clocks on it; 1 swung open on a glowing way out."""
    frame, board, chalk = "#9a6c8e", "#3f5e55", "#e8efe6"
    parts = [rect(4, 4, 232, 102, rx=6, fill=frame, **o())]
    if opened:
        parts += [rect(16, 14, 208, 80, rx=3, fill=D.night, **o(w=2)),
                  rect(40, 20, 160, 74, rx=40, fill=A["glow"], opacity=0.35),
                  path(d("M", 120, 24, "L", 120, 92), stroke=A["glow"], stroke_width=3, opacity=0.6),
                  polygon([(16, 14), (52, 22), (52, 88), (16, 94)], fill=board, **o(w=2)),
                  polygon([(224, 14), (188, 22), (188, 88), (224, 94)], fill=board, **o(w=2))]
    else:
        parts.append(rect(16, 14, 208, 80, rx=3, fill=board, **o(w=2)))
        for cx in (62, 120, 178):
            parts += [circle(cx, 50, 18, fill="none", stroke=chalk, stroke_width=2.5),
                      line(cx, 50, cx, 38, stroke=chalk, stroke_width=2.5, stroke_linecap="round"),
                      line(cx, 50, cx + 9, 50, stroke=chalk, stroke_width=2.5, stroke_linecap="round")]
        parts.append(path(d("M", 40, 82, "q", 20, -8, 40, 0, "t", 40, 0, "t", 40, 0, "t", 40, 0), fill="none",
                          stroke=chalk, stroke_width=2, stroke_linecap="round"))
    parts += [rect(30, 100, 180, 8, rx=3, fill="#d7ab80", **o(w=2)), rect(60, 96, 22, 5, rx=2, fill=chalk)]
    return parts


BLOCK_PICTURES = ["star", "moon", "heart", "sun", "cloud", "fish"]
BLOCK_COLOURS = ["#f29fc0", "#9ccaf2", "#f6df8a", "#a7d9c4", "#f5b49c", "#b9a6de"]


def block_picture(kind, x, y, s, colour):
    if kind == "star":
        return [star(x, y, 14 * s, colour, w=2)]
    if kind == "moon":
        return [moon(x, y, 14 * s, colour)]
    if kind == "heart":
        return [faces.heart(x, y, 12 * s, colour, D.ink, 2)]
    if kind == "sun":
        rays = [line(x + math.cos(a) * 12 * s, y + math.sin(a) * 12 * s, x + math.cos(a) * 18 * s, y + math.sin(a) * 18 * s,
                     stroke=D.ink, stroke_width=2.5, stroke_linecap="round")
                for a in (n * math.pi / 4 for n in range(8))]
        return rays + [circle(x, y, 10 * s, fill=colour, stroke=D.ink, stroke_width=2)]
    if kind == "cloud":
        return [path(d("M", x - 16 * s, y + 8 * s, "Q", x - 20 * s, y - 4 * s, x - 8 * s, y - 4 * s, "Q", x - 4 * s,
                       y - 14 * s, x + 6 * s, y - 8 * s, "Q", x + 18 * s, y - 8 * s, x + 16 * s, y + 8 * s, "Z"),
                     fill=colour, stroke=D.ink, stroke_width=2, stroke_linejoin="round")]
    if kind == "fish":
        return [path(d("M", x - 14 * s, y, "Q", x, y - 12 * s, x + 10 * s, y, "Q", x, y + 12 * s, x - 14 * s, y, "Z", "M",
                       x + 8 * s, y, "L", x + 18 * s, y - 8 * s, "L", x + 18 * s, y + 8 * s, "Z"), fill=colour,
                     stroke=D.ink, stroke_width=2, stroke_linejoin="round"),
                circle(x - 6 * s, y - 2 * s, 1.8 * s, fill=D.ink)]
    raise ValueError(kind)


def soft_block(n, fixed=False):
    """A soft block of the box game: its picture; fixed, it shows its other picture (a glowing one)."""
    c = BLOCK_COLOURS[n]
    parts = [rect(5, 5, 80, 80, rx=18, fill=c, **o()),
             rect(13, 13, 64, 64, rx=12, fill="#ffffff", opacity=0.35)]
    if fixed:
        parts += [circle(45, 45, 30, fill=A["glow"], opacity=0.7)]
        parts += block_picture(BLOCK_PICTURES[(n + 3) % 6], 45, 45, 1.2, BLOCK_COLOURS[(n + 2) % 6])
        parts.append(star(72, 18, 6, A["glow"]))
    else:
        parts += block_picture(BLOCK_PICTURES[n], 45, 45, 1.2, "#ffffff")
    parts.append(shade(d("M", 60, 8, "Q", 84, 8, 84, 30, "L", 84, 62, "Q", 84, 84, 62, 84, "L", 56, 84, "Q", 74, 60, 60, 8,
                         "Z")))
    return parts


def small_box(stage):
    """The small box of the rainbow class: 0 closed, 1 its six pictures on, 2 risen."""
    lift = 14 if stage == 2 else 0
    parts = [ellipse(40, 76, 30, 6, fill=D.shade, opacity=0.3 if not lift else 0.18)]
    parts += [rect(12, 30 - lift, 56, 44, rx=6, fill="#c9a0d6", **o()), rect(8, 22 - lift, 64, 14, rx=5, fill="#b28ac4", **o())]
    if stage:
        for i, kind in enumerate(BLOCK_PICTURES):
            x, y = 22 + (i % 3) * 18, 46 + (i // 3) * 16 - lift
            parts += block_picture(kind, x, y, 0.4, BLOCK_COLOURS[i])
    if stage == 2:
        parts.append(ellipse(40, 4, 26, 6, fill=A["glow"], opacity=0.5))
    return parts


def slot():
    return [rect(5, 5, 90, 90, rx=16, fill=D.night, opacity=0.25),
            rect(5, 5, 90, 90, rx=16, fill="none", stroke=D.ink, stroke_width=3, stroke_dasharray=None),
            rect(16, 16, 68, 68, rx=10, fill="none", stroke="#ffffff", stroke_width=2, opacity=0.5)]


def board_panel():
    return [rect(3, 3, 114, 114, rx=26, fill="#f4ecd8", **o(w=4)),
            rect(14, 14, 92, 92, rx=16, fill="none", stroke=A["lilac"], stroke_width=4),
            star(20, 20, 6, A["butter"]), star(100, 100, 6, A["butter"]), star(100, 20, 5, A["rose"]),
            star(20, 100, 5, A["rose"])]


def music_box():
    """The music box of the dream, centred on (0, 0), about 160 x 110."""
    return [rect(-56, -10, 112, 60, rx=6, fill="#b98a62", **o(w=4)),
            path(d("M", -56, -10, "L", -40, -50, "L", 72, -50, "L", 56, -10), fill="#d7ab80", **o(w=4)),
            circle(0, 20, 10, fill=A["butter"], **o(w=3)), line(62, 10, 80, 10, **o(w=6)), line(80, 0, 80, 20, **o(w=6)),
            star(-30, -30, 8, A["butter"]), star(24, -30, 6, A["rose"])]


def tunnel():
    return [ellipse(55, 104, 50, 8, fill=D.shade, opacity=0.3),
            path(d("M", 6, 104, "L", 6, 56, "A", 49, 49, 0, 0, 1, 104, 56, "L", 104, 104, "Z"), fill=A["sky"], **o()),
            path(d("M", 22, 104, "L", 22, 58, "A", 33, 33, 0, 0, 1, 88, 58, "L", 88, 104, "Z"), fill=D.night, **o()),
            path(d("M", 14, 60, "A", 41, 41, 0, 0, 1, 96, 60), fill="none", stroke="#ffffff", stroke_width=3, opacity=0.5),
            *[line(6 + n * 16, 104, 6 + n * 16, 80, stroke=D.ink, stroke_width=1.5, opacity=0.3) for n in (1, 5)]]


def statue(moved):
    """The rainbow class's statue, a child with a star; moved, it has turned and its eyes glow."""
    stone = "#c7bedb"
    x = 45 + (10 if moved else 0)
    parts = [ellipse(45, 166, 40, 6, fill=D.shade, opacity=0.3),
             rect(10, 130, 70, 36, rx=4, fill="#a99cc8", **o()),
             path(d("M", x - 20, 130, "L", x - 16, 80, "Q", x, 70, x + 16, 80, "L", x + 20, 130, "Z"), fill=stone, **o()),
             circle(x, 58, 20, fill=stone, **o())]
    if moved:
        parts += [circle(x - 7, 58, 3, fill=A["candy"]), circle(x + 7, 58, 3, fill=A["candy"]),
                  circle(x, 58, 24, fill=A["candy"], opacity=0.12)]
    else:
        parts += [path(d("M", x - 10, 58, "q", 3, 3, 6, 0, "M", x + 4, 58, "q", 3, 3, 6, 0), fill="none", **o(w=2))]
    arm = (x + 22, 96 - (30 if moved else 10))
    parts += figures.limb([(x + 12, 88), arm], 9, stone, D.ink)
    parts.append(star(arm[0] + 4, arm[1] - 8, 10, A["butter"] if not moved else A["glow"]))
    parts.append(shade(d("M", x + 6, 82, "Q", x + 16, 82, x + 18, 128, "L", x + 6, 128, "Z")))
    return parts


def magnifier():
    """The rainbow class's magnifying glass on its stand; its lens is empty (the eye is its own picture)."""
    return [ellipse(30, 86, 22, 4, fill=D.shade, opacity=0.3), rect(14, 78, 32, 8, rx=3, fill="#b98a62", **o()),
            line(30, 78, 30, 46, **o(w=5)), line(30, 46, 30, 46, stroke="#b98a62", stroke_width=3),
            circle(30, 26, 21, fill="#dff1fb", **o(w=4)), circle(30, 26, 21, fill="none", stroke="#f2c14e", stroke_width=3),
            path(d("M", 18, 18, "Q", 22, 10, 32, 9), fill="none", stroke="#ffffff", stroke_width=3, opacity=0.8)]


def magnifier_eye():
    """The eye that looks back out of the magnifying glass."""
    return [ellipse(20, 15, 17, 10, fill="#ffffff", **o(w=2)), circle(20, 15, 7, fill="#6a4a8a", **o(w=1.5)),
            circle(20, 15, 3, fill=D.ink), circle(18, 13, 1.5, fill="#ffffff"),
            path(d("M", 3, 15, "Q", 20, -2, 37, 15), fill="none", **o(w=2))]


def painting(changed):
    frame_c = "#b98a62"
    parts = [rect(4, 4, 122, 92, rx=4, fill=frame_c, **o()), rect(14, 14, 102, 72, fill=A["sky"] if not changed else "#3a2e5e")]
    if not changed:
        parts += [circle(90, 34, 10, fill=A["butter"], **o(w=2)),
                  path(d("M", 14, 86, "Q", 50, 50, 80, 70, "Q", 100, 80, 116, 66, "L", 116, 86, "Z"), fill=A["mint"], **o(w=2)),
                  circle(40, 64, 6, fill=A["peach"], **o(w=2)), circle(56, 66, 6, fill=A["rose"], **o(w=2))]
    else:
        parts += [moon(90, 34, 10, A["glow"]),
                  path(d("M", 14, 86, "Q", 50, 50, 80, 70, "Q", 100, 80, 116, 66, "L", 116, 86, "Z"), fill="#2a2348", **o(w=2)),
                  path(d("M", 36, 86, "L", 40, 58, "L", 44, 86), fill="#241a33", **o(w=2)),
                  circle(40, 54, 6, fill="#241a33", **o(w=2)), circle(38, 53, 1.5, fill=A["candy"]),
                  circle(42, 53, 1.5, fill=A["candy"])]
    return parts


def big_tree():
    k = D.ink
    parts = [ellipse(160, 412, 120, 16, fill=D.shade, opacity=0.3),
             path(d("M", 130, 412, "Q", 140, 330, 128, 240, "Q", 120, 200, 150, 180, "L", 172, 180, "Q", 200, 200, 192,
                    240, "Q", 180, 330, 190, 412, "Q", 200, 400, 214, 412, "L", 106, 412, "Q", 118, 400, 130, 412, "Z"),
                  fill="#a5806c", **o())]
    for cx, cy, r, c in ((160, 120, 110, "#8fc9b1"), (70, 170, 64, "#a7d9c4"), (250, 170, 64, "#a7d9c4"),
                         (110, 70, 70, "#b4e2cf"), (214, 76, 66, "#b4e2cf"), (160, 40, 50, "#c3ecd9")):
        parts.append(circle(cx, cy, r, fill=c, **o()))
    for x, y in ((90, 110), (180, 60), (230, 150), (130, 170), (60, 190), (200, 110)):
        parts.append(star(x, y, 9, A["butter"]))
    parts += [path(d("M", 150, 300, "q", -10, 10, 0, 20, "M", 172, 260, "q", 8, 8, 0, 16), fill="none", **o(w=2)),
              shade(d("M", 176, 190, "Q", 196, 240, 184, 410, "L", 172, 410, "Q", 180, 300, 170, 190, "Z")),
              circle(180, 270, 10, fill=D.night, **o(w=2))]
    return parts


def toy_shelf():
    parts = [ellipse(55, 128, 50, 6, fill=D.shade, opacity=0.25), rect(6, 10, 98, 118, rx=4, fill="#c4a2d4", **o())]
    for y in (46, 86):
        parts.append(rect(6, y, 98, 6, fill="#a884bb", **o(w=2)))
    parts += [translate(8, -26, *creatures.doll("Cat", size=0.55)), translate(40, -26, *creatures.doll("Dog", size=0.55)),
              rect(70, 28, 16, 18, rx=3, fill=A["sky"], **o(w=2)), rect(86, 32, 12, 14, rx=3, fill=A["butter"], **o(w=2)),
              circle(26, 74, 10, fill=A["candy"], **o(w=2)), rect(46, 64, 24, 22, rx=3, fill=A["mint"], **o(w=2)),
              star(84, 72, 9, A["butter"]), rect(16, 98, 20, 28, rx=3, fill=A["peach"], **o(w=2)),
              rect(40, 104, 30, 22, rx=3, fill=A["lilac"], **o(w=2))]
    return parts


def toy_box():
    return [ellipse(45, 66, 42, 6, fill=D.shade, opacity=0.25), rect(6, 26, 78, 40, rx=6, fill=A["sky"], **o()),
            path(d("M", 4, 26, "Q", 45, 6, 86, 26, "Z"), fill="#84b6e2", **o()), star(45, 46, 9, A["butter"]),
            shade(d("M", 62, 28, "L", 82, 28, "L", 82, 64, "L", 62, 64, "Z"))]


def sleeping_mat(colour):
    return [rect(4, 6, 102, 50, rx=12, fill=colour, **o()), rect(10, 12, 26, 38, rx=8, fill="#ffffff", **o(w=2)),
            *[line(46 + n * 14, 12, 46 + n * 14, 50, stroke=D.ink, stroke_width=1.2, opacity=0.25) for n in range(4)]]


def teacher_desk():
    return [ellipse(80, 106, 74, 8, fill=D.shade, opacity=0.25), rect(8, 36, 144, 66, rx=4, fill="#9a7a9e", **o()),
            rect(4, 26, 152, 14, rx=4, fill="#b896bc", **o()), rect(20, 52, 40, 30, rx=3, fill="none", **o(w=2)),
            rect(100, 52, 40, 30, rx=3, fill="none", **o(w=2)), rect(30, 8, 34, 20, rx=2, fill=A["cream"], **o(w=2)),
            path(d("M", 110, 26, "L", 118, 6, "L", 124, 26), fill="none", **o(w=2)), circle(118, 6, 5, fill=A["candy"],
                                                                                            **o(w=1.5))]


def chair(colour):
    return [ellipse(30, 76, 24, 4, fill=D.shade, opacity=0.25), rect(8, 6, 44, 30, rx=8, fill=colour, **o()),
            rect(6, 38, 48, 12, rx=4, fill=colour, **o()), line(12, 50, 12, 76, **o()), line(48, 50, 48, 76, **o())]


def crayon_drawing(n):
    bg = ["#fff4dc", "#ffffff"][n % 2]
    parts = [rect(4, 4, 62, 52, fill=bg, **o(w=2)), path(d("M", 10, 50, "Q", 36, 30, 60, 48), fill="none", stroke=A["mint"],
                                                          stroke_width=4, stroke_linecap="round")]
    if n == 0:
        parts += [circle(50, 18, 7, fill="none", stroke=A["candy"], stroke_width=3),
                  path(d("M", 22, 44, "L", 22, 30, "M", 16, 36, "L", 28, 36, "M", 22, 30, "m", -5, -4, "a", 5, 5, 0, 1, 0, 10, 0,
                         "a", 5, 5, 0, 1, 0, -10, 0), fill="none", stroke=A["grape"], stroke_width=2.5)]
    else:
        parts += [path(d("M", 14, 24, "L", 34, 14, "L", 54, 24, "L", 50, 40, "L", 18, 40, "Z"), fill="none",
                       stroke=A["sky"], stroke_width=3), star(34, 26, 5, A["butter"], w=1)]
    return parts


def save_point(frame):
    s = 1.0 + 0.12 * frame
    return [circle(30, 30, 26 * s, fill=A["glow"], opacity=0.25), circle(30, 30, 17 * s, fill=A["glow"], opacity=0.35),
            star(30, 30, 13 * s, A["glow"], w=2), circle(26, 26, 2.5, fill="#ffffff")]


def bubble(frame):
    dots = [circle(18 + n * 12, 22, 4, fill=D.ink, opacity=1 if n <= frame else 0.25) for n in range(3)]
    return [path(d("M", 6, 8, "Q", 6, 2, 14, 2, "L", 46, 2, "Q", 54, 2, 54, 10, "L", 54, 32, "Q", 54, 40, 46, 40, "L", 26,
                   40, "L", 16, 48, "L", 18, 40, "L", 14, 40, "Q", 6, 40, 6, 32, "Z"), fill="#ffffff", **o(w=2.5)), *dots]


def floor_marker():
    parts = [circle(50, 50, 40, fill=A["glow"], opacity=0.25)]
    for n in range(12):
        a0, a1 = n * math.pi / 6, n * math.pi / 6 + math.pi / 10
        parts.append(path(d("M", 50 + 40 * math.cos(a0), 50 + 40 * math.sin(a0), "A", 40, 40, 0, 0, 1,
                            50 + 40 * math.cos(a1), 50 + 40 * math.sin(a1)), fill="none", stroke=A["butter"], stroke_width=5,
                          stroke_linecap="round"))
    parts.append(star(50, 50, 12, A["butter"], w=2))
    return parts


def arrow(colour):
    return [path(d("M", 25, 4, "L", 46, 26, "L", 34, 26, "L", 34, 46, "L", 16, 46, "L", 16, 26, "L", 4, 26, "Z"), fill=colour,
                 **o(w=2.5))]


def ceiling_lamp(lit):
    parts = [line(30, 0, 30, 20, **o(w=2)), path(d("M", 8, 40, "Q", 10, 18, 30, 18, "Q", 50, 18, 52, 40, "Z"),
                                                    fill=A["peach"], **o())]
    if lit:
        parts += [ellipse(30, 42, 18, 7, fill=A["glow"], **o(w=2)), circle(30, 44, 26, fill=A["glow"], opacity=0.25)]
    else:
        parts.append(ellipse(30, 42, 18, 7, fill="#8a7a60", **o(w=2)))
    return parts


def light_pool():
    return [ellipse(100, 60, 96, 56, fill=A["glow"], opacity=0.12), ellipse(100, 60, 70, 40, fill=A["glow"], opacity=0.15),
            ellipse(100, 60, 40, 22, fill=A["glow"], opacity=0.18)]


def cocoon(face=True, who="Qiang CH1"):
    """A child wrapped in the spider's silk (the classmate unless `who` names another), or the empty wrap."""
    k = D.ink
    parts = [ellipse(40, 136, 26, 5, fill=D.shade, opacity=0.25), line(40, 0, 40, 18, stroke="#e8e0f0", stroke_width=3),
             path(d("M", 40, 14, "Q", 76, 30, 70, 86, "Q", 64, 134, 40, 134, "Q", 16, 134, 10, 86, "Q", 4, 30, 40, 14, "Z"),
                  fill="#ede6f5", **o())]
    for n in range(7):
        y = 30 + n * 15
        parts.append(path(d("M", 12, y, "Q", 40, y + 10, 68, y - 4), fill="none", stroke="#c9bedb", stroke_width=2))
    if face:
        kid = creatures.cast.PEOPLE.get(who) or creatures.cast.PLAYER[who]
        parts += [circle(40, 44, 14, fill=kid.skin, **o(w=2)),
                  path(d("M", 33, 44, "q", 3, 3, 6, 0, "M", 41, 44, "q", 3, 3, 6, 0), fill="none", **o(w=1.8)),
                  path(d("M", 26, 36, "Q", 40, 22, 54, 36), fill="#ede6f5", **o(w=2))]
    return parts


def torn_cocoon():
    """The classmate's cocoon once he is out: empty, split open where his face was, the silk hanging loose."""
    parts = cocoon(face=False)
    parts += [path(d("M", 40, 24, "Q", 58, 40, 52, 70, "Q", 40, 80, 28, 70, "Q", 22, 40, 40, 24, "Z"), fill="#4a3f63",
                   **o(w=2)),
              path(d("M", 28, 70, "Q", 24, 84, 30, 94, "M", 52, 70, "Q", 58, 86, 50, 96), fill="none", stroke="#c9bedb",
                   stroke_width=2)]
    return parts


def spider_web():
    k = "#e8e0f0"
    parts = []
    for n in range(7):
        a = math.pi / 2 * n / 6
        parts.append(line(0, 0, math.cos(a) * 196, math.sin(a) * 196, stroke=k, stroke_width=2))
    for r in (40, 80, 120, 160):
        pts = []
        for n in range(7):
            a = math.pi / 2 * n / 6
            pts += [math.cos(a) * r, math.sin(a) * r]
        parts.append(path(d("M", *pts[:2], *sum([["Q", (pts[i - 2] + pts[i]) / 2 * 0.92, (pts[i - 1] + pts[i + 1]) / 2 * 0.92,
                                                   pts[i], pts[i + 1]] for i in range(2, len(pts), 2)], [])), fill="none",
                          stroke=k, stroke_width=1.8))
    return parts


def rope_segment():
    parts = [rect(3, 0, 8, 60, fill="#c8a46a", stroke="#6a4a30", stroke_width=1.5)]
    for y in range(0, 60, 10):
        parts.append(line(3, y + 2, 11, y + 8, stroke="#6a4a30", stroke_width=1.5))
    return parts


def hanging_body():
    return [line(35, 0, 35, 14, stroke="#c8a46a", stroke_width=6), translate(-5, 6, *cocoon(face=True, who="CH1 Player"))]


# ---- The spider chase's obstacles -------------------------------------------------------------------------

def toy_blocks():
    parts = [ellipse(50, 74, 46, 6, fill=D.shade, opacity=0.25)]
    for x, y, c, letter in ((8, 38, A["candy"], 0), (48, 38, A["sky"], 1), (28, 4, A["butter"], 2)):
        parts += [rect(x, y, 36, 34, rx=4, fill=c, **o()), star(x + 18, y + 17, 8, "#ffffff") if letter == 0 else
                  circle(x + 18, y + 17, 8, fill="#ffffff", **o(w=2)) if letter == 1 else
                  polygon([(x + 18, y + 8), (x + 27, y + 25), (x + 9, y + 25)], fill="#ffffff", **o(w=2))]
    return parts


def ball():
    return [ellipse(35, 66, 28, 5, fill=D.shade, opacity=0.25), circle(35, 34, 30, fill=A["candy"], **o()),
            path(d("M", 8, 26, "Q", 35, 40, 62, 26), fill="none", stroke="#ffffff", stroke_width=6),
            path(d("M", 24, 6, "Q", 34, 34, 26, 62), fill="none", stroke=A["butter"], stroke_width=6),
            circle(24, 20, 5, fill="#ffffff", opacity=0.6)]


def crayon_box():
    parts = [ellipse(45, 56, 42, 5, fill=D.shade, opacity=0.25)]
    for n, c in enumerate((A["candy"], A["butter"], A["mint"], A["sky"], A["grape"])):
        x = 14 + n * 13
        parts += [rect(x, 4 + (n % 2) * 4, 10, 30, fill=c, **o(w=2)), polygon([(x, 4 + (n % 2) * 4), (x + 5, -4 + (n % 2) * 4),
                                                                             (x + 10, 4 + (n % 2) * 4)], fill=c, **o(w=2))]
    parts += [rect(6, 22, 78, 34, rx=4, fill=A["sky"], **o()), star(45, 39, 8, A["butter"])]
    return parts


def easel():
    return [ellipse(45, 118, 40, 5, fill=D.shade, opacity=0.25), line(20, 118, 40, 10, **o(w=5)), line(70, 118, 50, 10, **o(w=5)),
            line(45, 10, 45, 118, **o(w=4)), rect(14, 14, 62, 54, rx=2, fill="#ffffff", **o()),
            circle(34, 36, 8, fill=A["candy"], opacity=0.8), path(d("M", 20, 60, "Q", 45, 40, 70, 60), fill="none",
                                                                 stroke=A["mint"], stroke_width=4),
            rect(12, 68, 66, 6, rx=2, fill="#b98a62", **o(w=2))]


def table(w):
    return [ellipse(w / 2, 92, w / 2 - 6, 6, fill=D.shade, opacity=0.25), rect(6, 20, w - 12, 18, rx=5, fill="#f5b49c", **o()),
            line(16, 38, 16, 90, **o(w=6)), line(w - 16, 38, w - 16, 90, **o(w=6)),
            rect(8, 14, w - 16, 10, rx=4, fill="#f7c8b4", **o(w=2))]


def bench(w):
    return [ellipse(w / 2, 58, w / 2 - 6, 5, fill=D.shade, opacity=0.25), rect(4, 14, w - 8, 16, rx=5, fill=A["mint"], **o()),
            line(14, 30, 14, 56, **o(w=6)), line(w - 14, 30, w - 14, 56, **o(w=6))]


# ---- The real rooms (chapter 1's interludes, chapters 2 and 3) --------------------------------------------

def real_bed():
    return [rect(4, 10, 92, 170, rx=6, fill="#8b7560", **o(R)), rect(10, 16, 80, 158, rx=4, fill="#dfe3e8", **o(R)),
            rect(16, 22, 68, 30, rx=8, fill="#ffffff", **o(R, 2)), rect(10, 70, 80, 104, rx=4, fill="#56657e", **o(R)),
            line(10, 90, 90, 90, stroke=R.ink, stroke_width=1.5, opacity=0.3)]


def real_table():
    return [rect(6, 20, 148, 16, rx=2, fill="#9b7b5e", **o(R)), line(16, 36, 16, 96, **o(R, 6)), line(144, 36, 144, 96, **o(R, 6)),
            rect(40, 8, 24, 14, rx=2, fill="#efe9da", **o(R, 2)), circle(110, 14, 7, fill="#c8a14c", **o(R, 2))]


def real_sofa():
    return [rect(4, 20, 192, 70, rx=14, fill="#7d8a5a", **o(R)), rect(4, 50, 40, 50, rx=10, fill="#6d7a4c", **o(R)),
            rect(156, 50, 40, 50, rx=10, fill="#6d7a4c", **o(R)), rect(44, 56, 112, 40, rx=6, fill="#8a9766", **o(R)),
            line(100, 56, 100, 96, stroke=R.ink, stroke_width=1.5, opacity=0.4)]


def bottle():
    return [rect(10, 20, 16, 40, rx=5, fill="#5f7a4a", **o(R, 2)), rect(14, 4, 8, 18, rx=2, fill="#5f7a4a", **o(R, 2)),
            rect(12, 32, 12, 14, fill="#efe9da", opacity=0.8)]


def draw(art):
    T = "Chapter 1: tiles"
    P = "Chapter 1: props"
    tile = dict(colour=D.floor)
    art.picture(T, "Chapter1/Tiles/Floor Boards", 100, 100, floor_boards(D, D.floor, D.floor_dark, D.floor_line),
                "the kindergarten's floor of mint boards, one cell", **tile)
    art.picture(T, "Chapter1/Tiles/Floor Mat", 100, 100, floor_mat(), "soft play mats, one cell (where children sleep)", **tile)
    art.picture(T, "Chapter1/Tiles/Floor Rainbow", 100, 100, floor_rainbow(), "the rainbow class's carpet, one cell", **tile)
    art.picture(T, "Chapter1/Tiles/Floor Corridor", 100, 100, floor_checker("#c9bde6", "#ddd3f0", D),
                "the corridors' lilac checker, one cell", **tile)
    art.picture(T, "Chapter1/Tiles/Floor Office", 100, 100, floor_boards(D, "#8d7aa8", "#6e5c8c", "#54456e", False),
                "the teachers' office's dusky boards, one cell", **tile)
    for name, kw, what in (("Wall", {}, "a wall's face: starry wallpaper over a cream wainscot"),
                           ("Wall Window", {"window": True}, "a wall with a window on the night sky"),
                           ("Wall Corridor", {"pattern": "stripes"}, "a corridor wall, striped")):
        art.picture(T, f"Chapter1/Tiles/{name}", 100, 150, wall(D, D.wall, D.wall_trim, A["cream"], **kw),
                    f"{what} (one cell wide, its bottom on the floor line)", pivot=(0.5, 0), colour=D.wall)
    art.picture(T, "Chapter1/Tiles/Wall Top", 100, 100, wall_top(D), "the top of a wall seen from above, one cell",
                colour=D.ink)
    for name, colour, kind, what in (("Door Class", A["peach"], "class", "the big-tree class's door with the dog"),
                                     ("Door Rainbow", A["sky"], "rainbow", "the rainbow class's arched door"),
                                     ("Door Office", "#9a7a9e", "office", "the teachers' office's door")):
        art.picture(T, f"Chapter1/Tiles/{name}", 100, 160, [door(D, colour, kind), door(D, colour, kind, True)],
                    f"{what}: frame 0 shut, frame 1 open", pivot=(0.5, 0), colour=colour)
    art.picture(P, "Chapter1/Props/Key", 40, 60, key(), "the classroom key (big-tree class)", pivot=(0.5, 4 / 60),
                colour="#f2c14e")
    art.picture(P, "Chapter1/Props/Sparkle", 40, 40, [sparkle(k) for k in range(3)], "the sparkle on things to pick up",
                colour="#fff3b0")
    art.picture(P, "Chapter1/Props/Lectern", 110, 130, lectern(), "the lectern", pivot=(0.5, 6 / 130), colour="#b98a62")
    art.picture(P, "Chapter1/Props/Lectern Doll", 110, 130, [lectern(k) for k in range(4)],
                "the doll at the lectern: 0 slumped, 1 whip raised, 2 whip cracked, 3 standing up",
                pivot=(0.5, 6 / 130), colour="#b98a62")
    art.picture(P, "Chapter1/Props/Clock", 110, 160, [clock(k) for k in range(4)],
                "the woodpecker class's clock: 0 pointer up, 1 half-way, 2 down, 3 broken", pivot=(0.5, 4 / 160),
                colour="#9a6c8e")
    art.picture(P, "Chapter1/Props/Blackboard", 240, 110, [blackboard(False), blackboard(True)],
                "the woodpecker class's blackboard: frame 0 shut, frame 1 swung open on the way out", colour="#3f5e55")
    art.picture(P, "Chapter1/Props/Keyhole", 80, 100, [keyhole(k) for k in range(3)],
                "the keyhole that rises from the floor: 0 sunk, 1 rising, 2 risen", pivot=(0.5, 8 / 100),
                colour="#b7accb")
    art.picture(P, "Chapter1/Props/Stone Button", 90, 60, [stone_button(k) for k in range(3)],
                "the stone button in the floor: 0 up, 1 half pressed, 2 pressed", colour="#b7accb")
    for n in range(6):
        art.picture(P, f"Chapter1/Props/Soft Block {n + 1}", 90, 90, soft_block(n),
                    f"a soft block of the box game, its {BLOCK_PICTURES[n]} picture", colour=BLOCK_COLOURS[n])
        art.picture(P, f"Chapter1/Props/Soft Block {n + 1} Fixed", 90, 90, soft_block(n, True),
                    f"soft block {n + 1} fixed in its slot: its other picture", colour=BLOCK_COLOURS[n])
    art.picture(P, "Chapter1/Props/Block Slot", 100, 100, slot(), "a slot of the box game's board", colour="#1d183040")
    art.picture(P, "Chapter1/Props/Block Board", 120, 120, board_panel(),
                "the box game's board (sliced: stretch it to any size)", border=(36, 36, 36, 36), colour="#f4ecd8")
    art.picture(P, "Chapter1/Props/Small Box", 80, 80, [small_box(k) for k in range(3)],
                "the rainbow class's small box: 0 shut, 1 with the six pictures, 2 risen", pivot=(0.5, 4 / 80),
                colour="#c9a0d6")
    art.picture(P, "Chapter1/Props/Music Box", 90, 70,
                [ellipse(45, 64, 38, 5, fill=D.shade, opacity=0.25), translate(42, 44, *music_box(), scale=0.45)],
                "the music box of the dream (the dialogue demo's examined object)", pivot=(0.5, 6 / 70), colour="#b98a62")
    art.picture(P, "Chapter1/Props/Tunnel", 110, 110, tunnel(), "the play tunnel out of the rainbow class",
                pivot=(0.5, 6 / 110), colour=A["sky"])
    art.picture(P, "Chapter1/Props/Statue", 90, 170, [statue(False), statue(True)],
                "the rainbow class's statue: frame 0 still, frame 1 moved, its eyes alight", pivot=(0.5, 4 / 170),
                colour="#c7bedb")
    art.picture(P, "Chapter1/Props/Magnifier", 60, 90, magnifier(),
                "the rainbow class's magnifying glass on its stand (its eye is \"Magnifier Eye\")", pivot=(0.5, 4 / 90),
                colour="#dff1fb")
    art.picture(P, "Chapter1/Props/Magnifier Eye", 40, 30, magnifier_eye(),
                "the eye that looks out of the rainbow class's magnifying glass", colour="#ffffff")
    art.picture(P, "Chapter1/Props/Painting", 130, 100, [painting(False), painting(True)],
                "the painting on the rainbow class's wall: frame 0 sunny, frame 1 changed", colour="#b98a62")
    art.picture(P, "Chapter1/Props/Big Tree", 320, 420, big_tree(), "the big tree of the big-tree class",
                pivot=(0.5, 8 / 420), colour="#8fc9b1")
    art.picture(P, "Chapter1/Props/Toy Shelf", 110, 130, toy_shelf(), "a shelf of toys", pivot=(0.5, 2 / 130),
                colour="#c4a2d4")
    art.picture(P, "Chapter1/Props/Toy Box", 90, 70, toy_box(), "a toy box", pivot=(0.5, 4 / 70), colour=A["sky"])
    for name, colour in (("Sleeping Mat", A["lilac"]), ("Sleeping Mat Mint", A["mint"])):
        art.picture(P, f"Chapter1/Props/{name}", 110, 60, sleeping_mat(colour), "a child's sleeping mat", colour=colour)
    art.picture(P, "Chapter1/Props/Teacher Desk", 160, 110, teacher_desk(), "the teacher's desk",
                pivot=(0.5, 4 / 110), colour="#9a7a9e")
    art.picture(P, "Chapter1/Props/Small Chair", 60, 80, chair(A["butter"]), "a small chair", pivot=(0.5, 4 / 80),
                colour=A["butter"])
    for n in range(2):
        art.picture(P, f"Chapter1/Props/Crayon Drawing {n + 1}", 70, 60, crayon_drawing(n),
                    "a child's crayon drawing pinned on a wall", colour="#fff4dc")
    art.picture(P, "Chapter1/Props/Save Point", 60, 60, [save_point(k) for k in range(2)],
                "the checkpoint's glowing star", colour="#fff3b0")
    art.picture(P, "Chapter1/Props/Examine Bubble", 60, 50, [bubble(k) for k in range(3)],
                "the bubble that rises over an examine object (its dots fill in)", pivot=(0.5, 0), colour="#ffffff")
    art.picture(P, "Chapter1/Props/Floor Marker", 100, 100, floor_marker(), "the drag tutorial's marker on the floor",
                colour="#fff3b0")
    art.picture(P, "Chapter1/Props/Tutorial Arrow", 50, 50, arrow(A["butter"]),
                "the tutorial's arrow (points up: turn it)", colour=A["butter"])
    art.picture(P, "Chapter1/Props/Ceiling Lamp", 60, 72, [ceiling_lamp(False), ceiling_lamp(True)],
                "a corridor lamp: frame 0 off, frame 1 lit", pivot=(0.5, 1), colour=A["peach"])
    art.picture(P, "Chapter1/Props/Light Pool", 200, 120, light_pool(), "the pool of a lamp's light on the floor",
                colour="#fff3b040")
    art.picture(P, "Chapter1/Props/Cocoon", 80, 140, cocoon(), "the classmate wrapped in the spider's cocoon",
                pivot=(0.5, 1), colour="#ede6f5")
    art.picture(P, "Chapter1/Props/Cocoon Torn", 80, 140, torn_cocoon(),
                "the classmate's cocoon torn open, empty (drawn under the wrapped one until he is freed)",
                pivot=(0.5, 1), colour="#ede6f5")
    art.picture(P, "Chapter1/Props/Spider Web", 200, 200, spider_web(), "a web in a corner (top left; flip for the others)",
                pivot=(0, 1), colour="#e8e0f0")
    art.picture(P, "Chapter1/Props/Rope", 14, 60, rope_segment(), "a link of the rope scene's rope (hangs from its top)",
                pivot=(0.5, 1), colour="#c8a46a")
    art.picture(P, "Chapter1/Props/Hanging Body", 70, 150, hanging_body(),
                "the caught runner hanging in the spider's silk (the rope scene; hangs from its top)", pivot=(0.5, 1),
                colour="#ede6f5")
    C = "Chapter 1: the spider chase's obstacles"
    for name, w, h, parts, what in (("Toy Blocks", 100, 80, toy_blocks(), "a stack of toy blocks"),
                                    ("Ball", 70, 70, ball(), "a ball"), ("Chair", 60, 80, chair(A["mint"]), "a chair"),
                                    ("Crayon Box", 90, 60, crayon_box(), "a box of crayons"),
                                    ("Easel", 90, 120, easel(), "an easel"), ("Table", 110, 96, table(110), "a table"),
                                    ("Long Table", 200, 96, table(200), "a long table"),
                                    ("Bench", 150, 60, bench(150), "a bench"),
                                    ("Wide Bench", 240, 60, bench(240), "a wide bench")):
        art.picture(C, f"Chapter1/Obstacles/{name}", w, h, parts, f"an obstacle of the spider chase: {what}",
                    pivot=(0.5, 6 / h), colour=A["sky"])
    RT = "The real rooms"
    art.picture(RT, "Real/Tiles/Floor Wood", 100, 100, floor_boards(R, "#9b7e62", "#856a50", "#6a5440", False),
                "a real home's wooden floor, one cell", colour="#9b7e62")
    art.picture(RT, "Real/Tiles/Floor Linoleum", 100, 100, floor_checker("#a9a69c", "#b7b4aa", R),
                "the school's linoleum, one cell", colour="#a9a69c")
    art.picture(RT, "Real/Tiles/Floor Street", 100, 100, floor_checker("#6f7278", "#787b81", R),
                "the street's paving, one cell", colour="#6f7278")
    for name, kw, what in (("Wall", {"pattern": None}, "a real wall: paint over a green dado"),
                           ("Wall Window", {"pattern": None, "window": True}, "a real wall with a window")):
        art.picture(RT, f"Real/Tiles/{name}", 100, 150, wall(R, R.wall, R.wall_dark, R.wall_trim, **kw),
                    f"{what} (one cell wide, its bottom on the floor line)", pivot=(0.5, 0), colour=R.wall)
    art.picture(RT, "Real/Tiles/Wall Top", 100, 100, wall_top(R), "the top of a real wall seen from above", colour=R.ink)
    art.picture(RT, "Real/Tiles/Door", 100, 160, [door(R, "#8b7560", "office"), door(R, "#8b7560", "office", True)],
                "a real door: frame 0 shut, frame 1 open", pivot=(0.5, 0), colour="#8b7560")
    art.picture(RT, "Real/Props/Bed", 100, 184, real_bed(), "a bed seen from above (home)", pivot=(0.5, 0.5),
                colour="#56657e")
    art.picture(RT, "Real/Props/Table", 160, 100, real_table(), "a table (home)", pivot=(0.5, 4 / 100), colour="#9b7b5e")
    art.picture(RT, "Real/Props/Sofa", 200, 104, real_sofa(), "a sofa (home)", pivot=(0.5, 4 / 104), colour="#7d8a5a")
    art.picture(RT, "Real/Props/Bottle", 36, 64, bottle(), "the father's bottle", pivot=(0.5, 4 / 64), colour="#5f7a4a")
