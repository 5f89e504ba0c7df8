# SPDX-License-Identifier: MIT
# Labels of the GoogleTest tests, by which the test presets pick them. ctest
# reads this after the tests that gtest_discover_tests found, whose names it
# has in <program>_TESTS (empty for a program that this build did not make).
#   window:  the runs that ask for a window, which a build without SDL2
#            cannot open (preset aarch64 leaves them out).
#   threads: the tests of the keyboard's reader thread, of the hand-off
#            between threads, and of the window's
#            display thread, the window's runs among them: the ThreadSanitizer
#            build runs these (preset tsan).
set(window_tests
    Video.AWindowThatCannotBeOpenedIsRefusedAtStart
    Video.AWaylandDisplayThatIsNotThereIsOneLine
    Video.WindowShowsThePictureOnAnXScreen
    Video.AWindowWhoseXServerDiesEndsTheRunLikeAClosedWindow
    Video.AWindowDestroyedByAnotherClientEndsTheRunLikeAClosedWindow)
set(thread_suites Keyboard InputLine DisplayWindow Keys HandOff)
set(thread_tests OnATerminal.AStopPutsTheTerminalBackAndAContinueMakesItRawAgain)

foreach(test IN LISTS platform_tests_TESTS e2e_tests_TESTS)
  string(REGEX REPLACE "\\..*" "" suite "${test}")
  list(FIND window_tests "${test}" window)
  list(FIND thread_suites "${suite}" thread_suite)
  list(FIND thread_tests "${test}" thread_test)
  if(window GREATER -1)
    set_tests_properties("${test}" PROPERTIES LABELS "window;threads")
  elseif(thread_suite GREATER -1 OR thread_test GREATER -1)
    set_tests_properties("${test}" PROPERTIES LABELS threads)
  endif()
endforeach()
