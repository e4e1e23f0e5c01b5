"""The chapter-3 timing-bar battle at the paths its scenes and templates name: the fighters seen from the side,
the bar with its hand and areas, the ring, the health bars, the effects, the stage and the final struggle.
Chapter 3's battles are dreams: the stage is the dream at night, the fighters keep their real looks."""

import math

import cast
import creatures
import faces
import figures
import look
import props
from figures import GROUND, Pose
from svg import circle, d, ellipse, g, line, path, polygon, rect, translate

D, R = look.DREAM, look.REAL
A = D.accents
INK = D.ink
STANCE = Pose(guard=True, stride=(18, -14), knee=(16, 10), lean=4)


def fighter(person, facing, width, height, pose=STANCE, extra=(), room=1.0):
    """A figure standing on the bottom edge of a width x height picture, as large as it fits; at `room` of
    that it stands back from the side it faces, leaving space for a reach."""
    w, h = person.canvas()
    s = min((height - 4) / (h - GROUND - 6), (width - 4) / w) * room
    x = (width - w * s) / 2
    if room < 1:
        x = width - w * s - 2 if facing == "Left" else 2
    y = height - (h - GROUND) * s
    return [ellipse(width / 2, height - 3, width * 0.42, 6, fill=D.shade, opacity=0.3),
            translate(x, y, *figures.figure(person, facing, pose), *extra, scale=s)]


def dark_rabbit():
    """The secret rabbit grown huge and dark: the doll, red-eyed, in purple shadow."""
    parts = [ellipse(120, 322, 100, 8, fill=D.shade, opacity=0.35), ellipse(120, 190, 118, 150, fill="#b060f0", opacity=0.12)]
    doll = creatures.doll("Rabbit", alive=True, size=4.0, colours=("#3a2a4e", "#54426e", "#241a33"))
    parts.append(g(*doll, transform="translate(0 20)"))
    return parts


def aura(w, h, colour="#9b4fd0"):
    parts = []
    for k, (rx, ry, op) in enumerate(((0.5, 0.5, 0.18), (0.4, 0.42, 0.22), (0.28, 0.3, 0.26))):
        parts.append(path(d("M", w / 2 - w * rx, h, "Q", w / 2 - w * rx * 1.1, h * (1 - ry * 1.4), w / 2, h * (1 - ry * 2),
                            "Q", w / 2 + w * rx * 1.1, h * (1 - ry * 1.4), w / 2 + w * rx, h, "Z"), fill=colour, opacity=op))
    return parts


# ---- The bar and the ring ------------------------------------------------------------------------------------

def area(player, w, h):
    fill, edge = ("#f2a33a", "#7a4a10") if player else ("#3b4252", "#1c2029")
    parts = [rect(3, 3, w - 6, h - 6, rx=min(w, h) * 0.14, fill=fill, stroke=edge, stroke_width=6),
             rect(12, 12, w - 24, (h - 24) * 0.35, rx=10, fill="#ffffff", opacity=0.22)]
    if player:  # its middle stays plain orange: the battle's checks read it there
        for x in (0.24, 0.76):
            parts.append(props.star(w * x, h * 0.62, min(w, h) * 0.13, A["butter"], w=3))
    else:
        r = min(w, h) * 0.2
        parts.append(path(d("M", w / 2 - r, h / 2 + r, "L", w / 2 + r, h / 2 - r, "M", w / 2 - r, h / 2 - r, "L", w / 2 + r,
                            h / 2 + r), stroke="#8c97a3", stroke_width=10, stroke_linecap="round"))
    return parts


def hand():
    return [rect(6, 20, 16, 256, rx=6, fill="#f6f1e4", stroke=R.ink, stroke_width=4),
            polygon([(2, 2), (26, 2), (14, 22)], fill=A["candy"], stroke=R.ink, stroke_width=3, stroke_linejoin="round")]


def bar(colour):
    return [rect(0.5, 0.5, 199, 11, rx=5, fill=colour), rect(3, 1.5, 194, 3, rx=1.5, fill="#ffffff", opacity=0.4)]


def hp_frame():
    return [rect(0.75, 0.75, 198.5, 10.5, rx=5, fill="#1c1c22", stroke="#f6f1e4", stroke_width=1.5)]


def counter_sign():
    letters = "COUNTER!"
    return [rect(4, 4, 412, 102, rx=30, fill="#c8283c", stroke="#ffffff", stroke_width=6),
            *stroked_word(letters, 210, 55, 50, "#ffffff", INK)]


