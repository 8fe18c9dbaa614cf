// The smallest C++ program that does what `lumis --version` does: the
// yardstick of the program's start.
#include <cstdio>

int main() {
  std::puts("lumis 0");
  return 0;
}
