"""A tiny SVG writer: elements as nested lists, numbers written short, documents with a viewBox.

Only what the game's picture loader draws is offered: paths and basic shapes with flat fills and strokes,
groups, transforms and opacity (see engine/render/vector_art.h).
"""


def num(v):
    """A number written with at most two decimals and no trailing zeros."""
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class El:
    def __init__(self, tag, children=(), **attrs):
        self.tag = tag
        self.attrs = {k.rstrip("_").replace("_", "-"): v for k, v in attrs.items() if v is not None}
        self.children = [c for c in flatten(children) if c is not None]

    def write(self, out, depth):
        pad = "  " * depth
        attrs = "".join(f' {k}="{num(v)}"' for k, v in self.attrs.items())
        if not self.children:
            out.append(f"{pad}<{self.tag}{attrs}/>")
            return
        out.append(f"{pad}<{self.tag}{attrs}>")
        for c in self.children:
            c.write(out, depth + 1)
        out.append(f"{pad}</{self.tag}>")


def flatten(items):
    for i in items:
        if isinstance(i, (list, tuple)):
            yield from flatten(i)
        else:
            yield i


def g(*children, **attrs):
    return El("g", children, **attrs)


def path(d, **attrs):
    return El("path", d=d, **attrs)


def circle(cx, cy, r, **attrs):
    return El("circle", cx=cx, cy=cy, r=r, **attrs)


def ellipse(cx, cy, rx, ry, **attrs):
    return El("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **attrs)


def rect(x, y, w, h, rx=None, **attrs):
    return El("rect", x=x, y=y, width=w, height=h, rx=rx, **attrs)


def line(x1, y1, x2, y2, **attrs):
    return El("line", x1=x1, y1=y1, x2=x2, y2=y2, **attrs)


def polygon(points, **attrs):
    return El("polygon", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **attrs)


def polyline(points, **attrs):
    return El("polyline", points=" ".join(f"{num(x)},{num(y)}" for x, y in points), **attrs)


def d(*parts):
    """Path data from commands and numbers: d("M", 1, 2, "L", 3, 4, "Z")."""
    return " ".join(num(p) for p in parts)


def translate(x, y, *children, scale=None, rotate=None, **attrs):
    t = f"translate({num(x)} {num(y)})"
    if rotate:
        t += f" rotate({num(rotate)})"
    if scale is not None:
        t += f" scale({num(scale[0])} {num(scale[1])})" if isinstance(scale, tuple) else f" scale({num(scale)})"
    return g(*children, transform=t, **attrs)


def document(width, height, children, comment):
    out = [f"<!-- {comment} -->",
           f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(width)}" height="{num(height)}" '
           f'viewBox="0 0 {num(width)} {num(height)}">']
    for c in flatten(children):
        if c is not None:
            c.write(out, 1)
    out.append("</svg>")
    return "\n".join(out) + "\n"
