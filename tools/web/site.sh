#!/usr/bin/env bash
# Puts the page together in BUILD/site: the page's files, the game's module, the pictures and sounds,
# the fonts and site.json (what the page loads, with sizes). Each picture is sent as it is or as
# lossless WebP (Debian's cwebp), whichever is smaller: the browser decodes either to the same pixels.
# The game itself reads only a picture's size, from the head of its PNG file (signature and header
# chunk), which site.json carries for every picture.
# Usage: tools/web/site.sh BUILD-FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(realpath -m "${1:-build/web}")
SITE=$BUILD/site
rm -rf "$SITE"
mkdir -p "$SITE/res/ogg" "$SITE/fonts"
cp web/index.html web/gostop.js web/sw.js web/manifest.webmanifest "$SITE/"
cp desktop/gostop.png "$SITE/icon.png"
cp "$BUILD/obj/gostop-web.js" "$BUILD/obj/gostop-web.wasm" "$SITE/"
cp resources/ogg/*.ogg "$SITE/res/ogg/"
# The fonts: per interface language its font table and the files it names (Liberation Sans and the
# Noto Sans CJK face of the language, cut down to the game's texts), from the build's fonts folder.
FONTS=$BUILD/obj/fonts
python3 - "$SITE" "$PWD/resources" "$FONTS" <<'PY'
import base64, concurrent.futures, json, os, shutil, subprocess, sys
site, resources = sys.argv[1], sys.argv[2]
cache = os.path.join(os.path.dirname(site), "webp")
os.makedirs(cache, exist_ok=True)
out = {"pictures": [], "sounds": [], "fonts": []}

def picture(name):
    src = os.path.join(resources, name)
    with open(src, "rb") as f:
        head = f.read(33)  # signature (8) and the IHDR chunk (25): what the game reads
    webp = os.path.join(site, "res", name[:-4] + ".webp")
    # Made once per picture (the slowest step): kept beside the site, remade when the picture changes.
    cached = os.path.join(cache, name[:-4] + ".webp")
    ok = os.path.exists(cached) and os.path.getmtime(cached) >= os.path.getmtime(src)
    if not ok:
        ok = subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", "-z", "9", "-mt", src, "-o", cached]).returncode == 0
    if ok:
        shutil.copyfile(cached, webp)
    if ok and os.path.getsize(webp) < os.path.getsize(src):
        file = os.path.basename(webp)
    else:
        if os.path.exists(webp):
            os.remove(webp)
        file = name
        shutil.copyfile(src, os.path.join(site, "res", name))
    return {"name": name, "file": file, "bytes": os.path.getsize(os.path.join(site, "res", file)),
            "head": base64.b64encode(head).decode()}

names = sorted(n for n in os.listdir(resources) if n.endswith(".png"))
with concurrent.futures.ThreadPoolExecutor(6) as pool:
    out["pictures"] = list(pool.map(picture, names))
for name in sorted(os.listdir(os.path.join(site, "res", "ogg"))):
    out["sounds"].append({"name": "ogg/" + name, "bytes": os.path.getsize(os.path.join(site, "res", "ogg", name))})
# "language" values → the tables' language names (every other value reads as English).
tables = {"en": [0, 4], "cn": [1], "cnt": [2], "jp": [3]}
fonts_dir = sys.argv[3]
for lang, values in tables.items():
    table_file = os.path.join(fonts_dir, "fonts-%s.json" % lang)
    with open(table_file) as f:
        table = json.load(f)
    files = ["fonts-%s.json" % lang]
    for entry in list(table["fonts"].values()) + list(table["fallbacks"].values()):
        name = entry if isinstance(entry, str) else entry["file"]
        if name not in files:
            files.append(name)
    for name in files:
        shutil.copyfile(os.path.join(fonts_dir, name), os.path.join(site, "fonts", name))
    out["fonts"].append({"table": files[0], "languages": values,
                         "files": [{"file": n, "bytes": os.path.getsize(os.path.join(fonts_dir, n))} for n in files]})
with open(os.path.join(site, "site.json"), "w") as f:
    json.dump(out, f, indent=1)
PY
echo "web: the page is in $SITE"
