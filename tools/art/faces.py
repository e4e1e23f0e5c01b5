"""Portraits: a bust facing the reader on a round plate, 240 x 240 pixels, with an expression built from
eyes, brows, mouth and marks, so that the tags of one character differ at a glance (see the README).
"""

import math
from dataclasses import dataclass, field

import figures
import look
from figures import hair_front, line_weight
from svg import circle, d, ellipse, g, path, polygon, rect

SIZE = 240
CX, CY, R = 120.0, 108.0, 62.0
LW = look.LINE_PORTRAIT


@dataclass
class Face:
    kind: str = "human"        # human, doll, crow, lion, spider
    pal: look.Palette = look.REAL
    skin: str = "#eac6a8"
    hair: str = "#2b2622"
    hair_style: str = "short"
    top: str = "#f1ede4"
    top_style: str = "uniform"  # pyjama, uniform, hoodie, suit, jacket, vest, dress, shirt, costume
    detail: str = "#36445f"
    extras: tuple = ()         # glasses, tie, ribbon, stubble, studs, and costume pieces
    plate: str = "#d9d3c3"
    young: bool = False        # a child: rounder, bigger eyes


@dataclass
class Expr:
    eyes: str = "open"
    brows: str = "flat"
    mouth: str = "small"
    marks: tuple = ()


def ink(f):
    return f.pal.ink


def stroke(f, w=LW, **kw):
    return dict(stroke=ink(f), stroke_width=w, stroke_linejoin="round", stroke_linecap="round", **kw)


# ---- Bust --------------------------------------------------------------------------------------------------

def bust(f):
    k = ink(f)
    shoulders = d("M", 22, 246, "C", 26, 206, 50, 190, 92, 184, "L", 148, 184, "C", 190, 190, 214, 206, 218, 246, "Z")
    parts = [path(shoulders, fill=f.top, **stroke(f))]
    neck = rect(CX - 17, CY + R * 0.7, 34, 40, rx=8, fill=f.skin, **stroke(f))
    style = f.top_style
    if style == "pyjama":
        parts.append(path(d("M", 84, 186, "L", 120, 214, "L", 156, 186, "L", 140, 184, "L", 120, 198, "L", 100, 184, "Z"),
                          fill=look.DREAM.accents["cream"], **stroke(f, LW * 0.8)))
        for sx, sy in ((60, 216), (178, 212), (150, 232), (84, 234)):
            parts.append(figures.star(sx, sy, 7, f.detail, k))
        parts.append(circle(120, 226, 3.2, fill=k))
    elif style in ("uniform", "shirt"):
        parts.append(path(d("M", 92, 186, "L", 116, 214, "L", 106, 184, "Z", "M", 148, 186, "L", 124, 214, "L", 134, 184,
                            "Z"), fill="#ffffff", **stroke(f, LW * 0.8)))
        if "tie" in f.extras:
            parts.append(path(d("M", 120, 206, "L", 128, 238, "L", 120, 248, "L", 112, 238, "Z"), fill=f.detail,
                              **stroke(f, LW * 0.8)))
        if "ribbon" in f.extras:
            parts.append(path(d("M", 120, 208, "L", 100, 198, "L", 100, 220, "Z", "M", 120, 208, "L", 140, 198, "L",
                                140, 220, "Z"), fill=f.detail, **stroke(f, LW * 0.8)))
            parts.append(circle(120, 208, 5, fill=f.detail, **stroke(f, LW * 0.8)))
    elif style == "hoodie":
        parts.insert(0, path(d("M", 70, 200, "Q", 120, 150, 170, 200, "Z"), fill=f.top, **stroke(f)))
        parts.append(path(d("M", 112, 196, "L", 108, 232, "M", 128, 196, "L", 132, 232), stroke=f.detail,
                          stroke_width=3, stroke_linecap="round"))
    elif style == "suit":
        parts.append(path(d("M", 96, 186, "L", 120, 232, "L", 144, 186, "Z"), fill="#f1ede4", **stroke(f, LW * 0.8)))
        parts.append(path(d("M", 120, 196, "L", 127, 226, "L", 120, 240, "L", 113, 226, "Z"), fill=f.detail,
                          **stroke(f, LW * 0.7)))
        parts.append(path(d("M", 92, 186, "L", 112, 222, "L", 86, 206, "Z", "M", 148, 186, "L", 128, 222, "L", 154, 206,
                            "Z"), fill=f.top, **stroke(f, LW * 0.8)))
    elif style == "jacket":
        inner = f.detail if "undershirt" in f.extras else "#3a3a40"
        parts.append(path(d("M", 94, 186, "L", 120, 236, "L", 146, 186, "Z"), fill=inner, **stroke(f, LW * 0.8)))
        parts.append(path(d("M", 90, 186, "L", 114, 240, "L", 80, 214, "Z", "M", 150, 186, "L", 126, 240, "L", 160, 214,
                            "Z"), fill=f.top, **stroke(f, LW * 0.8)))
        if "studs" in f.extras:
            for sx, sy in ((72, 212), (82, 226), (62, 226), (168, 212), (158, 226), (178, 226)):
                parts.append(circle(sx, sy, 3.2, fill="#d8d8d8", **stroke(f, 1.5)))
    elif style == "vest":
        parts = [path(shoulders, fill=f.skin, **stroke(f)),
                 path(d("M", 60, 246, "L", 70, 196, "L", 96, 186, "Q", 120, 214, 144, 186, "L", 170, 196, "L", 180, 246,
                        "Z"), fill=f.top, **stroke(f))]
    elif style == "dress":
        parts.append(path(d("M", 92, 186, "Q", 120, 206, 148, 186), fill="none", **stroke(f, LW * 0.8)))
        parts.append(path(d("M", 80, 246, "L", 86, 202, "L", 154, 202, "L", 160, 246, "Z"), fill=f.detail,
                          **stroke(f, LW * 0.8)))
    # the shade on the right shoulder
    parts.append(path(d("M", 160, 188, "C", 196, 196, 214, 212, 216, 246, "L", 176, 246, "Z"), fill=f.pal.shade,
                      opacity=look.SHADE_OPACITY))
    return [neck] + parts


