"""People: one rig for every child and adult, seen from the front (facing down), the back (facing up) and the
side (facing left; facing right is its mirror), in the poses the game animates.

A figure stands on the ground line of its canvas, its feet GROUND pixels above the bottom edge; its
picture's pivot is that point (see pivot()). Parts are flat shapes outlined in the palette's ink; far limbs
are dimmed with the shade tone.
"""

import math
from dataclasses import dataclass, field, replace

import look
from svg import circle, d, ellipse, g, path, polyline, rect

GROUND = 8  # pixels from the bottom edge to the soles


@dataclass
class Person:
    pal: look.Palette
    height: float                 # soles to the top of the head
    head: float                   # head radius
    skin: str
    hair: str
    hair_style: str               # messy, short, crop, bob, long, bun, ponytail, spiky, quiff, mohawk, bald
    top: str
    top_style: str                # pyjama, shirt, uniform, hoodie, dress, suit, jacket, vest, tee
    bottom: str
    bottom_style: str = "trousers"  # trousers, shorts, skirt
    shoes: str = "#3a3040"
    legs: float = 0.42            # share of the body below the head that is legs
    build: float = 1.0            # width of the torso against the head
    limb: float = 0.0             # limb thickness (0: from the head)
    extras: tuple = ()            # glasses, tie, ribbon, stars, apron, belly, stubble, blush, bandage, studs
    detail: str = ""              # a second colour of the outfit (stars, apron, tie, ribbon)
    width: int = 0                # canvas width (0: from the figure)
    head_kind: str = "human"      # human, or a creature's head (heads.py): crow, moon, lion, board

    def canvas(self):
        w = self.width or int(math.ceil(max(self.head * 2.9, self.head * 2 * self.build * 1.2 + 24) / 2) * 2)
        h = int(math.ceil(self.height + GROUND + 14))
        return w, h


def pivot(person):
    w, h = person.canvas()
    return [0.5, round(GROUND / h, 4)]


LW = look.LINE_WORLD


class line_weight:
    """Draws with another line weight inside a with-block (portraits share the hair and face shapes)."""

    def __init__(self, weight):
        self.weight = weight

    def __enter__(self):
        global LW
        self.saved, LW = LW, self.weight

    def __exit__(self, *exc):
        global LW
        LW = self.saved


def outlined(shape_fn, colour, ink, lw=LW, **extra):
    return shape_fn(fill=colour, stroke=ink, stroke_width=lw, stroke_linejoin="round", **extra)


def limb(points, width, colour, ink, dim=0.0, shade=None):
    """A limb: a stroked polyline in the ink, then in its colour, rounded at the ends and joints."""
    pts = [(round(x, 2), round(y, 2)) for x, y in points]
    parts = [polyline(pts, fill="none", stroke=ink, stroke_width=width + 2 * LW, stroke_linecap="round",
                      stroke_linejoin="round"),
             polyline(pts, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round",
                      stroke_linejoin="round")]
    if dim:
        parts.append(polyline(pts, fill="none", stroke=shade, stroke_width=width, stroke_linecap="round",
                              stroke_linejoin="round", opacity=dim))
    return parts


@dataclass
class Pose:
    bob: float = 0.0              # whole body up (pixels)
    lift: tuple = (0.0, 0.0)      # front/back view: each foot raised
    stride: tuple = (0.0, 0.0)    # side view: each leg's angle (degrees, forward positive)
    knee: tuple = (0.0, 0.0)      # side view: each knee's bend (degrees)
    arm: tuple = (0.0, 0.0)       # arm swing (degrees, forward positive) near / far
    elbow: tuple = (0.0, 0.0)     # elbow bend (degrees)
    lean: float = 0.0             # side view: upper body lean forward (degrees)
    squash: float = 0.0           # legs shortened (crouch), pixels
    reach: bool = False           # both arms forward, holding (drag)
    guard: bool = False           # side view: fists up before the chin (a fighter's guard)
    arms_up: bool = False
    tuck: bool = False            # legs pulled up (jump)
    blink: bool = False


def pose_for(action, frame, frames):
    t = frame / frames
    s = math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    if action == "Idle":
        return Pose(bob=1.0 if frame % 2 else 0.0, blink=frame == frames - 1 and frames > 2)
    if action == "Walk":
        return Pose(bob=abs(s) * 2, lift=(max(0, s) * 5, max(0, -s) * 5), stride=(s * 22, -s * 22),
                    knee=(max(0, -c) * 18 + 4, max(0, c) * 18 + 4), arm=(-s * 28, s * 28), elbow=(10, 10))
    if action == "Run":
        return Pose(bob=abs(s) * 4 + 2, lift=(max(0, s) * 10, max(0, -s) * 10), stride=(s * 38, -s * 38),
                    knee=(max(0, -c) * 55 + 15, max(0, c) * 55 + 15), arm=(-s * 55, s * 55),
                    elbow=(70, 70), lean=10)
    if action == "Drag":
        return Pose(bob=abs(s) * 1.5, lift=(max(0, s) * 4, max(0, -s) * 4), stride=(-12 + s * 14, -12 - s * 14),
                    knee=(12, 12), lean=-14, reach=True)
    if action == "Jump":
        return [Pose(squash=9, arm=(-40, -40), elbow=(20, 20), lean=14, knee=(60, 60), stride=(20, 20)),
                Pose(bob=20, arms_up=True, tuck=True, knee=(70, 70), stride=(35, 10)),
                Pose(bob=8, arm=(85, 85), elbow=(0, 0), lean=40, knee=(30, 30), stride=(-20, -35))][frame]
    raise ValueError(action)


