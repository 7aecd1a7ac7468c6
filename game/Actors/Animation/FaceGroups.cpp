/*
 * Defines the one face-to-group scratch table shared by all CFaceGroups.
 */
#include "Actors/Animation/FaceGroups.h"

u8 CFaceGroups::s_faceGroup[CFaceGroups::MAX_FACES];
