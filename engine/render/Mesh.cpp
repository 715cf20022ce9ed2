// Procedural meshes: box, sphere, capsule, cylinder and plane.
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  Bounds b{vertices[0].position, vertices[0].position};
  for (const MeshVertex& v : vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

void Mesh::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
  const auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
  auto mesh = std::make_shared<Mesh>();
  const Vector3 h = size * 0.5f;
  // Each face: its outward normal and two axes in its plane.
  struct Face {
    Vector3 n, u, v;
  };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    const Vector3 c = f.n * h;
    const Vector3 u = f.u * h;
    const Vector3 v = f.v * h;
    mesh->AddQuad({c - u - v, f.n, {0, 0}}, {c - u + v, f.n, {0, 1}}, {c + u + v, f.n, {1, 1}},
                  {c + u - v, f.n, {1, 0}});
  }
  return mesh;
}

void Mesh::AddLathe(const std::vector<Vector2>& profile, const std::vector<Vector2>& normals, int segments) {
  const auto base = static_cast<uint32_t>(vertices.size());
  const auto rings = static_cast<uint32_t>(profile.size());
  const auto columns = static_cast<uint32_t>(segments + 1);
  for (uint32_t r = 0; r < rings; ++r) {
    for (uint32_t s = 0; s < columns; ++s) {
      const float angle = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float cx = std::cos(angle);
      const float cz = std::sin(angle);
      MeshVertex vertex;
      vertex.position = {profile[r].x * cx, profile[r].y, profile[r].x * cz};
      vertex.normal = math::Normalized(Vector3(normals[r].x * cx, normals[r].y, normals[r].x * cz));
      vertex.uv = {static_cast<float>(s) / static_cast<float>(segments),
                   static_cast<float>(r) / static_cast<float>(std::max(1u, rings - 1))};
      vertices.push_back(vertex);
    }
  }
  for (uint32_t r = 0; r + 1 < rings; ++r) {
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      const uint32_t a = base + r * columns + s;
      const uint32_t b = a + columns;
      indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

void Mesh::AddDisc(float radius, float y, bool facingUp, int segments) {
  const auto centre = static_cast<uint32_t>(vertices.size());
  const Vector3 n = facingUp ? math::kUp : math::kDown;
  vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float angle = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
    vertices.push_back({{radius * std::cos(angle), y, radius * std::sin(angle)},
                        n,
                        {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
    const uint32_t a = centre + 1 + s;
    if (facingUp) {
      indices.insert(indices.end(), {centre, a + 1, a});
    } else {
      indices.insert(indices.end(), {centre, a, a + 1});
    }
  }
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
  auto mesh = std::make_shared<Mesh>();
  std::vector<Vector2> profile, normals;
  const int rings = std::max(2, segments / 2);
  for (int r = 0; r <= rings; ++r) {
    const float phi = -0.5f * math::kPi + math::kPi * static_cast<float>(r) / static_cast<float>(rings);
    normals.push_back({std::cos(phi), std::sin(phi)});
    profile.push_back(normals.back() * radius);
  }
  mesh->AddLathe(profile, normals, std::max(3, segments));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>();
  const float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vector2> profile, normals;
  const int capRings = std::max(2, segments / 4);
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, south pole up to the equator
    const float phi = -0.5f * math::kPi + 0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(capRings);
    normals.push_back({std::cos(phi), std::sin(phi)});
    profile.push_back(normals.back() * radius + Vector2(0, -half));
  }
  for (int r = 0; r <= capRings; ++r) {  // top cap, equator up to the north pole
    const float phi = 0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(capRings);
    normals.push_back({std::cos(phi), std::sin(phi)});
    profile.push_back(normals.back() * radius + Vector2(0, half));
  }
  mesh->AddLathe(profile, normals, std::max(3, segments));
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto mesh = std::make_shared<Mesh>();
  const float h = height * 0.5f;
  segments = std::max(3, segments);
  mesh->AddLathe({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
  mesh->AddDisc(radius, h, true, segments);
  mesh->AddDisc(radius, -h, false, segments);
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
  auto mesh = std::make_shared<Mesh>();
  const float hx = width * 0.5f;
  const float hz = depth * 0.5f;
  mesh->AddQuad({{-hx, 0, -hz}, math::kUp, {0, 0}}, {{-hx, 0, hz}, math::kUp, {0, 1}}, {{hx, 0, hz}, math::kUp, {1, 1}},
                {{hx, 0, -hz}, math::kUp, {1, 0}});
  return mesh;
}

}  // namespace engine
