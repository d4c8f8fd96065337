#pragma once

#include <span>
#include <string_view>

#include "screen/console.h"

namespace mapper {

// What makes a program of the project: its name and its steps, given the
// command line without the program's name.
struct Program {
  std::string_view name;
  void (*run)(Console& console, std::span<const std::string_view> arguments);
};

// Each program's own, defined in its folder; the shared main runs it.
extern const Program kThisProgram;

}  // namespace mapper
