#pragma once
// ConsoleInput: the text channel on standard input. Opens on the first request,
// reads the device in blocks of at most 128 bytes, treats byte 26 and a zero-byte
// read as the final end of input. Never raises for an input problem: failures are
// recorded in PendingIoError.
#include "platform/Real80.h"

namespace rovnice {

// Skips blanks and line ends, cuts the next token (at most 64 bytes) and converts it.
// +0 at end of input with nothing recorded; a rejected token records
// kInvalidNumericInput and yields ParseReal's value. May raise the overflow fault
// of the scaling.
Real80 ReadReal();

// Discards input through the next LF, or up to end of input.
void SkipLine();

// Part of the exit sequence; writes nothing and records nothing. Also returns the
// channel to its start-up state, which tests use to begin afresh.
void CloseConsoleInput();

}  // namespace rovnice
