"""The chapter-2 battles at the paths their templates and clips name: the monster duels (the player and the
three monsters seen from the side in each pose their clips show, the snake's fire, the corridor they fight
in, the health icons, the two buttons, the lucky coin's notice) and the hall debate (the two debaters, the
beams and their spark, the light balls, the shield, the podiums and the hall). Chapter 2 is the real school:
its monsters are drawn in real colours, outlined in charcoal."""

import math

import cast
import creatures
import look
import props
from battle import STANCE, fighter
from figures import Pose
from svg import circle, d, ellipse, g, line, path, polygon, rect, translate

R = look.REAL
A = R.accents
INK = R.ink
LW = look.LINE_WORLD
UI = look.LINE_UI


def o(w=LW, colour=INK):
    return dict(stroke=colour, stroke_width=w, stroke_linejoin="round", stroke_linecap="round")


def burst(cx, cy, r, colour, points=8, inner=0.45):
    pts = []
    for k in range(points * 2):
        a = math.pi * k / points - math.pi / 2
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return polygon(pts, fill=colour, **o(2.5))


def padded(parts, margin):
    """A frame's parts moved in by a margin: the sheet's frames lie side by side, and a hand or a tail that
    reaches past a frame's edge would show in its neighbour (the frame is `margin` wider on each side)."""
    return [translate(margin, 0, *parts)]


def flames(x, y, w, h):
    """A fire licking up from the ground over a width w."""
    tips = 5
    pts = [(x, y)]
    for k in range(tips):
        pts.append((x + w * (k + 0.5) / tips, y - h * (0.7 + 0.3 * ((k * 7) % 3) / 2)))
        pts.append((x + w * (k + 1) / tips, y - h * 0.25))
    pts.append((x + w, y))
    inner = [(px, y - (y - py) * 0.55) for px, py in pts]
    return [polygon(pts, fill="#e9843a", opacity=0.9, **o(2.5, "#8a3a18")), polygon(inner, fill="#f3c35a", opacity=0.9)]


# ---- The duel's fighters ------------------------------------------------------------------------------------

M = 30  # the room kept on each side of a fighter's frame
PW, PH = 170, 190  # the player's frames (M wider on each side)

PLAYER_POSES = [
    ("idle", STANCE),
    ("wind-up", Pose(arm=(-75, -50), elbow=(50, 40), lean=-8, stride=(18, -14), knee=(16, 10))),
    ("strike", Pose(arm=(100, 70), elbow=(-5, 10), lean=16, stride=(34, -24), knee=(22, 6))),
    ("guard", Pose(guard=True, lean=-4, stride=(12, -12), knee=(22, 16), squash=4)),
    ("block", Pose(guard=True, lean=-8, stride=(6, -16), knee=(22, 16), squash=4)),
    ("hurt", Pose(arm=(-40, -65), elbow=(30, 20), lean=-16, stride=(-8, 22), knee=(10, 22))),
    ("burning", Pose(arm=(-30, -55), elbow=(60, 50), lean=-10, stride=(-4, 18), knee=(12, 20))),
    ("down", Pose(arm=(35, 20), elbow=(20, 20), lean=30, stride=(60, 10), knee=(90, 60), squash=34)),
    ("knocked", Pose(arms_up=True, lean=-24, stride=(-20, 24), knee=(30, 30), tuck=True)),
]


def player_frame(name, pose):
    extra = []
    person = cast.PLAYER["CH2 Player"]
    w, h = person.canvas()
    if name in ("guard", "block"):
        # The guard: a pale ring of will in front of the raised fists (the figure faces right).
        extra.append(path(d("M", w * 0.82, h * 0.22, "Q", w * 1.08, h * 0.45, w * 0.82, h * 0.68), fill="none",
                          stroke="#b8dcf0", stroke_width=7, stroke_linecap="round", opacity=0.85))
    if name == "block":
        extra.append(burst(w * 0.98, h * 0.36, 16, "#fff0a8"))
    if name == "burning":
        extra += flames(w * 0.05, h - 8, w * 0.9, h * 0.45)
    if name == "knocked":
        extra += [burst(w * 0.3, h * 0.08, 7, "#fff0a8", 5), burst(w * 0.62, h * 0.04, 6, "#fff0a8", 5)]
    return padded(fighter(person, "Right", PW, PH, pose, extra, room=0.8), M)


