#!/usr/bin/env bash
# `make install DESTDIR=...`: the files of files.txt under the prefix, with
# the usual modes; the installed program runs; its desktop entry is valid
# and names the installed program and icon; and run by an ordinary user,
# who cannot write its directory, it keeps its settings in the user's
# configuration directory across runs.
#
#   InstallLayout.sh BUILD SOURCE VERSION
set -uo pipefail
build=$1 source=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)

# The ordinary user below must reach the program: under /tmp when root
# runs the test, whatever its TMPDIR.
base=${TMPDIR:-/tmp}
[ "$(id -u)" -eq 0 ] && base=/tmp
tmp=$(mktemp -d "$base/lumis-install.XXXXXX")
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"

fail() {
  echo "FAIL: $*"
  exit 1
}

prefix=/usr/local
stage=$tmp/stage
# What `make install` runs.
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$tmp/install.log")"

expected=$(grep -v '^#' "$here/files.txt" | sed "s|^|$prefix/|" | sort)
got=$(cd "$stage" && find . \( -type f -o -type l \) | sed 's|^\.||' | sort)
[ "$got" = "$expected" ] || fail "the install holds
$got
instead of
$expected"

while read -r file; do
  want=644
  [[ $file == bin/* ]] && want=755
  mode=$(stat -c %a "$stage$prefix/$file")
  [ "$mode" = "$want" ] || fail "$prefix/$file has mode $mode instead of $want"
done < <(grep -v '^#' "$here/files.txt")
while read -r dir; do
  mode=$(stat -c %a "$dir")
  [ "$mode" = 755 ] || fail "directory ${dir#"$stage"} has mode $mode instead of 755"
done < <(find "$stage$prefix" -type d)

lumis=$stage$prefix/bin/lumis
said=$("$lumis" --version 2>&1) || fail "the installed lumis --version failed: $said"
[ "$said" = "lumis $version" ] || fail "the installed lumis --version says '$said'"

gzip -dc "$stage$prefix/share/man/man1/lumis.1.gz" | cmp -s - "$source/dist/lumis.1" ||
  fail "the installed manual page is not dist/lumis.1"

entry=$stage$prefix/share/applications/lumis.desktop
if ! validation=$(desktop-file-validate "$entry" 2>&1) || grep -qE 'error:|warning:' <<<"$validation"; then
  fail "desktop-file-validate: $validation"
fi
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$stage$prefix/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which is not installed in bin/"
icon=$(sed -n 's/^Icon=//p' "$entry")
compgen -G "$stage$prefix/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
  fail "the desktop entry's icon '$icon' is not installed"

# The station's service starts the installed program with its options
# file, and systemd finds nothing wrong with it.
unit=$stage$prefix/lib/systemd/user/lumis-receive.service
exec_start=$(sed -n 's/^ExecStart=\([^ ]*\) receive --config .*/\1/p' "$unit")
[ "$exec_start" = "$prefix/bin/lumis" ] || fail "the service starts '$exec_start' instead of $prefix/bin/lumis"
# (The staged program is not where the unit will find it installed.)
verified=$(systemd-analyze verify --man=no "$unit" 2>&1 | grep -v "is not executable" || true)
[ -z "$verified" ] || fail "systemd-analyze verify: $verified"

# As an ordinary user: root runs the program as nobody; anyone else cannot
# write the installed bin/ once its write bits are gone.
home=$tmp/home
mkdir -p "$home/own"
cp "$lumis" "$home/own/lumis"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$home"
else
  chmod a-w "$stage$prefix/bin"
fi
# The program run as that user with only the environment given.
user_lumis() {
  "${as_user[@]}" env -i PATH=/usr/bin:/bin "$@" </dev/null
}
settings_named() {
  sed -n 's/^  settings  *//p' <<<"$1"
}

help=$(user_lumis HOME="$home" "$lumis" --help) || fail "lumis --help as a user failed"
[ "$(settings_named "$help")" = "$home/.config/lumis/LUMIS.CNF" ] ||
  fail "without XDG_CONFIG_HOME, --help names the settings file '$(settings_named "$help")'"
help=$(user_lumis HOME="$home" XDG_CONFIG_HOME="$home/xdg" "$lumis" --help)
[ "$(settings_named "$help")" = "$home/xdg/lumis/LUMIS.CNF" ] ||
  fail "with XDG_CONFIG_HOME, --help names the settings file '$(settings_named "$help")'"
help=$(user_lumis HOME="$home" "$home/own/lumis" --help)
[ "$(settings_named "$help")" = "$home/own/LUMIS.CNF" ] ||
  fail "a copy in the user's own folder names the settings file '$(settings_named "$help")'"

desktop_run() {
  user_lumis HOME="$home" "$lumis" --frontend=headless --keys='Enter Enter Alt-X' "$@" >"$tmp/run.log" 2>&1 ||
    fail "a desktop run as a user failed: $(cat "$tmp/run.log")"
}
cnf=$home/.config/lumis/LUMIS.CNF
desktop_run
[ -f "$cnf" ] || fail "the first run as a user wrote no $cnf"
[ "$(stat -c %s "$cnf")" -eq 164 ] || fail "$cnf has $(stat -c %s "$cnf") bytes"
[ "$(stat -c %a "$home/.config/lumis")" = 700 ] || fail "the configuration directory is not the user's own"
# 60 lines per minute instead of the built-in 240 (the word at offset 8):
# the next run reads it and writes it back.
printf '\000' | dd of="$cnf" bs=1 seek=8 conv=notrunc status=none
cp "$cnf" "$tmp/changed.cnf"
desktop_run
cmp -s "$cnf" "$tmp/changed.cnf" || fail "the second run did not keep the settings of the first"

named=$home/named.cnf
desktop_run --settings "$named"
[ "$(stat -c %s "$named" 2>/dev/null)" = 164 ] || fail "--settings FILE did not write FILE"

echo "install layout passed"
