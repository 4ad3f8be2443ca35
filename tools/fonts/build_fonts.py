#!/usr/bin/python3
"""Builds the font files a platform that ships its own fonts (the browser) hands the font system.

Liberation Sans serves "Arial" (the very file fontconfig picks on the desktop, so the advances, kerning
and line spacing are the desktop's), and for each interface language a Noto Sans CJK face, in that
language's regional shapes, cut down to the characters of the language's texts that Liberation Sans
lacks (the font system asks the fallback face only for those). The cut keeps every kept glyph's advance
and the face's metrics, so lines break exactly as with the full face.

Usage: build_fonts.py GAME_DIR OUT_DIR [--liberation FILE] [--noto-cjk FILE]
Writes into OUT_DIR:
  LiberationSans-Regular.ttf
  NotoSansCJK-<lang>.otf   lang: en, cn (simplified Chinese), cnt (traditional Chinese), jp (Japanese)
  fonts-<lang>.json        the font table of that language's interface (read by FontTable::read)
  texts.json               the game's texts by language (texts.py)
Runs with Debian's python3-fonttools.
"""
import argparse
import json
import os
import pathlib
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import texts as game_texts  # noqa: E402

FONTS = "/usr/share/fonts/"
LIBERATION = [FONTS + "truetype/liberation/LiberationSans-Regular.ttf",
              FONTS + "truetype/liberation2/LiberationSans-Regular.ttf"]
NOTO_CJK = FONTS + "opentype/noto/NotoSansCJK-Regular.ttc"
# Per interface language: the fallback language the game asks for, and that face's index in the collection.
FALLBACK = {"en": ("zh-cn", 2), "cn": ("zh-cn", 2), "cnt": ("zh-tw", 3), "jp": ("ja", 0)}


def write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def cut(noto, index, chars, out):
    options = subset.Options()
    options.layout_features = []          # the font system does no shaping
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE", "vhea", "vmtx", "VORG"]
    options.notdef_outline = True         # a missing character still shows the face's box
    options.recalc_bounds = True
    font = TTFont(noto, fontNumber=index, lazy=True)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(chars))
    subsetter.subset(font)
    tmp = out.with_suffix(".tmp")
    font.save(str(tmp))
    font.close()
    write_if_changed(out, tmp.read_bytes())
    tmp.unlink()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("out")
    ap.add_argument("--liberation", default=next((p for p in LIBERATION if os.path.exists(p)), LIBERATION[0]))
    ap.add_argument("--noto-cjk", default=NOTO_CJK)
    a = ap.parse_args()
    out = pathlib.Path(a.out)
    out.mkdir(parents=True, exist_ok=True)

    texts = {}
    for path in sorted(pathlib.Path(a.game).rglob("*")):
        if path.suffix in (".cpp", ".h"):
            page = game_texts.PAGE.search(path.name)
            for lang in [page.group(1)] if page else game_texts.LANGUAGES:
                texts.setdefault(lang, set()).update(game_texts.literals(path.read_text(encoding="utf-8")))
    texts = {lang: sorted(t) for lang, t in texts.items()}
    write_if_changed(out / "texts.json", json.dumps(texts, ensure_ascii=False, indent=0).encode("utf-8"))

    sans = "LiberationSans-Regular.ttf"
    write_if_changed(out / sans, pathlib.Path(a.liberation).read_bytes())
    latin = set(TTFont(a.liberation).getBestCmap())
    for lang, (fallback, index) in FALLBACK.items():
        chars = {ord(c) for t in texts.get(lang, []) for c in t} - latin
        chars = {c for c in chars if c >= 0x20}
        face = "NotoSansCJK-%s.otf" % lang
        cut(a.noto_cjk, index, chars, out / face)
        table = {"fonts": {"Arial": sans, "sans-serif": sans}, "fallbacks": {fallback: face}}
        write_if_changed(out / ("fonts-%s.json" % lang), (json.dumps(table, indent=1) + "\n").encode("utf-8"))
        print("%s: %d characters, %s %d bytes" % (lang, len(chars), face, (out / face).stat().st_size))


if __name__ == "__main__":
    main()
