# Fuzz targets, one per fuzz/fuzz_*.cpp, with their seed inputs in fuzz/corpus/<name>/.
#  - In the usual builds each target is linked with a small main that replays its seeds, and
#    the replay is a test of the suite.
#  - With KELVORA_FUZZ (a clang build, see tools/fuzz.sh) each is a libFuzzer program.
option(KELVORA_FUZZ "Link the fuzz targets with libFuzzer (needs clang)" OFF)
file(GLOB KV_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/fuzz_*.cpp)
# Seeds that live elsewhere in the tree (tools/fuzz.sh names the same folders).
set(KV_FUZZ_SEEDS_fuzz_page ${CMAKE_SOURCE_DIR}/content/doc)
set(KV_FUZZ_SEEDS_fuzz_content ${CMAKE_SOURCE_DIR}/content/keys)
foreach(src ${KV_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  if(KELVORA_FUZZ)
    add_executable(${name} ${src})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${src} ${CMAKE_SOURCE_DIR}/fuzz/replay.cpp)
    if(KELVORA_TESTS)
      add_test(NAME ${name}_seeds COMMAND ${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name}
        ${KV_FUZZ_SEEDS_${name}})
      set_tests_properties(${name}_seeds PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
    endif()
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools)
  target_link_libraries(${name} PRIVATE kv_app kv_host)
  target_compile_definitions(${name} PRIVATE KELVORA_RESOURCE_DIR="${KELVORA_RESOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(${name} assets)
  if(name STREQUAL "fuzz_content")
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tools/kvdata.cpp)
  endif()
endforeach()

# The libFuzzer build instruments the app's own code (not the host tools that build its
# resources). It is clang's, whose warnings the gcc builds hold to: they do not stop it.
if(KELVORA_FUZZ)
  foreach(lib kv_platform kv_host kv_app kv_content)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link -Wno-error)
  endforeach()
  foreach(src ${KV_FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endif()
