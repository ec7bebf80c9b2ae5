#pragma once
// ParticleRenderer: a particle effect as data: its emission settings and its play
// state. Nothing is simulated yet; play state changes only through the calls below.
//
//   auto* fx = obj->AddComponent<engine::ParticleRenderer>();
//   fx->SetLooping(false);
//   fx->Play();
//   if (fx->isPlaying()) fx->Stop();
//
// A renderer made with playOnAwake (the default) is playing once created. Alive
// models what a simulation would report: a playing effect is alive; one told to stop
// emitting stays alive for its particles' lifetime (one that does not loop, for its
// duration plus that lifetime after it started); Stop and Clear end it at once. Main
// thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Renderer.h"

namespace engine {

class ParticleRenderer : public Renderer {
 public:
  HV_CLONEABLE(ParticleRenderer)

  /* SETTINGS */
  float duration() const { return duration_; }
  void SetDuration(float s) { duration_ = s; }
  bool looping() const { return looping_; }
  void SetLooping(bool on) { looping_ = on; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  float startLifetime() const { return startLifetime_; }
  void SetStartLifetime(float s) { startLifetime_ = s; }
  float startSpeed() const { return startSpeed_; }
  void SetStartSpeed(float v) { startSpeed_ = v; }
  float startSize() const { return startSize_; }
  void SetStartSize(float v) { startSize_ = v; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color c) { startColor_ = c; }
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int n) { maxParticles_ = n; }
  float emissionRate() const { return emissionRate_; }
  void SetEmissionRate(float perSecond) { emissionRate_ = perSecond; }

  /* PLAY STATE */
  void Play() {
    state_ = State::Playing;
    playedAt_ = Time::time();
  }
  void Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
  }
  void Stop() {
    state_ = State::Stopped;
    aliveUntil_ = -1;
  }
  // Emission ends now; the particles out already live on.
  void StopEmitting() {
    if (state_ != State::Playing) return;
    state_ = State::Stopped;
    aliveUntil_ = Time::time() + startLifetime_;
  }
  void Clear() {
    ++clearCount_;
    aliveUntil_ = -1;
  }
  bool IsAlive() const {
    const double now = Time::time();
    if (state_ == State::Playing) return looping_ || now < playedAt_ + duration_ + startLifetime_;
    return now < aliveUntil_;
  }
  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  int clearCount() const { return clearCount_; }

 protected:
  void OnCreate() override {
    if (playOnAwake_) Play();
  }

 private:
  enum class State { Stopped, Playing, Paused };
  float duration_ = 5.f;
  bool looping_ = true;
  bool playOnAwake_ = true;
  float startLifetime_ = 5.f;
  float startSpeed_ = 5.f;
  float startSize_ = 1.f;
  Color startColor_ = Color::White();
  int maxParticles_ = 1000;
  float emissionRate_ = 10.f;
  State state_ = State::Stopped;
  int clearCount_ = 0;
  double playedAt_ = 0;
  double aliveUntil_ = -1;
};

}  // namespace engine
