/*
 * Compresses data into an LZMA-alone stream. liblzma's raw LZMA1 encoder is set up from preset 6
 * and the options and produces the payload, and the 13-byte header is written in front of it.
 */
#include "LzmaWriter.h"

#include <lzma.h>

#include "ByteWriter.h"

namespace datakit {

std::vector<uint8_t> BuildLzmaAlone(const std::vector<uint8_t>& data, const LzmaOptions& options)
{
    lzma_options_lzma lzma;
    // lzma_lzma_preset returns true on failure.
    if (lzma_lzma_preset(&lzma, 6))
        return {};
    lzma.dict_size = options.dictionarySize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : options.dictionarySize;
    lzma.lc = options.lc;
    lzma.lp = options.lp;
    lzma.pb = options.pb;
    if (!options.endMarker) {
        // Told the size, the extended encoder leaves the marker out.
        lzma.ext_flags = 0;
        lzma.ext_size_low = static_cast<uint32_t>(data.size());
        lzma.ext_size_high = static_cast<uint32_t>(static_cast<uint64_t>(data.size()) >> 32);
    }
    // LZMA1EXT is the filter that reads the size fields set above.
    const lzma_filter filters[2] = {{options.endMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &lzma},
                                    {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK)
        return {};

    ByteWriter w;
    // Builds the properties byte: lc=3, lp=0, pb=2 give (2*5+0)*9+3 = 93.
    w.u8((options.pb * 5 + options.lp) * 9 + options.lc);
    w.u32(options.dictionarySize);
    w.u32(static_cast<uint32_t>(data.size()));
    w.u32(static_cast<uint32_t>(static_cast<uint64_t>(data.size()) >> 32));

    // Leaves room for input that does not compress; if the buffer runs out, lzma_code does not
    // reach LZMA_STREAM_END and the result is empty.
    std::vector<uint8_t> out(data.size() + data.size() / 2 + 4096);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = out.data();
    strm.avail_out = out.size();
    lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
    size_t produced = out.size() - strm.avail_out;
    lzma_end(&strm);
    if (ret != LZMA_STREAM_END)
        return {};
    out.resize(produced);
    w.bytes(out);
    return w.data();
}

} // namespace datakit
