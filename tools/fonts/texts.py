#!/usr/bin/env python3
"""Lists every text of the game, by interface language, from the string literals of its sources.

The rules pages are written one language to a file (help_en.cpp, help_cn.cpp, help_cnt.cpp,
help_jp.cpp); every other literal of the game (panel titles in all four languages, marks, captions,
file names) may show in any language. Adjacent literals are joined, as the compiler joins them.

Usage: texts.py GAME_DIR OUT.json
Writes {"en": [text, ...], "cn": [...], "cnt": [...], "jp": [...]}, each list sorted and without repeats.
"""
import json
import pathlib
import re
import sys

LANGUAGES = ("en", "cn", "cnt", "jp")
PAGE = re.compile(r"help_(en|cn|cnt|jp)\.cpp$")


def unescape(body):
    """The bytes a C++ string literal's body stands for, decoded as UTF-8."""
    out = bytearray()
    i = 0
    simple = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11, "\\": 92, "'": 39, '"': 34, "?": 63}
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in simple:
            out.append(simple[e])
            i += 2
        elif e in "uU":
            n = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + n], 16)).encode("utf-8")
            i += 2 + n
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            raise ValueError("unknown escape \\" + e)
    return out.decode("utf-8")


def literals(source):
    """The string literals of a C++ source in order, adjacent ones joined; comments and characters skipped."""
    texts, current = [], None
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.index("*/", i) + 2
        elif c == "'":
            j = i + 1
            while source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            i = j + 1
            current = flush(texts, current)
        elif c == '"' or (source.startswith('R"', i) and not identifier(source[i - 1:i])):
            if c == "R":
                delim = source[i + 2:source.index("(", i)]
                end = source.index(")" + delim + '"', i)
                text = source[source.index("(", i) + 1:end]
                i = end + len(delim) + 2
            else:
                j = i + 1
                while source[j] != '"':
                    j += 2 if source[j] == "\\" else 1
                text = unescape(source[i + 1:j])
                i = j + 1
            current = text if current is None else current + text
        elif c.isspace():
            i += 1
        elif source.startswith('u8"', i) and not identifier(source[i - 1:i]):
            i += 2  # a prefix belongs to the literal after it
        elif c in "LuU" and source[i + 1:i + 2] == '"' and not identifier(source[i - 1:i]):
            i += 1
        else:
            current = flush(texts, current)  # anything else ends a run of literals
            i += 1
    flush(texts, current)
    return texts


def identifier(c):
    return c.isalnum() or c == "_"


def flush(texts, current):
    if current is not None:
        texts.append(current)
    return None


def main():
    game, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    by_language = {lang: set() for lang in LANGUAGES}
    for path in sorted(game.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        found = literals(path.read_text(encoding="utf-8"))
        page = PAGE.search(path.name)
        for lang in [page.group(1)] if page else LANGUAGES:
            by_language[lang].update(found)
    out.write_text(json.dumps({lang: sorted(t) for lang, t in by_language.items()}, ensure_ascii=False, indent=0),
                   encoding="utf-8")


if __name__ == "__main__":
    main()
