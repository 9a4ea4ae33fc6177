#!/usr/bin/python3
"""Cuts the CJK font collection down to the characters the game's data uses.

usage: subset_fonts.py DATA_DIR SOURCE_TTC OUT_FONT [FACE ...]

Every text file under DATA_DIR (UTF-8) contributes its characters, and so
does printable ASCII (numbers and names the game formats at run time). The
faces given (default 2, the Simplified Chinese face, which holds kana and
Hangul too) are kept in that order. Four faces cost four times the bytes
(their outlines no longer share one table once cut), so the browser build
ships one; the game falls back to a file's first face for every language.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = {".json", ".tsv", ".txt", ".csv", ".level"}


def data_characters(data_dir):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in sorted(pathlib.Path(data_dir).rglob("*")):
        if path.suffix.lower() not in TEXT_SUFFIXES or not path.is_file():
            continue
        try:
            chars.update(path.read_text(encoding="utf-8"))
        except UnicodeDecodeError as error:
            sys.exit(f"{path}: not UTF-8 text ({error})")
    chars.update("…、。，！？：；（）《》「」【】—・")
    return "".join(sorted(c for c in chars if c.isprintable()))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    data_dir, source, out = sys.argv[1:4]
    faces = [int(face) for face in sys.argv[4:]] or [2]
    text = data_characters(data_dir)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    fonts = []
    for index in faces:
        font = TTFont(source, fontNumber=index, lazy=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        fonts.append(font)
    if len(fonts) == 1:
        fonts[0].save(out)
    else:
        collection = TTCollection()
        collection.fonts = fonts
        collection.save(out, shareTables=True)
    size = pathlib.Path(out).stat().st_size
    print(f"fonts: {len(text)} characters, faces {faces} -> {out} ({size} bytes)")


if __name__ == "__main__":
    main()
