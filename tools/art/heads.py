"""The heads of the monsters that walk on the people's rig: the crow man, the moon monster, the lion and the
teaching monster (a blackboard). Centre (0, 0), radius the person's head; facing "Down", "Up" or "Left"."""

import math

import figures
from svg import circle, d, ellipse, g, path, polygon, rect


def spikes(n, r1, r2, y=0.0, start=0.0):
    pts = []
    for k in range(n * 2):
        a = start + math.pi * k / n
        rr = r1 if k % 2 == 0 else r2
        pts += [rr * math.cos(a), y + rr * math.sin(a)]
    return d("M", *pts[:2], "L", *pts[2:], "Z")


def draw(p, facing):
    r, k, lw = p.head, p.pal.ink, figures.LW
    o = dict(stroke=k, stroke_width=lw, stroke_linejoin="round")
    kind = p.head_kind
    if kind == "crow":
        black, sheen, beak, eye = "#2b2833", "#6b5a8e", "#d9b04c", "#f2d04b"
        crest = path(d("M", -r * 0.45, -r * 0.8, "L", -r * 0.55, -r * 1.55, "L", -r * 0.1, -r * 1.05, "L", r * 0.1,
                       -r * 1.7, "L", r * 0.3, -r * 1.0, "L", r * 0.7, -r * 1.45, "L", r * 0.5, -r * 0.75, "Z"),
                     fill=black, **o)
        head = circle(0, 0, r, fill=black, **o)
        shine = path(d("M", -r * 0.6, -r * 0.45, "Q", -r * 0.1, -r * 0.85, r * 0.45, -r * 0.6), fill="none",
                     stroke=sheen, stroke_width=lw * 1.6, stroke_linecap="round", opacity=0.8)
        if facing == "Up":
            return [crest, head, shine]
        if facing == "Down":
            eyes = [c for sx in (-1, 1) for c in (circle(sx * r * 0.42, -r * 0.05, r * 0.24, fill=eye, **o),
                                                   circle(sx * r * 0.38, -r * 0.02, r * 0.09, fill=k))]
            bk = path(d("M", -r * 0.3, r * 0.15, "L", r * 0.3, r * 0.15, "L", 0, r * 1.05, "Z"), fill=beak, **o)
            return [crest, head, shine, *eyes, bk]
        eyes = [circle(-r * 0.35, -r * 0.1, r * 0.24, fill=eye, **o), circle(-r * 0.42, -r * 0.07, r * 0.09, fill=k)]
        bk = path(d("M", -r * 0.75, -r * 0.05, "L", -r * 1.75, r * 0.35, "L", -r * 0.7, r * 0.45, "Z"), fill=beak, **o)
        return [crest, head, shine, *eyes, bk]
    if kind == "moon":
        pale, crater = "#efe3a8", "#d8c77e"
        head = circle(0, 0, r, fill=pale, **o)
        craters = [circle(r * 0.45, -r * 0.45, r * 0.18, fill=crater), circle(-r * 0.55, r * 0.35, r * 0.14, fill=crater),
                   circle(r * 0.2, r * 0.6, r * 0.1, fill=crater)]
        shade = path(d("M", r * 0.2, -r * 0.97, "A", r, r, 0, 0, 1, r * 0.2, r * 0.97, "A", r * 0.75, r * 1.0, 0, 0, 0,
                       r * 0.2, -r * 0.97, "Z"), fill=p.pal.shade, opacity=0.18)
        if facing == "Up":
            return [head, *craters, shade]
        if facing == "Down":
            eyes = [path(d("M", sx * r * 0.38 - r * 0.18, -r * 0.02, "Q", sx * r * 0.38, r * 0.12, sx * r * 0.38 + r * 0.18,
                           -r * 0.02), fill="none", stroke=k, stroke_width=lw, stroke_linecap="round") for sx in (-1, 1)]
            mouth = path(d("M", -r * 0.25, r * 0.42, "Q", 0, r * 0.62, r * 0.25, r * 0.42), fill="none", stroke=k,
                         stroke_width=lw, stroke_linecap="round")
            return [head, *craters, shade, *eyes, mouth]
        eye = path(d("M", -r * 0.75, -r * 0.02, "Q", -r * 0.58, r * 0.12, -r * 0.4, -r * 0.02), fill="none", stroke=k,
                   stroke_width=lw, stroke_linecap="round")
        return [head, *craters, shade, eye]
    if kind == "lion":
        mane_c, fur, muzzle = "#8a4b24", "#c58a3b", "#efd6a2"
        mane = path(spikes(11, r * 1.6, r * 1.25, r * 0.1), fill=mane_c, **o)
        if facing == "Up":
            return [mane, circle(0, r * 0.1, r * 1.05, fill=p.pal.shade, opacity=0.15)]
        if facing == "Down":
            ears = [circle(sx * r * 0.75, -r * 0.72, r * 0.28, fill=fur, **o) for sx in (-1, 1)]
            face = circle(0, 0, r, fill=fur, **o)
            mz = ellipse(0, r * 0.5, r * 0.55, r * 0.38, fill=muzzle, stroke=k, stroke_width=lw * 0.8)
            nose = path(d("M", -r * 0.18, r * 0.28, "L", r * 0.18, r * 0.28, "L", 0, r * 0.45, "Z"), fill="#5a3222", **o)
            eyes = [ellipse(sx * r * 0.4, -r * 0.05, r * 0.1, r * 0.14, fill=k) for sx in (-1, 1)]
            brows = [path(d("M", sx * r * 0.6, -r * 0.3, "L", sx * r * 0.2, -r * 0.2), stroke=k, stroke_width=lw,
                          stroke_linecap="round") for sx in (-1, 1)]
            return [mane, *ears, face, mz, nose, *eyes, *brows]
        face = circle(-r * 0.1, 0, r * 0.95, fill=fur, **o)
        mz = ellipse(-r * 0.75, r * 0.4, r * 0.45, r * 0.35, fill=muzzle, stroke=k, stroke_width=lw * 0.8)
        nose = circle(-r * 1.1, r * 0.25, r * 0.14, fill="#5a3222", **o)
        eye = ellipse(-r * 0.5, -r * 0.1, r * 0.1, r * 0.14, fill=k)
        ear = circle(r * 0.2, -r * 0.8, r * 0.26, fill=fur, **o)
        return [mane, ear, face, mz, nose, eye]
    if kind == "board":
        wood, board, chalk = "#9b7b5e", "#3f5e4a", "#eef2e8"
        if facing == "Left":
            return [rect(-r * 0.35, -r * 1.05, r * 0.7, r * 2.0, rx=r * 0.12, fill=wood, **o),
                    rect(-r * 0.3, -r * 0.98, r * 0.3, r * 1.86, fill=board),
                    circle(-r * 0.4, -r * 0.1, r * 0.3, fill="#ffffff", **o), circle(-r * 0.52, -r * 0.08, r * 0.13, fill=k)]
        frame = rect(-r * 1.25, -r * 1.05, r * 2.5, r * 2.0, rx=r * 0.18, fill=wood, **o)
        if facing == "Up":
            return [frame, rect(-r * 1.05, -r * 0.85, r * 2.1, r * 1.6, rx=r * 0.1, fill="#7d5f45")]
        inner = rect(-r * 1.05, -r * 0.85, r * 2.1, r * 1.6, rx=r * 0.1, fill=board)
        scribble = path(d("M", -r * 0.85, -r * 0.55, "q", r * 0.2, -r * 0.15, r * 0.4, 0, "t", r * 0.4, 0, "M",
                          r * 0.35, r * 0.5, "l", r * 0.5, -r * 0.1, "M", -r * 0.8, r * 0.45, "l", r * 0.35, r * 0.05),
                        fill="none", stroke=chalk, stroke_width=lw * 0.7, stroke_linecap="round", opacity=0.7)
        eye = [circle(0, -r * 0.1, r * 0.42, fill="#ffffff", **o), circle(0, -r * 0.05, r * 0.18, fill=k),
               circle(r * 0.07, -r * 0.13, r * 0.06, fill="#ffffff")]
        mouth = path(d("M", -r * 0.4, r * 0.5, "L", -r * 0.2, r * 0.38, "L", 0, r * 0.5, "L", r * 0.2, r * 0.38, "L",
                       r * 0.4, r * 0.5), fill="none", stroke=chalk, stroke_width=lw, stroke_linecap="round",
                       stroke_linejoin="round")
        return [frame, inner, scribble, *eye, mouth]
    raise ValueError(kind)
