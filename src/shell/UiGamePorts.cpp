#include "src/shell/UiGamePorts.h"

#include "src/player/GuideService.h"
#include "src/player/PlayerDataServices.h"
#include "src/resources/AudioServices.h"

namespace siege {

void UiGamePorts::PlaySound(int soundId) { AudioServices::Instance().Play2DSound(soundId); }

bool UiGamePorts::CheckNewPlayer() const { return PlayerDataServices::Instance().CheckNewPlayer(); }

bool UiGamePorts::IsGuideRunning() const { return GuideService::Instance().InGuide; }

}  // namespace siege
