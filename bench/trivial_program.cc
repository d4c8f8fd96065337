// The floor of a run's instructions: a C++ program linked as the programs
// are, so that the runtime's start-up is in both, which builds a string and
// writes it.
#include <iostream>
#include <string>

int main() {
  const std::string text = "a line longer than a short string\n";
  std::cout << text;
}
