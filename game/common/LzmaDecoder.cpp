/*
 * Drives liblzma's raw LZMA1 decoder for LZMAFile. Init builds the decoder from the header's
 * properties over a reader already past the header. Decode pulls compressed bytes in INPUT_SIZE
 * reads into the member buffer until the output is full or the stream ends. Init calls End first,
 * so a restarted stream can initialise the same object again.
 */
#include "common/LzmaDecoder.h"

#include <lzma.h>

#include "common/IFileReadI.h"

// Held through a pointer; the header only forward-declares it and does not include lzma.h.
struct LzmaState {
    lzma_stream stream = LZMA_STREAM_INIT;
};

bool LzmaDecoder::Init(int lc, int lp, int pb, u32 dictionarySize, IFileReadI* input)
{
    End();
    if (!input)
        return false;
    m_pState = new LzmaState();
    if (!m_pState)
        return false;
    lzma_stream* strm = &m_pState->stream;

    lzma_options_lzma options;
    // The preset fills every option; the dictionary size and lc, lp and pb are then overwritten
    // with the header's values.
    if (lzma_lzma_preset(&options, 0))
        return false;
    // The decoder wants a dictionary of at least its minimum; a smaller one is only a hint.
    options.dict_size = dictionarySize < LZMA_DICT_SIZE_MIN ? LZMA_DICT_SIZE_MIN : dictionarySize;
    options.lc = static_cast<uint32_t>(lc);
    options.lp = static_cast<uint32_t>(lp);
    options.pb = static_cast<uint32_t>(pb);
    const lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_raw_decoder(strm, filters) != LZMA_OK) {
        End();
        return false;
    }
    m_pInput = input;
    m_inputEnded = false;
    m_streamEnded = false;
    return true;
}

int LzmaDecoder::Decode(u8* out, unsigned n)
{
    if (!m_pState)
        return -1;
    lzma_stream* strm = &m_pState->stream;
    strm->next_out = out;
    strm->avail_out = n;
    while (strm->avail_out > 0 && !m_streamEnded) {
        if (strm->avail_in == 0 && !m_inputEnded) {
            unsigned got = m_pInput->Read(m_input, INPUT_SIZE);
            // A read of 0 marks the input's end; from then on the decoder runs with LZMA_FINISH.
            m_inputEnded = got == 0;
            strm->next_in = m_input;
            strm->avail_in = got;
        }
        size_t before = strm->avail_out;
        lzma_ret ret = lzma_code(strm, m_inputEnded ? LZMA_FINISH : LZMA_RUN);
        // Ends the loop; later calls return 0 without calling liblzma.
        if (ret == LZMA_STREAM_END) {
            m_streamEnded = true;
        } else if (ret != LZMA_OK) {
            return -1;
        } else if (m_inputEnded && strm->avail_out == before) {
            return -1; // the compressed data ended before the declared size
        }
    }
    return static_cast<int>(n - strm->avail_out);
}

void LzmaDecoder::End()
{
    if (m_pState) {
        lzma_end(&m_pState->stream);
        delete m_pState;
        m_pState = nullptr;
    }
    m_pInput = nullptr;
}
