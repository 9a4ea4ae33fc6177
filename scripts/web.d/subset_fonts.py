#!/usr/bin/python3
"""Cuts the CJK font collection into one face per language that needs one.

usage: subset_fonts.py DATA_DIR SOURCE_TTC OUT_DIR

Every text file under DATA_DIR (UTF-8) contributes its characters, and so
does printable ASCII (numbers and names the game formats at run time). Each
face of the collection is cut to them and saved on its own as
OUT_DIR/NotoSansCJK-Bold-<tag>.otf: ja (face 0), ko (1), zh-Hans (2, also
every language that is not Chinese, Japanese or Korean, as on the desktop)
and zh-Hant (3). The page fetches only the one its language reads
(app/web/fonts.js): four faces in one file would cost four times the bytes.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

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


FACES = {"ja": 0, "ko": 1, "zh-Hans": 2, "zh-Hant": 3}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    data_dir, source, out_dir = sys.argv[1:4]
    text = data_characters(data_dir)
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    pathlib.Path(out_dir).mkdir(parents=True, exist_ok=True)
    for tag, index in FACES.items():
        font = TTFont(source, fontNumber=index, lazy=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        out = pathlib.Path(out_dir) / f"NotoSansCJK-Bold-{tag}.otf"
        font.save(out)
        print(f"fonts: {len(text)} characters, face {index} -> {out} ({out.stat().st_size} bytes)")


if __name__ == "__main__":
    main()
