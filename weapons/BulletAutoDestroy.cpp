#include "weapons/BulletAutoDestroy.h"

#include "engine/core/Engine.h"

void BulletAutoDestroy::Start() { engine().Destroy(&gameObject(), timeOut); }
