# The simplest awk program that sums minutes and cost per forum from the monthly logs, for the
# side-by-side timing beside forum_totals.awk: the default setup's pricing (baud 2400 at 12.80
# an hour, every other baud at 22.80), nothing more. bench/side_by_side.py holds its sums
# against the program's yearly forum report.
#
#   LC_ALL=C awk -f forum_sums.awk AUTOSIG.JAN ... AUTOSIG.DEC
#
# One line per forum as written in the logs, upper-cased: name|minutes|cost, in tenths of a
# minute and ten-thousandths of a dollar.
BEGIN { FS = ","; RS = "\r\n" } { f = toupper($6); m = $5 * 10; M[f] += m; C[f] += m * ($2 == 2400 ? 214 : 380) } END { for (f in M) printf "%s|%.0f|%.0f\n", f, M[f], C[f] }
