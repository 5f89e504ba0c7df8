// SPDX-License-Identifier: MIT
// Standard input as the keyboard's last source. What the input already holds
// at the first poll is read then, without waiting; a background thread reads
// what comes later, like a keyboard interrupt, so that a poll costs a few
// memory reads and never a system call.
#pragma once

namespace Platform {

struct InputReaderConfig {
  int Fd = -1;  // read from the first poll on; < 0: nothing is read
  // On a terminal, escape sequences become extended keys and byte 1Ch
  // (Ctrl-\) is the break request.
  bool Terminal = false;
};

// Power-on. A reader that is running is detached.
void InputReaderPowerOn(const InputReaderConfig& config);

// True when an input is attached.
bool InputReaderAttached();

// The first call reads, without waiting, whatever the input holds (up to a
// line's worth), then starts the thread that reads the rest. Later calls cost
// one load.
void InputReaderStart();

// Moves the keys read so far into the key buffer.
void InputReaderTake();

// True when keys are read but not yet taken.
bool InputReaderWaiting();

// True when the input has ended (or cannot be read) and every key of it has
// been read.
bool InputReaderEnded();

}  // namespace Platform
