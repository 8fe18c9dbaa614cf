#!/usr/bin/env bash
# The include check of `make test`: every #include in src/ against the layer
# order that HACKING.md declares (its block marked "layers"), and the
# platform's own headers kept inside src/platform/.
#
#   CheckIncludes.sh HACKING.md SRC_DIR
#
# A file belongs to the longest declared folder its path starts with. It may
# include files of its own folder and of folders declared on lower lines; a
# platform folder only platform folders. Includes are written "folder/File.h"
# from src/, never with "..", and never in angle brackets (those are for the
# system's and the libraries' headers); an include names its file, not a
# macro. Prints each violation; exits 1 if there is any.
set -euo pipefail

hacking=$1
src=$2

# "folder level" per declared folder; the last line of the block is level 1.
layers=$(awk '
  /^```layers/ { inside = 1; next }
  inside && /^```/ { inside = 0; next }
  inside {
    sub(/#.*/, "")
    if (NF == 0) next
    lines[++n] = $0
  }
  END {
    for (i = 1; i <= n; ++i) {
      split(lines[i], names, " ")
      for (k in names) print names[k], n - i + 1
    }
  }' "$hacking")
if [ -z "$layers" ]; then
  echo "CheckIncludes: no layers block in $hacking" >&2
  exit 1
fi

cd "$src"
includes=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.hh' --include='*.cpp' --include='*.cc' \
             --include='*.c' '^[[:space:]]*#[[:space:]]*include' . | sed 's|^\./||') || true
printf '%s\n' "$includes" | sort -t: -k1,1 -k2,2n | awk -v layers="$layers" '
  BEGIN {
    n = split(layers, entries, "\n")
    for (i = 1; i <= n; ++i) {
      split(entries[i], f, " ")
      level[f[1]] = f[2]
    }
    # Headers of the host system, of SDL, of the audio and picture
    # libraries: the platform stand-ins use them for the program.
    # A library header counts wherever its folder puts it (libpng16/png.h).
    platformOnly = "^(SDL|sndfile|png\\.h|termios\\.h|unistd\\.h|fcntl\\.h|pthread\\.h|dirent\\.h|poll\\.h|" \
                   "dlfcn\\.h|glob\\.h|fnmatch\\.h|spawn\\.h|pwd\\.h|grp\\.h|libgen\\.h|semaphore\\.h|" \
                   "syslog\\.h|wordexp\\.h|utime\\.h|signal\\.h|csignal$|sched\\.h|netdb\\.h|ifaddrs\\.h|" \
                   "mqueue\\.h|termio\\.h|sys/|linux/|asm/|alsa/|pulse/|X11/|wayland|netinet/|arpa/|net/|" \
                   "libpng|hamlib/|SoapySDR/|httplib\\.h|gif_lib\\.h|tiff|zlib\\.h)|/png\\.h$"
    # The library headers whose job is one folder, declared in HACKING.md:
    # only that folder includes them.
    ownedBy["httplib.h"] = "platform/http"
    bad = 0
  }
  # The declared folder a path lies in: its longest declared prefix.
  function folderOf(path,    best, name) {
    best = ""
    for (name in level)
      if (index(path, name "/") == 1 && length(name) > length(best)) best = name
    return best
  }
  function fail(message) {
    print location ": " message
    bad = 1
  }
  {
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    lineNo = rest; sub(/:.*/, "", lineNo)
    text = substr(rest, length(lineNo) + 2)
    location = "src/" file ":" lineNo
    from = folderOf(file)
    if (from == "") {
      if (!(file in reported)) fail("the folder of " file " is not declared in HACKING.md")
      reported[file] = 1
      next
    }
    named = text; sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", named)
    if (named !~ /^[<"]/) {
      fail("\"" named "\": an include names its file, not a macro")
      next
    }
    if (match(named, /^<[^>]*>/)) {
      header = substr(named, 2, RLENGTH - 2)
      if (folderOf(header) != "")
        fail("<" header ">: a program header is included as \"" header "\"")
      else if (header in ownedBy && ownedBy[header] != from)
        fail("<" header "> belongs to " ownedBy[header] ", not to " from)
      else if (from !~ /^platform\// && header ~ platformOnly && !(header in ownedBy))
        fail("<" header "> belongs to the platform (src/platform/), not to " from)
      next
    }
    if (!match(named, /^"[^"]*"/)) next
    target = substr(named, RSTART + 1, RLENGTH - 2)
    if (target ~ /(^|\/)\.\.(\/|$)/ || target !~ /\//) {
      fail("\"" target "\": includes are written folder/File.h from src/")
      next
    }
    to = folderOf(target)
    if (to == "") fail("\"" target "\" is in no declared folder")
    else if (to == from) next
    else if (from ~ /^platform\// && to !~ /^platform\//) fail(from " is platform and may not include " to)
    else if (level[to] >= level[from]) fail(from " may not include " to ": it is not declared below it")
  }
  END { exit bad }'
