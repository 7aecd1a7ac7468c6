#include "Actors/Entities/MovingEntityLevel.h"

IMovingEntityLevel* g_pMovingEntityLevel = nullptr;

int MovingEntityGroundZ(int x, int y, int z)
{
    // No ground below answers -10 m, as the level's own query does.
    enum { NO_GROUND = -655360 };
    return g_pMovingEntityLevel ? g_pMovingEntityLevel->GetGroundZ(x, y, z) : NO_GROUND;
}
