#pragma once
// The four statements of the dialogue under the top-level handler, which reports a
// failure as one line on standard output and skips the rest.
namespace rovnice {

void PromptStatement();   // "Zadejte a,b:" with no line end
void ReadingStatement();  // a, b, the rest of the line
void WaitStatement();     // one more line

void RunDialogue();

}  // namespace rovnice
