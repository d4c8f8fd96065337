#include "common/banner.h"
#include "common/console.h"

int main() {
  mapper::Console console = mapper::Console::ForStandardStreams();
  mapper::ShowBanner(console, 1);
  return 0;
}
