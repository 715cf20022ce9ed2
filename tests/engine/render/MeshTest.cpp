// Procedural meshes: sizes, normals and index ranges.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

using namespace engine;

// Checks the generated meshes against the sizes asked for, and that triangles, indices and normals
// can be used for drawing. A table pairs each shape with its expected extent and one loop applies
// the same checks to all. Two short tests cover the direction of box normals and texture access
// outside the picture.
TEST(Mesh, EveryShapeHasTheSizeAskedForAndValidTriangles) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vector3 size;
  };
  const Case cases[] = {
      {"box", Mesh::Box({2, 3, 4}), {2, 3, 4}},          {"sphere", Mesh::Sphere(0.5f), {1, 1, 1}},
      {"capsule", Mesh::Capsule(0.5f, 2.0f), {1, 2, 1}}, {"cylinder", Mesh::Cylinder(0.5f, 2.0f), {1, 2, 1}},
      {"plane", Mesh::Plane(10, 10), {10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bounds b = c.mesh->bounds();
    EXPECT_NEAR(b.size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(b.size().y, c.size.y, 1e-3f);
    EXPECT_NEAR(b.size().z, c.size.z, 1e-3f);
    EXPECT_NEAR(math::Magnitude(b.center()), 0.0f, 1e-3f);
    ASSERT_EQ(c.mesh->indices.size() % 3, 0u);
    // An index past the end would make drawing read beyond the vertex list.
    for (uint32_t index : c.mesh->indices) ASSERT_LT(index, c.mesh->vertices.size());
    for (const MeshVertex& v : c.mesh->vertices) EXPECT_NEAR(math::Magnitude(v.normal), 1.0f, 1e-3f);
  }
}

TEST(Mesh, BoxNormalsPointOutOfTheBox) {
  auto box = Mesh::Box();
  // The box is centred on the origin, so an outward normal and its vertex lie on the same side.
  for (const MeshVertex& v : box->vertices) EXPECT_GT(math::Dot(v.normal, v.position), 0.0f);
}

TEST(Texture, PixelsOutsideThePictureReadAsClearAndAreNotWritten) {
  Texture texture(2, 2, kBlack);
  texture.SetPixel(5, 0, kWhite);
  texture.SetPixel(1, 1, Color{1, 0, 0, 1});
  EXPECT_EQ(texture.GetPixel(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(texture.GetPixel(-1, 0), kClear);
  // 2 * 2 pixels of 4 bytes: the write at x = 5 did not enlarge the buffer.
  EXPECT_EQ(texture.data().size(), 16u);
}