def plate(f):
    return [circle(CX, 124, 110, fill=f.plate, **stroke(f)),
            path(d("M", 40, 190, "A", 110, 110, 0, 0, 0, 200, 190), fill="none", stroke=f.pal.shade, stroke_width=8,
                 opacity=0.1)]


# ---- Human head -----------------------------------------------------------------------------------------

def eyes(f, e, ex, ey, rx, ry):
    """The two eyes of an expression, at (CX -+ ex, ey)."""
    k = ink(f)
    out = []
    for side in (-1, 1):
        x = CX + side * ex
        kind = e.eyes
        if kind in ("open", "half", "angry", "sad", "drunk", "side", "tearful"):
            px = x + (side * 0 + (-4 if kind == "side" else 0))
            out.append(ellipse(px, ey, rx, ry, fill=k))
            out.append(circle(px + rx * 0.35, ey - ry * 0.35, rx * 0.35, fill="#ffffff"))
            if kind == "tearful":
                out.append(path(d("M", px - rx, ey + ry * 0.4, "Q", px, ey + ry * 1.2, px + rx, ey + ry * 0.4),
                                fill="#9fd0f0", opacity=0.85))
            lid = {"half": (0, 0), "drunk": (0, 3), "angry": (side * -8, side * 8), "sad": (side * 8, side * -8)}
            if kind in lid:
                a, b = lid[kind]
                top = ey - ry - 4
                cut = ey - ry * (0.05 if kind in ("half", "drunk") else 0.2)
                out.append(polygon([(px - rx - 3, top), (px + rx + 3, top), (px + rx + 3, cut + b), (px - rx - 3, cut + a)],
                                   fill=f.skin))
                out.append(path(d("M", px - rx - 3, cut + a, "L", px + rx + 3, cut + b), **stroke(f, LW * 0.8)))
        elif kind == "wide":
            out.append(ellipse(x, ey, rx * 1.5, ry * 1.2, fill="#ffffff", **stroke(f, LW * 0.7)))
            out.append(circle(x, ey + 1, rx * 0.55, fill=k))
        elif kind in ("closed", "sleep"):
            out.append(path(d("M", x - rx * 1.3, ey - 1, "Q", x, ey + ry * 0.9, x + rx * 1.3, ey - 1), fill="none",
                            **stroke(f, LW * 0.9)))
            if kind == "sleep":
                out.append(path(d("M", x - rx * 1.2, ey - 1, "l", -3, -4, "M", x + rx * 1.2, ey - 1, "l", 3, -4),
                                **stroke(f, LW * 0.5)))
        elif kind == "happy":
            out.append(path(d("M", x - rx * 1.3, ey + 3, "Q", x, ey - ry * 1.1, x + rx * 1.3, ey + 3), fill="none",
                            **stroke(f, LW * 0.9)))
        elif kind == "squeeze":
            out.append(path(d("M", x + side * -rx * 1.2, ey - ry * 0.6, "L", x + side * rx * 1.1, ey, "L",
                              x + side * -rx * 1.2, ey + ry * 0.6), fill="none", **stroke(f, LW * 0.9)))
        elif kind == "heart":
            out.append(heart(x, ey, ry * 1.3, look.DREAM.accents["candy"], k))
        elif kind == "button":
            out.append(circle(x, ey, rx * 1.25, fill=k, **stroke(f, LW * 0.5)))
            for hx, hy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                out.append(circle(x + hx * rx * 0.45, ey + hy * rx * 0.45, rx * 0.22, fill="#6a6070"))
            out.append(circle(x - rx * 0.5, ey - rx * 0.6, rx * 0.3, fill="#ffffff", opacity=0.6))
        elif kind == "shut":  # one eye shut in pain, the other open
            if side < 0:
                out.append(path(d("M", x - rx * 1.3, ey, "L", x + rx * 1.3, ey - 2), **stroke(f, LW * 0.9)))
            else:
                out.append(ellipse(x, ey, rx, ry, fill=k))
                out.append(circle(x + rx * 0.35, ey - ry * 0.35, rx * 0.35, fill="#ffffff"))
    return out