def rotate_point(x, y, cx, cy, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a)


class Body:
    """Where a person's parts go on a canvas for a pose."""

    def __init__(self, p, pose):
        self.p = p
        self.w, self.h = p.canvas()
        self.cx = self.w / 2
        self.ground = self.h - GROUND
        r = p.head
        below = p.height - 2 * r
        self.leg = below * p.legs - pose.squash
        self.torso_h = below * (1 - p.legs) + (1 if p.legs < 0.45 else 0)
        top = self.ground - pose.bob
        self.hip = top - self.leg
        self.shoulder = self.hip - self.torso_h
        self.head_y = self.shoulder - r * (0.78 if p.legs < 0.45 else 0.9)
        self.tw = r * 1.45 * p.build
        self.lw = p.limb or max(6.0, r * 0.34)
        self.arm = self.torso_h * (0.92 if p.legs < 0.45 else 0.88)
        self.pose = pose


# ---- Hair ----------------------------------------------------------------------------------------------

def hair_front(style, r, colour, ink):
    """Hair over the head's front, head centre at (0, 0)."""
    o = dict(fill=colour, stroke=ink, stroke_width=LW, stroke_linejoin="round")
    if style == "bald":
        return [path(d("M", -r * 1.0, 0.05 * r, "Q", -r * 1.05, -r * 0.5, -r * 0.72, -r * 0.5, "L", -r * 0.66,
                       r * 0.05, "Z"), **o),
                path(d("M", r * 1.0, 0.05 * r, "Q", r * 1.05, -r * 0.5, r * 0.72, -r * 0.5, "L", r * 0.66,
                       r * 0.05, "Z"), **o)]
    if style in ("short", "crop", "quiff"):
        top = -r * (1.22 if style == "quiff" else 1.08)
        part = d("M", -r * 1.02, r * 0.05, "C", -r * 1.1, -r * 0.8, -r * 0.5, top, r * 0.1, top,
                 "C", r * 0.8, top, r * 1.12, -r * 0.7, r * 1.02, r * 0.05,
                 "L", r * 0.86, -r * 0.2, "Q", r * 0.3, -r * 0.5, -r * 0.15, -r * 0.42,
                 "Q", -r * 0.6, -r * 0.35, -r * 0.86, -r * 0.15, "Z")
        return [path(part, **o)]
    if style == "messy":
        pts = ["M", -r * 1.05, r * 0.15, "C", -r * 1.15, -r * 0.9, -r * 0.45, -r * 1.15, r * 0.05, -r * 1.1,
               "C", r * 0.75, -r * 1.1, r * 1.2, -r * 0.7, r * 1.05, r * 0.15]
        # the fringe: four tufts across the forehead
        fringe = [(0.9, -0.25), (0.62, -0.02), (0.38, -0.34), (0.1, -0.05), (-0.18, -0.36), (-0.45, -0.06),
                  (-0.68, -0.32), (-0.92, 0.0)]
        for fx, fy in fringe:
            pts += ["L", r * fx, r * fy]
        pts += ["Z"]
        tuft = d("M", -r * 0.1, -r * 1.06, "Q", r * 0.05, -r * 1.45, r * 0.42, -r * 1.38, "Q", r * 0.18,
                 -r * 1.25, r * 0.2, -r * 1.04, "Z")
        return [path(tuft, **o), path(d(*pts), **o)]
    if style in ("bob", "long", "ponytail", "bun"):
        drop = {"bob": 0.55, "long": 1.35, "ponytail": 0.1, "bun": 0.1}[style]
        outer = d("M", -r * 1.08, r * drop, "C", -r * 1.2, -r * 0.9, -r * 0.5, -r * 1.12, 0, -r * 1.12,
                  "C", r * 0.5, -r * 1.12, r * 1.2, -r * 0.9, r * 1.08, r * drop,
                  "L", r * 0.78, r * drop, "L", r * 0.8, -r * 0.3, "Q", 0, -r * 0.55, -r * 0.8, -r * 0.3,
                  "L", -r * 0.78, r * drop, "Z")
        parts = []
        if style == "bun":
            parts.append(circle(0, -r * 1.22, r * 0.42, **o))
        parts.append(path(outer, **o))
        if style in ("bob",):
            parts.append(path(d("M", -r * 0.78, -r * 0.3, "L", r * 0.78, -r * 0.3), stroke=ink,
                              stroke_width=LW * 0.6, fill="none", opacity=0.35))
        return parts
    if style == "spiky":
        pts = ["M", -r * 1.05, r * 0.1]
        spikes = [(-1.2, -0.6), (-0.8, -0.75), (-0.95, -1.3), (-0.4, -1.05), (-0.3, -1.55), (0.15, -1.1),
                  (0.5, -1.5), (0.6, -1.0), (1.15, -1.2), (0.95, -0.6), (1.25, -0.35), (1.05, 0.1)]
        for sx, sy in spikes:
            pts += ["L", r * sx, r * sy]
        pts += ["L", r * 0.8, -r * 0.3, "L", r * 0.45, -r * 0.5, "L", r * 0.2, -r * 0.25, "L", -r * 0.15,
                -r * 0.5, "L", -r * 0.45, -r * 0.28, "L", -r * 0.8, -r * 0.35, "Z"]
        return [path(d(*pts), **o)]
    if style == "mohawk":
        crest = d("M", -r * 0.3, -r * 0.85, "L", -r * 0.45, -r * 1.6, "L", -r * 0.1, -r * 1.25, "L", 0, -r * 1.75,
                  "L", r * 0.15, -r * 1.25, "L", r * 0.45, -r * 1.6, "L", r * 0.3, -r * 0.85, "Z")
        sides = d("M", -r * 1.0, -r * 0.05, "Q", -r * 1.0, -r * 0.75, -r * 0.3, -r * 0.95, "L", r * 0.3, -r * 0.95,
                  "Q", r * 1.0, -r * 0.75, r * 1.0, -r * 0.05, "L", r * 0.85, -r * 0.3, "L", -r * 0.85, -r * 0.3,
                  "Z")
        return [path(sides, fill=ink, opacity=0.45), path(crest, **o)]
    raise ValueError(style)


