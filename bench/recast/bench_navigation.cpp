// Navigation speed on a 500 m x 500 m city: the bake, and crowds of 10 to 1,000 agents each
// renewing its destination every frame toward a target that keeps moving. Every crowd case runs
// beside a "Plain" case doing the same with Detour's crowd used directly (a new move request per
// renewal), with the same arguments; a summary of milliseconds per frame, the marginal cost of an
// agent and the ratio between the two follows the table. The complete-path test an enemy makes
// is measured beside plain Detour's search the same way.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "bench/recast/plain_crowd.h"
#include "platform/base/log.h"
#include "platform/recast/nav_crowd.h"
#include "platform/recast/nav_geometry.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kBlocks = 17;           // buildings per side: 289 in all
constexpr float kPitch = 28;          // metres from one street's centre line to the next
constexpr float kFirstStreet = -238;  // centre line of the first street
constexpr int kStreets = kBlocks + 1;

// Flat ground with a grid of boxes of varied heights, 18 m square, between 10 m streets.
NavGeometry City() {
  NavGeometry g;
  g.AddGround(-250, -250, 250, 250);
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      float height = 6 + static_cast<float>((i * 7 + j * 13) % 25);
      g.AddBox({kFirstStreet + kPitch * i + 14, height / 2, kFirstStreet + kPitch * j + 14},
               {9, height / 2, 9});
    }
  }
  return g;
}

NavMesh& CityMesh() {
  static std::unique_ptr<NavMesh> mesh = [] {
    NavGeometry g = City();
    NavMeshResult result = NavMesh::Bake(g.vertices, g.triangles, {});
    if (!result) {
      std::fprintf(stderr, "city bake failed: %s\n", result.error.c_str());
      std::abort();
    }
    return std::move(result.mesh);
  }();
  return *mesh;
}

// Agent i runs along a street (rows for even i, columns for odd i) after a target that swings
// back and forth 30 m either side of a point 12 m ahead of where the agent started.

Vec3 AgentStart(int i) {
  float street = kFirstStreet + kPitch * static_cast<float>((i / 2) % kStreets);
  float along = -220 + static_cast<float>((i * 37) % 440);
  return i % 2 == 0 ? Vec3{along, 0, street} : Vec3{street, 0, along};
}

Vec3 TargetAt(int i, float t) {
  Vec3 s = AgentStart(i);
  float swing = 12 + 30 * std::sin(t * 2.5f / 30 + static_cast<float>(i));
  return i % 2 == 0 ? Vec3{s.x + swing, 0, s.z} : Vec3{s.x, 0, s.z + swing};
}

void SetFrameCounters(benchmark::State& state, int agents) {
  state.counters["agents"] = agents;
  // Seconds per agent and frame, printed with an SI prefix ("3.5us").
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * agents,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Crowd(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  NavCrowd crowd(CityMesh(), count);
  std::vector<NavAgentHandle> agents;
  for (int i = 0; i < count; ++i) agents.push_back(crowd.Add(AgentStart(i), {}));
  float t = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) crowd.SetDestination(agents[i], TargetAt(i, t));
    crowd.Update(kFrame);
    t += kFrame;
  }
  SetFrameCounters(state, count);
}

// The same crowd on Detour alone: the agent settings and avoidance quality our layer uses, and a
// move request for each renewal.
void BM_CrowdPlain(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  plain_crowd::Crowd crowd(CityMesh(), count);
  std::vector<int> agents;
  for (int i = 0; i < count; ++i) agents.push_back(crowd.Add(AgentStart(i)));
  float t = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) crowd.Request(agents[i], TargetAt(i, t));
    crowd.Update(kFrame);
    t += kFrame;
  }
  SetFrameCounters(state, count);
}

void BM_BakeCity(benchmark::State& state) {
  NavGeometry g = City();
  NavBakeSettings settings;
  settings.workerThreads = static_cast<int>(state.range(0));
  int tiles = 0;
  for (auto _ : state) {
    NavMeshResult result = NavMesh::Bake(g.vertices, g.triangles, settings);
    tiles = result ? result.mesh->TileCount() : 0;
    benchmark::DoNotOptimize(result.mesh);
  }
  state.counters["tiles"] = tiles;
  state.counters["buildings"] = kBlocks * kBlocks;
}