def brows(f, kind, ex, by, colour=None):
    c = colour or ink(f)
    out = []
    for side in (-1, 1):
        x = CX + side * ex
        if kind == "none":
            continue
        if kind == "flat":
            pts = (x - 11, by, x + 11, by)
        elif kind == "raised":
            pts = (x - 12, by - 6, x + 12, by - 8)
            out.append(path(d("M", x - 12, by - 4, "Q", x, by - 14, x + 12, by - 4), fill="none",
                            stroke=c, stroke_width=LW * 1.2, stroke_linecap="round"))
            continue
        elif kind == "angry":
            pts = (x - 12 * side, by + 7, x + 12 * side, by - 5)  # low at the nose
            pts = (x - 12, by + (7 if side < 0 else -5), x + 12, by + (-5 if side < 0 else 7))
            pts = (x - 12, by - 5 if side < 0 else by + 7, x + 12, by + 7 if side < 0 else by - 5)
        elif kind == "sad":
            pts = (x - 12, by + 6 if side < 0 else by - 6, x + 12, by - 6 if side < 0 else by + 6)
            pts = (x - 12, by + 5 if side < 0 else by - 5, x + 12, by - 5 if side < 0 else by + 5)
        elif kind == "one":  # one brow up: provocative
            pts = (x - 12, by - 12, x + 12, by - 7) if side > 0 else (x - 12, by + 3, x + 12, by + 3)
        elif kind == "knit":
            pts = (x - 12, by + 2 if side < 0 else by - 4, x + 12, by - 4 if side < 0 else by + 2)
        else:
            raise ValueError(kind)
        out.append(path(d("M", *pts[:2], "L", *pts[2:]), stroke=c, stroke_width=LW * 1.2, stroke_linecap="round"))
    if kind == "angry":
        out = []
        for side in (-1, 1):
            x = CX + side * ex
            inner, outer = x - side * 12, x + side * 12
            out.append(path(d("M", outer, by - 6, "L", inner, by + 5), stroke=c, stroke_width=LW * 1.3,
                            stroke_linecap="round"))
    if kind == "sad":
        out = []
        for side in (-1, 1):
            x = CX + side * ex
            inner, outer = x - side * 12, x + side * 12
            out.append(path(d("M", outer, by + 4, "L", inner, by - 6), stroke=c, stroke_width=LW * 1.2,
                            stroke_linecap="round"))
    return out


