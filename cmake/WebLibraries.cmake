# The browser build (emscripten): the C libraries built by scripts/web-libs from Debian's
# source packages, as the imported targets the native build gets from pkg-config and CMake's
# modules, each linked by path (emscripten's own ports are never used: they download).
set(FARKLE_WEB_LIBS "" CACHE PATH "build/web/libs/mt or build/web/libs/st (scripts/web-libs)")
if(NOT EXISTS "${FARKLE_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "FARKLE_WEB_LIBS=${FARKLE_WEB_LIBS} holds no libraries; run scripts/web-libs")
endif()
set(FARKLE_WEB_THREADS OFF)
if(FARKLE_WEB_LIBS MATCHES "/mt/?$")
  set(FARKLE_WEB_THREADS ON)
endif()

function(farkle_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(lib ${ARGN})
    list(APPEND paths "${FARKLE_WEB_LIBS}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${FARKLE_WEB_LIBS}/include;${FARKLE_WEB_LIBS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()

farkle_web_library(PkgConfig::SDL2 SDL2)
farkle_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype SDL2)
farkle_web_library(PkgConfig::SDL2_MIXER SDL2_mixer SDL2)
farkle_web_library(PkgConfig::SDL2_IMAGE SDL2_image SDL2)
farkle_web_library(SQLite::SQLite3 sqlite3)
farkle_web_library(ZLIB::ZLIB z)

# Every object of the build, the libraries' included, shares these: exceptions at compile and
# link time, threads in the threaded build.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
if(FARKLE_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread)
endif()

# GoogleTest from Debian's source (googletest), built with emcc for the suites run under node.
if(FARKLE_BUILD_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(lib gtest gtest_main gmock gmock_main)
    if(NOT TARGET GTest::${lib})
      add_library(GTest::${lib} ALIAS ${lib})
    endif()
  endforeach()
endif()

# The cases the suites under node leave out, with why: node has no window, sound device or
# second process for them, and the build of the tests has no threads.
# - a thread of its own (the chances' worker);
set(FARKLE_WEB_TESTS_LEFT_OUT_match_tests
    "ChanceWorker.AnswersTheLatestQuestionOnItsOwnThread:ChanceBounds.TheWorkerHandsOutOnlyTheLatestQuestionsWholeAnswer")
# - a second process (the reader of a FIFO);
set(FARKLE_WEB_TESTS_LEFT_OUT_engine_audio_tests "SpeechLines.AFifoIsRefusedInsteadOfWaitedOn")
# - a program run as in a window (runApplication without --headless opens the page's driver);
set(FARKLE_WEB_TESTS_LEFT_OUT_engine_core_tests "SceneApplication.*")
# - the start-up timestamps read back through a pipe, the sound device, file permissions (node
#   runs as whoever it is, the emulated calls ignore modes);
set(FARKLE_WEB_TESTS_LEFT_OUT_engine_platform_tests
    "Host.StartUpTimestampsOnlyWhenAskedAndOnceEach:MixerAudioBackendTest.*:SceneScript.ShotThatCannotBeWrittenWhollyFailsAndLeavesNoPicture:SceneScript.ShotAndDumpLeaveAnythingButARegularFileAlone")
# - second processes and file locks between copies, permissions, the account's home.
set(FARKLE_WEB_TESTS_LEFT_OUT_engine_storage_tests
    "*AnotherProcess*:*TwoProcesses*:*ProcessThatDies*:*KilledWriter*:*AccountsHomeIsUsed*:SettingsStore.TwoWritersBothLandTheirValues:ContentCheck.TheFirstDamagedFileIsNamedWithWhatIsWrong")
