// The sky: from the horizon colour up to the zenith colour, a darker band below the
// horizon, the sun's disc and glow, and a layer of soft clouds drifting overhead.
in vec3 vDirection;

uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform float uClouds;  // cover, 0..1
uniform float uTime;    // seconds, for the drift
uniform bool uLinear;

out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

vec3 ToLinear(vec3 c) { return uLinear ? c * c : c; }

void main() {
  vec3 d = normalize(vDirection);
  float up = d.y;
  vec3 color = up >= 0.0 ? mix(ToLinear(uHorizon), ToLinear(uZenith), pow(up, 0.55))
                         : ToLinear(uHorizon) * mix(1.0, 0.7, min(-up * 4.0, 1.0));
  if (uClouds > 0.0 && up > 0.02) {
    vec2 p = d.xz / up * 1.5 + vec2(uTime * 0.01, uTime * 0.004);
    float n = Noise(p) * 0.5 + Noise(p * 2.03) * 0.25 + Noise(p * 4.01) * 0.125 + Noise(p * 8.1) * 0.0625;
    float cover = smoothstep(1.0 - uClouds, 1.0 - uClouds + 0.35, n / 0.9375) * smoothstep(0.02, 0.25, up);
    vec3 cloud = mix(ToLinear(uHorizon), vec3(1.0), 0.75) * (0.75 + 0.25 * n);
    color = mix(color, cloud, cover * 0.85);
  }
  float toSun = max(dot(d, -uSunDirection), 0.0);
  vec3 sun = ToLinear(uSunColor);
  color += sun * (pow(toSun, 8.0) * 0.25 + pow(toSun, 900.0) * 4.0);
  if (uLinear) color = sqrt(color);
  fragColor = vec4(color, 1.0);
}
