#pragma once

#include <cstddef>

// Counts calls of the global operator new in this process, to show what allocates per frame.
std::size_t AllocationCount();
