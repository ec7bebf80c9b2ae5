#pragma once
// ReflectionProbe: a captured view of the surroundings that nearby glossy surfaces
// reflect, as data: how and when it captures, what it captures, and the box it
// applies to. Until a renderer backend exists a capture only counts itself.
//
//   auto* probe = obj->AddComponent<engine::ReflectionProbe>();
//   probe->SetMode(engine::ReflectionProbeMode::Realtime);
//   probe->SetRefreshMode(engine::ReflectionProbeRefresh::OnRequest);
//   probe->SetSize({4, 4, 4});
//   int id = probe->RenderProbe();        // one capture now; probe->renderCount() == 1
//
// A behaviour, so it can be enabled and disabled. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"

#include <cstdint>

namespace engine {

// Baked captures once offline, Realtime at run time, Custom shows a given texture.
enum class ReflectionProbeMode { Baked, Realtime, Custom };
// When a realtime probe captures: when it starts, every frame, or only on RenderProbe().
enum class ReflectionProbeRefresh { OnStart, EveryFrame, OnRequest };
// How a capture spreads over frames: the six faces at once, one face per frame, or
// all at once without spreading the filtering.
enum class ReflectionProbeSlicing { AllFacesAtOnce, IndividualFaces, NoTimeSlicing };

class ReflectionProbe : public Behaviour {
 public:
  HV_CLONEABLE(ReflectionProbe)

  /* CAPTURE */
  ReflectionProbeMode mode() const { return mode_; }
  void SetMode(ReflectionProbeMode m) { mode_ = m; }
  ReflectionProbeRefresh refreshMode() const { return refresh_; }
  void SetRefreshMode(ReflectionProbeRefresh r) { refresh_ = r; }
  ReflectionProbeSlicing timeSlicing() const { return slicing_; }
  void SetTimeSlicing(ReflectionProbeSlicing s) { slicing_ = s; }
  // Edge of each face in pixels.
  int resolution() const { return resolution_; }
  void SetResolution(int pixels) { resolution_ = pixels; }
  bool hdr() const { return hdr_; }
  void SetHdr(bool on) { hdr_ = on; }
  float shadowDistance() const { return shadowDistance_; }
  void SetShadowDistance(float d) { shadowDistance_ = d; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) { cullingMask_ = mask; }

  /* INFLUENCE: a box around the object */
  bool boxProjection() const { return boxProjection_; }
  void SetBoxProjection(bool on) { boxProjection_ = on; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { size_ = s; }
  float blendDistance() const { return blendDistance_; }
  void SetBlendDistance(float d) { blendDistance_ = d; }

  // Starts a capture and returns its id (1, 2, …); counts every capture.
  int RenderProbe() { return ++renderCount_; }
  int renderCount() const { return renderCount_; }

 private:
  ReflectionProbeMode mode_ = ReflectionProbeMode::Baked;
  ReflectionProbeRefresh refresh_ = ReflectionProbeRefresh::OnStart;
  ReflectionProbeSlicing slicing_ = ReflectionProbeSlicing::AllFacesAtOnce;
  int resolution_ = 128;
  bool hdr_ = true;
  float shadowDistance_ = 100.f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_ = Color(0.192f, 0.302f, 0.475f, 0.f);
  int32_t cullingMask_ = -1;
  bool boxProjection_ = false;
  Vector3 size_ = Vector3(10.f, 10.f, 10.f);
  float blendDistance_ = 1.f;
  int renderCount_ = 0;
};

}  // namespace engine