def mouth(f, kind, my, w=14):
    k = ink(f)
    s = stroke(f, LW * 0.9)
    red = "#8a3040"
    if kind == "small":
        return [path(d("M", CX - w * 0.6, my, "Q", CX, my + 7, CX + w * 0.6, my), fill="none", **s)]
    if kind == "smile":
        return [path(d("M", CX - w, my - 3, "Q", CX, my + 12, CX + w, my - 3), fill="none", **s)]
    if kind == "grin":
        return [path(d("M", CX - w * 1.2, my - 4, "Q", CX, my + 20, CX + w * 1.2, my - 4, "Z"), fill=red, **s),
                path(d("M", CX - w * 1.0, my - 2, "L", CX + w * 1.0, my - 2, "L", CX + w * 0.8, my + 3, "L", CX - w * 0.8,
                       my + 3, "Z"), fill="#ffffff")]
    if kind == "frown":
        return [path(d("M", CX - w * 0.8, my + 5, "Q", CX, my - 5, CX + w * 0.8, my + 5), fill="none", **s)]
    if kind == "flat":
        return [path(d("M", CX - w * 0.7, my + 2, "L", CX + w * 0.7, my + 2), fill="none", **s)]
    if kind == "o":
        return [ellipse(CX, my + 3, w * 0.45, w * 0.6, fill=red, **s)]
    if kind == "yawn":
        return [ellipse(CX, my + 6, w * 0.85, w * 1.25, fill=red, **s),
                ellipse(CX, my + 14, w * 0.5, w * 0.4, fill="#e58a98")]
    if kind == "smirk":
        return [path(d("M", CX - w * 0.9, my + 3, "Q", CX, my + 6, CX + w, my - 6), fill="none", **s),
                path(d("M", CX + w * 0.9, my - 9, "L", CX + w * 1.15, my - 3), fill="none", **stroke(f, LW * 0.6))]
    if kind == "shout":
        return [path(d("M", CX - w * 1.3, my - 4, "L", CX + w * 1.3, my - 4, "L", CX + w * 0.8, my + 18, "L", CX - w * 0.8,
                       my + 18, "Z"), fill=red, **s),
                path(d("M", CX - w * 1.15, my - 1, "L", CX + w * 1.15, my - 1), stroke="#ffffff", stroke_width=4),
                ellipse(CX, my + 13, w * 0.5, 3.5, fill="#e58a98")]
    if kind == "teeth":
        return [rect(CX - w * 1.1, my - 5, w * 2.2, 12, rx=4, fill="#ffffff", **s),
                path(d("M", CX - w * 1.1, my + 1, "L", CX + w * 1.1, my + 1, "M", CX - w * 0.4, my - 5, "L", CX - w * 0.4,
                       my + 7, "M", CX + w * 0.4, my - 5, "L", CX + w * 0.4, my + 7), **stroke(f, LW * 0.5))]
    if kind == "wavy":
        return [path(d("M", CX - w, my + 2, "Q", CX - w * 0.5, my - 4, CX, my + 2, "Q", CX + w * 0.5, my + 8, CX + w, my + 2),
                     fill="none", **s)]
    if kind == "pout":
        return [path(d("M", CX - w * 0.5, my + 4, "Q", CX, my - 3, CX + w * 0.5, my + 4), fill="none", **s),
                path(d("M", CX - w * 0.25, my + 8, "Q", CX, my + 6, CX + w * 0.25, my + 8), fill="none",
                     **stroke(f, LW * 0.5))]
    if kind == "stitch":
        out = [path(d("M", CX - w, my, "Q", CX, my + 6, CX + w, my), fill="none", **stroke(f, LW * 0.6))]
        for t in (-0.7, 0, 0.7):
            x = CX + t * w
            out.append(path(d("M", x - 3, my - 2 + abs(t) * -2, "L", x + 3, my + 5 + abs(t) * -2), **stroke(f, LW * 0.5)))
        return out
    if kind == "sob":
        return [path(d("M", CX - w, my + 8, "Q", CX - w * 0.5, my - 4, CX, my + 2, "Q", CX + w * 0.5, my - 4, CX + w,
                       my + 8, "Q", CX, my + 14, CX - w, my + 8, "Z"), fill=red, **s)]
    if kind == "none":
        return []
    raise ValueError(kind)


def heart(x, y, r, colour, k, lw=None):
    return path(d("M", x, y + r * 0.9, "C", x - r * 1.6, y - r * 0.1, x - r * 0.7, y - r * 1.3, x, y - r * 0.45,
                  "C", x + r * 0.7, y - r * 1.3, x + r * 1.6, y - r * 0.1, x, y + r * 0.9, "Z"), fill=colour,
                stroke=k, stroke_width=lw or LW * 0.5, stroke_linejoin="round")


def zee(x, y, s, k):
    return path(d("M", x, y, "L", x + s, y, "L", x, y + s, "L", x + s, y + s), fill="none", stroke=k,
                stroke_width=max(2.5, s * 0.22), stroke_linecap="round", stroke_linejoin="round")


