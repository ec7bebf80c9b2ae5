#pragma once
// NavAgent: moves its object along a navigation-mesh path at a speed, turning to
// face where it walks.
//
//   auto* agent = npc->AddComponent<engine::NavAgent>();   // uses Navigation::mesh()
//   agent->speed = 2.f;
//   agent->SetDestination(target);
//   ... each frame: agent->pathPending(), agent->remainingDistance(), agent->pathStatus()
//
// SetDestination only records the target: the path is planned in the agent's next
// OnUpdate (pathPending() is true until then, and remainingDistance() infinite), and
// the agent moves in every OnUpdate from then on, by speed × the frame's delta along
// the corners. A partial path (the target unreachable) is walked to its end. On
// arrival (within stoppingDistance of the last corner) the agent stops, hasPath()
// turns false and remainingDistance() is 0; pathStatus() keeps the last plan's
// status. Without a mesh, or when the agent is off it, the plan fails: Invalid
// status, no path. Main thread only.

#include "engine/Navigation/NavMesh.h"
#include "engine/Scene/Component.h"

#include <limits>
#include <memory>

namespace engine {

class NavAgent : public Behaviour {
 public:
  HV_CLONEABLE(NavAgent)

  float speed = 3.5f;          // metres per second
  float angularSpeed = 360.f;  // degrees per second
  float stoppingDistance = 0;
  bool updateRotation = true;
  int areaMask = NavMesh::kAllAreas;

  // A mesh of its own; none: Navigation::mesh().
  void SetNavMesh(std::shared_ptr<NavMesh> mesh) { mesh_ = std::move(mesh); }
  // False (nothing changes) for a non-finite point.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool pathPending() const { return pending_; }
  bool hasPath() const { return !pending_ && next_ < path_.corners.size(); }
  NavMeshPathStatus pathStatus() const { return path_.status; }
  const NavMeshPath& path() const { return path_; }
  float remainingDistance() const;
  bool isStopped() const { return stopped_; }
  void SetStopped(bool stopped) { stopped_ = stopped; }
  void ResetPath();
  // Puts the agent at the mesh point nearest to p (within its search box); false
  // when there is none.
  bool Warp(Vector3 p);
  Vector3 velocity() const { return velocity_; }

 protected:
  void OnUpdate() override;

 private:
  const NavMesh* Mesh() const;
  void Plan();

  std::shared_ptr<NavMesh> mesh_;
  Vector3 destination_;
  NavMeshPath path_;
  size_t next_ = 0;  // the corner being walked to
  bool pending_ = false;
  bool stopped_ = false;
  Vector3 velocity_;
};

}  // namespace engine
