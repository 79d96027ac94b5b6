/* The floor of the side-by-side timing: what any program that reads the twelve logs must spend.
   It reads them as TOLLIX does, 4,096 bytes at a time, counts their line ends and prints the
   count; bench/side_by_side.py builds it with the programs' own flags and times it beside them. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

static const char *const kLogNames[12] = {"AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR",
                                          "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG",
                                          "AUTOSIG.SEP", "AUTOSIG.OCT", "AUTOSIG.NOV", "AUTOSIG.DEC"};

int main(void) {
  static char block[4096];
  unsigned long lineEnds = 0;
  for (int month = 0; month < 12; ++month) {
    const int fd = open(kLogNames[month], O_RDONLY);
    if (fd < 0) continue;
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) {
      for (ssize_t i = 0; i < got; ++i) lineEnds += block[i] == '\n';
    }
    close(fd);
  }
  printf("%lu\n", lineEnds);
  return 0;
}
