#!/usr/bin/env bash
# Installs what the page's tests and benchmark need: Debian's chromium and npm, and puppeteer-core from
# tests/web/package-lock.json (npm ci; no browser is downloaded: Debian's chromium is used).
set -euo pipefail
cd "$(dirname "$0")/../.."
need=()
dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed" || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"
fi
if [ ! -f tests/web/node_modules/.package-lock.json ] || ! cmp -s tests/web/package-lock.json tests/web/node_modules/.gostop-installed-lock 2>/dev/null; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json tests/web/node_modules/.gostop-installed-lock
fi
