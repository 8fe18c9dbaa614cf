#!/usr/bin/env bash
# The browser tests under ctest: Debian's chromium driven by playwright-core
# (scripts/install-deps puts it into tests/web/node_modules).
#   run.sh LUMIS ARTEFACTS
# The screenshots stay in ARTEFACTS.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -d "$here/../node_modules/playwright-core" ]; then
  echo "browser tests: playwright-core is not installed; run scripts/install-deps" >&2
  exit 1
fi
if [ ! -x /usr/bin/chromium ]; then
  echo "browser tests: /usr/bin/chromium is missing; run scripts/install-deps" >&2
  exit 1
fi
mkdir -p "$2"
export LUMIS_BINARY=$1 LUMIS_ARTEFACTS=$2
# Each test file in turn: the live test paces a recording in real time.
exec node --test --test-concurrency=1 "$here"/*.test.mjs