def hair_back(style, r, colour, ink):
    """Hair seen from behind, covering the head, centre (0, 0)."""
    o = dict(fill=colour, stroke=ink, stroke_width=LW, stroke_linejoin="round")
    if style == "bald":
        return [path(d("M", -r, r * 0.1, "Q", -r * 0.9, r * 0.75, 0, r * 0.78, "Q", r * 0.9, r * 0.75, r, r * 0.1,
                       "L", r * 0.8, -r * 0.15, "Q", 0, r * 0.1, -r * 0.8, -r * 0.15, "Z"), **o)]
    drop = {"short": 0.62, "crop": 0.55, "quiff": 0.6, "messy": 0.7, "bob": 0.85, "long": 1.9, "ponytail": 0.7,
            "bun": 0.7, "spiky": 0.6, "mohawk": 0.5}[style]
    shape = d("M", -r * 1.04, r * drop * 0.6, "C", -r * 1.2, -r * 0.9, -r * 0.5, -r * 1.12, 0, -r * 1.12,
              "C", r * 0.5, -r * 1.12, r * 1.2, -r * 0.9, r * 1.04, r * drop * 0.6,
              "Q", r * 0.9, r * drop, 0, r * drop, "Q", -r * 0.9, r * drop, -r * 1.04, r * drop * 0.6, "Z")
    parts = []
    if style == "bun":
        parts.append(circle(0, -r * 1.18, r * 0.42, **o))
    if style == "spiky":
        parts.append(path(d("M", -r * 0.9, -r * 0.6, "L", -r * 0.95, -r * 1.3, "L", -r * 0.35, -r * 1.0, "L",
                            -r * 0.3, -r * 1.55, "L", r * 0.15, -r * 1.08, "L", r * 0.5, -r * 1.5, "L", r * 0.6,
                            -r * 0.95, "L", r * 1.15, -r * 1.2, "L", r * 0.95, -r * 0.5, "Z"), **o))
    if style == "mohawk":
        parts.append(path(d("M", -r * 0.3, -r * 0.85, "L", -r * 0.45, -r * 1.6, "L", -r * 0.1, -r * 1.25, "L", 0,
                            -r * 1.75, "L", r * 0.15, -r * 1.25, "L", r * 0.45, -r * 1.6, "L", r * 0.3, -r * 0.85,
                            "Z"), **o))
        return [path(d("M", -r, 0, "Q", -r, -r, 0, -r, "Q", r, -r, r, 0, "Q", r, r * 0.6, 0, r * 0.7,
                       "Q", -r, r * 0.6, -r, 0, "Z"), fill=ink, opacity=0.45)] + parts
    parts.append(path(shape, **o))
    if style == "messy":
        parts.append(path(d("M", -r * 0.6, r * 0.55, "L", -r * 0.4, r * 0.9, "L", -r * 0.15, r * 0.62, "L", r * 0.1,
                            r * 0.92, "L", r * 0.35, r * 0.6, "L", r * 0.55, r * 0.85, "L", r * 0.7, r * 0.5),
                          **o))
        parts.append(path(d("M", -r * 0.1, -r * 1.06, "Q", r * 0.05, -r * 1.45, r * 0.42, -r * 1.38, "Q",
                            r * 0.18, -r * 1.25, r * 0.2, -r * 1.04, "Z"), **o))
    if style == "ponytail":
        parts.append(path(d("M", -r * 0.22, r * 0.3, "Q", -r * 0.35, r * 1.3, 0, r * 1.6, "Q", r * 0.35, r * 1.3,
                            r * 0.22, r * 0.3, "Z"), **o))
    return parts


