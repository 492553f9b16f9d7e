// platform/desktop/closeSignals.h - the signals that ask the game to close,
// SIGINT, SIGTERM and SIGHUP (the terminal that started the game closes),
// read from a descriptor rather than handled: blocked, they wait in a
// signalfd that every wait polls beside its display, the chooser's as well
// as the windows'. A signal the game was started to ignore (as nohup
// ignores SIGHUP) stays ignored: blocked, the kernel would queue it all the
// same.
// Platform layer, internal: no display's calls, nothing of the input state.
#pragma once

// Blocks the close signals and opens their descriptor (non-blocking, closed
// at an exec; the signals stay blocked across it). -1 where it cannot be
// had, and then the signals end the process as they would anyway.
int openCloseSignalDescriptor();

// Reads every close signal that waits on `descriptor`; returns how many.
int takeCloseSignals(int descriptor);