# A monster fallen at the end of its duel (the lion falls the same way).
MONSTER_DOWN = Pose(arm=(40, 30), elbow=(20, 20), lean=34, stride=(64, 14), knee=(90, 70), squash=40)

MONSTER_POSES = [
    ("idle", STANCE),
    ("wind-up", Pose(arms_up=True, lean=-10, stride=(16, -14), knee=(18, 12))),
    ("strike", Pose(reach=True, lean=22, stride=(36, -26), knee=(24, 6))),
    ("down", MONSTER_DOWN),
]


def goat_head(x, y, angle, scale=1.0):
    """The goat's head that grows from the lion's shoulder, horns curled, looking the way it faces."""
    s = scale
    parts = [path(d("M", 0, 14 * s, "Q", -6 * s, -4 * s, 6 * s, -14 * s), fill="#cfc6b2", **o()),
             ellipse(-6 * s, -8 * s, 15 * s, 12 * s, fill="#ddd5c2", **o()),
             path(d("M", -18 * s, -4 * s, "L", -30 * s, 0, "L", -18 * s, 6 * s), fill="#ddd5c2", **o()),
             path(d("M", -2 * s, -18 * s, "Q", 12 * s, -34 * s, 18 * s, -16 * s, "Q", 10 * s, -24 * s, 2 * s, -14 * s),
                  fill="#8a7a60", **o()),
             circle(-12 * s, -10 * s, 2.2 * s, fill=INK), path(d("M", -26 * s, 2 * s, "L", -26 * s, 8 * s), stroke=INK,
                                                               stroke_width=2)]
    return translate(x, y, *parts, rotate=angle)


def snake_tail(w, h, head_at, open_mouth):
    """The snake that is the lion's tail, rising behind it (the figure faces left, its back is on the right)."""
    hx, hy = head_at
    curve = d("M", w * 0.62, h * 0.58, "Q", w * 1.02, h * 0.55, w * 0.96, h * 0.34, "Q", w * 0.9, h * 0.18, hx + 10, hy)
    body = path(curve, fill="none", stroke="#55734a", stroke_width=13, stroke_linecap="round")
    edge = path(curve, fill="none", stroke=INK, stroke_width=17, stroke_linecap="round")
    head = [ellipse(hx, hy, 13, 9, fill="#6b8c5a", **o()), circle(hx - 4, hy - 3, 2, fill="#f3d35a")]
    if open_mouth:
        head.append(path(d("M", hx - 12, hy + 1, "L", hx - 22, hy - 5, "L", hx - 22, hy + 8, "Z"), fill="#8a2a2a", **o(2)))
    return [edge, body, *head]


LION_W, LION_H = 300, 290  # the lion's frames

LION_POSES = [
    ("idle", STANCE, "rest", False),
    ("roar", Pose(arms_up=True, lean=-8, stride=(16, -14), knee=(18, 12)), "rest", False),
    ("strike", Pose(reach=True, lean=20, stride=(36, -26), knee=(24, 6)), "rest", False),
    ("goat wind-up", Pose(guard=True, lean=-10, stride=(12, -12), knee=(20, 14)), "back", False),
    ("goat strike", Pose(guard=True, lean=14, stride=(30, -20), knee=(22, 8)), "butt", False),
    ("snake fire", Pose(guard=True, lean=-4, stride=(14, -12), knee=(18, 12)), "rest", True),
    ("guard", Pose(guard=True, lean=-6, stride=(10, -10), knee=(24, 18), squash=6), "rest", False),
    ("down", MONSTER_DOWN, "rest", False),
]


