#!/usr/bin/env bash
# Renders every picture and sound effect of the game from the sources in art/gen/.
#
#   art/generate.sh [OUT_DIR [CONTACT_DIR]]
#
# OUT_DIR defaults to resources/ (the committed game files), CONTACT_DIR to
# art/contact/ (review sheets, not shipped).  The output depends only on the sources,
# the fonts and the Debian packages below, so two runs give the same bytes.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
out=${1:-$repo/resources}
contact=${2:-$here/contact}

# Debian packages the generator needs; installed when missing.
packages=(python3 python3-pil python3-cairo python3-numpy espeak-ng vorbis-tools
          fonts-noto-cjk fonts-liberation fonts-dejavu-core fontconfig)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's own interpreter, which sees the python3-* packages above.
python=/usr/bin/python3

mkdir -p "$out/ogg" "$contact"
# resources/ holds only generated files: clear them so a dropped picture disappears
rm -f "$out"/*.png "$out"/ogg/*.ogg "$out"/manifest.json

start=$(date +%s)
# fixed locale and no user fontconfig so fonts resolve the same way everywhere
LC_ALL=C.UTF-8 FONTCONFIG_FILE=/etc/fonts/fonts.conf PYTHONHASHSEED=0 PYTHONDONTWRITEBYTECODE=1 \
    "$python" "$here/gen/build.py" --out "$out" --contact "$contact"
echo "generated into $out in $(( $(date +%s) - start )) s"
