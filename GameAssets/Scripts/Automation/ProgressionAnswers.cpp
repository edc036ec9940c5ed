#include "Automation/AutoPlayer.h"
#include "Automation/ScreenAnswers.h"

namespace Game::Automation {

bool AnswerProgressionScreens(AutoPlayer& /*player*/) { return false; }

}  // namespace Game::Automation
