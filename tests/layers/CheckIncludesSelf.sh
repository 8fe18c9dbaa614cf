#!/usr/bin/env bash
# The include check's own test: a small tree whose includes keep the layers
# passes; the same tree with one violation planted fails, and names the
# file that holds it, for each kind of violation the check is there to
# catch.
#
#   CheckIncludesSelf.sh CheckIncludes.sh
set -uo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two program layers over two platform layers.
clean=$work/clean
mkdir -p "$clean/src/top" "$clean/src/low" "$clean/src/side" "$clean/src/platform/host" "$clean/src/platform/png"
cat > "$clean/HACKING.md" <<'EOF'
```layers
top
low  side
platform/png
platform/host
```
EOF
printf '#include <cstdint>\n#include "low/Low.h"\n#include "side/Side.h"\n#include "top/Top.h"\n' \
  > "$clean/src/top/Top.cpp"
printf '#pragma once\n#include <vector>\n#include "platform/host/Host.h"\n' > "$clean/src/top/Top.h"
printf '#pragma once\n#include <string>\n' > "$clean/src/low/Low.h"
printf '#include "low/Low.h"\n' > "$clean/src/low/Low.cpp"
printf '#pragma once\n' > "$clean/src/side/Side.h"
printf '#pragma once\n#include <signal.h>\n#include <sys/stat.h>\n#include <unistd.h>\n' > "$clean/src/platform/host/Host.h"
printf '#include <libpng16/png.h>\n#include <png.h>\n#include "platform/host/Host.h"\n' > "$clean/src/platform/png/Png.cpp"

failed=0
output=$(bash "$check" "$clean/HACKING.md" "$clean/src" 2>&1)
if [ $? -ne 0 ]; then
  echo "FAIL: the clean tree was refused:"
  echo "$output"
  failed=1
fi

# file|line planted in it
cases=(
  'low/Up.cpp|#include "top/Top.h"'
  'low/Beside.cpp|#include "side/Side.h"'
  'low/Up.hpp|#include "top/Top.h"'
  'low/Up.cc|#include "top/Top.h"'
  'top/Angled.cpp|#include <low/Low.h>'
  'top/AngledPlatform.cpp|#include <platform/host/Host.h>'
  'low/Png.cpp|#include <png.h>'
  'low/PngInFolder.cpp|#include <libpng16/png.h>'
  'low/Signal.cpp|#include <signal.h>'
  'low/CSignal.cpp|#include <csignal>'
  'low/Stat.cpp|#include <sys/stat.h>'
  'low/Spaced.cpp|#  include   <unistd.h>'
  'low/Macro.cpp|#include LOW_HEADER'
  'low/Dots.cpp|#include "../top/Top.h"'
  'low/NoFolder.cpp|#include "Low.h"'
  'low/Nowhere.cpp|#include "elsewhere/Thing.h"'
  'undeclared/Stray.cpp|#include <cstdint>'
  'platform/host/Program.cpp|#include "low/Low.h"'
  'platform/png/Http.cpp|#include <httplib.h>'
  'low/Http.cpp|#include <httplib.h>'
)
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  line=${entry#*|}
  tree=$work/case
  rm -rf "$tree"
  cp -r "$clean" "$tree"
  mkdir -p "$(dirname "$tree/src/$file")"
  printf '%s\n' "$line" > "$tree/src/$file"
  output=$(bash "$check" "$tree/HACKING.md" "$tree/src" 2>&1)
  status=$?
  if [ $status -eq 0 ]; then
    echo "FAIL: src/$file with '$line' passed the check"
    failed=1
  elif ! grep -q "src/$file" <<<"$output"; then
    echo "FAIL: src/$file with '$line' failed without naming the file:"
    echo "$output"
    failed=1
  elif grep -v "src/$file" <<<"$output" | grep -q .; then
    echo "FAIL: src/$file with '$line' blamed another file too:"
    echo "$output"
    failed=1
  fi
done
exit $failed
