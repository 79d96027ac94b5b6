// PLACEHOLDER until the real terminal lands.
#include <cstdio>
int main() {
  std::fputs("tollix: the terminal is not built yet\n", stderr);
  return 1;
}
