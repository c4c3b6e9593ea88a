/*
 * Reads animation clips from JSON and samples them at a given time. ParseClips walks the clip
 * objects, ReadClip builds each one, and ReadKeys checks every key list on the way in. The
 * samplers do not repeat those checks: they rely on lists that hold a key and whose times strictly
 * increase. A failed check calls Node::Fail, which abandons the parse, and the error text comes
 * back from ReadFile.
 */
#include "platform/anim/clip.h"

#include <algorithm>

#include "platform/anim/data_reader.h"
#include "platform/anim/quat_ops.h"

using anim_data::Node;
using quat_ops::Nlerp;

namespace {

// Index of the last key at or before `time` (0 when before the first), for keys sorted by time.
template <typename Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
  // Finds the first key later than `time` and steps back one. With keys at 0, 0.5 and 1, time 0.5
  // gives index 1, and so does 0.7. An empty list gives 0 too, so a caller must have a key before
  // indexing with it.
  auto it =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

template <typename Key>
float Fraction(const Key& a, const Key& b, float time) {
  // Key times 0.2 and 0.6 with `time` 0.3 give 0.25. The two times must differ, or this divides by
  // zero; ReadKeys refuses equal times.
  return Clamp01((time - a.time) / (b.time - a.time));
}

Quat SampleRotation(const std::vector<QuatKey>& keys, float time) {
  size_t i = KeyBefore(keys, time);
  // Holds the end values: the first test catches the last key and keeps i + 1 in range, the second
  // catches a time before the first key, where KeyBefore also answers 0.
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return Nlerp(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

Vec3 SamplePosition(const std::vector<Vec3Key>& keys, float time) {
  size_t i = KeyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return Lerp(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

// Reads [[t, a, b, c], ...] (or [[t, v], ...] when width is 2) with increasing times in
// [0, duration]; calls add(time, values) per row.
template <typename AddFn>
void ReadKeys(const Node& list, size_t width, float duration, AddFn&& add) {
  size_t n = list.ArraySize();
  // FloatCurve::Sample reads a key unconditionally, so an empty list must not get through.
  if (n == 0) list.Fail("needs at least one key");
  // Below every permitted time, so a first key at 0 passes the increase test.
  float previous = -1;
  for (size_t i = 0; i < n; ++i) {
    Node row = list.At(i);
    if (row.ArraySize() != width)
      row.Fail(width == 2 ? "a key is [time, value]" : "a key is [time, x, y, z]");
    float t = row.At(0).Float();
    if (t < 0 || t > duration)
      row.At(0).Fail("time " + std::to_string(t) + " lies outside the clip (0 to " +
                     std::to_string(duration) + " s)");
    if (t <= previous) row.At(0).Fail("key times must increase");
    previous = t;
    // Room for the widest row: width 2 fills only v[0], width 4 fills all three.
    float v[3] = {0, 0, 0};
    for (size_t k = 1; k < width; ++k) v[k - 1] = row.At(k).Float();
    add(t, v);
  }
}

EventArgument ReadArgument(const Node& node) {
  EventArgument a;
  const nlohmann::json& j = node.Json();
  if (j.is_boolean()) {
    a.kind = EventArgument::Kind::Bool;
    a.boolValue = node.Bool();
  } else if (j.is_number_integer()) {
    // Tested before is_number, which is also true for integers: 1 becomes an Int argument, 1.0 a
    // Float.
    a.kind = EventArgument::Kind::Int;
    a.intValue = node.Int();
  } else if (j.is_number()) {
    a.kind = EventArgument::Kind::Float;
    a.floatValue = node.Float();
  } else if (j.is_string()) {
    a.kind = EventArgument::Kind::Text;
    a.text = j.get<std::string>();
  } else {
    node.Fail("an argument is a bool, a number or a string");
  }
  return a;
}

Clip ReadClip(const Node& node, const std::string& name) {
  node.AllowOnly({"duration", "rootVelocity", "turnRate", "bones", "curves", "events"});
  Clip clip;
  clip.name = name;
  clip.duration = node.Field("duration").Float();
  if (clip.duration < 0.01f) node.Field("duration").Fail("duration must be at least 0.01 s");
  if (auto v = node.OptionalField("rootVelocity")) clip.rootVelocity = v->Vector3();
  if (auto t = node.OptionalField("turnRate")) clip.turnRateDegrees = t->Float();

  if (auto bones = node.OptionalField("bones")) {
    if (!bones->Json().is_object()) bones->Fail("expected an object of bones");
    for (auto it = bones->Json().begin(); it != bones->Json().end(); ++it) {
      Node b(*it, bones->Path() + "/" + it.key());
      std::optional<HumanBone> bone = BoneFromName(it.key());
      if (!bone) b.Fail("unknown bone \"" + it.key() + "\"");
      b.AllowOnly({"rotation", "position"});
      BoneTrack track{*bone, {}, {}};
      if (auto r = b.OptionalField("rotation"))
        ReadKeys(*r, 4, clip.duration, [&](float t, const float* v) {
          // Converted once at load, so that sampling blends quaternions and never handles Euler
          // angles.
          track.rotation.push_back({t, Quat::FromEulerDegrees({v[0], v[1], v[2]})});
        });
      if (auto p = b.OptionalField("position"))
        ReadKeys(*p, 4, clip.duration, [&](float t, const float* v) {
          track.position.push_back({t, {v[0], v[1], v[2]}});
        });
      clip.tracks.push_back(std::move(track));
    }
  }

  if (auto curves = node.OptionalField("curves")) {
    if (!curves->Json().is_object()) curves->Fail("expected an object of curves");
    for (auto it = curves->Json().begin(); it != curves->Json().end(); ++it) {
      Node c(*it, curves->Path() + "/" + it.key());
      FloatCurve curve{it.key(), NameId::Of(it.key()), {}};
      ReadKeys(c, 2, clip.duration, [&](float t, const float* v) { curve.keys.push_back({t, v[0]}); });
      // FindCurve searches by id and stops at the first match, so two names with one id would make
      // the second curve unreachable.
      for (const FloatCurve& other : clip.curves)
        if (other.id == curve.id) c.Fail("curve name collides with \"" + other.name + "\"");
      clip.curves.push_back(std::move(curve));
    }
  }

  if (auto events = node.OptionalField("events")) {
    for (size_t i = 0, n = events->ArraySize(); i < n; ++i) {
      Node e = events->At(i);
      e.AllowOnly({"time", "operation", "argument"});
      ClipEvent event;
      event.time = e.Field("time").Float();
      if (event.time < 0 || event.time > clip.duration)
        e.Field("time").Fail("time " + std::to_string(event.time) + " lies outside the clip (0 to " +
                             std::to_string(clip.duration) + " s)");
      event.operation = e.Field("operation").String();
      if (auto a = e.OptionalField("argument")) event.argument = ReadArgument(*a);
      clip.events.push_back(std::move(event));
    }
    // Events may be listed in any order. The stable sort keeps file order for equal times: A at
    // 0.5, B at 0.2 and C at 0.5 become B, A, C.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  }
  return clip;
}

}  // namespace

float FloatCurve::Sample(float time) const {
  size_t i = KeyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) return keys[i].value;
  return Lerp(keys[i].value, keys[i + 1].value, Fraction(keys[i], keys[i + 1], time));
}

void Clip::SamplePose(float time, Pose& pose) const {
  time = Clamp(time, 0.0f, duration);
  for (const BoneTrack& track : tracks) {
    BoneTransform& bone = pose[track.bone];
    // An empty channel is skipped, so `pose` must already hold the value wanted for it, such as
    // the rest pose.
    if (!track.rotation.empty()) bone.rotation = SampleRotation(track.rotation, time);
    if (!track.position.empty()) bone.position = SamplePosition(track.position, time);
  }
}

int Clip::FindCurve(NameId id) const {
  for (size_t i = 0; i < curves.size(); ++i)
    if (curves[i].id == id) return static_cast<int>(i);
  return -1;
}

Status ParseClips(std::string_view text, const std::string& fileName, ClipTable& clips) {
  // Clips collect here and join `clips` only after the whole text has parsed, so a failure halfway
  // adds nothing.
  ClipTable added;
  std::string error = anim_data::ReadFile(text, fileName, [&](const Node& root) {
    root.AllowOnly({"clips"});
    Node list = root.Field("clips");
    if (!list.Json().is_object()) list.Fail("expected an object of clips by name");
    for (auto it = list.Json().begin(); it != list.Json().end(); ++it) {
      Node c(*it, list.Path() + "/" + it.key());
      if (clips.count(it.key())) c.Fail("a clip named \"" + it.key() + "\" already exists");
      added[it.key()] = std::make_shared<const Clip>(ReadClip(c, it.key()));
    }
  });
  if (!error.empty()) return Status::Fail(std::move(error));
  // Moves the entries over. merge would leave behind a name already present, but those were
  // refused above.
  clips.merge(added);
  return Status::Ok();
}
