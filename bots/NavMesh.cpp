// NavMesh: the solid triangles voxelised into walkable polygons, ladders joined
// as two-way links, and the corridor queries.
#include "bots/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using engine::Vector3;

namespace {

// The soldier and the steps he can take (the capsule's step height and slope limit).
constexpr float kCellSize = 0.3f;
// Together with the cell size this sets the voxel grid on which heights and distances are rounded,
// so changing it changes which steps and gaps the built mesh allows.
constexpr float kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentClimb = 0.5f;
constexpr float kWalkableSlopeDegrees = 45.0f;
constexpr float kLinkRadius = 1.0f;
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolygons = 512;
// Half sizes of the search box round a point, so the box is 6 by 12 by 6 units. A point 5 units
// above a floor still finds it, while one 4 units to the side of the nearest polygon does not.
constexpr float kSearchExtents[3] = {3.0f, 6.0f, 3.0f};

// Recast's working sets, freed however the build ends.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polygons = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  // The working sets can go when Build returns, because dtCreateNavMeshData copies what it needs
  // into a block of its own.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig MakeConfig(const NavGeometry& geometry) {
  rcConfig config;
  std::memset(&config, 0, sizeof config);
  config.cs = kCellSize;
  config.ch = kCellHeight;
  config.walkableSlopeAngle = kWalkableSlopeDegrees;
  // These three are counted in cells, and each rounds to the strict side so that the grid does not
  // let the agent through where he would not fit. The height 2.0 / 0.2 gives 10 cells, the climb
  // 0.5 / 0.2 rounds down to 2 (0.4 units) and the radius 0.4 / 0.3 rounds up to 2 (0.6 units).
  config.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / kCellHeight));
  config.walkableClimb = static_cast<int>(std::floor(kAgentClimb / kCellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / kCellSize));
  config.maxEdgeLen = static_cast<int>(12.0f / kCellSize);
  config.maxSimplificationError = 1.3f;
  // Areas are in cells of 0.3 by 0.3 units: isolated regions under 64 cells (5.76 square units)
  // are dropped, and regions under 400 cells (36 square units) are merged into a neighbour where
  // possible.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  // Six is also the most that Detour accepts per polygon; with more, dtCreateNavMeshData fails.
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = 6.0f * kCellSize;
  config.detailSampleMaxError = kCellHeight;
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  rcCalcBounds(geometry.vertices.data(), vertexCount, config.bmin, config.bmax);
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  return config;
}

// Voxelises the triangles into the detail mesh; "" or the step that failed.
std::string RunRecast(const NavGeometry& geometry, const rcConfig& config, RecastParts& parts) {
  rcContext context(false);
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  const float* vertices = geometry.vertices.data();
  if (!rcCreateHeightfield(&context, *parts.solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                           config.ch)) {
    return "the height field could not be made";
  }
  // Zero is Recast's unwalkable area, and marking only changes the triangles that are flat enough.
  // Steep ones keep 0 but are still rasterised, so walls stay in the height field as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount, geometry.triangles.data(),
                          triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(), areas.data(), triangleCount,
                            *parts.solid, config.walkableClimb)) {
    return "the triangles could not be rasterised";
  }
  // The order matters: this filter makes low obstacles such as kerbs walkable again and would undo
  // the ledge filter if it ran after it. The next two then take away spans beside a drop and spans
  // without headroom.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.solid);
  // Each stage reads what the one before it wrote, and the chain stops at the first failure.
  // Eroding by the agent's radius comes before the regions are built, so the finished polygons are
  // where his centre may be, and the queries can treat him as a point.
  if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *parts.solid, *parts.compact) ||
      !rcErodeWalkableArea(&context, config.walkableRadius, *parts.compact) ||
      !rcBuildDistanceField(&context, *parts.compact) ||
      !rcBuildRegions(&context, *parts.compact, 0, config.minRegionArea, config.mergeRegionArea)) {
    return "the walkable regions could not be found";
  }
  if (!rcBuildContours(&context, *parts.compact, config.maxSimplificationError, config.maxEdgeLen, *parts.contours) ||
      !rcBuildPolyMesh(&context, *parts.contours, config.maxVertsPerPoly, *parts.polygons) ||
      !rcBuildPolyMeshDetail(&context, *parts.polygons, *parts.compact, config.detailSampleDist,
                             config.detailSampleMaxError, *parts.detail)) {
    return "the polygons could not be built";
  }
  return "";
}

void Store(const Vector3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

}  // namespace

