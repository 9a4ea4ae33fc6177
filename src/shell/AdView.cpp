/*
 * Hands both super reward questions to ADDataServices, looked up at each call, and returns its
 * answers unchanged.
 */
#include "src/shell/AdView.h"

#include "engine/core/ServiceSet.h"
#include "src/player/ADDataServices.h"

namespace siege {

bool AdView::CanShowSuperReward() const { return engine::Service<ADDataServices>().CanShowSuperReward(); }

bool AdView::TryOpenSuperReward() const { return engine::Service<ADDataServices>().TryOpenSuperReward(); }

}  // namespace siege
