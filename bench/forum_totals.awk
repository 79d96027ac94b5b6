# The "By Forums for Year" sums of TOLLIX, computed by awk from the same monthly logs, for the
# side-by-side timing: the same field rules, the default setup's pricing (baud 1 = 2400 at 12.80
# an hour, every other baud at 22.80, no free forum), the same forum table (the first 99 names in
# byte order, the rest under CatchAll) and the same record limit.
#
#   LC_ALL=C awk -f log_fields.awk -f forum_totals.awk AUTOSIG.JAN ... AUTOSIG.DEC
#
# Prints one line per forum line, CatchAll first, then the totals line:
#   name|class-1 minutes|class-1 cost|class-2 minutes|class-2 cost|minutes|cost
# with minutes in tenths and costs in ten-thousandths of a dollar, as tollix-headless --totals does.
# The logs are taken to be CR LF text without Ctrl-Z or NUL bytes.

BEGIN {
  RS = "\r\n"
  FS = ","
  if (limit == "") limit = 32766
  baud1 = 2400
  price1 = int((12800 + 50) / 60)
  price2 = int((22800 + 50) / 60)
  held = 0
  blank8 = "        "
}

{
  # A blank line is no connection, and a line that does not fit the reader's buffer is dropped.
  if ($0 ~ /^ *$/ || length($0) > 4094) next
  if (held >= limit) exit
  held++

  # The fields end at the first empty one: later fields are empty for the line.
  n = NF
  for (k = 1; k <= n && k <= 6; k++) if ($k == "") { n = k - 1; break }
  baudText = n >= 2 ? strip($2) : ""
  minutesText = n >= 5 ? strip($5) : ""
  forum = n >= 6 ? strip($6) : ""

  baud = low16(whole(baudText))
  point = index(minutesText, ".")
  if (point) minutesText = substr(minutesText, 1, point - 1) substr(minutesText, point + 1)
  minutes = low16(whole(minutesText))
  if (minutes < 0) minutes = 0

  forum = toupper(forum)
  if (index(forum, "*")) gsub(/\*/, " ", forum)
  forum = substr(forum blank8, 1, 8)

  if (!(forum in total)) { names[++forumCount] = forum; total[forum] = 0; cost[forum] = 0; m1[forum] = 0; c1[forum] = 0; m2[forum] = 0; c2[forum] = 0 }
  if (baud == baud1) { charge = price1 * minutes; m1[forum] += minutes; c1[forum] += charge }
  else { charge = price2 * minutes; m2[forum] += minutes; c2[forum] += charge }
  total[forum] += minutes
  cost[forum] += charge
}

function line(name, a, b, c, d, e, f) {
  printf "%s|%.0f|%.0f|%.0f|%.0f|%.0f|%.0f\n", name, a, b, c, d, e, f
}

END {
  # The forum table: names in byte order (run under LC_ALL=C), 99 of them, the rest to CatchAll.
  for (i = 2; i <= forumCount; i++) {
    v = names[i]
    for (j = i - 1; j >= 1 && names[j] > v; j--) names[j + 1] = names[j]
    names[j + 1] = v
  }
  am1 = ac1 = am2 = ac2 = at = ac = 0
  for (i = 100; i <= forumCount; i++) {
    f = names[i]
    am1 += m1[f]; ac1 += c1[f]; am2 += m2[f]; ac2 += c2[f]; at += total[f]; ac += cost[f]
  }
  line("CatchAll", am1, ac1, am2, ac2, at, ac)
  tm1 = tc1 = tm2 = tc2 = tt = tc = 0
  for (i = 1; i <= forumCount; i++) {
    f = names[i]
    if (i < 100) line(f, m1[f], c1[f], m2[f], c2[f], total[f], cost[f])
    tm1 += m1[f]; tc1 += c1[f]; tm2 += m2[f]; tc2 += c2[f]; tt += total[f]; tc += cost[f]
  }
  line("Total...", tm1, tc1, tm2, tc2, tt, tc)
}
