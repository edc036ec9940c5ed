#pragma once

namespace Game::Automation {

class AutoPlayer;

// The built-in player's answers to the game's screens, one function per area of the game, each
// in its own file. Each looks at what the player sees (through AutoPlayer's helpers) and returns
// true when it acted or is waiting on its screen this frame, false when none of its screens asks
// for anything. The player asks them in this order every frame it has no gesture under way.
bool AnswerRewardPopups(AutoPlayer& player);        // gift wheel, jackpot, offline earnings
bool AnswerRoundPopups(AutoPlayer& player);         // in-round panel, travel prompts, small popups
bool AnswerProgressionScreens(AutoPlayer& player);  // club house, missions, settings, shop
bool AnswerEndOfRound(AutoPlayer& player);          // the end-of-round panel
// At the tee, before the drive: the home panel (upgrades, offers).
bool AnswerHome(AutoPlayer& player);

}  // namespace Game::Automation
