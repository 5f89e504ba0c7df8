// Inside the machine: the host's terminal and process signals, and standard
// input as the keyboard's last source. Not for use above the platform.
#pragma once

namespace Platform::Devices {

// Switches the terminal on fd to unbuffered, unechoed input: no line editing,
// no echo, no signal keys (Ctrl-C arrives as character 3), no flow control
// keys, Enter as carriage return (13). Output processing is left alone, so a
// line break still starts a new line. Returns false when fd is no terminal or
// cannot be switched; the terminal is then left as it is.
bool TerminalMakeRaw(int fd);

// Puts the terminal back as it was. Async-signal-safe; does nothing when it
// was not switched or is already back.
void TerminalRestore();

// The host's signals for a real run: SIGINT (and SIGQUIT, which Ctrl-\ sends
// from a terminal left as it is) make the break request; SIGTERM, SIGHUP and
// the crash signals restore the terminal and then end the program as the
// signal does; SIGPIPE is ignored, so a console write to a closed output just
// fails. A signal that the parent set to be ignored (nohup) stays ignored. A
// crash handler that is already installed (a sanitizer's) runs after the
// terminal has been restored.
void SignalsInstall();

// Starts the keyboard's reader of fd: a background thread that feeds every
// byte into the key buffer, like a keyboard interrupt, and notes the end of
// input. On a terminal (terminal true) byte 1Ch (Ctrl-\) is the break request
// instead of a key. The keyboard starts it on standard input at power-on
// unless a script is set or the machine runs under test; a test may start it
// on a pipe of its own. A later power-on detaches a running reader.
void KeyboardReadFrom(int fd, bool terminal);

}  // namespace Platform::Devices
