// The sky: one triangle over the whole viewport, at the far plane; each corner
// carries the direction of view through it.
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;

out vec3 vDirection;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w - uCameraPosition;
  gl_Position = vec4(corner, 1.0, 1.0);
}
