// The mixer's output: the platform's PCM output at 22050 Hz, mono, 16-bit,
// primed with three silent blocks and refilled with one mixed block each time
// a block has been played.
#pragma once

bool alSoundOpenPlayback();
bool alSoundResetPlayback();
void alSoundStopPlayback();
void alSoundClosePlayback();

int BadaSoundOpenPlayback();
int BadaSoundResetPlayback();
void BadaSoundStopPlayback();
void BadaSoundClosePlayback();

extern int audioSampleRate;
extern int MAX_BUFFER_SIZE;
extern int bada_al_framesize;
