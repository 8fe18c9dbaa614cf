#!/usr/bin/env bash
# `make deb`: CPack builds lumis_VERSION_ARCH.deb; it holds the files of
# files.txt under /usr, owned by root, byte for byte those of an install
# into /usr; its Depends field names the libraries the packed program
# and the web view's module need; and its lumis runs.
#
#   Package.sh BUILD VERSION
set -uo pipefail
build=$1 version=$2
here=$(cd "$(dirname "$0")" && pwd)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$tmp/cpack.log")"
deb=$tmp/out/lumis_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$tmp/out")"

listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read the package"
expected=$(grep -v '^#' "$here/files.txt" | sed 's|^|/usr/|' | sort)
got=$(awk '$1 !~ /^d/ { print $6 }' <<<"$listing" | sed 's|^\./|/|' | sort)
[ "$got" = "$expected" ] || fail "the package holds
$got
instead of
$expected"
owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
[ "$owners" = root/root ] || fail "the package's files belong to $owners"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumis ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = hamradio ] || fail "Section: $(field Section)"
depends=$(field Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//')
for library in libc6 libstdc++6 libsdl2-2.0-0 libx11-6 libpulse0 libsndfile1; do
  grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
# The web view's HTTP library, whose package's name carries its version.
grep -q '^libcpp-httplib[0-9.]*$' <<<"$depended" || fail "Depends lacks the HTTP library: $depends"

dpkg-deb -x "$deb" "$tmp/package"
DESTDIR=$tmp/install cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$tmp/install.log")"
diff -r "$tmp/install" "$tmp/package" >"$tmp/diff.log" ||
  fail "the package's files are not those of the install: $(cat "$tmp/diff.log")"
said=$("$tmp/package/usr/bin/lumis" --version 2>&1)
[ "$said" = "lumis $version" ] || fail "the packaged lumis --version says '$said'"

echo "Debian package passed: $(basename "$deb"), Depends: $depends"
