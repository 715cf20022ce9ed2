// The weapon record.
#include "weapons/WeaponSet.h"

#include "weapons/FPSWeapon.h"

WeaponSet::WeaponSet(FPSWeapon* firstPerson, FPSWeapon* thirdPerson)
    : firstPersonWeapon(firstPerson), thirdPersonWeapon(thirdPerson) {}
