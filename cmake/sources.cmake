# The game's source files, relative to the top of the tree: the lists
# CMakeLists.txt makes the game's libraries of, which the programs, the tests,
# the benchmarks and the fuzzer link.

# Platform: the code every backend shares, and each backend's own.
set(platformCoreSources
  platform/drawingList.cpp
  platform/files.cpp
  platform/font8x8.cpp
  platform/image.cpp
  platform/input.cpp
  platform/inputState.cpp
  platform/process.cpp
  platform/screen.cpp
  platform/text.cpp)
# The two window programs share the clock; each has its window's own files,
# which implement platform/backend.h and platform/process.h.
set(platformDesktopSources
  platform/desktop/desktopClock.cpp)
set(platformX11Sources
  platform/sdl/sdlEvents.cpp
  platform/sdl/sdlWindow.cpp
  platform/sdl/x11Connection.cpp
  platform/sdl/x11Start.cpp)
set(platformWaylandSources
  platform/wayland/waylandConnection.cpp
  platform/wayland/waylandInput.cpp
  platform/wayland/waylandOutputs.cpp
  platform/wayland/waylandSurface.cpp
  platform/wayland/waylandWindow.cpp)
# Where the compositor's socket is, and a connect to it that does not wait:
# the Wayland window's and the chooser's, free of the window libraries.
set(compositorSocketSources
  platform/desktop/compositorSocket.cpp)
# The viererreihe program's choice of window, a library of its own: the unit
# tests drive it with the environment and sockets of their own.
set(windowChoiceSources
  platform/chooser/compositorCheck.cpp
  platform/chooser/windowChoice.cpp
  platform/chooser/xServerCheck.cpp)
# What both desktop windows share beyond the clock (the key rule, the
# picture's place in a window of another size, where a picture differs from
# the one a window shows), each window's way to the key rule, and the X11
# window's reading of the pointer: libraries of their own, so the unit tests
# drive them (with SDL's events as it hands them over, with keymaps compiled
# by name, with pictures of their own) without a window or a compositor.
set(desktopWindowSources
  platform/desktop/changedRectangles.cpp
  platform/desktop/keyRule.cpp
  platform/desktop/pictureInWindow.cpp)
set(sdlKeySources
  platform/sdl/sdlKeys.cpp)
set(sdlPointerSources
  platform/sdl/sdlPointer.cpp)
set(waylandKeySources
  platform/wayland/waylandKeyStrings.cpp
  platform/wayland/waylandKeyUsage.cpp)
set(platformHeadlessSources
  platform/headless/headlessClock.cpp
  platform/headless/headlessEvents.cpp
  platform/headless/headlessTraces.cpp
  platform/headless/headlessWindow.cpp)
# What links the headless backend: tests see which files are opened and
# which images destroyed, as the linker routes those calls through
# platform/headless/headlessTraces.cpp. Both functions have their plain names
# as symbols (platform/files.h, platform/image.h).
set(platformHeadlessLinkOptions -Wl,--wrap=openForReading -Wl,--wrap=destroyImage)

# The game's own layers, rules, presentation and flow, without the entry
# point (flow/main.cpp): linked with whichever backend the program needs.
set(gameLayersSources
  rules/board.cpp
  rules/gameState.cpp
  rules/wins.cpp
  presentation/assetChecks.cpp
  presentation/bmpFormat.cpp
  presentation/bmpReader.cpp
  presentation/drawBoard.cpp
  presentation/errorLog.cpp
  presentation/gameAssets.cpp
  presentation/loadBitmap.cpp
  flow/mainLoop.cpp
  flow/roundEnd.cpp)
