#!/usr/bin/env bash
# The manual page renders without warnings, carries the program's version,
# and lists every option that `lumis --help` and `lumis COMMAND --help`
# list: the desktop's under OPTIONS, each command's under its own heading
# in COMMANDS; and it names no option that no --help knows.
#
#   ManualPage.sh LUMIS PAGE
set -uo pipefail
lumis=$1 page=$2
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

warnings=$(groff -ww -b -z -t -man -Tutf8 "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns about $page:
$warnings"
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page:
$warnings"
fi

version=$("$lumis" --version)
title_version=$(sed -n 's/^\.TH .*"lumis \([^"]*\)".*/\1/p' "$page")
[ "lumis $title_version" = "$version" ] ||
  fail "the page's .TH line says lumis '$title_version', the program says '$version': update the .TH line"

# Long options in a help text, one a line.
options_of() {
  grep -oE -- '--[a-z][a-z0-9-]*' | sort -u
}
# "SECTION OPTION" for every long option the page names: the section is
# "desktop" under OPTIONS, the command under a COMMANDS heading
# (.SS "lumis NAME ..."), "other" elsewhere.
page_options() {
  awk '
    /^\.SH/ { heading = $2; gsub(/"/, "", heading); command = "" }
    /^\.SS/ && heading == "COMMANDS" { line = $0; gsub(/"/, "", line); split(line, w, " "); command = w[3] }
    {
      section = heading == "OPTIONS" ? "desktop" : (command != "" ? command : "other")
      text = $0
      while (match(text, /--[a-z][a-z0-9-]*/)) {
        print section, substr(text, RSTART, RLENGTH)
        text = substr(text, RSTART + RLENGTH)
      }
    }' <<<"$plain" | sort -u
}
# The page with its hyphens plain (roff writes "\-").
plain=$(sed 's/\\-/-/g' "$page")
listed=$(page_options)

help=$("$lumis" --help)
commands=$(awk '/^Commands/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { on = 0 }' <<<"$help")
[ -n "$commands" ] || fail "'lumis --help' lists no commands"
all_help_options=$(options_of <<<"$help")

for option in $(options_of <<<"$help"); do
  grep -qx "desktop $option" <<<"$listed" ||
    fail "lumis.1 lacks $option, which 'lumis --help' lists: add its entry under .SH OPTIONS"
done
for command in $commands; do
  grep -qE "^\.SS \"?lumis $command( |\"|$)" <<<"$plain" ||
    fail "lumis.1 has no heading for the command '$command' that 'lumis --help' lists: add .SS \"lumis $command ...\" under .SH COMMANDS"
  command_help=$("$lumis" "$command" --help)
  all_help_options+=$'\n'$(options_of <<<"$command_help")
  for option in $(options_of <<<"$command_help"); do
    grep -qx "$command $option" <<<"$listed" ||
      fail "lumis.1 lacks $option, which 'lumis $command --help' lists: add its entry under .SS \"lumis $command ...\""
  done
done
for described in $(sed -n 's/^\.SS "\{0,1\}lumis \([a-z][a-z0-9-]*\).*/\1/p' <<<"$plain" | sort -u); do
  grep -qx "$described" <<<"$commands" ||
    fail "lumis.1 describes the command '$described', which 'lumis --help' does not list"
done
for option in $(awk '{ print $2 }' <<<"$listed" | sort -u); do
  grep -qx -- "$option" <<<"$all_help_options" ||
    fail "lumis.1 names $option, which no --help lists: remove it or give it its new name"
done

[ "$failures" -eq 0 ] || exit 1
echo "manual page passed: $(wc -l <<<"$listed") option entries, commands: $(tr '\n' ' ' <<<"$commands")"