def marks(f, e, ey):
    k = ink(f)
    out = []
    m = e.marks
    blue = "#8cc8ee"
    if "blush" in m or f.young:
        for side in (-1, 1):
            out.append(ellipse(CX + side * 38, ey + 24, 12, 6, fill=look.DREAM.accents["rose"], opacity=0.65))
    if "flush" in m:
        for side in (-1, 1):
            out.append(ellipse(CX + side * 36, ey + 22, 16, 9, fill="#d0505a", opacity=0.55))
        out.append(ellipse(CX, ey + 20, 8, 6, fill="#d0505a", opacity=0.6))
    if "tear" in m:
        out.append(path(d("M", CX + 34, ey + 8, "Q", CX + 42, ey + 20, CX + 36, ey + 24, "Q", CX + 28, ey + 18, CX + 34,
                          ey + 8, "Z"), fill=blue, **stroke(f, 2)))
    if "tears" in m:
        for side in (-1, 1):
            x = CX + side * 22
            out.append(path(d("M", x - 4, ey + 10, "Q", x - 8, ey + 40, x - 2, ey + 62, "L", x + 6, ey + 62, "Q", x + 2,
                              ey + 40, x + 5, ey + 10, "Z"), fill=blue, opacity=0.9, **stroke(f, 2)))
    if "sweat" in m:
        out.append(path(d("M", CX + 58, ey - 40, "Q", CX + 70, ey - 22, CX + 62, ey - 14, "Q", CX + 52, ey - 22, CX + 58,
                          ey - 40, "Z"), fill=blue, **stroke(f, 2.5)))
    if "blood" in m:
        red = look.REAL.accents["blood"]
        out.append(path(d("M", CX - 30, CY - R * 0.75, "Q", CX - 40, ey - 10, CX - 34, ey + 10, "Q", CX - 30, ey + 30,
                          CX - 38, ey + 46, "L", CX - 30, ey + 46, "Q", CX - 22, ey + 28, CX - 24, ey + 8, "Q", CX - 26,
                          ey - 14, CX - 20, CY - R * 0.78, "Z"), fill=red, **stroke(f, 2)))
        for bx, by, br in ((CX + 40, ey + 18, 4), (CX + 50, ey + 8, 2.5), (CX + 30, ey + 30, 2.5)):
            out.append(circle(bx, by, br, fill=red))
    if "bruise" in m:
        out.append(ellipse(CX + 36, ey + 20, 13, 10, fill="#8a6fa8", opacity=0.55))
    if "bandage" in m:
        out.append(g(rect(-18, -7, 36, 14, rx=4, fill="#f4e2c6", **stroke(f, 2.5)),
                     path(d("M", -6, -7, "L", -6, 7, "M", 6, -7, "L", 6, 7), **stroke(f, 1.5)),
                     transform=f"translate({CX - 34} {ey + 26}) rotate(-20)"))
    if "vein" in m:
        x, y = CX + 44, CY - 44
        out.append(path(d("M", x - 9, y - 3, "Q", x - 2, y - 2, x - 3, y - 9, "M", x + 3, y - 9, "Q", x + 2, y - 2, x + 9,
                          y - 3, "M", x + 9, y + 3, "Q", x + 2, y + 2, x + 3, y + 9, "M", x - 3, y + 9, "Q", x - 2, y + 2,
                          x - 9, y + 3), fill="none", stroke="#c0283a", stroke_width=3.5, stroke_linecap="round"))
    if "zzz" in m:
        out += [zee(176, 58, 18, k), zee(198, 34, 12, k), zee(214, 16, 8, k)]
    if "hearts" in m:
        out += [heart(192, 40, 14, look.DREAM.accents["candy"], k), heart(212, 78, 9, look.DREAM.accents["rose"], k),
                heart(40, 52, 10, look.DREAM.accents["rose"], k)]
    if "puff" in m:
        out.append(path(d("M", 162, 150, "Q", 174, 138, 186, 148, "Q", 200, 142, 204, 156, "Q", 212, 168, 198, 172, "Q",
                          186, 180, 174, 170, "Q", 158, 168, 162, 150, "Z"), fill="#ffffff", opacity=0.9,
                          **stroke(f, 2.5)))
    if "drool" in m:
        out.append(path(d("M", CX + 8, CY + 40, "Q", CX + 12, CY + 50, CX + 9, CY + 54, "Q", CX + 5, CY + 50, CX + 8,
                          CY + 40, "Z"), fill=blue, **stroke(f, 1.5)))
    if "hand" in m:  # a hand raised to the mouth's side
        out.append(g(path(d("M", -14, 18, "Q", -18, -10, -6, -22, "Q", 6, -26, 12, -14, "L", 14, 20, "Z"), fill=f.skin,
                          **stroke(f)),
                     path(d("M", -6, -20, "L", -2, 4, "M", 4, -22, "L", 6, 4), **stroke(f, 2)),
                     transform=f"translate({CX + 40} {CY + 44}) rotate(-12)"))
    if "shock" in m:
        for a in (-60, -90, -120):
            x1, y1 = CX + math.cos(math.radians(a)) * 84, CY + math.sin(math.radians(a)) * 84
            x2, y2 = CX + math.cos(math.radians(a)) * 104, CY + math.sin(math.radians(a)) * 104
            out.append(path(d("M", x1, y1, "L", x2, y2), **stroke(f, LW)))
    return out


def human_head(f, e):
    k = ink(f)
    r = R * (1.04 if f.young else 1.0)
    ey = CY + r * (0.18 if f.young else 0.1)
    ex = r * 0.38
    rx, ry = (9, 12) if f.young else (7.5, 10)
    parts = []
    with line_weight(LW):
        if f.hair_style == "long":
            parts.append(path(d("M", CX - r * 1.1, CY - 10, "L", CX - r * 1.2, 236, "L", CX + r * 1.2, 236, "L", CX + r * 1.1,
                                CY - 10, "Z"), fill=f.hair, **stroke(f)))
        parts += bust(f)
        if "space" in f.extras:  # the helmet's back, behind the head
            parts.append(circle(CX, CY + 4, 92, fill="#dfe8f4", **stroke(f)))
            parts.append(rect(CX - 70, 182, 140, 22, rx=10, fill="#c9d3e0", **stroke(f)))
        for side in (-1, 1):
            parts.append(circle(CX + side * r * 0.97, CY + r * 0.15, r * 0.2, fill=f.skin, **stroke(f)))
        parts.append(circle(CX, CY, r, fill=f.skin, **stroke(f)))
        if "stubble" in f.extras:
            parts.append(path(d("M", CX - r * 0.8, CY + r * 0.3, "Q", CX, CY + r * 1.3, CX + r * 0.8, CY + r * 0.3, "Q", CX,
                                CY + r * 0.75, CX - r * 0.8, CY + r * 0.3, "Z"), fill=k, opacity=0.16))
        parts += marks_under(f, e, ey)
        parts += eyes(f, e, ex, ey, rx, ry)
        parts += brows(f, e.brows, ex, ey - ry - 10)
        # a nose: a small curve
        parts.append(path(d("M", CX - 2, ey + 14, "Q", CX + 5, ey + 20, CX - 1, ey + 24), fill="none", **stroke(f, 3)))
        parts += mouth(f, e.mouth, ey + (36 if f.young else 34))
        hair = hair_front(f.hair_style, r, f.hair, k)
        parts.append(g(*hair, transform=f"translate({CX} {CY})"))
        if "glasses" in f.extras:
            for side in (-1, 1):
                parts.append(circle(CX + side * ex, ey, 17, fill="#ffffff", fill_opacity=0.22, **stroke(f, 4)))
            parts.append(path(d("M", CX - ex + 17, ey, "L", CX + ex - 17, ey), **stroke(f, 4)))
        parts += costume(f)
        parts += marks(f, e, ey)
    return parts