STROKES = {
    "C": "M56 10 Q46 0 30 0 Q0 0 0 40 Q0 80 30 80 Q46 80 56 70",
    "O": "M30 0 Q60 0 60 40 Q60 80 30 80 Q0 80 0 40 Q0 0 30 0 Z",
    "U": "M4 0 L4 52 Q4 80 30 80 Q56 80 56 52 L56 0",
    "N": "M4 80 L4 0 L56 80 L56 0",
    "T": "M0 0 L60 0 M30 0 L30 80",
    "E": "M54 0 L4 0 L4 80 L54 80 M4 40 L44 40",
    "R": "M4 80 L4 0 L34 0 Q56 0 56 22 Q56 44 34 44 L4 44 M30 44 L56 80",
    "!": "M12 0 L12 54 M12 78 L12 80",
}


def stroked_word(word, cx, cy, height, colour, ink):
    s = height / 80
    widths = {c: (24 if c == "!" else 60) for c in word}
    gap = 14
    total = sum(widths.values()) + gap * (len(word) - 1)
    x = cx - total * s / 2
    parts = []
    for c in word:
        t = f"translate({x:.2f} {cy - height / 2:.2f}) scale({s:.4f})"
        parts.append(g(path(STROKES[c], fill="none", stroke=ink, stroke_width=26, stroke_linecap="round", stroke_linejoin="round"),
                       path(STROKES[c], fill="none", stroke=colour, stroke_width=13, stroke_linecap="round",
                            stroke_linejoin="round"), transform=t))
        x += (widths[c] + gap) * s
    return parts


def dark_hand(side):
    """A shadow hand reaching across the bar from one side (its wrist at the pivot)."""
    k = 1 if side == "Left" else -1
    x0 = 200 if side == "Left" else 0
    arm = [path(d("M", x0, 18, "L", x0 - k * 120, 20, "Q", x0 - k * 150, 8, x0 - k * 172, 14, "L", x0 - k * 196, 10,
                  "L", x0 - k * 186, 24, "L", x0 - k * 198, 28, "L", x0 - k * 184, 34, "L", x0 - k * 194, 44, "L",
                  x0 - k * 160, 40, "Q", x0 - k * 140, 44, x0 - k * 120, 34, "L", x0, 36, "Z"), fill="#2a1038",
                 stroke="#9b4fd0", stroke_width=3, stroke_linejoin="round")]
    return arm + [circle(x0 - k * 150, 26, 3, fill="#ff4050")]


def rabbit_face():
    f = faces.Face(kind="Rabbit", pal=D, plate="#00000000")
    with figures.line_weight(faces.LW):
        head = faces.doll_head(f, faces.Expr("button", "angry", "stitch"), "Rabbit")
    return [g(*head, transform="translate(1 5) scale(0.54)")]


def tip_arrow():
    return [path(d("M", 28, 6, "L", 62, 6, "L", 62, 64, "L", 84, 64, "L", 45, 114, "L", 6, 64, "L", 28, 64, "Z"), fill="#ffe066",
                 stroke="#6b5200", stroke_width=5, stroke_linejoin="round")]


def ring_back():
    return [circle(190, 190, 184, fill="#10131a", fill_opacity=0.55, stroke="#f6f1e4", stroke_width=6),
            circle(190, 190, 150, fill="none", stroke="#f6f1e4", stroke_width=2, opacity=0.4),
            *[line(190 + math.cos(a) * 160, 190 + math.sin(a) * 160, 190 + math.cos(a) * 176, 190 + math.sin(a) * 176,
                   stroke="#f6f1e4", stroke_width=4, stroke_linecap="round") for a in (k * math.pi / 6 for k in range(12))]]


def pointer():
    return [circle(45, 45, 40, fill="#ffffff", stroke="#c8283c", stroke_width=8), circle(45, 45, 14, fill="#c8283c")]


# ---- Effects ------------------------------------------------------------------------------------------------

def blood_stain():
    red = R.accents["blood"]
    return [ellipse(30, 18, 26, 12, fill=red, opacity=0.85), circle(52, 10, 4, fill=red, opacity=0.85),
            circle(8, 26, 3, fill=red, opacity=0.85), circle(46, 30, 2.5, fill=red, opacity=0.85)]


def bottle():
    return [rect(8, 34, 24, 58, rx=8, fill="#3e8e5e", stroke="#14301f", stroke_width=3),
            rect(14, 6, 12, 30, rx=3, fill="#3e8e5e", stroke="#14301f", stroke_width=3),
            rect(12, 50, 16, 22, fill="#efe9da", opacity=0.85), rect(12, 38, 5, 40, rx=2, fill="#ffffff", opacity=0.35)]


