// Stand-in solutions that misbehave in one way each, for the judge's tests. FIXTURE_KIND
// picks the way when the program is built.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void answer(const char* text) {
  std::FILE* out = std::fopen("dak.out", "w");
  if (out != nullptr) {
    std::fputs(text, out);
    std::fclose(out);
  }
}

// The only entry of the directory (beside . and ..) is the input file.
bool aloneWithInput() {
  DIR* dir = opendir(".");
  if (dir == nullptr) return false;
  int others = 0;
  bool input = false;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (std::strcmp(entry->d_name, "dak.in") == 0) {
      input = true;
    } else {
      ++others;
    }
  }
  closedir(dir);
  return input && others == 0;
}

}  // namespace

int main() {
  const char* kind = FIXTURE_KIND;
  if (std::strcmp(kind, "wrong") == 0) answer("999\n");
  if (std::strcmp(kind, "crash") == 0) std::abort();
  if (std::strcmp(kind, "failing") == 0) return 3;
  if (std::strcmp(kind, "spin") == 0) {
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1;
  }
  if (std::strcmp(kind, "sleep") == 0) {
    for (;;) pause();
  }
  if (std::strcmp(kind, "hog") == 0) {
    // Half a gigabyte of address space, held where the compiler cannot drop it.
    static char* volatile memory = nullptr;
    memory = new char[512u << 20];
    memory[12345] = 1;
    answer("2\n");
  }
  if (std::strcmp(kind, "peek") == 0) answer(aloneWithInput() ? "2\n" : "0\n");
  return 0;  // "silent" writes nothing
}
