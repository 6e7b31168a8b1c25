// physics_world.h: the physics system: collision queries, trigger contacts and dynamic bodies.
//
// The world keeps a record of every collider and body that is switched on (they join when enabled
// and leave when disabled or destroyed) and a hashed x/z grid over the colliders' bounds, so that a
// query only looks at the shapes near it even with hundreds of enemies on the lane.
//
// Each frame, in the engine's physics phase, Step:
//   1. re-reads the pose of every collider whose transform moved since it was last read (its own
//      or an ancestor's local pose changed: Transform::MovedSince), so shapes follow objects that
//      the game moved (enemies walk by their transforms); an unmoved collider costs a few compares;
//   2. moves the dynamic bodies in fixed time steps: gravity and pushes, then bounces off the
//      ground plane and the shapes they penetrate;
//   3. finds the trigger contacts that began since the last step and calls OnTriggerEnter on every
//      component of both objects (enabled or not, so a handler can switch its own component on),
//      each with the other's collider.
//
// Queries (Raycast, OverlapSphere) see the shapes as of the last step, or of the moment a collider
// was switched on or changed; SyncTransforms() re-reads the poses at once when a caller has just
// moved objects and needs the answer in the same frame.
//
// Layers: a query's layer mask picks the layers it looks at; a shape on another layer is neither
// found nor in the way of a ray. Triggers are found by queries unless the query passes
// QueryTriggers::Ignore (the tap ray must find a barrel, whose shape is a trigger).
//
// Trigger contacts: a trigger and any other shape switched on, on different objects, whose layers
// are not set to ignore each other. A contact enters once when the shapes start to overlap; staying
// in contact and leaving report nothing; overlapping again after leaving enters again. Switching a
// shape off ends its contacts, so switching it back on inside another shape enters again. Contacts
// that began in one step are reported in a fixed order (by the order the shapes were switched on),
// after all of them have been found; a report is skipped when an earlier handler of the same step
// has destroyed either object or deactivated the receiving one.
//
// Raw Collider pointers handed out by queries are valid within the caller's current call only.
// The world is used from the main thread only (queries mark the shapes they have looked at).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shapes.h"
#include "platform/physics/spatial_grid.h"

namespace hs {

struct RaycastHit {
  Vec3 point{};
  Vec3 normal{};         // the surface normal at the point, of unit length
  float distance = 0;    // along the ray, from its origin
  Collider* collider = nullptr;
};

enum class QueryTriggers : uint8_t { Collide, Ignore };

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
  bool groundEnabled = true;  // an endless plane that dynamic bodies bounce on
  float groundHeight = 0;
  float fixedTimeStep = 1.0f / 60;  // the headless program's frame; one step per frame there
  int maxStepsPerFrame = 8;         // a longer frame drops the rest rather than spiral
  float cellSize = 4;               // grid cell edge; of 2, 4 and 8, 4 serves the lane's queries best
  float bounceThreshold = 0.5f;     // impacts slower than this (m/s) do not bounce: bodies settle
};

class PhysicsWorld final : public System {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world: adds one to the physics phase unless it has one, and takes in the colliders
  // and bodies already switched on (those made before the world existed).
  static PhysicsWorld& Install(Engine& engine, const PhysicsSettings& settings = {});

  void Step(Engine& engine) override;
  // Re-reads every collider's pose and layer now.
  void SyncTransforms();

