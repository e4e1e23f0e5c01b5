"""Monsters, the sleeping children, the dolls and the doll piles."""

import math

import cast
import faces
import figures
import look
import people
from figures import GROUND, Person, Pose, front_figure, pivot
from svg import circle, d, ellipse, g, path, polygon, rect, translate

D, R = look.DREAM, look.REAL
LW = look.LINE_WORLD

# The monsters of chapter 2 walk like people (their heads are heads.py's).
MONSTERS = {
    "Crow Man": (Person(pal=R, height=198, head=24, skin="#3a3542", hair="#2b2833", hair_style="bald", top="#2b2833",
                        top_style="suit", bottom="#2b2833", detail="#a4533f", shoes="#1f1d24", legs=0.52, build=1.2,
                        head_kind="crow"),
                 "the crow man, a patrolling monster (chapter 2)"),
    "Moon Monster": (Person(pal=R, height=186, head=32, skin="#e9dfb0", hair="#000000", hair_style="bald",
                            top="#8c97a3", top_style="jacket", bottom="#56657e", shoes="#2f3440", legs=0.5, build=1.0,
                            head_kind="moon"),
                     "the moon monster, a patrolling monster (chapter 2)"),
    "Lion": (Person(pal=R, height=204, head=26, skin="#c58a3b", hair="#000000", hair_style="bald", top="#6b4a30",
                    top_style="suit", bottom="#4a3a2e", detail="#c8a14c", shoes="#2b2220", legs=0.5, build=1.45,
                    head_kind="lion"),
             "the lion of the classroom (chapter 2)"),
    "Teaching Monster": (Person(pal=R, height=222, head=26, skin="#a9c2a0", hair="#000000", hair_style="bald",
                                top="#7d8a5a", top_style="vest", bottom="#4a4f3a", shoes="#2b2a22", legs=0.5,
                                build=1.3, head_kind="board", extras=("belly",)),
                         "the teaching monster, a blackboard-headed ambusher (chapter 2)"),
}


# ---- Sleeping children ---------------------------------------------------------------------------------

SLEEPERS = {
    "Ballet": ("tiara", "#f29fc0", "#ffffff", 0, "bun", "#6a4030"),
    "Karvesh": ("beanie", "#f6df8a", "#5fb0a8", 1, "short", "#3a2a30"),
    "Ninja": ("ninja", "#4a4a66", "#3a3a55", 1, "short", "#3a2a30"),
    "Soldier": ("helmet", "#9aa676", "#f6df8a", 2, "short", "#3a2a30"),
    "SpaceMan": ("space", "#ffffff", "#9ccaf2", 0, "short", "#3a2a30"),
    "Zebra": ("zebra", "#ffffff", "#2a1f3d", 1, "short", "#3a2a30"),
    "Fat Boy": ("", "#f5b49c", "#f6df8a", 1, "short", "#4a3524"),
}


def sleeper_frames(name):
    """A child asleep on its back seen from above, head to the left, two breaths."""
    costume, top, detail, skin, hair_style, hair = SLEEPERS[name]
    fat = name == "Fat Boy"
    kid = cast.kid(skin=D.skins[skin], hair=hair, hair_style=hair_style, top=top, top_style="pyjama", bottom=top,
                   detail=detail, build=1.6 if fat else 1.05, extras=("belly",) if fat else (), width=100)
    w, h = (150, 100) if fat else (140, 90)
    face = faces.Face(skin=kid.skin, hair=hair, hair_style=hair_style, top=top, top_style="pyjama", detail=detail,
                      extras=(costume,), pal=D, young=True)
    frames = []
    for k in range(2):
        body = front_figure(kid, Pose(blink=True, bob=0))
        b = figures.Body(kid, Pose())
        hat = []
        if costume:
            s = kid.head / faces.R
            with figures.line_weight(faces.LW):
                hat = [g(*faces.costume(face), transform=f"translate({b.cx:.2f} {b.head_y:.2f}) scale({s:.4f}) "
                                                         f"translate({-faces.CX} {-faces.CY})")]
        cw, ch = kid.canvas()
        breath = 1.0 + 0.03 * k
        lying = g(*body, *hat, transform=f"translate({(w - ch) / 2 + 2:.2f} {h / 2 + cw / 2:.2f}) "
                                         f"rotate(-90) scale(1 {breath})")
        zzz = [faces.zee(w - 34 + k * 3, 8 - k * 2, 11, D.ink), faces.zee(w - 18 + k * 2, 0 + k, 7, D.ink)]
        shadow = ellipse(w / 2, h / 2 + 8, w * 0.42, h * 0.26, fill=D.shade, opacity=0.22)
        frames.append([shadow, lying, *zzz])
    return w, h, frames


