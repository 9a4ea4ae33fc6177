#include "src/shell/AdView.h"

#include "src/player/ADDataServices.h"

namespace siege {

bool AdView::CanShowSuperReward() const { return ADDataServices::Instance().CanShowSuperReward(); }

bool AdView::TryOpenSuperReward() const { return ADDataServices::Instance().TryOpenSuperReward(); }

}  // namespace siege
