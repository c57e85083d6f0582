#!/bin/sh
# The growth rule of scripts/bench on rows of known shape: a row passes or fails as its program's
# own time per item grew, whatever its floor did. Lines: what | size | program ms | floor ms.
rule="$1"
failures=0
judge() { # expected status, a row's name, its lines
  expected="$1"; name="$2"; shift 2
  printf '%s\n' "$@" | awk -F' [|] ' -f "$rule" >/dev/null
  got=$?
  if [ "$got" -ne "$expected" ]; then
    echo "FAIL: $name: the rule gave $got, not $expected"
    printf '%s\n' "$@" | awk -F' [|] ' -f "$rule"
    failures=$((failures + 1))
  else
    echo "PASS: $name"
  fi
}
# On a busy machine the floor fell further than the program, whose own time fell.
judge 0 "the program faster, its floor faster still" \
  "photos | 250 | 8.00 | 6.00" "photos | 1000 | 7.00 | 4.00" "photos | 4000 | 6.24 | 2.74"
judge 0 "a busy disk raises the floor and the program alike" \
  "saves | 250 | 2.00 | 1.00" "saves | 1000 | 3.00 | 2.00" "saves | 4000 | 4.00 | 3.00"
judge 0 "flat" "merge | 250 | 12.0 | 3.0" "merge | 1000 | 12.5 | 3.1" "merge | 4000 | 12.2 | 2.9"
judge 1 "the program's own time grows with the size" \
  "listing | 10 | 7.00 | 3.25" "listing | 1000 | 12.0 | 2.53" "listing | 10000 | 109.9 | 3.08"
judge 1 "the program's own time 1.6 times, the floor flat" \
  "own | 250 | 3.00 | 1.00" "own | 1000 | 3.60 | 1.00" "own | 4000 | 4.20 | 1.00"
judge 1 "the program rises while its floor falls" \
  "fall | 250 | 3.00 | 2.00" "fall | 1000 | 3.50 | 1.50" "fall | 4000 | 4.00 | 1.00"
echo "$((6 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