def sleeping_bag_frames():
    """The rainbow class's sleeping-bag child: zipped in to the top, seen from above, head end to the left (a
    tuft of hair at the opening and nothing else of the child), two breaths."""
    w, h = 140, 90
    k = D.ink
    frames = []
    for n in range(2):
        puff = 2 * n
        bag = path(d("M", 18, 22 - puff, "Q", 70, 10 - puff, 122, 24, "Q", 134, 45, 122, 66, "Q", 70, 80 + puff, 18, 68 + puff,
                     "Q", 4, 45, 18, 22 - puff, "Z"), fill="#9ccaf2", stroke=k, stroke_width=LW, stroke_linejoin="round")
        hood = path(d("M", 18, 24 - puff, "Q", 4, 45, 18, 66 + puff, "Q", 40, 60, 40, 45, "Q", 40, 30, 18, 24 - puff, "Z"),
                    fill="#7fb2e0", stroke=k, stroke_width=LW, stroke_linejoin="round")
        tuft = path(d("M", 16, 40, "q", 6, -8, 12, 0, "q", -6, 4, -12, 10, "Z"), fill="#3a2a30", stroke=k, stroke_width=2)
        zip_line = path(d("M", 40, 45, "L", 118, 45), fill="none", stroke=k, stroke_width=2, stroke_dasharray="4 3")
        quilt = [path(d("M", x, 20, "Q", x + 4, 45, x, 70), fill="none", stroke=k, stroke_width=1.5, opacity=0.35)
                 for x in (62, 84, 104)]
        stars = [circle(70 + 22 * j, 32 + 18 * (j % 2), 3, fill="#fff3b0", stroke=k, stroke_width=1) for j in range(3)]
        zzz = [faces.zee(w - 34 + n * 3, 8 - n * 2, 11, k), faces.zee(w - 18 + n * 2, 0 + n, 7, k)]
        shadow = ellipse(w / 2, h / 2 + 8, w * 0.42, h * 0.26, fill=D.shade, opacity=0.22)
        frames.append([shadow, bag, hood, tuft, zip_line, *quilt, *stars, *zzz])
    return w, h, frames


# ---- Dolls -----------------------------------------------------------------------------------------------

