"""The people of the game, in the looks of their chapters: who they are, their proportions and their colours.

Kindergarten children are small with big heads (about 1 : 2.2), students taller (1 : 3.2), adults tallest
(1 : 4.3); the dream teacher is drawn taller and thinner than any real adult.
"""

from figures import Person
import look

D, R = look.DREAM, look.REAL

INK_HAIR = "#2f2530"
REAL_HAIR = "#2b2622"


def kid(**kw):
    base = dict(pal=D, height=118, head=27, legs=0.40, build=1.05, skin=D.skins[0], hair=INK_HAIR, shoes="#f5b49c")
    base.update(kw)
    return Person(**base)


def student(**kw):
    base = dict(pal=R, height=158, head=24, legs=0.5, build=1.08, skin=R.skins[0], hair=REAL_HAIR, shoes="#3b3432")
    base.update(kw)
    return Person(**base)


def adult(**kw):
    base = dict(pal=R, height=188, head=22, legs=0.52, build=1.25, skin=R.skins[0], hair=REAL_HAIR, shoes="#332d2b")
    base.update(kw)
    return Person(**base)


# The player, Yu-Ming, in each chapter's look.
PLAYER = {
    "CH1 Player": kid(hair="#33263a", hair_style="messy", top="#9ccaf2", top_style="pyjama", bottom="#9ccaf2",
                      detail="#f6df8a"),
    "CH2 Player": student(hair="#2b2622", hair_style="crop", top="#f1ede4", top_style="uniform", bottom="#36445f",
                          detail="#36445f", extras=("tie",)),
    "CH3 Player": adult(hair="#2b2622", hair_style="messy", top="#4b5263", top_style="hoodie", bottom="#2f3440",
                        detail="#d7d2c8", build=1.18),
}

PEOPLE = {
    # Chapter 1, the dream: the teacher who guards the kindergarten, too tall, her eyes hidden by her glasses.
    "Teacher": Person(pal=D, height=215, head=22, skin="#f3dccd", hair="#241a33", hair_style="long",
                      top="#b9a6de", top_style="dress", bottom="#b9a6de", extras=("apron", "glasses"),
                      detail="#f29fc0", shoes="#6e58a8", legs=0.54, build=1.0),
    # Chapter 1, the real kindergarten of the interludes: the same teacher, ordinary.
    "Teacher Real": adult(hair="#2b2622", hair_style="bun", top="#a8b4c2", top_style="dress", bottom="#a8b4c2",
                          extras=("apron",), detail="#efe9da", shoes="#5a4d45", build=1.1, skin=R.skins[0]),
    "Father": adult(hair="#2b2622", hair_style="short", top="#e4e0d6", top_style="shirt", bottom="#4c4a4a",
                    extras=("stubble",), build=1.35, skin=R.skins[1]),
    "Director": adult(hair="#6c6258", hair_style="bald", top="#3f4652", top_style="suit", bottom="#3f4652",
                      extras=("glasses", "belly"), detail="#8a2f35", build=1.4, skin=R.skins[0]),
    "Punk": student(hair="#b23a3a", hair_style="mohawk", top="#2c2a2e", top_style="jacket", bottom="#4a4f5c",
                    extras=("studs",), height=166, build=1.15, skin=R.skins[1]),
    "Gao": student(hair="#1f1c1b", hair_style="quiff", top="#f1ede4", top_style="jacket", bottom="#36445f",
                   detail="#a4533f", height=164, extras=("undershirt",)),
    "Qiang CH1": kid(hair="#4a3524", hair_style="short", top="#f5b49c", top_style="pyjama", bottom="#f5b49c",
                     detail="#ffffff", skin=D.skins[1], build=1.15),
    "Qiang CH2": student(hair="#4a3524", hair_style="short", top="#f1ede4", top_style="uniform", bottom="#36445f",
                         detail="#36445f", extras=("glasses", "tie"), build=1.22, skin=R.skins[1]),
    "Student Boy": student(hair="#2b2622", hair_style="short", top="#f1ede4", top_style="uniform",
                           bottom="#36445f", detail="#36445f", extras=("tie",), skin=R.skins[1]),
    "Student Girl": student(hair="#3a2a22", hair_style="ponytail", top="#f1ede4", top_style="uniform",
                            bottom="#36445f", bottom_style="skirt", detail="#a4533f", extras=("ribbon",),
                            height=152, build=1.0),
}
