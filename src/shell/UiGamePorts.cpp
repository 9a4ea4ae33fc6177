#include "src/shell/UiGamePorts.h"

#include "engine/core/ServiceSet.h"
#include "engine/core/Time.h"
#include "src/analytics/TrackEvent.h"
#include "src/audio/AudioServices.h"
#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/ui/UiServices.h"

namespace siege {

void UiGamePorts::PlaySound(int soundId) {
  // Every button click already sounds through the button hook; a window that asks for the
  // same button sound in that click must not double it.
  if (soundId == UiServices::NormalButtonSound) {
    if (lastButtonSoundFrame == engine::Time::frameCount) return;
    lastButtonSoundFrame = engine::Time::frameCount;
  }
  engine::Service<AudioServices>().Play2DSound(soundId);
}

void UiGamePorts::TrackEvent(const std::string& name) { siege::TrackEvent::Event(name); }

bool UiGamePorts::CheckNewPlayer() const { return engine::Service<PlayerDataServices>().CheckNewPlayer(); }

bool UiGamePorts::IsGuideRunning() const { return engine::Service<GuideService>().InGuide; }

}  // namespace siege
