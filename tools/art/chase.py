"""The two chases' corridor and what is laid over it: the floor tile, the seams and pools of lamplight that
scroll past, the light at the corridor's end, the red flash of a hit and the old film's scratches and dust."""

import look
from svg import d, ellipse, line, path, rect

D = look.DREAM
A = D.accents
CELL = look.PIXELS_PER_UNIT


# ---- The corridor ----------------------------------------------------------------------------------------

def corridor_tile():
    """Ten cells square of lilac floor squares, one a cell. The tiles overlap and meet at the corners on any
    whole cell, so the pattern repeats every cell: each square is centred on a whole cell, where the runner's
    lanes run, and its grout lies on the half cells between them."""
    size = 10 * CELL
    parts = [rect(0, 0, size, size, fill=D.wall)]
    for k in range(11):
        for j in range(11):
            x, y = k * CELL - CELL / 2, j * CELL - CELL / 2  # the square's top left; the edge ones are cut
            parts += [rect(x + 7, y + 7, CELL - 14, CELL - 14, rx=12, fill="#c6b6e6"),
                      path(d("M", x + 14, y + 42, "Q", x + 16, y + 16, x + 42, y + 14), fill="none", stroke=D.light,
                           stroke_width=4, stroke_linecap="round", opacity=look.LIGHT_OPACITY),
                      sparkle(x + CELL / 2, y + CELL / 2, 7, A["cream"], 0.55)]
    for k in range(10):
        at = k * CELL + CELL / 2
        parts += [line(at, 0, at, size, stroke=D.ink, stroke_width=3, opacity=0.18),
                  line(0, at, size, at, stroke=D.ink, stroke_width=3, opacity=0.18)]
    return parts


def sparkle(x, y, r, colour, opacity):
    """A four-pointed star of light."""
    s = r * 0.28
    return path(d("M", x, y - r, "L", x + s, y - s, "L", x + r, y, "L", x + s, y + s, "L", x, y + r, "L", x - s,
                  y + s, "L", x - r, y, "L", x - s, y - s, "Z"), fill=colour, opacity=opacity)


def floor_seam():
    """A joint across the corridor: a dark groove with a lit lip below it (light comes from the top)."""
    w = 10 * CELL
    return [rect(0, 14, w, 12, fill=D.wall_dark, opacity=0.55),
            line(0, 14, w, 14, stroke=D.ink, stroke_width=3, opacity=0.55),
            line(0, 22, w, 22, stroke=D.ink, stroke_width=2, opacity=0.35),
            line(0, 27, w, 27, stroke=D.light, stroke_width=3, opacity=look.LIGHT_OPACITY)]


def light_patch():
    """A ceiling lamp's pool of light across the corridor, brightest in its middle, clear at its ends."""
    return [ellipse(500, 100, 496, 96, fill=A["glow"], opacity=0.08),
            ellipse(500, 100, 390, 74, fill=A["glow"], opacity=0.1),
            ellipse(500, 100, 270, 52, fill=A["glow"], opacity=0.12),
            ellipse(500, 100, 150, 30, fill=A["glow"], opacity=0.12)]


def ending_light():
    """The light the runner reaches at the corridor's end: a band across it, white in its middle, fading to
    either side, with a few sparkles in it."""
    w = 10 * CELL
    parts = [rect(0, 0, w, 200, rx=60, fill=A["glow"], opacity=0.12),
             rect(0, 30, w, 140, rx=50, fill=A["glow"], opacity=0.18),
             rect(0, 60, w, 80, rx=34, fill=A["glow"], opacity=0.24),
             rect(0, 86, w, 28, rx=14, fill=D.light, opacity=0.45)]
    for x, y, r in ((90, 70, 14), (260, 140, 10), (430, 52, 12), (610, 150, 10), (780, 64, 14), (930, 128, 10)):
        parts.append(sparkle(x, y, r, D.light, 0.7))
    return parts


# ---- Over the view --------------------------------------------------------------------------------------