def hair_side(style, r, colour, ink):
    """Hair of a head in profile facing left, centre (0, 0)."""
    o = dict(fill=colour, stroke=ink, stroke_width=LW, stroke_linejoin="round")
    if style == "bald":
        return [path(d("M", r * 0.05, -r * 0.05, "Q", r * 0.2, -r * 0.55, r * 0.8, -r * 0.55, "Q", r * 1.08, -r * 0.1,
                       r * 0.85, r * 0.45, "Q", r * 0.45, r * 0.3, r * 0.4, r * 0.0, "Z"), **o)]
    back = {"short": 0.55, "crop": 0.45, "quiff": 0.5, "messy": 0.65, "bob": 0.8, "long": 1.85, "ponytail": 0.5,
            "bun": 0.5, "spiky": 0.5, "mohawk": 0.3}[style]
    front = -0.9 if style in ("bob", "long", "bun", "ponytail") else -0.95
    pts = ["M", r * front, -r * 0.2, "C", -r * 1.0, -r * 0.95, -r * 0.3, -r * 1.15, r * 0.2, -r * 1.12,
           "C", r * 0.9, -r * 1.05, r * 1.2, -r * 0.45, r * 1.05, r * back,
           "L", r * 0.55, r * back * 0.9, "Q", r * 0.35, r * 0.0, r * 0.05, -r * 0.15]
    if style == "messy":
        pts += ["L", -r * 0.25, -r * 0.45, "L", -r * 0.45, -r * 0.1, "L", -r * 0.6, -r * 0.5, "L", -r * 0.95, -r * 0.2]
    elif style in ("bob", "long", "bun", "ponytail"):
        pts += ["Q", -r * 0.4, -r * 0.5, -r * 0.9, -r * 0.3]
    else:
        pts += ["Q", -r * 0.5, -r * 0.55, r * front, -r * 0.2]
    pts += ["Z"]
    parts = []
    if style == "bun":
        parts.append(circle(r * 0.55, -r * 1.05, r * 0.42, **o))
    if style == "ponytail":
        parts.append(path(d("M", r * 0.85, -r * 0.3, "Q", r * 1.7, r * 0.2, r * 1.25, r * 1.3, "Q", r * 1.2, r * 0.5,
                            r * 0.75, r * 0.2, "Z"), **o))
    if style == "spiky":
        parts.append(path(d("M", -r * 0.7, -r * 0.7, "L", -r * 1.25, -r * 1.05, "L", -r * 0.45, -r * 1.05, "L",
                            -r * 0.4, -r * 1.6, "L", r * 0.1, -r * 1.1, "L", r * 0.5, -r * 1.5, "L", r * 0.65,
                            -r * 0.95, "L", r * 1.3, -r * 0.95, "L", r * 0.95, -r * 0.4, "Z"), **o))
    if style == "mohawk":
        return [path(d("M", r * 0.0, -r * 0.1, "Q", r * 0.1, -r * 0.95, r * 0.7, -r * 0.8, "Q", r * 1.05, -r * 0.2,
                       r * 0.85, r * 0.3, "Z"), fill=ink, opacity=0.45),
                path(d("M", -r * 0.45, -r * 0.9, "L", -r * 0.7, -r * 1.5, "L", -r * 0.15, -r * 1.2, "L", r * 0.1,
                       -r * 1.75, "L", r * 0.35, -r * 1.15, "L", r * 0.85, -r * 1.45, "L", r * 0.8, -r * 0.7, "Z"),
                     **o)]
    if style == "quiff":
        parts.append(path(d("M", -r * 0.9, -r * 0.55, "Q", -r * 1.15, -r * 1.3, -r * 0.1, -r * 1.25, "L", r * 0.2,
                            -r * 0.95, "Z"), **o))
    parts.append(path(d(*pts), **o))
    return parts


# ---- Faces on the body -----------------------------------------------------------------------------------

def face_front(p, r, blink=False):
    ink = p.pal.ink
    ey = r * 0.12
    parts = []
    for sx in (-1, 1):
        ex = sx * r * 0.38
        if blink:
            parts.append(path(d("M", ex - r * 0.13, ey, "Q", ex, ey + r * 0.1, ex + r * 0.13, ey), stroke=ink,
                              stroke_width=LW * 0.8, fill="none", stroke_linecap="round"))
        else:
            parts.append(ellipse(ex, ey, r * 0.11, r * 0.15, fill=ink))
            parts.append(circle(ex + r * 0.04, ey - r * 0.05, r * 0.045, fill="#ffffff"))
    if "glasses" in p.extras:
        for sx in (-1, 1):
            parts.append(circle(sx * r * 0.38, ey, r * 0.24, fill="#ffffff", fill_opacity=0.25, stroke=ink,
                                stroke_width=LW * 0.7))
        parts.append(path(d("M", -r * 0.14, ey, "L", r * 0.14, ey), stroke=ink, stroke_width=LW * 0.7))
    if p.pal is look.DREAM or "blush" in p.extras:
        for sx in (-1, 1):
            parts.append(ellipse(sx * r * 0.6, r * 0.42, r * 0.15, r * 0.08, fill=look.DREAM.accents["rose"],
                                 opacity=0.6))
    parts.append(path(d("M", -r * 0.14, r * 0.48, "Q", 0, r * 0.58, r * 0.14, r * 0.48), stroke=ink,
                      stroke_width=LW * 0.8, fill="none", stroke_linecap="round"))
    if "stubble" in p.extras:
        parts.append(path(d("M", -r * 0.55, r * 0.45, "Q", 0, r * 1.05, r * 0.55, r * 0.45, "Q", 0, r * 0.8,
                            -r * 0.55, r * 0.45, "Z"), fill=ink, opacity=0.18))
    return parts


def face_side(p, r, blink=False):
    ink = p.pal.ink
    ex, ey = -r * 0.5, r * 0.1
    parts = []
    if blink:
        parts.append(path(d("M", ex - r * 0.1, ey, "Q", ex, ey + r * 0.1, ex + r * 0.1, ey), stroke=ink,
                          stroke_width=LW * 0.8, fill="none"))
    else:
        parts.append(ellipse(ex, ey, r * 0.1, r * 0.15, fill=ink))
        parts.append(circle(ex - r * 0.03, ey - r * 0.05, r * 0.04, fill="#ffffff"))
    if "glasses" in p.extras:
        parts.append(circle(ex, ey, r * 0.24, fill="#ffffff", fill_opacity=0.25, stroke=ink, stroke_width=LW * 0.7))
        parts.append(path(d("M", ex + r * 0.24, ey, "L", r * 0.15, ey - r * 0.05), stroke=ink, stroke_width=LW * 0.7))
    if p.pal is look.DREAM or "blush" in p.extras:
        parts.append(ellipse(-r * 0.45, r * 0.42, r * 0.13, r * 0.07, fill=look.DREAM.accents["rose"], opacity=0.6))
    parts.append(path(d("M", -r * 0.75, r * 0.5, "Q", -r * 0.62, r * 0.56, -r * 0.5, r * 0.5), stroke=ink,
                      stroke_width=LW * 0.8, fill="none", stroke_linecap="round"))
    if "stubble" in p.extras:
        parts.append(path(d("M", -r * 0.9, r * 0.4, "Q", -r * 0.5, r * 1.0, r * 0.1, r * 0.6, "Q", -r * 0.4, r * 0.7,
                            -r * 0.9, r * 0.4, "Z"), fill=ink, opacity=0.18))
    return parts