def doll(kind, alive=False, frame=0, size=1.0, colours=None):
    """A plush doll standing (60 x 76 at size 1): a pear of a body, the head with its ears, button eyes
    (`colours`: body, light and dark in place of the kind's)."""
    body, light, dark = colours or faces.DOLLS[kind]
    k = D.ink
    o = dict(stroke=k, stroke_width=LW, stroke_linejoin="round")
    s = size
    cx, base = 30 * s, 70 * s
    bob = (1.5 if frame % 2 else 0) * s
    parts = [ellipse(cx, base, 20 * s, 5 * s, fill=D.shade, opacity=0.25)]
    # arms (raised when the doll comes alive)
    for side in (-1, 1):
        if alive:
            arm = [(cx + side * 12 * s, base - 30 * s - bob), (cx + side * 24 * s, base - 46 * s - bob - frame * 2 * s)]
        else:
            arm = [(cx + side * 12 * s, base - 30 * s - bob), (cx + side * 20 * s, base - 20 * s - bob)]
        parts += figures.limb(arm, 7 * s, body, k)
    for side in (-1, 1):
        parts.append(ellipse(cx + side * 8 * s, base - 3 * s, 7 * s, 5 * s, fill=body, **o))
    parts.append(path(d("M", cx - 12 * s, base - 36 * s - bob, "Q", cx - 20 * s, base - 4 * s, cx, base - 3 * s, "Q",
                        cx + 20 * s, base - 4 * s, cx + 12 * s, base - 36 * s - bob, "Z"), fill=body, **o))
    parts.append(ellipse(cx, base - 16 * s, 8 * s, 9 * s, fill=light))
    hy = base - 48 * s - bob
    if kind == "Cat":
        for side in (-1, 1):
            parts.append(polygon([(cx + side * 6 * s, hy - 12 * s), (cx + side * 16 * s, hy - 22 * s),
                                  (cx + side * 17 * s, hy - 6 * s)], fill=body, **o))
    if kind == "Dog":
        for side in (-1, 1):
            parts.append(ellipse(cx + side * 15 * s, hy + 2 * s, 6 * s, 11 * s, fill=dark, **o))
    if kind == "Rabbit":
        for side in (-1, 1):
            parts.append(g(ellipse(0, -12 * s, 5 * s, 14 * s, fill=body, **o),
                           transform=f"translate({cx + side * 7 * s:.2f} {hy - 12 * s:.2f}) rotate({side * 10})"))
    parts.append(circle(cx, hy, 15 * s, fill=body, **o))
    parts.append(ellipse(cx, hy + 6 * s, 7 * s, 5 * s, fill=light))
    eye = "#e4404f" if alive else k
    for side in (-1, 1):
        parts.append(circle(cx + side * 6 * s, hy - 1 * s, 3.2 * s, fill=eye))
        if alive:
            parts.append(circle(cx + side * 6 * s, hy - 1 * s, 5.5 * s, fill="#ff8080", opacity=0.35))
    parts.append(path(d("M", cx - 4 * s, hy + 8 * s, "L", cx + 4 * s, hy + 8 * s), stroke=k, stroke_width=1.6 * s))
    return parts


def doll_pile(variant, hiding=False):
    """A heap of dolls on one cell (100 x 90), the hiding place of chapter 1."""
    kinds = ["Cat", "Dog", "Rabbit"]
    spots = [(4, 14, 0.75, "Dog"), (46, 12, 0.72, "Rabbit"), (24, 4, 0.8, "Cat"), (4, 32, 0.66, "Rabbit"),
             (54, 32, 0.68, "Cat"), (26, 28, 0.75, "Dog")]
    if variant == 2:
        spots = [(48, 16, 0.75, "Cat"), (4, 12, 0.74, "Rabbit"), (26, 2, 0.78, "Dog"), (54, 34, 0.66, "Dog"),
                 (4, 34, 0.68, "Cat"), (24, 30, 0.76, "Rabbit")]
    parts = [ellipse(50, 80, 46, 10, fill=D.shade, opacity=0.25),
             path(d("M", 6, 82, "Q", 8, 40, 50, 36, "Q", 92, 40, 94, 82, "Z"), fill="#c9b8e6", stroke=D.ink,
                  stroke_width=LW, stroke_linejoin="round")]
    for n, (x, y, s, kind) in enumerate(spots):
        if hiding and n == len(spots) - 1:
            # the child's head and eyes peeping out of the heap
            kid = cast.PLAYER["CH1 Player"]
            parts.append(g(circle(0, 0, 15, fill=kid.skin, stroke=D.ink, stroke_width=LW),
                           *figures.hair_front("messy", 15, kid.hair, D.ink),
                           ellipse(-5, 3, 2.2, 3, fill=D.ink), ellipse(5, 3, 2.2, 3, fill=D.ink),
                           transform=f"translate({x + 24} {y + 30})"))
            continue
        parts.append(translate(x, y, *doll(kind, size=s)))
    return parts


# ---- The spider -------------------------------------------------------------------------------------------

