// One bare readdir pass over a folder, counting its entries: the floor that a folder
// listing is measured against, as a whole process.
#include <dirent.h>

#include <cstdio>

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  DIR* dir = opendir(argv[1]);
  if (!dir) {
    std::perror(argv[1]);
    return 1;
  }
  unsigned long count = 0;
  while (readdir(dir)) ++count;
  closedir(dir);
  std::printf("%lu\n", count);
  return 0;
}