def head_front(p, x, y, facing_up, blink):
    r, ink = p.head, p.pal.ink
    if p.head_kind != "human":
        import heads
        return [g(*heads.draw(p, "Up" if facing_up else "Down"), transform=f"translate({x:.2f} {y:.2f})")]
    parts = [circle(x - r * 0.95, y + r * 0.15, r * 0.22, fill=p.skin, stroke=ink, stroke_width=LW),
             circle(x + r * 0.95, y + r * 0.15, r * 0.22, fill=p.skin, stroke=ink, stroke_width=LW),
             circle(x, y, r, fill=p.skin, stroke=ink, stroke_width=LW)]
    if facing_up:
        hair = hair_back(p.hair_style, r, p.hair, ink)
        return parts + [g(*hair, transform=f"translate({x:.2f} {y:.2f})")]
    hair = hair_front(p.hair_style, r, p.hair, ink)
    face = face_front(p, r, blink)
    if p.hair_style == "long":
        # long hair falls behind the shoulders: its back part goes under the head
        behind = path(d("M", -r * 1.08, 0, "L", -r * 1.12, r * 1.6, "L", r * 1.12, r * 1.6, "L", r * 1.08, 0, "Z"),
                      fill=p.hair, stroke=ink, stroke_width=LW, stroke_linejoin="round")
        parts.insert(0, g(behind, transform=f"translate({x:.2f} {y:.2f})"))
    return parts + [g(*face, *hair, transform=f"translate({x:.2f} {y:.2f})")]


def head_side(p, x, y, blink):
    r, ink = p.head, p.pal.ink
    if p.head_kind != "human":
        import heads
        return [g(*heads.draw(p, "Left"), transform=f"translate({x:.2f} {y:.2f})")]
    nose = path(d("M", -r * 0.92, -r * 0.05, "Q", -r * 1.2, r * 0.18, -r * 0.9, r * 0.3), fill=p.skin,
                stroke=ink, stroke_width=LW, stroke_linejoin="round")
    parts = []
    if p.hair_style == "long":
        parts.append(g(path(d("M", r * 0.2, -r * 0.2, "L", r * 1.15, r * 0.0, "L", r * 1.0, r * 1.8, "L", r * 0.3,
                              r * 1.7, "Z"), fill=p.hair, stroke=ink, stroke_width=LW, stroke_linejoin="round"),
                       transform=f"translate({x:.2f} {y:.2f})"))
    parts += [circle(x, y, r, fill=p.skin, stroke=ink, stroke_width=LW),
              g(nose, circle(r * 0.22, r * 0.18, r * 0.17, fill=p.skin, stroke=ink, stroke_width=LW),
                *face_side(p, r, blink), *hair_side(p.hair_style, r, p.hair, ink),
                transform=f"translate({x:.2f} {y:.2f})")]
    return parts


# ---- Clothes -----------------------------------------------------------------------------------------------

def torso_shape(b, x, top, width, height, hem=0.0):
    """A rounded torso from the shoulders down to the hips (hem widens the bottom, for dresses)."""
    w2 = width / 2
    bw = w2 * (0.92 + hem)
    rr = min(width * 0.28, height * 0.35)
    return d("M", x - w2 + rr * 0.3, top, "L", x + w2 - rr * 0.3, top,
             "Q", x + w2 + 1, top + 1, x + w2, top + rr, "L", x + bw, top + height,
             "L", x - bw, top + height, "L", x - w2, top + rr, "Q", x - w2 - 1, top + 1, x - w2 + rr * 0.3, top, "Z")


