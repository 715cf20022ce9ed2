// Lit meshes: ambient from the sky above and the ground below, one directional
// light with its shadow map, up to eight point lights, a base colour times an
// optional texture, an optional normal map whose frame comes from screen-space
// derivatives (the meshes carry no tangents), and distance fog. With uLinear the
// colours are given in display space and lit in linear space, with a gamma of 2
// (a square and a square root: a software renderer pays dearly for pow).
const int kMaxPointLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vMeshPosition;
in vec3 vMeshNormal;

uniform vec4 uColor;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform float uRepeatUnits;  // above zero: the texture laid on the face's plane in mesh units
uniform bool uHasNormalMap;
uniform sampler2D uNormalMap;
uniform bool uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;        // from above
uniform vec3 uGroundAmbient;  // from below
uniform vec3 uSunDirection;   // the way the light travels
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPosition[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform float uPointRange[kMaxPointLights];
uniform vec3 uFogColor;
uniform float uFogDensity;  // per unit; zero: no fog
uniform bool uLinear;
uniform float uShadowStrength;  // zero: no shadow map
uniform mat4 uShadowMatrix;     // world to the shadow map's [0, 1] cube
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;         // one texel of the shadow map, in its [0, 1] coordinates
uniform float uShadowBias;          // the depth of one texel's width, in the map's [0, 1] depth
uniform float uShadowNormalOffset;  // units
uniform int uShadowTaps;            // filtered comparisons a side, a texel apart

out vec4 fragColor;

vec3 ToLinear(vec3 c) { return uLinear ? c * c : c; }

vec2 SurfaceUv() {
  if (uRepeatUnits <= 0.0) return vUv;
  vec3 a = abs(vMeshNormal);
  vec2 plane = a.y >= a.x && a.y >= a.z ? vMeshPosition.xz : (a.x >= a.z ? vMeshPosition.zy : vMeshPosition.xy);
  return plane / uRepeatUnits;
}

vec3 PerturbedNormal(vec3 n, vec2 uv) {
  vec3 dp1 = dFdx(vWorldPosition);
  vec3 dp2 = dFdy(vWorldPosition);
  vec2 duv1 = dFdx(uv);
  vec2 duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-12);
  vec3 mapped = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * invmax, b * invmax, n) * mapped);
}

// The share of sunlight that reaches the point: the map's comparisons, filtered
// by the hardware and spread over a few taps for a soft edge. The point is moved
// along its normal and the depth biased by the slope, so that lit faces do not
// shadow themselves.
float Sunlit(vec3 n, float facing) {
  if (uShadowStrength <= 0.0) return 1.0;
  float slope = sqrt(max(1.0 - facing * facing, 0.0)) / max(facing, 0.05);
  vec4 p = uShadowMatrix * vec4(vWorldPosition + n * uShadowNormalOffset, 1.0);
  vec3 s = p.xyz / p.w;
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  float depth = s.z - uShadowBias * (0.5 + min(slope, 4.0));
  float lit = 0.0;
  float middle = float(uShadowTaps - 1) * 0.5;
  for (int y = 0; y < uShadowTaps; ++y) {
    for (int x = 0; x < uShadowTaps; ++x) {
      vec2 at = s.xy + (vec2(float(x), float(y)) - middle) * uShadowTexel;
      lit += texture(uShadowMap, vec3(at, depth));
    }
  }
  lit /= float(uShadowTaps * uShadowTaps);
  // Towards the rim of the covered area the shadow fades out, instead of ending in a line.
  vec2 rim = min(s.xy, 1.0 - s.xy);
  float reach = clamp(min(rim.x, rim.y) * 10.0, 0.0, 1.0);
  return mix(1.0, lit, uShadowStrength * reach);
}

void main() {
  vec2 uv = SurfaceUv();
  vec4 base = uColor;
  if (uHasTexture) base *= texture(uTexture, uv);
  if (uUnlit) {
    fragColor = base;
    return;
  }
  base.rgb = ToLinear(base.rgb);
  vec3 n = normalize(vNormal);
  // Both faces are drawn: the normal of the face seen is the one towards the eye.
  if (dot(n, uCameraPosition - vWorldPosition) < 0.0) n = -n;
  vec3 geometric = n;
  if (uHasNormalMap) n = PerturbedNormal(n, uv);
  vec3 light = mix(ToLinear(uGroundAmbient), ToLinear(uAmbient), n.y * 0.5 + 0.5);
  float facing = dot(geometric, -uSunDirection);
  if (facing > 0.0) light += ToLinear(uSunColor) * max(dot(n, -uSunDirection), 0.0) * Sunlit(geometric, facing);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosition[i] - vWorldPosition;
    float distance = length(toLight);
    float fade = clamp(1.0 - distance / max(uPointRange[i], 1e-4), 0.0, 1.0);
    light += ToLinear(uPointColor[i]) * max(dot(n, toLight / max(distance, 1e-4)), 0.0) * fade * fade;
  }
  vec3 color = base.rgb * light;
  if (uFogDensity > 0.0) {
    float fog = 1.0 - exp(-uFogDensity * length(uCameraPosition - vWorldPosition));
    color = mix(color, ToLinear(uFogColor), fog);
  }
  if (uLinear) color = sqrt(max(color, vec3(0.0)));
  fragColor = vec4(color, base.a);
}