def lion_frame(name, pose, goat, fire):
    person = creatures.MONSTERS["Lion"][0]
    w, h = person.canvas()
    extra = []
    if name != "down":
        extra += snake_tail(w, h, (w * 0.7, h * 0.12) if not fire else (w * 0.38, h * 0.06), fire)
        gx, gy = w * 0.62, h * 0.3
        if goat == "back":
            extra.append(goat_head(gx + 6, gy - 10, 25))
        elif goat == "butt":
            extra.append(goat_head(w * 0.08, h * 0.36, -20, 1.15))
        else:
            extra.append(goat_head(gx, gy, 0))
    return padded(fighter(person, "Left", LION_W, LION_H, pose, extra, room=0.85), M)


def snake_fire():
    """The stream of fire from the snake's mouth, reaching left (drawn 420 x 90)."""
    outer = path(d("M", 418, 45, "Q", 340, 10, 250, 30, "Q", 160, 0, 90, 28, "Q", 40, 10, 4, 45, "Q", 40, 80, 90, 62,
                   "Q", 160, 90, 250, 60, "Q", 340, 80, 418, 45, "Z"), fill="#e9843a", opacity=0.92, **o(3, "#8a3a18"))
    inner = path(d("M", 418, 45, "Q", 330, 30, 250, 40, "Q", 170, 24, 100, 40, "Q", 170, 62, 250, 52, "Q", 330, 60, 418,
                   45, "Z"), fill="#f3c35a")
    return [outer, inner]


def corridor():
    """The corridor where the duels are fought: the school at night, 12 x 7 units (1200 x 700)."""
    parts = [rect(0, 0, 1200, 700, fill="#2f3340"), rect(0, 320, 1200, 150, fill="#4c5a56"),
             rect(0, 316, 1200, 8, fill="#6f7f73"), rect(0, 470, 1200, 230, fill="#5f5d58"),
             rect(0, 466, 1200, 8, fill="#3a3936")]
    for k in range(6):
        x = 60 + k * 200
        parts += [rect(x, 110, 120, 190, rx=4, fill="#1e2433", **o(6, "#545a66")),
                  line(x + 60, 110, x + 60, 300, stroke="#545a66", stroke_width=4),
                  line(x, 205, x + 120, 205, stroke="#545a66", stroke_width=4),
                  circle(x + 92, 148, 9, fill="#e8e2c0", opacity=0.45)]
    for k in range(13):
        parts.append(line(k * 100, 700, k * 100 + 70, 474, stroke="#4e4c48", stroke_width=3))
    parts.append(rect(0, 470, 1200, 30, fill="#1b1d22", opacity=0.25))
    return parts


# ---- The duel's interface ----------------------------------------------------------------------------------

HEART = d("M", 32, 56, "L", 8, 32, "Q", -2, 18, 12, 10, "Q", 24, 4, 32, 18, "Q", 40, 4, 52, 10, "Q", 66, 18, 56, 32, "Z")
HALF_HEART = d("M", 32, 56, "L", 8, 32, "Q", -2, 18, 12, 10, "Q", 24, 4, 32, 18, "Z")
MARK = d("M", 32, 6, "Q", 56, 6, 58, 30, "Q", 58, 46, 46, 50, "L", 44, 60, "L", 20, 60, "L", 18, 50, "Q", 6, 46, 6, 30, "Q", 8,
         6, 32, 6, "Z")
HALF_MARK = d("M", 32, 6, "Q", 8, 6, 6, 30, "Q", 6, 46, 18, 50, "L", 20, 60, "L", 32, 60, "Z")


def heart(half):
    if not half:
        return [path(HEART, fill="#d9544f", **o(UI)), path(d("M", 14, 16, "Q", 18, 12, 24, 14), fill="none",
                                                          stroke="#ffffff", stroke_width=3, opacity=0.5)]
    return [path(HEART, fill="#4a3f45", **o(UI)), path(HALF_HEART, fill="#d9544f", **o(UI))]