def outfit_front(p, b, x, back=False):
    """The torso and the clothes' details, front or back view."""
    ink, top = p.pal.ink, b.shoulder
    hem = 0.35 if p.top_style == "dress" else 0.0
    extra_h = b.leg * 0.45 if p.top_style == "dress" else 0
    if p.bottom_style == "skirt" and p.top_style != "dress":
        parts = [path(d("M", x - b.tw * 0.45, b.hip - 4, "L", x + b.tw * 0.45, b.hip - 4, "L", x + b.tw * 0.62,
                        b.hip + b.leg * 0.4, "L", x - b.tw * 0.62, b.hip + b.leg * 0.4, "Z"), fill=p.bottom, stroke=ink,
                      stroke_width=LW, stroke_linejoin="round")]
    else:
        parts = []
    parts.append(path(torso_shape(b, x, top, b.tw, b.torso_h + extra_h, hem), fill=p.top, stroke=ink,
                      stroke_width=LW, stroke_linejoin="round"))
    w2 = b.tw / 2
    if p.top_style == "pyjama" and not back:
        parts.append(path(d("M", x - w2 * 0.45, top + 1, "L", x, top + b.torso_h * 0.3, "L", x + w2 * 0.45, top + 1),
                          fill=p.pal.accents["cream"], stroke=ink, stroke_width=LW * 0.8, stroke_linejoin="round"))
        for k in range(3):
            parts.append(circle(x, top + b.torso_h * (0.42 + 0.2 * k), 1.6, fill=ink))
    if p.top_style in ("pyjama",) and p.detail:
        for sx, sy in ((-0.55, 0.55), (0.5, 0.25), (0.35, 0.75), (-0.3, 0.2)):
            parts.append(star(x + sx * w2, top + b.torso_h * sy, 3.2, p.detail, ink))
    if "undershirt" in p.extras and not back:
        parts.append(path(d("M", x - w2 * 0.42, top + 1, "L", x, top + b.torso_h * 0.32, "L", x + w2 * 0.42, top + 1,
                            "Z"), fill=p.detail, stroke=ink, stroke_width=LW * 0.7, stroke_linejoin="round"))
    if p.top_style in ("uniform", "shirt") and not back:
        parts.append(path(d("M", x - w2 * 0.5, top + 1, "L", x - 1, top + b.torso_h * 0.22, "L", x - w2 * 0.1,
                            top + 1, "Z", "M", x + w2 * 0.5, top + 1, "L", x + 1, top + b.torso_h * 0.22, "L",
                            x + w2 * 0.1, top + 1, "Z"), fill="#ffffff", stroke=ink, stroke_width=LW * 0.7,
                          stroke_linejoin="round"))
        if "tie" in p.extras:
            parts.append(path(d("M", x, top + b.torso_h * 0.18, "L", x + 3.5, top + b.torso_h * 0.6, "L", x,
                                top + b.torso_h * 0.72, "L", x - 3.5, top + b.torso_h * 0.6, "Z"), fill=p.detail,
                              stroke=ink, stroke_width=LW * 0.7, stroke_linejoin="round"))
        if "ribbon" in p.extras:
            parts.append(path(d("M", x, top + b.torso_h * 0.2, "L", x - 7, top + b.torso_h * 0.12, "L", x - 7,
                                top + b.torso_h * 0.32, "Z", "M", x, top + b.torso_h * 0.2, "L", x + 7,
                                top + b.torso_h * 0.12, "L", x + 7, top + b.torso_h * 0.32, "Z"), fill=p.detail,
                              stroke=ink, stroke_width=LW * 0.7, stroke_linejoin="round"))
    if p.top_style == "suit" and not back:
        parts.append(path(d("M", x - w2 * 0.55, top + 1, "L", x, top + b.torso_h * 0.55, "L", x + w2 * 0.55, top + 1,
                            "Z"), fill="#f1ede4", stroke=ink, stroke_width=LW * 0.7, stroke_linejoin="round"))
        parts.append(path(d("M", x, top + b.torso_h * 0.1, "L", x + 3, top + b.torso_h * 0.45, "L", x,
                            top + b.torso_h * 0.55, "L", x - 3, top + b.torso_h * 0.45, "Z"), fill=p.detail,
                          stroke=ink, stroke_width=LW * 0.6))
        parts.append(path(d("M", x, top + b.torso_h * 0.55, "L", x, b.hip), stroke=ink, stroke_width=LW * 0.6))
    if p.top_style == "hoodie":
        if back:
            parts.append(path(d("M", x - w2 * 0.6, top + 2, "Q", x, top + b.torso_h * 0.45, x + w2 * 0.6, top + 2),
                              fill=p.top, stroke=ink, stroke_width=LW * 0.8))
        else:
            parts.append(path(d("M", x - w2 * 0.55, top + b.torso_h * 0.62, "L", x + w2 * 0.55, top + b.torso_h * 0.62,
                                "L", x + w2 * 0.45, top + b.torso_h * 0.9, "L", x - w2 * 0.45, top + b.torso_h * 0.9,
                                "Z"), fill=p.pal.ink, opacity=0.18))
            parts.append(path(d("M", x - 3, top + 2, "L", x - 4, top + b.torso_h * 0.35, "M", x + 3, top + 2, "L",
                                x + 4, top + b.torso_h * 0.35), stroke=p.detail or "#ffffff", stroke_width=1.6,
                              stroke_linecap="round"))
    if p.top_style == "jacket" and not back:
        parts.append(path(d("M", x, top + 2, "L", x, b.hip), stroke=ink, stroke_width=LW * 0.7))
        parts.append(path(d("M", x - w2 * 0.5, top + 1, "L", x - 2, top + b.torso_h * 0.35, "M", x + w2 * 0.5, top + 1,
                            "L", x + 2, top + b.torso_h * 0.35), stroke=ink, stroke_width=LW * 0.7))
        if "studs" in p.extras:
            for k in range(3):
                parts.append(circle(x - w2 * 0.62, top + 5 + k * 5, 1.4, fill="#d8d8d8"))
    if p.top_style == "vest" and not back:
        parts.append(path(d("M", x - w2 * 0.45, top, "Q", x, top + b.torso_h * 0.35, x + w2 * 0.45, top), fill=p.skin,
                          stroke=ink, stroke_width=LW * 0.8))
    if "apron" in p.extras:
        aw = w2 * 0.75
        if back:
            parts.append(path(d("M", x - aw * 0.9, b.hip - b.torso_h * 0.35, "L", x + aw * 0.9, b.hip - b.torso_h * 0.35),
                              stroke=p.detail, stroke_width=3, stroke_linecap="round"))
            parts.append(path(d("M", x - 2, b.hip - b.torso_h * 0.35, "l", -6, 6, "M", x + 2, b.hip - b.torso_h * 0.35,
                                "l", 6, 6), stroke=p.detail, stroke_width=3, stroke_linecap="round"))
        else:
            parts.append(path(d("M", x - aw * 0.7, top + b.torso_h * 0.3, "L", x + aw * 0.7, top + b.torso_h * 0.3, "L",
                                x + aw, top + b.torso_h + extra_h * 0.8, "L", x - aw, top + b.torso_h + extra_h * 0.8, "Z"),
                              fill=p.detail, stroke=ink, stroke_width=LW * 0.8, stroke_linejoin="round"))
            parts.append(rect(x - aw * 0.35, top + b.torso_h * 0.75, aw * 0.7, b.torso_h * 0.22, rx=2, fill="none",
                              stroke=ink, stroke_width=LW * 0.6))
    if "belly" in p.extras:
        parts.append(path(d("M", x - w2 * 0.7, top + b.torso_h * 0.45, "Q", x, top + b.torso_h * 1.2, x + w2 * 0.7,
                            top + b.torso_h * 0.45), fill="none", stroke=ink, stroke_width=LW * 0.6, opacity=0.5))
    # the shade on the figure's right side (light comes from the top left)
    parts.append(path(torso_shape(b, x + b.tw * 0.32, top + 2, b.tw * 0.34, b.torso_h + extra_h - 3, hem),
                      fill=p.pal.shade, opacity=look.SHADE_OPACITY))
    return parts


