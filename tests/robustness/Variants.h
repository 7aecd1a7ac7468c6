// Damaged copies of a good file: every cut, counts and offsets set to the values
// that break careless loaders, and random byte changes from a fixed seed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robust {

using Bytes = std::vector<uint8_t>;

// A little-endian count, offset or length the writer put in the file.
struct Field {
    size_t at;
    int width; // 1, 2 or 4
};

struct Fixture {
    Bytes bytes;
    std::vector<Field> fields;
};

// How many copies of each sort a file kind gets; the sweep writes 16-bit values at
// that many positions spread over the file (every position of a smaller file).
struct Limits {
    size_t cuts = 160;
    size_t sweep = 80;
    int flips = 80;
};

struct Variant {
    std::string what;
    Bytes bytes;
};

std::vector<Variant> MakeVariants(const Fixture& fixture, const Limits& limits, uint32_t seed);

// Fields of a ".bar" table at `at`: the count and every offset (at most `most`,
// spread over the table).
void AddBarFields(const Bytes& file, size_t at, std::vector<Field>& fields, size_t most = 24);
// Where entry i of the ".bar" table at `at` starts in the file.
size_t BarEntryStart(const Bytes& file, size_t at, int i);

// Fields of a library index: its count, then the offset and id of each of its
// first `entries` entries.
std::vector<Field> LibraryIndexFields(size_t entries);

} // namespace robust
