// What a mission load read and handed to the driver, traced as it runs, and the
// bare replay of both: the work a load cannot avoid.
#pragma once
#include <string>
#include <vector>

namespace bench {

// What the load read from one position of a stream: `open` tells the spans
// read through one open of a file from those of other opens.
struct StreamRead {
    std::string name;
    int open;
    int offset;
    bool compressed;
    unsigned delivered;
};

// An image the load uploaded: its size and formats; compressedSize is the data's
// bytes of a compressed image, 0 for an uncompressed one.
struct Upload {
    int width, height;
    unsigned internalFormat, format, type;
    int compressedSize;
};

struct LoadTrace {
    std::vector<StreamRead> streams;
    std::vector<Upload> uploads;
};

// Records every stream and upload into `trace` (cleared first) until StopTracing.
void StartTracing(LoadTrace& trace);
void StopTracing();

// Opens each stream again as often as the load did and reads as much from each
// position, in large reads, seeking where the load sought: false when one
// cannot be read.
bool ReadAndInflate(const std::vector<StreamRead>& streams);

// The bytes of the largest image, the source ReplayUploads needs.
size_t LargestUpload(const std::vector<Upload>& uploads);
// One bare upload of each image from `source` into a fresh texture name, added
// to `names` (the caller deletes them): false when an image's format is unknown.
bool ReplayUploads(const std::vector<Upload>& uploads, const std::vector<unsigned char>& source,
                   std::vector<unsigned>& names);

} // namespace bench