def star(x, y, r, colour, ink):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts += [x + rr * math.cos(a), y + rr * math.sin(a)]
    return path(d("M", *pts[:2], "L", *pts[2:], "Z"), fill=colour, stroke=ink, stroke_width=0.8,
                stroke_linejoin="round")


def leg_colour(p, upper):
    if p.bottom_style == "shorts":
        return p.bottom if upper else p.skin
    if p.bottom_style == "skirt" or p.top_style == "dress":
        return p.skin
    return p.bottom


# ---- Whole figures --------------------------------------------------------------------------------------

def front_figure(p, pose, back=False):
    b = Body(p, pose)
    ink, x = p.pal.ink, b.cx
    parts = []
    # legs: two straight legs, the lifted foot shorter
    for k, sx in enumerate((-1, 1)):
        lx = x + sx * b.tw * 0.22
        lift = pose.lift[k] if not pose.tuck else b.leg * 0.35
        foot = b.ground - pose.bob - lift
        knee_y = b.hip + (foot - b.hip) * 0.5
        colour = leg_colour(p, True)
        parts += limb([(lx, b.hip - 2), (lx + sx * 1.0, knee_y)], b.lw * 1.05, colour, ink)
        lower = leg_colour(p, False)
        parts += limb([(lx + sx * 1.0, knee_y), (lx, foot - b.lw * 0.3)], b.lw * 1.05, lower, ink)
        parts.append(ellipse(lx + sx * 1.5, foot - 1, b.lw * 0.8, b.lw * 0.45, fill=p.shoes, stroke=ink,
                             stroke_width=LW))
    # arms
    arms = []
    for k, sx in enumerate((-1, 1)):
        ax = x + sx * (b.tw / 2 - b.lw * 0.35)
        ay = b.shoulder + b.lw * 0.55
        if pose.reach:
            hx, hy = x + sx * b.tw * 0.18, ay + b.arm * 0.8
            elbow = (ax + sx * 3, ay + b.arm * 0.45)
        elif pose.arms_up:
            hx, hy = ax + sx * b.tw * 0.35, ay - b.arm * 0.85
            elbow = (ax + sx * b.tw * 0.3, ay - b.arm * 0.4)
        else:
            swing = pose.arm[k] * (1 if not back else -1)
            hy = ay + b.arm * math.cos(math.radians(swing * 0.6))
            hx = ax + sx * b.tw * 0.12
            hy -= max(0.0, math.sin(math.radians(swing))) * b.arm * 0.25
            elbow = (ax + sx * b.tw * 0.1, ay + (hy - ay) * 0.5)
        arms += limb([(ax, ay), elbow, (hx, hy)], b.lw, p.top if p.top_style != "vest" else p.skin, ink)
        arms.append(circle(hx, hy + 1, b.lw * 0.62, fill=p.skin, stroke=ink, stroke_width=LW))
    parts += outfit_front(p, b, x, back)
    parts += arms
    if pose.reach and not back:
        # the hands meet in front: drawn over the body
        pass
    parts += head_front(p, x, b.head_y, back, pose.blink)
    return parts


