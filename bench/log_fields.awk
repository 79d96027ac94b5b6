# The rules of TOLLIX for a log's fields, in awk, for the awk programs that the benchmarks time
# beside the program (forum_totals.awk, sources_months.awk): given to awk first, with -f.

# ReadWholeNumber: leading blanks, an optional "-", then digits with blanks skipped, up to any
# other character.
function whole(s,    i, n, c, v, negative) {
  if (s ~ /^[0-9]+$/) return s + 0
  n = length(s)
  i = 1
  while (i <= n && substr(s, i, 1) == " ") i++
  negative = 0
  if (i <= n && substr(s, i, 1) == "-") { negative = 1; i++ }
  v = 0
  for (; i <= n; i++) {
    c = substr(s, i, 1)
    if (c == " ") continue
    if (c < "0" || c > "9") break
    v = v * 10 + (c + 0)
  }
  return negative ? -v : v
}

# The low 16 bits as a signed number.
function low16(v) {
  v = v % 65536
  if (v < 0) v += 65536
  return v >= 32768 ? v - 65536 : v
}

# A field without its leading blanks.
function strip(s) {
  if (substr(s, 1, 1) == " ") sub(/^ +/, "", s)
  return s
}
