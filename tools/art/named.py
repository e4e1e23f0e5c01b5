"""Pictures at the paths other parts of the game already name: the main menu's night (its layers, icons and
panels), the television level picker, the walk demo's room and the player controllers' facings. They keep
the sizes, pixels per unit and pivots those scenes were laid out with, and are drawn in the game's look."""

import math

import cast
import creatures
import figures
import look
import props
import ui
from svg import circle, d, ellipse, g, line, path, polygon, rect, translate

D, R = look.DREAM, look.REAL
A = D.accents
INK = D.ink


def scaled(ppu, parts):
    """Parts drawn at 100 pixels a unit, fitted into a picture of another pixels-per-unit (the line weight
    keeps its size on screen)."""
    return [g(*parts, transform=f"scale({ppu / 100:.4f})")]


def o(w=look.LINE_WORLD, colour=INK):
    return dict(stroke=colour, stroke_width=w, stroke_linejoin="round", stroke_linecap="round")


# ---- The menu's night -----------------------------------------------------------------------------------

def sky():
    """26 x 12 units: night bands to a lilac horizon, stars."""
    w, h = 2600, 1200
    top, bottom = (0x1a, 0x15, 0x30), (0x3d, 0x31, 0x64)
    bands = ["#%02x%02x%02x" % tuple(round(a + (b - a) * k / 13) for a, b in zip(top, bottom)) for k in range(14)]
    parts = [rect(0, n * h / len(bands), w, h / len(bands) + 1, fill=c) for n, c in enumerate(bands)]
    seed = 7
    for n in range(70):
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        x = seed % w
        seed = (seed * 1103515245 + 12345) % 2 ** 31
        y = seed % (h * 2 // 3)
        r = 3 + (n % 4) * 2
        parts.append(props.star(x, y, r, A["glow"], w=1) if n % 3 == 0 else circle(x, y, r * 0.45, fill=A["glow"],
                                                                                    opacity=0.8))
    return parts


def moon():
    return [circle(60, 60, 58, fill="#fff3b0", opacity=0.14), circle(60, 60, 46, fill="#f9eab8", **o(3)),
            circle(44, 48, 8, fill="#e9d89a"), circle(74, 74, 11, fill="#e9d89a"), circle(76, 40, 5, fill="#e9d89a")]


def hill():
    """30 x 5 units: the dark ground the kindergarten stands on."""
    return [path(d("M", 0, 500, "L", 0, 160, "Q", 600, 40, 1300, 110, "Q", 2000, 180, 2500, 70, "Q", 2800, 20, 3000, 90,
                   "L", 3000, 500, "Z"), fill="#2a2346", **o(4))]


def kindergarten():
    """3.8 x 2.2 units: the kindergarten with its round roof; the window at (110, 95) is its own picture."""
    parts = [path(d("M", 30, 216, "L", 30, 96, "Q", 190, -20, 350, 96, "L", 350, 216, "Z"), fill="#4a3a72", **o(4)),
             path(d("M", 16, 102, "Q", 190, -40, 364, 102), fill="none", stroke="#6e58a8", stroke_width=18,
                  stroke_linecap="round"),
             path(d("M", 16, 102, "Q", 190, -40, 364, 102), fill="none", **o(4)),
             props.star(190, 22, 14, A["butter"], w=2.5)]
    for wx in (190, 270):
        parts += [rect(wx - 30, 70, 60, 50, rx=22, fill=A["glow"], **o(3)), line(wx, 70, wx, 120, **o(2.5))]
    parts += [rect(80, 70, 60, 50, rx=22, fill="#2b2550", **o(3)),
              rect(160, 146, 60, 70, rx=26, fill=A["peach"], **o(3)), circle(206, 184, 4, fill=INK)]
    return parts


def window_lit():
    """The lit window the menu opens on: a child's silhouette against the lamp."""
    return [rect(3, 3, 54, 44, rx=20, fill=A["glow"], **o(3)), circle(30, 25, 24, fill="#fff8d8", opacity=0.6),
            circle(30, 22, 8, fill="#4a3a72"), path(d("M", 18, 47, "Q", 30, 28, 42, 47, "Z"), fill="#4a3a72"),
            line(30, 3, 30, 14, **o(2.5)), line(3, 3, 57, 3, **o(2))]


def menu_tree():
    return [translate(10, 30, *props.big_tree(), scale=1.25)]


def choice_band():
    return [rect(2, 6, 206, 48, rx=22, fill=A["lilac"], fill_opacity=0.22, stroke=A["lilac"], stroke_width=2),
            props.star(22, 30, 8, A["butter"], w=1.5)]


def cursor_mark():
    return [props.star(9, 9, 8, A["butter"], w=1.5)]


def dark_panel(w, h):
    return [rect(2, 2, w - 4, h - 4, rx=24, fill="#1d1830", fill_opacity=0.92, **o(3)),
            rect(10, 10, w - 20, h - 20, rx=18, fill="none", stroke=A["cream"], stroke_width=2, opacity=0.6),
            *ui.corner_stars(w, h, 12, 5, A["butter"])]


def story_frame():
    return [rect(3, 3, 214, 159, rx=10, fill="#f4ecd8", **o(3)), rect(13, 13, 194, 139, rx=4, fill="#2a2346", **o(2.5)),
            props.star(14, 14, 6, A["butter"]), props.star(206, 151, 6, A["butter"])]


def icon_button(symbol, size):
    c = size / 2
    parts = [circle(c, c, c - 2, fill=A["cream"], **o(2.5))]
    if symbol == "+":
        parts += [line(c - 8, c, c + 8, c, **o(4)), line(c, c - 8, c, c + 8, **o(4))]
    elif symbol == "-":
        parts.append(line(c - 8, c, c + 8, c, **o(4)))
    else:  # a speaker
        parts = [rect(2, 2, size - 4, size - 4, rx=10, fill=A["cream"], **o(2.5)),
                 polygon([(11, 16), (16, 16), (23, 10), (23, 30), (16, 24), (11, 24)], fill=INK),
                 path(d("M", 27, 14, "Q", 31, 20, 27, 26), fill="none", **o(2.5))]
    return parts


# ---- The back stories' pictures (90 x 62, drawn 4 times larger) -----------------------------------------

def story(n):
    """A small picture for each of the twenty back stories of the menu's reader, in their table's order."""
    W, H = 360, 248
    ground = [rect(0, 0, W, H, fill="#2a2346"), rect(0, 170, W, 78, fill="#3b3062")]
    kid = cast.PLAYER["CH1 Player"]
    p = lambda person, facing="Down", x=180, y=0, s=1.0: translate(x - person.canvas()[0] * s / 2, 190 - person.canvas()[1] * s + y,
                                                                    *figures.figure(person, facing, figures.Pose()), scale=s)
    people = cast.PEOPLE
    scenes = [
        lambda: [translate(110, 100, *creatures.sleeper_frames("Fat Boy")[2][0], scale=1.0),
                 rect(250, 120, 60, 50, rx=6, fill=A["peach"], **o(4)), line(250, 137, 310, 137, **o(3)),
                 line(250, 154, 310, 154, **o(3))],
        lambda: [translate(130, 10, *props.statue(False), scale=1.2),
                 ui.faces.heart(280, 80, 30, A["candy"], INK, 3)],
        lambda: [p(people["Teacher"], s=0.95), props.star(80, 60, 14, A["glow"])],
        lambda: [translate(130, 60, *creatures.doll("Rabbit", size=1.6)),
                 translate(138, 6, *ui.obj_crown(), scale=0.55)],
        lambda: [p(cast.PLAYER["CH1 Player"], x=90), p(cast.PLAYER["CH2 Player"], x=180), p(cast.PLAYER["CH3 Player"], x=270)],
        lambda: [translate(110, 100, *creatures.sleeper_frames("Karvesh")[2][0]),
                 path(d("M", 60, 200, "Q", 120, 120, 180, 160, "Q", 240, 200, 300, 120), fill="none", stroke="#5f8a4a",
                      stroke_width=8, stroke_linecap="round")],
        lambda: [translate(30, -10, *creatures.spider("Down", 0)[2], scale=1.0), translate(152, 56, *ui.obj_crown(),
                                                                                          scale=0.5)],
        lambda: [p(creatures.MONSTERS["Lion"][0], s=0.95)],
        lambda: [rect(100, 20, 160, 200, rx=6, fill="#8ea48a", **o(4)), rect(116, 36, 128, 168, rx=4, fill="#a9c2a0", **o(3)),
                 circle(230, 120, 7, fill="#c8a14c", **o(2.5))],
        lambda: [p(people["Qiang CH2"], s=1.0)],
        lambda: [rect(80, 130, 200, 14, fill="#b98a62", **o(3)), translate(150, 66, *creatures.doll("Rabbit", size=0.9)),
                 circle(180, 100, 50, fill=A["glow"], opacity=0.2)],
        lambda: [p(cast.PLAYER["CH2 Player"], "Right", x=140), p(people["Qiang CH2"], "Left", x=220)],
        lambda: [rect(200, 40, 130, 150, fill="#dfe3e8", stroke=R.ink, stroke_width=4), rect(250, 70, 30, 30, fill="#c9564b"),
                 rect(259, 60, 12, 50, fill="#c9564b"), rect(240, 75, 50, 12, fill="#c9564b"), p(people["Gao"], x=110)],
        lambda: [p(people["Punk"], s=0.8), rect(150, 178, 60, 8, fill="#d8d8d8", opacity=0.8)],
        lambda: [translate(180, 110, *ui.obj_report(), scale=1.1)],
        lambda: [rect(120, 70, 120, 80, rx=10, fill="#3a3a40", **o(4)), circle(180, 110, 26, fill="#8c97a3", **o(4)),
                 circle(180, 110, 80, fill="#ffffff", opacity=0.15)],
        lambda: [p(people["Director"], s=0.95), rect(230, 80, 60, 80, fill="#efe9da", **o(3))],
        lambda: [p(people["Father"], s=0.95), line(250, 40, 290, 200, stroke="#c8a46a", stroke_width=8, stroke_linecap="round")],
        lambda: [rect(120, 20, 120, 170, rx=4, fill="#8b7560", **o(4)), circle(215, 110, 6, fill="#c8a14c"),
                 translate(250, 130, *props.bottle(), scale=1.2)],
        lambda: [rect(70, 40, 220, 150, rx=8, fill="#b98a62", **o(4)), rect(90, 60, 180, 70, fill=A["glow"], **o(3)),
                 translate(180, 100, *props.music_box(), scale=0.6)],
    ]
    return [g(*ground, *scenes[n](), transform="scale(0.25)")]


# ---- The television ----------------------------------------------------------------------------------------

WOOD, WOOD_DARK = "#8b6a4c", "#5b4636"


def tv_set():
    return [path(d("M", 160, 30, "L", 128, 4, "M", 220, 30, "L", 254, 4), fill="none", **o(4, R.ink)),
            line(100, 230, 84, 254, **o(8, R.ink)), line(280, 230, 296, 254, **o(8, R.ink)),
            rect(4, 28, 372, 206, rx=34, fill=WOOD, **o(5, R.ink)), rect(18, 42, 344, 178, rx=26, fill=WOOD_DARK, opacity=0.35)]


def tv_screen():
    return [rect(4, 4, 232, 182, rx=30, fill="#1f2b24", **o(5, R.ink)),
            path(d("M", 30, 40, "Q", 60, 20, 110, 22), fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round",
                 opacity=0.2)]


def tv_prop():
    return [rect(6, 14, 108, 78, rx=16, fill=WOOD, **o(4, R.ink)), rect(16, 22, 66, 60, rx=12, fill="#1f2b24", **o(3, R.ink)),
            circle(96, 36, 7, fill="#b9a27c", **o(2.5, R.ink)), circle(96, 62, 7, fill="#b9a27c", **o(2.5, R.ink)),
            line(40, 14, 28, 0, **o(3, R.ink)), line(60, 14, 72, 0, **o(3, R.ink))]


def knob():
    parts = [circle(45, 45, 40, fill="#b9a27c", **o(4, R.ink)), circle(45, 45, 26, fill="#d8c49c", **o(3, R.ink))]
    for k in range(8):
        a = math.pi * 2 * k / 8
        parts.append(line(45 + math.cos(a) * 30, 45 + math.sin(a) * 30, 45 + math.cos(a) * 37, 45 + math.sin(a) * 37,
                          **o(3, R.ink)))
    parts.append(line(45, 45, 45, 22, **o(5, R.ink)))
    return parts


def power():
    return [circle(35, 35, 31, fill="#9c3b32", **o(4, R.ink)),
            path(d("M", 24, 24, "A", 15, 15, 0, 1, 0, 46, 24), fill="none", **o(5, "#f1ede4")),
            line(35, 16, 35, 34, **o(5, "#f1ede4"))]


def drawer():
    return [rect(2, 2, 196, 18, rx=6, fill="#7a604a", **o(3, R.ink)), rect(86, 8, 28, 6, rx=3, fill="#c8a14c")]


def bulb(lit):
    return [circle(13, 13, 12, fill="#ffd35c" if lit else "#4a3b2c", **o(2.5, R.ink))] + (
        [circle(13, 13, 12, fill="#fff3b0", opacity=0.4), circle(9, 9, 3, fill="#ffffff", opacity=0.8)] if lit else [])


def number(n):
    return ui.numeral(n, 40, 40, 30, "#d8f0d0", weight=2.2)


def draw(art):
    M = "Main menu"
    art.picture(M, "Menu/Sky", 130, 60, scaled(5, sky()), "the menu's night sky (26 x 12 units)", ppu=5, colour="#1d1830")
    art.picture(M, "Menu/Moon", 120, 120, moon(), "the menu's moon", colour="#f9eab8")
    art.picture(M, "Menu/Hill", 300, 50, scaled(10, hill()), "the menu's dark hill", ppu=10, colour="#2a2346")
    art.picture(M, "Menu/Kindergarten", 190, 110, scaled(50, kindergarten()), "the kindergarten on the menu's hill",
                ppu=50, colour="#4a3a72")
    art.picture(M, "Menu/Window", 60, 50, window_lit(), "the lit window the menu opens on", colour=A["glow"])
    art.picture(M, "Menu/Tree", 105, 140, scaled(25, menu_tree()), "the big tree on the menu's hill", ppu=25,
                colour="#8fc9b1")
    art.picture(M, "Menu/Choice", 210, 60, choice_band(), "the band behind the menu's selected choice", colour="#b9a6de40")
    art.picture(M, "Menu/Cursor Mark", 18, 18, cursor_mark(), "the menu's cursor", colour=A["butter"])
    art.picture(M, "Menu/Panel", 380, 190, dark_panel(380, 190), "the menu's panels (questions, settings)", colour="#1d1830")
    art.picture(M, "Menu/Frame", 220, 165, story_frame(), "the frame of a back story in the reader", colour="#f4ecd8")
    art.picture(M, "Menu/Louder", 36, 36, icon_button("+", 36), "the volume's louder button", colour=A["cream"])
    art.picture(M, "Menu/Softer", 36, 36, icon_button("-", 36), "the volume's softer button", colour=A["cream"])
    art.picture(M, "Menu/Speaker", 40, 40, icon_button("speaker", 40), "the volume's speaker", colour=A["cream"])
    titles = ["Young Master Chubby", "A Love Buried Too Soon", "The Teacher's Confession", "The Rabbit Kingdom",
              "The Trial of Three", "Hey, Is That Ivy on You?", "The Spider Princess", "A Great Dream", "The Safest Place",
              "Qiang's Weakness", "Grandpa's Rabbit God", "A Different Kind of Friendship", "The Weight of the Family",
              "A Miserable Beginning", "An Awkward Truth", "The Reporter's Story", "It's All for Your Own Good",
              "The Father's Confession", "The Neighbour's Confession", "Olvesh's Gift"]
    for n, title in enumerate(titles):
        art.picture(M, f"Menu/Stories/{n + 1:02d}", 90, 62, story(n), f"the picture of back story {n + 1}, \"{title}\"",
                    colour="#2a2346")
    T = "Television level picker"
    for name, w, h, parts, what in (("Set", 380, 260, tv_set(), "the television set"),
                                    ("Screen", 240, 190, tv_screen(), "its screen"),
                                    ("Prop", 120, 100, tv_prop(), "the television standing in a room"),
                                    ("Channel Knob", 90, 90, knob(), "its channel knob"), ("Power", 70, 70, power(), "its power button"),
                                    ("Drawer", 200, 22, drawer(), "its drawer"), ("Bulb Lit", 26, 26, bulb(True), "a lit bulb"),
                                    ("Bulb Unlit", 26, 26, bulb(False), "an unlit bulb")):
        art.picture(T, f"TV/{name}", w, h, parts, f"the television level picker: {what}", colour=WOOD)
    for n in range(1, 5):
        art.picture(T, f"TV/Number {n}", 80, 80, number(n), f"the television's channel {n}", colour="#00000000")
    W = "Walk demo and player controllers"
    floor = [translate(x * 100, y * 100, *props.floor_boards(D, D.floor, D.floor_dark, D.floor_line))
             for x in range(12) for y in range(9)]
    art.picture(W, "Walk Demo/Floor", 1200, 900, floor, "the walk demo's floor of twelve by nine cells", pivot=(0, 0),
                colour=D.floor)
    block = [rect(0, 0, 100, 100, fill=D.wall_dark), rect(0, 0, 100, 62, fill=D.wall), *props.wall_top(D)[:1],
             rect(0, 0, 100, 60, fill=D.wall), rect(0, 60, 100, 40, fill=D.wall_dark), line(0, 60, 100, 60, **o(2)),
             props.star(30, 30, 6, D.wall_trim, w=1), props.star(72, 22, 4, D.wall_trim, w=1),
             rect(1.5, 1.5, 97, 97, fill="none", **o(3))]
    art.picture(W, "Walk Demo/Wall", 100, 100, block, "a wall block of the walk demo, one cell", colour=D.wall)
    art.picture(W, "Walk Demo/Doll Pile", 200, 200, [translate(0, 10, *creatures.doll_pile(1), scale=2)],
                "the walk demo's doll pile (two cells a side)", colour="#c9b8e6")
    for who, name in (("CH1 Player", "CH1"), ("CH2 Player", "Second")):
        person = cast.PLAYER[who]
        w, h = person.canvas()
        for facing in ("Down", "Left", "Right", "Up"):
            art.picture(W, f"Player/{name} {facing}", w, h, figures.figure(person, facing, figures.Pose()),
                        f"the {who}'s controller's picture facing {facing.lower()} (its walk sheets are under "
                        f"Characters/{who}/)", pivot=figures.pivot(person), colour=person.top)
    art.picture(W, "Player/Shadow", 60, 24, [ellipse(30, 12, 28, 10, fill=D.shade, opacity=0.32)],
                "the player controller's shadow", colour="#3b256055")
    art.picture(W, "Player/Tap Marker", 90, 90, [circle(45, 45, 38, fill="none", stroke=A["glow"], stroke_width=6, opacity=0.8),
                                                circle(45, 45, 30, fill=A["glow"], opacity=0.18), props.star(45, 45, 10, A["glow"])],
                "the marker where a tap sends the player", colour="#fff3b0")
