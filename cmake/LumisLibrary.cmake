# lumis_library(name folder [PUBLIC targets...] [PRIVATE targets...])
# One static library per source folder, from every .cpp in it (a folder with
# no sources yet gets an empty one, so the others can always link it).
#
# Includes are written "folder/File.h" from the src/ root, but no library
# sees src/ as a whole: each one has an include root of its own that holds
# just its folder (a link build/include/lumis_<name>/<folder> -> src/<folder>),
# passed on to the libraries that link it. A folder therefore compiles only
# against the folders it declares, and a header of a folder it does not
# link is not found. PUBLIC for the folders its headers include, PRIVATE
# for those only its sources use.
function(lumis_library name folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty/lumis_${name}.cpp)
    file(WRITE ${sources} "")
  endif()
  add_library(lumis_${name} STATIC ${sources})
  lumis_include_root(lumis_${name} ${folder})
  target_link_libraries(lumis_${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# lumis_include_root(target folder)
# The include root that holds only src/<folder>, for the target and for
# whatever links it.
function(lumis_include_root target folder)
  string(REGEX REPLACE "^src/" "" under ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${under} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${under} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# lumis_tests(folder)
# tests/<folder>/*_test.cpp form one GoogleTest executable, *_bench.cpp one
# Google Benchmark executable and each *_fuzz.cpp a libFuzzer target.
function(lumis_tests folder)
  string(REPLACE "/" "_" stem ${folder})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${dir}/support/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
  file(GLOB benches CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
  file(GLOB fuzzers CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
  if(tests AND LUMIS_TESTS)
    add_executable(test_${stem} ${tests} ${support})
    target_include_directories(test_${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(test_${stem} PRIVATE lumis_program lumis_platform GTest::gtest_main GTest::gmock)
    target_compile_definitions(test_${stem} PRIVATE
      LUMIS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
      LUMIS_SHARED_FIXTURES="${CMAKE_SOURCE_DIR}/../shared/fixtures"
      LUMIS_BINARY="$<TARGET_FILE:lumis>")
    gtest_discover_tests(test_${stem} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "LUMIS_TEST=1")
  endif()
  if(benches AND LUMIS_BENCH)
    add_executable(bench_${stem} ${benches} ${support})
    target_include_directories(bench_${stem} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(bench_${stem} PRIVATE lumis_program lumis_platform benchmark::benchmark_main)
    target_compile_definitions(bench_${stem} PRIVATE LUMIS_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
      LUMIS_BINARY="$<TARGET_FILE:lumis>")
  endif()
  if(fuzzers AND LUMIS_FUZZ)
    foreach(f IN LISTS fuzzers)
      get_filename_component(fname ${f} NAME_WE)
      add_executable(${stem}_${fname} ${f})
      # The tests' header-only helpers (support/...) are theirs too.
      target_include_directories(${stem}_${fname} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
      target_link_libraries(${stem}_${fname} PRIVATE lumis_program lumis_platform)
      target_link_options(${stem}_${fname} PRIVATE -fsanitize=fuzzer)
    endforeach()
  endif()
endfunction()
