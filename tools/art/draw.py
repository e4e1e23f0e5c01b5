#!/usr/bin/env python3
"""Draws every picture of the game's art under data/resources/Art/ (SVG with its sprite descriptor), the
animation clips of the animated ones under data/anim/, and the list of pictures in
data/resources/Art/README.md.

    python3 tools/art/draw.py          # from the repository's root (any folder works)
    python3 tools/art/draw.py --check  # only tells whether the files are what the drawing code draws

The pictures are drawn by the code in this folder: change the drawing here and run it again rather than
editing a generated file by hand. Files it wrote before and no longer draws are removed; pictures and
descriptors it did not write are left alone.
"""

import json
import os
import sys

sys.dont_write_bytecode = True  # no cache files beside the drawing code
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import look  # noqa: E402
from svg import document, translate  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ART = os.path.join(ROOT, "data", "resources", "Art")
ANIM = os.path.join(ROOT, "data", "anim")
MARK = "tools/art/draw.py"
README_BEGIN = "<!-- The list below is written by tools/art/draw.py. -->"
README_END = "<!-- End of the list. -->"


class Art:
    def __init__(self):
        self.files = {}       # path -> text
        self.pictures = []    # (section, resource path, frames, size, what)

    def picture(self, section, rel, width, height, frames, what, pivot=(0.5, 0.5), border=None, label=None,
                colour="#b0a8c0", ppu=look.PIXELS_PER_UNIT):
        """One picture, or a sheet when `frames` holds several frames' parts (drawn side by side)."""
        many = isinstance(frames, list) and frames and isinstance(frames[0], list) and len(frames) > 1
        count = len(frames) if many else 1
        if many:
            parts = [translate(k * width, 0, *f) for k, f in enumerate(frames)]
        else:
            parts = frames[0] if isinstance(frames, list) and frames and isinstance(frames[0], list) else frames
        sheet_w = width * count
        self.files[os.path.join(ART, rel + ".svg")] = document(
            sheet_w, height, parts, f"Drawn by {MARK} (change the drawing there, not this file): {what}")
        descriptor = {"size": [int(width), int(height)], "color": colour, "label": label or rel.split("/")[-1],
                      "pixelsPerUnit": ppu, "pivot": [round(pivot[0], 4), round(pivot[1], 4)]}
        if count > 1:
            descriptor["frames"] = [count, 1]
        if border:
            descriptor["border"] = list(border)
        self.files[os.path.join(ART, rel + ".sprite.json")] = (
            f"// Drawn by {MARK}: {what}\n" + json.dumps(descriptor, ensure_ascii=False) + "\n")
        self.pictures.append((section, "Art/" + rel, count, (int(width), int(height)), what))
        return "Art/" + rel

    def clip(self, rel, sprite, frames, fps, loop, what):
        keys = [[round(k / fps, 4), f"{sprite}#{k}"] for k in range(frames)]
        clip = {"length": round(frames / fps, 4), "loop": loop,
                "curves": [{"path": "", "property": "SpriteRenderer.sprite", "keys": keys}]}
        self.files[os.path.join(ANIM, rel + ".clip.json")] = (
            f"// Drawn by {MARK}: {what}\n" + json.dumps(clip, ensure_ascii=False, indent=1) + "\n")

    def controller(self, rel, clip, what):
        """A controller of one looping state that plays one clip (an animated prop or walker)."""
        controller = {"parameters": [], "layers": [{"name": "Base Layer", "defaultState": "Play",
                                                    "states": [{"name": "Play", "clip": clip, "loop": True}]}]}
        self.files[os.path.join(ANIM, rel + ".controller.json")] = (
            f"// Drawn by {MARK}: {what}\n" + json.dumps(controller, ensure_ascii=False, indent=1) + "\n")

    def stale(self):
        """The files that differ from what is drawn, and those drawn before that are no longer drawn."""
        out = [f for f, text in self.files.items()
               if not os.path.exists(f) or open(f, encoding="utf-8").read() != text]
        return out + self.leftovers()

    def leftovers(self):
        found = []
        for top in (ART, ANIM):
            for folder, _, names in os.walk(top):
                for name in names:
                    file = os.path.join(folder, name)
                    if file in self.files or not name.endswith((".svg", ".sprite.json", ".clip.json", ".controller.json")):
                        continue
                    with open(file, encoding="utf-8") as f:
                        if MARK in f.read(200):
                            found.append(file)
        return found

    def write(self):
        written = 0
        for file, text in self.files.items():
            os.makedirs(os.path.dirname(file), exist_ok=True)
            old = open(file, encoding="utf-8").read() if os.path.exists(file) else None
            if old != text:
                with open(file, "w", encoding="utf-8") as out:
                    out.write(text)
                written += 1
        removed = 0
        for file in self.leftovers():
            os.remove(file)
            removed += 1
        for top in (ART, ANIM):
            for folder, dirs, names in sorted(os.walk(top), reverse=True):
                if not os.listdir(folder):
                    os.rmdir(folder)
        self.write_list()
        print(f"draw.py: {len(self.pictures)} pictures; {written} files written, {removed} removed")

    def write_list(self):
        readme = os.path.join(ART, "README.md")
        text = open(readme, encoding="utf-8").read()
        new = self.listed(text)
        if new != text:
            with open(readme, "w", encoding="utf-8") as out:
                out.write(new)

    def listed(self, text):
        """The README with its list of pictures written anew."""
        begin, end = text.index(README_BEGIN), text.index(README_END)
        lines = [README_BEGIN, ""]
        section = None
        for sec, path, frames, size, what in self.pictures:
            if sec != section:
                if section is not None:
                    lines.append("")
                lines += [f"### {sec}", "", "| resource path | frames | pixels | what it is for |", "|---|---|---|---|"]
                section = sec
            lines.append(f"| `{path}` | {frames if frames > 1 else ''} | {size[0]} x {size[1]} | {what} |")
        lines += ["", ""]
        return text[:begin] + "\n".join(lines) + text[end:]


def main():
    import battle
    import chase
    import creatures
    import duel
    import people
    import portraits
    import named
    import props
    import ui
    art = Art()
    people.draw(art)
    creatures.draw(art)
    portraits.draw(art)
    props.draw(art)
    ui.draw(art)
    named.draw(art)
    battle.draw(art)
    duel.draw(art)
    chase.draw(art)
    if "--check" in sys.argv[1:]:
        readme = os.path.join(ART, "README.md")
        text = open(readme, encoding="utf-8").read()
        stale = art.stale() + ([readme] if art.listed(text) != text else [])
        for file in stale:
            print(f"draw.py: {os.path.relpath(file, ROOT)} is not what tools/art draws; run python3 tools/art/draw.py")
        sys.exit(1 if stale else 0)
    art.write()


if __name__ == "__main__":
    main()
