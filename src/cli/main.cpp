#include <cstdio>

int main() {
  std::puts("marshwick " MARSHWICK_VERSION);
  return 0;
}
