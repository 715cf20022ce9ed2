// The choice of a spawn point, apart from the scene: the candidates of a team or
// of a free-for-all, the shuffle, the first free candidate, and the random
// fallback. The random source and the occupancy test are passed in, so a table
// of cases can pin every draw.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace SpawnChoice {

// A uniform integer with min <= result < max (min when max <= min).
using RandomRange = std::function<int(int min, int max)>;

// Fisher-Yates: while n > 1, draw k in [0, n), lower n and swap entries k and n.
template <class Point>
void Shuffle(std::vector<Point>& list, const RandomRange& random) {
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = random(0, n) % n;
    --n;
    std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
  }
}

// Every point of both lists once: team 1's first, then team 2's not already there.
template <class Point>
std::vector<Point> FreeForAllCandidates(const std::vector<Point>& teamA, const std::vector<Point>& teamB) {
  std::vector<Point> all = teamA;
  for (const Point& point : teamB) {
    if (std::find(all.begin(), all.end(), point) == all.end()) all.push_back(point);
  }
  return all;
}

// The first candidate that the test finds free, or none.
template <class Point>
std::optional<Point> FirstFree(const std::vector<Point>& candidates,
                               const std::function<bool(const Point&)>& occupied) {
  for (const Point& point : candidates) {
    if (!occupied(point)) return point;
  }
  return std::nullopt;
}

// The index of the fallback point when no free one is wanted or found. Team
// mode: uniform over the team's own list. Free-for-all, over a points in both
// lists (team 1's then team 2's): k = |r| for r drawn in [2 - a, a - 2), as every
// client of the game draws it, so the last point is never taken and the inner
// ones twice as often; maps with fewer than three points take the last there is.
// None when there is no point at all.
inline std::optional<size_t> FallbackIndex(bool teamMode, size_t ownCount, size_t allCount, const RandomRange& random) {
  if (teamMode) {
    if (ownCount == 0) return std::nullopt;
    return static_cast<size_t>(random(0, static_cast<int>(ownCount)));
  }
  if (allCount == 0) return std::nullopt;
  const int a = static_cast<int>(allCount);
  const int k = std::abs(random(2 - a, a - 2));
  return static_cast<size_t>(std::min(k, a - 1));
}

// The whole choice. A respawn (isRandom false) walks the shuffled candidates
// for a free one; a new round (isRandom true), or a map with every candidate
// occupied, takes the random fallback. In team mode the team's own list is
// shuffled in place, as the controller keeps it.
template <class Point>
std::optional<Point> Choose(std::vector<Point>& own, const std::vector<Point>& teamA, const std::vector<Point>& teamB,
                            bool teamMode, bool isRandom, const RandomRange& random,
                            const std::function<bool(const Point&)>& occupied) {
  if (!isRandom) {
    std::vector<Point> candidates;
    if (teamMode) {
      Shuffle(own, random);
      candidates = own;
    } else {
      candidates = FreeForAllCandidates(teamA, teamB);
      Shuffle(candidates, random);
    }
    if (std::optional<Point> free = FirstFree(candidates, occupied)) return free;
  }
  if (teamMode) {
    const std::optional<size_t> index = FallbackIndex(true, own.size(), 0, random);
    return index ? std::optional<Point>(own[*index]) : std::nullopt;
  }
  std::vector<Point> all = teamA;
  all.insert(all.end(), teamB.begin(), teamB.end());
  const std::optional<size_t> index = FallbackIndex(false, 0, all.size(), random);
  return index ? std::optional<Point>(all[*index]) : std::nullopt;
}

}  // namespace SpawnChoice
