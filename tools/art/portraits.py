"""The 47 portraits of the dialogue hub, one per portrait tag, at Art/Portraits/<tag without brackets>."""

from faces import SIZE, Expr, Face, portrait
import look

D, R = look.DREAM, look.REAL
DREAM_PLATE, SCHOOL_PLATE, HOME_PLATE, MONSTER_PLATE = "#e6dcfa", "#ddd6c6", "#c9ced8", "#d7cfe3"

KID = dict(pal=D, young=True, plate=DREAM_PLATE)
PLAYER1 = Face(skin=D.skins[0], hair="#33263a", hair_style="messy", top="#9ccaf2", top_style="pyjama",
               detail="#f6df8a", **KID)
PLAYER2 = Face(skin=R.skins[0], hair="#2b2622", hair_style="crop", top="#f1ede4", top_style="uniform", detail="#36445f",
               extras=("tie",), plate=SCHOOL_PLATE)
PLAYER3 = Face(skin=R.skins[0], hair="#2b2622", hair_style="messy", top="#4b5263", top_style="hoodie", detail="#d7d2c8",
               plate=HOME_PLATE)
QIANG1 = Face(skin=D.skins[1], hair="#4a3524", hair_style="short", top="#f5b49c", top_style="pyjama", detail="#ffffff",
              **KID)
QIANG2 = Face(skin=R.skins[1], hair="#4a3524", hair_style="short", top="#f1ede4", top_style="uniform", detail="#36445f",
              extras=("glasses", "tie"), plate=SCHOOL_PLATE)
QIANG3 = Face(skin=R.skins[1], hair="#4a3524", hair_style="short", top="#6b6457", top_style="jacket", detail="#d8d0c0",
              extras=("glasses",), plate=HOME_PLATE)
GAO2 = Face(skin=R.skins[0], hair="#1f1c1b", hair_style="quiff", top="#f1ede4", top_style="jacket", detail="#a4533f",
            extras=("undershirt",), plate=SCHOOL_PLATE)
GAO3 = Face(skin=R.skins[0], hair="#1f1c1b", hair_style="quiff", top="#3a3f4c", top_style="jacket", detail="#a4533f",
            extras=("undershirt",), plate=HOME_PLATE)
PUNK2 = Face(skin=R.skins[1], hair="#b23a3a", hair_style="mohawk", top="#2c2a2e", top_style="jacket", detail="#3a3a40",
             extras=("studs",), plate=SCHOOL_PLATE)
PUNK3 = Face(skin=R.skins[1], hair="#b23a3a", hair_style="mohawk", top="#2c2a2e", top_style="jacket", detail="#3a3a40",
             extras=("studs", "stubble"), plate=HOME_PLATE)
FATHER1 = Face(skin=R.skins[1], hair="#2b2622", hair_style="short", top="#e4e0d6", top_style="shirt", detail="#e4e0d6",
               extras=("stubble",), plate=DREAM_PLATE, pal=D)
FATHER3 = Face(skin=R.skins[1], hair="#3a3430", hair_style="short", top="#e9e5dc", top_style="vest", extras=("stubble",),
               plate=HOME_PLATE)
DIRECTOR = Face(skin=R.skins[0], hair="#6c6258", hair_style="bald", top="#3f4652", top_style="suit", detail="#8a2f35",
                extras=("glasses",), plate=SCHOOL_PLATE)
BOY = Face(skin=R.skins[1], hair="#2b2622", hair_style="short", top="#f1ede4", top_style="uniform", detail="#36445f",
           extras=("tie",), plate=SCHOOL_PLATE)
GIRL = Face(skin=R.skins[0], hair="#3a2a22", hair_style="bob", top="#f1ede4", top_style="uniform", detail="#a4533f",
            extras=("ribbon",), plate=SCHOOL_PLATE)


