#!/usr/bin/env bash
# Installs what the page's tests and benchmark need: Debian's chromium and npm, and puppeteer-core from
# tests/web/package-lock.json (npm ci; no browser is downloaded: Debian's chromium is used).
set -euo pipefail
cd "$(dirname "$0")/../.."
need=(chromium)
command -v npm >/dev/null || need+=(npm)
tools/apt-install.sh "${need[@]}"
if [ ! -f tests/web/node_modules/.package-lock.json ] || ! cmp -s tests/web/package-lock.json tests/web/node_modules/.gostop-installed-lock 2>/dev/null; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  cp tests/web/package-lock.json tests/web/node_modules/.gostop-installed-lock
fi
