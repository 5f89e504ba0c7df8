// SPDX-License-Identifier: MIT
#include "platform/keyboard/InputReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "platform/host/Posix.h"
#include "platform/keyboard/KeyBuffer.h"
#include "platform/keyboard/KeyEscapes.h"

namespace Platform {

namespace {

constexpr uint8_t BreakByte = 0x1C;  // Ctrl-\ on a terminal
// How long the rest of an escape sequence may take to come after its first
// byte before the Escape counts as a key of its own.
constexpr int EscapeWaitMs = 50;

// The keys from the reader to the program. The reader holds its own
// reference, so a detached input lives until its reader is done with it.
struct Input {
  int Fd = -1;
  bool Terminal = false;
  EscapeDecoder Escapes;
  KeyLine Line;
  std::atomic<bool> Ended{false};
  std::atomic<bool> Detached{false};
};

struct InputReaderState {
  std::shared_ptr<Input> In;  // null while no input is attached
  bool Started = false;
};

InputReaderState reader;

// The reader's side: waits while the line is full. False once detached.
bool Deliver(Input& in, uint8_t code) {
  for (;;) {
    if (in.Detached.load()) return false;
    if (KeyLinePut(in.Line, code)) return true;
    const uint32_t consumed = in.Line.Consumed.load();
    if (in.Line.Produced.load() - consumed >= KeyLine::Size) in.Line.Consumed.wait(consumed);
  }
}

// Bytes as keys: on a terminal through the escape decoder, and Ctrl-\ as the
// break. False once detached.
bool DeliverBytes(Input& in, const uint8_t* bytes, std::size_t count) {
  std::string keys;
  for (std::size_t i = 0; i < count; ++i) {
    if (!in.Terminal) {
      keys.push_back(static_cast<char>(bytes[i]));
    } else if (bytes[i] == BreakByte) {
      KeyBufferRequestBreak();
    } else {
      EscapeFeed(in.Escapes, bytes[i], keys);
    }
  }
  for (const char key : keys) {
    if (!Deliver(in, static_cast<uint8_t>(key))) return false;
  }
  return true;
}

bool DeliverTimedOutEscape(Input& in) {
  std::string keys;
  EscapeTimeout(in.Escapes, keys);
  for (const char key : keys) {
    if (!Deliver(in, static_cast<uint8_t>(key))) return false;
  }
  return true;
}

// Waits up to timeoutMs for input (-1: no limit); false when none came.
bool Readable(int fd, int timeoutMs) {
  pollfd ready{fd, POLLIN, 0};
  int n;
  while ((n = poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  return n > 0;
}

void ReaderMain(std::shared_ptr<Input> in) {
  uint8_t bytes[64];
  for (;;) {
    if (EscapePending(in->Escapes) && !Readable(in->Fd, EscapeWaitMs)) {
      if (!DeliverTimedOutEscape(*in)) return;
      KeyBufferWake();
      continue;
    }
    const ssize_t count = read(in->Fd, bytes, sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Readable(in->Fd, -1);
      continue;
    }
    if (count <= 0) break;  // end of input, or an input that cannot be read
    if (!DeliverBytes(*in, bytes, static_cast<std::size_t>(count))) return;
    if (in->Detached.load()) return;
    KeyBufferWake();
  }
  if (!DeliverTimedOutEscape(*in)) return;
  in->Ended.store(true, std::memory_order_release);
  if (!in->Detached.load()) KeyBufferWake();
}

// What the input holds now, read without waiting: at most a line's worth, so
// that an endless input (a device) leaves the rest to the reader.
void ReadWhatIsThere(Input& in) {
  uint8_t bytes[64];
  std::size_t taken = 0;
  while (taken < KeyLine::Size / 2 && Readable(in.Fd, 0)) {
    const std::size_t room = KeyLine::Size / 2 - taken;
    const ssize_t count = read(in.Fd, bytes, room < sizeof bytes ? room : sizeof bytes);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (count <= 0) {
      DeliverTimedOutEscape(in);
      in.Ended.store(true);
      return;
    }
    DeliverBytes(in, bytes, static_cast<std::size_t>(count));
    taken += static_cast<std::size_t>(count);
  }
}

void Detach() {
  if (!reader.In) return;
  reader.In->Detached.store(true);
  // A reader waiting for room wakes when the consumed count changes.
  reader.In->Line.Consumed.store(reader.In->Line.Produced.load());
  reader.In->Line.Consumed.notify_all();
  reader.In.reset();
}

}  // namespace

void InputReaderPowerOn(const InputReaderConfig& config) {
  Detach();
  reader = InputReaderState{};
  if (config.Fd < 0) return;
  reader.In = std::make_shared<Input>();
  reader.In->Fd = config.Fd;
  reader.In->Terminal = config.Terminal;
}

bool InputReaderAttached() { return reader.In != nullptr; }

void InputReaderStart() {
  if (reader.Started || !reader.In) return;
  reader.Started = true;
  Input& in = *reader.In;
  ReadWhatIsThere(in);
  if (in.Ended.load()) return;
  // The reader takes no signals: the program's thread handles them.
  try {
    StartThreadWithoutSignals(ReaderMain, reader.In).detach();
  } catch (const std::system_error&) {
    in.Ended.store(true);  // no reader: the input counts as ended
  }
}

void InputReaderTake() {
  if (reader.In) KeyBufferTakeLine(reader.In->Line);
}

bool InputReaderWaiting() { return reader.In && KeyLineWaiting(reader.In->Line); }

bool InputReaderEnded() {
  return reader.In && reader.In->Ended.load(std::memory_order_acquire) && !KeyLineWaiting(reader.In->Line);
}

}  // namespace Platform