// The complete-path test a chasing enemy makes every frame while it waits for a way to its quarry:
// argument 0 asks across the whole city (reachable), 1 for a spot inside a closed building.
constexpr Vec3 kTestFrom{-210, 0, -210};
Vec3 TestTarget(int which) {
  return which == 0 ? Vec3{210, 0, 210}
                    : Vec3{kFirstStreet + kPitch * 15 + 14, 0, kFirstStreet + kPitch * 15 + 14};
}

void BM_PathTest(benchmark::State& state) {
  NavCrowd crowd(CityMesh(), 1);
  NavAgentHandle agent = crowd.Add(kTestFrom, {});
  Vec3 target = TestTarget(static_cast<int>(state.range(0)));
  NavPath path;
  bool complete = false;
  for (auto _ : state) complete = crowd.HasCompletePath(agent, target, path);
  state.counters["complete"] = complete;
}

void BM_PathTestPlain(benchmark::State& state) {
  NavMesh& mesh = CityMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(mesh.Detour(), 8192);
  Vec3 target = TestTarget(static_cast<int>(state.range(0)));
  const float extents[3] = {2, 2, 2};
  float from[3] = {kTestFrom.x, kTestFrom.y, kTestFrom.z}, to[3] = {target.x, target.y, target.z};
  std::vector<dtPolyRef> polys(4096);
  bool complete = false;
  for (auto _ : state) {
    float start[3], end[3];
    dtPolyRef startRef = 0, endRef = 0;
    query->findNearestPoly(from, extents, &mesh.Filter(), &startRef, start);
    query->findNearestPoly(to, extents, &mesh.Filter(), &endRef, end);
    int count = 0;
    dtStatus status =
        query->findPath(startRef, endRef, start, end, &mesh.Filter(), polys.data(), &count, 4096);
    complete = dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 &&
               polys[count - 1] == endRef;
  }
  state.counters["complete"] = complete;
  dtFreeNavMeshQuery(query);
}

// Loading the same city from its mesh file's bytes, as a scene that ships one does.
void BM_LoadCityFile(benchmark::State& state) {
  std::vector<std::uint8_t> bytes = CityMesh().ToBytes();
  for (auto _ : state) {
    NavMeshResult result = NavMesh::FromBytes(bytes);
    benchmark::DoNotOptimize(result.mesh);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_Crowd)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CrowdPlain)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PathTest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathTestPlain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BakeCity)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCityFile)->Unit(benchmark::kMillisecond);

// Keeps each case's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      millis[run.run_name.function_name + "/" + run.run_name.args] =
          run.GetAdjustedRealTime() * TimeUnitToMillis(run.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> millis;

 private:
  static double TimeUnitToMillis(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1e-6;
      case benchmark::kMicrosecond:
        return 1e-3;
      case benchmark::kMillisecond:
        return 1;
      default:
        return 1e3;
    }
  }
};

void PrintSummary(const std::map<std::string, double>& millis) {
  auto at = [&](const std::string& name) {
    auto it = millis.find(name);
    return it == millis.end() ? -1.0 : it->second;
  };
  std::printf("\nCrowd, renewing every destination each frame (ms per frame):\n");
  std::printf("%8s %10s %10s %8s\n", "agents", "ours", "plain", "ratio");
  for (int n : {10, 100, 1000}) {
    double ours = at("BM_Crowd/" + std::to_string(n)), plain = at("BM_CrowdPlain/" + std::to_string(n));
    if (ours < 0 || plain < 0) continue;
    std::printf("%8d %10.3f %10.3f %8.2f\n", n, ours, plain, ours / plain);
  }
  for (const char* name : {"BM_Crowd", "BM_CrowdPlain"}) {
    double low = at(std::string(name) + "/100"), high = at(std::string(name) + "/1000");
    if (low >= 0 && high >= 0) {
      std::printf("%s: marginal %.2f us per agent per frame from 100 to 1,000 agents\n", name,
                  (high - low) * 1000 / 900);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter.millis);
  benchmark::Shutdown();
  return 0;
}
