#!/usr/bin/env bash
# Regenerates every resource into a temporary folder and compares it byte for byte
# with the committed files in resources/.  Needs the art tools (generate.sh installs
# them), so it is not part of the normal test run.  Exit status 0 when identical.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$here/generate.sh" "$tmp/resources" "$tmp/contact" >/dev/null
if diff -r -q "$repo/resources" "$tmp/resources"; then
    echo "resources/ matches the generator"
else
    echo "resources/ differs from a fresh render: run art/generate.sh and commit the result" >&2
    exit 1
fi