// The query points into the mesh, so it is freed first. Both calls accept null, which lets Build
// drop a half-made NavMesh on its failure paths.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, std::string& error) {
  if (geometry.triangles.empty()) {
    error = "the map has no solid geometry";
    return nullptr;
  }
  const rcConfig config = MakeConfig(geometry);
  RecastParts parts;
  error = RunRecast(geometry, config, parts);
  if (!error.empty()) return nullptr;
  rcPolyMesh& polygons = *parts.polygons;
  for (int i = 0; i < polygons.npolys; ++i) {
    // The default dtQueryFilter used by the queries passes only polygons with at least one flag
    // set, so a polygon left at 0 cannot be found or crossed.
    polygons.flags[i] = polygons.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }

  const size_t linkCount = geometry.links.size();
  // Six floats per link, the from end and then the to end: link 2 fills 12 to 17. The other link
  // arrays hold one entry per link in the same order.
  std::vector<float> linkEnds(linkCount * 6);
  std::vector<float> linkRadii(linkCount, kLinkRadius);
  std::vector<unsigned char> linkDirections(linkCount, DT_OFFMESH_CON_BIDIR);
  std::vector<unsigned char> linkAreas(linkCount, RC_WALKABLE_AREA);
  std::vector<unsigned short> linkFlags(linkCount, kWalkFlag);
  std::vector<unsigned int> linkIds(linkCount);
  for (size_t i = 0; i < linkCount; ++i) {
    Store(geometry.links[i].from, &linkEnds[i * 6]);
    Store(geometry.links[i].to, &linkEnds[i * 6 + 3]);
    // The id is the link's index in geometry.links. FindPath reads it back as userId and hands it
    // out as NavWaypoint::link, so the order of links_ must stay the same.
    linkIds[i] = static_cast<unsigned int>(i);
  }

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  params.verts = polygons.verts;
  params.vertCount = polygons.nverts;
  params.polys = polygons.polys;
  params.polyAreas = polygons.areas;
  params.polyFlags = polygons.flags;
  params.polyCount = polygons.npolys;
  params.nvp = polygons.nvp;
  params.detailMeshes = parts.detail->meshes;
  params.detailVerts = parts.detail->verts;
  params.detailVertsCount = parts.detail->nverts;
  params.detailTris = parts.detail->tris;
  params.detailTriCount = parts.detail->ntris;
  params.offMeshConVerts = linkEnds.data();
  params.offMeshConRad = linkRadii.data();
  params.offMeshConDir = linkDirections.data();
  params.offMeshConAreas = linkAreas.data();
  params.offMeshConFlags = linkFlags.data();
  params.offMeshConUserID = linkIds.data();
  params.offMeshConCount = static_cast<int>(linkCount);
  // Detour takes these in world units, unlike the cell counts of the same names in config.
  params.walkableHeight = kAgentHeight;
  params.walkableRadius = kAgentRadius;
  params.walkableClimb = kAgentClimb;
  rcVcopy(params.bmin, polygons.bmin);
  rcVcopy(params.bmax, polygons.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "the navigation data could not be made (" + std::to_string(polygons.npolys) + " polygons)";
    return nullptr;
  }
  // From here the data block has to find an owner. With DT_TILE_FREE_DATA the mesh frees it once
  // init succeeds; if init fails it is still ours and is freed by hand.
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->links_ = geometry.links;
  nav->mesh_ = dtAllocNavMesh();
  if (nav->mesh_ == nullptr || dtStatusFailed(nav->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "the navigation mesh could not be initialised";
    return nullptr;
  }
  nav->query_ = dtAllocNavMeshQuery();
  // 4096 caps the nodes one search may open. A search that runs out ends with a partial corridor,
  // which FindPath turns down.
  if (nav->query_ == nullptr || dtStatusFailed(nav->query_->init(nav->mesh_, 4096))) {
    error = "the path query could not be initialised";
    return nullptr;
  }
  return nav;
}