def sleeper(costume, top, detail, skin=0, hair_style="short", hair="#3a2a30"):
    return Face(skin=D.skins[skin], hair=hair, hair_style=hair_style, top=top, top_style="pyjama", detail=detail,
                extras=(costume,), **KID)


SLEEP = Expr(eyes="sleep", brows="none", mouth="small", marks=("zzz",))

# tag (without its brackets) -> (face, expression, what it shows)
PORTRAITS = {
    "CH1_Doll_Cat": (Face(kind="Cat", pal=D, plate=DREAM_PLATE), Expr("button", "none", "stitch"),
                     "the cat doll, stitched smile"),
    "CH1_Doll_Dog": (Face(kind="Dog", pal=D, plate=DREAM_PLATE), Expr("button", "none", "stitch"),
                     "the dog doll, stitched smile"),
    "CH1_Doll_Rabbit": (Face(kind="Rabbit", pal=D, plate=DREAM_PLATE), Expr("button", "none", "stitch"),
                        "the rabbit doll, stitched smile"),
    "CH1_Father_Angry": (FATHER1, Expr("angry", "angry", "shout", ("vein",)), "the father shouting"),
    "CH1_Father_Smile": (FATHER1, Expr("happy", "raised", "grin"), "the father smiling broadly"),
    "CH1_Qiang-Yawn": (QIANG1, Expr("squeeze", "none", "yawn", ("tear", "hand")), "little Qiang yawning"),
    "CH1_Player_Normal": (PLAYER1, Expr("open", "flat", "small"), "the child, calm"),
    "CH1_Player_Shock": (PLAYER1, Expr("wide", "raised", "o", ("sweat", "shock")), "the child, startled"),
    "CH1_Player_Yawn": (PLAYER1, Expr("squeeze", "none", "yawn", ("tear",)), "the child yawning, just awake"),
    "CH1_Spider_Angry": (Face(kind="spider", pal=D, plate=MONSTER_PLATE), Expr("open", "angry", "none"),
                         "the spider, furious"),
    "CH1_Sleeping_Ballet": (sleeper("tiara", "#f29fc0", "#ffffff", 0, "bun", "#6a4030"), SLEEP,
                            "the sleeping ballet girl"),
    "CH1_Sleeping_Karvesh": (sleeper("beanie", "#f6df8a", "#5fb0a8", 1), SLEEP, "Karvesh asleep in his beanie"),
    "CH1_Sleeping_Ninja": (sleeper("ninja", "#4a4a66", "#3a3a55", 1), SLEEP, "the sleeping ninja"),
    "CH1_Sleeping_Soldier": (sleeper("helmet", "#9aa676", "#f6df8a", 2), SLEEP, "the sleeping soldier"),
    "CH1_Sleeping_SpaceMan": (sleeper("space", "#ffffff", "#9ccaf2", 0), SLEEP, "the sleeping spaceman"),
    "CH1_Sleeping_Zebra": (sleeper("zebra", "#ffffff", "#2a1f3d", 1), SLEEP, "the sleeping zebra"),
    "CH2_Gao_Normal": (GAO2, Expr("open", "flat", "flat"), "Gao, cool"),
    "CH2_Gao_Provocative": (GAO2, Expr("half", "one", "smirk"), "Gao smirking, one brow up"),
    "CH2_Director_Angry": (DIRECTOR, Expr("angry", "angry", "teeth", ("vein",)), "the director, furious"),
    "CH2_Bird_Normal": (Face(kind="crow", pal=R, plate=SCHOOL_PLATE), Expr("open", "flat", "none"),
                        "the crow man, staring"),
    "CH2_Bird_Love": (Face(kind="crow", pal=R, plate=SCHOOL_PLATE), Expr("heart", "none", "none", ("hearts", "blush")),
                      "the crow man in love"),
    "CH2_Qiang_Normal": (QIANG2, Expr("open", "flat", "small"), "Qiang, friendly"),
    "CH2_Qiang_Sigh": (QIANG2, Expr("half", "sad", "wavy", ("puff",)), "Qiang sighing"),
    "CH2_Qiang_Whisper": (QIANG2, Expr("side", "knit", "o", ("hand",)), "Qiang whispering behind a hand"),
    "CH2_Lion_Hurt": (Face(kind="lion", pal=R, plate=SCHOOL_PLATE, skin="#c58a3b"), Expr("shut", "sad", "teeth", ("bandage", "bruise")),
                      "the lion, hurt"),
    "CH2_Lion_Normal": (Face(kind="lion", pal=R, plate=SCHOOL_PLATE, skin="#c58a3b"), Expr("half", "flat", "frown"),
                        "the lion, stern"),
    "CH2_Player_Hurt": (PLAYER2, Expr("shut", "sad", "teeth", ("bandage", "bruise")), "the student, hurt"),
    "CH2_Player_Normal": (PLAYER2, Expr("open", "flat", "small"), "the student, calm"),
    "CH2_Player_Unfair": (PLAYER2, Expr("open", "knit", "pout", ("sweat",)), "the student, wronged"),
    "CH2_Student_Boy": (BOY, Expr("open", "flat", "smile"), "a boy of the school"),
    "CH2_Student_Girl": (GIRL, Expr("open", "flat", "smile"), "a girl of the school"),
    "CH2_Punk_Angry": (PUNK2, Expr("angry", "angry", "teeth", ("vein",)), "the punk, angry"),
    "CH2_Punk_Normal": (PUNK2, Expr("half", "flat", "smirk"), "the punk, bored"),
    "CH3_Gao_Normal": (GAO3, Expr("open", "flat", "flat"), "Gao, grown up"),
    "CH3_Gao_Provocative": (GAO3, Expr("half", "one", "smirk"), "Gao, grown up, smirking"),
    "CH3_Gao_Defeat": (GAO3, Expr("half", "sad", "frown", ("bruise", "sweat")), "Gao, beaten"),
    "CH3_Father_Drunk": (FATHER3, Expr("drunk", "sad", "wavy", ("flush",)), "the father, drunk"),
    "CH3_QiangCry": (QIANG3, Expr("tearful", "sad", "sob", ("tears",)), "Qiang crying"),
    "CH3_Player_Angry": (PLAYER3, Expr("angry", "angry", "teeth"), "the grown-up player, angry"),
    "CH3_Player_Angry_Blood": (PLAYER3, Expr("angry", "angry", "teeth", ("blood",)),
                               "the grown-up player, angry and bleeding"),
    "CH3_Player_Cry": (PLAYER3, Expr("tearful", "sad", "sob", ("tears",)), "the grown-up player crying"),
    "CH3_Player_Cry_Blood": (PLAYER3, Expr("tearful", "sad", "sob", ("tears", "blood")),
                             "the grown-up player crying and bleeding"),
    "CH3_Player_Normal": (PLAYER3, Expr("open", "flat", "flat"), "the grown-up player, calm"),
    "CH3_Player_Normal_Blood": (PLAYER3, Expr("open", "flat", "flat", ("blood",)), "the grown-up player, bleeding"),
    "CH3_Punk_Angry": (PUNK3, Expr("angry", "angry", "shout", ("vein",)), "the punk, older, shouting"),
    "CH3_Punk_Normal": (PUNK3, Expr("half", "flat", "smirk"), "the punk, older"),
}


def draw(art):
    for tag, (face, expr, what) in PORTRAITS.items():
        art.picture("Portraits", f"Portraits/{tag}", SIZE, SIZE, portrait(face, expr),
                    f"portrait of tag \"({tag})\": {what}", colour=face.plate, label=tag.replace("_", " "))
    art.picture("Portraits", "Portraits/No Portrait", SIZE, SIZE, [],
                "portrait of tag \"()\": nothing (lines without a portrait)", colour="#00000000", label=" ")