def side_figure(p, pose):
    """Facing left."""
    b = Body(p, pose)
    ink, x = p.pal.ink, b.cx
    shade = p.pal.shade
    hip = (x + 1, b.hip - 2)

    def leg(k, dim):
        angle, bend = pose.stride[k], pose.knee[k]
        thigh = b.leg * 0.5
        kx, ky = rotate_point(hip[0], hip[1] + thigh, hip[0], hip[1], angle)
        a2 = angle - bend
        fx, fy = rotate_point(kx, ky + b.leg * 0.5 - b.lw * 0.2, kx, ky, a2)
        if not pose.tuck:
            fy = min(fy, b.ground - pose.bob - b.lw * 0.3)
        out = limb([hip, (kx, ky)], b.lw * 1.05, leg_colour(p, True), ink, dim, shade)
        out += limb([(kx, ky), (fx, fy)], b.lw * 1.05, leg_colour(p, False), ink, dim, shade)
        out.append(ellipse(fx - b.lw * 0.45, fy + b.lw * 0.15, b.lw * 0.95, b.lw * 0.45, fill=p.shoes, stroke=ink,
                           stroke_width=LW))
        if dim:
            out.append(ellipse(fx - b.lw * 0.45, fy + b.lw * 0.15, b.lw * 0.95, b.lw * 0.45, fill=shade, opacity=dim))
        return out

    def arm(k, dim):
        sx, sy = x + 1, b.shoulder + b.lw * 0.6
        if pose.guard:
            reach = 0.55 if k == 0 else 0.35
            ex, ey = sx - b.arm * 0.25, sy + b.arm * 0.45
            hx, hy = sx - b.arm * reach, sy - b.arm * 0.05
        elif pose.reach:
            ex, ey = sx - b.arm * 0.45, sy + b.arm * 0.3
            hx, hy = sx - b.arm * 0.9, sy + b.arm * 0.45
        elif pose.arms_up:
            ex, ey = sx - b.arm * 0.2, sy - b.arm * 0.45
            hx, hy = sx - b.arm * 0.35, sy - b.arm * 0.9
        else:
            swing = pose.arm[k]
            ex, ey = rotate_point(sx, sy + b.arm * 0.5, sx, sy, swing)
            hx, hy = rotate_point(ex, ey + b.arm * 0.5, ex, ey, swing + pose.elbow[k])
        colour = p.top if p.top_style != "vest" else p.skin
        out = limb([(sx, sy), (ex, ey), (hx, hy)], b.lw, colour, ink, dim, shade)
        out.append(circle(hx, hy, b.lw * 0.62, fill=p.skin, stroke=ink, stroke_width=LW))
        if dim:
            out.append(circle(hx, hy, b.lw * 0.62, fill=shade, opacity=dim))
        return out

    tw = b.tw * 0.8
    hem = 0.35 if p.top_style == "dress" else 0.0
    extra_h = b.leg * 0.45 if p.top_style == "dress" else 0
    upper = [path(torso_shape(b, x, b.shoulder, tw, b.torso_h + extra_h, hem), fill=p.top, stroke=ink,
                  stroke_width=LW, stroke_linejoin="round")]
    if p.bottom_style == "skirt" and p.top_style != "dress":
        upper.insert(0, path(d("M", x - tw * 0.45, b.hip - 4, "L", x + tw * 0.45, b.hip - 4, "L", x + tw * 0.7,
                               b.hip + b.leg * 0.4, "L", x - tw * 0.7, b.hip + b.leg * 0.4, "Z"), fill=p.bottom,
                             stroke=ink, stroke_width=LW, stroke_linejoin="round"))
    if "apron" in p.extras:
        upper.append(path(d("M", x - tw / 2 - 1, b.shoulder + b.torso_h * 0.3, "L", x - tw * 0.15,
                            b.shoulder + b.torso_h * 0.3, "L", x - tw * 0.1, b.hip + extra_h * 0.8, "L",
                            x - tw / 2 - tw * hem - 2, b.hip + extra_h * 0.8, "Z"), fill=p.detail, stroke=ink,
                          stroke_width=LW * 0.8, stroke_linejoin="round"))
    if p.top_style == "pyjama" and p.detail:
        upper.append(star(x - tw * 0.1, b.shoulder + b.torso_h * 0.45, 3.2, p.detail, ink))
    if p.top_style == "hoodie":
        upper.append(path(d("M", x + tw * 0.1, b.shoulder + 1, "Q", x + tw * 0.7, b.shoulder + 3, x + tw * 0.45,
                            b.shoulder + b.torso_h * 0.35), fill=p.top, stroke=ink, stroke_width=LW * 0.8))
    if "belly" in p.extras:
        upper.append(path(d("M", x - tw * 0.45, b.shoulder + b.torso_h * 0.3, "Q", x - tw * 0.95,
                            b.shoulder + b.torso_h * 0.75, x - tw * 0.4, b.hip), fill=p.top, stroke=ink,
                          stroke_width=LW))
    upper.append(path(torso_shape(b, x + tw * 0.3, b.shoulder + 2, tw * 0.4, b.torso_h + extra_h - 3, hem),
                      fill=shade, opacity=look.SHADE_OPACITY))
    upper += head_side(p, x - 1, b.head_y, pose.blink)
    lean = pose.lean
    body = [*arm(1, 0.3), g(*upper, transform=f"rotate({-lean:.1f} {hip[0]:.2f} {hip[1]:.2f})") if lean else g(*upper)]
    if lean:
        far = g(*arm(1, 0.3), transform=f"rotate({-lean:.1f} {hip[0]:.2f} {hip[1]:.2f})")
        near = g(*arm(0, 0), transform=f"rotate({-lean:.1f} {hip[0]:.2f} {hip[1]:.2f})")
        body = [far, g(*upper, transform=f"rotate({-lean:.1f} {hip[0]:.2f} {hip[1]:.2f})"), near]
    else:
        body = [*arm(1, 0.3), *upper, *arm(0, 0)]
    return [*leg(1, 0.3), *leg(0, 0), *body[:-1], body[-1]] if lean else [*leg(1, 0.3), *leg(0, 0), *body]


def figure(p, facing, pose):
    """The figure's parts for a facing: "Down", "Up", "Left" or "Right"."""
    if facing == "Down":
        return front_figure(p, pose)
    if facing == "Up":
        return front_figure(p, pose, back=True)
    w, _ = p.canvas()
    parts = side_figure(p, pose)
    if facing == "Left":
        return parts
    return [g(*parts, transform=f"translate({w} 0) scale(-1 1)")]