def dark_energy():
    return [circle(12, 12, 11, fill="#b060f0", opacity=0.45), circle(12, 12, 7, fill="#d8a0ff"), circle(10, 10, 2.5, fill="#ffffff")]


def explosion():
    pts = []
    for k in range(16):
        a = math.pi * k / 8
        r = 28 if k % 2 == 0 else 15
        pts += [30 + r * math.cos(a), 30 + r * math.sin(a)]
    return [path(d("M", *pts[:2], "L", *pts[2:], "Z"), fill="#c070ff", fill_opacity=0.8, stroke="#ffffff", stroke_width=2.5,
                 stroke_linejoin="round"), circle(30, 30, 9, fill="#ffffff", opacity=0.85)]


def shard():
    return [polygon([(4, 26), (10, 2), (18, 10), (16, 28)], fill="#5fb07e", fill_opacity=0.85, stroke="#14301f",
                    stroke_width=2, stroke_linejoin="round"),
            line(9, 8, 8, 22, stroke="#ffffff", stroke_width=1.5, opacity=0.6)]


def demo_room():
    """The battle demo's stage, 12 x 7 units drawn at 20 pixels a unit: a dream living room at night."""
    wall, floor = "#3a2f5c", "#2a2346"
    parts = [rect(0, 0, 240, 140, fill=wall), rect(0, 98, 240, 42, fill=floor), line(0, 98, 240, 98, stroke=INK, stroke_width=1.2)]
    for x in (30, 170):
        parts += [rect(x, 22, 40, 34, rx=3, fill="#1d1830", stroke=INK, stroke_width=1), props.moon(x + 28, 32, 4, A["glow"])]
        parts += [props.star(x + 10, 30, 1.5, A["glow"], w=0.4), props.star(x + 16, 46, 1.2, A["glow"], w=0.4)]
    parts += [rect(96, 60, 48, 38, rx=4, fill="#5a4a7a", stroke=INK, stroke_width=1),
              rect(100, 64, 40, 26, rx=3, fill="#2a2f3a", stroke=INK, stroke_width=0.8),
              line(112, 60, 104, 50, stroke=INK, stroke_width=0.8), line(128, 60, 136, 50, stroke=INK, stroke_width=0.8)]
    return parts


def stage_floor():
    return [rect(0, 0, 20, 12, fill="#1a1622"), rect(0, 0, 20, 0.4, fill="#3b3062")]


def struggle_backdrop():
    parts = [rect(0, 0, 40, 24, fill="#2a0c10")]
    for k in range(10):
        a = math.pi * 2 * k / 10
        parts.append(polygon([(20, 12), (20 + math.cos(a) * 30, 12 + math.sin(a) * 30),
                              (20 + math.cos(a + 0.25) * 30, 12 + math.sin(a + 0.25) * 30)], fill="#5a1018", opacity=0.5))
    return parts


