# The months report of several directories as one, computed by awk, for the side-by-side timing of
# bench/sources_side_by_side.py beside `tollix-report -C DIR... -f csv months`: the same field rules,
# each directory's own record limit, a record equal in every field to one of an earlier directory
# counted once (held as often as the one directory that holds it most often), the default setup's
# pricing (baud 1 = 2400 at 12.80 an hour, every other baud at 22.80, the blank forum free).
#
#   LC_ALL=C awk -f log_fields.awk -f sources_months.awk DIR1/AUTOSIG.JAN ... DIR1/AUTOSIG.DEC DIR2/AUTOSIG.JAN ...
#
# Writes the CSV that tollix-report writes (a line for each month with minutes, then Total), and
# on standard error the notes it writes: each directory's records counted once, the forum limit. The logs are
# taken to be CR LF text without Ctrl-Z or NUL bytes; each directory's logs come together, in
# calendar order.

BEGIN {
  RS = "\r\n"
  FS = ","
  if (limit == "") limit = 32766
  baud1 = 2400
  price1 = int((12800 + 50) / 60)
  price2 = int((22800 + 50) / 60)
  blank8 = "        "
  split("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC", monthName, " ")
  directory = ""
  directories = 0
}

function last(s, n) { return length(s) > n ? substr(s, length(s) - n + 1) : s }
function padded(s, n) { return substr(s substr(blank8, 1, n), 1, n) }

function tenths(t) { return sprintf("%d.%d", int(t / 10), t % 10) }
function cents(cost,    c) { c = int((cost + 50) / 100); return sprintf("%d.%02d", int(c / 100), c % 100) }
function row(name, a, b, c, d) { print name "," tenths(a) "," cents(b) "," tenths(c) "," cents(d) "," tenths(a + c) "," cents(b + d) }

# A new directory: its own record limit and its own count of each record.
FNR == 1 {
  at = FILENAME
  if (!sub(/\/[^\/]*$/, "", at)) at = "."
  if (at != directory) {
    directory = at
    named[++directories] = at
    held = 0
    split("", here)
  }
}

{
  # A blank line is no connection, and a line that does not fit the reader's buffer is dropped;
  # once the store is full no more of this directory is read.
  if ($0 ~ /^ *$/ || length($0) > 4094 || held > limit) next
  if (++held > limit) next

  # The fields end at the first empty one: later fields are empty for the line.
  n = NF
  for (k = 1; k <= n && k <= 6; k++) if ($k == "") { n = k - 1; break }
  dateField = n >= 1 ? strip($1) : ""
  baudText = n >= 2 ? strip($2) : ""
  timeField = n >= 3 ? strip($3) : ""
  minutesText = n >= 5 ? strip($5) : ""
  forum = n >= 6 ? strip($6) : ""

  date = padded(last(dateField, 4) substr(dateField, 1, 2) substr(dateField, 4, 2), 8)
  time = padded(substr(timeField, 2, 2) substr(timeField, 5, 2) last(timeField, 2), 6)
  baud = low16(whole(baudText))
  point = index(minutesText, ".")
  if (point) minutesText = substr(minutesText, 1, point - 1) substr(minutesText, point + 1)
  minutes = low16(whole(minutesText))
  forum = toupper(forum)
  if (index(forum, "*")) gsub(/\*/, " ", forum)
  forum = padded(forum, 8)

  # The k-th copy of a record in this directory is new when no earlier directory held k.
  record = forum SUBSEP date SUBSEP time SUBSEP baud SUBSEP minutes
  if (++here[record] <= copies[record]) { once[directories]++; next }
  copies[record] = here[record]

  if (!(forum in forums)) { forums[forum]; forumCount++ }
  if (minutes < 0) minutes = 0
  price = forum == blank8 ? 0 : (baud == baud1 ? price1 : price2)
  month = whole(substr(date, 5, 2))
  if (month < 1 || month > 12) month = 0
  if (baud == baud1) { m1[month] += minutes; c1[month] += price * minutes }
  else { m2[month] += minutes; c2[month] += price * minutes }
}

END {
  print "name,class1_minutes,class1_dollars,class2_minutes,class2_dollars,total_minutes,total_dollars"
  for (m = 1; m <= 12; m++) if (m1[m] + m2[m] > 0) row(monthName[m], m1[m], c1[m], m2[m], c2[m])
  for (m = 0; m <= 12; m++) { t1 += m1[m]; tc1 += c1[m]; t2 += m2[m]; tc2 += c2[m] }
  row("Total", t1, tc1, t2, tc2)
  for (d = 2; d <= directories; d++) {
    if (once[d] > 0) {
      printf "tollix-report: note: %s: %d record%s also in an earlier directory, counted once\n", named[d], once[d],
             once[d] == 1 ? "" : "s" > "/dev/stderr"
    }
  }
  # The forum table holds CatchAll and 99 forums; the months report says so all the same.
  if (forumCount > 99) print "tollix-report: forum limit reached: the forums after the first 99 are counted on CatchAll" > "/dev/stderr"
}
