// The mixer's output: the platform's PCM output at 22050 Hz, mono, 16-bit,
// primed with three silent blocks and refilled with one mixed block each time
// a block has been played.
#pragma once
#include "osp/Media.h"

// Refills the output; its other events leave the output as it is.
class AudioOutExampleListener : public Osp::Media::IAudioOutEventListener {
public:
    void OnAudioOutBufferEndReached(Osp::Media::AudioOut& src) override;
    void OnAudioOutErrorOccurred(Osp::Media::AudioOut&, Osp::Base::result) override {}
    void OnAudioOutInterrupted(Osp::Media::AudioOut&) override {}
    void OnAudioOutReleased(Osp::Media::AudioOut&) override {}
};

bool alSoundOpenPlayback();
bool alSoundResetPlayback();
void alSoundStopPlayback();
void alSoundClosePlayback();

int BadaSoundOpenPlayback();
int BadaSoundResetPlayback();
void BadaSoundStopPlayback();
void BadaSoundClosePlayback();

extern Osp::Media::AudioOut* __pAudioOutInstance;
extern AudioOutExampleListener* __pMyAudioOutListener;
extern int audioSampleRate;
extern int MAX_BUFFER_SIZE;
extern int bada_al_framesize;