def marks_under(f, e, ey):
    return []


def costume(f):
    """Hats and masks of the sleeping children's costumes."""
    k = ink(f)
    out = []
    x = f.extras
    if "tiara" in x:
        out.append(path(d("M", 86, 52, "L", 96, 30, "L", 108, 46, "L", 120, 22, "L", 132, 46, "L", 144, 30, "L", 154, 52,
                          "Z"), fill="#f6df8a", **stroke(f, 4)))
        out.append(circle(120, 36, 5, fill="#f29fc0", **stroke(f, 2)))
    if "beanie" in x:
        out.append(path(d("M", 56, 84, "Q", 60, 26, 120, 24, "Q", 180, 26, 184, 84, "Z"), fill=f.detail, **stroke(f)))
        out.append(rect(52, 74, 136, 22, rx=10, fill="#fff4dc", **stroke(f)))
        out.append(circle(120, 22, 14, fill="#fff4dc", **stroke(f)))
    if "ninja" in x:
        out.append(path(d("M", 58, 110, "Q", 60, 40, 120, 40, "Q", 180, 40, 182, 110, "L", 182, 86, "L", 58, 86, "Z"),
                        fill=f.detail, **stroke(f)))
        out.append(path(d("M", 60, 150, "Q", 120, 190, 180, 150, "L", 182, 124, "Q", 120, 138, 58, 124, "Z"),
                        fill=f.detail, **stroke(f)))
        out.append(path(d("M", 182, 80, "L", 214, 64, "L", 206, 92, "Z"), fill=f.detail, **stroke(f, 4)))
    if "helmet" in x:
        out.append(path(d("M", 50, 92, "Q", 54, 26, 120, 24, "Q", 186, 26, 190, 92, "Z"), fill="#7d8a5a", **stroke(f)))
        out.append(path(d("M", 40, 94, "L", 200, 94), **stroke(f, LW * 1.6)))
        out.append(path(d("M", 80, 52, "L", 100, 60, "M", 130, 40, "L", 150, 48), stroke="#5c6642", stroke_width=4,
                        stroke_linecap="round"))
    if "space" in x:
        out.append(circle(120, 112, 92, fill="#bfe0ff", fill_opacity=0.2, **stroke(f)))
        out.append(path(d("M", 58, 70, "Q", 72, 40, 104, 30), fill="none", stroke="#ffffff", stroke_width=8,
                        stroke_linecap="round", opacity=0.8))
        out.append(rect(100, 10, 40, 12, rx=5, fill="#e4606f", **stroke(f, 3)))
    if "zebra" in x:
        out.append(path(d("M", 52, 118, "Q", 48, 30, 120, 26, "Q", 192, 30, 188, 118, "L", 170, 118, "Q", 172, 62, 120, 60,
                          "Q", 68, 62, 70, 118, "Z"), fill="#ffffff", **stroke(f)))
        for sx, sy, a in ((64, 60, 30), (90, 36, 10), (150, 36, -10), (176, 60, -30), (120, 28, 0)):
            out.append(g(rect(-4, -14, 8, 22, rx=3, fill=k), transform=f"translate({sx} {sy}) rotate({a})"))
        for side in (-1, 1):
            out.append(path(d("M", 120 + side * 44, 38, "L", 120 + side * 62, 4, "L", 120 + side * 70, 44, "Z"),
                            fill="#ffffff", **stroke(f, 4)))
        out.append(path(d("M", 96, 26, "L", 104, 10, "L", 112, 24, "L", 120, 8, "L", 128, 24, "L", 136, 10, "L", 144, 26),
                        fill=k, stroke=k, stroke_width=3, stroke_linejoin="round"))
    return out


# ---- Creatures ---------------------------------------------------------------------------------------------

DOLLS = {"Cat": ("#f2c48f", "#fff0dc", "#e48a4c"), "Dog": ("#c9a07a", "#f1e2cc", "#7a5538"),
         "Rabbit": ("#f6d3dc", "#ffffff", "#e79ab0")}


