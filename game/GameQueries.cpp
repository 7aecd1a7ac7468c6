#include "GameQueries.h"

CLevelQueries* CLevelQueries::s_pCurrent = nullptr;
CRunStateQueries* CRunStateQueries::s_pCurrent = nullptr;
CProfileCheatQueries* CProfileCheatQueries::s_pCurrent = nullptr;