def spider(facing, frame, madness=False, eating=False):
    """The spider of the chase, seen from above as it comes down the corridor (300 x 260). It has the dream
    teacher's long black hair."""
    w, h = 300, 260
    k = D.ink
    fur, dark, eye = ("#5a2e58", "#3a1a3a", "#ff3a48") if madness else ("#4a3560", "#2e2140", "#e8404f")
    o = dict(stroke=k, stroke_width=LW * 1.3, stroke_linejoin="round")
    cx, cy = w / 2, h * 0.5
    t = frame / 4
    parts = [ellipse(cx, h - 30, 120, 24, fill=D.shade, opacity=0.3)]
    turn = {"Down": 0, "Left": -1, "Right": 1, "Up": 0}[facing]
    # eight legs, four a side, stepping in two sets
    for side in (-1, 1):
        for n in range(4):
            phase = math.sin(2 * math.pi * (t + (n % 2) * 0.5)) * 10
            base_y = cy - 30 + n * 22
            knee = (cx + side * (66 + n * 5), base_y - 50 + n * 18 + phase)
            foot = (cx + side * (100 + n * 8) + turn * 8, base_y + 30 + n * 16 - phase)
            pts = [(cx + side * 30, base_y), knee, foot]
            parts += figures.limb(pts, 14, dark, k)
    # the abdomen behind, the hair, the head in front
    parts.append(ellipse(cx - turn * 14, cy - 40 + (40 if facing == "Up" else 0), 86, 70, fill=fur, **o))
    if facing != "Up":
        parts.append(path(d("M", cx - 60, cy - 40, "Q", cx - 70, cy + 40, cx - 40, cy + 90, "L", cx + 40, cy + 90, "Q",
                            cx + 70, cy + 40, cx + 60, cy - 40, "Q", cx, cy - 70, cx - 60, cy - 40, "Z"),
                       fill="#241a33", **o))
    parts.append(path(faces_spikes(cx + turn * 16, cy + 24, 56, 48, 18), fill=fur, **o))
    if facing != "Up":
        hx = cx + turn * 22
        eyes = [(-22, 18, 12), (22, 18, 12), (-40, 4, 7), (40, 4, 7), (-12, 0, 6), (12, 0, 6), (-30, -8, 5), (30, -8, 5)]
        for ex, ey, er in eyes:
            parts.append(circle(hx + ex, cy + ey, er, fill=eye, stroke=k, stroke_width=2.5))
            parts.append(circle(hx + ex - er * 0.3, cy + ey - er * 0.3, er * 0.3, fill="#ffd0d0"))
        gap = 14 if eating and frame % 2 else 4
        for side in (-1, 1):
            parts.append(path(d("M", hx + side * gap, cy + 40, "Q", hx + side * (gap + 18), cy + 56, hx + side * (gap + 6),
                                cy + 80, "Q", hx + side * (gap + 2), cy + 60, hx + side * (gap - 6), cy + 48, "Z"),
                              fill="#f1ede4", stroke=k, stroke_width=3, stroke_linejoin="round"))
    if madness:
        for n in range(6):
            a = math.pi * (1.1 + n * 0.16)
            parts.append(path(d("M", cx + math.cos(a) * 100, cy - 40 + math.sin(a) * 80, "l", math.cos(a) * 22,
                                math.sin(a) * 22), stroke="#ff3a48", stroke_width=5, stroke_linecap="round"))
    return w, h, parts


def faces_spikes(cx, cy, rx, ry, n):
    pts = []
    for kk in range(n * 2):
        a = math.pi * kk / n
        f = 1.0 if kk % 2 == 0 else 0.86
        pts += [cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)]
    return d("M", *pts[:2], "L", *pts[2:], "Z")


