// SPDX-License-Identifier: MIT
// One bare readdir pass over a folder, counting its entries: the floor that a folder
// listing is measured against, as a whole process. Prints the count, and the time of
// the pass itself on standard error.
#include <dirent.h>

#include <chrono>
#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  DIR* dir = opendir(argv[1]);
  if (!dir) {
    std::perror(argv[1]);
    return 1;
  }
  unsigned long count = 0;
  while (readdir(dir)) ++count;
  closedir(dir);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "readdir pass: %.2f ms\n", took.count());
  std::printf("%lu\n", count);
  return 0;
}