def doll_head(f, e, kind):
    body, light, dark = DOLLS[kind]
    k = ink(f)
    out = [path(d("M", 40, 246, "C", 44, 200, 70, 186, 120, 186, "C", 170, 186, 196, 200, 200, 246, "Z"), fill=body,
                **stroke(f)),
           path(d("M", 120, 188, "L", 120, 246), stroke=k, stroke_width=2.5, stroke_dasharray=None, opacity=0.5),
           ellipse(120, 228, 30, 20, fill=light, **stroke(f, 3))]
    if kind == "Cat":
        for side in (-1, 1):
            out.append(path(d("M", 120 + side * 30, 60, "L", 120 + side * 62, 14, "L", 120 + side * 70, 76, "Z"), fill=body,
                            **stroke(f)))
            out.append(path(d("M", 120 + side * 42, 56, "L", 120 + side * 60, 30, "L", 120 + side * 62, 66, "Z"), fill=dark,
                            opacity=0.6))
    if kind == "Dog":
        for side in (-1, 1):
            out.append(path(d("M", 120 + side * 40, 66, "Q", 120 + side * 96, 60, 120 + side * 84, 140, "Q", 120 + side * 60,
                              150, 120 + side * 50, 96, "Z"), fill=dark, **stroke(f)))
    if kind == "Rabbit":
        for side in (-1, 1):
            out.append(g(ellipse(0, -40, 16, 46, fill=body, **stroke(f)), ellipse(0, -40, 7, 32, fill=dark, opacity=0.6),
                         transform=f"translate({120 + side * 28} {54}) rotate({side * 12})"))
    out.append(circle(CX, CY, R * 1.02, fill=body, **stroke(f)))
    out.append(ellipse(CX, CY + 28, 34, 24, fill=light, **stroke(f, 3)))
    # a seam across the head
    out.append(path(d("M", CX, CY - R, "L", CX, CY - 30), stroke=k, stroke_width=2.5, opacity=0.5))
    for t in range(4):
        y = CY - R + 8 + t * 8
        out.append(path(d("M", CX - 4, y, "L", CX + 4, y), stroke=k, stroke_width=2, opacity=0.5))
    ey = CY + 2
    out += eyes(f, e, 28, ey, 9, 9)
    out += brows(f, e.brows, 28, ey - 22)
    nose = {"Cat": "#e48aa0", "Dog": "#3a2a2a", "Rabbit": "#e48aa0"}[kind]
    out.append(path(d("M", CX - 7, ey + 16, "L", CX + 7, ey + 16, "L", CX, ey + 24, "Z"), fill=nose, **stroke(f, 2.5)))
    out += mouth(f, e.mouth, ey + 30, 12)
    if kind == "Cat":
        for side in (-1, 1):
            for dy in (-4, 4):
                out.append(path(d("M", CX + side * 26, ey + 26 + dy, "L", CX + side * 50, ey + 22 + dy * 2),
                                stroke=k, stroke_width=2, stroke_linecap="round"))
    out += marks(f, e, ey)
    return out


def crow_head(f, e):
    k = ink(f)
    black, sheen = "#2b2833", "#6b5a8e"
    out = [path(d("M", 26, 246, "C", 30, 200, 60, 184, 120, 184, "C", 180, 184, 210, 200, 214, 246, "Z"), fill=black,
                **stroke(f))]
    for x in (60, 90, 120, 150, 180):
        out.append(path(d("M", x - 14, 246, "Q", x, 206, x + 14, 246), fill=sheen, opacity=0.5))
    out.append(path(d("M", 96, 186, "L", 120, 222, "L", 144, 186), fill="#f1ede4", **stroke(f, 4)))
    out.append(path(d("M", 120, 196, "L", 128, 226, "L", 120, 240, "L", 112, 226, "Z"), fill="#a4533f", **stroke(f, 3)))
    # a crest of feathers, the head, the beak
    out.append(path(d("M", 86, 58, "L", 78, 20, "L", 104, 44, "L", 112, 10, "L", 124, 44, "L", 146, 18, "L", 140, 58, "Z"),
                    fill=black, **stroke(f)))
    out.append(circle(CX, CY, R, fill=black, **stroke(f)))
    out.append(path(d("M", CX - 40, CY - 30, "Q", CX - 10, CY - 50, CX + 30, CY - 40), fill="none", stroke=sheen,
                    stroke_width=8, stroke_linecap="round", opacity=0.7))
    ey = CY - 2
    love = e.eyes == "heart"
    for side in (-1, 1):
        x = CX + side * 30
        if love:
            out.append(heart(x, ey, 15, look.DREAM.accents["candy"], k, 3))
        else:
            out.append(circle(x, ey, 14, fill="#f2d04b", **stroke(f, 4)))
            out.append(circle(x + side * -2, ey + 1, 5.5, fill=k))
    out += brows(f, e.brows, 30, ey - 22, "#f1ede4" if not love else None)
    beak = d("M", CX - 18, ey + 14, "L", CX + 18, ey + 14, "L", CX, ey + 64, "Z")
    out.append(path(beak, fill="#d9b04c", **stroke(f)))
    out.append(path(d("M", CX - 14, ey + 24, "L", CX + 14, ey + 24), **stroke(f, 3)))
    out += marks(f, e, ey)
    return out


