/* The floor of the side-by-side timing: what any program that reads the twelve logs must spend.
   It reads them as TOLLIX does, 4,096 bytes at a time, counts their line ends and prints the
   count; bench/side_by_side.py builds it with the programs' own flags and times it beside them.
   Built with FLOOR_STORE_PAGES, it first makes the pages of a store as large as the program's
   (32,768 records of 26 bytes, zeroed, made ahead of the writes as the program makes them, here
   in one call), so that the timing shows what those pages alone cost on the machine. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>
#if defined(FLOOR_STORE_PAGES)
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#endif

static const char *const kLogNames[12] = {"AUTOSIG.JAN", "AUTOSIG.FEB", "AUTOSIG.MAR", "AUTOSIG.APR",
                                          "AUTOSIG.MAY", "AUTOSIG.JUN", "AUTOSIG.JUL", "AUTOSIG.AUG",
                                          "AUTOSIG.SEP", "AUTOSIG.OCT", "AUTOSIG.NOV", "AUTOSIG.DEC"};

int main(void) {
#if defined(FLOOR_STORE_PAGES)
  const size_t storeBytes = (size_t)32768 * 26;
  char *const store = calloc(storeBytes, 1);
  if (store == NULL) return 1;
  /* MADV_POPULATE_WRITE (23); a system that refuses it leaves the pages to the writes below. */
  (void)madvise((void *)((uintptr_t)store & ~(uintptr_t)4095), storeBytes + ((uintptr_t)store & 4095), 23);
  for (size_t at = 0; at < storeBytes; at += 4096) store[at] = 1;
#endif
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
