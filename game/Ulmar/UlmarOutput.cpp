// The mixer's platform output: each block that has been played is replaced by a
// freshly mixed one, so the output always has MAX_BUFFER_SIZE bytes times the
// number of primed blocks queued ahead.
#include "Ulmar/UlmarOutput.h"
#include "Ulmar/Ulmar.h"

#include "osp/Log.h"
#include "osp/Media.h"

#include <cstring>

using namespace Osp::Base;
using namespace Osp::Media;

namespace {
const int PRIMED_BLOCKS = 3;
} // namespace

AudioOut* __pAudioOutInstance = nullptr;
AudioOutExampleListener* __pMyAudioOutListener = nullptr;
ByteBuffer* __pDataBuffer = nullptr;
int audioSampleRate = ULMAR_OUTPUT_RATE;
int MAX_BUFFER_SIZE = 2048;
int bada_al_framesize = 2;

void AudioOutExampleListener::OnAudioOutBufferEndReached(AudioOut& src)
{
    if (!__pDataBuffer)
        return;
    // Clears the block first, so any part the mixer leaves unwritten plays as silence.
    memset(__pDataBuffer->GetPointer(), 0, (size_t)MAX_BUFFER_SIZE);
    // The count is in samples: one mono 16-bit frame is bada_al_framesize (2) bytes, so 2048 bytes
    // give 1024 samples.
    ulmarMixMono16((short*)__pDataBuffer->GetPointer(), MAX_BUFFER_SIZE / bada_al_framesize);
    // Handing the refilled block back keeps PRIMED_BLOCKS blocks queued, since one is added for
    // each one that finished.
    src.WriteBuffer(*__pDataBuffer);
}

int BadaSoundOpenPlayback()
{
    // Opening twice is harmless: an existing output counts as success and nothing is rebuilt.
    if (__pAudioOutInstance)
        return 1;
    __pMyAudioOutListener = new AudioOutExampleListener();
    __pAudioOutInstance = new AudioOut();
    __pDataBuffer = new ByteBuffer();
    // Any failing step sends everything made so far to BadaSoundClosePlayback, which leaves all
    // three pointers null so a later Open can start over.
    if (!__pMyAudioOutListener || !__pAudioOutInstance || !__pDataBuffer
        || IsFailed(__pAudioOutInstance->Construct(*__pMyAudioOutListener))
        || IsFailed(__pAudioOutInstance->Prepare(AUDIO_TYPE_PCM_S16_LE, AUDIO_CHANNEL_TYPE_MONO, audioSampleRate))
        || IsFailed(__pDataBuffer->Construct(MAX_BUFFER_SIZE))) {
        AppLogException("The mixer's audio output cannot be opened");
        BadaSoundClosePlayback();
        return 0;
    }
    memset(__pDataBuffer->GetPointer(), 0, (size_t)MAX_BUFFER_SIZE);
    // The limit marks the whole block as data to write; without it the output would get an empty
    // buffer.
    __pDataBuffer->SetLimit(MAX_BUFFER_SIZE);
    // Three silent blocks, 3 × 2048 = 6144 bytes, go ahead of the first mixed one, so each
    // end-of-buffer event has two more still playing behind it.
    for (int i = 0; i < PRIMED_BLOCKS; ++i)
        __pAudioOutInstance->WriteBuffer(*__pDataBuffer);
    return 1;
}

int BadaSoundResetPlayback()
{
    // Needs a prior successful Open; without an output this reports failure.
    if (!__pAudioOutInstance)
        return 0;
    // Restores the 2-byte frame size that the refill's sample count is based on before output
    // starts.
    bada_al_framesize = 2;
    result r = __pAudioOutInstance->Start();
    if (IsFailed(r)) {
        AppLogException("__pAudioOutInstance::Start() is failed by %s", GetErrorMessage(r));
        return 0;
    }
    return 1;
}

void BadaSoundStopPlayback()
{
    // Stop keeps the output and its buffers, so Reset can start it again without reopening.
    if (__pAudioOutInstance)
        __pAudioOutInstance->Stop();
}

void BadaSoundClosePlayback()
{
    // Unprepare runs while the output still exists; the deletes below then take the listener,
    // buffer and output.
    if (__pAudioOutInstance)
        __pAudioOutInstance->Unprepare();
    delete __pDataBuffer;
    delete __pMyAudioOutListener;
    delete __pAudioOutInstance;
    // Nulling the buffer makes a refill event that arrives after closing return at once, and
    // nulling the instance lets Open build a new output.
    __pDataBuffer = nullptr;
    __pMyAudioOutListener = nullptr;
    __pAudioOutInstance = nullptr;
}

bool alSoundOpenPlayback()
{
    // The al* calls only turn the 1/0 results of the Bada* calls into bool.
    return BadaSoundOpenPlayback() != 0;
}

bool alSoundResetPlayback()
{
    return BadaSoundResetPlayback() != 0;
}

void alSoundStopPlayback()
{
    BadaSoundStopPlayback();
}

void alSoundClosePlayback()
{
    BadaSoundClosePlayback();
}