def mark(half):
    eyes = [circle(22, 30, 6, fill=INK), circle(42, 30, 6, fill=INK)]
    if not half:
        return [path(MARK, fill="#8c97a3", **o(UI)), *eyes, line(28, 50, 28, 58, stroke=INK, stroke_width=2),
                line(36, 50, 36, 58, stroke=INK, stroke_width=2)]
    return [path(MARK, fill="#3e4350", **o(UI)), path(HALF_MARK, fill="#8c97a3", **o(UI)), eyes[0]]


def disc(colour):
    return [circle(80, 80, 72, fill=colour, **o(5)), circle(80, 80, 60, fill="none", stroke="#ffffff", stroke_width=3,
                                                               opacity=0.25)]


def attack_button():
    skin = R.skins[0]
    return [*disc("#a4533f"), rect(46, 56, 64, 48, rx=16, fill=skin, **o(4)),
            *[line(x, 56, x, 80, stroke=INK, stroke_width=4) for x in (62, 78, 94)],
            rect(58, 100, 40, 28, rx=6, fill="#f1ede4", **o(4))]


def defense_button():
    return [*disc("#36445f"), path(d("M", 80, 28, "L", 122, 44, "Q", 122, 104, 80, 132, "Q", 38, 104, 38, 44, "Z"),
                                   fill="#d7dde4", **o(4)),
            line(80, 42, 80, 118, stroke="#36445f", stroke_width=6), line(50, 62, 110, 62, stroke="#36445f", stroke_width=6)]


def coin(edge):
    if edge:
        return [rect(40, 6, 16, 84, rx=6, fill="#a8842a", **o(4))]
    return [circle(48, 48, 42, fill="#c8a14c", **o(4)), circle(48, 48, 30, fill="none", stroke="#8a6a20", stroke_width=4),
            path(d("M", 48, 66, "L", 34, 52, "Q", 28, 44, 36, 40, "Q", 44, 36, 48, 46, "Q", 52, 36, 60, 40, "Q", 68, 44,
                   62, 52, "Z"), fill="#d9544f", **o(2.5))]


def notice_panel():
    return [rect(4, 4, 352, 112, rx=24, fill="#1b1d22", fill_opacity=0.92, **o(4)),
            rect(14, 14, 332, 92, rx=18, fill="none", stroke="#c8a14c", stroke_width=3)]


# ---- The debate --------------------------------------------------------------------------------------------

DW, DH = 160, 220  # a debater's frames (M / 2 wider on each side)

DEBATE_POSES = [
    ("idle", Pose(arm=(8, -6), elbow=(10, 10))),
    ("beam", Pose(arm=(92, 10), elbow=(0, 10), lean=6)),
    ("guard", Pose(guard=True, lean=-4)),
    ("hurt", Pose(arm=(-35, -55), elbow=(30, 20), lean=-14)),
    ("down", Pose(arm=(30, 20), elbow=(40, 40), lean=26, squash=14)),
    ("cast", Pose(arms_up=True, lean=-6)),
]


# The debaters' pivots put the hand of the beam pose where the rig starts each beam (the player's rig
# halves his picture, 1 pixel there is 0.01 unit as it is in Gao's).
PLAYER_HAND = (0.356, 0.412)
GAO_HAND = (0.668, 0.47)