def draw(art):
    for name, (person, role) in MONSTERS.items():
        people.ROLE[name] = role
        for action in ("Idle", "Walk"):
            count, fps, loop = people.ACTIONS[action]
            w, h = person.canvas()
            for facing in people.FACINGS:
                frames = [figures.figure(person, facing, figures.pose_for(action, k, count)) for k in range(count)]
                what = f"{role}: {people.WHAT[action]}, facing {facing.lower()}"
                rel = f"Monsters/{name}/{action} {facing}"
                sprite = art.picture("Monsters", rel, w, h, frames, what, pivot=pivot(person), colour=person.top,
                                     label=f"{name} {action} {facing}")
                art.clip(rel, sprite, count, fps, loop, f"{what} ({count} frames at {fps} a second)")
    for facing in ("Down", "Left", "Right", "Up"):
        for form, madness in (("Crawl", False), ("Madness Crawl", True)):
            frames = [spider(facing, k, madness)[2] for k in range(4)]
            what = f"the spider of the chase{' in its madness form' if madness else ''}, crawling, facing {facing.lower()}"
            rel = f"Monsters/Spider/{form} {facing}"
            sprite = art.picture("Monsters", rel, 300, 260, frames, what, pivot=(0.5, 0.12), colour="#4a3560")
            art.clip(rel, sprite, 4, 10, True, f"{what} (4 frames at 10 a second)")
    frames = [spider("Down", k, False, eating=True)[2] for k in range(4)]
    rel = "Monsters/Spider/Eat"
    sprite = art.picture("Monsters", rel, 300, 260, frames, "the spider eating the caught runner, fangs snapping",
                         pivot=(0.5, 0.12), colour="#4a3560")
    art.clip(rel, sprite, 4, 8, False, "the spider eating (4 frames at 8 a second)")

    for name in SLEEPERS:
        w, h, frames = sleeper_frames(name)
        who = "the fat boy, too heavy to drag far" if name == "Fat Boy" else f"the sleeping {name.lower()} child"
        what = f"{who}, asleep on the floor (chapter 1; drag it; head to the left, flip for the right)"
        rel = f"Sleeping/{name}"
        sprite = art.picture("Sleeping children", rel, w, h, frames, what, colour=SLEEPERS[name][1])
        art.clip(rel, sprite, 2, 1.5, True, f"{who} breathing (2 frames)")

    w, h, frames = sleeping_bag_frames()
    what = "the sleeping-bag child, zipped in, asleep on the floor (chapter 1; drag it; head to the left, flip for the right)"
    sprite = art.picture("Sleeping children", "Sleeping/Sleeping Bag", w, h, frames, what, colour="#9ccaf2")
    art.clip("Sleeping/Sleeping Bag", sprite, 2, 1.5, True, "the sleeping-bag child breathing (2 frames)")

    for kind in ("Cat", "Dog", "Rabbit"):
        rel = f"Dolls/Doll {kind}"
        sprite = art.picture("Dolls", rel, 60, 76, [doll(kind, frame=k) for k in range(2)],
                             f"the {kind.lower()} doll standing (chapter 1)", pivot=(0.5, 6 / 76), colour=faces.DOLLS[kind][0])
        art.clip(rel, sprite, 2, 2, True, f"the {kind.lower()} doll, idle (2 frames)")
        rel = f"Dolls/Doll {kind} Alive"
        sprite = art.picture("Dolls", rel, 60, 76, [doll(kind, alive=True, frame=k) for k in range(2)],
                             f"the {kind.lower()} doll come alive, red-eyed, arms up (chapter 1's teachers' office)",
                             pivot=(0.5, 6 / 76), colour=faces.DOLLS[kind][0])
        art.clip(rel, sprite, 2, 4, True, f"the {kind.lower()} doll alive (2 frames)")
    for v in (1, 2):
        art.picture("Dolls", f"Dolls/Doll Pile {v}", 100, 90, doll_pile(v),
                    "a pile of dolls on one cell: a hiding place that slows the player (chapter 1)",
                    pivot=(0.5, 10 / 90), colour="#c9b8e6")
    art.picture("Dolls", "Dolls/Doll Pile Hiding", 100, 90, doll_pile(1, hiding=True),
                "a doll pile with the chapter-1 player hidden in it, eyes peeping", pivot=(0.5, 10 / 90),
                colour="#c9b8e6")
