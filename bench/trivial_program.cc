#include <iostream>

int main() {
  std::cout << "";
  return 0;
}
