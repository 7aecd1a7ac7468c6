// Sight lines from the camera: screen offsets as field-of-view angles and back,
// and points along the line of sight turned toward a point of the screen.
#include "Level/Level.h"
#include "Lib3D/Camera.h"
#include "Lib3D/Lib3D.h"

namespace {

// The logical screen's centre.
enum { SCREEN_CX = 240, SCREEN_CY = 160 };
// The sight ray is taken this many times longer and divided back, for precision.
enum { SIGHT_PRECISION = 10 };

} // namespace

int Level::ScreenXToAngleZ(int x, int percent)
{
    return pLib3D ? pLib3D->GetFovDistToAngle(x * percent / 100) : 0;
}

int Level::ScreenYToAngleX(int y, int percent)
{
    return ScreenXToAngleZ(y, percent);
}

int Level::AngleZToScreenX(int angle)
{
    return pLib3D ? pLib3D->GetFovAngleToDist(angle) : 0;
}

int Level::AngleXToScreenY(int angle)
{
    return AngleZToScreenX(angle);
}

Vector3d Level::SightPoint(int distance, int sx, int sy)
{
    if (!pCamera)
        return Vector3d(0, 0, 0);
    Vector3d ray;
    pCamera->computeLineSightRay(ray, -distance * SIGHT_PRECISION);
    // The sight turns right and down as the screen point does.
    if (sx != 0)
        ray.RotateZ(-ScreenXToAngleZ(sx, 100));
    if (sy != 0)
        ray.RotateX(-ScreenYToAngleX(sy, 100));
    return Vector3d(pCamera->posX() + ray.x / SIGHT_PRECISION, pCamera->posY() + ray.y / SIGHT_PRECISION,
                    pCamera->posZ() + ray.z / SIGHT_PRECISION);
}

Vector3d Level::ComputeHitPoint(int distance)
{
    return SightPoint(distance, m_targetDX - SCREEN_CX, m_targetDY - SCREEN_CY);
}