# The hurt overlay is 30 x 18 cells, hung on the camera, whose view (orthographic size 5) is 10 cells high
# and, at 16:9, 17.8 wide: its red stays outside and at the view's edges and fades out toward the middle.
HURT_W, HURT_H = 30 * CELL, 18 * CELL
VIEW_W, VIEW_H = 1778, 10 * CELL


def hurt_overlay():
    """Candy red (fear in the dream is never dark) around the edges of the view, clear in its middle. Rings
    overlap from the picture's edge inward, each to its own depth, so the red deepens smoothly toward the
    edge: 90 % at the view's edge and beyond, none further in than a third of the view's height."""
    left, top = (HURT_W - VIEW_W) / 2, (HURT_H - VIEW_H) / 2
    reach = 2 * max(left, top) + 200  # a ring's stroke runs from its inner edge past the picture's edge
    rings, deepest = 16, VIEW_H / 3
    clear = [1 - 0.9 * (1 - k / rings) ** 1.5 for k in range(rings + 1)]  # how much shows through
    parts = []
    for k in range(rings):
        depth = deepest * k / rings
        opacity = 1 - clear[k] / clear[k + 1]
        radius = min(40 + depth * 0.8, VIEW_H / 2 - depth)
        parts.append(rect(left + depth - reach / 2, top + depth - reach / 2, VIEW_W - 2 * depth + reach,
                          VIEW_H - 2 * depth + reach, rx=radius + reach / 2, fill="none", stroke=A["candy"],
                          stroke_width=reach, opacity=opacity))
    return parts


def film_scratch():
    """A scratch down the film, 3 pixels wide and stretched to the view's height: a dark core that never
    breaks, frayed at its sides."""
    ink = "#2a1e14"
    parts = [rect(1, 0, 1, 256, fill=ink, opacity=0.8)]
    for top, bottom, x in ((0, 40, 0), (58, 120, 2), (134, 150, 0), (170, 236, 2), (212, 256, 0)):
        parts.append(rect(x, top, 1, bottom - top, fill=ink, opacity=0.3))
    return parts


def film_dust():
    """A speck of dust on the film, 7 pixels across: a dark irregular clot with a hair trailing off it."""
    ink = "#1e140c"
    return [path(d("M", 2.2, 1.6, "L", 4.4, 1.2, "L", 5.6, 2.8, "L", 5.2, 4.8, "L", 3.2, 5.6, "L", 1.4, 4.4, "Z"),
                 fill=ink, opacity=0.85),
            path(d("M", 5, 4.6, "Q", 6.2, 5.6, 6.6, 6.8), fill="none", stroke=ink, stroke_width=0.8, opacity=0.6)]


def draw(art):
    C = "The chases: the corridor and what lies over it"
    art.picture(C, "Chase/Corridor Tile", 10 * CELL, 10 * CELL, corridor_tile(),
                "the chases' corridor floor, ten cells square: lilac squares a cell wide, one to a lane",
                colour=D.wall)
    art.picture(C, "Chase/Floor Seam", 10 * CELL, 40, floor_seam(),
                "a seam across the corridor's floor (scrolls past to show the speed)", colour="#2a1f3d55")
    art.picture(C, "Chase/Light Patch", 10 * CELL, 200, light_patch(),
                "a ceiling lamp's pool of light across the corridor (scrolls past)", colour="#fff3b038")
    art.picture(C, "Chase/Ending Light", 10 * CELL, 200, ending_light(),
                "the light across the corridor where the chase ends", colour="#fff3b0a0")
    art.picture(C, "Chase/Hurt Overlay", HURT_W, HURT_H, hurt_overlay(),
                "the red at the view's edges that flashes on each hit (hung on the camera, faded in and out)",
                colour=A["candy"])
    art.picture(C, "Chase/Old Film Scratch", 3, 256, film_scratch(),
                "a scratch of the old film, stretched down the whole view", colour="#2a1e14a0")
    art.picture(C, "Chase/Old Film Dust", 7, 7, film_dust(), "a speck of the old film's dust, at its own size",
                colour="#1e140cd0")
