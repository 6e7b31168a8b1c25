// physics_world.cpp: the physics system: membership, the grid, queries, bodies, trigger contacts.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace hs {

namespace {

constexpr int kMaxMovesPerStep = 8;  // a fast body's step is split so it moves <= its radius at a time

bool IsFinite(Vec3 v) noexcept { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Aabb& b) noexcept { return IsFinite(b.min) && IsFinite(b.max); }

Aabb SphereBounds(Vec3 center, float radius) noexcept {
  const Vec3 r{radius, radius, radius};
  return {center - r, center + r};
}

int ClampLayer(int layer) noexcept { return layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

// Pair keys order contacts by the earlier-enabled shape, then the later one.
uint64_t PairKey(uint32_t serialA, uint32_t serialB) noexcept {
  const uint32_t lo = std::min(serialA, serialB), hi = std::max(serialA, serialB);
  return (uint64_t{lo} << 32) | hi;
}

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : grid_(settings.cellSize) {
  SetGravity(settings.gravity);
  SetGround(settings.groundEnabled, settings.groundHeight);
  SetFixedTimeStep(settings.fixedTimeStep);
  SetMaxStepsPerFrame(settings.maxStepsPerFrame);
  SetBounceThreshold(settings.bounceThreshold);
  settings_.cellSize = grid_.cellSize();
  scratch_.reserve(64);  // a query's hits: room for a crowd, so queries during play do not allocate
  moved_.reserve(256);   // the shapes that change cells in one step
}

PhysicsWorld::~PhysicsWorld() {
  // Components outliving the world (not the usual order: the engine destroys objects first) must
  // not call back into it.
  for (Record& r : records_)
    if (r.collider) r.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine, const PhysicsSettings& settings) {
  if (PhysicsWorld* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
  PhysicsWorld& world = engine.AddSystem(SystemPhase::Physics, std::make_unique<PhysicsWorld>(settings));
  for (Collider* c : engine.FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled()) world.Register(*c);
  for (Rigidbody* b : engine.FindObjectsOfType<Rigidbody>())
    if (b->isActiveAndEnabled()) world.Register(*b);
  return world;
}

// ---- settings -----------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vec3 gravity) noexcept {
  if (IsFinite(gravity)) settings_.gravity = gravity;
}

void PhysicsWorld::SetGround(bool enabled, float height) noexcept {
  settings_.groundEnabled = enabled;
  if (std::isfinite(height)) settings_.groundHeight = height;
}

void PhysicsWorld::SetFixedTimeStep(float seconds) noexcept {
  settings_.fixedTimeStep = seconds > 0.001f ? (seconds < 0.25f ? seconds : 0.25f) : 0.001f;
}

void PhysicsWorld::SetMaxStepsPerFrame(int steps) noexcept {
  settings_.maxStepsPerFrame = steps > 1 ? steps : 1;
}

void PhysicsWorld::SetBounceThreshold(float speed) noexcept {
  settings_.bounceThreshold = speed > 0 && std::isfinite(speed) ? speed : 0.0f;
}

void PhysicsWorld::SetCellSize(float size) {
  for (uint32_t slot = 0; slot < records_.size(); ++slot) {
    Unplace(slot);
    records_[slot].spansOf = {};  // spans of the old cells
  }
  grid_.Reset(size);
  settings_.cellSize = grid_.cellSize();
  for (uint32_t slot = 0; slot < records_.size(); ++slot)
    if (records_[slot].collider) Place(slot);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) noexcept {
  a = ClampLayer(a);
  b = ClampLayer(b);
  if (ignore) {
    ignoreLayers_[a] |= LayerBit(b);
    ignoreLayers_[b] |= LayerBit(a);
  } else {
    ignoreLayers_[a] &= ~LayerBit(b);
    ignoreLayers_[b] &= ~LayerBit(a);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const noexcept { return !LayersCollide(a, b); }

bool PhysicsWorld::LayersCollide(int a, int b) const noexcept {
  return (ignoreLayers_[ClampLayer(a)] & LayerBit(ClampLayer(b))) == 0;
}

// ---- membership ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.world_) return;  // already in a world
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(records_.size());
    records_.emplace_back();
    hot_.emplace_back();
  }
  records_[slot] = Record{};
  records_[slot].owner = &c.gameObject();
  records_[slot].collider = &c;
  records_[slot].object = c.objectId();
  hot_[slot] = Hot{};
  hot_[slot].serial = ++nextSerial_;
  c.world_ = this;
  c.slot_ = slot;
  ++colliderCount_;
  Update(slot, true);
}

void PhysicsWorld::Unregister(Collider& c) noexcept {
  if (c.world_ != this) return;
  const uint32_t slot = c.slot_;
  Unplace(slot);
  if (hot_[slot].trigger) std::erase(triggers_, slot);
  records_[slot].collider = nullptr;
  records_[slot].owner = nullptr;
  hot_[slot].trigger = false;
  freeSlots_.push_back(slot);
  c.world_ = nullptr;
  --colliderCount_;
}

void PhysicsWorld::Refresh(Collider& c) {
  if (c.world_ == this) Update(c.slot_, true);
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_) return;
  bodies_.push_back(&b);
  b.world_ = this;
}

void PhysicsWorld::Unregister(Rigidbody& b) noexcept {
  if (b.world_ != this) return;
  std::erase(bodies_, &b);
  b.world_ = nullptr;
}

// ---- shapes -------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
  // The objects of a crowd lie far apart in memory: the loads for the collider a few slots on are
  // started while this one is read, so that they wait together instead of one after another.
  constexpr uint32_t kAhead = 8;
  const auto n = static_cast<uint32_t>(records_.size());
  deferPlacing_ = true;
  for (uint32_t slot = 0; slot < n; ++slot) {
    if (slot + kAhead < n)
      if (const GameObject* ahead = records_[slot + kAhead].owner) {
        // The layer, the parent and the local pose with its stamp: the object's second and third
        // cache lines (object.h).
        const auto* object = reinterpret_cast<const char*>(ahead);
        __builtin_prefetch(object + 64);
        __builtin_prefetch(object + 128);
      }
    if (records_[slot].collider) Update(slot, false);
  }
  // The shapes that left their cells, moved in the grid in slot order as if each had moved at its
  // turn: nothing reads the grid in between. Their cells were asked for as they were found, and
  // their items are now, so that the moves wait for memory together.
  deferPlacing_ = false;
  for (uint32_t slot : moved_) {
    if (records_[slot].placement == Placement::Grid) grid_.PrefetchItems(records_[slot].cells);
    if (const Aabb& box = hot_[slot].box; IsFinite(box)) grid_.PrefetchItems(grid_.RangeOf(box));
  }
  for (uint32_t slot : moved_) Place(slot);
  moved_.clear();
}

