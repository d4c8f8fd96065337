#pragma once

// The helpers live in testing/; tests that still name them here reach them
// through this header.
#include "testing/scratch_directory.h"
