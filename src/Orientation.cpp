#include "src/Quorvans_Delmar.h"

// Stands for the device's orientation sensor: the landscape device answers 1.
int GetPhoneOrientation()
{
    return 1;
}
