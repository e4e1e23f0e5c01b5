"""The game's drawn look: the palettes of the dream and the real world, line weights and proportions.

data/resources/Art/README.md explains these rules to the people who draw and place pictures; the numbers
here are the same ones.
"""

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Palette:
    name: str
    ink: str          # every outline
    shade: str        # the one shadow tone, laid over a colour at SHADE_OPACITY
    light: str        # highlights, at LIGHT_OPACITY
    night: str        # the darkest backdrop
    wall: str
    wall_dark: str
    wall_trim: str
    floor: str
    floor_dark: str
    floor_line: str
    accents: dict = field(default_factory=dict)
    skins: tuple = ()


# The dream kindergarten (chapter 1, and the dreams of chapter 3): pastel candy colours under a night tint,
# outlined in plum; shapes are round and a little soft, with stars and moons in the patterns.
DREAM = Palette(
    name="dream", ink="#2a1f3d", shade="#3b2560", light="#ffffff", night="#1d1830",
    wall="#b9a6de", wall_dark="#8e7bc2", wall_trim="#f2e6ff",
    floor="#a7d9c4", floor_dark="#86c2aa", floor_line="#6fa892",
    accents={"butter": "#f6df8a", "peach": "#f5b49c", "rose": "#f29fc0", "sky": "#9ccaf2",
             "candy": "#e4606f", "mint": "#a7d9c4", "lilac": "#b9a6de", "cream": "#fff4dc",
             "glow": "#fff3b0", "grape": "#6e58a8", "teal": "#5fb0a8", "blood": "#c0203a"},
    skins=("#f7d5bb", "#e8b491", "#c18863"),
)

# The real home, school and street (chapters 2 and 3, and the interludes of chapter 1): muted paint, worn
# wood and linoleum, outlined in charcoal; shapes are straight and square.
REAL = Palette(
    name="real", ink="#272423", shade="#22252b", light="#ffffff", night="#1b1d22",
    wall="#cfc7b4", wall_dark="#a59d8a", wall_trim="#8ea48a",
    floor="#a9a69c", floor_dark="#8f8c83", floor_line="#77746c",
    accents={"navy": "#36445f", "brick": "#a4533f", "mustard": "#c8a14c", "olive": "#7d8a5a",
             "paper": "#efe9da", "steel": "#8c97a3", "green": "#8ea48a", "lamp": "#e9a954",
             "cold": "#56657e", "blood": "#9e1b26", "wood": "#9b7b5e", "cream": "#efe9da"},
    skins=("#eac6a8", "#cf9f7c", "#98694d"),
)

SHADE_OPACITY = 0.2
LIGHT_OPACITY = 0.35

# Line weights in pixels of the picture (world pictures are drawn at 100 pixels a unit, a grid cell).
LINE_WORLD = 3
LINE_PORTRAIT = 5
LINE_UI = 3

PIXELS_PER_UNIT = 100

# Heights in pixels (a grid cell is 100) and head sizes of the figures.
KINDERGARTEN = dict(height=118, head=27)
STUDENT = dict(height=158, head=25)
ADULT = dict(height=188, head=22)