def lion_head(f, e):
    k = ink(f)
    mane, fur, muzzle = "#8a4b24", "#c58a3b", "#efd6a2"
    out = [path(d("M", 26, 246, "C", 30, 200, 60, 184, 120, 184, "C", 180, 184, 210, 200, 214, 246, "Z"), fill=fur,
                **stroke(f)),
           path(d("M", 96, 186, "L", 120, 222, "L", 144, 186), fill="#f1ede4", **stroke(f, 4))]
    pts = []
    for kk in range(22):
        a = math.pi * 2 * kk / 22
        rr = 98 if kk % 2 == 0 else 80
        pts += [CX + rr * math.cos(a), CY + 6 + rr * math.sin(a)]
    out.append(path(d("M", *pts[:2], "L", *pts[2:], "Z"), fill=mane, **stroke(f)))
    for side in (-1, 1):
        out.append(circle(CX + side * 50, CY - 46, 16, fill=fur, **stroke(f)))
    out.append(circle(CX, CY + 4, R * 0.98, fill=fur, **stroke(f)))
    out.append(ellipse(CX, CY + 38, 36, 26, fill=muzzle, **stroke(f, 3)))
    ey = CY
    out += eyes(f, e, 26, ey, 8, 10)
    out += brows(f, e.brows, 26, ey - 20)
    out.append(path(d("M", CX - 12, ey + 18, "L", CX + 12, ey + 18, "L", CX, ey + 30, "Z"), fill="#5a3222", **stroke(f, 3)))
    out += mouth(f, e.mouth, ey + 44, 12)
    for side in (-1, 1):
        for dy in (-5, 5):
            out.append(circle(CX + side * 20, ey + 40 + dy, 2, fill=k))
    out += marks(f, e, ey)
    return out


def spider_head(f, e):
    k = ink(f)
    fur, dark, eye = "#4a3560", "#2e2140", "#e8404f"
    out = []
    for side in (-1, 1):
        for kk, (ax, ay) in enumerate(((96, -30), (110, 10), (104, 56))):
            out.append(path(d("M", CX + side * 50, CY + ay * 0.4, "Q", CX + side * ax, CY + ay - 40, CX + side * (ax + 14),
                              CY + ay + 40), fill="none", stroke=k, stroke_width=18, stroke_linecap="round"))
            out.append(path(d("M", CX + side * 50, CY + ay * 0.4, "Q", CX + side * ax, CY + ay - 40, CX + side * (ax + 14),
                              CY + ay + 40), fill="none", stroke=dark, stroke_width=10, stroke_linecap="round"))
    pts = []
    for kk in range(28):
        a = math.pi * 2 * kk / 28
        rr = R * 1.15 if kk % 2 == 0 else R * 1.02
        pts += [CX + rr * math.cos(a), CY + 10 + rr * math.sin(a)]
    out.append(path(d("M", *pts[:2], "L", *pts[2:], "Z"), fill=fur, **stroke(f)))
    ey = CY - 4
    for side in (-1, 1):
        out.append(circle(CX + side * 24, ey, 15, fill=eye, **stroke(f, 4)))
        out.append(circle(CX + side * 24 + side * -3, ey + 2, 5, fill=k))
        for kk, (sx, sy, sr) in enumerate(((48, -24, 8), (56, 2, 7), (34, -38, 6))):
            out.append(circle(CX + side * sx, ey + sy, sr, fill=eye, **stroke(f, 3)))
    out += brows(f, "angry", 24, ey - 22, "#f1ede4")
    # fangs
    for side in (-1, 1):
        out.append(path(d("M", CX + side * 6, ey + 30, "Q", CX + side * 26, ey + 44, CX + side * 14, ey + 66, "Q",
                          CX + side * 10, ey + 48, CX + side * 2, ey + 40, "Z"), fill="#f1ede4", **stroke(f, 4)))
    out.append(path(d("M", CX - 22, ey + 30, "Q", CX, ey + 22, CX + 22, ey + 30), fill="none", **stroke(f, 4)))
    out += marks(f, e, ey)
    return out


def portrait(f, e):
    parts = plate(f)
    if f.kind == "human":
        parts += human_head(f, e)
    elif f.kind in DOLLS:
        parts += doll_head(f, e, f.kind)
    elif f.kind == "crow":
        parts += crow_head(f, e)
    elif f.kind == "lion":
        parts += lion_head(f, e)
    elif f.kind == "spider":
        parts += spider_head(f, e)
    else:
        raise ValueError(f.kind)
    return parts