def debater(person, facing, pose):
    figure = fighter(person, facing, DW, DH, pose, room=0.8)[1:]  # no shadow: the feet are behind the podium
    return padded(figure, M // 2)


def hall():
    """The hall's stage: curtains, the school's crest and the boards, 12 x 6.4 units (1200 x 640)."""
    parts = [rect(0, 0, 1200, 640, fill="#2a2224"),
             path(d("M", 0, 0, "L", 1200, 0, "L", 1200, 80, "Q", 600, 130, 0, 80, "Z"), fill="#7a2a2e", **o(6)),
             path(d("M", 0, 0, "Q", 60, 300, 20, 640, "L", 0, 640, "Z"), fill="#7a2a2e"),
             path(d("M", 1200, 0, "Q", 1140, 300, 1180, 640, "L", 1200, 640, "Z"), fill="#7a2a2e"),
             circle(600, 220, 92, fill="#e9a954", opacity=0.1),
             rect(520, 150, 160, 64, rx=10, fill="#3a2d2a", **o(4, "#c8a14c")),
             circle(600, 182, 20, fill="none", stroke="#c8a14c", stroke_width=4),
             rect(0, 440, 1200, 200, fill="#8b6d53"), rect(0, 436, 1200, 10, fill="#a88a6a")]
    for k in range(13):
        parts.append(line(k * 100, 640, k * 100 + 30, 446, stroke="#6e5642", stroke_width=3))
    return parts


def podium():
    return [path(d("M", 10, 12, "L", 140, 12, "L", 128, 96, "L", 22, 96, "Z"), fill="#7a5c44", **o(4)),
            rect(4, 4, 142, 14, rx=4, fill="#9b7b5e", **o(4)), circle(75, 54, 16, fill="#c8a14c", **o(3))]


def beam(length, height, colour, core):
    return [rect(0, 1, length, height - 2, rx=(height - 2) / 2, fill=colour),
            rect(0, height * 0.3, length, height * 0.4, rx=height * 0.2, fill=core)]


def spark(turn):
    return [translate(40, 40, burst(0, 0, 36, "#fff0a8" if not turn else "#f3c35a", 7, 0.42), rotate=turn * 24),
            circle(40, 40, 12 if not turn else 14, fill="#ffffff")]


def light_ball(burst_ring):
    if burst_ring:
        return [circle(24, 24, 21, fill="none", stroke="#e6a3c8", stroke_width=5), circle(24, 24, 9, fill="#ffffff",
                                                                                          opacity=0.8)]
    return [circle(24, 24, 17, fill="#e6a3c8", **o(3, "#8a3a66")), circle(18, 18, 5, fill="#ffffff")]


def shield():
    arc = d("M", 10, 6, "Q", 60, 85, 10, 164)
    return [path(arc, fill="none", stroke="#b8dcf0", stroke_width=14, stroke_linecap="round", opacity=0.85),
            path(arc, fill="none", stroke="#ffffff", stroke_width=4, stroke_linecap="round")]


def fleck():
    return [polygon([(8, 0), (10, 6), (16, 8), (10, 10), (8, 16), (6, 10), (0, 8), (6, 6)], fill="#f6e6ee")]


def draw(art):
    S = "Monster duels (chapter 2)"
    player = [player_frame(name, pose) for name, pose in PLAYER_POSES]
    art.picture(S, "Duel/Player", PW + 2 * M, PH, player, "the player in a duel, facing right: "
                + ", ".join(name for name, _ in PLAYER_POSES), pivot=(0.5, 0), colour="#f1ede4")
    drops = {"Crow Man": (1.2, 250), "Moon Monster": (0.99, 240)}  # the body's drop to the ground, frame height
    for monster, (drop, height) in drops.items():
        person = creatures.MONSTERS[monster][0]
        frames = [padded(fighter(person, "Left", 220, height, pose, room=0.85), M) for _, pose in MONSTER_POSES]
        art.picture(S, f"Duel/{monster}", 220 + 2 * M, height, frames, f"the {monster.lower()} in a duel, facing left: "
                    + ", ".join(name for name, _ in MONSTER_POSES), pivot=(0.5, round(drop * 100 / height, 4)),
                    colour=person.top)
    lion = [lion_frame(name, pose, goat, fire) for name, pose, goat, fire in LION_POSES]
    art.picture(S, "Duel/Lion", LION_W + 2 * M, LION_H, lion, "the Lion in his duel, facing left, the goat on his shoulder and the "
                "snake for a tail: " + ", ".join(p[0] for p in LION_POSES), pivot=(0.5, round(99 / LION_H, 4)),
                colour="#c58a3b")
    art.picture(S, "Duel/Snake Fire", 420, 90, snake_fire(), "the snake's stream of fire, reaching left from its mouth",
                pivot=(1, 0.5), colour="#e9843a")
    art.picture(S, "Duel/Arena", 1200, 700, corridor(), "the corridor at night where the monster duels are fought",
                colour="#2f3340")
    art.picture(S, "Duel/Heart", 64, 64, [heart(False), heart(True)], "a point of the player's health: whole, half gone",
                colour="#d9544f", label="♥")
    art.picture(S, "Duel/Monster Mark", 64, 64, [mark(False), mark(True)],
                "a point of a monster's or the rival's health: whole, half gone", colour="#8c97a3", label="☠")
    art.picture(S, "Duel/Attack Button", 160, 160, attack_button(), "the attack button: a fist", colour="#a4533f", label="Z")
    art.picture(S, "Duel/Defense Button", 160, 160, defense_button(), "the defence button: a shield", colour="#36445f",
                label="X")
    art.picture(S, "Duel/Button Shade", 160, 160, [circle(80, 80, 74, fill="#1b1d22", opacity=0.72)],
                "the shade over a button while it cools down", colour="#1b1d22", label="")
    art.picture(S, "Duel/Coin", 96, 96, [coin(False), coin(True)], "the lucky coin spinning: face, edge",
                colour="#c8a14c", label="$")
    art.picture(S, "Duel/Notice Panel", 360, 120, notice_panel(), "the panel of the battle-health notice (sliced)",
                border=(30, 30, 30, 30), colour="#1b1d22", label="")
    D_ = "Hall debate (chapter 2)"
    me, gao = cast.PLAYER["CH2 Player"], cast.PEOPLE["Gao"]
    art.picture(D_, "Debate/Player", DW + M, DH, [debater(me, "Right", pose) for _, pose in DEBATE_POSES],
                "the player at the debate, facing right (drawn at half size, the rig halves it again): "
                + ", ".join(name for name, _ in DEBATE_POSES), pivot=PLAYER_HAND, ppu=50, colour="#f1ede4")
    art.picture(D_, "Debate/Gao", DW + M, DH, [debater(gao, "Left", pose) for _, pose in DEBATE_POSES],
                "Gao at the debate, facing left: " + ", ".join(name for name, _ in DEBATE_POSES),
                pivot=GAO_HAND, colour="#f1ede4")
    art.picture(D_, "Debate/Hall", 1200, 640, hall(), "the hall's stage where the debate is fought", colour="#2a2224")
    art.picture(D_, "Debate/Podium", 150, 100, podium(), "a speaker's podium", pivot=(0.5, 0), colour="#7a5c44")
    art.picture(D_, "Debate/Player Beam", 422, 20, beam(422, 20, "#6ab0e0", "#e8f4fb"),
                "the player's beam, reaching right from the hand, drawn by its scale (at half size)", pivot=(0, 0.5),
                ppu=50, colour="#6ab0e0", label="")
    art.picture(D_, "Debate/Rival Beam", 844, 20, beam(844, 20, "#d9544f", "#fbe6e4"),
                "Gao's beam, reaching left from the hand, drawn by its scale", pivot=(1, 0.5), colour="#d9544f", label="")
    art.picture(D_, "Debate/Spark", 80, 80, [spark(0), spark(1)], "the spark where the beams meet", colour="#fff0a8",
                label="*")
    art.picture(D_, "Debate/Light Ball", 48, 48, [light_ball(False), light_ball(True)],
                "a light ball of Gao's volleys: formed, bursting", colour="#e6a3c8", label="o")
    art.picture(D_, "Debate/Shield", 60, 170, shield(), "the player's shield, held in front", colour="#b8dcf0", label="")
    art.picture(D_, "Debate/Block Spark", 16, 16, fleck(), "a fleck of a blocked light ball", colour="#f6e6ee", label="")
