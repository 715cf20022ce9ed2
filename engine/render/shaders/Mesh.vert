// Lit meshes: world-space position and normal for the fragment stage, and the
// mesh's own position and normal for surfaces laid on in units.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vMeshPosition;
out vec3 vMeshNormal;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUv = aUv;
  vMeshPosition = aPosition;
  vMeshNormal = aNormal;
  gl_Position = uViewProjection * world;
}
