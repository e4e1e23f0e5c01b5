"""The people's sheets: every facing of every action, one sheet a row of frames, with its animation clip."""

import cast
import look
from figures import GROUND, figure, pivot, pose_for
from svg import ellipse

FACINGS = ("Down", "Up", "Left", "Right")

# action: frames, frames a second, loops
ACTIONS = {"Idle": (2, 2, True), "Walk": (4, 8, True), "Run": (4, 12, True), "Drag": (4, 6, True),
           "Jump": (3, 10, False)}

WHAT = {"Idle": "standing", "Walk": "walking", "Run": "running", "Drag": "dragging a sleeping child (facing it)",
        "Jump": "jumping into a doll pile (crouch, leap, dive)"}

ROLE = {
    "CH1 Player": "the player in chapter 1 (the dream kindergarten)",
    "CH2 Player": "the player in chapter 2 (the school)",
    "CH3 Player": "the player in chapter 3 (home and street)",
    "Teacher": "the dream teacher who patrols the kindergarten (chapter 1)",
    "Teacher Real": "the teacher of the real kindergarten (chapter 1's interludes)",
    "Father": "the father (chapters 1 and 3)",
    "Director": "the school's director (chapter 2)",
    "Punk": "the punk (chapters 2 and 3)",
    "Gao": "Gao, the rival (chapters 2 and 3)",
    "Qiang CH1": "Qiang, the friend, as a kindergarten child",
    "Qiang CH2": "Qiang, the friend, as a student",
    "Student Boy": "a student (chapter 2's crowds)",
    "Student Girl": "a student (chapter 2's crowds)",
}


def actions_of(name):
    if name == "CH1 Player":
        return ("Idle", "Walk", "Run", "Drag", "Jump")
    if name in ("CH2 Player", "CH3 Player", "Gao"):
        return ("Idle", "Walk", "Run")
    return ("Idle", "Walk")


def sheet(art, name, person, action):
    count, fps, loop = ACTIONS[action]
    w, h = person.canvas()
    for facing in FACINGS:
        frames = [figure(person, facing, pose_for(action, k, count)) for k in range(count)]
        what = f"{ROLE[name]}: {WHAT[action]}, facing {facing.lower()}"
        rel = f"Characters/{name}/{action} {facing}"
        sprite = art.picture("Characters", rel, w, h, frames, what, pivot=pivot(person),
                             colour=person.top, label=f"{name} {action} {facing}")
        art.clip(rel, sprite, count, fps, loop, f"{what} ({count} frames at {fps} a second)")


def draw(art):
    for name, person in {**cast.PLAYER, **cast.PEOPLE}.items():
        for action in actions_of(name):
            sheet(art, name, person, action)
    # The shadow every standing figure casts, centred under its feet.
    art.picture("Characters", "Characters/Shadow", 80, 28,
                [ellipse(40, 14, 36, 11, fill=look.DREAM.shade, opacity=0.32)],
                "the soft shadow under any standing figure (its pivot is the middle: put it at the feet)",
                colour="#3b256055")
    _ = GROUND
