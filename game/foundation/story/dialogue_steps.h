// The dialogue steps of the scene scripts: play a dialogue and wait until it has been shown and closed, ask a
// yes/no question and wait for the answer, and wait for a dialogue that something else starts. The scene's
// hub shows one thing at a time, so each step first waits for what still runs: the dialogue before it, or
// the question before it, whose hub stays busy through the say dialog's fade after the answer (a line asked
// for in that fade would otherwise be taken for over when the fade ends). A wait that can no longer come
// true (no hub, a dialogue that did not start) logs why and goes on, so a script never locks up.
//
//   co_await story::playDialogue("大樹班有鑰匙");
//   co_await story::askQuestion("大樹班使用鑰匙");
//   if (story::answer()) ...
#pragma once

#include <functional>
#include <string>

#include "engine/core/routine.h"

namespace story {

// Waits, once per physics step, while the scene's hub runs a dialogue or a question.
engine::Routine hubFree();

// Plays the story dialogue of a key and waits until its last line has been closed.
engine::Routine playDialogue(std::string key);

// Asks the question of a key and waits until it has been answered; answer() then tells yes from no.
engine::Routine askQuestion(std::string key);
// The answer to the last question: true for yes. False without a hub.
bool answer();

// Waits until a dialogue that something else starts (a dialogue trigger's flag, an animation) has begun
// and then ended. `mayStillStart` says whether it can still begin; once it cannot, and nothing runs, the
// wait logs `what` and ends.
engine::Routine startedDialogueEnds(std::function<bool()> mayStillStart, std::string what);

// Waits, once per physics step, until the running dialogue has shown `count` lines (GameMain.nowD). Ends
// too when no dialogue runs any more (it was shorter, or never started): it logs that, naming the dialogue
// `what`, and the script goes on as if the line had come.
engine::Routine linesShown(int count, std::string what);

}  // namespace story
