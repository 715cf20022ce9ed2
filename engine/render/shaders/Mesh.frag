// Lit meshes: ambient, one directional light and up to eight point lights, a
// base colour times an optional texture, and an optional normal map whose frame
// comes from screen-space derivatives (the meshes carry no tangents).
const int kMaxPointLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform bool uHasTexture;
uniform sampler2D uTexture;
uniform bool uHasNormalMap;
uniform sampler2D uNormalMap;
uniform bool uUnlit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec3 uPointPosition[kMaxPointLights];
uniform vec3 uPointColor[kMaxPointLights];
uniform float uPointRange[kMaxPointLights];

out vec4 fragColor;

vec3 PerturbedNormal(vec3 n) {
  vec3 dp1 = dFdx(vWorldPosition);
  vec3 dp2 = dFdy(vWorldPosition);
  vec2 duv1 = dFdx(vUv);
  vec2 duv2 = dFdy(vUv);
  vec3 dp2perp = cross(dp2, n);
  vec3 dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float invmax = inversesqrt(max(dot(t, t), dot(b, b)) + 1e-12);
  vec3 mapped = texture(uNormalMap, vUv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * invmax, b * invmax, n) * mapped);
}

void main() {
  vec4 base = uColor;
  if (uHasTexture) base *= texture(uTexture, vUv);
  if (uUnlit) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  // Both faces are drawn: the normal of the face seen is the one towards the eye.
  if (dot(n, uCameraPosition - vWorldPosition) < 0.0) n = -n;
  if (uHasNormalMap) n = PerturbedNormal(n);
  vec3 light = uAmbient + uSunColor * max(dot(n, -uSunDirection), 0.0);
  for (int i = 0; i < uPointCount; ++i) {
    vec3 toLight = uPointPosition[i] - vWorldPosition;
    float distance = length(toLight);
    float fade = clamp(1.0 - distance / max(uPointRange[i], 1e-4), 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, toLight / max(distance, 1e-4)), 0.0) * fade * fade;
  }
  fragColor = vec4(base.rgb * light, base.a);
}
