// dak_bare_read: the input side of a solution and nothing else.
//
// Binds dak.in and dak.out and reads the header and the N items exactly as the solutions
// do, then writes a checksum of everything read to dak.out, so that no read can be left
// out by the compiler. Its running time is the floor that a solution's time is held
// against.
#include <cstdio>

#include "problem.h"

int main() {
  bindFiles();
  readInts(N, C, K);
  int checksum = wrappingAdd(wrappingAdd(N, C), K);
  for (int i = 0; i < N; ++i) {
    int a = -1, b = -1;
    readInts(a, b);
    checksum = wrappingAdd(checksum, a ^ b);
  }
  std::printf("%d\n", checksum);
  return 0;
}
