// clip_player.cpp: playing, cross-fading and advancing named clips.
#include "platform/animation/clip_player.h"

#include <algorithm>
#include <cmath>

namespace hs {

ClipPlayer::ClipPlayer(std::vector<LegacyClip> clips, std::string autoPlay)
    : clips_(std::move(clips)), autoPlay_(std::move(autoPlay)) {}

void ClipPlayer::AddClip(LegacyClip clip) {
  if (const int i = Find(clip.name); i >= 0)
    clips_[static_cast<size_t>(i)] = std::move(clip);
  else
    clips_.push_back(std::move(clip));
}

int ClipPlayer::Find(std::string_view name) const noexcept {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

int ClipPlayer::FindOrReport(std::string_view name) const {
  const int i = Find(name);
  if (i < 0)
    ReportOnce("clip|" + gameObject().Path() + "|" + std::string(name),
               "clip player on '" + gameObject().Path() + "': no clip named '" + std::string(name) + "'");
  return i;
}

std::string_view ClipPlayer::NameOf(int clip) const noexcept {
  return clip >= 0 ? std::string_view(clips_[static_cast<size_t>(clip)].name) : std::string_view();
}

bool ClipPlayer::Play(std::string_view name) {
  const int i = FindOrReport(name);
  if (i < 0) return false;
  current_ = {i, 0, true};
  previous_ = {};
  fadeDuration_ = fadeElapsed_ = 0;
  return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeSeconds) {
  const int i = FindOrReport(name);
  if (i < 0) return false;
  if (current_.clip == i && current_.playing) return true;  // already on its way: keep its time
  if (!(fadeSeconds > 0) || current_.clip < 0) return Play(name);
  previous_ = current_;
  current_ = {i, 0, true};
  fadeDuration_ = fadeSeconds;
  fadeElapsed_ = 0;
  return true;
}

void ClipPlayer::Stop() noexcept {
  current_.playing = false;
  previous_ = {};
  fadeDuration_ = fadeElapsed_ = 0;
}

bool ClipPlayer::IsPlaying(std::string_view name) const noexcept {
  return isPlaying() && NameOf(current_.clip) == name;
}

float ClipPlayer::weight() const noexcept {
  if (previous_.clip < 0 || fadeDuration_ <= 0) return 1;
  return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

void ClipPlayer::OnStart() {
  if (!autoPlay_.empty() && current_.clip < 0) Play(autoPlay_);
}

void ClipPlayer::AdvanceTrack(Track& track, float dt) const noexcept {
  if (track.clip < 0 || !track.playing) return;
  const LegacyClip& clip = clips_[static_cast<size_t>(track.clip)];
  const float length = std::max(clip.length, 0.0f);
  track.time += dt;
  if (clip.loop && length > 0) {
    track.time = std::fmod(track.time, length);
  } else if (track.time >= length) {
    track.time = length;  // holds the last pose
    track.playing = false;
  }
}

void ClipPlayer::Advance(float dt) {
  if (!(dt > 0)) return;
  AdvanceTrack(current_, dt);
  if (previous_.clip < 0) return;
  AdvanceTrack(previous_, dt);
  fadeElapsed_ += dt;
  if (fadeElapsed_ >= fadeDuration_) {
    previous_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
  }
}

}  // namespace hs
