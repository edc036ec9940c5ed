#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"

namespace Game::Automation {

bool AnswerRewardPopups(AutoPlayer& /*player*/) { return false; }

}  // namespace Game::Automation
