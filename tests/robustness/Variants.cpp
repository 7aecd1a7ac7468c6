/*
 * Makes the damaged copies of a fixture, each labelled with what changed: cuts to many lengths,
 * every listed field set to extreme values, a sweep of 16-bit overwrites and seeded random byte
 * changes. The Limits bound the size of each group. The little-endian helpers stop at the end of
 * the buffer. The bar helpers read a 2-byte entry count followed by 4-byte offsets measured from
 * the end of that table.
 */
#include "Variants.h"

#include "LibraryIndexWriter.h"

#include <random>

namespace robust {
namespace {

// Bytes past the end count as zero, so a field cut by the end gives only its low bytes.
uint32_t GetLE(const Bytes& b, size_t at, int width)
{
    uint32_t v = 0;
    for (int i = 0; i < width && at + i < b.size(); i++)
        v |= uint32_t(b[at + i]) << (8 * i);
    return v;
}

// Bytes past the end are skipped, so a field that overhangs the end is only partly written.
void PutLE(Bytes& b, size_t at, uint32_t v, int width)
{
    for (int i = 0; i < width && at + i < b.size(); i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

// Zero, minus one, the largest positive and largest unsigned values of every width,
// and a value far beyond any file.
std::vector<uint32_t> Extremes(int width)
{
    // Any width other than 1 or 2 is treated as 4 bytes.
    switch (width) {
    case 1:
        return {0, 0xFF, 0x7F, 0x80};
    case 2:
        return {0, 0xFFFF, 0x7FFF, 0x8000};
    default:
        return {0, 0xFFFFFFFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0x00100000};
    }
}

// With size 10 and most 4 this gives 0, 2, 5, 7; a size of 0 gives no positions.
std::vector<size_t> Spread(size_t size, size_t most)
{
    std::vector<size_t> at;
    if (size <= most) {
        for (size_t i = 0; i < size; i++)
            at.push_back(i);
        return at;
    }
    for (size_t i = 0; i < most; i++)
        at.push_back(i * size / most);
    return at;
}

} // namespace

std::vector<Variant> MakeVariants(const Fixture& fixture, const Limits& limits, uint32_t seed)
{
    const Bytes& good = fixture.bytes;
    std::vector<Variant> out;

    // Every length below the full size, or the first and last bytes densely and the
    // lengths between them spread evenly.
    std::vector<size_t> cuts = Spread(good.size(), limits.cuts);
    // With cuts 40 this adds lengths 1 to 5 and size-1 to size-5; a length may then appear twice,
    // and cut to 0 comes from the spread.
    if (good.size() > limits.cuts) {
        for (size_t n = 1; n <= limits.cuts / 8; n++) {
            cuts.push_back(n);
            cuts.push_back(good.size() - n);
        }
    }
    for (size_t n : cuts)
        out.push_back({"cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n)});

    for (const Field& f : fixture.fields) {
        for (uint32_t v : Extremes(f.width)) {
            // A value the field already holds would give a copy equal to the good bytes.
            if (v == GetLE(good, f.at, f.width))
                continue;
            Bytes b = good;
            PutLE(b, f.at, v, f.width);
            out.push_back({"field at " + std::to_string(f.at) + " set to " + std::to_string(v), b});
        }
    }

    // Positions stop one byte short of the end so the 2-byte write always fits.
    for (size_t at : Spread(good.size() > 1 ? good.size() - 1 : 0, limits.sweep)) {
        for (uint32_t v : {0xFFFFu, 0x7FFFu, 0u}) {
            if (v == GetLE(good, at, 2))
                continue;
            Bytes b = good;
            PutLE(b, at, v, 2);
            out.push_back({"16 bits at " + std::to_string(at) + " set to " + std::to_string(v), b});
        }
    }

    // Seeded per kind, so a kind gets the same random copies on every run.
    std::mt19937 random(seed);
    for (int k = 0; k < limits.flips && !good.empty(); k++) {
        Bytes b = good;
        int changes = 1 + int(random() % 4);
        std::string what = "bytes changed:";
        for (int c = 0; c < changes; c++) {
            size_t at = random() % b.size();
            b[at] = uint8_t(random());
            what += " " + std::to_string(at);
        }
        out.push_back({what, b});
    }
    return out;
}

void AddBarFields(const Bytes& file, size_t at, std::vector<Field>& fields, size_t most)
{
    size_t count = GetLE(file, at, 2);
    fields.push_back({at, 2});
    for (size_t i : Spread(count, most))
        fields.push_back({at + 2 + 4 * i, 4});
}

size_t BarEntryStart(const Bytes& file, size_t at, int i)
{
    size_t count = GetLE(file, at, 2);
    // With count 3 the table ends at at + 14, so entry offset 5 starts at at + 19.
    return at + 2 + 4 * count + GetLE(file, at + 2 + 4 * size_t(i), 4);
}

// A count at 0, then a 4-byte and a 2-byte field at each entry's position as the writer lays it
// out.
std::vector<Field> LibraryIndexFields(size_t entries)
{
    std::vector<Field> fields = {{0, 2}};
    for (size_t i = 0; i < entries; i++) {
        fields.push_back({datakit::LibraryIndexEntry(i), 4});
        fields.push_back({datakit::LibraryIndexEntry(i) + 4, 2});
    }
    return fields;
}

} // namespace robust
