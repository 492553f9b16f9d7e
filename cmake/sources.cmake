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
# What the native windows share at run time: the clock, the one wait over
# a connection, the close signals and a deadline, and the words that say why
# no window opens. Each window has its own files beside them, which
# implement platform/backend.h and platform/process.h.
set(platformDesktopSources
  platform/desktop/desktopClock.cpp
  platform/desktop/desktopFailure.cpp
  platform/desktop/desktopWait.cpp)
set(platformX11Sources
  platform/x11/x11Connection.cpp
  platform/x11/x11Input.cpp
  platform/x11/x11Keyboard.cpp
  platform/x11/x11Picture.cpp
  platform/x11/x11Window.cpp
  # its icon, the token the icon themes show
  tools/tokenIcon.cpp)
set(platformWaylandSources
  platform/wayland/waylandConnection.cpp
  platform/wayland/waylandInput.cpp
  platform/wayland/waylandOutputs.cpp
  platform/wayland/waylandSurface.cpp
  platform/wayland/waylandWindow.cpp)
# What the windows and the chooser share at the start, free of the window
# libraries: where the displays are (the compositor's socket and a connect
# to it that does not wait, what DISPLAY names) and the close signals.
set(desktopStartSources
  platform/desktop/closeSignals.cpp
  platform/desktop/compositorSocket.cpp
  platform/desktop/xDisplayName.cpp)
# The viererreihe program's choice of window, a library of its own: the unit
# tests drive it with the environment and sockets of their own.
set(windowChoiceSources
  platform/chooser/choiceWait.cpp
  platform/chooser/compositorCheck.cpp
  platform/chooser/windowChoice.cpp
  platform/chooser/xServerCheck.cpp)
# What the native windows share beyond those, free of any display's calls
# (the key rule, the picture's place and pixels in a window of another size
# or scale, where a picture differs from the one a window shows; the X11
# window's rules of the pointer and of the desktop's scale), and the keys
# through xkbcommon: libraries of their own,
# so the unit tests drive them (with keymaps compiled by name, with
# pictures and events of their own) without a window or a compositor.
set(desktopWindowSources
  platform/desktop/changedRectangles.cpp
  platform/desktop/keyRule.cpp
  platform/desktop/pictureInWindow.cpp
  platform/desktop/windowPixels.cpp)
set(x11RuleSources
  platform/x11/x11Pointer.cpp
  platform/x11/x11Scale.cpp)
set(desktopKeySources
  platform/desktop/keyUsage.cpp
  platform/desktop/xkbKeyStrings.cpp)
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