def draw(art):
    B = "Timing-bar battle (chapter 3)"
    father = cast.PEOPLE["Father"]
    player = cast.PLAYER["CH3 Player"]
    punk = cast.PEOPLE["Punk"]
    gao = cast.PEOPLE["Gao"]
    pics = [
        ("Fighters/YuMing", 160, 420, fighter(player, "Right", 160, 420), "the player fighting, facing right", (0.5, 0)),
        ("Fighters/Punk", 170, 430, fighter(punk, "Left", 170, 430), "the punk fighting, facing left", (0.5, 0)),
        ("Fighters/Gao", 170, 440, fighter(gao, "Left", 170, 440), "Gao fighting, facing left", (0.5, 0)),
        ("Fighters/Gao Double", 170, 440, [g(*fighter(gao, "Left", 170, 440), opacity=0.55)],
         "Gao's double, a pale copy behind him", (0.5, 0)),
        ("Fighters/Father", 200, 490, fighter(father, "Left", 200, 490), "the father fighting, facing left", (0.5, 0)),
        ("Fighters/Dark Rabbit", 240, 330, dark_rabbit(), "the secret rabbit, grown dark", (0.5, 0)),
        ("Fighters/Aura", 95, 120, aura(95, 120), "the dark aura rising behind a fighter", (0.5, 0)),
        ("Struggle/Dad", 200, 480, fighter(father, "Left", 200, 480, Pose(reach=True, lean=8, stride=(30, -20), knee=(20, 10)),
                                            room=0.7),
         "the father in the final struggle, leaning in", (0.5, 0)),
        ("Struggle/Son", 160, 400, fighter(player, "Right", 160, 400, Pose(reach=True, lean=-10, stride=(-10, 30), knee=(10, 30)),
                                            room=0.7),
         "the son in the final struggle, holding on", (0.5, 0)),
        ("Struggle/Backdrop", 40, 24, struggle_backdrop(), "the final struggle's red dark (40 x 24 units)", (0.5, 0.5)),
        ("Bar/Player Area", 200, 160, area(True, 200, 160), "a bar cell where the player's press lands", (0.5, 0.5)),
        ("Bar/Enemy Area", 200, 160, area(False, 200, 160), "a bar cell of the opponent", (0.5, 0.5)),
        ("Bar/Hand", 28, 280, hand(), "the bar's moving hand", (0.5, 0.5)),
        ("Bar/Player HP", 200, 12, bar("#5fcf6e"), "the player's health bar", (0.5, 0.5)),
        ("Bar/Enemy HP", 200, 12, bar("#e0505a"), "the opponent's health bar", (0.5, 0.5)),
        ("Bar/HP Frame", 200, 12, hp_frame(), "the frame of a health bar", (0.5, 0.5)),
        ("Bar/Counter Sign", 420, 110, counter_sign(), "the COUNTER! sign", (0.5, 0.5)),
        ("Bar/Dark Hand Left", 200, 52, dark_hand("Left"), "a shadow hand reaching in from the left", (1, 0.5)),
        ("Bar/Dark Hand Right", 200, 52, dark_hand("Right"), "a shadow hand reaching in from the right", (0, 0.5)),
        ("Bar/Rabbit", 130, 150, rabbit_face(), "the rabbit's face over the bar", (0.5, 0.5)),
        ("Bar/Speed Line", 180, 2, [rect(0, 0, 180, 2, rx=1, fill="#ffffff", opacity=0.7)], "a speed line", (0.5, 0.5)),
        ("Bar/Tip Arrow", 90, 120, tip_arrow(), "the arrow that points at the bar", (0.5, 0.5)),
        ("Ring/Back", 380, 380, ring_back(), "the ring's ground", (0.5, 0.5)),
        ("Ring/Player Area", 250, 140, area(True, 250, 140), "a ring block where the player's press lands", (0.5, 0.5)),
        ("Ring/Enemy Area", 250, 140, area(False, 250, 140), "a ring block of the opponent", (0.5, 0.5)),
        ("Ring/Pointer", 90, 90, pointer(), "the ring's pointer", (0.5, 0.5)),
        ("Effects/Blood Stain", 60, 36, blood_stain(), "a blood stain on the floor", (0.5, 0.5)),
        ("Effects/Bottle", 40, 95, bottle(), "the thrown bottle", (0.5, 0.5)),
        ("Effects/Dark Energy", 24, 24, dark_energy(), "an orb of dark energy", (0.5, 0.5)),
        ("Effects/Dark Glow", 105, 130, aura(105, 130, "#6a20a0"), "a dark glow at a fighter's feet", (0.5, 0)),
        ("Effects/Explosion", 60, 60, explosion(), "a burst of dark energy", (0.5, 0.5)),
        ("Effects/Shard", 22, 30, shard(), "a shard of the broken bottle", (0.5, 0.5)),
        ("Stage/Demo Room", 240, 140, demo_room(), "the battle demo's stage: a dream living room at night", (0.5, 0.5)),
        ("Stage/Floor", 20, 12, stage_floor(), "a stretch of the stage's floor (20 x 12 units)", (0.5, 0.5)),
    ]
    ppu = {"Bar/Dark Hand Left": 20, "Bar/Dark Hand Right": 20, "Bar/Enemy HP": 20, "Bar/HP Frame": 20, "Bar/Player HP": 20,
           "Bar/Speed Line": 20, "Effects/Blood Stain": 20, "Effects/Dark Glow": 25, "Effects/Explosion": 20,
           "Fighters/Aura": 25, "Ring/Back": 20, "Stage/Demo Room": 20, "Stage/Floor": 1, "Struggle/Backdrop": 1}
    for rel, w, h, parts, what, pivot in pics:
        k = ppu.get(rel, 100)
        art.picture(B, f"Battle/{rel}", w, h, parts, f"the timing-bar battle: {what}", pivot=pivot, ppu=k, colour="#3b4252")
