// The shooter's own confirmation of a hit, as the crosshair shows it: a hit, a
// hit on the head, or the hit that killed.
#pragma once

enum class HitMarker { Body, Head, Kill };
