#!/usr/bin/env bash
# Puts the page together in BUILD/site: the page's files, the game's module, the pictures and sounds,
# the fonts and site.json (what the page loads, with sizes).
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
cp resources/*.png "$SITE/res/"
cp resources/ogg/*.ogg "$SITE/res/ogg/"
# The faces the engine's font table names, at those paths inside the page (languages: the "language"
# values whose texts need the face).
fonts=(
  "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf|0,1,2,3,4"
  "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc|1,2,3"
)
python3 - "$SITE" "${fonts[@]}" <<'PY'
import json, os, shutil, sys
site = sys.argv[1]
out = {"pictures": [], "sounds": [], "fonts": []}
for name in sorted(os.listdir(os.path.join(site, "res"))):
    p = os.path.join(site, "res", name)
    if name.endswith(".png"):
        out["pictures"].append({"name": name, "bytes": os.path.getsize(p)})
for name in sorted(os.listdir(os.path.join(site, "res", "ogg"))):
    out["sounds"].append({"name": "ogg/" + name, "bytes": os.path.getsize(os.path.join(site, "res", "ogg", name))})
for spec in sys.argv[2:]:
    path, langs = spec.split("|")
    if not os.path.exists(path):
        print("site.sh: font %s is missing" % path, file=sys.stderr)
        continue
    file = os.path.basename(path)
    shutil.copyfile(path, os.path.join(site, "fonts", file))
    out["fonts"].append({"path": path, "file": file, "bytes": os.path.getsize(path),
                         "languages": [int(x) for x in langs.split(",")]})
with open(os.path.join(site, "site.json"), "w") as f:
    json.dump(out, f, indent=1)
PY
echo "web: the page is in $SITE"
