/*
 * Fixed paths of the game's files: the save and options files under /Home, and the read-only
 * archives and the log under /Res.
 */
#include "common/FileNames.h"

const char KFile_Save[] = "/Home/data.sav";
const char KFile_Save_Options[] = "/Home/options.sav";
const char KFile_ObjectsLib[] = "/Res/objectslib.bar";
const char KFile_TexturesLib[] = "/Res/textureslib.bar";
const char KFile_Sprites[] = "/Res/sprites.bar";
const char KFile_Data[] = "/Res/data.bar";
const char KFile_Particles[] = "/Res/particles.bar";
const char KFile_Interrogation[] = "/Res/interrogation_configs.bar";
const char KFile_Sounds[] = "/Res/sounds.bar";
const char KFile_Music[] = "/Res/music.bar";
const char KLogFile[] = "/Res/log.txt";
