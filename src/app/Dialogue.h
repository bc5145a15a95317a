#pragma once
// The dialogue: the prompt, reading and wait statements declared here, with
// SolveLinear's line between the last two, all under one handler that reports a
// failure as one line on standard output and skips the statements left.
namespace rovnice {

void PromptStatement();   // "Zadejte a,b:" with no line end
void ReadingStatement();  // a, b, the rest of the line
void WaitStatement();     // one more line

void RunDialogue();

}  // namespace rovnice