namespace {
// Bit for bit: a frame made from one rotation serves another only when every bit is the same (a
// turn from +0 to -0 compares equal but may round the rotated offsets otherwise).
template <class T>
bool SameBits(const T& a, const T& b) noexcept {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Re-reads one collider. The layer is cheap and always read (nothing tells the world of a change);
// the trigger flag only with `force`, as the collider's setter forces a re-read. The shape is
// rebuilt only when the pose changed (or `force`, after the collider's own measures changed), and
// its frame (what the rotation and the scale give) only when they changed.
void PhysicsWorld::Update(uint32_t slot, bool force) {
  Record& r = records_[slot];
  Hot& h = hot_[slot];
  const GameObject& o = *r.owner;
  h.layer = static_cast<uint8_t>(ClampLayer(o.layer()));
  h.layerBit = LayerBit(h.layer);
  if (force && r.collider->isTrigger() != h.trigger) SetTriggerFlag(slot, r.collider->isTrigger());
  const Transform& t = o.transform();
  if (!force && r.poseReadAt != 0 && !t.MovedSince(r.poseReadAt)) return;
  r.poseReadAt = o.engine().poseClock();
  const Vec3 position = t.position();
  const Quat rotation = t.rotation();
  const Vec3 scale = t.lossyScale();
  if (!force && position == r.position && rotation == r.rotation && scale == r.scale) return;
  if (force || !r.framed || !SameBits(rotation, r.rotation) || !SameBits(scale, r.scale)) {
    const ShapeFrame frame = r.collider->MakeShapeFrame(rotation, scale);
    r.reach = frame.reach;
    r.form = frame.form;
    r.framed = true;
  }
  r.position = position;
  r.rotation = rotation;
  r.scale = scale;
  h.box = r.reach.BoundsAt(position);
  if (!deferPlacing_) {
    Place(slot);
  } else if (!StaysInCells(slot)) {
    moved_.push_back(slot);
    if (r.placement == Placement::Grid) grid_.PrefetchSlots(r.cells);
    if (IsFinite(h.box))
      if (const CellRange next = grid_.RangeOf(h.box); next.count() <= SpatialGrid::kMaxCellsPerItem)
        grid_.PrefetchSlots(next);
  }
}

void PhysicsWorld::SetTriggerFlag(uint32_t slot, bool trigger) {
  hot_[slot].trigger = trigger;
  if (trigger)
    triggers_.push_back(slot);
  else
    std::erase(triggers_, slot);
}

// Still in its cells (each bound within its cell's span, so finite) with a finite height: the
// range Place works out would come out the same.
bool PhysicsWorld::StaysInCells(uint32_t slot) const noexcept {
  const Record& r = records_[slot];
  const Aabb& box = hot_[slot].box;
  return r.placement == Placement::Grid && r.spans[0].Holds(box.min.x) && r.spans[1].Holds(box.min.z) &&
         r.spans[2].Holds(box.max.x) && r.spans[3].Holds(box.max.z) && std::isfinite(box.min.y) &&
         std::isfinite(box.max.y);
}

// Puts a shape where queries look for it: in the grid cells its bounds cover, in the oversize list
// when it covers too many cells, or nowhere when its bounds are not finite.
void PhysicsWorld::Place(uint32_t slot) {
  if (StaysInCells(slot)) return;
  Record& r = records_[slot];
  const Aabb& box = hot_[slot].box;
  Placement placement = Placement::None;
  CellRange cells{};
  if (IsFinite(box)) {
    cells = grid_.RangeOf(box);
    const bool clamped = cells.x0 <= -SpatialGrid::kCoordLimit || cells.z0 <= -SpatialGrid::kCoordLimit ||
                         cells.x1 >= SpatialGrid::kCoordLimit || cells.z1 >= SpatialGrid::kCoordLimit;
    placement = clamped || cells.count() > SpatialGrid::kMaxCellsPerItem ? Placement::Oversize : Placement::Grid;
  }
  if (placement == r.placement && (placement != Placement::Grid || cells == r.cells)) return;
  Unplace(slot);
  r.placement = placement;
  if (placement == Placement::Grid) {
    // The spans of the coordinates that changed (a walk across a cell edge changes one or two).
    const bool had = r.spansOf.count() > 0;
    const int32_t before[4] = {r.spansOf.x0, r.spansOf.z0, r.spansOf.x1, r.spansOf.z1};
    const int32_t now[4] = {cells.x0, cells.z0, cells.x1, cells.z1};
    for (int i = 0; i < 4; ++i)
      if (!had || before[i] != now[i]) r.spans[i] = grid_.SpanOf(now[i]);
    r.spansOf = cells;
    r.cells = cells;
    grid_.Insert(slot, cells);
  } else if (placement == Placement::Oversize) {
    oversize_.push_back(slot);
  }
}

void PhysicsWorld::Unplace(uint32_t slot) noexcept {
  Record& r = records_[slot];
  if (r.placement == Placement::Grid) grid_.Remove(slot, r.cells);
  if (r.placement == Placement::Oversize) std::erase(oversize_, slot);
  r.placement = Placement::None;
}

uint32_t PhysicsWorld::NextStamp() const noexcept {
  if (++stamp_ == 0) {  // wrapped: forget every old stamp
    for (const Hot& h : hot_) h.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

// Calls visit(slot) once for every shape whose grid cells meet the box's, and for every oversize
// shape. A box covering more cells than there are shapes walks the shapes instead.
template <class Visit>
void PhysicsWorld::ForEachCandidate(const Aabb& box, Visit&& visit) const {
  const uint32_t stamp = NextStamp();
  auto once = [&](uint32_t slot) {
    if (hot_[slot].stamp == stamp) return;
    hot_[slot].stamp = stamp;
    visit(slot);
  };
  const CellRange range = grid_.RangeOf(box);
  if (range.count() > static_cast<int64_t>(colliderCount_)) {
    for (uint32_t slot = 0; slot < records_.size(); ++slot)
      if (records_[slot].placement == Placement::Grid) once(slot);
  } else {
    for (int32_t cx = range.x0; cx <= range.x1; ++cx)
      for (int32_t cz = range.z0; cz <= range.z1; ++cz)
        for (uint32_t slot : grid_.Find(cx, cz)) once(slot);
  }
  for (uint32_t slot : oversize_) once(slot);
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           QueryTriggers triggers) const {
  if (layerMask == 0 || !(maxDistance >= 0) || !IsFinite(ray.origin)) return false;
  const float length = Length(ray.direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return false;
  const Vec3 origin = ray.origin;
  const Vec3 dir = std::fabs(length - 1) > 1e-6f ? ray.direction / length : ray.direction;
  const bool skipTriggers = triggers == QueryTriggers::Ignore;

  float bestT = maxDistance;
  uint32_t bestSlot = 0, bestSerial = 0;
  bool found = false;
  Vec3 bestNormal{};
  const uint32_t stamp = NextStamp();
  auto test = [&](uint32_t slot) {
    const Hot& h = hot_[slot];
    if (h.stamp == stamp) return;
    h.stamp = stamp;
    if (!(h.layerBit & layerMask) || (skipTriggers && h.trigger)) return;
    if (!RayReachesBox(h.box, origin, dir, bestT)) return;
    float t;
    Vec3 normal;
    if (!RayHit(ShapeOf(slot), origin, dir, bestT, t, normal)) return;
    if (found && (t > bestT || (t == bestT && h.serial > bestSerial))) return;
    found = true;
    bestT = t;
    bestSlot = slot;
    bestSerial = h.serial;
    bestNormal = normal;
  };
  for (uint32_t slot : oversize_) test(slot);
  grid_.VisitRay(origin, dir, maxDistance, [&](std::span<const uint32_t> items, float tEnter) {
    if (tEnter > bestT) return false;  // every shape further on starts beyond the best hit
    for (uint32_t slot : items) test(slot);
    return true;
  });
  if (!found) return false;
  hit.point = origin + dir * bestT;
  hit.normal = bestNormal;
  hit.distance = bestT;
  hit.collider = records_[bestSlot].collider;
  return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                                QueryTriggers triggers) const {
  out.clear();
  if (!(radius > 0)) radius = 0;
  if (layerMask == 0 || !IsFinite(center) || !std::isfinite(radius)) return 0;
  const bool skipTriggers = triggers == QueryTriggers::Ignore;
  const Aabb box = SphereBounds(center, radius);
  scratch_.clear();
  ForEachCandidate(box, [&](uint32_t slot) {
    const Hot& h = hot_[slot];
    if (!(h.layerBit & layerMask) || (skipTriggers && h.trigger) || !Overlaps(h.box, box)) return;
    if (OverlapsSphere(ShapeOf(slot), center, radius)) scratch_.push_back(slot);
  });
  std::sort(scratch_.begin(), scratch_.end(),
            [this](uint32_t a, uint32_t b) { return hot_[a].serial < hot_[b].serial; });
  for (uint32_t slot : scratch_) out.push_back(records_[slot].collider);
  return static_cast<int>(out.size());
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, layerMask, out, triggers);
  return out;
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::Step(Engine& engine) {
  SyncTransforms();  // the game moved objects during the last frame
  Advance(engine.clock().deltaTime());
  ReportTriggerContacts(engine);
}

// Fixed steps, so that trajectories and one-off pushes do not depend on the frame rate; the
// remainder carries over to the next frame.
void PhysicsWorld::Advance(float dt) {
  if (!(dt > 0)) return;
  const float h = settings_.fixedTimeStep;
  accumulator_ += dt;
  int steps = 0;
  while (accumulator_ >= h * (1 - 1e-4f)) {  // a frame of exactly one step is one step
    if (steps == settings_.maxStepsPerFrame) {
      accumulator_ = 0;  // too far behind: drop the backlog
      return;
    }
    FixedStep(h);
    accumulator_ = std::max(0.0f, accumulator_ - h);
    ++steps;
  }
}

void PhysicsWorld::FixedStep(float h) {
  if (++bodyStamp_ == 0) {
    for (Record& r : records_) r.bodyStamp = 0;
    bodyStamp_ = 1;
  }
  for (const Rigidbody* body : bodies_)
    if (!body->isKinematic()) MarkBodyShapes(*body);
  for (Rigidbody* body : bodies_) StepBody(*body, h);
}

// Shapes on a dynamic body's object move with it: bodies pass through them.
void PhysicsWorld::MarkBodyShapes(const Rigidbody& body) noexcept {
  for (const auto& component : body.gameObject().components())
    if (const Collider* c = ComponentAs<Collider>(component.get()); c && c->world_ == this)
      records_[c->slot_].bodyStamp = bodyStamp_;
}

void PhysicsWorld::RefreshObjectShapes(const GameObject& object) {
  for (const auto& component : object.components())
    if (const Collider* c = ComponentAs<Collider>(component.get()); c && c->world_ == this) Update(c->slot_, false);
}

const SphereCollider* PhysicsWorld::BodySphere(const Rigidbody& body) const noexcept {
  for (const auto& component : body.gameObject().components())
    if (const SphereCollider* s = ComponentAs<SphereCollider>(component.get()); s && s->world_ == this && !s->isTrigger())
      return s;
  return nullptr;
}

// Semi-implicit Euler: velocity first, then position with the new velocity; then contacts.
void PhysicsWorld::StepBody(Rigidbody& body, float h) {
  if (body.isKinematic_) {
    body.pendingAcceleration_ = {};
    return;
  }
  Vec3 v = body.velocity_ + (settings_.gravity + body.pendingAcceleration_) * h;
  body.pendingAcceleration_ = {};
  if (body.drag_ > 0) v = v / (1 + body.drag_ * h);
  Transform& t = body.transform();
  const SphereCollider* sphere = BodySphere(body);
  if (!sphere) {
    t.SetPosition(t.position() + v * h);
    body.velocity_ = v;
    return;
  }
  const WorldShape shape = ShapeOf(sphere->slot_);
  const float radius = shape.radius;
  const Vec3 start = shape.center;
  Vec3 center = start;
  const float split = radius > 0 ? std::ceil(Length(v) * h / radius) : 1.0f;
  const int moves = split >= kMaxMovesPerStep ? kMaxMovesPerStep : (split > 1 ? static_cast<int>(split) : 1);
  const float part = h / static_cast<float>(moves);
  for (int i = 0; i < moves; ++i) {
    center += v * part;
    Collide(body, center, radius, v);
  }
  t.SetPosition(t.position() + (center - start));
  body.velocity_ = v;
  RefreshObjectShapes(body.gameObject());
}

void PhysicsWorld::Collide(const Rigidbody& body, Vec3& center, float radius, Vec3& velocity) const {
  const float e = body.bounciness_, mu = body.friction_;
  if (settings_.groundEnabled && center.y - radius < settings_.groundHeight)
    Respond(center, velocity, Vec3::Up(), settings_.groundHeight - (center.y - radius), e, mu);
  const int layer = body.gameObject().layer();
  const Aabb box = SphereBounds(center, radius);
  ForEachCandidate(box, [&](uint32_t slot) {
    const Hot& h = hot_[slot];
    const Record& r = records_[slot];
    if (h.trigger || r.bodyStamp == bodyStamp_ || !LayersCollide(layer, h.layer) || !Overlaps(h.box, box)) return;
    SphereContact contact;
    if (ContactWithSphere(ShapeOf(slot), center, radius, contact))
      Respond(center, velocity, contact.normal, contact.depth, e, mu);
  });
}

// Pushes the sphere out along the normal; an approaching velocity loses its normal part (keeping
// `bounciness` of it, reversed, unless the impact is too slow to bounce) and up to `friction` times
// that change of its sliding part.
void PhysicsWorld::Respond(Vec3& center, Vec3& velocity, Vec3 normal, float depth, float bounciness,
                           float friction) const noexcept {
  center += normal * depth;
  const float vn = Dot(velocity, normal);
  if (vn >= 0) return;
  const float keep = -vn > settings_.bounceThreshold ? bounciness : 0.0f;
  Vec3 tangent = velocity - normal * vn;
  const float slide = Length(tangent);
  if (slide > 0) tangent *= std::max(0.0f, 1 - friction * (1 + keep) * -vn / slide);
  velocity = tangent - normal * (vn * keep);
}

// ---- trigger contacts ---------------------------------------------------------------------------

void PhysicsWorld::FindTriggerPairs() {
  pairs_.clear();
  for (uint32_t slot : triggers_) {
    const Hot& self = hot_[slot];
    const Record& r = records_[slot];
    if (r.placement == Placement::None) continue;
    const WorldShape shape = ShapeOf(slot);
    ForEachCandidate(self.box, [&](uint32_t other) {
      const Hot& h = hot_[other];
      const Record& o = records_[other];
      if (other == slot || o.object == r.object) return;
      if (h.trigger && h.serial < self.serial) return;  // a trigger pair is found from its older side
      if (!LayersCollide(self.layer, h.layer) || !Overlaps(self.box, h.box)) return;
      if (!ShapesOverlap(shape, ShapeOf(other))) return;
      const bool selfFirst = self.serial < h.serial;
      pairs_.push_back({PairKey(self.serial, h.serial), selfFirst ? slot : other, selfFirst ? other : slot});
    });
  }
  std::sort(pairs_.begin(), pairs_.end(), [](const PairFound& a, const PairFound& b) { return a.key < b.key; });
}

void PhysicsWorld::ReportTriggerContacts(Engine& engine) {
  FindTriggerPairs();
  events_.clear();
  for (const PairFound& p : pairs_) {
    if (std::binary_search(contacts_.begin(), contacts_.end(), p.key)) continue;  // still touching
    const Record& a = records_[p.first];
    const Record& b = records_[p.second];
    events_.push_back({a.collider, a.object, b.collider, b.object});
  }
  contacts_.clear();
  for (const PairFound& p : pairs_) contacts_.push_back(p.key);
  if (events_.empty()) return;
  // The handlers may switch shapes, make and destroy objects and query the world: work on a copy,
  // and check each side is still alive before calling into it.
  std::vector<TriggerEvent> events;
  events.swap(events_);
  for (const TriggerEvent& e : events) {
    Deliver(engine, e.first, e.firstObject, e.second, e.secondObject);
    Deliver(engine, e.second, e.secondObject, e.first, e.firstObject);
  }
  events.clear();
  if (events_.empty()) events_.swap(events);  // keep the capacity for the next step
}

// Calls every component of `to`'s object, enabled or not (so a handler may switch its own
// component on), while both objects live and the receiving one is active.
void PhysicsWorld::Deliver(Engine& engine, Collider* to, ObjectId toObject, Collider* other, ObjectId otherObject) {
  auto live = [&] {
    return engine.IsAlive(toObject) && engine.IsAlive(otherObject) && to->gameObject().activeInHierarchy();
  };
  if (!live()) return;
  const GameObject& object = to->gameObject();
  const size_t n = object.components().size();  // components added by a handler wait for the next contact
  for (size_t i = 0; i < n && live(); ++i) object.components()[i]->OnTriggerEnter(*other);
}

}  // namespace hs
