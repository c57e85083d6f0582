# The growth rule of scripts/bench. Input lines: "what | size | program ms | floor ms", the time
# per item at one size in one run (field separator " | "). Prints a row per `what` (the medians
# at each size and how the program's own time grew) and exits 1 when a row rises: when what the
# program adds to the floor per item grew by over half from the smallest size to the largest.
function median(list,    v, n, i, j, t) {
  n = split(list, v, " ")
  for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
{
  if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1 }
  if (!(($1, $2) in prog)) sizes[$1] = sizes[$1] " " $2
  prog[$1, $2] = prog[$1, $2] " " $3
  floor_[$1, $2] = floor_[$1, $2] " " $4
}
END {
  bad = 0
  for (r = 1; r <= rows; r++) {
    w = order[r]
    n = split(sizes[w], s, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && s[j - 1] + 0 > s[j] + 0; j--) { t = s[j]; s[j] = s[j - 1]; s[j - 1] = t }
    line = sprintf("  %-56s", w)
    for (i = 1; i <= n; i++)
      line = line sprintf("  %6d: %8.3f / %7.3f", s[i], median(prog[w, s[i]]), median(floor_[w, s[i]]))
    first = median(prog[w, s[1]]); last = median(prog[w, s[n]])
    ratio = first > 0 ? last / first : 0
    floorFirst = median(floor_[w, s[1]]); floorLast = median(floor_[w, s[n]])
    floorRatio = floorFirst > 0 ? floorLast / floorFirst : 0
    # What the program adds to the floor is what must not grow. The program's own growth is its
    # rise less the floor's: a busy disk raises the floor and the program alike, and is taken
    # out. A floor that fell is not counted as the program's growth: a program whose time did
    # not rise has not grown, however much its floor fell. Where the program adds next to
    # nothing at the smallest size, a tenth of its time there stands in, so that noise around
    # zero does not read as growth.
    ownFirst = first - floorFirst
    if (ownFirst < first / 10) ownFirst = first / 10
    floorRise = floorLast > floorFirst ? floorLast - floorFirst : 0
    grown = last - first - floorRise
    ownRatio = ownFirst > 0 ? (ownFirst + grown) / ownFirst : 0
    line = line sprintf("  %5.2fx (%5.2fx, floor %5.2fx)", ownRatio, ratio, floorRatio)
    if (n > 1 && ownRatio > 1.5) { line = line "  RISES: over 1.50x"; bad = 1 }
    print line
  }
  exit bad
}