  // ---- queries ---------------------------------------------------------------------------------
  // The nearest shape the ray enters within maxDistance, on a layer of layerMask. The ray's
  // direction need not be of unit length (a zero one hits nothing). Ties go to the shape switched on
  // first. A ray that starts inside a shape does not hit that shape.
  [[nodiscard]] bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                             QueryTriggers triggers = QueryTriggers::Collide) const;
  // Every shape that overlaps or touches the sphere, on a layer of layerMask, in the order they were
  // switched on: one entry per shape, so an object with two shapes inside appears twice. Fills
  // `out` (cleared first) and gives the count. A negative radius counts as zero (a point test).
  int OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::vector<Collider*>& out,
                    QueryTriggers triggers = QueryTriggers::Collide) const;
  [[nodiscard]] std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                     uint32_t layerMask = kEverythingMask,
                                                     QueryTriggers triggers = QueryTriggers::Collide) const;

  // ---- settings --------------------------------------------------------------------------------
  [[nodiscard]] const PhysicsSettings& settings() const noexcept { return settings_; }
  void SetGravity(Vec3 gravity) noexcept;
  void SetGround(bool enabled, float height = 0) noexcept;
  // Clamped to [0.001, 0.25] seconds.
  void SetFixedTimeStep(float seconds) noexcept;
  void SetMaxStepsPerFrame(int steps) noexcept;
  void SetBounceThreshold(float speed) noexcept;
  // Rebuilds the grid with a new cell edge (positive; anything else keeps the old one).
  void SetCellSize(float size);
  // Shapes on layers a and b neither collide with dynamic bodies nor make trigger contacts with
  // each other (queries are unaffected: they have their own mask).
  void IgnoreLayerCollision(int a, int b, bool ignore = true) noexcept;
  [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const noexcept;

  // ---- state -----------------------------------------------------------------------------------
  [[nodiscard]] size_t colliderCount() const noexcept { return colliderCount_; }
  [[nodiscard]] size_t bodyCount() const noexcept { return bodies_.size(); }
  // Trigger contacts found by the last step.
  [[nodiscard]] size_t contactCount() const noexcept { return contacts_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;

  enum class Placement : uint8_t { None, Grid, Oversize };  // None: non-finite bounds, never found

  // What the queries read for every candidate, packed apart from the shapes.
  struct Hot {
    Aabb box;
    uint32_t serial = 0;  // order of switching on; sorts results and breaks ties
    uint32_t layerBit = 0;
    uint8_t layer = 0;
    bool trigger = false;
    mutable uint32_t stamp = 0;  // last query that looked at it (a shape spans several cells)
  };
  // One collider, in the order a step reads it: the first cache line every step, the second when
  // it moved, the rest only when it changes cells or a query looks at it. Its shape is not kept:
  // it is its frame placed at its position (ShapeOf), so that a move writes one line.
  struct alignas(64) Record {
    // The step reads the object's layer and pose through `owner`, not through the collider: one
    // load from far memory fewer per collider.
    const GameObject* owner = nullptr;
    uint64_t poseReadAt = 0;  // the engine's pose clock when the pose was last read
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{};
    bool framed = false;  // the frame is made from `rotation` and `scale`, to the bit
    Placement placement = Placement::None;
    // A move: its bounds, and whether they left their cells.
    CoordSpan spans[4]{};  // of spansOf.x0, z0, x1, z1
    ShapeReach reach{};    // the frame's part the bounds need
    // A change of cells, a query.
    CellRange spansOf{};   // the cells the spans were worked out for (none yet: count 0)
    CellRange cells{};
    WorldShape form{};     // the frame's shape
    Collider* collider = nullptr;  // null: a free slot
    uint32_t bodyStamp = 0;  // equals bodyStamp_ while its object is a dynamic body's
    ObjectId object{};
  };
  struct PairFound {
    uint64_t key;  // serials, lower one high
    uint32_t first, second;
  };
  struct TriggerEvent {
    Collider* first;
    ObjectId firstObject;
    Collider* second;
    ObjectId secondObject;
  };

  // Membership, called by the components.
  void Register(Collider& c);
  void Unregister(Collider& c) noexcept;
  void Refresh(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b) noexcept;

  // Shapes.
  void Update(uint32_t slot, bool force);
  void Place(uint32_t slot);
  // The shape of a collider as the last step (or change) placed it.
  // A sphere's or a capsule's form holds nothing but its kind and radius (the colliders' frames),
  // which the record's second line has too: only a box's is read from the record's far end.
  [[nodiscard]] WorldShape ShapeOf(uint32_t slot) const noexcept {
    const Record& r = records_[slot];
    if (r.reach.kind == ShapeKind::Box) return r.reach.Place(r.form, r.position);
    WorldShape form;
    form.kind = r.reach.kind;
    form.radius = r.reach.radius;
    return r.reach.Place(form, r.position);
  }
  [[nodiscard]] bool StaysInCells(uint32_t slot) const noexcept;
  void Unplace(uint32_t slot) noexcept;
  void SetTriggerFlag(uint32_t slot, bool trigger);
  [[nodiscard]] uint32_t NextStamp() const noexcept;
  template <class Visit>
  void ForEachCandidate(const Aabb& box, Visit&& visit) const;
  [[nodiscard]] bool LayersCollide(int a, int b) const noexcept;

  // Bodies.
  void Advance(float dt);
  void FixedStep(float h);
  void MarkBodyShapes(const Rigidbody& body) noexcept;
  void RefreshObjectShapes(const GameObject& object);
  [[nodiscard]] const SphereCollider* BodySphere(const Rigidbody& body) const noexcept;
  void StepBody(Rigidbody& body, float h);
  void Collide(const Rigidbody& body, Vec3& center, float radius, Vec3& velocity) const;
  void Respond(Vec3& center, Vec3& velocity, Vec3 normal, float depth, float bounciness,
               float friction) const noexcept;

  // Trigger contacts.
  void FindTriggerPairs();
  void ReportTriggerContacts(Engine& engine);
  static void Deliver(Engine& engine, Collider* to, ObjectId toObject, Collider* other, ObjectId otherObject);

  PhysicsSettings settings_;
  SpatialGrid grid_;
  std::vector<Hot> hot_;
  std::vector<Record> records_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> oversize_;  // slots kept out of the grid
  std::vector<uint32_t> triggers_;  // slots of trigger shapes
  std::vector<Rigidbody*> bodies_;  // in the order they were switched on
  size_t colliderCount_ = 0;
  uint32_t nextSerial_ = 0;
  mutable uint32_t stamp_ = 0;
  uint32_t bodyStamp_ = 0;
  float accumulator_ = 0;
  uint32_t ignoreLayers_[32] = {};  // bit b of row a: layers a and b ignore each other

  std::vector<PairFound> pairs_;   // this step's trigger overlaps, sorted by key
  std::vector<uint64_t> contacts_;  // keys of the overlaps of the last step
  std::vector<TriggerEvent> events_;
  mutable std::vector<uint32_t> scratch_;
  std::vector<uint32_t> moved_;  // during SyncTransforms: the shapes whose cells are to change
  bool deferPlacing_ = false;    // set during SyncTransforms' pass, which moves shapes afterwards
};

}  // namespace hs
