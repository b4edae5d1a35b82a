#!/usr/bin/env bash
# The game in a browser: builds the page (./web.sh --build) and drives it
# in headless Chromium (tests/web, puppeteer-core pinned by its lock file).
set -euo pipefail
cd "$(dirname "$0")/.."
./web.sh --build
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 *.test.mjs