int NavMesh::polygonCount() const {
  // The const pointer selects the public overload of getTile. The mesh was initialised from one
  // block of data, so tile 0 is all of it; its count includes the polygons Detour adds for stored
  // links.
  const dtNavMesh* mesh = mesh_;
  const dtMeshTile* tile = mesh->getTile(0);
  return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

std::optional<Vector3> NavMesh::NearestPoint(const Vector3& point) const {
  dtQueryFilter filter;
  float center[3];
  Store(point, center);
  float nearest[3];
  dtPolyRef ref = 0;
  // A search that finds nothing in the box still reports success and leaves ref at 0, so both have
  // to be checked.
  if (dtStatusFailed(query_->findNearestPoly(center, kSearchExtents, &filter, &ref, nearest)) || ref == 0) {
    return std::nullopt;
  }
  return Vector3(nearest[0], nearest[1], nearest[2]);
}

std::vector<NavWaypoint> NavMesh::FindPath(const Vector3& start, const Vector3& goal) const {
  dtQueryFilter filter;
  float from[3], to[3], startOnMesh[3], goalOnMesh[3];
  Store(start, from);
  Store(goal, to);
  dtPolyRef startRef = 0, goalRef = 0;
  if (dtStatusFailed(query_->findNearestPoly(from, kSearchExtents, &filter, &startRef, startOnMesh)) ||
      dtStatusFailed(query_->findNearestPoly(to, kSearchExtents, &filter, &goalRef, goalOnMesh)) || startRef == 0 ||
      goalRef == 0) {
    return {};
  }
  dtPolyRef corridor[kMaxPathPolygons];
  int corridorLength = 0;
  const dtStatus status = query_->findPath(startRef, goalRef, startOnMesh, goalOnMesh, &filter, corridor,
                                           &corridorLength, kMaxPathPolygons);
  // When the goal is out of reach, findPath succeeds with a corridor to the closest polygon it got
  // to. Comparing the last polygon with goalRef turns such a partial path into an empty one.
  if (dtStatusFailed(status) || corridorLength == 0 || corridor[corridorLength - 1] != goalRef) return {};
  // The corridor is cut at each link: the ground between links is straightened
  // on its own, and the corner where a link begins names it.
  std::vector<NavWaypoint> path;
  float segmentStart[3] = {startOnMesh[0], startOnMesh[1], startOnMesh[2]};
  int segmentFirst = 0;
  // k runs one past the end so that the last stretch, up to the goal, goes through the same code
  // as a stretch up to a link. With five polygons and a link at index 2, polygons 0 and 1 are
  // straightened to the link's entry, then 3 and 4 to the goal.
  for (int k = 0; k <= corridorLength; ++k) {
    const dtOffMeshConnection* link = k < corridorLength ? mesh_->getOffMeshConnectionByRef(corridor[k]) : nullptr;
    if (k < corridorLength && link == nullptr) continue;
    float entry[3] = {0.0f, 0.0f, 0.0f};
    float exit[3] = {0.0f, 0.0f, 0.0f};
    if (link != nullptr) {
      // Links run both ways: the end nearer the polygon before it is where it is entered.
      float nearFrom[3], nearTo[3];
      const dtPolyRef before = corridor[k > 0 ? k - 1 : 0];
      query_->closestPointOnPoly(before, &link->pos[0], nearFrom, nullptr);
      query_->closestPointOnPoly(before, &link->pos[3], nearTo, nullptr);
      const bool forward = dtVdistSqr(nearFrom, &link->pos[0]) <= dtVdistSqr(nearTo, &link->pos[3]);
      dtVcopy(entry, &link->pos[forward ? 0 : 3]);
      dtVcopy(exit, &link->pos[forward ? 3 : 0]);
    } else {
      dtVcopy(entry, goalOnMesh);
    }
    float corners[kMaxPathPolygons * 3];
    int cornerCount = 0;
    // findStraightPath refuses an empty corridor, so the length stays at least 1 even when a link
    // follows directly on another.
    const int length = std::max(k - segmentFirst, 1);
    if (dtStatusFailed(query_->findStraightPath(segmentStart, entry, &corridor[std::min(segmentFirst, k)], length,
                                                corners, nullptr, nullptr, &cornerCount, kMaxPathPolygons))) {
      return {};
    }
    for (int i = 0; i < cornerCount; ++i) {
      const Vector3 point(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
      // A stretch after a link starts at the exit that was just added, so its first corner would
      // otherwise appear twice.
      if (!path.empty() && engine::math::Distance(path.back().point, point) < 0.05f) continue;
      path.push_back({point, -1});
    }
    if (link == nullptr) break;
    // findStraightPath clamps its end to the corridor, while the link's own end may lie a little
    // off the polygon. The entry is then added as a corner of its own, so that the link is named
    // where it really begins.
    if (path.empty() || engine::math::Distance(path.back().point, Vector3(entry[0], entry[1], entry[2])) > 0.05f) {
      path.push_back({Vector3(entry[0], entry[1], entry[2]), -1});
    }
    path.back().link = static_cast<int>(link->userId);
    // The exit has to follow the link's corner directly: GiveRoute takes the next waypoint as the
    // end of the climb.
    path.push_back({Vector3(exit[0], exit[1], exit[2]), -1});
    dtVcopy(segmentStart, exit);
    segmentFirst = k + 1;
  }
  return path;
}

std::optional<Vector3> NavMesh::RandomPoint(float (*next)()) const {
  dtQueryFilter filter;
  dtPolyRef ref = 0;
  float point[3];
  // Detour picks from ground polygons only, so the point never lies on a ladder link.
  if (dtStatusFailed(query_->findRandomPoint(&filter, next, &ref, point)) || ref == 0) return std::nullopt;
  return Vector3(point[0], point[1], point[2]);
}
